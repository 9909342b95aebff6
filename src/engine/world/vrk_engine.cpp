/*
 * Keeps the register of game objects, answers questions about map squares and drives the updates
 * of one world. An object can stand in a class list, a map list and a tile list; its xRegistration
 * records which, so it can be taken out even after its own fields have changed. Tick updates the
 * objects class by class under the world lock, then sweeps the map lists and destroys what is
 * marked. The free functions use the current engine or, when there is none, a standby whose tables
 * pass to the engine that next becomes current on construction.
 */
#include "engine/world/vrk_engine.h"

#include <vector>

#include "core/current_engine.h"
#include "core/log.h"
#include "core/zmem.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_client_interface.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_object_manager.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_std_names.h"
#include "engine/world/vrk_usable.h"
#include "engine/world/vrk_world.h"

namespace {
// The classes whose updates the statistics count.
bool CountsPerSecond(int c) { return c == 5 || c == 17 || c == 20 || c == 21 || c == 27 || c == 28; }

// The class lists of the objects that keep pointers to other objects (see
// VRK_ForgetObject); parties are found in the player slots as well.
constexpr int kReferenceHolderClasses[] = {kVRKClassActuator, kVRKClassSpellMissile, kVRKClassBuffDamage,
                                           kVRKClassPlayer,   kVRKClassMessageEvent, kVRKClassChampion};

// Map numbers above 62 read as map 63 in the wall tests.
int WallTestMap(int map) { return map > 62 ? 63 : map; }

// Process-wide: the standby engine of the free functions (built on first
// use, kept to the end of the process, never current) and its lock. The
// current engine lives in the program's one slot (core/current_engine.h).
std::atomic<VRKEngine*> g_standby{nullptr};
// Must be recursive: VRK_Engine holds it while building the standby, and that constructor takes it
// again on the same thread.
std::recursive_mutex g_standbyLock;
}  // namespace

VRKEngine* VRK_CurrentEngine() { return static_cast<VRKEngine*>(CurrentEngineSlot()); }
void VRK_SetCurrentEngine(VRKEngine* engine) { SetCurrentEngineSlot(engine); }

// Gives a reference in every case, so callers need no null check; the price is that a call made
// with no engine current may build the standby.
VRKEngine& VRK_Engine() {
    if (VRKEngine* e = VRK_CurrentEngine()) return *e;
    std::lock_guard<std::recursive_mutex> hold(g_standbyLock);
    if (g_standby.load() == nullptr) {
        auto* e = new VRKEngine();
        // The constructor has just made the new engine current, so it is taken out of the slot
        // again before it is published as the standby.
        ReplaceCurrentEngineSlot(e, nullptr);
        g_standby.store(e);
    }
    return *g_standby.load();
}

VRKDefinitions& VRK_Definitions() { return VRK_Engine().Definitions(); }

// An object that is unusable or has no usable engine reads the definitions of the current engine,
// or of the standby.
VRKDefinitions& VRK_DefinitionsOf(const VRKObject* object) {
    VRKEngine* e = Usable(object) ? object->xEngine : nullptr;
    return Usable(e) ? e->Definitions() : VRK_Definitions();
}

VRKEngine::VRKEngine()
    : xDefinitions(std::make_unique<VRKDefinitions>()),
      xClientInterface(new VRKClientInterface()),
      xStdNames(std::make_unique<VRKStdNames>()) {
    for (VRKPlayerStep& s : axSteps) s.bStepEnded = 1;
    // An engine built while another is current does not replace it and keeps its own new tables.
    if (!ReplaceCurrentEngineSlot(nullptr, this)) return;
    // Built while no engine was current: the tables filled meanwhile through
    // the free functions (a definition file read before the engine, rows a
    // test registered first) become this engine's; the standby starts over.
    std::lock_guard<std::recursive_mutex> hold(g_standbyLock);
    if (VRKEngine* standby = g_standby.load()) AdoptFrom(*standby);
}

