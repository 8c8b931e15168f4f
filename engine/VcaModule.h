#pragma once

#include "OnePoleSmoother.h"

#include <juce_core/juce_core.h>

/** The voice amplifier: applies the amplitude envelope, scaled by velocity and a modulation
    amount through a 9 ms smoother so that new velocities and modulation arrive without clicks. */
class VcaModule
{
public:
    /** sampleRate in Hz. */
    explicit VcaModule (float sampleRate);

    /** Re-derives the smoother for a new rate in Hz. */
    void setSampleRate (float newSampleRate) noexcept;

    /** Scales sample in place by envGain (0..1) and, when velocityOn or mod (about -1..1) is not
        0, by the smoothed gain: velocity (0..1) plus mod, or 1 plus mod, clamped to 0..1. */
    void process (float& sample, float envGain, float mod, float velocity, bool velocityOn) noexcept;

private:
    OnePoleSmoother gainSmoother;
};

inline void VcaModule::process (float& sample, float envGain, float mod, float velocity, bool velocityOn) noexcept
{
    if (! velocityOn && mod == 0.0f)
    {
        // The smoother holds its value, so the next modulated sample continues from there.
        sample = envGain * sample;
        return;
    }

    const float base = velocityOn ? velocity : 1.0f;
    const float target = (mod != 0.0f) ? juce::jlimit (0.0f, 1.0f, mod + base) : base;
    sample = envGain * gainSmoother.process (target) * sample;
}
