/*
 * Checks the small DSP blocks (the one-pole smoother, the glide smoother, the one-pole high- and
 * low-pass filters and the VCA) against worked numbers for their time and cutoff laws, their
 * response to sample-rate changes and their decay to silence. Each test builds a fresh object at a
 * rate, feeds it constant targets or an impulse, and compares single steps, settled values or a
 * frequency response measured from the impulse response. The subnormal tests drive each state from
 * 1 towards 0 for many samples and require every value on the way to stay normal.
 */
#include "GlideSmoother.h"
#include "OnePoleFilters.h"
#include "OnePoleSmoother.h"
#include "VcaModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>

namespace
{
bool isSubnormal (float x) { return std::fpclassify (x) == FP_SUBNORMAL; }

// Lag lengths in samples of the smoother law (t * 0.9899 + 0.0001) * rate.
constexpr double vcaLagAt44k = 397.30131;
constexpr double vcaLagAt96k = 864.8736;

/** A single-precision lag stops where its step falls below half an ulp, so it settles within
    about lagSamples ulps of a target of at most 1. */
double settlingTolerance (double lagSamples) { return lagSamples * std::ldexp (1.0, -23); }
} // namespace

TEST (OnePoleSmoother, FirstStepMovesByOneOverTheLagLength)
{
    struct Case
    {
        float rate, time;
        double lagSamples;
    };
    const Case cases[] {
        { 44100.0f, 0.0f, 4.41 }, // time 0 still smooths over 0.1 ms
        { 5000.0f, 0.0f, 1.0 },   // 0.5 samples: at least one sample, the value jumps
        { 44100.0f, 0.009f, vcaLagAt44k },
        { 48000.0f, 0.33f, 15684.816 },
        { 96000.0f, 1.0f, 95040.0 },
        { 44100.0f, 2.0f, 44100.0 }, // never longer than one second
        { 44100.0f, 100.0f, 44100.0 },
    };

    for (const auto& c : cases)
    {
        OnePoleSmoother smoother (c.rate, c.time);
        // A smoother starting at 0 moves by target / lagSamples on its first step, so with target
        // 1 the first output is the reciprocal of the lag; the tolerance is relative to that step.
        EXPECT_NEAR (smoother.process (1.0f), 1.0 / c.lagSamples, 1e-5 / c.lagSamples) << c.rate << " " << c.time;

        // Forty lags leave about e^-40 of the distance, so what remains at the check is only the
        // rounding stall that settlingTolerance allows for.
        for (int i = 0; i < 40 * (int) c.lagSamples; ++i)
            smoother.process (1.0f);
        EXPECT_NEAR (smoother.getValue(), 1.0f, settlingTolerance (c.lagSamples)) << c.rate << " " << c.time;
    }
}

TEST (OnePoleSmoother, SampleRateChangeKeepsTheTime)
{
    OnePoleSmoother smoother (44100.0f, 0.009f);
    // The time of 9 ms is kept across the rate change, so the first step matches a smoother built
    // at 96 kHz.
    smoother.setSampleRate (96000.0f);
    EXPECT_NEAR (smoother.process (1.0f), 1.0 / vcaLagAt96k, 1e-5 / vcaLagAt96k);

    OnePoleSmoother retimed (96000.0f, 0.009f);
    retimed.setTime (0.33f);
    retimed.setSampleRate (48000.0f);
    // The later setTime wins over the constructor's 9 ms, and the rate change after it recomputes
    // 0.33 s at 48 kHz, giving the same 15684.816 samples as the case table.
    EXPECT_NEAR (retimed.process (1.0f), 1.0 / 15684.816, 1e-5 / 15684.816);
}

TEST (OnePoleSmoother, ValueNeverTurnsSubnormal)
{
    OnePoleSmoother smoother (44100.0f, 0.0f);
    for (int i = 0; i < 100; ++i)
        smoother.process (1.0f);

    for (int i = 0; i < 100000; ++i)
    {
        smoother.process (0.0f);
        // Each of the 100000 decaying values is checked, not just the last one.
        ASSERT_FALSE (isSubnormal (smoother.getValue())) << i;
    }
    EXPECT_GE (smoother.getValue(), 0.0f);
    // The value must also get far below any normal audio level, not stop at a large normal value.
    EXPECT_LT (smoother.getValue(), 1.0e-20f);
}

