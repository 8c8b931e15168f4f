#include "FallbackTypeface.h"

#include <juce_events/juce_events.h>

namespace
{
bool onMessageThread() { return juce::MessageManager::existsAndIsCurrentThread(); }

/** Families that cover many scripts on Linux and Windows, searched before the others. */
const char* const broadFamilies[] {
    "DejaVu Sans",
    "Noto Sans",
    "Noto Sans Hebrew",
    "Noto Sans Arabic",
    "Noto Sans CJK JP",
    "Noto Sans JP",
    "VL PGothic",
    "VL Gothic",
    "IPAPGothic",
    "IPAGothic",
    "Droid Sans Fallback",
    "WenQuanYi Zen Hei",
    "Segoe UI",
    "Arial",
    "Tahoma",
    "Yu Gothic UI",
    "Meiryo UI",
    "MS Gothic",
    "Microsoft YaHei",
    "Malgun Gothic",
    "Segoe UI Symbol",
    "Arial Unicode MS",
};

/** The broad families first, then the other sans-serif ones, then the rest, each in the order listed. */
juce::StringArray searchOrder (const juce::StringArray& installed)
{
    juce::StringArray ordered;
    for (const auto* family : broadFamilies)
        if (installed.contains (family))
            ordered.add (family);
    for (const auto& family : installed)
        if (family.containsIgnoreCase ("Sans"))
            ordered.addIfNotAlreadyThere (family);
    for (const auto& family : installed)
        ordered.addIfNotAlreadyThere (family);
    return ordered;
}

struct Probe
{
    int glyph = -1;
    juce::Path outline;
};

Probe probe (juce::Typeface& face, juce::juce_wchar character)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face.getGlyphPositions (juce::String::charToString (character), glyphs, offsets);
    Probe result;
    if (! glyphs.isEmpty())
    {
        result.glyph = glyphs.getFirst();
        face.getOutlineForGlyph (result.glyph, result.outline);
    }
    return result;
}

/** A face of an installed family, or null. A FreeType face that could not be opened has no name,
    and it would hand every character on to the framework's fallback face as if it were its own. */
juce::Typeface::Ptr openFace (const juce::String& family, const juce::String& style)
{
    auto face = juce::Typeface::createSystemTypefaceFor (juce::Font (family, style, 10.0f));
    return face != nullptr && face->getName().isNotEmpty() ? face : nullptr;
}

bool isBoldStyle (const juce::String& style)
{
    return style.containsIgnoreCase ("Bold") || style.containsIgnoreCase ("Black");
}
} // namespace

//==============================================================================
SystemFallbackFaces::SystemFallbackFaces (FamilyList installedFamilies) : listFamilies (std::move (installedFamilies))
{
}

bool SystemFallbackFaces::drawsCharacter (juce::Typeface& face, juce::juce_wchar character)
{
    // No font maps U+FFFF (a noncharacter): what a face gives for it is its missing-glyph shape.
    // GDI and DirectWrite faces tell a missing glyph by its number, FreeType ones only by shape.
    const auto glyph = probe (face, character);
    if (glyph.glyph < 0 || glyph.outline.isEmpty())
        return false;
    const auto missing = probe (face, 0xffff);
    return glyph.glyph != missing.glyph && glyph.outline != missing.outline;
}

juce::Typeface::Ptr SystemFallbackFaces::faceFor (juce::juce_wchar character, bool bold)
{
    // A face that lacks a glyph may ask the default look's faces for it, which come back here.
    if (searching || ! onMessageThread())
        return nullptr;
    const juce::ScopedValueSetter<bool> busy (searching, true);

    const auto index = familyFor (character);
    if (index < 0)
        return nullptr;
    auto& family = families[(size_t) index];
    if (bold)
        if (auto boldFace = boldFaceOf (family); boldFace != nullptr && drawsCharacter (*boldFace, character))
            return boldFace;
    return family.regular;
}

int SystemFallbackFaces::familyFor (juce::juce_wchar character)
{
    if (const auto known = familyOfCharacter.find (character); known != familyOfCharacter.end())
        return known->second;

    if (! listed)
    {
        listed = true;
        for (const auto& name : searchOrder (listFamilies()))
            families.push_back ({ name, nullptr, nullptr, false });
    }

    int found = -1;
    for (size_t i = 0; i < families.size() && found < 0; ++i)
    {
        if (i == opened)
        {
            if (opened == maxOpenFaces)
                break;
            families[i].regular = openFace (families[i].name, "Regular");
            ++opened;
        }
        if (families[i].regular != nullptr && drawsCharacter (*families[i].regular, character))
            found = (int) i;
    }
    familyOfCharacter[character] = found;
    return found;
}

juce::Typeface::Ptr SystemFallbackFaces::boldFaceOf (Family& family)
{
    if (! family.boldOpened)
    {
        family.boldOpened = true;
        for (const auto& style : juce::Font::findAllTypefaceStyles (family.name))
            if (style.equalsIgnoreCase ("Bold"))
            {
                family.bold = openFace (family.name, style);
                break;
            }
    }
    return family.bold;
}

