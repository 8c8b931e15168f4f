#pragma once

// Whether text in scripts that the embedded faces lack shows as letters or as empty boxes.
#include "GuiHarness.h"

#include <EmbeddedFonts.h>

namespace MissingGlyphs
{
/** The shape the embedded face of the font (under the editor's default look) draws for a
    character it lacks: the empty box. */
inline juce::Path boxOf (const juce::Font& font)
{
    const auto face = EmbeddedFonts::typefaceFor (font, EmbeddedFonts::Mapping::defaultLook);
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face->getGlyphPositions (juce::String::charToString (0xffff), glyphs, offsets);
    juce::Path box;
    face->getOutlineForGlyph (glyphs.getFirst(), box);
    return box;
}

/** Every character of the text but blanks shows as a glyph of its own in the recording, none as
    the missing-glyph box. */
inline void expectEveryCharacterDrawn (const GuiHarness::Recording& recording, const juce::String& text)
{
    int glyphs = 0, boxes = 0, inked = 0;
    for (const auto& run : recording.texts)
    {
        const auto box = boxOf (run.font);
        ASSERT_FALSE (box.isEmpty());
        glyphs += run.glyphs;
        for (const auto& shape : run.shapes)
            boxes += shape == box ? 1 : 0;
    }
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
        inked += t.getAndAdvance() == ' ' ? 0 : 1;
    EXPECT_EQ (glyphs, inked) << text;
    EXPECT_EQ (boxes, 0) << text;
}
} // namespace MissingGlyphs
