// The map builder: one map of a loaded Dungeon becomes an engine level. The
// planes (square types, tile bytes, faces, side graphics, stairs, the
// per-cell word) come from the map's header and tiles; the things of every
// cell become engine objects (doors, teleporters, sensors with their
// decorations, creatures, items, decorations), each registered once with
// VRKEngine::AddObject at map cell (x + 1, y + 1).
//
// What the dungeon holds is outside input: every record is read through
// its database's record size, every chain through the dungeon's bounded
// walker, every list index within its list, and a thing is built at most
// once per map, so a damaged or looping chain ends cleanly.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_cell_records.h"
#include "dungeon/game_ids.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_usable.h"

namespace {

constexpr int kKindBloodwych = 5;
constexpr int kKindEobLol = 7;
constexpr int kKindReturnToChaos = 9;

unsigned Hex32(const void* p) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)); }

// One build: the map being filled, its dungeon and what was skipped.
struct Build {
    VRKMap* map;
    VRKEngine* engine;
    Dungeon* dungeon;
    int m;
    int dataSet;
    int kind;
    // Things already built on this map (category x 1024 + index): a thing
    // linked twice, or a chain that loops, builds once.
    std::vector<uint8_t> built = std::vector<uint8_t>(kThingCategories * 1024, 0);
    int skippedObjects = 0;  // refused by the engine
    int repeatedThings = 0;  // met a second time
    int brokenChains = 0;    // a link to a record that does not exist
};

// Word i of a thing's record, 0 beyond the record's size or without one.
uint16_t RecordWord(Dungeon* d, ThingId id, int i) {
    if (IsNullThing(id)) return 0;
    const int category = ThingCategory(id);
    const uint8_t* r = d->GetRecord(category, ThingIndex(id));
    if (r == nullptr || (i + 1) * 2 > d->databases[category].recordSize) return 0;
    return ReadLE16(r + i * 2);
}

uint8_t RecordByte(Dungeon* d, ThingId id, int i) {
    if (IsNullThing(id)) return 0;
    const int category = ThingCategory(id);
    const uint8_t* r = d->GetRecord(category, ThingIndex(id));
    if (r == nullptr || i + 1 > d->databases[category].recordSize) return 0;
    return r[i];
}

// A record exists when its database holds it among the records in use.
bool InUse(Dungeon* d, ThingId id) {
    return !IsNullThing(id) && d->GetRecord(ThingCategory(id), ThingIndex(id)) != nullptr &&
           ThingIndex(id) < d->databases[ThingCategory(id)].used;
}

struct ChainWalk {
    Dungeon* dungeon;
    std::vector<ThingId> ids;
    bool broken = false;
};

bool CollectThing(ThingId id, void* ctx) {
    auto* walk = static_cast<ChainWalk*>(ctx);
    if (!InUse(walk->dungeon, id)) {
        walk->broken = true;
        return false;
    }
    walk->ids.push_back(id);
    return true;
}

// The things of a chain, each at most once per build, through the dungeon's
// bounded walker.
std::vector<ThingId> Chain(Build& b, ThingId first) {
    ChainWalk walk{b.dungeon, {}};
    b.dungeon->WalkChain(first, CollectThing, &walk);
    if (!walk.ids.empty() && walk.ids.size() < size_t(kMaxChainLength)) {
        const ThingId next = b.dungeon->GetNextThing(walk.ids.back());
        if (!IsNullThing(next) && !InUse(b.dungeon, next)) walk.broken = true;
    } else if (walk.ids.empty() && !IsNullThing(first)) {
        walk.broken = true;
    }
    if (walk.broken) ++b.brokenChains;
    std::vector<ThingId> out;
    for (ThingId id : walk.ids) {
        uint8_t& seen = b.built[size_t(ThingCategory(id)) * 1024 + ThingIndex(id)];
        if (seen) {
            ++b.repeatedThings;
            continue;
        }
        seen = 1;
        out.push_back(id);
    }
    return out;
}

