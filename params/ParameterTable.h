#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <optional>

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

/** The captions of a stepped parameter's steps, step 0 first, as the panels show them. */
struct StepTexts
{
    const char* const* texts = nullptr;
    int count = 0;
    /** No list: each step shows its own number. */
    bool numbered = false;
};

template <size_t count>
constexpr StepTexts stepTexts (const char* const (&texts)[count])
{
    return { texts, (int) count };
}

inline constexpr StepTexts numberedSteps { nullptr, 0, true };

/** The captions themselves; they are the instrument's own words. */
namespace Captions
{
inline constexpr const char* env1OrLfo[] { "ENV1", "LFO" };
inline constexpr const char* env2OrLfo[] { "ENV2", "LFO" };
inline constexpr const char* subWaveform[] { "TRI", "SQU" };
inline constexpr const char* bendRange[] { "+/- 1st", "+/- 2st", "+/- 3st", "+/- 4st",  "+/- 5st",  "+/- 6st",
                                           "+/- 7st", "+/- 8st", "+/- 9st", "+/- 10st", "+/- 11st", "+/- 12st" };
inline constexpr const char* notePriority[] { "LATEST", "HIGH", "LOW" };
inline constexpr const char* midiModSource[] { "----", "VELO", "MW", "AT", "CC1", "CC2" };
inline constexpr const char* midiModTarget[] { "----", "VCO1", "VCO2", "VCF", "VCA", "PAN", "DLT" };
inline constexpr const char* transpose[] { "-2", "-1", "0", "+1", "+2" };
} // namespace Captions

/** Everything about one parameter. Every range starts at 0; interval 0 means continuous. */
struct ParameterRow
{
    const char* id;
    const char* name; // also the parameter's label
    float end;
    float interval;
    float defaultValue; // plain value, in range units

    /** The name in states older than 1.5, and how it is read. */
    const char* legacyName = nullptr;
    LegacyRule legacyRule = LegacyRule::current;

    RandomGroup randomGroup = RandomGroup::none;
    /** Randomize draws 0 or 1 for a two-state member (1 above this threshold); 0: the draw itself. */
    float twoStateThreshold = 0.0f;

    /** What a double-click on the parameter's knob sets, where that is not the default. */
    std::optional<float> doubleClickValue {};

    /** What the panels write for the steps; empty for a continuous parameter or a switch. */
    StepTexts steps {};
};

