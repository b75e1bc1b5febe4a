// Audio files dropped onto the standalone application's window, through the framework's own
// drag and drop of the window: the first file the player reads opens; while a file it accepts
// hovers, an accent frame replaces the bypass frame. The plug-in refuses every drag.
#include "editor/look/Skins.h"

#include "EditorWindowRig.h"
#include "support/editor/EditorTestSupport.h"

namespace kestrovan
{
namespace
{
class FileDrop : public test::EditorWindowRig, public ::testing::WithParamInterface<bool>
{
protected:
    FileDrop() : EditorWindowRig (GetParam(), false) {}

    juce::ComponentPeer::DragInfo dragOf (const juce::StringArray& paths) const
    {
        juce::ComponentPeer::DragInfo info;
        info.files = paths;
        info.position = toWindow ({ 720.0f, 450.0f }).roundToInt();
        return info;
    }

    juce::Colour frameColour()
    {
        return test::render (*editor, juce::Colours::black).getPixelAt (4, editor->getHeight() / 2);
    }

    static bool isAccent (juce::Colour c) { return test::nearColour (c, palette::colour (palette::accent), 40); }
    static bool isRed (juce::Colour c) { return test::nearColour (c, palette::alertRed, 40); }
};

TEST_P (FileDrop, OpensTheFirstFileThePlayerReadsAndFramesTheWindowWhileOneHovers)
{
    const bool standalone = GetParam();
    const auto path = [this] (const char* name) { return temp.folder.getChildFile (name).getFullPathName(); };

    for (const auto* name : { "take.wav", "second.wav", "LOUD.WAV", "take.w", "take.og", "take.fla" })
        makeToneFile (name);

    temp.folder.getChildFile ("notes.txt").replaceWithText ("not audio");

    struct Case
    {
        const char* what;
        juce::StringArray paths;
        const char* opens; // the file's name, or empty when the drag is refused
    };

    const std::vector<Case> cases {
        { "no files", {}, "" },
        { "only names the player cannot read", { path ("notes.txt"), path ("take.w"), path ("take.og"), path ("take.fla") }, "" },
        { "a path that is not absolute", { "take.wav" }, "" },
        { "a mix", { path ("notes.txt"), path ("take.wav"), path ("second.wav") }, "take.wav" },
        { "an extension in capitals", { path ("take.og"), path ("LOUD.WAV") }, "LOUD.WAV" },
    };

    // Bypass is on: its red frame gives way to the accent while a file hovers.
    test::setParameter (*processor, "bypass", 1.0f);
    editor->tick();
    ASSERT_TRUE (isRed (frameColour()));

    auto* peer = window->getPeer();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const bool accepted = standalone && juce::String (c.opens).isNotEmpty();
        const auto info = dragOf (c.paths);

        EXPECT_EQ (peer->handleDragMove (info), accepted);
        EXPECT_EQ (isAccent (frameColour()), accepted);

        // Out of the window and back in, then dropped; the drag ends with its leaving.
        peer->handleDragExit (info);
        EXPECT_TRUE (isRed (frameColour()));
        peer->handleDragMove (info);
        peer->handleDragDrop (info);
        peer->handleDragExit (info);
        test::runPendingMessages();
        EXPECT_TRUE (isRed (frameColour()));

        if (accepted)
        {
            EXPECT_EQ (processor->filePlayer->getFile().getFileName(), c.opens);
            EXPECT_TRUE (processor->filePlayer->isPlaying());
            processor->filePlayer->pause();
        }
        else if (standalone)
        {
            EXPECT_FALSE (processor->filePlayer->isPlaying());
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Editor, FileDrop, ::testing::Values (true, false),
                          [] (const auto& info) { return std::string (info.param ? "Standalone" : "Plugin"); });
} // namespace
} // namespace kestrovan