// Swaps instead of copying, so the standby is left with this engine's new tables and can go on
// serving the free functions. World, object manager and player slots are not exchanged.
void VRKEngine::AdoptFrom(VRKEngine& standby) {
    std::swap(xDefinitions, standby.xDefinitions);
    xRandom.Swap(standby.xRandom);
    {
        // Both locks are taken in one step, which avoids a deadlock over their order. The contents
        // are swapped one by one because a mutex cannot be moved.
        std::scoped_lock hold(xClickZones.xLock, standby.xClickZones.xLock);
        std::swap(xClickZones.axZones, standby.xClickZones.axZones);
    }
    {
        std::scoped_lock hold(xStatusLine.xLock, standby.xStatusLine.xLock);
        std::swap(xStatusLine.xSink, standby.xStatusLine.xSink);
        std::swap(xStatusLine.szText, standby.xStatusLine.szText);
    }
    std::swap(iHandIconImage, standby.iHandIconImage);
    std::swap(iHandIconMask, standby.iHandIconMask);
    std::swap(xClientInterface, standby.xClientInterface);
    xStdNames->Swap(*standby.xStdNames);
    // The inner exchange gives the standby this engine's old pointer and hands back the standby's,
    // which is then stored here.
    xAudioBackend = standby.xAudioBackend.exchange(xAudioBackend.load());
    xNetworkQueue = standby.xNetworkQueue.exchange(xNetworkQueue.load());
    std::swap(xMovementHooks, standby.xMovementHooks);
    std::swap(bCreatureNetReport, standby.bCreatureNetReport);
    // The objects and lists made meanwhile keep their numbers: this engine's
    // go on from there.
    iInternalSerial = standby.iInternalSerial.load();
    iListSerial = standby.iListSerial.load();
    iCreatureSerial = standby.iCreatureSerial.load();
    xView.Exchange(standby.xView);
    std::scoped_lock hold(xComponentLock, standby.xComponentLock);
    for (int k = 0; k < kVRKComponentKinds; ++k) {
        VRKEngineComponent* mine = apComponents[k].load();
        apComponents[k].store(standby.apComponents[k].load());
        standby.apComponents[k].store(mine);
        // The back pointer has to follow the component, otherwise it would go on naming the engine
        // it came from.
        if (VRKEngineComponent* c = apComponents[k].load()) c->xOwner = this;
        if (mine != nullptr) mine->xOwner = &standby;
    }
}

// Looks again under the lock, so of two threads asking at once the second gets the component the
// first one made. The make function runs with this non-recursive lock held and must not install
// another component on the same engine.
VRKEngineComponent* VRKEngine::InstallComponent(int kind, VRKEngineComponent* (*make)(VRKEngine&)) {
    std::lock_guard<std::mutex> hold(xComponentLock);
    VRKEngineComponent* c = apComponents[kind].load();
    if (c == nullptr) {
        c = make(*this);
        c->xOwner = this;
        // Stored last and with release order, so a thread that loads the pointer with acquire
        // order also sees the finished component and its owner.
        apComponents[kind].store(c, std::memory_order_release);
    }
    return c;
}

bool VRKEngine::LoadSounds() {
    if (xRuntimeHooks.loadSounds != nullptr) xRuntimeHooks.loadSounds(this);
    return true;
}

bool VRKEngine::ForwardKey(int key, int x, int y) {
    // The hook gets only the low byte of the key: 0x141 arrives as 0x41.
    if (xRuntimeHooks.forwardKey != nullptr)
        xRuntimeHooks.forwardKey(this, static_cast<unsigned char>(key & 0xFF), x, y);
    return true;
}

VRKViewSettings& VRK_View() { return VRK_Engine().View(); }

// The field lists expand into one swap per entry, so a field added to a list is exchanged without
// a change here. Modes and light switches go through exchange and load, the other fields through a
// plain swap.
void VRKViewSettings::Exchange(VRKViewSettings& other) {
#define VRK_VIEW_FIELD(type, name, start) std::swap(name, other.name);
    VRK_VIEW_SWITCHES(VRK_VIEW_FIELD)
#undef VRK_VIEW_FIELD
#define VRK_VIEW_MODE(name) name = other.name.exchange(name.load());
    VRK_VIEW_MODES(VRK_VIEW_MODE)
#undef VRK_VIEW_MODE
#define VRK_LIGHT_SWITCH(name, start) name = other.name.exchange(name.load());
    VRK_LIGHT_SWITCHES(VRK_LIGHT_SWITCH)
#undef VRK_LIGHT_SWITCH
}

