#include "Kesmar_Gui_LfoPanel.h"

Kesmar_Gui_LfoPanel::Kesmar_Gui_LfoPanel (juce::AudioProcessorValueTreeState&)
{
    setOpaque (true);
}

Kesmar_Gui_LfoPanel::~Kesmar_Gui_LfoPanel () = default;

void Kesmar_Gui_LfoPanel::resized () {}

void Kesmar_Gui_LfoPanel::paint (juce::Graphics& g)
{
    paintFrame (g);
}
