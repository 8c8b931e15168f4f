#include "VcoCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
double polynomial (double t) { return t * t * t - t * t * t * t / 2.0; }

std::vector<float> render (VcoCore& core, int numSamples, float increment, float pulseWidth)
{
    std::vector<float> out;
    for (int i = 0; i < numSamples; ++i)
    {
        float sample = 0.0f;
        bool zeroPhase = false;
        core.step (sample, increment, pulseWidth, zeroPhase, false);
        out.push_back (sample);
    }
    return out;
}

/** Energy of the DFT bins of one period that are not harmonics of a signal with `cycles`
    cycles per `period` samples: with an exactly periodic input, that is aliasing only. */
double aliasEnergy (const std::vector<double>& x, int cycles)
{
    const int n = (int) x.size();
    double energy = 0.0;
    for (int bin = 1; bin <= n / 2; ++bin)
    {
        if (bin % cycles == 0)
            continue;
        std::complex<double> sum;
        for (int m = 0; m < n; ++m)
            sum += x[(size_t) m] * std::polar (1.0, -2.0 * M_PI * bin * m / n);
        energy += std::norm (sum);
    }
    return energy;
}
} // namespace

TEST (VcoCore, RampIsSmoothedOnlyAroundItsWraps)
{
    // Shape 0 is a pure ramp from -1 to +1; the wrap sample loses P(t) and the sample after it
    // gains P(1 - t), t being the fraction of the sample since the wrap. Output lags by one sample.
    VcoCore core;
    core.shape = 0.0f;
    const float increment = 0.0123f;
    const auto out = render (core, 500, increment, 0.5f);

    // The phase accumulates in single precision.
    std::vector<float> phase { 0.0f };
    std::vector<bool> wraps { false };
    for (int k = 1; k <= 500; ++k)
    {
        float p = phase.back() + increment;
        wraps.push_back (p >= 1.0f);
        phase.push_back (p >= 1.0f ? p - 1.0f : p);
    }

    for (size_t k = 1; k <= 500; ++k)
    {
        double value = phase[k - 1];
        if (wraps[k])
            value -= polynomial (phase[k] / increment);
        if (wraps[k - 1])
            value += polynomial (1.0 - phase[k - 1] / increment);

        ASSERT_NEAR (out[k - 1], 2.0 * value - 1.0, 1.0e-5) << "step " << k;
    }
}

TEST (VcoCore, CorrectionsCutTheRampsAliasing)
{
    // 3 cycles in 101 samples: harmonics fall on bins 3, 6, ...; every other bin is aliasing.
    const int period = 101, cycles = 3;
    const double increment = (double) cycles / period;

    VcoCore core;
    core.shape = 0.0f;
    render (core, 10 * period, (float) increment, 0.5f);
    const auto corrected = render (core, period, (float) increment, 0.5f);

    std::vector<double> smooth, naive;
    for (int m = 0; m < period; ++m)
    {
        smooth.push_back (corrected[(size_t) m]);
        const double phase = m * increment - std::floor (m * increment);
        naive.push_back (2.0 * phase - 1.0);
    }

    EXPECT_LT (aliasEnergy (smooth, cycles), 0.1 * aliasEnergy (naive, cycles)); // at least 10 dB less
}

TEST (VcoCore, PulseOfShapeOneIsLowThenHigh)
{
    // Away from its edges a shape-1 pulse with width 0.5 is exactly -1 in the first half of each
    // cycle and +1 in the second (the sample shows the phase of the previous step).
    VcoCore core;
    core.shape = 1.0f;
    const double increment = 0.0123;
    const auto out = render (core, 400, (float) increment, 0.5f);

    const auto phaseAfter = [&] (int step) { return step * increment - std::floor (step * increment); };
    const auto nearEdge = [&] (double phase)
    {
        const double d1 = std::abs (phase - 0.5), d2 = std::min (phase, 1.0 - phase);
        return std::min (d1, d2) < 2.0 * increment;
    };

    int checked = 0;
    for (int k = 2; k <= 400; ++k)
    {
        const double phase = phaseAfter (k - 1);
        if (nearEdge (phase))
            continue;
        EXPECT_EQ (out[(size_t) k - 1], phase < 0.5 ? -1.0f : 1.0f) << "step " << k;
        ++checked;
    }
    EXPECT_GT (checked, 250);
}

