#include "OnePoleFilters.h"

#include "DspHelpers.h"

namespace
{
/** Trapezoidal one-pole gain G = g / (1 + g) for a cutoff given as a note number; g is the
    prewarped tan (pi f / rate) from the first three terms of its series. */
float onePoleGain (double note, float sampleRate, float invSampleRate) noexcept
{
    const float frequency = kesmar::noteToFrequency ((double) (float) note);
    const float w = frequency * 6.283184f * invSampleRate * 0.5f;
    const float w3 = w * w * w;
    const float w5 = w3 * w * w;
    const float g = (w5 * 0.133333f + w3 * 0.333333f + w) * 2.0f * sampleRate * invSampleRate * 0.5f;
    return g / (1.0f + g);
}
} // namespace

OnePoleHighpass::OnePoleHighpass (float rate, float cutoffSetting)
    : sampleRate (rate), invSampleRate (1.0f / rate), cutoff (cutoffSetting)
{
    setCutoff (cutoffSetting);
}

void OnePoleHighpass::setCutoff (float value) noexcept
{
    cutoff = value;
    G = onePoleGain ((double) value * 54.0 + 32.0, sampleRate, invSampleRate);
}

void OnePoleHighpass::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    invSampleRate = 1.0f / newSampleRate;
    setCutoff (cutoff);
}

float OnePoleHighpass::process (float x) noexcept
{
    const float u = (x - state) * G;
    const float lowpassed = kesmar::withDenormalGuard ((double) (state + u));
    state = lowpassed + u;
    return x - lowpassed;
}

OnePoleLowpass::OnePoleLowpass (float rate)
    : sampleRate (rate), invSampleRate (1.0f / rate)
{
    setCutoff (cutoff);
}

void OnePoleLowpass::setCutoff (float value) noexcept
{
    cutoff = value;
    G = onePoleGain ((double) value * 70.0 + 55.0, sampleRate, invSampleRate);
}

void OnePoleLowpass::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    invSampleRate = 1.0f / newSampleRate;
    setCutoff (cutoff);
}

float OnePoleLowpass::process (float x) noexcept
{
    const float u = (x - state) * G;
    const float y = kesmar::withDenormalGuard ((double) (state + u));
    state = y + u;
    return y;
}
