// The section panels' layout: the children whose bounds their fractions give, probed where a
// rule (centring under another child, placement after a title, non-square knobs, captions'
// share of the width) could go wrong, at the editor's default size and at the sizes whose pixels
// the panels' descriptions list.
#include "EditorTestSupport.h"

#include <Kesmar_Gui_ControlModesPanel.h>
#include <Kesmar_Gui_OutputPanel.h>
#include <Kesmar_Gui_Portamento.h>
#include <Kesmar_Gui_VcfPanel.h>

#include <functional>

namespace
{
/** A child of a panel: a parameter's control ("vcf_cf"), a selector's button ("vcf_modSource#1")
    or a label by its text ("label:VCF"). */
juce::Component* findChild (juce::Component& root, const juce::String& key)
{
    if (key.startsWith ("label:"))
    {
        const auto text = key.fromFirstOccurrenceOf (":", false, false);
        std::function<juce::Component*(juce::Component&)> search = [&] (juce::Component& c) -> juce::Component*
        {
            if (auto* label = dynamic_cast<juce::Label*> (&c); label != nullptr && label->getText () == text)
                return label;
            for (auto* child : c.getChildren ())
                if (auto* found = search (*child))
                    return found;
            return nullptr;
        };
        return search (root);
    }

    if (key.containsChar ('#'))
    {
        const auto buttons = PanelControls::findStepButtons (root, key.upToFirstOccurrenceOf ("#", false, false));
        const auto step = (size_t)key.fromFirstOccurrenceOf ("#", false, false).getIntValue ();
        return step < buttons.size () ? buttons[step] : nullptr;
    }

    return PanelControls::findControl (root, key);
}

struct Probe
{
    const char* child;
    juce::Rectangle<int> panel;  // the panel in the editor
    juce::Rectangle<int> bounds; // the child in its panel
};

// Panels at 810 x 630.
const juce::Rectangle<int> bendRange{12, 81, 157, 44}, controlModes{12, 214, 157, 76}, veloToParam{12, 301, 157, 113},
    portamento{12, 505, 157, 89}, vcf{488, 46, 305, 306}, output{575, 482, 219, 112};

const Probe probes810x630[]{
    {"bendrange", bendRange, {73, 11, 72, 21}},
    // Each switch after the previous one's width and a gap of 0.1 W.
    {"cmode_reTrig", controlModes, {14, 42, 33, 25}},
    {"cmode_filtTrk", controlModes, {63, 42, 33, 25}},
    {"cmode_lfoReset", controlModes, {112, 42, 33, 25}},
    // The depth knobs' width follows W and their height H.
    {"midiMod_dep1", veloToParam, {25, 75, 35, 35}},
    {"midiMod_source1", veloToParam, {12, 23, 63, 16}},
    {"midiMod_target1", veloToParam, {12, 56, 63, 17}},
    {"midiMod_dep2", veloToParam, {95, 75, 35, 35}},
    {"midiMod_source2", veloToParam, {82, 23, 63, 16}},
    {"midiMod_target2", veloToParam, {82, 56, 63, 17}},
    {"porta_onoff", portamento, {15, 43, 57, 34}},
    // Centred vertically on the switch.
    {"porta_time", portamento, {93, 36, 49, 49}},
    {"vcf_cf", vcf, {24, 37, 98, 98}},
    {"vcf_reso", vcf, {174, 37, 98, 98}},
    // MOD centred under Freq, FILTER and the band-pass button under Reso.
    {"vcf_mod", vcf, {41, 144, 64, 64}},
    {"vcf_lphp", vcf, {191, 144, 64, 64}},
    {"vcf_bpSwitch", vcf, {201, 214, 44, 15}},
    {"vcf_vco1", vcf, {30, 236, 64, 64}},
    {"vcf_vco2", vcf, {120, 236, 64, 64}},
    {"vcf_sub", vcf, {214, 236, 64, 64}},
    {"vcf_modSource#0", vcf, {27, 214, 44, 15}},
    {"vcf_modSource#1", vcf, {74, 214, 44, 15}},
    // The hidden slider covers both source buttons.
    {"vcf_modSource", vcf, {27, 214, 92, 15}},
    {"label:VCF", vcf, {111, 8, 82, 25}},
    // Pan, drive, volume from left to right with equal margins.
    {"out_pan", output, {10, 40, 64, 64}},
    {"out_drive", output, {77, 40, 64, 64}},
    {"out_vol", output, {145, 40, 64, 64}},
    {"label:OUTPUT", output, {68, 8, 83, 25}},
    // Right of the title and 15 % taller.
    {"out_limiter", output, {158, 8, 53, 28}},
};

TEST (PanelLayout, At810x630TheChildrenSitWhereTheFractionsPutThem)
{
    ProcessorInTemporaryHome instance;
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.processor.createEditorIfNeeded ());
    editor->setSize (810, 630);
    // Lit selectors in the picture.
    GuiHarness::pumpMessages (150);
    GuiHarness::snapshot (*editor, "editor-810x630");

