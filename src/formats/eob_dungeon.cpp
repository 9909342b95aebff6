// EobDungeon: the mazes and level scripts of Eye of the Beholder read into
// the Dungeon model (see eob_dungeon.h).
#include "formats/eob_dungeon.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "dungeon/game_ids.h"
#include "formats/eob_inf_file.h"
#include "formats/game_data_file.h"

// Builds a Dungeon from the numbered maze files and level scripts that lie beside the file given
// to Read. For each level BeginLevel opens and checks the maze, ReadLevelScript places the
// creatures, and then each tile's four wall codes are reduced to one square by EobSquareOfSides
// and stored. That order matters, because StoreTile marks tiles that already hold a thing. A
// MazeView points into its stream's memory and must not outlive it.
const char* const EobCreatureNames[kEobCreatureNameCount] = {
    "Kobold",      "Leech",      "Zombie", "Skeleton",        "Kuotoa",  "Flind",    "Spider",
    "---",         "Dwarf",      "Spider", "Kenku",           "Mage",    "Drow Elf", "Skeleton Warrior",
    "Drider",      "Hell Hound", "Ruster", "Displacer Beast", "Shindia", "Mantis",   "Xorn",
    "Mind Flayer", "Xanathar",   "Golem",
};

const char* EobCreatureName(int type) {
    // A type outside the table gives an empty text and not null, so callers can print the result
    // directly.
    if (type < 0 || type >= kEobCreatureNameCount) return "";
    return EobCreatureNames[type];
}

namespace {

// Shared by the whole process: set once the script header of a first level was read, and not
// cleared by EobDungeon::Clear. Until then EobImportedCreatureName answers with empty texts.
std::atomic<bool> g_namesFilled{false};

}  // namespace

const char* EobImportedCreatureName(int type) { return g_namesFilled.load() ? EobCreatureName(type) : ""; }

namespace {

bool All(const uint8_t s[4], bool (*test)(uint8_t)) { return test(s[0]) && test(s[1]) && test(s[2]) && test(s[3]); }
bool Any(const uint8_t s[4], uint8_t code) { return s[0] == code || s[1] == code || s[2] == code || s[3] == code; }
bool AllAre(const uint8_t s[4], uint8_t code) { return s[0] == code && s[1] == code && s[2] == code && s[3] == code; }

constexpr uint8_t kFloor = 0x20;
constexpr uint8_t kWall = 0x00;
// The two door tiles differ only in bit 0x08, which is set when the door code was found on side 0
// or 2.
constexpr uint8_t kDoorNorthSouth = 0x88;
constexpr uint8_t kDoorEastWest = 0x80;

}  // namespace

// The first matching test wins, so the order of the lines is part of the mapping. Sides {1, 2, 1,
// 1} are a wall, {3, 1, 0, 1} is a north-south door, and {0, 1, 0, 1}, which matches no test, ends
// at 0xE0.
EobSquare EobSquareOfSides(const uint8_t s[4]) {
    if (All(s, [](uint8_t c) { return c == 0; })) return {kFloor, false};
    if (All(s, [](uint8_t c) { return c == 1 || c == 2; })) return {kWall, false};
    // Codes are tried one after the other, on all sides each: for {8, 3, 8, 3} code 3 is found on
    // side 1 first, and the door runs east-west.
    for (uint8_t door : {3, 8, 12, 18}) {
        if (s[0] == door || s[2] == door) return {kDoorNorthSouth, false};
        if (s[1] == door || s[3] == door) return {kDoorEastWest, false};
    }
    if (Any(s, 23)) return {0x64, false};
    if (Any(s, 24)) return {0x60, false};
    if (Any(s, 25)) return {0xC0, false};
    // The only case that sets word28, from which Read stores the value 28 for the tile; otherwise
    // the square is plain floor.
    if (AllAre(s, 28)) return {kFloor, true};
    if (AllAre(s, 26)) return {kFloor, false};
    if (AllAre(s, 27)) return {0x48, false};
    if (Any(s, 29) || Any(s, 32) || Any(s, 34)) return {kWall, false};
    // Unlike the door codes above, code 40 must stand on both opposite sides to make a door.
    if (s[0] == 40 && s[2] == 40) return {kDoorNorthSouth, false};
    if (s[1] == 40 && s[3] == 40) return {kDoorEastWest, false};
    if (Any(s, 41) || Any(s, 50) || Any(s, 51)) return {kWall, false};
    if (Any(s, 52)) return {0xA0, false};
    for (uint8_t wall : {57, 58, 59, 60, 62})
        if (Any(s, wall)) return {kWall, false};
    if (Any(s, 64)) return {0xC1, false};
    return {0xE0, false};
}

