#include "Kesmar_Gui_ControlModesPanel.h"

Kesmar_Gui_ControlModesPanel::Kesmar_Gui_ControlModesPanel (juce::AudioProcessorValueTreeState&)
{
    setOpaque (true);
}

Kesmar_Gui_ControlModesPanel::~Kesmar_Gui_ControlModesPanel () = default;

void Kesmar_Gui_ControlModesPanel::resized () {}

void Kesmar_Gui_ControlModesPanel::paint (juce::Graphics& g)
{
    paintFrame (g);
    paintCaption (g, "RE-", 51.0f, {0.0458f, 0.115f, 0.3137f, 0.1857f});
    paintCaption (g, "TRIGGER", 51.0f, {0.0458f, 0.265f, 0.3203f, 0.1857f});
    paintCaption (g, "FILTER", 51.0f, {0.3595f, 0.115f, 0.3137f, 0.1857f});
    paintCaption (g, "TRACK", 51.0f, {0.3595f, 0.265f, 0.3137f, 0.1857f});
    paintCaption (g, "LFO", 51.0f, {0.6601f, 0.115f, 0.3137f, 0.1857f});
    paintCaption (g, "RESET", 51.0f, {0.6601f, 0.265f, 0.3137f, 0.1857f});
}
