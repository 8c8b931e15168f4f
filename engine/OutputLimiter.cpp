#include "OutputLimiter.h"

#include <cmath>
#include <limits>

void OutputLimiter::FastEnvelope::updateCoefficient() noexcept
{
    coefficient = std::pow (0.01f, 1000.0f / (timeConstant * sampleRate));
}

OutputLimiter::OutputLimiter (float rate) : sampleRate (rate), attack (1.0f, rate), release (10.0f, rate)
{
    allocateLookahead();
    // The attack takes its own law here; the release keeps the base law until it is set.
    setAttack (1.0f);
}

void OutputLimiter::allocateLookahead()
{
    // Room for the longest look-ahead, never below 1024 samples.
    const int needed = (int) (maxLookaheadMs * 0.001f * sampleRate) + 1;
    const int capacity = juce::nextPowerOfTwo (juce::jmax (1024, needed));
    lookahead.setSize (2, capacity);
    lookahead.clear();
    mask = capacity - 1;
}

void OutputLimiter::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;
    allocateLookahead();
    attack.setSampleRate (sampleRate);
    release.setSampleRate (sampleRate);
    setAttack (attack.getTimeConstant());
    reset();
}

int OutputLimiter::lookaheadSamplesFor (float milliseconds) const noexcept
{
    return juce::jmin ((int) (milliseconds * 0.001f * attack.getSampleRate()), mask);
}

void OutputLimiter::setThreshold (float decibels) noexcept
{
    threshold = (float) std::exp ((double) decibels * 0.11512925464970228);
}

void OutputLimiter::setAttack (float milliseconds) noexcept
{
    peakHold = lookaheadSamplesFor (milliseconds);
    attack.setTimeConstant (milliseconds);
}

void OutputLimiter::setRelease (float milliseconds) noexcept { release.setTimeConstant (milliseconds); }

void OutputLimiter::reset() noexcept
{
    maxPeak = threshold;
    envelope = threshold;
    holdTimer = 0;
    cursor = 0;
    lookahead.clear();
}

void OutputLimiter::process (float* left, float* right, int numSamples) noexcept
{
    auto* delayedLeft = lookahead.getWritePointer (0);
    auto* delayedRight = lookahead.getWritePointer (1);
    const float attackCoefficient = attack.getCoefficient();
    const float releaseCoefficient = release.getCoefficient();

    // The running state in locals for the block, written back after it.
    int timer = holdTimer;
    float peak = maxPeak;
    float smoothedPeak = envelope;
    int position = cursor;
    float gain = threshold / smoothedPeak;

    // Near its target the envelope stops moving in single precision. From there, while the held
    // peak stays, every step would repeat the same envelope and gain, so none is computed.
    float restingPeak = std::numeric_limits<float>::quiet_NaN();
    float restingEnvelope = std::numeric_limits<float>::quiet_NaN();

    for (int i = 0; i < numSamples; ++i)
    {
        const float inLeft = left[i];
        const float inRight = right[i];
        const float key = juce::jmax (threshold, juce::jmax (std::abs (inLeft), std::abs (inRight)));

        // Hold the peak for the look-ahead time, then follow the key again.
        if (++timer >= peakHold)
        {
            peak = key;
            timer = 0;
        }
        else if (key > peak)
        {
            peak = key;
            timer = 0;
        }

        if (peak != restingPeak || smoothedPeak != restingEnvelope)
        {
            const float coefficient = peak > smoothedPeak ? attackCoefficient : releaseCoefficient;
            const float next = (smoothedPeak - peak) * coefficient + peak;
            if (next != smoothedPeak)
            {
                gain = threshold / next;
            }
            else
            {
                restingPeak = peak;
                restingEnvelope = next;
            }
            smoothedPeak = next;
        }

        // Written before the read, so a look-ahead of 0 passes the sample straight through.
        delayedLeft[position] = inLeft;
        delayedRight[position] = inRight;
        const int read = (position - peakHold) & mask;
        left[i] = delayedLeft[read] * gain;
        right[i] = delayedRight[read] * gain;
        position = (position + 1) & mask;
    }

    holdTimer = timer;
    maxPeak = peak;
    envelope = smoothedPeak;
    cursor = position;
}