int EobGraphicsSetOf(const char* wallset) {
    static const char* const kSets[] = {"brick", "blue", "drow", "green", "xanatha"};
    if (wallset == nullptr) return 0;
    for (int i = 0; i < 5; ++i)
        if (std::strcmp(wallset, kSets[i]) == 0) return i;
    // Unknown names share 0 with "brick", as does the empty name left when a level has no readable
    // script.
    return 0;
}

std::string LevelFilePath(ZFile* stream, const char* name) {
    const char* folder = ZIsValidPointer(stream) ? stream->GetDirectory() : nullptr;
    // Without a folder the bare name is returned and is looked up relative to the current
    // directory.
    if (folder == nullptr || folder[0] == '\0') return name;
    std::string path = folder;
    path += '/';
    path += name;
    return path;
}

const uint8_t* MazeView::Tile(int x, int y) const {
    if (tiles == nullptr || x < 0 || y < 0 || x >= width || y >= height) return nullptr;
    // Computed in 64 bits, since three 16-bit factors can exceed 32. In a maze 32 wide with 4
    // bytes per tile, tile (1, 2) lies at (64 + 1) * 4 = 260.
    const uint64_t at = (uint64_t(y) * uint64_t(width) + uint64_t(x)) * uint64_t(bytesPerTile);
    // In a truncated maze the tiles past the data give null, although their coordinates lie inside
    // the map.
    if (at + uint64_t(bytesPerTile) > tileBytes) return nullptr;
    return tiles + at;
}

// A false has two meanings, told apart by out->tiles: null when the header is unusable, set when
// the maze is only truncated and its first tiles can still be read. BeginLevel relies on this.
bool ReadMazeView(ZFile* stream, const char* path, MazeView* out) {
    *out = MazeView();
    if (!ZIsValidPointer(stream) || stream->Data() == nullptr || stream->Size() < 6) {
        LogError("Maze file %s is shorter than its 6-byte header; the level is not read.", path);
        return false;
    }
    const uint8_t* d = stream->Data();
    out->width = ReadLE16(d);
    out->height = ReadLE16(d + 2);
    out->bytesPerTile = ReadLE16(d + 4);
    if (out->bytesPerTile < 4) {
        LogError("Maze file %s has %d bytes per tile; its four wall codes need 4. The level is not read.", path,
                 out->bytesPerTile);
        return false;
    }
    // Set only after the header checks, so a rejected header leaves tiles null. The pointer goes
    // into the stream's own buffer.
    out->tiles = d + 6;
    out->tileBytes = stream->Size() - 6;
    const uint64_t needed = uint64_t(out->width) * uint64_t(out->height) * uint64_t(out->bytesPerTile);
    if (needed > out->tileBytes) {
        LogError("Maze file %s is truncated: its tiles need %llu bytes, it holds %u; the missing tiles stay wall.",
                 path, static_cast<unsigned long long>(needed), out->tileBytes);
        return false;
    }
    if (needed < out->tileBytes)
        LogWarning(
            "Maze file %s does not have the size of its format: %u bytes, where a header and %d x %d tiles of %d "
            "bytes make %llu; the bytes after the tiles are not read.",
            path, stream->Size(), out->width, out->height, out->bytesPerTile,
            static_cast<unsigned long long>(needed + 6));
    return true;
}

// ---------------------------------------------------------------- EobDungeon

