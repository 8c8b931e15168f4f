#include "Kesmar_Gui_OutputPanel.h"

using PanelControls::PanelKnob;

Kesmar_Gui_OutputPanel::Kesmar_Gui_OutputPanel (juce::AudioProcessorValueTreeState& state)
    : pan (*this, state, Param::pan, "Pan", knob1BipolarLook, PanelKnob::Detent::centre),
      volume (*this, state, Param::masterVolume, "Vol", knob1Look),
      drive (*this, state, Param::drive, "Drive", knob1Look),
      title (*this, "OUTPUT"),
      limiter (*this, state, Param::limiterOn, juce::translate ("Limiter"), veloOnOffSwitchLook, "Limiter")
{
    pan.slider().setTextValueSuffix ("circle2");
    // The title look draws with a font of its own; the label's font is set all the same.
    title.label().setFont (juce::Font ("Arial", 18.0f, juce::Font::bold));
    // The switch look keeps its own text colour; this one is set for any other look.
    limiter.button().setColour (juce::ToggleButton::textColourId, switchTextColour);
}

Kesmar_Gui_OutputPanel::~Kesmar_Gui_OutputPanel() = default;

void Kesmar_Gui_OutputPanel::resized()
{
    // Square knobs from the width, left to right pan, drive and volume, equal edge margins.
    const auto s = SizeFraction::nearestEven (getWidth(), 0.29f), y = SizeFraction::nearestEven (getHeight(), 0.355f),
               margin = SizeFraction::nearestEven (getWidth(), 0.045f);
    pan.slider().setBounds (margin, y, s, s);
    drive.slider().setBounds (getWidth() / 2 - s / 2, y, s, s);
    volume.slider().setBounds (getWidth() - margin - s, y, s, s);

    title.label().setBounds (fractionOfSize (0.3095f, 0.068f, 0.381f, 0.2222f));

    // Right of the title, at least 2 pixels away, 15 % taller.
    const auto t = title.label().getBounds();
    limiter.button().setBounds (t.getRight() + juce::jmax (SizeFraction::nearestEven (getWidth(), 0.03f), 2), t.getY(),
                                SizeFraction::nearestEven (getWidth(), 0.24f),
                                SizeFraction::truncated (t.getHeight(), 1.15f));
}

void Kesmar_Gui_OutputPanel::paintStill (juce::Graphics& g) { paintFrame (g); }
