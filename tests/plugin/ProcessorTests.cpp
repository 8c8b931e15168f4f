/*
 * Drives a KesmarAudioProcessor directly, with no host, and checks four things: what it tells a
 * host, how prepareToPlay re-rates its engine and sizes the engine's work buffer, how tempo from a
 * play head reaches it, and what each block leaves in the output channels. Each test gets a fresh
 * processor from the fixture. Blocks go through processBlock with an empty MIDI buffer. Tests that
 * render call setPlayConfigDetails and then prepareToPlay first, so the channel count and block
 * size match the buffer passed in.
 */
#include "KesmarAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
// A play head whose answer the test changes between blocks. With available false it reports no
// position at all, and with bpm empty it reports a position that carries no tempo.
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

// The JUCE initialiser is declared before the processor, so it is built first and destroyed last,
// outliving the processor.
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
    // Before any prepare, the working rate is already 44100. So the first prepare at 44100 is the
    // unchanged case, and the one at 48000 is the changed case.
    EXPECT_EQ (processor.getWorkingSampleRate(), 44100.0f);
    processor.prepareToPlay (44100.0, 512);
    EXPECT_EQ (processor.getEngine().getSampleRate(), 44100.0f);
    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor.getWorkingSampleRate(), 48000.0f);
    EXPECT_EQ (processor.getEngine().getSampleRate(), 48000.0f);
}

TEST_F (ProcessorFixture, PrepareReservesMemoryForTheHostsLargestBlock)
{
    // Gives the processor its channel layout and largest block before prepareToPlay, in the order
    // a host uses.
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
    // Tempo becomes 90 on the first step. The next four steps leave 90: 0 and -5 are not positive,
    // an absent bpm carries no tempo, and an unavailable position is empty. Only 140.5 then
    // changes it. The 140 in the unavailable step is never read, because getPosition returns
    // before looking at bpm.
    const Step steps[] { { true, 90.0, 90.0f },         { true, 0.0, 90.0f },    { true, -5.0, 90.0f },
                         { true, std::nullopt, 90.0f }, { false, 140.0, 90.0f }, { true, 140.5, 140.5f } };
    for (const auto& step : steps)
    {
        playHead.available = step.available;
        playHead.bpm = step.bpm;
        render (buffer);
        EXPECT_EQ (processor.getBpm(), step.expected);
    }
    // The play head lives on this test's stack while the processor lives in the fixture, so it is
    // detached before it goes out of scope.
    processor.setPlayHead (nullptr);
}

TEST_F (ProcessorFixture, DeclaresOneStereoOutputAndNoInput)
{
    // A wrapper walks every declared bus on each block, a disabled one too.
    EXPECT_EQ (processor.getBusCount (true), 0);
    // ASSERT, not EXPECT: getBus (false, 0) is dereferenced below, so the test must stop if no
    // output bus exists.
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());

    // What the VST 2 wrapper does first: every bus on.
    processor.enableAllBuses();
    EXPECT_EQ (processor.getTotalNumInputChannels(), 0);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
}

TEST_F (ProcessorFixture, ClearsOutputsWithoutInputsAndRendersOnlyIntoStereo)
{
    // With no input, no channel keeps what the host left in it: stereo is rendered into, and any
    // other count of outputs is cleared.
    for (const int outputs : { 2, 1, 3, 4 })
    {
        // Each output count is configured and prepared afresh, so the processor expects exactly
        // the buffer made below.
        processor.setPlayConfigDetails (0, outputs, 44100.0, 256);
        processor.prepareToPlay (44100.0, 256);
        juce::AudioBuffer<float> buffer (outputs, 256);
        for (int c = 0; c < outputs; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.25f, 256);

        render (buffer);

        // Nothing sounds without a note, so a rendered channel holds silence too.
        for (int c = 0; c < outputs; ++c)
            EXPECT_EQ (buffer.getSample (c, 100), 0.0f) << outputs << " out, channel " << c;
    }
}

TEST_F (ProcessorFixture, TracksTheBlockSizeEvenWhenNothingIsRendered)
{
    // A single output is a count that is not rendered into, yet the 2000-sample block still sets
    // the engine's work buffer length.
    processor.setPlayConfigDetails (0, 1, 44100.0, 2000);
    processor.prepareToPlay (44100.0, 2000);
    juce::AudioBuffer<float> buffer (1, 2000);
    render (buffer);
    EXPECT_EQ (processor.getEngine().getWorkBufferLength(), 2000);
}
} // namespace
