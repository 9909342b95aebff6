// The player's input: the mouse callback that runs the action of the click
// zone under the pointer, the two motion callbacks, the game screen's key
// and special-key callbacks, the intro screens' key callback and the way
// out of the engine. The window registers these; the SDL front end and the
// network key listener reach the key callback too. None needs a window.
//
// Every action works on the party of player slot 0 of the launch's engine
// (VRK_GetEngine); without a valid engine or party it does nothing. Each
// callback takes the world mutex once on entry.
#pragma once
#include <atomic>
#include <cstdint>

class VRKEngine;

// The mouse position in window pixels (origin top left), written by every
// mouse and motion callback and read by the cursor drawer: the current
// engine's (VRKRuntimeState::iMouseX, iMouseY).
int VRK_GetMouseX();
int VRK_GetMouseY();

// The launch's intro flags that the intro screens' key callback reads and
// writes (bIntroWait, bIntroFading, bIntroSkipRequest, bIntroForwardKeys)
// are the current engine's: VRKRuntimeState (vrk_runtime_state.h).

// GLUT mouse callback: button 0 left, 1 middle, 2 right; state 0 press,
// 1 release; window pixels.
void VRKController_OnMouse(int button, int state, int x, int y);
// Motion with and without a button down: store the position only.
void VRKController_OnMouseMotion(int x, int y);
void VRKController_OnPassiveMouseMotion(int x, int y);

// Game-screen keyboard (only the low byte of the key counts).
void VRK_UI_OnKey(unsigned char key, int x, int y);
// Fills the engine's runtime hooks: its LoadSounds loads the engine sound
// table (VRK_LoadEngineSounds) and its ForwardKey is VRK_UI_OnKey.
void VRK_InstallEngineHooks(VRKEngine* engine);
// Game-screen special keys (GLUT codes: 100..103 arrows, 104/105 page up
// and down).
void VRK_UI_OnSpecialKey(int key, int x, int y);
// Keyboard of the intro screens.
void VRKController_OnKeyboard(unsigned char key, int x, int y);

// Flushes the log, resets the console colour and ends the process with
// exit code 1.
[[noreturn]] void VRK_UI_Quit();

// Whether click zone n is live (the mouse callback's test of zone 10).
bool VRKController_IsClickZoneEnabled(int zone);

// The interface-mode operations of the inventory and statistics panels.
void VRK_UI_ShowInventory();
void VRK_UI_HideInventory();
void VRK_UI_ToggleInventory();
void VRK_UI_ToggleStats();
