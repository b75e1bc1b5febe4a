// A sample panel of framework widgets rendered in each skin, saved as PNG under the build
// folder's artefacts for a person to look at.
#include "editor/look/ComponentProperties.h"
#include "editor/look/CustomLookAndFeel.h"
#include "editor/look/InterfaceFonts.h"
#include "editor/look/Skins.h"

#include "support/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

namespace kestrovan
{
namespace
{
// Every control the look and feel draws, in its usual states.
class SamplePanel : public juce::Component
{
public:
    // The look and feel is held by reference and must outlive the panel; the destructor detaches
    // it.
    explicit SamplePanel (CustomLookAndFeel& lf) : lookAndFeel (lf)
    {
        // Set on the panel only; the child widgets find it through their parent because none has
        // its own.
        setLookAndFeel (&lookAndFeel);

        for (auto* b : { &save, &flat, &disabledButton })
            addAndMakeVisible (b);

        // Only the middle button gets the flat style, so the picture shows it next to a normal and
        // a disabled one.
        flat.getProperties().set (property::flat, true);
        disabledButton.setEnabled (false);

        for (auto* t : { &breathOff, &breathOn, &musicSwitchOff, &musicSwitchOn, &disabledToggle })
            addAndMakeVisible (t);

        breathOn.setToggleState (true, juce::dontSendNotification);
        musicSwitchOn.setToggleState (true, juce::dontSendNotification);
        // Only the two music toggles use the switch style; the others draw as captioned toggles.
        musicSwitchOff.getProperties().set (property::switchStyle, true);
        musicSwitchOn.getProperties().set (property::switchStyle, true);
        setAccent (musicSwitchOn, palette::colour (palette::accentMusic));
        disabledToggle.setEnabled (false);

        // Item ids start at 1, so id 4 selects "Adaptive".
        speed.addItemList ({ "Slow", "Medium", "Fast", "Adaptive" }, 1);
        speed.setSelectedId (4, juce::dontSendNotification);
        disabledSpeed.addItemList ({ "Slow", "Medium" }, 1);
        disabledSpeed.setSelectedId (1, juce::dontSendNotification);
        disabledSpeed.setEnabled (false);
        addAndMakeVisible (speed);
        addAndMakeVisible (disabledSpeed);

        // Every knob shares the rotary style, no text box and the -1..1 range the look and feel
        // draws.
        for (auto* k : { &target, &offset, &rider, &disabledKnob })
        {
            k->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            k->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            k->setRange (-1.0, 1.0);
            addAndMakeVisible (k);
        }

        target.setValue (0.3, juce::dontSendNotification);
        // Bipolar at a negative value, so the arc runs from the middle toward the minimum end.
        offset.getProperties().set (property::bipolar, true);
        offset.setValue (-0.45, juce::dontSendNotification);
        rider.setValue (0.8, juce::dontSendNotification);
        // This knob gets its own accent, so a second arc colour appears in the picture.
        setAccent (rider, palette::colour (palette::accentRider));
        disabledKnob.setValue (0.1, juce::dontSendNotification);
        disabledKnob.setEnabled (false);

        scrollBar.setRangeLimits (0.0, 100.0);
        // The thumb covers 20 to 35 of the 0 to 100 range.
        scrollBar.setCurrentRange (20.0, 35.0);
        addAndMakeVisible (scrollBar);

        // The UTF-8 bytes are decoded through CharPointer_UTF8, so the label shows the non-ASCII
        // text next to the Latin words.
        caption.setText (juce::String (juce::CharPointer_UTF8 ("\xd0\xa6\xd0\x95\xd0\x9b\xd0\xac / Objetivo / Target")),
                         juce::dontSendNotification);
        addAndMakeVisible (caption);

        // setSize calls resized(), which places every child inside the 660 x 380 area.
        setSize (660, 380);
    }

    // Detaching here keeps the panel from pointing at the look and feel after it is gone.
    ~SamplePanel() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override
    {
        // The skin's background fills the panel, which is what the corner pixel check in the test
        // reads.
        g.fillAll (palette::colour (palette::background));

        // A popup menu and two tooltips, drawn through the look and feel as their windows would.
        drawAt (g, { 420, 20, 220, 110 }, [this] (juce::Graphics& pg, int w, int h)
        {
            lookAndFeel.drawPopupMenuBackground (pg, w, h);
            const juce::String items[] = { "Save Preset", "Save Preset As...", "Rescan User Presets" };

            // The arguments are: not a separator, active, highlighted for the second item, ticked
            // for the first, and no submenu.
            for (int i = 0; i < 3; ++i)
                lookAndFeel.drawPopupMenuItem (pg, { 2, 6 + i * 30, w - 4, 28 }, false, true, i == 1, i == 0, false,
                                               items[i], {}, nullptr, nullptr);
        });

        const juce::String shortTip ("Previous preset");
        const juce::String longTip ("The last 20 seconds. The middle line is the target. Green is gain added, amber "
                                    "is gain taken away, the thin line is the vocal before the rider and the blue "
                                    "strip shows when a vocal was heard.");

        for (const auto& [tip, top] : { std::pair { shortTip, 150 }, std::pair { longTip, 190 } })
        {
            // Measured at the origin on a 2000 x 2000 screen so only the size is used;
            // withPosition then places the box at x 290 and the row's top.
            const auto bounds = lookAndFeel.getTooltipBounds (tip, { 0, 0 }, { 0, 0, 2000, 2000 });
            drawAt (g, bounds.withPosition (290, top), [&] (juce::Graphics& tg, int w, int h)
                    { lookAndFeel.drawTooltip (tg, tip, w, h); });
        }
    }

