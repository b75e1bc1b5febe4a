#include "editor/look/UiSettings.h"

#include "editor/text/Translations.h"
#include "engine/files/PlatformFolders.h"

#include <juce_events/juce_events.h>

#include <utility>

namespace kestrovan
{
namespace
{
const char* const skinKey = "skin";
const char* const languageKey = "language";
const char* const favouritesKey = "favourites";
const char* const microphoneOnKey = "microphoneOn";
const char* const microphoneHintKey = "microphoneHintShown";
const char* const recordFormatKey = "recordFormat";
const char* const moduleLayoutKey = "moduleLayout";
const char* const presetPanelKey = "presetPanel";

const char* const defaultModuleLayout = "range:1,music:1,protection:1";
const char* const favouritesSeparator = "\n";

constexpr int readAttempts = 4;
constexpr int retryPauseMs = 40;

// Favourites are stored one name a line. A backslash escapes what would break that: a line break
// (\n, \r), the backslash itself, and '<', because the properties file stores a value that parses
// as XML as an element and gives it back rewritten. Lines of plain names, as older versions wrote
// them, read back unchanged; so does a backslash before any other character.
juce::String encodeFavourite (const juce::String& name)
{
    return name.replace ("\\", "\\\\").replace ("\n", "\\n").replace ("\r", "\\r").replace ("<", "\\<");
}

juce::String decodeFavourite (const juce::String& stored)
{
    juce::String name;

    for (auto p = stored.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        const auto next = *p;

        if (c == '\\' && (next == 'n' || next == 'r' || next == '\\' || next == '<'))
        {
            ++p;
            name += next == 'n' ? juce::juce_wchar ('\n') : next == 'r' ? juce::juce_wchar ('\r') : next;
        }
        else
        {
            name += c;
        }
    }

    return name;
}

juce::PropertiesFile::Options makeOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "KESTROVAN";
    options.filenameSuffix = ".settings";
    options.folderName = "HALDENMOORAUDIO/KESTROVAN";
    options.osxLibrarySubFolder = {};
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}
} // namespace

UiSettings::UiSettings()
{
    JUCE_ASSERT_MESSAGE_THREAD

    // The file is named explicitly: the framework's own choice on Linux would be the home folder.
    auto options = makeOptions();
    const auto file = getSettingsFile();
    options.doNotSave = file == juce::File();
    readOrSetAside (file, options);

    juce::StringArray stored;
    stored.addTokens (properties->getValue (favouritesKey), favouritesSeparator, {});

    for (const auto& line : stored)
        if (const auto name = decodeFavourite (line); name.trim().isNotEmpty())
            favourites.add (name);
}

void UiSettings::readOrSetAside (const juce::File& file, juce::PropertiesFile::Options options)
{
    properties = std::make_unique<juce::PropertiesFile> (file, options);

    // The other deliverable may be replacing the file at this moment.
    for (int attempt = 1; attempt < readAttempts && ! properties->isValidFile(); ++attempt)
    {
        getFileSteps().pauseBeforeRetry();
        properties->reload();
    }

    if (properties->isValidFile())
        return;

    // Kept aside rather than written over: the next save would replace skin, language, favourites
    // and layout for good.
    const auto aside = file.getParentDirectory().getNonexistentChildFile (
        file.getFileNameWithoutExtension() + " (unreadable " + juce::Time::getCurrentTime().formatted ("%Y-%m-%d %H-%M-%S") + ")",
        file.getFileExtension(), false);
    const bool moved = getFileSteps().move (file, aside);
    readFailure = ReadFailure { moved ? aside : file, moved };

    // With the file moved away the reading finds nothing and saving writes a new file; otherwise
    // the settings stay in memory, with no file to write to.
    if (! moved || ! properties->reload())
    {
        options.doNotSave = true;
        properties = std::make_unique<juce::PropertiesFile> (juce::File(), options);
    }
}

std::optional<UiSettings::ReadFailure> UiSettings::takeReadFailure()
{
    return std::exchange (readFailure, std::nullopt);
}

UiSettings::FileSteps& UiSettings::getFileSteps()
{
    static FileSteps steps = makeDefaultFileSteps();
    return steps;
}

UiSettings::FileSteps UiSettings::makeDefaultFileSteps()
{
    return { [] { juce::Thread::sleep (retryPauseMs); },
             [] (const juce::File& from, const juce::File& to) { return from.moveFileTo (to); } };
}

UiSettings::~UiSettings()
{
    // Destroying the properties file writes a change that its save timer has not written yet.
    JUCE_ASSERT_MESSAGE_THREAD
}

std::shared_ptr<UiSettings> UiSettings::getShared()
{
    JUCE_ASSERT_MESSAGE_THREAD

    static std::weak_ptr<UiSettings> live;

    if (auto existing = live.lock())
        return existing;

    std::shared_ptr<UiSettings> created (new UiSettings());
    live = created;
    return created;
}

juce::File UiSettings::getSettingsFile()
{
    const auto folder = platform::getProductDataFolder();
    return folder == juce::File() ? juce::File() : folder.getChildFile ("KESTROVAN.settings");
}

int UiSettings::getSkin() const
{
    return juce::jlimit (0, 3, properties->getIntValue (skinKey, 0));
}

void UiSettings::setSkin (int skin)
{
    properties->setValue (skinKey, skin);
}

juce::String UiSettings::getLanguage() const
{
    // The default is only a request and is never written back: the system language may change.
    return properties->getValue (languageKey, getSystemLanguageCode());
}

void UiSettings::setLanguage (const juce::String& code)
{
    if (code.isEmpty())
        properties->removeValue (languageKey);
    else
        properties->setValue (languageKey, code);
}

bool UiSettings::isFavourite (const juce::String& presetName) const
{
    return favourites.contains (presetName, false);
}

void UiSettings::toggleFavourite (const juce::String& presetName)
{
    if (favourites.contains (presetName, false))
        favourites.removeString (presetName, false);
    else
        favourites.add (presetName);

    juce::StringArray stored;

    for (const auto& name : favourites)
        stored.add (encodeFavourite (name));

    properties->setValue (favouritesKey, stored.joinIntoString (favouritesSeparator));
}

bool UiSettings::isMicrophoneOn() const
{
    return properties->getBoolValue (microphoneOnKey, true);
}

void UiSettings::setMicrophoneOn (bool on)
{
    properties->setValue (microphoneOnKey, on);
}

bool UiSettings::takeMicrophoneHint()
{
    if (properties->getBoolValue (microphoneHintKey, false))
        return false;

    properties->setValue (microphoneHintKey, true);
    return true;
}

int UiSettings::getRecordFormat() const
{
    return properties->getIntValue (recordFormatKey, 0);
}

void UiSettings::setRecordFormat (int format)
{
    properties->setValue (recordFormatKey, format);
}

juce::String UiSettings::getModuleLayout() const
{
    return properties->getValue (moduleLayoutKey, defaultModuleLayout);
}

void UiSettings::setModuleLayout (const juce::String& layout)
{
    properties->setValue (moduleLayoutKey, layout);
}

bool UiSettings::isPresetPanelShown() const
{
    return properties->getBoolValue (presetPanelKey, true);
}

void UiSettings::setPresetPanelShown (bool shown)
{
    properties->setValue (presetPanelKey, shown);
}
} // namespace kestrovan
