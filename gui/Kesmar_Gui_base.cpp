#include "Kesmar_Gui_base.h"

Kesmar_Gui_base::Kesmar_Gui_base()
{
    for (auto* look :
         std::initializer_list<juce::LookAndFeel*> { &flatButtonLook, &synthPanelFlatButtonLook, &flatOnOffButtonLook })
    {
        look->setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF121212));
        look->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFFDFDFDF));
        look->setColour (juce::TextButton::textColourOffId, juce::Colour (0xFF999999));
        look->setColour (juce::TextButton::textColourOnId, juce::Colour (0xFF121212));
    }
    addComponentListener (this);

    knob1Look.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xFF323232));
    knob1Look.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xFF51A7F9));
    knob1Look.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xFF121212));
    knob1Look.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xFFAFAFAF));
    knob1Look.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xFF303030));
    knob1Look.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xFFEEEEEE));

    flatComboBoxLook.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xFF121212));
    flatComboBoxLook.setColour (juce::ComboBox::buttonColourId, juce::Colour (0x002E2E2E));
    flatComboBoxLook.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xFFDEDEDE));
    flatComboBoxLook.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xFF2E2E2E));
    flatComboBoxLook.setColour (juce::ComboBox::textColourId, juce::Colour (0xFFDEDEDE));
    flatComboBoxLook.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xFDF3F2F3));
    flatComboBoxLook.setColour (juce::PopupMenu::textColourId, juce::Colour (0xFF080808));
    flatComboBoxLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xFF4D4D4C));
    flatComboBoxLook.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xFFF3F2F3));
    flatComboBoxLook.setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xFF272527));
}

Kesmar_Gui_base::~Kesmar_Gui_base() { removeComponentListener (this); }

void Kesmar_Gui_base::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (wasResized)
    {
        knob1Look.dropKeptImages();
        knob1BipolarLook.dropKeptImages();
    }
}

double Kesmar_Gui_base::SnapRules::centreDetent (double v)
{
    return (v > (double) 0.49f && v < (double) 0.51f) ? 0.5 : v;
}

double Kesmar_Gui_base::SnapRules::twoChoices (double v) { return v <= (double) 0.5f ? 0.0 : 1.0; }

double Kesmar_Gui_base::SnapRules::threeChoices (double v)
{
    if (v < (double) 0.666f)
        return 0.0;
    return v < (double) 1.332f ? 1.0 : 2.0;
}

double Kesmar_Gui_base::SnapRules::fiveChoices (double v)
{
    double choice = 0.0;
    for (const auto step : { 0.8f, 1.6f, 2.4f, 3.2f })
        if (v >= (double) step)
            choice += 1.0;
    return choice;
}

juce::Rectangle<int> Kesmar_Gui_base::fractionOfSize (float x, float y, float width, float height) const
{
    return { ofWidth (x), ofHeight (y), ofWidth (width), ofHeight (height) };
}

float Kesmar_Gui_base::parentHeightForText() const
{
    // Without a parent the framework would ask the display list, which needs a display.
    const auto* parent = getParentComponent();
    return (float) (parent != nullptr ? parent->getHeight() : getHeight());
}

void Kesmar_Gui_base::paintFrame (juce::Graphics& g) const
{
    g.fillAll (panelFillColour);
    g.setColour (panelOutlineColour);
    g.drawRect (getLocalBounds().toFloat(), 1.0f);
}

void Kesmar_Gui_base::paintCaption (juce::Graphics& g, const juce::String& text, float heightDivisor,
                                    juce::Rectangle<float> f) const
{
    g.setColour (captionColour);
    g.setFont (juce::Font ("Robot Regular", parentHeightForText() * (1.0f / heightDivisor), juce::Font::plain));
    g.drawText (juce::translate (text), fractionOfSize (f.getX(), f.getY(), f.getWidth(), f.getHeight()).toFloat(),
                juce::Justification::centred, true);
}
