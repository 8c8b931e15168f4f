/*
 * Checks the tables WavetableOscillator builds for each waveform and sample rate, then how it
 * reads them. The spectrum tests take a direct DFT of raw table samples with binMagnitude; the
 * shape tests look at samples at fixed fractions of a cycle. Tables are octave-spaced with tops at
 * 40 * 2^i Hz divided by the rate, and the harmonic count halves from one table to the next down
 * to a single sine. Later tests drive the oscillator with advanceBy and compare its reads against
 * the bank's tables, and check that a rate change or reset rebuilds the same state as a fresh
 * instance.
 */
#include "WavetableOscillator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace
{
// A sum over all n samples for the one bin k; a sine of amplitude A at bin k gives A * n / 2,
// which is why the fundamental's amplitude is later taken as 2 * fundamental / n.
double binMagnitude (const float* x, int n, int k)
{
    std::complex<double> sum;
    for (int m = 0; m < n; ++m)
        sum += (double) x[m] * std::polar (1.0, -2.0 * M_PI * k * m / n);
    return std::abs (sum);
}

// The largest absolute sample; 0 for an empty range.
double peakOf (const float* x, int n)
{
    double peak = 0.0;
    for (int m = 0; m < n; ++m)
        peak = std::max (peak, std::abs ((double) x[m]));
    return peak;
}

/** Moves a fresh oscillator to phase steps * increment at the given frequency. */
void advanceBy (WavetableOscillator& osc, float hz, int steps)
{
    osc.setFrequency (hz);
    for (int i = 0; i < steps; ++i)
        osc.advance();
}
} // namespace

TEST (WavetableOscillator, EachOctaveTableHoldsHalfTheHarmonicsAtTheSameLevel)
{
    // Sawtooth: harmonic k has amplitude 1/k, so a table with H harmonics has bin H at 1/H of
    // bin 1, nothing at H + 1 and, by Parseval, no energy anywhere else.
    struct Case
    {
        float rate;
        int numTables;
        int length;
        int harmonics;
    };
    // Each harmonic count is the rate divided by 60 (735 * 60 = 44100), and halving it table by
    // table ends at one harmonic: 735 >> 9 = 1 with 10 tables, 1600 >> 10 = 1 with 11.
    for (const auto& c :
         { Case { 44100.0f, 10, 4096, 735 }, Case { 48000.0f, 10, 4096, 800 }, Case { 96000.0f, 11, 8192, 1600 } })
    {
        WavetableOscillator osc (c.rate, WavetableOscillator::sawtooth);
        const auto& bank = osc.getBank();
        ASSERT_EQ (bank.getNumTables(), c.numTables) << c.rate;

        double firstAmplitude = 0.0;
        for (int i = 0; i < c.numTables; ++i)
        {
            // Table i holds the table-0 count shifted right i times, e.g. 735, 367, 183, 91 at
            // 44.1 kHz.
            const int h = c.harmonics >> i;
            const int n = bank.getTableLength (i);
            const float* w = bank.getTableSamples (i);
            EXPECT_EQ (n, c.length);
            EXPECT_DOUBLE_EQ (bank.getTopFrequency (i), 40.0 * std::pow (2.0, i) / c.rate);

            const double fundamental = binMagnitude (w, n, 1);
            // The tolerance scales with 1/h, so it is relative to the expected level of the top
            // harmonic.
            EXPECT_NEAR (binMagnitude (w, n, h) / fundamental, 1.0 / h, 1.0e-4 / h) << c.rate << " table " << i;
            EXPECT_LT (binMagnitude (w, n, h + 1) / fundamental, 1.0e-5) << c.rate << " table " << i;

            double energy = 0.0, expected = 0.0;
            for (int m = 0; m < n; ++m)
                energy += (double) w[m] * w[m];
            // Parseval for a real table with only bins 1..h: the sample energy equals 2/n times
            // the sum of squared bin magnitudes, each the fundamental's magnitude over k.
            for (int k = 1; k <= h; ++k)
                expected += 2.0 / n * fundamental * fundamental / ((double) k * k);
            EXPECT_NEAR (energy / expected, 1.0, 1.0e-5) << c.rate << " table " << i;

            // One scale for the whole bank: the fundamental has the same amplitude in every table.
            const double amplitude = 2.0 * fundamental / n;
            // Table 0 sets the reference that every later table of the same bank must match.
            if (i == 0)
                firstAmplitude = amplitude;
            EXPECT_NEAR (amplitude / firstAmplitude, 1.0, 1.0e-6) << c.rate << " table " << i;
        }
    }
}

