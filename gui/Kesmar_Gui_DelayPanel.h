#pragma once

#include "PanelControls.h"

/** The delay: time with its read-out, feedback, mix, the two feedback filters, time modulation
    depth and source, the delay's pan, the sync and on/off switches. */
class Kesmar_Gui_DelayPanel : public Kesmar_Gui_base
{
public:
    explicit Kesmar_Gui_DelayPanel (juce::AudioProcessorValueTreeState&);
    ~Kesmar_Gui_DelayPanel() override;

    void resized() override;

    /** The note-value name that sync mode shows for a time value, "1Bar" (1) .. "1/32" (0);
        "none" outside the range. */
    static juce::String delayDivisionText (float timeValue);
    /** The read-out: the division name in sync mode, otherwise the free time in whole ms. */
    static juce::String delayTimeText (float timeValue, bool sync);

private:
    void paintStill (juce::Graphics&) override;

    PanelControls::PanelTitle title;
    PanelControls::PanelKnob time, feedback, mix, highpass, lowpass, modDepth, pan;
    PanelControls::ButtonSelector modSource;
    PanelControls::PanelSwitch sync, onOff;
    PanelControls::ValueReadout timeReadout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kesmar_Gui_DelayPanel)
};
