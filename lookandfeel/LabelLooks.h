#pragma once

#include "TvCLAF_Base.h"

/** Dark title bar of a section panel. */
class Kesmar_CLAF_PanelLabel : public TvCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;
};

/** Caption drawn straight on a panel, in the context's current colour. */
class Kesmar_CLAF_PanelParamLabel : public TvCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;
};

/** The preset name in the preset bar, always centred. */
class TvCLAF_PresetNameLabel : public TvCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;
};

/** Draws nothing: the slider stays operable by the mouse under the choice buttons it drives. */
class Pellor_CLAF_CtrlSlider : public TvCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                     juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                juce::Slider&) override;
};
