// Party movement: the one-tile step (start, glide, half-way checks, bounce,
// arrival rules of plates, stairs, teleporters and pits), the turns worked
// off in the players pass, and the movement commands of the keyboard and
// the mouse. The callers hold the world mutex.
//
// The runtime installs the hooks that reach past the world: the camera
// vectors of the 3D view, the current screen's "MAP" variable and the
// interface message line. Without them those calls do nothing.
#pragma once

#include "engine/world/vrk_object.h"

class VRKEngine;
class VRKMap;
class VRKPlayer;

struct VRKMovementHooks {
    void (*setCamera)(const VRKVector3& eye, const VRKVector3& rotation) = nullptr;
    void (*setScreenMap)(int map) = nullptr;
};
// The hooks are the current engine's (VRKEngine::xMovementHooks).
// Installs the hooks (copied); returns the ones before.
VRKMovementHooks VRK_SetMovementHooks(const VRKMovementHooks& hooks);
VRKMovementHooks VRK_GetMovementHooks();

// The interface message line, through the status sink (vrk_hands.h).
void VRK_SetStatusLine(const char* text);

// Step and turn rates: the move step (0.5) and the turn step the turn
// commands set (move step x 3).

// The part of a square a step covers in one players pass:
// move step / tick scale x time factor x 3, the tick scale 250 / tick period.
float VRK_StepIncrement(const VRKEngine* engine);
// The degrees a pending turn is worked off by in one pass.
float VRK_TurnIncrement(const VRKEngine* engine);

// One players pass of a party's turn: works off its pending turn; the pass
// that ends the turn puts the heading on the multiple of 90 it aimed at,
// in [0, 360), and refreshes the interface zones.
bool VRK_UpdatePlayerTurn(VRKEngine* engine, VRKPlayer* player);

// Movement commands (engine, party).
bool VRK_UI_MoveForward(VRKEngine* engine, VRKPlayer* player);
bool VRK_UI_MoveBackward(VRKEngine* engine, VRKPlayer* player);
bool VRK_UI_StrafeLeft(VRKEngine* engine, VRKPlayer* player);
bool VRK_UI_StrafeRight(VRKEngine* engine, VRKPlayer* player);
bool VRK_UI_TurnLeft(VRKEngine* engine, VRKPlayer* player);
bool VRK_UI_TurnRight(VRKEngine* engine, VRKPlayer* player);
// Acts on the party of player slot 0.
bool VRK_UI_Jump(VRKEngine* engine);

// The step of a move along heading degrees: ((int)sin h, -(int)cos h).
void VRK_HeadingStep(float degrees, int* dx, int* dy);

// Debugging commands that nothing calls.
// Teleports a party standing still on a teleporter square by the first
// teleporter of its tile on map (sound 1502 always); false when none did.
bool VRK_UI_TryTeleport(VRKPlayer* player, VRKMap* map);
// Every item on the party's square into the leader's backpack; what the
// backpack refuses stays on the floor. Returns the count taken.
int VRK_UI_TakeAllOnFloor(VRKEngine* engine, VRKPlayer* player);
// One trace line for square (x, y) of map: label, position, tile byte and
// the objects of its tile list.
void VRK_TraceTile(const VRKEngine* engine, const char* label, int map, int x, int y);
// One draw of VRK_Rand, and one more while either stir byte is set (both
// start clear; nothing sets them).
void VRK_StirRandom();
// With a valid party, its leader becomes the champion of slot.
bool VRK_SelectLeader(VRKPlayer* player, int slot);
// The leader's AddItem without an item, which adds nothing.
bool VRK_GiveLeaderItem(VRKPlayer* player);
