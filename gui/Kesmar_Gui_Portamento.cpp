#include "Kesmar_Gui_Portamento.h"

// The switch look draws its own "ON"/"OFF"; the button text is never shown.
Kesmar_Gui_Portamento::Kesmar_Gui_Portamento (juce::AudioProcessorValueTreeState& state)
    : onOff (*this, state, Param::portamentoOn, "new button", flatOnOffButtonLook, "new button"),
      time (*this, state, Param::portamentoTime, "new slider", flatKnobLook)
{
    time.slider().setRotaryParameters (1.3f * juce::MathConstants<float>::pi, 2.7f * juce::MathConstants<float>::pi,
                                       false);
}

Kesmar_Gui_Portamento::~Kesmar_Gui_Portamento() = default;

void Kesmar_Gui_Portamento::resized()
{
    onOff.button().setBounds (fractionOfSize (0.098f, 0.48f, 0.366f, 0.3765f));

    // A square of about 0.31 W, centred vertically on the switch.
    const auto b = onOff.button().getBounds();
    const auto d = juce::jmax (getWidth() - 2 * SizeFraction::nearestEven (getWidth(), 0.345f), 0);
    time.slider().setBounds (SizeFraction::nearestEven (getWidth(), 0.59f), b.getY() + b.getHeight() / 2 - d / 2, d, d);
}

void Kesmar_Gui_Portamento::paintStill (juce::Graphics& g)
{
    paintFrame (g);
    // The caption follows this panel's own height.
    g.setColour (captionColour);
    g.setFont (juce::Font (Typefaces::robotoRegular, (float) SizeFraction::nearestEven (getHeight(), 0.2f),
                           juce::Font::plain));
    g.drawFittedText (juce::translate ("PORTAMENTO "), fractionOfSize (0.098f, 0.12f, 0.7908f, 0.1882f),
                      juce::Justification::centred, 1, 0.5f);
}
