#pragma once

#include "TvCLAF_Base.h"

/** What the two main knob looks share: the geometry cache, keyed by the width of the last paint
    (one look serves every knob of a panel, so knobs of different widths take turns refilling it),
    the shaded body and the caption band. The looks differ in their ring and caption rules. */
class Kesmar_CLAF_MainKnobBase : public TvCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    void drawKnobBody (juce::Graphics&, const juce::Path& body, juce::Colour bodyColour);
    void drawKnobLabels (juce::Graphics&, float ringSide, juce::Slider&);

protected:
    virtual void addRing (juce::Path& ring, juce::Rectangle<float> box) const = 0;
    virtual void drawRingMark (juce::Graphics&, juce::Slider&) const {}
    virtual bool takesLargeCaption (const juce::String& name) const = 0;
    virtual juce::String captionFor (const juce::String& name) const { return name; }

    float ringStartAngle = 1.25f * juce::MathConstants<float>::pi;
    float ringEndAngle = 2.75f * juce::MathConstants<float>::pi;
    int cachedWidth = 0;
    float radius = 0.0f;
    juce::Point<float> centre;
    juce::Rectangle<float> ringBox;
    float innerProportion = 0.941f;
    float pointerThickness = 0.0f;
    float pointerLength = 0.0f;
    juce::Path ringOutline, bodyPath, shadowPath;
    juce::Rectangle<float> face, rim, bodyBounds, cap;

private:
    void updateGeometry (int x, int y, int width, int height);
};

/** Main rotary knob with its caption band. */
class Kesmar_CLAF_Knob1 : public Kesmar_CLAF_MainKnobBase
{
protected:
    void addRing (juce::Path&, juce::Rectangle<float> box) const override;
    bool takesLargeCaption (const juce::String& name) const override;
};

/** Centre-zero rotary knob: the ring is split at the top under a small triangle. */
class Kesmar_CLAF_Knob1_Bipolar : public Kesmar_CLAF_MainKnobBase
{
protected:
    void addRing (juce::Path&, juce::Rectangle<float> box) const override;
    void drawRingMark (juce::Graphics&, juce::Slider&) const override;
    bool takesLargeCaption (const juce::String& name) const override;
    juce::String captionFor (const juce::String& name) const override;
};

/** Small flat knob: ring and pointer, optional "-   +" legend. */
class Kesmar_CLAF_FlatKnob : public TvCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
};
