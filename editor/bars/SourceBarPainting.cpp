// What the source bar draws: the source pill, the device text, the file's waveform with its
// playhead or the live level strip, the status box and the recording pill. Message thread.
#include "editor/bars/SourceBar.h"

#include "editor/look/InterfaceFonts.h"
#include "editor/look/Skins.h"
#include "editor/text/Translations.h"
#include "engine/files/OfflineRenderer.h"

#include <cmath>

namespace kestrovan
{
namespace
{
// The live strip draws this many of its rightmost columns in the accent colour and every column to
// their left dimmed.
constexpr int newestAccentColumns = 47;

// Looks up a palette colour by index and sets its alpha on the 0 to 255 scale; for example, 0x40
// gives about a quarter opacity.
juce::Colour paletteAt (int index, int alpha)
{
    return palette::colour (index).withAlpha ((juce::uint8) alpha);
}

// A rectangle whose width and height never go below 0.
juce::Rectangle<float> box (float x, float y, float w, float h)
{
    return { x, y, std::max (0.0f, w), std::max (0.0f, h) };
}
} // namespace

// Each part is drawn over the ones before it: the pill, the device text, the file or live view,
// then the status box, then the recording pill on top.
void SourceBar::paint (juce::Graphics& g)
{
    // Without a player nothing is painted at all, not even the pill.
    if (! hasPlayer())
        return;

    paintSourcePill (g);

    g.setColour (palette::colour (palette::textDim));
    g.setFont (makeInterfaceFont (11.0f, false));
    // The last argument adds an ellipsis when the device text is wider than deviceArea.
    g.drawText (deviceText, deviceArea, juce::Justification::centredRight, true);

    const auto area = contentArea.toFloat();

    if (isFileSource())
        paintFileView (g, area);
    else
        paintLiveView (g, area);

    // The status box is painted after the view, so it covers the waveform or the level strip while
    // it shows.
    paintStatus (g, area);

    // The pill comes last, so it stays visible over the status box at the right end of the content
    // area.
    if (recorder->isRecording())
        paintRecordingPill (g, area);
}

void SourceBar::paintSourcePill (juce::Graphics& g)
{
    // The pill spans both buttons together, inset by half a pixel so that the 1 px outline lies on
    // pixel centres.
    const auto pair = liveButton.getBounds().getUnion (fileButton.getBounds()).toFloat();
    const auto pill = box (pair.getX() + 0.5f, pair.getY() + 0.5f, pair.getWidth() - 1.0f, pair.getHeight() - 1.0f);
    g.setColour (palette::colour (palette::sheen));
    // A corner radius of half the height gives fully round ends.
    g.fillRoundedRectangle (pill, pill.getHeight() / 2.0f);
    g.setColour (palette::colour (palette::edgeHighlight));
    g.drawRoundedRectangle (pill, pill.getHeight() / 2.0f, 1.0f);

    // Only the live button's toggle state decides which segment is highlighted; whenever it is
    // off, the file button's segment is lit.
    const auto selected = (liveButton.getToggleState() ? liveButton : fileButton).getBounds().toFloat();
    // The segment is inset 2.5 px on every side, and box keeps it at zero size on very small
    // buttons.
    const auto segment = box (selected.getX() + 2.5f, selected.getY() + 2.5f, selected.getWidth() - 5.0f,
                              selected.getHeight() - 5.0f);
    g.setColour (paletteAt (palette::accentProtection, 0x40));
    g.fillRoundedRectangle (segment, segment.getHeight() / 2.0f);
    g.setColour (palette::colour (palette::accentProtection));
    g.drawRoundedRectangle (segment, segment.getHeight() / 2.0f, 1.0f);
}

void SourceBar::paintFileView (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour (palette::colour (palette::well));
    g.fillRoundedRectangle (area, 8.0f);

    // Without a file only the well and the prompt are drawn: no playhead, no name and no time.
    if (! player->hasFile())
    {
        g.setColour (palette::colour (palette::text));
        g.setFont (makeInterfaceFont (12.5f, false));
        g.drawText (tr ("Drop a song or a voice track here, or click to open one ({formats})", { { "formats", openableFormats } }),
                    box (area.getX() + 12.0f, area.getY(), area.getWidth() - 24.0f, area.getHeight()),
                    juce::Justification::centredLeft, true);
        return;
    }

    const double length = player->getLengthInSeconds();
    const double position = player->getPosition();
    const double total = thumbnail->getTotalLength();
    // The waveform gets whatever width the text column on the right leaves. For example, a 600 px
    // area with a 120 px column leaves 480 px.
    const float waveWidth = std::max (0.0f, area.getWidth() - (float) textColumnWidth);
    // The playhead maps position over length, clamped to 0..1, across the waveform width. For
    // example, 30 s of 120 s on a 480 px wave starting at x 10 gives x 130. A zero length keeps it
    // at the left edge.
    const float playX = length > 0.0 ? area.getX() + waveWidth * (float) juce::jlimit (0.0, 1.0, position / length)
                                     : area.getX();

    // A thumbnail length of zero skips the waveform, but the playhead and the text are still
    // drawn.
    if (total > 0.0)
    {
        const auto wave = box (area.getX(), area.getY() + 2.0f, waveWidth, area.getHeight() - 4.0f).toNearestInt();
        const int px = (int) playX;
        // The two clips split the wave at the playhead: the played part is in the accent colour
        // and the rest is dimmed. Each width is kept at zero or more when the playhead lies
        // outside the wave.
        const std::pair<juce::Rectangle<int>, juce::Colour> parts[] {
            { { wave.getX(), wave.getY(), std::max (0, px - wave.getX()), wave.getHeight() }, palette::colour (palette::accent) },
            { { px, wave.getY(), std::max (0, wave.getRight() - px), wave.getHeight() }, paletteAt (palette::textDim, 0x99) },
        };

        // The whole thumbnail is drawn once per clip. Restoring the saved state after each pass
        // keeps the second clip from being cut by the first.
        for (const auto& [clip, colour] : parts)
        {
            const juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (clip);
            g.setColour (colour);
            thumbnail->drawChannels (g, wave, 0.0, total, 1.0f);
        }
    }

    g.setColour (palette::colour (palette::text));
    // The 1.5 px playhead runs the full height of the area and is drawn even while the thumbnail
    // is empty.
    g.fillRect (juce::Rectangle<float> (playX, area.getY(), 1.5f, area.getHeight()));

    // The text starts 6 px right of the wave and keeps an 8 px right margin; a negative width is
    // clamped to zero.
    const float x = area.getX() + waveWidth + 6.0f;
    const float width = std::max (0.0f, std::max (0.0f, area.getRight() - x) - 8.0f);
    const float half = area.getHeight() / 2.0f;
    g.setFont (makeInterfaceFont (11.0f, false));
    g.setColour (palette::colour (palette::text));
    g.drawText (player->getFile().getFileNameWithoutExtension(), juce::Rectangle<float> (x, area.getY(), width, half),
                juce::Justification::centredRight, true);
    g.setColour (palette::colour (palette::textDim));
    // The time line goes in the lower half with no ellipsis, while the name above it uses one.
    g.drawText (formatTime (position) + " / " + formatTime (length), juce::Rectangle<float> (x, area.getY() + half, width, half),
                juce::Justification::centredRight, false);
}

void SourceBar::paintLiveView (juce::Graphics& g, juce::Rectangle<float> area)
{
    // Each column is area width divided by numLiveColumns. Its bar fills 60 % of the column and is
    // never thinner than 1 px.
    const float column = area.getWidth() / (float) numLiveColumns;
    const float barWidth = std::max (1.0f, 0.6f * column);
    const float centreY = area.getCentreY();
    const auto older = paletteAt (palette::textDim, 0x8C);
    const auto newer = palette::colour (palette::accent);

    for (int i = 0; i < numLiveColumns; ++i)
    {
        // The ring is read starting at livePeakIndex and wrapping around. For example, with 100
        // columns and index 30, column 0 reads slot 30 and column 70 reads slot 0.
        const float v = livePeaks[(size_t) ((livePeakIndex + i) % numLiveColumns)];
        // Peaks at or below 1e-6 count as -120 dB, which keeps log10 away from zero.
        const float db = v > 0.000001f ? 20.0f * std::log10 (v) : -120.0f;
        // Maps -60..0 dB onto 0..1. For example, -20 dB gives 40 / 60, about 0.67; anything under
        // -60 dB gives 0.
        const float level = juce::jlimit (0.0f, 1.0f, (db + 60.0f) / 60.0f);
        // Bars reach at most 86 % of the height and are centred on the middle line, so silence
        // shows as a 1 px line.
        const float barHeight = std::max (1.0f, area.getHeight() * level * 0.86f);
        g.setColour (i < numLiveColumns - newestAccentColumns ? older : newer);
        g.fillRect (juce::Rectangle<float> (area.getX() + (float) i * column, centreY - barHeight / 2.0f, barWidth, barHeight));
    }

    // The hint is written over the strip whenever an input condition blocks live sound.
    if (const auto hint = getLiveHint(); hint.isNotEmpty())
    {
        g.setColour (palette::warningAmber);
        g.setFont (makeInterfaceFont (12.5f, true));
        g.drawText (hint, box (area.getX() + 12.0f, area.getY(), area.getWidth() - 24.0f, area.getHeight()),
                    juce::Justification::centredLeft, true);
    }
}

juce::String SourceBar::getLiveHint() const
{
    // A missing active input is reported before a muted microphone.
    if (! inputActive)
        return tr ("No input is active: open Audio Settings and turn one on");

    if (! liveInputOn)
        return tr ("The microphone is off: click the microphone button");

    // An empty string means no hint, and paintLiveView then draws none.
    return {};
}

void SourceBar::paintStatus (juce::Graphics& g, juce::Rectangle<float> area)
{
    // A running export takes precedence over statusText, and the box shows its progress instead.
    const bool exporting = renderer.isThreadRunning();

    if (! exporting && statusText.isEmpty())
        return;

    // Progress from 0 to 1 is rounded to a whole percent; for example, 0.456 shows 46.
    const auto text = exporting ? tr ("Exporting... {p} %   (click Export again to cancel)",
                                      { { "p", juce::String (juce::roundToInt (100.0f * renderer.getProgress())) } })
                                : statusText;

    g.setColour (paletteAt (palette::surface, 0xD1));
    // The box covers the area minus the text column, and the text starts 10 px in and stops 112 px
    // short of the right edge.
    g.fillRoundedRectangle (box (area.getX(), area.getY(), area.getWidth() - (float) textColumnWidth, area.getHeight()), 8.0f);
    g.setColour (palette::warningAmber);
    g.setFont (makeInterfaceFont (12.0f, true));
    g.drawText (text, box (area.getX() + 10.0f, area.getY(), area.getWidth() - 112.0f, area.getHeight()),
                juce::Justification::centredLeft, true);
}

void SourceBar::paintRecordingPill (juce::Graphics& g, juce::Rectangle<float> area)
{
    // The pill is 84 by 22 px, 2 px from the right edge and centred vertically; a radius of 11
    // makes its ends round.
    const juce::Rectangle<float> pill (area.getRight() - 86.0f, area.getY() + (area.getHeight() - 22.0f) / 2.0f, 84.0f, 22.0f);
    g.setColour (paletteAt (palette::surface, 0xE6));
    g.fillRoundedRectangle (pill, 11.0f);
    g.setColour (palette::alertRed);
    // The 8 px dot sits 7 px down, so its centre at 11 px matches the pill's middle.
    g.fillEllipse (pill.getX() + 9.0f, pill.getY() + 7.0f, 8.0f, 8.0f);
    g.setColour (palette::colour (palette::text));
    g.setFont (makeInterfaceFont (12.0f, true));
    g.drawText ("REC " + formatTime (recorder->getRecordedSeconds()),
                juce::Rectangle<float> (pill.getX() + 22.0f, pill.getY(), 62.0f, 22.0f), juce::Justification::centredLeft, false);
}
} // namespace kestrovan
