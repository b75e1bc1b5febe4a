#pragma once

#include "engine/rider/RiderEngine.h"

namespace kestrovan::sampleLoops
{
// The per-sample passes of processBlock over contiguous channel data, written so that each is
// one vectorised pass.

// Replaces infinite and NaN samples by silence and returns the largest remaining magnitude.
float replaceNonFiniteAndPeak (float* data, int numSamples) noexcept;

// The largest magnitude of finite samples.
float absolutePeak (const float* data, int numSamples) noexcept;

// Multiplies each sample by its gain and returns the largest magnitude of the results.
float applyGain (float* data, const float* gain, int numSamples) noexcept;

// The largest magnitudes of a segment's first two channels as they came in (non-finite samples
// as silence) and after the gain.
struct SegmentPeaks
{
    float input[2] {};
    float gained[2] {};
};

// A segment of one or two channels, fully processed, in one pass: replaces non-finite samples by
// silence, measures the vocal into power and mono as measureVocal does, and multiplies each
// sample by the ramp's gain at its place in the hop (first + i) times the output gain.
void measureAndApplyGain (float* const* main, int numMain, int start, int length, const RiderEngine::GainRamp& ramp,
                          int first, float outputGain, float* power, float* mono, SegmentPeaks& peaks) noexcept;

// The vocal's mean power over its channels (limited like the rider's inputs) and its mono mix,
// per sample. Summed from 0 in channel order, so mono and stereo give exactly what a loop over
// the channels would.
void measureVocal (float* const* main, int numMain, int start, int length, float* power, float* mono) noexcept;

// The sidechain's mean power per sample (limited); infinite and NaN samples add nothing and stay
// as they are.
void measureSidechain (const float* const* side, int numSide, int start, int length, float* power) noexcept;
} // namespace kestrovan::sampleLoops
