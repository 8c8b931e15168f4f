#pragma once

#include "DspHelpers.h"

/** One-pole lag that moves a control value towards its target, for slow parameters such as the
    delay time and the amplifier's velocity gain. Its lag is bounded to one sample .. one second,
    so it never overshoots. */
class OnePoleSmoother
{
public:
    /** sampleRate in Hz, time in seconds (>= 0); the value starts at 0. */
    OnePoleSmoother (float sampleRate, float time);

    /** Smoothing time in seconds, >= 0; kept for later sample-rate changes. */
    void setTime (float seconds) noexcept;

    /** Re-derives the coefficient of the set time for a new rate in Hz. */
    void setSampleRate (float newSampleRate) noexcept;

    /** Moves one sample towards target and returns the new value. */
    float process (float target) noexcept;

    float getValue() const noexcept { return value; }

private:
    float sampleRate;
    float value = 0.0f;
    float coefficient = 1.0f;
    float time;
};

inline float OnePoleSmoother::process (float target) noexcept
{
    value = kesmar::withDenormalGuard (value + (target - value) * coefficient);
    return value;
}
