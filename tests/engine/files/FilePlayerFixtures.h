// Real audio files for the player, recorder and export tests: written and read back with the
// same codecs the application uses, in temporary folders.
#pragma once

#include "engine/files/AudioFileFormats.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <ogg/ogg.h>
#include <opus.h>

#include <filesystem>
#include <memory>
#include <vector>

#if ! JUCE_WINDOWS
 #include <csignal>
 #include <sys/resource.h>
#endif

namespace kestrovan::test
{
using Channels = std::vector<std::vector<float>>;

// One vector per channel, all of `numFrames` samples of the constant `value` times (channel + 1).
inline Channels constantChannels (int numChannels, int numFrames, float value)
{
    Channels channels;

    for (int c = 0; c < numChannels; ++c)
        channels.emplace_back ((size_t) numFrames, value * (float) (c + 1));

    return channels;
}

inline void writeAudioFile (const juce::File& file, juce::AudioFormat& format, double sampleRate,
                            const Channels& channels, int bitsPerSample = 24)
{
    file.deleteFile();
    auto* stream = new juce::FileOutputStream (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream, sampleRate, (unsigned int) channels.size(), bitsPerSample, {}, 0));

    if (writer == nullptr)
    {
        delete stream;
        return;
    }

    std::vector<const float*> pointers;

    for (auto& channel : channels)
        pointers.push_back (channel.data());

    writer->writeFromFloatArrays (pointers.data(), (int) pointers.size(), channels.empty() ? 0 : (int) channels[0].size());
}

inline void writeWav (const juce::File& file, double sampleRate, const Channels& channels, int bitsPerSample = 24)
{
    juce::WavAudioFormat wav;
    writeAudioFile (file, wav, sampleRate, channels, bitsPerSample);
}

// A 16-bit mono WAV file of `seconds` of silence that takes almost no disk: the header is written
// and the file is then extended, which leaves the samples as a hole that reads back as zeros. An
// export of it runs long enough to be caught running on the fastest machine.
inline bool writeLongSilentWav (const juce::File& file, double sampleRate, int seconds)
{
    const auto dataBytes = (juce::uint32) ((juce::int64) sampleRate * seconds * 2);
    juce::MemoryOutputStream header;
    header.write ("RIFF", 4);
    header.writeInt ((int) (36 + dataBytes));
    header.write ("WAVEfmt ", 8);
    header.writeInt (16);
    header.writeShort (1); // PCM
    header.writeShort (1); // mono
    header.writeInt ((int) sampleRate);
    header.writeInt ((int) sampleRate * 2);
    header.writeShort (2);
    header.writeShort (16);
    header.write ("data", 4);
    header.writeInt ((int) dataBytes);

    if (! file.replaceWithData (header.getData(), header.getDataSize()))
        return false;

    std::error_code error;
    std::filesystem::resize_file (file.getFullPathName().toStdString(), header.getDataSize() + dataBytes, error);
    return ! error;
}

inline std::unique_ptr<juce::AudioFormatReader> openAudioFile (const juce::File& file)
{
    juce::AudioFormatManager manager;
    registerAudioFileFormats (manager);
    return std::unique_ptr<juce::AudioFormatReader> (manager.createReaderFor (file));
}

// The whole file as floats; an empty buffer when it cannot be read.
inline juce::AudioBuffer<float> readAudioFile (const juce::File& file)
{
    auto reader = openAudioFile (file);

    if (reader == nullptr)
        return {};

    juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    return buffer;
}

// An Ogg Opus file made with libopus and libogg: 48 kHz, 20 ms packets, exactly as many samples
// as given (the last page's granule position trims the padding of the last packet).
inline bool writeOpusFile (const juce::File& file, const Channels& channels)
{
    const int numChannels = (int) channels.size();
    const int numFrames = (int) channels[0].size();
    constexpr int packetFrames = 960;

    int error = 0;
    auto* encoder = opus_encoder_create (48000, numChannels, OPUS_APPLICATION_AUDIO, &error);

    if (encoder == nullptr)
        return false;

    opus_int32 preSkip = 0;
    opus_encoder_ctl (encoder, OPUS_GET_LOOKAHEAD (&preSkip));

    juce::MemoryOutputStream out;
    ogg_stream_state stream;
    ogg_stream_init (&stream, 1);
    ogg_page page;

    auto writePages = [&] (bool flush)
    {
        while (flush ? ogg_stream_flush (&stream, &page) : ogg_stream_pageout (&stream, &page))
        {
            out.write (page.header, (size_t) page.header_len);
            out.write (page.body, (size_t) page.body_len);
        }
    };

    auto addPacket = [&] (const void* data, size_t size, ogg_int64_t granule, bool first, bool last, ogg_int64_t number)
    {
        ogg_packet packet {};
        packet.packet = static_cast<unsigned char*> (const_cast<void*> (data));
        packet.bytes = (long) size;
        packet.b_o_s = first ? 1 : 0;
        packet.e_o_s = last ? 1 : 0;
        packet.granulepos = granule;
        packet.packetno = number;
        ogg_stream_packetin (&stream, &packet);
    };

    juce::MemoryOutputStream head;
    head.write ("OpusHead", 8);
    head.writeByte (1);
    head.writeByte ((char) numChannels);
    head.writeShort ((short) preSkip);
    head.writeInt (48000);
    head.writeShort (0);
    head.writeByte (0);
    addPacket (head.getData(), head.getDataSize(), 0, true, false, 0);
    writePages (true);

    juce::MemoryOutputStream tags;
    tags.write ("OpusTags", 8);
    tags.writeInt (4);
    tags.write ("test", 4);
    tags.writeInt (0);
    addPacket (tags.getData(), tags.getDataSize(), 0, false, false, 1);
    writePages (true);

    // The encoder's look-ahead is skipped by the decoder, so it is fed that much extra silence.
    const int codedFrames = numFrames + preSkip;
    const int numPackets = std::max (1, (codedFrames + packetFrames - 1) / packetFrames);
    std::vector<float> pcm ((size_t) (packetFrames * numChannels));
    unsigned char packetData[4000];

    for (int p = 0; p < numPackets; ++p)
    {
        for (int i = 0; i < packetFrames; ++i)
            for (int c = 0; c < numChannels; ++c)
            {
                const int frame = p * packetFrames + i;
                pcm[(size_t) (i * numChannels + c)] = frame < numFrames ? channels[(size_t) c][(size_t) frame] : 0.0f;
            }

        const int bytes = opus_encode_float (encoder, pcm.data(), packetFrames, packetData, (opus_int32) sizeof (packetData));

        if (bytes < 0)
            break;

        const bool last = p == numPackets - 1;
        const ogg_int64_t granule = last ? (ogg_int64_t) preSkip + numFrames : (ogg_int64_t) (p + 1) * packetFrames;
        addPacket (packetData, (size_t) bytes, granule, false, last, p + 2);
        writePages (last);
    }

    ogg_stream_clear (&stream);
    opus_encoder_destroy (encoder);
    return file.replaceWithData (out.getData(), out.getDataSize());
}

#if ! JUCE_WINDOWS
// Makes every file of this process stop growing at `bytes`, as a full disk would: writes past it
// fail (EFBIG instead of a signal).
struct FileSizeLimit
{
    explicit FileSizeLimit (rlim_t bytes)
    {
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        getrlimit (RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        setrlimit (RLIMIT_FSIZE, &limit);
    }

    ~FileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    rlimit previous {};
    void (*previousHandler) (int) = nullptr;
};
#endif
} // namespace kestrovan::test
