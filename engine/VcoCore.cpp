#include "VcoCore.h"

#include <juce_core/juce_core.h>

namespace
{
/** Correction polynomial: P(0) = 0, P(1) = 1/2. */
inline float correction (float t) noexcept
{
    const float t3 = t * t * t;
    return t3 - t3 * t / 2.0f;
}
} // namespace

void VcoCore::step (float& out, float increment, const float& pulseWidth, bool& zeroPhaseOut, bool syncIn) noexcept
{
    if (syncIn)
        phase = 0.0f;

    float p = phase + increment;
    const float pw = (float) juce::jlimit (0.0, 1.0, (double) pulseWidth);
    float current = nextSample;
    float next = 0.0f;
    float level = 0.0f;

    // The pulse edge is always handled before the wrap, so the wrap falls from the high level;
    // a large increment may pass several edges in one sample.
    for (;;)
    {
        if (segment == 0)
        {
            if (pw > p)
            {
                level = 0.0f;
                break;
            }

            // Fraction of the sample since the edge, allowing for the pulse width's own movement.
            const float t = (p - pw) / ((pulseWidthMemory - pw) + increment);
            segment = 1;
            current += shape * correction (t);
            next -= shape * correction (1.0f - t);
        }
        else
        {
            if (!(p >= 1.0f)) // written so that a NaN phase ends the loop too
            {
                wrapped = false;
                level = 1.0f;
                break;
            }

            // The step at the wrap has height 1: the ramp falls by 1 - shape, the pulse by shape.
            p -= 1.0f;
            wrapped = true;
            segment = 0;
            const float t = p / increment;
            current -= correction (t);
            next += correction (1.0f - t);
        }
    }

    pulseWidthMemory = pw;
    next += (1.0f - shape) * p + shape * level;
    zeroPhaseOut = (p == 0.0f);
    out += 2.0f * current - 1.0f;
    nextSample = next;
    phase = p;
}

void VcoCore::reset() noexcept
{
    phase = 0.0f;
    nextSample = 0.0f;
    pulseWidthMemory = 0.5f;
    segment = 0;
    wrapped = false;
}
