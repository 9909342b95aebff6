// VRKEngine, the engine core that the world's objects call: registration of
// objects in the manager's class, map and tile lists (AddObject, Relocate,
// the sweep), the maps of the world, the tile tests and finders, the player
// slots, message creation and the tick pass with its class-list updates.
//
// Registration: every object records the map list and tile list it was put
// in (VRKObject::xRegistration). Relocate is the one way to move that entry;
// the sweep and the destruction take an object out of the lists its record
// names, never out of those of its current position. Registering an object
// twice is a no-op.
//
// The world mutex: each pass that reads or changes the world holds it for
// the whole pass (Tick takes it; the runtime's other passes take it too).
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/world/vrk_audio_seam.h"
#include "engine/world/vrk_click_zones.h"
#include "engine/world/vrk_movement.h"
#include "engine/world/vrk_object.h"
#include "engine/world/vrk_rand.h"
#include "engine/world/vrk_view_settings.h"

class Dungeon;
class VRKClientInterface;
class VRKDefinitions;
class VRKMap;
class VRKMessageEvent;
class VRKObjectList;
class VRKObjectManager;
class VRKNetworkQueue;
class VRKStdNames;
class VRKPlayer;
class VRKTeleporter;
class VRKWorld;

constexpr int kVRKPlayerSlots = 16;

// The seam for spell shooting: the runtime installs the engine's spell
// casting (missile, light, network message, sound); tests record the shots.
class VRKSpellShooter {
public:
    virtual ~VRKSpellShooter() = default;
    virtual bool ShootSpell(bool broadcast, const char* spell, float x, float y, int map, float dx, float dy,
                            float speed, int power) = 0;
};
constexpr int kVRKUpdatesPerList = 5000;

// Where the status line of an action, a step or a view switch goes
// (vrk_hands.h).
using VRKStatusSink = void (*)(const char* text);
struct VRKStatusLine {
    std::mutex xLock;
    VRKStatusSink xSink = nullptr;
    char szText[512] = {};
};

// The hand icon ids as at load.
constexpr int32_t kVRKHandIconImageAtLoad = 3918;
constexpr int32_t kVRKHandIconMaskAtLoad = 3917;

// One party step (worked by the runtime's movement).
struct VRKPlayerStep {
    int32_t iFromX, iFromY;
    int32_t iToX, iToY;
    int32_t iStepX, iStepY;
    uint8_t bStepping;
    uint8_t bBouncing;
    float fProgress;
    float fHalfway;
    float fChecked;
    uint8_t bStepEnded;
};

// What a library above the world keeps for each engine (the runtime's
// lighting, audio, launch and network state, the renderer's tables). The
// library derives its kind from VRKEngineComponent, gives it a slot number
// (`static constexpr int kKind`) and a constructor taking the engine, and
// reaches it through VRKEngine::Component<T>(); the engine builds it on
// first use and deletes it first when it goes.
class VRKEngine;
class VRKEngineComponent {
public:
    virtual ~VRKEngineComponent() = default;
    // The engine the component belongs to (kept by the engine when it
    // builds the component and when it takes one over).
    VRKEngine& Engine() const { return *xOwner; }

private:
    friend class VRKEngine;
    VRKEngine* xOwner = nullptr;
};
enum VRKComponentKind : int {
    kVRKComponentRuntime,     // run loops, launch, camera, input (runtime)
    kVRKComponentLighting,    // light grids and generators (runtime)
    kVRKComponentNetwork,     // network state and queues (runtime)
    kVRKComponentAudio,       // the audio service (runtime)
    kVRKComponentRender,      // textures, tileset, frame state (render)
    kVRKComponentVisibility,  // the view's visibility tables (render)
    kVRKComponentTest,        // kept for tests
    kVRKComponentKinds
};

class VRKEngine {
public:
    VRKEngine();
    VRKEngine(const VRKEngine&) = delete;
    VRKEngine& operator=(const VRKEngine&) = delete;
    // Deletes every object still registered, then the manager and the world.
    virtual ~VRKEngine();

