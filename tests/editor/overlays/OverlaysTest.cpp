// The About card and the user guide over the editor's canvas: their geometry, the ways they
// close (real mouse and X key events in a window) and the guide of each language.
#include "editor/overlays/AboutOverlay.h"
#include "editor/overlays/HelpOverlay.h"
#include "editor/text/Translations.h"

#include "../shell/EditorWindowRig.h"
#include "support/editor/ControlTestSupport.h"
#include "support/editor/DeviceDriver.h"
#include "support/editor/EditorTestSupport.h"

#include <X11/keysym.h>

namespace kestrovan
{
namespace
{
std::vector<juce::Rectangle<int>> childBounds (const juce::Component& overlay)
{
    std::vector<juce::Rectangle<int>> bounds;

    for (const auto* child : overlay.getChildren())
        bounds.push_back (child->getBounds());

    return bounds;
}

TEST (Overlays, CardsAndTheirChildrenSitWhereTheCanvasPutsThem)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> aboutCard, helpCard;
        std::vector<juce::Rectangle<int>> aboutChildren; // website, support, close
        std::vector<juce::Rectangle<int>> helpChildren;  // text, close
    };

    const std::vector<Case> cases {
        { 1440, 900, { 480, 268, 480, 364 }, { 270, 70, 900, 760 },
          { { 608, 463, 320, 26 }, { 608, 489, 320, 26 }, { 914, 282, 30, 30 } },
          { { 294, 124, 852, 688 }, { 1114, 82, 30, 30 } } },
        { 800, 600, { 160, 118, 480, 364 }, { 30, 30, 740, 540 },
          { { 288, 313, 320, 26 }, { 288, 339, 320, 26 }, { 594, 132, 30, 30 } },
          { { 54, 84, 692, 468 }, { 714, 42, 30, 30 } } },
        // Smaller than any card: the guide's card has no height, and nothing in it a negative size.
        { 70, 50, { -205, -157, 480, 364 }, { 30, 30, 10, -10 },
          { { -77, 38, 320, 26 }, { -77, 64, 320, 26 }, { 229, -143, 30, 30 } },
          { { 54, 30, 0, 0 }, { 39, 15, 30, 30 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        AboutOverlay about;
        HelpOverlay help;
        about.setSize (c.width, c.height);
        help.setSize (c.width, c.height);

        EXPECT_EQ (about.getCardBounds(), c.aboutCard);
        EXPECT_EQ (help.getCardBounds(), c.helpCard);
        EXPECT_EQ (childBounds (about), c.aboutChildren);
        EXPECT_EQ (childBounds (help), c.helpChildren);
    }
}

TEST (Overlays, TheGuideSplitsIntoTitleAndTextWhateverItsLineEnds)
{
    const std::vector<std::tuple<const char*, const char*, const char*>> cases {
        { "Guide\nFirst line\nSecond", "Guide", "First line\nSecond" },
        { "Guide\r\n\r\n  First line\r\nSecond\r\n", "Guide", "First line\nSecond\n" },
        { "Only a title", "Only a title", "" },
        { "", "", "" },
        { "\nText without a title", "", "Text without a title" },
    };

    for (const auto& [guide, title, text] : cases)
    {
        const auto split = HelpOverlay::splitGuide (guide);
        EXPECT_EQ (split.title, title) << guide;
        EXPECT_EQ (split.text, text) << guide;
    }
}

class OverlaysInEditor : public test::EditorWindowRig
{
protected:
    OverlaysInEditor() : EditorWindowRig (false) {}

    AboutOverlay& about() { return *test::findChild<AboutOverlay> (editor->getCanvas()); }
    HelpOverlay& help() { return *test::findChild<HelpOverlay> (editor->getCanvas()); }
};

TEST_F (OverlaysInEditor, TheGuideOfTheCurrentLanguageOpensAtItsTop)
{
    for (const auto* code : { "en", "ru", "es" })
    {
        SCOPED_TRACE (code);
        setCurrentLanguage (code);
        editor->tick(); // the language change rebuilds the interface, overlays included
        ASSERT_FALSE (help().isVisible());

        help().show();
        const auto guide = HelpOverlay::splitGuide (getUserGuideText());
        ASSERT_TRUE (guide.text.isNotEmpty());
        EXPECT_EQ (help().getTitle(), guide.title);
        EXPECT_EQ (help().getTextView().getText(), guide.text);
        EXPECT_EQ (help().getTextView().getCaretPosition(), 0);
        EXPECT_TRUE (help().getTextView().isReadOnly());
        EXPECT_TRUE (help().isVisible());
        EXPECT_TRUE (help().hasKeyboardFocus (true));
    }

    const std::vector<std::pair<const char*, const char*>> titles { { "en", "KESTROVAN guide" },
                                                                    { "ru", "\xd0\xa0\xd1\x83\xd0\xba\xd0\xbe\xd0\xb2\xd0\xbe\xd0\xb4\xd1\x81\xd1\x82\xd0\xb2\xd0\xbe KESTROVAN" },
                                                                    { "es", "Gu\xc3\xad" "a de KESTROVAN" } };
    for (const auto& [code, title] : titles)
    {
        setCurrentLanguage (code);
        EXPECT_EQ (HelpOverlay::splitGuide (getUserGuideText()).title, test::utf8 (title)) << code;
    }
}

// Chosen in the settings menu with the real pointer, the About card takes the keyboard focus as
// it does when chosen with the keys: a real Escape closes it. The click goes through the X server
// to the menu's own window, which the server then gives the focus.
TEST_F (OverlaysInEditor, TheAboutCardChosenWithAClickInTheSettingsMenuClosesWithEscape)
{
    test::DeviceDriver devices;
    ASSERT_TRUE (devices.isOpen()) << "needs an X display with the test extension";

    auto* menu = clickSettingsButton();
    ASSERT_NE (menu, nullptr);

    juce::Component* item = nullptr;

    for (const auto& entry : test::readMenu (*menu))
        if (entry.text == tr ("About KESTROVAN"))
            item = entry.component;

    ASSERT_NE (item, nullptr);

    // The menu takes a release as a choice only once the pointer has been over it and it has been
    // open for a quarter of a second.
    const auto itemCentre = item->getScreenBounds().getCentre();
    ASSERT_TRUE (juce::Desktop::getInstance().getDisplays().getTotalBounds (true).contains (itemCentre));
    devices.moveTo (itemCentre);
    test::pumpMessages (400);
    devices.click (itemCentre);
    ASSERT_TRUE (test::runMessagesUntil ([this] { return about().isVisible() && test::findTopMenuWindow() == nullptr; }, 10000));

    // The server reports the focus changes that the click and the menu's closing made before the
    // key.
    devices.pressKey (XK_Escape);
    devices.releaseKey (XK_Escape);
    EXPECT_TRUE (test::runMessagesUntil ([this] { return ! about().isVisible(); }, 5000));
}

class OverlayClosing : public OverlaysInEditor, public ::testing::WithParamInterface<bool>
{
protected:
    bool isHelp() const { return GetParam(); }
    CardOverlay& overlay() { return isHelp() ? static_cast<CardOverlay&> (help()) : about(); }

    void open()
    {
        if (isHelp())
            help().show();
        else
            about().show();
    }

    // The overlay covers the canvas: its coordinates are the canvas's.
    void pressAt (const std::function<juce::Point<float> (juce::Rectangle<float>)>& where)
    {
        clickCanvas (where (overlay().getCardBounds().toFloat()));
    }

    template <typename Child>
    void clickChild()
    {
        for (auto* child : overlay().getChildren())
            if (dynamic_cast<Child*> (child) != nullptr)
                clickCanvas (child->getBounds().getCentre().toFloat());
    }
};

TEST_P (OverlayClosing, ClosesWithItsButtonAPlainEscapeOrAPressOutsideTheCard)
{
    ASSERT_TRUE (keys->isOpen()) << "needs an X display";
    using test::KeyDriver;
    using Card = juce::Rectangle<float>;

    struct Case
    {
        const char* what;
        std::function<void()> act;
        bool closes;
    };

    std::vector<Case> cases {
        { "close button", [this] { clickChild<IconButton>(); }, true },
        { "Escape", [this] { keys->type (XK_Escape); }, true },
        { "Shift+Escape", [this] { keys->type (XK_Escape, KeyDriver::shift); }, false },
        { "Ctrl+Escape", [this] { keys->type (XK_Escape, KeyDriver::ctrl); }, false },
        { "Alt+Escape", [this] { keys->type (XK_Escape, KeyDriver::alt); }, false },
        { "a key that is not Escape", [this] { keys->type (XK_q); }, false },
        { "press inside the card", [this] { pressAt ([] (Card c) { return c.getPosition() + juce::Point<float> (4.0f, 4.0f); }); }, false },
        { "press just left of the card", [this] { pressAt ([] (Card c) { return juce::Point<float> (c.getX() - 1.0f, c.getCentreY()); }); }, true },
        { "press just above the card", [this] { pressAt ([] (Card c) { return juce::Point<float> (c.getCentreX(), c.getY() - 1.0f); }); }, true },
        { "press on the right edge line", [this] { pressAt ([] (Card c) { return juce::Point<float> (c.getRight(), c.getCentreY()); }); }, true },
        { "press on the bottom edge line", [this] { pressAt ([] (Card c) { return juce::Point<float> (c.getCentreX(), c.getBottom()); }); }, true },
    };

    if (isHelp())
    {
        cases.push_back ({ "Shift+Escape in the text", [this] {
                               clickChild<juce::TextEditor>();
                               keys->type (XK_Escape, KeyDriver::shift);
                           }, false });
        cases.push_back ({ "Escape in the text", [this] {
                               clickChild<juce::TextEditor>();
                               ASSERT_TRUE (help().getTextView().hasKeyboardFocus (false));
                               keys->type (XK_Escape);
                           }, true });
    }

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        open();
        ASSERT_TRUE (overlay().isVisible());
        c.act();
        EXPECT_EQ (overlay().isVisible(), ! c.closes);

        // The focus the card had goes back to the canvas, not to a control of its choosing.
        if (c.closes)
            EXPECT_EQ (focusedControl(), "");

        overlay().setVisible (false);
    }
}

INSTANTIATE_TEST_SUITE_P (Overlays, OverlayClosing, ::testing::Values (false, true),
                          [] (const auto& info) { return std::string (info.param ? "Help" : "About"); });
} // namespace
} // namespace kestrovan
