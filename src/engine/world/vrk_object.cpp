/*
 * Keeps a world object's position, heading, links and tile entries in step while it moves. Tile
 * and facing queries are worked out from the position and head rotation on demand, so they hold no
 * state of their own. UpdateMove drives an active object: it first handles teleporters on a newly
 * entered square, then applies speed through Move, then looks for hits. The passes are joined by
 * bJustChangedTile, which Move sets on crossing a tile edge and PassTeleporters clears. Reregister
 * files an object under its current iMap and tile, so both must be set before it runs.
 */
#include "engine/world/vrk_object.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/log.h"
#include "core/zmem.h"
#include "engine/world/vrk_audio_seam.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_geometry.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_object_list.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_std_names.h"
#include "engine/world/vrk_usable.h"

namespace {

// Indexed directly by the class type, so the order must match the class numbers: 5 is Creature, 21
// is Spell Missile. A name too few would leave a null pointer at the end.
const char* const kClassNames[kVRKClassCount] = {"Unknown",
                                                 "Door",
                                                 "Teleporter",
                                                 "Actuator",
                                                 "Decoration",
                                                 "Creature",
                                                 "Object/Artifact",
                                                 "General Item",
                                                 "Weapon",
                                                 "Clothing",
                                                 "Scroll",
                                                 "Book",
                                                 "Potion",
                                                 "Container",
                                                 "Special Item",
                                                 "Food Item",
                                                 "Key Item",
                                                 "Misc Item",
                                                 "Environment Item",
                                                 "Cloud",
                                                 "Particule",
                                                 "Spell Missile",
                                                 "Spell Enchantment",
                                                 "Buff Effect",
                                                 "Buff Damage",
                                                 "Timer",
                                                 "Player",
                                                 "Message Event",
                                                 "Light",
                                                 "Champion",
                                                 "Explosion",
                                                 "Spell Effect",
                                                 "Spell Light"};

// Keeps the low 32 bits of the address for the trace fields. Where pointers are wider, two objects
// can print the same value, so it is a label and not a key.
unsigned Hex32(const void* p) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)); }

void Add(VRKVector3& a, const VRKVector3& b) {
    a.x += b.x;
    a.y += b.y;
    a.z += b.z;
}

// Brings an angle into one turn: -90 gives 270 and 450 gives 90. fmod keeps the sign, so -3700
// first becomes -100 and the second loop makes it 260.
float WrapDegrees(float a) {
    // Bounded: a huge angle is reduced with fmod first.
    if (a >= 3600.0f || a <= -3600.0f) a = std::fmod(a, 360.0f);
    while (a >= 360.0f) a -= 360.0f;
    while (a < 0.0f) a += 360.0f;
    return a;
}
}  // namespace

const char* VRK_ObjectTypeName(int type) {
    switch (type) {
        case 1:
            return "Missile";
        case 2:
            return "Light";
        case 4:
            return "Wall Element";
        case 5:
            return "Floor Element";
        case 6:
            return "Door";
        case 7:
            return "Creature";
        case 8:
            return "Teleporter";
        case 9:
            return "Champion";
        case 10:
            return "Player";
        case 11:
            return "Explosion";
        case 12:
            return "Actuator";
        case 13:
            return "Floor Actuator";
        case 16:
            return "Item";
        case 17:
            return "Weapon";
        case 18:
            return "Clothing";
        case 19:
            return "Scroll";
        case 20:
            return "Potion";
        case 21:
            return "Container";
        case 22:
            return "Miscellaneous";
        default:
            return "Undefined";
    }
}

const char* VRK_ClassTypeName(int classType) {
    if (classType < 0 || classType >= kVRKClassCount) return "Unknown";
    return kClassNames[classType];
}

// Reads the counter without advancing it; the constructor does that. Two calls with no object
// constructed between them by any thread return the same number.
int VRK_NextInternalID() { return VRK_Engine().iInternalSerial.load(); }

