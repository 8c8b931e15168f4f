/*
 * Paints the two main knob looks and the flat knob, each painting the whole knob or only its still
 * or moving layer as KeptLayers::current says. drawRotarySlider refills the geometry cache on a
 * width change, paints ring, face, rim and body in the still layer and the pointer in the moving
 * one. drawKnobBody then draws the blurred shadow through KeptShadows, clipped to the bounds that
 * paint stored. labelsMoveWithPointer picks the labels' layer by drawing the pointer's travel and
 * the labels into masks and testing for a shared pixel.
 */
#include "KnobLooks.h"

#include "SizeFraction.h"
#include "Palette.h"
#include "Typefaces.h"

#include <algorithm>

using namespace juce;

namespace
{
constexpr float pi = MathConstants<float>::pi;
// A slider whose text value suffix equals this tag gets scale texts; the suffix serves as a style
// switch.
const String scaleStyleTag = "circle2";

bool hasScaleTexts (const Slider& slider) { return slider.getTextValueSuffix() == scaleStyleTag; }

/** A pointer bar given about the origin, turned to the angle and moved to the centre. */
void fillPointer (Graphics& g, Rectangle<float> bar, float angle, Point<float> centre)
{
    Path pointer;
    pointer.addRectangle (bar);
    // The bar is rotated about the origin before the translation, so its offset from the origin
    // becomes its distance from the knob centre.
    g.fillPath (pointer, AffineTransform::rotation (angle).translated (centre));
}

struct ScaleTexts
{
    const char* first;
    const char* second;
    float insetFactor;      // of the ring side
    float topFactor;        // of the height
    float fontHeightFactor; // of the height; 0 keeps the caption font
};

ScaleTexts scaleTextsFor (const String& name)
{
    if (name == "PW")
        return { "10%", "90%", 0.01f, 0.6f, 0.14f };
    if (name == "FILTER")
        return { "LP", "HP", 0.01f, 0.6f, 0.16f };
    if (name == "Vco1" || name == "Vco2")
        return { "SAW", "PUL", 0.01f, 0.6f, 0.15f };
    if (name == "Sub")
        return { "SUB", "Noiz", 0.01f, 0.6f, 0.15f };
    if (name == "Mod")
        return { "Freq", "PW", 0.01f, 0.6f, 0.15f };
    if (name == "Pan")
        return { "L", "R", 0.05f, 0.6f, 0.16f };
    // Any name not matched exactly above gets a minus and plus pair, inset by a fifth of the ring
    // side, in the caption font.
    return { "-", "+", 0.2f, 0.62f, 0.0f };
}
} // namespace

// Only width is compared before this runs, so x, y and height are those of the paint that last
// refilled the cache. Example: height 100 gives radius 37, a centre 40 below y and a ring box 74
// square.
void Kesmar_CLAF_MainKnobBase::updateGeometry (int x, int y, int width, int height)
{
    cachedWidth = width;
    radius = (float) height * 0.74f * 0.5f;
    centre = { (float) x + 0.5f * (float) width, (float) y + 0.4f * (float) height };
    ringBox = { centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius };
    pointerThickness = 0.16f * radius;
    pointerLength = 2.0f * radius * 0.107f;

    ringOutline.clear();
    addRing (ringOutline, ringBox);

    // Face and rim are sized from the ring outline's bounds; with the 74 wide ring the face is
    // about 62.2 and the rim about 59.7 across.
    const auto faceSide = jmax (0.0f, 0.84f * ringOutline.getBounds().getWidth());
    face = Rectangle<float> (faceSide, faceSide).withCentre (centre);
    const auto rimSide = jmax (0.0f, 0.96f * faceSide);
    rim = Rectangle<float> (rimSide, rimSide).withCentre (centre);

    bodyPath.clear();
    bodyPath.addEllipse (rim);
    bodyBounds = bodyPath.getBounds();

    shadowPath.clear();
    // The shadow outline sits 3 % of the body width inside the body on each side; the cap sits 7 %
    // inside.
    shadowPath.addEllipse (bodyBounds.reduced (0.03f * bodyBounds.getWidth()));

    cap = bodyBounds.reduced (0.07f * bodyBounds.getWidth());
}

