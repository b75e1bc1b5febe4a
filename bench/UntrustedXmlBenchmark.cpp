// Cost of the guard in front of the XML parser: a real state restored through the guard and the
// parser, the guard alone on that state, and the guard on the largest text it lets through.
#include "engine/presets/UntrustedXml.h"
#include "engine/processor/KestrovanAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
juce::MemoryBlock realState()
{
    kestrovan::KestrovanAudioProcessor processor (false);
    processor.presetManager->loadPreset (3);
    processor.presetManager->toggleCompare();
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void reportBytes (benchmark::State& state, size_t bytes)
{
    state.SetBytesProcessed ((int64_t) (state.iterations() * bytes));
}

void parseStateBlock (benchmark::State& state)
{
    const auto block = realState();

    for (auto _ : state)
        benchmark::DoNotOptimize (kestrovan::UntrustedXml::parseStateBlock (block.getData(), (int) block.getSize()));

    reportBytes (state, block.getSize());
}
BENCHMARK (parseStateBlock)->Unit (benchmark::kMicrosecond);

void checkState (benchmark::State& state)
{
    const auto block = realState();
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);

    for (auto _ : state)
        benchmark::DoNotOptimize (kestrovan::UntrustedXml::isSafeToParse (text));

    reportBytes (state, text.getNumBytesAsUTF8());
}
BENCHMARK (checkState)->Unit (benchmark::kMicrosecond);

void checkLargestText (benchmark::State& state)
{
    const juce::String element = "<PARAM id=\"target\" value=\"-3.0\"/>";
    const auto count = (kestrovan::UntrustedXml::maxBytes - 40) / element.length();
    const auto text = "<KESTROVAN>" + juce::String::repeatedString (element, count) + "</KESTROVAN>";

    for (auto _ : state)
        benchmark::DoNotOptimize (kestrovan::UntrustedXml::isSafeToParse (text));

    reportBytes (state, text.getNumBytesAsUTF8());
}
BENCHMARK (checkLargestText)->Unit (benchmark::kMillisecond);
} // namespace
