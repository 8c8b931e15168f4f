#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

/** Single-cycle tables, one per octave of playing range, and the playback phase that reads them.
    Each table is meant for phase increments up to its top frequency and holds only the harmonics
    that stay below the folding limit there, so reading the table chosen by the increment stays
    band-limited. Tables are added (and memory allocated) only while the owner builds the bank. */
class WavetableBank
{
public:
    static constexpr int maxTables = 32;

    WavetableBank() = default;

    /** Copies length samples into a new table meant for increments below topFrequency (cycles per
        sample). Allocates. Returns false, adding nothing, when the bank already holds maxTables. */
    bool addTable (int length, const float* samples, double topFrequency);

    /** Removes every table and restarts the phase at 0; keeps the table memory for reuse. */
    void clear() noexcept;

    /** Plain read: the chosen table, linearly interpolated at the current phase. */
    float read() const noexcept;

    /** Two-tap read: the value at the phase minus the value half a cycle later (phaseOffset), both
        from the same table. For a square table this gives the square at twice its amplitude. */
    float readDifference() const noexcept;

    /** Phase 0..1. */
    void setPhase (double newPhase) noexcept { phase = newPhase; }
    double getPhase() const noexcept { return phase; }

    /** Phase increment in cycles per sample; also chooses the table. */
    void setIncrement (double newIncrement) noexcept { increment = newIncrement; }

    /** Moves the phase on by one increment, wrapping into 0..1. */
    void advance() noexcept;

    int getNumTables() const noexcept { return numTables; }

    /** Index of the table read at this increment: the first whose top frequency lies above it,
        else the last. */
    int findTable (double forIncrement) const noexcept;

    int getTableLength (int index) const noexcept { return tables[(size_t) index].length; }
    double getTopFrequency (int index) const noexcept { return tables[(size_t) index].topFrequency; }
    const float* getTableSamples (int index) const noexcept { return tables[(size_t) index].samples.data(); }

private:
    struct Table
    {
        double topFrequency = 0.0;
        int length = 0;
        std::vector<float> samples;
    };

    float readAt (const Table& table, double atPhase) const noexcept;

    double phase = 0.0;
    double increment = 0.0;
    double phaseOffset = 0.5;
    int numTables = 0;
    std::array<Table, maxTables> tables;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WavetableBank)
};

// Inline: the sub-oscillator reads every sample.
inline int WavetableBank::findTable (double forIncrement) const noexcept
{
    for (int i = 0; i < numTables; ++i)
        if (tables[(size_t) i].topFrequency > forIncrement)
            return i;

    return numTables - 1;
}

inline float WavetableBank::readAt (const Table& table, double atPhase) const noexcept
{
    const double x = table.length * atPhase;
    const int i = (int) x;
    const double frac = x - i;
    const int j = i + 1 == table.length ? 0 : i + 1;
    const float* s = table.samples.data();
    return (float) (s[i] + (double) (s[j] - s[i]) * frac);
}

inline float WavetableBank::read() const noexcept
{
    if (numTables == 0)
        return 0.0f;

    return readAt (tables[(size_t) findTable (increment)], phase);
}

inline float WavetableBank::readDifference() const noexcept
{
    if (numTables == 0)
        return 0.0f;

    const auto& table = tables[(size_t) findTable (increment)];
    double secondPhase = phase + phaseOffset;
    if (secondPhase >= 1.0)
        secondPhase -= 1.0;

    return readAt (table, phase) - readAt (table, secondPhase);
}

inline void WavetableBank::advance() noexcept
{
    phase += increment;

    // A loop rather than one subtraction: at very low sample rates the increment can exceed 1,
    // and the phase must stay inside the table.
    while (phase >= 1.0)
        phase -= 1.0;
}