VRKEngine::~VRKEngine() {
    // The libraries' state goes first: what it runs may still reach the
    // world below.
    for (int k = kVRKComponentKinds - 1; k >= 0; --k) delete apComponents[k].exchange(nullptr);
    if (xManager != nullptr) {
        // The pointers are collected first because DestroyObject takes objects out of the very
        // lists being walked.
        std::vector<VRKObject*> all;
        for (int c = 0; c < kVRKClassCount; ++c) {
            VRKObjectList* list = xManager->GetClassList(c);
            for (int i = 0; list != nullptr && i < list->GetSlotCount(); ++i)
                if (VRKObject* o = list->GetObjectAt(i)) all.push_back(o);
        }
        for (VRKObject* o : all) DestroyObject(o);
    }
    // A hand object made for the hand alone is in no list: it goes here.
    if (Usable(xHandObject) && !IsRegistered(xHandObject)) {
        VRK_ReleaseHeld(xHandObject);
        delete xHandObject;
    }
    xHandObject = nullptr;
    // The manager goes after the objects, since destroying them still works on its lists.
    delete xManager;
    delete xWorld;
    // Done last, so code run by the teardown above still finds this engine if it is the current
    // one. The slot is left alone when another engine holds it.
    ReplaceCurrentEngineSlot(this, nullptr);
}

// ------------------------------------------------------------------ objects
VRKObjectManager* VRKEngine::GetObjectManager() {
    // Built on first use, which is why the lookups below treat a null manager as an empty world.
    if (xManager == nullptr) xManager = new VRKObjectManager();
    return xManager;
}

// Membership of the class list alone decides this; an object in no map or tile list can still be
// registered. One that belongs to another engine is not registered here.
bool VRKEngine::IsRegistered(const VRKObject* object) const {
    return Usable(object) && object->xEngine == this && object->xRegistration.bInClassList;
}

// Enters the object in its class list only, with no map or square. On failure it marks the object
// for destruction, where AddObject just returns false.
bool VRKEngine::RegisterObject(VRKObject* object) {
    if (!Usable(object)) return false;
    if (IsRegistered(object)) return true;
    if (!GetObjectManager()->AddGlobalObject(object)) {
        object->bMarkedForDestruction = 1;
        return false;
    }
    object->xEngine = this;
    object->xRegistration = VRKRegistration{};
    object->xRegistration.bInClassList = true;
    // The list is remembered by number, so UnregisterObject finds the right one even if iClassType
    // changes later.
    object->xRegistration.iClassList = object->iClassType;
    object->bMarkedForDestruction = 0;
    return true;
}

// Leaves the class list only; Unlist also clears the map and tile entries. An object that was not
// registered counts as success.
bool VRKEngine::UnregisterObject(VRKObject* object) {
    if (!IsRegistered(object) || xManager == nullptr) return true;
    VRKObjectList* list = xManager->GetClassList(object->xRegistration.iClassList);
    if (list != nullptr) list->RemoveObject(object);
    object->xRegistration.bInClassList = false;
    object->xRegistration.iClassList = -1;
    return true;
}

// Only the class list is required. If the map or tile list refuses the object, it stays registered
// and the record does not name that list.
bool VRKEngine::AddObject(VRKObject* object, int map, int x, int y) {
    if (!Usable(object)) return false;
    if (IsRegistered(object)) return true;  // a second registration changes nothing
    VRKObjectManager* manager = GetObjectManager();
    if (!manager->AddGlobalObject(object)) return false;
    object->xEngine = this;
    VRKRegistration& r = object->xRegistration;
    r = VRKRegistration{};
    r.bInClassList = true;
    r.iClassList = object->iClassType;
    if (manager->AddToMapList(object, map)) r.iMapList = VRKObjectManager::MapListIndex(map);
    // An item inside a container is on the map list but not on a square, so searches of that
    // square do not find it.
    r.bHeld = object->IsItem() && static_cast<VRKItem*>(object)->GetContainer() != nullptr;
    if (!r.bHeld && manager->AddToTileList(object, map, x, y)) {
        r.iTileMap = map;
        r.iTileX = x;
        r.iTileY = y;
    }
    return true;
}

