// LolDungeon: the mazes and script files of Lands of Lore read into the
// Dungeon model, and the saved-game reader and dump (see lol_dungeon.h).
#include "formats/lol_dungeon.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/csv_table.h"
#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"

namespace {

bool Both(uint8_t a, uint8_t b, uint8_t code) { return a == code && b == code; }
bool Any(const uint8_t s[4], uint8_t code) { return s[0] == code || s[1] == code || s[2] == code || s[3] == code; }
// Sides 0 and 1, or sides 2 and 3, both of the code.
bool Pair(const uint8_t s[4], uint8_t code) { return Both(s[0], s[1], code) || Both(s[2], s[3], code); }

// Limits for ReadLolLevelScript: the first bounds the word table and with it the number of
// strings, the second the characters kept of one string.
constexpr int kMaxStrings = 128;
constexpr int kMaxStringChars = 64;

// The level script's numbers are big-endian, unlike those of the saved game, which are read with
// ReadLE16.
uint32_t Be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

}  // namespace

// Turns the four side codes of a square into a tile byte, a door value (-1 for no door) and a
// creature flag. The first matching rule wins, so the order of the tests is part of the mapping:
// four sides of 3 match both door rules for that code and get 0x88, not 0x80.
LolSquare LolSquareOfCodes(const uint8_t s[4]) {
    auto all = [&](bool (*test)(uint8_t)) { return test(s[0]) && test(s[1]) && test(s[2]) && test(s[3]); };
    if (all([](uint8_t c) { return c == 0; })) return {0x20, -1, false};
    if (all([](uint8_t c) { return c == 1 || c == 2; })) return {0x00, -1, false};
    if (Both(s[0], s[2], 3)) return {0x88, 1, false};
    if (Both(s[1], s[3], 3)) return {0x80, 1, false};
    if (Both(s[0], s[2], 8)) return {0x88, 0, false};
    if (Both(s[1], s[3], 8)) return {0x80, 0, false};
    // The position of the code picks the tile: 23 on side 0 alone gives 0x6C, while 23 on side 1
    // or 3 gives 0x64. Code 24 works the same way with 0x68 and 0x60.
    if (Any(s, 23)) return {uint8_t(s[1] != 23 && s[3] != 23 ? 0x6C : 0x64), -1, false};
    if (Any(s, 24)) return {uint8_t(s[1] != 24 && s[3] != 24 ? 0x68 : 0x60), -1, false};
    if (Pair(s, 27)) return {0x48, -1, false};
    if (Pair(s, 28)) return {0x20, -1, false};
    if (all([](uint8_t c) { return c == 53 || c == 54 || c == 55; })) return {0x00, -1, false};
    // The result equals the fallback at the end, but returning here keeps the square from the test
    // for 68: sides 68, 68, 57, 0 get no creature.
    if (Any(s, 55) || Any(s, 57) || Any(s, 62)) return {0x00, -1, false};
    if (Pair(s, 68)) return {0x20, -1, true};
    return {0x00, -1, false};
}

// The match is exact and case-sensitive: "CAVE1" gives 2, "cave1" gives 0. An unknown or null name
// shares 0 with "KEEP". Read stores the index in four bits, so the list can't grow past 16 names.
int LolGraphicsSetOf(const char* levelName) {
    static const char* const kSets[] = {"KEEP",  "FOREST1", "CAVE1", "MANOR",   "SWAMP", "URBISH",
                                        "MINE1", "TOWER1",  "YVEL1", "CATWALK", "RUIN",  "CIMMERIA"};
    if (levelName == nullptr) return 0;
    for (int i = 0; i < 12; ++i)
        if (std::strcmp(levelName, kSets[i]) == 0) return i;
    return 0;
}

