#pragma once

#include "WavetableBank.h"

/** Band-limited sawtooth, square or triangle read from a bank of octave tables, each built by an
    inverse FFT of the waveform's Fourier series truncated to the harmonics that suit its octave.
    All tables share the scale of the richest one, so levels match across octaves.

    Building allocates: it happens in the constructor and in setSampleRate only. */
class WavetableOscillator
{
public:
    enum Type
    {
        sawtooth = 0,
        square = 1,
        triangle = 2
    };

    /** Builds every table for the given sample rate (Hz) and waveform. Allocates. */
    WavetableOscillator (float sampleRate, Type type);

    /** Rebuilds every table for a new sample rate (Hz) and restarts as newly built. Allocates. */
    void setSampleRate (float newSampleRate);

    /** Restarts as newly built: phase 0, frequency 200 Hz. */
    void reset() noexcept;

    /** Frequency in Hz; sets the phase increment frequency / sampleRate. */
    void setFrequency (float hz) noexcept;

    /** One sample at the current phase: the square through the two-tap difference read, the
        other waveforms through the plain read. Does not advance the phase. */
    float read() const noexcept;

    /** Moves the phase on by one increment, wrapping at 1. */
    void advance() noexcept { bank.advance(); }

    float getSampleRate() const noexcept { return sampleRate; }
    float getFrequency() const noexcept { return frequency; }
    const WavetableBank& getBank() const noexcept { return bank; }

private:
    void buildTables();

    static constexpr int overSampling = 2;
    static constexpr int baseFrequency = 20;     // the lowest table tops out at twice this, in Hz
    static constexpr int maxTableLength = 99999; // longer tables are halved for the next octave

    float sampleRate;
    Type type;
    float frequency = 200.0f;
    WavetableBank bank;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WavetableOscillator)
};

inline void WavetableOscillator::setFrequency (float hz) noexcept
{
    frequency = hz;
    bank.setIncrement (frequency / sampleRate);
}

inline float WavetableOscillator::read() const noexcept { return type == square ? bank.readDifference() : bank.read(); }
