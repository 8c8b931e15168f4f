#include "SynthEngine.h"

#include "AllocationCounter.h"
#include "EnginePatches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
using kesmar_patches::applyDefaults;
using kesmar_patches::parameters;

/** An engine at the plug-in's defaults and the given rate, with the output ramps ended so that
    pan and gain sit at their targets, and the limiter off unless asked for. */
std::unique_ptr<SynthEngine> settledEngine (float rate, const std::function<void (SynthEngine&)>& setUp = {})
{
    auto engine = std::make_unique<SynthEngine> (44100.0f);
    applyDefaults (*engine);
    engine->setLimiterOn (0.0f);
    if (setUp)
        setUp (*engine);
    engine->setSampleRate (rate); // ends the pan and gain ramps at their targets
    return engine;
}

struct Stereo
{
    std::vector<float> left, right;
};

Stereo render (SynthEngine& engine, int numSamples, int blockSize = 256)
{
    Stereo out { std::vector<float> ((size_t) numSamples), std::vector<float> ((size_t) numSamples) };
    if (numSamples == 0)
        engine.renderBlock (out.left.data(), out.right.data(), 0);

    for (int start = 0; start < numSamples; start += blockSize)
    {
        const int n = std::min (blockSize, numSamples - start);
        engine.renderBlock (out.left.data() + start, out.right.data() + start, n);
    }
    return out;
}

/** Frequency from the rising zero crossings after skip samples, interpolated between samples. */
double zeroCrossingFrequency (const std::vector<float>& x, double rate, int skip)
{
    double first = -1.0, last = -1.0;
    int periods = -1;
    for (size_t i = (size_t) std::max (1, skip); i < x.size(); ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            last = (double) (i - 1) + x[i - 1] / (double) (x[i - 1] - x[i]);
            if (first < 0.0)
                first = last;
            ++periods;
        }
    }
    return periods > 0 ? periods * rate / (last - first) : 0.0;
}

double decibelsToGain (double db) { return std::pow (10.0, db / 20.0); }
} // namespace

TEST (SynthEngine, WorkBuffersFollowLargeBlocksOnly)
{
    SynthEngine engine (44100.0f);
    EXPECT_EQ (engine.getWorkBufferLength(), 4048);

    struct Step
    {
        int block;
        int expectedLength;
    };
    const Step steps[] { { 300, 4048 }, { 1000, 1000 }, { 300, 1000 }, { 512, 1000 }, { 2048, 2048 } };
    for (const auto& step : steps)
    {
        engine.setBlockSize (step.block);
        EXPECT_EQ (engine.getWorkBufferLength(), step.expectedLength) << step.block;
    }
}

TEST (SynthEngine, BlocksBeyondTheReservedMemoryRenderWithoutGrowingIt)
{
    SynthEngine engine (48000.0f);
    const int huge = 10000;
    engine.setBlockSize (huge);
    EXPECT_EQ (engine.getWorkBufferLength(), 4048);

    std::vector<float> left (huge + 1, 7.0f), right (huge + 1, 7.0f);
    engine.renderBlock (left.data(), right.data(), huge);
    for (int i = 0; i < huge; ++i)
        ASSERT_TRUE (std::isfinite (left[(size_t) i]) && left[(size_t) i] != 7.0f) << i;
    EXPECT_EQ (left[(size_t) huge], 7.0f); // nothing written past the block

    engine.prepareBlockCapacity (huge);
    engine.setBlockSize (huge);
    EXPECT_EQ (engine.getWorkBufferLength(), huge);
}

TEST (SynthEngine, ZeroLengthBlockWritesNothing)
{
    SynthEngine engine (44100.0f);
    float left = 3.0f, right = 4.0f;
    engine.renderBlock (&left, &right, 0);
    EXPECT_EQ (left, 3.0f);
    EXPECT_EQ (right, 4.0f);
}

TEST (SynthEngine, Note69AtTheDefaultsSoundsAt440Hz)
{
    struct Case
    {
        const char* label;
        float rate;
        int note;
        std::function<void (SynthEngine&)> setUp;
        double expectedHz;
    };
    const double semitone = std::pow (2.0, 1.0 / 12.0);
    const std::vector<Case> cases {
        { "defaults", 44100.0f, 69, {}, 440.0 },
        { "defaults at 96 kHz", 96000.0f, 69, {}, 440.0 },
        { "defaults at 48 kHz", 48000.0f, 69, {}, 440.0 },
        { "an octave down", 44100.0f, 57, {}, 220.0 },
        { "full bend up over 12 semitones", 44100.0f, 69, [] (SynthEngine& e) { e.setPitchBend (1.0f); }, 880.0 },
        { "bend range 1 semitone", 44100.0f, 69,
          [] (SynthEngine& e)
          {
              e.setBendRange (0.0f);
              e.setPitchBend (-1.0f);
          },
          440.0 / semitone },
        { "transpose +12", 48000.0f, 69, [] (SynthEngine& e) { e.setTranspose (3.0f); }, 880.0 },
        { "transpose -24", 44100.0f, 81, [] (SynthEngine& e) { e.setTranspose (0.0f); }, 220.0 },
        { "a transpose value between steps: +24", 44100.0f, 45, [] (SynthEngine& e) { e.setTranspose (3.5f); }, 440.0 },
        { "velocity slot on VCO1: 12 semitones per unit", 44100.0f, 69,
          [] (SynthEngine& e)
          {
              e.setMidiModSource1 (1.0f);
              e.setMidiModTarget1 (1.0f);
              e.setMidiModDepth1 (1.0f);
          },
          440.0 * std::pow (2.0, 0.5) },
    };

    for (const auto& c : cases)
    {
        auto engine = settledEngine (c.rate, c.setUp);
        engine->noteOn ((juce::uint8) c.note, 0.5f);
        const auto out = render (*engine, (int) c.rate);
        const double hz = zeroCrossingFrequency (out.left, c.rate, (int) (0.1f * c.rate));
        EXPECT_NEAR (hz, c.expectedHz, c.expectedHz * 5.0e-4) << c.label;
    }
}

