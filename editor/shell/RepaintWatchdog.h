#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kestrovan
{
// Sees that what the editor asks to repaint reaches the screen. On Windows the framework paints
// the areas asked for only at the display's vertical blank, which it learns from DirectX; where
// none comes (under Wine, which does not report it, and on some remote and virtual displays) a
// window keeps its first picture for ever: no background, no dimming, no moving meter. The
// editor's tick watches for vertical blanks; after a few ticks without one it paints the pending
// areas of this module's windows itself (the editor's, and those of its menus, alerts and
// tooltips). Where vertical blanks arrive it does nothing. Message thread only.
class RepaintWatchdog
{
public:
    static constexpr int ticksWithoutVBlank = 3;

    explicit RepaintWatchdog (juce::Component& watched);

    // Once per tick of the editor, after its widgets have asked for their repaints.
    void tick();

    // Whether the last tick painted in place of the missing vertical blank.
    bool isStandingIn() const noexcept { return standingIn; }

private:
    juce::Component& component;
    juce::VBlankAttachment vblank;
    int ticksSinceVBlank = 0;
    bool standingIn = false;
};
} // namespace kestrovan
