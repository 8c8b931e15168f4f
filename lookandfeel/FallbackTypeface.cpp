/*
 * Wraps an embedded face so that the characters it lacks are drawn by installed system faces.
 * CheckedFace probes a face's missing-glyph shape once, then compares each character's glyph
 * against it. SystemFallbackFaces lists families at its first search, opens them in search order
 * only as far as needed, up to maxOpenFaces, and keeps the family found for each character.
 * FallbackTypeface keeps one Route per character, mirrored below quickLimit in an atomic table,
 * and lays text out as runs of the embedded face plus lone glyphs numbered fallbackGlyph +
 * character, which the outline and edge-table calls turn back into routes. One re-entrant lock
 * serialises all searches and route lookups, and busy flags return null rather than recursing.
 */
#include "FallbackTypeface.h"

namespace
{
/** One lock for the searches and every face's lookups: a lookup can reach another face's through
    the framework's own fallback face, and on another thread that order could be the reverse. */
juce::CriticalSection& lookupLock()
{
    // A function-local static is built on first use, so the lock exists before any face's first
    // lookup, whatever order static objects are initialised in.
    static juce::CriticalSection lock;
    return lock;
}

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
    // Example: installed {"Courier", "Liberation Sans", "Arial"} gives {"Arial", "Liberation
    // Sans", "Courier"}: the broad family in list order, then the one containing "Sans", then the
    // rest; addIfNotAlreadyThere keeps each name once.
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
    // -1 means the face gave no glyph at all for the character.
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
        // Only the first glyph counts, since the string holds one character; the outline stays
        // empty when there is no glyph.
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
    // Case-insensitive substrings, so "Bold Italic", "SemiBold" and "Black" all count as bold.
    return style.containsIgnoreCase ("Bold") || style.containsIgnoreCase ("Black");
}
} // namespace

//==============================================================================
CheckedFace::CheckedFace (juce::Typeface::Ptr typeface) : face (std::move (typeface))
{
    // No font maps U+FFFF (a noncharacter): what a face gives for it is its missing-glyph shape.
    auto missing = probe (*face, 0xffff);
    missingGlyph = missing.glyph;
    missingOutline.swapWithPath (missing.outline);
}

bool CheckedFace::drawsCharacter (juce::juce_wchar character) const
{
    // GDI and DirectWrite faces tell a missing glyph by its number, FreeType ones only by shape.
    const auto glyph = probe (*face, character);
    // A glyph counts only if it has a number, has ink, and matches the missing glyph neither by
    // number nor by shape; whitespace has no ink and so fails here, which is why findRoute settles
    // it first.
    return glyph.glyph >= 0 && ! glyph.outline.isEmpty() && glyph.glyph != missingGlyph
           && glyph.outline != missingOutline;
}

//==============================================================================
SystemFallbackFaces::SystemFallbackFaces (FamilyList installedFamilies) : listFamilies (std::move (installedFamilies))
{
}

juce::Typeface::Ptr SystemFallbackFaces::faceFor (juce::juce_wchar character, bool bold)
{
    // A face that lacks a glyph may ask the default look's faces for it, which come back here.
    const juce::ScopedLock lock (lookupLock());
    // CriticalSection is re-entrant, so a nested call on the same thread gets here instead of
    // blocking, and returns null rather than starting a second search; other threads wait on the
    // lock.
    if (searching)
        return nullptr;
    const juce::ScopedValueSetter<bool> busy (searching, true);

    const auto index = familyFor (character);
    if (index < 0)
        return nullptr;
    auto& family = families[(size_t) index];
    // Without a bold face, or when the bold face lacks the character, the regular face that passed
    // the search is used.
    if (bold)
        if (const auto* boldFace = boldFaceOf (family); boldFace != nullptr && boldFace->drawsCharacter (character))
            return boldFace->face;
    return family.regular->face;
}

int SystemFallbackFaces::familyFor (juce::juce_wchar character)
{
    // Misses are kept as -1 too, so a character that no face has is searched only once.
    if (const auto known = familyOfCharacter.find (character); known != familyOfCharacter.end())
        return known->second;

    if (! listed)
    {
        listed = true;
        for (const auto& name : searchOrder (listFamilies()))
            families.push_back ({ name, std::nullopt, std::nullopt, false });
    }

    int found = -1;
    // Opened families are checked again on every search, so a character always goes to the
    // earliest family in order that draws it. Example: DejaVu Sans opened for Hebrew; a later CJK
    // search checks it first, then opens the next family when i reaches opened.
    for (size_t i = 0; i < families.size() && found < 0; ++i)
    {
        if (i == opened)
        {
            if (opened == maxOpenFaces)
                break;
            if (auto face = openFace (families[i].name, "Regular"))
                families[i].regular.emplace (std::move (face));
            // A family that failed to open still counts toward maxOpenFaces and is never tried
            // again.
            ++opened;
        }
        if (families[i].regular.has_value() && families[i].regular->drawsCharacter (character))
            found = (int) i;
    }
    familyOfCharacter[character] = found;
    return found;
}

