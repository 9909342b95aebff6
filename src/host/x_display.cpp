// Xlib checks of the graphics service.
#include "host/x_display.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

std::mutex g_heldLock;
Display* g_held = nullptr;

// A server in the middle of a reset refuses for a moment; with a display
// named, a failed open is tried again a few times before it counts.
constexpr int kOpenTries = 4;
constexpr int kRetryMs = 25;

Display* OpenDisplay() {
    const char* name = std::getenv("DISPLAY");
    const int tries = (name != nullptr && name[0] != '\0') ? kOpenTries : 1;
    for (int i = 0; i < tries; ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
        if (Display* display = XOpenDisplay(nullptr)) return display;
    }
    return nullptr;
}

}  // namespace

void XDisplay_InitThreads() {
    static std::once_flag once;
    std::call_once(once, [] { XInitThreads(); });
}

struct _XDisplay* XDisplay_Held() {
    XDisplay_InitThreads();
    std::lock_guard<std::mutex> lock(g_heldLock);
    if (g_held == nullptr) g_held = OpenDisplay();
    return g_held;
}

bool XDisplay_Reachable() { return XDisplay_Held() != nullptr; }
