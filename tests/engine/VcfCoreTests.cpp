#include "VcfCore.h"

#include "DspHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;

// Cutoff in Hz for a cutoff input 0..1: notes 22 to 118 in equal temperament.
double cutoffHz (double cutoffInput) { return 440.0 * std::pow (2.0, (cutoffInput * 96.0 + 22.0 - 69.0) / 12.0); }

// Prewarped cutoff angle pi f / rate, limited to 1 radian as the filter limits it.
double cutoffAngle (double cutoffInput, double sampleRate)
{
    return std::min (pi * cutoffHz (cutoffInput) / sampleRate, 1.0);
}

double dampingOf (double resonance) { return 1.0 - (0.001 + 0.969 * std::sqrt (resonance)); }

// Response of the trapezoidal state-variable filter with the band-pass saturator replaced by
// its slope at 0 (about 0.99937), solved in the z-domain. With a slope of 1 this is the analogue
// prototype under the bilinear transform; the slightly lower slope leaks the first integrator,
// which damps the resonance where the integrator gain g is small (low cutoffs, high rates).
std::complex<double> referenceResponse (double freq, double sampleRate, double cutoffInput, double resonance,
                                        double lpGain, double hpGain, bool bandpass)
{
    const double slope = kesmar::rationalTanh (1.0e-12) / 1.0e-12;
    const double g = std::tan (cutoffAngle (cutoffInput, sampleRate));
    const double R = dampingOf (resonance);
    const std::complex<double> z = std::polar (1.0, 2.0 * pi * freq / sampleRate);

    // States s1, s2 for a unit input: hp = (1 - (2R + g) s1 - s2) / d, bp = g hp + s1,
    // z s1 = (1 + slope) g hp + slope s1, z s2 = 2 g slope bp + s2.
    const double d = 1.0 + 2.0 * R * g + g * g;
    const double a = 2.0 * R + g;
    const std::complex<double> m11 = z - slope + (1.0 + slope) * g * a / d;
    const std::complex<double> m12 = (1.0 + slope) * g / d;
    const std::complex<double> m21 = 2.0 * g * slope * (g * a / d - 1.0);
    const std::complex<double> m22 = z - 1.0 + 2.0 * g * slope * g / d;
    const std::complex<double> r1 = (1.0 + slope) * g / d;
    const std::complex<double> r2 = 2.0 * g * slope * g / d;
    const auto det = m11 * m22 - m12 * m21;
    const auto s1 = (r1 * m22 - m12 * r2) / det;
    const auto s2 = (m11 * r2 - m21 * r1) / det;

    const auto hp = (1.0 - a * s1 - s2) / d;
    const auto bp = g * hp + s1;
    const auto lp = g * slope * bp + s2;
    return bandpass ? slope * bp : lpGain * lp + hpGain * hp;
}

// Gain of the filter for a small sine (the saturator stays linear), by correlation over the
// last half second after the cutoff and the resonance have settled.
double measuredGain (VcfCore& core, double sampleRate, float cutoffInput, double freq)
{
    const double amplitude = 1.0e-6;
    const int settle = (int) (2.0 * sampleRate);
    const int measure = (int) (0.5 * sampleRate);
    const double omega = 2.0 * pi * freq / sampleRate;
    double re = 0.0, im = 0.0;

    for (int n = 0; n < settle + measure; ++n)
    {
        float sample = (float) (amplitude * std::sin (omega * n));
        core.process (sample, cutoffInput);
        if (n >= settle)
        {
            re += sample * std::cos (omega * n);
            im += sample * std::sin (omega * n);
        }
    }
    return 2.0 * std::hypot (re, im) / measure / amplitude;
}
} // namespace

TEST (VcfCore, FastTanFollowsTheTangentInEveryOctant)
{
    for (float x :
         { 0.0f, 1.0e-4f, 0.3f, 0.785f, 0.7854f, 1.0f, 1.4f, 1.9f, 2.5f, 3.0f, 3.3f, 4.0f, 4.6f, 4.9f, 5.5f, 6.2f })
        EXPECT_NEAR (kesmar::fastTan (x), std::tan ((double) x),
                     2.0e-6 * std::max (1.0, std::abs (std::tan ((double) x))))
            << x;
}

