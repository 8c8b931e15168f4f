#pragma once

#include "TvCLAF_Base.h"

/** Main rotary knob with its caption band. */
class Kesmar_CLAF_Knob1 : public TvCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
};

/** Centre-zero rotary knob with its caption band. */
class Kesmar_CLAF_Knob1_Bipolar : public TvCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
};

/** Small flat knob: ring and pointer, optional "-   +" legend. */
class Kesmar_CLAF_FlatKnob : public TvCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
};
