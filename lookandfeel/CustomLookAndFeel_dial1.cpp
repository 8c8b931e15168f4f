/*
 * Gives the editor its default look. It sets alert, button and file-chooser colours from the
 * palette, resolves fonts to embedded faces wrapped with system fallbacks, and paints text
 * buttons, alert boxes, popup menus, combo boxes, labels and the corner resizer. Several methods
 * call version 2 of the framework's look first or entirely, then add to it, as with the light
 * wedge over alert boxes. The typeface wrappers are kept in a map behind a mutex, since the
 * framework asks for typefaces from any thread that measures text. Menu rows are sized by version
 * 2's rule but drawn here with fonts scaled to each row.
 */
#include "CustomLookAndFeel_dial1.h"

#include "SizeFraction.h"
#include "EmbeddedFonts.h"
#include "LookHelpers.h"
#include "Palette.h"
#include "Typefaces.h"

void CustomLookAndFeel_dial1::applyEditorColours()
{
    // These colours take effect only for components that use this look and don't set their own
    // colours.
    setColour (juce::AlertWindow::backgroundColourId, Palette::DefaultLook::alertBackground);
    setColour (juce::AlertWindow::textColourId, Palette::DefaultLook::alertText);
    setColour (juce::AlertWindow::outlineColourId, Palette::DefaultLook::alertOutline);
    setColour (juce::TextButton::buttonOnColourId, Palette::DefaultLook::buttonOn);
    setColour (juce::TextButton::buttonColourId, Palette::DefaultLook::button);
    setColour (juce::TextButton::textColourOnId, Palette::DefaultLook::buttonTextOn);
    setColour (juce::TextButton::textColourOffId, Palette::DefaultLook::buttonTextOff);
    // The choosers shown in the editor put their title on the box background.
    setColour (juce::FileChooserDialogBox::titleTextColourId, Palette::DefaultLook::alertText);
}

juce::Typeface::Ptr CustomLookAndFeel_dial1::getTypefaceForFont (const juce::Font& font)
{
    // The fallback also catches the framework's default sans-serif placeholder. The embedded faces
    // are Latin only: characters they lack come from the system's faces. One wrapper per file
    // keeps what it found out about characters when the framework's ten-face cache lets it go.
    // The framework asks from any thread that measures text.
    const auto file = EmbeddedFonts::fileFor (font, EmbeddedFonts::Mapping::defaultLook);
    // The lock covers both the lookup and the creation, so two threads asking for the same file
    // still end up with a single wrapper.
    const std::lock_guard<std::mutex> lock (wrappersLock);
    // The map is keyed by the embedded file's data, so fonts that resolve to the same file share
    // one wrapper.
    auto& wrapper = wrappers[file.data];
    if (wrapper == nullptr)
        wrapper = new FallbackTypeface (EmbeddedFonts::typefaceOf (file), fallbackFaces);
    return wrapper;
}

//==============================================================================
void CustomLookAndFeel_dial1::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                    const juce::Colour& backgroundColour, bool over, bool down)
{
    // Focus on the button or any child raises saturation to 1.3 times; otherwise it drops to 0.9.
    // A disabled button is drawn at half alpha.
    auto base = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f)
                    .withMultipliedAlpha (button.isEnabled() ? 0.9f : 0.5f);
    // A press takes precedence over hover, shifting the shade twice as far toward contrast.
    if (down)
        base = base.contrasting (0.2f);
    else if (over)
        base = base.contrasting (0.1f);

    // The one-pixel shrink keeps the half-pixel-offset outline inside the bounds. A button 1 pixel
    // or less on a side draws nothing.
    const auto width = (float) button.getWidth() - 1.0f;
    const auto height = (float) button.getHeight() - 1.0f;
    if (width <= 0.0f || height <= 0.0f)
        return;

    juce::Path outline;
    outline.addRectangle (0.5f, 0.5f, width, height);
    drawButtonShape (g, outline, base, height);

    // The focus shows as a frame in the label's colour: more saturation shows nothing on grey.
    if (button.hasKeyboardFocus (false))
    {
        // Checks focus on the button alone, unlike the saturation above. The frame takes the same
        // on or off text colour the label uses, 2 pixels wide and inset by 1.
        g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                                : juce::TextButton::textColourOffId));
        g.drawRect (button.getLocalBounds().reduced (1), 2);
    }
}

