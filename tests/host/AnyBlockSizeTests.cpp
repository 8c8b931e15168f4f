// Both built deliverables through the project's host: what a phrase sounds like must not depend
// on the host's buffer size, automation of the output stage included.
#include "DeliverableFixture.h"
#include "PluginHost.h"

#include "ParameterTable.h"

#include <gtest/gtest.h>

namespace
{
class AnyBlockSizeTest : public DeliverableFixture
{
protected:
    /** A fresh instance, prepared for the largest of sizes, playing events with parameter
        changes made by the host before the block that starts at their sample. */
    juce::AudioBuffer<float> play (const std::vector<int>& sizes, int totalSamples,
                                   std::vector<kesmar_host::TimedMidi> events,
                                   const std::vector<std::tuple<int, Param::Index, float>>& automation = {})
    {
        auto plugin = load (44100.0, *std::max_element (sizes.begin(), sizes.end()));
        if (plugin == nullptr)
            return {};

        kesmar_host::RenderSettings settings;
        settings.blockSizes = sizes;
        settings.totalSamples = totalSamples;
        settings.beforeBlock = [&] (int start)
        {
            for (const auto& [sample, index, value] : automation)
            {
                // A host applies automation at block starts: every pattern has one here.
                EXPECT_TRUE (sample % 4096 == 0) << sample;
                if (sample == start)
                    plugin->getParameters()[index]->setValue (value);
            }
        };
        auto rendered = kesmar_host::render (*plugin, settings, std::move (events));
        EXPECT_TRUE (rendered.allFinite);
        latency = plugin->getLatencySamples(); // known once prepared
        return std::move (rendered.audio);
    }

    int latency = 0;
};

std::string describe (const std::vector<int>& sizes)
{
    std::string text = "blocks of";
    for (const int size : sizes)
        text += " " + std::to_string (size);
    return text;
}

TEST_P (AnyBlockSizeTest, PhraseWithOutputAutomationRendersTheSameAtEveryBlockSize)
{
    // Notes at arbitrary samples over the fresh instance's fade-in; Master Volume, Pan and Drive
    // move at multiples of 4096, which are block starts in every pattern (the mixed one adds up
    // to 4096). Every stage steps per sample, so the renders must agree to the bit. (No bend or
    // controller: a VST3 host carries those as parameter changes, whose timing inside a block
    // is the framework's.)
    using juce::MidiMessage;
    const std::vector<kesmar_host::TimedMidi> events {
        { 0, MidiMessage::noteOn (1, 60, (juce::uint8) 110) },
        { 5001, MidiMessage::noteOn (1, 67, (juce::uint8) 90) },
        { 7003, MidiMessage::noteOff (1, 60) },
        { 15000, MidiMessage::noteOff (1, 67) },
        { 17001, MidiMessage::noteOn (1, 55, (juce::uint8) 127) },
        { 30000, MidiMessage::noteOff (1, 55) },
    };
    const std::vector<std::tuple<int, Param::Index, float>> automation {
        { 8192, Param::masterVolume, 0.5f },   { 8192, Param::pan, 0.15f },  { 8192, Param::drive, 1.0f },
        { 16384, Param::masterVolume, 0.91f }, { 16384, Param::pan, 0.85f }, { 16384, Param::drive, 0.3f },
        { 24576, Param::drive, 0.0f },         { 28672, Param::pan, 0.5f },
    };
    constexpr int length = 9 * 4096;

    const auto reference = play ({ 1 }, length, events, automation);
    ASSERT_EQ (reference.getNumChannels(), 2);
    ASSERT_GT (reference.getMagnitude (0, length), 0.1f);

    for (const std::vector<int>& sizes :
         std::vector<std::vector<int>> { { 32 }, { 512 }, { 4096 }, { 1, 31, 480, 512, 1024, 2048 } })
    {
        const auto audio = play (sizes, length, events, automation);
        ASSERT_EQ (audio.getNumChannels(), 2);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < length; ++i)
                ASSERT_EQ (audio.getSample (channel, i), reference.getSample (channel, i))
                    << describe (sizes) << ", channel " << channel << ", sample " << i;
    }
}

TEST_P (AnyBlockSizeTest, FreshInstanceIsCentredAfterItsFadeInAtEveryBlockSize)
{
    // The default pan is the centre, and a fresh instance ramps to it from hard left over
    // floor (0.0004 x 44100) = 17 samples; left and right agree to the bit from there on (the
    // limiter's one gain holds both), at any block size.
    constexpr int length = 2 * 44100, panRamp = 17;
    for (const int size : { 32, 512, 4096 })
    {
        const auto audio = play ({ size }, length, { { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) } });
        ASSERT_EQ (audio.getNumChannels(), 2);
        ASSERT_GT (audio.getMagnitude (1, 0, length), 0.1f);

        int lastUneven = -1;
        for (int i = 0; i < length; ++i)
            if (audio.getSample (0, i) != audio.getSample (1, i))
                lastUneven = i;
        EXPECT_LT (lastUneven, latency + panRamp) << "blocks of " << size;
    }
}

KESMAR_INSTANTIATE_FOR_BOTH_DELIVERABLES (AnyBlockSizeTest);
} // namespace
