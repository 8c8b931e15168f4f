#pragma once

#include "AdsrEnvelope.h"
#include "DelayLine.h"
#include "DriveStage.h"
#include "GlideSmoother.h"
#include "Lfo.h"
#include "MidiModMatrix.h"
#include "OscillatorSection.h"
#include "VcaModule.h"
#include "VcfModule.h"

#include <StepRules.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

/** The synthesizer's single voice: oscillators -> filter (ENV2 or LFO, key tracking) ->
    amplifier (ENV1, velocity) -> drive gives the dry signal, and half of it feeds the delay,
    whose return comes out separately. ENV1 shapes the amplifier, ENV2 the filter.

    It also holds the note being played with its portamento glide, the note-gate switches and
    the MIDI-modulation slots, which route velocity, controllers or aftertouch to the
    oscillators, the cutoff, the amplifier, the output pan or the delay time. The slot sums are
    formed once per block, and the LFO is read once every 128 samples and held in between,
    which keeps both off the per-sample path. */
class SynthVoice
{
public:
    explicit SynthVoice (float sampleRate);
    ~SynthVoice();

    /** Re-derives every rate-dependent figure for a new sample rate in Hz. */
    void setSampleRate (float newSampleRate);

    /** Writes the voice after the drive stage into dry and the delay return into wet
        (numSamples each), and the pan modulation of the slots (0 when none) into panMod.
        The same as startBlock, renderSamples over the whole block and finishBlock. */
    void renderBlock (float* dry, float* wet, float& panMod, int numSamples) noexcept;

    /** Starts a block: the slot sums are formed from the inputs given so far and held until
        the next start. */
    void startBlock() noexcept { blockMod = modMatrix.sum (velocity); }

    /** Writes the next numSamples samples of the started block into dry, before the drive
        stage. Note and controller inputs given since the previous call act from the first of
        them; envelopes, LFO, glide, oscillators and filter run on from where they stood. */
    void renderSamples (float* dry, int numSamples) noexcept;

    /** Ends the started block, whose numSamples samples dry holds: drive stage in place, the
        delay return into wet, the pan modulation of the slots into panMod. */
    void finishBlock (float* dry, float* wet, float& panMod, int numSamples) noexcept;

    /** Note gate. A note-on resets the LFO phase when LFO reset is on, and starts both envelopes
        unless legato (a note was already held); a legato note restarts them only when retrigger
        is on and allowed. A note-off releases every envelope that is not idle. */
    void gate (bool noteOn, bool legato) noexcept;

    // Note and controller inputs.
    void setNote (float midiNote) noexcept { note = midiNote; }
    /** Velocity 0..1 of the latest note-on. */
    void setVelocity (float newVelocity) noexcept { velocity = newVelocity; }
    /** Pitch bend -1..1. */
    void setPitchBend (float bend) noexcept { pitchBend = bend; }
    /** The latest controller value and the values of the two chosen controllers, 0..127. */
    void setCcValues (int lastValue, int cc1, int cc2) noexcept { modMatrix.setCcValues (lastValue, cc1, cc2); }
    /** Polyphonic aftertouch pressure 0..127. */
    void setAftertouch (int pressure) noexcept { modMatrix.setAftertouch (pressure); }

    // MIDI-modulation slots. Sources 0 none, 1 velocity, 2 last controller, 3 aftertouch, 4 CC1,
    // 5 CC2, toward zero. Targets 0 none, 1 VCO1, 2 VCO2, 3 cutoff, 4 amplifier, 5 output pan,
    // 6 delay time, toward zero. Depths 0..1, centre 0.5.
    void setMidiModSource1 (float choice) noexcept;
    void setMidiModSource2 (float choice) noexcept;
    void setMidiModTarget1 (float choice) noexcept;
    void setMidiModTarget2 (float choice) noexcept;
    void setMidiModDepth1 (float x) noexcept { modMatrix.setDepth (0, x); }
    void setMidiModDepth2 (float x) noexcept { modMatrix.setDepth (1, x); }
    /** Controller numbers 0..127 for the CC1 and CC2 sources. */
    void setCc1Number (float number) noexcept { modMatrix.setCc1Number (StepRules::controllerNumber (number)); }
    void setCc2Number (float number) noexcept { modMatrix.setCc2Number (StepRules::controllerNumber (number)); }
    int getCc1Number() const noexcept { return modMatrix.getCc1Number(); }
    int getCc2Number() const noexcept { return modMatrix.getCc2Number(); }

    // Switches: on above 0.
    void setRetrigger (float x) noexcept { retrigger = StepRules::isOn (x); }
    void setRetriggerAllowed (bool allowed) noexcept { retriggerAllowed = allowed; }
    void setLfoReset (float x) noexcept { lfoReset = StepRules::isOn (x); }
    void setPortamentoOn (float x) noexcept { portamentoOn = StepRules::isOn (x); }
    void setEnv1Velo (float x) noexcept { env1Velo = StepRules::isOn (x); }
    void setEnv2Velo (float x) noexcept { env2Velo = StepRules::isOn (x); }

    /** Portamento time 0..1: 0.01 s to 60 s on a power curve (the glide's time constant is a
        hundredth of it). */
    void setPortamentoTime (float x) noexcept { glide.setTime (GlideSmoother::timeForParameter (x)); }

    // Envelopes: times 0..1 (5 ms to 20 s), the decay time also sets the release; sustain 0..1.
    void setEnv1Attack (float x) noexcept { env1.setAttack (x); }
    void setEnv1Decay (float x) noexcept { env1.setDecay (x); }
    void setEnv1Sustain (float x) noexcept { env1.setSustainLevel (x); }
    void setEnv2Attack (float x) noexcept { env2.setAttack (x); }
    void setEnv2Decay (float x) noexcept { env2.setDecay (x); }
    void setEnv2Sustain (float x) noexcept { env2.setSustainLevel (x); }

