#pragma once

#include <cmath>

/** The laws that turn a parameter's value into what the instrument plays. The engine plays by
    them and the editor's read-outs show them, so both use these functions and cannot drift
    apart. Single precision where the engine runs in it; header-only and free of any framework,
    so that neither side pulls in the other. */
namespace ValueLaws
{
/** LFO rate in Hz for the rate value 0..1: 0.1 Hz x 550^value, 0.1 Hz to 55 Hz. */
inline float lfoRateHz (float value) noexcept
{
    const float lowest = std::log (0.1f);
    return std::exp (lowest + (std::log (55.0f) - lowest) * value);
}

/** Free-running delay time in seconds for the time value 0..1: 30 ms to 1 s on an
    exponential curve. */
inline float delayFreeTimeSeconds (float value) noexcept
{
    const float u = ((float) std::pow (20.0, (double) value) - 1.0f) / 19.0f;
    return (float) (0.03 + 0.97 * (double) u);
}

/** Coarse tuning in whole semitones, -24..+24, for the coarse value 0..1; the centre is 0. */
inline float coarseSemitones (float value) noexcept
{
    return value == 0.5f ? 0.0f : (float) std::floor (((double) value - 0.5) * 48.0);
}
} // namespace ValueLaws
