#include "OscillatorSection.h"

#include "DspHelpers.h"

#include <cmath>

namespace
{
/** Note sums are limited to the MIDI range before they become frequencies; written so that a
    NaN sum plays note 0 instead of stalling the oscillator cores. */
inline float clampNote (float note) noexcept
{
    note = note > 0.0f ? note : 0.0f;
    return note < 127.0f ? note : 127.0f;
}

// Single-precision constants of the level and fine laws, widened to double.
constexpr double vcoLevelScale = (double) 0.8f;
constexpr double subLevelScale = (double) 0.8f;
constexpr double noiseLevelScale = (double) 0.85f;
constexpr double fineOffset = (double) 0.01f;
} // namespace

OscillatorSection::OscillatorSection (float rate)
    : sampleRate (rate), invSampleRate (1.0f / rate), squareSub (rate, WavetableOscillator::square),
      triangleSub (rate, WavetableOscillator::triangle)
{
    jassert (rate > 0.0f);
    setVco1Level (0.25f);
    setVco2Level (0.75f);
    setSubLevel (0.5f);
}

void OscillatorSection::setSampleRate (float newSampleRate)
{
    jassert (newSampleRate > 0.0f);
    sampleRate = newSampleRate;
    invSampleRate = 1.0f / sampleRate;
    squareSub.setSampleRate (sampleRate);
    triangleSub.setSampleRate (sampleRate);
}

void OscillatorSection::setNote (float note) noexcept
{
    vco1.note = note;
    vco2.note = note;
}

OscillatorSection::VcoControl OscillatorSection::control (const VcoSettings& vco, float baseNote, float envelope,
                                                          float lfo, float midiMod,
                                                          bool envelopeScalesPulseWidth) noexcept
{
    // Without modulation the MIDI amount shifts the pitch unclamped; with pulse-width modulation
    // it is not applied at all.
    if (!vco.modOn)
        return { baseNote + 12.0f * midiMod, vco.pulseWidth, false };

    if (!vco.modToPulseWidth)
    {
        const float source = vco.modSourceLfo ? lfo : envelope;
        const float amount = juce::jlimit (-1.0f, 1.0f, vco.pitchModDepth * source + midiMod);
        return { baseNote + 12.0f * amount, vco.pulseWidth, true };
    }

    // Pulse-width modulation keeps the width within 0.1..0.9.
    if (vco.modSourceLfo)
    {
        const double width = (juce::jlimit (-1.0, 1.0, (double) lfo * (double) vco.pwModDepth) * 0.5 + 0.5) * 0.8 + 0.1;
        return { baseNote, (float) width, false };
    }

    const float width = envelopeScalesPulseWidth ? (vco.pulseWidth + envelope) * vco.pwModDepth
                                                 : vco.pulseWidth + envelope * vco.pwModDepth;
    return { baseNote, juce::jlimit (0.0f, 1.0f, width) * 0.8f + 0.1f, false };
}

float OscillatorSection::FrequencyMemo::frequencyOf (float clampedNote) noexcept
{
    if (clampedNote != note)
    {
        note = clampedNote;
        frequency = kesmar::noteToFrequency (clampedNote);
    }
    return frequency;
}

float OscillatorSection::increment (FrequencyMemo& memo, float note) const noexcept
{
    return (float) ((double) memo.frequencyOf (clampNote (note)) * (double) invSampleRate);
}

float OscillatorSection::noiseStep() noexcept
{
    const double y = noiseState * noiseState;
    const int whole = (int) std::floor ((float) y);
    const double r = y - whole; // a hair below 0 when rounding to float lifts y to the next integer
    noiseState = r + 19.0;
    return (float) (r - 0.5);
}

void OscillatorSection::renderSample (float& out, float env1, float env2, float lfo, float pitchBend, float midiModVco1,
                                      float midiModVco2) noexcept
{
    const float bend = pitchBend * bendRange;
    const float base1 = vco1.note + vco1.coarse + vco1.fine + transpose + bend;
    const auto control1 = control (vco1, base1, env1, lfo, midiModVco1, true);
    const float increment1 = increment (vco1Frequency, control1.note);

    // Hard sync: VCO2 restarts on every sample while VCO1 is in the low part of its cycle.
    if (sync && core1.wrapped)
        core2.reset();

    const float base2 = vco2.note + vco2.coarse + vco2.fine + transpose + bend;
    const auto control2 = control (vco2, base2, env2, lfo, midiModVco2, false);
    const float increment2 = increment (vco2Frequency, control2.note);

    float vco1Sample = 0.0f, vco2Sample = 0.0f;
    bool vco1ZeroPhase = false, vco2ZeroPhase = false;

    if (sync)
    {
        // A silent VCO1 still runs while VCO2 needs it as the sync master.
        if (vco1.enabled || vco2.enabled)
            core1.step (vco1Sample, increment1, control1.pulseWidth, vco1ZeroPhase, false);
        if (vco2.enabled)
            core2.step (vco2Sample, increment2, control2.pulseWidth, vco2ZeroPhase, vco1ZeroPhase);
    }
    else
    {
        if (vco1.enabled)
            core1.step (vco1Sample, increment1, control1.pulseWidth, vco1ZeroPhase, false);
        if (vco2.enabled)
            core2.step (vco2Sample, increment2, control2.pulseWidth, vco2ZeroPhase, false);
    }

    float subSample = 0.0f;

    if (subOn)
    {
        if (noiseSelected == 1)
        {
            subSample = noiseStep();
        }
        else
        {
            // The sub follows VCO1's base note, not its envelope or LFO pitch modulation.
            const float subNote = clampNote (control1.pitchModulated ? base1 : control1.note);
            const float subFrequency = subNote == vco1Frequency.note ? vco1Frequency.frequency
                                                                      : this->subFrequency.frequencyOf (subNote);
            auto& sub = activeSub();
            sub.setFrequency (subFrequency * 0.5f);
            subSample = sub.read (subType); // square: two-tap difference read; triangle: plain read
            sub.advance();
        }
    }

    out = vco2Sample * vco2.level + vco1Sample * vco1.level + subSample * subLevel * subGain;
}