// Position (x + 1, y + 1, z) on map m, then registered; an object the
// engine refuses is deleted (counted) and null comes back.
template <class T>
T* Place(Build& b, T* o, int x, int y, float z) {
    if (o == nullptr) return nullptr;
    o->iMap = b.m;
    o->SetPosition({float(x + 1), float(y + 1), z});
    if (!b.engine->AddObject(o, b.m, x + 1, y + 1)) {
        ++b.skippedObjects;
        delete o;
        return nullptr;
    }
    return o;
}

// Bytes of the map's lists, the index checked against the list's room.
int ListEntry(const uint8_t* list, int index) { return index >= 0 && index < kMapListCapacity ? list[index] : -1; }

// ------------------------------------------------------------------ items
// Object type and native sub-type of an item thing by its category.
void ItemKind(Dungeon* d, ThingId id, int* type, int* subType) {
    const uint16_t w = RecordWord(d, id, 1);
    switch (ThingCategory(id)) {
        case 5:
            *type = kVRKTypeWeapon;
            *subType = w & 0x7F;
            break;
        case 6:
            *type = kVRKTypeClothing;
            *subType = w & 0x7F;
            break;
        case 7:
            *type = kVRKTypeScroll;
            *subType = 0;
            break;
        case 8:
            *type = kVRKTypePotion;
            *subType = (w >> 8) & 0x1F;
            break;
        case 9:
            *type = kVRKTypeContainer;
            *subType = 0;
            break;
        default:
            *type = kVRKTypeMiscellaneous;
            *subType = w & 0x7F;
            break;
    }
}

VRKItem* MakeItem(Build& b, ThingId id, int x, int y, float z, int sidePosition, const void* container) {
    auto* item = new VRKItem();
    ItemKind(b.dungeon, id, &item->iObjectType, &item->iDMNativeSubType);
    item->iDMSidePosition = sidePosition;
    item->bLockFreeMove = 1;
    if (y + 1 >= 64) LogColor(0, 4, 0, "Breakpoint, check position of new item\n");
    // Contents are held by their container: in no tile list, in that
    // container only.
    if (container != nullptr) item->EnterContainer(container);
    return Place(b, item, x, y, z);
}

// Items of a chain held by something (a container's contents, what a
// creature carries) at z 0.1 with the holder's thing position; things that
// are not items are passed over.
void MakeHeldItems(Build& b, ThingId first, int x, int y, int sidePosition, const void* container) {
    for (ThingId id : Chain(b, first))
        if (VRKMap::IsItemCategory(ThingCategory(id))) MakeItem(b, id, x, y, 0.1f, sidePosition, container);
}

// The item step: the item at z 0 and, for a container, its contents.
void MakeFloorItem(Build& b, ThingId id, int x, int y) {
    VRKItem* item = MakeItem(b, id, x, y, 0.0f, ThingPosition(id), nullptr);
    if (item != nullptr && ThingCategory(id) == 9)
        MakeHeldItems(b, RecordWord(b.dungeon, id, 1), x, y, ThingPosition(id), item);
}

// ---------------------------------------------------------------- sensors
VRKDecoration* MakeDecoration(int objectType, int facing, int package, int graphics) {
    auto* d = new VRKDecoration();
    d->iObjectType = objectType;
    d->iFacing = facing;
    d->iPackageID = package;
    d->bShown = 1;
    d->iGraphicsNumber = graphics;
    return d;
}

// The fields wall and floor sensors share, from the record's words.
void FillSensor(VRKActuator* a, Dungeon* d, ThingId id, int m, int objectType, int ornament) {
    const uint16_t w1 = RecordWord(d, id, 1), w2 = RecordWord(d, id, 2), w3 = RecordWord(d, id, 3);
    a->iDMType = w1 & 0x7F;
    a->iValue = w1 >> 7;
    a->iObjectType = objectType;
    a->iDMEffect = a->iEffect = (w2 >> 3) & 7;
    a->iDelay = (w2 >> 7) & 0x0F;
    a->bOperateOnce = (w2 >> 2) & 1;
    a->iOrnament = ornament;
    a->iTargetX = ((w3 >> 6) & 0x1F) + 1;
    a->iTargetY = ((w3 >> 11) & 0x1F) + 1;
    a->iTargetMap = m;
    a->iTargetSide = (w3 >> 4) & 3;
    a->iBuildState = 1;
    a->bActive = ((w2 >> 11) & 1) == 0;
    a->bAudible = (w2 >> 6) & 1;
    for (int i = 0; i < 4; ++i) a->awDMWords[i] = RecordWord(d, id, i + 1);
    a->bRotate = !a->bActive && a->iTargetX == 1 && a->iTargetY == 1;
}

