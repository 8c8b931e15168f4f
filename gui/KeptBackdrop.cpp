/*
 * Keeps an RGB image of the still parts of a root component (its own paint and that of visible
 * still children, recursively) and draws it under a panel in place of repainting them. The image
 * is built lazily in paintUnder when its bounds differ from the root's. It is dropped when any
 * listened component is resized, shown or hidden, renamed, has its children changed, is brought to
 * front or is deleted. A refused build stays refused until the next drop.
 */
#include "KeptBackdrop.h"

using KeptLayers::Layer;

namespace
{
juce::Slider* layeredKnob (juce::Component& c)
{
    auto* slider = dynamic_cast<juce::Slider*> (&c);
    // Only a slider whose layered look is set counts as a knob here.
    return slider != nullptr && KeptLayers::layeredLookOf (*slider) != nullptr ? slider : nullptr;
}
} // namespace

KeptBackdrop::KeptBackdrop (juce::Component& rootComponent) : root (rootComponent) {}

KeptBackdrop::~KeptBackdrop() { drop(); }

bool KeptBackdrop::isStill (juce::Component& c)
{
    return layeredKnob (c) != nullptr || dynamic_cast<StillPainter*> (&c) != nullptr;
}

bool KeptBackdrop::paintUnder (juce::Graphics& g, juce::Component& panel)
{
    // Returning false leaves the panel to paint itself as usual.
    if (! keeps || ! KeptLayers::keepsExactPixels (g))
        return false;

    // An image that was never built has empty bounds, so the first pass over a root of any size
    // builds it.
    if (image.getBounds() != root.getLocalBounds() && ! refused)
        build();
    if (! image.isValid())
        return false;

    // Under a panel that is not opaque, the paint of a panel above it that drew the image in
    // this pass drew it here too.
    const auto offset = root.getLocalPoint (&panel, juce::Point<int>());
    if (panel.isOpaque() || KeptLayers::current() != Layer::moving)
    {
        const juce::Graphics::ScopedSaveState state (g);
        g.setOpacity (1.0f);
        g.drawImageAt (image, -offset.x, -offset.y);
    }

    // The clip first: a pass usually covers one control of the dozens here.
    for (auto* child : panel.getChildren())
    {
        if (! child->isVisible() || ! g.clipRegionIntersects (child->getBounds()))
            continue;
        auto* knob = layeredKnob (*child);
        if (knob == nullptr || ! KeptLayers::layeredLookOf (*knob)->drawsWhole (*knob))
            continue;

        // Repaints the whole path from the root, clipped to the knob, so the knob paints as
        // Layer::whole over the still pixels beneath it.
        const juce::Graphics::ScopedSaveState state (g);
        if (g.reduceClipRegion (knob->getBounds()))
        {
            g.setOrigin (-offset);
            paintStill (g, root, knob);
        }
    }
    return true;
}

void KeptBackdrop::build()
{
    // The old image goes before the new one is made.
    drop();
    if (root.getWidth() <= 0 || root.getHeight() <= 0)
        return;

    // Listening comes before the refusal check, so a later change still drops the refusal and
    // allows a retry.
    listenTo (root);
    // A control under a still component would paint over the still pixels instead of under
    // them. (A knob's pointer under another knob would too; the panels place none there.)
    refused = ! stillLiesOverNoControl (root);
    if (refused)
        return;

    // The image is cleared, at the root's size and in software, so its pixels can be read back
    // exactly.
    image = juce::Image (juce::Image::RGB, root.getWidth(), root.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        paintStill (g, root, nullptr);
    }
}

// Children go in z-order: a still child fails if any visible non-still sibling beneath it overlaps
// it, and only still children are searched deeper.
bool KeptBackdrop::stillLiesOverNoControl (juce::Component& c)
{
    const auto& children = c.getChildren();
    for (int i = 0; i < children.size(); ++i)
    {
        auto* still = children[i];
        if (! still->isVisible() || ! isStill (*still))
            continue;
        for (int j = 0; j < i; ++j)
            if (children[j]->isVisible() && ! isStill (*children[j])
                && children[j]->getBounds().intersects (still->getBounds()))
                return false;
        if (! stillLiesOverNoControl (*still))
            return false;
    }
    return true;
}

void KeptBackdrop::paintStill (juce::Graphics& g, juce::Component& c, juce::Component* wholeKnob) const
{
    {
        // Only the knob being repainted whole paints in the whole layer; everything else paints as
        // still.
        const KeptLayers::Scope layer (&c == wholeKnob ? Layer::whole : Layer::still);
        const juce::Graphics::ScopedSaveState state (g);
        c.paint (g);
    }

    for (auto* child : c.getChildren())
    {
        if (! child->isVisible() || ! isStill (*child) || ! g.clipRegionIntersects (child->getBounds()))
            continue;

        const juce::Graphics::ScopedSaveState state (g);
        if (g.reduceClipRegion (child->getBounds()))
        {
            // The origin moves by the child's position, so each level paints in its own
            // coordinates.
            g.setOrigin (child->getPosition());
            paintStill (g, *child, wholeKnob);
        }
    }
}

void KeptBackdrop::listenTo (juce::Component& c)
{
    c.addComponentListener (this);
    listened.emplace_back (&c);
    for (auto* child : c.getChildren())
        if (isStill (*child))
            listenTo (*child);
}

void KeptBackdrop::drop()
{
    image = {};
    refused = false;
    for (auto& c : listened)
        if (c != nullptr)
            c->removeComponentListener (this);
    listened.clear();
}

// Either way the image goes; with keeping on, the next paint rebuilds it.
void KeptBackdrop::setKeeps (bool shouldKeep)
{
    keeps = shouldKeep;
    drop();
}

size_t KeptBackdrop::keptBytes() const
{
    // Counts rows times the row stride, for example 300 rows of 1200 bytes give 360000, padding
    // included.
    return image.isValid()
               ? (size_t) image.getHeight()
                     * (size_t) juce::Image::BitmapData (image, juce::Image::BitmapData::readOnly).lineStride
               : 0;
}

void KeptBackdrop::componentMovedOrResized (juce::Component& c, bool, bool wasResized)
{
    // Moving the root moves nothing inside the image.
    if (&c != &root || wasResized)
        drop();
}

void KeptBackdrop::componentVisibilityChanged (juce::Component&) { drop(); }
void KeptBackdrop::componentNameChanged (juce::Component&) { drop(); }
void KeptBackdrop::componentChildrenChanged (juce::Component&) { drop(); }
void KeptBackdrop::componentBroughtToFront (juce::Component&) { drop(); }
void KeptBackdrop::componentBeingDeleted (juce::Component&) { drop(); }
