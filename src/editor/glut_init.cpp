// Process-wide GLUT initialisation behind a display check.
#include "editor/glut_init.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <mutex>

namespace {

// Runs glutInit at most once per process, and only after the X display is seen to offer GLX,
// because freeglut ends the program when it finds no display.
std::once_flag g_once;
bool g_ready = false;

bool DisplayHasGlx()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    int errorBase = 0, eventBase = 0;
    bool glx = glXQueryExtension(display, &errorBase, &eventBase) != 0;
    XCloseDisplay(display);
    return glx;
}

void InitOnce()
{
    XInitThreads();
    if (!DisplayHasGlx())
        return;
    static char name[] = "quandrel";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    glutInit(&argc, argv);
    g_ready = true;
}

} // namespace

bool EnsureGlutInit()
{
    // A failed first try is final: later calls return false without testing the display again.
    std::call_once(g_once, InitOnce);
    return g_ready;
}
