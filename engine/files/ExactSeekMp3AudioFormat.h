#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#if JUCE_USE_MP3AUDIOFORMAT

namespace kestrovan
{
// The MP3 format the application opens files with: the framework's decoder, whose readers land
// exactly where they are asked to read. Once the framework's reader has decoded a few frames
// straight on, a jump to another place lands one or two frames (1152 samples each) later than
// asked: the sound after a seek is late, and reading on to the end fails a frame or two before
// the length it announced, which would count as a damaged file. A reader that has not read yet
// lands exactly, so this format's readers start a fresh one of the framework's readers on the
// same stream whenever a read does not go on from where the last one ended.
class ExactSeekMp3AudioFormat : public juce::MP3AudioFormat
{
public:
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;

    using juce::MP3AudioFormat::createReaderFor;
};
} // namespace kestrovan

#endif
