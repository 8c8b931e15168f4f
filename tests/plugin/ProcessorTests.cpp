#include "KesmarAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
class TempoPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! available)
            return {};
        PositionInfo info;
        if (bpm.has_value())
            info.setBpm (*bpm);
        return info;
    }

    bool available = true;
    std::optional<double> bpm;
};

struct ProcessorFixture : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI juce;
    KesmarAudioProcessor processor;

    void render (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }
};

TEST_F (ProcessorFixture, AnswersTheHostsQuestions)
{
    EXPECT_EQ (processor.getName(), "Kesmar");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_TRUE (processor.producesMidi());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.getProgramName (0).isEmpty());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getPluginVersion(), "1.5.51");
    EXPECT_EQ (processor.getBpm(), 120.0f);
}

TEST_F (ProcessorFixture, PrepareReratesTheEngineOnlyWhenTheRateChanges)
{
    EXPECT_EQ (processor.getWorkingSampleRate(), 44100.0f);
    processor.prepareToPlay (44100.0, 512);
    EXPECT_EQ (processor.getEngine().getSampleRate(), 44100.0f);
    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor.getWorkingSampleRate(), 48000.0f);
    EXPECT_EQ (processor.getEngine().getSampleRate(), 48000.0f);
}

TEST_F (ProcessorFixture, PrepareReservesMemoryForTheHostsLargestBlock)
{
    processor.setPlayConfigDetails (0, 2, 44100.0, 8192);
    processor.prepareToPlay (44100.0, 8192);
    juce::AudioBuffer<float> buffer (2, 8192);
    render (buffer);
    EXPECT_EQ (processor.getEngine().getWorkBufferLength(), 8192);

    juce::AudioBuffer<float> small (2, 100);
    render (small);
    EXPECT_EQ (processor.getEngine().getWorkBufferLength(), 8192); // 512 or less: no resize
}

TEST_F (ProcessorFixture, TempoFromThePlayHeadReachesTheProcessorOnlyWhenPositive)
{
    TempoPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.setPlayConfigDetails (0, 2, 44100.0, 64);
    processor.prepareToPlay (44100.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);

    struct Step
    {
        bool available;
        std::optional<double> bpm;
        float expected;
    };
    const Step steps[] { { true, 90.0, 90.0f },         { true, 0.0, 90.0f },    { true, -5.0, 90.0f },
                         { true, std::nullopt, 90.0f }, { false, 140.0, 90.0f }, { true, 140.5, 140.5f } };
    for (const auto& step : steps)
    {
        playHead.available = step.available;
        playHead.bpm = step.bpm;
        render (buffer);
        EXPECT_EQ (processor.getBpm(), step.expected);
    }
    processor.setPlayHead (nullptr);
}

TEST_F (ProcessorFixture, ClearsOutputsWithoutInputsAndRendersOnlyIntoStereo)
{
    struct Layout
    {
        int inputs, outputs;
        bool rendered;
    };
    const Layout layouts[] { { 0, 2, true }, { 2, 2, true }, { 0, 1, false }, { 0, 3, false }, { 1, 3, false } };

    for (const auto& layout : layouts)
    {
        processor.setPlayConfigDetails (layout.inputs, layout.outputs, 44100.0, 256);
        processor.prepareToPlay (44100.0, 256);
        const int channels = juce::jmax (layout.inputs, layout.outputs);
        juce::AudioBuffer<float> buffer (channels, 256);
        for (int c = 0; c < channels; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.25f, 256);

        render (buffer);

        for (int c = 0; c < channels; ++c)
        {
            const bool cleared = c >= layout.inputs;
            const bool overwritten = layout.rendered && c < 2;
            const float expected = (cleared || overwritten) ? 0.0f : 0.25f;
            // Nothing sounds without a note, so a rendered channel holds silence too.
            EXPECT_EQ (buffer.getSample (c, 100), expected)
                << layout.inputs << " in, " << layout.outputs << " out, channel " << c;
        }
    }
}

TEST_F (ProcessorFixture, TracksTheBlockSizeEvenWhenNothingIsRendered)
{
    processor.setPlayConfigDetails (0, 1, 44100.0, 2000);
    processor.prepareToPlay (44100.0, 2000);
    juce::AudioBuffer<float> buffer (1, 2000);
    render (buffer);
    EXPECT_EQ (processor.getEngine().getWorkBufferLength(), 2000);
}
} // namespace
