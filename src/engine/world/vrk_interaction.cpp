/*
 * Carries out what a click or command on the view means for the world: floor spots, niches, wall
 * actuators, doors, switch faces, and the party's own position. Operations that need an object
 * check it with Usable, work out a square from the party's position and facing, and read that
 * square's tile list. The engine's hand object is shared by the floor, niche, wall and door
 * operations, and usually decides between putting down, taking and using up. Effects reach objects
 * in two ways: messages processed at once and freed here, or messages handed to the engine with a
 * delay or through CreateMessageEvent.
 */
#include "engine/world/vrk_interaction.h"

#include <new>

#include "core/log.h"
#include "core/zmem.h"
#include "engine/world/definition_files.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_audio_seam.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_hands.h"
#include "engine/world/vrk_interface_zones.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_movement.h"
#include "engine/world/vrk_object_list.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_usable.h"
#include "engine/world/vrk_view_switches.h"
#include "engine/world/vrk_world.h"

namespace {
constexpr int kSoundTeleport = 1502;
constexpr int kSoundDoorButton = 1504;
constexpr int kSoundItemEater = 1507;
constexpr int kSoundSwitch = 1508;
constexpr int kSoundLever = 1509;
constexpr int kSoundCoinSlot = 1526;
constexpr int kSoundSwitchFace = 1551;
constexpr int kSoundLocked = 1556;

// Compared with an actuator's iOrnament, not its kind, so an item eater that carries this ornament
// plays the coin sound too.
constexpr int kCoinSlotOrnament = 17;
// Every ladder leads to this one square, (3, 8) of map 22, wherever the ladder itself stands.
constexpr int kLadderMap = 22;
constexpr int kLadderX = 3, kLadderY = 8;

// Actuator kinds of the wall ahead.
constexpr int kWallSwitch = 1;
constexpr int kCoinSlot = 3;
constexpr int kItemEater = 4;
constexpr int kTorchHolder = 13;
constexpr int kChampionMirror = 127;

// A torch: weapon object type 17 of sub-type 2.
bool IsTorch(const VRKObject* o) {
    // Usable is asked first, so an empty hand can be passed in and simply gives false.
    return Usable(o) && o->IsItem() && o->iObjectType == kVRKTypeWeapon && o->iDMNativeSubType == 2;
}

void PlayAtParty(const VRKPlayer* p, int sound) {
    AudioSystem_PlaySoundAt(sound, p->iMap, p->GetTileX(), p->GetTileY(), 255, 0);
}

// The square ahead by heading: (tile x + (int)sin h, tile y - (int)cos h).
void SquareAhead(const VRKPlayer* p, int* x, int* y) {
    int dx = 0, dy = 0;
    VRK_HeadingStep(p->f3HeadRotation.z, &dx, &dy);
    *x = p->GetTileX() + dx;
    *y = p->GetTileY() + dy;
}

// The movement hooks the runtime installed (camera, screen map).
void TellCamera(const VRKPlayer* p) {
    // The hooks are fetched anew on each call and setCamera may be null, in which case the party
    // still moves and only the camera isn't told.
    const VRKMovementHooks hooks = VRK_GetMovementHooks();
    if (hooks.setCamera != nullptr) hooks.setCamera(p->f3EyePosition, p->f3HeadRotation);
}

// A message handed straight to one object: made, used and freed here (it
// is never registered).
void SendStraight(VRKObject* target, int action, int map, float x, float y) {
    // The target handles the message before this returns, and the message is deleted right after,
    // so a receiver must not keep the pointer. If the allocation fails nothing is sent.
    auto* m = new (std::nothrow) VRKMessageEvent();
    if (m == nullptr) return;
    m->SetAction(action);
    m->SetTarget(map, x, y);
    target->ProcessImmediate(m);
    delete m;
}

// Moves a party to (x, y) of map through its registration, only when that
// map exists and holds the square.
bool MoveParty(VRKEngine* e, VRKPlayer* p, int map, float x, float y) {
    const VRKMap* target = e->GetMap(map);
    // Adding 0.5 before the cut to int rounds to the nearest square: x = 2.6 gives int(3.1) = 3.
    // The test comes before TeleportTo, so a refused move leaves the party untouched.
    if (target == nullptr || !target->IsInside(int(x + 0.5f), int(y + 0.5f))) return false;
    p->TeleportTo(map, x, y);
    // The eye is copied from the position TeleportTo left, in x and y only; its height z is not
    // changed here.
    p->f3EyePosition.x = p->f3Position.x;
    p->f3EyePosition.y = p->f3Position.y;
    return true;
}
}  // namespace

