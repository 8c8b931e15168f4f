#include "Kesmar_Gui_VcfPanel.h"

Kesmar_Gui_VcfPanel::Kesmar_Gui_VcfPanel (juce::AudioProcessorValueTreeState&, const juce::String&, const juce::String&)
{
    setOpaque (true);
}

Kesmar_Gui_VcfPanel::~Kesmar_Gui_VcfPanel () = default;

void Kesmar_Gui_VcfPanel::resized () {}

void Kesmar_Gui_VcfPanel::paint (juce::Graphics& g)
{
    paintFrame (g);
}
