#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace kestrovan
{
// A component that paints a list of titled sections, each with a small accent dot and an
// optional live value text. Its owner fills `sections` and repaints; the host never changes the
// list itself. Message thread only.
class SectionHost : public juce::Component
{
public:
    struct Section
    {
        juce::Rectangle<int> bounds; // only x, y and width are used for drawing
        juce::String title;          // empty: no dot and no title
        juce::Colour accent;         // of the dot
        juce::String value;          // drawn after the title; empty: nothing
        juce::Colour valueColour;
        int titleIndent = 0;              // > 0: no dot, the title moves right by this many px
        juce::Rectangle<int> valueBounds; // non-empty: the value is centred in it
        juce::String valueKey;            // the editor's key for the live value; empty: the title
    };

    // The name under which a section's live value is found: its valueKey, or else its title.
    static const juce::String& keyOf (const Section& section);

    // Replaces the sections for a new layout. Each new section keeps the live value (text and
    // colour) of the old one with the same key: the layout runs on every frame of a card's
    // animation, and the value is only set again on the next change, not on every tick.
    void replaceSections (std::vector<Section> newSections);

    void paint (juce::Graphics&) override;

    std::vector<Section> sections;
};
} // namespace kestrovan
