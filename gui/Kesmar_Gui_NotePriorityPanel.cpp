/*
 * Lays out and paints the note priority section: one three-choice selector bound to the note
 * priority parameter, with translated step texts and its buttons in a row across the lower half.
 * The frame and caption are painted as the still part.
 */
#include "Kesmar_Gui_NotePriorityPanel.h"

Kesmar_Gui_NotePriorityPanel::Kesmar_Gui_NotePriorityPanel (juce::AudioProcessorValueTreeState& state)
    : priority (*this, state, Param::notePriority, translated (ParameterTable::stepTextsOf (Param::notePriority)),
                flatButtonLook, 1116, "new button", "Note Priority")
{
}

Kesmar_Gui_NotePriorityPanel::~Kesmar_Gui_NotePriorityPanel() = default;

void Kesmar_Gui_NotePriorityPanel::resized()
{
    priority.button (0).setBounds (fractionOfSize (0.0523f, 0.5f, 0.3137f, 0.3636f));
    priority.button (1).setBounds (fractionOfSize (0.3922f, 0.5f, 0.2614f, 0.3636f));
    priority.button (2).setBounds (fractionOfSize (0.6797f, 0.5f, 0.2614f, 0.3636f));

    // The panel less 0.4 of its height at the top and 0.1 at the bottom.
    const auto h = getHeight();
    // Clamping keeps y inside the panel. For h = 100, y is about 40 and the slider height is 60 -
    // 10 = 50.
    const auto y = juce::jmin (h, SizeFraction::nearestEven (getHeight(), 0.4f));
    priority.slider().setBounds (SizeFraction::nearestEven (getWidth(), 0.05f), y,
                                 SizeFraction::nearestEven (getWidth(), 0.9f),
                                 (h - y) - juce::jmin (h - y, SizeFraction::nearestEven (getHeight(), 0.1f)));
}

void Kesmar_Gui_NotePriorityPanel::paintStill (juce::Graphics& g)
{
    paintFrame (g);
    paintCaption (g, "NOTE PRIORITY", 38.0f, { 0.0458f, 0.12f, 0.8954f, 0.2727f });
}