void CustomLookAndFeel_dial1::drawButtonShape (juce::Graphics& g, const juce::Path& outline, juce::Colour baseColour,
                                               float height)
{
    // Brightness is read before the fill brightens the colour, so dark buttons get almost no
    // highlight.
    const auto brightness = baseColour.getBrightness();
    const auto alpha = baseColour.getFloatAlpha();

    g.setGradientFill (
        juce::ColourGradient::vertical (baseColour.brighter (0.2f), 0.0f, baseColour.brighter (0.25f), height));
    g.fillPath (outline);

    // The highlight alpha falls with the square of brightness. A base with brightness 0.5 and
    // alpha 0.9 gives 0.4 × 0.9 × 0.25 = 0.09.
    g.setColour (juce::Colours::white.withAlpha (0.4f * alpha * brightness * brightness));
    // The highlight outline is moved down a pixel, then squashed by (height − 1.6) / height (0.92
    // for a 20-pixel button), so it shows as a light inner edge just inside the dark outline drawn
    // next.
    g.strokePath (outline, juce::PathStrokeType (1.0f),
                  juce::AffineTransform::translation (0.0f, 1.0f).scaled (1.0f, (height - 1.6f) / height));

    // The dark outline is stroked last so it sits on top of the fill and the highlight.
    g.setColour (juce::Colours::black.withAlpha (0.4f * alpha));
    g.strokePath (outline, juce::PathStrokeType (1.0f));
}

void CustomLookAndFeel_dial1::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto text = button.getButtonText();
    const auto w = button.getWidth();
    const auto h = button.getHeight();

    // Labels of up to five characters get a large face (0.72 of the height, 21.6 pixels on a
    // 30-pixel button); longer ones drop to 0.42 (12.6 pixels).
    g.setFont (
        juce::Font (Typefaces::robotoMedium, (text.length() <= 5 ? 0.72f : 0.42f) * (float) h, juce::Font::plain));
    g.setColour (
        button
            .findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)
            .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    const auto yIndent = juce::jmin (4, SizeFraction::nearestEven (h, 0.3f));
    // Side indents are 2 plus a quarter of the corner size where the button joins a neighbour, or
    // a half where it doesn't, capped at fontHeight. An unjoined 80 by 30 button has cornerSize
    // 15, giving 9 before the cap.
    const auto cornerSize = juce::jmin (w, h) / 2;
    const auto fontHeight = SizeFraction::nearestEven (h, 0.7f);
    const auto leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const auto textWidth = w - leftIndent - rightIndent;
    // For heights under 1000 the 0.001 term adds less than a pixel and is truncated away, so top
    // equals yIndent.
    const auto top = (int) (0.001f * (float) h + (float) yIndent);

    // Nothing is drawn when the indents take up the whole width.
    if (textWidth > 0)
        g.drawFittedText (text, leftIndent, top, textWidth, h - top - yIndent, juce::Justification::centred, 0, 0.0f);
}

//==============================================================================
juce::AlertWindow* CustomLookAndFeel_dial1::createAlertWindow (const juce::String& title, const juce::String& message,
                                                               const juce::String& button1, const juce::String& button2,
                                                               const juce::String& button3,
                                                               juce::MessageBoxIconType iconType, int numButtons,
                                                               juce::Component* associatedComponent)
{
    // Alert windows are built exactly as version 2 builds them; only their drawing and fonts
    // differ.
    return LookAndFeel_V2::createAlertWindow (title, message, button1, button2, button3, iconType, numButtons,
                                              associatedComponent);
}

void CustomLookAndFeel_dial1::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                            const juce::Rectangle<int>& textArea, juce::TextLayout& layout)
{
    // As version 2 draws it (what drawBox draws, and an icon if there is one), then the wedge.
    LookAndFeel_V2::drawAlertBox (g, alert, textArea, layout);
    // The wedge is filled after everything else, so it lies over the text and icon.
    fillWedge (g, alert.getWidth(), alert.getHeight());
}

