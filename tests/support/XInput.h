#pragma once

#include "MessagePump.h"

#include <juce_graphics/juce_graphics.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <initializer_list>

/** A user's mouse and keys, as the X server's own input (XTest), for programs that show a
    plug-in's editor in a real window. Message thread: the loop runs between the events. Link
    X11::X11 and X11::Xtst. */
namespace XInput
{
/** Mapped windows at the top of the X screen, every program's; -1 without a display. */
inline int countTopLevelWindows()
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return -1;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    int mapped = 0;
    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes attributes {};
            if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
                ++mapped;
        }
        XFree (children);
    }
    XCloseDisplay (display);
    return mapped;
}

/** Clicks of the first mouse button at a point of the screen, each held for holdMs, with gapMs
    between them (two within the double-click time make a double-click). */
inline bool clickAt (juce::Point<int> where, int clicks = 1, int holdMs = 100, int gapMs = 150)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;
    XTestFakeMotionEvent (display, -1, where.x, where.y, CurrentTime);
    XSync (display, False);
    pumpMessages (20);
    for (int click = 0; click < clicks; ++click)
    {
        if (click > 0)
            pumpMessages (gapMs);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XSync (display, False);
        pumpMessages (holdMs);
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XSync (display, False);
    }
    XCloseDisplay (display);
    return true;
}

/** Keys pressed and released one after the other. */
inline bool pressKeys (std::initializer_list<KeySym> keys)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;
    for (const auto key : keys)
    {
        const auto code = XKeysymToKeycode (display, key);
        XTestFakeKeyEvent (display, code, True, CurrentTime);
        XSync (display, False);
        pumpMessages (20);
        XTestFakeKeyEvent (display, code, False, CurrentTime);
        XSync (display, False);
        pumpMessages (20);
    }
    XCloseDisplay (display);
    return true;
}
} // namespace XInput