bool VRKEngine::AddObjectAt(VRKObject* object, int map, int x, int y, int) { return AddObject(object, map, x, y); }

// Moves the list entries, not the object: iMap and the position are the caller's to set. The
// places to leave come from the registration record.
bool VRKEngine::Relocate(VRKObject* object, int map, int x, int y) {
    if (!IsRegistered(object) || xManager == nullptr) return false;
    VRKRegistration& r = object->xRegistration;
    const int mapList = VRKObjectManager::MapListIndex(map);
    // Comparing list numbers instead of map numbers means that two maps sharing one list cause no
    // removal and no new entry.
    if (mapList != r.iMapList) {
        if (VRKObjectList* old = xManager->MapListAt(r.iMapList)) old->RemoveObject(object);
        r.iMapList = -1;
        if (xManager->AddToMapList(object, map)) r.iMapList = mapList;
    }
    if (r.bHeld) return true;
    // A move within the same square ends here, so the object keeps its place in the tile list.
    if (r.iTileMap == map && r.iTileX == x && r.iTileY == y && r.iTileMap >= 0) return true;
    if (r.iTileMap >= 0) xManager->RemoveFromTileList(object, r.iTileMap, r.iTileX, r.iTileY);
    // Cleared before the new entry is tried, so if that fails the record does not go on naming a
    // square the object has left.
    r.iTileMap = r.iTileX = r.iTileY = -1;
    if (!xManager->AddToTileList(object, map, x, y)) return false;
    r.iTileMap = map;
    r.iTileX = x;
    r.iTileY = y;
    return true;
}

// Taking hold removes the object from its square but leaves it in the class and map lists. Letting
// go puts it back at its own iMap and position, so those must be set before the call.
bool VRKEngine::SetHeld(VRKObject* object, bool held) {
    if (!IsRegistered(object) || xManager == nullptr) return false;
    VRKRegistration& r = object->xRegistration;
    if (held) {
        if (r.iTileMap >= 0) xManager->RemoveFromTileList(object, r.iTileMap, r.iTileX, r.iTileY);
        r.iTileMap = r.iTileX = r.iTileY = -1;
        r.bHeld = true;
        return true;
    }
    // Has to come before Relocate, which stops short of the tile list while the object is held.
    r.bHeld = false;
    Relocate(object, object->iMap, object->GetTileX(), object->GetTileY());
    return true;
}

bool VRKEngine::Unlist(VRKObject* object) {
    if (!IsRegistered(object) || xManager == nullptr) return false;
    VRKRegistration& r = object->xRegistration;
    // Map, tile and class entries are all removed before the record is wiped, as the record is
    // what names those lists.
    if (VRKObjectList* list = xManager->MapListAt(r.iMapList)) list->RemoveObject(object);
    if (r.iTileMap >= 0) xManager->RemoveFromTileList(object, r.iTileMap, r.iTileX, r.iTileY);
    UnregisterObject(object);
    r = VRKRegistration{};
    return true;
}

// Frees the object, so the caller's pointer is dead after a true result. Unlist's answer is
// ignored, which lets an object that was never registered be destroyed as well.
bool VRKEngine::DestroyObject(VRKObject* object) {
    if (!Usable(object)) return false;
    Unlist(object);
    if (object == xHandObject) xHandObject = nullptr;
    // Runs while the object is still whole, because it uses dynamic_cast on it to choose the lists
    // to walk.
    ForgetEverywhere(object);
    VRK_ReleaseHeld(object);
    ++iDeletedCount;
    ++iSecondDeletions;
    delete object;
    return true;
}

void VRKEngine::ForgetEverywhere(const VRKObject* gone) {
    for (VRKPlayer*& p : axPlayers)
        if (p == gone) p = nullptr;
    for (VRKPlayer* p : axPlayers) VRK_ForgetObject(p, gone);  // parties not registered too
    if (xManager == nullptr) return;
    // Missiles carry items, champions hold them and actuators link
    // decorations: those lists are walked for such objects only.
    const bool item = dynamic_cast<const VRKItem*>(gone) != nullptr;
    const bool decoration = dynamic_cast<const VRKDecoration*>(gone) != nullptr;
    // For an object that is neither item nor decoration, three of the six lists remain: damage,
    // players and messages.
    for (int c : kReferenceHolderClasses) {
        if (!item && (c == kVRKClassSpellMissile || c == kVRKClassChampion)) continue;
        if (!decoration && c == kVRKClassActuator) continue;
        const VRKObjectList* list = xManager->GetClassList(c);
        for (int i = 0; list != nullptr && i < list->GetSlotCount(); ++i)
            if (VRKObject* holder = list->GetObjectAt(i)) VRK_ForgetObject(holder, gone);
    }
}

