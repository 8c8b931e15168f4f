/*
 * Answers font requests on this look with the embedded typefaces, chosen through the kit look's
 * mapping.
 */
#include "TvCLAF_Base.h"

#include "EmbeddedFonts.h"

juce::Typeface::Ptr TvCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    // Resolution is delegated to EmbeddedFonts, so mapping changes belong in its table.
    return EmbeddedFonts::typefaceFor (font, EmbeddedFonts::Mapping::kitLook);
}
