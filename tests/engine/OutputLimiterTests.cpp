#include "LimiterCeiling.h"
#include "OutputLimiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace
{
constexpr double pi = 3.141592653589793;
const double threshold = std::pow (10.0, -0.5 / 20.0); // 0.944061

/** The limiter as the engine sets it up: 10 ms attack and look-ahead, 500 ms release, -0.5 dB. */
std::unique_ptr<OutputLimiter> makeEngineLimiter (float constructionRate)
{
    auto limiter = std::make_unique<OutputLimiter> (constructionRate);
    limiter->setAttack (10.0f);
    limiter->setRelease (500.0f);
    limiter->setThreshold (-0.5f);
    return limiter;
}

/** Built at 44.1 kHz, then moved to `rate` as a host's prepare would, and settled on silence. */
std::unique_ptr<OutputLimiter> makeSettledLimiter (double rate)
{
    auto limiter = makeEngineLimiter (44100.0f);
    limiter->setSampleRate ((float) rate);
    std::vector<float> left ((size_t) (2.0 * rate)), right (left.size());
    limiter->process (left.data(), right.data(), (int) left.size());
    return limiter;
}

struct Stereo
{
    std::vector<float> left, right;
};

Stereo makeSignal (int length, const std::function<double (int)>& left, const std::function<double (int)>& right)
{
    Stereo s { std::vector<float> ((size_t) length), std::vector<float> ((size_t) length) };
    for (int n = 0; n < length; ++n)
        s.left[(size_t) n] = (float) left (n), s.right[(size_t) n] = (float) right (n);
    return s;
}

void process (OutputLimiter& limiter, Stereo& s)
{
    limiter.process (s.left.data(), s.right.data(), (int) s.left.size());
}

double maxAbs (const std::vector<float>& v, size_t begin, size_t end)
{
    double m = 0.0;
    for (size_t n = begin; n < end; ++n)
        m = std::max (m, (double) std::abs (v[n]));
    return m;
}
} // namespace

TEST (OutputLimiter, EnvelopeCoefficientLaws)
{
    struct Case
    {
        float ms;
        float rate;
    };
    const Case cases[] { { 10.0f, 44100.0f }, { 500.0f, 44100.0f }, { 1.0f, 96000.0f }, { 500.0f, 192000.0f } };

    for (const auto& c : cases)
    {
        const double samples = c.ms * 0.001 * c.rate;

        // RC law: 1/e of a step remains after one time constant.
        EnvelopeDetector detector (c.ms, c.rate);
        EXPECT_NEAR (detector.getCoefficient(), std::exp (-1.0 / samples), 2.0e-7) << c.ms;

        // Fast law: 1 % of a step remains after one time constant, once it is set or re-rated;
        // a freshly built one still follows the RC law.
        OutputLimiter::FastEnvelope fast (c.ms, 48000.0f);
        EXPECT_NEAR (fast.getCoefficient(), std::exp (-1000.0 / (c.ms * 48000.0)), 2.0e-7) << c.ms;
        fast.setSampleRate (c.rate);
        EXPECT_NEAR (fast.getCoefficient(), std::pow (0.01, 1.0 / samples), 2.0e-7) << c.ms;
        fast.setTimeConstant (2.0f * c.ms);
        EXPECT_NEAR (fast.getCoefficient(), std::pow (0.01, 0.5 / samples), 2.0e-7) << c.ms;
    }
}

