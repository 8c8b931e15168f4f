#pragma once

#include "VcoCore.h"
#include "WavetableOscillator.h"

#include "DspHelpers.h"

/** The voice's sound source: two band-limited oscillators VCO1 and VCO2 (ramp or pulse, with
    pitch or pulse-width modulation from an envelope, the LFO or the MIDI-modulation slots, and
    hard sync of VCO2 to VCO1), a square or triangle sub-oscillator one octave below VCO1, and a
    noise generator that takes the sub-oscillator's place.

    Both sub-oscillator banks are built when the sample rate is set, so that switching the sub
    waveform never allocates or frees memory while audio runs. */
class OscillatorSection
{
public:
    /** Settings of one VCO. Notes and tunings in semitones. */
    struct VcoSettings
    {
        float note = 36.0f;         // glided note, written every sample
        float coarse = 0.0f;        // -24..+24, whole semitones
        float fine = 0.0f;          // -2..+2
        float level = 0.0f;         // 0..0.8
        float pitchModDepth = 0.0f; // 0..1
        float pwModDepth = 0.0f;    // 0..1
        float pulseWidth = 0.5f;    // 0..1, low fraction of the cycle
        bool modOn = false;
        bool modSourceLfo = false; // false: the VCO's envelope (ENV1 / ENV2)
        bool modToPulseWidth = false;
        bool enabled = true;
    };

    /** Builds both sub-oscillator banks for the rate in Hz. Allocates. */
    explicit OscillatorSection (float sampleRate);

    /** New sample rate in Hz: the VCO increments follow at once and both sub-oscillator banks are
        rebuilt for it. Allocates: call while audio is stopped. */
    void setSampleRate (float newSampleRate);

    /** Note number (fractional semitones, MIDI numbering) of both VCOs; call every sample. */
    void setNote (float note) noexcept;

    /** Computes one output sample into out.
        env1, env2: envelope outputs 0..1; lfo: held bipolar LFO value -1..1; pitchBend: -1..1;
        midiModVco1, midiModVco2: summed MIDI-modulation amounts aimed at each VCO. */
    void renderSample (float& out, float env1, float env2, float lfo, float pitchBend, float midiModVco1,
                       float midiModVco2) noexcept;

    /** The pitch and pulse-width side of one sample, which no oscillator state enters. */
    struct Controls
    {
        float increment1, pulseWidth1; // VCO1: cycles per sample, pulse width
        float increment2, pulseWidth2; // VCO2
        float subFrequency;            // Hz, when the sub-oscillator plays
    };

    /** The controls of one sample, from renderSample's inputs. renderSample is controls, then
        step; a block may compute the controls of many samples first, so that the exponentials
        run apart from the oscillators' and the filter's per-sample paths. */
    Controls controls (float env1, float env2, float lfo, float pitchBend, float midiModVco1,
                       float midiModVco2) noexcept;

    /** How many frequencies controls has computed so far (a count that wraps): it stands still
        while the pitches stay. */
    unsigned int getFrequencyUpdates() const noexcept
    {
        return vco1Frequency.updates + vco2Frequency.updates + subReferenceFrequency.updates;
    }

    /** Moves every oscillator on by one sample with its controls and returns the mix. */
    float step (const Controls& c) noexcept;

