#pragma once

#include "TvCLAF_Base.h"

/** Icon buttons (random, reset, undo, redo, lock): a filled outline chosen by the button text. */
class TvCLAF_RndRstButton : public TvCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
