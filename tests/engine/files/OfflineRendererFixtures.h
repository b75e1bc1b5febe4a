// The source files, the processor and the result of the export tests.
#pragma once

#include "engine/files/AudioFileFormats.h"
#include "engine/processor/KestrovanAudioProcessor.h"
#include "engine/files/OfflineRenderer.h"

#include "FilePlayerFixtures.h"
#include "support/TestSignals.h"

namespace kestrovan::test
{
struct Result
{
    bool success = false;
    juce::String message;
};

// A voice-like source: a tone that comes and goes over noise, on each channel at its own level.
inline Channels voice (double rate, int numFrames, int numChannels)
{
    const auto tone = sine (rate, 220.0, -30.0f, numFrames);
    const auto hiss = noise (-60.0f, numFrames);
    Channels channels;

    for (int c = 0; c < numChannels; ++c)
    {
        std::vector<float> channel ((size_t) numFrames);

        for (int i = 0; i < numFrames; ++i)
        {
            const bool sounding = (i / (int) (rate * 0.4)) % 3 != 2;
            channel[(size_t) i] = ((sounding ? tone[(size_t) i] : 0.0f) + hiss[(size_t) i]) * (c == 0 ? 1.0f : 0.7f);
        }

        channels.push_back (std::move (channel));
    }

    return channels;
}

struct ExportRig
{
    ExportRig() { registerAudioFileFormats (formatManager); }

    juce::File makeSource (const juce::String& name, double rate, int numFrames, int numChannels)
    {
        auto file = temp.folder.getChildFile (name);
        writeWav (file, rate, voice (rate, numFrames, numChannels));
        return file;
    }

    // Renders on this thread; cancelled before block number `cancelAt` when it is not negative.
    Result render (const OfflineRenderer::Job& job, int cancelAt = -1)
    {
        KestrovanAudioProcessor processor (false);
        int blocks = 0;
        Result result;
        result.success = OfflineRenderer::render (job, processor, formatManager, progress,
                                                  [&] { return cancelAt >= 0 && blocks++ >= cancelAt; }, result.message);
        return result;
    }

    juce::Array<juce::File> listFolder() const
    {
        auto files = temp.folder.findChildFiles (juce::File::findFilesAndDirectories, true);
        files.sort();
        return files;
    }

    TemporaryFolder temp;
    juce::AudioFormatManager formatManager;
    std::atomic<float> progress { 0.0f };
};

} // namespace kestrovan::test