// A new object belongs to no engine and no list. bJustChangedTile starts set, so the first active
// UpdateMove checks the starting square for teleporters; bOriginatedOnTile starts set, so a flying
// object hits nothing there until it has crossed a tile edge.
VRKObject::VRKObject()
    : xEngine(nullptr),
      iActivationTime(0),
      iPackageID(0),
      iInternalID(VRK_Engine().iInternalSerial++),
      bLocked(0),
      iObjectType(0),
      iClassType(0),
      iDMNativeSubType(0),
      iUsageCount(0),
      bMarkedForDestruction(0),
      bDeleteCascade(1),
      bUseAutoTimer(0),
      iAutoDestructionTimer(-1),
      bJustChangedTile(1),
      iDirection(0),
      iDMSidePosition(0),
      xLinkedObjectUpper(nullptr),
      xLinkedObjectLower(nullptr),
      bFlyingOver(0),
      bFallingOver(0),
      bJustHitSomething(0),
      bJustHitGround(0),
      bLockFreeMove(0),
      bUseGravity(0),
      bOriginatedOnTile(1),
      bActiveUpdate(0),
      iMap(0),
      f3Position{0, 0, 0.5f},
      f3Direction{0, 0, 0},
      f3Speed{0, 0, 0},
      f3Acceleration{0, 0, 0},
      f3GPRotation{0, 0, 0},
      f3EyePosition{0, 0, 0.5f},
      f3HeadRotation{-90.0f, 0, 0},
      iFacing(0) {}

VRKObject::~VRKObject() {
    // The lower object is marked (the sweep deletes it later); neither
    // neighbour keeps a link to this object.
    if (Usable(xLinkedObjectLower)) {
        // With bDeleteCascade clear the lower object outlives this one and merely loses its link.
        if (bDeleteCascade) xLinkedObjectLower->bMarkedForDestruction = 1;
        if (xLinkedObjectLower->xLinkedObjectUpper == this) xLinkedObjectLower->xLinkedObjectUpper = nullptr;
    }
    if (Usable(xLinkedObjectUpper) && xLinkedObjectUpper->xLinkedObjectLower == this)
        xLinkedObjectUpper->xLinkedObjectLower = nullptr;
    xLinkedObjectLower = xLinkedObjectUpper = nullptr;
    // The derived parts are already destroyed here, so Unlist can rely on nothing but the
    // VRKObject fields. An object that was not listed skips the call.
    if (Usable(xEngine) && xRegistration.bInClassList) xEngine->Unlist(this);
}

bool VRKObject::TracePrint() {
    LogColorNull(0, 7, 0, "Object %08x [%05d] @(%d,%d,%d) of type %s\n", Hex32(this), iInternalID, iMap,
                 int(f3Position.x), int(f3Position.y), VRK_ClassTypeName(iClassType));
    return true;
}

bool VRKObject::UpdateCycle(bool) { return false; }

bool VRKObject::ProcessImmediate(VRKMessageEvent* message) {
    LogColor(0, 10, 1, "EVENT:%08x TO %08x (%s)\n", Hex32(message), Hex32(this),
             VRK_ClassTypeName(Usable(message) ? message->iClassType : kVRKClassMessageEvent));
    return true;
}

bool VRKObject::Trigger() {
    LogColor(0, 10, 1, "TRIGGER:%08x ON/OFF TO TARGET %02d/%02d (%s)\n", Hex32(this), 0, 0,
             VRK_ClassTypeName(iClassType));
    return true;
}

bool VRKObject::IsOnMap(const VRKObject* object) { return Usable(object) && object->iMap >= 0; }

// Null without an engine, so callers must test the result.
VRKMap* VRKObject::GetMap() const { return Usable(xEngine) ? xEngine->GetMap(iMap) : nullptr; }

// Writes the looked-up name into the caller's buffer, or the sub-type number when the lookup finds
// none. snprintf cuts the number to fit: sub-type 1234 with size 3 gives "12". Without a usable
// buffer the result is an empty literal instead of out.
const char* VRKObject::GetStdName(char* out, int size) const {
    if (out == nullptr || size < 1) return "";
    if (!VRK_LookupStdName(iObjectType, iDMNativeSubType, out, size))
        std::snprintf(out, size_t(size), "%d", iDMNativeSubType);
    return out;
}

