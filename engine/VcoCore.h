#pragma once

#include <juce_core/juce_core.h>

/** State and per-sample step of one band-limited oscillator whose waveform blends a rising ramp
    with a pulse. Both discontinuities (the pulse edge and the phase wrap) are smoothed by the
    polynomial P(t) = t^3 - t^4 / 2 spread over the sample before and the sample after them, which
    keeps aliasing low without oversampling. Because the sample after an edge is corrected too,
    the output lags the phase by one sample.

    The owner writes shape, reads wrapped for hard sync and calls reset() to restart the core. */
class VcoCore
{
public:
    /** Advances one sample and adds the new sample (-1..+1) to out.
        increment: phase step in cycles per sample (>= 0).
        pulseWidth: low fraction of the cycle, clamped to 0..1.
        zeroPhaseOut: receives whether the phase is exactly 0 after the step.
        syncIn: restarts the phase at 0 before the increment is added. */
    void step (float& out, float increment, const float& pulseWidth, bool& zeroPhaseOut, bool syncIn) noexcept;

    /** Hard-sync restart: phase, correction state and segment as after construction; keeps shape. */
    void reset() noexcept;

    /** Correction polynomial: P(0) = 0, P(1) = 1/2. */
    static float correction (float t) noexcept
    {
        const float t3 = t * t * t;
        return t3 - t3 * t / 2.0f;
    }

    float shape = 0.01f;           // 0 pure ramp .. 1 pure pulse
    float phase = 0.0f;            // 0..1
    float nextSample = 0.0f;       // next output under construction, in 0..1 units
    float pulseWidthMemory = 0.5f; // clamped pulse width of the previous step
    int segment = 0;               // 0 low (before the pulse edge), 1 high (edge passed)
    bool wrapped = false;          // set by a wrapping step, cleared by a step ending high
};

// Forced inline: the voice steps two cores every sample inside the filter's loop, where a call
// would put the filter state in memory.
forcedinline void VcoCore::step (float& out, float increment, const float& pulseWidth, bool& zeroPhaseOut,
                                 bool syncIn) noexcept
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
            if (! (p >= 1.0f)) // written so that a NaN phase ends the loop too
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

inline void VcoCore::reset() noexcept
{
    phase = 0.0f;
    nextSample = 0.0f;
    pulseWidthMemory = 0.5f;
    segment = 0;
    wrapped = false;
}
