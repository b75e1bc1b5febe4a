// A jump back in a long MP3 file, as after a click on the waveform or a loop that starts over:
// one read of 4096 samples at 5, 30 and 60 minutes into a 61-minute file, right after a read a
// second further on; and opening that file. Milliseconds:
//   ./build/bench/kestrovan_bench --benchmark_filter=Mp3
// The file (44.1 kHz mono at 32 kbit/s, as a spoken-word take is often kept) is encoded with LAME
// once, into a temporary folder that goes at exit; that takes some seconds.
#include "engine/files/AudioFileFormats.h"

#include <benchmark/benchmark.h>
#include <lame/lame.h>

#include <vector>

namespace
{
using namespace kestrovan;

constexpr int mp3Rate = 44100;
constexpr int minutes = 61;
constexpr int readSamples = 4096;

struct LongMp3File
{
    LongMp3File()
    {
        folder.createDirectory();
        auto* lame = lame_init();
        lame_set_in_samplerate (lame, mp3Rate);
        lame_set_out_samplerate (lame, mp3Rate);
        lame_set_num_channels (lame, 1);
        lame_set_mode (lame, MONO);
        lame_set_brate (lame, 32);
        lame_set_quality (lame, 9); // the fastest: the benchmark times decoding, not the encoder
        written = lame_init_params (lame) >= 0 && encode (lame);
        lame_close (lame);
    }

    ~LongMp3File() { folder.deleteRecursively(); }

    // A 440 Hz tone, a second at a time; then the encoder's tag (length, delay, padding) in place
    // of the empty first frame it left for it, as the lame command writes it.
    bool encode (lame_global_flags* lame)
    {
        juce::FileOutputStream out (file);
        std::vector<float> tone ((size_t) mp3Rate);
        std::vector<unsigned char> encoded (tone.size() * 5 / 4 + 7200);

        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.25f * std::sin (juce::MathConstants<float>::twoPi * 440.0f * (float) i / (float) mp3Rate);

        for (int second = 0; second < minutes * 60; ++second)
        {
            const int bytes = lame_encode_buffer_ieee_float (lame, tone.data(), tone.data(), (int) tone.size(),
                                                             encoded.data(), (int) encoded.size());

            if (bytes < 0 || ! out.write (encoded.data(), (size_t) bytes))
                return false;
        }

        const int flushed = lame_encode_flush (lame, encoded.data(), (int) encoded.size());
        const auto tagBytes = lame_get_lametag_frame (lame, encoded.data() + std::max (flushed, 0), 2880);

        if (flushed < 0 || ! out.write (encoded.data(), (size_t) flushed) || ! out.setPosition (0))
            return false;

        return out.write (encoded.data() + flushed, tagBytes) && out.getStatus().wasOk();
    }

    juce::File folder { juce::File::createTempFile ("kestrovan-bench") };
    juce::File file { folder.getChildFile ("take.mp3") };
    bool written = false;
};

const LongMp3File& longFile()
{
    static const LongMp3File file;
    return file;
}

std::unique_ptr<juce::AudioFormatReader> openLongFile()
{
    juce::AudioFormatManager formats;
    registerAudioFileFormats (formats);
    juce::String reason;
    return longFile().written ? openAudioFile (formats, longFile().file, reason) : nullptr;
}

void Mp3JumpBack (benchmark::State& state)
{
    auto reader = openLongFile();

    if (reader == nullptr)
    {
        state.SkipWithError ("the MP3 file could not be made or opened");
        return;
    }

    const auto target = (juce::int64) state.range (0) * 60 * mp3Rate;
    juce::AudioBuffer<float> block (1, readSamples);

    for (auto _ : state)
    {
        state.PauseTiming();
        reader->read (&block, 0, readSamples, target + mp3Rate, true, false);
        state.ResumeTiming();

        if (! reader->read (&block, 0, readSamples, target, true, false))
        {
            state.SkipWithError ("the read failed");
            break;
        }
    }
}

void Mp3Open (benchmark::State& state)
{
    for (auto _ : state)
    {
        if (openLongFile() == nullptr)
        {
            state.SkipWithError ("the MP3 file could not be made or opened");
            break;
        }
    }
}
} // namespace

BENCHMARK (Mp3JumpBack)->Arg (5)->Arg (30)->Arg (60)->Unit (benchmark::kMillisecond);
BENCHMARK (Mp3Open)->Unit (benchmark::kMillisecond);
