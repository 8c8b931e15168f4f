/*
 * Builds a panel of three switches, each bound to one play-mode parameter, placed left to right in
 * resized, with their two-line captions and the frame drawn in the still paint.
 */
#include "Kesmar_Gui_ControlModesPanel.h"

// The switch look draws "ON" or "OFF" from the state, whatever the button text.
Kesmar_Gui_ControlModesPanel::Kesmar_Gui_ControlModesPanel (juce::AudioProcessorValueTreeState& state)
    : reTrigger (*this, state, Param::retrigger, juce::translate ("OFF"), flatOnOffButtonLook, "new button"),
      filterTrack (*this, state, Param::filterTrack, juce::translate ("OFF"), flatOnOffButtonLook, "new button"),
      lfoReset (*this, state, Param::lfoReset, juce::translate ("OFF"), flatOnOffButtonLook, "new button")
{
}

Kesmar_Gui_ControlModesPanel::~Kesmar_Gui_ControlModesPanel() = default;

void Kesmar_Gui_ControlModesPanel::resized()
{
    // Each measure is taken once, so the three switches share one top, width and height. Starting
    // at 0.0915 of the width, each takes 0.2092 plus a 0.1 gap, so the third ends near 0.0915 + 3
    // × 0.2092 + 2 × 0.1 = 0.919 of the width, before rounding.
    const auto y = SizeFraction::nearestEven (getHeight(), 0.55f), w = SizeFraction::nearestEven (getWidth(), 0.2092f),
               h = SizeFraction::nearestEven (getHeight(), 0.33f), gap = SizeFraction::nearestEven (getWidth(), 0.1f);
    auto x = SizeFraction::nearestEven (getWidth(), 0.0915f);

    for (auto* modeSwitch : { &reTrigger, &filterTrack, &lfoReset })
    {
        modeSwitch->button().setBounds (x, y, w, h);
        x += w + gap;
    }
}

void Kesmar_Gui_ControlModesPanel::paintStill (juce::Graphics& g)
{
    paintFrame (g);
    // Each switch has a two-line caption, first line at 0.115 and second at 0.265 of the height,
    // in columns starting at 0.0458, 0.3595 and 0.6601 of the width.
    paintCaption (g, "RE-", 51.0f, { 0.0458f, 0.115f, 0.3137f, 0.1857f });
    paintCaption (g, "TRIGGER", 51.0f, { 0.0458f, 0.265f, 0.3203f, 0.1857f });
    paintCaption (g, "FILTER", 51.0f, { 0.3595f, 0.115f, 0.3137f, 0.1857f });
    paintCaption (g, "TRACK", 51.0f, { 0.3595f, 0.265f, 0.3137f, 0.1857f });
    paintCaption (g, "LFO", 51.0f, { 0.6601f, 0.115f, 0.3137f, 0.1857f });
    paintCaption (g, "RESET", 51.0f, { 0.6601f, 0.265f, 0.3137f, 0.1857f });
}
