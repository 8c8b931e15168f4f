/*
 * Turns the envelope's times in seconds into the per-sample coefficients and bases that process()
 * uses. Times are rescaled by the sample rate on every rate or time change. The decay base depends
 * on both the decay coefficient and the sustain level, so a change to either refreshes it.
 */
#include "AdsrEnvelope.h"

#include <cmath>

namespace
{
// The constructor's sample counts, 220 and 17608, as times at 44.1 kHz.
constexpr double defaultAttackSeconds = 220.0 / 44100.0;
constexpr double defaultDecaySeconds = 17608.0 / 44100.0;

/** 5 ms at 0 to 20 s at 1; the power in single precision, the rest in double. */
double secondsForParameter (float value) noexcept { return 0.005 + (double) std::pow (value, 5.77f) * (20.0 - 0.005); }
} // namespace

AdsrEnvelope::AdsrEnvelope (float rate)
    : sampleRate (rate), attackSeconds (defaultAttackSeconds), decaySeconds (defaultDecaySeconds)
{
    // Derives every coefficient from the default times; until then all coefficients and bases are
    // 0.
    setSampleRate (rate);
}

void AdsrEnvelope::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    setAttackRate ((float) (attackSeconds * (double) sampleRate));
    setDecayRate ((float) (decaySeconds * (double) sampleRate));
    setReleaseRate (decayRate);
}

void AdsrEnvelope::setAttack (float value) noexcept
{
    attackSeconds = secondsForParameter (value);
    setAttackRate ((float) (attackSeconds * (double) sampleRate));
}

void AdsrEnvelope::setDecay (float value) noexcept
{
    decaySeconds = secondsForParameter (value);
    setDecayRate ((float) (decaySeconds * (double) sampleRate));
    setReleaseRate (decayRate);
}

void AdsrEnvelope::setSustainLevel (float level) noexcept
{
    sustainLevel = level;
    updateDecayBase();
}

float AdsrEnvelope::computeCoefficient (float rate, float ratio) noexcept
{
    // Over rate samples, the distance to the target shrinks by ratio / (1 + ratio), so a curve
    // aimed ratio beyond its end point lands on it after exactly rate samples. For example, an
    // attack ratio of 0.3 over 220 samples gives exp (-ln (4.333) / 220), about 0.9934.
    return (float) std::exp (-std::log ((1.0 + (double) ratio) / (double) ratio) / (double) rate);
}

void AdsrEnvelope::setAttackRate (float samples) noexcept
{
    attackCoef = computeCoefficient (samples, attackTargetRatio);
    // The attack aims at 1 + ratio, so starting from 0 it crosses 1 after the set number of
    // samples.
    attackBase = (float) ((1.0 + (double) attackTargetRatio) * (1.0 - (double) attackCoef));
}

void AdsrEnvelope::setDecayRate (float samples) noexcept
{
    decayRate = samples;
    decayCoef = computeCoefficient (samples, decayReleaseTargetRatio);
    updateDecayBase();
}

void AdsrEnvelope::setReleaseRate (float samples) noexcept
{
    releaseCoef = computeCoefficient (samples, decayReleaseTargetRatio);
    releaseBase = (float) (-(double) decayReleaseTargetRatio * (1.0 - (double) releaseCoef));
}

void AdsrEnvelope::updateDecayBase() noexcept
{
    // Aims the decay at sustainLevel minus the ratio, so the fall crosses the sustain level, where
    // process() stops it.
    decayBase = (float) (((double) sustainLevel - (double) decayReleaseTargetRatio) * (1.0 - (double) decayCoef));
}