    // Parameter setters, each taking the parameter's value (0..1 unless noted).
    void setVco1Coarse (float value) noexcept;
    void setVco2Coarse (float value) noexcept;
    void setVco1Fine (float value) noexcept;
    void setVco2Fine (float value) noexcept;
    /** Left of 0.5 a ramp, right of it a pulse, louder away from the centre; 0.5 is off. */
    void setVco1Level (float value) noexcept;
    void setVco2Level (float value) noexcept;
    /** Left of 0.5 pitch modulation, right of it pulse-width modulation; 0.5 is off. */
    void setVco1ModDepth (float value) noexcept;
    void setVco2ModDepth (float value) noexcept;
    /** On (LFO) above 0, else the VCO's envelope. */
    void setVco1ModSource (float value) noexcept;
    void setVco2ModSource (float value) noexcept;
    void setVco1PulseWidth (float value) noexcept;
    void setVco2PulseWidth (float value) noexcept;
    /** Hard sync of VCO2 to VCO1, on above 0. */
    void setSync (float value) noexcept;
    /** Square or triangle; the chosen sub-oscillator restarts at phase 0. */
    void setSubWaveform (WavetableOscillator::Type waveform) noexcept;
    /** Left of 0.5 the sub-oscillator, right of it noise, louder away from the centre; 0.5 is off. */
    void setSubLevel (float value) noexcept;
    /** Transposition of both VCOs and the sub-oscillator in semitones. */
    void setTranspose (float semitones) noexcept;
    /** 0..11: bend range of value + 1 semitones. */
    void setBendRange (float value) noexcept;

private:
    struct VcoControl
    {
        float note; // clamped note the VCO plays
        float pulseWidth;
        bool pitchModulated; // the envelope / LFO modulates the pitch
    };

    /** The frequency of the last note asked for, kept while the note stays: a held or settled
        note costs no exponential. */
    struct FrequencyMemo
    {
        float note = -1.0f; // no clamped note is negative
        float frequency = 0.0f;
        unsigned int updates = 0;

        float frequencyOf (float clampedNote) noexcept;
    };

    static VcoControl control (const VcoSettings& vco, float baseNote, float envelope, float lfo, float midiMod,
                               bool envelopeScalesPulseWidth) noexcept;
    float increment (FrequencyMemo& memo, float note) const noexcept;
    /** Note sums are limited to the MIDI range before they become frequencies; written so that a
        NaN sum plays note 0 instead of stalling the oscillator cores. */
    static float clampNote (float note) noexcept
    {
        note = note > 0.0f ? note : 0.0f;
        return note < 127.0f ? note : 127.0f;
    }
    /** One value -0.5..0.5 of the noise generator. */
    float noiseStep() noexcept;
    WavetableOscillator& activeSub() noexcept
    {
        return subWaveform == WavetableOscillator::triangle ? triangleSub : squareSub;
    }

    static void setCoarse (VcoSettings& vco, float value) noexcept;
    static void setFine (VcoSettings& vco, float value) noexcept;
    static void setLevel (VcoSettings& vco, VcoCore& core, float value) noexcept;
    static void setModDepth (VcoSettings& vco, float value, bool raiseToOneAndAHalf) noexcept;

    float sampleRate;
    float invSampleRate;
    bool sync = false;
    float bendRange = 12.0f;
    float transpose = 0.0f;
    VcoSettings vco1, vco2;
    float subLevel = 0.0f;
    WavetableOscillator::Type subWaveform = WavetableOscillator::square;
    float subGain = 0.5f; // evens out the levels of square, triangle and noise
    enum class SubSource
    {
        oscillator,
        noise
    };
    SubSource subSource = SubSource::oscillator;
    bool subOn = false;
    VcoCore core1, core2;
    double noiseState = 1900.0 / 99.0;
    WavetableOscillator squareSub, triangleSub;
    FrequencyMemo vco1Frequency, vco2Frequency, subReferenceFrequency;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscillatorSection)
};

// Inline: the voice runs these every sample.
inline void OscillatorSection::setNote (float note) noexcept
{
    vco1.note = note;
    vco2.note = note;
}

