// ImportDungeonScript: applies the lines of a dungeon script to the current
// dungeon.
#include "dungeon/dungeon_script_import.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/zfile.h"
#include "core/zmem.h"
#include "dungeon/dm1_dungeon.h"
#include "dungeon/dm1_dungeon_dump.h"
#include "dungeon/open_dungeon.h"

namespace {

// Applies a script to the current dungeon one line at a time: each line is split into tokens and
// its first words choose the handler that edits the model. One ImportState lives for the whole
// import and carries the chosen map and square from line to line, so line order matters. CHANGE
// MAP selects the map that later TILE, ITEM and LIST lines work on, and a TILE line leaves its
// square behind for the ITEM lines that follow. Lines with other words are passed over without an
// error.
constexpr int kMaxTokens = 32;
constexpr int kMaxTokenLength = 63;
constexpr int kLineBuffer = 1024;

// Atomic, so the hook can be replaced while an import on another thread reads it.
std::atomic<ScriptImportMapHook> g_mapHook{nullptr};

struct Tokens {
    char text[kMaxTokens][kMaxTokenLength + 1];
    int count = 0;

    // Gives an empty text past the last token, so callers can look at the first character without
    // a null check.
    const char* Get(int i) const { return i < count ? text[i] : ""; }
    bool Is(int i, const char* word) const { return i < count && std::strcmp(text[i], word) == 0; }
    // The value after the key at i; 0 when the key is the last token.
    int ValueAfter(int i) const;
};

// A decimal value as atoi reads it (leading blanks, a sign, digits; 0 when
// there are none), held to the int range instead of overflowing.
int DecimalValue(const char* text) {
    // strtoll itself stops at the long long limits, so even a very long digit run reaches the two
    // clamps: 99999999999 becomes INT_MAX.
    long long v = std::strtoll(text, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int Tokens::ValueAfter(int i) const { return i + 1 < count ? DecimalValue(text[i + 1]) : 0; }

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';'; }

// Splits at blanks, commas and semicolons; runs of separators count as one.
// At most 32 tokens are kept, each cut to 63 characters.
void Split(const char* line, Tokens& t) {
    t.count = 0;
    const char* p = line;
    while (*p) {
        while (*p && IsSeparator(*p)) ++p;
        if (!*p) break;
        int length = 0;
        // From the 33rd token on there is no slot; the token is still walked over so that p
        // reaches the end of the line.
        char* out = t.count < kMaxTokens ? t.text[t.count] : nullptr;
        while (*p && !IsSeparator(*p)) {
            if (out && length < kMaxTokenLength) out[length] = *p;
            // Counts dropped characters too, which is why the terminator's position is clamped: a
            // token of 70 characters gets its NUL at index 63.
            ++length;
            ++p;
        }
        if (out) {
            out[length < kMaxTokenLength ? length : kMaxTokenLength] = '\0';
            ++t.count;
        }
    }
}

struct ImportState {
    Dungeon* dungeon;
    // Lines before the first CHANGE MAP work on map 0.
    int map = 0;
    int x = 0;
    int y = 0;
};

void SetStartingPoint(ImportState& s, const Tokens& t) {
    // An X or Y the line leaves out becomes 0 instead of keeping its earlier value. The result is
    // the square used by ITEM lines until a TILE line moves it.
    s.x = 0;
    s.y = 0;
    int facing = 0;
    int map = 0;
    // Tokens 0 and 1 are the command words; after them come key and value pairs, so a step of two
    // never takes a value for a key.
    for (int i = 2; i < t.count; i += 2) {
        if (t.Is(i, "X"))
            s.x = t.ValueAfter(i);
        else if (t.Is(i, "Y"))
            s.y = t.ValueAfter(i);
        else if (t.Is(i, "F"))
            facing = t.ValueAfter(i);
        else if (t.Is(i, "M"))
            map = t.ValueAfter(i);
    }
    // The facing and map are read but not kept: the dungeon's start
    // position stays as it was.
    (void)facing;
    (void)map;
}

void ChangeMap(ImportState& s, const Tokens& t) {
    const int map = DecimalValue(t.Get(2));
    // The limit of 254 keeps map + 1 within the eight bits of mapCount. A rejected number leaves
    // the earlier map selected.
    if (map < 0 || map > 254) return;
    s.map = map;
    DungeonHeader& h = s.dungeon->header;
    // The count only grows: CHANGE MAP 7 in a dungeon of three maps makes it 8, while going back
    // to map 1 leaves it at 8.
    if (map + 1 > h.mapCount) h.mapCount = static_cast<uint8_t>(map + 1);
    // Loaded once into a local, so the null test and the call see the same pointer even if the
    // hook is changed in between.
    ScriptImportMapHook hook = g_mapHook.load();
    if (hook) hook(map);
}

void SetTile(ImportState& s, const Tokens& t) {
    int type = DungeonScript_FindSquareWord(t.Get(1));
    if (type < 0) type = kSquareWall;
    // Unlike SetStartingPoint, a missing X or Y keeps the value of the line before.
    for (int i = 2; i < t.count; i += 2) {
        if (t.Is(i, "X"))
            s.x = t.ValueAfter(i);
        else if (t.Is(i, "Y"))
            s.y = t.ValueAfter(i);
    }
    if (s.x < 0 || s.x > 255 || s.y < 0 || s.y > 255) return;
    Dungeon* d = s.dungeon;
    uint8_t& tile = d->maps[s.map].tiles[s.x][s.y];
    // The square type sits in the top three bits and the low five are kept: type 1 over 0x10 gives
    // 0x30.
    tile = static_cast<uint8_t>((tile & 0x1F) | (type << 5));
    // The size fields hold width - 1 and height - 1; they grow to take the
    // square, never beyond their five bits.
    MapHeader& mh = d->mapHeaders[s.map];
    // Width sits in bits 6 to 10 and height in bits 11 to 15; bits 0 to 5 are written back
    // unchanged. With a width field of 9, a tile at X 12 raises it to 12, a width of 13.
    const unsigned word = mh.SizeWord();
    unsigned widthField = (word >> 6) & 0x1F;
    unsigned heightField = (word >> 11) & 0x1F;
    if (unsigned(s.x) > widthField) widthField = s.x > 31 ? 31u : unsigned(s.x);
    if (unsigned(s.y) > heightField) heightField = s.y > 31 ? 31u : unsigned(s.y);
    mh.SetSizeWord(static_cast<uint16_t>((word & 0x003Fu) | (widthField << 6) | (heightField << 11)));
}

void AddItem(ImportState& s, const Tokens& t) {
    const int category = DungeonScript_FindCategoryWord(t.Get(1));
    // An ITEM line's own coordinates are not read here; the square comes from the state.
    if (s.x < 0 || s.x > 31 || s.y < 0 || s.y > 31) return;
    Dungeon* d = s.dungeon;
    const int x = s.x;
    const int y = s.y;
    const int map = s.map;
    switch (category) {
        case 0:
            d->AddDoor(x, y, map, 1, 1, 0, 0, 0);
            break;
        case 1:
            d->AddTeleporter(x, y, map, x, y, map);
            break;
        case 3: {
            // The last argument depends on the square's present type, so the TILE line has to come
            // before the ITEM line.
            const bool wall = TileSquareType(d->GetTile(x, y, map)) == kSquareWall;
            d->AddActuator(x, y, map, 0, 0, wall ? 1 : 0);
            break;
        }
        case 4:
            d->AddCreature(x, y, map, 0, ThingEnd(), 0, 1, 16, 20, 24, 32);
            break;
        case 5:
            d->AddWeapon(x, y, map);
            break;
        case 6:
            d->AddClothing(x, y, map, 0, 1, 0, 0);
            break;
        case 8:
            d->AddPotion(x, y, map, 0, 0);
            break;
        case 10:
            d->AddMisc(x, y, map, 0, 1, 0);
            break;
        // Categories without a case, such as 2, 7 and 9, add nothing.
        default:
            break;
    }
}

// One entry of a map list; a list that already holds fifteen entries (the
// most its nibble count can say) is left as it is.
void AddListEntry(ImportState& s, const Tokens& t) {
    const char* valueText = t.Get(3);
    // The number counts only behind a '#': "#12" gives 12, a bare "12" gives 0, and that 0 is
    // still appended.
    const int value = valueText[0] == '#' ? DecimalValue(valueText + 1) : 0;
    Dungeon* d = s.dungeon;
    DungeonMap& map = d->maps[s.map];
    MapHeader& mh = d->mapHeaders[s.map];
    uint8_t* list;
    uint8_t* countByte;
    bool highNibble = false;
    if (t.Is(2, "CREATURE")) {
        list = map.creatureTypes;
        // Byte 12 holds two counts, creatures in the high nibble and door ornaments in the low
        // one, so an update must mask in the other half.
        countByte = &mh.bytes[12];
        highNibble = true;
    } else if (t.Is(2, "WALL_DECORATION")) {
        list = map.wallOrnaments;
        countByte = &mh.bytes[10];
    } else if (t.Is(2, "FLOOR_DECORATION")) {
        list = map.floorOrnaments;
        countByte = &mh.bytes[11];
    } else if (t.Is(2, "DOOR_ORNATE")) {
        list = map.doorOrnaments;
        countByte = &mh.bytes[12];
    } else {
        return;
    }
    const int count = highNibble ? (*countByte >> 4) : (*countByte & 0x0F);
    if (count >= kMapListMax) return;
    list[count] = static_cast<uint8_t>(value & 0xFF);
    const int next = count + 1;
    // With byte 12 at 0x32, a creature entry makes it 0x42 and a door entry 0x33.
    if (highNibble)
        *countByte = static_cast<uint8_t>((*countByte & 0x0F) | (next << 4));
    else
        *countByte = static_cast<uint8_t>((*countByte & 0xF0) | next);
}

void ApplyLine(ImportState& s, const Tokens& t) {
    if (t.count == 0 || t.Is(0, "REM")) return;
    if (t.Is(0, "SET")) {
        if (t.Is(1, "STARTING_POINT")) SetStartingPoint(s, t);
    } else if (t.Is(0, "CHANGE")) {
        if (t.Is(1, "MAP")) ChangeMap(s, t);
    } else if (t.Is(0, "TILE")) {
        SetTile(s, t);
    } else if (t.Is(0, "ITEM")) {
        AddItem(s, t);
    } else if (t.Is(0, "LIST")) {
        if (t.Is(1, "ADD")) AddListEntry(s, t);
    }
}

}  // namespace

void SetScriptImportMapHook(ScriptImportMapHook hook) { g_mapHook.store(hook); }

bool ImportDungeonScript(ZFile* stream) {
    if (!ZIsValidPointer(stream)) return true;
    Dungeon* dungeon = CurrentDungeon();
    // A new dungeon is handed over through SetCurrentDungeon and is not deleted here.
    if (!ZIsValidPointer(dungeon)) {
        dungeon = new DM1Dungeon();
        SetCurrentDungeon(dungeon);
    }
    ImportState state;
    state.dungeon = dungeon;
    char line[kLineBuffer];
    // Reused for every line; Split resets only the count, and the bounds checks in Tokens hide
    // text left from longer lines.
    Tokens tokens;
    while (stream->ReadLine(line, kLineBuffer)) {
        Split(line, tokens);
        ApplyLine(state, tokens);
    }
    return true;
}
