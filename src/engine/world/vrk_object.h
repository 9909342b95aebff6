// VRKObject: the base of every object of the engine's world. It holds the
// object's position, motion and orientation in tile units (the map's
// one-cell border included), its map, kinds and identity, its lifetime flags
// and its registration record: the class list, map list and tile list the
// engine has put it in. Every move that changes its tile or map goes through
// VRKEngine::Relocate, so the tile lists always hold exactly the objects
// whose records name them.
#pragma once
#include <cstdint>

class VRKEngine;
class VRKMap;
class VRKMessageEvent;

struct VRKVector3 {
    float x, y, z;
};

// {map, x, y, side}: what the tile queries return.
struct VRKTilePos {
    int32_t iMap, iX, iY, iSide;
};

constexpr int kVRKClassCount = 33;

// Object types (iObjectType).
enum VRKObjectType {
    kVRKTypeMissile = 1,
    kVRKTypeLight = 2,
    kVRKTypeParticle = 3,
    kVRKTypeWallElement = 4,
    kVRKTypeFloorElement = 5,
    kVRKTypeDoor = 6,
    kVRKTypeCreature = 7,
    kVRKTypeTeleporter = 8,
    kVRKTypeChampion = 9,
    kVRKTypePlayer = 10,
    kVRKTypeExplosion = 11,
    kVRKTypeActuator = 12,
    kVRKTypeFloorActuator = 13,
    kVRKTypeWallActuator = 14,
    kVRKTypeMessageEvent = 15,
    kVRKTypeItem = 16,
    kVRKTypeWeapon = 17,
    kVRKTypeClothing = 18,
    kVRKTypeScroll = 19,
    kVRKTypePotion = 20,
    kVRKTypeContainer = 21,
    kVRKTypeMiscellaneous = 22,
};

// Class types (iClassType), one class list of the manager each.
enum VRKClassType {
    kVRKClassUnknown = 0,
    kVRKClassDoor = 1,
    kVRKClassTeleporter = 2,
    kVRKClassActuator = 3,
    kVRKClassDecoration = 4,
    kVRKClassCreature = 5,
    kVRKClassGeneralItem = 7,
    kVRKClassMiscItem = 17,
    kVRKClassParticule = 20,
    kVRKClassSpellMissile = 21,
    kVRKClassBuffEffect = 23,
    kVRKClassBuffDamage = 24,
    kVRKClassPlayer = 26,
    kVRKClassMessageEvent = 27,
    kVRKClassLight = 28,
    kVRKClassChampion = 29,
    kVRKClassExplosion = 30,
    kVRKClassSpellEffect = 31,
    kVRKClassSpellLight = 32,
};

// "Missile" .. "Miscellaneous"; "Undefined" for every other type.
const char* VRK_ObjectTypeName(int type);
// "Unknown" .. "Spell Light"; "Unknown" outside 0..32.
const char* VRK_ClassTypeName(int classType);

// Where the engine has listed an object. Only VRKEngine writes it.
struct VRKRegistration {
    bool bInClassList = false;
    int iClassList = -1;  // the class list it stands in
    int iMapList = -1;    // the map list it stands in, -1 none
    int iTileMap = -1;    // the tile list it stands in: map, x, y; map -1 none
    int iTileX = -1;
    int iTileY = -1;
    bool bHeld = false;  // an item in a container: in no tile list
};

class VRKObject {
public:
    VRKObject();
    VRKObject(const VRKObject&) = delete;
    VRKObject& operator=(const VRKObject&) = delete;

    // Virtual operations, in this order.
    virtual ~VRKObject();
    virtual bool TracePrint();
    virtual bool UpdateCycle(bool full);
    virtual bool ProcessImmediate(VRKMessageEvent* message);
    virtual bool Trigger();

    // ---- type tests
    bool IsLight() const { return iObjectType == kVRKTypeLight; }
    bool IsDoor() const { return iObjectType == kVRKTypeDoor; }
    bool IsCreature() const { return iObjectType == kVRKTypeCreature; }
    bool IsTeleporter() const { return iObjectType == kVRKTypeTeleporter; }
    bool IsPlayer() const { return iObjectType == kVRKTypePlayer; }
    bool IsWallElement() const { return iObjectType == kVRKTypeWallElement; }
    bool IsMissile() const { return iObjectType == kVRKTypeMissile; }
    bool IsFloorActuator() const { return iObjectType == kVRKTypeFloorActuator; }
    bool IsPotion() const { return iObjectType == kVRKTypePotion; }
    bool IsItem() const { return iObjectType >= kVRKTypeItem && iObjectType <= kVRKTypeMiscellaneous; }
    bool IsActuator() const { return iObjectType >= kVRKTypeActuator && iObjectType <= kVRKTypeWallActuator; }
    bool IsDecoration() const { return iClassType == kVRKClassDecoration; }
    // A valid pointer whose iMap is 0 or more.
    static bool IsOnMap(const VRKObject* object);