// Maps a click zone to a floor side. Zones 2 and 3 are the party's own square, 4 and 5 the one
// ahead. Facing 1 with zone 4 reads kSides[1][2] = 0; facing 0 with zone 3 reads kSides[0][1] = 1.
// A zone outside 2..5 gives -1, a facing outside 0..3 gives 0.
int VRK_FloorSpotSide(int facing, int zone) {
    // Own square: the facing side and the one clockwise from it; square
    // ahead: the two sides nearest the party, seen from the far square.
    static const int kSides[4][4] = {{0, 1, 3, 2}, {1, 2, 0, 3}, {2, 3, 1, 0}, {3, 0, 2, 1}};
    if (zone < 2 || zone > 5) return -1;
    if (facing < 0 || facing > 3) return 0;
    return kSides[facing][zone - 2];
}

// The two unnamed coordinates are ignored: the square comes from the party's position and the zone
// alone. A full hand always means dropping and an empty one picking up, so a click never swaps
// objects.
bool VRK_UI_FloorClick(VRKEngine* engine, int, int, int zone) {
    if (!Usable(engine)) return false;
    VRKPlayer* p = engine->GetPlayer(0);
    if (!Usable(p) || zone < 2 || zone > 5) return false;
    const bool ahead = zone >= 4;
    const int x = ahead ? p->GetFrontTileX() : p->GetTileX();
    const int y = ahead ? p->GetFrontTileY() : p->GetTileY();
    const int side = VRK_FloorSpotSide(p->GetFacingDirection(), zone);
    if (Usable(engine->GetHandObject())) return VRK_UI_DropHandObject(engine, x, y, side);
    return VRK_UI_PickUpFromFloor(engine, p, x, y, side);
}

// Zone 106 is the niche with flag 0 and zone 107 the one with flag 1. bItemFlagB records which of
// them an item was put into, and a later take matches on the same flag, so both sides must use the
// same value.
bool VRK_UI_AlcoveClick(VRKEngine* engine, VRKPlayer* p, int, int, int zone) {
    if (!Usable(engine) || !Usable(p) || (zone != 106 && zone != 107)) return false;
    const VRKTilePos f = p->GetFrontTilePos();
    const uint8_t high = zone == 107 ? 1 : 0;
    VRKObject* o = engine->GetHandObject();
    if (Usable(o)) {
        // The niche must be a square the engine has (its tile list).
        if (engine->GetTileListAt(f) == nullptr) return false;
        // The hand is emptied only after the square has been checked, so a refused click leaves
        // the object in the hand.
        VRK_ReleaseHand(engine);
        if (auto* item = dynamic_cast<VRKItem*>(o)) {
            item->bItemFlagA = 1;
            item->bItemFlagB = high;
        }
        // Position and side are set before the object is listed again. An object the engine
        // already records only stops being held; one it doesn't record yet is added, so it isn't
        // registered twice.
        o->PlaceAt(f.iMap, f.iX, f.iY, f.iSide);
        // Turns the object to the direction opposite the party's: facing 1 gives 3, and facing 3
        // gives 5 % 4 = 1.
        o->iDirection = (p->GetFacingDirection() + 2) % 4;
        if (engine->IsRegistered(o))
            engine->SetHeld(o, false);
        else
            engine->AddObjectAt(o, f.iMap, f.iX, f.iY, 0);
        return true;
    }
    VRKObjectList* list = engine->GetTileListAt(f);
    if (list == nullptr) return false;
    // Takes the first matching item in slot order. Returning straight after the take matters,
    // because taking it removes it from the list being walked.
    for (int i = 0; i < list->GetSlotCount(); ++i) {
        VRKObject* o2 = list->GetObjectAt(i);
        auto* item = Usable(o2) ? dynamic_cast<VRKItem*>(o2) : nullptr;
        if (item == nullptr || !item->IsItem() || item->bItemFlagB != high) continue;
        if (!VRK_TakeIntoHand(engine, item)) return false;
        item->bItemFlagA = 0;
        const VRKItemDef* def = VRK_GetItemInfoFromObject(item);
        // A sound id below 1 means the item has no take sound.
        if (def != nullptr && def->xSounds[kItemSoundTake].iSoundId >= 1) PlayAtParty(p, def->xSounds[kItemSoundTake].iSoundId);
        return true;
    }
    return false;
}

