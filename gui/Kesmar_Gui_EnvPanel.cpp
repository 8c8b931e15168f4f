#include "Kesmar_Gui_EnvPanel.h"

Kesmar_Gui_EnvPanel::Kesmar_Gui_EnvPanel (juce::AudioProcessorValueTreeState&, const juce::String&)
{
    setOpaque (true);
}

Kesmar_Gui_EnvPanel::~Kesmar_Gui_EnvPanel () = default;

void Kesmar_Gui_EnvPanel::resized () {}

void Kesmar_Gui_EnvPanel::paint (juce::Graphics& g)
{
    paintFrame (g);
}