inline OscillatorSection::VcoControl OscillatorSection::control (const VcoSettings& vco, float baseNote, float envelope,
                                                                 float lfo, float midiMod,
                                                                 bool envelopeScalesPulseWidth) noexcept
{
    // Without modulation the MIDI amount shifts the pitch unclamped; with pulse-width modulation
    // it is not applied at all.
    if (! vco.modOn)
        return { baseNote + 12.0f * midiMod, vco.pulseWidth, false };

    if (! vco.modToPulseWidth)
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

inline float OscillatorSection::FrequencyMemo::frequencyOf (float clampedNote) noexcept
{
    if (clampedNote != note)
    {
        note = clampedNote;
        frequency = kesmar::noteToFrequency (clampedNote);
        ++updates;
    }
    return frequency;
}

inline float OscillatorSection::increment (FrequencyMemo& memo, float note) const noexcept
{
    return (float) ((double) memo.frequencyOf (clampNote (note)) * (double) invSampleRate);
}

forcedinline OscillatorSection::Controls OscillatorSection::controls (float env1, float env2, float lfo,
                                                                      float pitchBend, float midiModVco1,
                                                                      float midiModVco2) noexcept
{
    const float bend = pitchBend * bendRange;
    const float base1 = vco1.note + vco1.coarse + vco1.fine + transpose + bend;
    const auto control1 = control (vco1, base1, env1, lfo, midiModVco1, true);
    const float increment1 = increment (vco1Frequency, control1.note);

    const float base2 = vco2.note + vco2.coarse + vco2.fine + transpose + bend;
    const auto control2 = control (vco2, base2, env2, lfo, midiModVco2, false);
    const float increment2 = increment (vco2Frequency, control2.note);

    float subHz = 0.0f;
    if (subOn && subSource == SubSource::oscillator)
    {
        // The sub follows VCO1's base note, not its envelope or LFO pitch modulation.
        const float subNote = clampNote (control1.pitchModulated ? base1 : control1.note);
        const float reference =
            subNote == vco1Frequency.note ? vco1Frequency.frequency : subReferenceFrequency.frequencyOf (subNote);
        subHz = reference * 0.5f;
    }

    return { increment1, control1.pulseWidth, increment2, control2.pulseWidth, subHz };
}

inline float OscillatorSection::noiseStep() noexcept
{
    const double y = noiseState * noiseState;
    // The state stays within 19..20, so y is positive and truncation is the floor.
    const int whole = (int) (float) y;
    const double r = y - whole; // a hair below 0 when rounding to float lifts y to the next integer
    noiseState = r + 19.0;
    return (float) (r - 0.5);
}

// Forced inline: as a call it would push the filter's state, which the voice runs beside it,
// through memory on every sample.
forcedinline float OscillatorSection::step (const Controls& c) noexcept
{
    // Hard sync: VCO2 restarts on every sample while VCO1 is in the low part of its cycle.
    if (sync && core1.wrapped)
        core2.reset();

    float vco1Sample = 0.0f, vco2Sample = 0.0f;
    bool vco1ZeroPhase = false, vco2ZeroPhase = false;

    if (sync)
    {
        // A silent VCO1 still runs while VCO2 needs it as the sync master.
        if (vco1.enabled || vco2.enabled)
            core1.step (vco1Sample, c.increment1, c.pulseWidth1, vco1ZeroPhase, false);
        if (vco2.enabled)
            core2.step (vco2Sample, c.increment2, c.pulseWidth2, vco2ZeroPhase, vco1ZeroPhase);
    }
    else
    {
        if (vco1.enabled)
            core1.step (vco1Sample, c.increment1, c.pulseWidth1, vco1ZeroPhase, false);
        if (vco2.enabled)
            core2.step (vco2Sample, c.increment2, c.pulseWidth2, vco2ZeroPhase, false);
    }

    float subSample = 0.0f;

    if (subOn)
    {
        if (subSource == SubSource::noise)
        {
            subSample = noiseStep();
        }
        else
        {
            auto& sub = activeSub();
            sub.setFrequency (c.subFrequency);
            subSample = sub.read();
            sub.advance();
        }
    }

    return vco2Sample * vco2.level + vco1Sample * vco1.level + subSample * subLevel * subGain;
}

inline void OscillatorSection::renderSample (float& out, float env1, float env2, float lfo, float pitchBend,
                                             float midiModVco1, float midiModVco2) noexcept
{
    out = step (controls (env1, env2, lfo, pitchBend, midiModVco1, midiModVco2));
}
