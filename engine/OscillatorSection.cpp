/*
 * Turns 0..1 parameter values into the VcoSettings and sub-oscillator fields that controls and
 * step read on every sample, and keeps the sub banks in step with the sample rate. Each per-VCO
 * setter forwards to a shared static helper that takes the chosen VCO's settings; only VCO2's
 * modulation depth goes through a 1.5 power curve.
 */
#include "OscillatorSection.h"

#include "DspHelpers.h"
#include "ValueLaws.h"

#include <StepRules.h>

#include <cmath>

namespace
{
// Single-precision constants of the level and fine laws, widened to double.
constexpr double vcoLevelScale = (double) 0.8f;
constexpr double subLevelScale = (double) 0.8f;
constexpr double noiseLevelScale = (double) 0.85f;
constexpr double fineOffset = (double) 0.01f;
} // namespace

OscillatorSection::OscillatorSection (float rate)
    : sampleRate (rate),
      invSampleRate (1.0f / rate),
      squareSub (rate, WavetableOscillator::square),
      triangleSub (rate, WavetableOscillator::triangle)
{
    jassert (rate > 0.0f);
    // Starts with VCO1 a ramp at level 0.4, VCO2 a pulse at level 0.4 and the sub-oscillator off.
    setVco1Level (0.25f);
    setVco2Level (0.75f);
    setSubLevel (0.5f);
}

void OscillatorSection::setSampleRate (float newSampleRate)
{
    jassert (newSampleRate > 0.0f);
    sampleRate = newSampleRate;
    // The memos cache frequencies in Hz, so they stay valid; only the increments change, since
    // each call multiplies by invSampleRate.
    invSampleRate = 1.0f / sampleRate;
    squareSub.setSampleRate (sampleRate);
    triangleSub.setSampleRate (sampleRate);
}

void OscillatorSection::setCoarse (VcoSettings& vco, float value) noexcept
{
    vco.coarse = ValueLaws::coarseSemitones (value);
}

void OscillatorSection::setFine (VcoSettings& vco, float value) noexcept
{
    // For example 0.75 gives 0.5 x 1.99 + 0.01 = 1.005 semitones; the ends reach +-2.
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

    // The core's shape is 0.9 right of the centre and 0.01 otherwise, also at 0.5 where the VCO is
    // off.
    core.shape = value > 0.5f ? 0.9f : 0.01f;
}

void OscillatorSection::setModDepth (VcoSettings& vco, float value, bool raiseToOneAndAHalf) noexcept
{
    const double v = value;
    const auto curve = [raiseToOneAndAHalf] (double depth)
    { return raiseToOneAndAHalf ? std::pow (depth, 1.5) : depth; };

    // Values outside 0..1 match no branch and leave the settings unchanged; 0.25 gives a pitch
    // depth of 0.5 for VCO1 and 0.5^1.5 = 0.354 for VCO2.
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

void OscillatorSection::setVco1Coarse (float value) noexcept { setCoarse (vco1, value); }
void OscillatorSection::setVco2Coarse (float value) noexcept { setCoarse (vco2, value); }
void OscillatorSection::setVco1Fine (float value) noexcept { setFine (vco1, value); }
void OscillatorSection::setVco2Fine (float value) noexcept { setFine (vco2, value); }
void OscillatorSection::setVco1Level (float value) noexcept { setLevel (vco1, core1, value); }
void OscillatorSection::setVco2Level (float value) noexcept { setLevel (vco2, core2, value); }
void OscillatorSection::setVco1ModDepth (float value) noexcept { setModDepth (vco1, value, false); }
void OscillatorSection::setVco2ModDepth (float value) noexcept { setModDepth (vco2, value, true); }
void OscillatorSection::setVco1ModSource (float value) noexcept { vco1.modSourceLfo = StepRules::isOn (value); }
void OscillatorSection::setVco2ModSource (float value) noexcept { vco2.modSourceLfo = StepRules::isOn (value); }
void OscillatorSection::setVco1PulseWidth (float value) noexcept { vco1.pulseWidth = value; }
void OscillatorSection::setVco2PulseWidth (float value) noexcept { vco2.pulseWidth = value; }
void OscillatorSection::setSync (float value) noexcept { sync = StepRules::isOn (value); }

void OscillatorSection::setSubWaveform (WavetableOscillator::Type waveform) noexcept
{
    // Both banks already exist: switching only chooses one and restarts it.
    subWaveform = waveform;
    activeSub().reset();
    // Square plays at gain 0.5 and triangle at 1.5; the noise gain of 1 is chosen only when the
    // source is already noise at the time the waveform changes.
    subGain = subSource == SubSource::noise ? 1.0f : (subWaveform == WavetableOscillator::square ? 0.5f : 1.5f);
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
        // For example 0.25 gives a sub level of 0.8 x 0.5 = 0.4, and 0.75 gives noise at 0.85 x
        // 0.5 = 0.425.
        subLevel = (float) (subLevelScale * (1.0 - 2.0 * (double) value));
        subSource = SubSource::oscillator;
        subOn = true;
    }
    else if (value > 0.5f)
    {
        subLevel = (float) (noiseLevelScale * (2.0 * (double) value - 1.0));
        subSource = SubSource::noise;
        subOn = true;
    }
}

void OscillatorSection::setTranspose (float semitones) noexcept { transpose = semitones; }

// The parameter value is a step count: 0 gives a one-semitone range, 11 an octave.
void OscillatorSection::setBendRange (float value) noexcept { bendRange = (float) ((double) value + 1.0); }
