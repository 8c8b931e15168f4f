/*
 * Builds the transposition panel around one button selector: its buttons sit in a row at five
 * fixed positions, while its hidden snapping slider covers the whole panel, so a click or drag
 * anywhere moves the slider and the selector's timer lights the matching button. The still
 * background is only a frame and the caption.
 */
#include "Kesmar_Gui_transpPanel.h"

Kesmar_Gui_transpPanel::Kesmar_Gui_transpPanel (juce::AudioProcessorValueTreeState& state)
    : transpose (*this, state, Param::transpose, ParameterTable::stepTextsOf (Param::transpose), flatButtonLook, 1115,
                 {}, "Transpose")
{
    // The selector gives every button the same empty name, so each one is renamed by its step:
    // "Button 0", "Button 1" and so on.
    for (int i = 0; i < transpose.numButtons(); ++i)
        transpose.button (i).setName ("Button " + juce::String (i));
}

Kesmar_Gui_transpPanel::~Kesmar_Gui_transpPanel() = default;

void Kesmar_Gui_transpPanel::resized()
{
    constexpr float xs[] { 0.0523f, 0.2353f, 0.4183f, 0.6013f, 0.7908f };
    // Each button takes its own x fraction from xs, indexed by step; y, width and height are the
    // same for all of them.
    for (int i = 0; i < transpose.numButtons(); ++i)
        transpose.button (i).setBounds (fractionOfSize (xs[i], 0.4923f, 0.1569f, 0.3384f));

    // The whole panel but a small margin at each side, caption included.
    const auto margin = SizeFraction::nearestEven (getWidth(), 0.01f);
    // jmax keeps the width at 0 or more when the panel is narrower than the two margins.
    transpose.slider().setBounds (margin, 0, juce::jmax (0, getWidth() - 2 * margin), getHeight());
}

void Kesmar_Gui_transpPanel::paintStill (juce::Graphics& g)
{
    paintFrame (g);
    paintCaption (g, "TRANSPOSE", 36.0f, { 0.058f, 0.105f, 0.8889f, 0.2769f });
}
