/*
 * Answers every question about the standalone application's device through one installable lookup
 * function. The lookup is held in an atomic, so it can be set or cleared while calls load it
 * afresh each time. When there is no lookup, or the lookup answers null, each function gives its
 * no-wrapper answer: false, true, empty, or nothing done. Device queries also handle a wrapper
 * that has no current device.
 */
#include "editor/bars/StandaloneWrapper.h"

#include "editor/text/Translations.h"

#include <atomic>

namespace kestrovan
{
namespace
{
std::atomic<StandaloneWrapperLookup> wrapperLookup { nullptr };

StandaloneWrapper* findWrapper()
{
    const auto lookup = wrapperLookup.load();
    return lookup != nullptr ? lookup() : nullptr;
}
} // namespace

void setStandaloneWrapperLookup (StandaloneWrapperLookup lookup) noexcept
{
    wrapperLookup.store (lookup);
}

bool isStandalone()
{
    return findWrapper() != nullptr;
}

bool hasActiveInput()
{
    if (auto* wrapper = findWrapper())
        if (auto* device = wrapper->getCurrentAudioDevice())
            return device->getActiveInputChannels().countNumberOfSetBits() > 0;

    return false;
}

bool isDeviceRunning()
{
    auto* wrapper = findWrapper();

    if (wrapper == nullptr)
        return true;

    auto* device = wrapper->getCurrentAudioDevice();
    return device != nullptr && device->isOpen() && device->isPlaying();
}

bool isLiveInputOn()
{
    auto* wrapper = findWrapper();
    return wrapper == nullptr || ! wrapper->isInputMuted();
}

void setLiveInputOn (bool on)
{
    if (auto* wrapper = findWrapper())
        wrapper->setInputMuted (! on);
}

juce::String getDeviceDescription()
{
    auto* wrapper = findWrapper();

    if (wrapper == nullptr)
        return {};

    auto* device = wrapper->getCurrentAudioDevice();

    if (device == nullptr)
        return tr ("No audio device: open Audio Settings");

    // The rate is shown in kHz with one decimal; for example, 44100 Hz gives "44.1".
    return device->getName() + "  -  " + juce::String (device->getCurrentSampleRate() / 1000.0, 1) + " kHz  -  "
         + juce::String (device->getCurrentBufferSizeSamples()) + " " + tr ("samples");
}

void showAudioSettings()
{
    if (auto* wrapper = findWrapper())
        wrapper->showAudioSettingsDialog();
}
} // namespace kestrovan
