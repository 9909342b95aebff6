// Dungeon Strikes Back export: see dsb_exporter.h.
#include "formats/dsb_exporter.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/app_version.h"
#include "core/csv_table.h"
#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "dungeon/dungeon.h"
#include "dungeon/game_ids.h"
#include "dungeon/open_dungeon.h"
#include "platform/file_system.h"

namespace {

// Turns a loaded dungeon into a Lua script and a table of object definitions into a second one.
// DsbExport_ExportDungeon opens the dungeon and hands it to a DsbLuaExporter, whose WriteDungeon
// loads the mapping tables, gathers all spawn objects and then prints them into a memory stream.
// Only a script written without error is saved to disk. Object ids come from one counter shared by
// the whole file, so it is restarted before the objects are gathered, and one export has to end
// before the next begins.
constexpr const char* kUnknownName = "unknown";
constexpr const char* kClothesCopyFolder = "test";
constexpr const char* kClothesCopyPath = "test/DSB_Clothes.csv";
constexpr const char* kObjectDefsPath = "qdl/DSB_ObjDef.csv";
// Databases of the things the export spawns.
constexpr int kDoorDatabase = 0;
constexpr int kTeleporterDatabase = 1;
constexpr int kCreatureDatabase = 4;
constexpr int kWeaponDatabase = 5;
constexpr int kClothingDatabase = 6;
constexpr int kPotionDatabase = 8;
constexpr int kMiscDatabase = 10;
// Cap on the columns and rows searched for objects: a map 40 tiles wide is searched up to column
// 31.
constexpr int kScanSize = 32;

// Last id handed out. The constructor raises it before use, so the first object after ResetIds
// gets 1.
uint32_t g_nextId = 0;

// Null stands for a flavour without a column of its own; Tables::Name then answers "unknown"
// without looking into a table.
const char* FlavourColumn(int flavour) {
    switch (flavour) {
        case kDsbFlavourDM:
            return "DSB-DM";
        case kDsbFlavourCSB:
            return "DSB-CSB";
        case kDsbFlavourSK:
            return "DSB-SK";
        default:
            return nullptr;
    }
}

// A null on either side, even on both, counts as different, so a missing table cell never matches.
bool Same(const char* a, const char* b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }

// The things of a tile's chain, in chain order (bounded by the walker).
std::vector<ThingId> TileThings(Dungeon* d, int map, int x, int y) {
    std::vector<ThingId> things;
    // The lambda captures nothing, so it can be passed as a plain callback; the vector reaches it
    // through ctx.
    d->WalkChain(
        d->GetFirstThing(map, x, y),
        [](ThingId id, void* ctx) {
            static_cast<std::vector<ThingId>*>(ctx)->push_back(id);
            return true;
        },
        &things);
    return things;
}

// The 16-bit word at byte offset of a thing's record; 0 when the record
// is shorter than that.
uint16_t RecordWord(Dungeon* d, ThingId id, int offset) {
    const uint8_t* record = d->GetThingRecord(id);
    // The whole word must fit: with 4-byte records offset 2 is read, while offset 4 would need 6
    // bytes and gives 0.
    if (record == nullptr || offset + 2 > d->databases[ThingCategory(id)].recordSize) return 0;
    return ReadLE16(record + offset);
}

// Same rule as RecordWord for a single byte: 0 when there is no record or the offset lies past its
// end.
uint8_t RecordByte(Dungeon* d, ThingId id, int offset) {
    const uint8_t* record = d->GetThingRecord(id);
    if (record == nullptr || offset + 1 > d->databases[ThingCategory(id)].recordSize) return 0;
    return record[offset];
}

// A map's size as written: the header's fields plus 1.
int MapWidth(const Dungeon* d, int map) { return d->mapHeaders[map].Width(); }
int MapHeight(const Dungeon* d, int map) { return d->mapHeaders[map].Height(); }

std::string IntText(int value) { return std::to_string(value); }

}  // namespace

// ------------------------------------------------------------ Lua texts

