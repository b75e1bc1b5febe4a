// The look and feel drawing real framework widgets into images, checked pixel by pixel.
#include "editor/look/ComponentProperties.h"
#include "editor/look/CustomLookAndFeel.h"
#include "editor/look/InterfaceFonts.h"
#include "editor/look/Skins.h"
#include "editor/text/Translations.h"

#include "support/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace kestrovan
{
namespace
{
const juce::Colour testAccent { 0xffff0000 };

// Pure red passes with 255/0/0; an antialiased edge pixel at half coverage over a black field has
// red near 128, so it fails the 150 cutoff and only strongly coloured pixels are counted as
// accent.
bool isAccentRed (juce::Colour c)
{
    return c.getRed() > 150 && c.getGreen() < 90 && c.getBlue() < 90;
}

class CustomLookAndFeelTest : public ::testing::Test
{
protected:
    // The settings file is deleted before the look and feel is built, so it starts from default
    // settings and not from whatever an earlier test saved.
    void SetUp() override
    {
        UiSettings::getSettingsFile().deleteFile();
        // Built here and not as a plain member, so that it is created only after the stale
        // settings file is gone.
        lookAndFeel.emplace();
    }

    // The look and feel holds the shared settings, which save on release: release them first.
    void TearDown() override
    {
        lookAndFeel.reset();
        UiSettings::getSettingsFile().deleteFile();
        // Language and skin are process-wide, so they are put back to English and skin 0 for the
        // tests that follow.
        setCurrentLanguage ("en");
        applySkin (0);
    }

    // Read from the live palette on every call, so it follows whichever skin is applied when the
    // render and the pixel comparisons run.
    juce::Colour background() const { return palette::colour (palette::background); }

    // A slider drawn alone at `value` of -1..1.
    juce::Image renderKnob (double value, bool bipolar, bool enabled = true)
    {
        juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        // The optional is dereferenced to reach the contained look and feel.
        knob.setLookAndFeel (&*lookAndFeel);
        knob.setRange (-1.0, 1.0);
        knob.setValue (value, juce::dontSendNotification);
        // With bipolar set, the arc starts from the top middle instead of from the minimum end.
        knob.getProperties().set (property::bipolar, bipolar);
        knob.setEnabled (enabled);
        // The red test accent colours the value arc, so isAccentRed counts exactly the arc pixels.
        setAccent (knob, testAccent);
        knob.setBounds (0, 0, 100, 100);
        auto image = test::render (knob, background());
        // The look and feel is detached before the local slider goes out of scope, so the slider
        // keeps no pointer to it.
        knob.setLookAndFeel (nullptr);
        return image;
    }

    // Held in an optional so that SetUp can build it after deleting the file and TearDown can
    // destroy it, saving the settings, before deleting the file again.
    std::optional<CustomLookAndFeel> lookAndFeel;
};

TEST_F (CustomLookAndFeelTest, BipolarKnobDrawsItsValueArcFromTheMiddle)
{
    // Only columns fromX up to toX - 1 are counted, over the full height; for example, (0, 45)
    // covers columns 0 to 44.
    const auto countRed = [] (const juce::Image& image, int fromX, int toX)
    {
        return test::countPixels (image.getClippedImage ({ fromX, 0, toX - fromX, image.getHeight() }), isAccentRed);
    };

    const auto centredBipolar = renderKnob (0.0, true);
    const auto centredUnipolar = renderKnob (0.0, false);
    // At value 0 a bipolar arc has zero length, so no red is drawn at all.
    EXPECT_EQ (countRed (centredBipolar, 0, 100), 0);
    // A unipolar knob at 0 lights the track from its minimum end to the middle, which is well over
    // 100 red pixels.
    EXPECT_GT (countRed (centredUnipolar, 0, 100), 100);

    // At either end half the track is lit, on that end's side of the top (the centre is x = 50;
    // the arc's round cap reaches a few pixels past it).
    const auto atMinimum = renderKnob (-1.0, true);
    const auto atMaximum = renderKnob (1.0, true);
    EXPECT_GT (countRed (atMinimum, 0, 45), 100);
    EXPECT_EQ (countRed (atMinimum, 55, 100), 0);
    EXPECT_GT (countRed (atMaximum, 55, 100), 100);
    EXPECT_EQ (countRed (atMaximum, 0, 45), 0);
    // The arcs at the two ends mirror each other, so the total counts may differ only by
    // antialiasing, within 20 pixels.
    EXPECT_NEAR (countRed (atMinimum, 0, 100), countRed (atMaximum, 0, 100), 20);

    // Disabled, the arc is drawn in the inactive colour instead of the accent.
    EXPECT_EQ (countRed (renderKnob (1.0, true, false), 0, 100), 0);
}

TEST_F (CustomLookAndFeelTest, SwitchToggleDrawsNoCaption)
{
    // Each call builds a fresh 120 x 24 toggle, so no state carries over between renders.
    const auto renderToggle = [this] (const juce::String& caption, bool isSwitch, bool on)
    {
        juce::ToggleButton toggle (caption);
        toggle.setLookAndFeel (&*lookAndFeel);
        // switchStyle selects the switch drawing; without it the toggle is drawn as a plain toggle
        // with its caption.
        toggle.getProperties().set (property::switchStyle, isSwitch);
        toggle.setToggleState (on, juce::dontSendNotification);
        toggle.setBounds (0, 0, 120, 24);
        auto image = test::render (toggle, background());
        toggle.setLookAndFeel (nullptr);
        return image;
    };

    for (const bool on : { false, true })
    {
        // The images with and without a caption must match for the switch, which shows that no
        // caption is drawn; the streamed value labels a failure with the toggle state.
        EXPECT_TRUE (test::sameImage (renderToggle ("Music", true, on), renderToggle ({}, true, on))) << on;
        EXPECT_FALSE (test::sameImage (renderToggle ("Music", false, on), renderToggle ({}, false, on))) << on;
    }

    // The switch's knob moves from the left end (off) to the right end (on) and turns white.
    const auto on = renderToggle ({}, true, true);
    const auto off = renderToggle ({}, true, false);
    // (110, 12) lies near the right end at the vertical middle; on the switched-on toggle the knob
    // there is white, within 8 per channel.
    EXPECT_TRUE (test::nearColour (on.getPixelAt (110, 12), palette::white, 8));
    EXPECT_TRUE (test::nearColour (off.getPixelAt (11, 12), palette::colour (palette::textDim), 8));
    // The wide tolerance of 60 checks that the off switch's right end is not even close to white,
    // so the knob really has moved.
    EXPECT_FALSE (test::nearColour (off.getPixelAt (110, 12), palette::white, 60));
}

TEST_F (CustomLookAndFeelTest, FlatButtonDrawsNoBackgroundButStillItsText)
{
    const auto renderButton = [this] (const juce::String& text, bool flat)
    {
        juce::TextButton button (text);
        button.setLookAndFeel (&*lookAndFeel);
        button.getProperties().set (property::flat, flat);
        button.setBounds (0, 0, 100, 28);
        auto image = test::render (button, background());
        button.setLookAndFeel (nullptr);
        return image;
    };

    // With no text and the flat style, a tolerance of 0 requires every pixel to be exactly the
    // background.
    EXPECT_EQ (test::countPixelsUnlike (renderButton ({}, true), background(), 0), 0);
    // Without the flat property the button paints a body, so more than 100 pixels differ from the
    // background.
    EXPECT_GT (test::countPixelsUnlike (renderButton ({}, false), background(), 0), 100);
    // Flat with a label: more than 20 pixels differ by over 20, so the text is still drawn.
    EXPECT_GT (test::countPixelsUnlike (renderButton ("Save", true), background(), 20), 20);
}

TEST_F (CustomLookAndFeelTest, DisabledComboBoxDrawsItsArrowInTheInactiveColour)
{
    // Skin 3's light field makes every colour of the arrow stand out from the background.
    for (int skin = 0; skin < numSkins; ++skin)
    {
        // Each skin changes the palette, so background() and the inactive colour are read again
        // inside the loop.
        applySkin (skin);

        const auto renderBox = [this] (bool enabled)
        {
            juce::ComboBox box;
            box.setLookAndFeel (&*lookAndFeel);
            setAccent (box, testAccent);
            box.setEnabled (enabled);
            box.setBounds (0, 0, 140, 26);
            auto image = test::render (box, background());
            box.setLookAndFeel (nullptr);
            return image;
        };

        // The arrow lies in x 126..134 (width 139: 139 - 13 .. 139 - 6).
        const juce::Rectangle<int> arrowArea (124, 6, 13, 14);
        // Only a 13 x 14 window around the arrow is examined, so the field and the border
        // elsewhere do not count.
        const auto disabled = renderBox (false).getClippedImage (arrowArea);
        const auto enabled = renderBox (true).getClippedImage (arrowArea);
        // The field colour is sampled left of the arrow at mid height on the disabled box; it is
        // the base that each arrow pixel's blend is measured from.
        const auto field = renderBox (false).getPixelAt (100, 13);
        const auto inactive = palette::colour (palette::inactive);

        EXPECT_EQ (test::countPixels (disabled, isAccentRed), 0) << skin;
        EXPECT_GT (test::countPixels (enabled, isAccentRed), 5) << skin;

        // Every arrow pixel is a blend of the field and the inactive colour.
        int arrowPixels = 0;

        for (int y = 0; y < disabled.getHeight(); ++y)
        {
            for (int x = 0; x < disabled.getWidth(); ++x)
            {
                const auto pixel = disabled.getPixelAt (x, y);

                // Pixels within 3 of the field are plain background and are skipped.
                if (test::nearColour (pixel, field, 3))
                    continue;

                ++arrowPixels;
                // Index 0, 1 and 2 select red, green and blue.
                const auto channel = [] (juce::Colour c, int i) { return i == 0 ? c.getRed() : i == 1 ? c.getGreen() : c.getBlue(); };
                // The channel where the inactive colour and the field differ most gives the
                // largest divisor below, so the blend amount is measured most precisely; if red
                // differs by 10 and green by 80, green is used.
                auto widest = 0;

                for (int i = 1; i < 3; ++i)
                    if (std::abs (channel (inactive, i) - channel (field, i)) > std::abs (channel (inactive, widest) - channel (field, widest)))
                        widest = i;

                // The amount is how far the pixel has moved from the field toward the inactive
                // colour: a green channel 40 of the 80 away gives 0.5.
                const auto amount = float (channel (pixel, widest) - channel (field, widest))
                                  / float (channel (inactive, widest) - channel (field, widest));

                // Every channel must sit on the straight mix of the field and the inactive colour
                // at that amount, within 4, so no accent or other colour has been blended in.
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR (channel (pixel, i), channel (field, i) + amount * float (channel (inactive, i) - channel (field, i)), 4.0f)
                        << "skin " << skin << " pixel " << x << "," << y;
            }
        }

        // More than 8 non-field pixels shows that an arrow was actually drawn and checked, not
        // just an empty field.
        EXPECT_GT (arrowPixels, 8) << skin;
    }
}

TEST_F (CustomLookAndFeelTest, TooltipBoundsFollowTheTextWidth)
{
    // Texts measuring exactly the wanted width in the tooltip font.
    const auto textOfWidth = [] (int wanted)
    {
        // 12.5 regular is taken to match the tooltip font, so the widths found here are the widths
        // the tooltip measures.
        const auto font = makeInterfaceFont (12.5f, false);

        // "mo " repeats add width in coarse steps and "i" repeats in fine ones; the search stops
        // at the first mix whose rounded-up width equals the wanted width.
        for (int wide = 0; wide < 120; ++wide)
        {
            for (int narrow = 0; narrow < 40; ++narrow)
            {
                const auto text = juce::String::repeatedString ("mo ", wide) + juce::String::repeatedString ("i", narrow);

                if ((int) std::ceil (font.getStringWidthFloat (text)) == wanted)
                    return text;
            }
        }

        // ADD_FAILURE records a failure without stopping, and the empty string lets the remaining
        // checks run.
        ADD_FAILURE() << "no text of width " << wanted;
        return juce::String();
    };

    const juce::Rectangle<int> screen (0, 0, 1920, 1080);

    const auto short300 = lookAndFeel->getTooltipBounds (textOfWidth (300), { 100, 100 }, screen);
    // Text 300 wide gives a box 318 wide, that is 18 of padding, and 26 high; it is placed 24
    // right of and 6 below the mouse at (100, 100).
    EXPECT_EQ (short300, juce::Rectangle<int> (124, 106, 318, 26));

    const auto long400 = lookAndFeel->getTooltipBounds (textOfWidth (400), { 1800, 1000 }, screen);
    // Text 400 wide is capped at a width of 360 and wraps to 42 high; near the bottom right corner
    // the box moves left of the mouse by its width plus 12 and above it by its height plus 6.
    EXPECT_EQ (long400, juce::Rectangle<int> (1800 - 360 - 12, 1000 - 42 - 6, 360, 42));

    // Kept inside the parent area.
    const juce::Rectangle<int> small (0, 0, 400, 300);
    // At (150, 10) in a 400 x 300 parent, x is pushed to 40 = 400 - 360 so the box ends at the
    // parent's right edge; y stays at 10 + 6 = 16.
    EXPECT_EQ (lookAndFeel->getTooltipBounds (textOfWidth (400), { 150, 10 }, small), juce::Rectangle<int> (40, 16, 360, 42));
    // At (390, 295) the box goes above and to the left: x = 390 - 318 - 12 = 60, y = 295 - 26 - 6
    // = 263.
    EXPECT_EQ (lookAndFeel->getTooltipBounds (textOfWidth (300), { 390, 295 }, small), juce::Rectangle<int> (60, 263, 318, 26));
}

TEST_F (CustomLookAndFeelTest, LongTooltipGrowsToShowEveryWord)
{
    const juce::String text ("The last 20 seconds. The middle line is the target. Green is gain added, amber is gain "
                             "taken away, the thin line is the vocal before the rider and the blue strip shows when a "
                             "vocal was heard.");
    const auto width = makeInterfaceFont (12.5f, false).getStringWidthFloat (text);
    // Over 700 wide, the text needs at least two lines at the 360 cap, so wrapping is really
    // exercised.
    ASSERT_GT (width, 700.0f);

    const auto bounds = lookAndFeel->getTooltipBounds (text, { 100, 100 }, { 0, 0, 1920, 1080 });
    EXPECT_EQ (bounds.getWidth(), 360);
    // Lines are 16 high plus 10 of padding, so three lines give 58 and four give 74.
    EXPECT_GE (bounds.getHeight(), 16 * 3 + 10);
    EXPECT_LE (bounds.getHeight(), 16 * 4 + 10);

    // Drawn in that box, every line band holds text and the words never run past the frame.
    juce::Image image (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);
    {
        // Scoped so the Graphics context is finished before the image's pixels are read.
        juce::Graphics g (image);
        lookAndFeel->drawTooltip (g, text, bounds.getWidth(), bounds.getHeight());
    }

    const auto surface = palette::colour (palette::surface);
    // For a height of 58: (58 - 10) / 16 = 3 lines.
    const auto lines = (bounds.getHeight() - 10) / 16;
    // The text block of lines × 12.5 is centred vertically: (58 - 37.5) / 2 = 10.25 for three
    // lines.
    const auto lineTop = (bounds.getHeight() - lines * 12.5f) / 2.0f;

    for (int line = 0; line < lines; ++line)
    {
        // An 8-row band from 2 pixels below each line's top, inset 8 on each side; the second line
        // of that example starts at round(22.75) + 2 = 25.
        const auto band = image.getClippedImage ({ 8, juce::roundToInt (lineTop + line * 12.5f) + 2, bounds.getWidth() - 16, 8 });
        EXPECT_GT (test::countPixelsUnlike (band, surface, 40), 20) << "line " << line;
    }

    // Text colour stays inside the text area: nothing in the right margin's inner columns.
    const auto margin = image.getClippedImage ({ bounds.getWidth() - 7, 3, 5, bounds.getHeight() - 6 });
    // The strip covers columns width - 7 to width - 3, inside the frame, and must hold no
    // text-coloured pixel.
    EXPECT_EQ (test::countPixelsUnlike (margin, surface, 40), 0);
}

TEST_F (CustomLookAndFeelTest, OpeningAppliesTheStoredSkinAndLanguage)
{
    {
        // Held only inside this block, so the stored skin and language are saved when the holder
        // lets go, before the look and feel below reads them.
        const auto settings = UiSettings::getShared();
        settings->setSkin (9);
        settings->setLanguage ("es");
    }

    // Captured before construction, so the count below covers only the two look-and-feel
    // constructions in this test.
    const auto generation = getSkinGeneration();
    CustomLookAndFeel opened;

    // The stored 9 is beyond the last skin and is read as 3.
    EXPECT_EQ (getSkinIndex(), 3);
    EXPECT_EQ (getCurrentLanguageCode(), "es");
    // These values are skin 3's background, its selection colour at alpha 0x73, and its inactive
    // colour from the skin table, so the stored skin reaches the framework colour ids.
    EXPECT_EQ (opened.findColour (juce::ResizableWindow::backgroundColourId), juce::Colour (0xFFDFE6F8));
    EXPECT_EQ (opened.findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (0x737876F0));
    EXPECT_EQ (opened.findColour (juce::ScrollBar::thumbColourId), juce::Colour (0xFF8C93B6));

    // Opening another editor applies the skin again, so the first one rebuilds once.
    CustomLookAndFeel second;
    // Each construction applies the skin once, so the two made here move the generation by 2.
    EXPECT_EQ (getSkinGeneration(), generation + 2);
}

TEST_F (CustomLookAndFeelTest, FontsFollowTheWidgetHeights)
{
    juce::TextButton button;
    juce::ComboBox box;
    juce::Label label;
    box.setSize (140, 30);
    label.setSize (100, 40);

    // The text button font grows with the height passed in: 20 gives 11 and 40 gives 15.
    EXPECT_FLOAT_EQ (lookAndFeel->getTextButtonFont (button, 20).getHeight(), 11.0f);
    EXPECT_FLOAT_EQ (lookAndFeel->getTextButtonFont (button, 40).getHeight(), 15.0f);
    // The fonts for the 30-high combo box and the 40-high label come from these sizes.
    EXPECT_FLOAT_EQ (lookAndFeel->getComboBoxFont (box).getHeight(), 12.0f);
    EXPECT_FLOAT_EQ (lookAndFeel->getLabelFont (label).getHeight(), 13.0f);
    EXPECT_FLOAT_EQ (lookAndFeel->getPopupMenuFont().getHeight(), 13.0f);
    EXPECT_EQ (lookAndFeel->getDefaultScrollbarWidth(), 8);

    juce::Label text;
    lookAndFeel->positionComboBoxText (box, text);
    // The text sits 6 in from the left and is 118 wide, leaving 140 - 6 - 118 = 16 for the arrow,
    // at full height.
    EXPECT_EQ (text.getBounds(), juce::Rectangle<int> (6, 0, 118, 30));
    EXPECT_EQ (text.getJustificationType(), juce::Justification::centredLeft);
}
} // namespace
} // namespace kestrovan
