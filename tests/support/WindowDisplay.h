#pragma once

#include <juce_core/juce_core.h>

/** For programs that open windows on a bare X server (Xvfb, no window manager). */
namespace kesmar_test
{
/** Opens DISPLAY and creates the atoms that the framework reads from a window manager: it
    installs its X error handlers only in standalone applications, so on a server without those
    atoms its first window raises BadAtom and Xlib's default handler ends the process. Call
    before the framework starts; false with error set when there is no display. */
bool prepareDisplayForWindows (juce::String& error);
} // namespace kesmar_test
