/*
 * Builds the two MIDI modulation slots and lays them out side by side. Each slot is a depth knob
 * plus source and target combo boxes, bound to its three parameters. Slot holds one slot's
 * controls and places them at two horizontal fractions. paintStill draws the frame and the SOURCE
 * and TARGET captions above each slot's boxes.
 */
#include "Kesmar_Gui_VeloToParamPanel.h"

namespace
{
// Gives both boxes the same name, centring and blank text when nothing is selected. Only the text
// shown when the list is empty differs between them.
void setUpBox (juce::ComboBox& box, const juce::String& textWhenNoChoices)
{
    box.setName ("new combo box");
    box.setJustificationType (juce::Justification::centred);
    box.setTextWhenNothingSelected ({});
    box.setTextWhenNoChoicesAvailable (juce::translate (textWhenNoChoices));
}
} // namespace

Kesmar_Gui_VeloToParamPanel::Slot::Slot (Kesmar_Gui_VeloToParamPanel& panel, juce::AudioProcessorValueTreeState& state,
                                         Param::Index depthIndex, Param::Index sourceIndex, Param::Index targetIndex)
    : depth (panel, state, depthIndex, "panType", panel.flatKnobLook, PanelControls::PanelKnob::Detent::centre),
      // Value = item index; the texts are the instrument's own abbreviations, not translated.
      source (panel, state, sourceIndex, ParameterTable::stepTextsOf (sourceIndex), &panel.flatComboBoxLook),
      target (panel, state, targetIndex, ParameterTable::stepTextsOf (targetIndex), &panel.flatComboBoxLook)
{
    // The flat knob draws its minus and plus scale texts for this tag.
    depth.slider().setTextValueSuffix ("circle2");
    setUpBox (source.comboBox(), "(----)");
    setUpBox (target.comboBox(), "(no choices)");
}

// depthX places the knob and boxX both boxes. The vertical fractions are the same for both slots,
// so only the column differs.
void Kesmar_Gui_VeloToParamPanel::Slot::setBounds (Kesmar_Gui_VeloToParamPanel& panel, float depthX, float boxX)
{
    depth.slider().setBounds (panel.fractionOfSize (depthX, 0.6627f, 0.2222f, 0.3091f));
    source.comboBox().setBounds (panel.fractionOfSize (boxX, 0.2f, 0.3987f, 0.1455f));
    target.comboBox().setBounds (panel.fractionOfSize (boxX, 0.5f, 0.3987f, 0.1546f));
}

Kesmar_Gui_VeloToParamPanel::Kesmar_Gui_VeloToParamPanel (juce::AudioProcessorValueTreeState& state)
    : slot1 (*this, state, Param::midiModDepth1, Param::midiModSource1, Param::midiModTarget1),
      slot2 (*this, state, Param::midiModDepth2, Param::midiModSource2, Param::midiModTarget2)
{
}

Kesmar_Gui_VeloToParamPanel::~Kesmar_Gui_VeloToParamPanel() = default;

void Kesmar_Gui_VeloToParamPanel::resized()
{
    // The depth knobs are not square: their width follows W and their height H.
    slot1.setBounds (*this, 0.1569f, 0.0784f);
    slot2.setBounds (*this, 0.6078f, 0.5229f);
}

void Kesmar_Gui_VeloToParamPanel::paintStill (juce::Graphics& g)
{
    paintFrame (g);
    // These x fractions match the boxX values given in resized, so each caption pair lies over its
    // own slot's boxes.
    for (const auto x : { 0.0784f, 0.5229f })
    {
        paintCaption (g, "SOURCE", 48.0f, { x, 0.05f, 0.3987f, 0.1455f });
        paintCaption (g, "TARGET", 48.0f, { x, 0.355f, 0.3987f, 0.1455f });
    }
}
