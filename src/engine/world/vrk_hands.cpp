/*
 * Moves an object between the floor, the hand and the champions' inventories, and runs the action
 * menu and the mirror's champion offer. The engine's hand pointer is the shared state:
 * VRK_TakeIntoHand fills it and VRK_ReleaseHand empties it, both keeping the icon ids and player
 * 0's hand item in step. After a release the object has no new place yet, so the caller must
 * store, drop, throw or delete it. An action takes two calls: VRK_UI_SwitchToHandAction selects
 * the champion and opens the menu, then VRK_UI_EngageAction carries out the chosen entry and
 * clears the selection.
 */
#include "engine/world/vrk_hands.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/log.h"
#include "core/zmem.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_audio_seam.h"
#include "engine/world/vrk_interface_zones.h"
#include "engine/world/vrk_inventory.h"
#include "engine/world/vrk_object_list.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_rand.h"
#include "engine/world/vrk_usable.h"

namespace {
// Null both for an item in no container and for an object that is not a VRKItem; callers here just
// test the result against null.
const void* ContainerOf(const VRKObject* object) {
    const auto* item = dynamic_cast<const VRKItem*>(object);
    return item != nullptr ? item->GetContainer() : nullptr;
}
}  // namespace

// ------------------------------------------------------------------ icons
VRKItemDef* VRK_GetItemInfoFromObject(const VRKObject* object) { return GetObjectItemDef(object); }

namespace {
// Without an item definition the icon ids keep their old values and the result is false.
bool SetIcon(VRKEngine& engine, const VRKObject* object) {
    const VRKItemDef* def = VRK_GetItemInfoFromObject(object);
    if (def == nullptr) return false;
    engine.iHandIconImage = def->iIconImageId;
    engine.iHandIconMask = def->iIconMaskId;
    return true;
}

void ClearIcon(VRKEngine& engine) { engine.iHandIconImage = engine.iHandIconMask = -1; }
}  // namespace

// The icon goes to the engine the object belongs to; an object without a usable engine falls back
// to the current or standby engine.
bool VRK_SetHandIcon(const VRKObject* object) {
    VRKEngine* owner = object != nullptr && Usable(object) ? object->xEngine : nullptr;
    return SetIcon(Usable(owner) ? *owner : VRK_Engine(), object);
}

// Acts on the current engine, or the standby one when none is current, whereas VRK_ReleaseHand
// clears the icon of the engine it is given.
void VRK_ClearHandIcon() { ClearIcon(VRK_Engine()); }

// ------------------------------------------------------------- hand state
bool VRK_TakeIntoHand(VRKEngine* engine, VRKObject* object) {
    // A full hand refuses, so a swap must release the old object first. An object still in a
    // container refuses too: take it out of its inventory before calling.
    if (!Usable(engine) || !Usable(object) || engine->GetHandObject() != nullptr) return false;
    if (ContainerOf(object) != nullptr) return false;
    // The engine owns whatever is held: an object made for the hand joins
    // its class and map lists here, on no tile, where the party stands (the
    // place it falls back to should a container ever let it go).
    if (!engine->IsRegistered(object)) {
        // The position has to be set before AddObject, which reads the map and tile from the
        // object. Without a usable player 0 the object registers at the position it already has.
        if (const VRKPlayer* p = engine->GetPlayer(0); Usable(p)) {
            object->iMap = p->iMap;
            object->SetPosition({float(p->GetTileX()), float(p->GetTileY()), object->f3Position.z});
        }
        engine->AddObject(object, object->iMap, object->GetTileX(), object->GetTileY());
    }
    // Asked again because AddObject can refuse the object's class; such an object still goes into
    // the hand, but has no list entries to move.
    if (engine->IsRegistered(object)) engine->SetHeld(object, true);
    engine->SetHandObject(object);
    if (VRKPlayer* p = engine->GetPlayer(0); Usable(p)) p->SetHandItem(object);
    SetIcon(*engine, object);
    return true;
}

