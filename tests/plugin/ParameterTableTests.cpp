// The parameters as a host sees them, against the product's parameter list.
#include "KesmarAudioProcessor.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// One row per parameter: its id, display name, plain range end and plain default.
struct ExpectedRow
{
    const char* id;
    const char* name;
    float end;
    float defaultValue;
};

// The parameter list, in host order; every range starts at 0.
const ExpectedRow expectedRows[] {
    { "vco1_coarse", "VCO1 Coarse", 1, 0.5f },
    { "vco1_fine", "VCO1 Fine", 1, 0.5f },
    { "vco1_modDep", "VCO1 Mod Depth", 1, 0.5f },
    { "vco1_pw", "VCO1 Pulse Width", 1, 0.5f },
    { "vco1_modSource", "VCO1 Mod Source", 1, 0 },
    { "vco2_coarse", "VCO2 Coarse", 1, 0.5f },
    { "vco2_fine", "VCO2 Fine", 1, 0.5f },
    { "vco2_modDep", "VCO2 Mod Depth", 1, 0.5f },
    { "vco2_pw", "VCO2 Pulse Width", 1, 0.5f },
    { "vco2_modSource", "VCO2 Mod Source", 1, 0 },
    { "osc_sync", "Osc Sync", 1, 0 },
    { "subosc_waveform", "Sub Osc Waveform", 1, 1 },
    { "vcf_cf", "VCF Cutoff", 1, 1 },
    { "vcf_reso", "VCF Resonance", 1, 0 },
    { "vcf_mod", "VCF Mod Depth", 1, 0.5f },
    { "vcf_lphp", "VCF Filter Output", 1, 0 },
    { "vcf_modSource", "VCF Mod Source", 1, 0 },
    { "vcf_bpSwitch", "VCF Bandpass Switch", 1, 0 },
    { "vcf_vco1", "VCO1 Level", 1, 1 },
    { "vcf_vco2", "VCO2 Level", 1, 0.5f },
    { "vcf_sub", "Sub Level", 1, 0.5f },
    { "env1_atk", "Env1 Attack", 1, 0 },
    { "env1_dec", "Env1 Decay", 1, 0.5f },
    { "env1_sus", "Env1 Sustain", 1, 0.9f },
    { "env1_velo", "Env1 Velo Switch", 1, 0 },
    { "env2_atk", "Env2 Attack", 1, 0 },
    { "env2_dec", "Env2 Decay", 1, 0.5f },
    { "env2_sus", "Env2 Sustain", 1, 0.9f },
    { "env2_velo", "Env2 Velo Switch", 1, 0 },
    { "lfo_rate", "LFO Rate", 1, 0.3f },
    { "lfo_phase", "LFO Phase", 1, 0 },
    { "delay_time", "Delay Time", 1, 0.3f },
    { "delay_mod", "Delay Modulation", 1, 0 },
    { "delay_fb", "Delay Feedback", 1, 0.5f },
    { "delay_hp", "Delay HP", 1, 0 },
    { "delay_lp", "Delay LP", 1, 1 },
    { "delay_mix", "Delay Mix", 1, 0.5f },
    { "delay_sync", "Delay Sync", 1, 0 },
    { "delay_onoff", "Delay On/Off", 1, 0 },
    { "delay_modSource", "Delay Mod Source", 1, 0 },
    { "out_pan", "Pan", 1, 0.5f },
    { "out_vol", "Master Volume", 1, 0.91f },
    { "bendrange", "PitchBend Range", 11, 11 },
    { "notepriority", "Note Priority", 2, 0 },
    { "cmode_reTrig", "Mode ReTrig", 1, 0 },
    { "cmode_filtTrk", "Mode Filter Track", 1, 1 },
    { "cmode_lfoReset", "Mode LFO Reset", 1, 0 },
    { "midiMod_source1", "Mod Source1", 5, 0 },
    { "midiMod_source2", "Mod Source2", 5, 0 },
    { "midiMod_target1", "Mod Target1", 6, 0 },
    { "midiMod_target2", "Mod Target2", 6, 0 },
    { "cc1_menu", "CC1 Menu", 127, 0 },
    { "cc2_menu", "CC2 Menu", 127, 0 },
    { "midiMod_dep1", "Mod Depth1", 1, 0.5f },
    { "midiMod_dep2", "Mod Depth2", 1, 0.5f },
    { "transp", "Transpose", 4, 2 },
    { "porta_onoff", "Portament Switch", 1, 0 },
    { "porta_time", "Portament Time", 1, 0 },
    { "delay_pan", "Delay Pan", 1, 0.5f },
    { "out_drive", "Drive", 1, 0 },
    { "out_limiter", "Limiter", 1, 1 },
    { "rnd_onoff_vco1", "Randomize On/Off VCO1", 1, 1 },
    { "rnd_onoff_vco2", "Randomize On/Off VCO2", 1, 1 },
    { "rnd_onoff_vcf", "Randomize On/Off VCF", 1, 1 },
    { "rnd_onoff_env1", "Randomize On/Off ENV1", 1, 1 },
    { "rnd_onoff_env2", "Randomize On/Off ENV2", 1, 1 },
    { "rnd_onoff_lfo", "Randomize On/Off LFO", 1, 1 },
    { "rnd_onoff_delay", "Randomize On/Off Delay", 1, 1 },
};

