// The editor shell: size and scaling, the cached background, the tick's dimming, status texts
// and badges, rebuilds after a skin or language change, and closing with dialogs open.
#include "editor/background/BackgroundRenderer.h"
#include "editor/bars/HeaderBar.h"
#include "editor/modules/ModuleRack.h"
#include "editor/controls/RotaryControl.h"
#include "editor/look/Skins.h"
#include "editor/text/Translations.h"
#include "editor/look/UiSettings.h"

#include "support/editor/EditorFixture.h"
#include "support/editor/EditorTestSupport.h"
#include "support/editor/UiDriver.h"

namespace kestrovan
{
namespace
{
// The shared plug-in processor is used by every TEST_F below, and each test builds its own editor
// on it. The parameterised suites make their own processors.
class EditorShell : public test::EditorTest
{
protected:
    // Returns the rack found among the canvas's children.
    ModuleRack& rackOf (const KestrovanAudioProcessorEditor& editor)
    {
        return *test::findChild<ModuleRack> (editor.getCanvas());
    }

    // Passing false gives the plug-in processor. The standalone test below relies on this
    // processor having no file player.
    std::unique_ptr<KestrovanAudioProcessor> processor = test::makeProcessor (false);
};

TEST_F (EditorShell, OpensAtNinetyPercentAndKeepsTheLimitsAndTheAspectRatio)
{
    test::TestEditor editor (*processor);

    // The default size is 0.9 times the canvas's 1440 × 900. The canvas keeps those logical bounds
    // and is shrunk by its transform.
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 1296, 810));
    EXPECT_EQ (editor.getCanvas().getBounds(), juce::Rectangle<int> (0, 0, 1440, 900));
    EXPECT_TRUE (editor.getCanvas().getTransform() == juce::AffineTransform::scale (0.9f));
    EXPECT_FLOAT_EQ (editor.getCanvas().scale, 0.9f);
    // The editor asks for one background when it opens. That image is rendered at the editor's
    // pixel size of 1296 × 810, not at the canvas size.
    EXPECT_EQ (editor.getCanvas().getNumBackgroundRequests(), 1);
    ASSERT_TRUE (editor.waitForBackground());
    EXPECT_EQ (editor.getCanvas().background.getBounds(), juce::Rectangle<int> (0, 0, 1296, 810));
    EXPECT_FLOAT_EQ (editor.getCanvas().backgroundScale, 0.9f);
    EXPECT_TRUE (editor.isResizable());

    // The limits are 2 × and 0.7 × the 1440 × 900 canvas, giving 2880 × 1800 and 1008 × 630. Both
    // keep the 1.6 aspect ratio.
    const std::vector<std::pair<juce::Rectangle<int>, juce::Rectangle<int>>> resizes {
        { { 0, 0, 5000, 3000 }, { 0, 0, 2880, 1800 } },
        { { 0, 0, 100, 100 }, { 0, 0, 1008, 630 } },
    };

    for (const auto& [asked, got] : resizes)
    {
        editor.setBoundsConstrained (asked);
        EXPECT_EQ (editor.getBounds(), got);
    }

    // 1700 × 1200 is not 1.6 wide for its height. The constrained bounds still come out at about
    // 1.6, and the canvas is scaled by the editor's width over 1440.
    editor.setBoundsConstrained ({ 0, 0, 1700, 1200 });
    EXPECT_NEAR ((double) editor.getWidth() / editor.getHeight(), 1.6, 0.01);
    EXPECT_TRUE (editor.getCanvas().getTransform() == juce::AffineTransform::scale ((float) editor.getWidth() / 1440.0f));
}