void Kesmar_CLAF_MainKnobBase::drawRotarySlider (Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                 float rotaryStartAngle, float rotaryEndAngle, Slider& slider)
{
    // An empty drawing area leaves the cache alone and draws no knob; the texts follow the
    // slider's own size.
    const bool hasArea = width > 0 && height > 0;

    if (hasArea && width != cachedWidth)
        updateGeometry (x, y, width, height);

    // Example: a range of 1.25 pi to 2.75 pi at sliderPos 0.5 gives 2 pi, the pointer straight up.
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const auto layer = KeptLayers::current();
    if (layer == KeptLayers::Layer::moving && drawsWhole (slider))
        return; // drawn whole with what lies under it, by whoever drew the kept layer
    // In the whole layer both flags are true, so one call paints everything; each split layer
    // turns the other half off.
    const bool still = layer != KeptLayers::Layer::moving, moving = layer != KeptLayers::Layer::still;

    // The hover fill goes down first so the whole knob lies on it, and only in the whole layer.
    if (layer == KeptLayers::Layer::whole && drawsWhole (slider))
        g.fillAll (Palette::Knob::hover);

    // Stored even without a drawing area, since drawKnobBody clips its kept shadow to it.
    paintArea = slider.getLocalBounds();

    if (hasArea)
    {
        if (still)
        {
            g.setColour (Palette::Knob::ring);
            g.fillPath (ringOutline);
            drawRingMark (g, slider);

            g.setColour (Palette::Knob::face);
            g.fillEllipse (face);
            g.setColour (Palette::Knob::rim);
            g.fillEllipse (rim);

            drawKnobBody (g, bodyPath, Palette::Knob::body);
        }

        if (moving && slider.isEnabled())
        {
            g.setColour (Palette::Knob::pointer);
            fillPointer (g, { -pointerLength / 2.0f, -0.8f * radius, pointerLength, pointerThickness }, angle, centre);
        }
    }

    // The labels are drawn after the pointer: where it can reach them, they move with it.
    const bool labelsMove = layer != KeptLayers::Layer::whole && labelsMoveWithPointer (slider);
    // In the whole layer the labels are painted once; otherwise they go in whichever layer their
    // reach selects.
    if (labelsMove ? moving : still)
        drawKnobLabels (g, 2.0f * radius, slider);
}

bool Kesmar_CLAF_MainKnobBase::drawsWhole (Slider& slider) const
{
    return slider.isEnabled() && slider.isMouseOverOrDragging();
}

void Kesmar_CLAF_MainKnobBase::drawKnobBody (Graphics& g, const Path& body, Colour bodyColour)
{
    if (bodyBounds.isEmpty())
        return; // nothing to shade, and the gradient would have no length

    const auto bodyW = bodyBounds.getWidth();
    const auto bodyH = bodyBounds.getHeight();

    // The shadow key includes paintArea and shadowPath, so a new size or position makes a new kept
    // image. paintArea is whatever the last drawRotarySlider stored.
    shadows.draw (g,
                  DropShadow (Palette::Knob::bodyShadow, 4,
                              { SizeFraction::truncated (bodyW, 0.1f), SizeFraction::truncated (bodyH, 0.15f) }),
                  shadowPath, paintArea);

    g.setColour (bodyColour);
    g.fillEllipse (bodyBounds);

    // Both points are in the slider's coordinates, not offset by the body's position.
    g.setGradientFill (ColourGradient (bodyColour.brighter (0.2f).withAlpha ((uint8) 179), bodyW / 2.0f, bodyH / 2.0f,
                                       bodyColour.darker (0.25f).withAlpha ((uint8) 179), bodyW / 2.0f, bodyH, true));
    // The radial gradient lies at 179 of 255 alpha over the solid fill, brighter at its centre
    // point and darker toward its edge.
    g.fillPath (body);

    g.setColour (Palette::Knob::cap);
    g.fillEllipse (cap);
    g.setColour (Palette::Knob::capCentre);
    g.fillEllipse (cap.reduced (0.045f * cap.getWidth()));
}

void Kesmar_CLAF_MainKnobBase::setKeepsImages (bool shouldKeep)
{
    shadows.setKeeps (shouldKeep);
    // Reach results are cleared too, so they are measured again on the next paint.
    labelReaches.clear();
}

size_t Kesmar_CLAF_MainKnobBase::keptImageBytes() const { return shadows.bytes(); }

