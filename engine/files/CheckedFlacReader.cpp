/*
 * Decodes FLAC through libFLAC's stream decoder, which reads the reader's InputStream through
 * callbacks and hands everything back to the reader: the STREAMINFO block to takeStreamHeader,
 * each decoded frame to takeFrame, each decoder error to takeDecoderError. open() reads the
 * metadata, counts the length by decoding the whole stream when the header gives none, then
 * decodes the first frame. readSamples serves requests from the one held frame, decoding on when
 * the target is a little ahead and seeking otherwise. The first failure reason sticks; after it
 * frames are aborted and reads give silence and false.
 */
#include "engine/files/CheckedFlacReader.h"

#include <climits>
#include <cstring>
#include <limits>

namespace kestrovan
{
namespace
{
// Going forward this many blocks by decoding is cheaper than a seek, which searches the file.
constexpr int blocksDecodedInsteadOfSeeking = 4;
} // namespace

// libFLAC reads through these from the reader's juce::InputStream, so any stream the format
// manager hands over works, not only files.
struct CheckedFlacReader::Callbacks
{
    static juce::InputStream& streamOf (void* reader) { return *static_cast<CheckedFlacReader*> (reader)->input; }

    static FLAC__StreamDecoderReadStatus read (const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* reader)
    {
        // libFLAC's size_t request is clamped to the int that InputStream::read takes.
        const auto wanted = (int) std::min<size_t> (*bytes, INT_MAX);
        const int got = wanted > 0 ? streamOf (reader).read (buffer, wanted) : 0;

        // A stream that gives nothing has ended: libFLAC would otherwise ask again for ever.
        *bytes = (size_t) std::max (got, 0);
        return got > 0 ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
    }

    static FLAC__StreamDecoderSeekStatus seek (const FLAC__StreamDecoder*, FLAC__uint64 offset, void* reader)
    {
        // An offset past int64 cannot reach setPosition without turning negative, so it is
        // reported as a seek error.
        return offset <= (FLAC__uint64) std::numeric_limits<juce::int64>::max()
                       && streamOf (reader).setPosition ((juce::int64) offset)
                   ? FLAC__STREAM_DECODER_SEEK_STATUS_OK
                   : FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
    }

    static FLAC__StreamDecoderTellStatus tell (const FLAC__StreamDecoder*, FLAC__uint64* offset, void* reader)
    {
        const auto position = streamOf (reader).getPosition();

        // A negative position means the stream cannot tell where it stands.
        if (position < 0)
            return FLAC__STREAM_DECODER_TELL_STATUS_ERROR;

        *offset = (FLAC__uint64) position;
        return FLAC__STREAM_DECODER_TELL_STATUS_OK;
    }

    static FLAC__StreamDecoderLengthStatus length (const FLAC__StreamDecoder*, FLAC__uint64* bytes, void* reader)
    {
        const auto total = streamOf (reader).getTotalLength();

        // A negative total means the length is unknown, reported as unsupported rather than as an
        // error.
        if (total < 0)
            return FLAC__STREAM_DECODER_LENGTH_STATUS_UNSUPPORTED;

        *bytes = (FLAC__uint64) total;
        return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
    }

    static FLAC__bool eof (const FLAC__StreamDecoder*, void* reader)
    {
        return streamOf (reader).isExhausted();
    }

    static FLAC__StreamDecoderWriteStatus write (const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                 const FLAC__int32* const buffer[], void* reader)
    {
        const auto& header = frame->header;
        // ABORT stops the decoder inside the libFLAC call that produced the refused frame.
        return static_cast<CheckedFlacReader*> (reader)->takeFrame (header.channels, header.bits_per_sample,
                                                                    header.sample_rate, header.blocksize, buffer)
                   ? FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE
                   : FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }

    static void metadata (const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block, void* reader)
    {
        // Only STREAMINFO is used; every other metadata block, such as tags, is ignored.
        if (block->type != FLAC__METADATA_TYPE_STREAMINFO)
            return;

        const auto& info = block->data.stream_info;
        static_cast<CheckedFlacReader*> (reader)->takeStreamHeader (info.channels, info.bits_per_sample, info.sample_rate,
                                                                    info.max_blocksize, info.total_samples);
    }

