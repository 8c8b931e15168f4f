#pragma once

#include "PanelControls.h"

/** One oscillator, built for the section name "vco1" or "vco2": coarse and fine tuning with
    the coarse interval in semitones, modulation depth and source, pulse width. */
class Kesmar_Gui_VcoPanel : public Kesmar_Gui_base
{
public:
    /** knobListener hears every knob (the editor). */
    Kesmar_Gui_VcoPanel (juce::AudioProcessorValueTreeState&, juce::Slider::Listener* knobListener,
                         const juce::String& sectionName);
    ~Kesmar_Gui_VcoPanel() override;

    void resized() override;

    /** The read-out of a coarse value: the interval that sounds, "-24st" .. "24st". */
    static juce::String semitoneText (float coarseValue);

private:
    void paintStill (juce::Graphics&) override;

    struct Parameters
    {
        Param::Index coarse, fine, modDepth, pulseWidth, modSource;
    };
    static Parameters parametersOf (const juce::String& sectionName);

    const Parameters parameters;
    PanelControls::PanelKnob coarse, fine, modDepth, pulseWidth;
    PanelControls::ButtonSelector modSource;
    PanelControls::PanelTitle title;
    PanelControls::ValueReadout semitones;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kesmar_Gui_VcoPanel)
};
