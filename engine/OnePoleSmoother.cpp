#include "OnePoleSmoother.h"

#include "DspHelpers.h"

#include <juce_core/juce_core.h>

OnePoleSmoother::OnePoleSmoother (float rate, float seconds) : sampleRate (rate), time (seconds) { setTime (seconds); }

void OnePoleSmoother::setTime (float seconds) noexcept
{
    time = seconds;

    // 0.1 ms is added so that a time of 0 still smooths over a few samples at high rates.
    constexpr float scale = 0.99f - 0.0001f;
    const auto lagSeconds = (float) ((double) seconds * (double) scale + (double) 0.0001f);
    const float lagSamples = lagSeconds * sampleRate;
    coefficient = 1.0f / juce::jmin (sampleRate, juce::jmax (1.0f, lagSamples));
}

void OnePoleSmoother::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    setTime (time);
}