TEST (OutputLimiter, ImpulseLeavesExactlyOneLookaheadLater)
{
    struct Case
    {
        double rate;
        int latency;
        double amplitude;
        double expected;
    };
    const Case cases[] {
        { 44100.0, 441, 0.5, 0.5 },    // below the threshold: unit gain
        { 44100.0, 441, 1.0, 0.9446 }, // the attack covers 99 % of the way during the look-ahead
        { 48000.0, 480, 1.0, 0.9446 },   { 96000.0, 960, 1.0, 0.9446 }, // the same in seconds after a change of rate
        { 192000.0, 1920, 1.0, 0.9446 },                                // beyond the 1024 samples of the default memory
        { 192000.0, 1920, 0.25, 0.25 },
    };

    for (const auto& c : cases)
    {
        auto limiter = makeSettledLimiter (c.rate);
        ASSERT_EQ (limiter->getLatencySamples(), c.latency) << c.rate;

        const int start = 37;
        auto s = makeSignal (
            start + 3 * c.latency, [&] (int n) { return n == start ? c.amplitude : 0.0; },
            [&] (int n) { return n == start ? -c.amplitude : 0.0; });
        process (*limiter, s);

        for (int n = 0; n < (int) s.left.size(); ++n)
        {
            const double expected = n == start + c.latency ? c.expected : 0.0;
            ASSERT_NEAR (s.left[(size_t) n], expected, 2.0e-4) << c.rate << " " << c.amplitude << " at " << n;
            ASSERT_NEAR (s.right[(size_t) n], -expected, 2.0e-4) << c.rate << " " << c.amplitude << " at " << n;
        }
    }
}

TEST (OutputLimiter, SteadyLoudSignalsStayAtTheCeiling)
{
    using Wave = std::function<double (double seconds)>;
    struct Case
    {
        const char* name;
        Wave left, right;
        double rightOverLeft; // expected ratio of the right to the left peak, 0 to skip
        double overshoot;     // allowed excess over the ceiling
    };
    const Wave silence = [] (double) { return 0.0; };
    const auto constant = [] (double value) { return Wave ([value] (double) { return value; }); };
    const auto tone = [] (double amplitude, double hz)
    { return Wave ([=] (double t) { return amplitude * std::sin (2.0 * pi * hz * t); }); };
    const Wave square = [] (double t) { return (int) (t * 200.0) % 2 ? 3.0 : -3.0; };

    const Case cases[] {
        { "DC", constant (4.0), constant (4.0), 1.0, 1.0e-5 },
        { "square", square, silence, 0.0, 1.0e-5 },
        // When the hold runs out the held peak restarts from the present level, so the gain of a
        // tone creeps up between its peaks: low tones overshoot by some hundredths of a dB.
        { "sine 441 Hz", tone (4.0, 441.0), silence, 0.0, 5.0e-4 },
        { "sine 60 Hz", tone (10.0, 60.0), silence, 0.0, 5.0e-3 },
        // The louder channel sets the gain of both.
        { "loud right", constant (0.1), constant (-4.0), 40.0, 1.0e-5 },
    };

    for (double rate : { 44100.0, 96000.0 })
        for (const auto& c : cases)
        {
            auto limiter = makeSettledLimiter (rate);
            auto s = makeSignal ((int) rate, [&] (int n) { return c.left (n / rate); },
                                 [&] (int n) { return c.right (n / rate); });
            process (*limiter, s);

            // After the look-ahead and a few attack times.
            const auto from = (size_t) (0.1 * rate);
            const double left = maxAbs (s.left, from, s.left.size()), right = maxAbs (s.right, from, s.right.size());
            EXPECT_LE (std::max (left, right), threshold * (1.0 + c.overshoot)) << c.name << " " << rate;
            EXPECT_GE (std::max (left, right), threshold * 0.99) << c.name << " " << rate;
            if (c.rightOverLeft > 0.0)
            {
                EXPECT_NEAR (right / left, c.rightOverLeft, 1.0e-3 * c.rightOverLeft) << c.name << " " << rate;
            }
        }
}

