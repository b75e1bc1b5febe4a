// The rider display's layout, change test and mouse: target drags and the hand-ride fader.
#include "editor/displays/RiderDisplay.h"

#include "editor/controls/ControlUndoStep.h"
#include "editor/text/Translations.h"
#include "engine/processor/KestrovanAudioProcessor.h"
#include "engine/processor/ParameterIds.h"

namespace kestrovan
{
namespace
{
// tick repaints only when gain, level or target moves by at least 0.05 dB from what was drawn. For
// example, 3.02 to 3.06 dB is too small to repaint, while 3.02 to 3.08 dB repaints.
constexpr float riderRepaintStepDb = 0.05f;
// A press up to 16 px beside the meter, or 6 px above or below it, still grabs the target.
constexpr float targetZoneMarginX = 16.0f, targetZoneMarginY = 6.0f;
// The fader's hit zone reaches 16 px beyond its top and bottom, so the cap, which extends 15 px
// around its centre, can be caught at either end.
constexpr float faderZoneMarginY = 16.0f;
// A drag lower than the -42 dB point on the meter pins the target at -42.
constexpr float targetMinDb = -42.0f; // the parameter's floor; the meter reaches lower

// num / den limited to -1..1; an area of no height puts everything above its line at 1 and
// everything below at -1, so no division by zero reaches a parameter.
float limitedFraction (float num, float den)
{
    if (den <= 0.0f)
        return num > 0.0f ? 1.0f : (num < 0.0f ? -1.0f : 0.0f);

    // Example: limitedFraction (30, 60) is 0.5, and limitedFraction (-90, 60) is limited to -1.
    return juce::jlimit (-1.0f, 1.0f, num / den);
}
} // namespace

// The parameters and raw values are looked up once here. setParameterValue skips a null parameter,
// and rawValue reads a null raw value as 0.
RiderDisplay::RiderDisplay (KestrovanAudioProcessor& p)
    : processor (p),
      parameters (p.parameters),
      riderGain (parameters.getParameter (ParamIds::riderGain)),
      target (parameters.getParameter (ParamIds::target)),
      manualOn (parameters.getParameter (ParamIds::manualOn)),
      rawManualOn (parameters.getRawParameterValue (ParamIds::manualOn)),
      rawAutoMode (parameters.getRawParameterValue (ParamIds::autoMode)),
      rawIdleGain (parameters.getRawParameterValue (ParamIds::idleGain)),
      rawRangeMax (parameters.getRawParameterValue (ParamIds::rangeMax)),
      rawRangeMin (parameters.getRawParameterValue (ParamIds::rangeMin))
{
    setTooltip (tr ("Left: the level of the vocal and the target, drag to move the target. Right: the gain applied "
                    "now, hold and drag it to ride by hand, and let go to give the control back."));
    setTitle ("Rider");
}

RiderDisplay::~RiderDisplay()
{
    finishDrag();
}

void RiderDisplay::resized()
{
    // A component narrower than contentWidth gives a negative x0, so the content overhangs both
    // sides equally.
    const float x0 = ((float) getWidth() - contentWidth) / 2.0f;
    // Both columns share this height. A 300 px tall component gives 300 - 44 - 10 = 246, and
    // anything up to 54 px tall gives 0.
    const float columnHeight = std::max (std::max ((float) getHeight() - topSpace, 0.0f) - bottomSpace, 0.0f);
    meterArea = { x0, topSpace, meterWidth, columnHeight };
    faderArea = { x0 + faderLeft, topSpace, faderWidth, columnHeight };
}

float RiderDisplay::yForLevel (float db) const noexcept
{
    // Maps meterFloorDb..0 dB from bottom to top: -30 dB gives a fraction of 0.5, the middle.
    // Values below -60 sit at the bottom and values above 0 dB at the top.
    const float fraction = juce::jlimit (0.0f, 1.0f, (db - meterFloorDb) / -meterFloorDb);
    return meterArea.getBottom() - fraction * meterArea.getHeight();
}

float RiderDisplay::yForGain (float db) const noexcept
{
    // 0 dB sits at the centre and ±12 dB at the edges. +6 dB gives a fraction of 0.5, a quarter of
    // the height above the centre.
    const float fraction = juce::jlimit (-1.0f, 1.0f, db / faderSpanDb);
    return faderArea.getCentreY() - fraction * faderArea.getHeight() / 2.0f;
}

float RiderDisplay::rawValue (const std::atomic<float>* raw) const noexcept
{
    return raw != nullptr ? raw->load (std::memory_order_relaxed) : 0.0f;
}

RiderDisplay::Shown RiderDisplay::read() const noexcept
{
    const auto& rider = processor.rider;
    Shown now;
    // Relaxed loads of values the audio thread writes. Each load stands alone, so the three rider
    // values can come from different moments.
    now.gainDb = rider.appliedGainDb.load (std::memory_order_relaxed);
    now.levelDb = rider.vocalLevelDb.load (std::memory_order_relaxed);
    now.targetDb = rider.effectiveTargetDb.load (std::memory_order_relaxed);
    now.manual = rawValue (rawManualOn) >= 0.5f;
    // The cast truncates the stored float to the mode index compared in the paint code.
    now.autoMode = (int) rawValue (rawAutoMode);
    now.idleGain = rawValue (rawIdleGain);
    now.rangeMax = rawValue (rawRangeMax);
    now.rangeMin = rawValue (rawRangeMin);
    return now;
}

void RiderDisplay::tick()
{
    const auto now = read();
    const auto near = [] (float a, float b) { return std::abs (a - b) < riderRepaintStepDb; };

    // Range and idle gain are compared one by one: any single key made of the three collides.
    if (near (now.gainDb, shown.gainDb) && near (now.levelDb, shown.levelDb) && near (now.targetDb, shown.targetDb)
        && now.manual == shown.manual && now.autoMode == shown.autoMode && now.rangeMax == shown.rangeMax
        && now.rangeMin == shown.rangeMin && now.idleGain == shown.idleGain)
        return;

    // The snapshot is stored before repaint, so paint draws exactly what the next tick compares
    // against.
    shown = now;
    repaint();
}

//==============================================================================
bool RiderDisplay::inTargetZone (juce::Point<float> p) const noexcept
{
    return meterArea.expanded (targetZoneMarginX, targetZoneMarginY).contains (p);
}

bool RiderDisplay::inFaderZone (juce::Point<float> p) const noexcept
{
    return faderArea.expanded (0.0f, faderZoneMarginY).contains (p);
}

juce::RangedAudioParameter* RiderDisplay::dragParameter() const noexcept
{
    // Only an open drag names a parameter; with no drag this returns null, and every caller skips
    // null.
    return dragMode == DragMode::fader ? riderGain : (dragMode == DragMode::target ? target : nullptr);
}

void RiderDisplay::setParameterValue (juce::RangedAudioParameter* parameter, float value)
{
    if (parameter == nullptr)
        return;

    const auto& range = parameter->getNormalisableRange();
    // The value is snapped into the parameter's legal range before normalising, so an out-of-range
    // dB value reaches the host as the nearest legal value.
    parameter->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (value)));
}

