#pragma once

#include "ParameterTable.h"

#include <SynthEngine.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>

/** The engine operation of each parameter, which takes its plain value; null for the
    randomize switches. In table order: a missing or misplaced entry does not compile. */
struct EngineRoute
{
    Param::Index index;
    void (SynthEngine::*setter) (float) noexcept;
};

inline constexpr std::array<EngineRoute, Param::count> engineRoutes { {
    // clang-format off
    { Param::vco1Coarse, &SynthEngine::setVco1Coarse },
    { Param::vco1Fine, &SynthEngine::setVco1Fine },
    { Param::vco1ModDepth, &SynthEngine::setVco1ModDepth },
    { Param::vco1PulseWidth, &SynthEngine::setVco1PulseWidth },
    { Param::vco1ModSource, &SynthEngine::setVco1ModSource },
    { Param::vco2Coarse, &SynthEngine::setVco2Coarse },
    { Param::vco2Fine, &SynthEngine::setVco2Fine },
    { Param::vco2ModDepth, &SynthEngine::setVco2ModDepth },
    { Param::vco2PulseWidth, &SynthEngine::setVco2PulseWidth },
    { Param::vco2ModSource, &SynthEngine::setVco2ModSource },
    { Param::oscSync, &SynthEngine::setOscSync },
    { Param::subWaveform, &SynthEngine::setSubOscWaveform },
    { Param::vcfCutoff, &SynthEngine::setVcfCutoff },
    { Param::vcfResonance, &SynthEngine::setVcfResonance },
    { Param::vcfModDepth, &SynthEngine::setVcfModDepth },
    { Param::vcfLpHp, &SynthEngine::setVcfLpHp },
    { Param::vcfModSource, &SynthEngine::setVcfModSource },
    { Param::vcfBandpass, &SynthEngine::setVcfBandpass },
    { Param::vco1Level, &SynthEngine::setVco1Level },
    { Param::vco2Level, &SynthEngine::setVco2Level },
    { Param::subLevel, &SynthEngine::setSubLevel },
    { Param::env1Attack, &SynthEngine::setEnv1Attack },
    { Param::env1Decay, &SynthEngine::setEnv1Decay },
    { Param::env1Sustain, &SynthEngine::setEnv1Sustain },
    { Param::env1Velocity, &SynthEngine::setEnv1Velo },
    { Param::env2Attack, &SynthEngine::setEnv2Attack },
    { Param::env2Decay, &SynthEngine::setEnv2Decay },
    { Param::env2Sustain, &SynthEngine::setEnv2Sustain },
    { Param::env2Velocity, &SynthEngine::setEnv2Velo },
    { Param::lfoRate, &SynthEngine::setLfoRate },
    { Param::lfoPhase, &SynthEngine::setLfoPhase },
    { Param::delayTime, &SynthEngine::setDelayTime },
    { Param::delayModDepth, &SynthEngine::setDelayMod },
    { Param::delayFeedback, &SynthEngine::setDelayFeedback },
    { Param::delayHighpass, &SynthEngine::setDelayHighpass },
    { Param::delayLowpass, &SynthEngine::setDelayLowpass },
    { Param::delayMix, &SynthEngine::setDelayMix },
    { Param::delaySync, &SynthEngine::setDelaySync },
    { Param::delayOn, &SynthEngine::setDelayOn },
    { Param::delayModSource, &SynthEngine::setDelayModSource },
    { Param::pan, &SynthEngine::setPan },
    { Param::masterVolume, &SynthEngine::setMasterVolume },
    { Param::bendRange, &SynthEngine::setBendRange },
    { Param::notePriority, &SynthEngine::setNotePriority },
    { Param::retrigger, &SynthEngine::setRetrigger },
    { Param::filterTrack, &SynthEngine::setFilterTrack },
    { Param::lfoReset, &SynthEngine::setLfoReset },
    { Param::midiModSource1, &SynthEngine::setMidiModSource1 },
    { Param::midiModSource2, &SynthEngine::setMidiModSource2 },
    { Param::midiModTarget1, &SynthEngine::setMidiModTarget1 },
    { Param::midiModTarget2, &SynthEngine::setMidiModTarget2 },
    { Param::cc1Number, &SynthEngine::setCc1Number },
    { Param::cc2Number, &SynthEngine::setCc2Number },
    { Param::midiModDepth1, &SynthEngine::setMidiModDepth1 },
    { Param::midiModDepth2, &SynthEngine::setMidiModDepth2 },
    { Param::transpose, &SynthEngine::setTranspose },
    { Param::portamentoOn, &SynthEngine::setPortamentoOn },
    { Param::portamentoTime, &SynthEngine::setPortamentoTime },
    { Param::delayPan, &SynthEngine::setDelayPan },
    { Param::drive, &SynthEngine::setDrive },
    { Param::limiterOn, &SynthEngine::setLimiterOn },
    { Param::randomizeVco1, nullptr },
    { Param::randomizeVco2, nullptr },
    { Param::randomizeVcf, nullptr },
    { Param::randomizeEnv1, nullptr },
    { Param::randomizeEnv2, nullptr },
    { Param::randomizeLfo, nullptr },
    { Param::randomizeDelay, nullptr },
    // clang-format on
} };

constexpr bool routesFollowTheTable()
{
    for (size_t i = 0; i < engineRoutes.size(); ++i)
        if (engineRoutes[i].index != (int) i)
            return false;
    return true;
}
static_assert (routesFollowTheTable(), "engineRoutes must list every parameter in table order");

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
        return index >= 0 && index < Param::count && engineRoutes[(size_t) index].setter != nullptr;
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
