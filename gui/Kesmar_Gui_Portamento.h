/*
 * Declares the portamento panel: an on/off switch and a time knob bound to the state, with a frame
 * and caption painted as the still part.
 */
#pragma once

#include "PanelControls.h"

/** Portamento switch and time. */
class Kesmar_Gui_Portamento : public Kesmar_Gui_base
{
public:
    explicit Kesmar_Gui_Portamento (juce::AudioProcessorValueTreeState&);
    ~Kesmar_Gui_Portamento() override;

    void resized() override;

private:
    void paintStill (juce::Graphics&) override;

    PanelControls::PanelSwitch onOff;
    PanelControls::PanelKnob time;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kesmar_Gui_Portamento)
};
