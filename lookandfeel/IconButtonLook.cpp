#include "IconButtonLook.h"

void TvCLAF_RndRstButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour& colour,
                                                bool over, bool down)
{
    LookAndFeel_V3::drawButtonBackground (g, b, colour, over, down);
}

void TvCLAF_RndRstButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool over, bool down)
{
    LookAndFeel_V3::drawButtonText (g, b, over, down);
}
