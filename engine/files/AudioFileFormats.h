#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace kestrovan
{
// Registers every format the standalone application opens and exports from, WAV first as the
// default: WAV and BWF, AIFF, FLAC, Ogg Vorbis, Opus, MP3 and, where the build has it, Windows
// Media. The same list serves the file player and the offline renderer, so whatever plays can be
// exported.
void registerAudioFileFormats (juce::AudioFormatManager& formatManager);
} // namespace kestrovan