VRKActuator* MakeWallSensorObject(int dmType, int value, int position) {
    static const char* const kSpells[8] = {"SFIRBALL", "SPOISBLB", "SLGHTNNG", "SANTIMAT",
                                           "SZO",      "SFUSE",    "SPOISBLT", "SPOISCLD"};
    VRKActuator* a = nullptr;
    if (dmType == 4) {
        a = new VRKLockActuator();
        a->bByItem = 1;
    } else if (dmType == 8 || dmType == 10) {
        auto* s = new VRKActuatorSpellShooter("TEST", position, 100);
        s->bByActuator = 1;
        if (value >= 0 && value < 8) s->SetSpellName(kSpells[value]);
        a = s;
    } else if (dmType == 127) {
        a = new VRKCellActuator();
        a->bByParty = 1;
    } else {
        a = new VRKActuator();
        a->bByActuator = 1;
    }
    if (dmType == 5) {
        a->bBitField = 1;
        a->iCurrentBits = value & 0x0F;
        a->iTargetBits = (value >> 4) & 0x0F;
        a->bByActuator = 1;
    } else if (dmType == 6) {
        a->bCounter = 1;
        a->iCounterValue = value;
        a->bByActuator = 1;
    } else {
        a->bByParty = 1;
    }
    return a;
}

// (SET, none), (CLEAR, none), (TOGGLE, none), (SET, CLEAR) by effect bits
// 0-1, the two swapped when bit 2 is set.
void WallSensorEffects(VRKActuator* a) {
    static const int kOn[4] = {kVRKActionSet, kVRKActionClear, kVRKActionToggle, kVRKActionSet};
    static const int kOut[4] = {-1, -1, -1, kVRKActionClear};
    int on = kOn[a->iEffect & 3], out = kOut[a->iEffect & 3];
    if (a->iEffect & 4) std::swap(on, out);
    a->iEffectWhenOn = on;
    a->iEffectWhenOut = out;
}

void MakeWallSensor(Build& b, ThingId id, int x, int y) {
    Dungeon* d = b.dungeon;
    const DungeonMap& dm = d->maps[b.m];
    const int o = (RecordWord(d, id, 2) >> 12) & 0x0F;
    const int ornament = o != 0 ? ListEntry(dm.wallOrnaments, o - 1) : -1;
    VRKDecoration* deco =
        MakeDecoration(kVRKTypeWallElement, ThingPosition(id), b.map->iPackage, ornament >= 0 ? ornament : 0);
    if (ornament == 43) deco->fHeightFactor = 0.125f;
    const uint16_t w1 = RecordWord(d, id, 1);
    VRKActuator* a = MakeWallSensorObject(w1 & 0x7F, w1 >> 7, ThingPosition(id));
    FillSensor(a, d, id, b.m, kVRKTypeWallActuator, ornament);
    WallSensorEffects(a);
    deco = Place(b, deco, x, y, 1.0f);
    a->xLinkedDecoration = deco;
    Place(b, a, x, y, 1.0f);
}

void MakeFloorSensor(Build& b, ThingId id, int x, int y) {
    Dungeon* d = b.dungeon;
    const int o = (RecordWord(d, id, 2) >> 12) & 0x0F;
    const int ornament = o != 0 ? ListEntry(d->maps[b.m].floorOrnaments, o - 1) : -1;
    if (o != 0) Place(b, MakeDecoration(kVRKTypeFloorElement, 0, b.map->iPackage, ornament), x, y, 1.0f);
    const uint16_t w1 = RecordWord(d, id, 1);
    const int dmType = w1 & 0x7F;
    VRKActuator* a = nullptr;
    if (dmType == 6) {
        auto* g = new VRKCreatureGenerator();
        g->iCreatureType = w1 >> 7;
        a = g;
    } else {
        a = new VRKActuator();
    }
    if (dmType == 1)
        a->bByAny = 1;
    else if (dmType == 3)
        a->bByParty = 1;
    else if (dmType == 7)
        a->bByCreature = 1;
    FillSensor(a, d, id, b.m, kVRKTypeFloorActuator, ornament);
    a->DecodeEffect(RecordWord(d, id, 2));
    Place(b, a, x, y, 1.0f);
}

