// BloodwychDungeon: the level file, the cell-word to tile rule, the global
// cell index, and the creature and item files.
#include "formats/bloodwych_dungeon.h"

#include <algorithm>
#include <cstring>

#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "formats/eob_dungeon.h"

namespace {

// The map header keeps width - 1 and height - 1 in five bits each; the
// level bytes go in as they are, so the largest that fits is 31.
constexpr int kMaxSizeField = 31;

// Bytes of the stream from its position on, with their count.
struct Span {
    // Borrowed from the stream's own buffer: the span owns nothing and must not outlive it.
    const uint8_t* data;
    uint32_t size;
};

Span RestOf(ZFile* file) {
    // An empty span has a null pointer, so users compare the size before they touch the data.
    if (file->Data() == nullptr || file->AtEnd()) return {nullptr, 0};
    return {file->Data() + file->Tell(), file->Remaining()};
}

// The type goes into the top three bits and the attributes into the low four; bit 4 stays clear.
uint8_t TileByte(int type, int attributes) { return static_cast<uint8_t>(((type & 0x07) << 5) | (attributes & 0x0F)); }

}  // namespace

// The first matching rule wins, so the order matters. The word b = 0, c = 3 is floor only because
// its test comes before the one that makes every other low nibble of 3 a wall.
uint8_t BloodwychTileOfWord(uint8_t b, uint8_t c) {
    const int d = c & 0x0F;
    if ((b == 0 && c == 0) || (b == 0 && c == 64) || d == 0) return TileByte(kSquareFloor, 0);
    if (d == 1 && b != 0) return TileByte(kSquareWall, 0);
    if (d == 2 || (b == 0 && c == 3)) return TileByte(kSquareFloor, 0);
    if ((b == 1 && c == 3) || d == 3) return TileByte(kSquareWall, 0);
    // This compares all of c, not just its low nibble: c = 0x14 is no stairs and ends as wall at
    // the bottom.
    if (c == 4) {
        int attributes = 0;
        // Bit 0 of b clear sets 0x04, and bit 1 clear sets 0x08, since the two accepted values of
        // b & 6 differ only in bit 2. So b = 2 gives 0x04 and b = 4 gives 0x0C.
        if ((b & 0x01) == 0) attributes |= 0x04;
        if ((b & 0x06) == 0 || (b & 0x06) == 4) attributes |= 0x08;
        return TileByte(kSquareStairs, attributes);
    }
    if (d == 5) {
        // Only the low three bits count: b = 9 gives 1 and sets 0x08, b = 5 sets nothing.
        const int low = b & 0x07;
        return TileByte(kSquareDoor, (low == 3 || low == 1) ? 0x08 : 0);
    }
    if (d == 6) return TileByte(b == 1 ? kSquarePit : kSquareFloor, 0);
    // Reached by low nibbles from 7 up, by a nibble of 4 with upper bits set in c, and by a nibble
    // of 1 with b = 0.
    return TileByte(kSquareWall, 0);
}

BloodwychDungeon::BloodwychDungeon() {
    std::memset(&header, 0, sizeof header);
    std::memset(mapHeaders, 0, sizeof mapHeaders);
    std::memset(dm2MapHeaders, 0, sizeof dm2MapHeaders);
    for (DungeonMap& m : maps) {
        // These zeroed tiles are what a truncated level file leaves in place for its missing
        // cells. The end marker below gives every square an empty thing list.
        std::memset(m.tiles, 0, sizeof m.tiles);
        for (auto& column : m.firstThings)
            for (ThingId& id : column) id = ThingEnd();
    }
    AllocImportedPlanes(this, kExtendedMaps);
    std::memset(levelWidth, 0, sizeof levelWidth);
    std::memset(levelHeight, 0, sizeof levelHeight);
    std::memset(levelCellCount, 0, sizeof levelCellCount);
    std::memset(levelFirstCell, 0, sizeof levelFirstCell);
    std::memset(creatures, 0, sizeof creatures);
    creatureCount = 0;
    std::memset(items, 0, sizeof items);
    itemCount = 0;
}

BloodwychDungeon::~BloodwychDungeon() = default;

bool BloodwychDungeon::SaveFile(const char*, bool) { return false; }