void RiderDisplay::setParameterWithGesture (juce::RangedAudioParameter* parameter, float value)
{
    if (parameter == nullptr)
        return;

    // Wraps a single change in its own gesture; used for the manualOn switches around a fader
    // drag.
    parameter->beginChangeGesture();
    setParameterValue (parameter, value);
    parameter->endChangeGesture();
}

void RiderDisplay::mouseDown (const juce::MouseEvent& e)
{
    // Only the left button rides; the second press of a double-click on the fader belongs to the
    // double-click and neither moves the fader nor opens a step of its own.
    if (dragMode != DragMode::none || ! e.mods.isLeftButtonDown())
        return;

    const bool firstPress = e.getNumberOfClicks() == 1;

    // Clearing on every first press means a later double-click joins only the step that its own
    // first press opened.
    if (firstPress)
        faderStepOpen = false;

    // The second press of a double-click can still drag the target; only the fader requires a
    // first press.
    if (inTargetZone (e.position))
        dragMode = DragMode::target;
    else if (inFaderZone (e.position) && firstPress)
        dragMode = DragMode::fader;
    else
        return;

    faderStepOpen = dragMode == DragMode::fader;

    // The step opens before any parameter changes, so switching manualOn on and the ride itself
    // are undone together.
    beginUndoStep (parameters);

    if (dragMode == DragMode::fader)
    {
        // Remembering the earlier state means the release turns manual mode off only when this
        // drag turned it on.
        manualBeforeDrag = rawValue (rawManualOn) >= 0.5f;

        if (! manualBeforeDrag)
            setParameterWithGesture (manualOn, 1.0f);
    }

    // The drag's gesture opens after manualOn's own gesture has closed.
    if (auto* parameter = dragParameter())
        parameter->beginChangeGesture();

    // The press itself sets the value, so a click without movement jumps the fader or target to
    // the pointer.
    updateDrag (e.position.y);
}

void RiderDisplay::mouseDrag (const juce::MouseEvent& e)
{
    updateDrag (e.position.y);
}

void RiderDisplay::updateDrag (float y)
{
    if (dragMode == DragMode::fader)
    {
        // Example: a fader 200 px tall with its centre at y 150. Pointer y 100 gives 50 / 100 =
        // 0.5, which is +6 dB.
        const float fraction = limitedFraction (faderArea.getCentreY() - y, faderArea.getHeight() / 2.0f);
        setParameterValue (riderGain, fraction * faderSpanDb);
    }
    else if (dragMode == DragMode::target)
    {
        const float fraction = limitedFraction (meterArea.getBottom() - y, meterArea.getHeight());
        // Example: a meter 240 px tall with the pointer 120 px above its bottom gives a fraction
        // of 0.5, so -60 * 0.5 = -30 dB. Below the meter the fraction is negative, giving as low
        // as -120, which clamps to -42. Above the meter it gives 0.
        setParameterValue (target, juce::jlimit (targetMinDb, 0.0f, meterFloorDb * (1.0f - fraction)));
    }
}

void RiderDisplay::mouseUp (const juce::MouseEvent&)
{
    finishDrag();
}

void RiderDisplay::finishDrag()
{
    if (dragMode == DragMode::none)
        return;

    // The drag's gesture closes before manualOn is switched back, so each parameter's gesture
    // stays whole.
    if (auto* parameter = dragParameter())
        parameter->endChangeGesture();

    if (dragMode == DragMode::fader && ! manualBeforeDrag)
        setParameterWithGesture (manualOn, 0.0f);

    dragMode = DragMode::none;
    // The step is flushed last, so leaving manual mode is part of the same undo step as the ride.
    flushUndoStep (parameters);
}

void RiderDisplay::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Only a left double-click on the fader zone leaves manual mode.
    if (! e.mods.isLeftButtonDown() || ! inFaderZone (e.position))
        return;

    // The first press of the double-click opened a step on the fader; leaving manual mode joins
    // it, so the double-click is undone as one.
    if (! faderStepOpen)
        beginUndoStep (parameters);

    setParameterWithGesture (manualOn, 0.0f);
    flushUndoStep (parameters);
}
} // namespace kestrovan