TEST (VcoCore, ExtremePulseWidthsGiveConstantLevels)
{
    // Edge and wrap fall into the same sample with the same t, so their corrections cancel.
    struct Case
    {
        float pulseWidth;
        float expected;
    };
    for (const auto& c : { Case { 0.0f, 1.0f }, Case { 1.0f, -1.0f }, Case { -0.5f, 1.0f }, Case { 1.7f, -1.0f } })
    {
        VcoCore core;
        core.shape = 1.0f;
        render (core, 100, 0.0123f, c.pulseWidth); // lets the pulse-width memory settle
        for (float sample : render (core, 500, 0.0123f, c.pulseWidth))
            ASSERT_NEAR (sample, c.expected, 1.0e-6f) << c.pulseWidth;
    }
}

TEST (VcoCore, MovingPulseWidthPlacesTheEdgeWhereThePhaseMeetsIt)
{
    // The phase rises 0.40 -> 0.41 while the width falls 0.6 -> 0.3: the lines cross at
    // 0.2 / 0.31 of the sample, so the edge lies t = 0.11 / 0.31 of a sample before its end.
    VcoCore core;
    core.shape = 1.0f;
    core.phase = 0.4f;
    core.pulseWidthMemory = 0.6f;
    core.nextSample = 0.0f;

    float first = 0.0f, second = 0.0f;
    bool zeroPhase = false;
    core.step (first, 0.01f, 0.3f, zeroPhase, false);
    core.step (second, 0.01f, 0.3f, zeroPhase, false);

    const double t = 0.11 / 0.31;
    EXPECT_NEAR (first, 2.0 * polynomial (t) - 1.0, 1.0e-5);
    EXPECT_NEAR (second, 2.0 * (1.0 - polynomial (1.0 - t)) - 1.0, 1.0e-5);
}

TEST (VcoCore, SyncRestartsThePhaseBeforeTheIncrement)
{
    VcoCore core;
    render (core, 37, 0.0123f, 0.5f);
    float out = 0.0f;
    bool zeroPhase = true;
    core.step (out, 0.0217f, 0.5f, zeroPhase, true);
    EXPECT_EQ (core.phase, 0.0217f);
    EXPECT_FALSE (zeroPhase);
}

TEST (VcoCore, ZeroPhaseIsReportedOnlyWhenThePhaseLandsOnZero)
{
    VcoCore core;
    for (int k = 1; k <= 20; ++k)
    {
        float out = 0.0f;
        bool zeroPhase = false;
        core.step (out, 0.25f, 0.5f, zeroPhase, false);
        EXPECT_EQ (zeroPhase, k % 4 == 0) << k;
    }
}

TEST (VcoCore, WrapFlagCoversTheLowPartOfTheCycle)
{
    struct Case
    {
        float pulseWidth;
        double flaggedBelow;
    };
    for (const auto& c : { Case { 0.5f, 0.5 }, Case { 0.25f, 0.25 }, Case { 0.0f, 0.0 } })
    {
        VcoCore core;
        for (int k = 1; k <= 300; ++k)
        {
            float out = 0.0f;
            bool zeroPhase = false;
            core.step (out, 1.0f / 64.0f, c.pulseWidth, zeroPhase, false);
            ASSERT_EQ (core.wrapped, k >= 64 && core.phase < c.flaggedBelow) << c.pulseWidth << " step " << k;
        }
    }
}

TEST (VcoCore, ResetRestoresTheStartingStateButKeepsTheShape)
{
    VcoCore core;
    core.shape = 0.9f;
    render (core, 70, 0.0123f, 0.3f);
    core.reset();

    VcoCore fresh;
    fresh.shape = 0.9f;
    EXPECT_EQ (render (core, 200, 0.0123f, 0.3f), render (fresh, 200, 0.0123f, 0.3f));
}
