#pragma once

#include <KeptLayers.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** An opaque image of everything in a panel tree that does not change with a value: the paint
    of the root and of each panel below it (frames, captions) and the still layer of every knob
    with a layered look. Buttons, labels, combo boxes and other controls are not in it and paint
    as usual.

    The image is drawn by a walk of the tree in the framework's own order (visible components,
    each clipped to its bounds with its origin at its position) into an image whose origin is the
    root's, so that each shape and glyph lands on the pixel, with the same fraction of a pixel,
    as in a window: the same blends over the same opaque pixels give the same bytes. Drawing it
    back at a whole-pixel position copies them. A knob that draws whole (KeptLayers) is drawn
    over its area of the same walk, with itself whole in its place.

    The image is made at the first paint that can use it and dropped when the root is resized
    or a component it shows changes its bounds, visibility, name, children or order. Message
    thread only. */
class KeptBackdrop : private juce::ComponentListener
{
public:
    /** root: the component whose (0, 0) is the image's origin; it outlives this object. */
    explicit KeptBackdrop (juce::Component& root);
    ~KeptBackdrop() override;

    /** For the paint of root or of a panel below it: draws the kept image over the context's
        clip and, over it, each knob of the panel that draws whole. False, drawing nothing, when
        the context would not give the same pixels or keeping is off; the panel then paints as
        usual. */
    bool paintUnder (juce::Graphics&, juce::Component& panel);

    /** Frees the image; the next paint makes a new one. */
    void drop();

    /** Off draws everything afresh (on by default). */
    void setKeeps (bool shouldKeep);

    /** The memory the image holds, in bytes. */
    size_t keptBytes() const;

    /** True for a component whose paint belongs to the kept image: a knob with a layered look
        or a component whose paint draws its still part under KeptLayers::Layer::still. */
    static bool isStill (juce::Component&);

private:
    void build();
    void paintStill (juce::Graphics&, juce::Component&, juce::Component* wholeKnob) const;
    void listenTo (juce::Component&);

    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentVisibilityChanged (juce::Component&) override;
    void componentNameChanged (juce::Component&) override;
    void componentChildrenChanged (juce::Component&) override;
    void componentBroughtToFront (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

    juce::Component& root;
    juce::Image image;
    bool keeps = true;
    std::vector<juce::Component::SafePointer<juce::Component>> listened;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeptBackdrop)
};
