/*
 * Builds the LFO panel: rate and phase knobs side by side, a title centred across the top, and a
 * read-out over the rate knob whose text is rateText. rateText turns a rate value into hertz
 * through ValueLaws and truncates it to tenths.
 */
#include "Kesmar_Gui_LfoPanel.h"

#include <ValueLaws.h>

#include <cmath>

Kesmar_Gui_LfoPanel::Kesmar_Gui_LfoPanel (juce::AudioProcessorValueTreeState& state)
    : title (*this, "LFO"),
      rate (*this, state, Param::lfoRate, "Rate", knob1Look),
      phase (*this, state, Param::lfoPhase, "Phase", knob1Look),
      rateReadout (*this, rate.slider(), rateText, Palette::Readout::lfoRate, "0.12Hz")
{
    rate.slider().setComponentID ("lforate");
}

Kesmar_Gui_LfoPanel::~Kesmar_Gui_LfoPanel() = default;

juce::String Kesmar_Gui_LfoPanel::rateText (float rateValue)
{
    // The bottom of the range comes out a rounding error below 0.1 Hz; the tolerance keeps it
    // from reading as 0.
    const float tenths = std::floor (ValueLaws::lfoRateHz (rateValue) * 10.0f + 1.0e-3f);
    // For example, 2.37 Hz gives floor(23.701) = 23, shown from 2.3; 0.09999 Hz gives
    // floor(1.0009) = 1, shown from 0.1 rather than 0.
    return juce::String ((double) (tenths * 0.1f)) + "Hz";
}

void Kesmar_Gui_LfoPanel::resized()
{
    const int side = SizeFraction::nearestEven (getWidth(), 0.43f);
    const auto knob = juce::Rectangle<int> (SizeFraction::nearestEven (getWidth(), 0.05f),
                                            SizeFraction::nearestEven (getHeight(), 0.4f), side, side);
    rate.slider().setBounds (knob);
    phase.slider().setBounds (knob.translated (side + SizeFraction::nearestEven (getWidth(), 0.03f), 0));

    const int titleWidth = SizeFraction::nearestEven (getWidth(), 0.4f);
    // The left edge is the rounded midpoint less half the title's width, which centres the title;
    // with integer halving, an odd width puts its extra pixel on the right.
    title.label().setBounds (SizeFraction::nearestEven (getWidth(), 0.5f) - titleWidth / 2,
                             SizeFraction::nearestEven (getHeight(), 0.0725f), titleWidth,
                             SizeFraction::nearestEven (getHeight(), 0.2202f));

    // The read-out uses the rectangle computed for the rate knob rather than reading the slider
    // back, so it lands where the knob was placed.
    rateReadout.placeOver (knob, 0.465f, 0.28f, SizeFraction::nearestEven (getHeight(), 0.048f));
}

void Kesmar_Gui_LfoPanel::paintStill (juce::Graphics& g) { paintFrame (g); }