/** The one place where a parameter is described. */
inline constexpr std::array<ParameterRow, Param::count> parameterRows { {
    // clang-format off
    { "vco1_coarse", "VCO1 Coarse", 1, 0, 0.5f, {}, {}, RandomGroup::vco1 },
    { "vco1_fine", "VCO1 Fine", 1, 0, 0.5f, {}, {}, RandomGroup::vco1 },
    { "vco1_modDep", "VCO1 Mod Depth", 1, 0, 0.5f, "vco1_moddepth", LegacyRule::value, RandomGroup::vco1 },
    { "vco1_pw", "VCO1 Pulse Width", 1, 0, 0.5f, {}, {}, RandomGroup::vco1 },
    { "vco1_modSource", "VCO1 Mod Source", 1, 0, 0.0f, "vco1_modsource", LegacyRule::value, RandomGroup::vco1, 0.5f, {}, stepTexts (Captions::env1OrLfo) },
    { "vco2_coarse", "VCO2 Coarse", 1, 0, 0.5f, {}, {}, RandomGroup::vco2 },
    { "vco2_fine", "VCO2 Fine", 1, 0, 0.5f, {}, {}, RandomGroup::vco2 },
    { "vco2_modDep", "VCO2 Mod Depth", 1, 0, 0.5f, "vco2_moddepth", LegacyRule::value, RandomGroup::vco2 },
    { "vco2_pw", "VCO2 Pulse Width", 1, 0, 0.5f, {}, {}, RandomGroup::vco2 },
    { "vco2_modSource", "VCO2 Mod Source", 1, 0, 0.0f, "vco2_modsource", LegacyRule::value, RandomGroup::vco2, 0.5f, {}, stepTexts (Captions::env2OrLfo) },
    { "osc_sync", "Osc Sync", 1, 0, 0.0f, "vco_sync", LegacyRule::value },
    { "subosc_waveform", "Sub Osc Waveform", 1, 0, 1.0f, "subosc_waveform", LegacyRule::inverted, {}, {}, {}, stepTexts (Captions::subWaveform) },
    { "vcf_cf", "VCF Cutoff", 1, 0, 1.0f, {}, {}, RandomGroup::vcf },
    { "vcf_reso", "VCF Resonance", 1, 0, 0.0f, {}, {}, RandomGroup::vcf },
    { "vcf_mod", "VCF Mod Depth", 1, 0, 0.5f, "vcf_moddepth", LegacyRule::value, RandomGroup::vcf },
    { "vcf_lphp", "VCF Filter Output", 1, 0, 0.0f, {}, {}, RandomGroup::vcf },
    { "vcf_modSource", "VCF Mod Source", 1, 1, 0.0f, {}, {}, RandomGroup::vcf, 0.5f, {}, stepTexts (Captions::env2OrLfo) },
    { "vcf_bpSwitch", "VCF Bandpass Switch", 1, 0, 0.0f, "vcf_bp", LegacyRule::value, RandomGroup::vcf, 0.7f },
    { "vcf_vco1", "VCO1 Level", 1, 0, 1.0f, "vco1_vol", LegacyRule::value, {}, 0.0f, 0.5f },
    { "vcf_vco2", "VCO2 Level", 1, 0, 0.5f, "vco2_vol", LegacyRule::value },
    { "vcf_sub", "Sub Level", 1, 0, 0.5f, "subosc_vol", LegacyRule::value },
    { "env1_atk", "Env1 Attack", 1, 0, 0.0f, {}, {}, RandomGroup::env1 },
    { "env1_dec", "Env1 Decay", 1, 0, 0.5f, {}, {}, RandomGroup::env1 },
    { "env1_sus", "Env1 Sustain", 1, 0, 0.9f, {}, {}, RandomGroup::env1, 0.0f, 0.5f },
    { "env1_velo", "Env1 Velo Switch", 1, 0, 0.0f },
    { "env2_atk", "Env2 Attack", 1, 0, 0.0f, {}, {}, RandomGroup::env2 },
    { "env2_dec", "Env2 Decay", 1, 0, 0.5f, {}, {}, RandomGroup::env2 },
    { "env2_sus", "Env2 Sustain", 1, 0, 0.9f, {}, {}, RandomGroup::env2, 0.0f, 0.5f },
    { "env2_velo", "Env2 Velo Switch", 1, 0, 0.0f },
    { "lfo_rate", "LFO Rate", 1, 0, 0.3f, "lfo_freq", LegacyRule::value, RandomGroup::lfo },
    { "lfo_phase", "LFO Phase", 1, 0, 0.0f, "lfo_phase", LegacyRule::value, RandomGroup::lfo },
    { "delay_time", "Delay Time", 1, 0, 0.3f, {}, {}, RandomGroup::delay },
    { "delay_mod", "Delay Modulation", 1, 0, 0.0f, "delay_moddepth", LegacyRule::value, RandomGroup::delay },
    { "delay_fb", "Delay Feedback", 1, 0, 0.5f, {}, {}, RandomGroup::delay },
    { "delay_hp", "Delay HP", 1, 0, 0.0f, {}, {}, RandomGroup::delay },
    { "delay_lp", "Delay LP", 1, 0, 1.0f, {}, {}, RandomGroup::delay },
    { "delay_mix", "Delay Mix", 1, 0, 0.5f, {}, {}, RandomGroup::delay },
    { "delay_sync", "Delay Sync", 1, 0, 0.0f, nullptr, LegacyRule::alwaysOn, RandomGroup::delay, 0.6f },
    { "delay_onoff", "Delay On/Off", 1, 0, 0.0f, {}, {}, RandomGroup::delay },
    { "delay_modSource", "Delay Mod Source", 1, 0, 0.0f, "delay_modsource", LegacyRule::value, RandomGroup::delay, 0.5f, {}, stepTexts (Captions::env1OrLfo) },
    { "out_pan", "Pan", 1, 0, 0.5f },
    { "out_vol", "Master Volume", 1, 0, 0.91f, {}, {}, {}, 0.0f, 0.5f },
    { "bendrange", "PitchBend Range", 11, 0, 11.0f, "pitchbend_range", LegacyRule::value, {}, {}, {}, stepTexts (Captions::bendRange) },
    { "notepriority", "Note Priority", 2, 0, 0.0f, {}, {}, {}, {}, {}, stepTexts (Captions::notePriority) },
    { "cmode_reTrig", "Mode ReTrig", 1, 0, 0.0f, "controlmode_retrigger", LegacyRule::value },
    { "cmode_filtTrk", "Mode Filter Track", 1, 0, 1.0f, "controlmode_filtertrack", LegacyRule::value },
    { "cmode_lfoReset", "Mode LFO Reset", 1, 0, 0.0f, "controlmode_lforeset", LegacyRule::value },
    { "midiMod_source1", "Mod Source1", 5, 0, 0.0f, "miditoparams_source1", LegacyRule::value, {}, {}, {}, stepTexts (Captions::midiModSource) },
    { "midiMod_source2", "Mod Source2", 5, 0, 0.0f, "miditoparams_source2", LegacyRule::value, {}, {}, {}, stepTexts (Captions::midiModSource) },
    { "midiMod_target1", "Mod Target1", 6, 0, 0.0f, "miditoparams_target1", LegacyRule::value, {}, {}, {}, stepTexts (Captions::midiModTarget) },
    { "midiMod_target2", "Mod Target2", 6, 0, 0.0f, "miditoparams_target2", LegacyRule::value, {}, {}, {}, stepTexts (Captions::midiModTarget) },
    { "cc1_menu", "CC1 Menu", 127, 0, 0.0f, "miditoparams_cc1", LegacyRule::value, {}, {}, {}, numberedSteps },
    { "cc2_menu", "CC2 Menu", 127, 0, 0.0f, "miditoparams_cc2", LegacyRule::value, {}, {}, {}, numberedSteps },
    { "midiMod_dep1", "Mod Depth1", 1, 0, 0.5f, "miditoparams_depth1", LegacyRule::value },
    { "midiMod_dep2", "Mod Depth2", 1, 0, 0.5f, "miditoparams_depth2", LegacyRule::value },
    { "transp", "Transpose", 4, 0, 2.0f, "transpose", LegacyRule::value, {}, {}, {}, stepTexts (Captions::transpose) },
    { "porta_onoff", "Portament Switch", 1, 0, 0.0f, "portamento_onoff", LegacyRule::value },
    { "porta_time", "Portament Time", 1, 0, 0.0f, "portamento_time", LegacyRule::value },
    { "delay_pan", "Delay Pan", 1, 0, 0.5f },
    { "out_drive", "Drive", 1, 0, 0.0f },
    { "out_limiter", "Limiter", 1, 0, 1.0f },
    { "rnd_onoff_vco1", "Randomize On/Off VCO1", 1, 0, 1.0f },
    { "rnd_onoff_vco2", "Randomize On/Off VCO2", 1, 0, 1.0f },
    { "rnd_onoff_vcf", "Randomize On/Off VCF", 1, 0, 1.0f },
    { "rnd_onoff_env1", "Randomize On/Off ENV1", 1, 0, 1.0f },
    { "rnd_onoff_env2", "Randomize On/Off ENV2", 1, 0, 1.0f },
    { "rnd_onoff_lfo", "Randomize On/Off LFO", 1, 0, 1.0f },
    { "rnd_onoff_delay", "Randomize On/Off Delay", 1, 0, 1.0f },
    // clang-format on
} };

/** Derived views of the rows, each built once. */
namespace ParameterTable
{
/** The IDs in table order. */
inline const juce::StringArray& ids()
{
    static const juce::StringArray list = []
    {
        juce::StringArray result;
        for (const auto& row : parameterRows)
            result.add (row.id);
        return result;
    }();
    return list;
}

/** The table index of an ID, or -1. */
inline int indexOf (const juce::String& id) { return ids().indexOf (id); }

/** The captions of a stepped parameter's steps, step 0 first. */
inline juce::StringArray stepTextsOf (Param::Index index)
{
    const auto& row = parameterRows[(size_t) index];
    if (row.steps.numbered)
    {
        juce::StringArray numbers;
        for (int step = 0; step <= (int) row.end; ++step)
            numbers.add (juce::String (step));
        return numbers;
    }
    return juce::StringArray (row.steps.texts, row.steps.count);
}

inline juce::NormalisableRange<float> rangeOf (Param::Index index)
{
    const auto& row = parameterRows[(size_t) index];
    return row.interval > 0.0f ? juce::NormalisableRange<float> (0.0f, row.end, row.interval)
                               : juce::NormalisableRange<float> (0.0f, row.end);
}
} // namespace ParameterTable