//==============================================================================
FallbackTypeface::FallbackTypeface (juce::Typeface::Ptr embeddedFace, SystemFallbackFaces::Ptr fallbackFaces)
    : Typeface (embeddedFace->getName(), embeddedFace->getStyle()),
      face (std::move (embeddedFace)),
      systemFaces (std::move (fallbackFaces)),
      bold (isBoldStyle (face->getStyle()))
{
}

float FallbackTypeface::getAscent() const { return face->getAscent(); }
float FallbackTypeface::getDescent() const { return face->getDescent(); }
float FallbackTypeface::getHeightToPointsFactor() const { return face->getHeightToPointsFactor(); }
bool FallbackTypeface::isHinted() const { return face->isHinted(); }

bool FallbackTypeface::drawnWholeByEmbeddedFace (const juce::String& text)
{
    // The common case reads one table entry per character and takes no lock.
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
    {
        const auto c = t.getAndAdvance();
        if (c < quickLimit && quick[(size_t) c].load (std::memory_order_relaxed) == embedded)
            continue;
        const auto* route = routeOf (c);
        if (route == nullptr)
            return true; // off the message thread
        if (route->face != nullptr)
            return false;
    }
    return true;
}

const FallbackTypeface::Route* FallbackTypeface::routeOf (juce::juce_wchar character)
{
    if (! onMessageThread())
        return nullptr;
    auto found = routes.find (character);
    if (found == routes.end())
    {
        found = routes.emplace (character, findRoute (character)).first;
        if (character < quickLimit)
            quick[(size_t) character].store (found->second.face == nullptr ? embedded : elsewhere,
                                             std::memory_order_relaxed);
    }
    return &found->second;
}

FallbackTypeface::Route FallbackTypeface::findRoute (juce::juce_wchar character)
{
    if (character < 0x20 || juce::CharacterFunctions::isWhitespace (character) || character == 0xa0
        || SystemFallbackFaces::drawsCharacter (*face, character))
        return {};

    auto other = systemFaces != nullptr ? systemFaces->faceFor (character, bold) : nullptr;
    if (other == nullptr)
        return {}; // the embedded face's missing-glyph shape, as without fallback

    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    other->getGlyphPositions (juce::String::charToString (character), glyphs, offsets);
    if (glyphs.isEmpty() || offsets.size() < 2)
        return {};
    const auto scale = juce::jlimit (0.5f, 2.0f, face->getHeightToPointsFactor() / other->getHeightToPointsFactor());
    return { other, glyphs.getFirst(), offsets[1] * scale, scale };
}

void FallbackTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs,
                                          juce::Array<float>& xOffsets)
{
    if (drawnWholeByEmbeddedFace (text))
    {
        face->getGlyphPositions (text, glyphs, xOffsets);
        return;
    }

    // Runs of the embedded face keep its kerning; a system face's glyph stands alone.
    xOffsets.add (0.0f);
    auto x = 0.0f;
    const auto addRun = [&] (juce::CharPointer_UTF8 start, juce::CharPointer_UTF8 end)
    {
        if (start == end)
            return;
        juce::Array<int> runGlyphs;
        juce::Array<float> runOffsets;
        face->getGlyphPositions (juce::String (start, end), runGlyphs, runOffsets);
        glyphs.addArray (runGlyphs);
        for (int i = 1; i < runOffsets.size(); ++i)
            xOffsets.add (x + runOffsets.getUnchecked (i));
        x += runOffsets.getLast();
    };

    auto runStart = text.getCharPointer();
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
    {
        const auto here = t;
        const auto c = t.getAndAdvance();
        const auto* route = routeOf (c);
        if (route == nullptr || route->face == nullptr)
            continue;
        addRun (runStart, here);
        glyphs.add (fallbackGlyph + (int) c);
        x += route->advance;
        xOffsets.add (x);
        runStart = t;
    }
    addRun (runStart, text.getCharPointer().findTerminatingNull());
}

float FallbackTypeface::getStringWidth (const juce::String& text)
{
    if (drawnWholeByEmbeddedFace (text))
        return face->getStringWidth (text);
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    getGlyphPositions (text, glyphs, offsets);
    return offsets.getLast();
}

bool FallbackTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    if (glyphNumber < fallbackGlyph)
        return face->getOutlineForGlyph (glyphNumber, path);

    const auto* route = routeOf ((juce::juce_wchar) (glyphNumber - fallbackGlyph));
    if (route == nullptr || route->face == nullptr)
        return false;
    juce::Path outline;
    if (! route->face->getOutlineForGlyph (route->glyph, outline))
        return false;
    outline.applyTransform (juce::AffineTransform::scale (route->scale));
    path.swapWithPath (outline);
    return true;
}

juce::EdgeTable* FallbackTypeface::getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform,
                                                         float fontHeight)
{
    if (glyphNumber < fallbackGlyph)
        return face->getEdgeTableForGlyph (glyphNumber, transform, fontHeight);

    const auto* route = routeOf ((juce::juce_wchar) (glyphNumber - fallbackGlyph));
    if (route == nullptr || route->face == nullptr)
        return nullptr;
    return route->face->getEdgeTableForGlyph (
        route->glyph, juce::AffineTransform::scale (route->scale).followedBy (transform), fontHeight * route->scale);
}
