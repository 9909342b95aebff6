// DM1Dungeon text outputs: the header dump and the dungeon script export,
// with the dungeon script's word tables.
#include "dungeon/dm1_dungeon_dump.h"

#include <cstring>

#include "core/zfile.h"
#include "core/zmem.h"
#include "dungeon/dm1_dungeon.h"

namespace {

// Turns a loaded dungeon into text, either a report of its header fields or a script of
// statements. The script export goes through the maps, then the tiles of each map, and hands the
// thing chain of an occupied tile to WalkChain with ExportThing as the callback. ExportThing
// writes the thing's ITEM line and passes on to WriteThingFields for its fields. The two word
// tables are indexed by type number, and the lookup functions search the same tables in the other
// direction, so the order of the words is part of the script format.
const char* const kSquareWords[8] = {"WALL", "FLOOR", "PIT", "STAIRS", "DOOR", "TELEPORTER", "TRICKWALL", "EXTERN"};

// The null entries hold places 11 to 13 open so that MISSILE stays at 14 and CLOUD at 15. Code
// that uses an entry has to allow for null.
const char* const kCategoryWords[16] = {
    "DOOR",   "TELEPORTER", "TEXT", "ACTUATOR", "CREATURE", "WEAPON", "CLOTHING", "POTION",
    "SCROLL", "CHEST",      "MISC", nullptr,    nullptr,    nullptr,  "MISSILE",  "CLOUD",
};

// The word at offset of a thing's record; 0 for bytes the record does not
// have (a short record or a database without records).
unsigned RecordWord(Dungeon* d, ThingId id, int offset) {
    const int category = ThingCategory(id);
    const uint8_t* r = d->GetRecord(category, ThingIndex(id));
    // Both bytes of the word must lie inside the record: with 4-byte records, offset 2 is read,
    // while offset 4 would need 6 bytes and gives 0.
    if (!r || offset + 2 > d->databases[category].recordSize) return 0;
    return ReadLE16(r + offset);
}

// Takes count bits starting at bit first, counted from the lowest. The count must stay below 32,
// since a shift by the full width of unsigned is undefined.
unsigned Bits(unsigned word, int first, int count) { return (word >> first) & ((1u << count) - 1u); }

// Carries what ExportThing needs through WalkChain's untyped pointer. The coordinates are those of
// the tile whose chain is being walked, as ExportThing takes the position from here and not from
// the record.
struct ExportContext {
    Dungeon* dungeon;
    ZFile* out;
    int x;
    int y;
};

void WriteThingFields(Dungeon* d, ZFile* out, ThingId id) {
    switch (ThingCategory(id)) {
        case 0:
            ZFilePrintf(out, "SET TYPE %d ORNATE %d VERTICAL %d BUTTON %d DESTROYABLE %d BASHABLE %d\n", 0, 0, 0, 0, 0,
                        0);
            break;
        case 1:
            ZFilePrintf(out, "SET TARGET_X %d TARGET_Y %d TARGET_F %d ROTATION %d ABSOLUTE %d SCOPE %d SOUND %d\n", 0,
                        0, 0, 0, 0, 0, 0);
            break;
        case 2:
            ZFilePrintf(out, "SET OFFSET %d ACTIVE %d\n", 0, 0);
            break;
        case 3: {
            const unsigned w2 = RecordWord(d, id, 2);
            const unsigned w4 = RecordWord(d, id, 4);
            const unsigned w6 = RecordWord(d, id, 6);
            // The word at offset 2 holds two fields: type in the low 7 bits, value in the 9 above.
            // For example, 0x0203 gives type 3 and value 4.
            ZFilePrintf(out, "SET TYPE %d VALUE %d\n", int(Bits(w2, 0, 7)), int(Bits(w2, 7, 9)));
            // The fields are printed in script order, not bit order: graphics comes first but sits
            // in the top 4 bits. Bits 0 and 1 of this word are not printed.
            ZFilePrintf(out, "SET GRAPHICS %d ONCE %d EFFECT %d SOUND %d DELAY %d OFF %d\n", int(Bits(w4, 12, 4)),
                        int(Bits(w4, 2, 1)), int(Bits(w4, 3, 3)), int(Bits(w4, 6, 1)), int(Bits(w4, 7, 4)),
                        int(Bits(w4, 11, 1)));
            // For example, 0x1950 prints X 5, Y 3 and F 1: bits 6 to 10 hold 5, bits 11 to 15 hold
            // 3, and bits 4 and 5 hold 1. Bits 0 to 3 are not printed.
            ZFilePrintf(out, "SET TARGET_X %d TARGET_Y %d TARGET_F %d\n", int(Bits(w6, 6, 5)), int(Bits(w6, 11, 5)),
                        int(Bits(w6, 4, 2)));
            break;
        }
        case 4:
            ZFilePrintf(out, "SET TYPE %d NUMBER %d HEALTH %d %d %d %d POSITION %d\n", 0, 0, 0, 0, 0, 0, 0);
            break;
        case 5:
            ZFilePrintf(out, "SET TYPE %d KEEP %d CURSED %d BROKEN %d POISONED %d CHARGES %d\n", 0, 0, 0, 0, 0, 0);
            break;
        case 6:
            ZFilePrintf(out, "SET TYPE %d KEEP %d CURSED %d BROKEN %d\n", 0, 0, 0, 0);
            break;
        case 7:
            ZFilePrintf(out, "SET TEXT %d KEEP %d\n", 0, 0);
            break;
        case 8:
            ZFilePrintf(out, "SET TYPE %d POWER %d\n", 0, 0);
            break;
        case 9:
            ZFilePrintf(out, "SET HOLD %d\n", 0);
            break;
        case 10:
            ZFilePrintf(out, "SET TYPE %d KEEP %d CAPACITY %d\n", 0, 0, 0);
            break;
        case 14:
        case 15:
            ZFilePrintf(out, "SET SPELL %s POWER %s\n", "unknown", "0");
            break;
        // Categories 11 to 13 end up here, so such a thing gets an ITEM line with no SET line
        // after it.
        default:
            break;
    }
}

// Callback for WalkChain; ctx must point to an ExportContext, because the cast cannot check it.
bool ExportThing(ThingId id, void* ctx) {
    ExportContext* c = static_cast<ExportContext*>(ctx);
    const char* word = kCategoryWords[ThingCategory(id)];
    // The substitute text is needed for categories 11 to 13, because passing null for %s is
    // undefined in printf-style formatting.
    ZFilePrintf(c->out, "ITEM %s # %d P %d X %d Y %d\n", word ? word : "(null)", int(ThingIndex(id)), ThingPosition(id),
                c->x, c->y);
    WriteThingFields(c->dungeon, c->out, id);
    return true;
}

}  // namespace

