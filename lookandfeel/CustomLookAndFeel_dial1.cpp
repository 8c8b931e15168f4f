#include "CustomLookAndFeel_dial1.h"

void CustomLookAndFeel_dial1::applyEditorColours () {}

juce::Typeface::Ptr CustomLookAndFeel_dial1::getTypefaceForFont (const juce::Font& font)
{
    return LookAndFeel_V2::getTypefaceForFont (font);
}

void CustomLookAndFeel_dial1::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour& colour,
                                                    bool over, bool down)
{
    LookAndFeel_V2::drawButtonBackground (g, b, colour, over, down);
}

void CustomLookAndFeel_dial1::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool over, bool down)
{
    LookAndFeel_V2::drawButtonText (g, b, over, down);
}

void CustomLookAndFeel_dial1::drawButtonShape (juce::Graphics& g, const juce::Path& outline, juce::Colour baseColour,
                                               float)
{
    g.setColour (baseColour);
    g.fillPath (outline);
}

juce::AlertWindow* CustomLookAndFeel_dial1::createAlertWindow (const juce::String& title, const juce::String& message,
                                                               const juce::String& button1, const juce::String& button2,
                                                               const juce::String& button3,
                                                               juce::MessageBoxIconType iconType, int numButtons,
                                                               juce::Component* associatedComponent)
{
    return LookAndFeel_V2::createAlertWindow (title, message, button1, button2, button3, iconType, numButtons,
                                              associatedComponent);
}

void CustomLookAndFeel_dial1::drawAlertBox (juce::Graphics& g, juce::AlertWindow& w,
                                            const juce::Rectangle<int>& textArea, juce::TextLayout& layout)
{
    LookAndFeel_V2::drawAlertBox (g, w, textArea, layout);
}

int CustomLookAndFeel_dial1::getAlertBoxWindowFlags ()
{
    return LookAndFeel_V2::getAlertBoxWindowFlags ();
}

int CustomLookAndFeel_dial1::getAlertWindowButtonHeight ()
{
    return LookAndFeel_V2::getAlertWindowButtonHeight ();
}

juce::Font CustomLookAndFeel_dial1::getAlertWindowTitleFont ()
{
    return LookAndFeel_V2::getAlertWindowTitleFont ();
}

juce::Font CustomLookAndFeel_dial1::getAlertWindowMessageFont ()
{
    return LookAndFeel_V2::getAlertWindowMessageFont ();
}

juce::Font CustomLookAndFeel_dial1::getAlertWindowFont ()
{
    return LookAndFeel_V2::getAlertWindowFont ();
}

void CustomLookAndFeel_dial1::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    LookAndFeel_V2::drawPopupMenuBackground (g, width, height);
}

void CustomLookAndFeel_dial1::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                                 bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                                 const juce::String& text, const juce::String& shortcutKeyText,
                                                 const juce::Drawable* icon, const juce::Colour* textColour)
{
    LookAndFeel_V2::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                                       shortcutKeyText, icon, textColour);
}

juce::Font CustomLookAndFeel_dial1::getPopupMenuFont ()
{
    return LookAndFeel_V2::getPopupMenuFont ();
}

void CustomLookAndFeel_dial1::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    LookAndFeel_V2::drawPopupMenuUpDownArrow (g, width, height, isScrollUpArrow);
}

void CustomLookAndFeel_dial1::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                         int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    LookAndFeel_V2::getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
}

void CustomLookAndFeel_dial1::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX,
                                            int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    LookAndFeel_V2::drawComboBox (g, width, height, isButtonDown, buttonX, buttonY, buttonW, buttonH, box);
}

juce::Font CustomLookAndFeel_dial1::getComboBoxFont (juce::ComboBox& box)
{
    return LookAndFeel_V2::getComboBoxFont (box);
}

juce::Label* CustomLookAndFeel_dial1::createComboBoxTextBox (juce::ComboBox& box)
{
    return LookAndFeel_V2::createComboBoxTextBox (box);
}

void CustomLookAndFeel_dial1::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    LookAndFeel_V2::positionComboBoxText (box, label);
}

void CustomLookAndFeel_dial1::drawLabel (juce::Graphics& g, juce::Label& label)
{
    LookAndFeel_V2::drawLabel (g, label);
}

juce::Font CustomLookAndFeel_dial1::getLabelFont (juce::Label& label)
{
    return label.getFont ();
}

void CustomLookAndFeel_dial1::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver,
                                                 bool isMouseDragging)
{
    LookAndFeel_V2::drawCornerResizer (g, w, h, isMouseOver, isMouseDragging);
}
