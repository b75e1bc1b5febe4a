// The editor's input paths that belong to no one widget: the settings menu, the standalone
// application's Space and R keys, audio files dropped onto the window, and the frame drawn over
// everything while a file hovers or bypass is on. Message thread.
#include "editor/shell/KestrovanAudioProcessorEditor.h"

#include "editor/overlays/AboutOverlay.h"
#include "editor/modules/ModuleRack.h"
#include "editor/look/Skins.h"
#include "editor/bars/SourceBar.h"
#include "editor/shell/FolderOpener.h"
#include "editor/shell/PlatformKeys.h"
#include "editor/shell/SettingsMenu.h"
#include "editor/text/Translations.h"
#include "editor/text/UpperCase.h"

namespace kestrovan
{
namespace
{
constexpr juce::juce_wchar cyrillicCapitalKa = 0x041A; // on the R key of the Russian layout

bool isIn (int id, int first, int count) { return id >= first && id < first + count; }
} // namespace

juce::PopupMenu KestrovanAudioProcessorEditor::createSettingsMenu() const
{
    SettingsMenu::State state;
    state.editorWidth = getWidth();
    state.reducedSizeIndex = getWidth() == reducedSizeWidth ? reducedSizeIndex : -1;
    state.skin = getSkinIndex();
    state.languageCode = getCurrentLanguageCode();
    state.tooltipsShown = tooltipWindow != nullptr;
    state.standalone = isStandalone();
    state.recordFormat = settings->getRecordFormat();
    return SettingsMenu::build (state);
}

void KestrovanAudioProcessorEditor::showSettingsMenu (juce::Component* anchor)
{
    auto menu = createSettingsMenu();
    menu.setLookAndFeel (&lookAndFeel);

    auto options = juce::PopupMenu::Options();

    if (anchor != nullptr)
        options = options.withTargetComponent (anchor);

    // The editor may be gone when the choice arrives (the host closed the window meanwhile).
    menu.showMenuAsync (options, [editor = juce::Component::SafePointer<KestrovanAudioProcessorEditor> (this)] (int itemId) {
        if (editor != nullptr)
            editor->handleSettingsMenuResult (itemId);
    });
}

void KestrovanAudioProcessorEditor::handleSettingsMenuResult (int itemId)
{
    using Menu = SettingsMenu;

    switch (itemId)
    {
        case Menu::showTooltipsId:
            toggleTooltips();
            return;
        case Menu::openUserPresetFolderId:
            openFolder (PresetManager::getUserPresetFolder(), tr ("Open User Preset Folder"));
            return;
        case Menu::aboutId:
            aboutOverlay->show();
            return;
        case Menu::resetModuleLayoutId:
            resetModuleLayout();
            return;
        case Menu::openRecordingsFolderId:
            if (getRecordingsFolder() == juce::File())
                showInfoAlert (this, tr ("Open Recordings Folder"), tr ("The Music folder cannot be found."));
            else
                openFolder (getRecordingsFolder(), tr ("Open Recordings Folder"));
            return;
        default:
            break;
    }

    if (isIn (itemId, Menu::firstSizeId, (int) Menu::interfaceSizes.size()))
        chooseInterfaceSize (itemId - Menu::firstSizeId);
    else if (isIn (itemId, Menu::firstSkinId, numSkins))
        selectSkin (itemId - Menu::firstSkinId);
    else if (isIn (itemId, Menu::firstRecordFormatId, Menu::numRecordFormats))
        settings->setRecordFormat (itemId - Menu::firstRecordFormatId);
    else if (isIn (itemId, Menu::firstLanguageId, (int) getLanguages().size()))
        selectLanguage (itemId - Menu::firstLanguageId);
}

void KestrovanAudioProcessorEditor::toggleTooltips()
{
    // For this editor's life only: every new editor starts with tooltips on.
    if (tooltipWindow != nullptr)
        tooltipWindow.reset();
    else
        tooltipWindow = std::make_unique<juce::TooltipWindow> (this, tooltipDelayMs);
}

void KestrovanAudioProcessorEditor::resetModuleLayout()
{
    moduleRack->applyLayoutString (getDefaultModuleLayout());

    if (moduleRack->onLayoutChanged != nullptr)
        moduleRack->onLayoutChanged();
}

void KestrovanAudioProcessorEditor::selectLanguage (int languageIndex)
{
    const auto& code = getLanguages()[(size_t) languageIndex].code;
    settings->setLanguage (code);
    setCurrentLanguage (code); // every open editor rebuilds on its next tick
}

void KestrovanAudioProcessorEditor::openFolder (const juce::File& folder, const juce::String& title)
{
    juce::String error;

    if (! FolderOpener::open (folder, error))
        showInfoAlert (this, title, error);
}

//==============================================================================
void KestrovanAudioProcessorEditor::parentHierarchyChanged()
{
    juce::AudioProcessorEditor::parentHierarchyChanged();

    // In the standalone application Space and R work wherever the focus is in the window; in the
    // plug-in the host has the window and keeps its keys.
    if (! isStandalone() || getParentComponent() == nullptr)
        return;

    auto* topLevel = getTopLevelComponent();

    if (topLevel == keyTarget.getComponent())
        return;

    if (keyTarget != nullptr)
        keyTarget->removeKeyListener (&windowKeys);

    keyTarget = topLevel;
    topLevel->addKeyListener (&windowKeys);
}

bool KestrovanAudioProcessorEditor::isRecordKey (const juce::KeyPress& key)
{
    const auto upper = [] (juce::juce_wchar c) { return upperCaseText (juce::String::charToString (c))[0]; };
    const auto code = key.getKeyCode();
    const auto text = upper (key.getTextCharacter());

    return (code > 0 && code <= 0xffff && upper ((juce::juce_wchar) code) == 'R') || text == 'R' || text == cyrillicCapitalKa;
}

bool KestrovanAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    if (! isStandalone())
        return false;

