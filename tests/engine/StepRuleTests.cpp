// What the editor lights for a stepped parameter is what the engine plays: for every value a
// host may write (the steps, between them, just beside them, the ends, NaN), the engine set to
// the value plays exactly as the engine set to the step that the step rule names.
#include "EnginePatches.h"

#include <StepRules.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using kesmar_patches::set;

/** A patch in which every stepped parameter changes the sound: sub-oscillator, pitch and filter
    modulation, delay with modulation, portamento and both MIDI modulation slots audible. */
void setAudiblePatch (SynthEngine& engine)
{
    kesmar_patches::applyDefaults (engine);
    for (const auto& [id, value] : std::initializer_list<std::pair<const char*, float>> {
             { "vcf_sub", 0.4f },       { "vco1_modDep", 0.1f },     { "vco2_modDep", 0.2f },
             { "vcf_vco2", 1.0f },      { "vco2_coarse", 0.62f },    { "lfo_rate", 0.6f },
             { "vcf_cf", 0.5f },        { "vcf_mod", 0.8f },         { "vcf_reso", 0.4f },
             { "delay_mod", 0.6f },     { "delay_time", 0.05f },     { "porta_time", 0.4f },
             { "midiMod_dep1", 0.95f }, { "midiMod_target1", 1.0f }, { "midiMod_source1", 1.0f },
             { "midiMod_dep2", 0.1f },  { "midiMod_target2", 3.0f }, { "midiMod_source2", 3.0f },
             { "env1_atk", 0.2f },      { "env2_atk", 0.3f },        { "out_vol", 1.0f },
             { "out_drive", 1.0f },     { "vco2_modSource", 1.0f },  { "delay_onoff", 1.0f } })
        set (engine, id, value);
}

/** Overlapping notes at different velocities (so that latest, highest and lowest differ and
    legato, retrigger and portamento show), a pitch bend, aftertouch and controller values. */
std::vector<float> render (SynthEngine& engine)
{
    constexpr int blockSize = 256, numBlocks = 48;
    engine.prepareBlockCapacity (blockSize);
    std::vector<float> left (blockSize), right (blockSize), out;
    for (int block = 0; block < numBlocks; ++block)
    {
        if (block == 0)
            engine.noteOn (60, 0.6f);
        if (block == 8)
            engine.noteOn (72, 0.9f);
        if (block == 12)
            engine.setPitchBend (-0.8f);
        if (block == 16)
            engine.noteOn (48, 0.3f);
        if (block == 20)
            engine.setAftertouch (100);
        if (block == 24)
            engine.noteOff (48);
        if (block == 28)
            engine.noteOn (66, 0.8f);
        engine.setCcValues (90, 30, 110);
        engine.renderBlock (left.data(), right.data(), blockSize);
        out.insert (out.end(), left.begin(), left.end());
        out.insert (out.end(), right.begin(), right.end());
    }
    return out;
}

/** What the engine plays with the parameter set to a value. */
std::vector<float> renderAt (Param::Index index, float value)
{
    SynthEngine engine (44100.0f);
    setAudiblePatch (engine);
    (engine.*engineRoutes[(size_t) index].setter) (value);
    return render (engine);
}

/** Every stepped parameter that reaches the engine: the editor shows each as a switch, a row
    of buttons or a list. */
std::vector<Param::Index> steppedParameters()
{
    using namespace Param;
    return { vco1ModSource,  vco2ModSource, oscSync,   subWaveform,    vcfModSource,   vcfBandpass,
             env1Velocity,   env2Velocity,  delaySync, delayOn,        delayModSource, limiterOn,
             notePriority,   retrigger,     lfoReset,  midiModSource1, midiModSource2, midiModTarget1,
             midiModTarget2, cc1Number,     cc2Number, transpose,      portamentoOn };
}

/** The values a host may write: each step, its quarters and half, just above and below it, 0,
    the end of the range. */
std::vector<float> hostValues (Param::Index index)
{
    const auto end = parameterRows[(size_t) index].end;
    std::vector<float> values { 0.0f, end };
    for (float step = 0.0f; step <= end; step += 1.0f)
        for (const auto v : { step, step + 0.25f, step + 0.5f, step + 0.75f, std::nextafter (step, end + 1.0f),
                              std::nextafter (step, -1.0f) })
            if (v >= 0.0f && v <= end)
                values.push_back (v);
    return values;
}

TEST (StepRules, TheEngineSoundsTheStepTheEditorLights)
{
    for (const auto index : steppedParameters())
    {
        const auto id = parameterRows[(size_t) index].id;

        // The controller numbers are heard only through the processor's MIDI input: the
        // engine's own number is what it answers to.
        if (index == Param::cc1Number || index == Param::cc2Number)
        {
            for (const auto value : hostValues (index))
            {
                SynthEngine engine (44100.0f);
                (engine.*engineRoutes[(size_t) index].setter) (value);
                const auto number = index == Param::cc1Number ? engine.getCc1Number() : engine.getCc2Number();
                EXPECT_EQ (number, StepRules::stepOf (index, value)) << id << " at " << value;
            }
            continue;
        }

        const auto last = (int) parameterRows[(size_t) index].end;
        std::vector<std::vector<float>> stepSounds;
        for (int step = 0; step <= last; ++step)
            stepSounds.push_back (renderAt (index, (float) step));

        // Each step sounds different, or the comparison below proves nothing.
        for (int a = 0; a <= last; ++a)
            for (int b = a + 1; b <= last; ++b)
                ASSERT_FALSE (stepSounds[(size_t) a] == stepSounds[(size_t) b]) << id << ": " << a << " and " << b;

        for (const auto value : hostValues (index))
        {
            const auto lit = StepRules::stepOf (index, value);
            ASSERT_TRUE (lit >= 0 && lit <= last) << id << " at " << value;
            EXPECT_TRUE (renderAt (index, value) == stepSounds[(size_t) lit])
                << id << " at " << value << " lights " << lit;
        }

        // NaN never reaches the engine, which keeps the step it had: no step is named, so the
        // editor keeps the one it lit.
        EXPECT_EQ (StepRules::stepOf (index, std::numeric_limits<float>::quiet_NaN()), -1) << id;
    }
}

// A panel shows one caption per step: a row whose list is one short leaves a step unnamed.
TEST (StepRules, EachCaptionedParameterNamesEveryStep)
{
    for (size_t index = 0; index < parameterRows.size(); ++index)
    {
        const auto& row = parameterRows[index];
        const auto texts = ParameterTable::stepTextsOf ((Param::Index) index);
        if (row.steps.texts != nullptr || row.steps.numbered)
            EXPECT_EQ (texts.size(), (int) row.end + 1) << row.id;
        else
            EXPECT_TRUE (texts.isEmpty()) << row.id;
        EXPECT_FALSE (texts.contains ({})) << row.id;
    }
}
} // namespace