// Empties the hand and returns what it held, null for an empty hand. The object's registration is
// not touched: a registered one stays in its class and map lists, marked as held and on no tile,
// until the caller places it.
VRKObject* VRK_ReleaseHand(VRKEngine* engine) {
    if (!Usable(engine)) return nullptr;
    VRKObject* held = engine->GetHandObject();
    engine->SetHandObject(nullptr);
    if (VRKPlayer* p = engine->GetPlayer(0); Usable(p)) p->SetHandItem(nullptr);
    ClearIcon(*engine);
    return held;
}

// Deletes the object by one of two ways, depending on who knows it. The pointer is dead after a
// true result.
bool VRK_FreeHandObject(VRKEngine* engine, VRKObject* object) {
    if (!Usable(object)) return false;
    // Done first so that the hand, its icon and player 0's hand item do not outlive the object.
    if (Usable(engine) && engine->GetHandObject() == object) VRK_ReleaseHand(engine);
    // The object's own engine wins over the one passed in, since its lists are the ones that hold
    // the object.
    VRKEngine* owner = Usable(object->xEngine) ? object->xEngine : engine;
    if (Usable(owner) && (owner->IsRegistered(object) || ContainerOf(object) != nullptr)) {
        // Unlists it and clears what parties, champions and missiles keep of
        // it, the container holding it included.
        return owner->DestroyObject(object);
    }
    // An object in no list and no container skips DestroyObject, so the references the parties
    // keep are cleared here before the plain delete.
    if (Usable(owner))
        for (int slot = 0; slot < kVRKPlayerSlots; ++slot)
            if (VRKPlayer* p = owner->GetPlayer(slot); Usable(p)) VRK_ForgetObject(p, object);
    delete object;
    return true;
}

// ------------------------------------------------------------ status line
VRKStatusSink VRK_SetStatusSink(VRKStatusSink sink) {
    // The sink belongs to the current engine's status line. The previous one is returned so that a
    // caller can put it back later.
    VRKStatusLine& line = VRK_Engine().StatusLine();
    std::lock_guard<std::mutex> hold(line.xLock);
    const VRKStatusSink before = line.xSink;
    line.xSink = sink;
    return before;
}

void VRK_PostStatusMessage(const char* text) {
    VRKStatusLine& line = VRK_Engine().StatusLine();
    // The sink is copied under the lock and called after it is released. The lock is a plain
    // mutex, so a sink that posts a message or changes the sink itself would otherwise deadlock.
    VRKStatusSink sink;
    {
        std::lock_guard<std::mutex> hold(line.xLock);
        // The stored copy is cut to 511 characters and a terminator, while the sink receives the
        // full text. Null is treated as an empty text in both places.
        std::snprintf(line.szText, sizeof line.szText, "%s", text != nullptr ? text : "");
        sink = line.xSink;
    }
    if (sink != nullptr) sink(text != nullptr ? text : "");
}

// The pointer leads into the status line's own buffer, so the next post changes the text behind
// it.
const char* VRK_GetPostedStatusMessage() { return VRK_Engine().StatusLine().szText; }

