#include "ParameterDispatch.h"

#include <cmath>

void ParameterDispatch::record (int index, float plainValue) noexcept
{
    // A value that is not finite (a host's NaN) would stay in the engine's recursive state.
    if (! reachesEngine (index) || ! std::isfinite (plainValue))
        return;

    std::uint32_t bits;
    std::memcpy (&bits, &plainValue, sizeof (bits));
    slots[(size_t) index].store (pendingFlag | bits, std::memory_order_release);
}

void ParameterDispatch::applyTo (SynthEngine& engine) noexcept
{
    for (size_t i = 0; i < slots.size(); ++i)
    {
        auto& slot = slots[i];

        if ((slot.load (std::memory_order_relaxed) & pendingFlag) == 0)
            continue;

        // Clearing the flag and reading the value is one step, so a change that arrives
        // meanwhile is either applied now or kept for the next block, never lost.
        const auto word = slot.fetch_and (~pendingFlag, std::memory_order_acquire);
        const auto bits = (std::uint32_t) (word & 0xffffffffu);
        float value;
        std::memcpy (&value, &bits, sizeof (value));
        (engine.*engineRoutes[i].setter) (value);
    }
}
