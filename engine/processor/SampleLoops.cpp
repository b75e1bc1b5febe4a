/*
 * Per-sample loops the audio thread runs on one hop segment of a block: zeroing samples that are
 * not finite, measuring peaks, applying a per-sample gain, and measuring the vocal and sidechain
 * power and the mono mix the rider reads. On Intel builds most have an SSE path that handles four
 * or eight samples per step, followed by a scalar loop over the remainder. Non-finite samples are
 * detected with x - x == 0 so the test vectorises. None of the functions allocate.
 */
#include "engine/processor/SampleLoops.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

#if JUCE_INTEL
 #include <emmintrin.h>
#endif

namespace kestrovan::sampleLoops
{
namespace
{
// x - x is 0 exactly for finite x and NaN otherwise; unlike isfinite it vectorises.
inline float finiteOrZero (float x) noexcept { return x - x == 0.0f ? x : 0.0f; }

#if JUCE_INTEL
// The compiler will not vectorise a float maximum on its own.
inline __m128 magnitude (__m128 x) noexcept
{
    // Clearing the sign bit gives each lane's absolute value.
    return _mm_and_ps (x, _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff)));
}

// Called with the same register twice to reduce a single accumulator.
inline float largestLane (__m128 a, __m128 b) noexcept
{
    // _mm_store_ps needs a 16-byte aligned address.
    alignas (16) float lanes[4];
    _mm_store_ps (lanes, _mm_max_ps (a, b));
    return std::max ({ lanes[0], lanes[1], lanes[2], lanes[3] });
}

inline __m128 finite (__m128 x) noexcept
{
    // x - x equals 0 only for finite lanes, so the compare mask is all ones there and all zeros
    // for infinity or NaN, and the AND turns those lanes into +0.
    return _mm_and_ps (x, _mm_cmpeq_ps (_mm_sub_ps (x, x), _mm_setzero_ps()));
}
#endif

// Replaces each sample by op (sample, index), four at a time where SSE is available, and
// returns the largest magnitude of the results.
template <typename Op>
float transformWithPeak (float* data, int numSamples, Op op) noexcept
{
    float peak = 0.0f;
    int i = 0;

#if JUCE_INTEL
    // Two accumulators, one per four-sample half of each eight-sample step.
    __m128 a = _mm_setzero_ps(), b = _mm_setzero_ps();

    // Eight samples per step; the scalar loop takes the rest, e.g. for 13 samples the vector loop
    // does 0 to 7 and the scalar loop 8 to 12. With fewer than 8 samples both accumulators stay
    // zero and the peak starts at 0.
    for (; i + 8 <= numSamples; i += 8)
    {
        const __m128 x = op (_mm_loadu_ps (data + i), i);
        const __m128 y = op (_mm_loadu_ps (data + i + 4), i + 4);
        _mm_storeu_ps (data + i, x);
        _mm_storeu_ps (data + i + 4, y);
        a = _mm_max_ps (a, magnitude (x));
        b = _mm_max_ps (b, magnitude (y));
    }

    peak = largestLane (a, b);
#endif

    for (; i < numSamples; ++i)
    {
        data[i] = op (data[i], i);
        // The magnitude is taken after op, so the peak is that of the stored result.
        peak = std::max (peak, std::abs (data[i]));
    }

    return peak;
}

struct FiniteOrZero
{
#if JUCE_INTEL
    __m128 operator() (__m128 x, int) const noexcept { return finite (x); }
#endif
    float operator() (float x, int) const noexcept { return finiteOrZero (x); }
};

struct TimesGain
{
    const float* gain;

#if JUCE_INTEL
    // gain is indexed with the same offset as data, so it needs numSamples entries.
    __m128 operator() (__m128 x, int i) const noexcept { return _mm_mul_ps (x, _mm_loadu_ps (gain + i)); }
#endif
    float operator() (float x, int i) const noexcept { return x * gain[i]; }
};
} // namespace

float replaceNonFiniteAndPeak (float* data, int numSamples) noexcept
{
    return transformWithPeak (data, numSamples, FiniteOrZero {});
}

