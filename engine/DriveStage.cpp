#include "DriveStage.h"

#include "DspHelpers.h"

#include <cmath>

namespace
{
constexpr double driveRampSeconds = 0.0005;
}

DriveStage::DriveStage()
{
    driveSmoothed.reset ((double) sampleRate, driveRampSeconds);
    engaged.reset ((double) sampleRate, driveRampSeconds);
    // Starts from 0, so the first samples ramp up to the initial amount.
    driveSmoothed.setTargetValue (1.0f);
}

void DriveStage::setDrive (float value) noexcept
{
    const float drive = (std::pow (20.0f, value) - 1.0f) / 19.0f * 30.0f + 1.0f;
    driveSmoothed.setTargetValue (drive);
}

void DriveStage::setOn (bool on) noexcept { engaged.setTargetValue (on ? 1.0f : 0.0f); }

void DriveStage::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    driveSmoothed.reset ((double) sampleRate, driveRampSeconds);
    engaged.reset ((double) sampleRate, driveRampSeconds);
}

void DriveStage::process (float* samples, int numSamples) noexcept
{
    constexpr float pi = juce::MathConstants<float>::pi;
    constexpr float halfPi = juce::MathConstants<float>::halfPi;

    const auto gain = [] (float d) noexcept { return d * 0.1f * pi; };
    // The normaliser stops at the sine's peak: above it the gain keeps growing and folds.
    const auto normaliser = [] (float k) noexcept
    { return 1.0f / kesmar::fastParabolicSine (k < 0.01f ? 0.01f : juce::jmin (k, halfPi)); };

    // Switched out, the amount stands still until the stage is switched in again.
    if (! engaged.isSmoothing() && engaged.getTargetValue() == 0.0f)
        return;

    // While the amount or the fade moves, sample by sample, with the arithmetic of the settled
    // path below (a fade of 1 gives the shaped sample).
    const int i = kesmar::rampWhileSmoothing (driveSmoothed, engaged, numSamples,
                                              [samples, gain, normaliser] (int j, float d, float fade) noexcept
                                              {
                                                  const float k = gain (d);
                                                  const float x = samples[j];
                                                  const float shaped =
                                                      kesmar::fastParabolicSine (x * k) * normaliser (k);
                                                  samples[j] = shaped * fade + x * (1.0f - fade);
                                              });
    if (i == numSamples || engaged.getTargetValue() == 0.0f)
        return;

    float* rest = samples + i;
    const int n = numSamples - i;
    const float k = gain (driveSmoothed.getTargetValue());
    const float norm = normaliser (k);

    juce::FloatVectorOperations::multiply (rest, k, n);

    for (int j = 0; j < n; ++j)
        rest[j] = kesmar::fastParabolicSine (rest[j]);

    juce::FloatVectorOperations::multiply (rest, norm, n);
}
