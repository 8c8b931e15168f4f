#pragma once

// What the editor keeps as images, for the tests that compare its paint over them with its
// paint drawn afresh.
#include "GuiHarness.h"

#include <Kesmar_Gui_Main.h>
#include <PanelControls.h>

namespace KeptImages
{
inline Kesmar_Gui_Main& mainPanelOf (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* main = dynamic_cast<Kesmar_Gui_Main*> (child))
            return *main;
    throw std::logic_error ("the editor has no main panel");
}

/** On: the editor keeps its backdrop and the knobs and switches their shadows (as it does by default); off:
    everything is drawn afresh on each paint. */
inline void keep (juce::Component& editor, bool shouldKeep)
{
    mainPanelOf (editor).keptBackdrop().setKeeps (shouldKeep);
    for (auto* look : PanelControls::findKnobLooks (editor))
        look->setKeepsImages (shouldKeep);
    for (auto* look : PanelControls::findSwitchLooks (editor))
        look->setKeepsImages (shouldKeep);
}

inline size_t backdropBytes (juce::Component& editor) { return mainPanelOf (editor).keptBackdrop().keptBytes(); }

/** Paints the editor as a window's repaint does, into an image of the given format, over what the
    image holds already; with a clip, only there. */
inline void paintInto (juce::Image& image, juce::Component& editor, juce::Rectangle<int> clip = {})
{
    juce::Graphics g (image);
    if (! clip.isEmpty())
        g.reduceClipRegion (clip);
    editor.paintEntireComponent (g, true);
}

inline juce::Image painted (juce::Component& editor, juce::Image::PixelFormat format)
{
    juce::Image image (format, editor.getWidth(), editor.getHeight(), true);
    paintInto (image, editor);
    return image;
}

/** The editor painted afresh, everything drawn live; keeping is on again afterwards. */
inline juce::Image paintedLive (juce::Component& editor, juce::Image::PixelFormat format)
{
    keep (editor, false);
    auto image = painted (editor, format);
    keep (editor, true);
    return image;
}
} // namespace KeptImages