// Null means no manager yet or a map outside 0 to 256, so callers test the list before walking it.
VRKObjectList* VRKEngine::GetTileList(int map, int x, int y) const {
    if (xManager == nullptr || map < 0 || map > 256) return nullptr;
    return xManager->GetTileList(map, x, y);
}

VRKObjectList* VRKEngine::GetMapList(int map) const {
    return xManager != nullptr ? xManager->GetMapList(map) : nullptr;
}

// The number is set in any case; the lists are updated only if the object is registered here.
bool VRKEngine::SetObjectMap(VRKObject* object, int map) {
    if (!Usable(object)) return false;
    object->iMap = map;
    if (IsRegistered(object)) Relocate(object, map, object->GetTileX(), object->GetTileY());
    return true;
}

// -------------------------------------------------------------------- world
void VRKEngine::SetWorld(VRKWorld* world) {
    // Setting the same world again must stop here, or the next line would delete the world that is
    // about to be kept. The engine owns the world it is given.
    if (world == xWorld) return;
    delete xWorld;
    xWorld = world;
}

VRKMap* VRKEngine::GetMap(int map) const { return xWorld != nullptr ? xWorld->GetMap(map) : nullptr; }

VRKMap* VRKEngine::GetObjectMap(const VRKObject* object) const {
    return Usable(object) ? GetMap(object->iMap) : nullptr;
}

// --------------------------------------------------------------- tile tests
bool VRKEngine::IsWall(int x, int y, int map) const {
    // Map 70 is tested as map 63 here, whereas the pit, door and stairs tests use the number as
    // given.
    const VRKMap* m = GetMap(WallTestMap(map));
    return m != nullptr && m->GetSquareType(x, y) == kVRKSquareWall;
}

bool VRKEngine::IsSolid(int x, int y, int map) const {
    const VRKMap* m = GetMap(WallTestMap(map));
    if (m == nullptr) return false;
    const int type = m->GetSquareType(x, y);
    // A trick wall is solid only while bits 0x01 and 0x04 are both clear, so a tile byte with 0x04
    // set lets things through.
    return type == kVRKSquareWall || (type == kVRKSquareTrickWall && (m->GetTileByte(x, y) & 0x05) == 0);
}

bool VRKEngine::IsStairs(int x, int y, int map) const { return IsSquareType(x, y, map, kVRKSquareStairs); }

// The first usable door on the square that is not marked for destruction decides. A door square
// without one does not count as closed.
bool VRKEngine::IsDoorClosed(int x, int y, int map) const {
    if (!IsSquareType(x, y, map, kVRKSquareDoor)) return false;
    const VRKObjectList* list = GetTileList(map, x, y);
    for (int i = 0; list != nullptr && i < list->GetSlotCount(); ++i) {
        const VRKObject* o = list->GetObjectAt(i);
        const auto* door = dynamic_cast<const VRKDoor*>(o);
        if (!Usable(o) || door == nullptr || o->bMarkedForDestruction) continue;
        // An opening door stops blocking at 0.9, shortly before its run ends at 1.0, and a closing
        // one blocks as soon as it falls below that.
        return !door->IsDestroyed() && door->fOpenness < 0.9f;
    }
    return false;
}

bool VRKEngine::IsOpenPit(int x, int y, int map) const {
    const VRKMap* m = GetMap(map);
    if (m == nullptr || m->GetSquareType(x, y) != kVRKSquarePit) return false;
    const int t = m->GetTileByte(x, y);
    // With bit 0x08 set and 0x01 clear the pit is open: 0x08 passes, 0x09 and 0x00 do not.
    return (t & 0x08) != 0 && (t & 0x01) == 0;
}

