// A small reader of X windows for the display tests: finds a top-level
// window by its caption and reads its size and pixels through a connection
// of its own. Kept apart from the GUI headers, whose Screen and Window
// names Xlib also uses.
#pragma once

namespace xreader {

// The first window under the root (searched depth-first) whose name is
// exactly the caption; 0 when there is none or no display.
unsigned long FindWindowByName(const char* caption);
bool WindowSize(unsigned long window, int* width, int* height);
// The colour of one pixel of the window, 8 bits per component.
bool ReadPixel(unsigned long window, int x, int y, int* r, int* g, int* b);

}  // namespace xreader