TEST_F (EditorShell, RendersTheBackgroundOnceOnTheTenthTickAfterAResize)
{
    test::TestEditor editor (*processor);
    const auto& canvas = editor.getCanvas();
    ASSERT_TRUE (editor.waitForBackground());
    // The pixel data pointer identifies the image. A different pointer later means a new render
    // replaced it.
    const auto* first = canvas.background.getPixelData();

    editor.setInterfaceScale (1.0f);
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 1440, 900));
    // Nine ticks after the resize there is still only the opening request, nothing pending and the
    // same image, so the render waits for ticks to pass.
    editor.tick (9);
    EXPECT_EQ (canvas.getNumBackgroundRequests(), 1);
    EXPECT_FALSE (canvas.isBackgroundPending());
    EXPECT_EQ (canvas.background.getPixelData(), first);

    // The tenth tick asks for the second background, at the new scale of 1.0.
    editor.tick();
    EXPECT_EQ (canvas.getNumBackgroundRequests(), 2);
    EXPECT_FLOAT_EQ (canvas.scale, 1.0f);
    ASSERT_TRUE (editor.waitForBackground());
    const auto* second = canvas.background.getPixelData();
    EXPECT_NE (second, first);
    EXPECT_FLOAT_EQ (canvas.backgroundScale, 1.0f);
    EXPECT_EQ (canvas.background.getWidth(), 1440);

    // Ticks with no size change ask for nothing more.
    editor.tick (30);
    EXPECT_EQ (canvas.getNumBackgroundRequests(), 2);
    EXPECT_EQ (canvas.background.getPixelData(), second);

    // Within 0.01 of the rendered scale nothing is rendered again.
    editor.setSize (1454, 909);
    // 1454 / 1440 is about 1.0097, which lies within 0.01 of the rendered 1.0. So even twelve
    // ticks ask for no new image.
    editor.tick (12);
    EXPECT_EQ (canvas.getNumBackgroundRequests(), 2);
    EXPECT_EQ (canvas.background.getPixelData(), second);
}

TEST_F (EditorShell, WhileTheBackgroundIsRenderedTheCanvasShowsThePreviousOneOrTheSkinsBackgroundColour)
{
    test::TestEditor editor (*processor);
    const auto& canvas = editor.getCanvas();
    // Renders the whole editor over black and reads one pixel in editor coordinates.
    const auto pixel = [&editor] (int x, int y) { return test::render (editor, juce::Colours::black).getPixelAt (x, y); };

    // The image arrives through the message loop, so nothing has arrived yet: the canvas shows
    // the skin's background colour, not what lies behind it.
    ASSERT_TRUE (canvas.isBackgroundPending());
    // Before the first image arrives, the pixel has the skin's background colour rather than the
    // black it was rendered over.
    EXPECT_EQ (pixel (2, 2), palette::colour (palette::background));

    ASSERT_TRUE (editor.waitForBackground());
    // Keeps a copy of the first image, rendered at 0.9.
    const auto previous = canvas.background;
    ASSERT_EQ (previous.getWidth(), 1296);

    // Asked for again at a new size, twice: until the newest arrives the old image is drawn,
    // stretched over the whole canvas.
    editor.setInterfaceScale (1.25f);
    // Two more requests, at 1.25 and then at 1.0, make three with the opening one.
    editor.tick (10);
    editor.setInterfaceScale (1.0f);
    editor.tick (10);
    EXPECT_EQ (canvas.getNumBackgroundRequests(), 3);
    // At scale 1.0, editor pixel (1438, 898) and the old image's pixel (1294, 808) both lie 2
    // pixels in from the bottom-right corner. Matching them within 3 per channel shows that the
    // 1296 × 810 image is stretched over the whole canvas.
    EXPECT_TRUE (test::nearColour (pixel (2, 2), previous.getPixelAt (2, 2), 3));
    EXPECT_TRUE (test::nearColour (pixel (1438, 898), previous.getPixelAt (1294, 808), 3))
        << pixel (1438, 898).toDisplayString (true) << " vs " << previous.getPixelAt (1294, 808).toDisplayString (true);

    // Only the newest request's image is taken.
    ASSERT_TRUE (editor.waitForBackground());
    // The result is scale 1.0 and width 1440, so the 1.25 image, which would be 1800 wide, was not
    // kept.
    EXPECT_FLOAT_EQ (canvas.backgroundScale, 1.0f);
    EXPECT_EQ (canvas.background.getWidth(), 1440);
}

// The test has no assertions: it passes if nothing crashes.
TEST_F (EditorShell, ClosingWhileTheBackgroundIsRenderedIsSafe)
{
    // The worker is abandoned mid-rendering, and an image already on its way finds no editor.
    for (int i = 0; i < 5; ++i)
    {
        // A large display scale and interface scale give a large image to render.
        auto editor = std::make_unique<test::TestEditor> (*processor, 3.0f);
        editor->setInterfaceScale (2.0f);
        editor->tick (10);
        // Waiting 0, 20, 40, 60 and then 80 ms before destroying the editor makes the close fall
        // at different points of the rendering.
        test::pumpMessages (i * 20);
        editor.reset();
        test::pumpMessages (50);
    }
}

