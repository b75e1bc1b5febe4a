#include "engine/files/OpusAudioFormat.h"

#include <opusfile.h>

#include <cstdio>
#include <vector>

namespace kestrovan
{
namespace
{
// libopusfile reads through these callbacks from the reader's juce::InputStream, so any stream the
// format manager hands over works, not only files.
int readStream (void* stream, unsigned char* data, int numBytes)
{
    return static_cast<juce::InputStream*> (stream)->read (data, numBytes);
}

int seekStream (void* stream, opus_int64 offset, int whence)
{
    auto* input = static_cast<juce::InputStream*> (stream);
    juce::int64 target = offset;

    if (whence == SEEK_CUR)
        target += input->getPosition();
    else if (whence == SEEK_END)
    {
        const auto length = input->getTotalLength();

        if (length < 0)
            return -1;

        target += length;
    }

    return target >= 0 && input->setPosition (target) ? 0 : -1;
}

opus_int64 tellStream (void* stream)
{
    return static_cast<juce::InputStream*> (stream)->getPosition();
}

class OpusReader : public juce::AudioFormatReader
{
public:
    explicit OpusReader (juce::InputStream* stream) : juce::AudioFormatReader (stream, "Opus file")
    {
        const OpusFileCallbacks callbacks { readStream, seekStream, tellStream, nullptr };
        int error = 0;
        opus = op_open_callbacks (input, &callbacks, nullptr, 0, &error);

        if (opus == nullptr)
            return;

        const auto total = op_pcm_total (opus, -1);
        const int channels = op_channel_count (opus, -1);

        if (total < 0 || channels <= 0)
            return;

        sampleRate = OpusAudioFormat::decodingRate;
        lengthInSamples = total;
        numChannels = (unsigned int) channels;
        bitsPerSample = 32;
        usesFloatingPointData = true;

        // The longest Opus packet is 120 ms; one packet of every channel fits.
        decoded.resize ((size_t) (maxPacketFrames * std::max (channels, 2)));
    }

    ~OpusReader() override
    {
        if (opus != nullptr)
            op_free (opus);
    }

    bool isOpen() const noexcept { return sampleRate > 0.0; }

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override
    {
        clearSamplesBeyondAvailableLength (destChannels, numDestChannels, startOffsetInDestBuffer,
                                           startSampleInFile, numSamples, lengthInSamples);

        if (numSamples <= 0)
            return true;

        if (startSampleInFile != decodedPosition + decodedOffset)
        {
            decodedFrames = decodedOffset = 0;

            if (op_pcm_seek (opus, startSampleInFile) != 0)
                return failed (destChannels, numDestChannels, startOffsetInDestBuffer, numSamples);

            decodedPosition = startSampleInFile;
        }

        int done = 0;

        while (done < numSamples)
        {
            if (decodedOffset == decodedFrames && ! decodeNextPacket())
                return failed (destChannels, numDestChannels, startOffsetInDestBuffer + done, numSamples - done);

            const int count = std::min (numSamples - done, decodedFrames - decodedOffset);

            for (int channel = 0; channel < numDestChannels; ++channel)
            {
                if (destChannels[channel] == nullptr)
                    continue;

                auto* dest = reinterpret_cast<float*> (destChannels[channel]) + startOffsetInDestBuffer + done;

                if (channel >= decodedChannels)
                {
                    juce::FloatVectorOperations::clear (dest, count);
                    continue;
                }

                const float* source = decoded.data() + (size_t) (decodedOffset * decodedChannels + channel);

                for (int i = 0; i < count; ++i)
                    dest[i] = source[i * decodedChannels];
            }

            decodedOffset += count;
            done += count;
        }

        return true;
    }

private:
    static constexpr int maxPacketFrames = 5760; // 120 ms at 48 kHz

    // Decodes the next packet into `decoded`; false on a decoding error or an end of the stream
    // before the length its last page announced (a damaged or cut file).
    bool decodeNextPacket()
    {
        decodedPosition += decodedFrames;
        decodedFrames = decodedOffset = 0;

        for (;;)
        {
            int link = 0;
            const int frames = op_read_float (opus, decoded.data(), (int) decoded.size(), &link);

            if (frames == OP_HOLE)
                continue; // a gap in the data: the decoder resynchronises on the next page

            if (frames <= 0)
                return false;

            decodedChannels = op_channel_count (opus, link);
            decodedFrames = frames;
            return true;
        }
    }

    // Silences what could not be decoded and reports the failure.
    static bool failed (int* const* destChannels, int numDestChannels, int offset, int numSamples)
    {
        for (int channel = 0; channel < numDestChannels; ++channel)
            if (destChannels[channel] != nullptr)
                juce::FloatVectorOperations::clear (reinterpret_cast<float*> (destChannels[channel]) + offset, numSamples);

        return false;
    }

    OggOpusFile* opus = nullptr;
    std::vector<float> decoded;      // interleaved frames of the last packet
    int decodedChannels = 1;         // channels in `decoded`
    int decodedFrames = 0;           // frames in `decoded`
    int decodedOffset = 0;           // frames of `decoded` already handed out
    juce::int64 decodedPosition = 0; // position in the file of the first frame of `decoded`

    JUCE_DECLARE_NON_COPYABLE (OpusReader)
};
} // namespace

OpusAudioFormat::OpusAudioFormat() : ReadOnlyAudioFormat ("Opus file", ".opus") {}

juce::Array<int> OpusAudioFormat::getPossibleSampleRates() { return { (int) decodingRate }; }
juce::Array<int> OpusAudioFormat::getPossibleBitDepths() { return { 32 }; }

juce::AudioFormatReader* OpusAudioFormat::createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails)
{
    if (sourceStream == nullptr)
        return nullptr;

    auto reader = std::make_unique<OpusReader> (sourceStream);

    if (reader->isOpen())
        return reader.release();

    // The caller keeps a stream it asked us not to delete, to try another format on it.
    if (! deleteStreamIfOpeningFails)
        reader->input = nullptr;

    return nullptr;
}
} // namespace kestrovan