// ------------------------------------------------------- the other things
void MakeDoor(Build& b, ThingId id, int x, int y) {
    const MapHeader& h = b.dungeon->mapHeaders[b.m];
    const uint16_t w = RecordWord(b.dungeon, id, 1);
    auto* door = new VRKDoor();
    door->iDoorType = (w & 1) ? h.DoorType2() : h.DoorType1();
    door->bButton = (w >> 6) & 1;
    const int o = (w >> 1) & 0x0F;
    if (o >= 1) door->iOrnament = ListEntry(b.dungeon->maps[b.m].doorOrnaments, o - 1);
    door->iPackageID = b.map->iPackage;
    Place(b, door, x, y, 1.0f);
}

void MakeCreature(Build& b, ThingId id, int x, int y) {
    auto* c = new VRKCreature();
    c->iObjectType = kVRKTypeCreature;
    c->SetType(RecordByte(b.dungeon, id, 4));
    c->InitFromDefinition(1);
    c->bBuiltFromDungeon = 1;  // the creature tables may load after the build
    c->iHitPointsLevel = 1;
    if (b.dataSet == 2)
        c->iDefSet = 1;
    else if (b.dataSet == 3)
        c->iDefSet = 2;
    c = Place(b, c, x, y, 1.0f);
    if (c != nullptr) MakeHeldItems(b, RecordWord(b.dungeon, id, 1), x, y, ThingPosition(id), nullptr);
}

void MakeTeleporter(Build& b, ThingId id, int x, int y, int tile) {
    const uint16_t w1 = RecordWord(b.dungeon, id, 1), w2 = RecordWord(b.dungeon, id, 2);
    auto* t = new VRKTeleporter();
    t->iObjectType = kVRKTypeTeleporter;
    t->iTargetMap = (w2 >> 8) & 0xFF;
    t->iTargetX = (w1 & 0x1F) + 1;
    t->iTargetY = ((w1 >> 5) & 0x1F) + 1;
    t->bAudible = (w1 >> 15) & 1;
    t->bAbsoluteRotation = (w1 >> 12) & 1;
    t->iRotation = (w1 >> 10) & 3;
    t->bActive = (tile >> 3) & 1;
    t->bVisible = (tile >> 2) & 1;
    switch ((w1 >> 13) & 3) {
        case 0:
            t->bScopeItems = 1;
            break;
        case 1:
            t->bScopeCreatures = 1;
            break;
        case 2:
            t->bScopeItems = t->bScopeParty = 1;
            break;
        default:
            t->bScopeItems = t->bScopeCreatures = t->bScopeParty = t->bScopeAnything = 1;
            break;
    }
    Place(b, t, x, y, 1.0f);
}

// ------------------------------------------------------------------ cells
void BuildWallCell(Build& b, int x, int y, uint32_t w, ThingId first) {
    VRKMap* map = b.map;
    if (b.kind == kKindEobLol) {
        for (int s = 0; s < 4; ++s) {
            const int g = map->GetSideGfx(x + 1, y + 1, s);
            if (g <= 2) continue;
            Place(b, MakeDecoration(kVRKTypeWallElement, s, map->iPackage, g), x, y, 1.0f);
            LogColor(0, 0, 14, "Added gfx %02d @ (%d,%d,%d)\n", g, b.m, x + 1, y + 1);
        }
    } else if (b.kind == kKindBloodwych && (w & 0x0F) == 1 && (w & 0x80) != 0) {
        const int g = int((w >> 8) & 0xFF);
        VRKDecoration* d = MakeDecoration(kVRKTypeWallElement, int((w >> 4) & 3), map->iPackage, g);
        if (g % 4 == 3) d->bShelf = 1;
        Place(b, d, x, y, 1.0f);
    }
    for (ThingId id : Chain(b, first)) {
        const int category = ThingCategory(id);
        if (b.dataSet == 2 && category == 2) {
            auto* ladder = new VRKLadderActuator();
            ladder->iObjectType = kVRKTypeWallActuator;
            ladder->iDMType = 0;
            ladder->iValue = 0;
            ladder->iDMEffect = 0;
            ladder->iDelay = 0;
            Place(b, ladder, x, y, 1.0f);
        } else if (category == 3) {
            MakeWallSensor(b, id, x, y);
        } else if (VRKMap::IsItemCategory(category)) {
            MakeFloorItem(b, id, x, y);
        }
    }
}

