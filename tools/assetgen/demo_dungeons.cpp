// Demo dungeons of the runtime folder, built through the dungeon model and
// written by the project's own dungeon writers: a three-level DM1 dungeon
// (gamedata/dm1/pc/pcdm_master.dat, the file "open map dm1" loads) and a
// one-level DM2 dungeon (gamedata/dm2sk/pc/pcsk_skullkeep.dat); and the
// files of a small four-level Bloodwych dungeon for the engine's Bloodwych
// data set (vrkdata/bloodwych/dungeon/), written byte by byte from their
// layouts.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "assetgen.h"
#include "core/zfile.h"
#include "dungeon/dm1_dungeon.h"
#include "dungeon/dm2_dungeon.h"
#include "dungeon/dungeon.h"

namespace {

// Map plans, one text row per y: '#' wall, '.' floor, 'D' door, '>' stairs
// down, '<' stairs up, 'O' pit, 'T' teleporter, 'F' trick wall.
const char* const kEntryLevel[] = {
    "################", "##.###.........#", "#..D.D.####....#", "#.###..#..#....#",
    "####...#..#....#", "#......#..F....#", "#.######..######", "#.#........#...#",
    "#.#..####..D...#", "#.#..#..#..#...#", "#....#.>#..#####", "######..#O.....#",
    "#....#..####.#.#", "#.T..D.......#.#", "#....#########.#", "################",
};

const char* const kLowerLevel[] = {
    "############", "#....#....>#", "#....#.<...#", "#..........#", "#....#.....#",
    "###D####.###", "#......#...#", "#.T....D...#", "#......#...#", "############",
};

const char* const kDeepLevel[] = {
    "##########", "#....#...#", "#....D...#", "#....#.<.#", "##.###...#", "#........#", "##########",
};

const char* const kSkullkeepLevel[] = {
    "##########", "#........#", "#.##D##..#", "#.#...#..#", "#.#...#..#", "#.#####..#", "#........#", "##########",
};

int SquareOf(char c) {
    switch (c) {
        case '.':
            return kSquareFloor;
        case 'O':
            return kSquarePit;
        case '<':
        case '>':
            return kSquareStairs;
        case 'D':
            return kSquareDoor;
        case 'T':
            return kSquareTeleporter;
        case 'F':
            return kSquareTrickWall;
        default:
            return kSquareWall;
    }
}

// Whether the plan's square (x, y) is open (no wall, inside the plan).
template <size_t H>
bool OpenAt(const char* const (&rows)[H], int x, int y) {
    if (y < 0 || y >= int(H) || x < 0 || x >= int(std::string(rows[y]).size())) return false;
    return SquareOf(rows[y][x]) != kSquareWall;
}

template <size_t H>
bool DrawMap(Dungeon* d, int map, const char* const (&rows)[H], int level, int xOffset, int yOffset, int graphicsSet) {
    const int width = int(std::string(rows[0]).size());
    const int height = int(H);
    if (!d->SetMapHeader(map, width, height, level, xOffset, yOffset, kSquareWall, graphicsSet)) return false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            char c = rows[y][x];
            int attributes = 0;
            if (c == '<') attributes = 0x4;  // stairs going up (bit 2)
            if (c == 'D') {
                attributes = 0x4;  // a closed door (bit 2)
                // Bit 3 turns the door across an east-west corridor.
                if (OpenAt(rows, x - 1, y) && OpenAt(rows, x + 1, y)) attributes |= 0x8;
            }
            if (!d->SetTileByte(map, x, y, (SquareOf(c) << 5) | attributes)) return false;
        }
    return true;
}

// A record of a category the model has no creator for, filled word by word
// and linked onto a tile at a position.
ThingId Place(Dungeon* d, int category, int map, int x, int y, int position, uint16_t w2, uint16_t w4 = 0,
              uint16_t w6 = 0) {
    ThingId id = d->AllocRecord(category);
    if (IsNullThing(id)) return kThingEnd;
    uint8_t* r = d->GetRecord(category, ThingIndex(id));
    if (!r) return kThingEnd;
    int size = d->databases[category].recordSize;
    WriteLE16(r + 0, kThingEnd);
    if (size >= 4) WriteLE16(r + 2, w2);
    if (size >= 6) WriteLE16(r + 4, w4);
    if (size >= 8) WriteLE16(r + 6, w6);
    id = ThingWithPosition(id, position);
    if (!d->LinkThing(map, x, y, id)) return kThingEnd;
    return id;
}

ThingId PlaceWeapon(Dungeon* d, int map, int x, int y, int position, int type) {
    return Place(d, 5, map, x, y, position, uint16_t(type & 0x7F));
}