// Gives the editor's width, the display scale handed to the editor, and the canvas scale expected
// from them.
struct ScaleCase
{
    int width;
    float displayScale;
    float renderedScale;
};

class RenderScale : public test::EditorTest, public ::testing::WithParamInterface<ScaleCase>
{
};

TEST_P (RenderScale, FollowsTheWidthAndTheDisplayWithinLimits)
{
    const auto& c = GetParam();
    auto processor = test::makeProcessor (false);
    test::TestEditor editor (*processor, c.displayScale);

    // The height is the width divided by 1.6, which keeps the aspect ratio.
    editor.setSize (c.width, juce::roundToInt (c.width / 1.6));
    editor.tick (10);

    EXPECT_NEAR (editor.getCanvas().scale, c.renderedScale, 1.0e-4);
    ASSERT_TRUE (editor.waitForBackground());
    // The background's width is 1440 times the rendered scale, for example 1944 at 1.35.
    EXPECT_EQ (editor.getCanvas().background.getWidth(), juce::roundToInt (1440.0f * c.renderedScale));
}

// The cases trace as follows. 1296 is 0.9 of the canvas width, and 0.9 × 1.5 gives 1.35. 2880 at
// display scale 2.0 would give 4.0 but is expected at 3.0. 1008 and 800 both give 0.7. 1800 is
// 1.25 of the width, and 1.25 × 1.25 gives 1.5625.
INSTANTIATE_TEST_SUITE_P (Editor, RenderScale,
                          ::testing::Values (ScaleCase { 1296, 1.5f, 1.35f }, ScaleCase { 2880, 2.0f, 3.0f },
                                             ScaleCase { 1008, 1.0f, 0.7f }, ScaleCase { 800, 1.0f, 0.7f },
                                             ScaleCase { 1800, 1.25f, 1.5625f }));

// Holds the values for bypass, autoMode and manualOn, with the rider text and whether it is drawn
// in alert red.
struct StatusCase
{
    float bypass, autoMode, manualOn;
    const char* text;
    bool red;
};

class Status : public test::EditorTest, public ::testing::WithParamInterface<StatusCase>
{
};

TEST_P (Status, TheRiderSectionShowsTheFirstModeThatHolds)
{
    const auto& c = GetParam();
    auto processor = test::makeProcessor (false);
    test::TestEditor editor (*processor);

    test::setParameter (*processor, "bypass", c.bypass);
    test::setParameter (*processor, "autoMode", c.autoMode);
    test::setParameter (*processor, "manualOn", c.manualOn);
    editor.tick();

    // The second section is checked by its title to be the rider's before its value is read.
    const auto& rider = editor.getCanvas().sections[1];
    ASSERT_EQ (rider.title, "Rider");
    EXPECT_EQ (rider.value, c.text);
    EXPECT_EQ (rider.valueColour, c.red ? palette::alertRed : palette::colour (palette::accentRider));

    // No section other than the rider's shows a status.
    for (const auto& other : editor.getCanvas().sections)
        if (other.title != "Rider")
            EXPECT_TRUE (other.value.isEmpty()) << other.title;
}

// Precedence follows from the cases. Bypass wins even over autoMode 1. autoMode 1 wins over
// manualOn 1 and is red. autoMode 2 reads the automation and is not red. Manual shows only with
// autoMode 0. With everything off the text is empty.
INSTANTIATE_TEST_SUITE_P (Editor, Status,
                          ::testing::Values (StatusCase { 1, 1, 0, "BYPASS IS ON - NOTHING IS PROCESSED", true },
                                             StatusCase { 0, 1, 1, "WRITING TO THE HOST AUTOMATION", true },
                                             StatusCase { 0, 2, 1, "READING THE HOST AUTOMATION", false },
                                             StatusCase { 0, 0, 1, "MANUAL - RIDING BY HAND", false },
                                             StatusCase { 0, 0, 0, "", false }));

// Holds five switch values, then whether each group is expected at full opacity.
struct DimCase
{
    float manualOn, autoMode, musicOn, breathOn, sibilanceOn;
    bool automatic, riderGain, music, breath, sibilance; // full opacity
};

