/*
 * Declares the MIDI modulation panel. Its two slots are kept in a private Slot struct, built
 * against the panel so that their controls use the panel's looks. Each Slot places itself with
 * fractions of the panel's size.
 */
#pragma once

#include "PanelControls.h"

/** The two MIDI modulation slots: source, target and bipolar depth of each. */
class Kesmar_Gui_VeloToParamPanel : public Kesmar_Gui_base
{
public:
    explicit Kesmar_Gui_VeloToParamPanel (juce::AudioProcessorValueTreeState&);
    ~Kesmar_Gui_VeloToParamPanel() override;

    void resized() override;

private:
    void paintStill (juce::Graphics&) override;

    struct Slot
    {
        Slot (Kesmar_Gui_VeloToParamPanel&, juce::AudioProcessorValueTreeState&, Param::Index depthIndex,
              Param::Index sourceIndex, Param::Index targetIndex);
        void setBounds (Kesmar_Gui_VeloToParamPanel&, float depthX, float boxX);

        PanelControls::PanelKnob depth;
        PanelControls::PanelComboBox source, target;
    };

    Slot slot1, slot2;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kesmar_Gui_VeloToParamPanel)
};