TEST (GlideSmoother, PortamentoParameterSpansTenMillisecondsToOneMinute)
{
    EXPECT_FLOAT_EQ (GlideSmoother::timeForParameter (0.0f), 0.01f);
    // The midpoint is checked only to within 5 ms, away from a straight line between 0.01 s and 60
    // s.
    EXPECT_NEAR (GlideSmoother::timeForParameter (0.5f), 10.61f, 0.005f);
    EXPECT_FLOAT_EQ (GlideSmoother::timeForParameter (1.0f), 60.0f);
}

TEST (GlideSmoother, StepDividesTheDistanceByAHundredthOfTheTimeInSamples)
{
    struct Case
    {
        float rate, time;
        // Steps is time x rate / 100, for example 0.01 s x 44100 / 100 = 4.41 and 60 s x 44100 /
        // 100 = 26460.
        double steps;
    };
    const Case cases[] {
        { 44100.0f, 0.01f, 4.41 },
        { 44100.0f, 60.0f, 26460.0 },
        { 96000.0f, 60.0f, 57600.0 },
        { 48000.0f, 10.61f, 5092.8 },
    };

    for (const auto& c : cases)
    {
        GlideSmoother glide (c.rate, c.time);
        // Starting at -1 shows that process writes out rather than leaving it unchanged.
        float out = -1.0f;
        glide.process (out, 48.0f);
        EXPECT_NEAR (out, 48.0 / c.steps, 1e-5 * 48.0 / c.steps) << c.rate << " " << c.time;
        EXPECT_EQ (out, glide.getValue());

        // The same law after a retime and after a sample-rate change from elsewhere.
        GlideSmoother retimed (22050.0f, 1.0f);
        // The same law must hold after setTime and then setSampleRate, in that order, from an
        // object built at other values.
        retimed.setTime (c.time);
        retimed.setSampleRate (c.rate);
        retimed.process (out, 48.0f);
        EXPECT_NEAR (out, 48.0 / c.steps, 1e-5 * 48.0 / c.steps) << c.rate << " " << c.time;
    }
}

TEST (GlideSmoother, LagShorterThanOneSampleJumpsToTheTarget)
{
    // At 44.1 kHz 0.001 s gives 0.441 steps, fewer than one, so like time 0 each target is reached
    // in a single sample.
    for (float time : { 0.0f, 0.001f })
    {
        GlideSmoother glide (44100.0f, time);
        float out = 0.0f;
        for (float target : { 60.0f, 72.0f, 0.0f, 127.0f })
        {
            glide.process (out, target);
            EXPECT_NEAR (out, target, 1e-20f) << time;
        }
    }
}

TEST (GlideSmoother, DisabledGlidePassesTheTargetAndHoldsItsValue)
{
    GlideSmoother glide (44100.0f, 0.01f);
    float out = 0.0f;
    for (int i = 0; i < 1000; ++i)
        glide.processIfEnabled (out, 60.0f, true);
    ASSERT_NEAR (out, 60.0f, 1e-4f);

    for (float target : { 72.0f, 30.0f, 90.0f })
    {
        glide.processIfEnabled (out, target, false);
        // While disabled, the output is the target itself and the glide's internal value stays
        // where it stopped.
        EXPECT_EQ (out, target);
        EXPECT_NEAR (glide.getValue(), 60.0f, 1e-4f);
    }

    // Switched on again, the first glided note starts from where the glide stopped.
    glide.processIfEnabled (out, 64.0f, true);
    // The glide resumes from 60 towards 64, and at 0.01 s and 44.1 kHz one step covers the
    // distance 4 divided by 4.41.
    EXPECT_NEAR (out, 60.0f + 4.0f / 4.41f, 1e-4f);
}

TEST (GlideSmoother, ValueNeverTurnsSubnormal)
{
    GlideSmoother glide (44100.0f, 0.01f);
    float out = 0.0f;
    for (int i = 0; i < 100; ++i)
        glide.process (out, 1.0f);

    for (int i = 0; i < 100000; ++i)
    {
        glide.process (out, 0.0f);
        ASSERT_FALSE (isSubnormal (out)) << i;
    }
    EXPECT_LT (out, 1.0e-20f);
}

namespace
{
/** Frequency response at frequency Hz, from the impulse response of a filter's process step. */
std::complex<double> responseAt (const std::function<float (float)>& process, double frequency, double rate)
{
    // Angular frequency in radians per sample; at frequency 0 every term is multiplied by 1, so
    // the sum is the DC gain.
    const double w = 2.0 * 3.141592653589793 * frequency / rate;
    std::complex<double> sum;
    // Two seconds of impulse response, long enough for the slowest cutoff in the cases to die away
    // so the truncated sum stands for the full response.
    const int length = (int) (2.0 * rate);
    for (int n = 0; n < length; ++n)
        sum += (double) process (n == 0 ? 1.0f : 0.0f) * std::polar (1.0, -w * n);
    return sum;
}
} // namespace

