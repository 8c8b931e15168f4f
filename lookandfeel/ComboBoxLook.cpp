/*
 * Paints flat combo boxes and the popup menus opened through this look. A box is a solid fill with
 * a darker bottom line and one downward arrow, and its text sits in a bare label over the left
 * part. Each menu row gets an icon column for the tick, an optional submenu arrow, bold text and
 * right-aligned shortcut text. The methods are framework overrides that share only the look's
 * colours and the fixed menu font, which sizes the shortcut text and the submenu arrow, while item
 * text scales with each row's height.
 */
#include "ComboBoxLook.h"

#include "SizeFraction.h"
#include "LookHelpers.h"
#include "Palette.h"
#include "Typefaces.h"

using namespace juce;

namespace
{
// Feeds getPopupMenuFont, so the framework measures menu rows with this height.
constexpr float menuFontHeight = 17.0f;
}

void Kesmar_CLAF_FlatComboBox::drawComboBox (Graphics& g, int width, int height, bool, int buttonX, int buttonY,
                                             int buttonW, int buttonH, ComboBox& box)
{
    // The whole box first gets the darker shade, then the normal shade covers all but the last
    // row. On a zero-height box, jmin gives 0 and the second fill is empty.
    const auto background = findColour (ComboBox::backgroundColourId);
    g.fillAll (background.darker (0.5f));
    g.setColour (background);
    g.fillRect (0, 0, width, height - jmin (1, height)); // leaves a darker line along the bottom

    Path arrow;
    // The arrow points down: its tip is at 65% of the button height and its base is at 45%,
    // spanning 30% to 70% of the width. For a 20 by 20 button at the origin that gives tip (10,
    // 13) and base (6, 9) to (14, 9).
    arrow.addTriangle ((float) buttonX + 0.5f * (float) buttonW, (float) buttonY + 0.65f * (float) buttonH,
                       (float) buttonX + 0.7f * (float) buttonW, (float) buttonY + 0.45f * (float) buttonH,
                       (float) buttonX + 0.3f * (float) buttonW, (float) buttonY + 0.45f * (float) buttonH);
    // The box's own text colour is used, so the arrow matches the label; a disabled box shows it
    // at 30% alpha.
    g.setColour (box.findColour (ComboBox::textColourId).withMultipliedAlpha (box.isEnabled() ? 1.0f : 0.3f));
    g.fillPath (arrow);
}

Font Kesmar_CLAF_FlatComboBox::getComboBoxFont (ComboBox& box)
{
    // The font scales with the box: a 25-pixel box gets a 17-pixel face.
    return Font (Typefaces::robotoMedium, "Bold", 0.68f * (float) box.getHeight());
}

// The ComboBox takes ownership of the returned label.
Label* Kesmar_CLAF_FlatComboBox::createComboBoxTextBox (ComboBox&) { return new Label (String(), String()); }