void Kesmar_CLAF_MainKnobBase::drawKnobLabels (Graphics& g, float ringSide, Slider& slider)
{
    const auto w = slider.getWidth();
    const auto h = (float) slider.getHeight();
    const auto name = slider.getName();

    // The band spans the slider less a fifth of the ring side at each side, from about 80 % of the
    // height through the next fifth.
    const auto captionInset = SizeFraction::nearestEven (ringSide, 0.2f);
    const Rectangle<int> band (captionInset, SizeFraction::nearestEven (h, 0.799f), jmax (0, w - 2 * captionInset),
                               SizeFraction::nearestEven (h, 0.2f));
    g.setColour (Palette::Knob::captionBand);
    g.fillRect (band);

    // Names chosen by takesLargeCaption get a taller caption; all others get 17 % of the height.
    const auto captionFont = Font (Typefaces::robotoMedium, "Bold",
                                   takesLargeCaption (name) ? (float) SizeFraction::nearestEven (h, 0.22f) : 0.17f * h);
    g.setFont (captionFont);
    g.setColour (slider.findColour (Slider::textBoxTextColourId).withAlpha (0.95f));
    // One line, squeezed horizontally to no less than half width before it is cut.
    g.drawFittedText (captionFor (name), band, Justification::centred, 1, 0.5f);

    if (! hasScaleTexts (slider))
        return;

    const auto texts = scaleTextsFor (name);
    // The inset comes from the name's entry, e.g. 1 % of the ring side for PW against 20 % for the
    // default pair.
    const auto inset = SizeFraction::nearestEven (ringSide, texts.insetFactor);
    const Rectangle<int> area (inset, SizeFraction::truncated (h, texts.topFactor), jmax (0, w - 2 * inset),
                               SizeFraction::truncated (h, 0.2f));

    if (texts.fontHeightFactor > 0.0f)
        g.setFont (captionFont.withHeight (texts.fontHeightFactor * h));

    g.setColour (Palette::Knob::scaleText);
    g.drawFittedText (texts.first, area, Justification::left, 1, 0.5f);
    g.drawFittedText (texts.second, area, Justification::right, 1, 0.5f);
}

bool Kesmar_CLAF_MainKnobBase::labelsMoveWithPointer (Slider& slider)
{
    const auto w = slider.getWidth(), h = slider.getHeight();
    const auto rotary = slider.getRotaryParameters();
    const auto name = slider.getName();
    const bool scale = hasScaleTexts (slider);
    // Linear search over every measured combination; entries stay until setKeepsImages or
    // dropKeptImages clears the list.
    for (const auto& known : labelReaches)
        if (known.width == w && known.height == h && known.name == name && known.scaleTexts == scale
            && known.startAngle == rotary.startAngleRadians && known.endAngle == rotary.endAngleRadians)
            return known.reaches;

    // Where the pointer can be over its whole travel (its arc of the ring, widened by a pixel and
    // a half, as a glyph drawn into another image may round to a neighbouring row) against the
    // labels drawn into a mask.
    const auto r = (float) h * 0.74f * 0.5f;
    // Same factors as updateGeometry, but taken from the slider's own size at origin zero, so no
    // earlier paint is needed.
    const Point<float> c (0.5f * (float) w, 0.4f * (float) h);
    const auto halfWidth = 0.107f * r, margin = 1.5f;
    // The bar runs radially from 0.64 r to 0.8 r with half-width 0.107 r; hypot reaches its outer
    // corners. For height 100: r 37, inner about 22.2, outer about 31.4.
    const auto inner = jmax (0.0f, 0.64f * r - margin), outer = std::hypot (0.8f * r, halfWidth) + margin;
    // The widening covers the bar's half-width at the inner radius, where it subtends the largest
    // angle: about 0.24 rad in the example. jmax keeps the divisor at least 1.
    const auto spread = std::atan2 (halfWidth + margin, jmax (1.0f, inner));
    Path travel;
    travel.addPieSegment (c.x - outer, c.y - outer, 2.0f * outer, 2.0f * outer, rotary.startAngleRadians - spread,
                          rotary.endAngleRadians + spread, inner / outer);

    // Single-channel masks keep only alpha, so any label pixel with nonzero alpha counts; jmax
    // keeps each mask at least 1 by 1.
    Image pointerMask (Image::SingleChannel, jmax (1, w), jmax (1, h), true);
    Image labelMask (Image::SingleChannel, jmax (1, w), jmax (1, h), true);
    {
        Graphics g (pointerMask);
        g.setColour (Colours::white);
        g.fillPath (travel);
    }
    {
        Graphics g (labelMask);
        // The mask is painted by the real label code, so the test matches what a paint shows.
        drawKnobLabels (g, 2.0f * r, slider);
    }
    bool reaches = false;
    const Image::BitmapData pointerPixels (pointerMask, Image::BitmapData::readOnly);
    const Image::BitmapData labelPixels (labelMask, Image::BitmapData::readOnly);
    for (int y = 0; y < pointerMask.getHeight() && ! reaches; ++y)
        for (int x = 0; x < pointerMask.getWidth() && ! reaches; ++x)
            reaches = *pointerPixels.getPixelPointer (x, y) != 0 && *labelPixels.getPixelPointer (x, y) != 0;

    labelReaches.push_back ({ w, h, name, scale, rotary.startAngleRadians, rotary.endAngleRadians, reaches });
    return reaches;
}

