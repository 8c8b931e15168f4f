/*
 * Implements the shared base of the editor's panels. The constructor colours the kit looks and
 * listens to the panel itself, so each resize drops the knob looks' kept images. paint either
 * draws the still part alone while the still layer is rendered, or has the nearest backdrop up the
 * parent chain draw its image and then sets the layer the knobs draw. paintOverChildren puts that
 * layer back. The snap rules, fraction rectangles and caption helpers serve the derived panels.
 */
#include "Kesmar_Gui_base.h"

Kesmar_Gui_base::Kesmar_Gui_base()
{
    // The three button looks share one set of face and text colours, for both on and off.
    for (auto* look :
         std::initializer_list<juce::LookAndFeel*> { &flatButtonLook, &synthPanelFlatButtonLook, &flatOnOffButtonLook })
    {
        look->setColour (juce::TextButton::buttonColourId, Palette::FlatButton::face);
        look->setColour (juce::TextButton::buttonOnColourId, Palette::FlatButton::faceOn);
        look->setColour (juce::TextButton::textColourOffId, Palette::FlatButton::textOff);
        look->setColour (juce::TextButton::textColourOnId, Palette::FlatButton::textOn);
    }
    // The panel listens to its own moves and resizes; the destructor removes this listener.
    addComponentListener (this);

    knob1Look.setColour (juce::Slider::rotarySliderOutlineColourId, Palette::KnobSettings::outline);
    knob1Look.setColour (juce::Slider::rotarySliderFillColourId, Palette::KnobSettings::fill);
    knob1Look.setColour (juce::Slider::textBoxTextColourId, Palette::KnobSettings::textBoxText);
    knob1Look.setColour (juce::Slider::textBoxBackgroundColourId, Palette::KnobSettings::textBoxBackground);
    knob1Look.setColour (juce::Slider::textBoxOutlineColourId, Palette::KnobSettings::textBoxOutline);
    knob1Look.setColour (juce::Slider::textBoxHighlightColourId, Palette::KnobSettings::textBoxHighlight);

    flatComboBoxLook.setColour (juce::ComboBox::backgroundColourId, Palette::PanelComboBox::background);
    flatComboBoxLook.setColour (juce::ComboBox::buttonColourId, Palette::PanelComboBox::button);
    flatComboBoxLook.setColour (juce::ComboBox::arrowColourId, Palette::PanelComboBox::arrow);
    flatComboBoxLook.setColour (juce::ComboBox::outlineColourId, Palette::PanelComboBox::outline);
    flatComboBoxLook.setColour (juce::ComboBox::textColourId, Palette::PanelComboBox::text);
    flatComboBoxLook.setColour (juce::PopupMenu::backgroundColourId, Palette::PanelComboBox::menuBackground);
    flatComboBoxLook.setColour (juce::PopupMenu::textColourId, Palette::PanelComboBox::menuText);
    flatComboBoxLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, Palette::PanelComboBox::menuHighlight);
    flatComboBoxLook.setColour (juce::PopupMenu::highlightedTextColourId, Palette::PanelComboBox::menuHighlightedText);
    flatComboBoxLook.setColour (juce::PopupMenu::headerTextColourId, Palette::PanelComboBox::menuHeaderText);
}

Kesmar_Gui_base::~Kesmar_Gui_base() { removeComponentListener (this); }

void Kesmar_Gui_base::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (wasResized)
    {
        // Only a resize drops the images; a move keeps the size, so they still fit.
        knob1Look.dropKeptImages();
        knob1BipolarLook.dropKeptImages();
        veloOnOffSwitchLook.dropKeptImages();
    }
}

KeptBackdrop* Kesmar_Gui_base::findBackdrop()
{
    // Walks from this panel up through its parents and returns the first panel that owns a
    // backdrop, so a section panel uses the main panel's image. Returns null when none is found.
    for (auto* c = static_cast<juce::Component*> (this); c != nullptr; c = c->getParentComponent())
        if (auto* panel = dynamic_cast<Kesmar_Gui_base*> (c))
            if (auto* backdrop = panel->ownBackdrop())
                return backdrop;
    return nullptr;
}

