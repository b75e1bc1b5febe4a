// Icon button states (hover, pressed, toggled, disabled, active, focused) in real rendered buttons.
#include "editor/controls/IconButton.h"
#include "editor/look/Skins.h"
#include "editor/text/Translations.h"

#include "support/editor/EditorTestSupport.h"
#include "support/editor/RepaintCounter.h"

#include <gtest/gtest.h>

#include <optional>

namespace kestrovan
{
namespace
{
// With the stop icon (a filled square over the middle of the box) the centre pixel shows the
// icon colour and (6, 40) the panel alone.
constexpr int side = 81;
const juce::Point<int> iconPixel { 40, 40 };
const juce::Point<int> panelPixel { 6, 40 };

// Multiplies the alpha by factor, rounded and capped at 255: alpha 100 times 1.8 gives 180, alpha
// 200 gives 360, cut to 255.
juce::Colour strengthened (juce::Colour colour, float factor)
{
    return colour.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (colour.getAlpha() * factor)));
}

// What the panel looks like over the background, idle or hot.
juce::Colour panelColour (bool hot)
{
    // The hot panel is the sheen with its alpha raised 1.8 times; either is composited over the
    // background.
    const auto sheen = palette::colour (palette::sheen);
    return palette::colour (palette::background).overlaidWith (hot ? strengthened (sheen, 1.8f) : sheen);
}

// Alpha 204 is the icon of an idle button and 255 the icon under the mouse, as the tests below
// expect.
juce::Colour textAt (int alpha)
{
    return palette::colour (palette::text).withAlpha ((juce::uint8) alpha);
}

juce::Image render (juce::Component& component)
{
    return test::render (component, palette::colour (palette::background));
}

juce::Colour pixel (const juce::Image& image, juce::Point<int> at)
{
    return image.getPixelAt (at.x, at.y);
}

// Runs every test once per skin; the button sits in an optional so SetUp can build it after the
// skin is applied and TearDown can destroy it before skin 0 returns.
class IconButtonStates : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        applySkin (GetParam());
        // The last argument false gives the panelled button that expectPanel checks.
        button.emplace (IconButton::stop, "Stop", false);
        button->setBounds (0, 0, side, side);
    }

    void TearDown() override
    {
        button.reset();
        applySkin (0);
    }

    // The icon colour that the centre pixel should show over the panel.
    void expectIcon (const juce::Image& image, juce::Colour ink, bool hotPanel = false)
    {
        // The icon is expected as its ink composited over the panel, within 2 per channel.
        EXPECT_TRUE (test::nearColour (pixel (image, iconPixel), panelColour (hotPanel).overlaidWith (ink), 2))
            << pixel (image, iconPixel).toDisplayString (true) << " vs "
            << panelColour (hotPanel).overlaidWith (ink).toDisplayString (true);
    }

    void expectPanel (const juce::Image& image, bool hot)
    {
        EXPECT_TRUE (test::nearColour (pixel (image, panelPixel), panelColour (hot), 2))
            << pixel (image, panelPixel).toDisplayString (true);
    }

    std::optional<IconButton> button;
};

TEST_P (IconButtonStates, IdleHoverAndPressed)
{
    const auto idle = render (*button);
    expectPanel (idle, false);
    expectIcon (idle, textAt (204));

    button->setState (juce::Button::buttonOver);
    const auto hover = render (*button);
    expectPanel (hover, true);
    expectIcon (hover, textAt (255), true);

    // Pressing makes the panel hot and leaves the icon as it is under the mouse.
    button->setState (juce::Button::buttonDown);
    // Comparing whole images shows the pressed state adds nothing to hover.
    EXPECT_TRUE (test::sameImage (render (*button), hover));
}

TEST_P (IconButtonStates, ToggleStateDoesNotChangeTheLook)
{
    const auto idle = render (*button);
    // dontSendNotification changes the toggle without running any click callback.
    button->setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (test::sameImage (render (*button), idle));
}

