#pragma once

#include <array>

/** The voice's two MIDI-modulation slots: each routes one controller input (velocity, the last
    controller, aftertouch, or one of two chosen controllers) with a signed depth to one
    destination. The voice forms the sums per destination once per block, which keeps the slots
    off the per-sample path.

    A slot contributes when its source is not none, its target was set at least once and its
    depth is not 0; a slot aimed at none is active but contributes nowhere. */
class MidiModMatrix
{
public:
    /** Sources toward zero: 0 none, 1 velocity, 2 last controller, 3 aftertouch, 4 CC1, 5 CC2. */
    enum class Source
    {
        none,
        velocity,
        lastController,
        aftertouch,
        cc1,
        cc2
    };

    /** The destinations, in the order of the target parameter's steps. */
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

    static constexpr int numSlots = 2;

    /** The summed amount of each destination. */
    using Sums = std::array<float, numTargets>;

    // Slot settings; slot 0 or 1.
    void setSource (int slot, Source source) noexcept;
    void setTarget (int slot, Target target) noexcept;
    /** Depth parameter 0..1, centre 0.5 off: a square law on each side, 0.0001 just beside the
        centre and +-1 at the ends. */
    void setDepth (int slot, float x) noexcept;

    /** The latest controller value and the values of the two chosen controllers, 0..127. */
    void setCcValues (int lastValue, int cc1, int cc2) noexcept;
    /** Polyphonic aftertouch pressure 0..127. */
    void setAftertouch (int pressure) noexcept { aftertouch = pressure; }
    /** Controller numbers 0..127 for the CC1 and CC2 sources. */
    void setCc1Number (int number) noexcept { cc1Number = number; }
    void setCc2Number (int number) noexcept { cc2Number = number; }
    int getCc1Number() const noexcept { return cc1Number; }
    int getCc2Number() const noexcept { return cc2Number; }

    /** The amount of every destination from the inputs given so far, velocity 0..1 being the
        latest note-on's. */
    Sums sum (float velocity) const noexcept;

private:
    struct Slot
    {
        Source source = Source::none;
        Target target = none;
        bool targetSet = false; // a slot whose target was never set stays inactive
        float depth = 0.0f;
        bool active = false;
    };

    void updateActive (Slot& slot) noexcept;
    float sourceValue (Source source, float velocity) const noexcept;

    std::array<Slot, numSlots> slots;
    int cc1Number = 0, cc2Number = 0;
    int lastCcValue = 0, aftertouch = 0, cc1Value = 0, cc2Value = 0;
};
