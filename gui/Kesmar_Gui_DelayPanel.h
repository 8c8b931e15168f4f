#pragma once

#include "PanelControls.h"

/** The delay. */
class Kesmar_Gui_DelayPanel : public Kesmar_Gui_base
{
public:
    explicit Kesmar_Gui_DelayPanel (juce::AudioProcessorValueTreeState&);
    ~Kesmar_Gui_DelayPanel () override;

    void resized () override;
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kesmar_Gui_DelayPanel)
};
