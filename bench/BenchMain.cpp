#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    // The editor benchmarks read and write the interface settings: never the user's own.
    const auto scratch = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getChildFile ("kestrovan-bench-" + juce::String (juce::Time::currentTimeMillis()));
    scratch.createDirectory();
    setenv ("XDG_CONFIG_HOME", scratch.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
    setenv ("HOME", scratch.getChildFile ("home").getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce; // the processor's timers need a message manager

        benchmark::Initialize (&argc, argv);

        if (benchmark::ReportUnrecognizedArguments (argc, argv))
            result = 1;
        else
        {
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
    }

    scratch.deleteRecursively();
    return result;
}
