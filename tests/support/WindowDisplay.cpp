/*
 * Opens the X display named by DISPLAY and interns a fixed list of window-manager atoms before the
 * framework opens any window, so that those atoms already exist on a server with no window
 * manager. It then closes its own connection; it keeps nothing open and needs no later call.
 */
#include "WindowDisplay.h"

#include <X11/Xlib.h>

namespace kesmar_test
{
bool prepareDisplayForWindows (juce::String& error)
{
    // With a null name Xlib takes the display from the DISPLAY variable, which the error message
    // reports.
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        error = "no X display (DISPLAY=" + juce::SystemStats::getEnvironmentVariable ("DISPLAY", {})
                + "): run it under tests/support/xvfb.sh";
        return false;
    }

    // Passing False for only_if_exists makes the server create each atom that is missing; the
    // returned atom itself is not needed, only its existence.
    for (auto* name : { "WM_STATE",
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
                        "_XEMBED",
                        "_XEMBED_INFO" })
        XInternAtom (display, name, False);

    XSync (display, False);
    XCloseDisplay (display);
    return true;
}
} // namespace kesmar_test