TEST (WavetableOscillator, WaveformsHaveTheirShapesAndPeaks)
{
    // Table 0 at 44.1 kHz is 4096 samples long, as the spectrum test requires.
    const int n = 4096; // 44.1 kHz

    WavetableOscillator square (44100.0f, WavetableOscillator::square);
    const float* sq = square.getBank().getTableSamples (0);
    EXPECT_NEAR (peakOf (sq, n), 0.999, 1.0e-6);
    // The plateaus are checked only from 1/32 to 15/32 of a cycle and from 17/32 to 31/32, keeping
    // clear of the ringing near each edge.
    for (int m = n / 32; m <= 15 * n / 32; ++m)
        ASSERT_GT (sq[m], 0.8f) << m;
    for (int m = 17 * n / 32; m <= 31 * n / 32; ++m)
        ASSERT_LT (sq[m], -0.8f) << m;
    EXPECT_LT (sq[n / 4], 0.95f); // the ringing at the edges, not the plateau, sets the scale

    WavetableOscillator triangle (44100.0f, WavetableOscillator::triangle);
    const float* tri = triangle.getBank().getTableSamples (0);
    // The triangle starts at 0, reaches its negative peak a quarter cycle in and its positive peak
    // at three quarters.
    EXPECT_NEAR (tri[0], 0.0f, 1.0e-6f);
    EXPECT_NEAR (tri[n / 4], -0.999f, 1.0e-6f);
    EXPECT_NEAR (tri[n / 2], 0.0f, 1.0e-6f);
    EXPECT_NEAR (tri[3 * n / 4], 0.999f, 1.0e-6f);
    EXPECT_NEAR (peakOf (tri, n), 0.999, 1.0e-6);

    WavetableOscillator saw (44100.0f, WavetableOscillator::sawtooth);
    const float* sw = saw.getBank().getTableSamples (0);
    EXPECT_LT (sw[n / 16], -0.7f);
    EXPECT_GT (sw[15 * n / 16], 0.7f);
    // Compares samples n/64 apart from n/16 to 15n/16, a coarse enough step that ringing cannot
    // reverse the rise.
    for (int m = n / 16; m < 15 * n / 16; m += n / 64) // rises, apart from the ringing
        ASSERT_GT (sw[m + n / 64], sw[m]) << m;
}

TEST (WavetableOscillator, TopTableIsASineForEveryWaveform)
{
    for (auto type : { WavetableOscillator::sawtooth, WavetableOscillator::square, WavetableOscillator::triangle })
    {
        WavetableOscillator osc (44100.0f, type);
        const auto& bank = osc.getBank();
        // The last table has one harmonic, so every waveform's top table must be a pure sine;
        // dividing by the quarter-cycle sample also removes its sign, which is negative for the
        // triangle.
        const int last = bank.getNumTables() - 1;
        const int n = bank.getTableLength (last);
        const float* w = bank.getTableSamples (last);
        const double quarter = w[n / 4];
        // Guards the division below against a near-zero quarter sample.
        ASSERT_GT (std::abs (quarter), 0.1) << type;
        for (int m = 0; m < n; ++m)
            ASSERT_NEAR (w[m] / quarter, std::sin (2.0 * M_PI * m / n), 1.0e-5) << type << " " << m;
    }
}

