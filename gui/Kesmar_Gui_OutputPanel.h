#pragma once

#include "PanelControls.h"

/** The output section. */
class Kesmar_Gui_OutputPanel : public Kesmar_Gui_base
{
public:
    explicit Kesmar_Gui_OutputPanel (juce::AudioProcessorValueTreeState&);
    ~Kesmar_Gui_OutputPanel () override;

    void resized () override;
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kesmar_Gui_OutputPanel)
};
