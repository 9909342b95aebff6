// The window's input callbacks as GLUT gets them: the keyboard of the
// intro screens and of the game, the special keys, the mouse button and
// the mouse motions, which hand the events to the engine's input.
#pragma once

using VRKKeyboardFunc = void (*)(unsigned char key, int x, int y);

// The base callbacks of window creation: the intro keyboard and the mouse
// button, motion and passive motion (the mouse ones stay for every screen).
void VRKWindowInput_InstallBase();
VRKKeyboardFunc VRKWindowInput_IntroKeyboard();
VRKKeyboardFunc VRKWindowInput_GameKeyboard();
// A special key that the window passes on (arrows, page keys, F1 to F12).
void VRKWindowInput_SpecialKey(int key, int x, int y);