bool VRKObject::TraceFullInfo() const {
    auto line = [](const char* fmt, auto... v) { LogColor(0, 15, 0, fmt, v...); };
    line("FULL INFO FOR OBJECT %08x @(%d,%d,%d) of type %s\n", Hex32(this), iMap, int(f3Position.x), int(f3Position.y),
         VRK_ClassTypeName(iClassType));
    line("Activation time %d\n", iActivationTime);
    line("iPackageID     = %d\n", iPackageID);
    line("iInternalID    = %d\n", iInternalID);
    line("bLocked        = %d\n", bLocked);
    line("iObjectType    = %d\n", iObjectType);
    line("iClassType     = %d\n", iClassType);
    line("iDMNativeSubType = %d\n", iDMNativeSubType);
    line("iUsageCount           = %d\n", iUsageCount);
    line("bMarkedForDestruction = %d\n", bMarkedForDestruction);
    line("bDeleteCascade        = %d\n", bDeleteCascade);
    line("bUseAutoTimer         = %d\n", bUseAutoTimer);
    line("iAutoDestructionTimer = %d\n", iAutoDestructionTimer);
    line("bJustChangedTile      = %d\n", bJustChangedTile);
    line("iDirection          = %d\n", iDirection);
    line("iDMSidePosition     = %d\n", iDMSidePosition);
    line("xLinkedObjectUpper = %08x\n", Hex32(xLinkedObjectUpper));
    line("xLinkedObjectLower = %08x\n", Hex32(xLinkedObjectLower));
    line("bFlyingOver        = %d\n", bFlyingOver);
    line("bFallingOver       = %d\n", bFallingOver);
    line("bJustHitSomething  = %d\n", bJustHitSomething);
    line("bJustHitGround     = %d\n", bJustHitGround);
    line("bLockFreeMove      = %d\n", bLockFreeMove);
    line("bUseGravity        = %d\n", bUseGravity);
    line("bOriginatedOnTile  = %d\n", bOriginatedOnTile);
    line("bActiveUpdate      = %d\n", bActiveUpdate);
    line("iMap    = %d\n", iMap);
    line("iFacing = %d\n", iFacing);
    auto vec = [&](const char* fmt, const VRKVector3& v) {
        LogColor(0, 15, 0, fmt, double(v.x), double(v.y), double(v.z));
    };
    vec("f3Position     : %f %f %f\n", f3Position);
    vec("f3Direction    : %f %f %f\n", f3Direction);
    vec("f3Speed        : %f %f %f\n", f3Speed);
    vec("f3Acceleration : %f %f %f\n", f3Acceleration);
    vec("f3GPRotation   : %f %f %f\n", f3GPRotation);
    vec("f3EyePosition  : %f %f %f\n", f3EyePosition);
    vec("f3HeadRotation : %f %f %f\n", f3HeadRotation);
    return true;
}

// Puts the eye on the same point, dropping any offset it had. The change is not marked, so this
// call by itself does not make the next UpdateMove look for teleporters.
void VRKObject::SetPosition(const VRKVector3& v) {
    f3Position = f3EyePosition = v;
    Reregister(false);
}

// iMap is set before SetPosition because that call files the object under iMap; the other order
// would leave a registered object in the old map's tile list.
void VRKObject::PlaceAt(int map, int x, int y, int direction) {
    iMap = map;
    iDirection = direction;
    SetPosition({float(x), float(y), 0.5f});
}

// Makes this object the lower partner of upper and moves it to upper's position; iMap is not
// touched. A null upper or the object itself is refused with nothing changed.
bool VRKObject::LinkUpper(VRKObject* upper) {
    if (!Usable(upper) || upper == this) return false;
    // Links stay pairs (this.upper == it exactly when its lower == this), so
    // the earlier partners of both are let go first.
    if (Usable(xLinkedObjectUpper) && xLinkedObjectUpper != upper && xLinkedObjectUpper->xLinkedObjectLower == this)
        xLinkedObjectUpper->xLinkedObjectLower = nullptr;
    // If A hangs below B and C now links to B, A's upper link is cleared here; otherwise A's
    // destructor and trace would still refer to B.
    VRKObject* oldLower = upper->xLinkedObjectLower;
    if (Usable(oldLower) && oldLower != this && oldLower->xLinkedObjectUpper == upper)
        oldLower->xLinkedObjectUpper = nullptr;
    xLinkedObjectUpper = upper;
    upper->xLinkedObjectLower = this;
    SetPosition(upper->f3Position);
    return true;
}

// The sum is not wrapped, unlike the one in RotateHead, so it can leave the range of one turn.
void VRKObject::AddGPRotation(const VRKVector3& v) { Add(f3GPRotation, v); }

