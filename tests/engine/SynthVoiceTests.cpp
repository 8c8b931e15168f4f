#include "SynthVoice.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Controller value v as the slots read it: v x 0.00787401 (127 gives 0.9999993).
double controller (int v) { return v * 0.00787401; }

struct SlotSetting
{
    float source;    // plain 0..5
    float target;    // plain 0..6 (5 is the output pan); negative: never set
    float depth;     // 0..1, centre 0.5
};

struct PanModCase
{
    const char* label;
    SlotSetting slot1, slot2;
    double expectedPanMod;
};

struct Inputs
{
    float velocity = 0.5f;
    int lastCc = 127, cc1 = 100, cc2 = 30, aftertouch = 64;
};

float renderPanMod (SynthVoice& voice)
{
    std::vector<float> dry (64), wet (64);
    float panMod = -99.0f;
    voice.renderBlock (dry.data(), wet.data(), panMod, (int) dry.size());
    return panMod;
}

void applySlots (SynthVoice& voice, const SlotSetting& s1, const SlotSetting& s2)
{
    voice.setMidiModSource1 (s1.source);
    voice.setMidiModDepth1 (s1.depth);
    if (s1.target >= 0.0f)
        voice.setMidiModTarget1 (s1.target / 7.0f);
    voice.setMidiModSource2 (s2.source);
    voice.setMidiModDepth2 (s2.depth);
    if (s2.target >= 0.0f)
        voice.setMidiModTarget2 (s2.target / 7.0f);
}
} // namespace

TEST (SynthVoice, SlotAmountsAimedAtThePanAreSummedPerBlock)
{
    const Inputs in;
    const SlotSetting off { 0, 5, 0.5f };
    // depth(x) = (0.01 + 0.99 (2x - 1))^2 above the centre, its negative mirror below.
    const double depth075 = 0.505 * 0.505;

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
        SynthVoice voice (44100.0f);
        voice.setVelocity (in.velocity);
        voice.setCcValues (in.lastCc, in.cc1, in.cc2);
        voice.setAftertouch (in.aftertouch);
        applySlots (voice, c.slot1, c.slot2);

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
        applySlots (voice, { 1, (float) choice, 1.0f }, { 0, 0, 0.5f });
        EXPECT_EQ (renderPanMod (voice), choice == 5 ? 1.0f : 0.0f) << choice;
    }
}

TEST (SynthVoice, ControllerChangesReachTheSlotsAtTheNextBlock)
{
    SynthVoice voice (44100.0f);
    applySlots (voice, { 4, 5, 1.0f }, { 5, 5, 1.0f });

    // The handler writes all three controller inputs at once: a message of another
    // controller sets CC1 and CC2 back to 0.
    struct Step { int last, cc1, cc2; double expected; };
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
        const double increment = 55.0 / rate;

        float dry = 0.0f, wet = 0.0f, panMod = 0.0f;
        float held = voice.getHeldLfoValue();
        EXPECT_EQ (held, 0.0f);

        for (int n = 1; n <= 256 + 128 * 12; ++n)
        {
            voice.renderBlock (&dry, &wet, panMod, 1);
            const float now = voice.getHeldLfoValue();

            // First update 256 samples after construction, then every 128.
            const bool update = n >= 256 && (n - 256) % 128 == 0;
            if (! update)
            {
                ASSERT_EQ (now, held) << rate << " sample " << n;
                continue;
            }

            // One cycle of the phase sweeps 255/257 of a sine period.
            const double phase = std::fmod (n * increment, 1.0);
            EXPECT_NEAR (now, std::sin (juce::MathConstants<double>::twoPi * 255.0 / 257.0 * phase), 1.0e-3)
                << rate << " sample " << n;
            EXPECT_NE (now, held) << rate << " sample " << n;
            held = now;
        }
    }
}
