#pragma once

/** Exponential attack-decay-sustain-release generator. Each segment is a one-pole curve aimed
    beyond its end point, so the attack is a rounded rise that reaches full level in the set time
    and decay and release are near-exponential falls. One parameter sets both the decay and the
    release time.

    Times are kept in seconds and converted to sample counts for the current rate, so a change
    of sample rate keeps every time. The note gate switches the state; the voice calls process()
    once per sample. */
class AdsrEnvelope
{
public:
    enum State
    {
        idle = 0,
        attack = 1,
        decay = 2,
        sustain = 3,
        release = 4
    };

    /** Starts idle at 0, with an attack of 220 samples, decay and release of 17608 samples
        (times at 44.1 kHz) and a sustain level of 0.9. sampleRate in Hz. */
    explicit AdsrEnvelope (float sampleRate);

    /** Re-derives the sample counts of the set times for a new rate in Hz. */
    void setSampleRate (float newSampleRate) noexcept;

    /** Attack time from the parameter value 0..1: 5 ms at 0 to 20 s at 1 on a power curve. */
    void setAttack (float value) noexcept;

    /** Decay and release time from the parameter value 0..1, on the attack's curve. */
    void setDecay (float value) noexcept;

    /** Sustain level 0..1; heard from the next decay on. */
    void setSustainLevel (float level) noexcept;

    /** Enters the attack from any state; the rise starts at the current output. */
    void startAttack() noexcept { state = attack; }

    /** Enters the release unless idle. */
    void startRelease() noexcept
    {
        if (state != idle)
            state = release;
    }

    /** Advances one sample and returns the level 0..1. Inline: the voice runs it every sample. */
    float process() noexcept;

    State getState() const noexcept { return state; }

    /** Whether process keeps returning the same output until the next gate (sustain or idle). */
    bool isHolding() const noexcept { return state == sustain || state == idle; }
    float getOutput() const noexcept { return output; }

    /** Per-sample multiplier of a one-pole segment that covers its course, from the start to
        ratio beyond the end, in rate samples. */
    static float computeCoefficient (float rate, float ratio) noexcept;

private:
    void setAttackRate (float samples) noexcept;
    void setDecayRate (float samples) noexcept;
    void setReleaseRate (float samples) noexcept;
    void updateDecayBase() noexcept;

    static constexpr float attackTargetRatio = 0.3f;
    static constexpr float decayReleaseTargetRatio = 0.0001f;

    State state = idle;
    float output = 0.0f;

    float sampleRate;
    double attackSeconds, decaySeconds;

    float decayRate = 0.0f; // the release follows it
    float attackCoef = 0.0f, decayCoef = 0.0f, releaseCoef = 0.0f;
    float attackBase = 0.0f, decayBase = 0.0f, releaseBase = 0.0f;
    float sustainLevel = 0.9f;
};

inline float AdsrEnvelope::process() noexcept
{
    switch (state)
    {
        case attack:
            output = attackBase + output * attackCoef;
            if (output >= 1.0f)
            {
                output = 1.0f;
                state = decay;
            }
            break;

        case decay:
            output = decayBase + output * decayCoef;
            if (output <= sustainLevel)
            {
                output = sustainLevel;
                state = sustain;
            }
            break;

        case release:
            output = releaseBase + output * releaseCoef;
            if (output <= 0.0f)
            {
                output = 0.0f;
                state = idle;
            }
            break;

        case idle:
        case sustain: break;
    }

    return output;
}
