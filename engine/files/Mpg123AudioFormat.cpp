#include "engine/files/Mpg123AudioFormat.h"

#include "engine/files/Mpg123Reader.h"

namespace kestrovan
{
Mpg123AudioFormat::Mpg123AudioFormat() : ReadOnlyAudioFormat ("MP3 file", ".mp3") {}

juce::Array<int> Mpg123AudioFormat::getPossibleSampleRates()
{
    return { 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000 };
}

juce::Array<int> Mpg123AudioFormat::getPossibleBitDepths() { return { 32 }; }

juce::AudioFormatReader* Mpg123AudioFormat::createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails)
{
    if (sourceStream == nullptr)
        return nullptr;

    auto reader = std::make_unique<Mpg123Reader> (sourceStream);

    if (reader->getFailure().isEmpty())
        return reader.release();

    // The caller keeps a stream it asked us not to delete, to try another format on it.
    if (! deleteStreamIfOpeningFails)
        reader->input = nullptr;

    return nullptr;
}
} // namespace kestrovan
