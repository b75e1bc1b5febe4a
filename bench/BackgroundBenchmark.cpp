// Time to render the editor's background (gradient, glow, bands and five glass panels) at the
// smallest usual scale and at the largest allowed, in milliseconds per render.
#include "editor/BackgroundRenderer.h"
#include "editor/Skins.h"

#include <benchmark/benchmark.h>

namespace
{
// Five panels much like the editor's: header, preset panel, rider area, history, modules.
const std::vector<juce::Rectangle<int>> panels { { 16, 16, 1408, 72 },
                                                 { 16, 104, 300, 780 },
                                                 { 332, 104, 700, 400 },
                                                 { 1048, 104, 376, 400 },
                                                 { 332, 520, 1092, 364 } };

void renderBackgroundAtScale (benchmark::State& state)
{
    kestrovan::applySkin (0);
    const auto scale = (float) state.range (0) / 100.0f;

    for (auto _ : state)
    {
        auto image = kestrovan::renderBackground (scale, panels);
        benchmark::DoNotOptimize (image);
    }

    state.SetLabel ("scale " + std::to_string (scale).substr (0, 4));
}

void frostedCopyAtScale (benchmark::State& state)
{
    kestrovan::applySkin (0);
    const auto base = kestrovan::renderBaseLayer ((float) state.range (0) / 100.0f);

    for (auto _ : state)
    {
        auto frosted = kestrovan::makeFrostedCopy (base);
        benchmark::DoNotOptimize (frosted);
    }
}
} // namespace

// The argument is the scale in percent.
BENCHMARK (renderBackgroundAtScale)->Arg (100)->Arg (300)->Unit (benchmark::kMillisecond);
BENCHMARK (frostedCopyAtScale)->Arg (100)->Arg (300)->Unit (benchmark::kMillisecond);