class Dimming : public test::EditorTest, public ::testing::WithParamInterface<DimCase>
{
};

TEST_P (Dimming, ControlsWithoutEffectAreDrawnAtReducedOpacityButStayUsable)
{
    const auto& c = GetParam();
    auto processor = test::makeProcessor (false);
    test::TestEditor editor (*processor);

    const std::vector<std::pair<const char*, float>> values { { "manualOn", c.manualOn }, { "autoMode", c.autoMode },
                                                              { "musicOn", c.musicOn }, { "breathOn", c.breathOn },
                                                              { "sibilanceOn", c.sibilanceOn } };
    for (const auto& [id, value] : values)
        test::setParameter (*processor, id, value);
    editor.tick();

    // Each listed control must have an alpha of 1 when full, or 0.45 otherwise, within 0.01. It
    // must stay enabled either way.
    const auto check = [&] (std::initializer_list<const char*> ids, bool full) {
        for (const auto* id : ids)
        {
            auto* control = editor.findControl (id);
            EXPECT_NEAR (control->getAlpha(), full ? 1.0f : 0.45f, 0.01f) << id;
            EXPECT_TRUE (control->isEnabled()) << id;
        }
    };

    check ({ "target", "vocalSens", "dynamics", "holdTime", "attack", "release", "speedMode", "idleGain", "idleTime" }, c.automatic);
    check ({ "riderGain" }, c.riderGain);
    check ({ "musicSens", "musicRef" }, c.music);
    check ({ "breathSens", "breathHold" }, c.breath);
    check ({ "sibilanceSens" }, c.sibilance);
    // The switches and the range, output and guard controls are never dimmed.
    check ({ "rangeMin", "rangeMax", "manualOn", "autoMode", "musicOn", "breathOn", "sibilanceOn", "outputGain", "guard" }, true);
}

// Turning on manualOn, or setting autoMode to 2, dims the automatic controls and shows riderGain
// at full opacity. With autoMode 0 or 1 and manual off, it is the other way round. Music, breath
// and sibilance follow their own switches.
INSTANTIATE_TEST_SUITE_P (Editor, Dimming,
                          ::testing::Values (DimCase { 0, 0, 0, 0, 0, true, false, false, false, false },
                                             DimCase { 1, 0, 1, 0, 1, false, true, true, false, true },
                                             DimCase { 0, 2, 0, 1, 0, false, true, false, true, false },
                                             DimCase { 0, 1, 1, 1, 1, true, false, true, true, true }));

TEST_F (EditorShell, CardsShowTheRangeWidthTheMissingSidechainAndTheirBadges)
{
    test::TestEditor editor (*processor);
    auto& rack = rackOf (editor);
    auto& range = *rack.getCards()[0];
    auto& music = *rack.getCards()[1];
    auto& protection = *rack.getCards()[2];

    // Both ranges are 12 dB wide (6 − (−6) and 0 − (−12)), so the card shows their width, not
    // either end.
    for (const auto& [low, high] : std::vector<std::pair<float, float>> { { -6.0f, 6.0f }, { -12.0f, 0.0f } })
    {
        test::setParameter (*processor, "rangeMin", low);
        test::setParameter (*processor, "rangeMax", high);
        editor.tick();
        EXPECT_EQ (range.content.sections[0].value, "12.0 dB");
        EXPECT_EQ (range.content.sections[0].valueColour, palette::colour (palette::textDim));
    }

    EXPECT_EQ (music.content.sections[0].value, "");
    EXPECT_EQ (music.getBadge(), "");
    test::setParameter (*processor, "musicOn", 1.0f);
    editor.tick();
    EXPECT_EQ (music.content.sections[0].value, "NO SIGNAL"); // nothing on the sidechain: -120 dB
    EXPECT_EQ (music.content.sections[0].valueColour, palette::warningAmber);
    EXPECT_EQ (music.getBadge(), "ON");

    // A sidechain at −30 dB is a signal, so the warning clears.
    processor->rider.musicLevelDb = -30.0f;
    editor.tick();
    EXPECT_EQ (music.content.sections[0].value, "");

    // The protection badge counts the protections switched on: both give "2 ON", one gives "1 ON",
    // none gives no badge.
    const std::vector<std::tuple<float, float, const char*>> protections { { 1, 1, "2 ON" }, { 0, 1, "1 ON" }, { 0, 0, "" } };

    for (const auto& [breath, sibilance, badge] : protections)
    {
        test::setParameter (*processor, "breathOn", breath);
        test::setParameter (*processor, "sibilanceOn", sibilance);
        editor.tick();
        EXPECT_EQ (protection.getBadge(), badge);
    }

    EXPECT_EQ (range.getBadge(), "");
}

