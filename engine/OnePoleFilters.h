#pragma once

#include "DspHelpers.h"

/** One-pole low-pass core in trapezoidal (zero-delay feedback) form, so its cutoff sits where
    it is set at any rate. The cutoff setting 0..1 spans a range of notes given by the filter
    that uses it. */
class OnePoleCore
{
public:
    /** rate in Hz; the cutoff setting v maps to note lowest + v * span. */
    OnePoleCore (float rate, double lowest, double span, float cutoffSetting);

    /** Cutoff setting 0..1 on a semitone scale. */
    void setCutoff (float value) noexcept;

    /** Re-derives the set cutoff for a new rate in Hz. */
    void setSampleRate (float newSampleRate) noexcept;

    /** Back to silence. */
    void reset() noexcept { state = 0.0f; }

protected:
    /** One step; returns the low-passed sample. */
    float lowpassStep (float x) noexcept;

private:
    float sampleRate, invSampleRate;
    float state = 0.0f;
    float G = 0.0f;
    float cutoff;
    double lowestNote, noteSpan;
};

inline float OnePoleCore::lowpassStep (float x) noexcept
{
    const float u = (x - state) * G;
    const float lowpassed = kesmar::withDenormalGuard (state + u);
    state = lowpassed + u;
    return lowpassed;
}

/** One-pole high-pass of the delay feedback path: cutoff setting 0..1 is 51.9 Hz to 1174.7 Hz. */
class OnePoleHighpass : public OnePoleCore
{
public:
    /** rate in Hz, cutoff setting 0..1. */
    explicit OnePoleHighpass (float rate, float cutoffSetting = 0.0f) : OnePoleCore (rate, 32.0, 54.0, cutoffSetting) {}

    float process (float x) noexcept { return x - lowpassStep (x); }
};

/** One-pole low-pass of the delay feedback path: cutoff setting 0..1 is 196 Hz to 11175.3 Hz,
    starting at 1. */
class OnePoleLowpass : public OnePoleCore
{
public:
    explicit OnePoleLowpass (float rate) : OnePoleCore (rate, 55.0, 70.0, 1.0f) {}

    float process (float x) noexcept { return lowpassStep (x); }
};