// -------------------------------------------------------- hand operations
namespace {
using Lock = std::unique_lock<std::recursive_mutex>;
// The returned lock must be kept in a named local to cover the whole function. Without a usable
// engine it is empty and locks nothing. The mutex is recursive, so VRK_UI_EngageAction can call
// VRK_UI_ConsumeObject while holding it.
Lock Hold(VRKEngine* engine) { return Usable(engine) ? Lock(engine->WorldMutex()) : Lock(); }

constexpr double kPi = 3.141592653589793;
// In radians, about 45 degrees: an eighth of a full circle, added to or taken from the heading to
// shift a throw to one side.
constexpr float kHalfTurn = 0.785375f;

// The champion of a party slot 0..8; null for any other number.
VRKChampion* ChampionAt(const VRKPlayer* party, int slot) {
    if (!Usable(party) || slot < 0 || slot >= kVRKChampionSlots) return nullptr;
    VRKChampion* c = party->GetChampion(slot);
    return Usable(c) ? c : nullptr;
}

// Grid of the set for an inventory number 0..9; -1 for any other number.
int GridOfInventory(int number) {
    static const int kGrid[10] = {kVRKSetBackpack, kVRKSetScabbard, kVRKSetPouch, kVRKSetHead,     kVRKSetBack,
                                  kVRKSetTorso,    kVRKSetLegs,     kVRKSetFoot,  kVRKSetHandLeft, kVRKSetHandRight};
    return number >= 0 && number <= 9 ? kGrid[number] : -1;
}

// The item definition the floor uses: categories 5..10 for object types
// 17..22, none for other types.
const VRKItemDef* FloorItemDef(const VRKObject* o) {
    if (o->iObjectType < kVRKTypeWeapon || o->iObjectType > kVRKTypeMiscellaneous) return nullptr;
    return VRK_DefinitionsOf(o).GetItemDef(o->iObjectType - 12, o->iDMNativeSubType);
}

// 0 when the object has no definition; the caller plays a sound only from 1 up.
int ItemSound(const VRKObject* o, int record) {
    const VRKItemDef* def = VRK_GetItemInfoFromObject(o);
    return def != nullptr ? def->xSounds[record].iSoundId : 0;
}

void ClearNicheFlag(VRKObject* o) {
    if (auto* item = dynamic_cast<VRKItem*>(o)) item->bItemFlagA = 0;  // the wall-niche flag
}

// The party must be usable: it is read here without a test.
bool PlayAtParty(const VRKPlayer* p, int sound, int volume) {
    return AudioSystem_PlaySoundAt(sound, p->iMap, p->GetTileX(), p->GetTileY(), volume, 0);
}

// The item on a tile list that the floor gives to the hand: the first in
// slot order, or the last.
VRKObject* FloorItem(const VRKObjectList* list, bool last) {
    VRKObject* found = nullptr;
    for (int i = 0; list != nullptr && i < list->GetSlotCount(); ++i) {
        VRKObject* o = list->GetObjectAt(i);
        // Objects marked for destruction are passed over, because the sweep is going to delete
        // them.
        if (!Usable(o) || !o->IsItem() || o->bMarkedForDestruction) continue;
        found = o;
        if (!last) break;
    }
    return found;
}
}  // namespace

bool VRK_UI_InventoryClick(VRKEngine* engine, VRKPlayer* party, int champion, int inventory, int row, int column) {
    Lock hold = Hold(engine);
    if (!Usable(party) || !Usable(engine)) return false;
    VRKChampion* c = champion == -1 ? nullptr : ChampionAt(party, champion);
    // A champion of -1, or a slot with no usable champion, means the party's current champion.
    if (c == nullptr) c = party->GetCurrentChampion();
    VRKInventory* inv = nullptr;
    const int grid = GridOfInventory(inventory);
    if (Usable(c) && Usable(c->GetInventorySet()) && grid >= 0) inv = c->GetInventorySet()->Get(grid);
    // Only the used part of a grid holds items.
    if (inv != nullptr && (column < 0 || row < 0 || column >= inv->iWidth || row >= inv->iHeight)) inv = nullptr;
    if (inv == nullptr) return false;
    // The parameters come as row, column, but the inventory calls take column first.
    VRKObject* slot = inv->GetItemAt(column, row);
    VRKObject* hand = engine->GetHandObject();
    if (hand != nullptr && slot == nullptr) {  // put
        // The hand is released only after the cell has accepted the object, so a refused put
        // leaves it in the hand.
        if (!inv->PutItemAt(hand, column, row)) return false;
        VRK_ReleaseHand(engine);
        return true;
    }
    if (hand == nullptr && slot != nullptr) {  // take
        // Removal comes first because VRK_TakeIntoHand refuses an object that is still in a
        // container. If the hand refuses it all the same, the item goes back to its cell.
        if (!inv->RemoveItemAt(slot, column, row)) return false;
        if (VRK_TakeIntoHand(engine, slot)) return true;
        inv->PutItemAt(slot, column, row);
        return false;
    }
    if (hand != nullptr && slot != nullptr) {  // swap
        // The cell is tested before anything moves. The old item must then leave to make room, and
        // it returns to its cell if the held one is refused.
        if (!inv->IsSlotEnabled(column, row) || !inv->RemoveItemAt(slot, column, row)) return false;
        if (!inv->PutItemAt(hand, column, row)) {
            inv->PutItemAt(slot, column, row);
            return false;
        }
        // This order is required: the hand has to be empty before it can take the old item.
        VRK_ReleaseHand(engine);
        VRK_TakeIntoHand(engine, slot);
        return true;
    }
    return false;
}

