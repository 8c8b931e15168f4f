/*
 * Draws the plug-in's custom buttons: flat text buttons, menu buttons, sliding on/off switches,
 * randomizer option buttons and tick boxes. The three flat looks share drawFlatBackground and
 * drawFlatText and differ only by a FlatStyle. standardTextArea rebuilds the framework's
 * text-button layout from the font already set on the Graphics, so each caller sets its font
 * first. Most sizes are fractions of the button's width or height, so the drawing scales with the
 * component. The switches draw their knob and state word in drawButtonBackground and leave
 * drawButtonText empty.
 */
#include "ButtonLooks.h"

#include "SizeFraction.h"
#include "EditorIds.h"
#include "LookHelpers.h"
#include "Palette.h"
#include "Typefaces.h"

using namespace juce;

namespace
{
/** The framework's text-button layout, from the font already set on the context. */
struct TextArea
{
    int leftIndent, yIndent, textWidth;
    Rectangle<int> bounds;
};

// For a 100 x 20 button cornerSize is 10, so each side indent is at most 7, or 4 on a side
// connected to another button, and never more than the value taken from the font height.
TextArea standardTextArea (Graphics& g, const Button& button)
{
    const auto w = button.getWidth();
    const auto h = button.getHeight();
    // The vertical indent is capped at 4 pixels, however tall the button is.
    const auto yIndent = jmin (4, SizeFraction::nearestEven (h, 0.3f));
    const auto cornerSize = jmin (w, h) / 2;
    const auto fontHeight = SizeFraction::nearestEven (g.getCurrentFont().getHeight(), 0.6f);
    const auto leftIndent = jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    // On narrow buttons this can be zero or negative, so callers check textWidth before drawing.
    const auto textWidth = w - leftIndent - rightIndent;
    return { leftIndent, yIndent, textWidth, { leftIndent, yIndent, textWidth, h - 2 * yIndent } };
}

/** What tells the three flat button looks apart. */
struct FlatStyle
{
    float insetFactor;
    TypefaceName typeface;
    float fontHeightFactor;
    bool showsOnOff;  // "ON"/"OFF" instead of the button text
    bool drawsArrows; // by component name
};

// The flat and panel looks differ only in typeface and font size. The on/off look has a wider
// inset, shows ON or OFF in place of the button's text, and never draws arrows.
constexpr FlatStyle flatButton { 0.065f, Typefaces::robotoBold, 0.48f, false, true };
constexpr FlatStyle panelButton { 0.065f, Typefaces::robotoMedium, 0.65f, false, true };
constexpr FlatStyle onOffButton { 0.093f, Typefaces::robotoMedium, 0.6f, true, false };

void drawFlatBackground (Graphics& g, Button& b, const FlatStyle& style)
{
    const auto w = b.getWidth();
    const auto h = b.getHeight();
    const auto on = b.getToggleState();

    // The whole button gets the background colour, and the inset rectangle then takes the on or
    // off button colour. The inset is at least 2 pixels, and jmax keeps the size non-negative: a
    // button 3 wide gets jmax (0, -1) = 0.
    g.fillAll (Palette::Buttons::flatBackground);
    const auto inset = jmax (2, SizeFraction::truncated (w, style.insetFactor));
    g.setColour (b.findColour (on ? TextButton::buttonOnColourId : TextButton::buttonColourId));
    g.fillRect (inset, inset, jmax (0, w - 2 * inset), jmax (0, h - 2 * inset));

    // When on, the 1-pixel frame uses the on-text colour at alpha 179 of 255. When off, it uses
    // the off fill colour.
    g.setColour (on ? b.findColour (TextButton::textColourOnId).withAlpha ((uint8) 0xb3)
                    : b.findColour (TextButton::buttonColourId));
    g.drawRect (Rectangle<float> ((float) w, (float) h), 1.0f);
}

/** The arrow a button of this name shows instead of text, as start and end in parts of the size. */
bool arrowFor (const String& name, Line<float>& unitLine)
{
    // Coordinates are fractions of the width and height between 0.1 and 0.9. The start is the tail
    // and the end is where the head points.
    if (name == "arrow_left")
        unitLine = { 0.9f, 0.5f, 0.1f, 0.5f };
    else if (name == "arrow_right")
        unitLine = { 0.1f, 0.5f, 0.9f, 0.5f };
    else if (name == "arrow_up")
        unitLine = { 0.5f, 0.9f, 0.5f, 0.1f };
    else if (name == "arrow_down")
        unitLine = { 0.5f, 0.1f, 0.5f, 0.9f };
    else
        return false;
    return true;
}

void drawFlatText (Graphics& g, TextButton& b, const FlatStyle& style)
{
    const auto w = (float) b.getWidth();
    const auto h = (float) b.getHeight();
    const auto on = b.getToggleState();

    // The font height follows the button: flatButton on a 25-pixel button gets 0.48 x 25 = 12.
    g.setFont (Font (style.typeface, "Bold", style.fontHeightFactor * h));
    g.setColour (b.findColour (on ? TextButton::textColourOnId : TextButton::textColourOffId));
    // The area is computed after setFont, because standardTextArea reads the current font.
    const auto area = standardTextArea (g, b);

    Line<float> unitLine;
    if (style.drawsArrows && arrowFor (b.getName(), unitLine))
    {
        // An empty button has no arrow: its line would have no length to take a direction from.
        if (w > 0.0f && h > 0.0f)
            g.drawArrow (
                { unitLine.getStartX() * w, unitLine.getStartY() * h, unitLine.getEndX() * w, unitLine.getEndY() * h },
                0.3f * h, 0.65f * w, 0.5f * w);
        // A button named as an arrow never draws its text, even when it is too small for the
        // arrow.
        return;
    }

    // The text is kept to one line, and may squeeze to half its width before it is cut short.
    if (area.textWidth > 0)
        g.drawFittedText (style.showsOnOff ? String (on ? "ON" : "OFF") : b.getButtonText(), area.bounds,
                          Justification::centred, 1, 0.5f);
}

/** The knob of the sliding switches: fill and a faint outline. */
void drawSwitchKnob (Graphics& g, Rectangle<float> knob, int buttonWidth)
{
    // The outline is 2% of the button's width thick, e.g. 1 pixel on a switch 50 wide.
    g.setColour (Palette::Buttons::switchKnob);
    g.fillEllipse (knob);
    g.setColour (Palette::Buttons::switchKnobOutline);
    g.drawEllipse (knob, 0.02f * (float) buttonWidth);
}

/** The state word on the side away from the switch's knob. */
void drawSwitchWord (Graphics& g, bool on, const String& onWord, const String& offWord, Rectangle<int> area,
                     float fontHeight)
{
    g.setColour (Palette::Buttons::switchWord);
    g.setFont (Font (Typefaces::robotoMedium, "Bold", fontHeight));
    // The word sits on the side the knob has left: ON at the left while the knob is on the right,
    // OFF at the right.
    g.drawFittedText (on ? onWord : offWord, area, on ? Justification::centredLeft : Justification::centredRight, 1,
                      0.5f);
}
} // namespace

