// What the source bar shows of the standalone application's audio device and input mute, and
// what its microphone and Audio Settings buttons do to them.
#include "editor/look/UiSettings.h"

#include "support/editor/SourceBarRig.h"
#include "support/editor/TestStandaloneWrapper.h"

namespace kestrovan
{
namespace
{
// Expected live-strip hints. No active input outranks a muted microphone: with zero inputs and the
// microphone off, the case "NoInputWinsOverMuted" still expects noInput.
const char* const noInput = "No input is active: open Audio Settings and turn one on";
const char* const micOff = "The microphone is off: click the microphone button";

// One row per state. wrapper: a standalone wrapper exists; device: it has an audio device; rate,
// bufferSize and inputs configure that device; microphoneSetting: the stored setting before the
// bar is made; text and hint: the expected device line and live-strip hint.
struct DeviceCase
{
    const char* name;
    bool wrapper;
    bool device;
    double rate;
    int bufferSize;
    int inputs;
    bool microphoneSetting;
    const char* text;
    const char* hint;
};

class SourceBarDevice : public test::SourceBarRig, public ::testing::WithParamInterface<DeviceCase>
{
};

TEST_P (SourceBarDevice, NamesTheDeviceAndSaysWhyTheLiveStripMayStayFlat)
{
    const auto& c = GetParam();
    std::unique_ptr<test::TestStandaloneWrapper> wrapper;

    // Without a wrapper there is no device to show, so the text is empty; with a wrapper but no
    // device, the bar points to Audio Settings.
    if (c.wrapper)
    {
        wrapper = std::make_unique<test::TestStandaloneWrapper>();

        if (c.device)
            wrapper->device = std::make_unique<test::TestAudioDevice> ("Speakers", c.rate, c.bufferSize, c.inputs);
    }

    // The shared setting is set before the bar is made, so the bar reads it on creation and
    // applies it to the wrapper's mute.
    UiSettings::getShared()->setMicrophoneOn (c.microphoneSetting);
    makeBar();
    bar->tick();

    EXPECT_EQ (SourceBarTestAccess::device (*bar), c.text);
    EXPECT_EQ (SourceBarTestAccess::liveHint (*bar), c.hint);
    // The microphone button is shown only when a standalone wrapper exists.
    EXPECT_EQ (button (test::barButton::microphone).isVisible(), c.wrapper);
    EXPECT_EQ (iconButton (test::barButton::microphone).isActive(), c.microphoneSetting);

    // The stored setting decides whether the device input is muted.
    if (wrapper != nullptr)
        EXPECT_EQ (wrapper->muted, ! c.microphoneSetting);

    // The setting is shared beyond this test, so it is put back to on for the tests that follow.
    UiSettings::getShared()->setMicrophoneOn (true);
}

// The rate is shown in kHz with one decimal: 44100 gives "44.1 kHz" and 96000 gives "96.0 kHz";
// the buffer size is shown as is.
INSTANTIATE_TEST_SUITE_P (
    SourceBar, SourceBarDevice,
    ::testing::Values (
        DeviceCase { "NoWrapper", false, false, 0.0, 0, 0, true, "", noInput },
        DeviceCase { "NoDevice", true, false, 0.0, 0, 0, true, "No audio device: open Audio Settings", noInput },
        DeviceCase { "Running", true, true, 48000.0, 480, 2, true, "Speakers  -  48.0 kHz  -  480 samples", "" },
        DeviceCase { "NoActiveInput", true, true, 48000.0, 480, 0, true, "Speakers  -  48.0 kHz  -  480 samples", noInput },
        DeviceCase { "Muted", true, true, 44100.0, 64, 1, false, "Speakers  -  44.1 kHz  -  64 samples", micOff },
        DeviceCase { "NoInputWinsOverMuted", true, true, 96000.0, 2048, 0, false, "Speakers  -  96.0 kHz  -  2048 samples", noInput }),
    [] (const auto& info) { return std::string (info.param.name); });

class SourceBarWrapper : public test::SourceBarRig
{
protected:
    SourceBarWrapper()
    {
        // The device is set up before the bar is made, so the bar's first tick already reads a
        // running device with two inputs.
        wrapper.device = std::make_unique<test::TestAudioDevice> ("Speakers", 48000.0, 480, 2);
        makeBar();
        bar->tick();
    }

