#pragma once

#include <array>

/** The voice's low-frequency oscillator: a sine read by linear interpolation from a 257-point
    table, so that nothing is computed while it runs. The rate goes from 0.1 Hz to 55 Hz on an
    exponential curve and is never tied to the host tempo; a note-on can reset the phase to a
    chosen start phase.

    One cycle of the phase sweeps table positions 0 to 255, so a cycle covers 255/257 of a sine
    period and ends at about -0.049 before it steps back to 0. */
class Lfo
{
public:
    Lfo();

    /** Rate parameter 0..1: 0.1 Hz x 550^value. */
    void setRate (float value) noexcept;

    /** Start-phase parameter 0..1: a reset jumps to phase value x 0.5 (half a cycle at most). */
    void setPhaseOffset (float value) noexcept;

    /** Sample rate in Hz; the frequency in Hz is kept. */
    void setSampleRate (float newSampleRate) noexcept;

    /** Jumps to the start phase (note-on). */
    void resetPhase() noexcept;

    /** Advances the phase by one sample. */
    void advance() noexcept;

    /** The sine value -1..1 at the current phase; magnitudes up to 1e-8 come out as 0. */
    float getValue() noexcept;

    float getPhase() const noexcept { return phase; }
    float getIncrement() const noexcept { return increment; }

    static constexpr int tableSize = 257;

private:
    void fillTable() noexcept;
    void updateIncrement() noexcept;

    float sampleRate = 44100.0f;
    float rate = 0.3f;
    float increment = 0.0f;
    float phase = 0.0f;
    float phaseOffset = 0.0f;
    std::array<float, tableSize> table {};
};

inline void Lfo::advance() noexcept
{
    phase += increment;
    if (phase > 1.0f)
        phase -= 1.0f;
}