// Logs the fixed start, walks the word table and reads the strings behind it to find the level
// name. Both outputs are cleared first, so after a failure the name is empty and LolGraphicsSetOf
// gives 0.
bool ReadLolLevelScript(ZFile* stream, LolLevelScript* out) {
    out->strings.clear();
    out->levelName.clear();
    if (!ZIsValidPointer(stream) || stream->Data() == nullptr || stream->Size() < 32) {
        LogWarning("LOL level script: the file is shorter than its 32-byte start; no level name.");
        return false;
    }
    const uint8_t* d = stream->Data();
    const uint32_t size = stream->Size();
    // The precision in %4.4s stops the print after four characters, as these tags need not end in
    // a zero byte.
    LogPrint("%4.4s\n", reinterpret_cast<const char*>(d));
    LogPrint("Filelen = %d\n", int(Be32(d + 4)));
    LogPrint("%8.8s\n", reinterpret_cast<const char*>(d + 8));
    LogPrint("V1 = %d ", Be16(d + 16));
    LogPrint("V2 = %d ", Be16(d + 18));
    LogPrint("V3 = %d ", Be16(d + 20));
    LogPrint("V4 = %d\n", Be16(d + 22));
    LogPrint("%4.4s\n", reinterpret_cast<const char*>(d + 24));
    const uint32_t n = Be32(d + 28);

    uint32_t at = 32;
    int words = 0;
    while (words < kMaxStrings && at + 2 <= size) {
        const uint16_t w = Be16(d + at);
        at += 2;
        ++words;
        // The first word not below n ends the table but is itself counted: with n = 20, the words
        // 0, 6, 20 allow three strings.
        if (w >= n) break;
    }
    // The strings are read one after another from the end of the table; the words supply only
    // their number, not their positions.
    for (int i = 0; i < words && at < size; ++i) {
        std::string text;
        while (at < size && d[at] != 0) {
            // Characters past the limit are dropped but still stepped over, so the next string
            // starts in the right place.
            if (text.size() < size_t(kMaxStringChars)) text.push_back(char(d[at]));
            ++at;
        }
        ++at;  // the terminator
        LogPrint("STR%03d: %s\n", i, text.c_str());
        out->strings.push_back(text);
    }
    if (!out->strings.empty()) {
        // A first string with a dot in it is passed over for the second. If there is no second,
        // the name stays empty and the function still returns true.
        const bool dotted = out->strings[0].find('.') != std::string::npos;
        if (!dotted)
            out->levelName = out->strings[0];
        else if (out->strings.size() > 1)
            out->levelName = out->strings[1];
    }
    return true;
}

// ---------------------------------------------------------------- LolDungeon

LolDungeon::LolDungeon() {
    // The same empty model as EobDungeon's; Clear replaces (and releases)
    // the database blocks that constructor made.
    Clear();
}

LolDungeon::~LolDungeon() = default;

bool LolDungeon::SaveFile(const char* path, bool embedded) { return EobDungeon::SaveFile(path, embedded); }

// Builds levels in order until BeginLevel refuses one. The result is true only when at least one
// level was read and whole is still set at the end.
bool LolDungeon::Read(ZFile* file, bool) {
    if (!ZIsValidPointer(file)) return false;
    int levels = 0;
    bool whole = true;
    for (int j = 0; j < kMaxLevels; ++j) {
        ZFile maze;
        MazeView view;
        if (!BeginLevel(file, "level%d.cmz.maz", j, &maze, &view, &whole)) break;
        ++levels;
        char name[32];
        std::snprintf(name, sizeof name, "level%d.ini", j + 1);
        LolLevelScript script;
        ZFile ini;
        // If the script can't be opened, the level is still built: script is new for each level,
        // so its name is empty and the graphics set becomes 0.
        if (ini.Open(LevelFilePath(file, name).c_str(), true)) ReadLolLevelScript(&ini, &script);
        // Replaces the upper four bits and keeps the lower four: set 2 turns 0x35 into 0x25.
        dm2MapHeaders[j].bytes[14] = static_cast<uint8_t>((dm2MapHeaders[j].bytes[14] & 0x0F) |
                                                          (LolGraphicsSetOf(script.levelName.c_str()) << 4));

        ForEachTile(view, [&](int x, int y, const uint8_t* codes) {
            const LolSquare square = LolSquareOfCodes(codes);
            if (square.creature) AddCreature(x, y, j, kLolCreatureType, ThingEnd(), 0, 1, 100, 0, 0, 0);
            StoreTile(j, x, y, square.tile);
            if (square.door >= 0) AddDoor(x, y, j, square.door, 1, 1, 1, 0);
        });
    }
    // Runs even when no level was read; only the return value tells the two cases apart.
    SetStart(13, 17, 0, 0);
    // The header counts the things made, as a file's header would.
    UpdateHeaderCounts();
    return levels > 0 && whole;
}

