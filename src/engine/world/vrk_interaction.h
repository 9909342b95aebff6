// What the party does to the squares around it: the floor spots of its own
// square and of the square ahead, the lower and upper places of a wall
// niche ahead, the wall ahead (coin slots, item eaters, switches, torch
// holders, champion mirrors), the door ahead with its lock and the switch
// faces, and the small world commands of the keyboard (eye height) and of
// nothing (ladders, square changes, heading reset, level change).
//
// Each operation acts on the party it is given (the mouse and keys hand it
// the local party) on the caller's thread; the caller holds the world
// mutex. Invalid pointers end an operation quietly.
#pragma once

class VRKEngine;
class VRKObject;
class VRKObjectList;
class VRKPlayer;

// The floor spot (side 0..3) a click zone 2..5 names for a facing
// direction 0..3 (-1: not a quarter turn, side 0); -1 for another zone.
int VRK_FloorSpotSide(int facing, int zone);

// Zones 2..5: drop the hand object on, or pick up from, a floor spot of the
// local party's own square (2, 3) or of the square ahead (4, 5).
bool VRK_UI_FloorClick(VRKEngine* engine, int mouseX, int mouseY, int zone);
// Zones 106 (lower) and 107 (upper): put the hand object into the wall
// niche ahead, or take from it what lies in that place.
bool VRK_UI_AlcoveClick(VRKEngine* engine, VRKPlayer* party, int mouseX, int mouseY, int zone);
// Zone 8: every actuator of the wall ahead.
bool VRK_UI_TryWallActuatorFrontThing(VRKEngine* engine, VRKPlayer* party);
// Zones 10 and 105: the key in the hand, the door toggle and the switch
// faces ahead.
bool VRK_UI_UnlockDoor(VRKEngine* engine, VRKPlayer* party);
// Toggles the first door of the square ahead.
bool VRK_UI_PushDoorButton(VRKEngine* engine, VRKPlayer* party);
// A ladder ahead takes the party to square (3, 8) of map 22 (when that map
// and square exist); then a toggle message to the square ahead.
bool VRK_UI_ActivateFront(VRKEngine* engine, VRKPlayer* party);
// Hands one message with the action to every object of the nine squares
// round the object, on the map whose number the map source's object-type
// field holds (an existing map only).
bool VRK_UI_BroadcastAround(VRKEngine* engine, VRKObject* object, VRKObject* mapSource, int action);
// Eye height z += delta, vertical motion held, then the view line.
bool VRK_UI_AdjustEyeHeight(VRKPlayer* party, float delta);
// The square ahead becomes floor (open) or wall.
bool VRK_UI_OpenFrontSquare(VRKEngine* engine, VRKPlayer* party, int map);
bool VRK_UI_WallFrontSquare(VRKEngine* engine, VRKPlayer* party, int map);
// Heading 0 and the camera told.
bool VRK_UI_ResetHeading(VRKPlayer* party);
// The party to the map delta away (negated for the Bloodwych data set),
// kept within the world's maps; it stays when its square does not exist on
// that map.
bool VRK_UI_ChangeLevel(VRKEngine* engine, VRKPlayer* party, int delta);
bool VRK_UI_LevelUp(VRKEngine* engine, VRKPlayer* party);
bool VRK_UI_LevelDown(VRKEngine* engine, VRKPlayer* party);
