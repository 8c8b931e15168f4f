#include "Kesmar_Gui_DelayPanel.h"

Kesmar_Gui_DelayPanel::Kesmar_Gui_DelayPanel (juce::AudioProcessorValueTreeState&)
{
    setOpaque (true);
}

Kesmar_Gui_DelayPanel::~Kesmar_Gui_DelayPanel () = default;

void Kesmar_Gui_DelayPanel::resized () {}

void Kesmar_Gui_DelayPanel::paint (juce::Graphics& g)
{
    paintFrame (g);
}
