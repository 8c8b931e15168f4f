#pragma once

#include "KesmarLooks.h"

/** One of each kit look that the knob, selector, button and icon tests draw with, coloured as
    the editor colours them: the panels' set, and the preset menus' own combo-box look. */
struct KitLooks
{
    Kesmar_CLAF_Knob1 knob;
    Kesmar_CLAF_Knob1_Bipolar bipolarKnob;
    Kesmar_CLAF_FlatKnob flatKnob;
    Kesmar_CLAF_FlatComboBox comboBox;
    Kesmar_CLAF_FlatComboBox presetMenus;
    KesmarCLAF_FlatButton flatButton;
    Kesmar_CLAF_SynthPanelFlatButton panelButton;
    Kesmar_CLAF_FlatOnOffButton onOffButton;
    Kesmar_CLAF_FlatMenuButton menuButton;
    Kesmar_CLAF_OnOffSwitch onOffSwitch;
    Kesmar_VeloOnOffSwitch veloSwitch;
    TvCLAF_RndOptionButton randomOption;
    TvCLAF_TickButton tickButton;
    TvCLAF_RndRstButton iconButton;

    KitLooks()
    {
        using juce::Colour;
        for (juce::LookAndFeel* look :
             { (juce::LookAndFeel*) &flatButton, (juce::LookAndFeel*) &panelButton, (juce::LookAndFeel*) &onOffButton })
        {
            look->setColour (juce::TextButton::buttonColourId, Colour (0xff121212));
            look->setColour (juce::TextButton::buttonOnColourId, Colour (0xffdfdfdf));
            look->setColour (juce::TextButton::textColourOffId, Colour (0xff999999));
            look->setColour (juce::TextButton::textColourOnId, Colour (0xff121212));
        }
        knob.setColour (juce::Slider::textBoxTextColourId, Colour (0xff121212));

        comboBox.setColour (juce::ComboBox::backgroundColourId, Colour (0xff121212));
        comboBox.setColour (juce::ComboBox::textColourId, Colour (0xffdedede));
        comboBox.setColour (juce::PopupMenu::backgroundColourId, Colour (0xfdf3f2f3));
        comboBox.setColour (juce::PopupMenu::textColourId, Colour (0xff080808));
        comboBox.setColour (juce::PopupMenu::highlightedBackgroundColourId, Colour (0xff4d4d4c));
        comboBox.setColour (juce::PopupMenu::highlightedTextColourId, Colour (0xfff3f2f3));
        comboBox.setColour (juce::PopupMenu::headerTextColourId, Colour (0xff272527));

        presetMenus.setColour (juce::PopupMenu::backgroundColourId, Colour (0xfedddddd));
        presetMenus.setColour (juce::PopupMenu::textColourId, Colour (0xff393939));
        presetMenus.setColour (juce::PopupMenu::highlightedBackgroundColourId, Colour (0xff2583c2));
        presetMenus.setColour (juce::PopupMenu::highlightedTextColourId, Colour (0xffeeeeee));
    }
};

/** Panel fills the looks are drawn on in the editor. */
namespace PanelColours
{
const juce::Colour section { 0xffe5e5e5 };
const juce::Colour main { 0xff1a1a1a };
} // namespace PanelColours

/** True when each channel of the two colours differs by at most the tolerance. */
inline bool coloursClose (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

/** A text button drawn with the icon look, as the editor's icon buttons are. */
inline std::unique_ptr<juce::TextButton> makeIconButton (KitLooks& looks, const juce::String& text, int w, int h,
                                                         bool on = false)
{
    auto button = std::make_unique<juce::TextButton> (text);
    button->setToggleState (on, juce::dontSendNotification);
    button->setLookAndFeel (&looks.iconButton);
    button->setSize (w, h);
    return button;
}
