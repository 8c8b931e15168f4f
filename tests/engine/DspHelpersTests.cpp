/*
 * Checks the scalar helpers: the rational tanh approximation against fixed points and odd
 * symmetry, and the MIDI-note-to-frequency law. It also checks the denormal guard, whose result is
 * compared bit for bit with a plain double addition of 1e-25 rounded to float.
 */
#include "DspHelpers.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace kesmar;

TEST (DspHelpers, RationalTanhIsAnOddSaturator)
{
    EXPECT_EQ (rationalTanh (0.0), 0.0);
    EXPECT_NEAR (rationalTanh (1.0), 0.76216, 1e-5);
    EXPECT_NEAR (rationalTanh (10.0), 0.99926, 1e-5);
    // Dividing by the tiny input measures the slope at the origin, which is about 0.99937 rather
    // than exactly 1.
    EXPECT_NEAR (rationalTanh (1.0e-6) / 1.0e-6, 0.99937, 3e-5);
    // For huge inputs the approximation overshoots 1, so it is not bounded by the true tanh limit.
    EXPECT_NEAR (rationalTanh (1.0e9), 1.00219, 1e-5);
    for (double y : { 0.1, 0.7, 3.0, 50.0 })
        EXPECT_EQ (rationalTanh (-y), -rationalTanh (y));
}

TEST (DspHelpers, NoteToFrequencyFollowsEqualTemperament)
{
    EXPECT_FLOAT_EQ (noteToFrequency (69.0), 440.0f);
    EXPECT_NEAR (noteToFrequency (81.0), 880.0f, 0.01f);
    EXPECT_NEAR (noteToFrequency (60.0), 261.6256f, 0.001f);
    // Half a semitone above A4 is 440 × 2^(1/24) ≈ 452.893 Hz.
    EXPECT_NEAR (noteToFrequency (69.5), 452.893f, 0.001f);
}

TEST (DspHelpers, DenormalGuardLiftsTinyStates)
{
    EXPECT_GT (std::abs (withDenormalGuard (0.0)), 0.0f);
    // 1e-40 is subnormal as a float, so the guard must lift it into the normal range.
    EXPECT_EQ (std::fpclassify (withDenormalGuard (1.0e-40)), FP_NORMAL);
    EXPECT_EQ (withDenormalGuard (0.5), 0.5f);
}

TEST (DspHelpers, DenormalGuardIsTheAdditionItStandsFor)
{
    // The guard skips the addition where it cannot change the result; the result must still be
    // the double sum rounded to float everywhere, from both precisions, around the threshold too.
    const auto reference = [] (double x) { return (float) (x + 1.0e-25); };
    // Compares bit patterns, so +0 against -0 or a one-ulp rounding difference counts as a
    // mismatch.
    const auto same = [] (float a, float b) { return std::memcmp (&a, &b, sizeof a) == 0; };

    std::vector<double> values { 0.0,    -0.0,       1.0e-40, 1.0e-30,    1.0e-25, 2.0e-25, 1.0e-20, 1.0e-12,
                                 7.4e-9, 9.99999e-9, 1.0e-8,  1.00001e-8, 1.0e-7,  0.5,     1.0,     3.0e38 };
    // The fixed seed keeps the 20000 random magnitudes the same on every run. They are spread over
    // 10^-30 to 10^2 with a random sign.
    juce::Random random (7);
    for (int i = 0; i < 20000; ++i)
        values.push_back (std::pow (10.0, -30.0 + 32.0 * random.nextDouble()) * (random.nextBool() ? 1.0 : -1.0));

    for (const double v : values)
    {
        for (const double x : { v, -v })
        {
            EXPECT_TRUE (same (withDenormalGuard (x), reference (x))) << x;
            const float f = (float) x;
            // The float overload is checked against the double sum of the already rounded float
            // input, not of x.
            EXPECT_TRUE (same (withDenormalGuard (f), reference ((double) f))) << f;
        }
    }
}