TEST (SynthEngine, AmplifierFollowsTheFirstEnvelope)
{
    // Against a twin whose sustain is 1 (ENV1 stays at 1 after the attack, everything else equal),
    // the output ratio is ENV1 itself. Decay and release of parameter 0.5 last
    // 0.005 + 0.5^5.77 x 19.995 s; both aim 0.0001 beyond their end, so from level a towards b
    // the level after n samples of a D-sample segment is
    // (b - 0.0001) + (a - b + 0.0001) x (0.0001 / 1.0001)^(n / D).
    for (const float rate : { 44100.0f, 96000.0f })
    {
        auto engine = settledEngine (rate);
        auto twin = settledEngine (rate, [] (SynthEngine& e) { e.setEnv1Sustain (1.0f); });

        const double r = 0.0001;
        const double sustain = 0.9f;
        const double segment = (0.005 + std::pow (0.5, 5.77) * (20.0 - 0.005)) * rate;
        const auto level = [&] (double from, double to, double n)
        { return (to - r) + (from - to + r) * std::pow (r / (1.0 + r), n / segment); };

        const int silence = 1000, held = (int) rate, releaseLength = (int) (0.6 * rate);
        // Nothing sounds before the note.
        for (auto* e : { engine.get(), twin.get() })
        {
            const auto before = render (*e, silence);
            EXPECT_TRUE (std::all_of (before.left.begin(), before.left.end(), [] (float x) { return x == 0.0f; }));
            e->noteOn (69, 1.0f);
        }

        const auto attackAndDecay = render (*engine, held);
        const auto reference = render (*twin, held + releaseLength);
        engine->noteOff (69);
        const auto released = render (*engine, releaseLength);

        // The attack of 5 ms (parameter 0) reaches full level; the decay starts there.
        const int attackEnd = (int) std::ceil (0.005 * rate);
        const int decayStart = attackEnd + 1;

        for (int n = decayStart + 100; n < held; n += 97)
        {
            const float ref = reference.left[(size_t) n];
            if (std::abs (ref) < 0.05f)
                continue;
            const double expected = std::max (sustain, level (1.0, sustain, n - decayStart));
            ASSERT_NEAR (attackAndDecay.left[(size_t) n] / ref, expected, 2.0e-3) << rate << " decay sample " << n;
        }

        // Released from the sustain level: reaches 0 after D x ln (0.9001 / 0.0001) / ln (1.0001 / 0.0001).
        const double silentAfter = segment * std::log ((sustain + r) / r) / std::log ((1.0 + r) / r);
        for (int n = 0; n < releaseLength; n += 53)
        {
            const float out = released.left[(size_t) n];
            if (n > silentAfter + 2)
            {
                ASSERT_EQ (out, 0.0f) << rate << " release sample " << n;
                continue;
            }
            const float ref = reference.left[(size_t) (held + n)];
            if (std::abs (ref) < 0.05f)
                continue;
            ASSERT_NEAR (out / ref, std::max (0.0, level (sustain, 0.0, n + 1)), 2.0e-3)
                << rate << " release sample " << n;
        }
        EXPECT_NE (released.left[(size_t) (silentAfter * 0.95)], 0.0f);
    }
}

TEST (SynthEngine, OutputFadesInOverTheFirst17SamplesAt44k1)
{
    // pan ramps 0 -> 0.5 and gain 0 -> g in floor (0.0004 x 44100) = 17 steps, one per sample,
    // however the samples are cut into blocks; a block of 0 samples is no step. Against a twin
    // whose ramps ended (rate set before the first block), sample j (from 1) gives
    // left / left' = 2 (1 - k/2) k and right / right' = k^2, with k = min (j, 17) / 17.
    for (const int blockSize : { 64, 5, 1 })
    {
        for (const int emptyBlocksFirst : { 0, 1 })
        {
            SynthEngine engine (44100.0f), twin (44100.0f);
            for (auto* e : { &engine, &twin })
            {
                applyDefaults (*e);
                e->setLimiterOn (0.0f);
            }
            twin.setSampleRate (44100.0f);
            for (auto* e : { &engine, &twin })
                e->noteOn (69, 1.0f);

            for (int i = 0; i < emptyBlocksFirst; ++i)
                render (engine, 0);

            constexpr int length = 64;
            const auto out = render (engine, length, blockSize);
            const auto ref = render (twin, length, blockSize);
            for (int i = 0; i < length; ++i)
            {
                if (std::abs (ref.left[(size_t) i]) < 1.0e-3f)
                    continue;
                const double k = std::min (17, i + 1) / 17.0;
                ASSERT_NEAR (out.left[(size_t) i] / ref.left[(size_t) i], 2.0 * (1.0 - 0.5 * k) * k, 1.0e-4)
                    << "sample " << i << ", blocks of " << blockSize << ", empty blocks " << emptyBlocksFirst;
                ASSERT_NEAR (out.right[(size_t) i] / ref.right[(size_t) i], k * k, 1.0e-4)
                    << "sample " << i << ", blocks of " << blockSize << ", empty blocks " << emptyBlocksFirst;
            }
        }
    }
}