bool VRK_UI_DropHandObject(VRKEngine* engine, int x, int y, int side) {
    Lock hold = Hold(engine);
    if (!Usable(engine)) return false;
    VRKPlayer* p = engine->GetPlayer(0);
    VRKObject* o = engine->GetHandObject();
    if (!Usable(p) || !Usable(o)) return false;
    const int map = p->iMap;
    // A square outside the map has no floor: the hand keeps the object.
    if (engine->GetTileList(map, x, y) == nullptr) return false;
    VRK_ReleaseHand(engine);
    // Map and position are set before the lists are touched, since SetHeld puts the object back on
    // the tile list of its current position.
    o->iMap = map;
    o->SetPosition({float(x), float(y), 0.05f});
    o->iDMSidePosition = side;
    // Still in its class and map lists when it came from the world: it only
    // goes back on a tile; one made for the hand is registered now.
    if (engine->IsRegistered(o)) {
        engine->SetObjectMap(o, map);
        engine->SetHeld(o, false);
    } else {
        engine->AddObject(o, map, x, y);
    }
    const VRKItemDef* def = FloorItemDef(o);
    if (o->IsItem()) ClearNicheFlag(o);
    if (def != nullptr && def->xSounds[kItemSoundPutDown].iSoundId > 0)
        PlayAtParty(p, def->xSounds[kItemSoundPutDown].iSoundId, 255);
    // Every active floor actuator on the square sends its message when the object lands. The count
    // is taken beforehand so that objects added during the loop are not visited, and the second
    // bound covers a list that shrinks.
    const VRKObjectList* list = engine->GetTileList(map, x, y);
    const int count = list != nullptr ? list->GetSlotCount() : 0;
    for (int i = 0; i < count && i < list->GetSlotCount(); ++i) {
        auto* a = dynamic_cast<VRKActuator*>(list->GetObjectAt(i));
        if (!Usable(a) || !a->IsFloorActuator() || !a->bActive) continue;
        engine->CreateMessageEvent(a, VRKActuator::EffectToAction(a->iEffectWhenOn), a->iTargetX, a->iTargetY,
                                   a->iTargetMap, a->iTargetSide, a->iDelay);
        // A one-shot actuator is switched off after its first message, so later drops pass it by.
        if (a->bOperateOnce) a->bActive = 0;
    }
    VRK_ClearHandIcon();
    return true;
}

namespace {
bool TakeFromFloor(VRKEngine* engine, VRKPlayer* p, int x, int y, bool last) {
    if (!Usable(engine) || !Usable(p) || engine->GetHandObject() != nullptr) return false;
    VRKObject* item = FloorItem(engine->GetTileList(p->iMap, x, y), last);
    if (item == nullptr) return false;
    // The last flag separates the two callers: a pick-up from a given square clears the niche flag
    // and plays the take sound, while the other path does neither.
    if (!last) ClearNicheFlag(item);
    if (!VRK_TakeIntoHand(engine, item)) return false;
    // VRK_TakeIntoHand updates player 0 alone; this covers a party in another slot.
    p->SetHandItem(item);
    if (!last) {
        const int sound = ItemSound(item, kItemSoundTake);
        if (sound >= 1) PlayAtParty(p, sound, 255);
    }
    return true;
}
}  // namespace

