#pragma once

#include "EnvelopeDetector.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** Stereo look-ahead peak limiter for the engine's output. The audio is delayed by the look-ahead
    (the attack time) while a gain computed from the undelayed input - the peak of both channels,
    held for the look-ahead and smoothed by an attack and a release envelope - is applied, so the
    gain is already down when a peak leaves the delay.

    Works sample by sample without work buffers, so any block length is fine and nothing but the
    constructor and setSampleRate allocates. */
class OutputLimiter
{
public:
    /** Envelope coefficient that covers 99 % of a step in the time constant. */
    class FastEnvelope : public EnvelopeDetector
    {
    public:
        using EnvelopeDetector::EnvelopeDetector;

    protected:
        /** coefficient = 0.01^(1000 / (timeConstant * sampleRate)). */
        void updateCoefficient() noexcept override;
    };

    /** Builds the limiter at sampleRate (Hz): threshold 0 dB, attack 1 ms, release 10 ms.
        Allocates the look-ahead memory. */
    explicit OutputLimiter (float sampleRate);

    /** Re-derives the look-ahead, attack and release for the new rate (Hz), re-sizes the look-ahead
        memory and restarts the limiter from rest. Allocates: call before rendering. */
    void setSampleRate (float newSampleRate);

    /** Threshold in dB (the ceiling of the output). */
    void setThreshold (float decibels) noexcept;

    /** Attack in milliseconds (time to cover 99 % of a step). It is also the hold and look-ahead
        time, trunc (ms * 0.001 * rate) samples, up to the memory's length less one sample, which
        holds at least maxLookaheadMs at any rate. */
    void setAttack (float milliseconds) noexcept;

    /** Release in milliseconds (time to cover 99 % of a step). */
    void setRelease (float milliseconds) noexcept;

    /** Delay of the output in samples (the look-ahead), to report to the host. */
    int getLatencySamples() const noexcept { return peakHold; }

    /** Back to rest: envelope and held peak on the threshold, look-ahead memory silent. */
    void reset() noexcept;

    /** Limits a stereo block in place; the output is delayed by getLatencySamples(). */
    void process (float* left, float* right, int numSamples) noexcept;

    /** Longest look-ahead that the memory holds at any rate. */
    static constexpr float maxLookaheadMs = 20.0f;

private:
    void allocateLookahead();
    int lookaheadSamplesFor (float milliseconds) const noexcept;
    /** Whether the held peak and the envelope rest on the threshold throughout these inputs, so
        that the gain stays as it stands. */
    bool restsThrough (const float* left, const float* right, int numSamples) const noexcept;
    /** process for a block through which the limiter rests: the delay and the standing gain. */
    void delayOnly (float* left, float* right, int numSamples) noexcept;

    float sampleRate;
    float threshold = 1.0f;
    int peakHold = 0;
    int holdTimer = 0;
    float maxPeak = 1.0f;
    FastEnvelope attack, release;
    float envelope = 1.0f;
    int mask = 0;
    int cursor = 0;
    juce::AudioBuffer<float> lookahead; // two channels, a power-of-two length

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputLimiter)
};
