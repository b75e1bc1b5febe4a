/*
 * Runs two high-passes on one input, one in each DoublePair lane, and adds up the squares of the
 * input and outputs. run feeds 64-sample chunks. Each chunk starts from the last two inputs and
 * second differences, and the last four outputs per filter, that the chunk before left behind.
 * design must come before run, and it clears that state.
 */
#include "HighPassPair.h"

#include "DoublePair.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace kestrovan
{
namespace
{
constexpr int chunkSize = 64; // samples per pass over the scratch arrays on the stack
} // namespace

void HighPassPair::design (const double (&frequencies)[numFilters], double sampleRate) noexcept
{
    for (int j = 0; j < numFilters; ++j)
    {
        const double w = 2.0 * std::numbers::pi * frequencies[j] / sampleRate;
        const double cosW = std::cos (w);
        const double alpha = std::sin (w) / std::sqrt (2.0);
        const double a0 = 1.0 + alpha;
        const double b0 = (1.0 + cosW) / 2.0 / a0; // the numerator is b0 (1 - 2 z^-1 + z^-2)
        const double a1 = -2.0 * cosW / a0;
        const double a2 = (1.0 - alpha) / a0;

        auto& f = filters[j];
        // D(-z) = 1 - a1 z^-1 + a2 z^-2.
        f.q1 = -a1;
        f.q2 = a2;
        // In D(z) D(-z) the odd powers cancel, leaving 2 a2 - a1^2 at z^-2 and a2^2 at z^-4.
        f.p1 = 2.0 * a2 - a1 * a1;
        f.p2 = a2 * a2;
        // The chains compute the output divided by b0.
        f.energyScale = b0 * b0;
    }

    clear();
}

void HighPassPair::clear() noexcept
{
    for (auto& f : filters)
        std::fill (std::begin (f.y), std::end (f.y), 0.0);

    x1 = x2 = d1 = d2 = 0.0;
}

void HighPassPair::run (const float* input, int n, double& inputEnergy, double (&outputEnergy)[numFilters]) noexcept
{
    for (int start = 0; start < n; start += chunkSize)
        runChunk (input + start, std::min (chunkSize, n - start), inputEnergy, outputEnergy);
}

void HighPassPair::runChunk (const float* input, int n, double& inputEnergy, double (&outputEnergy)[numFilters]) noexcept
{
    // Inputs and their second differences, each with its two predecessors in front.
    double x[chunkSize + 2], d[chunkSize + 2];
    x[0] = x2;
    x[1] = x1;
    d[0] = d2;
    d[1] = d1;

    for (int k = 0; k < n; ++k)
        x[k + 2] = (double) input[k];

    // The double zero at DC: x[n] - 2 x[n-1] + x[n-2].
    for (int k = 0; k < n; ++k)
        d[k + 2] = (x[k + 2] - 2.0 * x[k + 1]) + x[k];

    DoublePair squares[2] { DoublePair::of (0.0), DoublePair::of (0.0) };
    int k = 0;

    // Steps of four samples, two per lane, keep the additions independent. The 0 to 3 samples left
    // over go into the first lane of squares[0].
    for (; k + 4 <= n; k += 4)
        for (int j = 0; j < 2; ++j)
        {
            const auto v = DoublePair::load (x + k + 2 * j + 2);
            squares[j] += v * v;
        }

    for (; k < n; ++k)
        squares[0] += DoublePair::of (x[k + 2] * x[k + 2], 0.0);

    inputEnergy += squares[0].sum() + squares[1].sum();

    // Both filters side by side, one in each lane: the numerator factor D(-z) on the second
    // differences, then the chains y[n] = u[n] - p1 y[n-2] - p2 y[n-4].
    const auto& f = filters[0];
    const auto& g = filters[1];
    const auto q1 = DoublePair::of (f.q1, g.q1), q2 = DoublePair::of (f.q2, g.q2);
    const auto p1 = DoublePair::of (f.p1, g.p1), p2 = DoublePair::of (f.p2, g.p2);
    auto ya = DoublePair::of (f.y[0], g.y[0]), yb = DoublePair::of (f.y[1], g.y[1]); // n-1, n-2
    auto yc = DoublePair::of (f.y[2], g.y[2]), ye = DoublePair::of (f.y[3], g.y[3]); // n-3, n-4
    DoublePair sums[4] { DoublePair::of (0.0), DoublePair::of (0.0), DoublePair::of (0.0), DoublePair::of (0.0) };

    auto numerator = [&] (int i) // u of sample i - 2 of the chunk
    {
        // d index i is chunk sample i - 2, so the first two samples use the carried d values.
        return (DoublePair::of (d[i]) + q1 * DoublePair::of (d[i - 1])) + q2 * DoublePair::of (d[i - 2]);
    };

    for (k = 0; k + 4 <= n; k += 4)
    {
        // Each output needs the outputs two and four samples back, so y0 and y1 use only earlier
        // values and y2 and y3 use y0 and y1.
        const auto y0 = (numerator (k + 2) - p2 * ye) - p1 * yb;
        const auto y1 = (numerator (k + 3) - p2 * yc) - p1 * ya;
        const auto y2 = (numerator (k + 4) - p2 * yb) - p1 * y0;
        const auto y3 = (numerator (k + 5) - p2 * ya) - p1 * y1;
        sums[0] += y0 * y0;
        sums[1] += y1 * y1;
        sums[2] += y2 * y2;
        sums[3] += y3 * y3;
        // The four newest outputs, newest first, are y3, y2, y1, y0.
        ye = y0;
        yc = y1;
        yb = y2;
        ya = y3;
    }

    // The remaining 0 to 3 samples shift the history by one each.
    for (; k < n; ++k)
    {
        const auto y0 = (numerator (k + 2) - p2 * ye) - p1 * yb;
        sums[0] += y0 * y0;
        ye = yc;
        yc = yb;
        yb = ya;
        ya = y0;
    }

    // The first lane is filter 0's energy, the second filter 1's.
    const auto energies = (sums[0] + sums[1]) + (sums[2] + sums[3]);
    outputEnergy[0] += f.energyScale * energies.first();
    outputEnergy[1] += g.energyScale * energies.second();

    auto keep = [] (Filter& filter, double a, double b, double c, double e)
    {
        filter.y[0] = a;
        filter.y[1] = b;
        filter.y[2] = c;
        filter.y[3] = e;
    };

    keep (filters[0], ya.first(), yb.first(), yc.first(), ye.first());
    keep (filters[1], ya.second(), yb.second(), yc.second(), ye.second());

    // The array is offset by 2, so x[n] and x[n+1] are the chunk's last two inputs.
    x2 = x[n];
    x1 = x[n + 1];
    d2 = d[n];
    d1 = d[n + 1];
}
} // namespace kestrovan
