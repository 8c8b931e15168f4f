/*
 * Declares the output section panel: three knobs, a title and the limiter switch, each bound to
 * the given state, laid out by resized and framed by paintStill.
 */
#pragma once

#include "PanelControls.h"

/** The output section: pan, drive, volume and the limiter switch. */
class Kesmar_Gui_OutputPanel : public Kesmar_Gui_base
{
public:
    explicit Kesmar_Gui_OutputPanel (juce::AudioProcessorValueTreeState&);
    ~Kesmar_Gui_OutputPanel() override;

    void resized() override;

private:
    void paintStill (juce::Graphics&) override;

    PanelControls::PanelKnob pan, volume, drive;
    PanelControls::PanelTitle title;
    PanelControls::PanelSwitch limiter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kesmar_Gui_OutputPanel)
};
