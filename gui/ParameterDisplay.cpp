#include "ParameterDisplay.h"

#include <cmath>

namespace ParameterDisplay
{
StepRule stepRuleOf (Param::Index index) noexcept
{
    switch (index)
    {
        // The square plays only at exactly 1; everything below it plays the triangle.
        case Param::subWaveform:
        // Latest, highest, lowest only at exactly 0, 1, 2; any other value plays latest.
        case Param::notePriority: return StepRule::exactOrFirst;

        // -2 .. +1 octaves only at exactly 0 .. 3; any other value plays +2.
        case Param::transpose: return StepRule::exactOrLast;

        case Param::midiModSource1:
        case Param::midiModSource2:
        case Param::midiModTarget1:
        case Param::midiModTarget2:
        case Param::cc1Number:
        case Param::cc2Number: return StepRule::truncate;

        case Param::bendRange: return StepRule::nearest;

        default: return StepRule::aboveZero;
    }
}

int shownStep (Param::Index index, float v) noexcept
{
    const auto last = (int) parameterRows[(size_t) index].end;

    if (! std::isfinite (v))
        return 0;

    v = juce::jlimit (0.0f, (float) last, v);

    switch (stepRuleOf (index))
    {
        case StepRule::aboveZero: return v > 0.0f ? 1 : 0;
        case StepRule::exactOrFirst: return v == std::floor (v) ? (int) v : 0;
        case StepRule::exactOrLast: return v == std::floor (v) ? (int) v : last;
        case StepRule::truncate: return (int) v;
        case StepRule::nearest: return juce::roundToInt (v);
    }

    return 0;
}
} // namespace ParameterDisplay
