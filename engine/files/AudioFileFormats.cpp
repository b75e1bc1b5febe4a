#include "engine/files/AudioFileFormats.h"

#include "engine/files/OpusAudioFormat.h"

namespace kestrovan
{
void registerAudioFileFormats (juce::AudioFormatManager& formatManager)
{
    formatManager.registerFormat (new juce::WavAudioFormat(), true);
    formatManager.registerFormat (new juce::AiffAudioFormat(), false);

   #if JUCE_USE_FLAC
    formatManager.registerFormat (new juce::FlacAudioFormat(), false);
   #endif

   #if JUCE_USE_OGGVORBIS
    formatManager.registerFormat (new juce::OggVorbisAudioFormat(), false);
   #endif

    formatManager.registerFormat (new OpusAudioFormat(), false);

   #if JUCE_USE_MP3AUDIOFORMAT
    formatManager.registerFormat (new juce::MP3AudioFormat(), false);
   #endif

   #if JUCE_USE_WINDOWS_MEDIA_FORMAT
    formatManager.registerFormat (new juce::WindowsMediaAudioFormat(), false);
   #endif
}
} // namespace kestrovan
