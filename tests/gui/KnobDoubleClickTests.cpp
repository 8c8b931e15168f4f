// What a double-click on each knob (and on the source selectors' rows) sets, over the whole
// editor: some knobs return to a value of their own rather than to the parameter's default.
// Which knobs hold at their centre while dragged.
#include "EditorTestSupport.h"

namespace
{
struct DoubleClickCase
{
    Param::Index index;
    float value; // plain value
};

const DoubleClickCase doubleClickCases[] {
    { Param::vco1Coarse, 0.5f },
    { Param::vco1Fine, 0.5f },
    { Param::vco1ModDepth, 0.5f },
    { Param::vco1PulseWidth, 0.5f },
    { Param::vco1ModSource, 0.0f },
    { Param::vco2Coarse, 0.5f },
    { Param::vco2Fine, 0.5f },
    { Param::vco2ModDepth, 0.5f },
    { Param::vco2PulseWidth, 0.5f },
    { Param::vco2ModSource, 0.0f },
    { Param::env1Attack, 0.0f },
    { Param::env1Decay, 0.5f },
    { Param::env1Sustain, 0.5f }, // not its default 0.9
    { Param::env2Attack, 0.0f },
    { Param::env2Decay, 0.5f },
    { Param::env2Sustain, 0.5f },
    { Param::lfoRate, 0.3f },
    { Param::lfoPhase, 0.0f },
    { Param::delayTime, 0.3f },
    { Param::delayFeedback, 0.5f },
    { Param::delayMix, 0.5f },
    { Param::delayHighpass, 0.0f },
    { Param::delayLowpass, 1.0f },
    { Param::delayModDepth, 0.0f },
    { Param::delayPan, 0.5f },
    { Param::delayModSource, 0.0f },
    { Param::vcfCutoff, 1.0f },
    { Param::vcfResonance, 0.0f },
    { Param::vcfModDepth, 0.5f },
    { Param::vcfLpHp, 0.0f },
    { Param::vco1Level, 0.5f }, // not its default 1
    { Param::vco2Level, 0.5f },
    { Param::subLevel, 0.5f },
    { Param::midiModDepth1, 0.5f },
    { Param::midiModDepth2, 0.5f },
    { Param::pan, 0.5f },
    { Param::masterVolume, 0.5f }, // not its default 0.91
    { Param::drive, 0.0f },
    { Param::portamentoTime, 0.0f },
};

// For each row the slider is found by the parameter's id. The parameter is then moved off the
// expected value as a host would move it, and the knob is double-clicked. The plain value must
// then equal the row's value exactly.
TEST (KnobDoubleClick, SetsTheValueOfEachKnob)
{
    ProcessorInTemporaryHome instance;
    auto& processor = instance.processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());

    for (const auto& c : doubleClickCases)
    {
        const juce::String id (parameterRows[(size_t) c.index].id);
        auto* slider = dynamic_cast<juce::Slider*> (PanelControls::findControl (*editor, id));
        ASSERT_NE (slider, nullptr) << id;

        // The start is always on the far side of 0.5 from the target. For a target of 1.0 it is
        // 0.1, and for a target of 0.5 or less it is 0.9.
        setAsHost (processor, c.index, c.value > 0.5f ? 0.1f : 0.9f);
        // Lets the host's change reach the editor before the value is checked and the knob is
        // clicked.
        GuiHarness::pumpMessages (10);
        // Keeps the test from passing trivially. If the start already equalled the target, the
        // double-click would prove nothing.
        ASSERT_NE (plainValueOf (processor, c.index), c.value) << id;

        // On a selector row the first click alone would choose the right-hand source.
        Mouse::doubleClick (*slider, Mouse::at (*slider, 0.9f, 0.5f));
        EXPECT_EQ (plainValueOf (processor, c.index), c.value) << id;
    }
}
// No mouse is used here. snapValue with absoluteDrag reports where a drag would settle: a detent
// knob turns 0.495 into exactly 0.5, and any other knob leaves it unchanged.
TEST (KnobDetent, OnlyTheCentreDetentKnobsHoldAtTheirCentre)
{
    ProcessorInTemporaryHome instance;
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.processor.createEditorIfNeeded());

    const Param::Index withDetent[] {
        Param::vco1Coarse,    Param::vco1Fine,  Param::vco1ModDepth, Param::vco1PulseWidth,
        Param::vco2Coarse,    Param::vco2Fine,  Param::vco2ModDepth, Param::vco2PulseWidth,
        Param::vcfModDepth,   Param::vco1Level, Param::vco2Level,    Param::midiModDepth1,
        Param::midiModDepth2, Param::pan
    };
    const Param::Index withoutDetent[] { Param::env1Sustain, Param::env2Decay,     Param::lfoRate,
                                         Param::lfoPhase,    Param::delayTime,     Param::delayMix,
                                         Param::delayPan,    Param::vcfCutoff,     Param::vcfResonance,
                                         Param::vcfLpHp,     Param::subLevel,      Param::masterVolume,
                                         Param::drive,       Param::portamentoTime };

    // Looks the knob up by its parameter's id and asks what a drag to the value would settle on.
    // If the control found is not a slider, the reference dynamic_cast throws std::bad_cast and
    // the test fails.
    const auto dragTo = [&] (Param::Index index, double value)
    {
        auto& knob =
            dynamic_cast<juce::Slider&> (*PanelControls::findControl (*editor, parameterRows[(size_t) index].id));
        return knob.snapValue (value, juce::Slider::absoluteDrag);
    };
    for (auto index : withDetent)
        EXPECT_EQ (dragTo (index, 0.495), 0.5) << parameterRows[(size_t) index].id;
    for (auto index : withoutDetent)
        EXPECT_EQ (dragTo (index, 0.495), 0.495) << parameterRows[(size_t) index].id;
}
} // namespace
