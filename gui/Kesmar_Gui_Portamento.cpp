#include "Kesmar_Gui_Portamento.h"

Kesmar_Gui_Portamento::Kesmar_Gui_Portamento (juce::AudioProcessorValueTreeState&)
{
    setOpaque (true);
}

Kesmar_Gui_Portamento::~Kesmar_Gui_Portamento () = default;

void Kesmar_Gui_Portamento::resized () {}

void Kesmar_Gui_Portamento::paint (juce::Graphics& g)
{
    paintFrame (g);
    // The caption follows this panel's own height.
    g.setColour (captionColour);
    g.setFont (juce::Font ("Robot Regular", (float)ofHeight (0.2f), juce::Font::plain));
    g.drawFittedText (juce::translate ("PORTAMENTO "), fractionOfSize (0.098f, 0.12f, 0.7908f, 0.1882f),
                      juce::Justification::centred, 1, 0.5f);
}
