#include "engine/files/Mpg123Reader.h"

#include <climits>
#include <cstdio>
#include <limits>

namespace kestrovan
{
namespace
{
constexpr int streamBufferBytes = 16384;

// The decoder keeps the file position of at most this many frames (8 bytes each): every frame of
// a file of 25 minutes at 44.1 kHz; beyond that every second one, then every fourth, and so on, so
// a jump reads past at most a few frames more. A hostile file cannot make the index grow.
constexpr long indexEntries = 1 << 16;

// Frames decoded and dropped before the first frame a jump lands in. A layer III frame takes part
// of its data from the frames before it (at most 511 bytes back, 255 in MPEG-2), which at the
// lowest bit rates an encoder chooses is up to nine frames; the filter banks then need one more
// to settle. With fewer, the first frames after a jump sound wrong.
constexpr long framesDecodedBeforeAJump = 12;

constexpr int framesPerPiece = 4096; // samples per channel decoded at a time
} // namespace

// libmpg123 reads through these from the reader's juce::InputStream, so any stream the format
// manager hands over works, not only files. Offsets count from where the stream stood when the
// reader was made.
struct Mpg123Reader::Callbacks
{
    static Mpg123Reader& readerOf (void* reader) { return *static_cast<Mpg123Reader*> (reader); }

    static mpg123_ssize_t read (void* reader, void* buffer, size_t bytes)
    {
        const auto wanted = (int) std::min<size_t> (bytes, INT_MAX);
        return wanted > 0 ? std::max (readerOf (reader).buffered.read (buffer, wanted), 0) : 0;
    }

    static off_t seek (void* reader, off_t offset, int whence)
    {
        auto& self = readerOf (reader);
        juce::int64 target = offset;

        if (whence == SEEK_SET)
            target += self.streamStart;
        else if (whence == SEEK_CUR)
            target += self.buffered.getPosition();
        else if (whence == SEEK_END && self.buffered.getTotalLength() >= 0)
            target += self.buffered.getTotalLength();
        else
            return -1;

        const auto relative = target - self.streamStart;

        if (relative < 0 || relative > (juce::int64) std::numeric_limits<off_t>::max() || ! self.buffered.setPosition (target))
            return -1;

        return (off_t) relative;
    }
};

Mpg123Reader::Mpg123Reader (juce::InputStream* stream)
    : juce::AudioFormatReader (stream, "MP3 file"),
      buffered (stream, streamBufferBytes, false),
      streamStart (stream->getPosition())
{
    open();
}

Mpg123Reader::~Mpg123Reader()
{
    if (decoder != nullptr)
        mpg123_delete (decoder);
}

bool Mpg123Reader::open()
{
    int error = MPG123_OK;
    decoder = mpg123_new (nullptr, &error);

    if (decoder == nullptr)
        return fail ("the MP3 decoder could not start");

    // Skipping ID3v2 tags unread keeps a hostile tag from costing memory; the file's length in
    // frames and its gapless information come from the encoder's own tag in the first frame.
    // Without "Frankenstein" streams the decoder stops where the format would change or where
    // that tag says the stream ends, so what it decodes always fits what the reader announced.
    bool ok = mpg123_param (decoder, MPG123_ADD_FLAGS,
                            MPG123_GAPLESS | MPG123_NO_FRANKENSTEIN | MPG123_SKIP_ID3V2 | MPG123_QUIET, 0) == MPG123_OK
              && mpg123_param (decoder, MPG123_INDEX_SIZE, indexEntries, 0) == MPG123_OK
              && mpg123_param (decoder, MPG123_PREFRAMES, framesDecodedBeforeAJump, 0) == MPG123_OK
              && mpg123_format_none (decoder) == MPG123_OK;

    const long* rates = nullptr;
    size_t numRates = 0;
    mpg123_rates (&rates, &numRates);

    for (size_t i = 0; ok && i < numRates; ++i)
        ok = mpg123_format (decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32) == MPG123_OK;

    if (! ok
        || mpg123_replace_reader_handle (decoder, Callbacks::read, Callbacks::seek, nullptr) != MPG123_OK
        || mpg123_open_handle (decoder, this) != MPG123_OK)
        return fail ("the MP3 decoder could not start");

    long rate = 0;
    int channels = 0, encoding = 0;

    if (mpg123_getformat (decoder, &rate, &channels, &encoding) != MPG123_OK
        || rate <= 0 || channels < 1 || channels > 2 || encoding != MPG123_ENC_FLOAT_32)
        return fail ("it holds no MP3 audio");

    // Reads every frame header (no audio is decoded): the length counts the frames that are
    // there, and the index holds where each one starts.
    if (mpg123_scan (decoder) != MPG123_OK)
        return fail ("its frames cannot be read");

    const auto length = mpg123_length (decoder);

    if (length <= 0)
        return fail ("it holds no MP3 audio");

    sampleRate = (double) rate;
    numChannels = (unsigned int) channels;
    bitsPerSample = 32;
    usesFloatingPointData = true;
    lengthInSamples = length;
    interleaved.resize ((size_t) (framesPerPiece * channels));
    return true;
}

bool Mpg123Reader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                juce::int64 startSampleInFile, int numSamples)
{
    auto* const* dest = reinterpret_cast<float* const*> (destChannels);

    // Past the end is silence. (The framework's helper for this takes the distance to the end as
    // an int, which a read far past the end of a long file overflows.)
    const auto available = (int) juce::jlimit<juce::int64> (0, std::max (numSamples, 0), lengthInSamples - startSampleInFile);

    for (int channel = 0; channel < numDestChannels && available < numSamples; ++channel)
        if (dest[channel] != nullptr)
            juce::FloatVectorOperations::clear (dest[channel] + startOffsetInDestBuffer + available, numSamples - available);

    numSamples = available;

    if (numSamples == 0)
        return true;

    if (failure.isEmpty() && (startSampleInFile == nextSample || seekTo (startSampleInFile))
        && decodeInto (dest, numDestChannels, startOffsetInDestBuffer, numSamples))
        return true;

    for (int channel = 0; channel < numDestChannels; ++channel)
        if (dest[channel] != nullptr)
            juce::FloatVectorOperations::clear (dest[channel] + startOffsetInDestBuffer, numSamples);

    return false;
}