TEST (SynthEngine, DriveSmootherStepsOncePerSample)
{
    // Drive 1 aims at 31 from 1 in floor (0.0005 x 44100) = 22 steps, one per rendered sample.
    SynthEngine engine (44100.0f);
    engine.setDrive (1.0f);
    int rendered = 0;
    for (const int block : { 0, 5, 0, 16, 1, 64 })
    {
        render (engine, block, std::max (block, 1));
        rendered += block;
        EXPECT_NEAR (engine.getVoice().getDriveStage().getCurrentDrive(),
                     1.0f + 30.0f * std::min (rendered, 22) / 22.0f, 1.0e-4f)
            << rendered << " samples";
    }
}

TEST (SynthEngine, MasterVolumeRunsFromMinus40dBTo0dBOnASquareRoot)
{
    struct Case
    {
        float value;
        double decibels;
    };
    const Case cases[] { { 0.0f, -40.0 }, { 0.0625f, -30.0 }, { 0.25f, -20.0 }, { 0.5625f, -10.0 }, { 1.0f, 0.0 } };

    auto reference = settledEngine (44100.0f, [] (SynthEngine& e) { e.setMasterVolume (1.0f); });
    reference->noteOn (69, 1.0f);
    const auto ref = render (*reference, 4096);

    for (const auto& c : cases)
    {
        auto engine = settledEngine (44100.0f, [&] (SynthEngine& e) { e.setMasterVolume (c.value); });
        engine->noteOn (69, 1.0f);
        const auto out = render (*engine, 4096);
        for (size_t i = 0; i < out.left.size(); i += 7)
            if (std::abs (ref.left[i]) > 1.0e-3f)
            {
                ASSERT_NEAR (out.left[i] / ref.left[i], decibelsToGain (c.decibels), 1.0e-5)
                    << c.value << " sample " << i;
            }
    }
}

TEST (SynthEngine, OutputPanIsLinearAndTakesTheSlotModulation)
{
    struct Case
    {
        float pan;
        float slotDepth; // velocity slot aimed at the pan; 0.5 is no modulation
        double expectedPosition;
    };
    // Velocity 0.5: a depth of 1 adds 0.5, a depth of 0 subtracts 0.5.
    const Case cases[] { { 0.0f, 0.5f, 0.0 }, { 0.25f, 0.5f, 0.25 }, { 1.0f, 0.5f, 1.0 },
                         { 0.9f, 1.0f, 1.0 }, { 0.25f, 1.0f, 0.75 }, { 0.2f, 0.0f, 0.0 } };

    // At pan 0.5 each side carries half of the voice.
    auto reference = settledEngine (44100.0f);
    reference->noteOn (69, 0.5f);
    const auto ref = render (*reference, 4096);

    for (const auto& c : cases)
    {
        auto engine = settledEngine (44100.0f,
                                     [&] (SynthEngine& e)
                                     {
                                         e.setPan (c.pan);
                                         e.setMidiModSource1 (1.0f);
                                         e.setMidiModTarget1 (5.0f);
                                         e.setMidiModDepth1 (c.slotDepth);
                                     });
        engine->noteOn (69, 0.5f);
        const auto out = render (*engine, 4096);
        for (size_t i = 0; i < out.left.size(); i += 5)
        {
            if (std::abs (ref.left[i]) < 1.0e-3f)
                continue;
            ASSERT_NEAR (out.left[i] / ref.left[i], 2.0 * (1.0 - c.expectedPosition), 1.0e-5)
                << c.pan << " sample " << i;
            ASSERT_NEAR (out.right[i] / ref.right[i], 2.0 * c.expectedPosition, 1.0e-5) << c.pan << " sample " << i;
        }
    }
}

