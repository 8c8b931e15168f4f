/*
 * Tests how a SynthVoice routes its two MIDI modulation slots, each pairing a source (velocity,
 * last controller, aftertouch, CC1, CC2) with a target, by reading results after renderBlock. Pan
 * amounts come back through the panMod out-parameter, summed per block. Other targets are checked
 * by rendering the same note twice, once through a slot and once through the plain control it
 * should mimic, and comparing the samples exactly. Further tests cover controller updates between
 * blocks, velocity before any note, the LFO hold interval, the amplifier smoother and the delay's
 * memory after a switch-off.
 */
#include "SynthVoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
// Controller value v as the slots read it: v x 0.00787401 (127 gives 0.9999993).
double controller (int v) { return v * 0.00787401; }

// One slot's settings as plain parameter values, handed unchanged to the voice's setters by
// applySlots.
struct SlotSetting
{
    float source; // plain 0..5
    float target; // plain 0..6 (5 is the output pan); negative: never set
    float depth;  // 0..1, centre 0.5
};

// A table row: settings for both slots and the pan modulation the next block should report.
struct PanModCase
{
    const char* label;
    SlotSetting slot1, slot2;
    double expectedPanMod;
};

// Defaults shared by every pan case: aftertouch 64 feeds source 3, cc1 and cc2 feed sources 4 and
// 5, and lastCc feeds source 2.
struct Inputs
{
    float velocity = 0.5f;
    int lastCc = 127, cc1 = 100, cc2 = 30, aftertouch = 64;
};

// Renders one 64-sample block and returns the pan modulation it reports. The -99 start value makes
// a block that never writes panMod fail every case, since no expectation is near it.
float renderPanMod (SynthVoice& voice)
{
    std::vector<float> dry (64), wet (64);
    float panMod = -99.0f;
    voice.renderBlock (dry.data(), wet.data(), panMod, (int) dry.size());
    return panMod;
}

// Source and depth are always set, but the target only when non-negative, so the "target never
// set" case keeps the voice's default target, which must not be the pan.
void applySlots (SynthVoice& voice, const SlotSetting& s1, const SlotSetting& s2)
{
    voice.setMidiModSource1 (s1.source);
    voice.setMidiModDepth1 (s1.depth);
    if (s1.target >= 0.0f)
        voice.setMidiModTarget1 (s1.target);
    voice.setMidiModSource2 (s2.source);
    voice.setMidiModDepth2 (s2.depth);
    if (s2.target >= 0.0f)
        voice.setMidiModTarget2 (s2.target);
}
} // namespace

// Trace for aftertouch at depth 0.75: 2x-1 is 0.5, and 0.01 + 0.99 x 0.5 = 0.505, squared
// 0.255025, times controller(64) = 0.50393664, giving about 0.1285. Depth 0 gives the mirror of
// (0.01 + 0.99)^2, so -1 times controller(127).
TEST (SynthVoice, SlotAmountsAimedAtThePanAreSummedPerBlock)
{
    const Inputs in;
    // Neutral slot: source 0 is none and depth 0.5 is the centre, though it is aimed at the pan.
    const SlotSetting off { 0, 5, 0.5f };
    // depth(x) = (0.01 + 0.99 (2x - 1))^2 above the centre, its negative mirror below.
    const double depth075 = 0.505 * 0.505;

    // In "both slots add", depth 0.25 mirrors 0.75, so slot 2 gives -0.255025 x controller(64) and
    // slot 1 gives 0.5 from velocity. "Just beside the centre" leaves almost only the 0.01 offset,
    // so 0.01 squared times velocity 0.5.
    const std::vector<PanModCase> cases {
        { "velocity, full depth", { 1, 5, 1.0f }, off, 0.5 },
        { "last controller, full negative depth", { 2, 5, 0.0f }, off, -controller (127) },
        { "aftertouch at depth 0.75", { 3, 5, 0.75f }, off, controller (64) * depth075 },
        { "CC1", { 4, 5, 1.0f }, off, controller (100) },
        { "CC2 in slot 2", off, { 5, 5, 1.0f }, controller (30) },
        { "both slots add", { 1, 5, 1.0f }, { 3, 5, 0.25f }, 0.5 - controller (64) * depth075 },
        { "just beside the centre", { 1, 5, 0.5f + 1.0e-6f }, off, 0.5 * 0.01 * 0.01 },
        { "depth at the centre is off", { 1, 5, 0.5f }, off, 0.0 },
        { "source none", { 0, 5, 1.0f }, off, 0.0 },
        { "target none", { 1, 0, 1.0f }, off, 0.0 },
        { "target never set", { 1, -1, 1.0f }, off, 0.0 },
        { "aimed at the amplifier", { 1, 4, 1.0f }, off, 0.0 },
        { "aimed at the delay time", { 1, 6, 1.0f }, off, 0.0 },
        { "source beyond the table", { 6, 5, 1.0f }, off, 0.0 },
    };

    for (const auto& c : cases)
    {
        // A fresh voice per case keeps one case's slot settings from carrying into the next.
        SynthVoice voice (44100.0f);
        voice.setVelocity (in.velocity);
        voice.setCcValues (in.lastCc, in.cc1, in.cc2);
        voice.setAftertouch (in.aftertouch);
        applySlots (voice, c.slot1, c.slot2);

        // The 1e-6 tolerance absorbs float rounding in the depth curve and the controller scale.
        EXPECT_NEAR (renderPanMod (voice), c.expectedPanMod, 1.0e-6) << c.label;
    }
}

