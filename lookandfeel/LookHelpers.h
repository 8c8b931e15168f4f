#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Safe forms of two framework calls the looks and panels need, and drawing the looks share. */
namespace LookHelpers
{
/** A drop shadow with a radius of at least 1: the framework asserts and misdraws at 0, which
    size-derived radii reach on small components. */
juce::DropShadow dropShadow (juce::Colour colour, int radius, juce::Point<int> offset);

/** The parent's height, or the component's own when it has no parent: the framework's
    getParentHeight() then asks the display list, which crashes without a display. */
int parentHeight (const juce::Component& component);

/** A menu separator: a one-pixel line in upper with one in lower below it, at the top of the
    area. */
void drawSeparatorLines (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour upper, juce::Colour lower);
} // namespace LookHelpers
