/*
 * Builds one envelope panel for the section name "env1" or "env2". The name picks both the four
 * parameters that the knobs and switch bind to and the title text. resized places three square
 * knobs in a row, with the title and velocity switch above them; the still paint is the frame.
 */
#include "Kesmar_Gui_EnvPanel.h"

// Any name other than "env1" gets the env2 parameters, while titleOf returns an empty title for a
// name that is neither, so such a name gives an untitled panel bound to env2.
Kesmar_Gui_EnvPanel::Parameters Kesmar_Gui_EnvPanel::parametersOf (const juce::String& sectionName)
{
    if (sectionName == "env1")
        return { Param::env1Attack, Param::env1Decay, Param::env1Sustain, Param::env1Velocity };

    return { Param::env2Attack, Param::env2Decay, Param::env2Sustain, Param::env2Velocity };
}

namespace
{
juce::String titleOf (const juce::String& sectionName)
{
    if (sectionName == "env1")
        return "ENV1";
    if (sectionName == "env2")
        return "ENV2";
    return {};
}
} // namespace

// parameters is declared before the knobs and the switch, so it is filled before their
// initialisers read it.
Kesmar_Gui_EnvPanel::Kesmar_Gui_EnvPanel (juce::AudioProcessorValueTreeState& state, const juce::String& sectionName)
    : parameters (parametersOf (sectionName)),
      attack (*this, state, parameters.attack, "Attack", knob1Look),
      decay (*this, state, parameters.decay, "Decay", knob1Look),
      sustain (*this, state, parameters.sustain, "Sustain", knob1Look),
      title (*this, titleOf (sectionName)),
      velo (*this, state, parameters.velo, "Velo", veloOnOffSwitchLook, "Velo")
{
    // The switch look draws its text with the text-button colours; this one matters only to a
    // look that reads it.
    velo.button().setColour (juce::ToggleButton::textColourId, switchTextColour);
}

Kesmar_Gui_EnvPanel::~Kesmar_Gui_EnvPanel() = default;

void Kesmar_Gui_EnvPanel::resized()
{
    // The side is 0.3 of the width and the gap 0.03, so the three knobs span 0.02 + 3 × 0.3 + 2 ×
    // 0.03 = 0.98 of the width, before rounding.
    const int side = SizeFraction::nearestEven (getWidth(), 0.3f);
    const int gap = SizeFraction::nearestEven (getWidth(), 0.03f);
    auto knob = juce::Rectangle<int> (SizeFraction::nearestEven (getWidth(), 0.02f),
                                      SizeFraction::nearestEven (getHeight(), 0.35f), side, side);

    for (auto* k : { &attack, &decay, &sustain })
    {
        k->slider().setBounds (knob);
        knob.translate (side + gap, 0);
    }

    title.label().setBounds (fractionOfSize (0.3113f, 0.074f, 0.3774f, 0.21f));
    velo.button().setBounds (fractionOfSize (0.72f, 0.07f, 0.24f, 0.24f));
}

void Kesmar_Gui_EnvPanel::paintStill (juce::Graphics& g) { paintFrame (g); }
