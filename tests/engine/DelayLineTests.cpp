#include "DelayLine.h"
#include "DspHelpers.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

namespace
{
constexpr double pi = 3.141592653589793;

struct Modulation
{
    float env1 = 0.0f, lfo = 0.0f, offset = 0.0f;
};

/** A delay at `rate` (built at 44.1 kHz and re-rated, as a host would), dry feedback path:
    no feedback, full mix (already reached), high-pass at its lowest cutoff, low-pass bypassed. */
std::unique_ptr<DelayLine> makeDelay (double rate)
{
    auto delay = std::make_unique<DelayLine> (44100.0f);
    delay->setMix (1.0f);
    delay->setSampleRate ((float) rate); // ends the mix's ramp
    delay->setFeedback (0.0f);
    return delay;
}

std::vector<float> run (DelayLine& delay, std::vector<float> samples, Modulation m = {})
{
    delay.process (samples.data(), (int) samples.size(), m.env1, m.lfo, m.offset);
    return samples;
}

void runSilence (DelayLine& delay, double seconds, double rate, Modulation m = {})
{
    run (delay, std::vector<float> ((size_t) (seconds * rate)), m);
}

std::vector<float> sine (double frequency, double amplitude, double rate, int length)
{
    std::vector<float> samples ((size_t) length);
    for (int n = 0; n < length; ++n)
        samples[(size_t) n] = (float) (amplitude * std::sin (2.0 * pi * frequency * n / rate));
    return samples;
}

/** Amplitude of the sinusoid at `frequency` in samples [begin, end), by a least-squares fit. */
double amplitudeAt (const std::vector<float>& y, double frequency, double rate, int begin, int end)
{
    double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
    for (int n = begin; n < end; ++n)
    {
        const double s = std::sin (2.0 * pi * frequency * n / rate), c = std::cos (2.0 * pi * frequency * n / rate);
        ss += s * s, sc += s * c, cc += c * c, ys += y[(size_t) n] * s, yc += y[(size_t) n] * c;
    }
    const double det = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
    return std::hypot (a, b);
}

/** Magnitude of a bilinear (prewarped) one-pole filter with cutoff fc at frequency f. */
double onePoleGain (bool highpass, double fc, double f, double rate)
{
    const double g = std::tan (pi * fc / rate);
    const auto zInv = std::polar (1.0, -2.0 * pi * f / rate);
    const auto denominator = (1.0 + g) - (1.0 - g) * zInv;
    return std::abs ((highpass ? 1.0 - zInv : g * (1.0 + zInv)) / denominator);
}

double highpassHz (double x) { return kesmar::noteToFrequency (x * 54.0 + 32.0); }
double lowpassHz (double x) { return kesmar::noteToFrequency (x * 70.0 + 55.0); }

/** Small-signal gain of the feedback saturation. */
const double saturationSlope = kesmar::rationalTanh (1.0e-6) / 1.0e-6;

/** Time constant of the delay-time smoother: its 0.33 s setting scaled by 0.9899 plus 0.1 ms. */
constexpr double smootherSeconds = 0.33 * 0.9899 + 0.0001;

/** A single-precision one-pole smoother stops once a step rounds away, that is once the
    remaining distance is below ulp(t) / 2 times the smoother's length in samples. */
double settledShortfallSamples (double seconds, double rate)
{
    const auto t = (float) seconds;
    const double ulp = std::nextafter (t, 2.0f * t + 1.0f) - t;
    return ulp * smootherSeconds * rate * rate + 2.0;
}

/** Lets the smoothed time settle, then sends an impulse: returns where its echo peaks, in
    samples after the impulse. */
int echoPosition (DelayLine& delay, double rate, Modulation m = {})
{
    runSilence (delay, 4.0, rate, m);
    std::vector<float> input ((size_t) (2.1 * rate));
    input[0] = 1.0f;
    const auto output = run (delay, input, m);

    int peak = 0;
    for (int n = 0; n < (int) output.size(); ++n)
        if (std::abs (output[(size_t) n]) > std::abs (output[(size_t) peak]))
            peak = n;
    return peak;
}

double freeModeSeconds (double x) { return 0.03 + 0.97 * (std::pow (20.0, x) - 1.0) / 19.0; }
} // namespace