void BuildOpenCell(Build& b, int x, int y, int tile, uint32_t w, ThingId first) {
    const std::vector<ThingId> things = Chain(b, first);
    if (TileSquareType(tile) == kSquareDoor) {
        // A door square whose things hold a door (the Lands of Lore reader
        // adds one) gets that door only, not a second one.
        const bool doorThing =
            std::any_of(things.begin(), things.end(), [](ThingId id) { return ThingCategory(id) == 0; });
        if (b.kind == kKindEobLol) {
            if (!doorThing) Place(b, new VRKDoor(), x, y, 1.0f);
        } else if (b.kind == kKindBloodwych) {
            auto* door = new VRKDoor();
            door->iDoorType = (w & 0x200) ? 0 : 2;
            door->bButton = 1;
            if ((w >> 12) & 7) {
                door->bKeyLock = 1;
                door->iKeyItem = int((w >> 12) & 7) + 79;
            }
            if (w & 0x800) {
                door->bKeyLock = 1;
                door->iKeyItem = -1;
            }
            Place(b, door, x, y, 1.0f);
        }
    }
    for (ThingId id : things) {
        switch (const int category = ThingCategory(id)) {
            case 0:
                MakeDoor(b, id, x, y);
                break;
            case 1:
                MakeTeleporter(b, id, x, y, tile);
                break;
            case 3:
                MakeFloorSensor(b, id, x, y);
                break;
            case 4:
                MakeCreature(b, id, x, y);
                break;
            default:
                if (VRKMap::IsItemCategory(category)) MakeFloorItem(b, id, x, y);
                break;
        }
    }
}

// ------------------------------------------------------- Bloodwych extras
// The four fields of one BWY.BT record.
struct BwyRecord {
    uint8_t kind, reserved, x, y;
};

void ReadBwyTable(BwyRecord (&table)[128]) {
    std::memset(table, 0, sizeof table);
    ZFile file;
    if (!file.Open("vrkdata/bloodwych/dungeon/BWY.BT", false)) return;
    for (BwyRecord& r : table)
        if (!file.ReadU8(&r.kind) || !file.ReadU8(&r.reserved) || !file.ReadU8(&r.x) || !file.ReadU8(&r.y)) break;
}

// A Bloodwych switch or floor actuator from its BWY.BT record; kind 6 is
// its own kind for floor actuators only.
void MakeBloodwychActuator(Build& b, const BwyRecord& r, int x, int y, bool floor) {
    auto* a = new VRKActuator();
    a->iObjectType = floor ? kVRKTypeFloorActuator : kVRKTypeWallActuator;
    a->iDMType = floor ? 3 : 1;
    a->iValue = 0;
    a->bByActuator = 0;
    a->bByParty = 1;
    a->iTargetX = r.x + 1;
    a->iTargetY = r.y + 1;
    a->iTargetMap = b.m;
    a->iTargetSide = 0;
    a->bActive = 1;
    a->iBuildState = 1;
    a->iDelay = 0;
    a->bAudible = 0;
    if (r.kind == 4) {
        a->bOperateOnce = 0;
        a->iEffect = 2;
        a->iEffectWhenOn = a->iEffectWhenOut = kVRKActionToggle;
    } else if (r.kind == 6 && floor) {
        a->bOperateOnce = 1;
        a->iEffect = 1;
        a->iEffectWhenOn = a->iEffectWhenOut = kVRKActionSet;
    } else {
        a->bOperateOnce = 1;
        a->iEffect = 0;
        a->iEffectWhenOn = kVRKActionSet;
        a->iEffectWhenOut = kVRKActionClear;
    }
    Place(b, a, x, y, 1.0f);
}

