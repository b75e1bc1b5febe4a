#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <vector>

namespace kestrovan::test
{
// Counts a component's repaint requests. Installed as the component's cached image, which the
// component owns and deletes; it paints nothing, so render the component only after
// `setCachedComponentImage (nullptr)`.
class RepaintCounter : public juce::CachedComponentImage
{
public:
    // Makes `component` visible (hidden components ignore repaints) and starts counting.
    static RepaintCounter& attachTo (juce::Component& component)
    {
        component.setVisible (true);
        auto* counter = new RepaintCounter();
        component.setCachedComponentImage (counter);
        counter->clear(); // installing it repaints once
        return *counter;
    }

    int count() const noexcept { return (int) areas.size(); }

    // Repaints that touched `area` (a repaint of the whole component touches every area).
    int countTouching (juce::Rectangle<int> area) const
    {
        return (int) std::count_if (areas.begin(), areas.end(), [area] (auto a) { return a.intersects (area); });
    }

    void clear() { areas.clear(); }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { areas.push_back ({ -100000, -100000, 200000, 200000 }); return true; }
    bool invalidate (const juce::Rectangle<int>& area) override { areas.push_back (area); return true; }
    void releaseResources() override {}

private:
    RepaintCounter() = default;

    std::vector<juce::Rectangle<int>> areas;
};
} // namespace kestrovan::test
