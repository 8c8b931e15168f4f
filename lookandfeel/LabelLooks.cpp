/*
 * Paints the panel title, panel caption and preset name labels in Roboto faces sized from the
 * label height, and gives a linear slider look that paints nothing. Each drawLabel builds its own
 * font, while getLabelFont hands back the label's own font. Text measured with that font can
 * therefore differ from the text drawn.
 */
#include "LabelLooks.h"

#include "LookHelpers.h"
#include "SizeFraction.h"
#include "Palette.h"
#include "Typefaces.h"

namespace
{
/** The panel labels' text: one line in the upper 97 % of the label, the label's justification. */
void drawPanelLabelText (juce::Graphics& g, juce::Label& label, const juce::Font& font)
{
    const auto w = label.getWidth();
    const auto h = label.getHeight();
    g.setFont (font);
    // The last 3 % of the height is left out of the text box; jmin keeps the cut no larger than h,
    // so the box height never goes negative.
    g.drawFittedText (label.getText(), 0, 0, w, h - juce::jmin (h, SizeFraction::truncated (h, 0.03f)),
                      label.getJustificationType(), 1, 0.5f);
}
} // namespace

void Kesmar_CLAF_PanelLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The title fills its whole bounds before the text, unlike the panel caption.
    g.fillAll (Palette::Labels::panelTitleFill);
    g.setColour (Palette::Labels::panelTitleText);
    drawPanelLabelText (g, label, juce::Font (Typefaces::robotoBold, "Bold", 0.7f * (float) label.getHeight()));
}

juce::Font Kesmar_CLAF_PanelLabel::getLabelFont (juce::Label& label) { return label.getFont(); }

void Kesmar_CLAF_PanelParamLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // No fill and no colour: the panel shows through and the context's colour is used.
    drawPanelLabelText (g, label, juce::Font (Typefaces::robotoMedium, "Bold", 0.95f * (float) label.getHeight()));
}

juce::Font Kesmar_CLAF_PanelParamLabel::getLabelFont (juce::Label& label) { return label.getFont(); }

void TvCLAF_PresetNameLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (juce::Font (Typefaces::robotoBold, "Bold", 0.78f * (float) label.getHeight()));
    // singleLine turns every line break into a space, so a multi-line name stays on one centred
    // line inside the label's border.
    g.drawFittedText (LookHelpers::singleLine (label.getText()),
                      label.getBorderSize().subtractedFrom (label.getLocalBounds()), juce::Justification::centred, 1,
                      0.5f);
}

juce::Font TvCLAF_PresetNameLabel::getLabelFont (juce::Label& label) { return label.getFont(); }

void Pellor_CLAF_CtrlSlider::drawLinearSlider (juce::Graphics&, int, int, int, int, float, float, float,
                                               juce::Slider::SliderStyle, juce::Slider&)
{
}

void Pellor_CLAF_CtrlSlider::drawLinearSliderBackground (juce::Graphics&, int, int, int, int, float, float, float,
                                                         juce::Slider::SliderStyle, juce::Slider&)
{
}

void Pellor_CLAF_CtrlSlider::drawLinearSliderThumb (juce::Graphics&, int, int, int, int, float, float, float,
                                                    juce::Slider::SliderStyle, juce::Slider&)
{
}
