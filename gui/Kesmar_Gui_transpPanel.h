/*
 * Declares the transposition panel, which owns one button selector bound to the transpose
 * parameter and overrides the panel base's layout and still-painting hooks.
 */
#pragma once

#include "PanelControls.h"

/** Transposition in octaves: "-2" .. "+2". */
class Kesmar_Gui_transpPanel : public Kesmar_Gui_base
{
public:
    explicit Kesmar_Gui_transpPanel (juce::AudioProcessorValueTreeState&);
    ~Kesmar_Gui_transpPanel() override;

    void resized() override;

private:
    void paintStill (juce::Graphics&) override;

    PanelControls::ButtonSelector transpose;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kesmar_Gui_transpPanel)
};
