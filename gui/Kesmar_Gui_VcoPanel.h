#pragma once

#include "PanelControls.h"

/** One oscillator, built for the section name "vco1" or "vco2". */
class Kesmar_Gui_VcoPanel : public Kesmar_Gui_base
{
public:
    Kesmar_Gui_VcoPanel (juce::AudioProcessorValueTreeState&, const juce::String& secondSourceText,
                         juce::Slider::Listener* knobListener, const juce::String& sectionName);
    ~Kesmar_Gui_VcoPanel () override;

    void resized () override;
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kesmar_Gui_VcoPanel)
};
