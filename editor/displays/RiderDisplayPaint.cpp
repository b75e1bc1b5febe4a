// The rider display's drawing: the gain text, the vocal meter with the target marker, the fader
// with its range band, scale, idle marker, gain bar and cap, and the two column labels.
#include "editor/displays/RiderDisplay.h"

#include "editor/displays/GainText.h"
#include "editor/look/InterfaceFonts.h"
#include "editor/look/Skins.h"
#include "editor/text/Translations.h"

namespace kestrovan
{
namespace
{
// Same kerning factor as the readout's captions.
constexpr float labelKerning = 0.14f;

juce::Font labelFont()
{
    return makeInterfaceFont (10.5f, true).withExtraKerningFactor (labelKerning);
}

void fillTriangle (juce::Graphics& g, juce::Point<float> a, juce::Point<float> b, juce::Point<float> c)
{
    juce::Path triangle;
    triangle.addTriangle (a, b, c);
    g.fillPath (triangle);
}
} // namespace

juce::Colour RiderDisplay::faderColour() const
{
    // The fader is drawn in the rider accent while riding by hand or when autoMode is 2, and in
    // the plain accent otherwise.
    return palette::colour (shown.manual || shown.autoMode == 2 ? palette::accentRider : palette::accent);
}

void RiderDisplay::paint (juce::Graphics& g)
{
    // The number's colour follows the gain through gainColour, the same colour as the fader's gain
    // bar.
    g.setColour (gainColour (shown.gainDb));
    g.setFont (makeInterfaceFont (30.0f, true));
    // The text box is at most 38 px tall, inside the 44 px topSpace above the columns.
    g.drawText (formatGain (shown.gainDb) + " dB",
                juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth(), std::min ((float) getHeight(), 38.0f)),
                juce::Justification::centred, false);

    paintMeter (g);
    paintFader (g);
    paintLabels (g);
}

void RiderDisplay::paintMeter (juce::Graphics& g) const
{
    const auto m = meterArea;
    g.setColour (palette::colour (palette::well));
    g.fillRoundedRectangle (m, 6.0f);

    // At or below the meter floor no bar is drawn, only the well.
    if (shown.levelDb > meterFloorDb)
    {
        // The bar turns amber once the level is above the target.
        const auto colour = shown.levelDb > shown.targetDb ? palette::gainAmber : palette::colour (palette::accent);
        const float y = yForLevel (shown.levelDb);
        // The bar runs from the level's y down to the well's bottom, inset 3 px. Its height is
        // clamped to zero when the level sits inside that inset.
        const float inner = std::max (m.getHeight() - 6.0f, 0.0f);
        g.setColour (colour.withAlpha (0.75f));
        g.fillRoundedRectangle (m.getX() + 3.0f, y, std::max (m.getWidth() - 6.0f, 0.0f),
                                std::max (m.getY() + 3.0f + inner - y, 0.0f), 4.0f);
    }

    g.setColour (palette::colour (palette::inactive));
    g.setFont (makeInterfaceFont (10.5f, false));

    // One tick every 12 dB from 0 to -60 gives six ticks: 0, -12, -24, -36, -48 and -60.
    for (int n = 0; n >= (int) meterFloorDb; n -= 12)
    {
        const float y = yForLevel ((float) n);
        g.fillRect (m.getRight() + 2.0f, y - 0.5f, 5.0f, 1.0f);
        g.drawText (juce::String (n), juce::Rectangle<float> (m.getRight() + 9.0f, y - 7.0f, 30.0f, 14.0f),
                    juce::Justification::centredLeft, false);
    }

    // The target line overhangs the meter by 8 px on each side, and a triangle at the left points
    // right at it.
    const float yT = yForLevel (shown.targetDb);
    g.setColour (palette::colour (palette::text));
    g.fillRoundedRectangle (m.getX() - 8.0f, yT - 1.5f, m.getWidth() + 16.0f, 3.0f, 1.5f);
    fillTriangle (g, { m.getX() - 15.0f, yT - 6.0f }, { m.getX() - 15.0f, yT + 6.0f }, { m.getX() - 7.0f, yT });
}

