#include "AdsrEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double attackRatio = 0.3;
constexpr double decayRatio = 0.0001;

/** Seconds for a time parameter value: 5 ms at 0 to 20 s at 1 on the power 5.77. */
double secondsFor (double value) { return 0.005 + std::pow (value, 5.77) * 19.995; }

/** Steps taken until the envelope leaves the given state. */
int stepsUntilLeaving (AdsrEnvelope& env, AdsrEnvelope::State s, int limit = 5000000)
{
    int steps = 0;
    while (env.getState() == s && steps < limit)
    {
        env.process();
        ++steps;
    }
    return steps;
}

/** Steps a segment needs from level `from` to level `to` when it aims ratio beyond `to` and its
    coefficient covers a course of unit length, from 1 to 0 or from 0 to 1, in rate samples. */
double analyticSteps (double rate, double from, double to, double ratio)
{
    const double target = to + (to > from ? ratio : -ratio);
    const double perSample = std::log ((1.0 + ratio) / ratio) / rate;
    return std::log (std::abs (from - target) / std::abs (to - target)) / perSample;
}

/** The coefficient is stored in single precision, within 2^-25 near 1, so a segment of n samples
    is only known to about n * n * 2^-25 / ln ((1 + ratio) / ratio) samples; allow twice that. */
double lengthTolerance (double samples, double ratio)
{
    return 1.0 + 2.0 * samples * samples * std::ldexp (1.0, -25) / std::log ((1.0 + ratio) / ratio);
}

/** An envelope held at full level in the sustain state (sustain 1). */
AdsrEnvelope heldAtFullLevel (float sampleRate, float attack, float decay)
{
    AdsrEnvelope env (sampleRate);
    env.setAttack (attack);
    env.setDecay (decay);
    env.setSustainLevel (1.0f);
    env.startAttack();
    stepsUntilLeaving (env, AdsrEnvelope::attack);
    stepsUntilLeaving (env, AdsrEnvelope::decay);
    return env;
}
} // namespace

TEST (AdsrEnvelope, StartsIdleAtZeroAndStaysThere)
{
    AdsrEnvelope env (44100.0f);
    EXPECT_EQ (env.getState(), AdsrEnvelope::idle);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ (env.process(), 0.0f);

    env.startRelease();
    EXPECT_EQ (env.getState(), AdsrEnvelope::idle);
}

TEST (AdsrEnvelope, DefaultsLastTheirSampleCountsAtFortyFourPointOneKilohertz)
{
    AdsrEnvelope env (44100.0f);
    env.startAttack();
    EXPECT_NEAR (stepsUntilLeaving (env, AdsrEnvelope::attack), 220, lengthTolerance (220, attackRatio));

    // Default sustain 0.9: the decay from 1 arrives before the end of its 17608-sample course.
    EXPECT_LT (stepsUntilLeaving (env, AdsrEnvelope::decay), 17608);
    EXPECT_FLOAT_EQ (env.getOutput(), 0.9f);
    EXPECT_EQ (env.getState(), AdsrEnvelope::sustain);

    // The release runs from 0.9 on its own 17608-sample course from 1 to 0.
    env.startRelease();
    EXPECT_NEAR (stepsUntilLeaving (env, AdsrEnvelope::release), analyticSteps (17608, 0.9, 0.0, decayRatio),
                 lengthTolerance (17608, decayRatio));
    EXPECT_EQ (env.getOutput(), 0.0f);
    EXPECT_EQ (env.getState(), AdsrEnvelope::idle);
}

