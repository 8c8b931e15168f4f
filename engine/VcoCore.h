#pragma once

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

    float shape = 0.01f;           // 0 pure ramp .. 1 pure pulse
    float phase = 0.0f;            // 0..1
    float nextSample = 0.0f;       // next output under construction, in 0..1 units
    float pulseWidthMemory = 0.5f; // clamped pulse width of the previous step
    int segment = 0;               // 0 low (before the pulse edge), 1 high (edge passed)
    bool wrapped = false;          // set by a wrapping step, cleared by a step ending high
};