// ---------------------------------------------------------------- saved game

namespace {

// Bounded reads at fixed offsets: a field past the end is left as it was.
struct SaveBytes {
    const uint8_t* d;
    uint32_t size;
    // The sum is made in 64 bits so that a large offset can't wrap and pass the test. A null block
    // has no fields at all.
    bool Has(uint32_t at, uint32_t n) const { return d != nullptr && uint64_t(at) + n <= size; }
    void U16(uint32_t at, int* out) const {
        if (Has(at, 2)) *out = ReadLE16(d + at);
    }
    void U16(uint32_t at, uint16_t* out) const {
        if (Has(at, 2)) *out = ReadLE16(d + at);
    }
    void U8(uint32_t at, int* out) const {
        if (Has(at, 1)) *out = d[at];
    }
    void S8(uint32_t at, int* out) const {
        // The byte is taken as signed, so 0xFF reads as -1.
        if (Has(at, 1)) *out = static_cast<int8_t>(d[at]);
    }
    void U32(uint32_t at, uint32_t* out) const {
        // Joins two little-endian words, low word first: bytes 78 56 34 12 give 0x12345678.
        if (Has(at, 4)) *out = uint32_t(ReadLE16(d + at)) | (uint32_t(ReadLE16(d + at + 2)) << 16);
    }
    // Text of at most max bytes (the buffer holds max + 1).
    void Text(uint32_t at, uint32_t max, char* out) const {
        if (!Has(at, 1)) return;
        // Has(at, 1) has shown that at is below size, so the subtraction can't wrap. Unlike the
        // number fields, text cut off by the end of the file is kept up to that point.
        const uint32_t n = std::min(max, size - at);
        uint32_t k = 0;
        while (k < n && d[at + k] != 0) {
            out[k] = static_cast<char>(d[at + k]);
            ++k;
        }
        out[k] = '\0';
    }
};

constexpr uint32_t kChampionsAt = 65;
constexpr uint32_t kChampionBytes = 130;
constexpr uint32_t kInventoryAt = 607;
constexpr uint32_t kItemsAt = 1142;
constexpr uint32_t kItemBytes = 16;
// Lies 6,400 bytes after kItemsAt, which is room for 400 records of 16 bytes.
constexpr uint32_t kMapsAt = 7542;

}  // namespace

// True means only that both pointers were usable. A short file still succeeds, and fields past its
// end keep what the caller's save held before, so pass a freshly initialised one.
bool ReadLolSave(ZFile* stream, LolSaveGame* save) {
    if (!ZIsValidPointer(stream) || !ZIsValidPointer(save)) return false;
    const SaveBytes b{stream->Data(), stream->Size()};
    b.Text(0, 48, save->saveName);
    for (int c = 0; c < LolSaveGame::kChampions; ++c) {
        LolSaveChampion& ch = save->champions[c];
        // Champion 1 starts at 65 + 130 = 195, which puts the name at 197 and the hit points at
        // 252.
        const uint32_t at = kChampionsAt + kChampionBytes * uint32_t(c);
        b.Text(at + 2, 55, ch.name);
        b.U16(at + 57, &ch.hitPoints);
        b.U16(at + 59, &ch.maxHitPoints);
        b.U16(at + 61, &ch.mana);
        b.U16(at + 63, &ch.maxMana);
        for (int k = 0; k < 3; ++k) {
            // Levels are single bytes and experience values four bytes apart: for k = 2 they are
            // read at 104 and 116 within the record.
            b.S8(at + 102 + uint32_t(k), &ch.levels[k]);
            b.U32(at + 108 + 4 * uint32_t(k), &ch.experience[k]);
        }
    }
    for (int i = 0; i < LolSaveGame::kInventory; ++i) b.U16(kInventoryAt + 2 * uint32_t(i), &save->inventory[i]);
    for (int i = 0; i < LolSaveGame::kItems; ++i) {
        const uint32_t at = kItemsAt + kItemBytes * uint32_t(i);
        b.U8(at + 11, &save->items[i].map);
        b.U16(at + 12, &save->items[i].type);
        b.U8(at + 14, &save->items[i].charges);
    }
    for (int m = 0; m < LolSaveGame::kMaps; ++m) {
        const uint32_t at = kMapsAt + uint32_t(LolSaveGame::kMapBlock) * uint32_t(m);
        // A block that the end of the file cuts short is copied as far as it goes; the rest of
        // that row keeps its old content.
        if (b.Has(at, 1)) std::memcpy(save->maps[m], b.d + at, std::min<uint32_t>(LolSaveGame::kMapBlock, b.size - at));
    }
    return true;
}