TEST (SynthVoice, EveryTargetChoiceReachesItsDestination)
{
    // Plain choices 0..6 divided by 7 land on targets 5..11; only choice 5 is the pan.
    for (int choice = 0; choice <= 6; ++choice)
    {
        SynthVoice voice (48000.0f);
        voice.setVelocity (1.0f);
        // Velocity 1 at full depth yields exactly 1 on the pan, so the exact float comparison
        // below holds. Slot 2 is neutral.
        applySlots (voice, { 1, (float) choice, 1.0f }, { 0, 0, 0.5f });
        EXPECT_EQ (renderPanMod (voice), choice == 5 ? 1.0f : 0.0f) << choice;
    }
}

// One voice across all steps: each setCcValues must show in the very next block. Both slots point
// at the pan at full depth, so the result is controller(cc1) + controller(cc2). In the 90 step
// neither slot reads the last controller, so the pan is 0.
TEST (SynthVoice, ControllerChangesReachTheSlotsAtTheNextBlock)
{
    SynthVoice voice (44100.0f);
    applySlots (voice, { 4, 5, 1.0f }, { 5, 5, 1.0f });

    // The handler writes all three controller inputs at once: a message of another
    // controller sets CC1 and CC2 back to 0.
    struct Step
    {
        int last, cc1, cc2;
        double expected;
    };
    const Step steps[] { { 20, 20, 0, controller (20) },
                         { 40, 0, 40, controller (40) },
                         { 90, 0, 0, 0.0 },
                         { 127, 127, 0, controller (127) } };
    for (const auto& step : steps)
    {
        voice.setCcValues (step.last, step.cc1, step.cc2);
        EXPECT_NEAR (renderPanMod (voice), step.expected, 1.0e-6) << step.last;
    }
}

// With no setVelocity and no note, a velocity slot at full depth must report exactly zero pan.
TEST (SynthVoice, VelocityIsZeroBeforeTheFirstNote)
{
    SynthVoice voice (44100.0f);
    EXPECT_EQ (voice.getVelocity(), 0.0f);

    applySlots (voice, { 1, 5, 1.0f }, { 0, 0, 0.5f });
    EXPECT_EQ (renderPanMod (voice), 0.0f);
}

TEST (SynthVoice, LfoIsHeldFor128Samples)
{
    // Rate 1 is 55 Hz: a cycle of about 802 samples, so the held value moves at each update.
    for (const float rate : { 44100.0f, 96000.0f })
    {
        SynthVoice voice (rate);
        voice.setLfoRate (1.0f);
        // Phase advance per sample at 55 Hz: at 44100 Hz that is 55 / 44100, about 0.001247, and
        // the phase at sample n is n times this, wrapped to 0..1.
        const double increment = 55.0 / rate;

        float dry = 0.0f, wet = 0.0f, panMod = 0.0f;
        float held = voice.getHeldLfoValue();
        EXPECT_EQ (held, 0.0f);

        // 256 + 12 x 128 = 1792 single-sample blocks, covering the first update and twelve more.
        for (int n = 1; n <= 256 + 128 * 12; ++n)
        {
            voice.renderBlock (&dry, &wet, panMod, 1);
            const float now = voice.getHeldLfoValue();

            // First update 256 samples after construction, then every 128.
            const bool update = n >= 256 && (n - 256) % 128 == 0;
            if (! update)
            {
                // ASSERT ends the whole test at the first off-schedule change, so one drifting
                // hold does not flood the log.
                ASSERT_EQ (now, held) << rate << " sample " << n;
                continue;
            }

            // One cycle of the phase sweeps 255/257 of a sine period.
            const double phase = std::fmod (n * increment, 1.0);
            EXPECT_NEAR (now, std::sin (juce::MathConstants<double>::twoPi * 255.0 / 257.0 * phase), 1.0e-3)
                << rate << " sample " << n;
            // Together with the sine check, this confirms that the hold was released at this
            // sample.
            EXPECT_NE (now, held) << rate << " sample " << n;
            held = now;
        }
    }
}

