/*
 * Draws a drop shadow from a kept image when the context reproduces pixels exactly, and afresh
 * otherwise. An entry is matched on paint area, shadow radius, offset, colour and outline. A miss
 * is rendered once into a software image at the shadow's own pixel position and appended. setKeeps
 * and drop clear the list.
 */
#include "KeptShadows.h"

#include "KeptLayers.h"

#include <algorithm>

using namespace juce;

void KeptShadows::draw (Graphics& g, const DropShadow& shadow, const Path& outline, Rectangle<int> paintArea)
{
    if (! keeps || paintArea.isEmpty() || ! KeptLayers::keepsExactPixels (g))
    {
        shadow.drawForPath (g, outline);
        return;
    }

    auto found = std::find_if (kept.begin(), kept.end(),
                               [&] (const Kept& k)
                               {
                                   return k.paintArea == paintArea && k.shadow.radius == shadow.radius
                                          && k.shadow.offset == shadow.offset && k.shadow.colour == shadow.colour
                                          && k.outline == outline;
                               });
    if (found == kept.end())
    {
        // The area the framework blurs when the whole of paintArea is painted.
        const auto area = (outline.getBounds().getSmallestIntegerContainer() + shadow.offset)
                              .expanded (shadow.radius + 1)
                              .getIntersection (paintArea.expanded (shadow.radius + 1));
        // The image is cleared to transparent, so the kept blur matches drawing over a transparent
        // area. jmax keeps it at least 1 by 1 when the intersection is empty.
        Image image (Image::ARGB, jmax (1, area.getWidth()), jmax (1, area.getHeight()), true, SoftwareImageType());
        {
            Graphics layer (image);
            layer.setOrigin (-area.getPosition());
            shadow.drawForPath (layer, outline);
        }
        // Entries are only removed by drop, which setKeeps also calls.
        found = kept.insert (kept.end(), { outline, shadow, paintArea, area, std::move (image) });
    }

    // The image is drawn at full opacity, whatever opacity the context held before.
    g.setOpacity (1.0f);
    g.drawImageAt (found->image, found->area.getX(), found->area.getY());
}

void KeptShadows::setKeeps (bool shouldKeep)
{
    keeps = shouldKeep;
    drop();
}

size_t KeptShadows::bytes() const
{
    size_t total = 0;
    for (const auto& k : kept)
        total += (size_t) k.image.getWidth() * (size_t) k.image.getHeight() * 4;
    return total;
}