TEST (OutputLimiter, GainRecoversWithTheReleaseAtAnyRate)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        auto limiter = makeSettledLimiter (rate);
        const int hold = limiter->getLatencySamples();

        // A burst of ten hold periods, so the held peak falls right at its end.
        const int start = 3 * hold, end = start + 10 * hold;
        auto level = [&] (int n) { return n >= start && n < end ? 2.0 : 0.1; };
        auto s = makeSignal (end + (int) (1.2 * rate), level, level);
        process (*limiter, s);

        for (double seconds : { 0.05, 0.25, 0.5, 1.0 })
        {
            const int n = end - 1 + (int) std::lround (seconds * rate);
            const double expected = threshold / (threshold + (2.0 - threshold) * std::pow (0.01, seconds / 0.5));
            EXPECT_NEAR (s.left[(size_t) n] / 0.1, expected, 1.0e-3 * expected) << rate << " after " << seconds;
            EXPECT_EQ (s.left[(size_t) n], s.right[(size_t) n]);
        }
    }
}

TEST (OutputLimiter, ANearPeakTakenLateInTheHoldLeavesWithTheReleasedGain)
{
    // The hold lets go of a peak one look-ahead after taking it, while a sample just below it,
    // taken later, is still in the delay; the envelope then releases towards the quiet that
    // follows for up to one look-ahead before that sample leaves. This is the worst the limiter
    // lets through: above the threshold over 0.99, below it over 0.99 and the release factor.
    const double releaseFactor = std::pow (0.01, 10.0 / 500.0);
    for (double rate : { 44100.0, 96000.0 })
        for (double peak : { 1.5, 4.0 })
        {
            auto limiter = makeSettledLimiter (rate);
            const int hold = limiter->getLatencySamples();
            const int first = 5, late = first + hold - 1;
            auto level = [&] (int n) { return n == first ? peak : (n == late ? 0.999 * peak : 0.0); };
            auto s = makeSignal (late + 2 * hold, level, level);
            process (*limiter, s);

            const double envelope = threshold + 0.99 * (peak - threshold);
            const double released = threshold + (envelope - threshold) * std::pow (0.01, (hold - 1) / (0.5 * rate));
            const double out = s.left[(size_t) (late + hold)];
            EXPECT_NEAR (out, 0.999 * peak * threshold / released, 2.0e-3) << rate << " " << peak;
            EXPECT_GT (out, threshold / 0.99) << rate << " " << peak;
            EXPECT_LT (out, threshold / (0.99 * releaseFactor)) << rate << " " << peak;
        }
}

TEST (OutputLimiter, NothingPassesTheCeilingOfItsRateAndLoudNearPeaksComeClose)
{
    // The worst case: a peak, a sample just below it at the end of the hold, then quiet while
    // that sample is still in the look-ahead memory. Random trains of such peaks besides. At each
    // rate the limiter keeps its own look-ahead in whole samples, and the ceiling follows it.
    for (const double rate : { 8000.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 384000.0 })
    {
        auto limiter = makeSettledLimiter (rate);
        const int hold = limiter->getLatencySamples();
        ASSERT_EQ (hold, limiterLookahead (rate));
        const double ceiling = limiterCeiling (rate, hold);
        SCOPED_TRACE (juce::String (rate) + " Hz, look-ahead " + juce::String (hold) + ", ceiling "
                      + juce::String (ceiling, 6));

        for (const double peak : { 1.0, 4.0, 1.0e3, 1.0e6 })
        {
            limiter->reset();
            const int first = 5, late = first + hold - 1;
            const auto nearPeak = (double) std::nextafter ((float) peak, 0.0f);
            auto level = [&] (int n) { return n == first ? peak : (n == late ? nearPeak : 0.0); };
            auto s = makeSignal (late + 2 * hold, level, level);
            process (*limiter, s);

            const double out = maxAbs (s.left, 0, s.left.size());
            EXPECT_LE (out, ceiling) << peak;
            if (peak >= 1.0e3)
            {
                EXPECT_GT (out, 0.999 * ceiling) << peak;
            }
        }

        juce::Random random ((juce::int64) rate);
        limiter->reset();
        const int length = 200 * hold;
        auto s = makeSignal (
            length,
            [&] (int)
            {
                // A loud peak now and then, at spacings around the hold, with quiet or low noise
                // in between.
                if (random.nextInt (hold / 3 + 1) == 0)
                    return (random.nextBool() ? 1.0 : -1.0) * std::pow (10.0, 3.0 * random.nextDouble());
                return 0.5 * random.nextDouble() - 0.25;
            },
            [&] (int) { return random.nextInt (8) == 0 ? 2.0 * random.nextDouble() - 1.0 : 0.0; });
        process (*limiter, s);
        EXPECT_LE (std::max (maxAbs (s.left, 0, s.left.size()), maxAbs (s.right, 0, s.right.size())), ceiling);
    }
}