// Writes the filled save as text, with item names looked up by type in the optional table. It
// reads only from save, so ReadLolSave has to run first.
bool DumpLolSave(ZFile* stream, const LolSaveGame* save, const char* itemTablePath) {
    if (!ZIsValidPointer(stream) || !ZIsValidPointer(save)) return false;
    CsvTable table;
    if (ZIsValidPointer(itemTablePath)) table.Open(itemTablePath, true);
    auto itemName = [&](int type) {
        const char* cell = table.Cell(type, "ITEM");
        // A missing cell becomes an empty string because the result goes to a %s.
        return cell != nullptr ? cell : "";
    };
    ZFilePrintf(stream, "SAVE NAME: %s\n", save->saveName);
    for (int c = 0; c < LolSaveGame::kChampions; ++c) {
        const LolSaveChampion& ch = save->champions[c];
        ZFilePrintf(stream, "\n");
        ZFilePrintf(stream, "CHAMPION %d: %s\n", c, ch.name);
        ZFilePrintf(stream, "HP:   %04d / %04d\n", ch.hitPoints, ch.maxHitPoints);
        ZFilePrintf(stream, "Mana: %04d / %04d\n", ch.mana, ch.maxMana);
        // The experience is stored unsigned; the cast matches the %d of the format.
        ZFilePrintf(stream, "Fighter: %02d XP = %06d\n", ch.levels[0], int(ch.experience[0]));
        ZFilePrintf(stream, "Thief:   %02d XP = %06d\n", ch.levels[1], int(ch.experience[1]));
        ZFilePrintf(stream, "Wizard:  %02d XP = %06d\n", ch.levels[2], int(ch.experience[2]));
    }
    ZFilePrintf(stream, "\n\n");
    for (int i = 0; i < LolSaveGame::kInventory; ++i) {
        // An index outside the item records names no item: type 0, no name.
        const int index = save->inventory[i];
        // The index comes from the file, so it has to be tested before it selects a record. The
        // item list further down looks up a name for each record, type 0 included.
        const bool known = index < LolSaveGame::kItems;
        const int type = known ? save->items[index].type : 0;
        ZFilePrintf(stream, "Inventory %02d = [%04X]=[%04X] %s\n", i, index, type, known ? itemName(type) : "");
    }
    ZFilePrintf(stream, "\n\n");
    for (int i = 0; i < LolSaveGame::kItems; ++i) {
        const LolSaveItem& it = save->items[i];
        ZFilePrintf(stream, "Item %03d = [%04X] %s\t\t Map = %02d / Charges = %d\n", i, it.type, itemName(it.type),
                    it.map, it.charges);
    }
    ZFilePrintf(stream, "\n\n");
    for (int m = 0; m < LolSaveGame::kMaps; ++m) {
        ZFilePrintf(stream, "M%02d: ", m);
        // Prints only the start of each block; kMapBytesShown must not exceed the length of a row
        // in maps.
        for (int k = 0; k < LolSaveGame::kMapBytesShown; ++k) ZFilePrintf(stream, "%02X ", save->maps[m][k]);
        ZFilePrintf(stream, "\n");
    }
    return true;
}
