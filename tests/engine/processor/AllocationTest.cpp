// processBlock must never allocate: a host's audio thread cannot wait for the allocator. Every
// operator new and every malloc, calloc and realloc of this test program passes through the
// counters below; only the calls made on the test's own thread while it is inside processBlock
// count, so the file player's and recorder's threads may allocate as they like.
#include "engine/processor/KestrovanAudioProcessor.h"

#include "engine/files/FilePlayerFixtures.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include <dlfcn.h>

namespace
{
thread_local bool countingHere = false;
std::atomic<int> allocationCount { 0 };

void countCall() noexcept
{
    if (countingHere)
        allocationCount.fetch_add (1, std::memory_order_relaxed);
}

using MallocFunction = void* (*) (std::size_t);
using CallocFunction = void* (*) (std::size_t, std::size_t);
using ReallocFunction = void* (*) (void*, std::size_t);
using FreeFunction = void (*) (void*);

// The allocator this program would use without the counters (the C library's, or the
// sanitizer's in the sanitizer build).
MallocFunction nextMalloc = nullptr;
CallocFunction nextCalloc = nullptr;
ReallocFunction nextRealloc = nullptr;
FreeFunction nextFree = nullptr;
bool resolving = false;

// Looking the allocator up may itself allocate: those few early blocks come from here and are
// never given back.
alignas (std::max_align_t) unsigned char bootstrap[8192];
std::size_t bootstrapUsed = 0;

void* bootstrapAllocate (std::size_t size) noexcept
{
    const std::size_t aligned = (size + alignof (std::max_align_t) - 1) & ~(alignof (std::max_align_t) - 1);
    if (bootstrapUsed + aligned > sizeof (bootstrap))
        return nullptr;

    void* p = bootstrap + bootstrapUsed;
    bootstrapUsed += aligned;
    return p;
}

bool fromBootstrap (const void* p) noexcept
{
    return p >= bootstrap && p < bootstrap + sizeof (bootstrap);
}

// Runs before other threads exist: the first allocation happens before main.
void resolveAllocator() noexcept
{
    resolving = true;
    nextMalloc = reinterpret_cast<MallocFunction> (dlsym (RTLD_NEXT, "malloc"));
    nextCalloc = reinterpret_cast<CallocFunction> (dlsym (RTLD_NEXT, "calloc"));
    nextRealloc = reinterpret_cast<ReallocFunction> (dlsym (RTLD_NEXT, "realloc"));
    nextFree = reinterpret_cast<FreeFunction> (dlsym (RTLD_NEXT, "free"));
    resolving = false;
}
} // namespace

extern "C"
{
void* malloc (std::size_t size)
{
    if (nextMalloc == nullptr)
    {
        if (resolving)
            return bootstrapAllocate (size);
        resolveAllocator();
    }

    countCall();
    return nextMalloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    if (nextCalloc == nullptr)
    {
        if (resolving)
            return bootstrapAllocate (count * size); // zeroed: never used before
        resolveAllocator();
    }

    countCall();
    return nextCalloc (count, size);
}

void* realloc (void* p, std::size_t size)
{
    if (nextRealloc == nullptr)
        resolveAllocator();

    countCall();

    if (fromBootstrap (p))
    {
        void* moved = nextMalloc (size);
        if (moved != nullptr)
            std::memcpy (moved, p, std::min (size, (std::size_t) (bootstrap + sizeof (bootstrap) - (unsigned char*) p)));
        return moved;
    }

    return nextRealloc (p, size);
}

void free (void* p)
{
    if (p == nullptr || fromBootstrap (p))
        return;

    if (nextFree == nullptr)
        resolveAllocator();

    nextFree (p);
}
}

