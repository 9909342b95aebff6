#include "engine/render/vrk_window_input.h"

#include <GL/freeglut.h>

namespace {

void IntroKeyboard(unsigned char, int, int) {}
void GameKeyboard(unsigned char, int, int) {}

}  // namespace

void VRKWindowInput_InstallBase() { glutKeyboardFunc(&IntroKeyboard); }
VRKKeyboardFunc VRKWindowInput_IntroKeyboard() { return &IntroKeyboard; }
VRKKeyboardFunc VRKWindowInput_GameKeyboard() { return &GameKeyboard; }
void VRKWindowInput_SpecialKey(int, int, int) {}
