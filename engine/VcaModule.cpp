/*
 * Builds the amplifier's gain smoother with a fixed 0.009 s time and passes each new sample rate
 * on to it.
 */
#include "VcaModule.h"

namespace
{
constexpr float gainSmoothingSeconds = 0.009f;
}

VcaModule::VcaModule (float rate) : gainSmoother (rate, gainSmoothingSeconds) {}

void VcaModule::setSampleRate (float newSampleRate) noexcept { gainSmoother.setSampleRate (newSampleRate); }
