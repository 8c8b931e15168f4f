#pragma once

#include <SynthEngine.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

/** Table indices of the parameters. The order is binding: it is the host's parameter index,
    the order of the state attributes and of every index-based operation. */
namespace Param
{
// clang-format off
enum Index : int
{
    vco1Coarse, vco1Fine, vco1ModDepth, vco1PulseWidth, vco1ModSource,
    vco2Coarse, vco2Fine, vco2ModDepth, vco2PulseWidth, vco2ModSource,
    oscSync, subWaveform,
    vcfCutoff, vcfResonance, vcfModDepth, vcfLpHp, vcfModSource, vcfBandpass,
    vco1Level, vco2Level, subLevel,
    env1Attack, env1Decay, env1Sustain, env1Velocity,
    env2Attack, env2Decay, env2Sustain, env2Velocity,
    lfoRate, lfoPhase,
    delayTime, delayModDepth, delayFeedback, delayHighpass, delayLowpass, delayMix, delaySync, delayOn,
    delayModSource,
    pan, masterVolume,
    bendRange, notePriority,
    retrigger, filterTrack, lfoReset,
    midiModSource1, midiModSource2, midiModTarget1, midiModTarget2,
    cc1Number, cc2Number,
    midiModDepth1, midiModDepth2,
    transpose,
    portamentoOn, portamentoTime,
    delayPan, drive, limiterOn,
    randomizeVco1, randomizeVco2, randomizeVcf, randomizeEnv1, randomizeEnv2, randomizeLfo, randomizeDelay,
    count
};
// clang-format on
} // namespace Param

/** The sound sections that randomize redraws, each while its switch is on, in the order it
    draws them. */
enum class RandomGroup
{
    none,
    vco1,
    vco2,
    vcf,
    env1,
    env2,
    lfo,
    delay
};

/** The switch of a randomize group: the switches stand in the groups' order. */
constexpr Param::Index randomizeSwitchOf (RandomGroup group)
{
    return Param::Index (Param::randomizeVco1 + (int) group - (int) RandomGroup::vco1);
}

/** How a state older than version 1.5 gives a parameter. */
enum class LegacyRule
{
    current,  // under its current ID, the default when missing
    value,    // the legacy attribute, 0 when missing
    inverted, // 1 - the legacy attribute, 1 when missing: the sub waveform had the opposite sense
    alwaysOn  // 1 whatever the state holds: legacy delays always ran in sync mode
};

/** Everything about one parameter. Every range starts at 0; interval 0 means continuous. */
struct ParameterRow
{
    const char* id;
    const char* name; // also the parameter's label
    float end;
    float interval;
    float defaultValue; // plain value, in range units

    /** The engine operation that takes the plain value; null for the randomize switches. */
    void (SynthEngine::*setter) (float) noexcept;

    /** The name in states older than 1.5, and how it is read. */
    const char* legacyName = nullptr;
    LegacyRule legacyRule = LegacyRule::current;

    RandomGroup randomGroup = RandomGroup::none;
    /** Randomize draws 0 or 1 for a two-state member (1 above this threshold); 0: the draw itself. */
    float twoStateThreshold = 0.0f;
};

