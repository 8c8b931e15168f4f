/*
 * Paints components or drawing functions into off-screen ARGB images, compares images pixel by
 * pixel, and can write any image as a PNG when KESMAR_GUI_PNG_DIR is set. record() paints through
 * RecordingContext, a software renderer that reads its own current font, fill, transform and layer
 * state as each glyph is drawn, and collects visible glyphs into TextRuns in the image's
 * coordinates. Every painter destroys its Graphics before the PNG is written, so the file holds
 * the finished drawing. ScopedDefaultLook sets the default look for a scope and clears the
 * typeface cache on entry and exit.
 */
#include "GuiHarness.h"

#include <algorithm>

namespace GuiHarness
{
void writePngIfAsked (const juce::Image& image, const juce::String& pngName)
{
    // An empty or unset variable, or an empty name, writes nothing.
    const auto folder = juce::SystemStats::getEnvironmentVariable ("KESMAR_GUI_PNG_DIR", {});
    if (folder.isEmpty() || pngName.isEmpty())
        return;

    // A relative folder is resolved against the working directory and created if needed.
    const juce::File dir (juce::File::getCurrentWorkingDirectory().getChildFile (folder));
    dir.createDirectory();
    const auto file = dir.getChildFile (pngName + ".png");
    // JUCE's FileOutputStream appends to an existing file, so the old PNG is removed first to
    // avoid an image followed by stale bytes.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    ASSERT_TRUE (out.openedOk() && png.writeImageToStream (image, out)) << file.getFullPathName();
}

juce::Image snapshot (juce::Component& component, const juce::String& pngName)
{
    // The snapshot covers the local bounds at scale 1, and is converted so callers always get ARGB
    // pixels.
    auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f)
                     .convertedToFormat (juce::Image::ARGB);
    writePngIfAsked (image, pngName);
    return image;
}

Difference compare (const juce::Image& a, const juce::Image& b)
{
    Difference d;
    // Images of different sizes return largest 255 and pixels -1 without reading any pixel.
    if (a.getBounds() != b.getBounds())
        return { 255, -1 };
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto ca = pa.getPixelColour (x, y), cb = pb.getPixelColour (x, y);
            // A pixel's difference is its largest absolute channel gap, alpha included, so 0 means
            // identical and 255 means a channel went from 0 to full.
            const auto largest =
                juce::jmax (std::abs (ca.getRed() - cb.getRed()), std::abs (ca.getGreen() - cb.getGreen()),
                            std::abs (ca.getBlue() - cb.getBlue()), std::abs (ca.getAlpha() - cb.getAlpha()));
            d.largest = juce::jmax (d.largest, largest);
            d.pixels += largest > 0 ? 1 : 0;
        }
    return d;
}

juce::Image draw (int width, int height, const std::function<void (juce::Graphics&)>& paint,
                  const juce::String& pngName)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (image);
        paint (g);
    }
    writePngIfAsked (image, pngName);
    return image;
}

ScopedDefaultLook::ScopedDefaultLook (juce::LookAndFeel& look)
{
    juce::Desktop::getInstance().setDefaultLookAndFeel (&look);
    // Cached faces were resolved through the previous default look, so they are dropped on both
    // ends.
    juce::Typeface::clearTypefaceCache();
}

ScopedDefaultLook::~ScopedDefaultLook()
{
    juce::Desktop::getInstance().setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
}

namespace
{
/** The software renderer, noting each glyph that shows with the font, fill and place it is
    drawn with, all read from the renderer's own current state. */
class RecordingContext : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    RecordingContext (const juce::Image& image, std::vector<TextRun>& runsToFill)
        : LowLevelGraphicsSoftwareRenderer (image), runs (runsToFill)
    {
    }

