#pragma once

#include <atomic>

namespace kestrovan
{
// Peaks of main channels 0 and 1 of the last block, before and after processing, and a latch
// set when a processed sample exceeded 1.0 (cleared by the output meter). Only the entries of
// existing channels are written.
struct MeterLevels
{
    std::atomic<float> inputPeak[2] { 0.0f, 0.0f };
    std::atomic<float> outputPeak[2] { 0.0f, 0.0f };
    std::atomic<bool> clipped { false };
};
} // namespace kestrovan