// The row index used wherever a case targets the stepped parameter.
constexpr int steppedRow = 16; // "vcf_modSource", the only parameter with an interval

struct ParameterTableTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI juce;
    KesmarAudioProcessor processor;

    juce::RangedAudioParameter& parameter (int index)
    {
        // Gives the parameter as a ranged one, so its range and plain conversions can be read.
        return *dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
    }
};

TEST_F (ParameterTableTest, HostSeesExactlyTheParameterListInOrder)
{
    // The table and the processor both hold 68 parameters; a mismatch stops the test before
    // indexing.
    ASSERT_EQ (std::size (expectedRows), 68u);
    ASSERT_EQ (processor.getParameters().size(), 68);

    std::set<juce::String> ids;
    for (int i = 0; i < 68; ++i)
    {
        const auto& expected = expectedRows[i];
        auto& p = parameter (i);
        SCOPED_TRACE (expected.id);

        EXPECT_EQ (p.getParameterIndex(), i);
        EXPECT_EQ (p.paramID, expected.id);
        EXPECT_EQ (p.getName (100), expected.name);
        // The label repeats the full name.
        EXPECT_EQ (p.getLabel(), expected.name);
        ids.insert (p.paramID);

        const auto& range = p.getNormalisableRange();
        EXPECT_EQ (range.start, 0.0f);
        EXPECT_EQ (range.end, expected.end);
        // Row 16 alone steps by whole numbers. All other rows are continuous and linear, with skew
        // 1 and no symmetric skew.
        EXPECT_EQ (range.interval, i == steppedRow ? 1.0f : 0.0f);
        EXPECT_EQ (range.skew, 1.0f);
        EXPECT_FALSE (range.symmetricSkew);

        // The default is held normalised; converting it back must give the table's plain default,
        // e.g. bendrange 1.0 gives 11.
        EXPECT_EQ (p.convertFrom0to1 (p.getDefaultValue()), expected.defaultValue);
        EXPECT_EQ (p.getValue(), p.getDefaultValue());

        // No text functions: the framework's number formatting, and no throwing.
        EXPECT_NEAR (p.getText (p.getDefaultValue(), 100).getFloatValue(), expected.defaultValue, 1.0e-6f);
    }

    // 68 distinct ids: no two parameters share one.
    EXPECT_EQ (ids.size(), 68u);
    // Case matters: the older names of two parameters are not the IDs.
    EXPECT_EQ (ids.count ("vcf_moddepth") + ids.count ("vco1_modsource"), 0u);
}

TEST_F (ParameterTableTest, AnIndexGivesTheParameterAndItsId)
{
    for (int i = 0; i < 68; ++i)
    {
        const auto index = (Param::Index) i;
        // Looking a parameter up by index must give the same object the host's list holds.
        EXPECT_EQ (&processor.getRangedParameter (index), processor.getParameters()[i]);
        EXPECT_EQ (TvParamBase::getParameterId (index), expectedRows[i].id);
        // indexOf is the reverse of the id lookup. An unknown id, such as the lower-case name on
        // the last line, gives -1.
        EXPECT_EQ (ParameterTable::indexOf (expectedRows[i].id), i);
    }
    EXPECT_EQ (ParameterTable::indexOf ("vcf_moddepth"), -1);
}

TEST_F (ParameterTableTest, OnlyTheFilterModSourceSnaps)
{
    struct Case
    {
        int index;
        float normalised;
        float plain;
    };
    // The stepped row rounds 0.4 to 0 and both 0.5 and 0.6 to 1. The other rows scale linearly:
    // 0.4 * 11 = 4.4, 0.5 * 4 = 2 and 0.5 * 127 = 63.5, with no rounding.
    const Case cases[] {
        { steppedRow, 0.4f, 0.0f }, { steppedRow, 0.6f, 1.0f },
        { steppedRow, 0.5f, 1.0f }, { 4, 0.4f, 0.4f }, // "vco1_modSource" is continuous
        { 42, 0.4f, 4.4f },                            // "bendrange"
        { 55, 0.5f, 2.0f },                            // "transp"
        { 51, 0.5f, 63.5f },                           // "cc1_menu"
    };

    for (const auto& c : cases)
    {
        processor.setParameterValue (c.index, c.normalised);
        EXPECT_NEAR (parameter (c.index).convertFrom0to1 (parameter (c.index).getValue()), c.plain, 1.0e-5f)
            << expectedRows[c.index].id << " at " << c.normalised;
    }

    // getParameterDefault is normalised: bendrange's 11 of 11 is 1.0, and transp's 2 of 4 is 0.5.
    EXPECT_EQ (processor.getParameterDefault (42), 1.0f); // "bendrange" 11
    EXPECT_EQ (processor.getParameterDefault (55), 0.5f); // "transp" 2
}
} // namespace