void Kesmar_CLAF_FlatComboBox::positionComboBoxText (ComboBox& box, Label& label)
{
    // For a 100 by 24 box the label is (1, 1, 79, 22), one pixel in from the top and bottom.
    label.setBounds (1, 1, box.getWidth() - box.getHeight() + 3, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

Font Kesmar_CLAF_FlatComboBox::getPopupMenuFont() { return Font (menuFontHeight); }

void Kesmar_CLAF_FlatComboBox::getIdealPopupMenuItemSize (const String& text, bool isSeparator,
                                                          int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    // The framework's own rule, measured with this look's menu font.
    LookAndFeel_V2::getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
}

void Kesmar_CLAF_FlatComboBox::drawPopupMenuItem (Graphics& g, const Rectangle<int>& area, bool isSeparator,
                                                  bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                                  const String& text, const String& shortcutKeyText, const Drawable*,
                                                  const Colour* textColour)
{
    if (area.isEmpty())
        return;

    if (isSeparator)
    {
        auto r = area.withTrimmedLeft (5).withTrimmedRight (5);
        // Drops the lines to about mid-row. For an 8-pixel row, 3 pixels are removed; for a
        // 1-pixel row, 1/2 - 1 is -1, which jmax clamps to 0.
        r.removeFromTop (jmax (0, jmin (r.getHeight(), r.getHeight() / 2 - 1)));
        LookHelpers::drawSeparatorLines (g, r, Palette::ComboBoxes::separatorUpper,
                                         Palette::ComboBoxes::separatorLower);
        return;
    }

    auto r = area.reduced (1);

    if (isHighlighted)
    {
        g.setColour (findColour (PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (textColour != nullptr ? *textColour : findColour (PopupMenu::textColourId));
    }

    // A ticked item keeps full opacity even when inactive, so the current choice stays readable.
    if (! isActive && ! isTicked)
        g.setOpacity (0.3f);

    const auto itemHeight = (float) area.getHeight();
    auto shortcutFont = getPopupMenuFont();
    // Shrinks the shortcut font only for rows under about 11.9 pixels (17 × 0.7). A 10-pixel row
    // gives 10 / 0.7 ≈ 14.3.
    if (itemHeight / 0.7f < shortcutFont.getHeight())
        shortcutFont.setHeight (itemHeight / 0.7f);

    // The column is 5/4 of the reduced row height, capped by the width. A 24-pixel item leaves r
    // at 22, so the column is 27 pixels.
    const auto iconColumn = r.removeFromLeft (jmin (r.getWidth(), (5 * r.getHeight()) / 4));

    if (isTicked)
    {
        // The current choice carries the framework's check mark in the icon column.
        auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconColumn.reduced (3).toFloat(), true));
    }

    if (hasSubMenu)
    {
        // The arrow size comes from the fixed menu font, not the row height. It is cut from the
        // right before the text margin, so text never runs under it.
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight (jmin (r.getWidth(), (int) arrowH)).getX();
        const auto centreY = (float) r.getCentreY();
        Path arrow;
        arrow.addTriangle (x, centreY - arrowH * 0.5f, x, centreY + arrowH * 0.5f, x + arrowH * 0.6f, centreY);
        g.fillPath (arrow);
    }

    // Keeps a right margin of 5% of the full item width, taken after any submenu arrow.
    r.removeFromRight (jmin (r.getWidth(), SizeFraction::truncated (area.getWidth(), 0.05f)));
    const auto textTop = SizeFraction::truncated (r.getHeight(), 0.1f);
    const Rectangle<int> textArea (r.getX(), textTop, r.getWidth(), r.getHeight() - textTop);

    // A minimum horizontal scale of 0.01 lets long names be squeezed almost without limit before
    // they are cut short.
    g.setFont (Font (Typefaces::robotoMedium, "Bold", 0.65f * itemHeight));
    g.drawFittedText (text, textArea, Justification::centredLeft, 1, 0.01f);

    if (shortcutKeyText.isNotEmpty())
    {
        // The shortcut uses three quarters of the menu font's height, slightly narrowed, and is
        // right-aligned over the same area as the item text.
        g.setFont (shortcutFont.withHeight (shortcutFont.getHeight() * 0.75f).withHorizontalScale (0.95f));
        g.drawText (shortcutKeyText, textArea, Justification::centredRight, true);
    }
}

void Kesmar_CLAF_FlatComboBox::drawPopupMenuUpDownArrow (Graphics& g, int width, int height, bool isScrollUpArrow)
{
    if (width <= 0 || height <= 0)
        return; // the fade would have no length

    const auto background = findColour (PopupMenu::backgroundColourId);
    const auto w = (float) width;
    const auto h = (float) height;
    // The gradient is opaque from mid-height outward and fades toward the items: to the bottom
    // edge for the up arrow, to the top edge for the down arrow.
    g.setGradientFill (ColourGradient (background, 0.0f, h * 0.5f, background.withAlpha (0.0f), 0.0f,
                                       isScrollUpArrow ? h : 0.0f, false));
    // The 1-pixel inset leaves the menu's border undrawn over.
    g.fillRect (1, 1, width - 2, height - 2);

    const auto halfW = w * 0.5f;
    const auto arrowW = h * 0.3f;
    // The up arrow has its base at 60% and its tip at 30% of the height; the down arrow swaps
    // them. With h = 10 and w = 100 the up arrow spans (47, 6) to (53, 6) with its tip at (50, 3).
    const auto y1 = h * (isScrollUpArrow ? 0.6f : 0.3f);
    const auto y2 = h * (isScrollUpArrow ? 0.3f : 0.6f);
    Path arrow;
    arrow.addTriangle (halfW - arrowW, y1, halfW + arrowW, y1, halfW, y2);
    // An alpha of 127 draws the arrow at about half strength.
    g.setColour (findColour (PopupMenu::textColourId).withAlpha ((uint8) 127));
    g.fillPath (arrow);
}

void Kesmar_CLAF_FlatComboBox::drawPopupMenuSectionHeader (Graphics& g, const Rectangle<int>& area,
                                                           const String& sectionName)
{
    g.setColour (findColour (PopupMenu::headerTextColourId));
    g.setFont (Font (Typefaces::robotoMedium, "Bold Italic", 0.7f * (float) area.getHeight()));
    // The header is indented 12 pixels and stops 4 pixels short of the right edge, sitting on the
    // row's bottom.
    g.drawFittedText (sectionName, area.getX() + 12, area.getY(), area.getWidth() - 16, area.getHeight(),
                      Justification::bottomLeft, 1);
}

Font Kesmar_CLAF_FlatComboBox::getMenuBarFont (MenuBarComponent& menuBar, int, const String&)
{
    // Only the bar height counts: the item index and text are ignored.
    return Font (0.7f * (float) menuBar.getHeight());
}
