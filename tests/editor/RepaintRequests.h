#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kestrovan::test
{
// Counts a component's repaint requests. Installed as the component's cached image, which the
// component owns and deletes; it paints nothing, so render the component only after
// `setCachedComponentImage (nullptr)`.
class RepaintRequests : public juce::CachedComponentImage
{
public:
    // Makes `component` visible (hidden components ignore repaints) and starts counting.
    static RepaintRequests& attachTo (juce::Component& component)
    {
        component.setVisible (true);
        auto* counter = new RepaintRequests();
        component.setCachedComponentImage (counter);
        counter->requests = 0; // installing it repaints once
        return *counter;
    }

    int count() const noexcept { return requests; }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { ++requests; return true; }
    bool invalidate (const juce::Rectangle<int>&) override { ++requests; return true; }
    void releaseResources() override {}

private:
    RepaintRequests() = default;

    int requests = 0;
};
} // namespace kestrovan::test