namespace
{
void* allocate (std::size_t size)
{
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
TEST (Allocation, CountersSeeEveryKindOfAllocation)
{
    // Kept where the compiler cannot see them unused, so no allocation is optimised away.
    static void* volatile kept[4];

    allocationCount = 0;
    countingHere = true;
    kept[0] = std::malloc (16);
    kept[1] = std::calloc (4, 4);
    kept[1] = std::realloc (kept[1], 64);
    kept[2] = new int (1);
    {
        juce::HeapBlock<float> block (32);
        kept[3] = block.get();
    }
    countingHere = false;

    EXPECT_EQ (allocationCount.load(), 5);
    std::free (kept[0]);
    std::free (kept[1]);
    delete static_cast<int*> (kept[2]);
}

TEST (Allocation, ProcessBlockNeverAllocates)
{
    enum class Kind { plugin, playingFile, liveInput };
    struct Case { const char* what; Kind kind; bool guards; bool sidechain; bool mono; int blockSize; };
    const Case cases[] = {
        { "plain stereo", Kind::plugin, false, false, false, 512 },
        { "guards and music", Kind::plugin, true, true, false, 64 },
        { "mono, odd blocks", Kind::plugin, true, false, true, 7 },
        { "standalone: a file playing, the recorder writing", Kind::playingFile, true, false, false, 256 },
        { "standalone: live input on one side, the recorder writing", Kind::liveInput, false, false, false, 100 },
    };

    test::TemporaryFolder temporary;
    const auto source = temporary.folder.getChildFile ("source.wav");
    test::writeWav (source, 48000.0, { test::noise (-20.0f, 48000, 5), test::noise (-26.0f, 48000, 6) });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const bool standalone = c.kind != Kind::plugin;
        auto processor = standalone ? test::makeStandaloneProcessor() : std::make_unique<KestrovanAudioProcessor> (false);
        ASSERT_EQ (processor->recorder != nullptr, standalone);
        auto layout = processor->getBusesLayout();
        if (c.sidechain)
            layout.inputBuses.getReference (1) = juce::AudioChannelSet::stereo();
        if (c.mono)
            layout.inputBuses.getReference (0) = layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
        ASSERT_TRUE (processor->setBusesLayout (layout));

        for (const auto* id : { "breathOn", "sibilanceOn", "musicOn", "guard" })
            test::setParameter (*processor, id, c.guards ? 1.0f : 0.0f);

        processor->setRateAndBufferSizeDetails (48000.0, c.blockSize);
        processor->prepareToPlay (48000.0, c.blockSize);

        const int numChannels = std::max (processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer (numChannels, c.blockSize);
        juce::MidiBuffer midi;

        if (c.kind == Kind::playingFile)
        {
            ASSERT_TRUE (processor->filePlayer->loadFile (source));
            processor->inputSource = KestrovanAudioProcessor::InputSource::audioFile;
            processor->filePlayer->play();

            // The reader thread needs a moment before the first audio of the file arrives.
            const auto giveUpAt = juce::Time::getMillisecondCounter() + 5000;
            while (processor->meters.inputPeak[0].load() == 0.0f && juce::Time::getMillisecondCounter() < giveUpAt)
            {
                juce::Thread::sleep (5);
                processor->processBlock (buffer, midi);
            }
        }

        if (standalone)
            ASSERT_TRUE (processor->recorder->start (temporary.folder.getChildFile (juce::String (c.blockSize) + ".wav"),
                                                     48000.0, Recorder::wav));

        const auto signal = test::noise (-20.0f, c.blockSize);
        float loudestInput = 0.0f;

        allocationCount = 0;

        for (int block = 0; block < 2000; ++block)
        {
            buffer.clear();
            for (int channel = c.kind == Kind::liveInput ? 1 : 0; channel < numChannels; ++channel)
                buffer.copyFrom (channel, 0, signal.data(), c.blockSize);

            // Parameter changes between blocks, as a host automates them.
            if (block == 1000)
                test::setParameter (*processor, "bypass", 1.0f);

            countingHere = true;
            processor->processBlock (buffer, midi);
            countingHere = false;

            loudestInput = std::max (loudestInput, processor->meters.inputPeak[0].load());
        }

        EXPECT_EQ (allocationCount.load(), 0);

        // The standalone paths really ran: the file (or the copied live side) reached the
        // processor, and the recording holds what was written.
        EXPECT_GT (loudestInput, 0.0f);

        if (standalone)
        {
            EXPECT_GT (processor->recorder->getRecordedSeconds(), 0.0);
            EXPECT_TRUE (processor->recorder->stop());
            EXPECT_GT (processor->recorder->getFile().getSize(), 44);
        }
    }
}
} // namespace kestrovan
