#pragma once

#include "KeptBackdrop.h"

#include <KesmarLooks.h>
#include <SizeFraction.h>

#include <juce_gui_basics/juce_gui_basics.h>

/** Base of the main panel and of every section panel: the theme colours, one instance of each
    kit look for the panel's controls, and the sliders that snap values while the user drags.
    The looks are members, so they outlive every control of the derived panel that points at them.

    A panel paints its still part (paintStill) into the kept image of the tree it belongs to
    (KeptBackdrop); in a window's paint the image is drawn instead and the panel's knobs draw
    their moving layer over it, until paintOverChildren. Where no image can be used the panel
    paints its still part and its knobs draw whole. Section panels are not opaque, so that the
    main panel's paint covers them and draws the image in one piece (opaque panels would cut
    its clip into many rectangles, which costs more to fill than the image itself). */
class Kesmar_Gui_base : public juce::Component,
                        private juce::ComponentListener
{
public:
    Kesmar_Gui_base();
    ~Kesmar_Gui_base() override;

    void paint (juce::Graphics&) final;
    void paintOverChildren (juce::Graphics&) override;

    /** The values a mouse gesture may give (clicks, drags, wheel steps; not values set by the
        program). The thresholds are single-precision constants compared with the double. */
    struct SnapRules
    {
        /** Centre detent: strictly inside 0.49 .. 0.51 gives 0.5. */
        static double centreDetent (double);
        /** Two choices: up to 0.5 gives 0, above gives 1. */
        static double twoChoices (double);
        /** Three choices over 0 .. 2: below 0.666 gives 0, below 1.332 gives 1. */
        static double threeChoices (double);
        /** Five choices over 0 .. 4 in steps of 0.8. */
        static double fiveChoices (double);
    };

    template <double (*rule) (double)>
    class RuleSlider : public juce::Slider
    {
    public:
        using juce::Slider::Slider;
        double snapValue (double attemptedValue, DragMode) override { return rule (attemptedValue); }
    };

    using SnapSlider = RuleSlider<&SnapRules::centreDetent>;
    using SnapSlider2 = RuleSlider<&SnapRules::twoChoices>;
    using SnapSlider3 = RuleSlider<&SnapRules::threeChoices>;
    using SnapSlider_Transp = RuleSlider<&SnapRules::fiveChoices>;

    const juce::Colour backgroundColour = Palette::Panel::background;
    const juce::Colour surfaceColour = Palette::Panel::surface;
    const juce::Colour panelFillColour = Palette::Panel::fill;
    const juce::Colour panelShadeColour = Palette::Panel::shade;
    const juce::Colour switchTextColour = Palette::Panel::switchText;
    const juce::Colour panelOutlineColour = Palette::Panel::outline;
    const juce::Colour captionColour = Palette::Panel::caption;

    Kesmar_CLAF_Knob1 knob1Look;
    Kesmar_CLAF_PanelLabel panelLabelLook;
    Kesmar_CLAF_PanelParamLabel panelParamLabelLook;
    Kesmar_CLAF_FlatKnob flatKnobLook;
    KesmarCLAF_FlatButton flatButtonLook;
    Kesmar_CLAF_FlatMenuButton flatMenuButtonLook;
    Kesmar_CLAF_OnOffSwitch onOffSwitchLook;
    Kesmar_VeloOnOffSwitch veloOnOffSwitchLook;
    Kesmar_CLAF_FlatComboBox flatComboBoxLook;
    Kesmar_CLAF_Knob1_Bipolar knob1BipolarLook;
    Kesmar_CLAF_SynthPanelFlatButton synthPanelFlatButtonLook;
    Pellor_CLAF_CtrlSlider ctrlSliderLook;
    Kesmar_CLAF_FlatOnOffButton flatOnOffButtonLook;
    TvCLAF_RndRstButton rndRstButtonLook;
    TvCLAF_TickButton tickButtonLook;
    TvCLAF_RndOptionButton rndOptionButtonLook;
    TvCLAF_PresetNameLabel presetNameLabelLook;

protected:
    /** What the panel draws under its children that no value changes. */
    virtual void paintStill (juce::Graphics&) {}
    /** The kept image this panel owns for itself and the panels below it, or null. */
    virtual KeptBackdrop* ownBackdrop() { return nullptr; }

    /** Each of texts passed through juce::translate. */
    static juce::StringArray translated (juce::StringArray texts);

    /** A rectangle of fractions of this panel's size, each rounded like the layout. */
    juce::Rectangle<int> fractionOfSize (float x, float y, float width, float height) const;

    /** The height that captions scale with: the parent's (the main panel's, or the editor's for
        the main panel), or the panel's own while it has no parent. */
    float parentHeightForText() const;

    /** The section panel's frame: fill and a one-pixel outline. */
    void paintFrame (juce::Graphics&) const;
    /** A caption in captionColour, "Robot Regular" at the main panel's height divided by
        heightDivisor, centred in a rectangle of fractions of this panel's size. */
    void paintCaption (juce::Graphics&, const juce::String& text, float heightDivisor,
                       juce::Rectangle<float> fractions) const;

private:
    /** The knobs' kept images of the old size no longer fit. */
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    KeptBackdrop* findBackdrop();

    // The layer in force before this panel's paint, put back after its children.
    KeptLayers::Layer layerBeforePaint = KeptLayers::Layer::whole;
    bool restoresLayer = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kesmar_Gui_base)
};