void RiderDisplay::paintFader (juce::Graphics& g) const
{
    const auto f = faderArea;
    const float cx = f.getCentreX();
    const auto colour = faderColour();

    g.setColour (palette::colour (palette::well));
    g.fillRoundedRectangle (cx - 7.0f, f.getY(), 14.0f, f.getHeight(), 7.0f);

    // Range and idle gain are read now: a preset load shows at once even between ticks.
    const float yMax = yForGain (rawValue (rawRangeMax)), yMin = yForGain (rawValue (rawRangeMin));
    // The band spans from rangeMax down to rangeMin. If rangeMin lies above rangeMax, the height
    // clamps to 0 and only the two edge lines show.
    g.setColour (colour.withAlpha ((juce::uint8) 0x24));
    g.fillRoundedRectangle (cx - 11.0f, yMax, 22.0f, std::max (yMin - yMax, 0.0f), 5.0f);
    g.setColour (colour.withAlpha ((juce::uint8) 0xcc));

    // The two lines mark the range's ends and reach 17 px either side of the track.
    for (const float y : { yMax, yMin })
        g.fillRoundedRectangle (cx - 17.0f, y - 1.0f, 34.0f, 2.0f, 1.0f);

    g.setFont (makeInterfaceFont (10.5f, false));

    // Ticks every 3 dB from -12 to +12 make nine in all. The multiples of 6 (-12, -6, 0, +6, +12)
    // are longer and labelled, with a plus sign for positive values.
    for (int n = -12; n <= 12; n += 3)
    {
        const float y = yForGain ((float) n);
        const bool major = n % 6 == 0;
        g.setColour (palette::colour (major ? palette::textDim : palette::inactive));
        g.fillRect (cx + 20.0f, y - 0.5f, major ? 10.0f : 6.0f, 1.0f);

        if (major)
            g.drawText ((n > 0 ? "+" : "") + juce::String (n),
                        juce::Rectangle<float> (cx + 33.0f, y - 7.0f, 30.0f, 14.0f),
                        juce::Justification::centredLeft, false);
    }

    // The idle-gain triangle sits left of the track and points right at it.
    const float yI = yForGain (rawValue (rawIdleGain));
    g.setColour (colour.withAlpha ((juce::uint8) 0xe6));
    fillTriangle (g, { cx - 26.0f, yI - 5.0f }, { cx - 26.0f, yI + 5.0f }, { cx - 19.0f, yI });

    // The bar runs from the 0 dB line to the gain, so it grows up for boost and down for cut; min
    // and abs cover both directions.
    const float y0 = yForGain (0.0f), yG = yForGain (shown.gainDb);
    g.setColour (gainColour (shown.gainDb));
    g.fillRoundedRectangle (cx - 4.0f, std::min (yG, y0), 8.0f, std::abs (yG - y0), 3.0f);

    // The 68 × 30 cap is centred on the gain. Gains beyond ±12 dB hold the cap at the fader's end
    // because yForGain clamps.
    const juce::Rectangle<float> cap (cx - 34.0f, yG - 15.0f, 68.0f, 30.0f);
    juce::DropShadow (palette::colour (palette::shadow), 10, { 0, 3 }).drawForRectangle (g, cap.toNearestInt());
    g.setGradientFill (juce::ColourGradient (palette::colour (palette::knobLight), 0.0f, cap.getY(),
                                             palette::colour (palette::knobDark), 0.0f, cap.getBottom(), false));
    g.fillRoundedRectangle (cap, 7.0f);
    g.setColour (palette::colour (palette::edgeHighlight));
    g.drawRoundedRectangle (cap.reduced (0.5f), 7.0f, 1.0f);
    g.setColour (colour);
    // The mode-coloured stripe across the cap shows whether the fader is being ridden by hand.
    g.fillRoundedRectangle (cx - 26.0f, yG - 1.5f, 52.0f, 3.0f, 1.5f);
}

void RiderDisplay::paintLabels (juce::Graphics& g) const
{
    g.setFont (labelFont());
    g.setColour (palette::colour (palette::textDim));
    g.drawText (tr ("TARGET"),
                juce::Rectangle<float> (meterArea.getX() - 20.0f, meterArea.getY() - 16.0f,
                                        std::max (meterArea.getWidth() + 40.0f, 0.0f), 14.0f),
                juce::Justification::centred, false);

    struct Mode
    {
        juce::String text;
        juce::Colour colour;
    };

    // Precedence: manual first, then autoMode 1, then autoMode 2, and AUTO for anything else.
    const auto mode = shown.manual          ? Mode { tr ("MANUAL"), palette::colour (palette::accentRider) }
                      : shown.autoMode == 1 ? Mode { tr ("WRITE"), palette::alertRed }
                      : shown.autoMode == 2 ? Mode { tr ("READ"), palette::colour (palette::accentRider) }
                                            : Mode { tr ("AUTO"), palette::colour (palette::accent) };
    g.setColour (mode.colour);
    g.drawText (mode.text, juce::Rectangle<float> (faderArea.getX(), faderArea.getY() - 16.0f, faderArea.getWidth(), 14.0f),
                juce::Justification::centred, false);
}
} // namespace kestrovan
