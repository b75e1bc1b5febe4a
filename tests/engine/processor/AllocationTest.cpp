// processBlock must never allocate: a host's audio thread cannot wait for the allocator.
#include "engine/processor/KestrovanAudioProcessor.h"

#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> countingAllocations { false };
std::atomic<int> allocationCount { 0 };

void* allocate (std::size_t size)
{
    if (countingAllocations.load (std::memory_order_relaxed))
        allocationCount.fetch_add (1, std::memory_order_relaxed);

    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

namespace kestrovan
{
TEST (Allocation, ProcessBlockNeverAllocates)
{
    struct Case { const char* what; bool guards; bool sidechain; bool mono; int blockSize; };
    const Case cases[] = {
        { "plain stereo", false, false, false, 512 },
        { "guards and music", true, true, false, 64 },
        { "mono, odd blocks", true, false, true, 7 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        KestrovanAudioProcessor processor (false);
        auto layout = processor.getBusesLayout();
        if (c.sidechain)
            layout.inputBuses.getReference (1) = juce::AudioChannelSet::stereo();
        if (c.mono)
            layout.inputBuses.getReference (0) = layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
        ASSERT_TRUE (processor.setBusesLayout (layout));

        for (const auto* id : { "breathOn", "sibilanceOn", "musicOn", "guard" })
            test::setParameter (processor, id, c.guards ? 1.0f : 0.0f);

        processor.setRateAndBufferSizeDetails (48000.0, c.blockSize);
        processor.prepareToPlay (48000.0, c.blockSize);

        const int numChannels = std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer (numChannels, c.blockSize);
        juce::MidiBuffer midi;
        const auto signal = test::noise (-20.0f, c.blockSize);

        allocationCount = 0;

        for (int block = 0; block < 2000; ++block)
        {
            for (int channel = 0; channel < numChannels; ++channel)
                buffer.copyFrom (channel, 0, signal.data(), c.blockSize);

            // Parameter changes between blocks, as a host automates them.
            if (block == 1000)
                test::setParameter (processor, "bypass", 1.0f);

            countingAllocations = true;
            processor.processBlock (buffer, midi);
            countingAllocations = false;
        }

        EXPECT_EQ (allocationCount.load(), 0);
    }
}
} // namespace kestrovan