std::string DsbLuaEscape(const char* text) {
    std::string out;
    if (!ZIsValidPointer(text)) return out;
    // Reads the bytes as unsigned, so those from 0x80 up are not taken for control characters and
    // pass through unchanged.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const unsigned char c = *p;
        if (c == '\\' || c == '"') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c == 0x7F) {
            char code[8];
            // Lua reads up to three decimal digits after a backslash, so all three are written: a
            // tab followed by the digit 5 becomes \0095, whereas \95 would be read as character
            // 95.
            std::snprintf(code, sizeof code, "\\%03u", unsigned(c));
            out += code;
        } else {
            out += char(c);
        }
    }
    return out;
}

// Decides whether WriteObjectDefs may write obj.name or needs the obj["name"] form.
bool DsbIsLuaIdentifier(const char* text) {
    static const char* const kReserved[] = {"and", "break",    "do",     "else", "elseif", "end",   "false",
                                            "for", "function", "if",     "in",   "local",  "nil",   "not",
                                            "or",  "repeat",   "return", "then", "true",   "until", "while"};
    if (!ZIsValidPointer(text) || text[0] == '\0') return false;
    if (text[0] >= '0' && text[0] <= '9') return false;
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        // Explicit ASCII ranges keep the answer independent of the C locale; an accented letter is
        // refused.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    // The comparison is case-sensitive, as Lua is: "end" is refused and "End" accepted.
    for (const char* word : kReserved)
        if (std::strcmp(word, text) == 0) return false;
    return true;
}

// --------------------------------------------------------------- DsbExvar

DsbExvar::DsbExvar(const char* name, const char* value)
    : name_(ZStrDup(ZIsValidPointer(name) ? name : "")), value_(ZStrDup(ZIsValidPointer(value) ? value : "")) {}

// Both texts are the object's own copies made by ZStrDup, so they are released here, whatever
// became of the caller's strings.
DsbExvar::~DsbExvar() {
    ZReleaseMem(name_);
    ZReleaseMem(value_);
}

// --------------------------------------------------------- DsbSpawnObject

DsbSpawnObject::DsbSpawnObject() : id_(++g_nextId) { std::snprintf(name_, sizeof name_, "%s", kUnknownName); }

// The object owns its exvars; only the first exvarCount_ slots are filled.
DsbSpawnObject::~DsbSpawnObject() {
    for (int i = 0; i < exvarCount_; ++i) delete exvars_[i];
}

// Call this only when no objects of an earlier run will still be written, since new objects repeat
// the ids from 1 on.
void DsbSpawnObject::ResetIds() { g_nextId = 0; }

void DsbSpawnObject::SetName(const char* name) {
    // An invalid pointer leaves the earlier name, "unknown" after construction. A longer name is
    // cut to fit the buffer, terminator included.
    if (ZIsValidPointer(name)) std::snprintf(name_, sizeof name_, "%s", name);
}

void DsbSpawnObject::SetLocation(int level, int x, int y, int position) {
    level_ = level;
    x_ = x;
    y_ = y;
    position_ = position;
}

bool DsbSpawnObject::AddExvar(DsbExvar* exvar) {
    if (exvar == nullptr) return false;
    if (exvarCount_ >= kMaxExvars) {
        // Ownership passes to this object even on refusal, so the caller must not delete or use
        // the exvar after a false.
        delete exvar;
        return false;
    }
    exvars_[exvarCount_++] = exvar;
    return true;
}

bool DsbSpawnObject::WriteSpawn(ZFile* stream) {
    // The name is escaped here and not in SetName, so name_ holds the plain text and the
    // 63-character cut can't split an escape.
    bool ok = ZFilePrintf(stream, "dsb_spawn(%u, \"%s\", %d, %d, %d, %d)\n", id_, DsbLuaEscape(name_).c_str(), level_,
                          x_, y_, position_);
    // The disable line refers to the id and so follows the spawn line. The print stands before &&
    // ok, so it still runs after an earlier failure, and that failure is kept in the result.
    if (!enabled_) ok = ZFilePrintf(stream, "dsb_disable(%u)\n", id_) && ok;
    return ok;
}

