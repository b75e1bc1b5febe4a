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
// as a change at the end of the block, and, where the host handed over its component handler, it
// sends the gesture and the edits there (hosts that record only edits need them).
//
// One side holds the gesture at a time. When the message thread becomes the host's (an editor
// opens) or stops being it (the last editor closes), the side that held the gesture ends it before
// the other begins one: the host never sees a gesture begin while another is open.
//
// The host's handler is only borrowed: it is called while the host keeps the plug-in active and
// never after the host deactivated it, until it activates it again; an offline (export) run gets
// no gesture and no edit; nothing is called on it when the writer is destroyed.
class AutomationWriter
{
public:
    static constexpr float thresholdDb = 0.05f;
    static constexpr double intervalSeconds = 0.033;

    explicit AutomationWriter (juce::RangedAudioParameter& parameterToWrite);

    // Ends a gesture of the message thread's through the parameter, which the framework passes
    // on only to a handler the host still has set.
    ~AutomationWriter();

    // The VST3 host's component handler (the framework hands it over as an FUnknown when the
    // component and the controller connect); null when there is none.
    void setHostHandler (Steinberg::FUnknown* handler);

    // The host activates and deactivates the plug-in (prepareToPlay, releaseResources), on a
    // thread of its own while no block is being processed. Deactivation ends the gesture.
    void activate();
    void deactivate();

    // Every 33 ms on the message thread.
    void onMessageThread (bool shouldWrite, float appliedGainDb, bool offline);

    // After every block on the audio thread.
    void onAudioThread (bool shouldWrite, float appliedGainDb, double blockSeconds, bool offline) noexcept;

    // On the message thread while an editor is being destroyed: on Linux the framework may take
    // the message thread back from the host right after, so a gesture begun there ends now.
    void onEditorClosing();

private:
    // Who holds the gesture. The message thread hands a gesture it can no longer end over to the
    // audio thread (messageToClose), and takes it back if it becomes the host's thread again
    // first; the audio thread marks such a gesture `closing` while it ends it.
    enum class Side
    {
        none,
        message,
        messageToClose,
        closing,
        audio
    };

    // The normalised value to write for this gain, or a negative number when it is too close to
    // the value last written (a value that is not a number never passes).
    float nextValue (float appliedGainDb) noexcept;

    // The handler while the plug-in is active; null otherwise.
    Steinberg::Vst::IComponentHandler* activeHandler() const noexcept;

    bool claim (Side from, Side to) noexcept;

    juce::RangedAudioParameter& parameter;
    const unsigned int hostParameterId;
    std::atomic<Steinberg::Vst::IComponentHandler*> hostHandler { nullptr };
    std::atomic<bool> active { false };

    std::atomic<Side> gestureSide { Side::none };
    std::atomic<bool> messageThreadIsHosts { true };
    std::atomic<float> lastWrittenGainDb { 0.0f };

    // Keeps the message thread's tick apart from (de)activation and an editor closing, which run
    // on other threads in some hosts. The audio thread never takes it.
    juce::CriticalSection messageSideLock;

    double secondsSinceLook = 0.0; // audio thread

    JUCE_DECLARE_NON_COPYABLE (AutomationWriter)
};
} // namespace kestrovan
