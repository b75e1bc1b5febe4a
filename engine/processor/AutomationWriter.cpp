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
} // namespace

AutomationWriter::AutomationWriter (juce::RangedAudioParameter& parameterToWrite)
    : parameter (parameterToWrite), hostParameterId (vst3IdOf (parameterToWrite))
{
}

AutomationWriter::~AutomationWriter()
{
    // A host must never be left with an open gesture.
    if (messageGestureOpen)
        parameter.endChangeGesture();

    auto* handler = hostHandler.exchange (nullptr);

    if (handler != nullptr)
    {
        if (audioGestureOpen || messageGestureToClose.load())
            handler->endEdit (hostParameterId);

        handler->release();
    }
}

void AutomationWriter::setHostHandler (Steinberg::FUnknown* host)
{
    // The framework passes the host's IComponentHandler itself, only seen as its base.
    auto* handler = static_cast<Steinberg::Vst::IComponentHandler*> (host);

    if (handler != nullptr)
        handler->addRef();

    if (auto* previous = hostHandler.exchange (handler))
        previous->release();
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

void AutomationWriter::onMessageThread (bool shouldWrite, float appliedGainDb)
{
    // A thread the framework started itself is one the host does not know.
    const bool hostsThread = juce::Thread::getCurrentThread() == nullptr;
    messageThreadIsHosts.store (hostsThread);

    if (! hostsThread)
    {
        // Nothing reaches the host from here; the audio thread closes what was left open.
        if (messageGestureOpen)
        {
            messageGestureOpen = false;
            messageGestureToClose.store (true);
        }

        return;
    }

    if (shouldWrite != messageGestureOpen)
    {
        messageGestureOpen = shouldWrite;

        if (shouldWrite)
            parameter.beginChangeGesture();
        else
            parameter.endChangeGesture();
    }

    if (messageGestureOpen)
        if (const float value = nextValue (appliedGainDb); value >= 0.0f)
            parameter.setValueNotifyingHost (value);
}

void AutomationWriter::onAudioThread (bool shouldWrite, float appliedGainDb, double blockSeconds) noexcept
{
    auto* handler = hostHandler.load();

    if (messageGestureToClose.exchange (false) && handler != nullptr)
        handler->endEdit (hostParameterId);

    const bool writing = shouldWrite && ! messageThreadIsHosts.load();

    if (writing != audioGestureOpen)
    {
        audioGestureOpen = writing;
        secondsSinceLook = intervalSeconds; // the first value goes out with the gesture's start

        if (handler != nullptr)
        {
            if (writing)
                handler->beginEdit (hostParameterId);
            else
                handler->endEdit (hostParameterId);
        }
    }

    if (! audioGestureOpen)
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
