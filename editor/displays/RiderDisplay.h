#pragma once

#include "editor/displays/Animated.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace kestrovan
{
class KestrovanAudioProcessor;

// The centre piece: the gain applied now as a big number; at the left a meter of the vocal level
// with the target marker, which the user drags to move "target"; at the right a fader of the
// applied gain (-12..+12 dB) with the allowed range and the idle gain, which the user holds and
// drags to ride "riderGain" by hand (manual mode for as long as it is held; a double-click leaves
// manual mode). Each drag is one undo step. Message thread only; the rider's display values are
// atomics written by the audio thread.
class RiderDisplay : public juce::Component, public juce::SettableTooltipClient, public Animated
{
public:
    static constexpr float contentWidth = 276.0f; // centred in the component
    static constexpr float topSpace = 44.0f;      // the gain text and the labels
    static constexpr float bottomSpace = 10.0f;
    static constexpr float meterWidth = 46.0f;
    static constexpr float faderLeft = 126.0f;    // from the content's left edge
    static constexpr float faderWidth = 150.0f;
    static constexpr float faderSpanDb = 12.0f;   // the fader's top; its bottom is the negative
    static constexpr float meterFloorDb = -60.0f; // the meter's bottom; its top is 0 dB

    explicit RiderDisplay (KestrovanAudioProcessor& processor);
    // An open drag is finished as a release would finish it: the host gesture is closed and
    // manual mode is left when the drag switched it on.
    ~RiderDisplay() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void tick() override;

    juce::Rectangle<float> getMeterArea() const noexcept { return meterArea; }
    juce::Rectangle<float> getFaderArea() const noexcept { return faderArea; }
    float yForLevel (float db) const noexcept;
    float yForGain (float db) const noexcept;

private:
    enum class DragMode
    {
        none,
        fader,  // riding "riderGain"
        target  // dragging "target"
    };

    // What the last repaint showed; range and idle gain only decide when to repaint.
    struct Shown
    {
        float gainDb = 0.0f;
        float levelDb = -120.0f;
        float targetDb = -21.0f;
        bool manual = false;
        int autoMode = 0; // 0 Off, 1 Write, 2 Read
        float rangeMax = 0.0f, rangeMin = 0.0f, idleGain = 0.0f;
    };

    Shown read() const noexcept;
    bool inTargetZone (juce::Point<float>) const noexcept;
    bool inFaderZone (juce::Point<float>) const noexcept;
    void updateDrag (float y);
    void finishDrag();
    juce::RangedAudioParameter* dragParameter() const noexcept;
    juce::Colour faderColour() const;
    void paintMeter (juce::Graphics&) const;
    void paintFader (juce::Graphics&) const;
    void paintLabels (juce::Graphics&) const;

    static void setParameterValue (juce::RangedAudioParameter*, float value);
    static void setParameterWithGesture (juce::RangedAudioParameter*, float value);
    float rawValue (const std::atomic<float>* raw) const noexcept;

    KestrovanAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    juce::RangedAudioParameter* const riderGain;
    juce::RangedAudioParameter* const target;
    juce::RangedAudioParameter* const manualOn;
    const std::atomic<float>* const rawManualOn;
    const std::atomic<float>* const rawAutoMode;
    const std::atomic<float>* const rawIdleGain;
    const std::atomic<float>* const rawRangeMax;
    const std::atomic<float>* const rawRangeMin;

    juce::Rectangle<float> meterArea, faderArea;
    DragMode dragMode = DragMode::none;
    bool manualBeforeDrag = false;
    bool faderStepOpen = false; // the last first press began a step on the fader
    Shown shown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RiderDisplay)
};
} // namespace kestrovan
