/*
 * Counts top-level windows created on the X display through a second connection that watches the
 * root window for substructure events. The constructor subscribes and syncs, count() drains every
 * queued event and tallies the CreateNotify ones since its last call, and the destructor closes
 * the connection.
 */
#include "NewWindowCounter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>

NewWindowCounter::NewWindowCounter() : display (XOpenDisplay (nullptr))
{
    if (auto* x = static_cast<Display*> (display))
    {
        XSelectInput (x, DefaultRootWindow (x), SubstructureNotifyMask);
        XSync (x, False);
    }
}

NewWindowCounter::~NewWindowCounter()
{
    if (auto* x = static_cast<Display*> (display))
        XCloseDisplay (x);
}

int NewWindowCounter::count()
{
    auto* x = static_cast<Display*> (display);
    if (x == nullptr)
        return -1;
    // A round trip of the framework's own connection: what it asked for before has been done.
    juce::Desktop::getInstance().getMousePosition();
    XSync (x, False);
    int created = 0;
    while (XPending (x) > 0)
    {
        XEvent event;
        XNextEvent (x, &event);
        created += event.type == CreateNotify ? 1 : 0;
    }
    return created;
}
