#pragma once

#include "KeptLayers.h"
#include "KeptShadows.h"
#include "TvCLAF_Base.h"

/** What the two main knob looks share: the geometry cache, keyed by the width of the last paint
    (one look serves every knob of a panel, so knobs of different widths take turns refilling it),
    the shaded body and the caption band. The looks differ in their ring and caption rules.

    The blurred drop shadow costs more than the rest of a knob together, and only the geometry
    moves it: it is kept as an image per geometry and slider size and drawn from there.

    The pointer is the moving layer; everything else, the still layer, except the caption band,
    caption and scale texts of a knob whose pointer can reach them: they are drawn over it, so
    they move with it. */
class Kesmar_CLAF_MainKnobBase : public TvCLAF_Base,
                                 public KeptLayers::LayeredKnobLook
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    /** An enabled knob under the mouse or being dragged lies on the hover fill. */
    bool drawsWhole (juce::Slider&) const override;

    void drawKnobBody (juce::Graphics&, const juce::Path& body, juce::Colour bodyColour);
    void drawKnobLabels (juce::Graphics&, float ringSide, juce::Slider&);
    /** True when the pointer reaches a pixel of the caption band, caption or scale texts
        somewhere in its travel: they are drawn after it, so they then move with it. Depends
        on the slider's size, name, scale texts and rotary range, not on its value. */
    bool labelsMoveWithPointer (juce::Slider&);

    /** Off draws the shadow afresh on every paint (on by default). */
    void setKeepsImages (bool shouldKeep);
    /** Frees the kept images; the panel that owns the look calls it when its knobs change size. */
    void dropKeptImages()
    {
        shadows.drop();
        labelReaches.clear();
    }
    /** The memory the kept images hold, in bytes. */
    size_t keptImageBytes() const;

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
    struct LabelReach
    {
        int width, height;
        juce::String name;
        bool scaleTexts;
        float startAngle, endAngle;
        bool reaches;
    };

    void updateGeometry (int x, int y, int width, int height);

    juce::Rectangle<int> paintArea; // the slider's bounds, which the shadow is clipped to
    KeptShadows shadows;
    std::vector<LabelReach> labelReaches;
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

/** Small flat knob: ring and pointer, optional "-   +" legend. The ring is the still layer; the
    pointer and the legend, which is drawn over the pointer, the moving one. */
class Kesmar_CLAF_FlatKnob : public TvCLAF_Base,
                             public KeptLayers::LayeredKnobLook
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    bool drawsWhole (juce::Slider&) const override { return false; }
};
