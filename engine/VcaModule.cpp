#include "VcaModule.h"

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

void VcaModule::process (float* samples, const float* envGains, float mod, float velocity, bool velocityOn,
                         int numSamples) noexcept
{
    // The smoother in a local for the block, so that the writes to samples cannot force its
    // value through memory on every sample.
    auto smoother = gainSmoother;
    for (int i = 0; i < numSamples; ++i)
        samples[i] = gainStep (samples[i], envGains[i], mod, velocity, velocityOn, smoother);
    gainSmoother = smoother;
}
