#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

/** The synthesizer's single voice. It holds the note being played, the note-gate switches, the
    controller inputs and the two MIDI-modulation slots, which route velocity, controllers or
    aftertouch to the oscillators, the cutoff, the amplifier, the output pan or the delay time.

    The slot sums are formed once per block, so a controller change is heard from the next block. */
class SynthVoice
{
public:
    explicit SynthVoice (float sampleRate);
    ~SynthVoice();

    /** Re-derives every rate-dependent figure for a new sample rate in Hz. */
    void setSampleRate (float newSampleRate);

    /** Writes the voice after the drive stage into dry and the delay return into wet
        (numSamples each), and the pan modulation of the slots (0 when none) into panMod. */
    void renderBlock (float* dry, float* wet, float& panMod, int numSamples) noexcept;

    // Note and controller inputs.
    void setNote (float midiNote) noexcept { note = midiNote; }
    void setVelocity (float newVelocity) noexcept { velocity = newVelocity; }
    void setPitchBend (float bend) noexcept { pitchBend = bend; }
    void setCcValues (int lastValue, int cc1, int cc2) noexcept;
    void setAftertouch (int pressure) noexcept { aftertouch = pressure; }

    // MIDI-modulation slots. Sources 0 none, 1 velocity, 2 last controller, 3 aftertouch, 4 CC1,
    // 5 CC2 (whole numbers). Targets take the plain choice 0..6 divided by 7. Depths 0..1, centre 0.5.
    void setMidiModSource1 (float source) noexcept;
    void setMidiModSource2 (float source) noexcept;
    void setMidiModTarget1 (float x) noexcept;
    void setMidiModTarget2 (float x) noexcept;
    void setMidiModDepth1 (float x) noexcept;
    void setMidiModDepth2 (float x) noexcept;
    /** Controller numbers 0..127 for the CC1 and CC2 sources. */
    void setCc1Number (float number) noexcept { cc1Number = (int) number; }
    void setCc2Number (float number) noexcept { cc2Number = (int) number; }
    int getCc1Number() const noexcept { return cc1Number; }
    int getCc2Number() const noexcept { return cc2Number; }

    float getNote() const noexcept { return note; }
    float getVelocity() const noexcept { return velocity; }

private:
    /** The slot destinations; the slot targets count from 5 (none) to 11 (delay time). */
    enum Target
    {
        none,
        vco1,
        vco2,
        cutoff,
        amplifier,
        pan,
        delayTime,
        numTargets
    };

    struct ModSlot
    {
        int source = 0;
        int target = 0; // 0 until first set, then 5..11
        float depth = 0.0f;
        bool active = false;
    };

    void updateMidiModSlots() noexcept;
    float sourceValue (int source) const noexcept;
    /** The slot amounts per destination, fixed for one block. */
    std::array<float, numTargets> sumModSlots() const noexcept;

    float sampleRate;
    float pitchBend = 0.0f;
    float note = 36.0f;

    std::array<ModSlot, 2> slots;
    int cc1Number = 0, cc2Number = 0;
    int lastCcValue = 0, aftertouch = 0, cc1Value = 0, cc2Value = 0;
    float velocity = 0.0f; // read by a velocity slot before the first note: no modulation

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthVoice)
};
