#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

/** Table indices of the parameters. The order is binding: it is the host's parameter index,
    the order of the state attributes and of every index-based operation. */
namespace Param
{
enum Index : int
{
    vco1Coarse, vco1Fine, vco1ModDep, vco1Pw, vco1ModSource,
    vco2Coarse, vco2Fine, vco2ModDep, vco2Pw, vco2ModSource,
    oscSync, suboscWaveform,
    vcfCf, vcfReso, vcfMod, vcfLpHp, vcfModSource, vcfBpSwitch,
    vcfVco1, vcfVco2, vcfSub,
    env1Atk, env1Dec, env1Sus, env1Velo,
    env2Atk, env2Dec, env2Sus, env2Velo,
    lfoRate, lfoPhase,
    delayTime, delayMod, delayFb, delayHp, delayLp, delayMix, delaySync, delayOnOff, delayModSource,
    outPan, outVol,
    bendRange, notePriority,
    cmodeReTrig, cmodeFiltTrk, cmodeLfoReset,
    midiModSource1, midiModSource2, midiModTarget1, midiModTarget2,
    cc1Menu, cc2Menu,
    midiModDep1, midiModDep2,
    transp,
    portaOnOff, portaTime,
    delayPan, outDrive, outLimiter,
    rndOnOffVco1, rndOnOffVco2, rndOnOffVcf, rndOnOffEnv1, rndOnOffEnv2, rndOnOffLfo, rndOnOffDelay,
    count
};
} // namespace Param

/** One parameter definition. Every range starts at 0; interval 0 means continuous. */
struct ParameterRow
{
    const char* id;
    const char* name;
    float end;
    float interval;
    float defaultValue; // plain value, in range units
};