// Packs a text in the games' 5-bit code: letters 0-25, blank 26, full stop
// 27, line break 28, end 31; three codes to a word.
void PackText(const char* text, uint16_t* out, unsigned* count, unsigned capacity) {
    unsigned codes[256];
    unsigned n = 0;
    for (const char* p = text; *p && n < 250; ++p) {
        char c = *p;
        if (c >= 'A' && c <= 'Z')
            codes[n++] = unsigned(c - 'A');
        else if (c == ' ')
            codes[n++] = 26;
        else if (c == '.')
            codes[n++] = 27;
        else if (c == '\n')
            codes[n++] = 28;
    }
    codes[n++] = 31;
    while (n % 3) codes[n++] = 31;
    for (unsigned i = 0; i < n && *count < capacity; i += 3)
        out[(*count)++] = uint16_t((codes[i] << 10) | (codes[i + 1] << 5) | codes[i + 2]);
}

bool BuildDm1(DM1Dungeon* d) {
    d->header.randomSeed = 0x0D1A;
    // Start on the entry level at (1, 3), facing north over the floor at
    // (1, 2) to the bare wall at (1, 1); the wall at (2, 3) is on its right.
    // The engine, whose squares are one more in x and y, starts there too.
    d->header.startPosition = uint16_t(1 | (3 << 5) | (0 << 10) | (0 << 12));
    if (!DrawMap(d, 0, kEntryLevel, 0, 0, 0, 0)) return false;
    // Light nibble 0: the entry level is fully lit in the engine.
    d->mapHeaders[0].bytes[13] = uint8_t(d->mapHeaders[0].bytes[13] & 0x0F);
    // The lower level lies under the entry level, 8 rows further south:
    // the stairs at (7, 10) above meet the stairs at (7, 2) below, and the
    // pit at (9, 11) drops onto the floor at (9, 3).
    if (!DrawMap(d, 1, kLowerLevel, 1, 0, 8, 0)) return false;
    // The lower level is drawn with the data set's second tileset: the
    // graphics set in the high nibble of header byte 14, which the DM1
    // header keeps as it is (SetMapHeader writes it into DM2 headers only).
    d->mapHeaders[1].bytes[14] = uint8_t((d->mapHeaders[1].bytes[14] & 0x0F) | (1 << 4));
    // The deep level: the stairs at (10, 1) of the lower level (9 rows down
    // in all) meet the stairs at (7, 3) here.
    if (!DrawMap(d, 2, kDeepLevel, 2, 3, 6, 0)) return false;

    // Map lists: ornaments and door looks.
    d->AddWallOrnament(0, 1);
    d->AddWallOrnament(0, 9);
    d->AddWallOrnament(1, 4);
    d->maps[0].floorOrnaments[0] = 3;
    d->mapHeaders[0].bytes[11] = 1;
    d->maps[0].doorOrnaments[0] = 2;
    d->mapHeaders[0].bytes[12] = uint8_t((d->mapHeaders[0].bytes[12] & 0xF0) | 1);
    d->mapHeaders[0].bytes[15] = 0x10;  // door types 0 and 1
    d->mapHeaders[1].bytes[15] = 0x01;
    d->mapHeaders[1].bytes[13] = 0x20;  // experience level 2
    d->mapHeaders[2].bytes[15] = 0x11;
    d->mapHeaders[2].bytes[13] = 0x30;

    // Doors: a wooden door with a button, a portcullis, a door below.
    if (IsNullThing(d->AddDoor(3, 2, 0, 1, 0, 1, 1, 0))) return false;
    // Behind it a closet, closed by a second door, holds a creature.
    if (IsNullThing(d->AddDoor(5, 2, 0, 1, 0, 0, 0, 0))) return false;
    if (IsNullThing(d->AddDoor(11, 8, 0, 0, 1, 0, 0, 1))) return false;
    if (IsNullThing(d->AddDoor(5, 13, 0, 0, 0, 1, 0, 0))) return false;
    if (IsNullThing(d->AddDoor(3, 5, 1, 0, 1, 0, 1, 0))) return false;
    if (IsNullThing(d->AddDoor(7, 7, 1, 1, 0, 0, 0, 0))) return false;
    if (IsNullThing(d->AddDoor(5, 2, 2, 0, 1, 1, 0, 0))) return false;

    // Teleporters: entry level (2, 13) to the lower level's east room, and
    // the lower level (2, 7) back to the start.
    if (IsNullThing(d->AddTeleporter(2, 13, 0, 9, 7, 1))) return false;
    if (IsNullThing(d->AddTeleporter(2, 7, 1, 1, 3, 0))) return false;
    d->SetTeleporterOpen(0, 2, 13, true);
    d->SetTeleporterHaze(0, 2, 13, true);
    d->SetTeleporterOpen(1, 2, 7, true);

    // A wall button beside the first door (wall tile (3, 1), its west face)
    // that toggles the door at (3, 2).
    if (IsNullThing(Place(d, 3, 0, 3, 1, 3, uint16_t(1 | (0 << 7)), uint16_t((2 << 3) | (1 << 6) | (1 << 12)),
                          uint16_t((0 << 4) | (3 << 6) | (2 << 11)))))
        return false;
    // A wall text by the square ahead of the start, on wall tile (0, 2)
    // facing east.
    unsigned words = 0;
    uint16_t text[64];
    PackText("WELCOME TO QUANDREL.\nMIND THE PIT.", text, &words, 64);
    if (!d->AllocTextData(words)) return false;
    for (unsigned i = 0; i < words; ++i) d->textData[i] = text[i];
    d->header.textDataSize = uint16_t(words);
    if (IsNullThing(Place(d, 2, 0, 0, 2, 1, 0x0001))) return false;

    // A champion mirror on the wall west of the start, facing the party
    // after one turn to the left: Halk, row 1 of the master champions.
    if (IsNullThing(Place(d, 3, 0, 0, 3, 1, uint16_t(127 | (1 << 7)), uint16_t(2 << 12), 0))) return false;
    // Creatures: one in the closet behind the first door, rats in the east
    // hall, a mummy pair below, a screamer.
    if (IsNullThing(d->AddCreature(4, 2, 0, 4, kThingEnd, 0x0F, 1, 30, 0, 0, 0))) return false;
    if (IsNullThing(d->AddCreature(12, 2, 0, 4, kThingEnd, 0x0F, 2, 30, 28, 0, 0))) return false;
    ThingId key = d->AllocRecord(10);
    if (IsNullThing(key)) return false;
    uint8_t* keyRecord = d->GetRecord(10, ThingIndex(key));
    WriteLE16(keyRecord + 0, kThingEnd);
    WriteLE16(keyRecord + 2, uint16_t(9 | (1 << 7)));  // a key, kept
    if (IsNullThing(d->AddCreature(9, 2, 1, 10, key, 0x05, 2, 60, 60, 0, 0))) return false;
    if (IsNullThing(d->AddCreature(14, 13, 0, 6, kThingEnd, 0x00, 1, 40, 0, 0, 0))) return false;
    if (IsNullThing(d->AddCreature(7, 1, 2, 12, kThingEnd, 0x0F, 3, 90, 90, 90, 0))) return false;

    // Items: a torch and a dagger near the start, armour in the west room,
    // a potion and a misc pile below.
    if (IsNullThing(PlaceWeapon(d, 0, 2, 2, 0, 2))) return false;
    if (IsNullThing(PlaceWeapon(d, 0, 2, 2, 3, 8))) return false;
    if (IsNullThing(d->AddClothing(1, 5, 0, 19, 0, 0, 0))) return false;
    if (IsNullThing(d->AddMisc(9, 3, 0, 4, 0, 0))) return false;  // bread
    if (IsNullThing(Place(d, 8, 1, 1, 1, 2, uint16_t(6 << 8)))) return false;
    if (IsNullThing(d->AddMisc(10, 1, 1, 5, 0, 1))) return false;
    if (IsNullThing(PlaceWeapon(d, 2, 8, 5, 1, 9))) return false;
    if (IsNullThing(d->AddClothing(1, 1, 2, 7, 0, 0, 0))) return false;
    return true;
}