// Writes one entry of the exvar table that WriteDungeon opens and closes around these calls.
// Object 7 with lev 2 and x 5 gives "[7] = { lev = 2,", "x = 5," and " }," on separate lines.
bool DsbSpawnObject::WriteExvars(ZFile* stream) {
    if (exvarCount_ == 0) return true;
    bool ok = ZFilePrintf(stream, "[%u] = { ", id_);
    for (int i = 0; i < exvarCount_; ++i) {
        const char* name = exvars_[i]->GetName();
        const char* value = exvars_[i]->GetValue();
        // Name and value are written as they are, without quotes or escaping, so 2 arrives in Lua
        // as a number and true as a boolean. A text value would have to bring its own quotes.
        if (name != nullptr && value != nullptr) ok = ZFilePrintf(stream, "%s = %s,\n", name, value) && ok;
    }
    return ZFilePrintf(stream, " },\n") && ok;
}

bool DsbMonster::WriteSpawn(ZFile* stream) {
    // The base class writes the spawn line first, because mon_hp refers to the id which that line
    // introduces.
    const bool ok = DsbSpawnObject::WriteSpawn(stream);
    return ZFilePrintf(stream, "mon_hp(%u, %d)\n", id_, hitPoints_) && ok;
}

// --------------------------------------------------------- DsbLuaExporter

// The mapping tables of one export and the flavour's column in them.
struct DsbLuaExporter::Tables {
    CsvTable monsters, weapons, clothes, potions, misc, doors, doorGfx;
    const char* column = nullptr;

    void Load() {
        monsters.Open("qdl/DSB_Monsters.csv", true);
        weapons.Open("qdl/DSB_Weapons.csv", true);
        clothes.Open("qdl/DSB_Clothes.csv", true);
        potions.Open("qdl/DSB_Potions.csv", true);
        misc.Open("qdl/DSB_Misc.csv", true);
        doors.Open("qdl/DSB_Door.csv", true);
        doorGfx.Open("qdl/DSB_DoorGFX.csv", true);
    }
    // The flavour's cell of the row numbered by type; "unknown" when the
    // table, the row, the column or the cell is missing.
    std::string Name(const CsvTable& table, int type) const {
        // With no column, as for flavours 3 and 4, every type becomes "unknown" without a table
        // being asked.
        if (column == nullptr || type < 0) return kUnknownName;
        const char* cell = table.Cell(type, column);
        return cell != nullptr ? cell : kUnknownName;
    }
};

DsbLuaExporter::DsbLuaExporter() = default;
DsbLuaExporter::~DsbLuaExporter() = default;

// Keeps only the pointer: the dungeon must stay alive until WriteDungeon has returned, and the
// caller deletes it.
bool DsbLuaExporter::SetDungeon(Dungeon* dungeon) {
    if (!ZIsValidPointer(dungeon)) return false;
    dungeon_ = dungeon;
    return true;
}

// Takes ownership in every case: the object is stored, or deleted once kMaxObjects are held. The
// returned pointer is only borrowed, and null means the object is gone.
DsbSpawnObject* DsbLuaExporter::Add(DsbSpawnObject* object) {
    if (object == nullptr) return nullptr;
    if (objects_.size() >= size_t(kMaxObjects)) {
        delete object;
        return nullptr;
    }
    objects_.emplace_back(object);
    return object;
}