    // ---- what the engine owns
    // The definition tables of this engine (resource_registry.h).
    VRKDefinitions& Definitions() { return *xDefinitions; }
    const VRKDefinitions& Definitions() const { return *xDefinitions; }
    // The random source every random draw goes through (vrk_rand.h).
    VRKRandomSource& Random() { return xRandom; }
    // The click zones of the game screen (vrk_click_zones.h).
    VRKClickZones& ClickZones() { return xClickZones; }
    // The status line and where it goes (vrk_hands.h).
    VRKStatusLine& StatusLine() { return xStatusLine; }
    // The client interface (VRKClientInterface::GetInstance of the current
    // engine).
    VRKClientInterface& ClientInterface() { return *xClientInterface; }
    // The camera, lighting switches and interface modes (vrk_view_settings.h).
    VRKViewSettings& View() { return xView; }
    const VRKViewSettings& View() const { return xView; }
    // The state a library above the world keeps for this engine (see
    // VRKEngineComponent), built on first use.
    template <class T>
    T& Component() {
        static_assert(T::kKind >= 0 && T::kKind < kVRKComponentKinds);
        VRKEngineComponent* c = apComponents[T::kKind].load(std::memory_order_acquire);
        if (c == nullptr)
            c = InstallComponent(T::kKind, [](VRKEngine& e) -> VRKEngineComponent* { return new T(e); });
        return static_cast<T&>(*c);
    }
    // The other objects' std names (vrk_std_names.h).
    VRKStdNames& StdNames() { return *xStdNames; }

    // ---- the seams the runtime installs on the engine it launches (tests
    // install recording ones): the audio backend (vrk_audio_seam.h; null:
    // xNullAudio answers), the network queue (vrk_network_queue.h) and the
    // movement hooks (vrk_movement.h).
    std::atomic<VRKAudioBackend*> xAudioBackend{nullptr};
    VRKNullAudio xNullAudio;
    std::atomic<VRKNetworkQueue*> xNetworkQueue{nullptr};
    VRKMovementHooks xMovementHooks;

    // ---- serial numbers handed out (objects and lists are made on more
    // than one thread) and the warnings given once
    std::atomic<int> iInternalSerial{0};   // VRKObject::iInternalID
    std::atomic<int> iListSerial{0};       // VRKObjectList::iSerial
    std::atomic<int> iCreatureSerial{0};   // VRKCreature::iSerial
    std::atomic<int> iDroppedMessages{0};  // messages to a map the world lacks
    std::atomic<int> iBadTeleportTargets{0};
    // Every creature step queues a network text.
    uint8_t bCreatureNetReport = 0;

    // The hand's icon texture ids; -1 while the hand is empty.
    int32_t iHandIconImage = kVRKHandIconImageAtLoad;
    int32_t iHandIconMask = kVRKHandIconMaskAtLoad;

    // ---- objects
    VRKObjectManager* GetObjectManager();  // created on first use
    bool RegisterObject(VRKObject* object);
    bool UnregisterObject(VRKObject* object);
    // Class list, map list of map, tile list of (map, x, y); the object's
    // engine becomes this engine. False when the class is refused; an object
    // already registered is left as it is (true).
    bool AddObject(VRKObject* object, int map, int x, int y);
    bool AddObjectAt(VRKObject* object, int map, int x, int y, int extra);
    // Moves a registered object's map-list and tile-list entries to (map,
    // x, y); false (the object in no tile list) when that tile has no list.
    bool Relocate(VRKObject* object, int map, int x, int y);
    // An item held in a container leaves its tile list (held) or goes back
    // to the tile list of its position; while held, Relocate moves only its
    // map-list entry. False for an object not registered here.
    bool SetHeld(VRKObject* object, bool held);
    // Takes the object out of every list its record names.
    bool Unlist(VRKObject* object);
    // Unlists and deletes; the sweep is its only caller in a running engine.
    // Before the delete, no player slot and no listed object keeps a pointer
    // to it (VRK_ForgetObject), and what it held is let go (VRK_ReleaseHeld).
    bool DestroyObject(VRKObject* object);
    bool IsRegistered(const VRKObject* object) const;

    VRKObjectList* GetTileList(int map, int x, int y) const;
    VRKObjectList* GetTileListAt(VRKTilePos pos) const { return GetTileList(pos.iMap, pos.iX, pos.iY); }
    // Of the list's wall elements the last is the one shown (vrk_interaction.cpp).
    bool SelectLastWallElement(VRKObjectList* list);
    VRKObjectList* GetMapList(int map) const;
    // iMap = map, and the registration follows it.
    bool SetObjectMap(VRKObject* object, int map);