TEST (WavetableOscillator, ReadsTheTableChosenByItsFrequency)
{
    struct Case
    {
        WavetableOscillator::Type type;
        float hz;
        int table;
    };
    // With tops at 40, 80, 160 Hz and doubling onward, 39.9 Hz selects table 0 and 40.1 Hz table
    // 1; table 9's top is 40 * 512 = 20480 Hz, which covers 15000 Hz.
    const Case cases[] {
        { WavetableOscillator::square, 32.7f, 0 },  // note 36 on VCO1, one octave down
        { WavetableOscillator::square, 100.0f, 2 }, // 183 harmonics, top 160 Hz
        { WavetableOscillator::triangle, 100.0f, 2 }, { WavetableOscillator::triangle, 39.9f, 0 },
        { WavetableOscillator::square, 40.1f, 1 },    { WavetableOscillator::triangle, 15000.0f, 9 },
        { WavetableOscillator::square, 21000.0f, 9 }, // above the last top: still the last table
    };

    for (const auto& c : cases)
    {
        WavetableOscillator osc (44100.0f, c.type);
        // Seven steps leave the phase off zero so the interpolation is actually exercised.
        advanceBy (osc, c.hz, 7);
        const auto& bank = osc.getBank();
        // findTable takes the increment in cycles per sample, the frequency over the rate.
        EXPECT_EQ (bank.findTable (c.hz / 44100.0), c.table) << c.hz;

        const int n = bank.getTableLength (c.table);
        const float* w = bank.getTableSamples (c.table);
        // Recomputes the plain read independently: position n * phase, linear between sample i and
        // the next, wrapping i + 1 to 0.
        const double x = n * bank.getPhase();
        const int i = (int) x;
        const double expected = w[i] + (w[(i + 1) % n] - w[i]) * (x - i);
        EXPECT_NEAR (bank.read(), expected, 1.0e-6) << c.hz;
    }
}

TEST (WavetableOscillator, TwoTapReadDoublesTheSquare)
{
    WavetableOscillator osc (44100.0f, WavetableOscillator::square);
    // 441 Hz at 44.1 kHz is 0.01 cycles per step, so 25 steps reach phase 0.25.
    advanceBy (osc, 441.0f, 25); // about a quarter cycle into the plateau
    const float plain = osc.getBank().read();
    EXPECT_GT (plain, 0.8f);
    // Half a cycle later the square sits on its opposite plateau, so subtracting that tap doubles
    // the plain value.
    EXPECT_NEAR (osc.read(), 2.0f * plain, 1.0e-5f);
}

TEST (WavetableOscillator, SampleRateChangeRebuildsTheTablesForTheNewRate)
{
    WavetableOscillator changed (44100.0f, WavetableOscillator::square);
    advanceBy (changed, 300.0f, 11);
    // The rebuild runs after the phase and frequency have already moved.
    changed.setSampleRate (96000.0f);

    const WavetableOscillator fresh (96000.0f, WavetableOscillator::square);
    const auto& a = changed.getBank();
    const auto& b = fresh.getBank();
    ASSERT_EQ (a.getNumTables(), b.getNumTables());
    for (int i = 0; i < a.getNumTables(); ++i)
    {
        ASSERT_EQ (a.getTableLength (i), b.getTableLength (i));
        // Tops and samples must be identical, not merely close, to the fresh build's.
        EXPECT_EQ (a.getTopFrequency (i), b.getTopFrequency (i));
        EXPECT_TRUE (
            std::equal (a.getTableSamples (i), a.getTableSamples (i) + a.getTableLength (i), b.getTableSamples (i)))
            << i;
    }

    EXPECT_EQ (a.getPhase(), 0.0);
    // After a rate change the frequency is 200 Hz, not the 300 Hz set before.
    EXPECT_EQ (changed.getFrequency(), 200.0f);
}

TEST (WavetableOscillator, ResetRestartsAtPhaseZero)
{
    WavetableOscillator osc (48000.0f, WavetableOscillator::triangle);
    advanceBy (osc, 1234.0f, 17);
    osc.reset();
    EXPECT_EQ (osc.getBank().getPhase(), 0.0);
    // reset too puts the frequency back at 200 Hz, not the 1234 Hz set before.
    EXPECT_EQ (osc.getFrequency(), 200.0f);
    EXPECT_NEAR (osc.read(), 0.0f, 1.0e-6f); // the triangle starts at 0
}
