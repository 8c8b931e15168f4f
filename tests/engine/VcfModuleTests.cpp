/*
 * Exercises VcfModule, which turns raw 0..1 parameter values into modulation depth, crossfade
 * gains and switches, combines envelope, LFO, note and slot into one cutoff input, and hands the
 * sample rate to its VcfCore. Each test sets values through the module's setters and reads results
 * back through its getters or through getCore().
 */
#include "VcfModule.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (VcfModule, ModDepthLawIsSignedAndSquared)
{
    struct Case
    {
        float value;
        double depth;
        bool on;
    };
    // Depth is zero at 0.5 and grows with the square of the distance from it. 0.75 gives (0.25 ×
    // 2.1)² ≈ 0.2756, while 0.25 gives -(0.25 × 2.2)² = -0.3025, so the negative side reaches
    // further (-1.21 against 1.1025).
    const Case cases[] {
        { 0.5f, 0.0, false },           { 1.0f, 1.1025, true },          { 0.0f, -1.21, true },
        { 0.75f, 0.525 * 0.525, true }, { 0.25f, -(0.55 * 0.55), true },
    };

    VcfModule vcf (44100.0f);
    for (const auto& c : cases)
    {
        vcf.setModDepth (c.value);
        EXPECT_NEAR (vcf.getModDepth(), c.depth, 1.0e-6) << c.value;
        EXPECT_EQ (vcf.isModOn(), c.on) << c.value;
    }

    // Just beside the centre the depth is on, tiny and signed.
    vcf.setModDepth (0.5001f);
    EXPECT_TRUE (vcf.isModOn());
    EXPECT_GT (vcf.getModDepth(), 0.0f);
    EXPECT_LT (vcf.getModDepth(), 1.0e-6f);
    vcf.setModDepth (0.4999f);
    EXPECT_TRUE (vcf.isModOn());
    EXPECT_LT (vcf.getModDepth(), 0.0f);
    EXPECT_GT (vcf.getModDepth(), -1.0e-6f);
}

TEST (VcfModule, LowpassHighpassCrossfadeGains)
{
    struct Case
    {
        float value;
        double lp;
        double hp;
    };
    // The gains follow (1 - v)^0.65 and v^0.65, so at 0.5 both are 0.5^0.65 ≈ 0.6373 rather than
    // 0.5.
    const Case cases[] {
        { 0.0f, 1.0, 0.0 },
        { 1.0f, 0.0, 1.0 },
        { 0.5f, 0.6373, 0.6373 },
        { 0.25f, std::pow (0.75, 0.65), std::pow (0.25, 0.65) },
    };

    VcfModule vcf (44100.0f);
    for (const auto& c : cases)
    {
        vcf.setLpHpMix (c.value);
        EXPECT_NEAR (vcf.getCore().getLowpassGain(), c.lp, 1.0e-4) << c.value;
        EXPECT_NEAR (vcf.getCore().getHighpassGain(), c.hp, 1.0e-4) << c.value;
    }
}

TEST (VcfModule, SwitchesTurnOnAboveZero)
{
    VcfModule vcf (44100.0f);
    EXPECT_EQ (vcf.getModSource(), 0);
    EXPECT_FALSE (vcf.getCore().isBandpass());

    struct Case
    {
        float value;
        bool on;
    };
    // Any value above zero turns both switches on: 0.001 counts, while 0 and negative values do
    // not.
    for (const auto& c : { Case { 1.0f, true }, Case { 0.0f, false }, Case { 0.001f, true }, Case { -1.0f, false } })
    {
        vcf.setModSource (c.value);
        vcf.setBandpass (c.value);
        EXPECT_EQ (vcf.getModSource(), c.on ? 1 : 0) << c.value;
        EXPECT_EQ (vcf.getCore().isBandpass(), c.on) << c.value;
    }
}

