// Xlib checks of the graphics service.
#include "editor/x_display.h"

#include <X11/Xlib.h>

#include <mutex>

// Guards Xlib's thread setup with a once flag, and tests the default display by opening and
// closing a connection.
void XDisplay_InitThreads()
{
    static std::once_flag once;
    std::call_once(once, [] { XInitThreads(); });
}

bool XDisplay_Reachable()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    XCloseDisplay(display);
    return true;
}