    // A held key repeats: one press, however long, plays or pauses once, and starts or stops
    // one recording.
    if (key.getKeyCode() == juce::KeyPress::spaceKey)
    {
        if (! playKeyHeld)
        {
            playKeyHeld = true;
            sourceBar->togglePlayback();
        }

        return true;
    }

    if (key.getModifiers().isCtrlDown() || key.getModifiers().isAltDown() || ! isRecordKey (key))
        return false;

    if (! recordKeyHeld)
    {
        recordKeyHeld = true;
        sourceBar->toggleRecording();
    }

    return true;
}

bool KestrovanAudioProcessorEditor::keyStateChanged (bool)
{
    // The framework may report a repeating key as released (see platform::isKeyHeld): only the
    // keyboard's own state lets the next press through.
    if (recordKeyHeld && ! platform::isKeyHeld ('R'))
        recordKeyHeld = false;

    if (playKeyHeld && ! platform::isKeyHeld (' '))
        playKeyHeld = false;

    return false; // other listeners still see the change
}

void KestrovanAudioProcessorEditor::releaseHeldKeysWithoutFocus()
{
    // A key released while another window has the focus never reaches this one; left held, its
    // latch would swallow the next press.
    auto* peer = getPeer();

    if ((recordKeyHeld || playKeyHeld) && (peer == nullptr || ! peer->isFocused()))
        recordKeyHeld = playKeyHeld = false;
}

bool KestrovanAudioProcessorEditor::WindowKeys::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    return editor.keyPressed (key);
}

bool KestrovanAudioProcessorEditor::WindowKeys::keyStateChanged (bool isKeyDown, juce::Component*)
{
    return editor.keyStateChanged (isKeyDown);
}

//==============================================================================
juce::File KestrovanAudioProcessorEditor::findFileToOpen (const juce::StringArray& paths) const
{
    // Whole extensions, in any case, as the file API takes them; paths from outside that are not
    // absolute name no file.
    for (const auto& path : paths)
        if (sourceBar != nullptr && juce::File::isAbsolutePath (path) && sourceBar->canOpen (juce::File (path)))
            return juce::File (path);

    return {};
}

bool KestrovanAudioProcessorEditor::isInterestedInFileDrag (const juce::StringArray& paths)
{
    return findFileToOpen (paths) != juce::File();
}

void KestrovanAudioProcessorEditor::fileDragEnter (const juce::StringArray&, int, int)
{
    dragHover = true;
    repaint();
}

void KestrovanAudioProcessorEditor::fileDragExit (const juce::StringArray&)
{
    dragHover = false;
    repaint();
}

void KestrovanAudioProcessorEditor::filesDropped (const juce::StringArray& paths, int, int)
{
    dragHover = false;
    repaint();

    // The first file the player reads is opened; the player's own alert reports a file that
    // then fails to load.
    if (const auto file = findFileToOpen (paths); file != juce::File())
        sourceBar->openFile (file);
}

void KestrovanAudioProcessorEditor::paintOverChildren (juce::Graphics& g)
{
    juce::Colour frame;

    if (dragHover)
        frame = palette::colour (palette::accent);
    else if (bypassShown)
        frame = palette::alertRed;
    else
        return;

    g.setColour (frame);
    g.drawRoundedRectangle (juce::Rectangle<float> (4.0f, 4.0f, std::max (0.0f, (float) getWidth() - 8.0f),
                                                    std::max (0.0f, (float) getHeight() - 8.0f)),
                            18.0f, 3.0f);
}
} // namespace kestrovan
