// Xlib checks of the graphics service, kept apart because Xlib's own
// Screen and Window types clash with the GUI classes.
#pragma once

// XInitThreads, once per process, before anything opens a display.
void XDisplay_InitThreads();
// True when an X display can be opened now.
bool XDisplay_Reachable();