void OscillatorSection::setCoarse (VcoSettings& vco, float value) noexcept
{
    vco.coarse = value == 0.5f ? 0.0f : (float) std::floor (((double) value - 0.5) * 48.0);
}

void OscillatorSection::setFine (VcoSettings& vco, float value) noexcept
{
    const double v = value;

    // Values next to the centre jump to +-0.01 semitones.
    if (v > 0.5)
        vco.fine = (float) ((2.0 * v - 1.0) * 1.99 + fineOffset);
    else if (v < 0.5)
        vco.fine = (float) -((1.0 - 2.0 * v) * 1.99 + fineOffset);
    else
        vco.fine = 0.0f;
}

void OscillatorSection::setLevel (VcoSettings& vco, VcoCore& core, float value) noexcept
{
    if (value == 0.5f)
    {
        vco.level = 0.0f;
        vco.enabled = false;
    }
    else
    {
        vco.level = (float) (vcoLevelScale * std::abs (2.0 * (double) value - 1.0));
        vco.enabled = true;
    }

    core.shape = value > 0.5f ? 0.9f : 0.01f;
}

void OscillatorSection::setModDepth (VcoSettings& vco, float value, bool raiseToOneAndAHalf) noexcept
{
    const double v = value;
    const auto curve = [raiseToOneAndAHalf] (double depth)
    { return raiseToOneAndAHalf ? std::pow (depth, 1.5) : depth; };

    if (v >= 0.0 && v < 0.5)
    {
        vco.pitchModDepth = (float) curve (1.0 - 2.0 * v);
        vco.pwModDepth = 0.0f;
        vco.modOn = true;
        vco.modToPulseWidth = false;
    }
    else if (v > 0.5 && v <= 1.0)
    {
        vco.pwModDepth = (float) curve (2.0 * v - 1.0);
        vco.pitchModDepth = 0.0f;
        vco.modOn = true;
        vco.modToPulseWidth = true;
    }
    else if (v == 0.5)
    {
        vco.pitchModDepth = 0.0f;
        vco.pwModDepth = 0.0f;
        vco.modOn = false;
        vco.modToPulseWidth = false;
    }
}

void OscillatorSection::setVco1Coarse (float value) noexcept
{
    setCoarse (vco1, value);
}
void OscillatorSection::setVco2Coarse (float value) noexcept
{
    setCoarse (vco2, value);
}
void OscillatorSection::setVco1Fine (float value) noexcept
{
    setFine (vco1, value);
}
void OscillatorSection::setVco2Fine (float value) noexcept
{
    setFine (vco2, value);
}
void OscillatorSection::setVco1Level (float value) noexcept
{
    setLevel (vco1, core1, value);
}
void OscillatorSection::setVco2Level (float value) noexcept
{
    setLevel (vco2, core2, value);
}
void OscillatorSection::setVco1ModDepth (float value) noexcept
{
    setModDepth (vco1, value, false);
}
void OscillatorSection::setVco2ModDepth (float value) noexcept
{
    setModDepth (vco2, value, true);
}
void OscillatorSection::setVco1ModSource (float value) noexcept
{
    vco1.modSourceLfo = value > 0.0f;
}
void OscillatorSection::setVco2ModSource (float value) noexcept
{
    vco2.modSourceLfo = value > 0.0f;
}
void OscillatorSection::setVco1PulseWidth (float value) noexcept
{
    vco1.pulseWidth = value;
}
void OscillatorSection::setVco2PulseWidth (float value) noexcept
{
    vco2.pulseWidth = value;
}
void OscillatorSection::setSync (float value) noexcept
{
    sync = value > 0.0f;
}

void OscillatorSection::setSubOscWaveform (float value) noexcept
{
    // Both banks already exist: switching only chooses one and restarts it.
    subType = value > 0.0f ? 2 : 1;
    activeSub().reset();
    subGain = noiseSelected == 1 ? 1.0f : (subType == 1 ? 0.5f : 1.5f);
}

void OscillatorSection::setSubLevel (float value) noexcept
{
    // subGain stays as the last waveform change left it, also when switching to or from noise.
    if (value == 0.5f)
    {
        subLevel = 0.0f;
        subOn = false;
    }
    else if (value < 0.5f)
    {
        subLevel = (float) (subLevelScale * (1.0 - 2.0 * (double) value));
        noiseSelected = 0;
        subOn = true;
    }
    else if (value > 0.5f)
    {
        subLevel = (float) (noiseLevelScale * (2.0 * (double) value - 1.0));
        noiseSelected = 1;
        subOn = true;
    }
}

void OscillatorSection::setTranspose (float value) noexcept
{
    if (value == 0.0f)
        transpose = -24.0f;
    else if (value == 0.25f)
        transpose = -12.0f;
    else if (value == 0.5f)
        transpose = 0.0f;
    else if (value == 0.75f)
        transpose = 12.0f;
    else if (value == 1.0f)
        transpose = 24.0f;
}

void OscillatorSection::setBendRange (float value) noexcept
{
    bendRange = (float) ((double) value + 1.0);
}