// Returns the first match in slot order, so with several objects of one type on a square the
// earliest slot wins.
VRKObject* VRKEngine::FindOfType(int map, int x, int y, int type) const {
    const VRKObjectList* list = GetTileList(map, x, y);
    for (int i = 0; list != nullptr && i < list->GetSlotCount(); ++i) {
        VRKObject* o = list->GetObjectAt(i);
        if (VRKObject::IsOnMap(o) && o->iObjectType == type) return o;
    }
    return nullptr;
}

bool VRKEngine::HasCreature(int x, int y, int map) const { return FindOfType(map, x, y, kVRKTypeCreature) != nullptr; }
bool VRKEngine::HasPlayer(int x, int y, int map) const { return FindOfType(map, x, y, kVRKTypePlayer) != nullptr; }
bool VRKEngine::HasTeleporter(int x, int y, int map) const {
    return FindOfType(map, x, y, kVRKTypeTeleporter) != nullptr;
}
bool VRKEngine::HasMissile(int x, int y, int map) const {
    if (FindOfType(map, x, y, kVRKTypeMissile) == nullptr) return false;
    LogPrint("There is a missile!\n");
    return true;
}

bool VRKEngine::IsWallSide(int x, int y, int side, int map) const {
    const VRKMap* m = GetMap(map);
    if (m == nullptr) return false;
    const int kind = m->GetWallSide(x, y, side);
    return kind >= 1 && kind <= 3;
}

bool VRKEngine::IsSquareType(int x, int y, int map, int type) const {
    const VRKMap* m = GetMap(map);
    return m != nullptr && m->GetSquareType(x, y) == type;
}

bool VRKEngine::IsWalkable(int x, int y, int map) const {
    // The tests below can all answer false when the map is missing, which would read as walkable
    // without this check.
    if (GetMap(map) == nullptr) return false;
    return !IsWall(x, y, map) && !IsDoorClosed(x, y, map) && !IsOpenPit(x, y, map);
}

// Stricter than IsWalkable: solid trick walls, stairs, other creatures and parties block as well.
bool VRKEngine::IsFreeForCreature(int x, int y, int map) const {
    if (GetMap(map) == nullptr) return false;
    return !IsSolid(x, y, map) && !IsDoorClosed(x, y, map) && !IsOpenPit(x, y, map) && !IsStairs(x, y, map) &&
           !HasCreature(x, y, map) && !HasPlayer(x, y, map);
}

// Gives 0 when there is no such map, so the result alone cannot tell that from a real zero byte.
// The out pointer may be null.
uint8_t VRKEngine::GetTileByteAt(uint8_t* out, int x, int y, int map) const {
    const VRKMap* m = GetMap(map);
    const uint8_t t = m != nullptr ? static_cast<uint8_t>(m->GetTileByte(x, y)) : 0;
    if (out != nullptr) *out = t;
    return t;
}

VRKObject* VRKEngine::FindCreatureAt(int map, int x, int y) const { return FindOfType(map, x, y, kVRKTypeCreature); }
VRKObject* VRKEngine::FindPlayerAt(int map, int x, int y) const { return FindOfType(map, x, y, kVRKTypePlayer); }
VRKObject* VRKEngine::FindDoorAt(int map, int x, int y) const { return FindOfType(map, x, y, kVRKTypeDoor); }
VRKObject* VRKEngine::FindTeleporterAt(int map, int x, int y) const {
    return FindOfType(map, x, y, kVRKTypeTeleporter);
}

bool VRKEngine::CanStep(const VRKObject* object, int dx, int dy) const {
    if (!Usable(object) || (dx == 0 && dy == 0)) return false;
    // Comes before the square tests, so walls, pits and doors do not matter in this mode; a step
    // of zero length has already been refused.
    if (bNoClip) return true;
    // The object's square is its rounded position.
    const int x = object->GetTileX() + dx;
    const int y = object->GetTileY() + dy;
    const int m = object->iMap;
    return !IsWall(x, y, m) && !IsOpenPit(x, y, m) && !IsDoorClosed(x, y, m);
}

// ------------------------------------------------------------------ players
VRKPlayer* VRKEngine::GetPlayer(int slot) const {
    if (slot < 0) return nullptr;
    // Slots from 15 up share the last entry, so slot 20 reads slot 15. SetPlayer folds numbers the
    // same way.
    return axPlayers[slot > 14 ? 15 : slot];
}

