#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace kestrovan
{
// What the source bar needs of the framework's standalone wrapper: its audio device, the mute of
// the device input and the audio settings dialog. The wrapper is compiled into the standalone
// application alone, which installs a lookup for it when it starts; the plug-in installs none, so
// there every function below does nothing or answers its "no wrapper" value. Message thread.
class StandaloneWrapper
{
public:
    virtual ~StandaloneWrapper() = default;

    virtual juce::AudioIODevice* getCurrentAudioDevice() = 0; // null when no device is open
    virtual bool isInputMuted() = 0;                          // the framework feeds silence then
    virtual void setInputMuted (bool muted) = 0;
    virtual void showAudioSettingsDialog() = 0;
};

// Answers the running application's wrapper, or null while there is none.
using StandaloneWrapperLookup = StandaloneWrapper* (*)();

// Installs the lookup (null removes it). The standalone application calls this once at start-up;
// tests install their own.
void setStandaloneWrapperLookup (StandaloneWrapperLookup lookup) noexcept;

// The wrapper functions, each asking the lookup afresh.
bool isStandalone();                // a wrapper exists; false without one
bool hasActiveInput();              // the device has an active input channel; false without one
bool isDeviceRunning();             // the device is open and calls back; true without a wrapper
bool isLiveInputOn();               // the device input is not muted; true without a wrapper
void setLiveInputOn (bool on);      // mutes or unmutes the device input
juce::String getDeviceDescription(); // "name  -  48.0 kHz  -  480 samples"; empty without a wrapper
void showAudioSettings();           // the framework's audio settings dialog
} // namespace kestrovan
