#include "LookHelpers.h"

namespace LookHelpers
{
juce::DropShadow dropShadow (juce::Colour colour, int radius, juce::Point<int> offset)
{
    return juce::DropShadow (colour, juce::jmax (1, radius), offset);
}

int parentHeight (const juce::Component& component)
{
    if (const auto* parent = component.getParentComponent())
        return parent->getHeight();
    return component.getHeight();
}

void drawSeparatorLines (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour upper, juce::Colour lower)
{
    g.setColour (upper);
    g.fillRect (area.removeFromTop (1));
    g.setColour (lower);
    g.fillRect (area.removeFromTop (1));
}
} // namespace LookHelpers