namespace
{
// Dry and wet outputs of one rendered note, compared element by element below.
struct Rendered
{
    std::vector<float> dry, wet;
};

/** Plays note 69 at the given velocity on a voice set up by setUp and renders numSamples. */
Rendered play (const std::function<void (SynthVoice&)>& setUp, float velocity = 1.0f, int numSamples = 8192)
{
    SynthVoice voice (44100.0f);
    // setUp runs before the note, velocity and gate, so two renders differ only by what setUp
    // changed.
    setUp (voice);
    voice.setNote (69.0f);
    voice.setVelocity (velocity);
    voice.gate (true, false);

    Rendered out { std::vector<float> ((size_t) numSamples), std::vector<float> ((size_t) numSamples) };
    float panMod = 0.0f;
    // Blocks of 512, the last one shorter when numSamples is not a multiple. The default 8192
    // gives 16 full blocks.
    for (int start = 0; start < numSamples; start += 512)
        voice.renderBlock (out.dry.data() + start, out.wet.data() + start, panMod, std::min (512, numSamples - start));
    return out;
}

/** A slot driven by the velocity at full positive (depth 1) or negative (depth 0) depth. */
std::function<void (SynthVoice&)> velocitySlot (int targetChoice, bool positive)
{
    // Captures by value, so the returned setup outlives this call.
    return [=] (SynthVoice& v)
    {
        v.setMidiModSource1 (1.0f);
        v.setMidiModTarget1 ((float) targetChoice);
        v.setMidiModDepth1 (positive ? 1.0f : 0.0f);
    };
}
} // namespace

// Each case renders the note with the slot and with the matching control at the same velocity and
// requires identical samples. The dry peak above 0.1 rules out two silent renders, and the wet
// check says whether an echo must appear.
TEST (SynthVoice, SlotAmountsActLikeTheControlsTheyAdjust)
{
    struct Case
    {
        const char* label;
        std::function<void (SynthVoice&)> withSlot, withControl;
        float velocity;
        bool delayReturns = false;
    };
    // Target choices: 1 VCO1, 2 VCO2, 3 cutoff, 6 delay time.
    const std::vector<Case> cases {
        { "one unit on VCO1 is 12 semitones", velocitySlot (1, true), [] (SynthVoice& v) { v.setVco1Coarse (0.75f); },
          1.0f },
        { "one unit on VCO2 is 12 semitones", velocitySlot (2, true), [] (SynthVoice& v) { v.setVco2Coarse (0.75f); },
          1.0f },
        { "one unit on the filter adds 0.7 to the cutoff",
          [] (SynthVoice& v)
          {
              // Velocity 1 at full depth on the cutoff from 0 should equal a cutoff of 0.7.
              velocitySlot (3, true) (v);
              v.setVcfCutoff (0.0f);
          },
          [] (SynthVoice& v) { v.setVcfCutoff (0.7f); }, 1.0f },
        { "the delay-time amount is in seconds",
          [] (SynthVoice& v)
          {
              // Velocity 0.25 at full negative depth subtracts 0.25 from the delay time of 0.5,
              // matching the control case's 0.25.
              velocitySlot (6, false) (v);
              v.setDelayOn (1.0f);
              v.setDelaySync (1.0f);
              v.setDelayTime (0.5f);
          },
          [] (SynthVoice& v)
          {
              v.setDelayOn (1.0f);
              v.setDelaySync (1.0f);
              v.setDelayTime (0.25f);
          },
          0.25f, true },
    };

    for (const auto& c : cases)
    {
        const auto a = play (c.withSlot, c.velocity);
        const auto b = play (c.withControl, c.velocity);
        // Vector equality is exact, so any difference in a single sample fails the case.
        EXPECT_EQ (a.dry, b.dry) << c.label;
        EXPECT_EQ (a.wet, b.wet) << c.label;
        EXPECT_GT (*std::max_element (a.dry.begin(), a.dry.end()), 0.1f) << c.label;
        // Within 8192 samples only the delay case expects wet output above 0.01.
        EXPECT_EQ (*std::max_element (a.wet.begin(), a.wet.end()) > 0.01f, c.delayReturns) << c.label;
    }
}