// Offers the click to each actuator on the square ahead, in slot order, so one click can set off
// several. The result is false only for an unusable engine or party or a square without a tile
// list; true does not mean that an actuator reacted.
bool VRK_UI_TryWallActuatorFrontThing(VRKEngine* engine, VRKPlayer* p) {
    if (!Usable(engine) || !Usable(p)) return false;
    int ax = 0, ay = 0;
    SquareAhead(p, &ax, &ay);
    VRKObjectList* list = engine->GetTileList(p->iMap, ax, ay);
    if (list == nullptr) return false;
    const int look = p->GetLookDirection();
    bool torchRotation = false, switchRotation = false;
    // The message of a case: the on-effect to the actuator's own square.
    auto send = [&](const VRKActuator* a, int sound, const char* name) {
        // Without the actuator's map there is neither a message nor a sound.
        if (engine->GetMap(a->iMap) == nullptr) return;
        auto* m = new (std::nothrow) VRKMessageEvent();
        if (m == nullptr) return;
        if (name != nullptr) m->SetName(name);
        const int x = a->GetTileX(), y = a->GetTileY();
        // Unlike SendStraight, this message is given to the engine with the actuator's delay, so
        // it must not be deleted here. The value carries the party's look direction, read once
        // before the loop.
        m->SetDelay(a->iDelay);
        m->SetAction(VRKActuator::EffectToAction(a->iEffectWhenOn));
        m->SetTargetTile(a->iMap, x, y);
        m->SetValue(look);
        m->iSenderKind = kVRKSenderParty;
        m->iMap = a->iMap;
        m->f3Position = m->f3EyePosition = {float(x), float(y), 0.5f};
        AudioSystem_PlaySoundAt(sound, a->iMap, x, y, 100, 0);
        engine->AddObject(m, m->iTargetMap, x, y);
    };
    for (int i = 0; i < list->GetSlotCount(); ++i) {
        VRKObject* o = list->GetObjectAt(i);
        if (!Usable(o) || !o->IsActuator()) continue;
        auto* a = dynamic_cast<VRKActuator*>(o);
        if (a == nullptr) continue;
        // Read again for each actuator, since an earlier one in the same click may have filled,
        // emptied or used up the hand.
        VRKObject* hand = engine->GetHandObject();
        const bool holding = Usable(hand);
        // Zero means no special sound, and each case then falls back to its own: the switch sound
        // for a coin slot, the eater sound for an item eater.
        const int coinSound = a->iOrnament == kCoinSlotOrnament ? kSoundCoinSlot : 0;
        if (a->iDMType == kCoinSlot && a->iValue > 0 && a->bActive && holding) {
            // The item is not checked against the slot's value and stays.
            send(a, coinSound != 0 ? coinSound : kSoundSwitch, "Mouse click");
        } else if (a->iDMType == kChampionMirror && a->bActive) {
            // The view flags are set before the mirror's champion joins and bCandidatePending
            // after it; the zones are refreshed last, when all of these are in place.
            VRK_View().bCandidateMode = 1;
            VRK_View().bInventoryShown = 1;
            VRK_UI_AcceptChampion(engine, p, 1);
            VRK_View().bCandidatePending = 1;
            engine->RefreshInterfaceZones(p, false);
        } else if (a->iDMType == kItemEater && a->iValue > 0 && a->bActive && holding) {
            // The object is gone after this call, so hand must not be used again in this pass.
            VRK_FreeHandObject(engine, hand);
            send(a, coinSound != 0 ? coinSound : kSoundItemEater, nullptr);
        } else if (a->iDMType == kTorchHolder) {
            // Any item on the square counts as the holder's torch here, while putting one in
            // requires IsTorch. With an item present and a full hand nothing happens and no
            // rotation is asked for.
            VRKObject* torch = list->FindLastItem();
            if (torch != nullptr) {
                // Taken only into an empty hand: a held object is never
                // dropped for it.
                if (!holding && VRK_TakeIntoHand(engine, torch)) torchRotation = true;
            } else if (IsTorch(hand)) {
                // Released first, so the object is never the hand object and on the square at the
                // same time.
                VRK_ReleaseHand(engine);
                hand->PlaceAt(p->iMap, ax, ay, hand->iDirection);
                if (engine->IsRegistered(hand))
                    engine->SetHeld(hand, false);
                else
                    engine->AddObject(hand, p->iMap, ax, ay);
                torchRotation = true;
            }
        } else if (a->iDMType == kWallSwitch && a->bActive) {
            const auto* deco = Usable(a->xLinkedDecoration) ? dynamic_cast<VRKDecoration*>(a->xLinkedDecoration)
                                                            : nullptr;
            // The sound depends on the linked decoration: graphics 44 and 45 play the lever sound,
            // while another number or no decoration plays the switch sound.
            const bool lever = deco != nullptr && (deco->iGraphicsNumber == 44 || deco->iGraphicsNumber == 45);
            send(a, lever ? kSoundLever : kSoundSwitch, nullptr);
        } else if (a->iDMType == kWallSwitch && a->bRotate) {
            // Reached only by a switch that is not active, as an active one is caught by the case
            // above. The rotation is only noted here, because reordering the list during the walk
            // could skip or repeat actuators.
            switchRotation = true;
        }
    }
    // Both requests rotate: twice when both asked.
    for (int n = int(torchRotation) + int(switchRotation); n > 0; --n) {
        list->RotateActuators();
        // Rotation changes which wall element comes last, so the shown decoration is chosen again
        // after every turn.
        engine->SelectLastWallElement(list);
    }
    return true;
}