void Kesmar_CLAF_Knob1::addRing (Path& ring, Rectangle<float> box) const
{
    // The default angles give a 270 degree ring open at the bottom, about 6 % of the radius thick.
    ring.addPieSegment (box, ringStartAngle, ringEndAngle, innerProportion);
}

bool Kesmar_CLAF_Knob1::takesLargeCaption (const String& name) const { return name == "LP" || name == "HP"; }

void Kesmar_CLAF_Knob1_Bipolar::addRing (Path& ring, Rectangle<float> box) const
{
    // Two arcs leave a gap of 0.1 pi at twelve o'clock.
    ring.addPieSegment (box, 1.3f * pi, 1.95f * pi, innerProportion);
    ring.addPieSegment (box, 2.05f * pi, 2.7f * pi, innerProportion);
}

void Kesmar_CLAF_Knob1_Bipolar::drawRingMark (Graphics& g, Slider& slider) const
{
    const auto w = (float) slider.getWidth();
    const auto h = (float) slider.getHeight();
    Path mark;
    // A downward triangle over the top gap: its top edge spans 43 % to 57 % of the width at y 0,
    // and its tip, at the cached centre x, reaches about 9.5 % down.
    mark.addTriangle ((float) SizeFraction::truncated (w, 0.43f), 0.0f, (float) SizeFraction::truncated (w, 0.57f),
                      0.0f, centre.x, (float) SizeFraction::truncated (h, 0.095f));
    g.fillPath (mark);
}

bool Kesmar_CLAF_Knob1_Bipolar::takesLargeCaption (const String& name) const
{
    return name == "Fine" || name == "sPan";
}

String Kesmar_CLAF_Knob1_Bipolar::captionFor (const String& name) const { return name == "sPan" ? "Pan" : name; }

void Kesmar_CLAF_FlatKnob::drawRotarySlider (Graphics& g, int x, int y, int width, int height, float sliderPos,
                                             float rotaryStartAngle, float rotaryEndAngle, Slider& slider)
{
    // Halves are taken in integer arithmetic before subtracting 2: a 30 by 40 slider gives 13, and
    // a shorter side under 6 gives no ring.
    const auto ringRadius = (float) (jmin (width / 2, height / 2) - 2);
    const auto layer = KeptLayers::current();
    const bool still = layer != KeptLayers::Layer::moving, moving = layer != KeptLayers::Layer::still;

    if (ringRadius > 0.0f) // smaller knobs have no ring to draw
    {
        const Point<float> centre ((float) x + 0.5f * (float) width, (float) y + 0.5f * (float) height);
        const auto side = 2.0f * ringRadius;

        // The pointer takes the ring's colour.
        g.setColour (Palette::Knob::flatRing);
        if (still)
        {
            Path ring;
            // A 252 degree arc open at the bottom, with an inner proportion of 0.89.
            ring.addPieSegment (centre.x - ringRadius, centre.y - ringRadius, side, side, 1.3f * pi, 2.7f * pi, 0.89f);
            g.fillPath (ring);
        }

        if (moving && slider.isEnabled())
        {
            const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
            // The bar is 0.16 of the ring radius wide and runs from 0.75 to 0.25 of it from the
            // centre.
            fillPointer (g, { -0.08f * ringRadius, -0.75f * ringRadius, 0.16f * ringRadius, 0.5f * ringRadius }, angle,
                         centre);
        }
    }

    // The legend is drawn after the pointer, which may reach into it: it moves with the pointer.
    if (moving && hasScaleTexts (slider))
    {
        // The legend does not depend on the ring or on being enabled: it is painted even on a
        // slider too small for a ring.
        auto area = slider.getLocalBounds();
        // Leaves the part of the bounds below 65 %, less 3 % of what remains at the bottom; each
        // jmin caps a removal at the height left.
        area.removeFromTop (jmin (area.getHeight(), SizeFraction::truncated (area.getHeight(), 0.65f)));
        area.removeFromBottom (jmin (area.getHeight(), SizeFraction::truncated (area.getHeight(), 0.03f)));
        g.setColour (Palette::Knob::flatLegend);
        g.setFont (Font (Typefaces::robotoBold, "Bold", (float) SizeFraction::truncated (area.getHeight(), 0.98f)));
        g.drawFittedText ("-   +", area, Justification::centred, 1, 0.5f);
    }
}
