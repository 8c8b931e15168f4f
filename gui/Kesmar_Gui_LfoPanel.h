#pragma once

#include "PanelControls.h"

/** The LFO. */
class Kesmar_Gui_LfoPanel : public Kesmar_Gui_base
{
public:
    explicit Kesmar_Gui_LfoPanel (juce::AudioProcessorValueTreeState&);
    ~Kesmar_Gui_LfoPanel () override;

    void resized () override;
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kesmar_Gui_LfoPanel)
};
