#pragma once

#include "DspHelpers.h"

/** Portamento slew: a one-pole lag whose time constant is a hundredth of its time setting, so the
    pitch glides quickly into each new note. */
class GlideSmoother
{
public:
    /** sampleRate in Hz, time in seconds; the value starts at 0. */
    GlideSmoother (float sampleRate, float time);

    /** Glide time in seconds from the portamento-time parameter 0..1: 0.01 s at 0, 10.61 s at
        0.5, 60 s at 1. */
    static float timeForParameter (float value) noexcept;

    /** Glide time in seconds (the time constant is time / 100). */
    void setTime (float seconds) noexcept;

    /** Re-derives the lag length of the set time for a new rate in Hz. */
    void setSampleRate (float newSampleRate) noexcept;

    /** Moves one sample towards target (a note number) and writes the new value to out. */
    void process (float& out, float target) noexcept;

    /** As process when enabled; otherwise out = target and the value stays where it is. */
    void processIfEnabled (float& out, float target, bool enabled) noexcept;

    float getValue() const noexcept { return value; }

    /** Whether process toward target returns the value as it stands, bit for bit: at the target
        and away from the denormal guard's range. */
    bool restsOn (float target) const noexcept { return value == target && std::abs (value) >= 1.0e-8f; }

private:
    void updateSteps() noexcept;

    float sampleRate;
    float value = 0.0f;
    float time;
    float stepFactor = 1.0f;
};

inline void GlideSmoother::process (float& out, float target) noexcept
{
    value = kesmar::withDenormalGuard (value + (target - value) * stepFactor);
    out = value;
}

inline void GlideSmoother::processIfEnabled (float& out, float target, bool enabled) noexcept
{
    if (enabled)
        process (out, target);
    else
        out = target;
}
