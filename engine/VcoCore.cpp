/*
 * Returns the oscillator core to its freshly constructed state, leaving shape untouched.
 */
#include "VcoCore.h"

void VcoCore::reset() noexcept
{
    phase = 0.0f;
    nextSample = 0.0f;
    pulseWidthMemory = 0.5f;
    segment = 0;
    wrapped = false;
}
