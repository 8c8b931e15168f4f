#pragma once

#include "PanelControls.h"

/** The LFO: rate and start-phase knobs, and the rate that sounds, in hertz, over the rate knob. */
class Kesmar_Gui_LfoPanel : public Kesmar_Gui_base
{
public:
    explicit Kesmar_Gui_LfoPanel (juce::AudioProcessorValueTreeState&);
    ~Kesmar_Gui_LfoPanel() override;

    void resized() override;

    /** The read-out of a rate value: the rate the LFO plays, cut down to a tenth of a hertz. */
    static juce::String rateText (float rateValue);

private:
    void paintStill (juce::Graphics&) override;

    PanelControls::PanelTitle title;
    PanelControls::PanelKnob rate, phase;
    PanelControls::ValueReadout rateReadout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kesmar_Gui_LfoPanel)
};
