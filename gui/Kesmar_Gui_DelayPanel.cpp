/*
 * Builds the delay panel from parameter-bound knobs, a two-button mod-source selector, sync and
 * on/off switches, and a read-out over the time knob whose text comes from delayTimeText. That
 * text reads both the time value and the sync button's state, so it shows either a note division
 * or milliseconds. resized places every control by fractions of the panel's size; the still paint
 * is only the frame.
 */
#include "Kesmar_Gui_DelayPanel.h"

#include <ValueLaws.h>

#include <cmath>

Kesmar_Gui_DelayPanel::Kesmar_Gui_DelayPanel (juce::AudioProcessorValueTreeState& state)
    : title (*this, "DELAY"),
      time (*this, state, Param::delayTime, "Time", knob1Look),
      feedback (*this, state, Param::delayFeedback, "FB", knob1Look),
      mix (*this, state, Param::delayMix, "Mix", knob1Look),
      highpass (*this, state, Param::delayHighpass, "HP", knob1Look),
      lowpass (*this, state, Param::delayLowpass, "LP", knob1Look),
      modDepth (*this, state, Param::delayModDepth, "Mod", knob1Look),
      pan (*this, state, Param::delayPan, "sPan", knob1BipolarLook),
      modSource (*this, state, Param::delayModSource, ParameterTable::stepTextsOf (Param::delayModSource),
                 synthPanelFlatButtonLook, 1114, "Filter Mod Source", "Delay Mod Source", 200),
      sync (*this, state, Param::delaySync, "S", synthPanelFlatButtonLook),
      onOff (*this, state, Param::delayOn, {}, onOffSwitchLook),
      timeReadout (
          *this, time.slider(), [this] (float v) { return delayTimeText (v, sync.button().getToggleState()); },
          Palette::Readout::delayTime, "550ms")
{
    time.slider().setComponentID ("timeknob");
    sync.button().setComponentID ("sync");
    // Besides the time slider given at construction, the read-out also follows the sync button,
    // whose toggle state its text lambda reads at each call, so toggling sync can change the text
    // without the time moving.
    timeReadout.alsoFollow (sync.button());
}

Kesmar_Gui_DelayPanel::~Kesmar_Gui_DelayPanel() = default;

juce::String Kesmar_Gui_DelayPanel::delayDivisionText (float timeValue)
{
    static const char* const names[] { "1Bar", "1/2",   "1/4D", "1/2T", "1/4",   "1/8D",  "1/4T",
                                       "1/8",  "1/16D", "1/8T", "1/16", "1/32D", "1/16T", "1/32" };

    // Maps 1 to index 0 ("1Bar") and 0 to 13 ("1/32"). The cast truncates toward zero: 0.5 gives
    // 6.5, so 6, "1/4T". Just above 1 still truncates to 0, e.g. 1.05 gives -0.65, so 0; a value
    // of -0.08 gives 14.04, so 14, which is past the end and returns "none".
    const int index = (int) (13.0f - 13.0f * timeValue);
    if (index < 0 || index >= (int) std::size (names))
        return "none";
    return names[index];
}

juce::String Kesmar_Gui_DelayPanel::delayTimeText (float timeValue, bool sync)
{
    if (sync)
        return delayDivisionText (timeValue);

    // The free time is converted to seconds by ValueLaws and then floored in milliseconds, so
    // 0.5507 s shows as "550ms".
    return juce::String ((int) std::floor (ValueLaws::delayFreeTimeSeconds (timeValue) * 1000.0f)) + "ms";
}

void Kesmar_Gui_DelayPanel::resized()
{
    // Both sides come from the width, so every knob stays square whatever the panel's aspect; only
    // its top comes from the height.
    const auto square = [this] (float x, float y, float side, PanelControls::PanelKnob& knob)
    {
        knob.slider().setBounds (SizeFraction::nearestEven (getWidth(), x), SizeFraction::nearestEven (getHeight(), y),
                                 SizeFraction::nearestEven (getWidth(), side),
                                 SizeFraction::nearestEven (getWidth(), side));
    };
    square (0.018f, 0.36f, 0.18f, time);
    square (0.3921f, 0.36f, 0.18f, feedback);
    square (0.8f, 0.36f, 0.18f, mix);
    square (0.2301f, 0.33f, 0.12f, modDepth);
    square (0.5597f, 0.5556f, 0.12f, highpass);
    square (0.6875f, 0.5556f, 0.12f, lowpass);
    square (0.6236f, 0.14f, 0.12f, pan);

    // The second source button sits one button width plus 0.01 of the width to the right of the
    // first, on the same row.
    const int buttonWidth = SizeFraction::nearestEven (getWidth(), 0.0966f);
    const auto envButton = fractionOfSize (0.189f, 0.7778f, 0.0966f, 0.143f);
    modSource.button (0).setBounds (envButton);
    modSource.button (1).setBounds (
        envButton.translated (buttonWidth + SizeFraction::nearestEven (getWidth(), 0.01f), 0));
    // The selector's slider starts at the first button's left edge and spans 0.21 of the width,
    // which covers both buttons (0.0966 + 0.01 + 0.0966 = 0.2032).
    modSource.slider().setBounds (envButton.withWidth (SizeFraction::nearestEven (getWidth(), 0.21f)));

    sync.button().setBounds (fractionOfSize (0.165f, 0.28f, 0.04f, 0.14f));
    onOff.button().setBounds (fractionOfSize (0.018f, 0.07f, 0.11f, 0.16f));
    title.label().setBounds (fractionOfSize (0.34f, 0.06f, 0.2273f, 0.2222f));

    // Must come after the time knob's setBounds, since the read-out is placed over the bounds read
    // back from that slider.
    timeReadout.placeOver (time.slider().getBounds(), 0.465f, 0.32f, SizeFraction::nearestEven (getHeight(), 0.062f));
}

// Only the frame is still here; the title is a label control and paints itself.
void Kesmar_Gui_DelayPanel::paintStill (juce::Graphics& g) { paintFrame (g); }
