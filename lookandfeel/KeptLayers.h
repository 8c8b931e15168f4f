#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The part of a control that an editor may keep as an image. An editor that keeps an opaque
    image of everything that does not move ("still") draws the image and then only what moves
    with a value ("moving") over it; a control drawn on its own, or into a context where a kept
    image would not blend the same, is drawn whole. The layer in force is one value for the
    message thread, set by the code that draws the kept image or paints over it. */
namespace KeptLayers
{
enum class Layer
{
    whole,
    still,
    moving
};

/** The layer the looks draw now; whole unless someone set another. Message thread only. */
Layer current() noexcept;
/** Sets the layer and returns the one it replaces. Message thread only. */
Layer set (Layer) noexcept;

/** Sets a layer for the scope and restores the previous one. */
class Scope
{
public:
    explicit Scope (Layer layer) : previous (set (layer)) {}
    ~Scope() { set (previous); }

private:
    const Layer previous;

    JUCE_DECLARE_NON_COPYABLE (Scope)
};

/** True when an image made by the software renderer and drawn at a whole-pixel position gives
    the pixels that drawing its content in place gives: the context is the software renderer
    and one unit is one pixel. Anything else draws afresh. */
bool keepsExactPixels (juce::Graphics&);

/** A look that draws knobs in the still and moving layers. */
class LayeredKnobLook
{
public:
    virtual ~LayeredKnobLook() = default;

    /** True when the knob cannot be drawn as its moving layer over its kept still layer and is
        drawn whole over what lies under it (the hover fill lies under every layer). The code
        that keeps the image and the look both ask this. */
    virtual bool drawsWhole (juce::Slider&) const = 0;
};

/** The layered look of a slider, or null. */
inline LayeredKnobLook* layeredLookOf (juce::Slider& slider)
{
    return dynamic_cast<LayeredKnobLook*> (&slider.getLookAndFeel());
}
} // namespace KeptLayers
