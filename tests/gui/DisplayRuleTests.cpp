// What a control lights is what the plug-in plays: for values between the steps a host may
// write, the step shown must sound exactly like the value itself.
#include "EditorTestSupport.h"

#include <StepRules.h>

namespace
{
struct ShownCase
{
    Param::Index index;
    float value;
    int shown;
};

// Between-step values with the step the engine plays (the framework's attachments would show
// the nearest step, or "on" only from 0.5).
const ShownCase shownCases[] {
    { Param::oscSync, 0.0f, 0 },        { Param::oscSync, 0.3f, 1 },        { Param::delayOn, 0.01f, 1 },
    { Param::limiterOn, 0.49f, 1 },     { Param::randomizeLfo, 0.2f, 1 },   { Param::vco1ModSource, 0.3f, 1 },
    { Param::delayModSource, 0.0f, 0 }, { Param::subWaveform, 0.0f, 0 },    { Param::subWaveform, 0.3f, 0 },
    { Param::subWaveform, 0.99f, 0 },   { Param::subWaveform, 1.0f, 1 },    { Param::notePriority, 0.0f, 0 },
    { Param::notePriority, 0.5f, 1 },   { Param::notePriority, 1.0f, 1 },   { Param::notePriority, 1.7f, 0 },
    { Param::notePriority, 2.0f, 2 },   { Param::transpose, 0.0f, 0 },      { Param::transpose, 0.3f, 4 },
    { Param::transpose, 2.0f, 2 },      { Param::transpose, 2.5f, 4 },      { Param::transpose, 3.0f, 3 },
    { Param::transpose, 4.0f, 4 },      { Param::midiModSource1, 1.6f, 1 }, { Param::midiModSource2, 4.99f, 4 },
    { Param::midiModTarget1, 2.6f, 2 }, { Param::midiModTarget2, 6.0f, 6 }, { Param::cc1Number, 64.7f, 64 },
    { Param::cc2Number, 127.0f, 127 },  { Param::bendRange, 4.4f, 4 },      { Param::bendRange, 4.6f, 5 },
};

TEST (DisplayRules, BetweenStepsTheStepThatPlaysIsShown)
{
    for (const auto& c : shownCases)
        EXPECT_EQ (StepRules::stepOf (c.index, c.value), c.shown)
            << parameterRows[(size_t) c.index].id << " at " << c.value;
}

//==============================================================================
// The same, heard: a processor set to the between-step value renders exactly what one set to
// the shown step renders, and differently from one set to the step that a display rounding to
// the nearest step, switching on from 0.5 or telling only 0 from the rest would light.

/** A patch in which each parameter below changes the sound: sub-oscillator, modulation,
    delay and both MIDI modulation slots audible. */
void setAudiblePatch (KesmarAudioProcessor& processor)
{
    setAsHost (processor, Param::subLevel, 0.2f);
    // Pitch modulation (left of the centre), which lets the MIDI modulation through.
    setAsHost (processor, Param::vco1ModDepth, 0.1f);
    setAsHost (processor, Param::vco2Level, 1.0f);
    setAsHost (processor, Param::vco2Coarse, 0.62f);
    setAsHost (processor, Param::lfoRate, 0.6f);
    setAsHost (processor, Param::midiModDepth1, 0.95f);
    setAsHost (processor, Param::midiModTarget1, 1.0f);
    setAsHost (processor, Param::midiModSource1, 1.0f);
}

/** Four overlapping held notes, so that latest, highest and lowest are all different, and a
    controller 64 at full value. */
std::vector<float> render (KesmarAudioProcessor& processor)
{
    constexpr int blockSize = 256, numBlocks = 60;
    processor.setPlayConfigDetails (0, 2, 44100.0, blockSize);
    processor.prepareToPlay (44100.0, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    std::vector<float> out;
    for (int block = 0; block < numBlocks; ++block)
    {
        juce::MidiBuffer midi;
        if (block == 0)
        {
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 0);
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        }
        if (block == 10)
            midi.addEvent (juce::MidiMessage::noteOn (1, 72, (juce::uint8) 100), 0);
        if (block == 20)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
        if (block == 30)
            midi.addEvent (juce::MidiMessage::noteOn (1, 66, (juce::uint8) 100), 0);
        buffer.clear();
        processor.processBlock (buffer, midi);
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
    }
    processor.releaseResources();
    EXPECT_GT (*std::max_element (out.begin(), out.end()), 0.01f) << "the phrase must sound";
    return out;
}

struct HeardCase
{
    Param::Index index;
    float value;
    float otherDisplayShows; // what a nearest-step, from-0.5 or not-zero display would light
    Param::Index alsoSet = Param::count;
    float alsoValue = 0.0f;
};

const HeardCase heardCases[] {
    { Param::subWaveform, 0.3f, 1.0f },
    { Param::subWaveform, 0.7f, 1.0f },
    { Param::notePriority, 1.7f, 2.0f },
    { Param::notePriority, 0.6f, 1.0f },
    { Param::notePriority, 0.5f, 0.0f },
    { Param::transpose, 2.5f, 2.0f },
    { Param::transpose, 1.2f, 1.0f },
    { Param::oscSync, 0.3f, 0.0f },
    { Param::delayOn, 0.3f, 0.0f },
    { Param::vco1ModSource, 0.3f, 0.0f },
    { Param::midiModSource1, 1.6f, 2.0f },
    { Param::midiModTarget1, 1.6f, 2.0f },
    { Param::cc1Number, 64.7f, 65.0f, Param::midiModSource1, 4.0f },
};

struct HeardDisplay : ::testing::Test
{
    ScopedTemporaryHome home;

    std::vector<float> renderWith (const HeardCase& c, float value)
    {
        KesmarAudioProcessor processor;
        setAudiblePatch (processor);
        if (c.alsoSet != Param::count)
            setAsHost (processor, c.alsoSet, c.alsoValue);
        setAsHost (processor, c.index, value);
        return render (processor);
    }
};

TEST_F (HeardDisplay, TheShownStepSoundsLikeTheValue)
{
    for (const auto& c : heardCases)
    {
        const auto id = parameterRows[(size_t) c.index].id;
        const auto shown = StepRules::stepOf (c.index, c.value);
        // The other display's step must be another one, or the case proves nothing.
        if ((float) shown == c.otherDisplayShows)
        {
            ADD_FAILURE() << id << " at " << c.value << ": both displays show " << shown;
            continue;
        }

        const auto heard = renderWith (c, c.value);
        EXPECT_TRUE (heard == renderWith (c, (float) shown)) << id << " at " << c.value << " shown as " << shown;
        EXPECT_FALSE (heard == renderWith (c, c.otherDisplayShows))
            << id << " at " << c.value << " sounds like " << c.otherDisplayShows;
    }
}
} // namespace