TEST (VcfCore, ResonanceLawBoundsTheDamping)
{
    struct Case
    {
        float resonance;
        double q;
        double damping;
    };
    const Case cases[] {
        { 0.0f, 1.0 / (2.0 * 0.999), 0.999 },
        { 0.25f, 1.0 / (2.0 * (1.0 - 0.4855)), 1.0 - 0.4855 },
        { 1.0f, 16.6667, 0.03 },
    };

    for (const auto& c : cases)
    {
        VcfCore core (44100.0f);
        core.setResonance (c.resonance);
        float sample = 0.0f;
        core.process (sample, 0.5f);
        EXPECT_NEAR (core.getQ(), c.q, 1.0e-4 * c.q) << c.resonance;
        EXPECT_NEAR (core.getDamping(), c.damping, 1.0e-6) << c.resonance;
    }
}

TEST (VcfCore, ResponseMatchesTheBilinearStateVariableFilter)
{
    struct Case
    {
        double rate;
        float cutoff;
        float resonance;
        float lpGain, hpGain;
        bool bandpass;
        double ratio;
    };
    const float half = (float) std::pow (0.5, 0.65);
    const Case cases[] {
        { 44100.0, 0.5f, 0.0f, 1.0f, 0.0f, false, 1.0 },
        { 44100.0, 0.5f, 0.0f, 1.0f, 0.0f, false, 0.5 },
        { 44100.0, 0.5f, 0.0f, 1.0f, 0.0f, false, 2.0 },
        { 44100.0, 0.5f, 1.0f, 1.0f, 0.0f, false, 1.0 },  // resonance peak of q = 16.67
        { 44100.0, 1.0f, 0.0f, 1.0f, 0.0f, false, 1.0 },  // 7458.6 Hz
        { 48000.0, 0.3f, 0.25f, 0.0f, 1.0f, false, 1.0 }, // pure high-pass
        { 48000.0, 0.3f, 0.25f, 0.0f, 1.0f, false, 0.5 },
        { 44100.0, 0.5f, 0.5f, half, half, false, 1.0 }, // half-way crossfade: a notch
        { 44100.0, 0.5f, 0.5f, half, half, false, 2.0 },
        { 44100.0, 0.5f, 1.0f, 1.0f, 0.0f, true, 1.0 }, // band-pass peak
        { 44100.0, 0.5f, 0.0f, 1.0f, 0.0f, true, 3.0 },
        { 8000.0, 1.0f, 0.5f, 1.0f, 0.0f, false, 1.0 }, // cutoff limited to rate / pi
        { 8000.0, 1.0f, 0.5f, 1.0f, 0.0f, false, 0.5 },
        { 384000.0, 0.0f, 1.0f, 1.0f, 0.0f, false, 1.0 }, // 29.1 Hz: the leak flattens the peak
        { 44100.0, 0.0f, 1.0f, 1.0f, 0.0f, false, 1.0 },
        { 384000.0, 1.0f, 0.0f, 1.0f, 0.0f, false, 1.0 },
    };

    for (const auto& c : cases)
    {
        VcfCore core ((float) c.rate);
        core.setResonance (c.resonance);
        core.setOutputGains (c.lpGain, c.hpGain);
        core.setBandpass (c.bandpass);

        const double freq = c.ratio * c.rate * cutoffAngle (c.cutoff, c.rate) / pi;
        const double expected =
            std::abs (referenceResponse (freq, c.rate, c.cutoff, c.resonance, c.lpGain, c.hpGain, c.bandpass));
        EXPECT_NEAR (measuredGain (core, c.rate, c.cutoff, freq), expected, std::max (0.01 * expected, 1.0e-3))
            << c.rate << " Hz, cutoff " << c.cutoff << ", resonance " << c.resonance << ", ratio " << c.ratio;
    }
}