const char* DungeonScript_SquareWord(int squareType) {
    if (squareType < 0 || squareType > 7) return nullptr;
    return kSquareWords[squareType];
}

const char* DungeonScript_CategoryWord(int category) {
    if (category < 0 || category > 15) return nullptr;
    return kCategoryWords[category];
}

// Inverse of DungeonScript_SquareWord. The match is exact and case-sensitive, so "wall" gives -1
// while "WALL" gives 0.
int DungeonScript_FindSquareWord(const char* word) {
    if (!word) return -1;
    for (int i = 0; i < 8; ++i)
        if (std::strcmp(word, kSquareWords[i]) == 0) return i;
    return -1;
}

int DungeonScript_FindCategoryWord(const char* word) {
    if (!word) return -1;
    // The null test must come before strcmp, which may not be given null. It also means that 11,
    // 12 and 13 are never returned.
    for (int i = 0; i < 16; ++i)
        if (kCategoryWords[i] && std::strcmp(word, kCategoryWords[i]) == 0) return i;
    return -1;
}

bool WriteScriptDefinitions(ZFile* stream) {
    if (!stream) return false;
    ZFilePrintf(stream, "DEFINE WEAPON #01 EYE_OF_TIME\n");
    ZFilePrintf(stream, "DEFINE CREATURE #01 MUMMY\n");
    ZFilePrintf(stream, "DEFINE CREATURE #06 SCREAMER\n");
    return true;
}