bool VRK_UI_PickUpFromFloor(VRKEngine* engine, VRKPlayer* party, int x, int y, int) {
    Lock hold = Hold(engine);
    return TakeFromFloor(engine, party, x, y, false);
}

bool VRK_UI_TakeAllFromSquare(VRKEngine* engine, VRKPlayer* party) {
    Lock hold = Hold(engine);
    // Takes a single item per call, the last in slot order on the party's own square.
    if (!Usable(party)) return false;
    return TakeFromFloor(engine, party, party->GetTileX(), party->GetTileY(), true);
}

namespace {
// Throws the hand object from the party's square, shifted by the offset's
// angle when asked.
bool ThrowFromHand(VRKEngine* engine, bool shifted, float shift, float speed) {
    if (!Usable(engine)) return false;
    VRKPlayer* p = engine->GetPlayer(0);
    VRKObject* o = engine->GetHandObject();
    // Only an item can fly; anything else stays in the hand.
    if (!Usable(p) || !Usable(o) || dynamic_cast<VRKItem*>(o) == nullptr) return false;
    // The heading is turned from degrees into radians.
    const double h = double(p->GetHeadRotation().z) / 360.0 * 2.0 * kPi;
    // Truncation keeps just the quarter turns: heading 90 gives sin 1 and cos near 0, so (1, 0),
    // while 45 gives (0, 0). ThrowObject flies along (dx, -dy), so heading 0, which gives (0, 1),
    // moves towards lower rows.
    const int dx = int(std::sin(h)), dy = int(std::cos(h));
    float x0 = float(int(p->f3Position.x)), y0 = float(int(p->f3Position.y));
    if (shifted) {
        // The start point moves 0.3 tiles along the shifted angle. At heading 0 with +kHalfTurn, x
        // changes by -0.21 and y by +0.21; with -kHalfTurn both change by +0.21.
        const double a = h + double(shift);
        x0 += float(-std::sin(a) * 0.3);
        y0 += float(std::cos(a) * 0.3);
    }
    VRK_ReleaseHand(engine);
    engine->ThrowObject(o, x0, y0, dx, dy, speed, p->iMap);
    VRK_ClearHandIcon();
    return true;
}
}  // namespace

bool VRK_UI_ThrowHandObject(VRKEngine* engine, int right) {
    Lock hold = Hold(engine);
    // The two sides differ in the sign of the shift. This throw is slower than the straight one
    // below, 0.075 against 0.2.
    return ThrowFromHand(engine, true, right == 0 ? kHalfTurn : -kHalfTurn, 0.075f);
}

bool VRK_UI_ThrowHandObjectAhead(VRKEngine* engine) {
    Lock hold = Hold(engine);
    return ThrowFromHand(engine, false, 0.0f, 0.2f);
}

bool VRK_UI_ConsumeHandObject(VRKEngine* engine, VRKPlayer* party) {
    Lock hold = Hold(engine);
    if (!Usable(engine) || !Usable(party)) return false;
    VRKObject* o = engine->GetHandObject();
    if (!Usable(o)) return false;
    // These are the sounds of the Drink and Eat actions. The sound comes first because the object
    // is gone after the next call.
    PlayAtParty(party, o->IsPotion() ? 1518 : 1517, 100);
    return VRK_FreeHandObject(engine, o);
}

bool VRK_UI_ConsumeObject(VRKPlayer* party, VRKObject* object) {
    // The engine comes from the party. Without one, VRK_FreeHandObject still finds the owner
    // through the object itself.
    VRKEngine* engine = Usable(party) && Usable(party->xEngine) ? party->xEngine : nullptr;
    Lock hold = Hold(engine);
    return VRK_FreeHandObject(engine, object);
}

bool VRK_UI_SwitchToHandAction(VRKEngine* engine, VRKPlayer* party, int champion) {
    Lock hold = Hold(engine);
    LogColorNull(0, 7, 0, "VRK_UI_SwitchToHandAction %d\n", champion);
    if (!Usable(engine)) return false;
    // Stored before the checks, so the champion stays selected even when a running cooldown or an
    // empty slot makes this return false.
    engine->iSelectedChampion = champion;
    const VRKChampion* c = ChampionAt(party, champion);
    if (c == nullptr || c->fActionCooldown > 0.0f) return false;
    VRK_View().bActionMenu = 1;
    engine->RefreshInterfaceZones(party, false);
    return true;
}

