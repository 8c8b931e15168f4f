#pragma once

#include "VcfCore.h"

#include <algorithm>

/** The voice's filter: its settings (cutoff, modulation source and depth, key tracking, output
    mix) and the filter core. The voice forms the cutoff input of every sample from these
    settings with getCutoffInput and runs the core on it. */
class VcfModule
{
public:
    explicit VcfModule (float sampleRate);

    /** New sample rate in Hz for the core; the filter state is kept. */
    void setSampleRate (float newSampleRate) noexcept;

    /** Cutoff 0..1 (notes 22 to 118). */
    void setCutoff (float value) noexcept;

    /** Modulation depth parameter 0..1: 0.5 is off, 1 gives +1.1025, 0 gives -1.21. */
    void setModDepth (float value) noexcept;

    /** Low-pass/high-pass crossfade 0..1: gains (1 - v)^0.65 and v^0.65. */
    void setLpHpMix (float value) noexcept;

    /** Modulation source: above 0 the LFO, otherwise ENV2. */
    void setModSource (float value) noexcept;

    /** Above 0 the output is the band-pass signal. */
    void setBandpass (float value) noexcept;

    /** Key tracking 0..1; 1 moves the cutoff 0.1875 semitone per semitone of note. */
    void setKeyTrack (float value) noexcept;

    /** The cutoff input 0..1 of one sample. env2 is the ENV2 output (already multiplied by the
        velocity when ENV2 velocity is on), lfo the held bipolar LFO value, glidedNote the note
        after portamento, midiModAmount the MIDI-modulation sum aimed at the filter. */
    float getCutoffInput (float env2, float lfo, float glidedNote, float midiModAmount) const noexcept;

    VcfCore& getCore() noexcept { return core; }
    const VcfCore& getCore() const noexcept { return core; }

    float getCutoff() const noexcept { return cutoff; }
    float getModDepth() const noexcept { return modDepth; }
    bool isModOn() const noexcept { return modOn; }
    int getModSource() const noexcept { return modSource; }

    // Just below 1/512: one unit of cutoff input is 96 semitones.
    static constexpr float keyTrackFactor = 0.00195312f;

private:
    float cutoff = 1.0f;
    int modSource = 0;
    float modDepth = 0.0f;
    float keyTrack = 1.0f;
    bool modOn = false;
    VcfCore core;
};

inline float VcfModule::getCutoffInput (float env2, float lfo, float glidedNote, float midiModAmount) const noexcept
{
    float m = 0.0f;
    if (modOn)
        m = modSource == 1 ? lfo * 0.5f + 0.5f : env2;

    const float c = m * modDepth + cutoff + (glidedNote - 72.0f) * keyTrackFactor * keyTrack + 0.7f * midiModAmount;
    return std::clamp (c, 0.0f, 1.0f);
}