bool AllocImportedPlanes(Dungeon* d, int maps) {
    // Gives each plane a fixed size of 32 by 32, whatever the size of the mazes read later.
    if (!d->AllocExtendedMaps(maps)) {
        LogColor(1, 12, 0, "Could not alloc extendedMaps with %d\n", int(maps * sizeof(ExtendedMap)));
        return false;
    }
    for (int m = 0; m < maps; ++m) {
        d->extendedMaps[m].width = 32;
        d->extendedMaps[m].height = 32;
    }
    return true;
}

EobDungeon::EobDungeon() {
    AllocImportedPlanes(this, kExtendedMaps);
    Clear();
    kind = kDungeonKindEyeOfTheBeholder;
}

EobDungeon::~EobDungeon() {
    for (int c = 0; c < kThingCategories; ++c) FreeDatabase(c);
    FreeExtendedMaps();
}

// Returns headers, maps and databases to empty, but leaves the extended planes and kind as they
// are.
void EobDungeon::Clear() {
    std::memset(&header, 0, sizeof header);
    std::memset(mapHeaders, 0, sizeof mapHeaders);
    std::memset(dm2MapHeaders, 0, sizeof dm2MapHeaders);
    for (DungeonMap& m : maps) {
        std::memset(m.tiles, 0, sizeof m.tiles);
        std::memset(m.creatureTypes, 0, sizeof m.creatureTypes);
        std::memset(m.wallOrnaments, 0, sizeof m.wallOrnaments);
        std::memset(m.floorOrnaments, 0, sizeof m.floorOrnaments);
        std::memset(m.doorOrnaments, 0, sizeof m.doorOrnaments);
        // Each tile's chain is set to the end mark explicitly and not zeroed like the other
        // fields.
        for (auto& column : m.firstThings)
            for (ThingId& id : column) id = ThingEnd();
    }
    // AllocDatabase releases the block it replaces.
    const int* sizes = Dungeon_GetRecordSizeTable();
    for (int c = 0; c < kThingCategories; ++c)
        if (!AllocDatabase(c, sizes[c])) LogError("EOB dungeon: no block for the records of database %d.", c);
}

void EobDungeon::ClearAndMark() {
    Clear();
    // Has to follow Clear, which zeroes the whole header.
    header.randomSeed = 1;
}

bool EobDungeon::SaveFile(const char*, bool embedded) {
    ZFile stream;
    return Write(&stream, embedded);
}

bool EobDungeon::Write(ZFile*, bool) { return true; }

// False ends the reading of levels; true means the maze can be used, though perhaps not whole, in
// which case *whole is cleared. The caller owns maze and keeps it open as long as view is used.
bool EobDungeon::BeginLevel(ZFile* file, const char* nameFormat, int j, ZFile* maze, MazeView* view, bool* whole) {
    char name[32];
    // Levels count from 0 here and from 1 in the file names: j 0 opens level1.maz.
    std::snprintf(name, sizeof name, nameFormat, j + 1);
    const std::string path = LevelFilePath(file, name);
    // The levels end at the first missing file: only a missing first level
    // is worth a word.
    if (!maze->Open(path.c_str(), j == 0)) return false;
    if (!ReadMazeView(maze, path.c_str(), view)) {
        *whole = false;
        // A bad header stops the import at this level, while a truncated maze goes on with the
        // tiles it has.
        if (view->tiles == nullptr) return false;
    }
    SetMapSize(j, std::clamp(view->width, 1, int(kMaxSide)), std::clamp(view->height, 1, int(kMaxSide)));
    return true;
}

void EobDungeon::StoreTile(int map, int x, int y, uint8_t tile) {
    // Bit 0x10 marks a tile that holds things, so things placed after this call would not be
    // marked by it. Things are looked up only within 32 by 32.
    if (x < 32 && y < 32 && !IsNullThing(GetFirstThing(map, x, y))) tile |= 0x10;
    SetTileByte(map, x, y, tile);
}

