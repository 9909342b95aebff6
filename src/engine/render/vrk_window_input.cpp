/*
 * Routes GLUT's keyboard and mouse events to the engine's input functions, with separate keyboard
 * handlers for intro and game.
 */
#include "engine/render/vrk_window_input.h"

#include <GL/freeglut.h>

#include "engine/runtime/vrk_input.h"

// GLUT ties callbacks to the current window, so one must exist first.
void VRKWindowInput_InstallBase() {
    glutKeyboardFunc(&VRKController_OnKeyboard);
    glutMouseFunc(&VRKController_OnMouse);
    glutMotionFunc(&VRKController_OnMouseMotion);
    glutPassiveMotionFunc(&VRKController_OnPassiveMouseMotion);
}

VRKKeyboardFunc VRKWindowInput_IntroKeyboard() { return &VRKController_OnKeyboard; }
VRKKeyboardFunc VRKWindowInput_GameKeyboard() { return &VRK_UI_OnKey; }
void VRKWindowInput_SpecialKey(int key, int x, int y) { VRK_UI_OnSpecialKey(key, x, y); }
