#pragma once

namespace kestrovan
{
// Two second-order Butterworth high-passes (Q = 1/sqrt 2) on the same input, double precision,
// of which only the energies of the outputs are kept. They run a block at a time: a biquad's
// own recurrence waits for each output before the next, so each filter is run as the same
// transfer function with its denominator multiplied out into powers of z^-2,
//   H(z) = b0 (1 - z^-1)^2 D(-z) / (D(z) D(-z)),  D(z) = 1 + a1 z^-1 + a2 z^-2,
// whose even and odd samples form two independent chains. The added poles mirror the filter's
// own, so the result is the biquad's up to rounding.
struct HighPassPair
{
    static constexpr int numFilters = 2;

    void design (const double (&frequencies)[numFilters], double sampleRate) noexcept;
    void clear() noexcept;

    // Adds the energy of n input samples and of both filters' outputs to the sums.
    void run (const float* input, int n, double& inputEnergy, double (&outputEnergy)[numFilters]) noexcept;

private:
    struct Filter
    {
        double q1 = 0.0, q2 = 0.0; // numerator factor D(-z) after the double zero at DC
        double p1 = 0.0, p2 = 0.0; // D(z) D(-z) = 1 + p1 z^-2 + p2 z^-4
        double energyScale = 1.0;  // b0 squared: the chains run at unit gain
        double y[4] {};            // the last four outputs at unit gain, most recent first
    };

    Filter filters[numFilters];
    double x1 = 0.0, x2 = 0.0; // the last two inputs
    double d1 = 0.0, d2 = 0.0; // the last two second differences of the input

    void runChunk (const float* input, int n, double& inputEnergy, double (&outputEnergy)[numFilters]) noexcept;
};
} // namespace kestrovan
