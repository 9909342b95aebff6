// Start-up probes of the graphics libraries: SDL through the dynamic
// library probe, OpenGL through a short-lived GLUT window that reads the
// GL version.
#pragma once

// Probes "SDL"; sets the SDL-present flag. 1.2 when present, else 0.
float ServerGFX_ProbeSDL();
// The SDL-present flag (also read by the UI loop and the console reader).
bool ServerGFX_IsSDLPresent();

// Probes "glut32"; when it loads and an X display is there, opens the
// 320x240 window "Context Test", reads GL_VERSION (its leading number is the
// result) and fills text (at least 128 bytes) with
// "<version> <vendor> (<renderer>)", at most 127 characters, then destroys
// the window. 0 with text untouched when the library or the display is
// missing.
float ServerGFX_ProbeOpenGL(char* text);
