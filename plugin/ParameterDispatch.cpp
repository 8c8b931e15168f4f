#include "ParameterDispatch.h"

#include <cmath>

float ParameterDispatch::toEngineValue (int index, float v) noexcept
{
    switch (index)
    {
        // The default 1 selects the square sub-oscillator, anything below 1 the triangle.
        case Param::suboscWaveform: return 1.0f - v;

        // Steps 0, 1, 2 become the engine's 0, 0.5, 1 (latest, highest, lowest); any other
        // value passes unchanged.
        case Param::notePriority:
            if (v == 1.0f) return 0.5f;
            if (v == 2.0f) return 1.0f;
            return v;

        // Steps 0..3 become 0, 0.25, 0.5, 0.75 (-24..+12 semitones); anything else is +24.
        case Param::transp:
            if (v == 0.0f) return 0.0f;
            if (v == 1.0f) return 0.25f;
            if (v == 2.0f) return 0.5f;
            if (v == 3.0f) return 0.75f;
            return 1.0f;

        // Whole source numbers and controller numbers, toward zero.
        case Param::midiModSource1:
        case Param::midiModSource2:
        case Param::cc1Menu:
        case Param::cc2Menu:
            return std::trunc (v);

        // The engine turns sevenths into the slot's target code.
        case Param::midiModTarget1:
        case Param::midiModTarget2:
            return v / 7.0f;

        default:
            return v;
    }
}

void ParameterDispatch::record (int index, float plainValue) noexcept
{
    // A value that is not finite (a host's NaN) would stay in the engine's recursive state.
    if (! reachesEngine (index) || ! std::isfinite (plainValue))
        return;

    const float value = toEngineValue (index, plainValue);
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    slots[(size_t) index].store (pendingFlag | bits, std::memory_order_release);
}
