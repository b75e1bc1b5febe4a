// The preset views with the 106 factory presets and 1000 user presets: opening the header bar's
// preset menu (building it and showing its window), rebuilding the preset browser's list grouped
// and filtered by a search (what each typed letter costs: the list is filtered in memory), and,
// beside them, reading the 1000 files again as a rescan does. Message thread; the menu needs a
// display (run under xvfb-run on a machine without one).
#include "editor/bars/HeaderBar.h"
#include "editor/bars/PresetBrowser.h"
#include "engine/presets/StateConstants.h"
#include "engine/processor/KestrovanAudioProcessor.h"

#include "BenchMessages.h"

#include <benchmark/benchmark.h>

namespace
{
using kestrovan::KestrovanAudioProcessor;

constexpr int userPresetCount = 1000;

// 1000 user preset files in the benchmark's own preset folder for the life of the object (the
// other benchmarks run without them), and a processor that has read them.
struct ThousandUserPresets
{
    ThousandUserPresets()
    {
        folder.createDirectory();

        for (int i = 0; i < userPresetCount; ++i)
        {
            juce::XmlElement root (kestrovan::stateRootTag);
            root.setAttribute ("version", "1");
            root.setAttribute ("preset", "User Vocal " + juce::String (i).paddedLeft ('0', 4));
            auto* param = root.createNewChildElement ("PARAM");
            param->setAttribute ("id", "target");
            param->setAttribute ("value", -18.0 - (i % 10));
            root.writeTo (folder.getChildFile ("User Vocal " + juce::String (i) + kestrovan::presetFileExtension));
        }

        processor = std::make_unique<KestrovanAudioProcessor> (true);
    }

    ~ThousandUserPresets()
    {
        processor.reset();
        folder.deleteRecursively();
    }

    juce::File folder { kestrovan::PresetManager::getUserPresetFolder() };
    std::unique_ptr<KestrovanAudioProcessor> processor;
};

juce::Button* findPresetButton (juce::Component& bar)
{
    for (auto* child : bar.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getTitle() == "Preset")
            return button;

    return nullptr;
}

void openPresetMenu (benchmark::State& state)
{
    ThousandUserPresets presets;
    kestrovan::HeaderBar bar (*presets.processor);
    bar.setBounds (0, 0, 1392, 60);
    auto* presetButton = findPresetButton (bar);

    if (presets.processor->presetManager->getNumPresets() != 107 + userPresetCount || presetButton == nullptr)
    {
        state.SkipWithError ("the user presets were not listed");
        return;
    }

    for (auto _ : state)
    {
        presetButton->onClick(); // what a click on the name does: build the menu and show its window
        state.PauseTiming();
        juce::PopupMenu::dismissAllActiveMenus();
        kestrovan::bench::dispatchWaitingMessages();
        state.ResumeTiming();
    }
}
BENCHMARK (openPresetMenu)->Unit (benchmark::kMillisecond)->Iterations (20);

void rebuildBrowserList (benchmark::State& state)
{
    ThousandUserPresets presets;
    kestrovan::PresetBrowser browser (*presets.processor->presetManager);
    browser.setBounds (0, 0, 198, 616);
    juce::TextEditor* searchBox = nullptr;

    for (auto* child : browser.getChildren())
        if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
            searchBox = editor;

    // The grouped view (all 1106 presets sorted into categories), a search matching a few
    // presets, and one matching most of them.
    const juce::String searches[] { {}, "vocal 01", "o" };
    const auto& search = searches[state.range (0)];
    searchBox->setText (search, false);

    for (auto _ : state)
    {
        browser.rebuild();
        benchmark::DoNotOptimize (browser.getRows().data());
    }

    state.SetLabel (search.isEmpty() ? "grouped" : "search \"" + search.toStdString() + "\"");
    state.counters["rows"] = (double) browser.getRows().size();
}
BENCHMARK (rebuildBrowserList)->DenseRange (0, 2)->Unit (benchmark::kMillisecond);

void rescanUserPresets (benchmark::State& state)
{
    ThousandUserPresets presets;

    for (auto _ : state)
        presets.processor->presetManager->scanUserPresets();
}
BENCHMARK (rescanUserPresets)->Unit (benchmark::kMillisecond)->Iterations (10);
} // namespace