void BuildBloodwychExtras(Build& b, DungeonCellRecords* bw, int width, int height) {
    LogColor(0, 12, 0, "xBWDungeon %x\n", Hex32(b.dungeon));
    for (int i = 0; i < bw->CreatureCount(); ++i) {
        const DungeonPlacedCreature r = bw->Creature(i);
        if (r.map != b.m) continue;
        auto* c = new VRKCreature();
        c->iObjectType = kVRKTypeCreature;
        c->SetType(r.type);
        c->fMaxHealth = c->fHealth = float(r.hitPoints);
        c->bInitialised = 1;
        Place(b, c, r.x, r.y, 1.0f);
    }
    for (int i = 0; i < bw->ItemCount(); ++i) {
        const DungeonPlacedItem r = bw->Item(i);
        if (r.map != b.m) continue;
        auto* item = new VRKItem();
        item->iObjectType = kVRKTypeMiscellaneous;
        item->iDMNativeSubType = r.type;
        item->bLockFreeMove = 1;
        const uint32_t w = bw->CellWord(b.m, r.x, r.y);
        if ((w & 0x0F) == 1 && (w & 0x80) != 0 && ((w >> 8) & 3) == 3) {
            item->bItemFlagA = 1;
            item->iDirection = int((w >> 4) & 3);
            if (r.position != 1 && r.position != 2) item->bItemFlagB = 1;
        }
        Place(b, item, r.x, r.y, 0.0f);
    }
    BwyRecord table[128];
    ReadBwyTable(table);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            const uint32_t w = bw->CellWord(b.m, x, y);
            const int v = int((w >> 8) & 0xFF);
            if ((w & 7) == 6) {
                Place(b, MakeDecoration(kVRKTypeFloorElement, 0, b.map->iPackage, 0), x, y, 1.0f);
                // Only the two floor characters whose record is known make an
                // actuator; the others keep just their decoration.
                if (v == '*')
                    MakeBloodwychActuator(b, table[27], x, y, true);
                else if (v == 'B')
                    MakeBloodwychActuator(b, table[104], x, y, true);
            } else if ((w & 7) == 1 && v != 0 && v % 4 == 1) {
                MakeBloodwychActuator(b, table[(v - 1) / 8], x, y, false);
            }
        }
}

// ----------------------------------------------------------------- planes
// The planes are written directly here: the map is not valid while it is
// built, and its public setters refuse an invalid map.
struct Planes {
    VRKMap* map;
    bool Inside(int x, int y) const { return map->IsInside(x, y); }
    int Cell(int x, int y) const { return x + y * map->iWidth; }
    int Type(int x, int y) const { return Inside(x, y) ? map->xSquareTypes[Cell(x, y)] : int(kVRKSquareWall); }
    uint8_t& Face(int x, int y, int side) { return map->xFaces[Cell(x, y) * 4 + side]; }
    int FaceAt(int x, int y, int side) const { return Inside(x, y) ? map->xFaces[Cell(x, y) * 4 + side] : 0; }
};

uint32_t CellWordOf(Build& b, DungeonCellRecords* bw, int x, int y) {
    return bw != nullptr ? bw->CellWord(b.m, x, y) : 0;
}

