#pragma once

#include <juce_graphics/juce_graphics.h>

/** The font files linked into the plug-in and the two typeface mappings over them. */
namespace EmbeddedFonts
{
enum class Mapping
{
    kitLook,    // the widget kit's base look: falls back to Luckiest Guy
    defaultLook // the editor's default look, which decides the faces shown: falls back to Caviar Dreams
};

/** A font file linked into the plug-in. */
struct File
{
    const char* data;
    int size;
};

/** The file that the mapping gives the font's typeface name (compared exactly,
    case-sensitively), or the mapping's fallback file; the font's style and height play no
    part. */
File fileFor (const juce::Font& font, Mapping mapping);

/** A new typeface from the file. */
juce::Typeface::Ptr typefaceOf (File file);

/** A new typeface from the file that the mapping gives the font, made on every call: the
    framework's typeface cache is the only cache. */
juce::Typeface::Ptr typefaceFor (const juce::Font& font, Mapping mapping);
} // namespace EmbeddedFonts
