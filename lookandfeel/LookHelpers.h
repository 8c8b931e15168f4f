#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Safe forms of two framework calls the looks and panels need, drawing the looks share, and text
    made fit to show. */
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

/** The text with every control character (line breaks and tabs among them) as a space, for a
    field or menu item that shows one line. */
juce::String singleLine (const juce::String& text);

/** The text with every word wider than maxWidth in the font broken into lines that fit, after
    a folder separator where one is at hand: the framework breaks lines only at spaces, and cuts
    a longer word. */
juce::String wrapLongWords (const juce::String& text, const juce::Font& font, float maxWidth);

/** The text with each line longer than maxLength characters that holds a folder separator cut
    to maxLength in its middle, an ellipsis in place of what was cut: the line's start and its
    last part (a path's file name) stay, the file name whole while it takes at most two thirds. */
juce::String shortenPathsInMiddle (const juce::String& text, int maxLength);
} // namespace LookHelpers