void CustomLookAndFeel_dial1::drawBox (juce::Graphics& g, const juce::Component& box,
                                       const juce::Rectangle<int>& textArea, const juce::TextLayout& layout)
{
    // Background, text and 1-pixel outline as version 2 draws a box without an icon, then a faint
    // light wedge over the top-left corner.
    g.fillAll (box.findColour (juce::AlertWindow::backgroundColourId));
    g.setColour (box.findColour (juce::AlertWindow::textColourId));
    layout.draw (g, textArea.toFloat());
    g.setColour (box.findColour (juce::AlertWindow::outlineColourId));
    // This is a 1-pixel frame inside the component's bounds.
    g.drawRect (0, 0, box.getWidth(), box.getHeight());
    fillWedge (g, box.getWidth(), box.getHeight());
}

void CustomLookAndFeel_dial1::fillWedge (juce::Graphics& g, int width, int height)
{
    juce::Path wedge;
    // The wedge has its right angle at the top-left corner and runs 45% of the width along the top
    // and 90% of the height down the left side. For a 400 by 200 box that is about 180 pixels each
    // way.
    wedge.addTriangle (0.0f, 0.0f, (float) SizeFraction::truncated (width, 0.45f), 0.0f, 0.0f,
                       (float) SizeFraction::truncated (height, 0.9f));
    g.setColour (Palette::DefaultLook::alertWedge);
    g.fillPath (wedge);
}

int CustomLookAndFeel_dial1::getAlertBoxWindowFlags()
{
    // Leaving out the title-bar flag means the native window draws no title bar, only a drop
    // shadow and a taskbar entry.
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow;
}

// A fixed button height that doesn't follow the message font.
int CustomLookAndFeel_dial1::getAlertWindowButtonHeight() { return 28; }

juce::Font CustomLookAndFeel_dial1::getAlertWindowTitleFont()
{
    // The title font is smaller than the message font at 19.6, so the message stands out over the
    // title.
    return juce::Font (Typefaces::robotoMedium, "Bold", 11.2f);
}

juce::Font CustomLookAndFeel_dial1::getAlertWindowMessageFont()
{
    return juce::Font (Typefaces::robotoMedium, "Bold", 19.6f);
}

juce::Font CustomLookAndFeel_dial1::getAlertWindowFont() { return juce::Font (Typefaces::robotoMedium, "Bold", 14.0f); }

//==============================================================================
void CustomLookAndFeel_dial1::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const juce::Rectangle<float> bounds (0.0f, 0.0f, (float) width, (float) height);
    g.setColour (findColour (juce::PopupMenu::backgroundColourId));
    // The fill has rounded corners of radius 8, but the outline below is a plain rectangle.
    g.fillRoundedRectangle (bounds, 8.0f);
    // An alpha of 153 is 60% of the text colour.
    g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 153));
    g.drawRect (bounds, 1.0f);
}

