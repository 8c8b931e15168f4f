#include "TvCLAF_Base.h"

juce::Typeface::Ptr TvCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    return LookAndFeel_V3::getTypefaceForFont (font);
}
