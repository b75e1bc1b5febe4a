#include "engine/processor/AutomationWriter.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <cmath>

namespace kestrovan
{
namespace
{
// The id the framework's VST3 wrapper gives a parameter: the hash of its ID, without the top bit.
unsigned int vst3IdOf (const juce::RangedAudioParameter& parameter)
{
    return (unsigned int) parameter.getParameterID().hashCode() & 0x7fffffffu;
}

// A thread the framework started itself is one the host does not know.
bool onHostsThread()
{
    return juce::Thread::getCurrentThread() == nullptr;
}
} // namespace

AutomationWriter::AutomationWriter (juce::RangedAudioParameter& parameterToWrite)
    : parameter (parameterToWrite), hostParameterId (vst3IdOf (parameterToWrite))
{
}

AutomationWriter::~AutomationWriter()
{
    if (gestureSide.load() == Side::message)
        parameter.endChangeGesture();
}

void AutomationWriter::setHostHandler (Steinberg::FUnknown* host)
{
    // The framework passes the host's IComponentHandler itself, only seen as its base. It keeps
    // its own reference for as long as the host leaves the handler set.
    hostHandler.store (static_cast<Steinberg::Vst::IComponentHandler*> (host));
}

Steinberg::Vst::IComponentHandler* AutomationWriter::activeHandler() const noexcept
{
    return active.load() ? hostHandler.load() : nullptr;
}

bool AutomationWriter::claim (Side from, Side to) noexcept
{
    return gestureSide.compare_exchange_strong (from, to);
}

void AutomationWriter::activate()
{
    const juce::ScopedLock scope (messageSideLock);
    active.store (true);
}

void AutomationWriter::deactivate()
{
    const juce::ScopedLock scope (messageSideLock);
    auto* handler = activeHandler();
    active.store (false);

    // No block is being processed, and the message thread waits: the gesture is ended here, on
    // the host's thread. The message thread's own gesture goes through the parameter where this
    // is the message thread, as it began.
    const auto side = gestureSide.exchange (Side::none);

    if (side == Side::message && juce::MessageManager::existsAndIsCurrentThread())
        parameter.endChangeGesture();
    else if (side != Side::none && handler != nullptr)
        handler->endEdit (hostParameterId);
}

float AutomationWriter::nextValue (float appliedGainDb) noexcept
{
    // Written as "not below the threshold" so that a non-number never passes.
    if (! (std::abs (appliedGainDb - lastWrittenGainDb.load()) >= thresholdDb))
        return -1.0f;

    lastWrittenGainDb.store (appliedGainDb);
    const auto& range = parameter.getNormalisableRange();
    return range.convertTo0to1 (range.snapToLegalValue (appliedGainDb));
}

void AutomationWriter::onMessageThread (bool shouldWrite, float appliedGainDb, bool offline)
{
    const juce::ScopedLock scope (messageSideLock);
    const bool hostsThread = onHostsThread();
    messageThreadIsHosts.store (hostsThread);

    // A gesture handed over to the audio thread goes on if this is the host's thread again
    // before the audio thread ended it.
    if (hostsThread)
        claim (Side::messageToClose, Side::message);

    if (gestureSide.load() == Side::message)
    {
        if (! hostsThread)
        {
            // Nothing reaches the host from here: the audio thread ends the gesture.
            gestureSide.store (Side::messageToClose);
            return;
        }

        if (! shouldWrite || offline || ! active.load())
        {
            parameter.endChangeGesture();
            gestureSide.store (Side::none);
            return;
        }
    }
    else
    {
        const bool begin = hostsThread && shouldWrite && ! offline && active.load();

        // The audio thread may hold a gesture or be ending one: it lets go at its next block.
        if (! (begin && claim (Side::none, Side::message)))
            return;

        parameter.beginChangeGesture();
    }

    if (const float value = nextValue (appliedGainDb); value >= 0.0f)
        parameter.setValueNotifyingHost (value);
}

void AutomationWriter::onEditorClosing()
{
#if JUCE_LINUX || JUCE_BSD
    const juce::ScopedLock scope (messageSideLock);

    if (onHostsThread() && (claim (Side::message, Side::none) || claim (Side::messageToClose, Side::none)))
        parameter.endChangeGesture();
#endif
}

void AutomationWriter::onAudioThread (bool shouldWrite, float appliedGainDb, double blockSeconds, bool offline) noexcept
{
    auto* handler = activeHandler();

    // A gesture the message thread began and can no longer end is ended here, whatever the mode:
    // a gesture left open would keep the host's lane in its touched state.
    if (claim (Side::messageToClose, Side::closing))
    {
        if (handler != nullptr)
            handler->endEdit (hostParameterId);

        gestureSide.store (Side::none);
    }

    const bool writing = shouldWrite && ! offline && ! messageThreadIsHosts.load();

    if (gestureSide.load() == Side::audio && ! writing)
    {
        if (handler != nullptr)
            handler->endEdit (hostParameterId);

        gestureSide.store (Side::none);
        return;
    }

    if (writing && claim (Side::none, Side::audio))
    {
        secondsSinceLook = intervalSeconds; // the first value goes out with the gesture's start

        if (handler != nullptr)
            handler->beginEdit (hostParameterId);
    }

    if (gestureSide.load() != Side::audio)
        return;

    // At the message thread's pace, whatever the block size.
    secondsSinceLook += blockSeconds;

    if (secondsSinceLook < intervalSeconds)
        return;

    secondsSinceLook = 0.0;

    if (const float value = nextValue (appliedGainDb); value >= 0.0f)
    {
        parameter.setValueNotifyingHost (value);

        if (handler != nullptr)
            handler->performEdit (hostParameterId, value);
    }
}
} // namespace kestrovan
