#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace kestrovan
{
// Registers every format the standalone application opens and exports from, WAV first as the
// default: WAV and BWF, AIFF, FLAC, Ogg Vorbis, Opus, MP3 and, where the build has it, Windows
// Media. The same list serves the file player and the offline renderer, so whatever plays can be
// exported. FLAC is read by CheckedFlacAudioFormat, never by the framework's unchecked reader,
// and MP3 by Mpg123AudioFormat, whose readers land exactly where a seek asks.
void registerAudioFileFormats (juce::AudioFormatManager& formatManager);

// Opens `file` as the format manager does (the first registered format that takes its extension
// and can read it). When none can, `reason` tells why where that is known (a damaged FLAC file, a
// header that announces more channels than a file holds) and stays empty where it is not (a
// missing file, a format nobody registered). With
// bufferBytes the file is read through a buffer of that size, for a reader that reads it through
// from start to end in large pieces.
std::unique_ptr<juce::AudioFormatReader> openAudioFile (juce::AudioFormatManager& formatManager, const juce::File& file,
                                                        juce::String& reason, int bufferBytes = 0);

// Why the last read of `reader` failed, where its format knows; empty otherwise.
juce::String getReadFailure (const juce::AudioFormatReader& reader);

// The text for a file that could not be read: "Could not read " and the file's name, then ": "
// and the reason when there is one.
juce::String describeReadFailure (const juce::File& file, const juce::String& reason);
} // namespace kestrovan