TEST (AdsrEnvelope, SegmentsLastTheSetTimeAtEveryRate)
{
    struct Case
    {
        float value;
        float rate;
        double seconds;
    };
    const Case cases[] {
        { 0.0f, 44100.0f, 0.005 },
        { 0.0f, 96000.0f, 0.005 },
        { 0.5f, 44100.0f, secondsFor (0.5) },
        { 0.5f, 96000.0f, secondsFor (0.5) },
        { 0.25f, 48000.0f, secondsFor (0.25) },
        { 1.0f, 44100.0f, 20.0 },
        { 1.0f, 96000.0f, 20.0 },
    };
    EXPECT_NEAR (secondsFor (0.5), 0.37, 0.005);

    for (const auto& c : cases)
    {
        const double samples = c.seconds * c.rate;

        AdsrEnvelope env (c.rate);
        env.setAttack (c.value);
        env.setDecay (c.value);
        env.setSustainLevel (0.0f);
        env.startAttack();
        EXPECT_NEAR (stepsUntilLeaving (env, AdsrEnvelope::attack), samples, lengthTolerance (samples, attackRatio))
            << c.value << " at " << c.rate;
        EXPECT_EQ (env.getOutput(), 1.0f);
        EXPECT_EQ (env.getState(), AdsrEnvelope::decay);

        // Sustain 0: the decay from 1 reaches 0 after the full decay time and then sits in sustain.
        EXPECT_NEAR (stepsUntilLeaving (env, AdsrEnvelope::decay), samples, lengthTolerance (samples, decayRatio))
            << c.value << " at " << c.rate;
        EXPECT_EQ (env.getOutput(), 0.0f);
        EXPECT_EQ (env.getState(), AdsrEnvelope::sustain);

        auto held = heldAtFullLevel (c.rate, c.value, c.value);
        held.startRelease();
        EXPECT_NEAR (stepsUntilLeaving (held, AdsrEnvelope::release), samples, lengthTolerance (samples, decayRatio))
            << c.value << " at " << c.rate;
        EXPECT_EQ (held.getState(), AdsrEnvelope::idle);
    }
}

TEST (AdsrEnvelope, SegmentsFollowTheirOnePoleCurves)
{
    // Halfway through its time, a segment has covered the share of its course that the square
    // root of ratio / (1 + ratio) leaves.
    const float rate = 44100.0f;
    const float value = 0.5f;
    const double samples = secondsFor (value) * rate;
    const int half = (int) std::lround (samples / 2.0);

    const double attackHalf = (1.0 + attackRatio) * (1.0 - std::sqrt (attackRatio / (1.0 + attackRatio)));
    const double fallHalf = -decayRatio + (1.0 + decayRatio) * std::sqrt (decayRatio / (1.0 + decayRatio));
    EXPECT_NEAR (attackHalf, 0.6755, 1e-4);

    AdsrEnvelope env (rate);
    env.setAttack (value);
    env.setDecay (value);
    env.setSustainLevel (0.0f);
    env.startAttack();
    for (int i = 0; i < half; ++i)
        env.process();
    EXPECT_NEAR (env.getOutput(), attackHalf, 1e-4);

    auto held = heldAtFullLevel (rate, value, value);
    held.startRelease();
    for (int i = 0; i < half; ++i)
        held.process();
    EXPECT_NEAR (held.getOutput(), fallHalf, 1e-5);
}

TEST (AdsrEnvelope, DecayEndsAtTheSustainLevel)
{
    struct Case
    {
        float sustain;
    };
    const Case cases[] { { 0.0f }, { 0.25f }, { 0.5f }, { 0.9f }, { 1.0f } };

    // A short decay: on long ones the single-precision step near the sustain level is too
    // coarse for an analytic arrival time.
    const float rate = 48000.0f;
    const float value = 0.0f;
    const double samples = 0.005 * rate;

    for (const auto& c : cases)
    {
        AdsrEnvelope env (rate);
        env.setDecay (value);
        env.setSustainLevel (c.sustain);
        env.startAttack();
        stepsUntilLeaving (env, AdsrEnvelope::attack);

        const int steps = stepsUntilLeaving (env, AdsrEnvelope::decay);
        if (c.sustain == 1.0f)
            EXPECT_EQ (steps, 1); // the first decay value is already below 1
        else
            EXPECT_NEAR (steps, analyticSteps (samples, 1.0, c.sustain, decayRatio),
                         lengthTolerance (samples, decayRatio))
                << c.sustain;

        EXPECT_EQ (env.getState(), AdsrEnvelope::sustain);
        for (int i = 0; i < 1000; ++i)
            EXPECT_EQ (env.process(), c.sustain) << c.sustain;
    }
}

TEST (AdsrEnvelope, NewSustainLevelWaitsForTheNextDecay)
{
    AdsrEnvelope env (44100.0f);
    env.setSustainLevel (0.5f);
    env.startAttack();
    stepsUntilLeaving (env, AdsrEnvelope::attack);
    stepsUntilLeaving (env, AdsrEnvelope::decay);
    ASSERT_EQ (env.getOutput(), 0.5f);

    env.setSustainLevel (0.2f);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ (env.process(), 0.5f);

    env.startAttack();
    stepsUntilLeaving (env, AdsrEnvelope::attack);
    stepsUntilLeaving (env, AdsrEnvelope::decay);
    EXPECT_EQ (env.getOutput(), 0.2f);
}