    // ---- world
    void SetWorld(VRKWorld* world);  // owned from then on
    VRKWorld* GetWorld() const { return xWorld; }
    VRKMap* GetMap(int map) const;
    VRKMap* GetObjectMap(const VRKObject* object) const;
    // Prints the square types of a map of the world, one coloured character
    // per cell (vrk_map_dump.h); the valid player's map replaces map.
    bool DumpMapToConsole(VRKWorld* world, VRKObject* player, int map);
    void SetDungeon(Dungeon* dungeon) { xDungeon = dungeon; }  // not owned
    Dungeon* GetDungeon() const { return xDungeon; }
    int GetDataSet() const { return iDataSet; }
    void SetDataSet(int dataSet) { iDataSet = dataSet; }

    // ---- tile tests (column x, row y, map)
    bool IsWall(int x, int y, int map) const;
    bool IsSolid(int x, int y, int map) const;
    bool IsSolidAt(VRKTilePos pos) const { return IsSolid(pos.iX, pos.iY, pos.iMap); }
    bool IsStairs(int x, int y, int map) const;
    bool IsDoorClosed(int x, int y, int map) const;
    bool IsOpenPit(int x, int y, int map) const;
    bool HasCreature(int x, int y, int map) const;
    bool HasPlayer(int x, int y, int map) const;
    bool HasTeleporter(int x, int y, int map) const;
    bool HasMissile(int x, int y, int map) const;
    bool IsWallSide(int x, int y, int side, int map) const;
    bool IsSquareType(int x, int y, int map, int type) const;
    bool IsWalkable(int x, int y, int map) const;
    bool IsFreeForCreature(int x, int y, int map) const;
    uint8_t GetTileByteAt(uint8_t* out, int x, int y, int map) const;
    VRKObject* FindCreatureAt(int map, int x, int y) const;
    VRKObject* FindPlayerAt(int map, int x, int y) const;
    VRKObject* FindDoorAt(int map, int x, int y) const;
    VRKObject* FindTeleporterAt(int map, int x, int y) const;
    bool CanStep(const VRKObject* object, int dx, int dy) const;

    // ---- players
    VRKPlayer* GetPlayer(int slot) const;
    void SetPlayer(int slot, VRKPlayer* player);
    int CountPlayers() const;
    int FindFreePlayerSlot() const;
    bool IsPlayerOnMap(int map) const;
    VRKPlayerStep* GetPlayerStep(int playerNumber);
    // Degrees still to turn for a player number 0..15; null for any other.
    float* GetPendingTurn(int playerNumber);

    // ---- party movement (vrk_movement.cpp)
    // Starts a one-tile step; false when one is under way or for (0, 0).
    bool MovePlayer(int dx, int dy, int ignored, VRKPlayer* player);
    // One players pass of the party's step and its arrival rules.
    bool UpdatePlayerStep(VRKPlayer* player);
    bool BumpIntoWall(VRKPlayer* player);
    // Twins of the bump that nothing calls: footsteps, 1528 and the bump
    // damage; the voices and then 35.0 damage to the whole party.
    bool BumpFootstepsOnly(VRKPlayer* player);
    bool BumpVoicesAndHurt(VRKPlayer* player);
    bool TakeStairs(VRKPlayer* player, uint8_t tile);
    int GetStairsExit(int map, int x, int y) const;
    bool FallIntoPit(VRKPlayer* player);
    // False (the party left where it was) when the target lies outside the
    // target map. The teleport command plays 1502 whatever the teleporter's
    // sound flag and keeps the tile-change mark.
    bool TeleportPlayer(VRKPlayer* player, const VRKTeleporter* teleporter, bool command = false);
    // Debugging: traces the party's square and the square ahead, then every
    // object on the square ahead; false without a party.
    bool TraceTilesAhead(VRKPlayer* player);
    // Enables and disables the click zones for the interface mode and what
    // lies ahead of the party; moving: a step or turn is starting
    // (vrk_interface_zones.cpp).
    void RefreshInterfaceZones(VRKPlayer* player, bool moving);
    // Clears the 16 player slots, pending turns and step records (each step
    // record ended).
    void ClearPlayers();

