// Where the section panels put their children, in the panel's own coordinates: at the editor's 810 x 630, and at the
// sizes for which the layout rules give their own figures. The expected rectangles were worked out by hand from the
// layout fractions.
#include "EditorTestSupport.h"

#include <Kesmar_Gui_ControlModesPanel.h>
#include <Kesmar_Gui_EnvPanel.h>
#include <Kesmar_Gui_LfoPanel.h>
#include <Kesmar_Gui_OutputPanel.h>
#include <Kesmar_Gui_Portamento.h>
#include <Kesmar_Gui_VcfPanel.h>

#include <functional>
#include <vector>

namespace
{
enum class Child
{
    control, // the parameter's own control (a knob, a switch, a selector's hidden slider)
    step0,   // a selector's first button
    step1,   // a selector's second button
    readout, // the value read-out over the parameter's knob
    title    // the panel's title label, found by its text
};

struct Probe
{
    Param::Index parameter; // a parameter of the panel
    Child child;
    const char* title;
    juce::Rectangle<int> expected;
};

juce::Component* find (juce::Component& root, const Probe& probe)
{
    const juce::String id (parameterRows[(size_t) probe.parameter].id);
    switch (probe.child)
    {
        case Child::control: return PanelControls::findControl (root, id);
        case Child::step0: return PanelControls::findStepButtons (root, id).at (0);
        case Child::step1: return PanelControls::findStepButtons (root, id).at (1);
        case Child::readout: return PanelControls::findReadout (root, id);
        case Child::title:
            for (auto* child : PanelControls::findControl (root, id)->getParentComponent()->getChildren())
                if (auto* label = dynamic_cast<juce::Label*> (child);
                    label != nullptr && label->getText() == probe.title)
                    return label;
            return nullptr;
    }
    return nullptr;
}

void expectLayout (juce::Component& root, const Probe* probes, size_t numProbes)
{
    for (size_t i = 0; i < numProbes; ++i)
    {
        const auto& p = probes[i];
        const auto* child = find (root, p);
        ASSERT_NE (child, nullptr) << "probe " << i;
        EXPECT_EQ (child->getBounds(), p.expected)
            << "probe " << i << " (" << parameterRows[(size_t) p.parameter].id << "): " << child->getBounds().toString()
            << " instead of " << p.expected.toString();
    }
}

// Panels at 810 x 630: oscillators 111 x 306, envelopes 219 x 113, LFO 132 x 113, delay 359 x 112.
const Probe editorProbes[] {
    { Param::vco1Coarse, Child::control, "", { 1, 49, 67, 67 } },
    { Param::vco1Fine, Child::control, "", { 63, 71, 45, 45 } },
    { Param::vco1Coarse, Child::readout, "", { 20, 66, 29, 19 } },
    { Param::vco1PulseWidth, Child::control, "", { 22, 230, 67, 67 } },
    { Param::vco1ModSource, Child::step0, "", { 8, 201, 46, 19 } },
    { Param::vco1ModSource, Child::step1, "", { 56, 201, 46, 19 } },
    { Param::vco1ModSource, Child::control, "", { 8, 201, 94, 19 } },
    { Param::vco1Coarse, Child::title, "VCO1", { 20, 8, 72, 25 } },
    { Param::vco2ModDepth, Child::control, "", { 22, 129, 67, 67 } },
    { Param::vco2Coarse, Child::title, "VCO2", { 20, 8, 72, 25 } },

    { Param::delayTime, Child::control, "", { 6, 40, 65, 65 } },
    { Param::delayMix, Child::control, "", { 287, 40, 65, 65 } },
    { Param::delayPan, Child::control, "", { 224, 16, 43, 43 } },
    { Param::delayLowpass, Child::control, "", { 247, 62, 43, 43 } },
    { Param::delayTime, Child::readout, "", { 23, 55, 30, 20 } },
    { Param::delayModSource, Child::step1, "", { 107, 87, 35, 16 } },
    { Param::delayModSource, Child::control, "", { 68, 87, 75, 16 } },
    { Param::delaySync, Child::control, "", { 59, 31, 14, 16 } },
    { Param::delayOn, Child::control, "", { 6, 8, 39, 18 } },
    { Param::delayTime, Child::title, "DELAY", { 122, 7, 82, 25 } },

    { Param::env1Attack, Child::control, "", { 4, 40, 66, 66 } },
    { Param::env1Sustain, Child::control, "", { 150, 40, 66, 66 } },
    { Param::env1Velocity, Child::control, "", { 158, 8, 53, 27 } },
    { Param::env1Attack, Child::title, "ENV1", { 68, 8, 83, 24 } },
    { Param::env2Decay, Child::control, "", { 77, 40, 66, 66 } },
    { Param::env2Attack, Child::title, "ENV2", { 68, 8, 83, 24 } },

    { Param::lfoRate, Child::control, "", { 7, 45, 57, 57 } },
    { Param::lfoPhase, Child::control, "", { 68, 45, 57, 57 } },
    { Param::lfoRate, Child::readout, "", { 22, 61, 26, 15 } },
    { Param::lfoRate, Child::title, "LFO", { 40, 8, 53, 25 } },
};

// Panels at 810 x 630: filter 305 x 306, output 219 x 112, and in the left column, 157 wide,
// bend range 44, control modes 76, modulation slots 113 and portamento 89 high.
const Probe moreEditorProbes[] {
    { Param::vcfCutoff, Child::control, "", { 24, 37, 98, 98 } },
    { Param::vcfResonance, Child::control, "", { 174, 37, 98, 98 } },
    // MOD centred under Freq; FILTER and the band-pass button under Reso.
    { Param::vcfModDepth, Child::control, "", { 41, 144, 64, 64 } },
    { Param::vcfLpHp, Child::control, "", { 191, 144, 64, 64 } },
    { Param::vcfBandpass, Child::control, "", { 201, 214, 44, 15 } },
    { Param::vco2Level, Child::control, "", { 120, 236, 64, 64 } },
    { Param::subLevel, Child::control, "", { 214, 236, 64, 64 } },
    { Param::vcfModSource, Child::step0, "", { 27, 214, 44, 15 } },
    { Param::vcfModSource, Child::step1, "", { 74, 214, 44, 15 } },
    { Param::vcfModSource, Child::control, "", { 27, 214, 92, 15 } },
    { Param::vcfCutoff, Child::title, "VCF", { 111, 8, 82, 25 } },

    // Pan, drive and volume from left to right with equal margins; the limiter right of the
    // title and 15 % taller.
    { Param::pan, Child::control, "", { 10, 40, 64, 64 } },
    { Param::drive, Child::control, "", { 77, 40, 64, 64 } },
    { Param::masterVolume, Child::control, "", { 145, 40, 64, 64 } },
    { Param::pan, Child::title, "OUTPUT", { 68, 8, 83, 25 } },
    { Param::limiterOn, Child::control, "", { 158, 8, 53, 28 } },

    { Param::bendRange, Child::control, "", { 73, 11, 72, 21 } },
    { Param::retrigger, Child::control, "", { 14, 42, 33, 25 } },
    { Param::lfoReset, Child::control, "", { 112, 42, 33, 25 } },
    // The depth knobs' width follows W and their height H.
    { Param::midiModDepth2, Child::control, "", { 95, 75, 35, 35 } },
    { Param::midiModSource1, Child::control, "", { 12, 23, 63, 16 } },
    { Param::midiModTarget2, Child::control, "", { 82, 56, 63, 17 } },
    { Param::portamentoOn, Child::control, "", { 15, 43, 57, 34 } },
    // Centred vertically on the switch.
    { Param::portamentoTime, Child::control, "", { 93, 36, 49, 49 } },
};

TEST (SectionPanelLayout, EveryPanelAt810By630)
{
    ProcessorInTemporaryHome instance;
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.processor.createEditorIfNeeded());
    editor->setSize (810, 630);

