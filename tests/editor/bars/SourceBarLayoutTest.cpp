// Where the source bar puts its parts, with and without the microphone button and in a bar
// narrower than its fixed parts; and the plug-in's bar, which stays empty and lets clicks through.
#include "support/editor/EditorTestSupport.h"
#include "support/editor/SourceBarRig.h"
#include "support/editor/TestStandaloneWrapper.h"

#include "engine/processor/ScopeFifo.h"

#include <map>

namespace kestrovan
{
namespace
{
using Rect = juce::Rectangle<int>;

struct LayoutCase
{
    const char* name;
    bool standaloneWrapper; // the microphone button shows only with the framework's wrapper
    int width;
    std::map<juce::String, Rect> buttons; // by name; a button not listed is hidden
    Rect content;
    Rect device;
};

class SourceBarLayout : public test::SourceBarRig, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P (SourceBarLayout, CutsItsPartsFromBothEnds)
{
    const auto& c = GetParam();
    std::unique_ptr<test::TestStandaloneWrapper> wrapper;

    if (c.standaloneWrapper)
        wrapper = std::make_unique<test::TestStandaloneWrapper>();

    makeBar();
    bar->setBounds (0, 0, c.width, 44);

    for (auto* child : bar->getChildren())
    {
        const auto found = c.buttons.find (child->getName());

        if (found == c.buttons.end())
        {
            EXPECT_FALSE (child->isVisible()) << child->getName();
            continue;
        }

        EXPECT_TRUE (child->isVisible()) << child->getName();
        EXPECT_EQ (child->getBounds(), found->second) << child->getName();
    }

    EXPECT_EQ ((size_t) bar->getNumChildComponents(), c.buttons.size() + (c.standaloneWrapper ? 0u : 1u));
    EXPECT_EQ (SourceBarTestAccess::content (*bar), c.content);
    EXPECT_EQ (SourceBarTestAccess::deviceArea (*bar), c.device);
}

namespace b = test::barButton;

INSTANTIATE_TEST_SUITE_P (
    SourceBar, SourceBarLayout,
    ::testing::Values (
        LayoutCase { "WithMicrophone", true, 1392,
                     { { b::live, { 12, 7, 86, 30 } }, { b::file, { 98, 7, 86, 30 } }, { b::microphone, { 190, 7, 30, 30 } },
                       { b::open, { 228, 7, 30, 30 } }, { b::play, { 263, 7, 30, 30 } }, { b::stop, { 298, 7, 30, 30 } },
                       { b::loop, { 333, 7, 30, 30 } }, { b::record, { 368, 7, 30, 30 } }, { b::exportFile, { 966, 7, 30, 30 } },
                       { b::audioSettings, { 1252, 7, 128, 30 } } },
                     { 409, 7, 547, 30 }, { 1004, 7, 240, 30 } },
        LayoutCase { "WithoutMicrophone", false, 1392,
                     { { b::live, { 12, 7, 86, 30 } }, { b::file, { 98, 7, 86, 30 } }, { b::open, { 190, 7, 30, 30 } },
                       { b::play, { 225, 7, 30, 30 } }, { b::stop, { 260, 7, 30, 30 } }, { b::loop, { 295, 7, 30, 30 } },
                       { b::record, { 330, 7, 30, 30 } }, { b::exportFile, { 966, 7, 30, 30 } }, { b::audioSettings, { 1252, 7, 128, 30 } } },
                     { 371, 7, 585, 30 }, { 1004, 7, 240, 30 } },
        // Each cut takes only what is left: nothing is negative and the waveform has no room.
        LayoutCase { "Narrow", false, 300,
                     { { b::live, { 12, 7, 86, 30 } }, { b::file, { 98, 7, 86, 30 } }, { b::open, { 190, 7, 30, 30 } },
                       { b::play, { 225, 7, 30, 30 } }, { b::stop, { 260, 7, 28, 30 } }, { b::loop, { 288, 7, 0, 30 } },
                       { b::record, { 288, 7, 0, 30 } }, { b::exportFile, { 288, 7, 0, 30 } }, { b::audioSettings, { 288, 7, 0, 30 } } },
                     { 288, 7, 0, 30 }, { 288, 7, 0, 30 } }),
    [] (const auto& info) { return std::string (info.param.name); });

// A component under the bar that sees the clicks the bar lets through.
struct ClickCatcher : juce::Component
{
    void mouseDown (const juce::MouseEvent&) override { caught = true; }
    bool caught = false;
};

class PluginSourceBar : public test::SourceBarRig
{
protected:
    PluginSourceBar() : SourceBarRig (false) {}
};

TEST_F (PluginSourceBar, HasNoChildrenDrawsNothingLetsClicksThroughAndStillFollowsTheInput)
{
    EXPECT_FALSE (bar->hasPlayer());
    EXPECT_EQ (bar->getNumChildComponents(), 0);
    EXPECT_FALSE (bar->canOpen (temp.folder.getChildFile ("take.wav")));

    test::TestStandaloneWrapper wrapper; // not even a wrapper makes it do anything
    bar->togglePlayback();
    bar->toggleRecording();
    bar->setInputSource (KestrovanAudioProcessor::InputSource::audioFile);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ (processor->inputSource.load(), KestrovanAudioProcessor::InputSource::liveInput);
    EXPECT_EQ (test::countPixelsUnlike (test::render (*bar, juce::Colours::black), juce::Colours::black, 0), 0);

    mouse.reset();
    ClickCatcher window;
    window.setBounds (0, 0, 1392, 44);
    window.addAndMakeVisible (*bar);
    {
        test::MouseDriver windowMouse (window);

        for (const auto point : { juce::Point<float> (30.0f, 20.0f), juce::Point<float> (600.0f, 20.0f) })
        {
            window.caught = false;
            windowMouse.click (point);
            EXPECT_TRUE (window.caught) << point.toString();
        }
    }
    window.removeChildComponent (bar.get());

    // The live strip's peaks are kept even where nothing shows them.
    auto fifo = std::make_unique<ScopeFifo>();
    std::vector<float> samples (2000, 0.1f);
    samples[1500] = -0.75f;
    fifo->write (samples.data(), (int) samples.size());
    scopeHistory.pull (*fifo);
    bar->tick();
    EXPECT_FLOAT_EQ (SourceBarTestAccess::newestLivePeak (*bar), 0.75f);
}
} // namespace
} // namespace kestrovan