TEST (AdsrEnvelope, DecayTimeChangesARunningRelease)
{
    const float rate = 44100.0f;
    auto env = heldAtFullLevel (rate, 0.0f, 1.0f);
    env.startRelease();
    for (int i = 0; i < 100; ++i)
        env.process();
    const double level = env.getOutput();
    ASSERT_GT (level, 0.99); // a 20 s release has hardly moved

    env.setDecay (0.0f);
    const double remaining = analyticSteps (0.005 * rate, level, 0.0, decayRatio);
    EXPECT_NEAR (stepsUntilLeaving (env, AdsrEnvelope::release), remaining, lengthTolerance (0.005 * rate, decayRatio));
}

TEST (AdsrEnvelope, ReleaseAndRetriggerStartFromTheCurrentLevel)
{
    const float rate = 44100.0f;
    const float value = 0.5f;
    const double samples = secondsFor (value) * rate;

    AdsrEnvelope env (rate);
    env.setAttack (value);
    env.setDecay (value);
    env.startAttack();
    for (int i = 0; i < 3000; ++i)
        env.process();
    ASSERT_EQ (env.getState(), AdsrEnvelope::attack);

    // Released during the attack: the fall starts at the level reached.
    const float reached = env.getOutput();
    env.startRelease();
    const float first = env.process();
    EXPECT_LT (first, reached);
    EXPECT_NEAR (first, reached, 1e-3);

    for (int i = 0; i < 2000; ++i)
        env.process();
    ASSERT_EQ (env.getState(), AdsrEnvelope::release);

    // Retriggered during the release: the rise starts at the current level and is shorter.
    const double level = env.getOutput();
    env.startAttack();
    const double expected = analyticSteps (samples, level, 1.0, attackRatio);
    EXPECT_LT (expected, samples - 100.0);
    EXPECT_NEAR (stepsUntilLeaving (env, AdsrEnvelope::attack), expected, lengthTolerance (samples, attackRatio));
}

TEST (AdsrEnvelope, SampleRateChangeKeepsTheTimesInSeconds)
{
    struct Case
    {
        float from, to;
    };
    const Case cases[] { { 44100.0f, 96000.0f }, { 96000.0f, 44100.0f }, { 44100.0f, 192000.0f } };

    for (const auto& c : cases)
    {
        AdsrEnvelope env (c.from);
        env.setAttack (0.3f);
        env.setDecay (0.6f);
        env.setSustainLevel (0.0f);
        env.setSampleRate (c.to);

        env.startAttack();
        const double attackSamples = secondsFor (0.3) * c.to;
        const double decaySamples = secondsFor (0.6) * c.to;
        EXPECT_NEAR (stepsUntilLeaving (env, AdsrEnvelope::attack), attackSamples,
                     lengthTolerance (attackSamples, attackRatio))
            << c.to;
        EXPECT_NEAR (stepsUntilLeaving (env, AdsrEnvelope::decay), decaySamples,
                     lengthTolerance (decaySamples, decayRatio))
            << c.to;

        env.setSustainLevel (1.0f);
        env.startAttack();
        stepsUntilLeaving (env, AdsrEnvelope::attack);
        stepsUntilLeaving (env, AdsrEnvelope::decay);
        env.startRelease();
        EXPECT_NEAR (stepsUntilLeaving (env, AdsrEnvelope::release), decaySamples,
                     lengthTolerance (decaySamples, decayRatio))
            << c.to;
    }

    // The construction defaults are times too.
    AdsrEnvelope env (44100.0f);
    env.setSampleRate (88200.0f);
    env.startAttack();
    EXPECT_NEAR (stepsUntilLeaving (env, AdsrEnvelope::attack), 440, lengthTolerance (440, attackRatio));
}

TEST (AdsrEnvelope, CoefficientCoversTheCourseInRateSamples)
{
    struct Case
    {
        float rate, ratio;
    };
    const Case cases[] { { 220.0f, 0.3f }, { 17608.0f, 0.0001f }, { 1.0f, 0.3f }, { 960000.0f, 0.0001f } };
    for (const auto& c : cases)
    {
        const double coef = AdsrEnvelope::computeCoefficient (c.rate, c.ratio);
        // After rate samples only ratio / (1 + ratio) of the distance to the target is left, up
        // to the single-precision rounding of the coefficient raised to the power rate.
        const double left = c.ratio / (1.0 + c.ratio);
        EXPECT_NEAR (std::pow (coef, (double) c.rate), left, left * (1e-9 + c.rate * std::ldexp (1.0, -24))) << c.rate;
    }
}