TEST (SynthVoice, AmplifierTakesVelocityAndTheSlotThroughItsSmoother)
{
    struct Case
    {
        const char* label;
        bool velocityOn;
        int controller; // last-controller slot at full depth; 0 is no slot amount
        bool positiveSlot;
        float velocity;
        double expectedGain;
    };
    // Same value as controller(64): 0.50393664.
    const double a64 = 64 * 0.00787401;
    // Trace: 0.3 + 0.50393664 = 0.80393664. With 127 the sum 1.3 clamps to 1 and 0.3 - 0.99999
    // clamps to 0. A positive amount on a full envelope also clamps at 1, so it has no effect.
    const Case cases[] {
        { "envelope alone", false, 0, true, 0.3f, 1.0 },
        { "positive amount without velocity has no effect", false, 64, true, 0.3f, 1.0 },
        { "negative amount without velocity", false, 64, false, 0.3f, 1.0 - a64 },
        { "full negative amount silences", false, 127, false, 1.0f, 0.0 },
        { "velocity", true, 0, true, 0.3f, 0.3 },
        { "velocity plus amount", true, 64, true, 0.3f, 0.3 + a64 },
        { "velocity plus amount, clamped", true, 127, true, 0.3f, 1.0 },
        { "velocity minus amount, clamped", true, 127, false, 0.3f, 0.0 },
    };

    // Reference render with no slot at velocity 1. Each case's sample divided by it gives that
    // case's gain.
    const auto reference = play ([] (SynthVoice&) {}, 1.0f);
    for (const auto& c : cases)
    {
        const auto out = play (
            [&] (SynthVoice& v)
            {
                v.setEnv1Velo (c.velocityOn ? 1.0f : 0.0f);
                // Only the last controller is set. At 0 it makes the slot amount zero, isolating
                // the velocity setting.
                v.setCcValues (c.controller, 0, 0);
                v.setMidiModSource1 (2.0f);
                v.setMidiModTarget1 (4.0f);
                v.setMidiModDepth1 (c.positiveSlot ? 1.0f : 0.0f);
            },
            c.velocity);

        // Past a few time constants of the 9 ms smoother the gain stands at its target.
        for (size_t i = 4096; i < out.dry.size(); ++i)
            if (std::abs (reference.dry[i]) > 0.05f)
            {
                ASSERT_NEAR (out.dry[i] / reference.dry[i], c.expectedGain, 1.0e-4) << c.label << " sample " << i;
            }
    }
}

TEST (SynthVoice, DelaySwitchedOffAndOnStartsFromSilence)
{
    // The untouched pass shows that the same window would otherwise carry an echo. The toggled
    // pass requires the off-on switch to clear the memory.
    for (const bool toggle : { true, false })
    {
        SynthVoice voice (44100.0f);
        voice.setDelayOn (1.0f);
        voice.setDelaySync (1.0f);
        voice.setDelayTime (0.25f);
        voice.setNote (69.0f);
        voice.gate (true, false);

        std::vector<float> dry (44100), wet (44100);
        float panMod = 0.0f;
        voice.renderBlock (dry.data(), wet.data(), panMod, 44100); // the time has glided past 0.2 s
        ASSERT_GT (voice.getDelayLine().getCurrentTime(), 0.2f);

        if (toggle)
        {
            voice.setDelayOn (0.0f);
            voice.renderBlock (dry.data(), wet.data(), panMod, 512);
            // While the delay is off, its block's wet output is exactly zero.
            EXPECT_TRUE (std::all_of (wet.begin(), wet.begin() + 512, [] (float x) { return x == 0.0f; }));
            voice.setDelayOn (1.0f);
        }

        // Shorter than the delay time: only what the memory held before can come back.
        voice.renderBlock (dry.data(), wet.data(), panMod, 4096);
        // Comparing by magnitude finds the loudest sample of either sign.
        const float loudest = std::abs (*std::max_element (
            wet.begin(), wet.begin() + 4096, [] (float a, float b) { return std::abs (a) < std::abs (b); }));
        if (toggle)
            EXPECT_LT (loudest, 1.0e-20f); // the denormal guard's traces at most
        else
            EXPECT_GT (loudest, 0.05f);
    }
}
