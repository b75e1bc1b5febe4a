#include "editor/bars/PresetSaveDialog.h"

#include "editor/text/Translations.h"
#include "engine/presets/PresetManager.h"

namespace kestrovan
{
namespace
{
const char* const nameField = "name";
constexpr int yes = 1;

// Runs `then` with the answer while the owner still exists.
template <typename Then>
juce::ModalComponentManager::Callback* whileOwnerLives (juce::Component& owner, Then then)
{
    return juce::ModalCallbackFunction::create (
        [safeOwner = juce::Component::SafePointer<juce::Component> (&owner), then] (int result)
        {
            if (safeOwner != nullptr)
                then (*safeOwner, result);
        });
}
} // namespace

juce::AlertWindow* PresetSaveDialog::makeWindow (juce::Component& owner, const juce::String& message,
                                                 juce::MessageBoxIconType icon)
{
    auto* window = new juce::AlertWindow (tr ("Save Preset"), message, icon, &owner);
    window->setLookAndFeel (&owner.getLookAndFeel()); // held weakly: the editor closes it before it goes
    return window;
}

juce::String PresetSaveDialog::proposeName (const PresetManager& presetManager)
{
    const auto name = presetManager.getCurrentName();
    const auto index = presetManager.getCurrentIndex();

    if (index >= 0 && index < presetManager.getBuiltInCount())
        return name + " " + tr ("Copy");

    return name;
}

void PresetSaveDialog::show (juce::Component& owner, PresetManager& presetManager)
{
    auto* window = makeWindow (owner, tr ("Name for the new user preset:"), juce::MessageBoxIconType::NoIcon);
    window->addTextEditor (nameField, proposeName (presetManager));
    window->addButton (tr ("Save"), yes, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton (tr ("Cancel"), 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The alert puts its buttons first in the focus order, so the focus the window takes when it
    // opens (or when the system activates it later) would land on "Save": the name typed would go
    // nowhere and Return would save the proposal. The field, above the buttons, goes first.
    auto* field = window->getTextEditor (nameField);
    field->setExplicitFocusOrder (1);

    // The window is deleted only after its callback has run.
    window->enterModalState (true,
                             whileOwnerLives (owner,
                                              [&presetManager, window] (juce::Component& o, int result)
                                              {
                                                  if (result == yes)
                                                      submit (o, presetManager, window->getTextEditorContents (nameField));
                                              }),
                             true);

    // Once the window is showing and modal: typing replaces the proposal.
    field->grabKeyboardFocus();
    field->selectAll();
}

void PresetSaveDialog::submit (juce::Component& owner, PresetManager& presetManager, const juce::String& typedName)
{
    const auto name = typedName.trim();

    if (name.isEmpty())
        showProblem (owner, tr ("Please enter a name for the preset."));
    else if (PresetManager::userPresetExists (name))
        askToReplace (owner, presetManager, name);
    else
        write (owner, presetManager, name, false);
}

void PresetSaveDialog::askToReplace (juce::Component& owner, PresetManager& presetManager, const juce::String& name)
{
    auto* window = makeWindow (owner,
                               tr ("A user preset named \"{name}\" already exists. Do you want to replace it?",
                                   { { "name", name } }),
                               juce::MessageBoxIconType::QuestionIcon);
    // No Return shortcut: replacing a file takes a deliberate click.
    window->addButton (tr ("Replace"), yes);
    window->addButton (tr ("Cancel"), 0, juce::KeyPress (juce::KeyPress::escapeKey));
    window->enterModalState (true,
                             whileOwnerLives (owner,
                                              [&presetManager, name] (juce::Component& o, int result)
                                              {
                                                  if (result == yes)
                                                      write (o, presetManager, name, true);
                                              }),
                             true);
}

void PresetSaveDialog::write (juce::Component& owner, PresetManager& presetManager, const juce::String& name, bool replace)
{
    juce::String reason;

    if (! presetManager.saveUserPreset (name, &reason, replace))
        showProblem (owner, tr ("The preset could not be saved to") + "\n"
                                + PresetManager::getUserPresetFolder().getFullPathName() + "\n\n" + reason);
}

void PresetSaveDialog::showProblem (juce::Component& owner, const juce::String& message)
{
    auto* window = makeWindow (owner, message, juce::MessageBoxIconType::WarningIcon);
    window->addButton ("OK", 0, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    window->enterModalState (true, nullptr, true);
}
} // namespace kestrovan