void BuildFaces(Build& b, DungeonCellRecords* bw) {
    VRKMap* map = b.map;
    Planes p{map};
    static const int kDx[4] = {0, 1, 0, -1}, kDy[4] = {-1, 0, 1, 0};
    for (int x = 1; x < map->iWidth - 1; ++x)
        for (int y = 1; y < map->iHeight - 1; ++y) {
            if (bw != nullptr) {
                const uint32_t w = CellWordOf(b, bw, x - 1, y - 1);
                if ((w & 0x0F) == 2 && (w & 0x80) == 0) {
                    for (int s = 0; s < 4; ++s) {
                        const uint32_t bits = (w >> (8 + 2 * s)) & 3;
                        if (bits) p.Face(x, y, s) = (bits & 2) ? 2 : 1;
                    }
                } else if ((w & 0x0F) == 6 && (w & 0x0FFF) == 326) {
                    map->SetSquareType(x, y, kVRKSquarePit);
                    map->xTileBytes[p.Cell(x, y)] |= 0x08;
                }
            }
            const int type = p.Type(x, y);
            if (type == kVRKSquareWall) {
                for (int s = 0; s < 4; ++s)
                    if (p.Type(x + kDx[s], y + kDy[s]) != kVRKSquareWall) p.Face(x, y, s) = 1;
            } else if (type == kVRKSquareTrickWall || type == kVRKSquareBlock) {
                for (int s = 0; s < 4; ++s) p.Face(x, y, s) = 1;
            }
        }
    for (int y = 0; y < map->iHeight; ++y) {
        p.Face(0, y, 1) = 1;
        p.Face(map->iWidth - 1, y, 3) = 1;
    }
    for (int x = 0; x < map->iWidth; ++x) {
        p.Face(x, 0, 2) = 1;
        p.Face(x, map->iHeight - 1, 0) = 1;
    }
}

void BuildStairs(VRKMap* map) {
    Planes p{map};
    for (int x = 1; x < map->iWidth - 1; ++x)
        for (int y = 1; y < map->iHeight - 1; ++y) {
            if (p.Type(x, y) != kVRKSquareStairs) continue;
            const int c = p.Cell(x, y);
            const int tile = map->xTileBytes[c];
            int stairs = map->xStairs[c];
            stairs = (stairs & ~1) | ((tile >> 2) & 1);
            int facing = -1;
            if ((tile & 0x08) == 0) {
                if (p.FaceAt(x + 1, y, 3) == 1)
                    facing = 1;
                else if (p.FaceAt(x - 1, y, 1) == 1)
                    facing = 3;
            } else {
                if (p.FaceAt(x, y - 1, 2) == 1)
                    facing = 0;
                else if (p.FaceAt(x, y + 1, 0) == 1)
                    facing = 2;
            }
            if (facing >= 0) stairs = (stairs & ~0x06) | (facing << 1);
            map->xStairs[c] = static_cast<uint8_t>(stairs);
        }
}

// A door's tile bit 3 turns its panel across an east-west corridor (clear:
// across a north-south one). A door whose bit runs along its corridor, the
// corridor's sides walls and its ends open, would stand as a wall in the
// way: the level's copy of the tile byte is turned to its corridor, with a
// warning counting such doors.
void CheckDoorOrientations(VRKMap* map, int m) {
    Planes p{map};
    int turned = 0;
    for (int x = 1; x < map->iWidth - 1; ++x)
        for (int y = 1; y < map->iHeight - 1; ++y) {
            if (p.Type(x, y) != kVRKSquareDoor) continue;
            auto open = [&](int cx, int cy) { return p.Type(cx, cy) != kVRKSquareWall; };
            const bool eastWest = open(x - 1, y) && open(x + 1, y) && !open(x, y - 1) && !open(x, y + 1);
            const bool northSouth = open(x, y - 1) && open(x, y + 1) && !open(x - 1, y) && !open(x + 1, y);
            uint8_t& tile = map->xTileBytes[p.Cell(x, y)];
            const bool bit = (tile & 0x08) != 0;
            if ((eastWest && !bit) || (northSouth && bit)) {
                tile = uint8_t(tile ^ 0x08);
                ++turned;
            }
        }
    if (turned > 0)
        LogWarning("Map %d: %d doors were turned across their corridors (tile bit 3 ran along them).", m, turned);
}

}  // namespace

bool VRKMap::CreateItemFromThing(VRKEngine* engine, Dungeon* dungeon, int map, uint16_t thing, int x, int y) {
    if (!Usable(engine) || !Usable(dungeon) || map < 0 || map >= kMaxMaps) return true;
    Build b{this, engine, dungeon, map, engine->GetDataSet(), dungeon->kind};
    if (VRKMap::IsItemThing(thing) && !IsNullThing(thing)) MakeFloorItem(b, thing, x, y);
    return true;
}

