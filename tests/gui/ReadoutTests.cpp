// The value read-outs over the coarse, delay time and LFO rate knobs: their texts for knob
// values, one refresh per turn of the message loop, the text of the value the editor opens with,
// and the LFO's read-out against the rate the engine renders.
#include "EditorTestSupport.h"

namespace
{
juce::Label& readoutOf (juce::Component& editor, Param::Index index)
{
    auto* label = PanelControls::findReadout (editor, parameterRows[(size_t) index].id);
    if (label == nullptr)
        throw std::runtime_error (std::string ("no read-out for ") + parameterRows[(size_t) index].id);
    return *label;
}

struct ReadoutCase
{
    Param::Index knob;
    float value;
    float delaySync;
    const char* text;
};

// Semitones: floor of 48 (v - 0.5). Delay: floor of the free time in ms, 30 ms .. 1 s on
// 0.03 + 0.97 (20^v - 1) / 19 s; in sync mode the note value of index trunc (13 - 13 v).
// LFO: 0.1 x 550^v Hz cut down to a tenth.
const ReadoutCase readoutCases[] {
    { Param::vco1Coarse, 0.5f, 0, "0st" },    { Param::vco1Coarse, 1.0f, 0, "24st" },
    { Param::vco1Coarse, 0.0f, 0, "-24st" },  { Param::vco1Coarse, 0.52f, 0, "0st" },
    { Param::vco1Coarse, 0.48f, 0, "-1st" },  { Param::vco1Coarse, 0.75f, 0, "12st" },
    { Param::vco2Coarse, 0.25f, 0, "-12st" }, { Param::delayTime, 0.0f, 0, "30ms" },
    { Param::delayTime, 1.0f, 0, "1000ms" },  { Param::delayTime, 0.3f, 0, "104ms" },
    { Param::delayTime, 0.5f, 0, "207ms" },   { Param::delayTime, 1.0f, 1, "1Bar" },
    { Param::delayTime, 0.0f, 1, "1/32" },    { Param::delayTime, 0.5f, 1, "1/4T" },
    { Param::delayTime, 0.01f, 1, "1/16T" },  { Param::delayTime, 0.8f, 1, "1/4D" },
    { Param::delayTime, 0.3f, 1, "1/8T" },    { Param::lfoRate, 0.0f, 0, "0.1Hz" },
    { Param::lfoRate, 0.3f, 0, "0.6Hz" },     { Param::lfoRate, 0.5f, 0, "2.3Hz" },
    { Param::lfoRate, 0.75f, 0, "11.3Hz" },   { Param::lfoRate, 0.9f, 0, "29.2Hz" },
    { Param::lfoRate, 1.0f, 0, "55Hz" },
};

struct Readouts : ::testing::Test
{
    ProcessorInTemporaryHome instance;
    KesmarAudioProcessor& processor = instance.processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor { processor.createEditorIfNeeded() };
};

TEST_F (Readouts, ShowTheKnobValueSetByTheHost)
{
    for (const auto& c : readoutCases)
    {
        setAsHostFromAnotherThread (processor, Param::delaySync, c.delaySync);
        setAsHostFromAnotherThread (processor, c.knob, c.value);
        auto& label = readoutOf (*editor, c.knob);
        GuiHarness::pumpUntil ([&] { return label.getText() == c.text; });
        EXPECT_EQ (label.getText().toStdString(), c.text) << parameterRows[(size_t) c.knob].id << " at " << c.value;
    }
}

TEST_F (Readouts, RefreshOncePerTurnOfTheMessageLoopWithTheLatestValue)
{
    struct Burst
    {
        Param::Index knob;
        float values[3];
        const char* before;
        const char* after;
    };
    const Burst bursts[] {
        { Param::vco2Coarse, { 0.0f, 0.3f, 1.0f }, "0st", "24st" },
        { Param::delayTime, { 0.0f, 0.5f, 1.0f }, "104ms", "1000ms" },
        { Param::lfoRate, { 1.0f, 0.0f, 0.5f }, "0.6Hz", "2.3Hz" },
    };

    for (const auto& b : bursts)
    {
        auto& label = readoutOf (*editor, b.knob);
        ASSERT_EQ (label.getText().toStdString(), b.before);

        // On the message thread the knobs follow at once; their read-outs wait for the loop.
        for (auto v : b.values)
            setAsHost (processor, b.knob, v);
        EXPECT_EQ (label.getText().toStdString(), b.before) << parameterRows[(size_t) b.knob].id;

        GuiHarness::dispatchPendingMessages();
        EXPECT_EQ (label.getText().toStdString(), b.after) << parameterRows[(size_t) b.knob].id;
    }
}

TEST_F (Readouts, TheSyncSwitchTurnsTheDelayTimeIntoANoteValueWithoutMovingTheKnob)
{
    setAsHost (processor, Param::delayTime, 0.5f);
    auto& sync = dynamic_cast<juce::Button&> (
        *PanelControls::findControl (*editor, parameterRows[(size_t) Param::delaySync].id));
    auto& label = readoutOf (*editor, Param::delayTime);

    for (const auto* expected : { "1/4T", "207ms" })
    {
        sync.triggerClick();
        GuiHarness::dispatchPendingMessages();
        EXPECT_EQ (label.getText().toStdString(), expected);
        EXPECT_EQ (plainValueOf (processor, Param::delayTime), 0.5f);
    }
}

TEST_F (Readouts, LetClicksThroughToTheirKnob)
{
    editor->setVisible (true);
    for (auto index : { Param::vco1Coarse, Param::vco2Coarse, Param::delayTime, Param::lfoRate })
    {
        auto& label = readoutOf (*editor, index);
        const auto centre = editor->getLocalPoint (&label, label.getLocalBounds().getCentre());
        EXPECT_EQ (editor->getComponentAt (centre),
                   PanelControls::findControl (*editor, parameterRows[(size_t) index].id))
            << parameterRows[(size_t) index].id;
    }
}

TEST (ReadoutsOnOpening, ShowTheValueTheEditorOpensWith)
{
    // At 0 the attachment leaves a new knob where it is, so nothing moves it.
    struct OpeningCase
    {
        Param::Index knob;
        float delaySync;
        const char* text;
    };
    const OpeningCase cases[] {
        { Param::vco1Coarse, 0, "-24st" }, { Param::vco2Coarse, 0, "-24st" }, { Param::delayTime, 0, "30ms" },
        { Param::delayTime, 1, "1/32" },   { Param::lfoRate, 0, "0.1Hz" },
    };

    for (const auto& c : cases)
    {
        ProcessorInTemporaryHome instance;
        setAsHost (instance.processor, Param::delaySync, c.delaySync);
        setAsHost (instance.processor, c.knob, 0.0f);

        std::unique_ptr<juce::AudioProcessorEditor> editor (instance.processor.createEditorIfNeeded());
        EXPECT_EQ (readoutOf (*editor, c.knob).getText().toStdString(), c.text) << parameterRows[(size_t) c.knob].id;
    }
}

TEST_F (Readouts, TheLfoRateIsTheRateTheEngineRenders)
{
    constexpr double sampleRate = 44100.0;
    constexpr int blockSize = 441;
    constexpr int blocks = 400; // 4 s
    processor.setPlayConfigDetails (0, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const auto render = [&]
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
    };

    auto& knob =
        dynamic_cast<juce::Slider&> (*PanelControls::findControl (*editor, parameterRows[(size_t) Param::lfoRate].id));
    auto& label = readoutOf (*editor, Param::lfoRate);

    for (auto value : { 0.0f, 0.1f, 0.25f, 0.3f, 0.5f, 0.6f, 0.75f, 0.9f, 1.0f })
    {
        knob.setValue (value, juce::sendNotificationSync);
        GuiHarness::dispatchPendingMessages(); // the read-out follows
        render();

        // Less than a cycle per block, so every wrap of the phase is seen.
        const auto& lfo = processor.getEngine().getVoice().getLfo();
        const double start = lfo.getPhase();
        double previous = start;
        int wraps = 0;
        for (int i = 0; i < blocks; ++i)
        {
            render();
            wraps += lfo.getPhase() < previous ? 1 : 0;
            previous = lfo.getPhase();
        }
        const double renderedHz = (wraps + previous - start) * sampleRate / (blocks * blockSize);

        ASSERT_TRUE (label.getText().endsWith ("Hz")) << label.getText();
        const double shownHz = label.getText().dropLastCharacters (2).getDoubleValue();

        // The read-out is the rate cut down to a tenth of a hertz. The engine adds up the phase
        // in single precision, which moves a slow rate by up to about half a percent.
        EXPECT_LE (shownHz, renderedHz * 1.01)
            << "at " << value << ": " << label.getText() << ", renders " << renderedHz;
        EXPECT_LT (renderedHz, (shownHz + 0.1) * 1.01) << "at " << value << ": " << label.getText();
    }
}
} // namespace