    // ---- accessors and setters
    uint8_t SetFlyingOver(uint8_t on) { return bFlyingOver = on; }
    void Lock() { bLocked = 1; }
    void Unlock() { bLocked = 0; }
    bool IsLocked() const { return bLocked != 0; }
    void MarkForDestruction() { bMarkedForDestruction = 1; }
    void SetAutoDestruction(int cycles) {
        iAutoDestructionTimer = cycles;
        bUseAutoTimer = 1;
    }
    VRKEngine* GetEngine() const { return xEngine; }
    VRKMap* GetMap() const;
    const char* GetObjectTypeName() const { return VRK_ObjectTypeName(iObjectType); }
    // The sub-type as decimal text; the definition tables' names replace it
    // once those are joined to the objects.
    const char* GetStdName(char* out, int size) const;
    bool TraceFullInfo() const;
    VRKVector3 GetPosition() const { return f3Position; }
    VRKVector3 GetEyePosition() const { return f3EyePosition; }
    VRKVector3 GetHeadRotation() const { return f3HeadRotation; }
    VRKVector3 GetGPRotation() const { return f3GPRotation; }
    // Position and eye; a registered object's tile entry follows it.
    void SetPosition(const VRKVector3& v);
    void PlaceAt(int map, int x, int y, int direction);
    bool LinkUpper(VRKObject* upper);
    void ResetHeadRotation() { f3HeadRotation = f3GPRotation; }
    void AddGPRotation(const VRKVector3& v);
    void RotateHead(const VRKVector3& v);
    void FaceAlong(const VRKVector3& v);
    bool CopyTransform(const VRKObject* other);

    // ---- tile geometry
    int GetTileX() const;
    int GetTileY() const;
    float GetOffsetInTileX() const;
    float GetOffsetInTileY() const;
    void GetFacingOffset(int* dx, int* dy) const;
    static int OffsetToDirection(int dx, int dy);
    int GetFacingDirection() const;
    int GetFrontTileX() const;
    int GetFrontTileY() const;
    VRKTilePos GetTilePos() const;
    VRKTilePos GetFrontTilePos() const;
    int GetHeadingQuadrant() const;
    bool IsFacingSwitchFace() const;
    bool IsFacingInteractive() const;
    bool IsFacingSolid() const;
    bool IsFacingFlaggedDecoration() const;

    // ---- moves (the eye moves with the position)
    void Move(const VRKVector3& delta);
    void MoveToMap(int map, const VRKVector3& delta);
    void ChangeMap(int map);
    void TeleportTo(int map, float x, float y);
    void SnapToTileCentre();

    bool TickAutoDestruction();
    bool UpdateMove();
    bool PassTeleporters();

    // ---- fields, in this order
    VRKEngine* xEngine;
    int32_t iActivationTime;
    int32_t iPackageID;
    int32_t iInternalID;
    uint8_t bLocked;
    int32_t iObjectType;
    int32_t iClassType;
    int32_t iDMNativeSubType;
    uint16_t iUsageCount;
    uint8_t bMarkedForDestruction;
    uint8_t bDeleteCascade;
    uint8_t bUseAutoTimer;
    int32_t iAutoDestructionTimer;
    uint8_t bJustChangedTile;
    int32_t iDirection;
    int32_t iDMSidePosition;
    VRKObject* xLinkedObjectUpper;
    VRKObject* xLinkedObjectLower;
    uint8_t bFlyingOver;
    uint8_t bFallingOver;
    uint8_t bJustHitSomething;
    uint8_t bJustHitGround;
    uint8_t bLockFreeMove;
    uint8_t bUseGravity;
    uint8_t bOriginatedOnTile;
    uint8_t bActiveUpdate;
    int32_t iMap;
    VRKVector3 f3Position;
    VRKVector3 f3Direction;
    VRKVector3 f3Speed;
    VRKVector3 f3Acceleration;
    VRKVector3 f3GPRotation;
    VRKVector3 f3EyePosition;
    VRKVector3 f3HeadRotation;
    int32_t iFacing;

    // Written by the engine only.
    VRKRegistration xRegistration;

private:
    // Moves the object's list entries to its current map and tile when its
    // engine has it registered (an object is in the tile lists only once
    // added with VRKEngine::AddObject); with an engine, marks the change of
    // tile when asked.
    void Reregister(bool markChange);
};

// Construction serial of the next object (the current engine's counter).
int VRK_NextInternalID();
