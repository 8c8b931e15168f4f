#pragma once

#include "ParameterTable.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <iterator>

/** The engine operation that one parameter reaches. */
template <typename Engine>
struct ParameterRoute
{
    Param::Index index;
    void (Engine::*setter) (float) noexcept;
};

/** Every parameter that reaches the engine, in the fixed order in which changes are applied.
    Engine is SynthEngine, or a stand-in with the same setters in tests. */
template <typename Engine>
inline constexpr ParameterRoute<Engine> parameterRoutes[] {
    { Param::vco1Coarse, &Engine::setVco1Coarse },
    { Param::vco1Fine, &Engine::setVco1Fine },
    { Param::vco1ModDep, &Engine::setVco1ModDepth },
    { Param::vco1Pw, &Engine::setVco1PulseWidth },
    { Param::vco1ModSource, &Engine::setVco1ModSource },
    { Param::vcfVco1, &Engine::setVco1Level },
    { Param::oscSync, &Engine::setOscSync },
    { Param::vco2Coarse, &Engine::setVco2Coarse },
    { Param::vco2Fine, &Engine::setVco2Fine },
    { Param::vco2ModDep, &Engine::setVco2ModDepth },
    { Param::vco2Pw, &Engine::setVco2PulseWidth },
    { Param::vco2ModSource, &Engine::setVco2ModSource },
    { Param::vcfVco2, &Engine::setVco2Level },
    { Param::suboscWaveform, &Engine::setSubOscWaveform },
    { Param::vcfSub, &Engine::setSubLevel },
    { Param::vcfCf, &Engine::setVcfCutoff },
    { Param::vcfReso, &Engine::setVcfResonance },
    { Param::vcfMod, &Engine::setVcfModDepth },
    { Param::vcfLpHp, &Engine::setVcfLpHp },
    { Param::vcfModSource, &Engine::setVcfModSource },
    { Param::vcfBpSwitch, &Engine::setVcfBandpass },
    { Param::env1Atk, &Engine::setEnv1Attack },
    { Param::env1Dec, &Engine::setEnv1Decay },
    { Param::env1Sus, &Engine::setEnv1Sustain },
    { Param::env1Velo, &Engine::setEnv1Velo },
    { Param::env2Atk, &Engine::setEnv2Attack },
    { Param::env2Dec, &Engine::setEnv2Decay },
    { Param::env2Sus, &Engine::setEnv2Sustain },
    { Param::env2Velo, &Engine::setEnv2Velo },
    { Param::lfoRate, &Engine::setLfoRate },
    { Param::lfoPhase, &Engine::setLfoPhase },
    { Param::delayTime, &Engine::setDelayTime },
    { Param::delayMod, &Engine::setDelayMod },
    { Param::delayFb, &Engine::setDelayFeedback },
    { Param::delayHp, &Engine::setDelayHighpass },
    { Param::delayLp, &Engine::setDelayLowpass },
    { Param::delayMix, &Engine::setDelayMix },
    { Param::delaySync, &Engine::setDelaySync },
    { Param::delayOnOff, &Engine::setDelayOn },
    { Param::delayModSource, &Engine::setDelayModSource },
    { Param::delayPan, &Engine::setDelayPan },
    { Param::outPan, &Engine::setPan },
    { Param::outDrive, &Engine::setDrive },
    { Param::outVol, &Engine::setMasterVolume },
    { Param::outLimiter, &Engine::setLimiterOn },
    { Param::bendRange, &Engine::setBendRange },
    { Param::notePriority, &Engine::setNotePriority },
    { Param::cmodeReTrig, &Engine::setRetrigger },
    { Param::cmodeFiltTrk, &Engine::setFilterTrack },
    { Param::cmodeLfoReset, &Engine::setLfoReset },
    { Param::midiModSource1, &Engine::setMidiModSource1 },
    { Param::midiModSource2, &Engine::setMidiModSource2 },
    { Param::midiModTarget1, &Engine::setMidiModTarget1 },
    { Param::midiModTarget2, &Engine::setMidiModTarget2 },
    { Param::cc1Menu, &Engine::setCc1Number },
    { Param::cc2Menu, &Engine::setCc2Number },
    { Param::midiModDep1, &Engine::setMidiModDepth1 },
    { Param::midiModDep2, &Engine::setMidiModDepth2 },
    { Param::transp, &Engine::setTranspose },
    { Param::portaOnOff, &Engine::setPortamentoOn },
    { Param::portaTime, &Engine::setPortamentoTime },
};

/** Carries parameter changes from whichever thread makes them to the engine, which only the
    rendering thread may touch. A change is converted to the engine's form and kept in a
    lock-free slot of its own; the rendering thread applies the kept changes at the start of
    its next block in the fixed order above. Several changes of one parameter between two
    blocks reach the engine once, with the latest value. */
class ParameterDispatch
{
public:
    /** Whether the parameter at a table index has an engine operation: all but the
        randomize switches, which only steer randomize. */
    static constexpr bool reachesEngine (int index) noexcept
    {
        return index >= 0 && index < Param::rndOnOffVco1;
    }

    /** The value that the engine operation of the parameter at a table index expects, from
        the parameter's plain value (range units). */
    static float toEngineValue (int index, float plainValue) noexcept;

    /** Keeps a change for the next block. Any thread; no lock, no allocation. Parameters
        without an engine operation and values that are not finite are ignored. */
    void record (int index, float plainValue) noexcept;

    /** Applies every kept change, in the fixed order, and forgets it. Only from the thread
        that owns the engine. */
    template <typename Engine>
    void applyTo (Engine& engine) noexcept
    {
        static_assert (std::size (parameterRoutes<Engine>) == Param::rndOnOffVco1,
                       "every parameter before the randomize switches has one engine operation");

        for (const auto& route : parameterRoutes<Engine>)
        {
            auto& slot = slots[(size_t) route.index];

            if ((slot.load (std::memory_order_relaxed) & pendingFlag) == 0)
                continue;

            // Clearing the flag and reading the value is one step, so a change that arrives
            // meanwhile is either applied now or kept for the next block, never lost.
            const auto word = slot.fetch_and (~pendingFlag, std::memory_order_acquire);
            (engine.*route.setter) (valueOf (word));
        }
    }

private:
    static constexpr std::uint64_t pendingFlag = std::uint64_t { 1 } << 32;
    static_assert (std::atomic<std::uint64_t>::is_always_lock_free);

    static float valueOf (std::uint64_t word) noexcept
    {
        const auto bits = (std::uint32_t) (word & 0xffffffffu);
        float value;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }

    // Per parameter: the converted value's bits, and the pending flag above them.
    std::array<std::atomic<std::uint64_t>, Param::count> slots {};
};
