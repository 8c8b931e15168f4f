#include "DelayLine.h"

#include "DspHelpers.h"

using namespace kesmar;

namespace
{
constexpr float memorySeconds = 4.0f;
constexpr float timeSmootherSeconds = 0.33f;
constexpr float shortestModulatedTime = 0.03f;
constexpr float longestModulatedTime = 1.9f;

/** One-pole smoother coefficient for a smoothing time in seconds: 1 / N with N samples, between
    one sample and one second. */
float smootherCoefficientFor (float seconds, float sampleRate) noexcept
{
    const double scale = (double) 0.99f - (double) 0.0001f;
    const auto effectiveSeconds = (float) ((double) seconds * scale + (double) 0.0001f);
    const float samples = effectiveSeconds * sampleRate;
    return 1.0f / juce::jmin (sampleRate, juce::jmax (1.0f, samples));
}

/** Coefficient G of a one-pole filter at a cutoff given as a note number, with the tangent of the
    bilinear prewarp approximated by the first three terms of its series. */
float onePoleCoefficientFor (float note, float sampleRate) noexcept
{
    const float invSampleRate = 1.0f / sampleRate;
    const float frequency = noteToFrequency ((double) note);
    const float w = frequency * 6.283184f * invSampleRate * 0.5f;
    const float w3 = w * w * w;
    const float w5 = w3 * w * w;
    const float g = (w5 * 0.133333f + w3 * 0.333333f + w) * 2.0f * sampleRate * invSampleRate * 0.5f;
    return g / (1.0f + g);
}

float highpassNote (float x) noexcept { return (float) ((double) x * 54.0 + 32.0); }
float lowpassNote (float x) noexcept { return (float) ((double) x * 70.0 + 55.0); }
} // namespace

DelayLine::DelayLine (float rate)
    : sampleRate (rate)
{
    allocateBuffer();
    lowpass.cutoff = 1.0f;
    highpass.cutoff = 0.0f;
    updateCoefficients();
    setTime (0.3f);
}

void DelayLine::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;
    allocateBuffer();
    updateCoefficients();
}

void DelayLine::allocateBuffer()
{
    length = (int) std::floor (memorySeconds * sampleRate);
    buffer.resize (length);
    writePosition = length - 1;
    clear();
}

void DelayLine::updateCoefficients() noexcept
{
    smootherCoefficient = smootherCoefficientFor (timeSmootherSeconds, sampleRate);
    highpass.G = onePoleCoefficientFor (highpassNote (highpass.cutoff), sampleRate);
    lowpass.G = onePoleCoefficientFor (lowpassNote (lowpass.cutoff), sampleRate);
}

void DelayLine::setTime (float x) noexcept
{
    timeParam = x;

    if (sync)
    {
        // The tempo plays no part: the value is the time in seconds.
        timeSeconds = x;
        return;
    }

    const float u = ((float) std::pow (20.0, (double) x) - 1.0f) / 19.0f;
    timeSeconds = (float) (0.03 + 0.97 * (double) u);
}

void DelayLine::setSync (float x) noexcept
{
    sync = x > 0.0f;
    setTime (timeParam);
}

void DelayLine::setFeedback (float x) noexcept { feedback = x * x * 1.1f; }

void DelayLine::setModDepth (float x) noexcept
{
    modDepth = std::pow (x, 3.5f);
    modOn = x > 0.0f;
}

void DelayLine::setModSource (float x) noexcept { modSource = x > 0.0f; }

void DelayLine::setMix (float x) noexcept { mix = x; }

void DelayLine::setHighpassCutoff (float x) noexcept
{
    highpass.cutoff = x;
    highpass.G = onePoleCoefficientFor (highpassNote (x), sampleRate);
}

void DelayLine::setLowpassCutoff (float x) noexcept
{
    lowpassOn = x < 1.0f;
    lowpass.cutoff = x;
    lowpass.G = onePoleCoefficientFor (lowpassNote (x), sampleRate);
}

void DelayLine::clear() noexcept
{
    buffer.fill (0.0f);
    allpassState = 0.0f;
    highpass.state = 0.0f;
    lowpass.state = 0.0f;
}

float DelayLine::processSample (float input, float env1, float lfo, float timeOffset) noexcept
{
    // Time target; modulation and slot offsets are kept inside the reachable range.
    float target = timeSeconds;
    if (modOn)
    {
        target = timeSeconds + (modSource ? lfo : env1) * modDepth;
        if (timeOffset != 0.0f)
            target += timeOffset;
        target = juce::jlimit (shortestModulatedTime, longestModulatedTime, target);
    }
    else if (timeOffset != 0.0f)
    {
        target = juce::jlimit (shortestModulatedTime, longestModulatedTime, timeSeconds + timeOffset);
    }

    smootherValue = smootherValue + (target - smootherValue) * smootherCoefficient;
    currentTime = withDenormalGuard (smootherValue);

    // At least one sample, so the tap never reaches the slot about to be overwritten, which
    // holds the oldest sample of the memory.
    const float position = juce::jlimit (1.0f, (float) (length - 2), currentTime * sampleRate);
    const int whole = (int) std::floor (position);
    const float eta = 1.0f - (position - (float) whole);

    int newer = writePosition - whole;
    if (newer < 0)
        newer += length;
    const int older = newer == 0 ? length - 1 : newer - 1;

    const float* memory = buffer.getRawDataPointer();
    const float y = eta * (memory[newer] - allpassState) + memory[older];
    allpassState = withDenormalGuard (y);

    float z = y * feedback + input;

    {
        const float v = (z - highpass.state) * highpass.G;
        const float lp = withDenormalGuard (highpass.state + v);
        highpass.state = v + lp;
        z = z - lp;
    }

    if (lowpassOn)
    {
        const float v = (z - lowpass.state) * lowpass.G;
        const float lp = withDenormalGuard (lowpass.state + v);
        lowpass.state = lp + v;
        z = lp;
    }

    buffer.getRawDataPointer()[writePosition] = withDenormalGuard (rationalTanh ((double) z));
    if (++writePosition >= length)
        writePosition = 0;

    return y * mix;
}

void DelayLine::process (float* samples, int numSamples, float env1, float lfo, float timeOffset) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        samples[i] = processSample (samples[i], env1, lfo, timeOffset);
}
