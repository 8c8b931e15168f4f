/*
 * Fills the sine table once and turns the rate setting into a per-sample phase increment,
 * re-derived whenever the rate or the sample rate changes; getValue interpolates linearly between
 * neighbouring table points.
 */
#include "Lfo.h"

#include "ValueLaws.h"

#include <juce_core/juce_core.h>

#include <cmath>

Lfo::Lfo()
{
    fillTable();
    setRate (0.3f);
}

void Lfo::fillTable() noexcept
{
    for (int i = 0; i < tableSize; ++i)
        table[(size_t) i] = std::sin ((float) i / (float) tableSize * juce::MathConstants<float>::twoPi);
}

void Lfo::updateIncrement() noexcept { increment = ValueLaws::lfoRateHz (rate) / sampleRate; }

void Lfo::setRate (float value) noexcept
{
    rate = value;
    updateIncrement();
}

void Lfo::setPhaseOffset (float value) noexcept { phaseOffset = value * 0.5f; }

void Lfo::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    updateIncrement();
}

void Lfo::resetPhase() noexcept { phase = phaseOffset; }

float Lfo::getValue() noexcept
{
    if (phase > 1.0f)
        phase -= 1.0f;

    // Phase 0..1 maps to positions 0..255, so i + 1 is at most 256, the last point; phase 0.5
    // gives p 127.5, halfway between points 127 and 128.
    const float p = phase * 255.0f;
    // The clamp only matters at sample rates below 110 Hz, where one step can pass a whole cycle.
    const int i = juce::jlimit (0, tableSize - 2, (int) std::floor (p));
    const float frac = p - (float) i;

    float v = table[(size_t) i] * (1.0f - frac) + table[(size_t) (i + 1)] * frac;
    if ((double) v >= -1.0e-8 && (double) v <= 1.0e-8)
        v = 0.0f;
    return v;
}