float absolutePeak (const float* data, int numSamples) noexcept
{
    float peak = 0.0f;
    int i = 0;

#if JUCE_INTEL
    __m128 a = _mm_setzero_ps(), b = _mm_setzero_ps();

    for (; i + 8 <= numSamples; i += 8)
    {
        a = _mm_max_ps (a, magnitude (_mm_loadu_ps (data + i)));
        b = _mm_max_ps (b, magnitude (_mm_loadu_ps (data + i + 4)));
    }

    peak = largestLane (a, b);
#endif

    for (; i < numSamples; ++i)
        peak = std::max (peak, std::abs (data[i]));

    return peak;
}

float applyGain (float* data, const float* gain, int numSamples) noexcept
{
    return transformWithPeak (data, numSamples, TimesGain { gain });
}

// Fused path for mono or stereo: one pass zeroes non-finite samples, records their input peak,
// writes the hop's power (mean of the squares over the channels) and mono mix, multiplies by ramp
// times outputGain, and records the gained peak. For mono, right points at left, and input[1] and
// gained[1] stay 0.
void measureAndApplyGain (float* const* main, int numMain, int start, int length, const RiderEngine::GainRamp& ramp,
                          int first, float outputGain, float* power, float* mono, SegmentPeaks& peaks) noexcept
{
    const bool stereo = numMain == 2;
    float* left = main[0] + start;
    float* right = main[stereo ? 1 : 0] + start;
    int i = 0;

#if JUCE_INTEL
    const __m128 half = _mm_set1_ps (0.5f), limit = _mm_set1_ps (RiderEngine::maxPower), gain = _mm_set1_ps (outputGain);
    const __m128 current = _mm_set1_ps (ramp.current), increment = _mm_set1_ps (ramp.increment);
    // Sample indices within the hop for the four lanes; with first = 10 they are 10, 11, 12, 13,
    // then 14 to 17 on the next step, and the gain is (current + index * increment) * outputGain.
    __m128i place = _mm_add_epi32 (_mm_set1_epi32 (first), _mm_set_epi32 (3, 2, 1, 0));
    __m128 inLeft = _mm_setzero_ps(), inRight = _mm_setzero_ps(), outLeft = _mm_setzero_ps(), outRight = _mm_setzero_ps();

    for (; i + 4 <= length; i += 4)
    {
        const __m128 g = _mm_mul_ps (_mm_add_ps (current, _mm_mul_ps (_mm_cvtepi32_ps (place), increment)), gain);
        place = _mm_add_epi32 (place, _mm_set1_epi32 (4));
        // Non-finite samples are zeroed before anything measures them, so NaN never reaches power,
        // mono or the output.
        const __m128 l = finite (_mm_loadu_ps (left + i));
        inLeft = _mm_max_ps (inLeft, magnitude (l));

        if (stereo)
        {
            const __m128 r = finite (_mm_loadu_ps (right + i));
            inRight = _mm_max_ps (inRight, magnitude (r));
            // Mean square of the two channels: l = 0.5, r = 0.3 gives (0.25 + 0.09) / 2 = 0.17,
            // capped at RiderEngine::maxPower.
            const __m128 p = _mm_mul_ps (_mm_add_ps (_mm_mul_ps (l, l), _mm_mul_ps (r, r)), half);
            _mm_storeu_ps (power + i, _mm_min_ps (p, limit));
            _mm_storeu_ps (mono + i, _mm_mul_ps (_mm_add_ps (l, r), half));
            const __m128 y = _mm_mul_ps (r, g);
            _mm_storeu_ps (right + i, y);
            outRight = _mm_max_ps (outRight, magnitude (y));
        }
        else
        {
            _mm_storeu_ps (power + i, _mm_min_ps (_mm_mul_ps (l, l), limit));
            _mm_storeu_ps (mono + i, l);
        }

        const __m128 y = _mm_mul_ps (l, g);
        _mm_storeu_ps (left + i, y);
        outLeft = _mm_max_ps (outLeft, magnitude (y));
    }

    // The scalar loop below continues from these peaks.
    peaks.input[0] = largestLane (inLeft, inLeft);
    peaks.input[1] = largestLane (inRight, inRight);
    peaks.gained[0] = largestLane (outLeft, outLeft);
    peaks.gained[1] = largestLane (outRight, outRight);
#else
    // Without SSE the scalar loop starts from zero peaks.
    peaks = {};
#endif

    for (; i < length; ++i)
    {
        const float g = ramp.at (first + i) * outputGain;
        const float l = finiteOrZero (left[i]);
        peaks.input[0] = std::max (peaks.input[0], std::abs (l));

        if (stereo)
        {
            const float r = finiteOrZero (right[i]);
            peaks.input[1] = std::max (peaks.input[1], std::abs (r));
            power[i] = RiderEngine::limitPower ((l * l + r * r) * 0.5f);
            mono[i] = (l + r) * 0.5f;
            right[i] = r * g;
            peaks.gained[1] = std::max (peaks.gained[1], std::abs (right[i]));
        }
        else
        {
            power[i] = RiderEngine::limitPower (l * l);
            mono[i] = l;
        }

        left[i] = l * g;
        peaks.gained[0] = std::max (peaks.gained[0], std::abs (left[i]));
    }
}

