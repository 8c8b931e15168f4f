/*
 * Declares the bend-range panel: its still paint (frame and captions) is kept apart from its one
 * live control, a combo box bound to the bend range parameter and placed in resized.
 */
#pragma once

#include "PanelControls.h"

/** The pitch-bend range, +/- 1 to 12 semitones. */
class Kesmar_Gui_BendRangePanel : public Kesmar_Gui_base
{
public:
    explicit Kesmar_Gui_BendRangePanel (juce::AudioProcessorValueTreeState&);
    ~Kesmar_Gui_BendRangePanel() override;

    void resized() override;

private:
    void paintStill (juce::Graphics&) override;

    PanelControls::PanelComboBox range;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kesmar_Gui_BendRangePanel)
};