TEST (SynthEngine, DelayReturnTakesTheEqualPowerDelayPan)
{
    // With the output pan at one end, the other channel carries only the delay return:
    // left x sqrt (1 - x) and right x sqrt (x), against a twin whose delay pan puts it all there.
    struct Case
    {
        float delayPan;
        double leftGain, rightGain;
    };
    const Case cases[] { { 0.0f, 1.0, 0.0 },
                         { 0.25f, std::sqrt (0.75), 0.5 },
                         { 0.5f, std::sqrt (0.5), std::sqrt (0.5) },
                         { 1.0f, 0.0, 1.0 } };

    const auto run = [] (float pan, float delayPan)
    {
        auto engine = settledEngine (44100.0f,
                                     [&] (SynthEngine& e)
                                     {
                                         e.setDelayOn (1.0f);
                                         e.setPan (pan);
                                         e.setDelayPan (delayPan);
                                     });
        engine->noteOn (69, 1.0f);
        return render (*engine, 22050);
    };

    const auto leftReference = run (1.0f, 0.0f).left;
    const auto rightReference = run (0.0f, 1.0f).right;
    ASSERT_GT (*std::max_element (leftReference.begin(), leftReference.end()), 0.05f);

    for (const auto& c : cases)
    {
        const auto left = run (1.0f, c.delayPan).left;
        const auto right = run (0.0f, c.delayPan).right;
        for (size_t i = 0; i < left.size(); i += 3)
        {
            if (std::abs (leftReference[i]) > 1.0e-3f)
            {
                ASSERT_NEAR (left[i] / leftReference[i], c.leftGain, 1.0e-5) << c.delayPan << " sample " << i;
            }
            if (std::abs (rightReference[i]) > 1.0e-3f)
            {
                ASSERT_NEAR (right[i] / rightReference[i], c.rightGain, 1.0e-5) << c.delayPan << " sample " << i;
            }
        }
    }
}

TEST (SynthEngine, DelayOffLeavesNoReturn)
{
    // Output pan hard right: the left channel is the delay return alone.
    auto engine = settledEngine (44100.0f,
                                 [] (SynthEngine& e)
                                 {
                                     e.setPan (1.0f);
                                     e.setDelayPan (0.0f);
                                 });
    engine->noteOn (69, 1.0f);
    const auto out = render (*engine, 8192);
    EXPECT_TRUE (std::all_of (out.left.begin(), out.left.end(), [] (float x) { return x == 0.0f; }));
    EXPECT_GT (*std::max_element (out.right.begin(), out.right.end()), 0.1f);
}

TEST (SynthEngine, DelayMixAndDriveJumpsStepNoMoreThanFiveTimesTheHeldNote)
{
    // A filtered saw held; one setting jumps at a block start. Around the jump no sample may
    // step by more than five times the largest step of the held note's own steady sound, at
    // the setting before or after (whichever is rougher), whatever the block size.
    using kesmar_patches::set;
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, float>> before, after;
    };
    const Case cases[] {
        { "mix 0 to 1", { { "delay_onoff", 1.0f }, { "delay_mix", 0.0f } }, { { "delay_mix", 1.0f } } },
        { "mix 1 to 0", { { "delay_onoff", 1.0f }, { "delay_mix", 1.0f } }, { { "delay_mix", 0.0f } } },
        { "feedback 1, mix 0 to 1",
          { { "delay_onoff", 1.0f }, { "delay_fb", 1.0f }, { "delay_mix", 0.0f } },
          { { "delay_mix", 1.0f } } },
        { "drive 1 to 0", { { "out_drive", 1.0f } }, { { "out_drive", 0.0f } } },
        { "drive 0.3 to 0", { { "out_drive", 0.3f } }, { { "out_drive", 0.0f } } },
    };
    struct Run
    {
        float rate;
        int blockSize;
    };
    const Run runs[] { { 44100.0f, 1 }, { 44100.0f, 64 }, { 44100.0f, 512 }, { 44100.0f, 4096 }, { 96000.0f, 256 } };

    const auto largestStep = [] (const Stereo& out, size_t from, size_t to)
    {
        float largest = 0.0f;
        for (size_t i = std::max (from, (size_t) 1); i < to; ++i)
            largest = std::max (
                { largest, std::abs (out.left[i] - out.left[i - 1]), std::abs (out.right[i] - out.right[i - 1]) });
        return largest;
    };

    for (const auto& c : cases)
    {
        for (const auto& r : runs)
        {
            auto engine = settledEngine (r.rate,
                                         [&] (SynthEngine& e)
                                         {
                                             set (e, "vcf_cf", 0.3f);
                                             for (const auto& [id, value] : c.before)
                                                 set (e, id, value);
                                         });
            engine->noteOn (48, 1.0f);
            render (*engine, (int) r.rate, r.blockSize); // to the sustain, the delay filled

            const auto window = (size_t) (0.25f * r.rate);
            Stereo out = render (*engine, (int) window, r.blockSize);
            for (const auto& [id, value] : c.after)
                set (*engine, id, value);
            const auto later = render (*engine, (int) (3 * window), r.blockSize);
            out.left.insert (out.left.end(), later.left.begin(), later.left.end());
            out.right.insert (out.right.end(), later.right.begin(), later.right.end());

            // The ramps last under a millisecond; the note settles again well within a window.
            const float own = std::max (largestStep (out, 0, window), largestStep (out, 2 * window, 4 * window));
            const float atJump = largestStep (out, window - 1, 2 * window);
            ASSERT_GT (own, 1.0e-4f) << c.name;
            EXPECT_LE (atJump, 5.0f * own) << c.name << " at " << r.rate << " Hz, blocks of " << r.blockSize
                                           << ": the held note's own largest step is " << own;
        }
    }
}