    expectLayout (*editor, editorProbes, std::size (editorProbes));
    expectLayout (*editor, moreEditorProbes, std::size (moreEditorProbes));

    // For people to look at, with the selectors lit.
    GuiHarness::pumpMessages (250);
    GuiHarness::snapshot (*editor, "editor-810x630");
}

TEST (SectionPanelLayout, LfoPanelAt230By190)
{
    ProcessorInTemporaryHome instance;
    Kesmar_Gui_LfoPanel panel (instance.processor.getValueTreeState());
    panel.setSize (230, 190);

    const Probe probes[] {
        { Param::lfoRate, Child::control, "", { 12, 76, 99, 99 } },
        { Param::lfoPhase, Child::control, "", { 118, 76, 99, 99 } },
        { Param::lfoRate, Child::title, "LFO", { 69, 14, 92, 42 } },
        { Param::lfoRate, Child::readout, "", { 38, 103, 46, 27 } },
    };
    expectLayout (panel, probes, std::size (probes));
}

TEST (SectionPanelLayout, EnvelopeKnobsAtAWidthOf1000)
{
    ProcessorInTemporaryHome instance;
    Kesmar_Gui_EnvPanel panel (instance.processor.getValueTreeState(), "env2");
    panel.setSize (1000, 200);

    const Probe probes[] {
        { Param::env2Attack, Child::control, "", { 20, 70, 300, 300 } },
        { Param::env2Decay, Child::control, "", { 350, 70, 300, 300 } },
        { Param::env2Sustain, Child::control, "", { 680, 70, 300, 300 } },
    };
    expectLayout (panel, probes, std::size (probes));
}

