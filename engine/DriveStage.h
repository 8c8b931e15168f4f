#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The voice's distortion: a parabolic sine shaper whose input gain grows with the drive.
    Up to a drive of 5 it saturates softly and is normalised so that full scale stays full
    scale; beyond that the input passes the sine's peak and folds back, which is the sound of
    the high settings. The sine is wrapped only once, so inputs far beyond full scale grow.

    Works in place on whole blocks and keeps no audio state, so it needs no block-sized memory.
    The drive amount is smoothed per sample, so a change sounds the same at any block size, and
    the stage is switched in and out by a fade of the same length: even at the lowest amount the
    shaper lifts the signal by about a tenth, which a hard switch would step. */
class DriveStage
{
public:
    DriveStage();

    /** Drive parameter 0..1: amount 1 at 0, about 6.48 at 0.5, 31 at 1, reached over
        floor(0.0005 x sample rate) samples. */
    void setDrive (float value) noexcept;

    /** Switches the stage in or out, over the ramp's length: meanwhile each sample is the shaped
        one times the fade plus the untouched one times the rest. In after construction. */
    void setOn (bool on) noexcept;

    /** Sample rate in Hz: sets the ramps' length and ends running ramps and fades. */
    void setSampleRate (float newSampleRate) noexcept;

    /** Shapes numSamples samples in place, advancing the drive smoother and the fade by one step
        per sample; leaves them untouched, and the smoother where it stands, once switched out. */
    void process (float* samples, int numSamples) noexcept;

    /** The drive amount 1..31 that the last processed sample used. */
    float getCurrentDrive() const noexcept { return driveSmoothed.getCurrentValue(); }

private:
    float sampleRate = 44100.0f;
    juce::LinearSmoothedValue<float> driveSmoothed;
    juce::LinearSmoothedValue<float> engaged { 1.0f }; // 1 shaped, 0 untouched
};

namespace kesmar
{
/** Sine approximated by two parabolas; x in radians, wrapped by 2 pi once into [-pi, pi].
    Inline: the drive stage runs it on every sample. */
inline float fastParabolicSine (float x) noexcept
{
    constexpr float pi = juce::MathConstants<float>::pi;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;

    if (x < -pi)
        x += twoPi;
    else if (x > pi)
        x -= twoPi;

    const double curve = (double) (0.40528473f * x * x);
    const double y = x < 0.0f ? 1.27323954 * (double) x + curve : 1.27323954 * (double) x - curve;
    return (float) y;
}
} // namespace kesmar