void CustomLookAndFeel_dial1::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                                 bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                                 const juce::String& text, const juce::String& shortcutKeyText,
                                                 const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        // Drops the separator lines to about the middle of the row.
        r.removeFromTop (area.getHeight() / 2 - 1);
        LookHelpers::drawSeparatorLines (g, r, Palette::DefaultLook::separatorUpper,
                                         Palette::DefaultLook::separatorLower);
        return;
    }

    auto r = area.reduced (1);
    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        // The highlight is drawn from the full area, inset 4 pixels at the sides and 1 at the top
        // and bottom, with 3-pixel rounded corners.
        g.fillRoundedRectangle ((float) area.getX() + 4.0f, (float) area.getY() + 1.0f, (float) area.getWidth() - 8.0f,
                                (float) area.getHeight() - 2.0f, 3.0f);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId));
    }
    // A ticked item stays at full opacity even when inactive.
    if (! isActive && ! isTicked)
        g.setOpacity (0.3f);

    g.setFont (juce::Font (Typefaces::robotoMedium, 0.65f * (float) area.getHeight(), juce::Font::plain));

    // The strip is 5/4 of the reduced row height. For a 24-pixel item, r is 22, the strip is 27,
    // and the icon box is 10 wide and 16 high.
    const auto iconStrip = r.removeFromLeft (juce::jmin (r.getWidth(), (r.getHeight() * 5) / 4));
    const juce::Rectangle<float> iconBox ((float) iconStrip.getX() + 3.0f, (float) r.getY() + 3.0f,
                                          (float) juce::jmax (0, (iconStrip.getWidth() - 6) / 2),
                                          (float) juce::jmax (0, r.getHeight() - 6));
    // A drawable icon takes the place of the tick. It can be shrunk to fit but is never enlarged.
    if (icon != nullptr)
        icon->drawWithin (g, iconBox, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          1.0f);
    else if (isTicked)
        // The current choice of a list is marked with the framework's tick in the icon box.
        g.fillPath (getTickShape (1.0f), getTickShape (1.0f).getTransformToScaleToFit (iconBox, true));

    if (hasSubMenu)
    {
        // The arrow is sized from a fixed 17-pixel font, so it keeps its size whatever the row
        // height.
        const auto a = 0.6f * juce::Font (17.0f).getAscent();
        const auto arrowStrip = r.removeFromRight (juce::jmin (r.getWidth(), (int) a));
        const auto x = (float) arrowStrip.getX();
        const auto c = r.toFloat().getCentreY();
        juce::Path arrow;
        arrow.addTriangle (x, c - a * 0.5f, x, c + a * 0.5f, x + 0.6f * a, c);
        g.fillPath (arrow);
    }

    // Keeps a right margin of 5% of the full item width.
    r.removeFromRight (juce::jmin (r.getWidth(), SizeFraction::truncated (area.getWidth(), 0.05f)));

    const auto top = SizeFraction::truncated (r.getHeight(), 0.1f);
    // The text box starts 10% of the row below the top of the item.
    const juce::Rectangle<int> textBox (r.getX(), area.getY() + top, r.getWidth(), r.getHeight() - top);
    g.drawFittedText (text, textBox, juce::Justification::centredLeft, 1, 0.1f);

    if (shortcutKeyText.isNotEmpty())
    {
        juce::Font shortcutFont (17.0f);
        // The shortcut font is three quarters of the smaller of 17 and the row height over 0.7. A
        // 10-pixel row gives about 10.7; a 30-pixel row gives 12.75.
        shortcutFont.setHeight (juce::jmin (17.0f, (float) area.getHeight() / 0.7f) * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, textBox, juce::Justification::centredRight, true);
    }
}

// Menu rows are measured with version 2's font, but drawPopupMenuItem doesn't read it: it draws at
// sizes derived from each row's height.
juce::Font CustomLookAndFeel_dial1::getPopupMenuFont() { return LookAndFeel_V2::getPopupMenuFont(); }

void CustomLookAndFeel_dial1::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    LookAndFeel_V2::drawPopupMenuUpDownArrow (g, width, height, isScrollUpArrow);
}

void CustomLookAndFeel_dial1::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                         int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    LookAndFeel_V2::getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
}

//==============================================================================
void CustomLookAndFeel_dial1::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX,
                                            int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    // Version 2's drawing, except that the focus outline takes the button colour.
    g.fillAll (box.findColour (juce::ComboBox::backgroundColourId));

    // Only an enabled box that itself has focus gets the 2-pixel frame in the button colour;
    // otherwise it gets a 1-pixel frame in the outline colour.
    if (box.isEnabled() && box.hasKeyboardFocus (false))
    {
        g.setColour (box.findColour (juce::ComboBox::buttonColourId));
        g.drawRect (0, 0, width, height, 2);
    }
    else
    {
        g.setColour (box.findColour (juce::ComboBox::outlineColourId));
        g.drawRect (0, 0, width, height);
    }

    // The button is inset on every side by its outline thickness: 1.2 pixels while pressed, 0.5 at
    // rest and 0.3 when disabled.
    const auto outlineThickness = box.isEnabled() ? (isButtonDown ? 1.2f : 0.5f) : 0.3f;
    auto base = box.findColour (juce::ComboBox::buttonColourId)
                    .withMultipliedSaturation (box.hasKeyboardFocus (true) ? 1.3f : 0.9f);
    if (isButtonDown)
        base = base.contrasting (0.2f);
    // Alpha is halved after the press shading, so a disabled box keeps the same hue but paler.
    base = base.withMultipliedAlpha (box.isEnabled() ? 1.0f : 0.5f);

    // A corner size of −1 lets version 2 pick the rounding from the lozenge's size. With all four
    // sides flat, the result is a square-cornered glass rectangle.
    drawGlassLozenge (g, (float) buttonX + outlineThickness, (float) buttonY + outlineThickness,
                      (float) buttonW - outlineThickness * 2.0f, (float) buttonH - outlineThickness * 2.0f, base,
                      outlineThickness, -1.0f, true, true, true, true);

    if (box.isEnabled())
    {
        const auto x = (float) buttonX;
        const auto y = (float) buttonY;
        const auto w = (float) buttonW;
        const auto h = (float) buttonH;
        juce::Path arrows;
        // Two arrows stacked: one points up between 25% and 45% of the height, one points down
        // between 55% and 75%. On a 20 by 20 button they have tips at (10, 5) and (10, 15). They
        // are drawn only when the box is enabled.
        arrows.addTriangle (x + w * 0.5f, y + h * 0.25f, x + w * 0.7f, y + h * 0.45f, x + w * 0.3f, y + h * 0.45f);
        arrows.addTriangle (x + w * 0.5f, y + h * 0.75f, x + w * 0.7f, y + h * 0.55f, x + w * 0.3f, y + h * 0.55f);
        g.setColour (box.findColour (juce::ComboBox::arrowColourId));
        g.fillPath (arrows);
    }
}