TEST (VcfModule, CutoffInputCombinesModulationKeyTrackingAndSlot)
{
    struct Case
    {
        const char* what;
        float cutoff, modDepthParam, modSource, keyTrack;
        float env2, lfo, note, slot;
        double expected;
    };
    const double depthAtOne = 1.1025;
    // Expected value: the cutoff, plus depth times the envelope (source 0) or times (lfo + 1) / 2
    // (source 1), plus keyTrack × 0.00195312 per semitone away from note 72, plus 0.7 × slot,
    // clamped to 0..1. The last case sums to 0.1 - 1.21 - 0.1406 - 0.7 and clamps to 0.
    const Case cases[] {
        { "modulation off ignores the envelope", 0.3f, 0.5f, 0.0f, 0.0f, 1.0f, 1.0f, 72.0f, 0.0f, 0.3 },
        { "envelope times depth", 0.1f, 1.0f, 0.0f, 0.0f, 0.5f, -1.0f, 72.0f, 0.0f, 0.1 + 0.5 * depthAtOne },
        { "negative depth", 0.9f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 72.0f, 0.0f, 0.9 - 0.5 * 1.21 },
        { "LFO made unipolar", 0.1f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 72.0f, 0.0f, 0.1 + 0.5 * depthAtOne },
        { "LFO at its low end", 0.1f, 1.0f, 1.0f, 0.0f, 1.0f, -1.0f, 72.0f, 0.0f, 0.1 },
        { "an octave up, full tracking", 0.5f, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f, 84.0f, 0.0f, 0.5 + 12.0 * 0.00195312 },
        { "two octaves down, half tracking", 0.5f, 0.5f, 0.0f, 0.5f, 0.0f, 0.0f, 48.0f, 0.0f, 0.5 - 12.0 * 0.00195312 },
        { "tracking off", 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 100.0f, 0.0f, 0.5 },
        { "slot adds 0.7", 0.2f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 72.0f, 1.0f, 0.9 },
        { "slot clamps at 1", 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 72.0f, 1.0f, 1.0 },
        { "clamps at 0", 0.1f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, -1.0f, 0.0 },
    };

    for (const auto& c : cases)
    {
        VcfModule vcf (44100.0f);
        vcf.setCutoff (c.cutoff);
        vcf.setModDepth (c.modDepthParam);
        vcf.setModSource (c.modSource);
        vcf.setKeyTrack (c.keyTrack);
        EXPECT_NEAR (vcf.getCutoffInput (c.env2, c.lfo, c.note, c.slot), c.expected, 1.0e-6) << c.what;
    }
}

TEST (VcfModule, FullKeyTrackingMovesTheCutoffBy2Point25SemitonesPerOctave)
{
    VcfModule vcf (44100.0f);
    vcf.setCutoff (0.4f);
    vcf.setKeyTrack (1.0f);
    const float rise = vcf.getCutoffInput (0.0f, 0.0f, 84.0f, 0.0f) - vcf.getCutoffInput (0.0f, 0.0f, 72.0f, 0.0f);
    // An octave is 12 × 0.00195312 ≈ 0.0234 of the cutoff input, and the input spans 96 semitones,
    // so that is 2.25 semitones.
    EXPECT_NEAR (rise, 0.0234f, 1.0e-4f);
    EXPECT_NEAR (rise * 96.0f, 2.25f, 1.0e-3f);
}

TEST (VcfModule, SampleRateReachesTheCore)
{
    VcfModule vcf (44100.0f);
    vcf.setSampleRate (8000.0f);
    float sample = 0.0f;
    // A second of processing lets the smoothed cutoff reach 1 at the new rate before the
    // integrator gain is read.
    for (int n = 0; n < 8000; ++n)
        vcf.getCore().process (sample, 1.0f);

    // 7458.6 Hz lies beyond what 8 kHz can carry: the cutoff angle stops at 1 radian.
    EXPECT_NEAR (vcf.getCore().getIntegratorGain(), std::tan (1.0), 1.0e-5);
}