TEST_F (EditorShell, SectionValuesStayThroughARelayoutBetweenTicks)
{
    test::TestEditor editor (*processor);
    auto& rack = rackOf (editor);
    auto& range = *rack.getCards()[0];
    auto& music = *rack.getCards()[1];
    const auto& rider = editor.getCanvas().sections[1];

    test::setParameter (*processor, "musicOn", 1.0f);
    test::setParameter (*processor, "manualOn", 1.0f);
    editor.tick();

    // Checks the values that the tick above wrote. The argument only labels a failure.
    const auto expectValues = [&] (const char* after) {
        EXPECT_EQ (range.content.sections[0].value, "12.0 dB") << after;
        EXPECT_EQ (range.content.sections[0].valueColour, palette::colour (palette::textDim)) << after;
        EXPECT_EQ (music.content.sections[0].value, "NO SIGNAL") << after;
        EXPECT_EQ (editor.getCanvas().sections[1].value, "MANUAL - RIDING BY HAND") << after;
    };
    expectValues ("the tick");
    ASSERT_EQ (rider.title, "Rider");

    // Collapsing a card moves and widens the others through an animation: every frame lays their
    // contents out again.
    rack.getCards()[2]->onToggle();
    auto& animator = juce::Desktop::getInstance().getAnimator();
    ASSERT_TRUE (animator.isAnimating (&range));
    // No tick runs while the animation plays, so the values must survive its layouts on their own.
    test::runMessagesUntil ([&] { return ! animator.isAnimating (&range); }, 5000);
    expectValues ("the card animation");

    // Hiding the preset panel is one more layout without a tick.
    test::findChild<HeaderBar> (editor.getCanvas())->onTogglePresetPanel();
    expectValues ("hiding the preset panel");
}

TEST_F (EditorShell, AnUnreadableSettingsFileIsReportedOnceWithWhereItWasKept)
{
    const auto file = UiSettings::getSettingsFile();
    // The XML written here is cut off mid-attribute, so the settings cannot be read.
    ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"skin\" val"));

    test::TestEditor editor (*processor);
    auto* modal = juce::ModalComponentManager::getInstance();
    // No alert appears while the editor is built. The first tick shows it.
    EXPECT_EQ (modal->getNumModalComponents(), 0);

    editor.tick();
    ASSERT_EQ (modal->getNumModalComponents(), 1);
    auto* alert = dynamic_cast<juce::AlertWindow*> (modal->getModalComponent (0));
    ASSERT_NE (alert, nullptr);

    // The unreadable file is kept beside the settings file under a name containing "unreadable",
    // and the alert gives its full path. The test then deletes that copy.
    const auto kept = file.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*unreadable*");
    ASSERT_EQ (kept.size(), 1);
    EXPECT_TRUE (alert->getDescription().contains (kept[0].getFullPathName())) << alert->getDescription();
    kept[0].deleteFile();

    alert->exitModalState (1);
    test::pumpMessages (50);
    // After the alert is dismissed, three more ticks open no new one, so the problem is reported
    // once.
    editor.tick (3);
    EXPECT_EQ (modal->getNumModalComponents(), 0);
}

TEST_F (EditorShell, ABypassDrawsARedFrameInsideTheWindowEdge)
{
    test::TestEditor editor (*processor);
    const auto isRed = [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 90 && c.getBlue() < 110; };

    editor.tick();
    // Pixel (4, 400) lies just inside the left edge. Before bypass it is not red. After bypass it
    // is red, and so is a point 5 pixels above the bottom edge.
    EXPECT_FALSE (isRed (test::render (editor, juce::Colours::black).getPixelAt (4, 400)));

    test::setParameter (*processor, "bypass", 1.0f);
    editor.tick();
    const auto image = test::render (editor, juce::Colours::black);
    EXPECT_TRUE (isRed (image.getPixelAt (4, 400)));
    EXPECT_TRUE (isRed (image.getPixelAt (600, editor.getHeight() - 5)));
}

