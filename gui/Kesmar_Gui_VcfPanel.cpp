/*
 * Builds and lays out the filter section: seven knobs, a mod-source selector and a band-pass
 * switch, each bound to its own parameter in the given state. The constructor tags the
 * bipolar-scale knobs and gives the band-pass button an ID. resized sizes everything from the
 * panel's width and height, and centres the middle row under the first row's knobs. paintStill
 * draws only the frame.
 */
#include "Kesmar_Gui_VcfPanel.h"

using PanelControls::PanelKnob;

Kesmar_Gui_VcfPanel::Kesmar_Gui_VcfPanel (juce::AudioProcessorValueTreeState& state)
    : title (*this, "VCF"),
      freq (*this, state, Param::vcfCutoff, "Freq", knob1Look),
      reso (*this, state, Param::vcfResonance, "Reso", knob1Look),
      mod (*this, state, Param::vcfModDepth, "MOD", knob1BipolarLook, PanelKnob::Detent::centre),
      filter (*this, state, Param::vcfLpHp, "FILTER", knob1Look),
      vco1 (*this, state, Param::vco1Level, "Vco1", knob1BipolarLook, PanelKnob::Detent::centre),
      vco2 (*this, state, Param::vco2Level, "Vco2", knob1BipolarLook, PanelKnob::Detent::centre),
      sub (*this, state, Param::subLevel, "Sub", knob1BipolarLook),
      modSource (*this, state, Param::vcfModSource, translated (ParameterTable::stepTextsOf (Param::vcfModSource)),
                 synthPanelFlatButtonLook, 1113, "Filter Mod Source", "Vco Mod Source"),
      bandPass (*this, state, Param::vcfBandpass, juce::translate ("BP"), synthPanelFlatButtonLook)
{
    // The knob looks draw scale-end texts for this tag; it is never shown as a value.
    for (auto* knob : { &mod, &filter, &vco1, &vco2, &sub })
        knob->slider().setTextValueSuffix ("circle2");

    // A fixed component ID, so this button can be found by ID from outside the panel.
    bandPass.button().setComponentID ("vcf_bpSwitch");
}

Kesmar_Gui_VcfPanel::~Kesmar_Gui_VcfPanel() = default;

void Kesmar_Gui_VcfPanel::resized()
{
    // s sizes the two large knobs, k the five small ones, and b the width of each button in the
    // thin row.
    const auto s = SizeFraction::nearestEven (getWidth(), 0.32f), k = SizeFraction::nearestEven (getWidth(), 0.21f),
               b = SizeFraction::nearestEven (getWidth(), 0.1453f);

    freq.slider().setBounds (SizeFraction::nearestEven (getWidth(), 0.08f),
                             SizeFraction::nearestEven (getHeight(), 0.12f), s, s);
    reso.slider().setBounds (SizeFraction::nearestEven (getWidth(), 0.57f),
                             SizeFraction::nearestEven (getHeight(), 0.12f), s, s);

    // MOD under Freq, FILTER and the band-pass button under Reso.
    const auto centredUnder = [] (juce::Component& above, int width)
    { return above.getX() + above.getWidth() / 2 - width / 2; };
    // centredUnder reads the bounds just given to Freq and Reso, so these lines must follow
    // theirs. For example, Freq at x 8 with width 32 and k = 21 gives x = 8 + 16 - 10 = 14.
    mod.slider().setBounds (centredUnder (freq.slider(), k), SizeFraction::nearestEven (getHeight(), 0.47f), k, k);
    filter.slider().setBounds (centredUnder (reso.slider(), k), SizeFraction::nearestEven (getHeight(), 0.47f), k, k);

    vco1.slider().setBounds (SizeFraction::nearestEven (getWidth(), 0.1f),
                             SizeFraction::nearestEven (getHeight(), 0.77f), k, k);
    // Vco2 is centred on half the width, while Vco1 and Sub are placed by their left edges.
    vco2.slider().setBounds (SizeFraction::nearestEven (getWidth(), 0.5f) - k / 2,
                             SizeFraction::nearestEven (getHeight(), 0.77f), k, k);
    sub.slider().setBounds (SizeFraction::nearestEven (getWidth(), 0.7f),
                            SizeFraction::nearestEven (getHeight(), 0.77f), k, k);

    // The selector's two buttons, its slider and the band-pass button share one thin row at 0.7 of
    // the height, just above the bottom knob row.
    const auto rowY = SizeFraction::nearestEven (getHeight(), 0.7f),
               rowH = SizeFraction::nearestEven (getHeight(), 0.05f);
    modSource.button (0).setBounds (SizeFraction::nearestEven (getWidth(), 0.09f), rowY, b, rowH);
    modSource.button (1).setBounds (SizeFraction::nearestEven (getWidth(), 0.09f) + b
                                        + SizeFraction::nearestEven (getWidth(), 0.01f),
                                    rowY, b, rowH);
    // The selector's slider spans about the same width as both buttons and the gap between them:
    // 0.1453 + 0.01 + 0.1453 is about 0.3 W.
    modSource.slider().setBounds (SizeFraction::nearestEven (getWidth(), 0.09f), rowY,
                                  SizeFraction::nearestEven (getWidth(), 0.3f), rowH);
    // The band-pass button is centred under FILTER, so it depends on FILTER's bounds set above.
    bandPass.button().setBounds (centredUnder (filter.slider(), b), rowY, b, rowH);

    const auto t = SizeFraction::nearestEven (getWidth(), 0.2703f);
    title.label().setBounds (getWidth() / 2 - t / 2, SizeFraction::nearestEven (getHeight(), 0.025f), t,
                             SizeFraction::nearestEven (getHeight(), 0.0805f));
}

void Kesmar_Gui_VcfPanel::paintStill (juce::Graphics& g) { paintFrame (g); }