bool VRK_GetActionNames(const VRKPlayer* party, int champion, const char* names[3]) {
    // "?" marks an entry without an action, and VRK_UI_EngageAction stops on it. The names point
    // at literals or at the item definition's strings, so the caller must not free them.
    for (int i = 0; i < 3; ++i) names[i] = "?";
    const VRKChampion* c = ChampionAt(party, champion);
    if (c == nullptr) return false;
    const VRKObject* w = c->GetRightHandItem();
    // An empty right hand offers the three bare-handed actions.
    if (!Usable(w)) {
        names[0] = "Punch";
        names[1] = "Kick";
        names[2] = "War Cry";
        return true;
    }
    if (const VRKItemDef* def = GetObjectItemDef(w))
        for (int i = 0; i < 3; ++i)
            if (Usable(def->szActions[i])) names[i] = def->szActions[i];
    return true;
}

namespace {
// What an action does besides its sound: melee strikes the square ahead, hitSound also plays the
// sound of what was struck, and extra throws or uses up the right-hand item.
struct ActionKind {
    const char* name;
    int sound;  // -1: the war cry
    bool melee, hitSound;
    enum { kNone, kThrow, kConsume } extra;
};
// Looked up by exact name. Throw has sound 0 here because ThrowObject plays the throw sound
// itself; it also strikes the square ahead, without a hit sound.
const ActionKind kActions[] = {
    {"Throw", 0, true, false, ActionKind::kThrow},       {"War Cry", -1, false, false, ActionKind::kNone},
    {"Punch", 1520, true, true, ActionKind::kNone},      {"Kick", 1521, true, true, ActionKind::kNone},
    {"Chop", 1523, true, true, ActionKind::kNone},       {"Eat", 1517, false, false, ActionKind::kConsume},
    {"Drink", 1518, false, false, ActionKind::kConsume}, {"Freeze Life", 1525, false, false, ActionKind::kConsume},
};
// Used for any named action missing from the table: a melee strike with sound 1522.
const ActionKind kOtherAction = {nullptr, 1522, true, true, ActionKind::kNone};

int WarCrySound(const VRKChampionDef* def) {
    if (def == nullptr) return 1519;
    // The voice's war cry replaces the champion's own sound whenever a voice is found, even with
    // -1. A champion sound of 1600 with a voice sound of -1 therefore ends as 1519.
    int candidate = def->iWarCrySound;
    if (const VRKVoiceDef* voice = FindVoiceDef(def->szVoiceName)) candidate = voice->xWarCry.iFirstSound;
    return candidate != -1 ? candidate : 1519;
}

// The strike on the square ahead; returns the hit sound (-1 when nothing
// there can be hit).
int MeleeStep(VRKEngine* engine, VRKPlayer* p, int fx, int fy) {
    const int map = p->iMap;
    bool target = false;
    int doorSound = -1, creatureSound = -1;
    auto* door = dynamic_cast<VRKDoor*>(engine->FindDoorAt(map, fx, fy));
    // An open or destroyed door does not count as something to hit.
    if (Usable(door) && !door->IsPassable() && !door->IsDestroyed()) {
        target = true;
        if (const VRKDoorDef* def = engine->Definitions().GetDoorDef(0, door->iDoorType)) doorSound = def->iHitSound;
    }
    auto* creature = dynamic_cast<VRKCreature*>(engine->FindCreatureAt(map, fx, fy));
    if (Usable(creature)) {
        target = true;
        if (const VRKCreatureDef* def = engine->Definitions().GetCreatureDef(creature->iCreatureType, 0))
            creatureSound = def->iGetHitSound;
    }
    const bool wall = engine->IsSolid(fx, fy, map);
    target = target || wall;

    VRKBuffDamage damage;
    damage.SetSource(p);
    // 4 to 8 points: a draw of 13 gives 13 % 5 = 3, so 7.
    const int amount = 4 + VRK_Rand() % 5;
    damage.fAmount = float(amount);
    char text[64];
    std::snprintf(text, sizeof text, "Champion hits for %d damage !", amount);
    VRK_PostStatusMessage(text);
    if (Usable(creature))
        damage.ApplyToCreature(creature);
    else if (Usable(door))
        damage.ApplyToDoor(door);
    if (!target) return -1;
    // 1524 is the sound for a wall, or for a target whose definition has none. A door's sound
    // replaces it, and a creature's sound replaces both.
    int sound = 1524;
    if (doorSound != -1) sound = doorSound;
    if (creatureSound != -1) sound = creatureSound;
    return sound;
}
}  // namespace