TEST (SynthEngine, SampleRateChangesReachTheDelayLine)
{
    // The delay time glides up from 0 s through its smoother once the delay runs; after the same
    // time in seconds it must stand at the same place at every rate.
    std::vector<float> times;
    for (const float rate : { 44100.0f, 96000.0f, 22050.0f })
    {
        auto engine = settledEngine (rate,
                                     [] (SynthEngine& e)
                                     {
                                         e.setDelayOn (1.0f);
                                         e.setDelayTime (0.5f);
                                     });
        render (*engine, (int) (0.25f * rate));
        times.push_back (engine->getVoice().getDelayLine().getCurrentTime());
    }
    EXPECT_GT (times[0], 0.05f);
    EXPECT_NEAR (times[1], times[0], 1.0e-3f);
    EXPECT_NEAR (times[2], times[0], 1.0e-3f);
}

TEST (SynthEngine, LimiterLooksAheadByTenMillisecondsAtAnyRate)
{
    struct Case
    {
        float rate;
        int latency;
    };
    for (const auto& c : { Case { 44100.0f, 441 }, Case { 48000.0f, 480 }, Case { 96000.0f, 960 } })
    {
        auto limited = settledEngine (c.rate, [] (SynthEngine& e) { e.setLimiterOn (1.0f); });
        auto plain = settledEngine (c.rate);
        EXPECT_EQ (limited->getLatencySamples(), c.latency) << c.rate;
        EXPECT_EQ (plain->getLatencySamples(), 0) << c.rate;

        // Below the threshold the limiter only delays: by exactly the latency it reports.
        for (auto* e : { limited.get(), plain.get() })
            e->noteOn (69, 1.0f);
        const auto delayed = render (*limited, 8192);
        const auto direct = render (*plain, 8192);
        for (int i = 0; i < c.latency; ++i)
            ASSERT_EQ (delayed.left[(size_t) i], 0.0f) << c.rate << " sample " << i;
        for (int i = c.latency; i < 8192; ++i)
            ASSERT_EQ (delayed.left[(size_t) i], direct.left[(size_t) (i - c.latency)]) << c.rate << " sample " << i;
    }

    SynthEngine engine (44100.0f);
    EXPECT_EQ (engine.getLatencySamples(), 441);
    engine.setLimiterOn (0.0f);
    EXPECT_EQ (engine.getLatencySamples(), 0);
}

TEST (SynthEngine, EverySetterAtItsExtremesGivesFiniteLimitedOutput)
{
    // The limiter covers 99 % of a rise within its look-ahead, so an input peak P leaves it at
    // no more than P t / (t + 0.99 (P - t)) < t / 0.99 with t its -0.5 dB threshold; the master
    // gain is at most 1.
    const float ceiling = (float) (decibelsToGain (-0.5) / 0.99);
    const auto& table = parameters();

    // Configurations: all low, all high, each parameter alone at either end, and seeded mixtures.
    std::vector<std::vector<float>> configurations;
    const auto fromDefaults = [&]
    {
        std::vector<float> values;
        for (const auto& p : table)
            values.push_back (p.defaultValue);
        return values;
    };
    for (const bool high : { false, true })
    {
        auto values = fromDefaults();
        for (size_t i = 0; i < table.size(); ++i)
            values[i] = high ? table[i].high : table[i].low;
        configurations.push_back (values);
    }
    for (size_t i = 0; i < table.size(); ++i)
    {
        for (const bool high : { false, true })
        {
            auto values = fromDefaults();
            values[i] = high ? table[i].high : table[i].low;
            configurations.push_back (values);
        }
    }
    const auto set = [&] (std::vector<float>& values, const char* id, float value)
    {
        for (size_t i = 0; i < table.size(); ++i)
            if (juce::String (table[i].id) == id)
                values[i] = value;
    };
    // Seeded mixtures at full volume with the limiter on, and the loudest plain setting: all
    // sources up, full resonance, the delay at full feedback and mix on the same side as the voice.
    juce::Random random (20260101);
    for (int n = 0; n < 30; ++n)
    {
        auto values = fromDefaults();
        for (size_t i = 0; i < table.size(); ++i)
            values[i] = random.nextBool() ? table[i].high : table[i].low;
        set (values, "out_vol", 1.0f);
        set (values, "out_limiter", 1.0f);
        configurations.push_back (values);
    }
    auto loud = fromDefaults();
    for (const auto* id : { "vcf_vco1", "vcf_vco2", "vcf_sub", "vcf_reso", "delay_onoff", "delay_mix", "delay_fb",
                            "delay_pan", "out_pan", "out_vol" })
        set (loud, id, 1.0f);
    configurations.push_back (loud);

    for (const float rate : { 44100.0f, 96000.0f })
    {
        for (size_t c = 0; c < configurations.size(); ++c)
        {
            const auto& values = configurations[c];
            SynthEngine engine (44100.0f);
            applyDefaults (engine);
            engine.setSampleRate (rate);
            for (size_t i = 0; i < table.size(); ++i)
                (engine.*table[i].setter) (values[i]);

            // Every controller input at its ends too, notes at the ends of the range.
            engine.setCcValues (127, 127, 127);
            engine.setAftertouch (127);
            engine.setPitchBend (1.0f);
            engine.noteOn (127, 1.0f);
            std::vector<float> left (256), right (256);
            const int blocks = (int) (0.4f * rate) / 256;
            for (int b = 0; b < blocks; ++b)
            {
                if (b == blocks / 4)
                {
                    engine.setPitchBend (-1.0f);
                    engine.noteOn (0, 0.0f);
                }
                if (b == blocks / 2)
                {
                    engine.noteOff (0);
                    engine.noteOff (127);
                }
                engine.renderBlock (left.data(), right.data(), 256);
                for (size_t i = 0; i < left.size(); ++i)
                {
                    ASSERT_TRUE (std::isfinite (left[i]) && std::isfinite (right[i]))
                        << "configuration " << c << " at " << rate << " block " << b;
                    if (engine.isLimiterOn())
                    {
                        ASSERT_LE (std::max (std::abs (left[i]), std::abs (right[i])), ceiling)
                            << "configuration " << c << " at " << rate << " block " << b;
                    }
                }
            }
        }
    }
}

