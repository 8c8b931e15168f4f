#include "Kesmar_Gui_OutputPanel.h"

Kesmar_Gui_OutputPanel::Kesmar_Gui_OutputPanel (juce::AudioProcessorValueTreeState&)
{
    setOpaque (true);
}

Kesmar_Gui_OutputPanel::~Kesmar_Gui_OutputPanel () = default;

void Kesmar_Gui_OutputPanel::resized () {}

void Kesmar_Gui_OutputPanel::paint (juce::Graphics& g)
{
    paintFrame (g);
}
