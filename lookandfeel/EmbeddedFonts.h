#pragma once

#include <KesmarFontData.h>
#include <juce_graphics/juce_graphics.h>

#include <initializer_list>

/** Font files linked into the plug-in, known by their resource names. */
namespace KesmarFontData
{
// Caviar Dreams has no free copy: Quicksand Regular stands in under its resource name.
inline const char* const& CaviarDreams_ttf = QuicksandRegular_ttf;
inline constexpr int CaviarDreams_ttfSize = QuicksandRegular_ttfSize;

// No free copy of the arrows font exists and no text is ever drawn in it (the default look
// resolves "Arrows" to its fallback): its key selects Roboto Regular, which has "<" and ">".
inline const char* const& arrows_regular_ttf = RobotoRegular_ttf;
inline constexpr int arrows_regular_ttfSize = RobotoRegular_ttfSize;
} // namespace KesmarFontData

namespace EmbeddedFonts
{
struct File
{
    const char* data;
    int size;
};

struct Key
{
    const char* typefaceName;
    File file;
};

/** A new typeface from the file of the first key equal (exactly, case-sensitively) to the font's
    typeface name, or from the fallback file; the font's style and height play no part. A new
    typeface is made on every call: the framework's typeface cache is the only cache. */
juce::Typeface::Ptr typefaceFor (const juce::Font& font, std::initializer_list<Key> keys, File fallback);
} // namespace EmbeddedFonts
