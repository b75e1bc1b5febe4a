#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#if JUCE_USE_MP3AUDIOFORMAT

namespace kestrovan
{
// The MP3 format the application opens files with: the framework's decoder, read so that every
// read gives exactly what reading the file straight through gives there. Once the framework's
// reader has decoded a few frames straight on, its own jump to another place lands one or two
// frames (1152 samples each) later than asked: the sound after a seek is late, and reading on to
// the end fails a frame or two before the length it announced, which would count as a damaged
// file. So this format's readers never let it jump: a read further on decodes the samples in
// between and drops them, and a read further back starts a fresh framework reader on the same
// stream and goes on from the start. A jump back therefore costs a decode of the file up to
// that point.
class ExactSeekMp3AudioFormat : public juce::MP3AudioFormat
{
public:
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;
};
} // namespace kestrovan

#endif
