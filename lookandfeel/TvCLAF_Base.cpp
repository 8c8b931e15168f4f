#include "TvCLAF_Base.h"

#include "EmbeddedFonts.h"

juce::Typeface::Ptr TvCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    using namespace KesmarFontData;
    return EmbeddedFonts::typefaceFor (
        font,
        {
            { "Robot Bold", { RobotoBold_ttf, RobotoBold_ttfSize } },
            { "Robot Black", { RobotoBlack_ttf, RobotoBlack_ttfSize } },
            { "Robot Medium", { RobotoMedium_ttf, RobotoMedium_ttfSize } },
            { "Robot Regular", { RobotoRegular_ttf, RobotoRegular_ttfSize } },
            { "Robot Bold Italic", { RobotoBoldItalic_ttf, RobotoBoldItalic_ttfSize } },
            // The only DSEG7 file carried is the Classic Bold one.
            { "DSEG7ClassicMini Regular", { DSEG7ClassicBold_ttf, DSEG7ClassicBold_ttfSize } },
            { "DSEG14ClassicMini Regular", { DSEG14ClassicMiniRegular_ttf, DSEG14ClassicMiniRegular_ttfSize } },
            { "Arrows", { arrows_regular_ttf, arrows_regular_ttfSize } },
            { "BowlbyOne", { BowlbyOneRegular_ttf, BowlbyOneRegular_ttfSize } },
        },
        { LuckiestGuy_ttf, LuckiestGuy_ttfSize });
}