    test::TestStandaloneWrapper wrapper;
};

TEST_F (SourceBarWrapper, TheMicrophoneFollowsItsButtonAndTheFrameworksMuteWithinATick)
{
    ASSERT_FALSE (wrapper.muted);

    // Clicked: the device input is muted at once; the button and the setting follow on the tick.
    click (test::barButton::microphone);
    // The click mutes the device input at once, before any tick.
    EXPECT_TRUE (wrapper.muted);
    bar->tick();
    EXPECT_FALSE (iconButton (test::barButton::microphone).isActive());
    EXPECT_FALSE (UiSettings::getShared()->isMicrophoneOn());
    EXPECT_EQ (SourceBarTestAccess::liveHint (*bar), micOff);

    // Unmuted in the framework's own settings dialog.
    wrapper.muted = false;
    // The tick reads the mute changed outside the bar and brings the button, the stored setting
    // and the hint back in line.
    bar->tick();
    EXPECT_TRUE (iconButton (test::barButton::microphone).isActive());
    EXPECT_TRUE (UiSettings::getShared()->isMicrophoneOn());
    EXPECT_EQ (SourceBarTestAccess::liveHint (*bar), "");

    click (test::barButton::audioSettings);
    // The Audio Settings button opens the wrapper's settings dialog, once per click.
    EXPECT_EQ (wrapper.settingsDialogsShown, 1);
}

TEST_F (SourceBarWrapper, TheDeviceIsReadAgainEveryFifteenTicks)
{
    // The change is not seen until the device is read again: the tick after the change and the
    // thirteen after it still show 48.0 kHz, and the fifteenth tick shows 44.1 kHz.
    wrapper.device->rate = 44100.0;
    bar->tick (); // 1 of 15
    EXPECT_EQ (SourceBarTestAccess::device (*bar), "Speakers  -  48.0 kHz  -  480 samples");

    for (int i = 2; i < 15; ++i)
        bar->tick();

    EXPECT_EQ (SourceBarTestAccess::device (*bar), "Speakers  -  48.0 kHz  -  480 samples");
    bar->tick();
    EXPECT_EQ (SourceBarTestAccess::device (*bar), "Speakers  -  44.1 kHz  -  480 samples");

    // A removed device is noticed within the next fifteen ticks in the same way.
    wrapper.device.reset();

    for (int i = 0; i < 15; ++i)
        bar->tick();

    EXPECT_EQ (SourceBarTestAccess::device (*bar), "No audio device: open Audio Settings");
}

TEST_F (SourceBarWrapper, TheHeadphonesHintComesOnceInTheLifeOfTheSettings)
{
    // A fresh settings file, as on the first start of the application.
    destroyBar();
    // No bar or other holder keeps the shared settings alive here, so after the file is deleted
    // the next bar starts from fresh settings.
    ASSERT_EQ (UiSettings::getShared().use_count(), 1);
    UiSettings::getSettingsFile().deleteFile();

    makeBar();
    EXPECT_EQ (SourceBarTestAccess::status (*bar), "The microphone is on. Use headphones: speakers feed back into it");

    // Shown for about ten seconds.
    for (int i = 0; i < 299; ++i)
        bar->tick();
    EXPECT_NE (SourceBarTestAccess::status (*bar), "");
    // The hint survives 299 ticks and is cleared on the 300th; the setup comment calls this about
    // ten seconds.
    bar->tick();
    EXPECT_EQ (SourceBarTestAccess::status (*bar), "");

    // A second bar on the same settings does not show the hint again.
    makeBar();
    EXPECT_EQ (SourceBarTestAccess::status (*bar), "");
}
} // namespace
} // namespace kestrovan
