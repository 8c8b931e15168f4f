/*
 * Draws the icon buttons: a one-pixel frame, a fill while the mouse is held, and an outline icon
 * chosen by the exact button text and fitted into a square the button's height on a side.
 */
#include "IconButtonLook.h"

#include "EditorIds.h"
#include "IconOutlines.h"
#include "Palette.h"

using namespace juce;

namespace
{
/** The outline for a button text (compared exactly), where it is fitted and how it is scaled. */
struct IconPlacement
{
    const IconOutlines::Data* outline;
    float boxX, boxY; // of the button's width and height
    float scale;
};

bool placementFor (const TextButton& b, IconPlacement& placement)
{
    const auto text = b.getButtonText();
    // The lock icon shows the closed padlock while toggled on; any other text gets no icon.
    if (text == IconTexts::random)
        placement = { &IconOutlines::die, 0.175f, 0.138f, 0.81f };
    else if (text == IconTexts::reset)
        placement = { &IconOutlines::eraser, 0.12f, 0.138f, 0.8f };
    else if (text == IconTexts::undo)
        placement = { &IconOutlines::undoArrow, 0.12f, 0.138f, 0.8f };
    else if (text == IconTexts::redo)
        placement = { &IconOutlines::redoArrow, 0.12f, 0.138f, 0.8f };
    else if (text == IconTexts::lock)
        placement = { b.getToggleState() ? &IconOutlines::padlockClosed : &IconOutlines::padlockOpen, 0.0f, 0.0f,
                      1.0f };
    else
        return false;
    return true;
}
} // namespace

void TvCLAF_RndRstButton::drawButtonBackground (Graphics& g, Button& b, const Colour&, bool, bool)
{
    const auto bounds = b.getLocalBounds().toFloat();
    if (b.isMouseButtonDown())
    {
        // The colour and highlight arguments are ignored: only a held mouse button changes the
        // fill.
        g.setColour (Palette::Buttons::iconPressed);
        g.fillRect (bounds);
    }
    g.setColour (Palette::Buttons::iconFrame);
    g.drawRect (bounds, 1.0f);
}

void TvCLAF_RndRstButton::drawButtonText (Graphics& g, TextButton& b, bool, bool)
{
    IconPlacement placement;
    // A zero-sized button would give a zero fitting square, so nothing is drawn.
    if (b.getWidth() <= 0 || b.getHeight() <= 0 || ! placementFor (b, placement))
        return;

    const auto w = (float) b.getWidth();
    const auto h = (float) b.getHeight();
    Path icon;
    icon.loadPathFromData (placement.outline->bytes, placement.outline->size);
    icon.applyTransform (
        icon.getTransformToScaleToFit (placement.boxX * w, placement.boxY * h, h, h, true, Justification::centred));
    // Scales about the origin, so the icon also moves: for a 40×30 "random" button, the square's
    // left edge at 7 ends at 5.67.
    icon.applyTransform (AffineTransform::scale (placement.scale));

    g.setColour (b.isMouseButtonDown() ? Colours::black : Colours::white);
    g.fillPath (icon);
}
