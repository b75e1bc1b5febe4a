/*
 * Implements a test device that only reports the values the test set, and a wrapper that makes
 * itself what the standalone wrapper lookup returns for as long as it lives. A second wrapper
 * replaces the first in that lookup, and destroying either one clears it.
 */
#include "support/editor/TestStandaloneWrapper.h"

namespace kestrovan::test
{
namespace
{
TestStandaloneWrapper* installed = nullptr;

StandaloneWrapper* findInstalled()
{
    return installed;
}
} // namespace

TestAudioDevice::TestAudioDevice (const juce::String& name, double sampleRate, int samples, int inputs)
    : juce::AudioIODevice (name, "Test"), rate (sampleRate), bufferSize (samples), activeInputs (inputs)
{
}

juce::String TestAudioDevice::open (const juce::BigInteger&, const juce::BigInteger&, double, int)
{
    opened = true;
    return {};
}

juce::BigInteger TestAudioDevice::getActiveInputChannels() const
{
    juce::BigInteger channels;
    // Turns on input channels 0 to activeInputs - 1: with 2 that is bits 0 and 1, and with 0 it is
    // none.
    channels.setRange (0, activeInputs, true);
    return channels;
}

TestStandaloneWrapper::TestStandaloneWrapper()
{
    installed = this;
    setStandaloneWrapperLookup (&findInstalled);
}

TestStandaloneWrapper::~TestStandaloneWrapper()
{
    setStandaloneWrapperLookup (nullptr);
    installed = nullptr;
}
} // namespace kestrovan::test
