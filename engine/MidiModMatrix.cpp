/*
 * Keeps the per-slot settings and the latest controller inputs, and recomputes a slot's active
 * flag whenever any of its settings changes, so sum only walks the slots and adds each active
 * one's scaled source value into its target's entry.
 */
#include "MidiModMatrix.h"

#include <cstddef>

namespace
{
// Slightly below 1/127, so a controller at 127 gives 0.9999993.
constexpr float controllerScale = 0.00787401f;

// Signed square law around the centre: x 0.75 gives d = 0.01 + 0.99 x 0.5 = 0.505 and depth 0.255;
// x 0.25 gives -0.255; exactly 0.5 gives 0, which leaves the slot inactive.
float depthLaw (float x) noexcept
{
    if (x > 0.5f)
    {
        const float d = 0.01f + 0.99f * (2.0f * x - 1.0f);
        return d * d;
    }
    if (x < 0.5f)
    {
        const float d = 0.01f + 0.99f * (1.0f - 2.0f * x);
        return -(d * d);
    }
    return 0.0f;
}
} // namespace

void MidiModMatrix::setSource (int slot, Source source) noexcept
{
    auto& s = slots[(std::size_t) slot];
    s.source = source;
    updateActive (s);
}

void MidiModMatrix::setTarget (int slot, Target target) noexcept
{
    auto& s = slots[(std::size_t) slot];
    s.target = target;
    s.targetSet = true;
    updateActive (s);
}

void MidiModMatrix::setDepth (int slot, float x) noexcept
{
    auto& s = slots[(std::size_t) slot];
    s.depth = depthLaw (x);
    updateActive (s);
}

void MidiModMatrix::updateActive (Slot& slot) noexcept
{
    slot.active = slot.source != Source::none && slot.targetSet && slot.depth != 0.0f;
}

void MidiModMatrix::setCcValues (int lastValue, int cc1, int cc2) noexcept
{
    lastCcValue = lastValue;
    cc1Value = cc1;
    cc2Value = cc2;
}

float MidiModMatrix::sourceValue (Source source, float velocity) const noexcept
{
    switch (source)
    {
        case Source::velocity: return velocity;
        case Source::lastController: return (float) lastCcValue * controllerScale;
        case Source::aftertouch: return (float) aftertouch * controllerScale;
        case Source::cc1: return (float) cc1Value * controllerScale;
        case Source::cc2: return (float) cc2Value * controllerScale;
        case Source::none: break;
    }
    return 0.0f;
}

MidiModMatrix::Sums MidiModMatrix::sum (float velocity) const noexcept
{
    Sums sums {};

    // Two slots with the same target add up; an active slot aimed at none adds into the none
    // entry.
    for (const auto& slot : slots)
        if (slot.active)
            sums[(std::size_t) slot.target] += sourceValue (slot.source, velocity) * slot.depth;

    return sums;
}
