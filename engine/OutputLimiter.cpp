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

bool OutputLimiter::restsThrough (const float* left, const float* right, int numSamples) const noexcept
{
    // The held peak must stay on the threshold for the whole block: no input above it, and a
    // hold that runs out picks up the threshold again.
    if (maxPeak != threshold || peakHold < 0)
        return false;

    // The envelope must stand still on its first step, as it then does on every step.
    const float coefficient = maxPeak > envelope ? attack.getCoefficient() : release.getCoefficient();
    if ((envelope - maxPeak) * coefficient + maxPeak != envelope)
        return false;

    // A NaN passes, as it does the key of the full loop. Eight samples at a time, which the
    // compiler turns into vector compares.
    int i = 0;
    for (; i + 8 <= numSamples; i += 8)
    {
        int above = 0;
        for (int k = 0; k < 8; ++k)
            above |= int (std::abs (left[i + k]) > threshold) | int (std::abs (right[i + k]) > threshold);
        if (above != 0)
            return false;
    }

    int above = 0;
    for (; i < numSamples; ++i)
        above |= int (std::abs (left[i]) > threshold) | int (std::abs (right[i]) > threshold);
    return above == 0;
}

void OutputLimiter::delayOnly (float* left, float* right, int numSamples) noexcept
{
    const float gain = threshold / envelope;
    const int capacity = mask + 1;

    // Each piece writes its inputs into the look-ahead memory before it reads the delayed
    // samples, as the full loop does sample by sample; a piece short enough that its writes
    // never reach what it still has to read.
    for (int done = 0; done < numSamples;)
    {
        const int n = juce::jmin (numSamples - done, capacity - peakHold);
        for (int channel = 0; channel < 2; ++channel)
        {
            auto* memory = lookahead.getWritePointer (channel);
            float* io = (channel == 0 ? left : right) + done;

            const int firstWrite = juce::jmin (n, capacity - cursor);
            juce::FloatVectorOperations::copy (memory + cursor, io, firstWrite);
            juce::FloatVectorOperations::copy (memory, io + firstWrite, n - firstWrite);

            const int read = (cursor - peakHold) & mask;
            const int firstRead = juce::jmin (n, capacity - read);
            juce::FloatVectorOperations::copyWithMultiply (io, memory + read, gain, firstRead);
            juce::FloatVectorOperations::copyWithMultiply (io + firstRead, memory, gain, n - firstRead);
        }
        cursor = (cursor + n) & mask;
        done += n;
    }

    // The hold timer counts up to the hold time and restarts from 0, from wherever it stood.
    if (numSamples > 0)
    {
        if (peakHold == 0)
            holdTimer = 0;
        else if (holdTimer >= peakHold)
            holdTimer = (numSamples - 1) % peakHold;
        else
            holdTimer = (holdTimer + numSamples) % peakHold;
    }
}

void OutputLimiter::process (float* left, float* right, int numSamples) noexcept
{
    // At rest below the threshold the limiter only delays the signal.
    if (restsThrough (left, right, numSamples))
    {
        delayOnly (left, right, numSamples);
        return;
    }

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