void Kesmar_Gui_base::paint (juce::Graphics& g)
{
    using KeptLayers::Layer;
    const auto paintStillAroundPanels = [this, &g]
    {
        // A section panel fills its bounds; it is not opaque only so that the kept image is
        // drawn in one piece.
        const juce::Graphics::ScopedSaveState state (g);
        // Visible child panels are cut out of the clip, so their areas are left to their own
        // paint.
        for (auto* child : getChildren())
            if (child->isVisible() && dynamic_cast<Kesmar_Gui_base*> (child) != nullptr)
                g.excludeClipRegion (child->getBounds());
        paintStill (g);
    };

    // While the still layer is being rendered into the kept image, only the still part is drawn
    // and the layer is not changed.
    if (KeptLayers::current() == Layer::still)
    {
        paintStillAroundPanels();
        return;
    }

    auto* backdrop = findBackdrop();
    // kept is false when no backdrop is found or paintUnder returns false. Then the still part is
    // painted here and the knobs draw whole.
    const bool kept = backdrop != nullptr && backdrop->paintUnder (g, *this);
    if (! kept)
        paintStillAroundPanels();
    // The previous layer is saved and restoresLayer is set, so paintOverChildren restores the
    // layer after the children have drawn.
    layerBeforePaint = KeptLayers::set (kept ? Layer::moving : Layer::whole);
    restoresLayer = true;
}

void Kesmar_Gui_base::paintOverChildren (juce::Graphics&)
{
    // std::exchange clears the flag as it reads it. The layer is restored once per paint that
    // changed it, and never after a still-layer paint.
    if (std::exchange (restoresLayer, false))
        KeptLayers::set (layerBeforePaint);
}

double Kesmar_Gui_base::SnapRules::centreDetent (double v)
{
    // 0.495 becomes 0.5; an input at either bound stays unchanged.
    return (v > (double) 0.49f && v < (double) 0.51f) ? 0.5 : v;
}

// 0.5 itself gives 0.
double Kesmar_Gui_base::SnapRules::twoChoices (double v) { return v <= (double) 0.5f ? 0.0 : 1.0; }

double Kesmar_Gui_base::SnapRules::threeChoices (double v)
{
    // For example, 1.0 gives 1 and 1.5 gives 2.
    if (v < (double) 0.666f)
        return 0.0;
    return v < (double) 1.332f ? 1.0 : 2.0;
}

double Kesmar_Gui_base::SnapRules::fiveChoices (double v)
{
    double choice = 0.0;
    // Counts the thresholds reached. For example, 2.5 passes 0.8, 1.6 and 2.4 and gives 3; below
    // 0.8 gives 0, and 3.2 or more gives 4.
    for (const auto step : { 0.8f, 1.6f, 2.4f, 3.2f })
        if (v >= (double) step)
            choice += 1.0;
    return choice;
}

juce::Rectangle<int> Kesmar_Gui_base::fractionOfSize (float x, float y, float width, float height) const
{
    // Each coordinate is rounded on its own, from the panel's width or height.
    return { SizeFraction::nearestEven (getWidth(), x), SizeFraction::nearestEven (getHeight(), y),
             SizeFraction::nearestEven (getWidth(), width), SizeFraction::nearestEven (getHeight(), height) };
}

juce::StringArray Kesmar_Gui_base::translated (juce::StringArray texts)
{
    for (auto& text : texts)
        text = juce::translate (text);
    return texts;
}

float Kesmar_Gui_base::parentHeightForText() const { return (float) LookHelpers::parentHeight (*this); }

void Kesmar_Gui_base::paintFrame (juce::Graphics& g) const
{
    g.fillAll (panelFillColour);
    g.setColour (panelOutlineColour);
    // The outline is one pixel wide along the local bounds.
    g.drawRect (getLocalBounds().toFloat(), 1.0f);
}

void Kesmar_Gui_base::paintCaption (juce::Graphics& g, const juce::String& text, float heightDivisor,
                                    juce::Rectangle<float> f) const
{
    g.setColour (captionColour);
    // The font height is the parent's height over heightDivisor: a parent 760 high with divisor 38
    // gives 20.
    g.setFont (
        juce::Font (Typefaces::robotoRegular, parentHeightForText() * (1.0f / heightDivisor), juce::Font::plain));
    // The text is translated here, so callers pass untranslated captions.
    g.drawText (juce::translate (text), fractionOfSize (f.getX(), f.getY(), f.getWidth(), f.getHeight()).toFloat(),
                juce::Justification::centred, true);
}