TEST (OnePoleFilters, CutoffsSitOnTheirSemitoneScale)
{
    enum Kind
    {
        highpass,
        lowpass
    };
    struct Case
    {
        Kind kind;
        float setting;
        float builtRate, rate;
        double frequency, magnitude;
    };
    // Magnitude sqrt(0.5) is the half-power point, so each frequency in the cases is the filter's
    // cutoff.
    const double halfPower = std::sqrt (0.5);
    // The table puts high-pass settings 0, 0.5 and 1 at 51.9, 246.94 and 1174.7 Hz, and low-pass
    // settings 0, 0.5 and 1 at 196, 1479.98 and 11175.3 Hz; re-rated rows expect the same Hz after
    // a rate change.
    const Case cases[] {
        { highpass, 0.04f, 44100.0f, 44100.0f, 58.8, halfPower },
        { highpass, 0.0f, 44100.0f, 44100.0f, 51.9, halfPower },
        { highpass, 1.0f, 44100.0f, 44100.0f, 1174.7, halfPower },
        { highpass, 0.5f, 48000.0f, 48000.0f, 246.94, halfPower }, // note 59, B3
        { highpass, 0.04f, 44100.0f, 96000.0f, 58.8, halfPower },  // re-rated
        { highpass, 1.0f, 96000.0f, 44100.0f, 1174.7, halfPower },
        { highpass, 0.3f, 44100.0f, 44100.0f, 0.0, 0.0 }, // blocks DC
        { lowpass, 0.0f, 44100.0f, 44100.0f, 196.0, halfPower },
        { lowpass, 0.5f, 44100.0f, 44100.0f, 1479.98, halfPower }, // note 90
        { lowpass, 1.0f, 96000.0f, 96000.0f, 11175.3, halfPower },
        { lowpass, 0.0f, 44100.0f, 96000.0f, 196.0, halfPower }, // re-rated
        { lowpass, 1.0f, 44100.0f, 96000.0f, 11175.3, halfPower },
        { lowpass, 0.3f, 44100.0f, 44100.0f, 0.0, 1.0 }, // passes DC
    };

    for (const auto& c : cases)
    {
        OnePoleHighpass hp (c.builtRate);
        OnePoleLowpass lp (c.builtRate);
        hp.setCutoff (c.setting);
        lp.setCutoff (c.setting);
        // The rate changes after the cutoff is set, so this checks that setSampleRate keeps the
        // cutoff in Hz and does not keep the old coefficient.
        hp.setSampleRate (c.rate);
        lp.setSampleRate (c.rate);

        const auto response = c.kind == highpass
                                  ? responseAt ([&] (float x) { return hp.process (x); }, c.frequency, c.rate)
                                  : responseAt ([&] (float x) { return lp.process (x); }, c.frequency, c.rate);
        EXPECT_NEAR (std::abs (response), c.magnitude, 1e-3)
            << (c.kind == highpass ? "high-pass " : "low-pass ") << c.setting << " at " << c.rate;
    }
}

TEST (OnePoleFilters, DefaultCutoffsAreTheEndsOfTheirRanges)
{
    OnePoleHighpass hp (44100.0f);
    // Built without a setting, the high-pass sits at its lowest cutoff, the same 51.9 Hz as
    // setting 0.
    EXPECT_NEAR (std::abs (responseAt ([&] (float x) { return hp.process (x); }, 51.9, 44100.0)), std::sqrt (0.5),
                 1e-3);

    OnePoleLowpass lp (96000.0f);
    // The low-pass default is its highest cutoff, the same 11175.3 Hz as setting 1.
    EXPECT_NEAR (std::abs (responseAt ([&] (float x) { return lp.process (x); }, 11175.3, 96000.0)), std::sqrt (0.5),
                 1e-3);

    OnePoleHighpass hpAtTop (44100.0f, 1.0f);
    EXPECT_NEAR (std::abs (responseAt ([&] (float x) { return hpAtTop.process (x); }, 1174.7, 44100.0)),
                 std::sqrt (0.5), 1e-3);
}

TEST (OnePoleFilters, DecayingStatesNeverTurnSubnormal)
{
    OnePoleHighpass hp (44100.0f, 0.0f);
    OnePoleLowpass lp (44100.0f);
    // The lowest cutoffs give the slowest decay, the longest tail in which a state could drift
    // into the subnormal range.
    lp.setCutoff (0.0f);

    for (int i = 0; i < 10 * 44100; ++i)
    {
        const float x = i == 0 ? 1.0f : 0.0f;
        ASSERT_FALSE (isSubnormal (hp.process (x))) << i;
        ASSERT_FALSE (isSubnormal (lp.process (x))) << i;
    }
}

