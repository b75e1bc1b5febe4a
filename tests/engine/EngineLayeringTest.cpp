// The engine runs without a window: nothing under engine/ may include JUCE's GUI modules. All
// modules share one include path, so the compiler cannot catch this by itself.
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

TEST (EngineLayering, EngineIncludesNoGuiModule)
{
    const juce::File engine (juce::String (KESTROVAN_SOURCE_DIR) + "/engine");
    ASSERT_TRUE (engine.isDirectory());

    for (const auto& file : engine.findChildFiles (juce::File::findFiles, false, "*.h;*.cpp"))
    {
        juce::StringArray lines;
        file.readLines (lines);

        for (const auto& line : lines)
        {
            const bool guiInclude = line.trimStart().startsWith ("#include")
                                    && (line.contains ("juce_gui_") || line.contains ("juce_graphics")
                                        || line.contains ("editor/"));
            EXPECT_FALSE (guiInclude) << file.getFileName() << ": " << line;
        }
    }
}