/** The one place where the parameters' IDs, names, ranges and defaults are written. */
inline constexpr std::array<ParameterRow, Param::count> parameterRows { {
    { "vco1_coarse", "VCO1 Coarse", 1.0f, 0.0f, 0.5f },
    { "vco1_fine", "VCO1 Fine", 1.0f, 0.0f, 0.5f },
    { "vco1_modDep", "VCO1 Mod Depth", 1.0f, 0.0f, 0.5f },
    { "vco1_pw", "VCO1 Pulse Width", 1.0f, 0.0f, 0.5f },
    { "vco1_modSource", "VCO1 Mod Source", 1.0f, 0.0f, 0.0f },
    { "vco2_coarse", "VCO2 Coarse", 1.0f, 0.0f, 0.5f },
    { "vco2_fine", "VCO2 Fine", 1.0f, 0.0f, 0.5f },
    { "vco2_modDep", "VCO2 Mod Depth", 1.0f, 0.0f, 0.5f },
    { "vco2_pw", "VCO2 Pulse Width", 1.0f, 0.0f, 0.5f },
    { "vco2_modSource", "VCO2 Mod Source", 1.0f, 0.0f, 0.0f },
    { "osc_sync", "Osc Sync", 1.0f, 0.0f, 0.0f },
    { "subosc_waveform", "Sub Osc Waveform", 1.0f, 0.0f, 1.0f },
    { "vcf_cf", "VCF Cutoff", 1.0f, 0.0f, 1.0f },
    { "vcf_reso", "VCF Resonance", 1.0f, 0.0f, 0.0f },
    { "vcf_mod", "VCF Mod Depth", 1.0f, 0.0f, 0.5f },
    { "vcf_lphp", "VCF Filter Output", 1.0f, 0.0f, 0.0f },
    { "vcf_modSource", "VCF Mod Source", 1.0f, 1.0f, 0.0f },
    { "vcf_bpSwitch", "VCF Bandpass Switch", 1.0f, 0.0f, 0.0f },
    { "vcf_vco1", "VCO1 Level", 1.0f, 0.0f, 1.0f },
    { "vcf_vco2", "VCO2 Level", 1.0f, 0.0f, 0.5f },
    { "vcf_sub", "Sub Level", 1.0f, 0.0f, 0.5f },
    { "env1_atk", "Env1 Attack", 1.0f, 0.0f, 0.0f },
    { "env1_dec", "Env1 Decay", 1.0f, 0.0f, 0.5f },
    { "env1_sus", "Env1 Sustain", 1.0f, 0.0f, 0.9f },
    { "env1_velo", "Env1 Velo Switch", 1.0f, 0.0f, 0.0f },
    { "env2_atk", "Env2 Attack", 1.0f, 0.0f, 0.0f },
    { "env2_dec", "Env2 Decay", 1.0f, 0.0f, 0.5f },
    { "env2_sus", "Env2 Sustain", 1.0f, 0.0f, 0.9f },
    { "env2_velo", "Env2 Velo Switch", 1.0f, 0.0f, 0.0f },
    { "lfo_rate", "LFO Rate", 1.0f, 0.0f, 0.3f },
    { "lfo_phase", "LFO Phase", 1.0f, 0.0f, 0.0f },
    { "delay_time", "Delay Time", 1.0f, 0.0f, 0.3f },
    { "delay_mod", "Delay Modulation", 1.0f, 0.0f, 0.0f },
    { "delay_fb", "Delay Feedback", 1.0f, 0.0f, 0.5f },
    { "delay_hp", "Delay HP", 1.0f, 0.0f, 0.0f },
    { "delay_lp", "Delay LP", 1.0f, 0.0f, 1.0f },
    { "delay_mix", "Delay Mix", 1.0f, 0.0f, 0.5f },
    { "delay_sync", "Delay Sync", 1.0f, 0.0f, 0.0f },
    { "delay_onoff", "Delay On/Off", 1.0f, 0.0f, 0.0f },
    { "delay_modSource", "Delay Mod Source", 1.0f, 0.0f, 0.0f },
    { "out_pan", "Pan", 1.0f, 0.0f, 0.5f },
    { "out_vol", "Master Volume", 1.0f, 0.0f, 0.91f },
    { "bendrange", "PitchBend Range", 11.0f, 0.0f, 11.0f },
    { "notepriority", "Note Priority", 2.0f, 0.0f, 0.0f },
    { "cmode_reTrig", "Mode ReTrig", 1.0f, 0.0f, 0.0f },
    { "cmode_filtTrk", "Mode Filter Track", 1.0f, 0.0f, 1.0f },
    { "cmode_lfoReset", "Mode LFO Reset", 1.0f, 0.0f, 0.0f },
    { "midiMod_source1", "Mod Source1", 5.0f, 0.0f, 0.0f },
    { "midiMod_source2", "Mod Source2", 5.0f, 0.0f, 0.0f },
    { "midiMod_target1", "Mod Target1", 6.0f, 0.0f, 0.0f },
    { "midiMod_target2", "Mod Target2", 6.0f, 0.0f, 0.0f },
    { "cc1_menu", "CC1 Menu", 127.0f, 0.0f, 0.0f },
    { "cc2_menu", "CC2 Menu", 127.0f, 0.0f, 0.0f },
    { "midiMod_dep1", "Mod Depth1", 1.0f, 0.0f, 0.5f },
    { "midiMod_dep2", "Mod Depth2", 1.0f, 0.0f, 0.5f },
    { "transp", "Transpose", 4.0f, 0.0f, 2.0f },
    { "porta_onoff", "Portament Switch", 1.0f, 0.0f, 0.0f },
    { "porta_time", "Portament Time", 1.0f, 0.0f, 0.0f },
    { "delay_pan", "Delay Pan", 1.0f, 0.0f, 0.5f },
    { "out_drive", "Drive", 1.0f, 0.0f, 0.0f },
    { "out_limiter", "Limiter", 1.0f, 0.0f, 1.0f },
    { "rnd_onoff_vco1", "Randomize On/Off VCO1", 1.0f, 0.0f, 1.0f },
    { "rnd_onoff_vco2", "Randomize On/Off VCO2", 1.0f, 0.0f, 1.0f },
    { "rnd_onoff_vcf", "Randomize On/Off VCF", 1.0f, 0.0f, 1.0f },
    { "rnd_onoff_env1", "Randomize On/Off ENV1", 1.0f, 0.0f, 1.0f },
    { "rnd_onoff_env2", "Randomize On/Off ENV2", 1.0f, 0.0f, 1.0f },
    { "rnd_onoff_lfo", "Randomize On/Off LFO", 1.0f, 0.0f, 1.0f },
    { "rnd_onoff_delay", "Randomize On/Off Delay", 1.0f, 0.0f, 1.0f },
} };

/** The parameter definitions in the framework's types, built once per processor.
    The display name also serves as the parameter's label. */
class ParameterTable
{
public:
    static constexpr int numParameters = Param::count;

    /** Sizes the four arrays to numParameters entries and writes the rows in table order. */
    void fill();

    // Read access by table index 0..numParameters - 1, without a range check.
    const juce::String& getId (int index) const { return ids.getReference (index); }
    const juce::String& getName (int index) const { return names.getReference (index); }
    juce::NormalisableRange<float> getRange (int index) const { return ranges[index]; }
    float getDefault (int index) const { return defaults[index]; }

    juce::StringArray ids;
    juce::StringArray names;
    juce::Array<juce::NormalisableRange<float>> ranges;
    juce::Array<float> defaults;
};
