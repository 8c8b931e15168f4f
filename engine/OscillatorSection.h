#pragma once

#include "VcoCore.h"
#include "WavetableOscillator.h"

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
    /** Triangle above 0, else square; the chosen sub-oscillator restarts at phase 0. */
    void setSubOscWaveform (float value) noexcept;
    /** Left of 0.5 the sub-oscillator, right of it noise, louder away from the centre; 0.5 is off. */
    void setSubLevel (float value) noexcept;
    /** Exactly 0, 0.25, 0.5, 0.75 or 1 for -24, -12, 0, +12, +24 semitones; other values are ignored. */
    void setTranspose (float value) noexcept;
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

        float frequencyOf (float clampedNote) noexcept;
    };

    static VcoControl control (const VcoSettings& vco, float baseNote, float envelope, float lfo, float midiMod,
                               bool envelopeScalesPulseWidth) noexcept;
    float increment (FrequencyMemo& memo, float note) const noexcept;
    float noiseStep() noexcept;
    WavetableOscillator& activeSub() noexcept { return subType == 2 ? triangleSub : squareSub; }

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
    int subType = 1;      // 1 square, 2 triangle
    float subGain = 0.5f; // evens out the levels of square, triangle and noise
    int noiseSelected = 0;
    bool subOn = false;
    VcoCore core1, core2;
    double noiseState = 1900.0 / 99.0;
    WavetableOscillator squareSub, triangleSub;
    FrequencyMemo vco1Frequency, vco2Frequency, subFrequency;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscillatorSection)
};
