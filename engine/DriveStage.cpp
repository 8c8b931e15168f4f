#include "DriveStage.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double driveRampSeconds = 0.0005;
}

DriveStage::DriveStage()
{
    driveSmoothed.reset ((double) sampleRate, driveRampSeconds);
    // Starts from 0, so the first blocks ramp up to the initial amount.
    driveSmoothed.setTargetValue (1.0f);
}

void DriveStage::setDrive (float value) noexcept
{
    const float drive = (std::pow (20.0f, value) - 1.0f) / 19.0f * 30.0f + 1.0f;
    driveSmoothed.setTargetValue (drive);
}

void DriveStage::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    driveSmoothed.reset ((double) sampleRate, driveRampSeconds);
}

void DriveStage::process (float* samples, int numSamples) noexcept
{
    constexpr float pi = juce::MathConstants<float>::pi;
    constexpr float halfPi = juce::MathConstants<float>::halfPi;

    const float d = driveSmoothed.getNextValue();
    const float k = d * 0.1f * pi;

    // The normaliser stops at the sine's peak: above it the gain keeps growing and folds.
    const float kn = k < 0.01f ? 0.01f : std::min (k, halfPi);
    const float norm = 1.0f / kesmar::fastParabolicSine (kn);

    juce::FloatVectorOperations::multiply (samples, k, numSamples);

    for (int i = 0; i < numSamples; ++i)
        samples[i] = kesmar::fastParabolicSine (samples[i]);

    juce::FloatVectorOperations::multiply (samples, norm, numSamples);
}
