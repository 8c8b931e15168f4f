#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** A top-level window around the editor that keeps the area of each repaint pass, and takes
    mouse events as the window system would send them. */
class PassRecordingWindow final : public juce::Component
{
public:
    explicit PassRecordingWindow (juce::Component& shown) : editor (shown)
    {
        setOpaque (true);
        addAndMakeVisible (editor);
        setSize (editor.getWidth(), editor.getHeight());
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setTopLeftPosition (0, 0);
        setVisible (true);
    }

    ~PassRecordingWindow() override { removeChildComponent (&editor); }

    void mouse (juce::ModifierKeys buttons, juce::Point<int> at)
    {
        getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), buttons,
                                     juce::MouseInputSource::defaultPressure,
                                     juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    /** The smallest rectangle around every pass kept. */
    juce::Rectangle<int> repaintedBounds() const
    {
        juce::RectangleList<int> all;
        for (const auto& pass : passes)
            all.add (pass);
        return all.getBounds();
    }

    std::vector<juce::Rectangle<int>> passes; // the clip of each pass, in order

private:
    void paintOverChildren (juce::Graphics& g) override { passes.push_back (g.getClipBounds()); }

    juce::Component& editor;
};
