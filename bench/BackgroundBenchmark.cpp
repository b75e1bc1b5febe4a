// Time to render the editor's background (gradient, glow, bands and five glass panels) at scales
// 1, 2 and 3 (the largest allowed), in milliseconds per render; its frosted copy; and the soft
// shadow of one glass panel beside JUCE's drop shadow that it replaced.
#include "editor/background/BackgroundRenderer.h"
#include "editor/background/BackgroundShadow.h"
#include "editor/look/Skins.h"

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

// One panel's shadow drawn into a background through a Graphics scaled as the renderer's is;
// argument 1 picks JUCE's drop shadow, 0 the background's own.
void panelShadowAtScale (benchmark::State& state)
{
    const auto scale = (float) state.range (0) / 100.0f;
    const auto useJuce = state.range (1) != 0;
    const auto background = kestrovan::renderBaseLayer (scale);
    juce::Path panel;
    panel.addRoundedRectangle (juce::Rectangle<float> (332, 520, 1092, 364), 22.0f);
    const juce::Colour colour (0x66000000);

    for (auto _ : state)
    {
        state.PauseTiming();
        auto image = background.createCopy();
        state.ResumeTiming();

        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);

        if (useJuce)
            juce::DropShadow (colour, 26, { 0, 12 }).drawForPath (g, panel);
        else
            kestrovan::BackgroundShadow (colour, 26, { 0, 12 }).drawForPath (g, panel, scale);
    }

    state.SetLabel (useJuce ? "juce::DropShadow" : "BackgroundShadow");
}
} // namespace

// The argument is the scale in percent.
BENCHMARK (renderBackgroundAtScale)->Arg (100)->Arg (200)->Arg (300)->Unit (benchmark::kMillisecond);
BENCHMARK (frostedCopyAtScale)->Arg (100)->Arg (300)->Unit (benchmark::kMillisecond);
BENCHMARK (panelShadowAtScale)->ArgsProduct ({ { 100, 300 }, { 0, 1 } })->Unit (benchmark::kMillisecond);
