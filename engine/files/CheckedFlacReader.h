#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <FLAC/stream_decoder.h>

namespace kestrovan
{
// Reads a FLAC stream through libFLAC and trusts nothing the file says. The stream header fixes
// the channel count, bits per sample, sample rate and largest block size, and the frame buffer is
// allocated from them once; every decoded frame is checked against them before one sample is
// copied. A frame that disagrees, a decoder error, a failed seek or a stream that ends before its
// announced length refuses the file: the reader keeps the reason, and every later read gives
// silence and false. A file whose first frame is bad is refused while it opens.
//
// Used by one thread at a time, like every framework reader.
class CheckedFlacReader : public juce::AudioFormatReader
{
public:
    // Takes the stream, as every reader does.
    explicit CheckedFlacReader (juce::InputStream* stream);
    ~CheckedFlacReader() override;

    // Why the stream was refused, at opening or by a later read; empty while it reads.
    const juce::String& getFailure() const noexcept { return failure; }

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

private:
    struct Callbacks; // libFLAC's callbacks, defined beside the decoder calls

    bool open();
    void takeStreamHeader (unsigned channels, unsigned bits, unsigned rate, unsigned maxBlock, juce::uint64 total);
    bool takeFrame (unsigned channels, unsigned bits, unsigned rate, unsigned blockSize, const int* const* samples);
    void takeDecoderError();
    bool scanLength();
    bool decodeNextFrame();
    bool seekTo (juce::int64 sample);
    bool fail (const juce::String& reason);

    FLAC__StreamDecoder* decoder = nullptr;

    // The stream header as it was announced; frames are checked against these.
    unsigned streamChannels = 0, streamBits = 0, streamRate = 0;
    int maxBlockSize = 0;
    bool gotStreamHeader = false;

    // The last decoded frame, `maxBlockSize` samples per channel, one channel after the other,
    // left-aligned in 32 bits.
    juce::HeapBlock<int> frame;
    juce::int64 frameStart = 0; // position in the file of its first sample
    int frameLength = 0;        // samples per channel; 0 when nothing is held
    juce::int64 nextFrameStart = 0;
    bool frameArrived = false;

    // While the length is counted by decoding the whole stream (a header without it).
    bool scanning = false;
    bool errorWhileScanning = false;
    juce::int64 scannedLength = 0;

    juce::String failure;

    JUCE_DECLARE_NON_COPYABLE (CheckedFlacReader)
};
} // namespace kestrovan