    static void error (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* reader)
    {
        static_cast<CheckedFlacReader*> (reader)->takeDecoderError();
    }
};

CheckedFlacReader::CheckedFlacReader (juce::InputStream* stream) : juce::AudioFormatReader (stream, "FLAC file")
{
    // Opening here means a constructed reader either reads or already holds its failure, which
    // openReader checks.
    open();
}

CheckedFlacReader::~CheckedFlacReader()
{
    // The decoder stays null when there is no input or FLAC__stream_decoder_new fails.
    if (decoder != nullptr)
        FLAC__stream_decoder_delete (decoder);
}

bool CheckedFlacReader::open()
{
    if (input == nullptr)
        return fail ("there is nothing to read");

    decoder = FLAC__stream_decoder_new();

    if (decoder == nullptr
        || FLAC__stream_decoder_init_stream (decoder, Callbacks::read, Callbacks::seek, Callbacks::tell, Callbacks::length,
                                             Callbacks::eof, Callbacks::write, Callbacks::metadata, Callbacks::error, this)
               != FLAC__STREAM_DECODER_INIT_STATUS_OK)
        return fail ("the FLAC decoder could not start");

    // The metadata callbacks run during this call; a reason takeStreamHeader set there is returned
    // as it stands.
    const bool readHeader = FLAC__stream_decoder_process_until_end_of_metadata (decoder);

    if (failure.isNotEmpty())
        return false;

    // readHeader is false when libFLAC could not get through the metadata; gotStreamHeader is
    // false when no STREAMINFO arrived.
    if (! readHeader || ! gotStreamHeader)
        return fail ("it is not a FLAC stream, or its stream header is damaged");

    // A header may leave the length out; then it is counted, and the whole stream checked once.
    if (lengthInSamples == 0 && ! scanLength())
        return false;

    // The first frame is checked now, so a file that is bad from its start is refused here.
    return lengthInSamples == 0 || decodeNextFrame();
}

void CheckedFlacReader::takeStreamHeader (unsigned channels, unsigned bits, unsigned rate, unsigned maxBlock,
                                          juce::uint64 total)
{
    // libFLAC hands the header over again when the stream is rewound after counting its length.
    if (gotStreamHeader)
        return;

    // Set before the checks, so a damaged header is judged once and the repeat after rewinding is
    // ignored too.
    gotStreamHeader = true;

    // Bits above 32 would make the shift in takeFrame negative, and maxBlock 0 would allocate
    // nothing; total must fit the signed lengthInSamples, and 0 means the header leaves it out.
    if (channels < 1 || channels > FLAC__MAX_CHANNELS || bits < FLAC__MIN_BITS_PER_SAMPLE || bits > 32
        || rate == 0 || maxBlock == 0 || total > (juce::uint64) std::numeric_limits<juce::int64>::max())
    {
        fail ("its stream header is damaged");
        return;
    }

    streamChannels = channels;
    streamBits = bits;
    streamRate = rate;
    maxBlockSize = (int) maxBlock;
    // One maxBlock slot per channel, zero-filled: 2 channels with maxBlock 4096 give 8192 ints,
    // channel 1 starting at index 4096.
    frame.allocate ((size_t) channels * (size_t) maxBlock, true);

    // These are the AudioFormatReader fields that callers see.
    sampleRate = rate;
    numChannels = channels;
    bitsPerSample = bits;
    usesFloatingPointData = false;
    lengthInSamples = (juce::int64) total;
}

// The one place where decoded samples enter the reader: nothing is copied before the frame has
// been found to fit what was allocated from the stream header.
bool CheckedFlacReader::takeFrame (unsigned channels, unsigned bits, unsigned rate, unsigned blockSize,
                                   const int* const* samples)
{
    if (failure.isNotEmpty())
        return false;

    // Each frame must match the header and fit maxBlockSize, because the copy below writes
    // blockSize ints into each channel's slot of maxBlockSize.
    if (! gotStreamHeader || channels != streamChannels || bits != streamBits || rate != streamRate
        || blockSize == 0 || blockSize > (unsigned) maxBlockSize)
        return fail ("a frame does not match the stream header");

    if (scanning)
    {
        // An error before the last frame is damage inside the stream, not trailing data.
        if (errorWhileScanning)
            return fail ("its data is damaged");

        // Counting only: nothing is copied and no frame is held while scanning.
        scannedLength += blockSize;
        return true;
    }

    // For 16 bits the shift is 16, so sample 1 becomes 65536; the unsigned cast keeps the shift of
    // a negative sample defined.
    const int shift = 32 - (int) streamBits; // left-aligned, as the framework's integer readers give

    for (unsigned c = 0; c < channels; ++c)
    {
        const int* source = samples[c];

        if (source == nullptr)
            return fail ("its data is damaged");

        int* dest = frame.get() + (size_t) c * (size_t) maxBlockSize;

        for (unsigned i = 0; i < blockSize; ++i)
            dest[i] = (int) ((juce::uint32) source[i] << shift);
    }

    // nextFrameStart is 0 after opening or counting, the sought sample after seekTo, and otherwise
    // the end of the previous frame.
    frameStart = nextFrameStart;
    frameLength = (int) blockSize;
    nextFrameStart += blockSize;
    // Tells decodeNextFrame and seekTo that a frame landed during their libFLAC call.
    frameArrived = true;
    return true;
}

void CheckedFlacReader::takeDecoderError()
{
    // While counting, an error is fatal only when another frame follows it (see takeFrame): a
    // stream may end in data that is not FLAC, such as a tag.
    if (scanning)
        errorWhileScanning = true;
    else
        fail ("its data is damaged");
}

bool CheckedFlacReader::scanLength()
{
    // While scanning, takeFrame counts block sizes and takeDecoderError only notes an error.
    scanning = true;
    const bool readAll = FLAC__stream_decoder_process_until_end_of_stream (decoder);
    scanning = false;

    if (failure.isNotEmpty())
        return false;

    // Stopping early with no decoder error is taken as damage; an error after the last frame is
    // let pass as trailing data.
    if (! readAll && ! errorWhileScanning)
        return fail ("its data is damaged");

    // Frames of 4096, 4096 and 1000 samples give 9192.
    lengthInSamples = scannedLength;

    // Resetting rewinds the stream through the seek callback; the metadata comes again, and
    // takeStreamHeader ignores it.
    if (! FLAC__stream_decoder_reset (decoder) || ! FLAC__stream_decoder_process_until_end_of_metadata (decoder))
        return fail ("it cannot be read again from its start");

    // The next frame decoded is the first, starting at sample 0.
    nextFrameStart = 0;
    return failure.isEmpty();
}

bool CheckedFlacReader::decodeNextFrame()
{
    frameArrived = false;

    // One process_single call may deliver only metadata or nothing, so it repeats until a frame
    // lands.
    while (! frameArrived)
    {
        if (failure.isNotEmpty())
            return false;

        const bool decoded = FLAC__stream_decoder_process_single (decoder);

        if (frameArrived || failure.isNotEmpty())
            break;

        // Reaching the end without a frame means the stream stopped short of the samples
        // readSamples asked for within lengthInSamples.
        if (FLAC__stream_decoder_get_state (decoder) == FLAC__STREAM_DECODER_END_OF_STREAM)
            return fail ("it ends before its announced length");

        if (! decoded)
            return fail ("its data is damaged");
    }

    return failure.isEmpty();
}

bool CheckedFlacReader::seekTo (juce::int64 sample)
{
    // The held frame is dropped first, so a failed seek leaves no stale samples to serve.
    frameLength = 0;
    frameArrived = false;
    nextFrameStart = sample; // libFLAC writes the frame from exactly this sample on

    if (! FLAC__stream_decoder_seek_absolute (decoder, (FLAC__uint64) sample))
        return fail ("seeking in it failed");

    // A seek that reports success but delivered no frame leaves nothing to read from, so it fails
    // too.
    if (! frameArrived)
        return fail ("seeking in it failed");

    return failure.isEmpty();
}

bool CheckedFlacReader::fail (const juce::String& reason)
{
    // Only the first reason is kept, so the earliest cause is the one reported.
    if (failure.isEmpty())
        failure = reason;

    // With frameLength 0 the held range is empty, so readSamples copies nothing more from the
    // buffer.
    frameLength = 0;
    return false;
}

bool CheckedFlacReader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                     juce::int64 startSampleInFile, int numSamples)
{
    // Clears the part of the request past lengthInSamples and shortens numSamples to the rest, so
    // the loop asks only for announced samples.
    clearSamplesBeyondAvailableLength (destChannels, numDestChannels, startOffsetInDestBuffer, startSampleInFile,
                                       numSamples, lengthInSamples);

    while (numSamples > 0)
    {
        const auto frameEnd = frameStart + frameLength;

        if (startSampleInFile >= frameStart && startSampleInFile < frameEnd)
        {
            const auto offsetInFrame = (size_t) (startSampleInFile - frameStart);
            // Frame 4096 to 8191, start 8000, 500 wanted: offset 3904, count 192; the next pass
            // asks for 8192 onward.
            const int count = (int) std::min<juce::int64> (numSamples, frameEnd - startSampleInFile);

            for (int c = 0; c < numDestChannels; ++c)
            {
                if (destChannels[c] == nullptr)
                    continue;

                int* dest = destChannels[c] + startOffsetInDestBuffer;

                // Destination channels beyond the stream's own are filled with silence.
                if (c < (int) streamChannels)
                    std::memcpy (dest, frame.get() + (size_t) c * (size_t) maxBlockSize + offsetInFrame, (size_t) count * sizeof (int));
                else
                    std::memset (dest, 0, (size_t) count * sizeof (int));
            }

            startOffsetInDestBuffer += count;
            startSampleInFile += count;
            numSamples -= count;
            continue;
        }

        // With maxBlockSize 4096 and nextFrameStart 8192, a start of 20000 decodes on and 30000
        // seeks, since four blocks reach only to 24576.
        const bool decodeOn = startSampleInFile >= nextFrameStart
                              && startSampleInFile - nextFrameStart < (juce::int64) maxBlockSize * blocksDecodedInsteadOfSeeking;

        // After a failure nothing is tried again; a frame that does not yet cover the target just
        // sends the loop round once more.
        if (failure.isEmpty() && (decodeOn ? decodeNextFrame() : seekTo (startSampleInFile)))
            continue;

        // The rest of the request is silenced and false returned; the reason stays in failure.
        for (int c = 0; c < numDestChannels; ++c)
            if (destChannels[c] != nullptr)
                std::memset (destChannels[c] + startOffsetInDestBuffer, 0, (size_t) numSamples * sizeof (int));

        return false;
    }

    return true;
}
} // namespace kestrovan
