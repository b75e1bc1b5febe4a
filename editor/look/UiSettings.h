#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <memory>
#include <optional>

namespace kestrovan
{
// The interface preferences that outlive a window, in the settings file KESTROVAN.settings of the
// product's data folder, shared by the plug-in and the standalone application.
//
// One instance per process: every editor and widget that needs it holds the shared_ptr from
// getShared() for its whole life, and the instance goes when the last holder releases it, writing
// any change not yet saved. Message thread only: the file saves from a framework timer, so it is
// created, used and released on the message thread (asserted, not locked).
class UiSettings
{
public:
    ~UiSettings();

    // The live instance, or a new one (reading the file afresh) when none is alive.
    static std::shared_ptr<UiSettings> getShared();

    // The file the settings live in; an empty File when the data folder is unknown (nothing is
    // then read or written).
    static juce::File getSettingsFile();

    // 0..3: the stored skin clamped. setSkin stores the value unchanged.
    int getSkin() const;
    void setSkin (int skin);

    // A two-letter code: the stored one, else the system language. An empty code removes the
    // key so that the system language applies again on the next start.
    juce::String getLanguage() const;
    void setLanguage (const juce::String& code);

    // Preset names, compared case-sensitively, kept in the order they were added.
    bool isFavourite (const juce::String& presetName) const;
    void toggleFavourite (const juce::String& presetName);
    const juce::StringArray& getFavourites() const noexcept { return favourites; }

    bool isMicrophoneOn() const;
    void setMicrophoneOn (bool on);

    // True only the first time per settings file: the caller then shows the microphone hint.
    bool takeMicrophoneHint();

    // A Recorder::Format, stored and returned unclamped: readers take a negative value as WAV and
    // anything above 2 as Ogg Vorbis.
    int getRecordFormat() const;
    void setRecordFormat (int format);

    // The module rack owns the format of this text.
    juce::String getModuleLayout() const;
    void setModuleLayout (const juce::String& layout);

    bool isPresetPanelShown() const;
    void setPresetPanelShown (bool shown);

    // A settings file that exists but could not be read, even after a few attempts (another
    // process may have been replacing it), is moved aside so that nothing is lost, and the
    // settings start from their defaults. When it cannot be moved, it is never written over: the
    // settings then live in memory only. Either way the editor tells the user, once.
    struct ReadFailure
    {
        juce::File keptAs;       // where the unreadable file now is
        bool movedAside = false; // false: still at the settings file's own place, not written over
    };

    // The failure of this instance's reading, the first time only.
    std::optional<ReadFailure> takeReadFailure();

    // The two steps on the file system whose failures only chance brings about: a file being
    // replaced while it is read, and a file that cannot be moved. Tests replace them to force
    // each; the defaults are a short sleep and File::moveFileTo.
    struct FileSteps
    {
        std::function<void()> pauseBeforeRetry;
        std::function<bool (const juce::File& from, const juce::File& to)> move;
    };

    static FileSteps& getFileSteps();
    static FileSteps makeDefaultFileSteps();

private:
    UiSettings();

    void readOrSetAside (const juce::File& file, juce::PropertiesFile::Options options);

    std::unique_ptr<juce::PropertiesFile> properties;
    juce::StringArray favourites;
    std::optional<ReadFailure> readFailure;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UiSettings)
};
} // namespace kestrovan