// Handles the door ahead first, then the switch faces. With a lock wanting key 5 and an item of
// sub-type 5 in the hand, the locked sound plays, the lock is cleared, the item is used up and the
// door toggles, all in one call. Without the key only the locked sound plays and the door stays as
// it is.
bool VRK_UI_UnlockDoor(VRKEngine* engine, VRKPlayer* p) {
    if (!Usable(engine) || !Usable(p)) return false;
    const VRKTilePos f = p->GetFrontTilePos();
    VRKObjectList* list = engine->GetTileListAt(f);
    auto* door = list != nullptr ? dynamic_cast<VRKDoor*>(list->FindLastDoor()) : nullptr;
    if (door != nullptr) {
        const bool locked = door->bKeyLock != 0;
        const int key = locked ? door->iKeyItem : -1;
        if (locked) PlayAtParty(p, kSoundLocked);
        VRKObject* hand = engine->GetHandObject();
        // Only a locked door takes a key (an open one has key -1).
        if (locked && Usable(hand) && hand->IsItem() && hand->iDMNativeSubType == key) {
            door->bKeyLock = 0;
            door->iKeyItem = -1;
            VRK_FreeHandObject(engine, hand);
        }
        // Tests the lock as it is now, not the earlier copy in locked, so a door unlocked just
        // above is toggled as well.
        if (!door->bKeyLock) {
            SendStraight(door, kVRKActionToggle, f.iMap, float(f.iX), float(f.iY));
            PlayAtParty(p, kSoundDoorButton);
        }
    }
    // Switch faces, with or without a door.
    if (!p->IsFacingInteractive()) return true;
    VRKMap* map = engine->GetMap(p->iMap);
    if (map == nullptr) return true;
    bool changed = false;
    // Goes over the party's own wall side and the one in front. Kinds 2 and 3 become 4, and 4
    // becomes 3, so a face starting at 2 runs 4, 3, 4 and does not return to 2. Other kinds stay,
    // and the sound plays once even when both sides change.
    for (const VRKTilePos& pos : {p->GetTilePos(), f}) {
        const int kind = map->GetWallSideAt(pos);
        if (kind == 2 || kind == 3) {
            map->SetWallSideAt(pos, 4);
            changed = true;
        } else if (kind == 4) {
            map->SetWallSideAt(pos, 3);
            changed = true;
        }
    }
    if (changed) PlayAtParty(p, kSoundSwitchFace);
    return true;
}