const CheckedFace* SystemFallbackFaces::boldFaceOf (Family& family)
{
    if (! family.boldOpened)
    {
        // Set before looking, so a family with no style named "Bold" (case-insensitive; "Bold
        // Italic" does not match), or whose bold face fails to open, is looked up only once.
        family.boldOpened = true;
        for (const auto& style : juce::Font::findAllTypefaceStyles (family.name))
            if (style.equalsIgnoreCase ("Bold"))
            {
                if (auto face = openFace (family.name, style))
                    family.bold.emplace (std::move (face));
                break;
            }
    }
    return family.bold.has_value() ? &*family.bold : nullptr;
}

//==============================================================================
FallbackTypeface::FallbackTypeface (juce::Typeface::Ptr embeddedFace, SystemFallbackFaces::Ptr fallbackFaces)
    : Typeface (embeddedFace->getName(), embeddedFace->getStyle()),
      face (std::move (embeddedFace)),
      systemFaces (std::move (fallbackFaces)),
      bold (isBoldStyle (face->getStyle()))
{
}

// All metrics come from the embedded face, so line height stays the same when fallback glyphs
// appear.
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
        // A character marked embedded skips the lock; unknown and elsewhere entries, and
        // characters at or above quickLimit, go through routeOf.
        if (c < quickLimit && quick[(size_t) c].load (std::memory_order_relaxed) == embedded)
            continue;
        const auto* route = routeOf (c);
        // A null route, met while this thread is finding one, counts as the embedded face's.
        if (route != nullptr && route->face != nullptr)
            return false;
    }
    return true;
}

const FallbackTypeface::Route* FallbackTypeface::routeOf (juce::juce_wchar character)
{
    const juce::ScopedLock lock (lookupLock());
    auto found = routes.find (character);
    if (found == routes.end())
    {
        // Finding a route asks the embedded face, which may ask the framework's fallback face.
        if (finding)
            return nullptr;
        const juce::ScopedValueSetter<bool> busy (finding, true);
        // std::unordered_map keeps element addresses across rehashing and routes are never erased,
        // so the returned pointer stays valid after the lock is released.
        found = routes.emplace (character, findRoute (character)).first;
        // The quick entry is stored only after the route exists, so a reader that sees it never
        // needs the map.
        if (character < quickLimit)
            quick[(size_t) character].store (found->second.face == nullptr ? embedded : elsewhere,
                                             std::memory_order_relaxed);
    }
    return &found->second;
}

FallbackTypeface::Route FallbackTypeface::findRoute (juce::juce_wchar character)
{
    // Control characters, whitespace and U+00A0 have no ink, so drawsCharacter would reject them;
    // they stay with the embedded face.
    if (character < 0x20 || juce::CharacterFunctions::isWhitespace (character) || character == 0xa0)
        return {};
    // The U+FFFF probe is made only when a character first needs checking.
    if (! checkedFace.has_value())
        checkedFace.emplace (face);
    if (checkedFace->drawsCharacter (character))
        return {};

    auto other = systemFaces != nullptr ? systemFaces->faceFor (character, bold) : nullptr;
    if (other == nullptr)
        return {}; // the embedded face's missing-glyph shape, as without fallback

    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    other->getGlyphPositions (juce::String::charToString (character), glyphs, offsets);
    // offsets[1] is the end of the single glyph, that is its advance, so fewer than two offsets
    // leave no width.
    if (glyphs.isEmpty() || offsets.size() < 2)
        return {};
    // Example: embedded factor 0.8 over system 1.0 gives 0.8; 0.8 over 0.3 would be 2.67, clamped
    // to 2.0.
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
    // A run's offsets are shifted by x, its leading 0 skipped because that position is already the
    // previous end; x then moves on by the run's width.
    const auto addRun = [&] (juce::CharPointer_UTF8 start, juce::CharPointer_UTF8 end)
    {
        // Empty when two fallback characters are adjacent or the text begins with one.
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
        // Kept so that the run ends just before the fallback character.
        const auto here = t;
        const auto c = t.getAndAdvance();
        const auto* route = routeOf (c);
        if (route == nullptr || route->face == nullptr)
            continue;
        addRun (runStart, here);
        // Example: U+05D0 becomes fallbackGlyph + 0x5D0; for "aאb", the run "a" goes in, then this
        // glyph at x + advance, then the run "b".
        glyphs.add (fallbackGlyph + (int) c);
        x += route->advance;
        xOffsets.add (x);
        runStart = t;
    }
    // The last run reaches the end of the text.
    addRun (runStart, text.getCharPointer().findTerminatingNull());
}

float FallbackTypeface::getStringWidth (const juce::String& text)
{
    if (drawnWholeByEmbeddedFace (text))
        return face->getStringWidth (text);
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    getGlyphPositions (text, glyphs, offsets);
    // The last offset is the end of the last glyph, the whole width.
    return offsets.getLast();
}

bool FallbackTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    // Numbers below fallbackGlyph are the embedded face's own.
    if (glyphNumber < fallbackGlyph)
        return face->getOutlineForGlyph (glyphNumber, path);

    // Routes are kept forever, so the route found during layout is found again here.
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