// Stores the pointer and sets the party's engine but does not register it. A null player empties
// the slot.
void VRKEngine::SetPlayer(int slot, VRKPlayer* player) {
    if (slot < 0) return;
    axPlayers[slot > 14 ? 15 : slot] = player;
    if (Usable(player)) player->xEngine = this;
}

int VRKEngine::CountPlayers() const {
    int n = 0;
    for (const VRKPlayer* p : axPlayers) n += Usable(p) ? 1 : 0;
    return n;
}

int VRKEngine::FindFreePlayerSlot() const {
    for (int i = 0; i < kVRKPlayerSlots; ++i)
        if (!Usable(axPlayers[i])) return i;
    return -1;
}

bool VRKEngine::IsPlayerOnMap(int map) const {
    for (const VRKPlayer* p : axPlayers)
        if (Usable(p) && p->iMap == map) return true;
    return false;
}

// Unlike GetPlayer, a number past the last slot is not folded but gives null.
VRKPlayerStep* VRKEngine::GetPlayerStep(int playerNumber) {
    if (playerNumber < 0 || playerNumber >= kVRKPlayerSlots) return nullptr;
    return &axSteps[playerNumber];
}

float* VRKEngine::GetPendingTurn(int playerNumber) {
    if (playerNumber < 0 || playerNumber >= kVRKPlayerSlots) return nullptr;
    return &afPendingTurns[playerNumber];
}

// Drops the pointers without destroying the parties, and puts each step record back to the state
// the constructor sets.
void VRKEngine::ClearPlayers() {
    for (int i = 0; i < kVRKPlayerSlots; ++i) {
        axPlayers[i] = nullptr;
        afPendingTurns[i] = 0.0f;
        axSteps[i] = VRKPlayerStep{};
        axSteps[i].bStepEnded = 1;
    }
}

// The limits belong to fixed sides: 45 gives 0, 135 gives 1, 225 gives 2 and 315 gives 0 again.
// The angle is not wrapped, so callers must bring it into the range -45 to 360 first; -90 gives 0.
int VRK_AngleToFacing(float degrees) {
    if (degrees >= -45.0f && degrees <= 45.0f) return 0;
    if (degrees >= 315.0f) return 0;
    if (degrees > 45.0f && degrees <= 135.0f) return 1;
    if (degrees > 135.0f && degrees <= 225.0f) return 2;
    if (degrees > 225.0f && degrees < 315.0f) return 3;
    return 0;
}

// ------------------------------------------------------- messages and ticks
VRKMessageEvent* VRKEngine::CreateMessageEvent(VRKObject* sender, int action, int x, int y, int map, int value,
                                               int delay) {
    if (action == kVRKActionNone) return nullptr;
    // A message to a map the world does not have could never resolve nor be
    // swept: it is not made (maps from 63 on resolve against map 63).
    if (map < 0 || (GetMap(map) == nullptr && GetMap(map >= 63 ? 63 : map) == nullptr)) {
        // Only the first dropped message is logged; later ones just raise the counter, so a
        // repeating sender cannot flood the log.
        if (iDroppedMessages++ == 0) LogWarning("Message to map %d dropped: there is no such map", map);
        return nullptr;
    }
    auto* event = new VRKMessageEvent();
    event->SetSender(sender);
    event->SetAction(action);
    event->SetDelay(delay);
    event->SetTargetTile(map, x, y);
    event->SetValue(value);
    int kind = kVRKSenderNone;
    if (Usable(sender)) {
        if (sender->IsPlayer())
            kind = kVRKSenderParty;
        else if (sender->IsCreature())
            kind = kVRKSenderCreature;
        else if (sender->IsItem())
            kind = kVRKSenderItem;
        else if (sender->IsActuator())
            kind = kVRKSenderActuator;
    }
    event->iSenderKind = kind;
    event->f3Position = event->f3EyePosition = {float(x), float(y), 0.5f};
    event->iMap = map;
    // Listed under the target map, because the sweep destroys only objects it finds in a map list.
    AddObject(event, map, x, y);
    return event;
}

