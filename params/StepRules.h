#pragma once

#include "ParameterTable.h"

#include <cmath>

/** How the instrument reads a plain value of a parameter with whole steps. A host may write any
    value of the range, also between the steps; the engine plays the step these rules give and
    the editor lights that same step, so both call them and cannot drift apart. */
namespace StepRules
{
/** Switches and two-way sources: on above 0. */
constexpr bool isOn (float plainValue) noexcept { return plainValue > 0.0f; }

/** Sub-oscillator waveform: 1, the square, only from 1 up; 0, the triangle, below. */
constexpr int subWaveform (float plainValue) noexcept { return plainValue < 1.0f ? 0 : 1; }

/** Note priority: 0 latest, 1 highest, 2 lowest, each only at exactly that value, and highest
    also at 0.5 (how older hosts wrote it); any other value plays latest. */
constexpr int notePriority (float plainValue) noexcept
{
    if (plainValue == 1.0f || plainValue == 0.5f)
        return 1;
    return plainValue == 2.0f ? 2 : 0;
}

/** Transpose: the octave steps 0 to 3 (-2 to +1) only at exactly those values; any other value
    plays the last step, 4 (+2 octaves). */
constexpr int transpose (float plainValue) noexcept
{
    for (int step = 0; step < 4; ++step)
        if (plainValue == (float) step)
            return step;
    return 4;
}

/** MIDI modulation source: 1 to 5 toward zero; anything below 1 or from 6 on is none, 0. */
constexpr int midiModSource (float plainValue) noexcept
{
    return plainValue >= 1.0f && plainValue < 6.0f ? (int) plainValue : 0;
}

/** MIDI modulation target: toward zero, held to 0 .. 6. */
constexpr int midiModTarget (float plainValue) noexcept
{
    return plainValue >= 6.0f ? 6 : (plainValue > 0.0f ? (int) plainValue : 0);
}

/** Controller number: toward zero. */
constexpr int controllerNumber (float plainValue) noexcept { return plainValue > 0.0f ? (int) plainValue : 0; }

/** Pitch-bend range in semitones: the value + 1. Not stepped in the sound: a value between two
    steps plays a range between theirs. */
constexpr float bendRangeSemitones (float plainValue) noexcept { return (float) ((double) plainValue + 1.0); }

/** The listed bend range a value comes closest to: the nearest whole step, halves to even. */
inline int nearestBendRangeStep (float plainValue) noexcept { return juce::roundToInt (plainValue); }

/** The step (0 .. number of steps - 1) that plays for a plain value of a stepped parameter, by
    the rule of that parameter; a switch gives 1 for on. -1 for a value that is not finite: it
    never reaches the engine, which keeps playing the previous step. */
inline int stepOf (Param::Index index, float plainValue) noexcept
{
    if (! std::isfinite (plainValue))
        return -1;

    if (index == Param::subWaveform)
        return subWaveform (plainValue);
    if (index == Param::notePriority)
        return notePriority (plainValue);
    if (index == Param::transpose)
        return transpose (plainValue);
    if (index == Param::midiModSource1 || index == Param::midiModSource2)
        return midiModSource (plainValue);
    if (index == Param::midiModTarget1 || index == Param::midiModTarget2)
        return midiModTarget (plainValue);
    if (index == Param::cc1Number || index == Param::cc2Number)
        return controllerNumber (plainValue);
    if (index == Param::bendRange)
        return nearestBendRangeStep (plainValue);
    return isOn (plainValue) ? 1 : 0;
}
} // namespace StepRules
