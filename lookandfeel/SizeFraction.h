#pragma once

#include <juce_core/juce_core.h>

/** A size times a fraction, in single precision, by the two rounding rules of the layout and the
    looks. Float multiplication commutes exactly, so f * size and size * f give the same pixel. */
namespace SizeFraction
{
/** Rounded to the nearest integer, halves to even, as juce::roundToInt does. */
inline int nearestEven (float size, float fraction) { return juce::roundToInt (size * fraction); }
inline int nearestEven (int size, float fraction) { return nearestEven ((float) size, fraction); }

/** Truncated toward zero. */
inline int truncated (float size, float fraction) { return (int) (size * fraction); }
inline int truncated (int size, float fraction) { return truncated ((float) size, fraction); }
} // namespace SizeFraction