juce::Font CustomLookAndFeel_dial1::getComboBoxFont (juce::ComboBox& box)
{
    // The font scales with the box: a 20-pixel box gets an 18-pixel face.
    return juce::Font (Typefaces::robotoRegular, 0.9f * (float) box.getHeight(), juce::Font::plain);
}

juce::Label* CustomLookAndFeel_dial1::createComboBoxTextBox (juce::ComboBox& box)
{
    return LookAndFeel_V2::createComboBoxTextBox (box);
}

void CustomLookAndFeel_dial1::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // For a 100 by 24 box the label is (1, 1, 79, 22).
    label.setBounds (1, 1, box.getWidth() + 3 - box.getHeight(), box.getHeight() - 2);
    // Only counts lines in drawLabel: taller than the label, it keeps the text on one line.
    label.setFont (juce::Font (1.3f * (float) box.getHeight()));
}

//==============================================================================
void CustomLookAndFeel_dial1::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    // While the label is being edited, its editor paints the text; this method draws only the
    // background and, if enabled, the outline.
    if (label.isBeingEdited())
    {
        if (label.isEnabled())
        {
            g.setColour (label.findColour (juce::Label::outlineColourId));
            g.drawRect (label.getLocalBounds());
        }
        return;
    }

    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
    g.setFont (juce::Font (Typefaces::robotoBold, "Bold", 0.75f * (float) label.getHeight()));

    const auto border = label.getBorderSize();
    const auto inner = border.subtractedFrom (label.getLocalBounds());
    // Drops the text by 9% of the inner height. With a 30-pixel label and 2-pixel borders, inner
    // is 26, top is 4, and the text box is 22 high.
    const auto top = (int) (0.09f * (float) inner.getHeight() + (float) border.getTop());
    const juce::Rectangle<int> textBox (inner.getX(), top, inner.getWidth(), inner.getHeight() - top);
    g.drawFittedText (label.getText(), textBox, label.getJustificationType(),
                      juce::jmax (1, (int) ((float) textBox.getHeight() / label.getFont().getHeight())), 0.1f);

    // The outline is drawn after the text and faded the same way when disabled.
    g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    g.drawRect (label.getLocalBounds());
}

juce::Font CustomLookAndFeel_dial1::getLabelFont (juce::Label& label) { return label.getFont(); }

//==============================================================================
void CustomLookAndFeel_dial1::drawCornerResizer (juce::Graphics& g, int w, int h, bool, bool)
{
    const auto width = (float) w;
    const auto height = (float) h;
    // For a 20 by 20 resizer, the strokes are 1 pixel thick.
    const auto thickness = 0.05f * juce::jmin (width, height);

    // Steps 0, 0.3, 0.6 and about 0.9 draw four diagonal pairs; the next step, about 1.2, ends the
    // loop.
    for (float i = 0.0f; i < 1.0f; i += 0.3f)
    {
        g.setColour (Palette::DefaultLook::resizerShade);
        // Each stroke runs from the bottom edge to the right edge, overshooting both by a pixel so
        // its ends are clipped. The lighter line repeats it shifted by one thickness.
        g.drawLine (width * i, height + 1.0f, width + 1.0f, height * i, thickness);
        g.setColour (Palette::DefaultLook::resizerLine);
        g.drawLine (width * i + thickness, height + 1.0f, width + 1.0f, height * i + thickness, thickness);
    }
}
