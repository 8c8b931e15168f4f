// Both built deliverables through the project's host: a setting that jumps in one host step
// moves the sound there without a click.
#include "DeliverableFixture.h"
#include "PluginHost.h"

#include "ParameterTable.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
/** The largest step from one sample to the next in any channel, over samples [from, to). */
float largestStep (const juce::AudioBuffer<float>& audio, int from, int to)
{
    float largest = 0.0f;
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int i = juce::jmax (from, 1); i < to; ++i)
            largest = juce::jmax (largest, std::abs (audio.getSample (channel, i) - audio.getSample (channel, i - 1)));
    return largest;
}

using SettingJumpTest = DeliverableFixture;

TEST_P (SettingJumpTest, DelayMixAndDriveJumpsStepNoMoreThanFiveTimesTheHeldNote)
{
    // A filtered saw held; the host moves one setting from one end to the other between two
    // blocks. No sample around the jump may step by more than five times the largest step of
    // the held note's own steady sound, at the setting before or after (whichever is rougher).
    struct Case
    {
        const char* name;
        std::vector<std::pair<Param::Index, float>> before, after;
    };
    const Case cases[] {
        { "Delay Mix 0 to 1", { { Param::delayOn, 1.0f }, { Param::delayMix, 0.0f } }, { { Param::delayMix, 1.0f } } },
        { "Delay Mix 1 to 0", { { Param::delayOn, 1.0f }, { Param::delayMix, 1.0f } }, { { Param::delayMix, 0.0f } } },
        { "Drive 1 to 0", { { Param::drive, 1.0f } }, { { Param::drive, 0.0f } } },
    };
    // The jump at a block start of every size; the windows hold the limiter's look-ahead too.
    constexpr int window = 16384, jump = 4 * window;

    for (const auto& c : cases)
    {
        for (const int blockSize : { 64, 512 })
        {
            auto plugin = load (44100.0, blockSize);
            ASSERT_NE (plugin, nullptr);
            auto& parameters = plugin->getParameters();

            kesmar_host::RenderSettings settings;
            settings.blockSizes = { blockSize };
            settings.totalSamples = jump + 3 * window;
            settings.beforeBlock = [&] (int start)
            {
                if (start == 0)
                {
                    parameters[Param::vcfCutoff]->setValue (0.3f);
                    for (const auto& [index, value] : c.before)
                        parameters[index]->setValue (value);
                }
                if (start == jump)
                    for (const auto& [index, value] : c.after)
                        parameters[index]->setValue (value);
            };
            const auto rendered = kesmar_host::render (*plugin, settings,
                                                       { { 0, juce::MidiMessage::noteOn (1, 48, (juce::uint8) 127) } });
            ASSERT_TRUE (rendered.allFinite);

            const float own = juce::jmax (largestStep (rendered.audio, jump - window, jump),
                                          largestStep (rendered.audio, jump + 2 * window, jump + 3 * window));
            const float atJump = largestStep (rendered.audio, jump - 1, jump + window);
            ASSERT_GT (own, 1.0e-4f) << c.name;
            EXPECT_LE (atJump, 5.0f * own)
                << c.name << ", blocks of " << blockSize << ": the held note's own largest step is " << own;
        }
    }
}

KESMAR_INSTANTIATE_FOR_BOTH_DELIVERABLES (SettingJumpTest);
} // namespace
