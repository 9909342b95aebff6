// A small reader of window pixels on the X display of $DISPLAY, for the
// black-box tests under xvfb-run. Xlib is opened at run time, so the test
// program needs no X library at link time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace x11pixels {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The contents of one window, one Rgb per pixel, rows top first.
struct Picture {
    bool ok = false;
    std::string problem;
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    Rgb At(int x, int y) const;
    // Writes the picture as a binary PPM file (for looking at a failure).
    bool SavePpm(const std::string& path) const;
};

// Reads the whole window (an X window id as xdotool prints it).
Picture Grab(unsigned long window);

} // namespace x11pixels