// Fills objects_ in separate passes over all maps: door frames, doors, buttons, creatures and
// items by database, then stairs and teleporters. As each object is numbered on creation and added
// at once, the order of the passes fixes the ids; moving one renumbers what follows.
void DsbLuaExporter::CollectObjects(const Tables& tables, int flavour) {
    Dungeon* d = dungeon_;
    const int maps = d->MapCount();
    // Walks every tile of every map, rows outer, in the order of the export.
    auto eachTile = [&](auto&& visit) {
        for (int m = 0; m < maps; ++m) {
            // The smaller of the map's size and kScanSize is used, so small maps are searched
            // whole.
            const int width = MapWidth(d, m) < kScanSize ? MapWidth(d, m) : kScanSize;
            const int height = MapHeight(d, m) < kScanSize ? MapHeight(d, m) : kScanSize;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) visit(m, x, y);
        }
    };
    auto place = [&](const std::string& name, int m, int x, int y, int position, DsbSpawnObject* object) {
        if (object == nullptr) return static_cast<DsbSpawnObject*>(nullptr);
        object->SetName(name.c_str());
        // Adds the map's offsets, so objects share the coordinates of the padded text map: column
        // 5 of a map with XOffset 3 is spawned at x 8.
        object->SetLocation(m, x + d->mapHeaders[m].XOffset(), y + d->mapHeaders[m].YOffset(), position);
        return Add(object);
    };
    // Mind the argument order: GetTile takes the map last, while GetFirstThing and the lambdas
    // here take it first.
    auto isSquare = [&](int m, int x, int y, int type) { return TileSquareType(d->GetTile(x, y, m)) == type; };

    // Door frames.
    eachTile([&](int m, int x, int y) {
        if (isSquare(m, x, y, kSquareDoor)) place("doorframe", m, x, y, 4, new DsbSpawnObject());
    });
    // Doors, named by the map's door type and the ornament.
    eachTile([&](int m, int x, int y) {
        if (!isSquare(m, x, y, kSquareDoor)) return;
        for (ThingId id : TileThings(d, m, x, y)) {
            if (ThingCategory(id) != kDoorDatabase) continue;
            // This word holds the door's choices. In 0x0047 bit 0 is set, which picks DoorType2;
            // bits 1 to 4 give ornament 3; and bit 0x40 asks for a button in the next pass.
            const uint16_t word = RecordWord(d, id, 2);
            const MapHeader& header = d->mapHeaders[m];
            const int doorType = (word & 1) ? header.DoorType2() : header.DoorType1();
            const std::string doorPart = tables.Name(tables.doors, doorType);
            std::string name = "door_" + doorPart;
            const int ornament = (word >> 1) & 0x0F;
            // Ornament 0 means none. Others count from 1, so ornament 3 is read from slot 2 of the
            // map's list, which gives the row in the door graphics table.
            if (ornament != 0) {
                const int listed = d->maps[m].doorOrnaments[ornament - 1];
                const std::string ornamentPart = tables.Name(tables.doorGfx, listed);
                const char* absolute = tables.doorGfx.Cell(listed, "ABSOLUTE");
                // An ornament marked "yes" under ABSOLUTE replaces the door's own name; any other
                // is appended to it, as in door_A_B for door A with ornament B.
                name = Same(absolute, "yes") ? "door_" + ornamentPart : "door_" + doorPart + "_" + ornamentPart;
            }
            place(name, m, x, y, 4, new DsbSpawnObject());
        }
    });
    // Door buttons.
    eachTile([&](int m, int x, int y) {
        if (!isSquare(m, x, y, kSquareDoor)) return;
        for (ThingId id : TileThings(d, m, x, y))
            if (ThingCategory(id) == kDoorDatabase && (RecordWord(d, id, 2) & 0x40))
                place("doorbutton", m, x, y, 4, new DsbSpawnObject());
    });
    // Creatures and items, one database after the other.
    for (int database : {kCreatureDatabase, kWeaponDatabase, kClothingDatabase, kPotionDatabase, kMiscDatabase}) {
        // Running the whole tile scan once per database groups the objects by kind: all creatures
        // of all maps are numbered before the first weapon.
        eachTile([&](int m, int x, int y) {
            for (ThingId id : TileThings(d, m, x, y)) {
                if (ThingCategory(id) != database) continue;
                if (database == kCreatureDatabase) {
                    const std::string name = tables.Name(tables.monsters, RecordByte(d, id, 4));
                    // Bits 5 and 6 hold the size of the group less one: 0x0040 gives 2 and so
                    // three creatures. Their hit points lie in successive words from byte 6, here
                    // at 6, 8 and 10.
                    const int count = ((RecordWord(d, id, 14) >> 5) & 0x03) + 1;
                    for (int j = 0; j < count; ++j) {
                        DsbMonster* monster = new DsbMonster();
                        monster->SetHitPoints(RecordWord(d, id, 6 + 2 * j));
                        // Each member of the group becomes an object of its own, with its index in
                        // the group, 0 to 3, as its position.
                        place(name, m, x, y, j, monster);
                    }
                    continue;
                }
                const uint16_t word = RecordWord(d, id, 2);
                std::string name;
                if (database == kPotionDatabase) {
                    // Potions keep their type in bits 8 to 12, unlike the other items, which use
                    // the low seven bits: 0x0A00 is type 10.
                    name = tables.Name(tables.potions, (word >> 8) & 0x1F);
                } else {
                    const int type = word & 0x7F;
                    const CsvTable& table = database == kWeaponDatabase     ? tables.weapons
                                            : database == kClothingDatabase ? tables.clothes
                                                                            : tables.misc;
                    name = tables.Name(table, type);
                    // One misc type per flavour, 0 for DM and CSB and 5 for SK, gets "_n" after
                    // its table name; a name that was not found turns into "unknown_n".
                    if (database == kMiscDatabase &&
                        (((flavour == kDsbFlavourDM || flavour == kDsbFlavourCSB) && type == 0) ||
                         (flavour == kDsbFlavourSK && type == 5)))
                        name += "_n";
                }
                // Items take their position from the thing id itself, where doors, stairs and
                // teleporters use a fixed 4.
                place(name, m, x, y, ThingPosition(id), new DsbSpawnObject());
            }
        });
    }
    // Stairs and teleporters.
    eachTile([&](int m, int x, int y) {
        const Tile tile = d->GetTile(x, y, m);
        const int square = TileSquareType(tile);
        if (square == kSquareStairs) {
            // Bit 0x04 of a stairs tile tells up from down. The same bit on a teleporter tile asks
            // for a bluehaze object below.
            place((tile & 0x04) ? "stairsup" : "stairsdown", m, x, y, 4, new DsbSpawnObject());
            return;
        }
        if (square != kSquareTeleporter) return;
        // The object already belongs to objects_ here. Changing it through the borrowed pointer
        // still counts, because nothing is printed before the collection ends.
        DsbSpawnObject* teleporter = place("teleporter", m, x, y, 4, new DsbSpawnObject());
        if (teleporter != nullptr) {
            // Bit 0x08 clear makes WriteSpawn add a dsb_disable line.
            teleporter->SetEnabled((tile & 0x08) != 0);
            for (ThingId id : TileThings(d, m, x, y)) {
                if (ThingCategory(id) != kTeleporterDatabase) continue;
                // The low five bits are the target's x and the next five its y, while the level is
                // the high byte of the word at 4. A target of 0x0065 means x 5, y 3.
                const uint16_t target = RecordWord(d, id, 2);
                const int level = RecordWord(d, id, 4) >> 8;
                const MapHeader& destination = d->mapHeaders[level];
                teleporter->AddExvar(new DsbExvar("lev", IntText(level).c_str()));
                // The offsets added are those of the destination map and not of the map the
                // teleporter stands on, since the party arrives in the other map's padded
                // coordinates.
                teleporter->AddExvar(new DsbExvar("x", IntText((target & 0x1F) + destination.XOffset()).c_str()));
                teleporter->AddExvar(
                    new DsbExvar("y", IntText(((target >> 5) & 0x1F) + destination.YOffset()).c_str()));
                teleporter->AddExvar(new DsbExvar("opby_party", "true"));
            }
        }
        if (tile & 0x04) place("bluehaze", m, x, y, 4, new DsbSpawnObject());
    });
}

