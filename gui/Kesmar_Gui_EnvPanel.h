#pragma once

#include "PanelControls.h"

/** One envelope, built for the section name "env1" or "env2": attack, decay, sustain and the
    velocity switch. */
class Kesmar_Gui_EnvPanel : public Kesmar_Gui_base
{
public:
    Kesmar_Gui_EnvPanel (juce::AudioProcessorValueTreeState&, const juce::String& sectionName);
    ~Kesmar_Gui_EnvPanel() override;

    void resized() override;

private:
    void paintStill (juce::Graphics&) override;

    struct Parameters
    {
        Param::Index attack, decay, sustain, velo;
    };
    static Parameters parametersOf (const juce::String& sectionName);

    const Parameters parameters;
    PanelControls::PanelKnob attack, decay, sustain;
    PanelControls::PanelTitle title;
    PanelControls::PanelSwitch velo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kesmar_Gui_EnvPanel)
};
