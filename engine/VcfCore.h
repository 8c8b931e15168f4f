#pragma once

#include "DspHelpers.h"

#include <juce_core/juce_core.h>

#include <limits>

/** Two-pole state-variable filter in the trapezoidal (zero-delay-feedback) form, with a
    saturator in the band-pass path that bounds the resonance, a one-pole smoothed cutoff
    (halving its distance to the target every 15 ms), a crossfade between the low-pass and
    high-pass outputs and a switch to the saturated band-pass output.

    The cutoff input 0..1 spans notes 22 to 118 (29.1 Hz to 7458.6 Hz). The costly coefficient
    update (one exponential and one tangent) runs only while the smoothed cutoff moves. */
class VcfCore
{
public:
    explicit VcfCore (float sampleRate);

    /** New sample rate in Hz; the filter state and the smoothed cutoff are kept, the
        coefficients are re-derived at the next sample. */
    void setSampleRate (float newSampleRate) noexcept;

    /** Resonance 0..1: damping from 0.999 down to 0.03, taken at the next sample. */
    void setResonance (float value) noexcept;

    /** Linear gains of the low-pass and high-pass outputs of the crossfade. */
    void setOutputGains (float lowpassGain, float highpassGain) noexcept;

    /** true: the output is the saturated band-pass signal instead of the crossfade. */
    void setBandpass (bool shouldOutputBandpass) noexcept;

    /** Filters one sample in place; cutoffInput 0..1. */
    void process (float& sample, float cutoffInput) noexcept;

    /** The integrator gain and damping that one sample is filtered with. */
    struct Coefficients
    {
        float gain, damping;
    };

    /** The first half of process, for a run of samples: moves the smoothed cutoff on by one
        sample of each input (0..1) and writes that sample's coefficients. A block takes those
        of many samples first, so that the costly updates run apart from the filter's recursive
        path. */
    void followCutoff (const float* cutoffInputs, Coefficients* coefficients, int numSamples) noexcept;

    /** The second half of process: filters one sample with its coefficients. */
    float filter (float x, Coefficients c) noexcept
    {
        return step (x, c.gain, c.damping, lpGain, hpGain, bandpass, s1, s2);
    }

    /** Whether followCutoff would leave the smoothed cutoff, and with it the coefficients, where
        they stand for any number of samples of this input. */
    bool holdsCutoff (float input) const noexcept
    {
        // A NaN settledInput never equals the input.
        return ! updating && (input == smoothed || input == settledInput);
    }

    /** The coefficients that followCutoff gives while holdsCutoff. */
    Coefficients getHeldCoefficients() const noexcept { return { g, R }; }

    /** The filter over a run: sample i is source (i) filtered with coefficientAt (i) and handed
        to sink (i, y). The state stays in locals for the run, off memory, whatever source and
        sink write. Forced inline, so that what the callables capture stays in registers too. */
    template <typename CoefficientAt, typename Source, typename Sink>
    forcedinline void filterRun (int numSamples, CoefficientAt coefficientAt, Source&& source, Sink&& sink) noexcept
    {
        float state1 = s1, state2 = s2;
        const float lowpassGain = lpGain, highpassGain = hpGain;
        const bool bandpassOut = bandpass;

        for (int i = 0; i < numSamples; ++i)
        {
            const float x = source (i);
            const Coefficients c = coefficientAt (i);
            sink (i, step (x, c.gain, c.damping, lowpassGain, highpassGain, bandpassOut, state1, state2));
        }

        s1 = state1;
        s2 = state2;
    }

    float getQ() const noexcept { return q; }
    float getDamping() const noexcept { return R; }
    float getIntegratorGain() const noexcept { return g; }
    float getSmoothedCutoff() const noexcept { return smoothed; }
    float getLowpassGain() const noexcept { return lpGain; }
    float getHighpassGain() const noexcept { return hpGain; }
    bool isBandpass() const noexcept { return bandpass; }

private:
    /** One filter step of x with its sample's integrator gain and damping, on the states passed
        in. Returns the output sample. */
    static float step (float x, float gain, float damping, float lowpassGain, float highpassGain, bool bandpassOut,
                       float& state1, float& state2) noexcept;

    float sampleRate = 44100.0f;
    float invSampleRate = 1.0f / 44100.0f;
    float smoothed = 0.0f;
    bool updating = true;
    float q = 0.5f;
    float lpGain = 1.0f;
    float hpGain = 0.0f;
    bool bandpass = false;
    float g = 1.0f;
    float R = 1.0f;
    float s1 = 0.0f, s2 = 0.0f;

    // Per-sample step of the cutoff smoother, derived from the sample rate.
    float smoothingStep = 0.0f;

    // The input on which the smoothed cutoff has come to rest (NaN while it moves), the
    // smoothed cutoff for which g was computed (NaN when g must be recomputed) and the q for
    // which R was.
    float settledInput = std::numeric_limits<float>::quiet_NaN();
    float gainCutoff = std::numeric_limits<float>::quiet_NaN();
    float dampingQ = std::numeric_limits<float>::quiet_NaN();
};

inline float VcfCore::step (float x, float gain, float damping, float lowpassGain, float highpassGain, bool bandpassOut,
                            float& state1, float& state2) noexcept
{
    const float hp = (x - (2.0f * damping + gain) * state1 - state2) / (1.0f + 2.0f * damping * gain + gain * gain);
    const float u1 = gain * hp;
    const float bp = u1 + state1;
    const float sat = (float) kesmar::rationalTanh (bp);
    const float u2 = gain * sat;
    const float lp = u2 + state2;

    state1 = kesmar::withDenormalGuard (u1 + sat);
    state2 = kesmar::withDenormalGuard (u2 + lp);
    return bandpassOut ? sat : lp * lowpassGain + hp * highpassGain;
}

inline void VcfCore::process (float& sample, float cutoffInput) noexcept
{
    Coefficients c;
    followCutoff (&cutoffInput, &c, 1);
    sample = filter (sample, c);
}

namespace kesmar
{
/** Rational tangent approximation, accurate to about 14 digits on [0, pi/4] and folded by
    octant beyond; x in radians, 0 <= x < 2 pi. */
float fastTan (float x) noexcept;
} // namespace kesmar