/** The one place where a parameter is described. */
inline constexpr std::array<ParameterRow, Param::count> parameterRows { {
    // clang-format off
    { "vco1_coarse", "VCO1 Coarse", 1, 0, 0.5f, &SynthEngine::setVco1Coarse, {}, {}, RandomGroup::vco1 },
    { "vco1_fine", "VCO1 Fine", 1, 0, 0.5f, &SynthEngine::setVco1Fine, {}, {}, RandomGroup::vco1 },
    { "vco1_modDep", "VCO1 Mod Depth", 1, 0, 0.5f, &SynthEngine::setVco1ModDepth, "vco1_moddepth", LegacyRule::value, RandomGroup::vco1 },
    { "vco1_pw", "VCO1 Pulse Width", 1, 0, 0.5f, &SynthEngine::setVco1PulseWidth, {}, {}, RandomGroup::vco1 },
    { "vco1_modSource", "VCO1 Mod Source", 1, 0, 0.0f, &SynthEngine::setVco1ModSource, "vco1_modsource", LegacyRule::value, RandomGroup::vco1, 0.5f },
    { "vco2_coarse", "VCO2 Coarse", 1, 0, 0.5f, &SynthEngine::setVco2Coarse, {}, {}, RandomGroup::vco2 },
    { "vco2_fine", "VCO2 Fine", 1, 0, 0.5f, &SynthEngine::setVco2Fine, {}, {}, RandomGroup::vco2 },
    { "vco2_modDep", "VCO2 Mod Depth", 1, 0, 0.5f, &SynthEngine::setVco2ModDepth, "vco2_moddepth", LegacyRule::value, RandomGroup::vco2 },
    { "vco2_pw", "VCO2 Pulse Width", 1, 0, 0.5f, &SynthEngine::setVco2PulseWidth, {}, {}, RandomGroup::vco2 },
    { "vco2_modSource", "VCO2 Mod Source", 1, 0, 0.0f, &SynthEngine::setVco2ModSource, "vco2_modsource", LegacyRule::value, RandomGroup::vco2, 0.5f },
    { "osc_sync", "Osc Sync", 1, 0, 0.0f, &SynthEngine::setOscSync, "vco_sync", LegacyRule::value },
    { "subosc_waveform", "Sub Osc Waveform", 1, 0, 1.0f, &SynthEngine::setSubOscWaveform, "subosc_waveform", LegacyRule::inverted },
    { "vcf_cf", "VCF Cutoff", 1, 0, 1.0f, &SynthEngine::setVcfCutoff, {}, {}, RandomGroup::vcf },
    { "vcf_reso", "VCF Resonance", 1, 0, 0.0f, &SynthEngine::setVcfResonance, {}, {}, RandomGroup::vcf },
    { "vcf_mod", "VCF Mod Depth", 1, 0, 0.5f, &SynthEngine::setVcfModDepth, "vcf_moddepth", LegacyRule::value, RandomGroup::vcf },
    { "vcf_lphp", "VCF Filter Output", 1, 0, 0.0f, &SynthEngine::setVcfLpHp, {}, {}, RandomGroup::vcf },
    { "vcf_modSource", "VCF Mod Source", 1, 1, 0.0f, &SynthEngine::setVcfModSource, {}, {}, RandomGroup::vcf, 0.5f },
    { "vcf_bpSwitch", "VCF Bandpass Switch", 1, 0, 0.0f, &SynthEngine::setVcfBandpass, "vcf_bp", LegacyRule::value, RandomGroup::vcf, 0.7f },
    { "vcf_vco1", "VCO1 Level", 1, 0, 1.0f, &SynthEngine::setVco1Level, "vco1_vol", LegacyRule::value },
    { "vcf_vco2", "VCO2 Level", 1, 0, 0.5f, &SynthEngine::setVco2Level, "vco2_vol", LegacyRule::value },
    { "vcf_sub", "Sub Level", 1, 0, 0.5f, &SynthEngine::setSubLevel, "subosc_vol", LegacyRule::value },
    { "env1_atk", "Env1 Attack", 1, 0, 0.0f, &SynthEngine::setEnv1Attack, {}, {}, RandomGroup::env1 },
    { "env1_dec", "Env1 Decay", 1, 0, 0.5f, &SynthEngine::setEnv1Decay, {}, {}, RandomGroup::env1 },
    { "env1_sus", "Env1 Sustain", 1, 0, 0.9f, &SynthEngine::setEnv1Sustain, {}, {}, RandomGroup::env1 },
    { "env1_velo", "Env1 Velo Switch", 1, 0, 0.0f, &SynthEngine::setEnv1Velo },
    { "env2_atk", "Env2 Attack", 1, 0, 0.0f, &SynthEngine::setEnv2Attack, {}, {}, RandomGroup::env2 },
    { "env2_dec", "Env2 Decay", 1, 0, 0.5f, &SynthEngine::setEnv2Decay, {}, {}, RandomGroup::env2 },
    { "env2_sus", "Env2 Sustain", 1, 0, 0.9f, &SynthEngine::setEnv2Sustain, {}, {}, RandomGroup::env2 },
    { "env2_velo", "Env2 Velo Switch", 1, 0, 0.0f, &SynthEngine::setEnv2Velo },
    { "lfo_rate", "LFO Rate", 1, 0, 0.3f, &SynthEngine::setLfoRate, "lfo_freq", LegacyRule::value, RandomGroup::lfo },
    { "lfo_phase", "LFO Phase", 1, 0, 0.0f, &SynthEngine::setLfoPhase, "lfo_phase", LegacyRule::value, RandomGroup::lfo },
    { "delay_time", "Delay Time", 1, 0, 0.3f, &SynthEngine::setDelayTime, {}, {}, RandomGroup::delay },
    { "delay_mod", "Delay Modulation", 1, 0, 0.0f, &SynthEngine::setDelayMod, "delay_moddepth", LegacyRule::value, RandomGroup::delay },
    { "delay_fb", "Delay Feedback", 1, 0, 0.5f, &SynthEngine::setDelayFeedback, {}, {}, RandomGroup::delay },
    { "delay_hp", "Delay HP", 1, 0, 0.0f, &SynthEngine::setDelayHighpass, {}, {}, RandomGroup::delay },
    { "delay_lp", "Delay LP", 1, 0, 1.0f, &SynthEngine::setDelayLowpass, {}, {}, RandomGroup::delay },
    { "delay_mix", "Delay Mix", 1, 0, 0.5f, &SynthEngine::setDelayMix, {}, {}, RandomGroup::delay },
    { "delay_sync", "Delay Sync", 1, 0, 0.0f, &SynthEngine::setDelaySync, nullptr, LegacyRule::alwaysOn, RandomGroup::delay, 0.6f },
    { "delay_onoff", "Delay On/Off", 1, 0, 0.0f, &SynthEngine::setDelayOn, {}, {}, RandomGroup::delay },
    { "delay_modSource", "Delay Mod Source", 1, 0, 0.0f, &SynthEngine::setDelayModSource, "delay_modsource", LegacyRule::value, RandomGroup::delay, 0.5f },
    { "out_pan", "Pan", 1, 0, 0.5f, &SynthEngine::setPan },
    { "out_vol", "Master Volume", 1, 0, 0.91f, &SynthEngine::setMasterVolume },
    { "bendrange", "PitchBend Range", 11, 0, 11.0f, &SynthEngine::setBendRange, "pitchbend_range", LegacyRule::value },
    { "notepriority", "Note Priority", 2, 0, 0.0f, &SynthEngine::setNotePriority },
    { "cmode_reTrig", "Mode ReTrig", 1, 0, 0.0f, &SynthEngine::setRetrigger, "controlmode_retrigger", LegacyRule::value },
    { "cmode_filtTrk", "Mode Filter Track", 1, 0, 1.0f, &SynthEngine::setFilterTrack, "controlmode_filtertrack", LegacyRule::value },
    { "cmode_lfoReset", "Mode LFO Reset", 1, 0, 0.0f, &SynthEngine::setLfoReset, "controlmode_lforeset", LegacyRule::value },
    { "midiMod_source1", "Mod Source1", 5, 0, 0.0f, &SynthEngine::setMidiModSource1, "miditoparams_source1", LegacyRule::value },
    { "midiMod_source2", "Mod Source2", 5, 0, 0.0f, &SynthEngine::setMidiModSource2, "miditoparams_source2", LegacyRule::value },
    { "midiMod_target1", "Mod Target1", 6, 0, 0.0f, &SynthEngine::setMidiModTarget1, "miditoparams_target1", LegacyRule::value },
    { "midiMod_target2", "Mod Target2", 6, 0, 0.0f, &SynthEngine::setMidiModTarget2, "miditoparams_target2", LegacyRule::value },
    { "cc1_menu", "CC1 Menu", 127, 0, 0.0f, &SynthEngine::setCc1Number, "miditoparams_cc1", LegacyRule::value },
    { "cc2_menu", "CC2 Menu", 127, 0, 0.0f, &SynthEngine::setCc2Number, "miditoparams_cc2", LegacyRule::value },
    { "midiMod_dep1", "Mod Depth1", 1, 0, 0.5f, &SynthEngine::setMidiModDepth1, "miditoparams_depth1", LegacyRule::value },
    { "midiMod_dep2", "Mod Depth2", 1, 0, 0.5f, &SynthEngine::setMidiModDepth2, "miditoparams_depth2", LegacyRule::value },
    { "transp", "Transpose", 4, 0, 2.0f, &SynthEngine::setTranspose, "transpose", LegacyRule::value },
    { "porta_onoff", "Portament Switch", 1, 0, 0.0f, &SynthEngine::setPortamentoOn, "portamento_onoff", LegacyRule::value },
    { "porta_time", "Portament Time", 1, 0, 0.0f, &SynthEngine::setPortamentoTime, "portamento_time", LegacyRule::value },
    { "delay_pan", "Delay Pan", 1, 0, 0.5f, &SynthEngine::setDelayPan },
    { "out_drive", "Drive", 1, 0, 0.0f, &SynthEngine::setDrive },
    { "out_limiter", "Limiter", 1, 0, 1.0f, &SynthEngine::setLimiterOn },
    { "rnd_onoff_vco1", "Randomize On/Off VCO1", 1, 0, 1.0f, nullptr },
    { "rnd_onoff_vco2", "Randomize On/Off VCO2", 1, 0, 1.0f, nullptr },
    { "rnd_onoff_vcf", "Randomize On/Off VCF", 1, 0, 1.0f, nullptr },
    { "rnd_onoff_env1", "Randomize On/Off ENV1", 1, 0, 1.0f, nullptr },
    { "rnd_onoff_env2", "Randomize On/Off ENV2", 1, 0, 1.0f, nullptr },
    { "rnd_onoff_lfo", "Randomize On/Off LFO", 1, 0, 1.0f, nullptr },
    { "rnd_onoff_delay", "Randomize On/Off Delay", 1, 0, 1.0f, nullptr },
    // clang-format on
} };

/** Derived views of the rows, each built once. */
namespace ParameterTable
{
/** The IDs in table order. */
const juce::StringArray& ids();

/** The table index of an ID, or -1. */
int indexOf (const juce::String& id);

juce::NormalisableRange<float> rangeOf (Param::Index index);
} // namespace ParameterTable