TEST (SynthEngine, NothingAllocatesAfterPreparation)
{
    ASSERT_TRUE (AllocationCounter::seesHeapCalls());

    // Four rounds of automation through every parameter, with notes, legato notes, bends,
    // controllers and tempo changes, at block sizes up to the prepared largest; then one block
    // beyond it, which is rendered in pieces.
    constexpr int largestBlock = 4096;
    const int sizes[] { 1, 32, 64, 100, 511, 512, 513, 1024, 2048, largestBlock, 0 };
    const int numBlocks = 4 * (int) parameters().size() * (int) std::size (sizes);
    std::vector<float> left (3 * largestBlock), right (3 * largestBlock);

    for (const float rate : { 44100.0f, 96000.0f })
    {
        auto engine = kesmar_patches::makeEngine (kesmar_patches::Performance::automation, rate, largestBlock);

        AllocationCounter counter;
        for (int block = 0; block < numBlocks; ++block)
        {
            const int size = sizes[(size_t) block % std::size (sizes)];
            engine->setBlockSize (size);
            kesmar_patches::beforeBlock (*engine, kesmar_patches::Performance::automation, block);
            engine->renderBlock (left.data(), right.data(), size);
        }
        engine->setBlockSize ((int) left.size());
        engine->renderBlock (left.data(), right.data(), (int) left.size());
        EXPECT_GE (engine->getLatencySamples(), 0);
        EXPECT_EQ (counter.count(), 0) << rate;
    }
}

TEST (SynthEngine, PortamentoGlidesOnALagOfAHundredthOfItsTime)
{
    // Time parameter 0.5 is 10.61 s, a lag of steps = 0.1061 x rate samples. The glide starts at
    // note 0, so after n samples it plays note 69 (1 - (1 - 1/steps)^n); the cycles in a window
    // are the sum of f(note_n) / rate over it.
    for (const float rate : { 44100.0f, 96000.0f })
    {
        auto engine = settledEngine (rate,
                                     [] (SynthEngine& e)
                                     {
                                         e.setPortamentoOn (1.0f);
                                         e.setPortamentoTime (0.5f);
                                     });
        engine->noteOn (69, 1.0f);
        const auto out = render (*engine, (int) (0.5f * rate));

        const double steps = (0.01 + std::pow (0.5, 2.5) * (60.0 - 0.01)) * 0.01 * rate;
        const int from = (int) (0.15f * rate), to = (int) (0.45f * rate);
        double cycles = 0.0;
        int crossings = 0;
        for (int n = from; n < to; ++n)
        {
            const double note = 69.0 * (1.0 - std::pow (1.0 - 1.0 / steps, n + 1));
            cycles += 440.0 * std::pow (2.0, (note - 69.0) / 12.0) / rate;
            if (out.left[(size_t) n - 1] < 0.0f && out.left[(size_t) n] >= 0.0f)
                ++crossings;
        }
        EXPECT_NEAR (crossings, cycles, 1.5) << rate;
    }
}