    // ---- messages and ticks
    // (sender, action, x, y, map, value, delay); null for action 0.
    VRKMessageEvent* CreateMessageEvent(VRKObject* sender, int action, int x, int y, int map, int value, int delay);
    int32_t GetTickCount() const { return iTickCount; }
    // Through the installed shooter (not owned); without one, LaunchSpell.
    bool ShootSpell(bool broadcast, const char* spell, float x, float y, int map, float dx, float dy, float speed,
                    int power);
    void SetSpellShooter(VRKSpellShooter* shooter) { xSpellShooter = shooter; }
    bool Tick();
    int UpdateClassList(int classType);
    // Deletes the marked (and timed-out) objects of one map list.
    bool SweepMap(int map);
    // The sweep of the tick: every map list, maps from 63 on included.
    bool SweepAllMaps();
    int GetDeletedCount() const { return iDeletedCount; }
    // Per-second counters for the statistics: updates of the classes 5, 17,
    // 20, 21, 27 and 28 (0 for any other class), deletions and ticks.
    int GetSecondUpdates(int classType) const;
    int GetSecondDeletions() const { return iSecondDeletions; }
    int GetSecondTicks() const { return iSecondTicks; }
    void ResetSecondCounters();
    std::recursive_mutex& WorldMutex() { return xWorldMutex; }

    // Loads the engine sound table through the runtime's loader of
    // xRuntimeHooks (nothing without one). True.
    bool LoadSounds();
    // The key entry of the SDL front end: the runtime's game-screen key
    // callback of xRuntimeHooks with the key's low byte (nothing without
    // one). True.
    bool ForwardKey(int key, int x, int y);
    // The runtime's halves of LoadSounds and ForwardKey; the launch fills
    // them (VRK_InstallEngineHooks).
    struct RuntimeHooks {
        void (*loadSounds)(VRKEngine* engine) = nullptr;
        void (*forwardKey)(VRKEngine* engine, unsigned char key, int x, int y) = nullptr;
    };
    RuntimeHooks xRuntimeHooks;

    // ---- creation, throwing, spells and damage (vrk_throwing.cpp)
    // A missile carrying the item from (x, y) along (dx, -dy); the throw
    // sound (the item's, else 1505) is played whether or not it flies.
    bool ThrowObject(VRKObject* item, float x, float y, int dx, int dy, float speed, int map);
    // The engine's own spell shot: a missile named after the key with its
    // light, the network message and the shoot sound. True.
    bool LaunchSpell(bool broadcast, const char* spell, float x, float y, int map, float dx, float dy, float speed,
                     int power);
    bool CastSpellFromObject(VRKObject* object, const char* spell);
    bool CastRandomSpell(VRKObject* object);
    // Non-zero when the rune was paid and added.
    int AddSpellRune(VRKPlayer* party, int symbol);
    int RemoveLastSpellRune(VRKPlayer* party);
    uint8_t VRK_Action_ValidateCurrentSpell(VRKPlayer* party);
    // A plain object, not added; an item type (16..22) is made a VRKItem so
    // that it can be held like any item.
    VRKObject* CreateObject(float x, float y, float z, int map, int type, int subType, int side);
    VRKObject* CreateAndAddObject(float x, float y, float z, int map, int type, int subType, int side);
    void CreateHandObject(int type, int subType);
    void CreateEmptyHandItem();
    uint8_t CreateRandomHandItem(VRKPlayer* party);
    bool CreateRandomCreature(VRKObject* object);
    bool AddRandomParty(VRKPlayer* party);
    bool PlayerMeleeStrike(VRKPlayer* party);
    bool DamageRandomChampion(VRKPlayer* party);

    // ---- the hand (vrk_hands.cpp)
    // The object on the mouse pointer; null when the hand is empty. It lies
    // in no tile list and no container while held.
    VRKObject* GetHandObject() const { return xHandObject; }
    // Raw set, no other change; the hand operations of vrk_hands.h keep the
    // hand's lists, icons and party in step.
    void SetHandObject(VRKObject* object) { xHandObject = object; }
    // The party slot whose action list is open, -1 when none.
    int32_t iSelectedChampion = -1;

    bool SetPaused(bool on) {
        bPaused = on ? 1 : 0;
        return !on;
    }
    bool IsRunning() const { return bRunning != 0; }

