#pragma once

#include <juce_graphics/juce_graphics.h>

/** A typeface name that the looks' mappings know. Only the names in Typefaces exist, so a
    misspelt name does not compile: as text it would silently get a fallback face. */
class TypefaceName
{
public:
    constexpr const char* text() const noexcept { return name; }
    operator juce::String() const { return name; }

private:
    friend struct Typefaces;
    explicit constexpr TypefaceName (const char* typefaceName) noexcept : name (typefaceName) {}

    const char* name;
};

/** The typeface names the looks and panels ask for. The names say "Robot" where the faces are
    Roboto; which file each selects under which look is EmbeddedFonts' one table. */
struct Typefaces
{
    static constexpr TypefaceName robotoBold { "Robot Bold" };
    static constexpr TypefaceName robotoBlack { "Robot Black" };
    static constexpr TypefaceName robotoMedium { "Robot Medium" };
    static constexpr TypefaceName robotoRegular { "Robot Regular" };
    static constexpr TypefaceName robotoBoldItalic { "Robot Bold Italic" };
    static constexpr TypefaceName robotoThin { "Robot Thin" };
    static constexpr TypefaceName dseg7 { "DSEG7ClassicMini Regular" };
    static constexpr TypefaceName dseg14 { "DSEG14ClassicMini Regular" };
    static constexpr TypefaceName arrows { "Arrows" };
    static constexpr TypefaceName bowlbyOne { "BowlbyOne" };
};