// The colour and the mouse flags are ignored, so only the toggle state and the style change the
// drawing.
void KesmarCLAF_FlatButton::drawButtonBackground (Graphics& g, Button& b, const Colour&, bool, bool)
{
    drawFlatBackground (g, b, flatButton);
}

void KesmarCLAF_FlatButton::drawButtonText (Graphics& g, TextButton& b, bool, bool) { drawFlatText (g, b, flatButton); }

void Kesmar_CLAF_SynthPanelFlatButton::drawButtonBackground (Graphics& g, Button& b, const Colour&, bool, bool)
{
    drawFlatBackground (g, b, panelButton);
}

void Kesmar_CLAF_SynthPanelFlatButton::drawButtonText (Graphics& g, TextButton& b, bool, bool)
{
    drawFlatText (g, b, panelButton);
}

void Kesmar_CLAF_FlatOnOffButton::drawButtonBackground (Graphics& g, Button& b, const Colour&, bool, bool)
{
    drawFlatBackground (g, b, onOffButton);
}

void Kesmar_CLAF_FlatOnOffButton::drawButtonText (Graphics& g, TextButton& b, bool, bool)
{
    drawFlatText (g, b, onOffButton);
}

void Kesmar_CLAF_FlatMenuButton::drawButtonBackground (Graphics& g, Button& b, const Colour&, bool isMouseOver,
                                                       bool isButtonDown)
{
    if (isMouseOver)
        g.fillAll (Palette::Buttons::menuHover);
    // When both flags hold, the down fill is painted over the hover fill.
    if (isButtonDown)
        g.fillAll (Palette::Buttons::menuDown);
    g.setColour (Palette::Buttons::menuFrame);
    g.drawRect (Rectangle<float> ((float) b.getWidth(), (float) b.getHeight()), 1.0f);
}