// A null stream counts as success here, unlike in WriteScriptDefinitions, which returns false for
// it.
bool DM1Dungeon::Dump(ZFile* out) {
    if (!out) return true;
    const DungeonHeader& h = header;
    ZFilePrintf(out, "GLOBAL HEADER\n");
    // The value is passed twice because each line shows it in decimal and then in hex; most lines
    // below follow this pattern.
    ZFilePrintf(out, "Random Seed         = %05d (%04x)\n", h.randomSeed, h.randomSeed);
    ZFilePrintf(out, "Size Map Data       = %05d (%04x)\n", h.mapDataSize, h.mapDataSize);
    ZFilePrintf(out, "Number of Maps      = %02d (%02x)\n", h.mapCount, h.mapCount);
    ZFilePrintf(out, "Filler              = %02d (%02x)\n", h.filler, h.filler);
    ZFilePrintf(out, "Size Text Data      = %05d (%04x)\n", h.textDataSize, h.textDataSize);
    ZFilePrintf(out, "Starting Position   : MAP = %03d  X = %02d  Y = %02d  F = %01d\n", h.StartMap(), h.StartX(),
                h.StartY(), h.StartFacing());
    ZFilePrintf(out, "Size Ground Objects = %05d (%04x)\n", h.objectListSize, h.objectListSize);
    // These are the counts stored in the header; the databases themselves are not consulted.
    for (int c = 0; c < kThingCategories; ++c)
        ZFilePrintf(out, "DB Cat %02d = %05d (%04x)\n", c, h.thingCounts[c], h.thingCounts[c]);
    ZFilePrintf(out, "\n");
    for (int m = 0; m < h.mapCount; ++m) {
        const MapHeader& mh = mapHeaders[m];
        const unsigned size = mh.SizeWord();
        // The dimensions are shown as the raw 5-bit fields of the size word, whereas the script
        // export loops over Width() and Height(). A size word of 0x5140 gives 5 here and 10 for
        // the Y field.
        const int xField = int((size >> 6) & 0x1F);
        const int yField = int((size >> 11) & 0x1F);
        ZFilePrintf(out, "INFORMATION FOR MAP %03d\n", m);
        ZFilePrintf(out, "Data Map Offset = %05d (%04x)\n", mh.DataOffset(), mh.DataOffset());
        ZFilePrintf(out, "Pos X Offset = %03d (%02x)\n", mh.XOffset(), mh.XOffset());
        ZFilePrintf(out, "Pos Y Offset = %03d (%02x)\n", mh.YOffset(), mh.YOffset());
        ZFilePrintf(out, "Pos Z Offset = %03d (%02x)\n", mh.Level(), mh.Level());
        ZFilePrintf(out, "X Dimension = %03d (%02x)\n", xField, xField);
        ZFilePrintf(out, "Y Dimension = %03d (%02x)\n", yField, yField);
        ZFilePrintf(out, "XP Level    = %02d (%02x)\n", mh.ExperienceLevel(), mh.ExperienceLevel());
        ZFilePrintf(out, "Door Type 1 = %02d (%02x)\n", mh.DoorType1(), mh.DoorType1());
        ZFilePrintf(out, "Door Type 2 = %02d (%02x)\n", mh.DoorType2(), mh.DoorType2());
        ZFilePrintf(out, "# Walls     = %02d [R=%02x]\n", mh.WallOrnamentCount(), mh.RandomWallOrnamentCount());
        ZFilePrintf(out, "# Floors    = %02d [R=%02x]\n", mh.FloorOrnamentCount(), mh.RandomFloorOrnamentCount());
        ZFilePrintf(out, "# Doors     = %02d [R=%02x]\n", mh.DoorOrnamentCount(), mh.DoorOrnamentCount());
        ZFilePrintf(out, "# Creatures = %02d [R=%02x]\n", mh.CreatureTypeCount(), mh.CreatureTypeCount());
        ZFilePrintf(out, "\n");
    }
    ZFilePrintf(out, "\n");
    out->Finish();
    return true;
}

