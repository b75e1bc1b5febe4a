#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kestrovan
{
// A button that draws one of 22 vector icons, optionally on a glass panel. Everything scales with
// the bounds except the 1.5 px stroke. Clicks, toggle state, callbacks and tooltips are those of
// juce::Button. Message thread only.
class IconButton : public juce::Button
{
public:
    // Icon ids; users pass them as ints.
    enum Icon : int
    {
        previous = 0,
        next,
        save,
        reset,
        undo,
        redo,
        settings,
        presetPanel,
        favourite,
        moduleOpen,
        moduleCollapsed,
        openFile,
        play,
        pause,
        stop,
        loop,
        exportFile,
        record,
        microphone,
        userGuide,
        bypass,
        close,
        numIcons
    };

    // `text` is the button's name; its translation becomes the tooltip and the accessible title.
    // With `iconOnly` no panel is drawn behind the icon.
    IconButton (int icon, const juce::String& text, bool iconOnly);

    // Each setter repaints only when the value changes.
    void setIcon (int newIcon);
    void setActive (bool shouldBeActive);
    bool isActive() const noexcept { return active; }
    void setActiveColour (juce::Colour newColour);

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Colour getIconColour (bool highlighted) const;

    int icon;
    bool iconOnly;
    bool active = false;
    juce::Colour activeColour; // accent music of the skin the button was built in

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconButton)
};
} // namespace kestrovan