TEST_P (IconButtonStates, DisabledButtonsAndButtonsInDisabledParentsDrawInactive)
{
    const auto inactive = palette::colour (palette::inactive);

    button->setEnabled (false);
    expectIcon (render (*button), inactive);
    button->setEnabled (true);

    juce::Component parent;
    parent.setBounds (0, 0, side, side);
    parent.addAndMakeVisible (*button);
    // Only the parent is disabled here; the button itself stays enabled, so the inactive colour
    // comes from the parent chain.
    parent.setEnabled (false);
    expectIcon (render (*button), inactive);
    // Detaches the button before the local parent goes out of scope; the fixture still owns it.
    parent.removeChildComponent (&*button);
}

TEST_P (IconButtonStates, ActiveButtonsDrawInTheirActiveColourEvenWhenDisabled)
{
    const auto accentMusic = palette::colour (palette::accentMusic);

    button->setActive (true);
    expectIcon (render (*button), accentMusic);

    button->setState (juce::Button::buttonOver);
    expectIcon (render (*button), accentMusic, true);
    // Back to normal so the next check covers the disabled state alone.
    button->setState (juce::Button::buttonNormal);

    button->setEnabled (false);
    expectIcon (render (*button), accentMusic);

    button->setActiveColour (palette::alertRed);
    expectIcon (render (*button), palette::alertRed);

    // Once not active, the disabled button falls back to the inactive colour.
    button->setActive (false);
    expectIcon (render (*button), palette::colour (palette::inactive));
}

TEST_P (IconButtonStates, IconOnlyButtonsDrawNoPanel)
{
    IconButton bare (IconButton::stop, "Stop", true);
    bare.setBounds (0, 0, side, side);
    bare.setState (juce::Button::buttonOver);

    const auto image = render (bare);
    // Tolerance 0: even under the mouse the panel pixel is exactly the background.
    EXPECT_TRUE (test::nearColour (pixel (image, panelPixel), palette::colour (palette::background), 0));
    EXPECT_TRUE (test::nearColour (pixel (image, iconPixel),
                                   palette::colour (palette::background).overlaidWith (textAt (255)), 2));
}

INSTANTIATE_TEST_SUITE_P (AllSkins, IconButtonStates, ::testing::Range (0, numSkins));

TEST (IconButton, NameTooltipAndTitleCarryTheTextAndItsTranslation)
{
    // The button is made while Spanish is current and read after English returns, so the tooltip
    // and title keep the translation made at construction while name and button text keep the
    // source.
    setCurrentLanguage ("es");
    IconButton button (IconButton::next, "Next preset", false);
    setCurrentLanguage ("en");

    EXPECT_EQ (button.getName(), "Next preset");
    EXPECT_EQ (button.getButtonText(), "Next preset");
    EXPECT_EQ (button.getTooltip(), "Preajuste siguiente");
    EXPECT_EQ (button.getTitle(), "Preajuste siguiente");
    EXPECT_TRUE (button.getWantsKeyboardFocus());
}

TEST (IconButton, SettersRepaintOnlyOnChange)
{
    IconButton button (IconButton::play, "Play", true);
    button.setBounds (0, 0, 30, 30);
    auto& repaints = test::RepaintCounter::attachTo (button);

    // Each setter is first given the value the button already has: the play icon, not active, and
    // the accentMusic colour, none of which may repaint.
    button.setIcon (IconButton::play);
    button.setActive (false);
    button.setActiveColour (palette::colour (palette::accentMusic));
    EXPECT_EQ (repaints.count(), 0);

    // Each real change then adds exactly one repaint.
    button.setIcon (IconButton::pause);
    EXPECT_EQ (repaints.count(), 1);
    button.setActive (true);
    EXPECT_EQ (repaints.count(), 2);
    button.setActiveColour (palette::alertRed);
    EXPECT_EQ (repaints.count(), 3);
}
} // namespace
} // namespace kestrovan