// Toggles only the first door in the list; false means there was none on the square ahead.
bool VRK_UI_PushDoorButton(VRKEngine* engine, VRKPlayer* p) {
    if (!Usable(engine) || !Usable(p)) return false;
    int ax = 0, ay = 0;
    SquareAhead(p, &ax, &ay);
    VRKObjectList* list = engine->GetTileList(p->iMap, ax, ay);
    if (list == nullptr) return false;
    for (int i = 0; i < list->GetSlotCount(); ++i) {
        VRKObject* o = list->GetObjectAt(i);
        if (!Usable(o) || !o->IsDoor()) continue;
        SendStraight(o, kVRKActionToggle, p->iMap, float(ax), float(ay));
        PlayAtParty(p, kSoundDoorButton);
        return true;
    }
    return false;
}

bool VRK_UI_ActivateFront(VRKEngine* engine, VRKPlayer* p) {
    if (!Usable(engine) || !Usable(p)) return false;
    // Played before the square is looked up, so the click is heard even when there is nothing
    // ahead.
    PlayAtParty(p, kSoundDoorButton);
    int ax = 0, ay = 0;
    SquareAhead(p, &ax, &ay);
    VRKObjectList* list = engine->GetTileList(p->iMap, ax, ay);
    if (list == nullptr) return false;
    const int look = p->GetLookDirection();
    for (int i = 0; i < list->GetSlotCount(); ++i) {
        VRKObject* o = list->GetObjectAt(i);
        if (!Usable(o)) continue;
        // A door ends the search for ladders, but the toggle message after the loop is still sent.
        if (o->IsDoor()) break;
        const auto* a = o->IsActuator() ? dynamic_cast<const VRKActuator*>(o) : nullptr;
        if (a == nullptr || !a->IsLadder()) continue;
        LogColor(0, 15, 4, "There is a ladder!\n");
        // If the ladder's destination isn't in the loaded world the party stays, and neither the
        // camera nor the screen map is told.
        if (!MoveParty(engine, p, kLadderMap, float(kLadderX), float(kLadderY))) continue;
        TellCamera(p);
        const VRKMovementHooks hooks = VRK_GetMovementHooks();
        if (hooks.setScreenMap != nullptr) hooks.setScreenMap(kLadderMap);
        PlayAtParty(p, kSoundTeleport);
    }
    engine->CreateMessageEvent(p, kVRKActionToggle, ax, ay, p->iMap, look, 0);
    return true;
}

// Hands one action to every usable object on the nine squares around o, its own included: for o at
// (5, 7) that is x 4..6 and y 6..8. Squares without a tile list, such as those past a map edge,
// are skipped.
bool VRK_UI_BroadcastAround(VRKEngine* engine, VRKObject* o, VRKObject* source, int action) {
    if (!Usable(engine) || !Usable(o) || !Usable(source)) return false;
    // The map number comes from the source's object-type field; only a map
    // the world has is walked.
    const int map = source->iObjectType;
    if (engine->GetMap(map) == nullptr) return false;
    auto* m = new (std::nothrow) VRKMessageEvent();
    if (m == nullptr) return false;
    m->iAction = action;
    AudioSystem_PlaySoundAt(kSoundDoorButton, o->iMap, o->GetTileX(), o->GetTileY(), 255, 0);
    for (int x = o->GetTileX() - 1; x <= o->GetTileX() + 1; ++x) {
        for (int y = o->GetTileY() - 1; y <= o->GetTileY() + 1; ++y) {
            VRKObjectList* list = engine->GetTileList(map, x, y);
            if (list == nullptr) continue;
            for (int i = 0; i < list->GetSlotCount(); ++i) {
                VRKObject* target = list->GetObjectAt(i);
                if (!Usable(target)) continue;
                LogColor(0, 15, 0, "EVENT: %8x ON OBJ(%02d/%02d) %08x (%s)\n",
                         unsigned(reinterpret_cast<uintptr_t>(m)), i, list->GetSlotCount(),
                         unsigned(reinterpret_cast<uintptr_t>(target)), target->GetObjectTypeName());
                // The same message goes to every target in turn and is deleted only after the last
                // square, so a change one receiver makes to it is seen by the next.
                target->ProcessImmediate(m);
            }
            LogResetColor();
        }
    }
    delete m;
    return true;
}