TEST (OutputLimiter, StartsBelowUnitGainUntilARateIsGiven)
{
    // Built at rest on 0 dB, then given -0.5 dB: the output starts 0.5 dB down and the release
    // lifts it. A rate change restarts at rest on the threshold.
    struct Case
    {
        bool prepared;
        double firstGainAtMost;
        double firstGainAtLeast;
    };
    const Case cases[] { { false, 0.96, threshold }, { true, 1.0, 1.0 } };

    for (const auto& c : cases)
    {
        auto limiter = makeEngineLimiter (44100.0f);
        if (c.prepared)
            limiter->setSampleRate (44100.0f);

        auto s = makeSignal (
            2 * 44100, [] (int) { return 0.5; }, [] (int) { return 0.5; });
        process (*limiter, s);

        const double first = s.left[441] / 0.5;
        EXPECT_LE (first, c.firstGainAtMost + 1.0e-6) << c.prepared;
        EXPECT_GE (first, c.firstGainAtLeast - 1.0e-6) << c.prepared;
        EXPECT_NEAR (s.left.back(), 0.5, 1.0e-3) << c.prepared;
    }
}

TEST (OutputLimiter, BlockSplitDoesNotChangeTheResult)
{
    // Loud noise keeps the limiter at work; a quiet tone with a loud burst lets it rest below the
    // threshold before and after, where a block only passes through the look-ahead memory.
    struct Case
    {
        const char* name;
        double rate;
        int length;
        std::function<double (juce::Random&, double seconds)> wave;
    };
    const Case cases[] {
        { "loud noise", 48000.0, 20000, [] (juce::Random& r, double) { return 3.0 * r.nextFloat() - 1.5; } },
        { "burst between rests", 48000.0, 4 * 48000,
          [] (juce::Random& r, double t)
          { return (t > 0.5 && t < 0.55 ? 2.0 : 0.3) * std::sin (2.0 * pi * 110.0 * t) + 0.01 * r.nextFloat(); } },
        { "burst between rests", 96000.0, 4 * 96000,
          [] (juce::Random& r, double t)
          { return (t > 1.0 && t < 1.02 ? -1.7 : 0.5) * std::cos (2.0 * pi * 55.0 * t) + 0.01 * r.nextFloat(); } },
    };

    for (const auto& c : cases)
    {
        juce::Random random (7);
        const int length = c.length;
        auto whole = makeSignal (
            length, [&] (int n) { return c.wave (random, n / c.rate); },
            [&] (int n) { return c.wave (random, n / c.rate); });
        auto pieces = whole;

        auto a = makeSettledLimiter (c.rate), b = makeSettledLimiter (c.rate);
        process (*a, whole);

        // Pieces from 1 sample up to longer than the look-ahead memory less the look-ahead.
        for (int start = 0, size = 1; start < length; start += size, size = (size * 7 + 3) % 1500)
        {
            size = std::min (size, length - start);
            b->process (pieces.left.data() + start, pieces.right.data() + start, size);
        }

        EXPECT_EQ (whole.left, pieces.left) << c.name << " " << c.rate;
        EXPECT_EQ (whole.right, pieces.right) << c.name << " " << c.rate;
    }
}