bool BloodwychDungeon::Read(ZFile* file, bool embedded) {
    if (!ZIsValidPointer(file)) return false;
    LogPrint("Start loading BW dungeon...\n");
    kind = 5;
    header.mapCount = kLevels;
    // An embedded dungeon starts at the stream's current position, a file of its own at the
    // beginning.
    if (!embedded) file->Rewind();
    const Span in = RestOf(file);
    if (in.size < kLevelHeaderBytes) {
        LogError("Bloodwych level file too short: %u bytes, its level header needs %u.", unsigned(in.size),
                 unsigned(kLevelHeaderBytes));
        return false;
    }

    // Global cell indices run on from level to level: sizes of 10 x 10 and 5 x 4 give first cells
    // 0, 100 and 120. CellToMapPos relies on these tables.
    int first = 0;
    uint32_t needed = kLevelHeaderBytes;
    for (int i = 0; i < kLevels; ++i) {
        const int w = in.data[i];
        const int h = in.data[8 + i];
        levelWidth[i] = w;
        levelHeight[i] = h;
        levelCellCount[i] = w * h;
        levelFirstCell[i] = first;
        first += w * h;
        needed += 2u * uint32_t(w * h);
        MapHeader& mh = mapHeaders[i];
        // Keeps the low six bits and replaces the two size fields, width from bit 6 and height
        // from bit 11. Width 20 and height 10 give 0x5500 on top of the kept bits.
        uint16_t word = mh.SizeWord() & 0x003Fu;
        word |= static_cast<uint16_t>(std::min(w, kMaxSizeField) << 6);
        word |= static_cast<uint16_t>(std::min(h, kMaxSizeField) << 11);
        mh.SetSizeWord(word);
        mh.bytes[6] = in.data[32 + i];
        mh.bytes[7] = in.data[40 + i];
    }

    uint32_t at = kLevelHeaderBytes;
    for (int i = 0; i < kLevels; ++i) {
        for (int y = 0; y < levelHeight[i]; ++y) {
            for (int x = 0; x < levelWidth[i]; ++x) {
                // The break leaves only the row, but the offset no longer moves, so the remaining
                // rows stop at once too.
                if (at + 2 > in.size) break;
                const uint8_t b = in.data[at];
                const uint8_t c = in.data[at + 1];
                at += 2;
                // The tile keeps only part of the cell's meaning, so the full word is stored
                // beside it for CellWord.
                SetHexDat(i, x, y, uint32_t(b) * 256u + c);
                maps[i].tiles[x][y] = BloodwychTileOfWord(b, c);
            }
        }
    }
    // The bytes were read through the span, so Tell() is still where it began and the offset can
    // be added to it. This happens before the truncation test, so the stream moves past the cells
    // read in either case.
    file->Seek(file->Tell() + at);
    if (needed > in.size) {
        LogError(
            "Bloodwych level file truncated: its levels need %u bytes, the file has %u; the missing cells stay wall.",
            unsigned(needed), unsigned(in.size));
        return false;
    }
    return true;
}

BloodwychCellPos BloodwychDungeon::CellToMapPos(int index) const {
    for (int i = 0; i < kLevels; ++i) {
        // An empty level has a cell count of 0 and fails this test, so its width of 0 is never
        // divided by. With first cells 0 and 100 and a second level 5 wide, index 107 gives level
        // 1, x = 2, y = 1.
        const int offset = index - levelFirstCell[i];
        if (offset >= 0 && offset < levelCellCount[i]) return {i, offset % levelWidth[i], offset / levelWidth[i]};
    }
    // An index past the last level falls back to level 0 with rows of 255, so x and y may lie
    // outside that level.
    return {0, index % 255, index / 255};
}

