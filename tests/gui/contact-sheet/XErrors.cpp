#include <X11/Xlib.h>

namespace
{
int ignoreError (Display*, XErrorEvent*) { return 0; }
} // namespace

/** Without a window manager the framework's use of its atoms raises BadAtom, which Xlib's
    default handler answers by ending the program. */
void ignoreXErrors() { XSetErrorHandler (ignoreError); }