TEST (SynthEngine, BlockRenderedInRangesEqualsTheWholeBlock)
{
    // The voice, the LFO hold, the smoothers, the delay and the limiter run on from one range
    // to the next, and the once-per-block steps come once per block: with nothing between the
    // ranges, every block comes out to the bit as rendered whole. A block beyond the reserved
    // memory, repeated and backward range ends are among the cases.
    using kesmar_patches::Performance;
    struct Blocks
    {
        int size;
        std::vector<int> rangeEnds;
    };
    const Blocks blocks[] { { 512, { 1, 37, 64, 300, 300, 200, 511 } },
                            { 4096, { 100, 2047, 4095 } },
                            { 9000, { 1, 4000, 4096, 4097, 8192, 8999 } },
                            { 0, { 0 } },
                            { 7, { 3 } } };
    constexpr int reserved = 4096;

    for (const auto performance : { Performance::defaultHeld, Performance::everythingOn, Performance::automation })
    {
        auto whole = kesmar_patches::makeEngine (performance, 44100.0f, reserved);
        auto ranges = kesmar_patches::makeEngine (performance, 44100.0f, reserved);
        std::vector<float> wholeLeft (9000), wholeRight (9000), left (9000), right (9000);

        for (int block = 0; block < 60; ++block)
        {
            const auto& b = blocks[(size_t) block % std::size (blocks)];
            SCOPED_TRACE (testing::Message()
                          << kesmar_patches::nameOf (performance) << ", block " << block << " of " << b.size);

            for (auto* engine : { whole.get(), ranges.get() })
            {
                engine->setBlockSize (b.size);
                kesmar_patches::beforeBlock (*engine, performance, block);
            }
            whole->renderBlock (wholeLeft.data(), wholeRight.data(), b.size);

            ranges->startBlock (left.data(), right.data(), b.size);
            for (const int end : b.rangeEnds)
                ranges->renderUpTo (end);
            ranges->renderUpTo (b.size);

            ASSERT_TRUE (std::equal (left.begin(), left.begin() + b.size, wholeLeft.begin()));
            ASSERT_TRUE (std::equal (right.begin(), right.begin() + b.size, wholeRight.begin()));
        }
    }
}

TEST (SynthEngine, PhraseSoundsTheSameAtAnyBlockSize)
{
    // A fresh engine (its pan and gain fading in from 0) plays notes at arbitrary samples while
    // volume, pan and drive move on block starts common to every pattern below (multiples of
    // 4096), the way the plug-in applies host automation. Every stage steps once per sample, so
    // no cut changes any arithmetic: the renders must agree to the bit. Blocks of 4096 exceed
    // the work buffers (4048) and render in two parts; events inside a block split it.
    struct Event
    {
        int sample;
        std::function<void (SynthEngine&)> apply;
        bool isParameter;
    };
    const auto parameterAt = [] (int sample, const char* id, float value) {
        return Event { sample, [=] (SynthEngine& e) { kesmar_patches::set (e, id, value); }, true };
    };
    const auto midiAt = [] (int sample, std::function<void (SynthEngine&)> apply) {
        return Event { sample, std::move (apply), false };
    };

    const std::vector<Event> phrase {
        parameterAt (0, "delay_onoff", 1.0f),
        parameterAt (0, "delay_pan", 0.3f),
        midiAt (100, [] (SynthEngine& e) { e.noteOn (60, 0.9f); }),
        midiAt (5001, [] (SynthEngine& e) { e.noteOn (67, 0.7f); }), // legato
        midiAt (7003, [] (SynthEngine& e) { e.noteOff (60); }),
        parameterAt (8192, "out_vol", 0.5f),
        parameterAt (8192, "out_pan", 0.15f),
        parameterAt (8192, "out_drive", 1.0f),
        midiAt (12345, [] (SynthEngine& e) { e.setPitchBend (0.4f); }),
        midiAt (15000, [] (SynthEngine& e) { e.noteOff (67); }),
        parameterAt (16384, "out_vol", 0.91f),
        parameterAt (16384, "out_pan", 0.85f),
        parameterAt (16384, "out_drive", 0.3f),
        midiAt (17001, [] (SynthEngine& e) { e.noteOn (55, 1.0f); }),
        parameterAt (24576, "out_drive", 0.0f),
        parameterAt (28672, "out_pan", 0.5f),
        midiAt (30000, [] (SynthEngine& e) { e.noteOff (55); }),
    };
    constexpr int length = 9 * 4096;

    // As the plug-in renders: parameters before the block, the events at its first sample
    // before it starts, every later event at its own sample.
    const auto renderPhrase = [&] (const std::vector<int>& sizes)
    {
        SynthEngine engine (44100.0f);
        applyDefaults (engine);
        Stereo out { std::vector<float> (length), std::vector<float> (length) };
        size_t next = 0;
        int lastSize = -1;
        for (int start = 0, b = 0; start < length; ++b)
        {
            const int n = std::min (sizes[(size_t) b % sizes.size()], length - start);
            if (n != lastSize)
                engine.setBlockSize (n);
            lastSize = n;

            for (; next < phrase.size() && phrase[next].sample <= start; ++next)
            {
                EXPECT_TRUE (! phrase[next].isParameter || phrase[next].sample == start) << "at " << start;
                phrase[next].apply (engine);
            }
            engine.startBlock (out.left.data() + start, out.right.data() + start, n);
            for (; next < phrase.size() && phrase[next].sample < start + n; ++next)
            {
                engine.renderUpTo (phrase[next].sample - start);
                phrase[next].apply (engine);
            }
            engine.renderUpTo (n);
            start += n;
        }
        return out;
    };

    const auto reference = renderPhrase ({ 1 });
    ASSERT_GT (*std::max_element (reference.left.begin(), reference.left.end()), 0.1f);

    const std::vector<std::vector<int>> patterns { { 32 }, { 512 }, { 4096 }, { 1, 31, 480, 512, 1024, 2048 } };
    for (const auto& sizes : patterns)
    {
        const auto out = renderPhrase (sizes);
        for (int i = 0; i < length; ++i)
        {
            ASSERT_EQ (out.left[(size_t) i], reference.left[(size_t) i])
                << "blocks of " << sizes.front() << (sizes.size() > 1 ? " and more" : "") << ", sample " << i;
            ASSERT_EQ (out.right[(size_t) i], reference.right[(size_t) i])
                << "blocks of " << sizes.front() << (sizes.size() > 1 ? " and more" : "") << ", sample " << i;
        }
    }
}