    // ---- switches the objects read
    // The global time factor: 1.0, or the slow-motion switches' 0.1 and
    // 0.025; the turns, steps, doors, object motion and light decay scale by it.
    float fTimeFactor = 1.0f;
    uint8_t bCreatureUpdates = 1;                // the tick updates creatures while set
    uint8_t bNoClip = 0;                         // steps ignore walls, pits and doors
    uint8_t bCollisions = 1;                     // the half-way checks of a step run
    uint8_t bTeleporters = 1;                    // teleporters on squares take the party
    uint8_t bFineSteps = 0;                      // the fine-steps switch (fMoveStep 0.02)
    uint8_t bSlowMotion = 0;                     // fTimeFactor 0.1 while set
    uint8_t bVerySlowMotion = 0;                 // fTimeFactor 0.025 while set
    float fMoveStep = 0.5f;                      // tiles per step pass of the party
    float fTurnStep = 1.5f;                      // turn step, three move steps
    uint8_t bStirTwiceA = 0, bStirTwiceB = 0;    // the stir draws a second value
    int32_t iWalkFacing = 0, iWalkCooldown = 0;  // the parties' automatic walk
    float fDeathFade = 0.0f;                     // lowered on each light query of a party all dead

    // Network and run options, set by the launch from the command line.
    std::atomic<uint8_t> bPureServer{0};
    uint8_t bNoNet = 0, bHost = 0, bClient = 0;
    int32_t iClientNumber = -1;
    std::atomic<uint8_t> bNetworkActive{0};
    uint8_t bCpu = 0;

    std::atomic<uint8_t> bRunning{0};
    std::atomic<uint8_t> bPaused{0};
    int32_t iTickPeriod = 20;

private:
    // Builds the component of a slot unless another thread did first.
    VRKEngineComponent* InstallComponent(int kind, VRKEngineComponent* (*make)(VRKEngine&));
    std::atomic<VRKEngineComponent*> apComponents[kVRKComponentKinds] = {};
    std::mutex xComponentLock;
    std::unique_ptr<VRKDefinitions> xDefinitions;
    VRKRandomSource xRandom;
    VRKClickZones xClickZones;
    VRKStatusLine xStatusLine;
    VRKViewSettings xView;
    std::unique_ptr<VRKClientInterface> xClientInterface;
    std::unique_ptr<VRKStdNames> xStdNames;
    VRKObjectManager* xManager = nullptr;
    VRKWorld* xWorld = nullptr;
    VRKSpellShooter* xSpellShooter = nullptr;
    VRKObject* xHandObject = nullptr;
    Dungeon* xDungeon = nullptr;
    int32_t iDataSet = 0;
    VRKPlayer* axPlayers[kVRKPlayerSlots] = {};
    float afPendingTurns[kVRKPlayerSlots] = {};
    VRKPlayerStep axSteps[kVRKPlayerSlots] = {};
    std::atomic<int32_t> iTickCount{0};
    int32_t iDeletedCount = 0;
    std::atomic<int32_t> aiSecondUpdates[kVRKClassCount] = {};
    std::atomic<int32_t> iSecondDeletions{0};
    std::atomic<int32_t> iSecondTicks{0};
    std::recursive_mutex xWorldMutex;

    VRKObject* FindOfType(int map, int x, int y, int type) const;
    void CheckDestination(VRKPlayer* player, VRKPlayerStep* step);
    // Clears the player slots holding gone and what the parties in them and
    // the objects of the holder classes keep of it.
    void ForgetEverywhere(const VRKObject* gone);
    bool SweepList(VRKObjectList* list);
    // Takes over what the free functions filled on the standby engine.
    void AdoptFrom(VRKEngine& standby);
};

// The current engine: the one the free functions of the engine (the
// definition lookups, the random source, the switches) act on and the one
// the window's callbacks draw. An engine becomes current when it is built
// while none is, and stops being current when it is destroyed; the launch
// makes its engine current. Null while no engine is current.
VRKEngine* VRK_CurrentEngine();
void VRK_SetCurrentEngine(VRKEngine* engine);
// The current engine, else the standby engine: a process-wide engine that
// serves the free functions while no engine is current (a definition file
// read without an engine, a test of a table alone). Never current itself.
VRKEngine& VRK_Engine();

// VRK_AngleToFacing: 0..3 for a heading in degrees.
int VRK_AngleToFacing(float degrees);
