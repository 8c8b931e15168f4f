#pragma once

#include "NoteStack.h"
#include "OutputLimiter.h"
#include "SynthVoice.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** The one object through which the plug-in drives the sound: it owns the voice, the held-note
    stack and the output limiter, applies the note-priority rule, and performs the output stage
    (delay-return pan, output pan with pan modulation, limiter, master gain).

    Single-threaded: every call, setters included, must come from the thread that renders. Only
    the constructor, setSampleRate and prepareBlockCapacity allocate. */
class SynthEngine
{
public:
    explicit SynthEngine (float sampleRate);
    ~SynthEngine();

    /** Re-derives the rate-dependent state for a new sample rate in Hz. */
    void setSampleRate (float newSampleRate);

    /** Reserves work memory for blocks of up to maximumBlockSize samples (at least 4048).
        Allocates: call from prepare, never while audio runs. */
    void prepareBlockCapacity (int maximumBlockSize);

    /** Follows a change of the host's block length: blocks over 512 samples resize the work
        buffers to their length within the reserved memory. Never allocates; a block longer than
        the reserved memory is rendered in pieces. */
    void setBlockSize (int numSamples) noexcept;

    /** Writes numSamples samples into each of the two output channels: startBlock, then
        renderUpTo the block's end. */
    void renderBlock (float* left, float* right, int numSamples) noexcept;

    /** Starts a block of numSamples samples for the two output channels, to be rendered by
        renderUpTo. The slot sums hold for the whole block, however many ranges render it; they
        are formed here from the inputs given so far, so the events at the block's first sample
        must come before this call. Output gain, pan, drive (and its switch) and the delay mix
        move one step per sample towards the targets set before this call, whatever the block's
        length. Writes no audio. */
    void startBlock (float* left, float* right, int numSamples) noexcept;

    /** Renders the started block up to, not including, sample endSample (clamped to the
        block's end); does nothing for samples already rendered. Note and controller inputs
        given since the previous call act from the first sample rendered here, so rendering up
        to an event's position and then applying it plays it at that sample. The output
        channels receive the block once its last sample is rendered. */
    void renderUpTo (int endSample) noexcept;

    // MIDI inputs; note 0..127, velocity 0..1.
    void noteOn (juce::uint8 note, float velocity) noexcept;
    void noteOff (juce::uint8 note) noexcept;
    void setPitchBend (float bend) noexcept;
    void setCcValues (int lastControllerValue, int cc1Value, int cc2Value) noexcept;
    void setAftertouch (int value) noexcept;
    int getCc1Number() const noexcept { return voice.getCc1Number(); }
    int getCc2Number() const noexcept { return voice.getCc2Number(); }
    void setCc1Number (float number) noexcept;
    void setCc2Number (float number) noexcept;

    /** Host tempo in BPM; re-applies the delay time, nothing else depends on it. */
    void setBpm (float bpm) noexcept;

    // Output stage; values 0..1, a switch is on above 0.
    void setLimiterOn (float value) noexcept;
    void setMasterVolume (float value) noexcept;
    void setPan (float value) noexcept;
    void setDelayPan (float value) noexcept;

    // Sound parameters, each taking its parameter's plain value.
    void setVco1Coarse (float value) noexcept;
    void setVco1Fine (float value) noexcept;
    void setVco1ModDepth (float value) noexcept;
    void setVco1PulseWidth (float value) noexcept;
    void setVco1ModSource (float value) noexcept;
    void setVco1Level (float value) noexcept;

    void setVco2Coarse (float value) noexcept;
    void setVco2Fine (float value) noexcept;
    void setVco2ModDepth (float value) noexcept;
    void setVco2PulseWidth (float value) noexcept;
    void setVco2ModSource (float value) noexcept;
    void setVco2Level (float value) noexcept;

    void setOscSync (float value) noexcept;
    /** The default 1 selects the square sub-oscillator, anything below 1 the triangle. */
    void setSubOscWaveform (float value) noexcept;
    void setSubLevel (float value) noexcept;
    /** Steps 0..3: -24, -12, 0, +12 semitones; any other value +24. */
    void setTranspose (float step) noexcept;
    void setBendRange (float value) noexcept;

