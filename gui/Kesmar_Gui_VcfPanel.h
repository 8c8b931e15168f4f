#pragma once

#include "PanelControls.h"

/** The filter. */
class Kesmar_Gui_VcfPanel : public Kesmar_Gui_base
{
public:
    Kesmar_Gui_VcfPanel (juce::AudioProcessorValueTreeState&, const juce::String& firstSourceText,
                         const juce::String& secondSourceText);
    ~Kesmar_Gui_VcfPanel () override;

    void resized () override;
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kesmar_Gui_VcfPanel)
};
