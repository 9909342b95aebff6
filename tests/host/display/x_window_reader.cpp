// Xlib reader of windows for the display tests.
#include "x_window_reader.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace xreader {
namespace {

Display* Connection() {
    // Opened on the first call and kept for the rest of the process. A failed open is kept as
    // well: later calls get null again without a retry.
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

::Window Search(Display* d, ::Window w, const char* caption) {
    char* name = nullptr;
    if (XFetchName(d, w, &name) != 0 && name != nullptr) {
        bool same = std::strcmp(name, caption) == 0;
        // Xlib allocated the name, so it is freed on both outcomes, after the comparison has used
        // it.
        XFree(name);
        if (same) return w;
    }
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count) == 0) return 0;
    ::Window found = 0;
    // Stops at the first match, but falls through to free the child list, which Xlib also
    // allocated.
    for (unsigned int i = 0; i < count && found == 0; ++i) found = Search(d, children[i], caption);
    if (children != nullptr) XFree(children);
    return found;
}

// Scales a masked channel to 8 bits.
int Channel(unsigned long pixel, unsigned long mask) {
    // A zero mask has no set bit, so the loop below would never find one.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    unsigned long max = mask >> shift;
    // Multiplying before dividing keeps the fraction. With mask 0xF800 the shift is 11 and max is
    // 31: 31 gives 255, and 16 gives 4080 / 31 = 131.
    return static_cast<int>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

unsigned long FindWindowByName(const char* caption) {
    Display* d = Connection();
    if (d == nullptr) return 0;
    // Waits until the server has handled this connection's requests; False leaves queued events in
    // place.
    XSync(d, False);
    return Search(d, DefaultRootWindow(d), caption);
}

bool WindowSize(unsigned long window, int* width, int* height) {
    Display* d = Connection();
    XWindowAttributes a;
    // On failure the outputs are left untouched.
    if (d == nullptr || XGetWindowAttributes(d, window, &a) == 0) return false;
    *width = a.width;
    *height = a.height;
    return true;
}

bool ReadPixel(unsigned long window, int x, int y, int* r, int* g, int* b) {
    Display* d = Connection();
    if (d == nullptr) return false;
    XSync(d, False);
    // Fetches a 1 by 1 image, so the pixel is at (0, 0) within it, whatever x and y are.
    XImage* image = XGetImage(d, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    unsigned long p = XGetPixel(image, 0, 0);
    *r = Channel(p, image->red_mask);
    *g = Channel(p, image->green_mask);
    *b = Channel(p, image->blue_mask);
    // The masks belong to the image and must be read before this frees it.
    XDestroyImage(image);
    return true;
}

}  // namespace xreader
