/*
 * Checks the Lfo in four ways: its rate law from the normalised rate to hertz at several sample
 * rates, cycle counts over long runs, its output against a sine that stops short of a full cycle,
 * and where resetPhase lands for each phase offset. A completed cycle is detected as a drop in
 * getPhase between consecutive advance calls, so each step must stay below one cycle.
 */
#include "Lfo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586;

// The table spans 257 points but a cycle reads only positions 0 to 255.
double referenceValue (double phase) { return std::sin (twoPi * 255.0 / 257.0 * phase); }

// Counts completed cycles over the given number of samples.
int countCycles (Lfo& lfo, int numSamples)
{
    int cycles = 0;
    // A wrap shows as the phase falling below its previous value, which needs less than one whole
    // cycle per sample.
    float previous = lfo.getPhase();
    for (int n = 0; n < numSamples; ++n)
    {
        lfo.advance();
        if (lfo.getPhase() < previous)
            ++cycles;
        previous = lfo.getPhase();
    }
    return cycles;
}
} // namespace

TEST (Lfo, RateLawRunsFromATenthOfAHertzTo55Hertz)
{
    struct Case
    {
        float rate;
        double hz;
    };
    // The law is 0.1 × 550^rate: rate 0.5 gives 0.1 × √550 ≈ 2.345 Hz, and rate 1 gives 55 Hz.
    const Case cases[] { { 0.0f, 0.1 }, { 0.3f, 0.1 * std::pow (550.0, 0.3) }, { 0.5f, 2.345 }, { 1.0f, 55.0 } };

    for (float sampleRate : { 8000.0f, 44100.0f, 384000.0f })
        for (const auto& c : cases)
        {
            Lfo lfo;
            lfo.setSampleRate (sampleRate);
            lfo.setRate (c.rate);
            // getIncrement is a per-sample step, so multiplying it by the sample rate gives hertz,
            // held to 0.1 % at every rate.
            EXPECT_NEAR (lfo.getIncrement() * sampleRate, c.hz, 1.0e-3 * c.hz) << c.rate << " at " << sampleRate;
        }
}

TEST (Lfo, CycleCountsFollowTheRateAndSurviveARateChange)
{
    struct Case
    {
        float sampleRate;
        float rate;
        float seconds;
        int cycles;
    };
    // Expected counts are whole cycles only: 55 Hz for 1.01 s is 55.55 cycles, so 55. Likewise
    // 2.345 Hz for 10 s is 23.45, so 23, and a 10 s cycle over 25 s wraps twice.
    const Case cases[] {
        { 44100.0f, 1.0f, 1.01f, 55 }, // about 802 samples per cycle
        { 44100.0f, 0.0f, 25.0f, 2 },  // a 10 s cycle
        { 44100.0f, 0.5f, 10.0f, 23 }, // 2.345 Hz
        { 8000.0f, 1.0f, 1.01f, 55 },  { 384000.0f, 1.0f, 1.01f, 55 },
    };

    for (const auto& c : cases)
    {
        Lfo lfo;
        lfo.setRate (c.rate);
        // Here the rate is set before the sample rate, so the increment must follow whichever of
        // the two is set last.
        lfo.setSampleRate (c.sampleRate);
        EXPECT_EQ (countCycles (lfo, (int) (c.seconds * c.sampleRate)), c.cycles) << c.rate << " at " << c.sampleRate;
    }
}

TEST (Lfo, ValueFollowsTheTruncatedSine)
{
    Lfo lfo;
    lfo.setSampleRate (44100.0f);
    lfo.setRate (1.0f);

    EXPECT_EQ (lfo.getValue(), 0.0f);
    float lowest = 1.0f;
    for (int n = 0; n < 802; ++n)
    {
        lfo.advance();
        const float value = lfo.getValue();
        ASSERT_NEAR (value, referenceValue (lfo.getPhase()), 1.0e-4) << n;
        lowest = std::min (lowest, value);
    }
    // Over one cycle of about 802 samples, the lowest value must reach -1 within 1e-3.
    EXPECT_NEAR (lowest, -1.0, 1.0e-3);
}

TEST (Lfo, CycleEndsShortOfAFullSine)
{
    Lfo lfo;
    lfo.setSampleRate (384000.0f);
    lfo.setRate (0.0f);

    // Walk to the last sample before the wrap.
    float previous = lfo.getPhase();
    float lastValue = 0.0f;
    while (true)
    {
        lfo.advance();
        if (lfo.getPhase() < previous)
            break;
        previous = lfo.getPhase();
        lastValue = lfo.getValue();
    }
    // sin(2π × 255/257) = -sin(2π × 2/257) ≈ -0.0489, the value just before the wrap.
    EXPECT_NEAR (lastValue, std::sin (twoPi * 255.0 / 257.0), 1.0e-4);
    EXPECT_NEAR (lastValue, -0.0489, 1.0e-3);
}

TEST (Lfo, ResetJumpsToTheStartPhase)
{
    struct Case
    {
        float offset;
        double phase;
    };
    // The reset phase is half the offset: offset 0.5 starts at 0.25, and offset 1 at 0.5.
    const Case cases[] { { 0.0f, 0.0 }, { 0.5f, 0.25 }, { 1.0f, 0.5 } };

    for (const auto& c : cases)
    {
        Lfo lfo;
        lfo.setRate (0.7f);
        lfo.setPhaseOffset (c.offset);
        for (int n = 0; n < 1234; ++n)
            lfo.advance();

        lfo.resetPhase();
        EXPECT_FLOAT_EQ (lfo.getPhase(), (float) c.phase) << c.offset;
        EXPECT_NEAR (lfo.getValue(), referenceValue (c.phase), 1.0e-4) << c.offset;
    }

    // Half a cycle: about 0 and falling.
    Lfo lfo;
    lfo.setPhaseOffset (1.0f);
    lfo.resetPhase();
    const float atReset = lfo.getValue();
    // At phase 0.5 the reference is sin(π × 255/257) ≈ 0.024, hence the 0.03 tolerance.
    EXPECT_NEAR (atReset, 0.0f, 0.03f);
    for (int n = 0; n < 100; ++n)
        lfo.advance();
    EXPECT_LT (lfo.getValue(), atReset);
}