void Kesmar_CLAF_FlatMenuButton::drawButtonText (Graphics& g, TextButton& b, bool, bool)
{
    const auto h = b.getHeight();
    const auto text = b.getButtonText();
    // These two texts are drawn in the arrows typeface at 0.95 of the height, which also overrides
    // the presetSelect size.
    const auto isArrowGlyph = text == "Q" || text == "R";

    auto font = Font (Typefaces::robotoBold, "Bold", 0.65f * (float) h);
    // A presetSelect button gets 0.8 of the height in place of 0.65.
    if (b.getComponentID() == EditorIds::presetSelect)
        font.setHeight (0.8f * (float) h);
    if (isArrowGlyph)
        font = Font (Typefaces::arrows, "Bold", 0.95f * (float) h);
    g.setFont (font);

    const auto area = standardTextArea (g, b);
    g.setColour (Palette::Buttons::menuText);

    // "preset select" (with a blank) is the one ID whose button draws no text.
    if (area.textWidth > 0 && b.getComponentID() != "preset select")
        g.drawFittedText (text, area.leftIndent, isArrowGlyph ? SizeFraction::truncated (h, 0.292f) : area.yIndent,
                          area.textWidth, h - SizeFraction::nearestEven (area.yIndent, 2.6f), Justification::centred, 1,
                          0.5f);
}

void Kesmar_CLAF_OnOffSwitch::drawButtonBackground (Graphics& g, Button& b, const Colour&, bool isMouseOver, bool)
{
    const auto w = b.getWidth();
    const auto h = b.getHeight();
    // A button with no area draws nothing, so no knob or label gets a negative size.
    if (w <= 0 || h <= 0)
        return;

    if (isMouseOver)
    {
        g.setColour (Palette::Buttons::switchHover);
        g.drawRect (Rectangle<float> ((float) w, (float) h), 1.0f);
    }

    Path track;
    // The corner radius is a fixed 4.2 pixels at every size.
    track.addRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 4.2f, 4.2f, true, true, true, true);
    g.setColour (Palette::Buttons::switchTrack);
    g.fillPath (track);

    const auto on = b.getToggleState();
    // The knob is 31% of the width across. Its left edge is at 63.5% of the width when on and at
    // 10.3% when off.
    const auto d = SizeFraction::truncated (w, 0.31f);
    const auto x = on ? SizeFraction::truncated (w, 0.635f) : SizeFraction::truncated (w, 0.103f);
    // The knob is centred vertically using integer halves of the height and the diameter.
    drawSwitchKnob (g, Rectangle<int> (x, h / 2 - d / 2, d, d).toFloat(), w);

    const auto xi = SizeFraction::truncated (w, 0.15f);
    const auto yi = SizeFraction::truncated (h, 0.1f);
    const Rectangle<int> label (xi, yi, jmax (0, w - 2 * xi), jmax (0, h - 2 * yi));
    // The label area is inset by 15% of the width on each side and 10% of the height top and
    // bottom, and its font is 69% of the label's height.
    drawSwitchWord (g, on, "ON", "OFF", label, (float) SizeFraction::truncated (label.getHeight(), 0.69f));
}

Font Kesmar_CLAF_OnOffSwitch::getTextButtonFont (TextButton& b, int buttonHeight)
{
    // Both sizing calls go straight to the framework's LookAndFeel_V2 versions.
    return LookAndFeel_V2::getTextButtonFont (b, buttonHeight);
}

int Kesmar_CLAF_OnOffSwitch::getTextButtonWidthToFitText (TextButton& b, int buttonHeight)
{
    return LookAndFeel_V2::getTextButtonWidthToFitText (b, buttonHeight);
}

