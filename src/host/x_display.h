// Xlib checks of the graphics service, kept apart because Xlib's own
// Screen and Window types clash with the GUI classes.
#pragma once

struct _XDisplay;  // Xlib's Display

// XInitThreads, once per process, before anything opens a display.
void XDisplay_InitThreads();

// The process's own X connection: opened by the first call that reaches a
// display and then kept open until the process ends; null while no display
// can be opened. An X server resets when its last client leaves and turns
// away connections made during the reset, so a check that opened and
// closed its own connection could make the next open (SDL's, or
// freeglut's, which ends the process when it fails) find no display.
struct _XDisplay* XDisplay_Held();

// True when an X display can be opened now (it is then held, as above).
bool XDisplay_Reachable();