bool VRK_UI_EngageAction(VRKEngine* engine, VRKPlayer* party, int action) {
    Lock hold = Hold(engine);
    if (!Usable(engine)) return false;
    // With no champion selected, the action falls to party slot 0.
    if (engine->iSelectedChampion == -1) engine->iSelectedChampion = 0;
    const int selected = engine->iSelectedChampion;
    VRK_View().bActionMenu = 0;
    engine->RefreshInterfaceZones(party, false);
    LogColorNull(0, 7, 0, "VRK_UI_EngageAction %d for champion %d\n", action, selected);
    if (!Usable(party)) {
        engine->iSelectedChampion = -1;
        return false;
    }
    // The party's square is noted now and used for the action sound at the end.
    const int map = party->iMap, tx = party->GetTileX(), ty = party->GetTileY();
    VRKChampion* c = ChampionAt(party, selected);
    const VRKChampionDef* def = c != nullptr ? VRK_DefinitionsOf(party).GetChampionDef(c->GetDefIndex()) : nullptr;
    if (c != nullptr) c->fActionCooldown = 100.0f;
    const char* names[3];
    VRK_GetActionNames(party, selected, names);
    // An action number outside 0..2 is handled like an entry without an action.
    const char* name = action >= 0 && action <= 2 ? names[action] : "?";
    if (std::strcmp(name, "?") == 0) {
        engine->iSelectedChampion = -1;
        return false;
    }
    const ActionKind* kind = &kOtherAction;
    for (const ActionKind& k : kActions)
        if (std::strcmp(k.name, name) == 0) {
            kind = &k;
            break;
        }
    const int actionSound = kind->sound == -1 ? WarCrySound(def) : kind->sound;
    VRKObject* w = c != nullptr ? c->GetRightHandItem() : nullptr;

    if (kind->extra == ActionKind::kConsume && c != nullptr && Usable(w)) {
        // The item leaves the champion's hand before it is deleted, so the champion keeps no
        // pointer to it.
        c->TakeRightHandItem();
        VRK_UI_ConsumeObject(party, w);
    }
    const int fx = party->GetFrontTileX(), fy = party->GetFrontTileY();
    const int hitSound = kind->melee ? MeleeStep(engine, party, fx, fy) : -1;
    // A consumed item may already be deleted here. An action has a single extra, so the kind test
    // keeps this branch from reading it. Something that is not a VRKItem stays in the champion's
    // hand.
    if (kind->extra == ActionKind::kThrow && c != nullptr && Usable(w) && dynamic_cast<VRKItem*>(w) != nullptr) {
        int dx = 0, dy = 0;
        party->GetFacingOffset(&dx, &dy);
        c->TakeRightHandItem();
        engine->ThrowObject(w, float(int(party->f3Position.x)), float(int(party->f3Position.y)), dx, dy, 0.075f, map);
    }
    AudioSystem_PlaySoundAt(actionSound, map, tx, ty, 125, 0);
    // Played on the square ahead, where the blow landed; the action sound above comes from the
    // party's square.
    if (kind->hitSound && hitSound != -1) AudioSystem_PlaySoundAt(hitSound, map, fx, fy, 100, 150);
    engine->iSelectedChampion = -1;
    return true;
}