TEST (SynthEngine, HeldNoteBlocksEqualTheirSamplesRenderedOneByOne)
{
    // While a note is held with its envelopes at rest, a block repeats its samples' preparation
    // and leaves out what does not change. Rendered one sample per range, every sample is
    // prepared afresh: the two must agree to the bit, also where the held LFO value moves a
    // pitch, a pulse width or the cutoff, while the cutoff glides to a new setting, and with a
    // settled portamento.
    struct Setting
    {
        const char* id;
        float plainValue;
    };
    struct Case
    {
        const char* name;
        std::vector<Setting> patch;
    };
    const std::vector<Setting> quickEnvelopes { { "env1_dec", 0.0f }, { "env2_dec", 0.0f } };
    const Case cases[] {
        { "LFO to VCO1 pitch", { { "vco1_modDep", 0.2f }, { "vco1_modSource", 1.0f }, { "lfo_rate", 0.8f } } },
        { "LFO to VCO2 pulse width", { { "vco2_modDep", 0.9f }, { "vco2_modSource", 1.0f }, { "vcf_vco2", 0.9f } } },
        { "LFO to the cutoff", { { "vcf_mod", 0.9f }, { "vcf_modSource", 1.0f }, { "vcf_cf", 0.5f } } },
        { "cutoff moved while held", { { "vcf_reso", 0.7f } } },
        { "portamento", { { "porta_onoff", 1.0f }, { "porta_time", 0.1f }, { "vcf_sub", 0.2f } } },
    };
    constexpr int blockSize = 512;

    for (const auto& c : cases)
    {
        auto whole = kesmar_patches::makeEngine (kesmar_patches::Performance::defaultHeld, 44100.0f, blockSize);
        auto samples = kesmar_patches::makeEngine (kesmar_patches::Performance::defaultHeld, 44100.0f, blockSize);
        std::vector<float> wholeLeft (blockSize), wholeRight (blockSize), left (blockSize), right (blockSize);

        for (int block = 0; block < 100; ++block)
        {
            for (auto* engine : { whole.get(), samples.get() })
            {
                if (block == 0)
                {
                    for (const auto& settings : { quickEnvelopes, c.patch })
                        for (const auto& s : settings)
                            kesmar_patches::set (*engine, s.id, s.plainValue);
                    engine->noteOn (48, 0.7f);
                }
                if (block == 40)
                    kesmar_patches::set (*engine, "vcf_cf", 0.25f);
            }

            whole->renderBlock (wholeLeft.data(), wholeRight.data(), blockSize);
            samples->startBlock (left.data(), right.data(), blockSize);
            for (int end = 1; end <= blockSize; ++end)
                samples->renderUpTo (end);

            ASSERT_TRUE (std::equal (left.begin(), left.end(), wholeLeft.begin())) << c.name << ", block " << block;
            ASSERT_TRUE (std::equal (right.begin(), right.end(), wholeRight.begin())) << c.name << ", block " << block;
        }
    }
}

TEST (SynthEngine, ModulationSlotsTakeTheInputsOncePerBlock)
{
    // CC1 opens the cutoff through a slot. Moved inside a block, it changes nothing in that
    // block and acts from the next one, as the slot sums are formed at the block's start.
    const auto setUp = [] (SynthEngine& e)
    {
        kesmar_patches::set (e, "midiMod_source1", 4.0f);
        kesmar_patches::set (e, "cc1_menu", 1.0f);
        kesmar_patches::set (e, "midiMod_target1", 3.0f);
        kesmar_patches::set (e, "midiMod_dep1", 1.0f);
        kesmar_patches::set (e, "vcf_cf", 0.2f);
    };
    auto moved = settledEngine (44100.0f, setUp);
    auto still = settledEngine (44100.0f, setUp);
    constexpr int blockSize = 512;
    for (auto* engine : { moved.get(), still.get() })
    {
        engine->noteOn (48, 1.0f);
        render (*engine, 4 * blockSize, blockSize);
    }

    std::vector<float> movedLeft (blockSize), movedRight (blockSize);
    moved->startBlock (movedLeft.data(), movedRight.data(), blockSize);
    moved->renderUpTo (100);
    moved->setCcValues (127, 127, 0);
    moved->renderUpTo (blockSize);
    const auto stillBlock = render (*still, blockSize, blockSize);
    EXPECT_EQ (movedLeft, stillBlock.left);
    EXPECT_EQ (movedRight, stillBlock.right);

    const auto movedNext = render (*moved, blockSize, blockSize);
    const auto stillNext = render (*still, blockSize, blockSize);
    EXPECT_NE (movedNext.left, stillNext.left);
}
