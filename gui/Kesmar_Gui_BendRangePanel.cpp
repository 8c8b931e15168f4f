/*
 * Builds the bend-range panel: one combo box bound to the bend range parameter, with that
 * parameter's step texts as its items, placed by fractions of the panel's size, over a still paint
 * of frame and captions.
 */
#include "Kesmar_Gui_BendRangePanel.h"

Kesmar_Gui_BendRangePanel::Kesmar_Gui_BendRangePanel (juce::AudioProcessorValueTreeState& state)
    : range (*this, state, Param::bendRange, ParameterTable::stepTextsOf (Param::bendRange), &flatComboBoxLook)
{
    range.comboBox().setName ("new combo box");
    range.comboBox().setJustificationType (juce::Justification::centred);
}

Kesmar_Gui_BendRangePanel::~Kesmar_Gui_BendRangePanel() = default;

void Kesmar_Gui_BendRangePanel::resized()
{
    range.comboBox().setBounds (fractionOfSize (0.4641f, 0.247f, 0.4575f, 0.48f));
}

void Kesmar_Gui_BendRangePanel::paintStill (juce::Graphics& g)
{
    paintFrame (g);
    // Both captions share one column, 0.0458 to 0.4184 of the width, which ends left of the box at
    // 0.4641; "BEND" sits at 0.15 and "RANGE" at 0.49 of the height.
    paintCaption (g, "BEND", 44.0f, { 0.0458f, 0.15f, 0.3726f, 0.375f });
    paintCaption (g, "RANGE", 44.0f, { 0.0458f, 0.49f, 0.3726f, 0.375f });
}