// The filter, output, control mode and portamento panels alone at sizes with listed pixels.
struct SizedPanel
{
    std::function<std::unique_ptr<juce::Component> (juce::AudioProcessorValueTreeState&)> make;
    int width, height;
    std::vector<Probe> probes;
};

template <typename Panel>
std::unique_ptr<juce::Component> makePanel (juce::AudioProcessorValueTreeState& state)
{
    return std::make_unique<Panel> (state);
}

TEST (SectionPanelLayout, MorePanelsAtSizesWithListedPixels)
{
    const SizedPanel panels[] {
        { makePanel<Kesmar_Gui_ControlModesPanel>,
          1000,
          100,
          { { Param::retrigger, Child::control, "", { 92, 55, 209, 33 } },
            { Param::filterTrack, Child::control, "", { 401, 55, 209, 33 } },
            { Param::lfoReset, Child::control, "", { 710, 55, 209, 33 } } } },
        { makePanel<Kesmar_Gui_OutputPanel>,
          230,
          190,
          { { Param::pan, Child::control, "", { 10, 67, 67, 67 } },
            { Param::drive, Child::control, "", { 82, 67, 67, 67 } },
            { Param::masterVolume, Child::control, "", { 153, 67, 67, 67 } },
            { Param::pan, Child::title, "OUTPUT", { 71, 13, 88, 42 } },
            { Param::limiterOn, Child::control, "", { 166, 13, 55, 48 } } } },
        { makePanel<Kesmar_Gui_Portamento>,
          200,
          100,
          { { Param::portamentoOn, Child::control, "", { 20, 48, 73, 38 } },
            { Param::portamentoTime, Child::control, "", { 118, 36, 62, 62 } } } },
        { [] (juce::AudioProcessorValueTreeState& state) { return std::make_unique<Kesmar_Gui_VcfPanel> (state); },
          300,
          400,
          { { Param::vcfCutoff, Child::control, "", { 24, 48, 96, 96 } },
            { Param::vcfModDepth, Child::control, "", { 41, 188, 63, 63 } } } },
    };

    ProcessorInTemporaryHome instance;
    for (const auto& sized : panels)
    {
        auto panel = sized.make (instance.processor.getValueTreeState());
        panel->setSize (sized.width, sized.height);
        expectLayout (*panel, sized.probes.data(), sized.probes.size());
    }
}
} // namespace
