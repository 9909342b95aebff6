// The party's hands: the one object held on the mouse pointer (the hand
// object, VRKEngine::GetHandObject) with its two icon texture ids, moving
// objects between the hand, the champions' inventories and the floor,
// throwing, eating and drinking, the champions' hand actions and the
// champion mirrors.
//
// Where a held object lives: an object in the hand is in no tile list and
// in no container, but stays in (or, made for the hand, joins) the engine's
// class and map lists (held, VRKEngine::SetHeld), so the engine owns it
// wherever it goes. A hand object that goes away for good is freed once, by
// VRK_FreeHandObject, which takes it out of whatever lists still record it.
//
// The operations act on the engine given and on its local party
// (VRKEngine::GetPlayer(0)); each holds the engine's world mutex.
#pragma once
#include <cstdint>

#include "engine/world/vrk_engine.h"

class VRKObject;
class VRKPlayer;
struct VRKItemDef;

// The hand icon ids are the engine's (VRKEngine::iHandIconImage and
// iHandIconMask, kVRKHandIconImageAtLoad and kVRKHandIconMaskAtLoad at
// load, -1 while the hand is empty).

// The item definition of an item object (category 5..10 for object types
// 17..22, 0 otherwise; row iDMNativeSubType); null for none.
VRKItemDef* VRK_GetItemInfoFromObject(const VRKObject* object);
// The icon ids (of the object's engine, else of the current engine) become
// those of the object's item definition; unchanged (false) when it has none.
bool VRK_SetHandIcon(const VRKObject* object);
// Both icon ids of the current engine -1.
void VRK_ClearHandIcon();

// ---- hand state, for every operation that fills or empties the hand
// The object (not held anywhere else) becomes the hand object and the local
// party's hand item: it is registered when it was not, and leaves its tile
// list (held). The icons
// follow its item definition when it has one. False (nothing changed) for
// an invalid object, while the hand is full or while the object lies in a
// container.
bool VRK_TakeIntoHand(VRKEngine* engine, VRKObject* object);
// The hand becomes empty (hand object and party hand item null, icons -1);
// returns the object it held, still in no tile list, or null.
VRKObject* VRK_ReleaseHand(VRKEngine* engine);
// Frees an object that is used up (eaten, drunk, used as a key, fed to an
// item eater): it leaves the hand when it is the hand object, then every
// list that records it and every object pointing at it, and is deleted, all
// at once. An object still in a container (an inventory, a missile) is
// taken out of it first. False for an invalid object.
bool VRK_FreeHandObject(VRKEngine* engine, VRKObject* object);

// ---- status line: the text an action, a step or a view switch leaves for
// the interface's message line. The runtime installs where it goes; without
// a sink it is only kept. Returns the sink before.
VRKStatusSink VRK_SetStatusSink(VRKStatusSink sink);
void VRK_PostStatusMessage(const char* text);
// The last text posted (for those without a sink).
const char* VRK_GetPostedStatusMessage();

// ---- the hand operations (all return a truth value no caller needs)
// Put, take or swap between the hand and slot (column, row) of inventory
// number 0..9 of a champion (-1: the current one).
bool VRK_UI_InventoryClick(VRKEngine* engine, VRKPlayer* party, int champion, int inventory, int row, int column);
// The hand object goes down on floor spot side of square (x, y) of the
// local party's map; the floor actuators there send their on-effect.
bool VRK_UI_DropHandObject(VRKEngine* engine, int x, int y, int side);
// The first item of square (x, y) of the party's map into the hand.
bool VRK_UI_PickUpFromFloor(VRKEngine* engine, VRKPlayer* party, int x, int y, int side);
// The last item of the party's own square into the hand; the others stay.
bool VRK_UI_TakeAllFromSquare(VRKEngine* engine, VRKPlayer* party);
// Half left (right 0) or half right (right 1) at 0.075.
bool VRK_UI_ThrowHandObject(VRKEngine* engine, int right);
// Straight ahead at 0.2.
bool VRK_UI_ThrowHandObjectAhead(VRKEngine* engine);
// Eats or drinks the hand object (sound 1518 for a potion, else 1517).
bool VRK_UI_ConsumeHandObject(VRKEngine* engine, VRKPlayer* party);
// Uses the object up (VRK_FreeHandObject on the object's engine).
bool VRK_UI_ConsumeObject(VRKPlayer* party, VRKObject* object);
// Opens the action list of a champion that has recovered.
bool VRK_UI_SwitchToHandAction(VRKEngine* engine, VRKPlayer* party, int champion);
// Performs action 0..2 of the selected champion's weapon hand.
bool VRK_UI_EngageAction(VRKEngine* engine, VRKPlayer* party, int action);
// Status 1: the champion of the mirror ahead joins as a candidate with the
// mirror's items; status 0: the candidates are confirmed.
bool VRK_UI_AcceptChampion(VRKEngine* engine, VRKPlayer* party, int status);
bool VRK_UI_SetLeader(VRKPlayer* party, int slot);

// The action names of the champion in a slot of the party: "Punch", "Kick",
// "War Cry" with an empty weapon hand, else the item definition's names;
// "?" for a name that is missing. False (all "?") without a champion.
bool VRK_GetActionNames(const VRKPlayer* party, int champion, const char* names[3]);