TEST (DelayLine, TimeFollowsFreeAndSyncLaws)
{
    struct Case
    {
        bool sync;
        float x;
        double seconds;
    };
    const Case cases[] {
        { false, 0.0f, 0.03 },
        { false, 0.25f, freeModeSeconds (0.25) },
        { false, 0.5f, 0.2073 }, // "about 0.207 s"
        { false, 0.75f, freeModeSeconds (0.75) },
        { false, 1.0f, 1.0 },
        { true, 0.25f, 0.25 },
        { true, 0.5f, 0.5 },
        { true, 1.0f, 1.0 },
    };

    for (double rate : { 44100.0, 96000.0 })
        for (const auto& c : cases)
        {
            auto delay = makeDelay (rate);
            delay->setSync (c.sync ? 1.0f : 0.0f);
            delay->setTime (c.x);

            const double expected = c.seconds * rate;
            const int echo = echoPosition (*delay, rate);
            EXPECT_LE (echo, expected + 1.0) << rate << " sync " << c.sync << " x " << c.x;
            EXPECT_GE (echo, expected - settledShortfallSamples (c.seconds, rate))
                << rate << " sync " << c.sync << " x " << c.x;
        }
}

TEST (DelayLine, SwitchingModeRereadsTheStoredTime)
{
    const double rate = 44100.0;
    auto delay = makeDelay (rate);
    delay->setTime (0.5f);
    delay->setSync (1.0f); // now 0.5 s instead of 0.207 s
    const int echo = echoPosition (*delay, rate);
    EXPECT_NEAR (echo, 0.5 * rate, settledShortfallSamples (0.5, rate));
}

TEST (DelayLine, SyncTimeNearZeroReadsOneSampleBack)
{
    // A read distance under one sample would reach the slot about to be overwritten, which
    // holds the four-second-old sample.
    const double rate = 44100.0;
    auto quiet = makeDelay (rate);
    auto withHistory = makeDelay (rate);
    for (auto* delay : { quiet.get(), withHistory.get() })
    {
        delay->setSync (1.0f);
        delay->setTime (0.0f);
    }

    const int length = (int) (4.0 * rate) + 200;
    std::vector<float> input ((size_t) length), history ((size_t) length);
    history[0] = 1.0f;
    for (int n = length - 100; n < length; ++n)
        input[(size_t) n] = history[(size_t) n] = (float) std::sin (0.3 * n);

    const auto outQuiet = run (*quiet, input);
    const auto outHistory = run (*withHistory, history);

    for (int n = (int) rate; n < length; ++n)
        ASSERT_NEAR (outHistory[(size_t) n], outQuiet[(size_t) n], 1.0e-6) << n;

    // The impulse at sample 0 comes back at sample 1 and only there.
    EXPECT_GT (std::abs (outHistory[1]), 0.5f);
    EXPECT_LT (std::abs (outHistory[0]), 1.0e-6f);
    EXPECT_LT (std::abs (outHistory[2]), 0.01f);
}

