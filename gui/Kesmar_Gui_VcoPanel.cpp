/*
 * Builds one oscillator section from a section name. parametersOf picks the five parameter indices
 * for "vco1", or for "vco2" given any other name. The constructor binds four knobs and a
 * mod-source selector to those indices, with every knob reporting to the given listener. A
 * read-out follows the coarse knob and shows its value as semitones through semitoneText. resized
 * derives each bound from the panel's size, placing the read-out over the coarse knob's rectangle,
 * and paintStill draws the frame.
 */
#include "Kesmar_Gui_VcoPanel.h"

#include <ValueLaws.h>

Kesmar_Gui_VcoPanel::Parameters Kesmar_Gui_VcoPanel::parametersOf (const juce::String& sectionName)
{
    // Any name other than "vco1" selects the second oscillator's parameters; no name is rejected.
    if (sectionName == "vco1")
        return { Param::vco1Coarse, Param::vco1Fine, Param::vco1ModDepth, Param::vco1PulseWidth, Param::vco1ModSource };

    return { Param::vco2Coarse, Param::vco2Fine, Param::vco2ModDepth, Param::vco2PulseWidth, Param::vco2ModSource };
}

namespace
{
using Detent = PanelControls::PanelKnob::Detent;
}

// parameters is initialised first because it is declared before the controls that read it, so that
// member order must be kept.
Kesmar_Gui_VcoPanel::Kesmar_Gui_VcoPanel (juce::AudioProcessorValueTreeState& state,
                                          juce::Slider::Listener* knobListener, const juce::String& sectionName)
    : parameters (parametersOf (sectionName)),
      coarse (*this, state, parameters.coarse, "Coarse", knob1BipolarLook, Detent::centre, knobListener),
      fine (*this, state, parameters.fine, "Fine", knob1BipolarLook, Detent::centre, knobListener),
      modDepth (*this, state, parameters.modDepth, "Mod", knob1BipolarLook, Detent::centre, knobListener),
      pulseWidth (*this, state, parameters.pulseWidth, "PW", knob1BipolarLook, Detent::centre, knobListener),
      modSource (*this, state, parameters.modSource, ParameterTable::stepTextsOf (parameters.modSource),
                 synthPanelFlatButtonLook, 1111, "Vco Mod Buttons", "Vco Mod Source"),
      title (*this, sectionName == "vco1" ? "VCO1" : "VCO2"),
      semitones (*this, coarse.slider(), semitoneText, Palette::Readout::semitones, "0st")
{
    // The knob look draws the bipolar scale ends of knobs with this suffix; no text box shows it.
    for (auto* knob : { &coarse, &fine, &modDepth, &pulseWidth })
        knob->slider().setTextValueSuffix ("circle2");

    // The coarse knob takes the ID of its parameter's row, looked up by the parameter's index.
    coarse.slider().setComponentID (parameterRows[(size_t) parameters.coarse].id);
}

Kesmar_Gui_VcoPanel::~Kesmar_Gui_VcoPanel() = default;

juce::String Kesmar_Gui_VcoPanel::semitoneText (float coarseValue)
{
    // The int cast truncates toward zero, so an interval of 3.7 would show as "3st".
    return juce::String ((int) ValueLaws::coarseSemitones (coarseValue)) + "st";
}

void Kesmar_Gui_VcoPanel::resized()
{
    // The coarse knob is a square of 0.6 W. With W = 100, fine is 60 - 2 * 10 = 40, clamped at
    // zero.
    const int side = SizeFraction::nearestEven (getWidth(), 0.6f);
    const auto coarseBounds = juce::Rectangle<int> (SizeFraction::nearestEven (getWidth(), 0.005f),
                                                    SizeFraction::nearestEven (getHeight(), 0.16f), side, side);
    coarse.slider().setBounds (coarseBounds);

    const int fineSide = juce::jmax (0, side - 2 * SizeFraction::nearestEven (getWidth(), 0.1f));
    fine.slider().setBounds (SizeFraction::nearestEven (getWidth(), 0.57f),
                             SizeFraction::nearestEven (getHeight(), 0.232f), fineSide, fineSide);

    const int titleWidth = SizeFraction::nearestEven (getWidth(), 0.65f);
    title.label().setBounds (SizeFraction::nearestEven (getWidth(), 0.5f) - titleWidth / 2,
                             SizeFraction::nearestEven (getHeight(), 0.025f), titleWidth,
                             SizeFraction::nearestEven (getHeight(), 0.0805f));

    // The read-out is placed against coarseBounds, the same rectangle the coarse knob gets, so the
    // two stay aligned.
    semitones.placeOver (coarseBounds, 0.44f, 0.29f, SizeFraction::nearestEven (getHeight(), 0.023f));

    // modDepth and pulseWidth are squares of W less two 0.2 W margins, starting at 0.2 W, so they
    // are centred across the panel.
    const int smallSide = juce::jmax (0, getWidth() - 2 * SizeFraction::nearestEven (getWidth(), 0.2f));
    modDepth.slider().setBounds (SizeFraction::nearestEven (getWidth(), 0.2f),
                                 SizeFraction::nearestEven (getHeight(), 0.42f), smallSide, smallSide);
    pulseWidth.slider().setBounds (SizeFraction::nearestEven (getWidth(), 0.2f),
                                   SizeFraction::nearestEven (getHeight(), 0.753f), smallSide, smallSide);

    const int buttonWidth = SizeFraction::nearestEven (getWidth(), 0.4167f);
    const auto envButton = juce::Rectangle<int> (SizeFraction::nearestEven (getWidth(), 0.0707f),
                                                 SizeFraction::nearestEven (getHeight(), 0.658f), buttonWidth,
                                                 SizeFraction::nearestEven (getHeight(), 0.061f));
    modSource.button (0).setBounds (envButton);
    // The second button sits one button width plus a 0.02 W gap to the right of the first, in the
    // same row.
    modSource.button (1).setBounds (
        envButton.translated (buttonWidth + SizeFraction::nearestEven (getWidth(), 0.02f), 0));
    // The selector's slider starts with the first button and spans 0.85 W, about both buttons and
    // the gap: 0.4167 + 0.02 + 0.4167.
    modSource.slider().setBounds (envButton.withWidth (SizeFraction::nearestEven (getWidth(), 0.85f)));
}

void Kesmar_Gui_VcoPanel::paintStill (juce::Graphics& g) { paintFrame (g); }
