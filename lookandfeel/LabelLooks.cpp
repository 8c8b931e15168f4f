#include "LabelLooks.h"

void Kesmar_CLAF_PanelLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    LookAndFeel_V3::drawLabel (g, label);
}

juce::Font Kesmar_CLAF_PanelLabel::getLabelFont (juce::Label& label)
{
    return label.getFont ();
}

void Kesmar_CLAF_PanelParamLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    LookAndFeel_V3::drawLabel (g, label);
}

juce::Font Kesmar_CLAF_PanelParamLabel::getLabelFont (juce::Label& label)
{
    return label.getFont ();
}

void TvCLAF_PresetNameLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    LookAndFeel_V3::drawLabel (g, label);
}

juce::Font TvCLAF_PresetNameLabel::getLabelFont (juce::Label& label)
{
    return label.getFont ();
}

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
