// User preset files: one reduced state XML per preset in the user preset folder.
#include "engine/presets/PresetManager.h"

#include "engine/files/PlatformFolders.h"
#include "engine/presets/StateConstants.h"
#include "engine/presets/UntrustedXml.h"

namespace kestrovan
{
namespace
{
// Case-insensitive order, so "apple", "Banana" and "cherry" list as a person expects on every
// platform; the exact name breaks ties so the order never depends on the directory.
bool comesBefore (const juce::File& a, const juce::File& b)
{
    const auto byName = a.getFileName().compareIgnoreCase (b.getFileName());
    return byName != 0 ? byName < 0 : a.getFileName() < b.getFileName();
}
} // namespace

juce::File PresetManager::getUserPresetFolder()
{
    const auto productFolder = platform::getProductDataFolder();

    if (productFolder == juce::File())
        return {};

    return productFolder.getChildFile ("Presets");
}

juce::File PresetManager::getUserPresetFile (const juce::String& name, juce::String* error)
{
    auto fail = [error] (const juce::String& reason)
    {
        if (error != nullptr)
            *error = reason;

        return juce::File();
    };

    const auto folder = getUserPresetFolder();

    if (folder == juce::File())
        return fail ("The folder for user presets could not be found.");

    const auto legalName = juce::File::createLegalFileName (name);

    if (legalName.trim().isEmpty())
        return fail ("The name \"" + name + "\" has no characters that can be used in a file name.");

    // Joined as text: getChildFile would read a leading "~" as the home folder.
    const juce::File file (folder.getFullPathName() + juce::File::getSeparatorString() + legalName
                           + presetFileExtension);

    if (file.getParentDirectory() != folder)
        return fail ("The name \"" + name + "\" cannot be used for a preset file.");

    return file;
}

bool PresetManager::userPresetExists (const juce::String& name)
{
    const auto file = getUserPresetFile (name.trim().substring (0, maxNameLength), nullptr);
    return file != juce::File() && file.exists();
}

std::unique_ptr<juce::XmlElement> PresetManager::createPresetFileXml (const juce::String& name) const
{
    // The state of the moment, less what only belongs to a session: the list position, the
    // modified flag and the A/B snapshots.
    auto xml = createState();
    xml->setAttribute ("preset", name);
    xml->removeAttribute ("index");
    xml->removeAttribute ("dirty");
    xml->removeAttribute ("compareSide");
    xml->deleteAllChildElementsWithTagName ("COMPARE");
    return xml;
}

bool PresetManager::saveUserPreset (const juce::String& rawName, juce::String* error, bool replaceExisting)
{
    auto fail = [error] (const juce::String& reason)
    {
        if (error != nullptr)
            *error = reason;

        return false;
    };

    const auto name = rawName.trim().substring (0, maxNameLength);

    if (name.isEmpty())
        return fail ("Please enter a name for the preset.");

    juce::String reason;
    const auto file = getUserPresetFile (name, &reason);

    if (file == juce::File())
        return fail (reason);

    if (file.exists() && ! replaceExisting)
        return fail ("A preset file with this name already exists: " + file.getFullPathName());

    const auto folder = file.getParentDirectory();

    if (const auto created = folder.createDirectory(); created.failed())
        return fail ("The folder " + folder.getFullPathName() + " could not be created: " + created.getErrorMessage());

    // writeTo goes through a temporary file, so a failed write leaves an older preset intact.
    if (! createPresetFileXml (name)->writeTo (file))
        return fail ("The file " + file.getFullPathName() + " could not be written.");

    scanUserPresets();

    int index = -1;
    {
        const juce::ScopedLock scope (lock);

        for (size_t i = (size_t) builtInCount; i < presets.size(); ++i)
        {
            if (presets[i].file == file)
            {
                index = (int) i;
                break;
            }
        }
    }

    setCurrentPreset (index, name);
    return true;
}

void PresetManager::scanUserPresets()
{
    std::vector<Preset> found;
    const auto folder = getUserPresetFolder();

    if (folder != juce::File() && folder.isDirectory())
    {
        auto files = folder.findChildFiles (juce::File::findFiles, false, "*" + presetFileExtension);
        std::sort (files.begin(), files.end(), comesBefore);

        for (const auto& file : files)
        {
            Preset preset;

            if (readPresetFile (file, preset))
                found.push_back (std::move (preset));
        }
    }

    replaceUserPresets (std::move (found));
}

void PresetManager::replaceUserPresets (std::vector<Preset> userPresets)
{
    const juce::ScopedLock scope (lock);

    // The current user preset may move in the new list, or be gone: find it again by its file.
    const int oldIndex = currentIndex.load();
    juce::File currentFile;

    if (oldIndex >= builtInCount && oldIndex < (int) presets.size())
        currentFile = presets[(size_t) oldIndex].file;

    presets.resize ((size_t) builtInCount);

    for (auto& preset : userPresets)
        presets.push_back (std::move (preset));

    ++listGeneration;

    if (oldIndex < builtInCount)
        return;

    int newIndex = -1;

    for (size_t i = (size_t) builtInCount; i < presets.size(); ++i)
        if (currentFile != juce::File() && presets[i].file == currentFile)
            newIndex = (int) i;

    currentIndex = newIndex;
}

bool PresetManager::readPresetFile (const juce::File& file, Preset& preset)
{
    const auto xml = UntrustedXml::parseFile (file);

    if (xml == nullptr || ! xml->hasTagName (stateRootTag))
        return false;

    const auto name = xml->hasAttribute ("preset") ? xml->getStringAttribute ("preset")
                                                   : file.getFileNameWithoutExtension();
    preset.name = name.substring (0, maxNameLength);
    preset.isFactory = false;
    preset.file = file;
    preset.values = readParamElements (*xml);
    return true;
}
} // namespace kestrovan
