#include "DspHelpers.h"

#include <gtest/gtest.h>

using namespace kesmar;

TEST (DspHelpers, CurvedJmapMapsRangesOnPowerCurves)
{
    struct Case { double v, a, b, c, d, curve, expected; };
    const Case cases[] {
        { 0.75, 0.5, 1.0, 0.0, 24.0, 1.0, 12.0 },
        { 0.25, 0.5, 0.0, 0.0, 0.8, 1.0, 0.4 },
        { 0.3, 0.5, 0.5, 7.0, 9.0, 2.0, 7.0 },       // empty source range gives c
        { 0.5, 0.0, 1.0, 0.0, 1.0, 2.0, 0.25 },
        { 0.25, 0.5, 1.0, 0.0, 1.0, 2.0, -0.25 },    // sign kept below a
        { 1.0, 0.0, 1.0, 10.0, 20.0, 3.0, 20.0 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (curvedJmap (c.v, c.a, c.b, c.c, c.d, c.curve), c.expected, 1e-12) << c.v << " " << c.curve;
}

TEST (DspHelpers, RationalTanhIsAnOddSaturator)
{
    EXPECT_EQ (rationalTanh (0.0), 0.0);
    EXPECT_NEAR (rationalTanh (1.0), 0.76216, 1e-5);
    EXPECT_NEAR (rationalTanh (10.0), 0.99926, 1e-5);
    EXPECT_NEAR (rationalTanh (1.0e-6) / 1.0e-6, 0.99937, 3e-5);
    EXPECT_NEAR (rationalTanh (1.0e9), 1.00219, 1e-5);
    for (double y : { 0.1, 0.7, 3.0, 50.0 })
        EXPECT_EQ (rationalTanh (-y), -rationalTanh (y));
}

TEST (DspHelpers, NoteToFrequencyFollowsEqualTemperament)
{
    EXPECT_FLOAT_EQ (noteToFrequency (69.0), 440.0f);
    EXPECT_NEAR (noteToFrequency (81.0), 880.0f, 0.01f);
    EXPECT_NEAR (noteToFrequency (60.0), 261.6256f, 0.001f);
    EXPECT_NEAR (noteToFrequency (69.5), 452.893f, 0.001f);
}

TEST (DspHelpers, DenormalGuardLiftsTinyStates)
{
    EXPECT_GT (std::abs (withDenormalGuard (0.0)), 0.0f);
    EXPECT_EQ (std::fpclassify (withDenormalGuard (1.0e-40)), FP_NORMAL);
    EXPECT_EQ (withDenormalGuard (0.5), 0.5f);
}