// Starts the decoder the chosen number of frames before the frame of `sample`, through the index:
// the same work wherever the sample lies.
bool Mpg123Reader::seekTo (juce::int64 sample)
{
    if (sample > (juce::int64) std::numeric_limits<off_t>::max() || mpg123_seek (decoder, (off_t) sample, SEEK_SET) != (off_t) sample)
        return fail ("seeking in it failed");

    nextSample = sample;
    return true;
}

bool Mpg123Reader::decodeInto (float* const* dest, int numDest, int offset, int numSamples)
{
    const int channels = (int) numChannels;
    bool formatChecked = false;

    for (int done = 0; done < numSamples;)
    {
        const int wanted = std::min (numSamples - done, framesPerPiece);
        size_t bytes = 0;
        const int result = mpg123_read (decoder, interleaved.data(), (size_t) (wanted * channels) * sizeof (float), &bytes);
        const int got = (int) (bytes / (sizeof (float) * (size_t) channels));

        if (got == 0)
        {
            // The decoder tells of its format once more after some jumps; it is the same.
            if (result == MPG123_NEW_FORMAT && ! formatChecked && formatIsUnchanged())
            {
                formatChecked = true;
                continue;
            }

            if (result == MPG123_DONE)
                return fail ("it ends before its announced length");

            return fail (result == MPG123_ERR ? juce::String ("its data is damaged (") + mpg123_strerror (decoder) + ")"
                                              : juce::String ("its data is damaged"));
        }

        for (int channel = 0; channel < numDest; ++channel)
        {
            if (dest[channel] == nullptr)
                continue;

            auto* out = dest[channel] + offset + done;

            if (channel >= channels)
                juce::FloatVectorOperations::clear (out, got);
            else
                for (int i = 0; i < got; ++i)
                    out[i] = interleaved[(size_t) (i * channels + channel)];
        }

        done += got;
        nextSample += got;
    }

    return true;
}

bool Mpg123Reader::formatIsUnchanged()
{
    long rate = 0;
    int channels = 0, encoding = 0;
    return mpg123_getformat (decoder, &rate, &channels, &encoding) == MPG123_OK && (double) rate == sampleRate
           && channels == (int) numChannels && encoding == MPG123_ENC_FLOAT_32;
}

bool Mpg123Reader::fail (const juce::String& reason)
{
    if (failure.isEmpty())
        failure = reason;

    return false;
}
} // namespace kestrovan