bool VRKMap::BuildFromDungeon(VRKEngine* engine, Dungeon* dungeon, int m, int dataSet) {
    // Map set-up.
    xEngine = engine;
    bValid = 0;
    iNumber = m;
    iPackage = 0;
    iDefaultMark = 0;
    if (!Usable(dungeon) || !Usable(engine)) return false;
    if (m < 0 || m >= kMaxMaps) return false;
    const MapHeader& h = dungeon->mapHeaders[m];
    const DungeonMap& dm = dungeon->maps[m];
    iAltitude = h.Level();
    int width = h.Width(), height = h.Height();
    if (dungeon->kind == kKindReturnToChaos) {
        width = dm.width + 1;
        height = dm.height + 1;
        if (width < 1 || width > 256 || height < 1 || height > 256) {
            LogWarning("Map %d: size %d x %d from its record cannot be built; it is read as %d x %d.", m, width, height,
                       h.Width(), h.Height());
            width = h.Width();
            height = h.Height();
        }
    }
    iXOffset = h.XOffset();
    iYOffset = h.YOffset();
    // Dungeon Master and Dungeon Master II maps carry a graphics set in the
    // high nibble of header byte 14; the other kinds draw tileset 0.
    iTilesetSet = iPackage;
    iTilesetNumber = dungeon->kind == kDungeonKindDungeonMaster || dungeon->kind == kDungeonKindDungeonMaster2
                         ? (h.bytes[14] >> 4) & 0x0F
                         : 0;
    const int n = h.ExperienceLevel();
    if (!AllocPlanes(width + 2, height + 2)) {
        if (xSquareTypes == nullptr || xTileBytes == nullptr) return false;
    }
    if (n == 0) {
        f3Ambient = {1.0f, 1.0f, 1.0f};
    } else {
        const float c = 0.2f * (1.0f - float(n < 16 ? n : 16) / 16.0f);
        f3Ambient = {c, c, c};
    }
    // AllocPlanes hands zeroed planes: tile bytes 0, walls, faces and side
    // graphics 0.
    DungeonCellRecords* bw = dungeon->kind == kKindBloodwych ? dungeon->CellRecords() : nullptr;
    Build b{this, engine, dungeon, m, dataSet, dungeon->kind};
    Planes p{this};
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            const int tile = dm.tiles[x][y];
            const int c = p.Cell(x + 1, y + 1);
            xSquareTypes[c] = static_cast<uint8_t>(TileSquareType(static_cast<Tile>(tile)));
            xTileBytes[c] = static_cast<uint8_t>(tile);
            if (bw != nullptr && CellWordOf(b, bw, x, y) == 259) xSquareTypes[c] = kVRKSquareBlock;
        }
    CheckDoorOrientations(this, m);
    if (xSideGfx != nullptr)
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                for (int s = 0; s < 4; ++s) SetSideGfx(x + 1, y + 1, s, dungeon->GetSideGfx(m, x, y, s));
    if (xFaces != nullptr) BuildFaces(b, bw);
    if (xStairs != nullptr && xFaces != nullptr) BuildStairs(this);

    // Things, column by column.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            const int tile = xTileBytes[p.Cell(x + 1, y + 1)];
            const uint32_t w = CellWordOf(b, bw, x, y);
            const ThingId first = dungeon->GetFirstThing(m, x, y);
            SetHexDat(x + 1, y + 1, static_cast<int32_t>(w));
            if (TileSquareType(static_cast<Tile>(tile)) == kSquareWall)
                BuildWallCell(b, x, y, w, first);
            else
                BuildOpenCell(b, x, y, tile, w, first);
        }
    LogColor(0, 12, 0, "xDungeon %x\n", Hex32(dungeon));
    if (bw != nullptr) BuildBloodwychExtras(b, bw, width, height);

    if (b.brokenChains > 0)
        LogWarning("Map %d: %d thing chains lead to records that do not exist; they end there.", m, b.brokenChains);
    if (b.repeatedThings > 0)
        LogWarning("Map %d: %d things are linked more than once; each was built once.", m, b.repeatedThings);
    if (b.skippedObjects > 0)
        LogWarning("Map %d: %d objects could not be registered and were skipped.", m, b.skippedObjects);
    bValid = 1;
    return true;
}
