#pragma once

#include "PanelControls.h"

/** The two MIDI modulation slots. */
class Kesmar_Gui_VeloToParamPanel : public Kesmar_Gui_base
{
public:
    explicit Kesmar_Gui_VeloToParamPanel (juce::AudioProcessorValueTreeState&);
    ~Kesmar_Gui_VeloToParamPanel () override;

    void resized () override;
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kesmar_Gui_VeloToParamPanel)
};