// Returns false before writing a byte when the dungeon, the stream or the tables' memory is
// missing. Later failures are gathered in ok while the writing goes on, so after a false the
// stream may hold part of a script.
bool DsbLuaExporter::WriteDungeon(ZFile* stream, int flavour) {
    if (dungeon_ == nullptr || !ZIsValidPointer(stream)) return false;
    Dungeon* d = dungeon_;

    // 1. The mapping tables; the clothing table is written back.
    std::unique_ptr<Tables> tables(new (std::nothrow) Tables());
    if (!tables) return false;
    tables->Load();
    tables->column = FlavourColumn(flavour);
    // The copy goes only into a "test" folder that is there; none is made,
    // and without one nothing is said.
    if (tables->clothes.IsLoaded() && PlatformIsDirectory(kClothesCopyFolder)) {
        ZFile copy;
        // A failed copy only warns and leaves ok alone: it is a by-product the script does not
        // depend on.
        if (!tables->clothes.Write(&copy) || !copy.Save(kClothesCopyPath))
            LogWarning("The copy of the clothing table (%s) was not written; the export goes on.", kClothesCopyPath);
    }

    // 2. Header.
    AppVersionInfo version;
    App_GetVersionInfo(&version);
    bool ok = ZFilePrintf(stream, "---LUA DUNGEON FOR DSB 0.43---\n");
    ok = ZFilePrintf(stream, "--[[ Autogenerated by Quandrel %d.%d.%s.\n", version.kernelMajor, version.kernelMinor,
                     version.buildTag) &&
         ok;
    ok = ZFilePrintf(stream, " Trying to edit this file by hand may give you\n particularly bad results.\n") && ok;
    ok = ZFilePrintf(stream, "]]\n") && ok;

    // 3. Maps.
    for (int m = 0; m < d->MapCount(); ++m) {
        const MapHeader& header = d->mapHeaders[m];
        const int width = header.Width(), height = header.Height();
        const int xOffset = header.XOffset(), yOffset = header.YOffset();
        // The size given includes the offsets, and the rows below must match it: a 10 by 8 map
        // with offsets 3 and 2 needs 10 rows of 13 characters.
        ok = ZFilePrintf(stream, "dsb_text2map(%d, %d, %d, 100, %d, {\n", m, width + xOffset, height + yOffset,
                         header.ExperienceLevel()) &&
             ok;
        std::string rows;
        bool first = true;
        auto row = [&](const std::string& cells) {
            // The comma goes before each row but the first, so the list has no trailing comma
            // whichever loop supplies the first row.
            if (!first) rows += ",\n";
            first = false;
            rows += "\"" + cells + "\"";
        };
        // The offsets become solid padding: yOffset rows of zeros on top, and xOffset zeros at the
        // start of each real row.
        for (int y = 0; y < yOffset; ++y) row(std::string(size_t(width + xOffset), '0'));
        for (int y = 0; y < height; ++y) {
            std::string cells(size_t(xOffset), '0');
            for (int x = 0; x < width; ++x) {
                const int square = TileSquareType(d->GetTile(x, y, m));
                // This range test relies on the order of the square constants: every type from
                // kSquareFloor through kSquareTeleporter is written as open, all others as solid.
                cells += (square >= kSquareFloor && square <= kSquareTeleporter) ? '1' : '0';
            }
            row(cells);
        }
        ok = ZFilePrintf(stream, "%s", rows.c_str()) && ok;
        // The "SAVE ERROR" words are a fixed Lua comment written after every map; they do not
        // report a failure of this export.
        ok = ZFilePrintf(stream, "} )\n--- SAVE ERROR - making default\ndsb_level_wallset(%d, wallset.default)\n", m) &&
             ok;
    }

    // 4. Champions.
    for (int n = 1; n <= 24; ++n)
        ok = ZFilePrintf(
                 stream,
                 "dsb_add_champion(%d, \"%s%02d\", \"%s\", \"%s\", \"%s\", %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, "
                 "%d, %d, %d, %d)\n",
                 n, "IAIDO_", n, "port_iaido", "IAIDO", "RUYITO CHIBURI", 500, 600, 150, 500, 500, 500, 500, 500, 500,
                 500, 1, 1, 1, 1) &&
             ok;
    ok = ZFilePrintf(stream, "ch_exvar = {\n}\n") && ok;

    // 5. Objects.
    DsbSpawnObject::ResetIds();
    // Drops what an earlier call on the same exporter collected; otherwise those objects would be
    // written again under ids that are now reused.
    objects_.clear();
    CollectObjects(*tables, flavour);

    // 6, 7. Spawns and exvars.
    ok = ZFilePrintf(stream, "dsb_spawnburst_begin(%d)\n", int(objects_.size())) && ok;
    for (auto& object : objects_) ok = object->WriteSpawn(stream) && ok;
    ok = ZFilePrintf(stream, "exvar = {\n") && ok;
    // A second pass over the same objects, since all spawn lines precede the exvar table, whose
    // keys are their ids. Objects without exvars add nothing.
    for (auto& object : objects_) ok = object->WriteExvars(stream) && ok;
    ok = ZFilePrintf(stream, "}\ndsb_spawnburst_end()\nEDITOR_FLAGS = 255\n") && ok;

    // 8. The party.
    const DungeonHeader& h = d->header;
    // The start is shifted by its own map's offsets, as the objects are.
    const MapHeader& start = d->mapHeaders[h.StartMap()];
    ok = ZFilePrintf(stream, "dsb_party_place(%d, %d, %d, %d)\n", h.StartMap(), h.StartX() + start.XOffset(),
                     h.StartY() + start.YOffset(), h.StartFacing()) &&
         ok;
    if (!ok) LogError("The Lua dungeon could not be written whole.");
    return ok;
}