    void drawGlyph (int glyphNumber, const juce::AffineTransform& transform) override
    {
        // A glyph in an invisible fill leaves no trace: an alert box, for one, draws its whole
        // message again in transparent black, for screen readers, in a far larger font.
        const bool shows = ! stack->fillType.isInvisible()
                           && std::all_of (layers.begin(), layers.end(), [] (auto& l) { return l.opacity > 0.0f; });
        if (shows)
            note (glyphNumber, transform);
        LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, transform);
    }

    void beginTransparencyLayer (float opacity) override
    {
        // A layer is an image of the clip's size, drawn in at the clip's place when it ends.
        layers.push_back (
            { stack->clip != nullptr ? stack->clip->getClipBounds().getPosition() : juce::Point<int>(), opacity });
        LowLevelGraphicsSoftwareRenderer::beginTransparencyLayer (opacity);
    }

    void endTransparencyLayer() override
    {
        // The base renderer composites and pops the layer's state first; only then is the layer's
        // origin dropped.
        LowLevelGraphicsSoftwareRenderer::endTransparencyLayer();
        layers.pop_back();
    }

private:
    void note (int glyphNumber, const juce::AffineTransform& transform)
    {
        // A blank glyph such as a space has an empty outline, so it is neither counted nor allowed
        // to widen a run.
        const auto& font = stack->font;
        juce::Path outline;
        font.getTypefacePtr()->getOutlineForGlyph (glyphNumber, outline);
        if (outline.isEmpty())
            return;
        // This copy keeps the outline at height 1, before it is placed in the image.
        const auto shape = outline;

        // Where the glyph lands in the image: a child component draws in its own coordinates.
        outline.applyTransform (
            juce::AffineTransform::scale (font.getHeight() * font.getHorizontalScale(), font.getHeight())
                .followedBy (transform)
                .followedBy (stack->transform.getTransform())
                .translated (layersOrigin()));
        const auto colour = stack->fillType.colour; // a colour fill keeps its opacity in its alpha

        // Consecutive glyphs with the same font and colour extend one run; any change starts a new
        // run. The face's family and style are read once, when the run begins.
        if (runs.empty() || runs.back().font != font || runs.back().colour != colour)
        {
            const auto face = font.getTypefacePtr();
            runs.push_back ({ font, face->getName(), face->getStyle(), colour, {}, 0, {} });
        }
        auto& run = runs.back();
        // The first glyph sets the bounds, and later ones widen them by union.
        run.bounds = run.glyphs == 0 ? outline.getBounds() : run.bounds.getUnion (outline.getBounds());
        ++run.glyphs;
        run.shapes.push_back (shape);
    }

    juce::Point<int> layersOrigin() const
    {
        // Nested layers add up: a layer at (10, 0) inside one at (60, 30) puts its contents at
        // (70, 30).
        juce::Point<int> origin;
        for (const auto& layer : layers)
            origin += layer.origin;
        return origin;
    }

    struct Layer
    {
        // Relative to the image or the enclosing layer, not absolute; layersOrigin adds these up.
        juce::Point<int> origin; // in the image, or in the layer it is drawn into
        float opacity;
    };

    std::vector<TextRun>& runs;
    std::vector<Layer> layers;
};
} // namespace

Recording record (int width, int height, const std::function<void (juce::Graphics&)>& paint,
                  const juce::String& pngName)
{
    Recording result { juce::Image (juce::Image::ARGB, width, height, true), {} };
    {
        // The context fills result.texts while painting, and its scope ends before the PNG is
        // written.
        RecordingContext context (result.image, result.texts);
        juce::Graphics g (context);
        paint (g);
    }
    writePngIfAsked (result.image, pngName);
    return result;
}

Recording record (juce::Component& component, const juce::String& pngName)
{
    return record (
        component.getWidth(), component.getHeight(),
        [&] (juce::Graphics& g) { component.paintEntireComponent (g, true); }, pngName);
}

bool anyPixelDrawn (const juce::Image& image, juce::Rectangle<int> area)
{
    // The area is clipped to the image first, so an area outside it, or an empty one, returns
    // false.
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return true;
    return false;
}

bool anyPixelDrawn (const juce::Image& image) { return anyPixelDrawn (image, image.getBounds()); }
} // namespace GuiHarness
