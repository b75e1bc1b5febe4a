/*
 * Meters one stereo pair, input or output, from the peaks the audio thread writes into
 * MeterLevels. On each tick, every channel's peak becomes a falling bar level and a held peak, and
 * the highest peak and the clip LED are updated. A repaint happens only when a shown dB value
 * moves by at least 0.1 dB or the number or the LED changes. paint() draws from the same members.
 * A click resets the holds, the number and the LED, and for the output meter also the shared clip
 * flag.
 */
#include "editor/displays/LevelMeter.h"

#include "editor/displays/GainText.h"
#include "editor/look/InterfaceFonts.h"
#include "editor/look/Skins.h"
#include "editor/text/Translations.h"
#include "engine/processor/MeterLevels.h"

#include <cmath>

namespace kestrovan
{
namespace
{
constexpr float scaleWidth = 22.0f;    // output meter only, at the left
constexpr float captionHeight = 13.0f;
constexpr float numberHeight = 14.0f;
constexpr float numberGap = 2.0f;
constexpr float ledHeight = 7.0f;
constexpr float ledGap = 3.0f;
constexpr float barGap = 3.0f;
constexpr float floorDb = -60.0f, ceilingDb = 3.0f; // the scale's span
constexpr float silentDb = -120.0f;
constexpr float repaintStepDb = 0.1f;

float toDb (float level)
{
    // Zero, and any level at or below 1e-6 (-120 dB), reads as silentDb, so log10 never gets zero
    // or a negative number.
    return level > 1.0e-6f ? 20.0f * std::log10 (level) : silentDb;
}

// Height fraction of a level on the -60..+3 dB scale, 0..1.
float scaleFraction (float db)
{
    // For example, -12 dB gives (-12 + 60) / 63, about 0.76. Anything at -60 dB or below gives 0,
    // and anything at +3 dB or above gives 1.
    return juce::jlimit (0.0f, 1.0f, (db - floorDb) / (ceilingDb - floorDb));
}

// A peak from the audio thread; one that is not finite carries no level and is ignored.
float readPeak (const std::atomic<float>& peak)
{
    const float value = peak.load (std::memory_order_relaxed);
    // Negative peaks are clamped to 0 as well, so the levels kept by the meter are never negative.
    return std::isfinite (value) ? std::max (value, 0.0f) : 0.0f;
}
} // namespace

LevelMeter::LevelMeter (MeterLevels& l, bool output) : levels (l), isOutput (output)
{
    setTooltip (isOutput ? tr ("Output level (dBFS). The number is the highest peak; the red LED latches when the "
                               "signal exceeds 0 dBFS before the clip guard. Click to reset.")
                         : tr ("Input level (dBFS), before the rider. Keep it below -6 dB; red means the input is "
                               "overloaded. Click to reset."));
}

void LevelMeter::tick()
{
    const auto& peaks = isOutput ? levels.outputPeak : levels.inputPeak;

    for (size_t i = 0; i < 2; ++i)
    {
        const float peak = readPeak (peaks[i]);
        // The bar jumps up to a new peak at once and otherwise falls by the factor barFall on each
        // tick.
        barLevel[i] = std::max (barLevel[i] * barFall, peak);
        highestPeak = std::max (peak, highestPeak);

        // A peak at or above the hold replaces it and restarts the countdown at holdTicks. Below
        // the hold, the count runs down, and once it is under zero the hold decays by holdFall
        // every tick. Clamping the count at -1 keeps it from falling without end.
        if (peak >= peakHold[i])
        {
            peakHold[i] = peak;
            holdCount[i] = holdTicks;
        }
        else
        {
            holdCount[i] = std::max (holdCount[i] - 1, -1);

            if (holdCount[i] < 0)
                peakHold[i] *= holdFall;
        }
    }

    // The output LED mirrors the flag the audio thread sets. The input LED latches itself once the
    // highest peak reaches 1.0 (0 dBFS), and only a click clears it.
    if (isOutput)
        clipLed = levels.clipped.load (std::memory_order_relaxed);
    else
        clipLed = clipLed || highestPeak >= 1.0f;

    // Each value is compared on its own: a sum would let opposite moves cancel out.
    const auto now = measure();
    bool moved = now.led != shown.led || now.highestTenths != shown.highestTenths;

    for (size_t i = 0; i < now.db.size(); ++i)
        moved = moved || std::abs (now.db[i] - shown.db[i]) >= repaintStepDb;

    if (moved)
    {
        shown = now;
        repaint();
    }
}

LevelMeter::Shown LevelMeter::measure() const noexcept
{
    Shown s;
    // tick() compares these values by position, so only their order between two calls matters: bar
    // 1, bar 0, hold 0, hold 1.
    s.db = { toDb (barLevel[1]), toDb (barLevel[0]), toDb (peakHold[0]), toDb (peakHold[1]) };
    // A peak of 0.5 is -6.02 dB and is stored as -60. Below 1e-5 the value is noNumber, which
    // matches the "--" that paint() draws.
    s.highestTenths = highestPeak > 1.0e-5f ? juce::roundToInt (toDb (highestPeak) * 10.0f) : noNumber;
    s.led = clipLed;
    return s;
}

void LevelMeter::mouseDown (const juce::MouseEvent&)
{
    // Clearing the shared flag is needed, because otherwise the next tick would copy it back and
    // light the LED again.
    if (isOutput)
        levels.clipped.exchange (false);

    clipLed = false;
    // The bar levels are left alone and keep falling on their own.
    peakHold = { 0.0f, 0.0f };
    highestPeak = 0.0f;

    // The number and the LED change at once, also during silence when no tick would see a move.
    shown = measure();
    repaint();
}

void LevelMeter::paint (juce::Graphics& g)
{
    auto area = getLocalBounds().toFloat();
    const auto scaleArea = isOutput ? area.removeFromLeft (scaleWidth) : juce::Rectangle<float>();
    const float x0 = area.getX(), meterWidth = area.getWidth();

    g.setColour (palette::colour (palette::textDim));
    g.setFont (makeInterfaceFont (10.5f, true));
    g.drawText (isOutput ? "OUT" : "IN", area.removeFromTop (captionHeight), juce::Justification::centred, false);

    const auto numberArea = area.removeFromBottom (numberHeight);
    // The number turns red while the LED is lit.
    g.setColour (clipLed ? palette::alertRed : palette::colour (palette::text));
    g.setFont (makeInterfaceFont (10.5f, false));
    g.drawText (highestPeak > 1.0e-5f ? formatDecibels (toDb (highestPeak)) : juce::String ("--"), numberArea,
                juce::Justification::centred, false);

    area.removeFromBottom (numberGap);
    const auto ledArea = area.removeFromTop (ledHeight);
    area.removeFromTop (ledGap);
    const auto bars = area;
    const float top = bars.getY(), h = bars.getHeight(), bottom = bars.getBottom();

    g.setColour (clipLed ? palette::alertRed : palette::alertRed.withAlpha ((juce::uint8) 0x26));
    g.fillRoundedRectangle (x0 + 1.0f, ledArea.getY(), std::max (meterWidth - 2.0f, 0.0f), ledArea.getHeight(), 2.0f);

    const auto accent = palette::colour (isOutput ? palette::accentProtection : palette::accent);
    // The gradient runs from the top of the bars (red) to the bottom (accent). Amber sits 0.12 of
    // the way down, at 3 - 0.12 * 63, about -4.6 dB. The accent starts 0.3 down, at about -15.9
    // dB.
    juce::ColourGradient gradient (palette::alertRed, x0, top, accent, x0, bottom, false);
    gradient.addColour (0.12, palette::warningAmber);
    gradient.addColour (0.3, accent);

    // A meter narrower than the gap between its bars has bars of no width.
    const float barWidth = std::max ((meterWidth - barGap) / 2.0f, 0.0f);

    for (size_t i = 0; i < 2; ++i)
    {
        const float x = x0 + (float) i * (barWidth + barGap);
        g.setColour (palette::colour (palette::well));
        g.fillRoundedRectangle (x, top, barWidth, h, 2.0f);

        // The top of the bar: a bar level at the floor gives y = bottom and a fill of zero height.
        const float y = bottom - scaleFraction (toDb (barLevel[i])) * h;
        g.setGradientFill (gradient);
        g.fillRoundedRectangle (x, y, barWidth, std::max (bottom - y, 0.0f), 2.0f);

        // A hold at the floor of the scale would only draw a line under the well.
        const float holdDb = toDb (peakHold[i]);

        if (holdDb > floorDb)
        {
            // A hold above 1.0 is over full scale and is drawn red.
            g.setColour (peakHold[i] > 1.0f ? palette::alertRed
                                            : palette::colour (palette::text).withAlpha ((juce::uint8) 0xcc));
            g.fillRect (x, bottom - scaleFraction (holdDb) * h, barWidth, 1.5f);
        }
    }

    g.setColour (palette::colour (palette::textDim));

    if (meterWidth > 0.0f)
        g.fillRect (x0, (float) (int) (bottom - h * -floorDb / (ceilingDb - floorDb)), meterWidth, 1.0f);

    if (isOutput)
    {
        g.setFont (makeInterfaceFont (9.0f, false));

        for (const int n : { 0, 12, 24, 48 })
        {
            // Marks are in dB below 0 dBFS, printed without a sign. For example, 12 sits (60 - 12)
            // / 63 = 48/63 of the height above the bottom.
            const float y = bottom - (-floorDb - (float) n) / (ceilingDb - floorDb) * h;
            g.drawText (juce::String (n), juce::Rectangle<float> (0.0f, y - 6.0f, std::max (scaleArea.getWidth() - 4.0f, 0.0f), 12.0f),
                        juce::Justification::centredRight, false);
        }
    }
}
} // namespace kestrovan
