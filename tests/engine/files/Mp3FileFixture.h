// An MP3 file made with LAME, as no writer of the framework makes one; only the engine tests link
// the encoder.
#pragma once

#include "FilePlayerFixtures.h"

#include <lame/lame.h>

namespace kestrovan::test
{
// An MP3 file made with LAME at `kbps` kbit/s (it may choose a lower sample rate for a low bit
// rate); mono or joint stereo after the channel count. As the lame command does, it writes the
// encoder's tag (frame count, encoder delay and padding) into the first frame, where that frame
// is large enough to hold it (not at the lowest bit rates).
inline bool writeMp3File (const juce::File& file, int sampleRate, const Channels& channels, int kbps = 128)
{
    auto* lame = lame_init();
    lame_set_in_samplerate (lame, sampleRate);
    lame_set_num_channels (lame, (int) channels.size());
    lame_set_mode (lame, channels.size() > 1 ? JOINT_STEREO : MONO);
    lame_set_brate (lame, kbps);
    lame_set_quality (lame, 7);

    if (lame_init_params (lame) < 0)
    {
        lame_close (lame);
        return false;
    }

    const int numFrames = (int) channels[0].size();
    std::vector<unsigned char> encoded ((size_t) (numFrames * 5 / 4 + 7200 * 2));
    int bytes = lame_encode_buffer_ieee_float (lame, channels[0].data(), channels.back().data(), numFrames,
                                               encoded.data(), (int) encoded.size());

    if (bytes >= 0)
    {
        const int flushed = lame_encode_flush (lame, encoded.data() + bytes, (int) encoded.size() - bytes);
        bytes = flushed >= 0 ? bytes + flushed : -1;
    }

    // The tag takes the place of the empty first frame that the encoder left for it.
    std::vector<unsigned char> tag (2880);
    const auto tagBytes = lame_get_lametag_frame (lame, tag.data(), tag.size());
    lame_close (lame);

    if (bytes <= 0 || tagBytes > (size_t) bytes)
        return false;

    std::copy (tag.begin(), tag.begin() + (std::ptrdiff_t) tagBytes, encoded.begin());
    return file.replaceWithData (encoded.data(), (size_t) bytes);
}
} // namespace kestrovan::test
