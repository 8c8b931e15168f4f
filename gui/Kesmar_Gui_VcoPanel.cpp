#include "Kesmar_Gui_VcoPanel.h"

Kesmar_Gui_VcoPanel::Kesmar_Gui_VcoPanel (juce::AudioProcessorValueTreeState&, const juce::String&,
                                          juce::Slider::Listener*, const juce::String&)
{
    setOpaque (true);
}

Kesmar_Gui_VcoPanel::~Kesmar_Gui_VcoPanel () = default;

void Kesmar_Gui_VcoPanel::resized () {}

void Kesmar_Gui_VcoPanel::paint (juce::Graphics& g)
{
    paintFrame (g);
}
