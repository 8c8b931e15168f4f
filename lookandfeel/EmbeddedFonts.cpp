#include "EmbeddedFonts.h"

#include "Typefaces.h"

#include <KesmarFontData.h>

#include <array>

namespace EmbeddedFonts
{
namespace
{
/** A name, its file, and whether each mapping knows the name. */
struct Face
{
    TypefaceName name;
    File file;
    bool inKitLook;
    bool inDefaultLook;
};

File file (const char* data, int size) { return { data, size }; }

/** The one table of names and files. The names differ, so a lookup's order plays no part. */
const std::array<Face, 10>& faces()
{
    using namespace KesmarFontData;
    static const std::array<Face, 10> table { {
        { Typefaces::robotoBold, file (RobotoBold_ttf, RobotoBold_ttfSize), true, true },
        { Typefaces::robotoBlack, file (RobotoBlack_ttf, RobotoBlack_ttfSize), true, false },
        { Typefaces::robotoMedium, file (RobotoMedium_ttf, RobotoMedium_ttfSize), true, true },
        { Typefaces::robotoRegular, file (RobotoRegular_ttf, RobotoRegular_ttfSize), true, true },
        { Typefaces::robotoBoldItalic, file (RobotoBoldItalic_ttf, RobotoBoldItalic_ttfSize), true, false },
        { Typefaces::robotoThin, file (RobotoThin_ttf, RobotoThin_ttfSize), false, true },
        // The only DSEG7 file carried is the Classic Bold one.
        { Typefaces::dseg7, file (DSEG7ClassicBold_ttf, DSEG7ClassicBold_ttfSize), true, false },
        { Typefaces::dseg14, file (DSEG14ClassicMiniRegular_ttf, DSEG14ClassicMiniRegular_ttfSize), true, false },
        // No free copy of the arrows font exists and no text is ever drawn in it (the default
        // look falls back for "Arrows"): Roboto Regular stands in, which has "<" and ">".
        { Typefaces::arrows, file (RobotoRegular_ttf, RobotoRegular_ttfSize), true, false },
        { Typefaces::bowlbyOne, file (BowlbyOneRegular_ttf, BowlbyOneRegular_ttfSize), true, true },
    } };
    return table;
}

File fallbackFile (Mapping mapping)
{
    using namespace KesmarFontData;
    // Caviar Dreams has no free copy: Quicksand Regular stands in.
    return mapping == Mapping::kitLook ? file (LuckiestGuy_ttf, LuckiestGuy_ttfSize)
                                       : file (QuicksandRegular_ttf, QuicksandRegular_ttfSize);
}
} // namespace

File fileFor (const juce::Font& font, Mapping mapping)
{
    const auto name = font.getTypefaceName();
    for (const auto& face : faces())
        if ((mapping == Mapping::kitLook ? face.inKitLook : face.inDefaultLook) && name == face.name.text())
            return face.file;
    return fallbackFile (mapping);
}

juce::Typeface::Ptr typefaceOf (File file)
{
    return juce::Typeface::createSystemTypefaceFor (file.data, (size_t) file.size);
}

juce::Typeface::Ptr typefaceFor (const juce::Font& font, Mapping mapping)
{
    return typefaceOf (fileFor (font, mapping));
}
} // namespace EmbeddedFonts
