#pragma once

#include "Kesmar_Gui_BendRangePanel.h"
#include "Kesmar_Gui_ControlModesPanel.h"
#include "Kesmar_Gui_DelayPanel.h"
#include "Kesmar_Gui_EnvPanel.h"
#include "Kesmar_Gui_LfoPanel.h"
#include "Kesmar_Gui_NotePriorityPanel.h"
#include "Kesmar_Gui_OutputPanel.h"
#include "Kesmar_Gui_Portamento.h"
#include "Kesmar_Gui_VcfPanel.h"
#include "Kesmar_Gui_VcoPanel.h"
#include "Kesmar_Gui_VeloToParamPanel.h"
#include "Kesmar_Gui_transpPanel.h"

#include <array>

/** The editor's content: the fourteen section panels, the oscillator sync and sub-oscillator
    controls, the two MIDI controller numbers, the preset bar and the randomizer. The preset bar
    and the icon buttons only report clicks to the button listener, which acts on their
    component IDs. */
class Kesmar_Gui_Main : public Kesmar_Gui_base
{
public:
    /** presetName refers to the value that holds the current preset name. */
    Kesmar_Gui_Main (juce::AudioProcessorValueTreeState&, juce::String versionText, juce::Slider::Listener*,
                     juce::Button::Listener*, juce::Value presetName);
    ~Kesmar_Gui_Main() override;

    void resized() override;

    /** The kept image of the editor's still part. */
    KeptBackdrop& keptBackdrop() noexcept { return backdrop; }

private:
    void paintStill (juce::Graphics&) override;
    KeptBackdrop* ownBackdrop() override { return &backdrop; }

    juce::String versionText;

    std::unique_ptr<Kesmar_Gui_VcoPanel> vcoPanel1, vcoPanel2;
    std::unique_ptr<Kesmar_Gui_EnvPanel> envPanel1, envPanel2;
    std::unique_ptr<Kesmar_Gui_VcfPanel> vcfPanel;
    std::unique_ptr<Kesmar_Gui_LfoPanel> lfoPanel;
    std::unique_ptr<Kesmar_Gui_OutputPanel> outputPanel;
    std::unique_ptr<Kesmar_Gui_DelayPanel> delayPanel;
    std::unique_ptr<Kesmar_Gui_Portamento> portamentoPanel;
    std::unique_ptr<Kesmar_Gui_transpPanel> transpPanel;
    std::unique_ptr<Kesmar_Gui_VeloToParamPanel> veloToParamPanel;
    std::unique_ptr<Kesmar_Gui_ControlModesPanel> controlModesPanel;
    std::unique_ptr<Kesmar_Gui_NotePriorityPanel> notePriorityPanel;
    std::unique_ptr<Kesmar_Gui_BendRangePanel> bendRangePanel;

    // Created after the section panels, so that they lie above them.
    std::unique_ptr<PanelControls::PanelSwitch> syncSwitch;
    std::unique_ptr<PanelControls::ButtonSelector> subWaveSelector;
    std::unique_ptr<PanelControls::PanelComboBox> cc1Box, cc2Box;

    // Menu, preset name field, "<", ">".
    std::array<juce::TextButton, 4> presetBarButtons;
    juce::Label presetNameLabel;
    std::vector<std::unique_ptr<PanelControls::PanelSwitch>> rndGroupSwitches;
    // random, reset; undo, redo.
    std::array<juce::TextButton, 2> randomResetButtons, undoRedoButtons;

    // Last: it stops listening to the panels before they go.
    KeptBackdrop backdrop { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kesmar_Gui_Main)
};