// Needs the level tables that Read fills, because each item's cell is turned into a place at once.
// A group is a big-endian word, a byte with the number of pairs less one, and pairs of type and
// value.
bool BloodwychDungeon::LoadItems(ZFile* file) {
    itemCount = 0;
    if (!ZIsValidPointer(file)) return false;
    const Span in = RestOf(file);
    // Groups follow two leading bytes until 1023 bytes have been consumed.
    constexpr uint32_t kGroupArea = 1023;
    uint32_t at = 2;
    bool whole = in.size >= at;
    int dropped = 0;
    // The limit is tested only between groups, so one that starts before it is read to its end.
    while (whole && at < kGroupArea) {
        if (at == in.size) break;  // the groups end with the file
        if (at + 3 > in.size) {
            whole = false;
            break;
        }
        const unsigned w = (unsigned(in.data[at]) << 8) | in.data[at + 1];
        const int pairs = in.data[at + 2] + 1;
        at += 3;
        for (int p = 0; p < pairs; ++p) {
            if (at + 2 > in.size) {
                whole = false;
                break;
            }
            const int type = in.data[at];
            const int value = in.data[at + 1];
            at += 2;
            if (type == 0) continue;
            if (itemCount >= kMaxItems) {
                // Parsing goes on when the table is full, so the dropped count and the final
                // stream position cover all groups.
                ++dropped;
                continue;
            }
            // Bits 1 to 11 hold the cell and the top two the position: the word 0x8064 is cell 50,
            // position 2.
            const int cell = int((w & 0xFFEu) / 2u);
            const BloodwychCellPos pos = CellToMapPos(cell);
            items[itemCount++] = {cell, pos.map, pos.x, pos.y, int(w >> 14), type, value};
        }
    }
    // The offset starts at 2 and could exceed a shorter file, hence the minimum.
    file->Seek(file->Tell() + std::min(at, in.size));
    LogPrint("Number of items = %d\n", itemCount);
    if (dropped > 0) LogWarning("Bloodwych items file: %d items beyond the first %d were dropped.", dropped, kMaxItems);
    if (!whole)
        LogError("Bloodwych items file truncated after %u bytes; the items read so far are kept.", unsigned(in.size));
    return whole;
}

bool BloodwychDungeon::LoadCreatures(ZFile* file) {
    creatureCount = 0;
    if (!ZIsValidPointer(file)) return false;
    const Span in = RestOf(file);
    if (in.size < 2) {
        LogError("Bloodwych creatures file too short: %u bytes, its count needs 2.", unsigned(in.size));
        return false;
    }
    // The count is little-endian, unlike the words of the items file.
    const int count = in.data[0] | (in.data[1] << 8);
    LogPrint("Number of creatures = %d\n", count);
    const int wanted = std::min(count, int(kMaxCreatures));
    // The division rounds down, so a record cut off at the end is not counted: 50 bytes hold 3
    // records.
    const int present = int((in.size - 2) / sizeof(BloodwychCreature::bytes));
    creatureCount = std::min(wanted, present);
    for (int i = 0; i < creatureCount; ++i)
        std::memcpy(creatures[i].bytes, in.data + 2 + 16 * i, sizeof creatures[i].bytes);
    file->Seek(file->Tell() + 2 + 16u * uint32_t(creatureCount));
    if (count > kMaxCreatures)
        LogWarning("Bloodwych creatures file: %d creatures beyond the first %d were dropped.", count - kMaxCreatures,
                   kMaxCreatures);
    // Measured against the capped number: a count of 100 with 90 records present fills the table
    // with 80, warns about 20 and still succeeds.
    if (present < wanted) {
        LogError("Bloodwych creatures file truncated: %d of its %d creatures are complete.", present, wanted);
        return false;
    }
    return true;
}

uint32_t BloodwychDungeon::CellWord(int map, int x, int y) { return GetHexDatWord(map, x, y); }

// The count is a public field, so it is clamped here to the table's bounds, and Creature() tests
// its index against the clamped number.
int BloodwychDungeon::CreatureCount() const { return creatureCount < 0 ? 0 : std::min(creatureCount, kMaxCreatures); }

DungeonPlacedCreature BloodwychDungeon::Creature(int index) const {
    if (index < 0 || index >= CreatureCount()) return {};
    const BloodwychCreature& r = creatures[index];
    return {r.Map(), r.X(), r.Y(), r.Type(), r.HitPoints()};
}

int BloodwychDungeon::ItemCount() const { return itemCount < 0 ? 0 : std::min(itemCount, kMaxItems); }

DungeonPlacedItem BloodwychDungeon::Item(int index) const {
    // A bad index yields a value-initialised record rather than an error. For a good one the
    // item's value is not passed on; it can be read only from the table.
    if (index < 0 || index >= ItemCount()) return {};
    const BloodwychItem& r = items[index];
    return {r.map, r.x, r.y, r.position, r.type};
}
