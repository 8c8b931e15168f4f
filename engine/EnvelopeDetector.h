#pragma once

/** Coefficient of a one-pole envelope follower: the per-sample factor by which the distance to
    the target shrinks, derived from a time constant in milliseconds and the sample rate.

    The base law is the classic RC time constant (63 % of a step per time constant); subclasses
    may choose another law by overriding updateCoefficient. The constructor always uses this base
    law, as a virtual call from a constructor reaches the base version. */
class EnvelopeDetector
{
public:
    /** timeConstantMs in milliseconds (> 0), sampleRate in Hz. */
    EnvelopeDetector (float timeConstantMs, float sampleRate) noexcept;
    virtual ~EnvelopeDetector() = default;

    /** Time constant in milliseconds; recomputes the coefficient. */
    void setTimeConstant (float milliseconds) noexcept;
    float getTimeConstant() const noexcept { return timeConstant; }

    /** Sample rate in Hz; recomputes the coefficient. */
    void setSampleRate (float newSampleRate) noexcept;
    float getSampleRate() const noexcept { return sampleRate; }

    /** Per-sample factor 0..1 applied to the distance between envelope and target. */
    float getCoefficient() const noexcept { return coefficient; }

protected:
    /** coefficient = exp (-1000 / (timeConstant * sampleRate)). */
    virtual void updateCoefficient() noexcept;

    float sampleRate;
    float timeConstant;
    float coefficient = 0.0f;
};