    void setVcfCutoff (float value) noexcept;
    void setVcfResonance (float value) noexcept;
    void setVcfModDepth (float value) noexcept;
    void setVcfLpHp (float value) noexcept;
    void setVcfModSource (float value) noexcept;
    void setVcfBandpass (float value) noexcept;
    void setFilterTrack (float value) noexcept;

    void setEnv1Attack (float value) noexcept;
    void setEnv1Decay (float value) noexcept;
    void setEnv1Sustain (float value) noexcept;
    void setEnv1Velo (float value) noexcept;
    void setEnv2Attack (float value) noexcept;
    void setEnv2Decay (float value) noexcept;
    void setEnv2Sustain (float value) noexcept;
    void setEnv2Velo (float value) noexcept;

    void setLfoRate (float value) noexcept;
    void setLfoPhase (float value) noexcept;
    void setLfoReset (float value) noexcept;
    void setRetrigger (float value) noexcept;
    /** Which held note sounds. */
    enum class NotePriority
    {
        latest,
        highest,
        lowest
    };
    /** The note priority parameter's step: 1 (or 0.5) highest, 2 lowest, any other value latest.
        Forgets the held notes; the sounding note keeps sounding until the next note-off. */
    void setNotePriority (float step) noexcept;
    void setPortamentoOn (float value) noexcept;
    void setPortamentoTime (float value) noexcept;

    void setDelayOn (float value) noexcept;
    void setDelayTime (float value) noexcept;
    void setDelayMod (float value) noexcept;
    void setDelayModSource (float value) noexcept;
    void setDelayFeedback (float value) noexcept;
    void setDelayHighpass (float value) noexcept;
    void setDelayLowpass (float value) noexcept;
    void setDelayMix (float value) noexcept;
    void setDelaySync (float value) noexcept;

    void setDrive (float value) noexcept;

    void setMidiModSource1 (float value) noexcept;
    void setMidiModSource2 (float value) noexcept;
    void setMidiModTarget1 (float value) noexcept;
    void setMidiModTarget2 (float value) noexcept;
    void setMidiModDepth1 (float value) noexcept;
    void setMidiModDepth2 (float value) noexcept;

    int getWorkBufferLength() const noexcept { return dry.getNumSamples(); }
    float getSampleRate() const noexcept { return sampleRate; }
    bool isLimiterOn() const noexcept { return limiterOn; }
    /** The output's delay in samples for the host: the limiter's look-ahead while it is on. */
    int getLatencySamples() const noexcept;
    /** The limiter's look-ahead in samples at the current rate, on or off. */
    int getLimiterLookahead() const noexcept { return limiter.getLatencySamples(); }
    const SynthVoice& getVoice() const noexcept { return voice; }
    const NoteStack& getNoteStack() const noexcept { return noteStack; }

private:
    NotePriority notePriority = NotePriority::latest;
    float sampleRate;
    float delayPanL = 0.0f, delayPanR = 0.0f;
    bool limiterOn = true;

    NoteStack noteStack;
    SynthVoice voice;
    OutputLimiter limiter;

    juce::LinearSmoothedValue<float> pan, masterGain;
    juce::AudioBuffer<float> dry, wet;
    int workCapacity = 0;

    /** Opens the next part of the started block that fits the work buffers (the whole block
        unless it is longer than they are), with its own once-per-block steps. */
    void startSegment (int start) noexcept;
    /** The output stage of the part just rendered, into the output channels. */
    void finishSegment() noexcept;

    // The block in progress: its channels and length, the next sample to render, and the part
    // of it that the work buffers hold.
    float* blockLeft = nullptr;
    float* blockRight = nullptr;
    int blockLength = 0, blockPosition = 0;
    int segmentStart = 0, segmentEnd = 0;
    bool segmentOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthEngine)
};