// Nothing is drawn here: the switch's word is drawn with its background.
void Kesmar_CLAF_OnOffSwitch::drawButtonText (Graphics&, TextButton&, bool, bool) {}

void Kesmar_VeloOnOffSwitch::drawButtonBackground (Graphics& g, Button& b, const Colour&, bool, bool)
{
    const auto w = b.getWidth();
    const auto h = b.getHeight();
    if (w <= 0 || h <= 0)
        return;

    // The track runs between 15% insets on each side and sits in the lower half, from 46.5% of the
    // height, half the height tall.
    const auto xi = SizeFraction::truncated (w, 0.15f);
    const auto trackW = jmax (0, w - 2 * xi);
    const auto trackY = SizeFraction::truncated (h, 0.465f);
    const auto trackH = jmax (0, SizeFraction::truncated (h, 0.5f));
    Path track;
    track.addRoundedRectangle ((float) xi, (float) trackY, (float) trackW, (float) trackH, 4.2f, 4.2f, true, true, true,
                               true);
    g.setColour (Palette::Buttons::veloTrack);
    g.fillPath (track);
    g.setColour (Palette::Buttons::veloTrackOutline);
    g.strokePath (track, PathStrokeType (1.0f, PathStrokeType::mitered, PathStrokeType::butt));

    // The knob's x is measured from the button's left edge, not from the track.
    const auto on = b.getToggleState();
    const auto d = SizeFraction::truncated (trackW, 0.31f);
    const auto x = on ? SizeFraction::truncated (trackW, 0.836f) : SizeFraction::truncated (trackW, 0.28f);
    // The knob is centred on the track's middle line.
    const auto knob = Rectangle<int> (x, trackY + trackH / 2 - d / 2, d, d).toFloat();

    // Small switches have d / 2 = 0, which the shadow helper raises to 1.
    Path knobOutline;
    knobOutline.addEllipse (knob);
    // The shadow is drawn before the knob so that the knob paints over it.
    shadows.draw (g,
                  LookHelpers::dropShadow (Palette::Buttons::veloKnobShadow, d / 2,
                                           { SizeFraction::truncated (d, 0.08f), SizeFraction::truncated (d, 0.15f) }),
                  knobOutline, b.getLocalBounds());
    drawSwitchKnob (g, knob, w);

    // The caption takes the part of the height above the track, and the button's name is drawn
    // there.
    const auto captionH = h - SizeFraction::truncated (h, 0.5f);
    g.setColour (Palette::Buttons::veloCaption);
    g.setFont (Font (Typefaces::robotoMedium, "Bold", (float) SizeFraction::truncated (captionH, 0.8f)));
    g.drawFittedText (b.getName(), 0, 0, w, captionH, Justification::centredTop, 1, 0.5f);

    const auto xs = SizeFraction::truncated (w, 0.22f);
    const Rectangle<int> wordArea (xs, SizeFraction::truncated (h, 0.45f), jmax (0, w - 2 * xs), jmax (0, captionH));
    // The button named "Sub" shows SQU and TRI in place of ON and OFF.
    const auto isSub = b.getName() == "Sub";
    drawSwitchWord (g, on, isSub ? "SQU" : "ON", isSub ? "TRI" : "OFF", wordArea,
                    (float) SizeFraction::truncated (jmax (0, captionH), 0.7f));
}

Font Kesmar_VeloOnOffSwitch::getTextButtonFont (TextButton& b, int buttonHeight)
{
    return LookAndFeel_V2::getTextButtonFont (b, buttonHeight);
}

int Kesmar_VeloOnOffSwitch::getTextButtonWidthToFitText (TextButton& b, int buttonHeight)
{
    return LookAndFeel_V2::getTextButtonWidthToFitText (b, buttonHeight);
}

void Kesmar_VeloOnOffSwitch::drawButtonText (Graphics&, TextButton&, bool, bool) {}

