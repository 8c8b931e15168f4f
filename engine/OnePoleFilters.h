#pragma once

/** One-pole high-pass of the delay feedback path, in trapezoidal (zero-delay feedback) form, so
    its cutoff sits where it is set at any rate. Cutoff setting 0..1: 51.9 Hz to 1174.7 Hz. */
class OnePoleHighpass
{
public:
    /** sampleRate in Hz, cutoff setting 0..1. */
    explicit OnePoleHighpass (float sampleRate, float cutoff = 0.0f);

    /** Cutoff setting 0..1 on a semitone scale, 51.9 Hz to 1174.7 Hz. */
    void setCutoff (float value) noexcept;

    /** Re-derives the set cutoff for a new rate in Hz. */
    void setSampleRate (float newSampleRate) noexcept;

    float process (float x) noexcept;

private:
    float sampleRate, invSampleRate;
    float state = 0.0f;
    float G = 0.0f;
    float cutoff;
};

/** One-pole low-pass of the delay feedback path, the high-pass's trapezoidal twin. Cutoff
    setting 0..1: 196 Hz to 11175.3 Hz. */
class OnePoleLowpass
{
public:
    /** sampleRate in Hz; the cutoff setting starts at 1. */
    explicit OnePoleLowpass (float sampleRate);

    /** Cutoff setting 0..1 on a semitone scale, 196 Hz to 11175.3 Hz. */
    void setCutoff (float value) noexcept;

    /** Re-derives the set cutoff for a new rate in Hz. */
    void setSampleRate (float newSampleRate) noexcept;

    float process (float x) noexcept;

private:
    float sampleRate, invSampleRate;
    float state = 0.0f;
    float G = 0.0f;
    float cutoff = 1.0f;
};
