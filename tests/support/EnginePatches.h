#pragma once

#include "ParameterDispatch.h"
#include "SynthEngine.h"

#include <memory>
#include <vector>

/** Settings and performances that drive the engine the way the plug-in does, shared by the
    benchmarks and the engine tests: the plug-in's parameters with their engine operations, two
    patches, and a performance that automates every parameter. */
namespace kesmar_patches
{
using Setter = void (SynthEngine::*) (float) noexcept;

/** One sound parameter with its default and the two ends of its range, plain values. */
struct Parameter
{
    Param::Index index;
    const char* id;
    Setter setter;
    float defaultValue, low, high;
};

/** Every parameter that reaches the engine, in the order in which the performances set them.
    (The hashed renders depend on this order.) Allocates on the first call. */
inline const std::vector<Parameter>& parameters()
{
    static const std::vector<Parameter> table = []
    {
        using namespace Param;
        constexpr Index order[] {
            vco1Coarse,    vco1Fine,       vco1ModDepth,   vco1PulseWidth, vco1ModSource,  vco1Level,     oscSync,
            vco2Coarse,    vco2Fine,       vco2ModDepth,   vco2PulseWidth, vco2ModSource,  vco2Level,     subWaveform,
            subLevel,      vcfCutoff,      vcfResonance,   vcfModDepth,    vcfLpHp,        vcfModSource,  vcfBandpass,
            env1Attack,    env1Decay,      env1Sustain,    env1Velocity,   env2Attack,     env2Decay,     env2Sustain,
            env2Velocity,  lfoRate,        lfoPhase,       delayTime,      delayModDepth,  delayFeedback, delayHighpass,
            delayLowpass,  delayMix,       delaySync,      delayOn,        delayModSource, delayPan,      pan,
            drive,         masterVolume,   limiterOn,      bendRange,      notePriority,   retrigger,     filterTrack,
            lfoReset,      midiModSource1, midiModSource2, midiModTarget1, midiModTarget2, cc1Number,     cc2Number,
            midiModDepth1, midiModDepth2,  transpose,      portamentoOn,   portamentoTime,
        };

        std::vector<Parameter> rows;
        for (const auto index : order)
        {
            const auto& row = parameterRows[(size_t) index];
            rows.push_back ({ index, row.id, engineRoutes[(size_t) index].setter, row.defaultValue, 0.0f, row.end });
        }
        return rows;
    }();
    return table;
}

/** Sets one parameter by ID to a plain value (in range units). */
inline void set (SynthEngine& engine, const char* id, float plainValue)
{
    for (size_t i = 0; i < parameterRows.size(); ++i)
        if (engineRoutes[i].setter != nullptr && juce::String (parameterRows[i].id) == id)
            return (engine.*engineRoutes[i].setter) (plainValue);
    jassertfalse;
}

/** The plug-in's initial setting: every default through its setter. */
inline void applyDefaults (SynthEngine& engine)
{
    for (const auto& p : parameters())
        (engine.*p.setter) (p.defaultValue);
}

/** The performances that the benchmarks time and the regression renders hash. */
enum class Performance
{
    /** The default patch holding one note. */
    defaultHeld,
    /** Every stage at work: delay with LFO time modulation, drive, limiter, the sub-oscillator
        and the noise by turns, hard sync, pulse-width and pitch modulation, filter modulation
        with key tracking and resonance, both MIDI-modulation slots, and a new gliding note with
        retrigger every block. */
    everythingOn,
    /** Every parameter moves, one per block through its low end, high end, a middle value and
        its default, between notes, legato notes, bends, controllers and tempo changes. */
    automation
};

inline const char* nameOf (Performance performance)
{
    switch (performance)
    {
        case Performance::defaultHeld: return "default";
        case Performance::everythingOn: return "everything_on";
        case Performance::automation: return "automation";
    }
    return "";
}

/** Sets the patch of a performance on an engine already at the defaults. */
inline void applyPatch (SynthEngine& engine, Performance performance)
{
    if (performance != Performance::everythingOn)
        return;

    struct Setting
    {
        const char* id;
        float plainValue;
    };
    const Setting settings[] {
        { "vco1_fine", 0.55f },      { "vco1_modDep", 0.8f },     { "vco1_modSource", 1.0f }, // PWM by the LFO
        { "vco1_pw", 0.4f },         { "vcf_vco1", 1.0f },        { "osc_sync", 1.0f },        { "vco2_coarse", 0.75f },
        { "vco2_fine", 0.45f },      { "vco2_modDep", 0.2f },                          // pitch by ENV2
        { "vcf_vco2", 0.2f },        { "subosc_waveform", 1.0f }, { "vcf_sub", 0.2f }, // square sub
        { "vcf_cf", 0.6f },          { "vcf_reso", 0.6f },        { "vcf_mod", 0.8f },         { "vcf_lphp", 0.2f },
        { "cmode_filtTrk", 1.0f },   { "env1_atk", 0.1f },        { "env1_dec", 0.4f },        { "env1_sus", 0.7f },
        { "env1_velo", 1.0f },       { "env2_atk", 0.2f },        { "env2_dec", 0.45f },       { "env2_sus", 0.3f },
        { "env2_velo", 1.0f },       { "lfo_rate", 0.5f },        { "delay_onoff", 1.0f },     { "delay_time", 0.4f },
        { "delay_mod", 0.5f },       { "delay_modSource", 1.0f }, { "delay_fb", 0.7f },        { "delay_hp", 0.2f },
        { "delay_lp", 0.6f },        { "delay_mix", 0.6f },       { "delay_pan", 0.3f },       { "out_drive", 0.35f },
        { "out_limiter", 1.0f },     { "cmode_reTrig", 1.0f },    { "midiMod_source1", 1.0f }, // velocity
        { "midiMod_target1", 3.0f }, { "midiMod_dep1", 0.8f },                                 // to the cutoff
        { "midiMod_source2", 4.0f }, { "cc1_menu", 1.0f },                                     // CC1
        { "midiMod_target2", 4.0f }, { "midiMod_dep2", 0.35f },                                // to the amplifier
        { "porta_onoff", 1.0f },     { "porta_time", 0.3f },
    };
    for (const auto& s : settings)
        set (engine, s.id, s.plainValue);
    engine.setPitchBend (0.1f);
}

/** An engine as the plug-in prepares it: built at 44.1 kHz, set to the defaults, then given
    the host's rate and largest block, then the performance's patch. Allocates. */
inline std::unique_ptr<SynthEngine> makeEngine (Performance performance, float sampleRate, int maximumBlockSize)
{
    auto engine = std::make_unique<SynthEngine> (44100.0f);
    applyDefaults (*engine);
    engine->setSampleRate (sampleRate);
    engine->prepareBlockCapacity (maximumBlockSize);
    applyPatch (*engine, performance);
    return engine;
}

/** The MIDI and parameter changes of a performance that come before its block number block.
    Never allocates. */
inline void beforeBlock (SynthEngine& engine, Performance performance, int block) noexcept
{
    switch (performance)
    {
        case Performance::defaultHeld:
            if (block == 0)
                engine.noteOn (60, 0.8f);
            return;

        case Performance::everythingOn:
        {
            // Consecutive notes always differ, so the old one's note-off leaves the new one held.
            const auto noteFor = [] (int b) { return (juce::uint8) (36 + (b * 5) % 24); };
            engine.noteOn (noteFor (block), 0.5f + 0.5f * (float) ((block * 3) % 8) / 7.0f);
            if (block > 0)
                engine.noteOff (noteFor (block - 1));
            engine.setCcValues ((block * 11) % 128, (block * 7) % 128, 0);
            engine.setSubLevel ((block & 1) == 0 ? 0.2f : 0.8f);
            return;
        }

        case Performance::automation:
        {
            const auto& table = parameters();
            const auto& p = table[(size_t) block % table.size()];
            const int round = block / (int) table.size();
            const float middle = parameterRows[(size_t) p.index].end * 0.37f;
            const float values[] { p.high, p.low, middle, p.defaultValue };
            (engine.*p.setter) (values[round % 4]);

            const auto noteFor = [] (int b) { return (juce::uint8) (24 + (b * 7) % 72); };
            if (block % 3 == 0)
                engine.noteOn (noteFor (block), (float) (block % 5) / 4.0f);
            if (block % 3 == 2)
                engine.noteOff (noteFor (block - 2));
            if (block % 5 == 1)
                engine.noteOn (noteFor (block + 40), 0.6f); // legato over the held note
            if (block % 5 == 4)
                engine.noteOff (noteFor (block + 37));

            engine.setPitchBend ((float) ((block * 13) % 21 - 10) / 10.0f);
            engine.setCcValues ((block * 17) % 128, (block * 5) % 128, (block * 3) % 128);
            engine.setAftertouch ((block * 29) % 128);
            if (block % 50 == 25)
                engine.setBpm (60.0f + (float) block);
            return;
        }
    }
}
} // namespace kesmar_patches
