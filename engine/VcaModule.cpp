#include "VcaModule.h"

#include <juce_core/juce_core.h>

namespace
{
constexpr float gainSmoothingSeconds = 0.009f;
}

VcaModule::VcaModule (float rate)
    : gainSmoother (rate, gainSmoothingSeconds)
{
}

void VcaModule::setSampleRate (float newSampleRate) noexcept
{
    gainSmoother.setSampleRate (newSampleRate);
}

void VcaModule::process (float& sample, float envGain, float mod, float velocity, bool velocityOn) noexcept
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