// Wraps each axis after adding: a heading of 350 turned by 20 becomes 10.
void VRKObject::RotateHead(const VRKVector3& v) {
    Add(f3HeadRotation, v);
    f3HeadRotation.x = WrapDegrees(f3HeadRotation.x);
    f3HeadRotation.y = WrapDegrees(f3HeadRotation.y);
    f3HeadRotation.z = WrapDegrees(f3HeadRotation.z);
}

// Takes just the four axis directions, by exact comparison with zero. A diagonal or zero vector
// leaves the heading as it was.
void VRKObject::FaceAlong(const VRKVector3& v) {
    if (v.x == 0.0f && v.y > 0.0f)
        f3HeadRotation.z = 90.0f;
    else if (v.x > 0.0f && v.y == 0.0f)
        f3HeadRotation.z = 0.0f;
    else if (v.x == 0.0f && v.y < 0.0f)
        f3HeadRotation.z = -90.0f;
    else if (v.x < 0.0f && v.y == 0.0f)
        f3HeadRotation.z = 180.0f;
}

// Map and position are both copied before the single Reregister, so a registered object goes
// straight to its final tile. Identity, type and links stay its own, and the tile change is not
// marked.
bool VRKObject::CopyTransform(const VRKObject* other) {
    if (!Usable(other)) return false;
    f3Position = other->f3Position;
    f3EyePosition = other->f3EyePosition;
    f3HeadRotation = other->f3HeadRotation;
    f3GPRotation = other->f3GPRotation;
    f3Direction = other->f3Direction;
    f3Speed = other->f3Speed;
    f3Acceleration = other->f3Acceleration;
    iMap = other->iMap;
    iFacing = other->iFacing;
    iDirection = other->iDirection;
    Reregister(false);
    return true;
}

// ------------------------------------------------------------ tile geometry
int VRKObject::GetTileX() const { return static_cast<int>(f3Position.x + 0.5f); }
// Tiles are centred on whole coordinates: tile 3 covers 2.5 up to but not including 3.5. The cast
// cuts toward zero, so this rounding holds for positions from -0.5 up.
int VRKObject::GetTileY() const { return static_cast<int>(f3Position.y + 0.5f); }

namespace {

// std::floor without a library call where a float can have a fraction
// (below 2^23 in size), the sign of a zero kept; other values as it gives them.
float FloorOf(float v) {
    // Floats of this size and above have no fraction. The negated test also sends NaN to
    // std::floor, since casting NaN or a value outside int32 range is undefined.
    if (!(std::fabs(v) < 8388608.0f)) return std::floor(v);
    const float t = static_cast<float>(static_cast<int32_t>(v));
    // The cast cuts toward zero, so a negative fraction needs one less: -1.25 gives -1, then -2.
    return t > v ? t - 1.0f : std::copysign(t, v);
}

// Gives the signed distance to the nearest tile centre, above -0.5 and up to 0.5: 2.75 gives
// -0.25. At 2.5 it gives 0.5, measured from tile 2, although GetTileX already returns 3.
float OffsetInTile(float v) {
    const float d = v - FloorOf(v);
    return d > 0.5f ? d - 1.0f : d;
}

}  // namespace

float VRKObject::GetOffsetInTileX() const { return OffsetInTile(f3Position.x); }
float VRKObject::GetOffsetInTileY() const { return OffsetInTile(f3Position.y); }

void VRKObject::GetFacingOffset(int* dx, int* dy) const { Geometry_AngleToOffset(f3HeadRotation.z, dx, dy); }

// Numbers the four unit offsets 0 to 3; a zero, diagonal or longer offset gives -1, which callers
// must expect.
int VRKObject::OffsetToDirection(int dx, int dy) {
    if (dx == 0 && dy == 1) return 0;
    if (dx == 1 && dy == 0) return 1;
    if (dx == 0 && dy == -1) return 2;
    if (dx == -1 && dy == 0) return 3;
    return -1;
}

int VRKObject::GetFacingDirection() const {
    int dx = 0, dy = 0;
    GetFacingOffset(&dx, &dy);
    return OffsetToDirection(dx, dy);
}

int VRKObject::GetFrontTileX() const {
    int dx = 0, dy = 0;
    GetFacingOffset(&dx, &dy);
    return static_cast<int>(f3Position.x + 0.5f + float(dx));
}

// The facing offset's y runs against the map's y and is therefore subtracted: at y 4 with dy 1 the
// front tile is 3.
int VRKObject::GetFrontTileY() const {
    int dx = 0, dy = 0;
    GetFacingOffset(&dx, &dy);
    return static_cast<int>(f3Position.y + 0.5f - float(dy));
}