namespace {
constexpr int kMirrorType = 127;

// The first actuator of the mirror type in slot order, or null for a missing list or a square
// without one.
VRKActuator* FindMirror(const VRKObjectList* list) {
    for (int i = 0; list != nullptr && i < list->GetSlotCount(); ++i) {
        auto* a = dynamic_cast<VRKActuator*>(list->GetObjectAt(i));
        if (Usable(a) && a->IsActuator() && a->iDMType == kMirrorType) return a;
    }
    return nullptr;
}

bool HasFreeSlot(const VRKPlayer* p) {
    // Looks at slots 0 to 7; a slot counts as taken as soon as its pointer is set.
    for (int slot = 0; slot < 8; ++slot)
        if (p->axChampions[slot] == nullptr) return true;
    return false;
}

bool HasCandidate(const VRKPlayer* p) {
    // An iCandidateSlot outside the valid range gives null here, and so no candidate.
    const VRKChampion* c = ChampionAt(p, p->iCandidateSlot);
    return c != nullptr && c->bCandidate;
}

// A champion from the mirror's row joins as a candidate with the items of
// the mirror's square, which leave the square for its inventories.
void OfferChampion(VRKPlayer* p, const VRKActuator* mirror, const VRKObjectList* list) {
    // One candidate at a time. The mirror's iValue is the champion's definition index, and a
    // mirror without a matching definition offers nobody.
    if (!HasFreeSlot(p) || HasCandidate(p) || VRK_DefinitionsOf(p).GetChampionDef(mirror->iValue) == nullptr) return;
    auto* champion = new VRKChampion(mirror->iValue);
    if (!p->AddChampion(champion)) {
        // A refused champion still belongs to this function, so it is deleted here.
        delete champion;
        return;
    }
    p->iCandidateSlot = p->GetChampionSlot(champion);
    // The items are collected first because AddItem takes them off the square; walking the list
    // while it shrinks would skip some.
    std::vector<VRKObject*> items;
    for (int i = 0; i < list->GetSlotCount(); ++i)
        if (VRKObject* o = list->GetObjectAt(i); Usable(o) && o->IsItem() && !o->bMarkedForDestruction)
            items.push_back(o);
    for (VRKObject* o : items) champion->AddItem(o);
    champion->bCandidate = 1;
}
}  // namespace

bool VRK_UI_AcceptChampion(VRKEngine* engine, VRKPlayer* party, int status) {
    Lock hold = Hold(engine);
    // Status 1 opens the offer and status 0 completes it. Any other value leaves the view modes,
    // mirror and candidates alone and just refreshes the click zones. The view modes change even
    // when there is no usable party.
    if (status == 0) {
        VRK_View().bCandidateMode = VRK_View().bInventoryShown = VRK_View().bStatsShown = 0;
    } else if (status == 1) {
        VRK_View().bCandidateMode = VRK_View().bInventoryShown = 1;
        VRK_View().bStatsShown = 0;
    }
    if (!Usable(engine) || !Usable(party)) return false;
    const VRKObjectList* list = engine->GetTileList(party->iMap, party->GetFrontTileX(), party->GetFrontTileY());
    // The mirror is looked for on the square ahead of the party. Completing the offer switches it
    // off.
    if (VRKActuator* mirror = FindMirror(list)) {
        if (status == 1)
            OfferChampion(party, mirror, list);
        else if (status == 0)
            mirror->bActive = 0;
    }
    // Confirming comes before the refresh, so the click zones are worked out with the candidates
    // already settled.
    if (status == 0) party->ConfirmCandidates();
    engine->RefreshInterfaceZones(party, false);
    if (status == 0) PlayAtParty(party, 1527, 100);
    return true;
}

bool VRK_UI_SetLeader(VRKPlayer* party, int slot) {
    return Usable(party) && slot >= 0 && slot < kVRKChampionSlots && party->SetLeader(slot);
}