TEST (VcfCore, CutoffHalvesItsDistanceEvery15Milliseconds)
{
    struct Case
    {
        float rate;
        float newRate;
    };
    const Case cases[] {
        { 8000.0f, 8000.0f }, { 44100.0f, 44100.0f }, { 384000.0f, 384000.0f }, { 44100.0f, 96000.0f }
    };

    for (const auto& c : cases)
    {
        VcfCore core (c.rate);
        core.setSampleRate (c.newRate);
        float sample = 0.0f;
        const int samples30ms = (int) std::lround (0.03 * c.newRate);
        for (int n = 0; n < samples30ms; ++n)
            core.process (sample, 1.0f);
        EXPECT_NEAR (core.getSmoothedCutoff(), 0.75f, 0.002f) << c.rate << " -> " << c.newRate;
    }
}

TEST (VcfCore, RateAndResonanceChangesApplyWhileTheCutoffRests)
{
    VcfCore core (44100.0f);
    float sample = 0.0f;
    for (int n = 0; n < 44100; ++n)
        core.process (sample, 0.6f);

    // Feed back the smoothed value itself, so that the cutoff is exactly at rest.
    const float resting = core.getSmoothedCutoff();
    core.process (sample, resting);
    core.process (sample, resting);
    ASSERT_EQ (core.getSmoothedCutoff(), resting);

    core.setSampleRate (96000.0f);
    core.setResonance (1.0f);
    core.process (sample, resting);

    EXPECT_NEAR (core.getIntegratorGain(), std::tan (pi * cutoffHz (resting) / 96000.0), 1.0e-5);
    EXPECT_NEAR (core.getDamping(), 0.03f, 1.0e-6f);
}

TEST (VcfCore, StaysFiniteAtEveryExtreme)
{
    for (float rate : { 8000.0f, 44100.0f, 384000.0f })
        for (float resonance : { 0.0f, 1.0f })
            for (int mode = 0; mode < 3; ++mode)
            {
                VcfCore core (rate);
                core.setResonance (resonance);
                core.setOutputGains (mode == 1 ? 0.0f : 1.0f, mode == 1 ? 1.0f : 0.0f);
                core.setBandpass (mode == 2);

                // Full-scale square wave at 100 Hz while the cutoff jumps between its ends.
                const int period = (int) (rate / 100.0f);
                for (int n = 0; n < (int) rate; ++n)
                {
                    float sample = (n % period) < period / 2 ? 1.0f : -1.0f;
                    const float cutoffInput = (n / (period * 7)) % 2 == 0 ? 0.0f : 1.0f;
                    core.process (sample, cutoffInput);
                    ASSERT_TRUE (std::isfinite (sample) && std::abs (sample) < 100.0f)
                        << rate << " Hz, resonance " << resonance << ", mode " << mode << ", sample " << n << ": "
                        << sample;
                }
            }
}

TEST (VcfCore, SaturatorBoundsTheBandpassOutput)
{
    for (float resonance : { 0.0f, 1.0f })
    {
        VcfCore core (44100.0f);
        core.setResonance (resonance);
        core.setBandpass (true);
        float largest = 0.0f;
        for (int n = 0; n < 44100; ++n)
        {
            float sample = (n / 50) % 2 == 0 ? 1000.0f : -1000.0f;
            core.process (sample, 0.5f);
            largest = std::max (largest, std::abs (sample));
        }
        EXPECT_LE (largest, 1.00219f) << resonance;
        EXPECT_GT (largest, 0.99f) << resonance;
    }
}

TEST (VcfCore, DecaysToSilenceWithoutDenormals)
{
    for (int mode = 0; mode < 3; ++mode)
    {
        VcfCore core (44100.0f);
        core.setResonance (1.0f);
        core.setOutputGains (mode == 1 ? 0.0f : 1.0f, mode == 1 ? 1.0f : 0.0f);
        core.setBandpass (mode == 2);

        for (int n = 0; n < 20 * 44100; ++n)
        {
            float sample = n < 1000 ? 0.5f : 0.0f;
            core.process (sample, n < 1000 ? 0.7f : 0.0f);
            ASSERT_NE (std::fpclassify (sample), FP_SUBNORMAL) << mode << " " << n;
            if (n > 19 * 44100)
            {
                ASSERT_LT (std::abs (sample), 1.0e-6f) << mode << " " << n;
            }
        }
    }
}