VRKTilePos VRKObject::GetTilePos() const { return {iMap, GetTileX(), GetTileY(), GetFacingDirection()}; }

// The side is that of the front square which looks back at this object: facing 0 gives side 2,
// facing 3 gives side 1. A facing of -1 also comes out as side 1, so a caller that uses the side
// must test the direction first.
VRKTilePos VRKObject::GetFrontTilePos() const {
    return {iMap, GetFrontTileX(), GetFrontTileY(), (GetFacingDirection() + 2) % 4};
}

// Upper bounds belong to the quadrant: 45 is still 0, while 46 is 1. Headings above 315 count as 0
// again, and those of -45 or less give -1.
int VRKObject::GetHeadingQuadrant() const {
    const float h = f3HeadRotation.z;
    if ((h > -45.0f && h <= 45.0f) || h > 315.0f) return 0;
    if (h > 45.0f && h <= 135.0f) return 1;
    if (h > 135.0f && h <= 225.0f) return 2;
    if (h > 225.0f && h <= 315.0f) return 3;
    return -1;
}

// A wall face can be recorded on either square along the edge, so the near side of the own square
// and the facing side of the front square are both asked.
bool VRKObject::IsFacingSwitchFace() const {
    const VRKMap* map = GetMap();
    if (map == nullptr || GetFacingDirection() < 0) return false;
    auto isSwitch = [](int kind) { return kind >= 2 && kind <= 4; };
    const VRKTilePos own = GetTilePos(), front = GetFrontTilePos();
    return isSwitch(map->GetWallSideAt(own)) || isSwitch(map->GetWallSideAt(front));
}

// A door on the front square counts whatever its openness; the wall faces are asked after that.
bool VRKObject::IsFacingInteractive() const {
    if (!Usable(xEngine)) return false;
    const VRKObjectList* list = xEngine->GetTileListAt(GetFrontTilePos());
    if (list != nullptr && list->FindLastDoor() != nullptr) return true;
    return IsFacingSwitchFace();
}

bool VRKObject::IsFacingSolid() const { return Usable(xEngine) && xEngine->IsSolidAt(GetFrontTilePos()); }

// The class test comes before the cast because bShelf exists on decorations alone. The side a
// decoration hangs on is not compared, so any flagged one on the front square counts.
bool VRKObject::IsFacingFlaggedDecoration() const {
    if (!Usable(xEngine)) return false;
    const VRKObjectList* list = xEngine->GetTileListAt(GetFrontTilePos());
    for (int i = 0; list != nullptr && i < list->GetSlotCount(); ++i) {
        const VRKObject* o = list->GetObjectAt(i);
        if (IsOnMap(o) && o->iClassType == kVRKClassDecoration && static_cast<const VRKDecoration*>(o)->bShelf == 1)
            return true;
    }
    return false;
}

// -------------------------------------------------------------------- moves
void VRKObject::Reregister(bool markChange) {
    // Without an engine nothing happens, not even the marking. With one, the marking is done for
    // unregistered objects too.
    if (!Usable(xEngine)) return;
    if (xEngine->IsRegistered(this)) xEngine->Relocate(this, iMap, GetTileX(), GetTileY());
    if (markChange) {
        bJustChangedTile = 1;
        iActivationTime = xEngine->GetTickCount();
    }
}

// Adds the same delta to position and eye, so their distance stays. The lists are touched just
// when the tile changes: x 3.4 plus 0.2 goes from tile 3 to 4, while 3.0 plus 0.2 stays on 3.
// Clearing bOriginatedOnTile is what lets UpdateMove register hits from then on.
void VRKObject::Move(const VRKVector3& delta) {
    const int oldX = GetTileX(), oldY = GetTileY();
    Add(f3Position, delta);
    Add(f3EyePosition, delta);
    if ((GetTileX() != oldX || GetTileY() != oldY) && Usable(xEngine)) {
        bOriginatedOnTile = 0;
        Reregister(true);
    }
}

// Unlike Move, it refiles the object without marking a tile change, so the arrival by itself
// starts no teleporter check.
void VRKObject::MoveToMap(int map, const VRKVector3& delta) {
    const int oldX = GetTileX(), oldY = GetTileY(), oldMap = iMap;
    Add(f3Position, delta);
    Add(f3EyePosition, delta);
    iMap = map;
    if (map != oldMap || GetTileX() != oldX || GetTileY() != oldY) Reregister(false);
}