bool BuildDm2(DM2Dungeon* d) {
    d->header.randomSeed = 0x0D2A;
    d->header.startPosition = uint16_t(1 | (1 << 5) | (1 << 10));
    if (!DrawMap(d, 0, kSkullkeepLevel, 0, 0, 0, 2)) return false;
    d->AddWallOrnament(0, 2);
    if (IsNullThing(d->AddDoor(4, 2, 0, 1, 0, 1, 0, 0))) return false;
    if (IsNullThing(d->AddCreature(4, 4, 0, 8, kThingEnd, 0x03, 2, 50, 50, 0, 0))) return false;
    if (IsNullThing(d->AddMisc(8, 6, 0, 1, 0, 0))) return false;
    if (IsNullThing(PlaceWeapon(d, 0, 1, 6, 1, 3))) return false;
    return true;
}

using Bytes = std::vector<uint8_t>;

bool WriteBytes(const std::string& path, const Bytes& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    ZFile file;
    return file.Write(bytes.data(), uint32_t(bytes.size())) && file.Finish() && file.Save(path.c_str());
}

// Bloodwych level file: bytes 0-7 level widths, 8-15 heights, 16-31 unused,
// 32-39 x offsets, 40-47 y offsets, 48-55 unused, then each level row by
// row, two bytes a cell (0x0101 wall, 0x0000 floor). Four levels of 16 x 32,
// walls round the edge; the engine's Bloodwych start, dungeon (1, 27) of
// level 3, is floor.
constexpr int kBwLevels = 4, kBwWidth = 16, kBwHeight = 32;

