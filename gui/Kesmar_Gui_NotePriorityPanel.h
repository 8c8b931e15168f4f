/*
 * Declares the note priority panel, which binds one ButtonSelector to the note priority parameter
 * and paints a framed caption as its still part.
 */
#pragma once

#include "PanelControls.h"

/** Note priority: "LATEST", "HIGH" or "LOW". */
class Kesmar_Gui_NotePriorityPanel : public Kesmar_Gui_base
{
public:
    explicit Kesmar_Gui_NotePriorityPanel (juce::AudioProcessorValueTreeState&);
    ~Kesmar_Gui_NotePriorityPanel() override;

    void resized() override;

private:
    void paintStill (juce::Graphics&) override;

    PanelControls::ButtonSelector priority;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kesmar_Gui_NotePriorityPanel)
};