// Call it before assigning iMap, because an equal map returns at once. Until iMap follows, a
// Reregister would file the object back under the old map.
void VRKObject::ChangeMap(int map) {
    if (map == iMap || !Usable(xEngine)) return;
    // The entry moves to the new map; iMap is the caller's to set.
    xEngine->Relocate(this, map, GetTileX(), GetTileY());
    bJustChangedTile = 1;
    iActivationTime = xEngine->GetTickCount();
}

// The height is kept. Landing on the same tile of the same map changes the coordinates but neither
// refiles the object nor marks a change.
void VRKObject::TeleportTo(int map, float x, float y) {
    const int oldX = GetTileX(), oldY = GetTileY(), oldMap = iMap;
    f3Position.x = x;
    f3Position.y = y;
    iMap = map;
    if ((map != oldMap || GetTileX() != oldX || GetTileY() != oldY) && Usable(xEngine)) {
        bOriginatedOnTile = 0;
        Reregister(true);
    }
}

// Removes the rounding error left by adding up small steps: 4.9995 becomes 5, 4.99 stays. The axes
// are handled separately. The shift is too small to change the tile, so no refiling is needed.
void VRKObject::SnapToTileCentre() {
    const float rx = std::round(f3Position.x), ry = std::round(f3Position.y);
    if (std::fabs(f3Position.x - rx) < 0.001f) f3Position.x = f3EyePosition.x = rx;
    if (std::fabs(f3Position.y - ry) < 0.001f) f3Position.y = f3EyePosition.y = ry;
}

// Counts down once per call: a timer set to 3 marks the object on the third call, one set to 0 or
// 1 on the first. A negative timer does not run. The object is marked here, not deleted.
bool VRKObject::TickAutoDestruction() {
    if (bUseAutoTimer && iAutoDestructionTimer >= 0) {
        --iAutoDestructionTimer;
        if (iAutoDestructionTimer < 1) {
            bMarkedForDestruction = 1;
            iAutoDestructionTimer = 0;
        }
    }
    return true;
}

bool VRKObject::UpdateMove() {
    if (bActiveUpdate != 1) return true;
    // Runs before the step, so a square entered in the last pass is handled while the object still
    // stands on it.
    if (bJustChangedTile) PassTeleporters();
    const float g = bUseGravity ? -0.02f : 0.0f;
    const float scale = Usable(xEngine) ? xEngine->fTimeFactor : 1.0f;
    // Speed grows by the plain acceleration per call, while the distance is scaled by the time
    // factor. Without gravity, speed 0.10 with acceleration 0.02, factor 2 and direction 1 gives
    // speed 0.12 and a step of 0.24.
    f3Speed.x += g + f3Acceleration.x;
    f3Speed.y += g + f3Acceleration.y;
    f3Speed.z += g + f3Acceleration.z;
    const VRKVector3 delta = {scale * f3Speed.x * f3Direction.x, scale * f3Speed.y * f3Direction.y,
                              scale * f3Speed.z * f3Direction.z};
    const float oldZ = f3Position.z;
    Move(delta);
    // A change of sign means the step went through height 0: from 0.1 to -0.05 the product is
    // negative, and the height is mirrored to 0.05.
    if (oldZ * f3Position.z <= 0.0f) {
        bJustHitGround = 1;
        f3Position.z = -f3Position.z;
    }
    if (bFlyingOver != 1 || !Usable(xEngine)) return true;
    const int tx = GetTileX(), ty = GetTileY();
    if (xEngine->IsWall(tx, ty, iMap)) {
        LogColorNull(0, 7, 0, "Object %08x hit wall @ %d,%d!\n", Hex32(this), tx, ty);
        bJustHitSomething = 1;
        // The sideways step is taken back through Move, so that the tile entry leaves the wall
        // square together with the object.
        Move({-delta.x, -delta.y, delta.z});
        return true;
    }
    VRKObjectList* list = xEngine->GetTileList(iMap, tx, ty);
    // An object still on its starting square hits nothing, which keeps a shot from striking
    // whoever shares the square it started from.
    if (list == nullptr || bOriginatedOnTile) return true;
    // The loop does not stop at the first hit: two creatures on the square lose 5 health each in
    // the same pass.
    for (int i = 0; i < list->GetSlotCount(); ++i) {
        VRKObject* o = list->GetObjectAt(i);
        if (!Usable(o) || o->iMap != iMap || o->GetTileX() != tx || o->GetTileY() != ty) continue;
        if (o->IsCreature()) {
            bJustHitSomething = 1;
            static_cast<VRKCreature*>(o)->fHealth -= 5.0f;
        } else if (o->IsDoor()) {
            // A door at 0.75 open still stops the object; at 0.8 it lets it through.
            if (static_cast<VRKDoor*>(o)->fOpenness <= 0.75f) bJustHitSomething = 1;
        } else if (o->IsPlayer()) {
            bJustHitSomething = 1;
            auto* party = static_cast<VRKPlayer*>(o);
            VRKChampion* leader = party->GetLeader();
            // The leader alone loses health, but the party is notified even when it has no usable
            // leader.
            if (Usable(leader)) leader->fHealth -= 15.0f;
            party->NotifyHit();
        }
    }
    return true;
}

