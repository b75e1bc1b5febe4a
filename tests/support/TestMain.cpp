#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    // Tests never touch the user's own settings or presets.
    const auto scratch = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getChildFile ("kestrovan-tests-" + juce::String (juce::Time::currentTimeMillis())
                                            + "-" + juce::String (juce::Random::getSystemRandom().nextInt()));
    scratch.createDirectory();
#if JUCE_WINDOWS
    // Windows takes these folders from the shell, not the environment: the Windows tests run in a
    // Wine prefix made for that one run instead.
#else
    setenv ("XDG_CONFIG_HOME", scratch.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
    setenv ("HOME", scratch.getChildFile ("home").getFullPathName().toRawUTF8(), 1);
#endif

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

    scratch.deleteRecursively();
    return result;
}