bool DM1Dungeon::ExportScript(ZFile* stream) { return ExportDungeonScript(stream); }

bool DM1Dungeon::ExportDungeonScript(ZFile* stream) {
    // 1. Without a stream the text goes into one that is dropped.
    ZFile* scratch = nullptr;
    // From here on stream is non-null, so the rest needs no further checks; scratch stays null
    // when the caller supplied the stream.
    if (!stream) {
        scratch = new ZFile();
        stream = scratch;
    }
    ZFile* out = stream;

    // 2.
    ZFilePrintf(out, "SET MODE DUNGEON_MASTER RESTRICTED SYSTEM PC\n");
    WriteScriptDefinitions(out);
    ZFilePrintf(out, "SET STARTING_POINT X %d Y %d F %d M %d\n", header.StartX(), header.StartY(), header.StartFacing(),
                header.StartMap());

    // 3.
    for (int j = 0; j < header.mapCount; ++j) {
        const MapHeader& mh = mapHeaders[j];
        DungeonMap& map = maps[j];
        ZFilePrintf(out, "REM\nREM\nREM\n");
        ZFilePrintf(out, "CHANGE MAP %d\n", j);
        ZFilePrintf(out, "REM CREATURE LIST\n");
        // The header's count, not the list itself, says how many entries are in use; the three
        // lists below work the same way.
        for (int i = 0; i < mh.CreatureTypeCount(); ++i)
            ZFilePrintf(out, "LIST ADD CREATURE #%d\n", map.creatureTypes[i]);
        ZFilePrintf(out, "REM WALL DECORATIONS LIST\n");
        for (int i = 0; i < mh.WallOrnamentCount(); ++i)
            ZFilePrintf(out, "LIST ADD WALL_DECORATION #%d\n", map.wallOrnaments[i]);
        ZFilePrintf(out, "REM CREATURE LIST\n");
        for (int i = 0; i < mh.FloorOrnamentCount(); ++i)
            ZFilePrintf(out, "LIST ADD FLOOR_DECORATION #%d\n", map.floorOrnaments[i]);
        ZFilePrintf(out, "REM CREATURE LIST\n");
        for (int i = 0; i < mh.DoorOrnamentCount(); ++i)
            ZFilePrintf(out, "LIST ADD DOOR_ORNATE #%d\n", map.doorOrnaments[i]);

        const int width = mh.Width();
        const int height = mh.Height();
        // Tiles go column by column, y running fastest: a map 2 wide and 3 high starts 0,0, 0,1,
        // 0,2, 1,0. The arrays are indexed [x][y] in the same order.
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y) {
                const Tile tile = map.tiles[x][y];
                ZFilePrintf(out, "TILE %s X %d Y %d\n", kSquareWords[TileSquareType(tile)], x, y);
                // The first thing is looked up only for tiles flagged as having things; the others
                // end with their TILE line.
                if (!TileHasThings(tile)) continue;
                // The context lives on the stack for this one tile, so the callback must not keep
                // the pointer after the walk.
                ExportContext ctx{this, out, x, y};
                WalkChain(map.firstThings[x][y], ExportThing, &ctx);
            }
    }

    // 4.
    out->Finish();
    // Frees only the stream made above; for a caller's stream, scratch is null and delete does
    // nothing, so the caller keeps ownership. This must follow Finish, as out may point to the
    // same object.
    delete scratch;
    return true;
}