bool VRKObject::PassTeleporters() {
    if (!bJustChangedTile) return true;
    // Cleared before the search, so a square is checked once per arrival. A teleport sets it again
    // further down.
    bJustChangedTile = 0;
    if (!Usable(xEngine)) return true;
    VRKObjectList* list = xEngine->GetTileList(iMap, GetTileX(), GetTileY());
    if (list == nullptr) return true;
    // Scopes are tested against the carried item where a missile has one, so a teleporter for
    // items also takes a thrown item. An empty missile passes just those that take anything. The
    // object moved is still this one.
    VRKObject* subject = this;
    if (IsMissile()) {
        VRKItem* carried = static_cast<VRKMissile*>(this)->xCarriedItem;
        if (Usable(carried)) subject = carried;
    }
    bool moved = false;
    for (int i = 0; i < list->GetSlotCount(); ++i) {
        VRKObject* o = list->GetObjectAt(i);
        if (!Usable(o) || !o->IsTeleporter()) continue;
        const auto* t = static_cast<const VRKTeleporter*>(o);
        if (!t->bActive || !(t->bScopeItems || t->bScopeCreatures || t->bScopeAnything)) continue;
        if (!(t->bScopeAnything || (subject->IsCreature() && t->bScopeCreatures) ||
              (subject->IsItem() && t->bScopeItems)))
            continue;
        // A teleporter whose target is the object's present square is skipped; otherwise it would
        // fire again in each pass, as every teleport marks a new tile change.
        if (static_cast<int>(std::lround(f3Position.x)) == t->iTargetX &&
            static_cast<int>(std::lround(f3Position.y)) == t->iTargetY && iMap == t->iTargetMap)
            continue;
        // SetPosition refiles the object while iMap still names the old map, so the Reregister
        // after the turn is needed to bring the entry to the target map.
        SetPosition({float(t->iTargetX), float(t->iTargetY), f3Position.z});
        iMap = t->iTargetMap;
        // Flight direction and heading turn together, so the object goes on flying the way it
        // faces. Rotation 1 turns direction (1, 0) into (0, 1) and adds 90 degrees; 3 turns it
        // into (0, -1) and takes 90 off.
        switch (t->iRotation) {
            case 1:
                f3Direction = {-f3Direction.y, f3Direction.x, f3Direction.z};
                RotateHead({0, 0, 90});
                break;
            case 2:
                f3Direction = {-f3Direction.x, -f3Direction.y, f3Direction.z};
                RotateHead({0, 0, 180});
                break;
            case 3:
                f3Direction = {f3Direction.y, -f3Direction.x, f3Direction.z};
                RotateHead({0, 0, -90});
                break;
            default:
                break;
        }
        // Map and position are already the new ones, so the sound plays at the arrival square.
        if (t->bAudible) AudioSystem_PlaySoundAt(1502, iMap, GetTileX(), GetTileY(), 255, 0);
        moved = true;
        // The tile lists follow at once: the list walked here is the old tile's.
        Reregister(true);
    }
    if (moved) {
        // Leaves the arrival square to be checked in the next pass, so a chain of teleporters on
        // different squares is worked through over several passes.
        bJustChangedTile = 1;
        iActivationTime = xEngine->GetTickCount();
    }
    return true;
}
