/*
 * Computes the base exponential coefficient of a one-pole follower, recomputing it when the time
 * constant or the rate changes.
 */
#include "EnvelopeDetector.h"

#include <cmath>

EnvelopeDetector::EnvelopeDetector (float timeConstantMs, float rate) noexcept
    : sampleRate (rate), timeConstant (timeConstantMs)
{
    // Not virtual here: every detector starts with the base law.
    EnvelopeDetector::updateCoefficient();
}

void EnvelopeDetector::setTimeConstant (float milliseconds) noexcept
{
    timeConstant = milliseconds;
    updateCoefficient();
}

void EnvelopeDetector::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    updateCoefficient();
}

void EnvelopeDetector::updateCoefficient() noexcept
{
    // For example, 10 ms at 44100 Hz gives exp (-1000 / 441000), about 0.99773.
    coefficient = (float) std::exp (-1000.0 / (double) (timeConstant * sampleRate));
}
