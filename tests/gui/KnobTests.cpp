// Every knob's double-click value and centre detent, as the panels give them (the double-click
// values differ in places from the parameters' defaults).
#include "EditorTestSupport.h"

#include <stdexcept>

namespace
{
struct KnobCase
{
    Param::Index index;
    float doubleClickValue;
    bool centreDetent;
};

const KnobCase knobCases[]{
    {Param::vcfCf, 1.0f, false},     {Param::vcfReso, 0.0f, false},    {Param::vcfMod, 0.5f, true},
    {Param::vcfLpHp, 0.0f, false},   {Param::vcfVco1, 0.5f, true},     {Param::vcfVco2, 0.5f, true},
    {Param::vcfSub, 0.5f, false},    {Param::midiModDep1, 0.5f, true}, {Param::midiModDep2, 0.5f, true},
    {Param::outPan, 0.5f, true},     {Param::outVol, 0.5f, false},     {Param::outDrive, 0.0f, false},
    {Param::portaTime, 0.0f, false},
};

// A fresh processor in a temporary home, with its editor, for each TEST_F. Members initialise in
// declaration order, so processor is bound before editor is created from it.
struct Knobs : ::testing::Test
{
    ProcessorInTemporaryHome instance;
    KesmarAudioProcessor& processor = instance.processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor{processor.createEditorIfNeeded ()};

    // Throws rather than returning null, so a missing knob fails the test with the id in the
    // message instead of dereferencing null.
    juce::Slider& knobOf (Param::Index index)
    {
        auto* knob =
            dynamic_cast<juce::Slider*> (PanelControls::findControl (*editor, parameterRows[(size_t)index].id));
        if (knob == nullptr)
            throw std::runtime_error (std::string ("no knob for ") + parameterRows[(size_t)index].id);
        return *knob;
    }
};

TEST_F (Knobs, DoubleClickSetsThePanelsValue)
{
    for (const auto& c : knobCases)
    {
        // Away from the double-click value first, so that the gesture has something to do.
        setAsHost (processor, c.index, c.doubleClickValue > 0.5f ? 0.2f : 0.8f);
        GuiHarness::pumpMessages (20);
        auto& knob = knobOf (c.index);
        Mouse::doubleClick (knob, Mouse::at (knob, 0.5f, 0.5f));
        EXPECT_EQ (plainValueOf (processor, c.index), c.doubleClickValue) << parameterRows[(size_t)c.index].id;
    }
}

TEST_F (Knobs, OnlyTheDetentKnobsSnapToTheCentre)
{
    for (const auto& c : knobCases)
    {
        auto& knob = knobOf (c.index);
        // Tries both sides of the centre. A detent knob must return exactly 0.5 for each, and any
        // other knob the attempted value.
        for (const auto attempted : {0.495, 0.505})
            EXPECT_EQ (knob.snapValue (attempted, juce::Slider::absoluteDrag), c.centreDetent ? 0.5 : attempted)
                << parameterRows[(size_t)c.index].id << " at " << attempted;
    }
}
} // namespace
