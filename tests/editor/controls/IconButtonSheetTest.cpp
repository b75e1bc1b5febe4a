// Every icon, the button states, the logo and the LEDs rendered in each skin and saved as PNG
// under the build folder's artefacts for a person to look at.
#include "editor/controls/ActivityLed.h"
#include "editor/controls/IconButton.h"
#include "editor/controls/Logo.h"
#include "editor/look/Skins.h"

#include "support/editor/ArtefactImage.h"
#include "support/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kestrovan
{
namespace
{
// Lays every widget out at fixed places on one component, owns them in a vector and paints the
// background under them, so one snapshot shows the whole set.
class WidgetSheet : public juce::Component
{
public:
    WidgetSheet()
    {
        // Two rows on a 40-pixel pitch: 34-pixel buttons with the panel, then 24-pixel buttons
        // with the last argument true, which the state tests show draws no panel.
        for (int icon = 0; icon < IconButton::numIcons; ++icon)
        {
            add (std::make_unique<IconButton> (icon, "Icon", false), { 10 + icon * 40, 10, 34, 34 });
            add (std::make_unique<IconButton> (icon, "Icon", true), { 15 + icon * 40, 54, 24, 24 });
        }

        // States, left to right: hover, pressed, active heart, active loop, disabled, disabled
        // and active, red active bypass, and a large button.
        auto& hover = addButton (IconButton::settings, 0);
        hover.setState (juce::Button::buttonOver);
        auto& down = addButton (IconButton::save, 1);
        down.setState (juce::Button::buttonDown);
        addButton (IconButton::favourite, 2).setActive (true);
        addButton (IconButton::loop, 3).setActive (true);
        addButton (IconButton::microphone, 4).setEnabled (false);
        auto& disabledActive = addButton (IconButton::record, 5);
        disabledActive.setActive (true);
        disabledActive.setEnabled (false);
        auto& bypass = addButton (IconButton::bypass, 6);
        bypass.setActiveColour (palette::alertRed);
        bypass.setActive (true);
        add (std::make_unique<IconButton> (IconButton::userGuide, "Icon", false), { 340, 94, 60, 60 });

        add (std::make_unique<Logo>(), { 440, 100, 330, 48 });

        // Levels from off to full, one LED each, with labels alternating IN and OUT.
        const float levels[] = { 0.0f, 0.3f, 0.7f, 1.0f };

        for (int i = 0; i < 4; ++i)
        {
            auto led = std::make_unique<ActivityLed> (i % 2 == 0 ? "IN" : "OUT", palette::positiveGreen);
            led->setLevel (levels[i]);
            add (std::move (led), { 790 + i * 50, 110, 44, 16 });
        }

        // Wide enough for the last LED, which ends at 790 + 3 * 50 + 44 = 984.
        setSize (1000, 170);
    }

    void paint (juce::Graphics& g) override { g.fillAll (palette::colour (palette::background)); }

private:
    // Ownership passes to widgets, so every widget lives as long as the sheet that shows it.
    void add (std::unique_ptr<juce::Component> widget, juce::Rectangle<int> bounds)
    {
        widget->setBounds (bounds);
        addAndMakeVisible (*widget);
        widgets.push_back (std::move (widget));
    }

    // The reference is taken before the move; it stays valid because moving the pointer leaves the
    // button where it is.
    IconButton& addButton (int icon, int column)
    {
        auto button = std::make_unique<IconButton> (icon, "Icon", false);
        auto& ref = *button;
        add (std::move (button), { 10 + column * 40, 104, 34, 34 });
        return ref;
    }

    std::vector<std::unique_ptr<juce::Component>> widgets;
};

TEST (IconButtonSheet, RenderedInEverySkin)
{
    for (int skin = 0; skin < numSkins; ++skin)
    {
        applySkin (skin);
        // Built after applySkin so every widget is made in that skin.
        WidgetSheet sheet;
        // Rendered at scale 2, so the clip below doubles the layout: icon i at x 10 + 40i, size
        // 34, becomes x 2(10 + 40i), y 20, side 68.
        const auto image = sheet.createComponentSnapshot (sheet.getLocalBounds(), true, 2.0f);

        // Every icon of the top row reached the picture.
        for (int icon = 0; icon < IconButton::numIcons; ++icon)
            EXPECT_GT (test::countPixelsUnlike (image.getClippedImage ({ 2 * (10 + icon * 40), 20, 68, 68 }),
                                                palette::colour (palette::background), 10),
                       40)
                << "skin " << skin << ", icon " << icon;

        test::saveArtefact (image, "icons-skin" + juce::String (skin));
    }

    // Back to skin 0 so later tests start in the default skin.
    applySkin (0);
}
} // namespace
} // namespace kestrovan
