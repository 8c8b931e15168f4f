/*
 * Derives a glide's per-sample step factor from its time and the sample rate, recomputing it when
 * either changes.
 */
#include "GlideSmoother.h"

#include "DspHelpers.h"

#include <juce_core/juce_core.h>

#include <cmath>

GlideSmoother::GlideSmoother (float rate, float seconds) : sampleRate (rate), time (seconds) { updateSteps(); }

float GlideSmoother::timeForParameter (float value) noexcept
{
    constexpr float shortest = 0.01f;
    // At 0.5 this gives 0.01 + 0.1768 x 59.99, about 10.6 s.
    return (float) ((double) shortest + (double) std::pow (value, 2.5f) * (60.0 - (double) shortest));
}

void GlideSmoother::setTime (float seconds) noexcept
{
    time = seconds;
    updateSteps();
}

void GlideSmoother::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    updateSteps();
}

void GlideSmoother::updateSteps() noexcept
{
    // The steps cover a hundredth of the time. For example, 1 s at 44100 Hz gives 441 steps and a
    // factor of about 0.00227.
    const float steps = time * 0.01f * sampleRate;

    // A lag shorter than one sample would overshoot (or divide by zero): it jumps instead.
    stepFactor = 1.0f / juce::jmax (1.0f, steps);
}
