#pragma once

#include "PanelControls.h"

/** The filter: cutoff, resonance, modulation depth and source, low-pass/high-pass blend,
    band-pass switch and the three input levels. */
class Kesmar_Gui_VcfPanel : public Kesmar_Gui_base
{
public:
    explicit Kesmar_Gui_VcfPanel (juce::AudioProcessorValueTreeState&);
    ~Kesmar_Gui_VcfPanel() override;

    void resized() override;

private:
    void paintStill (juce::Graphics&) override;

    PanelControls::PanelTitle title;
    PanelControls::PanelKnob freq, reso, mod, filter, vco1, vco2, sub;
    PanelControls::ButtonSelector modSource;
    PanelControls::PanelSwitch bandPass;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kesmar_Gui_VcfPanel)
};