TEST (VcaModule, GainFollowsEnvelopeVelocityAndModulation)
{
    struct Case
    {
        bool velocityOn;
        float mod, velocity, env;
        double settledGain;
    };
    // The cases fit gain = env x clamp(base + mod, 0, 1), with base the velocity when velocityOn
    // and 1 otherwise; for example 0.8 x (0.5 + 0.3) = 0.64 and 0.5 x (1 - 0.25) = 0.375.
    const Case cases[] {
        { false, 0.0f, 0.3f, 0.7f, 0.7 },  // envelope alone
        { true, 0.0f, 0.5f, 1.0f, 0.5 },   // velocity
        { true, 0.3f, 0.5f, 0.8f, 0.64 },  // velocity plus modulation
        { true, -0.7f, 0.5f, 1.0f, 0.0 },  // clamped at 0
        { true, 0.8f, 0.5f, 1.0f, 1.0 },   // clamped at 1
        { false, 0.5f, 0.2f, 1.0f, 1.0 },  // positive modulation cannot lift 1
        { false, -1.0f, 0.2f, 1.0f, 0.0 }, // full negative modulation silences
        { false, -0.25f, 0.2f, 0.5f, 0.375 },
    };

    for (const auto& c : cases)
    {
        VcaModule vca (44100.0f);
        // Only velocity or modulation route the gain through the smoother; with neither, the
        // envelope multiplies the sample directly.
        const bool smoothed = c.velocityOn || c.mod != 0.0f;

        // The smoother starts at 0 and reaches a new gain over its 9 ms lag.
        float sample = 1.0f;
        vca.process (sample, c.env, c.mod, c.velocity, c.velocityOn);
        // The smoothed first step is the settled gain over the 397.3-sample lag because the
        // smoother starts at 0.
        const double expectedFirst = smoothed ? c.settledGain / vcaLagAt44k : c.env;
        EXPECT_NEAR (sample, expectedFirst, 1e-6) << c.mod << " " << c.velocityOn;

        for (int i = 0; i < 20000; ++i)
        {
            sample = 1.0f;
            vca.process (sample, c.env, c.mod, c.velocity, c.velocityOn);
        }
        EXPECT_NEAR (sample, c.settledGain, settlingTolerance (vcaLagAt44k)) << c.mod << " " << c.velocityOn;

        sample = -0.5f;
        // A negative sample checks that the gain scales the sign through and is not applied to a
        // magnitude.
        vca.process (sample, c.env, c.mod, c.velocity, c.velocityOn);
        EXPECT_NEAR (sample, -0.5 * c.settledGain, settlingTolerance (vcaLagAt44k)) << c.mod << " " << c.velocityOn;
    }
}

TEST (VcaModule, UnmodulatedSamplesHoldTheSmoothedGain)
{
    VcaModule vca (44100.0f);
    float sample = 1.0f;
    for (int i = 0; i < 20000; ++i)
    {
        sample = 1.0f;
        vca.process (sample, 1.0f, 0.0f, 0.6f, true);
    }
    ASSERT_NEAR (sample, 0.6f, settlingTolerance (vcaLagAt44k));
    const double held = sample;

    for (int i = 0; i < 1000; ++i)
    {
        sample = 0.25f;
        vca.process (sample, 0.8f, 0.0f, 1.0f, false);
        // Unsmoothed samples use env x sample exactly and leave the smoother holding 0.6.
        ASSERT_EQ (sample, 0.8f * 0.25f);
    }

    sample = 1.0f;
    vca.process (sample, 1.0f, 0.0f, 1.0f, true);
    // Smoothing resumes from the held 0.6, not from 0 and not from the unsmoothed 0.8, moving 0.4
    // / 397.3 towards 1 on this step.
    EXPECT_NEAR (sample, held + (1.0 - held) / vcaLagAt44k, 1e-6);
}

TEST (VcaModule, SampleRateChangeKeepsTheSmoothingTime)
{
    VcaModule vca (44100.0f);
    vca.setSampleRate (96000.0f);
    float sample = 1.0f;
    vca.process (sample, 1.0f, 0.0f, 1.0f, true);
    // After a move from 44.1 kHz to 96 kHz the 9 ms lag becomes 864.87 samples, so the first step
    // from 0 is its reciprocal.
    EXPECT_NEAR (sample, 1.0 / vcaLagAt96k, 1e-7);
}
