#pragma once

#include "MessagePump.h"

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

    /** Waits until the editor's own changes are drawn: once ready() holds, the repaints waiting
        are done and no pass has come for a quiet second (the X server's first exposure of the
        window comes when it comes). False when that never happens. */
    bool settle (const std::function<bool()>& ready)
    {
        constexpr juce::uint32 quietMs = 1000;
        if (! pumpUntil (ready))
            return false;
        getPeer()->performAnyPendingRepaintsNow();
        auto seen = passes.size();
        auto since = juce::Time::getMillisecondCounter();
        return pumpUntil (
            [&]
            {
                const auto now = juce::Time::getMillisecondCounter();
                if (passes.size() != seen)
                    seen = passes.size(), since = now;
                return now - since >= quietMs;
            });
    }

    std::vector<juce::Rectangle<int>> passes; // the clip of each pass, in order

private:
    void paintOverChildren (juce::Graphics& g) override { passes.push_back (g.getClipBounds()); }

    juce::Component& editor;
};
