#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <mpg123.h>

#include <vector>

namespace kestrovan
{
// Reads an MP3 stream through libmpg123, as 32-bit floats at the stream's own rate and channel
// count, gapless: where the encoder's tag gives its delay and
// padding, they are cut off, so the file is as long as what was encoded. Every frame header is
// read once while the reader opens: the length is what the frames hold (a damaged tag cannot
// announce more), and the decoder's index of frame positions lets a read anywhere start a few
// frames before its place, so a jump costs the same wherever it lands.
//
// A stream that holds no MPEG audio, changes its format or cannot be searched is refused while
// it opens. A decoder error or a stream that ends early stops the reader: it keeps the reason,
// and every later read gives silence and false.
//
// Used by one thread at a time, like every framework reader.
class Mpg123Reader : public juce::AudioFormatReader
{
public:
    // Takes the stream, as every reader does; reads it from where it stands now.
    explicit Mpg123Reader (juce::InputStream* stream);
    ~Mpg123Reader() override;

    // Why the stream was refused, at opening or by a later read; empty while it reads.
    const juce::String& getFailure() const noexcept { return failure; }

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

private:
    struct Callbacks; // libmpg123's stream callbacks, defined beside the decoder calls

    bool open();
    bool seekTo (juce::int64 sample);
    bool decodeInto (float* const* dest, int numDest, int offset, int numSamples);
    bool formatIsUnchanged();
    bool fail (const juce::String& reason);

    // libmpg123 reads a frame header and then its body, a few hundred bytes at a time: a buffer
    // keeps that from becoming two reads of the file per frame. It reads `input` without owning it.
    juce::BufferedInputStream buffered;
    const juce::int64 streamStart; // where the MPEG stream starts in `input`

    mpg123_handle* decoder = nullptr;
    std::vector<float> interleaved; // one decoded piece, channel after channel per sample
    juce::int64 nextSample = 0;     // where the decoder goes on without a seek
    juce::String failure;

    JUCE_DECLARE_NON_COPYABLE (Mpg123Reader)
};
} // namespace kestrovan