    void resized() override
    {
        save.setBounds (20, 20, 110, 30);
        flat.setBounds (140, 20, 110, 30);
        disabledButton.setBounds (260, 20, 110, 30);
        breathOff.setBounds (20, 70, 110, 26);
        breathOn.setBounds (140, 70, 110, 26);
        disabledToggle.setBounds (260, 70, 110, 26);
        musicSwitchOff.setBounds (20, 110, 44, 24);
        musicSwitchOn.setBounds (80, 110, 44, 24);
        speed.setBounds (140, 110, 120, 26);
        disabledSpeed.setBounds (140, 146, 120, 26);
        caption.setBounds (20, 146, 110, 20);
        target.setBounds (20, 200, 80, 80);
        offset.setBounds (100, 200, 80, 80);
        rider.setBounds (180, 200, 80, 80);
        disabledKnob.setBounds (20, 290, 60, 60);
        // The vertical scroll bar stands in the panel's right margin, 8 wide to match the
        // scrollbar width the look and feel reports.
        scrollBar.setBounds (640, 270, 8, 100);
    }

private:
    // The saved state is restored when the scope ends, so each draw's origin and clip do not leak
    // into later painting.
    template <typename Draw>
    static void drawAt (juce::Graphics& g, juce::Rectangle<int> area, Draw draw)
    {
        juce::Graphics::ScopedSaveState state (g);
        // Moving the origin lets the draw callback paint from (0, 0) to (w, h), as a popup or
        // tooltip window's own paint would.
        g.setOrigin (area.getPosition());
        g.reduceClipRegion (area.withZeroOrigin());
        draw (g, area.getWidth(), area.getHeight());
    }

    CustomLookAndFeel& lookAndFeel;
    juce::TextButton save { "Save" }, flat { "Flat" }, disabledButton { "Disabled" };
    juce::ToggleButton breathOff { "Breath" }, breathOn { "Sibilance" }, musicSwitchOff { "Music" },
        musicSwitchOn { "Music" }, disabledToggle { "Disabled" };
    juce::ComboBox speed, disabledSpeed;
    juce::Slider target, offset, rider, disabledKnob;
    // true makes the scroll bar vertical.
    juce::ScrollBar scrollBar { true };
    juce::Label caption;
};

TEST (LookAndFeelScreenshots, SamplePanelInEverySkin)
{
    // The settings file is deleted so the skin set below is the only stored value.
    UiSettings::getSettingsFile().deleteFile();
    const auto folder = test::getArtefactsFolder();

    for (int skin = 0; skin < numSkins; ++skin)
    {
        // The shared settings are held only for this statement; letting go saves the skin, and the
        // look and feel built next reads it.
        UiSettings::getShared()->setSkin (skin);
        CustomLookAndFeel lookAndFeel;
        // Stops the test if the look and feel did not apply the stored skin, since the pictures
        // would be wrong.
        ASSERT_EQ (getSkinIndex(), skin);

        SamplePanel panel (lookAndFeel);
        // At scale 2 the image is 1320 x 760; the pixel (2, 2) is still inside the background
        // corner.
        const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, 2.0f);

        // Skin colours reach the picture: the background corner and a knob body.
        EXPECT_TRUE (test::nearColour (image.getPixelAt (2, 2), palette::colour (palette::background), 2)) << skin;
        // More than 20000 pixels away from the background show that the widgets were drawn into
        // the picture.
        EXPECT_GT (test::countPixelsUnlike (image, palette::colour (palette::background), 10), 20000) << skin;

        const auto file = folder.getChildFile ("look-and-feel-skin" + juce::String (skin) + ".png");
        // The old file is deleted first because FileOutputStream appends to an existing file
        // instead of replacing it.
        file.deleteFile();
        juce::FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk()) << file.getFullPathName();
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    }

    // The settings file and skin 0 are restored for any test that runs later.
    UiSettings::getSettingsFile().deleteFile();
    applySkin (0);
}
} // namespace
} // namespace kestrovan