TEST (DelayLine, ModulationMovesTheTimeWithinItsRange)
{
    struct Case
    {
        float time;
        float source;
        float depth;
        Modulation m;
        double seconds;
    };
    const Case cases[] {
        { 0.5f, 0.0f, 1.0f, { 1.0f, 0.0f, 0.0f }, 1.5 },                             // ENV1 adds up to 1 s
        { 1.0f, 0.0f, 1.0f, { 1.0f, 0.0f, 0.0f }, 1.9 },                             // but never beyond 1.9 s
        { 0.5f, 0.0f, 0.5f, { 0.6f, 0.0f, 0.0f }, 0.5 + 0.6 * std::pow (0.5, 3.5) }, // depth x^3.5
        { 0.5f, 1.0f, 0.8f, { 0.0f, 0.5f, 0.0f }, 0.5 + 0.5 * std::pow (0.8, 3.5) }, // LFO swings up
        { 0.5f, 1.0f, 1.0f, { 0.0f, -1.0f, 0.0f }, 0.03 },                           // and never below 30 ms
        { 0.5f, 1.0f, 1.0f, { 1.0f, 0.0f, 0.0f }, 0.5 },                             // the LFO source ignores ENV1
        { 0.5f, 0.0f, 1.0f, { 0.5f, 0.0f, 0.25f }, 1.25 },                           // slot offset adds on top
        { 0.5f, 0.0f, 0.0f, { 1.0f, 1.0f, -1.0f }, 0.03 },                           // -1 s offset on 0.5 s
        { 0.5f, 0.0f, 0.0f, { 1.0f, 1.0f, 0.2f }, 0.7 },                             // depth 0: no modulation
        { 0.02f, 0.0f, 0.0f, { 0.0f, 0.0f, 0.0f }, 0.02 },                           // unmodulated: no clamp
        { 0.02f, 0.0f, 0.0f, { 0.0f, 0.0f, 0.001f }, 0.03 },                         // an offset clamps
    };

    const double rate = 44100.0;
    for (const auto& c : cases)
    {
        auto delay = makeDelay (rate);
        delay->setSync (1.0f);
        delay->setTime (c.time);
        delay->setModSource (c.source);
        delay->setModDepth (c.depth);

        const int echo = echoPosition (*delay, rate, c.m);
        EXPECT_NEAR (echo, c.seconds * rate, settledShortfallSamples (c.seconds, rate))
            << c.time << " src " << c.source << " depth " << c.depth << " env " << c.m.env1 << " lfo " << c.m.lfo
            << " offset " << c.m.offset;
    }
}

TEST (DelayLine, FeedbackScalesEachRepeatByXSquaredTimesOnePointOne)
{
    const double rate = 44100.0, frequency = 2205.0, period = 0.25 * rate;
    const int burst = (int) (0.1 * rate);

    for (float x : { 0.0f, 0.3f, 0.7f, 1.0f })
    {
        auto delay = makeDelay (rate);
        delay->setSync (1.0f);
        delay->setTime (0.25f);
        delay->setFeedback (x);
        runSilence (*delay, 4.0, rate);

        auto input = sine (frequency, 0.02, rate, (int) (2.5 * period));
        std::fill (input.begin() + burst, input.end(), 0.0f);
        const auto output = run (*delay, input);

        auto repeat = [&] (int k)
        {
            const int start = (int) (k * period);
            return amplitudeAt (output, frequency, rate, start + 500, start + burst - 500);
        };
        const double expected = x * x * 1.1 * onePoleGain (true, highpassHz (0.0), frequency, rate) * saturationSlope;
        EXPECT_NEAR (repeat (2) / repeat (1), expected, 0.003 * expected + 1.0e-4) << x;
    }
}