bool VRKEngine::ShootSpell(bool broadcast, const char* spell, float x, float y, int map, float dx, float dy,
                           float speed, int power) {
    // An installed shooter takes the place of the built-in launch; the two never both run for one
    // call.
    if (xSpellShooter == nullptr) return LaunchSpell(broadcast, spell, x, y, map, dx, dy, speed, power);
    if (spell == nullptr) return false;
    return xSpellShooter->ShootSpell(broadcast, spell, x, y, map, dx, dy, speed, power);
}

// Without a usable party in slot 0 nothing is updated or swept, but the tick counters still
// advance.
bool VRKEngine::Tick() {
    std::lock_guard<std::recursive_mutex> hold(xWorldMutex);
    const VRKPlayer* local = GetPlayer(0);
    const int m = Usable(local) ? local->iMap : -1;
    if (m >= 0) {
        // Messages come last, so one sent by a class updated earlier in the tick can already be
        // handled in that same tick.
        static const int kOrder[] = {kVRKClassCreature,     kVRKClassExplosion,  kVRKClassGeneralItem,
                                     kVRKClassSpellMissile, kVRKClassParticule,  kVRKClassLight,
                                     kVRKClassDoor,         kVRKClassTeleporter, kVRKClassMessageEvent};
        for (int c : kOrder) {
            if (c == kVRKClassCreature && !bCreatureUpdates) continue;
            UpdateClassList(c);
        }
        // Sweeping after all the updates keeps objects that were only marked alive until each
        // class has had its turn.
        SweepAllMaps();
    }
    ++iTickCount;
    ++iSecondTicks;
    return true;
}

int VRKEngine::UpdateClassList(int classType) {
    if (xManager == nullptr) return 0;
    VRKObjectList* list = xManager->GetClassList(classType);
    if (list == nullptr) return 0;
    int count = 0;
    // The slot count is read again on every step: an update may add objects.
    for (int i = 0; i < list->GetSlotCount(); ++i) {
        VRKObject* o = list->GetObjectAt(i);
        // An object marked for deletion waits for the sweep, not updated again.
        if (!VRKObject::IsOnMap(o) || o->bMarkedForDestruction) continue;
        // The object is read again right after this call, so an update must mark its object for
        // destruction and not delete it.
        o->UpdateCycle(true);
        if (CountsPerSecond(o->iClassType)) ++aiSecondUpdates[o->iClassType];
        // Stops a list that keeps growing under its own updates. Objects behind the limit are not
        // updated in this tick, and the next one starts again from slot 0.
        if (++count >= kVRKUpdatesPerList) {
            LogColor(0, 14, 4, "That's over %d update for %s ! BREAKING LOOP.\n", count, VRK_ClassTypeName(classType));
            break;
        }
    }
    return count;
}

// The class test also guards the array, as a number that is not counted is never used as an index.
int VRKEngine::GetSecondUpdates(int classType) const {
    return CountsPerSecond(classType) ? aiSecondUpdates[classType].load() : 0;
}

void VRKEngine::ResetSecondCounters() {
    for (auto& c : aiSecondUpdates) c = 0;
    iSecondDeletions = 0;
    iSecondTicks = 0;
}

bool VRKEngine::SweepMap(int map) { return SweepList(GetMapList(map)); }

bool VRKEngine::SweepAllMaps() {
    if (xManager == nullptr) return true;
    for (int i = 0; i < kVRKMapListsUsed; ++i) SweepList(xManager->MapListAt(i));
    return true;
}

bool VRKEngine::SweepList(VRKObjectList* list) {
    for (int i = 0; list != nullptr && i < list->GetSlotCount(); ++i) {
        VRKObject* o = list->GetObjectAt(i);
        if (!VRKObject::IsOnMap(o)) continue;
        // Runs once per sweep and before the test below, so a timer that falls under 1 here takes
        // the object away in this same sweep. An extra SweepMap call makes it run once more.
        o->TickAutoDestruction();
        if (o->bUseAutoTimer && o->iAutoDestructionTimer < 1) o->bMarkedForDestruction = 1;
        // Must stay the last use of the object in the loop, since the call frees it.
        if (o->bMarkedForDestruction) DestroyObject(o);
    }
    return true;
}