    for (const auto& probe : probes810x630)
    {
        auto* child = findChild (*editor, probe.child);
        ASSERT_NE (child, nullptr) << probe.child;
        EXPECT_EQ (child->getParentComponent ()->getBoundsInParent (), probe.panel) << probe.child;
        EXPECT_EQ (child->getBoundsInParent (), probe.bounds) << probe.child;
    }
}

//==============================================================================
struct SizedProbe
{
    std::function<std::unique_ptr<juce::Component> (juce::AudioProcessorValueTreeState&)> make;
    int width, height;
    const char* child;
    juce::Rectangle<int> bounds;
};

template <typename Panel> std::unique_ptr<juce::Component> make (juce::AudioProcessorValueTreeState& state)
{
    return std::make_unique<Panel> (state);
}

std::unique_ptr<juce::Component> makeVcf (juce::AudioProcessorValueTreeState& state)
{
    return std::make_unique<Kesmar_Gui_VcfPanel> (state, "ENV2", "LFO");
}

const SizedProbe probesAtListedSizes[]{
    {make<Kesmar_Gui_ControlModesPanel>, 1000, 100, "cmode_reTrig", {92, 55, 209, 33}},
    {make<Kesmar_Gui_ControlModesPanel>, 1000, 100, "cmode_filtTrk", {401, 55, 209, 33}},
    {make<Kesmar_Gui_ControlModesPanel>, 1000, 100, "cmode_lfoReset", {710, 55, 209, 33}},
    {make<Kesmar_Gui_OutputPanel>, 230, 190, "out_pan", {10, 67, 67, 67}},
    {make<Kesmar_Gui_OutputPanel>, 230, 190, "out_drive", {82, 67, 67, 67}},
    {make<Kesmar_Gui_OutputPanel>, 230, 190, "out_vol", {153, 67, 67, 67}},
    {make<Kesmar_Gui_OutputPanel>, 230, 190, "label:OUTPUT", {71, 13, 88, 42}},
    {make<Kesmar_Gui_OutputPanel>, 230, 190, "out_limiter", {166, 13, 55, 48}},
    {make<Kesmar_Gui_Portamento>, 200, 100, "porta_onoff", {20, 48, 73, 38}},
    {make<Kesmar_Gui_Portamento>, 200, 100, "porta_time", {118, 36, 62, 62}},
    {makeVcf, 300, 400, "vcf_cf", {24, 48, 96, 96}},
    {makeVcf, 300, 400, "vcf_mod", {41, 188, 63, 63}},
};

TEST (PanelLayout, AtTheListedSizesTheChildrenHaveTheListedPixels)
{
    ProcessorInTemporaryHome instance;
    for (const auto& probe : probesAtListedSizes)
    {
        auto panel = probe.make (instance.processor.getValueTreeState ());
        panel->setSize (probe.width, probe.height);
        auto* child = findChild (*panel, probe.child);
        ASSERT_NE (child, nullptr) << probe.child;
        EXPECT_EQ (child->getBounds (), probe.bounds) << probe.child << " at " << probe.width << " x " << probe.height;
    }
}
} // namespace