TEST (DelayLine, FeedbackFiltersShapeTheRepeatsAtAnyRate)
{
    struct Case
    {
        double rate;
        float highpass;
        float lowpass;
        double frequency;
    };
    const Case cases[] {
        { 44100.0, 0.0f, 1.0f, highpassHz (0.0) }, // 51.9 Hz
        { 44100.0, 0.04f, 1.0f, 58.8 },            // the figure for 0.04
        { 44100.0, 1.0f, 1.0f, highpassHz (1.0) }, // 1174.7 Hz
        { 44100.0, 0.0f, 0.0f, lowpassHz (0.0) },  // 196 Hz
        { 44100.0, 0.0f, 0.5f, lowpassHz (0.5) },  // 1480 Hz
        { 44100.0, 0.0f, 0.5f, 5000.0 },
        { 44100.0, 0.0f, 1.0f, 11000.0 }, // low-pass bypassed only at exactly 1
        { 44100.0, 0.0f, 0.999f, 11000.0 },
        { 96000.0, 0.0f, 1.0f, highpassHz (0.0) }, // cutoffs stay put in Hz after a rate change
        { 96000.0, 0.5f, 1.0f, highpassHz (0.5) },
        { 96000.0, 0.0f, 0.5f, lowpassHz (0.5) },
        { 96000.0, 0.0f, 0.999f, 11000.0 },
    };

    for (const auto& c : cases)
    {
        auto delay = makeDelay (c.rate);
        delay->setSync (1.0f);
        delay->setTime (1.0f);
        delay->setHighpassCutoff (c.highpass);
        delay->setLowpassCutoff (c.lowpass);
        runSilence (*delay, 4.0, c.rate);

        const int second = (int) c.rate;
        auto input = sine (c.frequency, 0.02, c.rate, 2 * second);
        std::fill (input.begin() + second, input.end(), 0.0f);
        const auto output = run (*delay, input);

        const double measured = amplitudeAt (output, c.frequency, c.rate, second + second / 3, 2 * second - 100) / 0.02;
        double expected = onePoleGain (true, highpassHz (c.highpass), c.frequency, c.rate) * saturationSlope;
        if (c.lowpass < 1.0f)
            expected *= onePoleGain (false, lowpassHz (c.lowpass), c.frequency, c.rate);

        // The filters' tangent series falls slightly short near the top of the audio band.
        const double tolerance = c.frequency / c.rate > 0.1 ? 0.02 : 0.004;
        EXPECT_NEAR (measured, expected, tolerance * expected)
            << c.rate << " hp " << c.highpass << " lp " << c.lowpass << " f " << c.frequency;
    }
}

TEST (DelayLine, TimeChangesGlideAtTheSameSpeedAtAnyRate)
{
    struct Case
    {
        double rate;
        float from;
        float to;
        double after;
    };
    const Case cases[] {
        { 44100.0, -1.0f, 0.5f, 0.5 }, // from construction the time glides up from 0 s
        { 96000.0, -1.0f, 0.5f, 0.5 },
        { 48000.0, 0.25f, 0.75f, 0.33 },
        { 96000.0, 0.75f, 0.25f, 0.1 },
    };

    for (const auto& c : cases)
    {
        auto delay = makeDelay (c.rate);
        delay->setSync (1.0f);
        if (c.from >= 0.0f)
        {
            delay->setTime (c.from);
            runSilence (*delay, 4.0, c.rate);
        }
        const double start = c.from >= 0.0f ? delay->getCurrentTime() : 0.0;

        delay->setTime (c.to);
        runSilence (*delay, c.after, c.rate);

        const double expected = c.to + (start - c.to) * std::exp (-c.after / smootherSeconds);
        EXPECT_NEAR (delay->getCurrentTime(), expected, 1.0e-3) << c.rate << " " << c.from << " -> " << c.to;
    }
}

TEST (DelayLine, ClearStartsFromSilenceAndKeepsTheTime)
{
    const double rate = 44100.0;
    auto delay = makeDelay (rate);
    delay->setFeedback (0.8f);
    delay->setLowpassCutoff (0.3f);
    delay->setTime (0.37f); // a fractional read position
    run (*delay, sine (333.0, 0.8, rate, (int) (3.0 * rate)));

    const float time = delay->getCurrentTime();
    delay->clear();
    EXPECT_EQ (delay->getCurrentTime(), time);

    const auto output = run (*delay, std::vector<float> ((size_t) rate));
    for (size_t n = 0; n < output.size(); ++n)
        ASSERT_LT (std::abs (output[n]), 1.0e-6f) << n;
}

