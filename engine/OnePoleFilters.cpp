/*
 * Turns the cutoff setting into the trapezoidal gain G that lowpassStep uses, and keeps the
 * setting so that a sample-rate change can recompute G.
 */
#include "OnePoleFilters.h"

#include "DspHelpers.h"

OnePoleCore::OnePoleCore (float rate, double lowest, double span, float cutoffSetting)
    : sampleRate (rate), invSampleRate (1.0f / rate), cutoff (cutoffSetting), lowestNote (lowest), noteSpan (span)
{
    setCutoff (cutoffSetting);
}

void OnePoleCore::setCutoff (float value) noexcept
{
    cutoff = value;

    // G = g / (1 + g), g the prewarped tan (pi f / rate) from the first three terms of its series.
    const float note = (float) ((double) value * noteSpan + lowestNote);
    const float frequency = kesmar::noteToFrequency ((double) note);
    const float w = frequency * 6.283184f * invSampleRate * 0.5f;
    const float w3 = w * w * w;
    const float w5 = w3 * w * w;
    // The trailing factors multiply to 1; a cutoff at an eighth of the rate gives w 0.3927, g
    // 0.4141 (tan gives 0.4142) and G 0.2929.
    const float g = (w5 * 0.133333f + w3 * 0.333333f + w) * 2.0f * sampleRate * invSampleRate * 0.5f;
    G = g / (1.0f + g);
}

void OnePoleCore::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    invSampleRate = 1.0f / newSampleRate;
    setCutoff (cutoff);
}
