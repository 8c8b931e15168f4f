#pragma once

#include "ParameterTable.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>

/** Carries parameter changes from whichever thread makes them to the engine, which only the
    rendering thread may touch. A change keeps its plain value in a lock-free slot of its own;
    the rendering thread hands the kept values to their engine operations at the start of its
    next block, in table order. Several changes of one parameter between two blocks reach the
    engine once, with the latest value. */
class ParameterDispatch
{
public:
    /** Whether the parameter at a table index has an engine operation: all but the randomize
        switches, which only steer randomize. */
    static constexpr bool reachesEngine (int index) noexcept
    {
        return index >= 0 && index < Param::count && parameterRows[(size_t) index].setter != nullptr;
    }

    /** Keeps a change for the next block. Any thread; no lock, no allocation. Parameters
        without an engine operation and values that are not finite are ignored. */
    void record (int index, float plainValue) noexcept;

    /** Applies every kept change, in table order, and forgets it. Only from the thread that
        owns the engine. */
    void applyTo (SynthEngine& engine) noexcept;

private:
    static constexpr std::uint64_t pendingFlag = std::uint64_t { 1 } << 32;
    static_assert (std::atomic<std::uint64_t>::is_always_lock_free);

    // Per parameter: the value's bits, and the pending flag above them.
    std::array<std::atomic<std::uint64_t>, Param::count> slots {};
};
