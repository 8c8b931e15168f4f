/*
 * Declares the control-modes panel: three switches bound to the retrigger, filter-track and
 * LFO-reset parameters, placed in resized, with a still paint for the frame and captions.
 */
#pragma once

#include "PanelControls.h"

/** The play modes re-trigger, filter tracking and LFO reset. */
class Kesmar_Gui_ControlModesPanel : public Kesmar_Gui_base
{
public:
    explicit Kesmar_Gui_ControlModesPanel (juce::AudioProcessorValueTreeState&);
    ~Kesmar_Gui_ControlModesPanel() override;

    void resized() override;

private:
    void paintStill (juce::Graphics&) override;

    PanelControls::PanelSwitch reTrigger, filterTrack, lfoReset;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kesmar_Gui_ControlModesPanel)
};
