#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace
{
/** The framework installs its X error handlers only in standalone applications. On a bare X
    server with no window manager the window-manager atoms do not exist, the framework's use of
    them raises BadAtom and Xlib's default handler ends the process. Creating the atoms first
    keeps window tests alive without a window manager. */
void createWindowManagerAtoms()
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;
    const char* const names[] = {
        "WM_STATE",
        "WM_CHANGE_STATE",
        "WM_TAKE_FOCUS",
        "WM_PROTOCOLS",
        "WM_DELETE_WINDOW",
        "_NET_ACTIVE_WINDOW",
        "_NET_FRAME_EXTENTS",
        "_NET_WORKAREA",
        "_NET_WM_ALLOWED_ACTIONS",
        "_NET_WM_ICON",
        "_NET_WM_PID",
        "_NET_WM_PING",
        "_NET_WM_STATE",
        "_NET_WM_STATE_FULLSCREEN",
        "_NET_WM_STATE_HIDDEN",
        "_NET_WM_STATE_MAXIMIZED_HORZ",
        "_NET_WM_STATE_MAXIMIZED_VERT",
        "_NET_WM_USER_TIME",
        "_NET_WM_WINDOW_TYPE",
        "_NET_WM_WINDOW_TYPE_COMBO",
        "_NET_WM_WINDOW_TYPE_NORMAL",
        "_MOTIF_WM_HINTS",
        "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE",
        "_WIN_HINTS",
        "KWM_WIN_DECORATION",
    };
    for (auto* name : names)
        XInternAtom (display, name, False);
    XSync (display, False);
    XCloseDisplay (display);
}
} // namespace

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    createWindowManagerAtoms();
    juce::ScopedJuceInitialiser_GUI gui;
    return RUN_ALL_TESTS();
}
