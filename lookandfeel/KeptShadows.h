#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Blurred drop shadows kept as images: the blur costs more than most of what a look draws
    over it, and only the outline, the shadow and the painted area change it. Each image holds
    the shadow as it would be drawn over a transparent area at its own pixel position, so that
    drawing it back is the same blend, pixel for pixel, as drawing the shadow afresh; a context
    where that does not hold draws afresh. One per look; message thread only. */
class KeptShadows
{
public:
    /** Draws the shadow of the outline, as the whole of paintArea (the component's bounds in the
        context's coordinates, which the shadow is clipped to) would be painted. */
    void draw (juce::Graphics&, const juce::DropShadow&, const juce::Path& outline, juce::Rectangle<int> paintArea);

    /** Off draws every shadow afresh (on by default). */
    void setKeeps (bool shouldKeep);
    /** Frees the images; the owner of the look calls it when its components change size. */
    void drop() { kept.clear(); }
    /** The memory the images hold, in bytes. */
    size_t bytes() const;

private:
    struct Kept
    {
        juce::Path outline;
        juce::DropShadow shadow;
        juce::Rectangle<int> paintArea;
        juce::Rectangle<int> area;
        juce::Image image;
    };

    bool keeps = true;
    std::vector<Kept> kept;
};
