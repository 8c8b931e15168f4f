#pragma once

#include "OnePoleFilters.h"
#include "OnePoleSmoother.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** The voice's mono feedback delay: up to 1.9 s of gliding, modulatable delay time read through a
    first-order all-pass fractional tap, with a one-pole high-pass, an optional one-pole low-pass
    and a rational soft saturation in the feedback path so that repeats darken and never run away.

    The delay time follows its target through a slow one-pole smoother, so a time change bends the
    pitch of the repeats like a moving tape head. The mix moves in a short linear ramp, one step
    per sample, so that a jump does not step the output. Memory (4 s) is allocated only by the constructor
    and setSampleRate; every other call is real-time safe. */
class DelayLine
{
public:
    /** Allocates and clears 4 s of memory at sampleRate (Hz). */
    explicit DelayLine (float sampleRate);

    /** Re-allocates and clears the memory for the new rate (Hz) and re-derives the time smoother,
        the mix ramp (ending a running one) and the feedback filters from it. Allocates: call before rendering, never
       while audio runs. */
    void setSampleRate (float newSampleRate);

    /** Delay time parameter 0..1: free mode 30 ms to 1 s on an exponential curve, sync mode the
        value itself in seconds. */
    void setTime (float x) noexcept;

    /** Sync mode on above 0; re-reads the stored time parameter under the new mode. */
    void setSync (float x) noexcept;

    /** Feedback 0..1, applied as x * x * 1.1. */
    void setFeedback (float x) noexcept;

    /** Time modulation depth 0..1: x^3.5 seconds per unit of the source; 0 turns modulation off. */
    void setModDepth (float x) noexcept;

    /** Time modulation source: ENV1 at 0, the LFO above 0. */
    void setModSource (float x) noexcept;

    /** Output gain of the delayed signal, 0..1, reached over floor (0.0004 x sample rate) samples. */
    void setMix (float x) noexcept;

    /** Feedback high-pass cutoff 0..1 (51.9 Hz to 1174.7 Hz). */
    void setHighpassCutoff (float x) noexcept;

    /** Feedback low-pass cutoff 0..1 (196 Hz to 11175 Hz); exactly 1 bypasses the low-pass. */
    void setLowpassCutoff (float x) noexcept;

    /** Silences the memory and the tap and filter states, so the next run starts from silence;
        the smoothed delay time stays where it stood. */
    void clear() noexcept;

    /** Replaces each sample of the block by the delayed signal times the mix, feeding the sample
        into the delay. env1 is ENV1 (0..1), lfo the bipolar LFO (-1..1), timeOffset a time offset
        in seconds (0 for none), all held for the block. */
    void process (float* samples, int numSamples, float env1, float lfo, float timeOffset) noexcept;

    /** The smoothed delay time in seconds that the tap currently reads. */
    float getCurrentTime() const noexcept { return currentTime; }

private:
    void allocateBuffer();
    /** The time the smoother moves towards, in seconds. */
    float timeTarget (float env1, float lfo, float timeOffset) const noexcept;

    float sampleRate;
    bool sync = false;
    float timeParam = 0.3f;
    float timeSeconds = 0.3f;
    float currentTime = 0.3f;
    float feedback = 0.5f;
    bool modSource = false;
    float modDepth = 0.0f;
    bool modOn = false;
    bool lowpassOn = false;
    juce::LinearSmoothedValue<float> mix { 0.5f };

    juce::Array<float> buffer;
    int writePosition = 0;
    int length = 0;
    float allpassState = 0.0f;

    OnePoleSmoother timeSmoother;
    OnePoleHighpass highpass;
    OnePoleLowpass lowpass;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayLine)
};
