#include "DelayLine.h"

#include "DspHelpers.h"
#include "ValueLaws.h"

#include <StepRules.h>

using namespace kesmar;

namespace
{
constexpr float memorySeconds = 4.0f;
constexpr float timeSmootherSeconds = 0.33f;
constexpr double mixRampSeconds = 0.0004; // as the output's pan and gain
constexpr float shortestModulatedTime = 0.03f;
constexpr float longestModulatedTime = 1.9f;
} // namespace

DelayLine::DelayLine (float rate)
    : sampleRate (rate), timeSmoother (rate, timeSmootherSeconds), highpass (rate), lowpass (rate)
{
    allocateBuffer();
    mix.reset ((double) sampleRate, mixRampSeconds);
    setTime (0.3f);
}

void DelayLine::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;
    allocateBuffer();
    timeSmoother.setSampleRate (sampleRate);
    mix.reset ((double) sampleRate, mixRampSeconds);
    highpass.setSampleRate (sampleRate);
    lowpass.setSampleRate (sampleRate);
}

void DelayLine::allocateBuffer()
{
    length = (int) std::floor (memorySeconds * sampleRate);
    buffer.resize (length);
    writePosition = length - 1;
    clear();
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

    timeSeconds = ValueLaws::delayFreeTimeSeconds (x);
}

void DelayLine::setSync (float x) noexcept
{
    sync = StepRules::isOn (x);
    setTime (timeParam);
}

void DelayLine::setFeedback (float x) noexcept { feedback = x * x * 1.1f; }

void DelayLine::setModDepth (float x) noexcept
{
    modDepth = std::pow (x, 3.5f);
    modOn = x > 0.0f;
}

void DelayLine::setModSource (float x) noexcept { modSource = StepRules::isOn (x); }

void DelayLine::setMix (float x) noexcept { mix.setTargetValue (x); }

void DelayLine::setHighpassCutoff (float x) noexcept { highpass.setCutoff (x); }

void DelayLine::setLowpassCutoff (float x) noexcept
{
    lowpassOn = x < 1.0f;
    lowpass.setCutoff (x);
}

void DelayLine::clear() noexcept
{
    buffer.fill (0.0f);
    allpassState = 0.0f;
    highpass.reset();
    lowpass.reset();
}

float DelayLine::timeTarget (float env1, float lfo, float timeOffset) const noexcept
{
    // Modulation and slot offsets are kept inside the reachable range.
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
    return target;
}

void DelayLine::process (float* samples, int numSamples, float env1, float lfo, float timeOffset) noexcept
{
    // The modulation inputs are held for the block, and so is the time target.
    const float target = timeTarget (env1, lfo, timeOffset);

    // The running state in locals for the block, written back after it.
    auto smoother = timeSmoother;
    auto feedbackHighpass = highpass;
    auto feedbackLowpass = lowpass;
    float tapState = allpassState;
    float time = currentTime;
    int write = writePosition;
    float* const memory = buffer.getRawDataPointer();
    const float rate = sampleRate, feedbackGain = feedback;
    const bool filterLowpass = lowpassOn;
    // At least one sample, so the tap never reaches the slot about to be overwritten, which
    // holds the oldest sample of the memory.
    const float longestPosition = (float) (length - 2);

    // Chunk by chunk, the taps of a run of samples are read first and their feedback written
    // after. A run ends where a tap would reach a sample of the run not yet written (only at
    // delays shorter than the run), which keeps every read in the per-sample order.
    constexpr int chunk = 64;
    float taps[chunk];

    for (int start = 0; start < numSamples; start += chunk)
    {
        const int n = juce::jmin (chunk, numSamples - start);
        float* block = samples + start;

        const auto writeFeedback = [&] (int from, int to)
        {
            for (int i = from; i < to; ++i)
            {
                float z = taps[i] * feedbackGain + block[i];

                z = feedbackHighpass.process (z);
                if (filterLowpass)
                    z = feedbackLowpass.process (z);

                memory[write] = withDenormalGuard (rationalTanh ((double) z));
                if (++write >= length)
                    write = 0;

                block[i] = taps[i];
            }
        };

        int runStart = 0;
        int tapWrite = write; // the slot that sample i writes

        for (int i = 0; i < n; ++i)
        {
            time = smoother.process (target);

            const float position = juce::jlimit (1.0f, longestPosition, time * rate);
            const int whole = (int) position; // the floor, as the position is at least 1
            const float eta = 1.0f - (position - (float) whole);

            if (whole <= i - runStart)
            {
                writeFeedback (runStart, i);
                runStart = i;
            }

            int newer = tapWrite - whole;
            if (newer < 0)
                newer += length;
            const int older = newer == 0 ? length - 1 : newer - 1;

            const float y = eta * (memory[newer] - tapState) + memory[older];
            tapState = withDenormalGuard (y);
            taps[i] = y;

            if (++tapWrite >= length)
                tapWrite = 0;
        }

        writeFeedback (runStart, n);
    }

    // The mix on the taps: per sample while it moves, then at its target.
    const int ramped =
        kesmar::rampWhileSmoothing (mix, numSamples, [samples] (int i, float gain) noexcept { samples[i] *= gain; });
    juce::FloatVectorOperations::multiply (samples + ramped, mix.getTargetValue(), numSamples - ramped);

    timeSmoother = smoother;
    highpass = feedbackHighpass;
    lowpass = feedbackLowpass;
    allpassState = tapState;
    currentTime = time;
    writePosition = write;
}
