// The interface sizes of the settings menu against the screen the tests run on (the suite's
// 1920 x 1080, and 1280 x 800 on a server of its own, tests/CMakeLists.txt): chosen in the real
// menu, no size makes the window larger than the work area of its display, and the settings
// button stays on it, so any size can be chosen back.
#include "editor/text/Translations.h"

#include "EditorWindowRig.h"

namespace kestrovan
{
namespace
{
juce::Rectangle<int> workAreaOf (const juce::Component& window)
{
    return juce::Desktop::getInstance().getDisplays().getDisplayForRect (window.getScreenBounds())->userArea;
}

// The ticked entries of the menu's sizes, joined by " | ".
juce::String tickedSizes (const juce::PopupMenu& menu)
{
    juce::StringArray ticked;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().subMenu != nullptr && it.getItem().text == tr ("Interface Size"))
            for (juce::PopupMenu::MenuItemIterator size (*it.getItem().subMenu); size.next();)
                if (size.getItem().isTicked)
                    ticked.add (size.getItem().text);

    return ticked.joinIntoString (" | ");
}

class InterfaceSizeOnScreen : public test::EditorWindowRig
{
protected:
    InterfaceSizeOnScreen() : EditorWindowRig (true)
    {
        // Where the framework opens the standalone window: centred on the main display's work
        // area, whether it fits there or not.
        window->setCentrePosition (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.getCentre());
    }
};

TEST_F (InterfaceSizeOnScreen, NoSizeTakesTheWindowOrItsSettingsButtonOffTheScreen)
{
    const auto area = workAreaOf (*window);
    // Title bar and borders around the editor.
    const int frameWidth = window->getWidth() - editor->getWidth(), frameHeight = window->getHeight() - editor->getHeight();
    const auto fits = [&] (int width, int height) {
        return width + frameWidth <= area.getWidth() && height + frameHeight <= area.getHeight();
    };

    // Every size in menu order, then back to the one the editor opens with.
    for (const juce::String item : { "75 %", "90 %", "100 %", "125 %", "150 %", "90 %" })
    {
        SCOPED_TRACE (item + " on " + area.toString());
        const float size = item.getFloatValue() / 100.0f;
        const int width = juce::roundToInt (1440.0f * size), height = juce::roundToInt (900.0f * size);
        const auto before = window->getScreenBounds();

        chooseInSettingsMenu ({ tr ("Interface Size"), item });

        const auto bounds = window->getScreenBounds();
        EXPECT_TRUE (area.contains (bounds)) << bounds.toString();
        EXPECT_TRUE (area.contains (findSettingsButton()->getScreenBounds()));

        // A window that fits where it is stays there.
        if (area.contains (bounds.withPosition (before.getPosition())))
            EXPECT_EQ (bounds.getPosition(), before.getPosition());

        const auto ticked = tickedSizes (editor->createSettingsMenu());

        if (fits (width, height))
        {
            EXPECT_EQ (editor->getWidth(), width);
            EXPECT_EQ (editor->getHeight(), height);
            EXPECT_EQ (ticked, item);
        }
        else
        {
            // The largest size that fits, at 1.6 to 1: one step of 8 by 5 more would not.
            EXPECT_EQ (editor->getWidth() * 5, editor->getHeight() * 8);
            EXPECT_TRUE (fits (editor->getWidth(), editor->getHeight()));
            EXPECT_FALSE (fits (editor->getWidth() + 8, editor->getHeight() + 5));
            const auto inEffect = juce::String (juce::roundToInt ((float) editor->getWidth() * 100.0f / 1440.0f)) + " %";
            EXPECT_EQ (ticked, item + " (" + inEffect + ")");
        }
    }
}

class InterfaceSizeInHost : public test::EditorWindowRig
{
protected:
    InterfaceSizeInHost() : EditorWindowRig (false)
    {
        window->setTopLeftPosition (workAreaOf (*window).getPosition() + juce::Point<int> (40, 40));
    }
};

// The host's window holds the editor and nothing the editor can see around it: the editor asks
// for no more than the work area, and the host decides where its window goes.
TEST_F (InterfaceSizeInHost, TheEditorAsksForNoMoreThanTheWorkAreaAndTheWindowStaysWhereTheHostPutIt)
{
    const auto area = workAreaOf (*window);
    const auto position = window->getScreenPosition();

    chooseInSettingsMenu ({ tr ("Interface Size"), "150 %" });

    EXPECT_LE (editor->getWidth(), area.getWidth());
    EXPECT_LE (editor->getHeight(), area.getHeight());
    EXPECT_FALSE (editor->getWidth() + 8 <= area.getWidth() && editor->getHeight() + 5 <= area.getHeight());
    EXPECT_EQ (editor->getWidth() * 5, editor->getHeight() * 8);
    EXPECT_EQ (window->getScreenPosition(), position);
}
} // namespace
} // namespace kestrovan