bool VRK_UI_AdjustEyeHeight(VRKPlayer* p, float delta) {
    if (!Usable(p)) return false;
    // The change is relative, so repeated calls add up and a negative delta lowers the eye.
    p->f3EyePosition.z += delta;
    p->bHoldVertical = 1;
    VRK_ShowViewInfo();
    return true;
}

namespace {
// The square is the one in front of the party, but the map is the caller's choice and need not be
// the party's own. False when that map doesn't exist or SetSquareType refuses.
bool SetFrontSquare(VRKEngine* engine, VRKPlayer* p, int map, int type) {
    if (!Usable(engine) || !Usable(p)) return false;
    VRKMap* m = engine->GetMap(map);
    return m != nullptr && m->SetSquareType(p->GetFrontTileX(), p->GetFrontTileY(), type);
}
}  // namespace

bool VRK_UI_OpenFrontSquare(VRKEngine* engine, VRKPlayer* p, int map) {
    return SetFrontSquare(engine, p, map, kVRKSquareFloor);
}
bool VRK_UI_WallFrontSquare(VRKEngine* engine, VRKPlayer* p, int map) {
    return SetFrontSquare(engine, p, map, kVRKSquareWall);
}

bool VRK_UI_ResetHeading(VRKPlayer* p) {
    if (!Usable(p)) return false;
    p->f3HeadRotation.z = 0.0f;
    p->RotateHead({0.0f, 0.0f, 0.0f});
    // Told last, so that the camera receives the rotation left by both steps above.
    TellCamera(p);
    return true;
}

// Moves the party by delta maps and keeps its x and y. The target is held within 0..count - 1: on
// map 9 of 10, delta 1 gives 10, is cut back to 9 and returns true without a move. False when the
// target map doesn't hold the party's square.
bool VRK_UI_ChangeLevel(VRKEngine* engine, VRKPlayer* p, int delta) {
    const VRKWorld* world = Usable(engine) ? engine->GetWorld() : nullptr;
    const int count = world != nullptr ? world->GetMapCount() : 0;
    // This data set counts its maps the other way, so here VRK_UI_LevelUp leads to a lower map
    // number.
    if (Usable(engine) && engine->GetDataSet() == kVRKDataSetBloodwych) delta = -delta;
    if (!Usable(p)) return false;
    int m = p->iMap + delta;
    if (m > count - 1) m = count - 1;
    if (m < 0) m = 0;
    if (m == p->iMap) return true;
    return MoveParty(engine, p, m, p->f3Position.x, p->f3Position.y);
}

bool VRK_UI_LevelUp(VRKEngine* engine, VRKPlayer* p) { return VRK_UI_ChangeLevel(engine, p, 1); }
bool VRK_UI_LevelDown(VRKEngine* engine, VRKPlayer* p) { return VRK_UI_ChangeLevel(engine, p, -1); }

// Leaves exactly one decoration of the list shown, the last in slot order, by clearing bShown on
// each and setting it on the last one found. It must run again whenever the order changes; a list
// without decorations is left as it is.
bool VRKEngine::SelectLastWallElement(VRKObjectList* list) {
    if (list == nullptr) return true;
    VRKDecoration* last = nullptr;
    for (int i = 0; i < list->GetSlotCount(); ++i) {
        // The type first: the cast is asked only of wall elements, so a
        // tile without one costs a read of each object's type.
        VRKObject* o = list->GetObjectAt(i);
        if (o == nullptr || !o->IsWallElement()) continue;
        auto* d = dynamic_cast<VRKDecoration*>(o);
        if (d == nullptr) continue;
        d->bShown = 0;
        last = d;
    }
    if (last != nullptr) last->bShown = 1;
    return true;
}