TEST_F (EditorShell, ASkinChangeRebuildsOnceOnTheNextTickAndKeepsTheCards)
{
    test::TestEditor editor (*processor);
    // The custom layout is applied and then passed to onLayoutChanged.
    rackOf (editor).applyLayoutString ("protection:1,range:0,music:1");
    rackOf (editor).onLayoutChanged();
    editor.setInterfaceScale (1.0f);

    // A SafePointer turns null when its control is deleted, which shows that a rebuild happened.
    juce::Component::SafePointer<juce::Component> before (editor.findControl ("target"));
    UiSettings::getShared()->setSkin (2);
    applySkin (2);
    EXPECT_NE (before.getComponent(), nullptr); // nothing happens before the tick

    editor.tick();
    // The tick rebuilt the controls, yet the card layout, the 1440 width and the scale of 1.0
    // survive.
    EXPECT_EQ (before.getComponent(), nullptr);
    EXPECT_EQ (rackOf (editor).getLayoutString(), "protection:1,range:0,music:1");
    EXPECT_EQ (editor.getWidth(), 1440);
    EXPECT_FLOAT_EQ (editor.getCanvas().scale, 1.0f);
    ASSERT_TRUE (editor.waitForBackground());
    // The new background equals one rendered directly at 1.0 for the current panels.
    EXPECT_EQ (editor.getCanvas().background.getPixelAt (2, 2), renderBackground (1.0f, editor.getCanvas().panels).getPixelAt (2, 2));

    // Later ticks do not rebuild a second time.
    juce::Component::SafePointer<juce::Component> after (editor.findControl ("target"));
    editor.tick (3);
    EXPECT_NE (after.getComponent(), nullptr);
}

TEST_F (EditorShell, ALanguageChangeRebuildsWithTranslatedTexts)
{
    test::TestEditor editor (*processor);
    juce::Component::SafePointer<juce::Component> before (editor.findControl ("target"));

    // Switching the language takes effect on the next tick, as a rebuild.
    setCurrentLanguage ("ru");
    editor.tick();
    EXPECT_EQ (before.getComponent(), nullptr);

    auto* target = dynamic_cast<RotaryControl*> (editor.findControl ("target"));
    ASSERT_NE (target, nullptr);
    EXPECT_NE (target->getKnob().getTooltip(), "The level the vocal is held at, in dBFS.");
    // The tooltip is no longer the English text but that text's translation.
    EXPECT_EQ (target->getKnob().getTooltip(), tr ("The level the vocal is held at, in dBFS."));
}

TEST_F (EditorShell, OpeningAnotherEditorMakesTheOpenOneRebuildOnce)
{
    test::TestEditor first (*processor);
    juce::Component::SafePointer<juce::Component> before (first.findControl ("target"));

    auto other = test::makeProcessor (false);
    test::TestEditor second (*other);
    juce::Component::SafePointer<juce::Component> secondsControl (second.findControl ("target"));

    // Opening the second editor makes the first one rebuild on its next tick. The second editor
    // keeps its controls through its own ticks.
    first.tick();
    second.tick (2);
    EXPECT_EQ (before.getComponent(), nullptr);
    EXPECT_NE (secondsControl.getComponent(), nullptr);

    // After that rebuild, further ticks leave the first editor's new controls in place.
    juce::Component::SafePointer<juce::Component> rebuilt (first.findControl ("target"));
    first.tick (2);
    EXPECT_NE (rebuilt.getComponent(), nullptr);
}

TEST_F (EditorShell, ARebuildWaitsForAnOpenDialogSoItsResultIsNotLost)
{
    test::TestEditor editor (*processor);
    juce::Component::SafePointer<juce::Component> control (editor.findControl ("target"));
    int result = -1;
    // The dialog is tied to the control. Its callback records the result only while the control
    // still exists.
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withTitle ("Save Preset")
                                      .withMessage ("Name")
                                      .withButton ("OK")
                                      .withButton ("Cancel")
                                      .withAssociatedComponent (control.getComponent()),
                                  [&result, control] (int r) {
                                      if (control != nullptr)
                                          result = r;
                                  });
    auto* modal = juce::ModalComponentManager::getInstance();
    ASSERT_EQ (modal->getNumModalComponents(), 1);

    // A skin change with the dialog open does not rebuild, even after five ticks.
    applySkin (1);
    editor.tick (5);
    EXPECT_NE (control.getComponent(), nullptr);

    // Dismissing with 1 reaches the callback while the control is still alive, so result becomes
    // 1.
    modal->getModalComponent (0)->exitModalState (1);
    test::pumpMessages (50);
    EXPECT_EQ (result, 1);

    // With the dialog gone, the next tick performs the rebuild that was held back.
    editor.tick();
    EXPECT_EQ (control.getComponent(), nullptr);
}

