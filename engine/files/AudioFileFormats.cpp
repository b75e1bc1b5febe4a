/*
 * Registers the readable audio formats with a format manager and opens a file by trying, in order,
 * each registered format that says it can handle it. A reader is accepted only when it announces
 * between 1 and 64 channels; otherwise it is dropped and the next format tried. FLAC goes through
 * its own opener, which can report why it failed. getReadFailure later asks a FLAC or mpg123
 * reader for a failure found while reading, and describeReadFailure builds the message shown to
 * the user.
 */
#include "engine/files/AudioFileFormats.h"

#include "engine/files/CheckedFlacAudioFormat.h"
#include "engine/files/CheckedFlacReader.h"
#include "engine/files/Mpg123AudioFormat.h"
#include "engine/files/Mpg123Reader.h"
#include "engine/files/OpusAudioFormat.h"

namespace kestrovan
{
namespace
{
// Far more channels than any recording holds. A damaged WAV header can announce 65535 channels in
// a field the framework reads as signed and widens to 2^32 - 1, which its reading then takes for a
// negative count, and reads before its list of channels.
constexpr unsigned int maxFileChannels = 64;

// Why a reader's announced format cannot be read; empty when it can.
juce::String describeUnreadableFormat (const juce::AudioFormatReader& reader)
{
    if (reader.numChannels < 1 || reader.numChannels > maxFileChannels)
        return "it announces " + juce::String (reader.numChannels) + " channels";

    return {};
}
} // namespace

void registerAudioFileFormats (juce::AudioFormatManager& formatManager)
{
    // WAV is the manager's default format.
    formatManager.registerFormat (new juce::WavAudioFormat(), true);
    formatManager.registerFormat (new juce::AiffAudioFormat(), false);
    formatManager.registerFormat (new CheckedFlacAudioFormat(), false);

   #if JUCE_USE_OGGVORBIS
    formatManager.registerFormat (new juce::OggVorbisAudioFormat(), false);
   #endif

    formatManager.registerFormat (new OpusAudioFormat(), false);
    formatManager.registerFormat (new Mpg123AudioFormat(), false);

   #if JUCE_USE_WINDOWS_MEDIA_FORMAT
    formatManager.registerFormat (new juce::WindowsMediaAudioFormat(), false);
   #endif
}

std::unique_ptr<juce::AudioFormatReader> openAudioFile (juce::AudioFormatManager& formatManager, const juce::File& file,
                                                        juce::String& reason, int bufferBytes)
{
    for (auto* format : formatManager)
    {
        if (! format->canHandleFile (file))
            continue;

        std::unique_ptr<juce::InputStream> stream = file.createInputStream();

        if (stream == nullptr)
            continue;

        // The buffered stream takes ownership of the file stream.
        if (bufferBytes > 0)
            stream = std::make_unique<juce::BufferedInputStream> (stream.release(), bufferBytes, true);

        std::unique_ptr<juce::AudioFormatReader> reader;

        // Only the FLAC opener fills reason; the other formats just succeed or return null.
        if (auto* flac = dynamic_cast<CheckedFlacAudioFormat*> (format))
            reader = flac->openReader (stream.release(), true, reason);
        else
            reader.reset (format->createReaderFor (stream.release(), true));

        if (reader != nullptr)
        {
            // A rejected reader is destroyed here when the loop moves on, and reason keeps the
            // last rejection.
            reason = describeUnreadableFormat (*reader);

            if (reason.isEmpty())
                return reader;
        }
    }

    // Null when no format succeeded; reason then holds the last message found, or is left as it
    // was.
    return {};
}

juce::String getReadFailure (const juce::AudioFormatReader& reader)
{
    if (auto* flac = dynamic_cast<const CheckedFlacReader*> (&reader))
        return flac->getFailure();

    if (auto* mp3 = dynamic_cast<const Mpg123Reader*> (&reader))
        return mp3->getFailure();

    return {};
}

juce::String describeReadFailure (const juce::File& file, const juce::String& reason)
{
    // For example "Could not read take.wav: it announces 0 channels".
    return "Could not read " + file.getFileName() + (reason.isEmpty() ? juce::String() : ": " + reason);
}
} // namespace kestrovan
