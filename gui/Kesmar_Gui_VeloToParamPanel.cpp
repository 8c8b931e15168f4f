#include "Kesmar_Gui_VeloToParamPanel.h"

Kesmar_Gui_VeloToParamPanel::Kesmar_Gui_VeloToParamPanel (juce::AudioProcessorValueTreeState&)
{
    setOpaque (true);
}

Kesmar_Gui_VeloToParamPanel::~Kesmar_Gui_VeloToParamPanel () = default;

void Kesmar_Gui_VeloToParamPanel::resized () {}

void Kesmar_Gui_VeloToParamPanel::paint (juce::Graphics& g)
{
    paintFrame (g);
    for (const auto x : {0.0784f, 0.5229f})
    {
        paintCaption (g, "SOURCE", 48.0f, {x, 0.05f, 0.3987f, 0.1455f});
        paintCaption (g, "TARGET", 48.0f, {x, 0.355f, 0.3987f, 0.1455f});
    }
}
