#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace Steinberg
{
class FUnknown;
namespace Vst
{
class IComponentHandler;
}
} // namespace Steinberg

namespace kestrovan
{
// Writes the rider's applied gain into its parameter while automation is in Write mode, as a host
// records a fader move: one change gesture from the start of writing to its end, and a new value
// whenever the gain has moved 0.05 dB or more from the one last written, snapped to the
// parameter's steps. The value last written is kept from one pass to the next.
//
// Hosts take parameter edits on their own user-interface thread. Where the framework's message
// thread is that thread (Windows, macOS, the standalone application, a Linux host that runs the
// editor's event loop), the message thread writes, through the parameter. In a Linux host that has
// not given the editor its event loop, the framework runs a message thread of its own, and an edit
// from there reaches the host on a thread it does not know (one host's automation crashes on it).
// There the host's audio thread writes instead: it sets the parameter, which the host reads back
// as a change at the end of the block, and sends the gesture and the edits to the host's component
// handler from the thread the host called it on.
class AutomationWriter
{
public:
    static constexpr float thresholdDb = 0.05f;
    static constexpr double intervalSeconds = 0.033;

    explicit AutomationWriter (juce::RangedAudioParameter& parameterToWrite);

    // Ends a gesture still open; on the host's thread that destroys the processor.
    ~AutomationWriter();

    // The VST3 host's component handler (the framework hands it over as an FUnknown), before
    // processing starts; null when there is none.
    void setHostHandler (Steinberg::FUnknown* handler);

    // Every 33 ms on the message thread.
    void onMessageThread (bool shouldWrite, float appliedGainDb);

    // After every block on the audio thread.
    void onAudioThread (bool shouldWrite, float appliedGainDb, double blockSeconds) noexcept;

    // Whether the message thread writes (the last tick found it to be the host's thread).
    bool messageThreadWrites() const noexcept { return messageThreadIsHosts.load(); }

private:
    // The normalised value to write for this gain, or a negative number when it is too close to
    // the value last written (a value that is not a number never passes).
    float nextValue (float appliedGainDb) noexcept;

    juce::RangedAudioParameter& parameter;
    const unsigned int hostParameterId;
    std::atomic<Steinberg::Vst::IComponentHandler*> hostHandler { nullptr };

    std::atomic<bool> messageThreadIsHosts { true };
    std::atomic<float> lastWrittenGainDb { 0.0f };

    bool messageGestureOpen = false;                    // message thread
    std::atomic<bool> messageGestureToClose { false }; // left open when the thread stopped being the host's
    bool audioGestureOpen = false;                      // audio thread
    double secondsSinceLook = 0.0;                      // audio thread

    JUCE_DECLARE_NON_COPYABLE (AutomationWriter)
};
} // namespace kestrovan
