#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

/** A face and the shape it draws for the characters it lacks, found once. */
class CheckedFace
{
public:
    explicit CheckedFace (juce::Typeface::Ptr face);

    /** True when the face has a glyph of its own for the character, with ink: not the shape it
        draws for characters it lacks. */
    bool drawsCharacter (juce::juce_wchar character) const;

    const juce::Typeface::Ptr face;

private:
    int missingGlyph = -1;
    juce::Path missingOutline;
};

/** The faces installed on the system, searched for characters that the embedded faces lack
    (Hebrew, Arabic, Japanese and so on). The families are listed at the first search and opened
    one at a time, in a fixed order (broad faces first), only as far as a search needs; an opened
    face stays open. A character goes to the first face in that order that has a glyph for it,
    whatever was searched before, and the answer is kept. At most maxOpenFaces faces are opened,
    so a character that no face has costs one bounded search.

    Any thread: text is measured wherever the framework is asked, and must be measured as it is
    drawn. Searches, and the lookups of every FallbackTypeface, take turns under one lock. */
class SystemFallbackFaces : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<SystemFallbackFaces>;
    using FamilyList = std::function<juce::StringArray()>;

    static constexpr size_t maxOpenFaces = 48;

    /** installedFamilies lists the families to search; it is called once, at the first search. */
    explicit SystemFallbackFaces (FamilyList installedFamilies = &juce::Font::findAllTypefaceNames);

    /** A face with a glyph for the character, in its family's bold face when asked for and that
        has one; null when no face searched has it, or when asked during a search. */
    juce::Typeface::Ptr faceFor (juce::juce_wchar character, bool bold);

private:
    struct Family
    {
        juce::String name;
        std::optional<CheckedFace> regular, bold;
        bool boldOpened = false;
    };

    int familyFor (juce::juce_wchar character);
    const CheckedFace* boldFaceOf (Family&);

    FamilyList listFamilies;
    bool listed = false, searching = false;
    std::vector<Family> families; // in search order; the first `opened` have been opened
    size_t opened = 0;
    std::map<juce::juce_wchar, int> familyOfCharacter; // -1: none has it

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SystemFallbackFaces)
};

/** An embedded face that draws the characters it lacks with system faces, at its own size (the
    system face scaled by the ratio of their height-to-points factors) and in the caller's colour.
    A text whose characters the embedded face has is measured, laid out and drawn by the embedded
    face alone, glyph for glyph: the same pixels as the bare face.

    A system face's glyph gets the number fallbackGlyph + its character: the framework's glyph
    cache is keyed by font and glyph number, not by typeface, so a number must mean one shape in
    every wrapper of the same embedded face. A character's route is found once, on whichever
    thread first asks, and every thread then measures and draws it the same way. */
class FallbackTypeface : public juce::Typeface
{
public:
    static constexpr int fallbackGlyph = 1 << 30;

    FallbackTypeface (juce::Typeface::Ptr embeddedFace, SystemFallbackFaces::Ptr systemFaces);

    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform,
                                           float fontHeight) override;
    bool isHinted() const override;

private:
    /** How a character is drawn: by the embedded face (face null) or by a system face. */
    struct Route
    {
        juce::Typeface::Ptr face;
        int glyph = 0;
        float advance = 0.0f, scale = 1.0f;
    };

    enum Known : std::uint8_t
    {
        unknown,
        embedded,
        elsewhere
    };

    static constexpr juce::juce_wchar quickLimit = 0x800; // Latin to Arabic: a table, no map

    bool drawnWholeByEmbeddedFace (const juce::String& text);
    const Route* routeOf (juce::juce_wchar character); // null while this thread finds a route
    Route findRoute (juce::juce_wchar character);

    const juce::Typeface::Ptr face;
    const SystemFallbackFaces::Ptr systemFaces;
    const bool bold;
    std::array<std::atomic<std::uint8_t>, quickLimit> quick {};
    std::optional<CheckedFace> checkedFace;             // made at the first route, under the lookup lock
    std::unordered_map<juce::juce_wchar, Route> routes; // never erased: a route stays where it is
    bool finding = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FallbackTypeface)
};