// --------------------------------------------------------------- Entries

bool DsbExport_ExportDungeon(const char* dungeonPath, const char* outputPath, int flavour) {
    // Flavours DM and CSB, and any number not tested below, open the file as Dungeon Master.
    uint32_t gameId = kGameDungeonMaster;
    if (flavour == kDsbFlavourSK)
        gameId = kGameDungeonMaster2;
    else if (flavour == kDsbFlavourEOB)
        gameId = kGameEyeOfTheBeholder;
    else if (flavour == kDsbFlavourLOL)
        gameId = kGameLandsOfLore;

    bool complete = false;
    Dungeon* dungeon = OpenDungeon(dungeonPath, gameId, &complete);
    if (dungeon == nullptr) {
        LogWarning("DSB export: %s could not be read; nothing written.", dungeonPath);
        return false;
    }
    // A dungeon that was read only in part still comes back as an object, so it has to be deleted
    // on this path too.
    if (!complete) {
        LogWarning("DSB export: %s could not be read whole; nothing written.", dungeonPath);
        delete dungeon;
        return false;
    }
    bool written = false;
    ZFile* stream = new (std::nothrow) ZFile();
    DsbLuaExporter* exporter = new (std::nothrow) DsbLuaExporter();
    // written can become true only when both allocations succeeded, which is why the stream is
    // used below without another null check.
    if (stream != nullptr && exporter != nullptr && exporter->SetDungeon(dungeon))
        written = exporter->WriteDungeon(stream, flavour);
    // The exporter goes before the dungeon it points to. The script already lies in the stream, so
    // neither is needed for saving.
    delete exporter;
    delete dungeon;
    bool saved = false;
    if (written) {
        stream->Finish();
        saved = stream->Save(outputPath);
    }
    delete stream;
    return saved;
}

