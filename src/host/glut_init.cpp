// Process-wide GLUT initialisation behind a display check.
#include "host/glut_init.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <mutex>

#include "host/x_display.h"

namespace {

std::once_flag g_once;
bool g_ready = false;

// Asked on the process's held connection, so that no connection closes
// between this check and freeglut's own open of the display.
bool DisplayHasGlx() {
    Display* display = XDisplay_Held();
    if (display == nullptr) return false;
    int errorBase = 0, eventBase = 0;
    return glXQueryExtension(display, &errorBase, &eventBase) != 0;
}

void InitOnce() {
    XDisplay_InitThreads();
    if (!DisplayHasGlx()) return;
    static char name[] = "quandrel";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    glutInit(&argc, argv);
    g_ready = true;
}

}  // namespace

bool EnsureGlutInit() {
    std::call_once(g_once, InitOnce);
    return g_ready;
}