// Reads the samples as they are, so processBlock zeroes non-finite samples first; mono and stereo
// use the same formulas as the fused path, and wider buses average over all channels.
void measureVocal (float* const* main, int numMain, int start, int length, float* power, float* mono) noexcept
{
    if (numMain == 2)
    {
        const float* left = main[0] + start;
        const float* right = main[1] + start;

        for (int i = 0; i < length; ++i)
        {
            power[i] = RiderEngine::limitPower ((left[i] * left[i] + right[i] * right[i]) * 0.5f);
            mono[i] = (left[i] + right[i]) * 0.5f;
        }
    }
    else if (numMain == 1)
    {
        const float* x = main[0] + start;

        for (int i = 0; i < length; ++i)
        {
            power[i] = RiderEngine::limitPower (x[i] * x[i]);
            mono[i] = x[i];
        }
    }
    else
    {
        // With 4 channels the scale is 0.25, so power is the mean square and mono the mean.
        const float scale = numMain >= 1 ? 1.0f / (float) numMain : 1.0f;

        for (int i = 0; i < length; ++i)
        {
            float sumSq = 0.0f, sum = 0.0f;

            for (int channel = 0; channel < numMain; ++channel)
            {
                const float x = main[channel][start + i];
                sumSq += x * x;
                sum += x;
            }

            power[i] = RiderEngine::limitPower (sumSq * scale);
            mono[i] = sum * scale;
        }
    }
}

void measureSidechain (const float* const* side, int numSide, int start, int length, float* power) noexcept
{
    // Unlike measureVocal, this zeroes non-finite samples itself, since the sidechain is only read
    // here.
    auto square = [] (float x) { return finiteOrZero (x) * finiteOrZero (x); };
    int i = 0;

    if (numSide == 2)
    {
        const float* left = side[0] + start;
        const float* right = side[1] + start;

#if JUCE_INTEL
        const __m128 half = _mm_set1_ps (0.5f), limit = _mm_set1_ps (RiderEngine::maxPower);

        auto squares = [] (__m128 x)
        {
            const __m128 f = finite (x);
            return _mm_mul_ps (f, f);
        };

        for (; i + 4 <= length; i += 4)
        {
            const __m128 sum = _mm_add_ps (squares (_mm_loadu_ps (left + i)), squares (_mm_loadu_ps (right + i)));
            _mm_storeu_ps (power + i, _mm_min_ps (_mm_mul_ps (sum, half), limit));
        }
#endif

        for (; i < length; ++i)
            power[i] = RiderEngine::limitPower ((square (left[i]) + square (right[i])) * 0.5f);
    }
    else if (numSide == 1)
    {
        const float* x = side[0] + start;

        for (; i < length; ++i)
            power[i] = RiderEngine::limitPower (square (x[i]));
    }
    else
    {
        // Three or more channels, averaged; processBlock calls this only with numSide > 0.
        const float scale = 1.0f / (float) numSide;

        for (; i < length; ++i)
        {
            float sumSq = 0.0f;

            for (int channel = 0; channel < numSide; ++channel)
                sumSq += square (side[channel][start + i]);

            power[i] = RiderEngine::limitPower (sumSq * scale);
        }
    }
}
} // namespace kestrovan::sampleLoops