    // LFO: rate 0..1 (0.1 Hz to 55 Hz), reset phase 0..1 (0 to half a cycle).
    void setLfoRate (float x) noexcept { lfo.setRate (x); }
    void setLfoPhase (float x) noexcept { lfo.setPhaseOffset (x); }

    // Oscillator section, values 0..1 unless noted.
    void setVco1Coarse (float x) noexcept { osc.setVco1Coarse (x); }
    void setVco1Fine (float x) noexcept { osc.setVco1Fine (x); }
    void setVco1ModDepth (float x) noexcept { osc.setVco1ModDepth (x); }
    void setVco1PulseWidth (float x) noexcept { osc.setVco1PulseWidth (x); }
    void setVco1ModSource (float x) noexcept { osc.setVco1ModSource (x); }
    void setVco1Level (float x) noexcept { osc.setVco1Level (x); }
    void setVco2Coarse (float x) noexcept { osc.setVco2Coarse (x); }
    void setVco2Fine (float x) noexcept { osc.setVco2Fine (x); }
    void setVco2ModDepth (float x) noexcept { osc.setVco2ModDepth (x); }
    void setVco2PulseWidth (float x) noexcept { osc.setVco2PulseWidth (x); }
    void setVco2ModSource (float x) noexcept { osc.setVco2ModSource (x); }
    void setVco2Level (float x) noexcept { osc.setVco2Level (x); }
    void setOscSync (float x) noexcept { osc.setSync (x); }
    void setSubWaveform (WavetableOscillator::Type waveform) noexcept { osc.setSubWaveform (waveform); }
    void setSubLevel (float x) noexcept { osc.setSubLevel (x); }
    void setTranspose (float semitones) noexcept { osc.setTranspose (semitones); }
    /** 0..11: bend range of x + 1 semitones. */
    void setBendRange (float x) noexcept { osc.setBendRange (x); }

    // Filter, values 0..1.
    void setVcfCutoff (float x) noexcept { vcf.setCutoff (x); }
    void setVcfResonance (float x) noexcept { vcf.getCore().setResonance (x); }
    void setVcfModDepth (float x) noexcept { vcf.setModDepth (x); }
    void setVcfLpHp (float x) noexcept { vcf.setLpHpMix (x); }
    void setVcfModSource (float x) noexcept { vcf.setModSource (x); }
    void setVcfBandpass (float x) noexcept { vcf.setBandpass (x); }
    void setFilterTrack (float x) noexcept { vcf.setKeyTrack (x); }

    // Delay line, values 0..1.
    /** Off clears the delay memory, so switching on again starts from silence. */
    void setDelayOn (float x) noexcept;
    /** Free mode 30 ms to 1 s on an exponential curve; sync mode the value itself in seconds. */
    void setDelayTime (float x) noexcept;
    /** Re-applies the stored delay time (the host tempo changed; the sound does not depend on it). */
    void reapplyDelayTime() noexcept { delay.setTime (delayTimeParameter); }
    void setDelayMod (float x) noexcept { delay.setModDepth (x); }
    void setDelayModSource (float x) noexcept { delay.setModSource (x); }
    void setDelayFeedback (float x) noexcept { delay.setFeedback (x); }
    void setDelayHighpass (float x) noexcept { delay.setHighpassCutoff (x); }
    /** Exactly 1 bypasses the feedback low-pass. */
    void setDelayLowpass (float x) noexcept { delay.setLowpassCutoff (x); }
    void setDelayMix (float x) noexcept { delay.setMix (x); }
    void setDelaySync (float x) noexcept { delay.setSync (x); }

    /** Drive 0..1; 0 fades the drive stage out and then bypasses it. */
    void setDrive (float x) noexcept;

    float getNote() const noexcept { return note; }
    float getVelocity() const noexcept { return velocity; }
    const AdsrEnvelope& getEnv1() const noexcept { return env1; }
    const AdsrEnvelope& getEnv2() const noexcept { return env2; }
    const Lfo& getLfo() const noexcept { return lfo; }
    /** The LFO value -1..1 that the consumers currently see. */
    float getHeldLfoValue() const noexcept { return lfoHeld; }
    const DriveStage& getDriveStage() const noexcept { return drive; }
    const DelayLine& getDelayLine() const noexcept { return delay; }

private:
    using Target = MidiModMatrix::Target;

    void setMidiModSource (int slot, float choice) noexcept;
    void setMidiModTarget (int slot, float choice) noexcept;

    float sampleRate;
    float pitchBend = 0.0f;
    bool portamentoOn = false;
    float note = 36.0f;
    bool lfoReset = false, retrigger = false;
    bool env1Velo = false, env2Velo = false;
    bool delayOn = false;
    bool retriggerAllowed = true;

    MidiModMatrix modMatrix;
    float velocity = 0.0f;           // read by a velocity slot before the first note: no modulation
    MidiModMatrix::Sums blockMod {}; // the slot sums of the started block

    int lfoHoldCounter = 256;
    float lfoHeld = 0.0f;

    AdsrEnvelope env1, env2;
    OscillatorSection osc;
    VcfModule vcf;
    VcaModule vca;
    Lfo lfo;
    GlideSmoother glide;
    DelayLine delay;
    float delayTimeParameter = 0.3f; // kept to re-apply it
    DriveStage drive;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthVoice)
};