bool DsbExport_WriteObjectDefs(const char* outputPath) {
    CsvTable table;
    table.Open(kObjectDefsPath, true);
    ZFile stream;
    bool ok = true;
    for (int row = 0; row < table.RowCount(); ++row) {
        // Rows without an STD_GAME cell are skipped as well, because Same is false for null.
        if (!Same(table.Cell(row, "STD_GAME"), "SK")) continue;
        const char* objName = table.Cell(row, "OBJ_NAME");
        const char* type = table.Cell(row, "TYPE");
        // A row without a name still gets an entry: the empty text is no identifier, so it is
        // written as obj[""].
        if (objName == nullptr) objName = "";
        // The dotted form is only valid Lua for identifiers; a name such as "end" or "2x" would
        // break the file and is written as a quoted key instead.
        if (DsbIsLuaIdentifier(objName))
            ok = ZFilePrintf(&stream, "obj.%s = {\n", objName) && ok;
        else
            ok = ZFilePrintf(&stream, "obj[\"%s\"] = {\n", DsbLuaEscape(objName).c_str()) && ok;
        ok = ZFilePrintf(&stream, "\tname=\"%s\",\n", DsbLuaEscape(table.Cell(row, "NAME")).c_str()) && ok;
        ok = ZFilePrintf(&stream, "\ttype=\"%s\",\n", DsbLuaEscape(type).c_str()) && ok;
        ok = ZFilePrintf(&stream, "\tclass=\"%s\",\n", DsbLuaEscape(table.Cell(row, "CLASS")).c_str()) && ok;
        // No comma follows mass, so that the entry can end here; the monster fields begin with the
        // comma they need.
        ok = ZFilePrintf(&stream, "\ticon=gfx.icons[198],\n\tdungeon=gfx.bones,\n\tmass=1") && ok;
        if (Same(type, "MONSTER")) ok = ZFilePrintf(&stream, ",\n\thp=1,\n\tact_rate=10") && ok;
        ok = ZFilePrintf(&stream, "\n}\n\n") && ok;
    }
    if (!ok) {
        LogError("The object definitions could not be written whole; %s is not saved.", outputPath);
        return false;
    }
    stream.Finish();
    return stream.Save(outputPath);
}
