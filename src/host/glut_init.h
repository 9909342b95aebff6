// The one GLUT initialisation of the process, shared by the start-up
// OpenGL probe and the engine window. freeglut ends the process when it
// finds no display, so GLUT is only initialised once an X display with the
// GLX extension has opened; XInitThreads runs before any other X call.
#pragma once

// True when GLUT is initialised (now or by an earlier call); false when no
// X display with GLX could be opened, in which case nothing called GLUT.
// The answer is decided once per process.
bool EnsureGlutInit();