Bytes BloodwychLevels() {
    Bytes f(56, 0);
    for (int i = 0; i < kBwLevels; ++i) {
        f[size_t(i)] = kBwWidth;
        f[size_t(8 + i)] = kBwHeight;
    }
    for (int level = 0; level < kBwLevels; ++level)
        for (int y = 0; y < kBwHeight; ++y)
            for (int x = 0; x < kBwWidth; ++x) {
                const bool edge = x == 0 || y == 0 || x == kBwWidth - 1 || y == kBwHeight - 1;
                // A wall across each level at row 10, open at column 5.
                const bool inner = y == 10 && x != 5;
                const uint16_t w = edge || inner ? 0x0101 : 0x0000;
                f.push_back(uint8_t(w >> 8));
                f.push_back(uint8_t(w & 0xFF));
            }
    return f;
}

// Items file: two leading bytes, then groups: a big-endian word (cell index
// x 2 in bits 1-11, position in bits 14-15), a byte n and n + 1 (type,
// value) pairs. Two items on level 0.
Bytes BloodwychItems() {
    Bytes f = {0, 0};
    const int cells[] = {2 * kBwWidth + 2, 3 * kBwWidth + 4};
    const uint8_t types[] = {3, 7};
    for (int i = 0; i < 2; ++i) {
        const unsigned w = (unsigned(cells[i]) * 2u) & 0xFFEu;
        f.push_back(uint8_t(w >> 8));
        f.push_back(uint8_t(w & 0xFF));
        f.push_back(0);  // one pair
        f.push_back(types[i]);
        f.push_back(1);
    }
    return f;
}

// Creatures file: a little-endian count, then 16-byte records (x, y at 0
// and 1, level at 4, hit points little-endian at 8, type at 11).
Bytes BloodwychCreatures() {
    struct C {
        uint8_t x, y, level, type;
        uint16_t hp;
    };
    const C creatures[] = {{6, 5, 0, 2, 40}, {8, 20, 3, 4, 60}};
    Bytes f = {2, 0};
    for (const C& c : creatures) {
        uint8_t r[16] = {};
        r[0] = c.x;
        r[1] = c.y;
        r[4] = c.level;
        r[8] = uint8_t(c.hp & 0xFF);
        r[9] = uint8_t(c.hp >> 8);
        r[11] = c.type;
        f.insert(f.end(), r, r + 16);
    }
    return f;
}

// Switch table: 128 records of kind, reserved, target x, target y; all
// empty here.
Bytes BloodwychSwitches() { return Bytes(128 * 4, 0); }

bool WriteBloodwych(const char* runtimeDir) {
    const std::string dir = RuntimePath(runtimeDir, "vrkdata/bloodwych/dungeon/");
    return WriteBytes(dir + "Bloodwych_Main.dat", BloodwychLevels()) && WriteBytes(dir + "MOD0.OB", BloodwychItems()) &&
           WriteBytes(dir + "MOD0.CR", BloodwychCreatures()) && WriteBytes(dir + "BWY.BT", BloodwychSwitches());
}

}  // namespace

bool GenerateDemoDungeons(const char* runtimeDir) {
    bool ok = true;
    if (!WriteBloodwych(runtimeDir)) {
        std::fprintf(stderr, "qdl_assetgen: Bloodwych demo dungeon not written\n");
        ok = false;
    }
    auto dm1 = std::unique_ptr<DM1Dungeon>(new (std::nothrow) DM1Dungeon());
    if (!dm1 || !BuildDm1(dm1.get()) ||
        !dm1->SaveFile(RuntimePath(runtimeDir, "gamedata/dm1/pc/pcdm_master.dat").c_str(), false)) {
        std::fprintf(stderr, "qdl_assetgen: DM1 demo dungeon not written\n");
        ok = false;
    }
    auto dm2 = std::unique_ptr<DM2Dungeon>(new (std::nothrow) DM2Dungeon());
    if (!dm2 || !BuildDm2(dm2.get()) ||
        !dm2->SaveFile(RuntimePath(runtimeDir, "gamedata/dm2sk/pc/pcsk_skullkeep.dat").c_str(), false)) {
        std::fprintf(stderr, "qdl_assetgen: DM2 demo dungeon not written\n");
        ok = false;
    }
    return ok;
}
