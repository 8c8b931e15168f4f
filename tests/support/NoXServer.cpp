// Compiled into every test program that opens no window. The plug-ins and editors these programs
// build start the framework's window system, which opens DISPLAY, or :0.0 when DISPLAY is unset
// or empty, and then ends the process if that server goes away. A name with no display number is
// refused by Xlib before it connects anywhere; it is set before main, whatever the caller's
// environment holds.
#include <cstdlib>

namespace
{
[[maybe_unused]] const int displaySet = setenv ("DISPLAY", KESMAR_NO_DISPLAY, 1);
} // namespace
