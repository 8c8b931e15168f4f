// Both deliverables through the project's host: every sample rate, fixed and changing block
// sizes, the rate changing between prepares, random parameter values (at and beyond their ends
// too) set through the host's parameter interface while notes play; and many instances loaded,
// played and unloaded one after the other.
#include "DeliverableFixture.h"
#include "PluginHost.h"
#include "SweepSettings.h"
#include "TemporaryHomeForAllTests.h"

#include "ParameterTable.h"

#include <gtest/gtest.h>

namespace
{
class SweepTest : public DeliverableFixture
{
};

/** A value for the host to set: mostly inside the range, often at an end, sometimes beyond. */
float hostValue (juce::Random& random)
{
    const int kind = random.nextInt (20);
    if (kind == 0)
        return 0.0f;
    if (kind == 1)
        return 1.0f;
    if (kind == 2)
        return -0.5f - random.nextFloat();
    if (kind == 3)
        return 1.5f + random.nextFloat();
    return random.nextFloat();
}

/** Sets every parameter to a host value, the limiter switch on. */
void setRandomValues (juce::AudioPluginInstance& plugin, juce::Random& random)
{
    const auto& parameters = plugin.getParameters();
    for (int i = 0; i < Param::count; ++i)
        parameters[i]->setValue (i == Param::limiterOn ? 1.0f : hostValue (random));
}

TEST_P (SweepTest, RandomValuesWhileNotesPlayAtEveryRateAndBlockSize)
{
    const auto seed = Sweep::seed();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    juce::Random random (seed);

    for (const auto& pattern : Sweep::blockPatterns)
    {
        // Both formats bind the host to the largest block it announced, and JUCE's wrappers
        // render into memory of that size: here the announcement covers every block. (Blocks
        // beyond it reach the processor directly in its own sweep.)
        const int announced =
            juce::jmax (Sweep::announcedMaximum, *std::max_element (pattern.sizes.begin(), pattern.sizes.end()));

        // One instance for the whole pattern: the rate changes between prepares.
        auto plugin = load();
        ASSERT_NE (plugin, nullptr);
        ASSERT_GE (plugin->getParameters().size(), Param::count);

        for (const double rate : Sweep::rates)
        {
            plugin->releaseResources();
            plugin->prepareToPlay (rate, announced);

            const auto outcome = Sweep::render (*plugin, rate, pattern.sizes, 0.4, 25.0, 10.0,
                                                [&] { setRandomValues (*plugin, random); });
            EXPECT_EQ (outcome.failure, "") << "blocks " << pattern.label << " at " << rate << " Hz";
        }

        // Back at the defaults, after all that, the plug-in still plays.
        const auto outcome =
            Sweep::renderAtTheDefaults (*plugin, Sweep::rates[std::size (Sweep::rates) - 1], pattern.sizes);
        EXPECT_EQ (outcome.failure, "") << "blocks " << pattern.label << " at the defaults";
        EXPECT_GT (outcome.peak, 0.05f) << "blocks " << pattern.label << " at the defaults";
        plugin->releaseResources();
    }
}

TEST_P (SweepTest, NonFiniteValuesFromTheHostLeaveTheSoundFiniteAndTheStateLoadable)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (44100.0, 256);
    const auto& parameters = plugin->getParameters();
    juce::Random random (1);

    for (const float value : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity() })
    {
        setRandomValues (*plugin, random);
        for (int i = 0; i < Param::count; ++i)
            if (i != Param::limiterOn)
                parameters[i]->setValue (value);

        const auto outcome = Sweep::render (*plugin, 44100.0, { 256 }, 0.1, 10.0, 1000.0, [] {});
        EXPECT_EQ (outcome.failure, "") << value;

        // The state saved now loads into a fresh instance, every value finite and in range.
        juce::MemoryBlock state;
        plugin->getStateInformation (state);
        auto fresh = load();
        ASSERT_NE (fresh, nullptr);
        fresh->prepareToPlay (44100.0, 256);
        fresh->setStateInformation (state.getData(), (int) state.getSize());
        for (int i = 0; i < Param::count; ++i)
        {
            const float held = fresh->getParameters()[i]->getValue();
            EXPECT_TRUE (held >= 0.0f && held <= 1.0f) << parameterRows[(size_t) i].id << " " << held;
        }
        EXPECT_EQ (Sweep::render (*fresh, 44100.0, { 256 }, 0.05, 10.0, 1000.0, [] {}).failure, "");
    }
}

// A value that is not a finite number, sent by the host while the plug-in plays (an edit and an
// automation point), leaves every parameter as it was: the state saved afterwards is the same.
TEST_P (SweepTest, NonFiniteValuesFromTheHostLeaveEveryParameterAsItWas)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (44100.0, 256);
    const auto& parameters = plugin->getParameters();
    juce::Random random (2);
    setRandomValues (*plugin, random);
    ASSERT_EQ (Sweep::render (*plugin, 44100.0, { 256 }, 0.05, 10.0, 1000.0, [] {}).failure, "");
    juce::MemoryBlock before;
    plugin->getStateInformation (before);

    for (const float value : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity() })
    {
        for (int i = 0; i < Param::count; ++i)
            parameters[i]->setValue (value);
        ASSERT_EQ (Sweep::render (*plugin, 44100.0, { 256 }, 0.05, 10.0, 1000.0, [] {}).failure, "");

        juce::MemoryBlock after;
        plugin->getStateInformation (after);
        const auto text = after.toString();
        EXPECT_TRUE (after == before) << value << ": " << text;
        for (const char* word : { "\"nan", "\"-nan", "\"inf", "\"-inf" })
            EXPECT_FALSE (text.contains (word)) << word;
    }
}

TEST_P (SweepTest, InstancesLoadedPlayedAndUnloadedInTurnSoundAlike)
{
    kesmar_host::RenderSettings settings;
    settings.sampleRate = 48000.0;
    settings.blockSizes = { 128 };
    settings.totalSamples = 6000;
    const std::vector<kesmar_host::TimedMidi> note { { 0, juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100) },
                                                     { 4000, juce::MidiMessage::noteOff (1, 57) } };
    juce::AudioBuffer<float> first;

    for (int cycle = 0; cycle < 12; ++cycle)
    {
        auto plugin = load (48000.0, 128);
        ASSERT_NE (plugin, nullptr);
        const auto rendered = kesmar_host::render (*plugin, settings, note);
        plugin->releaseResources();
        ASSERT_TRUE (rendered.allFinite);

        if (cycle == 0)
        {
            ASSERT_GT (rendered.peak, 0.05f);
            first = rendered.audio;
            continue;
        }

        for (int channel = 0; channel < first.getNumChannels(); ++channel)
            for (int i = 0; i < first.getNumSamples(); ++i)
                ASSERT_EQ (rendered.audio.getSample (channel, i), first.getSample (channel, i))
                    << "cycle " << cycle << " channel " << channel << " sample " << i;
    }
}

KESMAR_INSTANTIATE_FOR_BOTH_DELIVERABLES (SweepTest);

[[maybe_unused]] auto* const temporaryHomeForAllTests =
    ::testing::AddGlobalTestEnvironment (new TemporaryHomeForAllTests);
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