TEST_F (EditorShell, ClosingTheEditorWithAMenuOpenDismissesItSafely)
{
    auto editor = std::make_unique<test::TestEditor> (*processor);
    auto* knob = editor->findControl ("target");
    int result = -1;

    juce::PopupMenu menu;
    menu.setLookAndFeel (&knob->getLookAndFeel()); // as the knob's own menu draws with the editor's look
    menu.addItem (1, "Reset to Default");
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (knob), [&result] (int r) { result = r; });
    ASSERT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);

    // Destroying the editor with the menu open must end the menu. The callback then gets 0,
    // meaning no item chosen, and no modal component remains.
    editor.reset();
    test::pumpMessages (100);
    EXPECT_EQ (result, 0);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST_F (EditorShell, ACardDraggedWithTheMouseIsStoredAndTheNextEditorRestoresIt)
{
    {
        test::TestEditor editor (*processor);
        test::MouseDriver mouse (editor);

        // The canvas is drawn at 0.9: the range card's header lies at canvas (274 + 100, 568 + 15).
        const auto toEditor = [] (float x, float y) { return juce::Point<float> (x, y) * 0.9f; };
        // The drag runs from the range card's header at canvas point (374, 583) to 500 units right
        // of it. Both points are multiplied by 0.9 to give editor coordinates.
        mouse.drag (toEditor (374.0f, 583.0f), toEditor (874.0f, 583.0f));
        // Finishes the running animations at once, so the layout is final before it is read.
        juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);

        // The range card now follows the music card. The new order is stored in UiSettings, which
        // the next editor reads.
        EXPECT_EQ (rackOf (editor).getLayoutString(), "music:1,range:1,protection:1");
        EXPECT_EQ (UiSettings::getShared()->getModuleLayout(), "music:1,range:1,protection:1");
    }

    test::TestEditor reopened (*processor);
    EXPECT_EQ (rackOf (reopened).getLayoutString(), "music:1,range:1,protection:1");
}

TEST_F (EditorShell, AStoredLayoutThatNamesNoCardIsIgnored)
{
    // Card names are matched case-sensitively, so none of these strings names a card, and each
    // gives the default layout.
    for (const auto* broken : { "garbage", ",,:1", "Range:1,MUSIC:0", "" })
    {
        SCOPED_TRACE (broken);
        UiSettings::getShared()->setModuleLayout (broken);
        test::TestEditor editor (*processor);
        EXPECT_EQ (rackOf (editor).getLayoutString(), "range:1,music:1,protection:1");
    }

    // A partly readable one is taken as far as it names cards.
    UiSettings::getShared()->setModuleLayout ("protection:1,foo:1,range:x");
    test::TestEditor editor (*processor);
    // "protection:1" is taken and "foo" is skipped. Range, with its unreadable flag, and music,
    // which is not named, both come out as 0, in that order.
    EXPECT_EQ (rackOf (editor).getLayoutString(), "protection:1,range:0,music:0");
}

TEST_F (EditorShell, TheStandaloneShowsItsSourceBarAndThePluginOnlyHasIt)
{
    auto standalone = test::makeProcessor (true);
    ASSERT_NE (standalone->filePlayer, nullptr);
    ASSERT_EQ (processor->filePlayer, nullptr);

    test::TestEditor inStandalone (*standalone);
    test::TestEditor inPlugin (*processor);

    // The standalone has one more panel than the plug-in, 9 against 8, and its target control is
    // shorter, 132 against 161.
    EXPECT_EQ (inStandalone.getCanvas().panels.size(), 9u);
    EXPECT_EQ (inPlugin.getCanvas().panels.size(), 8u);
    EXPECT_EQ (inStandalone.findControl ("target")->getHeight(), 132);
    EXPECT_EQ (inPlugin.findControl ("target")->getHeight(), 161);
}
} // namespace
} // namespace kestrovan