void TvCLAF_RndOptionButton::drawButtonBackground (Graphics& g, Button& b, const Colour&, bool, bool)
{
    // Only a 1-pixel frame is drawn, coloured by the toggle state.
    g.setColour (b.getToggleState() ? Palette::Buttons::randomizerOn : Palette::Buttons::randomizerFrameOff);
    g.drawRect (b.getLocalBounds(), 1);
}

void TvCLAF_RndOptionButton::drawButtonText (Graphics& g, TextButton& b, bool, bool)
{
    const auto h = b.getHeight();
    // Text starts 1 pixel down, or 0 pixels on a button with no height, so h - p is never negative
    // for a non-negative height.
    const auto p = jmin (h, 1);
    g.setFont (Font (Typefaces::robotoMedium, (float) SizeFraction::truncated (h - p, 0.78f), Font::plain));
    g.setColour (b.getToggleState() ? Palette::Buttons::randomizerOn : Palette::Buttons::randomizerTextOff);
    g.drawFittedText (b.getButtonText(), 0, p, b.getWidth(), h - p, Justification::centred, 1, 0.5f);
}

void TvCLAF_TickButton::drawToggleButton (Graphics& g, ToggleButton& b, bool isMouseOver, bool isButtonDown)
{
    const auto w = b.getWidth();
    const auto h = b.getHeight();
    const auto enabled = b.isEnabled();
    // The box side is the height less 4, capped at 20, so buttons taller than 24 keep a 20-pixel
    // box.
    const auto t = jmin (h - 4, 20);

    drawTickBox (g, b, 4.0f, (float) (h - t) * 0.5f, (float) t, (float) t, b.getToggleState(), enabled, isMouseOver,
                 isButtonDown);

    g.setColour (b.findColour (ToggleButton::textColourId));
    g.setFont (Font (Typefaces::robotoMedium, "Bold", (float) SizeFraction::nearestEven (h, 0.7f)));
    if (! enabled)
        g.setOpacity (0.5f);
    // The text starts 5 pixels after the box, with 4-pixel margins above and below, and may wrap
    // onto up to 10 lines.
    g.drawFittedText (b.getButtonText(), t + 5, 4, w - (t + 5) - 2, h - 8, Justification::centredLeft, 10);
}

void TvCLAF_TickButton::drawTickBox (Graphics& g, Component& component, float x, float y, float w, float h, bool ticked,
                                     bool isEnabled, bool, bool)
{
    // The frame follows the component's size, not the box it is given.
    g.setColour (Palette::Buttons::tick);
    // The frame sits at the component's top-left, 25% of its width by 85% of its height, whatever
    // x and y are given.
    g.drawRect (Rectangle<float> ((float) SizeFraction::truncated (component.getWidth(), 0.25f),
                                  (float) SizeFraction::truncated (component.getHeight(), 0.85f)),
                1.0f);

    if (ticked)
    {
        Path tick;
        // The tick is laid out in a 9-unit square and reaches 6 units, then is scaled by w / 9 and
        // h / 9 and moved to x, y, so it covers about two thirds of the box.
        tick.startNewSubPath (1.5f, 3.0f);
        tick.lineTo (3.0f, 6.0f);
        tick.lineTo (6.0f, 0.0f);
        tick.applyTransform (AffineTransform::scale (w / 9.0f, h / 9.0f).translated (x, y));
        // A disabled box draws its tick in grey.
        g.setColour (isEnabled ? Palette::Buttons::tick : Colours::grey);
        g.strokePath (tick, PathStrokeType (2.5f, PathStrokeType::mitered, PathStrokeType::butt));
    }
}

void TvCLAF_TickButton::drawButtonText (Graphics& g, TextButton& b, bool, bool)
{
    const auto on = b.getToggleState();
    g.setFont (Font (Typefaces::robotoBold, "Bold", 0.48f * (float) b.getHeight()));
    // A disabled button's text is drawn at half alpha. The text may use two lines and shrink
    // without limit to fit.
    g.setColour (b.findColour (on ? TextButton::textColourOnId : TextButton::textColourOffId)
                     .withMultipliedAlpha (b.isEnabled() ? 1.0f : 0.5f));
    const auto area = standardTextArea (g, b);
    if (area.textWidth > 0)
        g.drawFittedText (b.getButtonText(), area.bounds, Justification::centred, 2, 0.0f);
}
