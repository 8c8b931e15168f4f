#include "ComboBoxLook.h"

void Kesmar_CLAF_FlatComboBox::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                                  bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                                  const juce::String& text, const juce::String& shortcutKeyText,
                                                  const juce::Drawable* icon, const juce::Colour* textColour)
{
    LookAndFeel_V3::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                                       shortcutKeyText, icon, textColour);
}

void Kesmar_CLAF_FlatComboBox::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                           const juce::String& sectionName)
{
    LookAndFeel_V3::drawPopupMenuSectionHeader (g, area, sectionName);
}

juce::Font Kesmar_CLAF_FlatComboBox::getPopupMenuFont ()
{
    return LookAndFeel_V3::getPopupMenuFont ();
}

void Kesmar_CLAF_FlatComboBox::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    LookAndFeel_V3::drawPopupMenuUpDownArrow (g, width, height, isScrollUpArrow);
}

void Kesmar_CLAF_FlatComboBox::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                          int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    LookAndFeel_V3::getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
}

juce::Font Kesmar_CLAF_FlatComboBox::getMenuBarFont (juce::MenuBarComponent& bar, int itemIndex,
                                                     const juce::String& itemText)
{
    return LookAndFeel_V3::getMenuBarFont (bar, itemIndex, itemText);
}

void Kesmar_CLAF_FlatComboBox::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX,
                                             int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    LookAndFeel_V3::drawComboBox (g, width, height, isButtonDown, buttonX, buttonY, buttonW, buttonH, box);
}

juce::Font Kesmar_CLAF_FlatComboBox::getComboBoxFont (juce::ComboBox& box)
{
    return LookAndFeel_V3::getComboBoxFont (box);
}

juce::Label* Kesmar_CLAF_FlatComboBox::createComboBoxTextBox (juce::ComboBox& box)
{
    return LookAndFeel_V3::createComboBoxTextBox (box);
}

void Kesmar_CLAF_FlatComboBox::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    LookAndFeel_V3::positionComboBoxText (box, label);
}