void EobDungeon::SetStart(int x, int y, int facing, int map) {
    // Packs x into bits 0 to 4, y into 5 to 9, facing into 10 and 11 and the map into 12 to 15.
    // The start set by Read, (10, 15, 1, 0), gives 10 + 480 + 1024 = 0x05EA.
    header.startPosition =
        static_cast<uint16_t>((x & 0x1F) | ((y & 0x1F) << 5) | ((facing & 3) << 10) | ((map & 0x0F) << 12));
}

namespace {

// The level script of one level: creatures onto map j, and the wall set's
// name (empty without a script).
void ReadLevelScript(EobDungeon* d, ZFile* mazeStream, int j, char* wallset, size_t wallsetSize) {
    // Emptied first, so that every early return leaves a terminated text for EobGraphicsSetOf.
    wallset[0] = '\0';
    char name[32];
    std::snprintf(name, sizeof name, "level%d.inf", j + 1);
    const std::string path = LevelFilePath(mazeStream, name);
    ZFile stream;
    if (!stream.Open(path.c_str(), true)) return;
    LogColor(1, 13, 0, "Reading EOB INF file (%s) ...\n", path.c_str());
    LogResetColor();
    GameDataFile file(&stream);
    if (!file.DecodeCps()) {
        LogError("EOB INF file %s could not be unpacked; the level has no creatures.", path.c_str());
        return;
    }
    EobInfFile inf(file);
    if (!inf.ReadHeader(13)) return;
    if (j == 0) g_namesFilled.store(true);
    std::snprintf(wallset, wallsetSize, "%s", inf.wallset);
    for (uint32_t m = 0; m < kEobInfMonsterCount; ++m) {
        const uint8_t* r = inf.monsters[m];
        // A zero first byte marks an unused monster slot.
        if (r[0] == 0) continue;
        // Five bits each for x and y: 0x01EA is x 10, y 15.
        const uint16_t position = ReadLE16(r + 2);
        // The type byte counts from a base that rises by two with each level: byte 1 on the third
        // level, j 2, gives type 5.
        d->AddCreature(position & 0x1F, (position >> 5) & 0x1F, j, r[1] + 2 * j, ThingEnd(), 0, 1, 10, 10, 10, 10);
    }
}

}  // namespace

bool EobDungeon::Read(ZFile* file, bool) {
    if (!ZIsValidPointer(file)) return false;
    int levels = 0;
    bool whole = true;
    for (int j = 0; j < kMaxLevels; ++j) {
        ZFile maze;
        MazeView view;
        if (!BeginLevel(file, "level%d.maz", j, &maze, &view, &whole)) break;
        MapHeader& first = mapHeaders[j];
        // The low four bits of the size word carry the level number; the other bits are kept.
        first.SetSizeWord(static_cast<uint16_t>((first.SizeWord() & ~0x000Fu) | unsigned(j & 0x0F)));
        ++levels;

        char wallset[17];
        ReadLevelScript(this, &maze, j, wallset, sizeof wallset);
        // The graphics set goes into the high four bits and the low four stay: "drow" is set 2, so
        // 0x03 becomes 0x23.
        dm2MapHeaders[j].bytes[14] =
            static_cast<uint8_t>((dm2MapHeaders[j].bytes[14] & 0x0F) | (EobGraphicsSetOf(wallset) << 4));

        ForEachTile(view, [&](int x, int y, const uint8_t* sides) {
            // The four original wall codes are kept beside the tile, since the square alone no
            // longer tells them apart.
            for (int s = 0; s < 4; ++s) SetSideGfx(j, x, y, s, sides[s]);
            const EobSquare square = EobSquareOfSides(sides);
            StoreTile(j, x, y, square.tile);
            if (square.word28) SetHexDat(j, x, y, 28);
        });
    }
    // The start is the same for every import; it is not read from the files.
    SetStart(10, 15, 1, 0);
    // The header counts the things made, as a file's header would.
    UpdateHeaderCounts();
    // A truncated maze makes the result false, although the levels read so far stay in the
    // dungeon.
    return levels > 0 && whole;
}