TEST (DelayLine, MixMovesInALinearRampOfOneStepPerSample)
{
    // Against a twin held at full mix, each output sample is the tap times the mix: a jump from
    // `from` to `to` moves over floor (0.0004 x rate) samples, one step per processed sample
    // however the blocks are cut (blocks of 0 samples are no step), then holds.
    struct Case
    {
        double rate;
        int steps;
        float from, to;
        std::vector<int> blocks;
    };
    const Case cases[] {
        { 44100.0, 17, 0.0f, 1.0f, { 64 } },
        { 44100.0, 17, 1.0f, 0.0f, { 1 } },
        { 44100.0, 17, 0.2f, 0.9f, { 0, 5, 0, 3, 11 } },
        { 96000.0, 38, 0.0f, 1.0f, { 7, 512 } },
        { 8000.0, 3, 1.0f, 0.25f, { 2 } },
    };

    for (const auto& c : cases)
    {
        auto delay = makeDelay (c.rate);
        auto twin = makeDelay (c.rate);
        delay->setMix (c.from);
        for (auto* d : { delay.get(), twin.get() })
        {
            d->setTime (0.0f); // 30 ms: every tap below comes from the sine
            run (*d, sine (440.0, 0.8, c.rate, (int) (0.5 * c.rate)));
        }
        delay->setMix (c.to);

        const int length = 3 * c.steps + 40;
        const auto input = sine (440.0, 0.8, c.rate, length);
        const auto reference = run (*twin, input);
        std::vector<float> output (input);
        for (int start = 0, b = 0; start < length; ++b)
        {
            const int n = std::min (c.blocks[(size_t) b % c.blocks.size()], length - start);
            delay->process (output.data() + start, n, 0.0f, 0.0f, 0.0f);
            start += n;
        }

        for (int i = 0; i < length; ++i)
        {
            if (std::abs (reference[(size_t) i]) < 1.0e-3f)
                continue;
            const double k = std::min (i + 1, c.steps) / (double) c.steps;
            ASSERT_NEAR (output[(size_t) i] / reference[(size_t) i], c.from + (c.to - c.from) * k, 1.0e-4)
                << c.rate << " Hz, " << c.from << " to " << c.to << ", sample " << i;
        }
    }
}

TEST (DelayLine, FullFeedbackSaturatesInsteadOfRunningAway)
{
    const double rate = 44100.0;
    auto delay = makeDelay (rate);
    delay->setFeedback (1.0f);
    delay->setMix (0.5f);
    delay->setTime (0.3f);
    delay->setModDepth (0.6f);
    delay->setModSource (1.0f);

    juce::Random random (42);
    std::vector<float> input ((size_t) (10.0 * rate));
    for (auto& sample : input)
        sample = 2.0f * random.nextFloat() - 1.0f;

    // The LFO input swings the time, so the read position is fractional and moving.
    std::vector<float> output;
    const int block = 256;
    for (size_t start = 0; start < input.size(); start += block)
    {
        const float lfo = (float) std::sin ((double) start / 4000.0);
        std::vector<float> chunk (input.begin() + (long) start,
                                  input.begin() + (long) std::min (input.size(), start + block));
        const auto out = run (*delay, chunk, { 0.0f, lfo, 0.0f });
        output.insert (output.end(), out.begin(), out.end());
    }

    // Stored samples stay within the saturation's +-1.0022. The all-pass tap keeps their power
    // but may overshoot a peak, hence the loose ceiling.
    double power = 0.0;
    for (size_t n = 0; n < output.size(); ++n)
    {
        ASSERT_TRUE (std::isfinite (output[n])) << n;
        ASSERT_LE (std::abs (output[n]), 0.5f * 4.0f) << n;
        if (n >= output.size() - (size_t) rate)
            power += (double) output[n] * output[n];
    }
    EXPECT_LE (std::sqrt (power / rate), 0.5 * 1.0022 * 1.01);
    EXPECT_GT (std::sqrt (power / rate), 0.5 * 0.5);
}
