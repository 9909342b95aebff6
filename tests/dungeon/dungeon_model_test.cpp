// The dungeon model: construction, ThingId rules, record lookup and
// allocation, tile reads and the bounds every accessor keeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "dungeon/dungeon.h"
#include "support/test_support.h"

namespace {

// Exercises the in-memory dungeon model directly, mostly with tables of arguments that sit on and
// just past a limit. The tests build their own heap-allocated model, so nothing carries over from
// one to the next. A fresh model has no record blocks: a test that needs records calls GiveRecords
// or AllocDatabase before AllocRecord and GetRecord have anything to hand out. Where a limit would
// take many calls to reach, a test writes a public field such as used itself and then checks how
// the accessors answer.
std::unique_ptr<Dungeon> NewDungeon() { return std::make_unique<Dungeon>(); }

// Gives every database the standard record size and a full block.
void GiveRecords(Dungeon& d) {
    const int* sizes = Dungeon_GetRecordSizeTable();
    // ASSERT_TRUE returns from this helper alone, so after a failed allocation the calling test
    // goes on and meets the null records itself.
    for (int c = 0; c < kThingCategories; ++c) ASSERT_TRUE(d.AllocDatabase(c, sizes[c]));
}

}  // namespace

TEST(DungeonModel, FreshDungeonHasOneFiveByFiveMapAndNoThings) {
    auto d = NewDungeon();
    EXPECT_EQ(d->kind, 0);
    EXPECT_EQ(d->littleEndian, 1);
    EXPECT_EQ(d->header.mapCount, 1);
    EXPECT_EQ(d->header.startPosition, 0);
    for (int m : {0, 1, 128, 255}) {
        EXPECT_EQ(d->mapHeaders[m].Width(), 5) << m;
        EXPECT_EQ(d->mapHeaders[m].Height(), 5) << m;
        EXPECT_EQ(d->maps[m].tiles[3][4], 0) << m;
        EXPECT_EQ(d->maps[m].firstThings[31][31], kThingEnd) << m;
        EXPECT_EQ(d->maps[m].creatureTypes[0], 0) << m;
    }
    EXPECT_EQ(d->extendedMaps, nullptr);
    EXPECT_EQ(d->markers, nullptr);
    for (int c = 0; c < kThingCategories; ++c) {
        EXPECT_EQ(d->databases[c].records, nullptr);
        EXPECT_EQ(d->databases[c].used, 0u);
    }
    // A 256 x 256 x 4 plane of bytes and a 256 x 256 plane of 32-bit words take 0x40000 bytes
    // each, and 8 bytes remain.
    EXPECT_EQ(sizeof(ExtendedMap), 0x80008u);
    // The virtual operations of the base do nothing.
    EXPECT_FALSE(d->Read(nullptr, false));
    EXPECT_FALSE(d->SaveFile("x.dat", false));
    EXPECT_FALSE(d->Dump(nullptr));
    EXPECT_FALSE(d->ExportScript(nullptr));
    EXPECT_FALSE(d->DumpToFile("x.txt"));
}

TEST(DungeonModel, BaseLoadFileReportsAMissingFileAndFails) {
    qdltest::TempDir dir;
    auto d = NewDungeon();
    bool ok = true;
    auto out = qdltest::Capture([&] { ok = d->LoadFile("no_such_dungeon.dat", false); });
    EXPECT_FALSE(ok);
    EXPECT_FALSE((out.out + out.err).empty());
    dir.Write("present.dat", std::string("abcd"));
    EXPECT_FALSE(d->LoadFile("present.dat", false));
}

TEST(DungeonModel, RecordSizeTable) {
    // The first two bytes of a record are its next link, so the 2-byte records of categories 11 to
    // 13 carry no other data.
    const int expected[16] = {4, 6, 4, 8, 16, 4, 4, 4, 4, 8, 4, 2, 2, 2, 8, 4};
    const int* sizes = Dungeon_GetRecordSizeTable();
    for (int c = 0; c < 16; ++c) EXPECT_EQ(sizes[c], expected[c]) << c;
}

TEST(DungeonModel, NullThingRules) {
    // An id is null here for either of two reasons: its index is 1022 or 1023, or it has category
    // 15 in position 3. 0xFFFE splits into position 3, category 15 and index 1022, so it meets
    // both. MakeThingId(15, 5, 3) is null though index 5 is in range, while category 14 in
    // position 3 is a real id, and so is index 1021.
    struct Case {
        ThingId id;
        bool null;
    } cases[] = {
        {0xFFFE, true},
        {0xFFFF, true},
        {MakeThingId(15, 0, 3), true},
        {MakeThingId(15, 5, 3), true},
        {MakeThingId(0, 1022, 0), true},
        {MakeThingId(4, 1023, 2), true},
        {MakeThingId(15, 1021, 0), false},
        {MakeThingId(15, 1021, 1), false},
        {MakeThingId(15, 1021, 2), false},
        {MakeThingId(0, 0, 0), false},
        {MakeThingId(14, 0, 3), false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsNullThing(c.id), c.null) << std::hex << c.id;
    EXPECT_EQ(ThingEnd(), 0xFFFE);
    EXPECT_EQ(ThingNone(), 0xFFFF);
}

TEST(DungeonModel, ThingIdFields) {
    ThingId id = MakeThingId(9, 0x2AB, 2);
    // Position 2 fills bits 14 and 15 as 0x8000, category 9 fills bits 10 to 13 as 0x2400 and the
    // index takes the low ten bits, which makes 0xA6AB.
    EXPECT_EQ(id, 0x8000 | (9 << 10) | 0x2AB);
    EXPECT_EQ(ThingIndex(id), 0x2ABu);
    EXPECT_EQ(ThingCategory(id), 9);
    EXPECT_EQ(ThingPosition(id), 2);
    EXPECT_EQ(ThingWithPosition(id, 1), MakeThingId(9, 0x2AB, 1));
    EXPECT_EQ(ThingWithCategory(id, 12), MakeThingId(12, 0x2AB, 2));
}

TEST(DungeonModel, RecordLookupStaysInsideTheDatabases) {
    auto d = NewDungeon();
    // No record blocks yet: nothing to point at.
    EXPECT_EQ(d->GetRecord(4, 0), nullptr);
    EXPECT_EQ(d->GetThingRecord(MakeThingId(4, 0, 0)), nullptr);
    EXPECT_EQ(d->GetNextThing(MakeThingId(4, 0, 0)), 0xFFFF);
    EXPECT_EQ(d->GetRecordUnchecked(4, 0), nullptr);

    GiveRecords(*d);
    uint8_t* r0 = d->GetRecord(4, 0);
    ASSERT_NE(r0, nullptr);
    EXPECT_EQ(d->GetRecord(4, 1), r0 + 16);
    EXPECT_EQ(d->GetRecord(4, 1021), r0 + 1021 * 16);
    EXPECT_EQ(d->GetRecord(4, 1022), nullptr);
    EXPECT_EQ(d->GetRecord(-1, 0), nullptr);
    EXPECT_EQ(d->GetRecord(16, 0), nullptr);
    // Fresh records are not in use: next link 0xFFFF.
    EXPECT_EQ(d->GetNextThing(MakeThingId(4, 0, 0)), 0xFFFF);
    // A null id reads a word of 0xFFFF, even after a caller wrote into it.
    uint8_t* nullRecord = d->GetThingRecord(kThingEnd);
    ASSERT_NE(nullRecord, nullptr);
    nullRecord[0] = 0;
    // The write above cleared the low byte, so a null record that kept it would read 0xFF00 here.
    EXPECT_EQ(ReadLE16(d->GetThingRecord(kThingNone)), 0xFFFF);
    EXPECT_EQ(d->GetNextThing(kThingEnd), 0xFFFF);
}

TEST(DungeonModel, AllocRecordFillsUpToIndex1021) {
    auto d = NewDungeon();
    EXPECT_EQ(d->AllocRecord(5), kThingEnd) << "a database without records allocates nothing";
    GiveRecords(*d);
    EXPECT_EQ(d->AllocRecord(5), MakeThingId(5, 0, 0)) << "record 0 is a real record";
    // Raising used stands in for a thousand allocations. Records 1 to 1020 are still fresh, so
    // getting 1021 next shows that AllocRecord goes by used and does not search for a free record.
    d->databases[5].used = 1021;
    EXPECT_EQ(d->AllocRecord(5), MakeThingId(5, 1021, 0));
    EXPECT_EQ(d->databases[5].used, 1022u);
    EXPECT_EQ(d->AllocRecord(5), kThingEnd);
    EXPECT_EQ(d->databases[5].used, 1022u);
    EXPECT_EQ(d->AllocRecord(16), kThingEnd);
    EXPECT_EQ(d->AllocRecord(-1), kThingEnd);
    EXPECT_TRUE(d->UpdateHeaderCounts());
    EXPECT_EQ(d->header.thingCounts[5], 1022);
    EXPECT_EQ(d->header.thingCounts[4], 0);
}

TEST(DungeonModel, SubtypeByCategory) {
    auto d = NewDungeon();
    GiveRecords(*d);
    // The subtype sits in a different place by category: the low seven bits of byte 2 for 3, 5, 6
    // and 10 (0x85 gives 5), byte 3 for 8, and byte 4 as a signed number for 4 (0xF0 gives -16).
    // Categories 0 and 9 answer 0 even with bytes 2 and 3 at 0xFF.
    struct Case {
        int category;
        uint8_t bytes[4];  // bytes 2..5 of the record
        int subtype;
    } cases[] = {
        {3, {0xFF, 0x12, 0, 0}, 0x7F},  {5, {0x85, 0x00, 0, 0}, 0x05}, {6, {0x2A, 0xFF, 0, 0}, 0x2A},
        {10, {0x7F, 0x00, 0, 0}, 0x7F}, {4, {0, 0, 0xF0, 0}, -16},     {8, {0x55, 0x1D, 0, 0}, 0x1D},
        {0, {0xFF, 0xFF, 0, 0}, 0},     {9, {0xFF, 0xFF, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        ThingId id = d->AllocRecord(c.category);
        uint8_t* r = d->GetRecord(c.category, ThingIndex(id));
        ASSERT_NE(r, nullptr);
        // A 4-byte record ends after byte 3, so copying four bytes from byte 2 would spill into
        // the next record's link.
        std::memcpy(r + 2, c.bytes, d->databases[c.category].recordSize >= 6 ? 4 : 2);
        EXPECT_EQ(d->GetThingSubtype(id), c.subtype) << c.category;
    }
    EXPECT_EQ(d->GetThingSubtype(kThingEnd), 0);
}

TEST(DungeonModel, GetTileReadsInsideTheMapAndWallBeyond) {
    auto d = NewDungeon();
    // Valid columns are 0 to 9 and rows 0 to 6. The bytes written past them exist in the tile
    // array, so reading 0 there proves that GetTile checks the map's size and not just the array.
    ASSERT_TRUE(d->SetMapSize(0, 10, 7));
    d->maps[0].tiles[9][6] = 0x21;
    d->maps[0].tiles[9][0] = 0x22;
    d->maps[0].tiles[0][6] = 0x23;
    d->maps[0].tiles[10][6] = 0x24;  // beyond the last column
    d->maps[0].tiles[9][7] = 0x25;   // beyond the last row
    struct Case {
        int x, y, map;
        int tile;
    } cases[] = {
        {9, 6, 0, 0x21}, {9, 0, 0, 0x22}, {0, 6, 0, 0x23}, {10, 6, 0, 0}, {9, 7, 0, 0},
        {-1, 0, 0, 0},   {0, -1, 0, 0},   {0, 0, -1, 0},   {0, 0, 2, 0},  {0, 0, 300, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(d->GetTile(c.x, c.y, c.map), c.tile) << c.x << "," << c.y << "," << c.map;
}

TEST(DungeonModel, TileSettersRefuseMapsOutsideTheModel) {
    auto d = NewDungeon();  // map count 1
    // The setters go by the array and not by the 5 x 5 map: 255 is accepted as a coordinate and
    // 256 is refused. For maps, the index may equal the map count, so map 1 passes with a count of
    // 1 and map 2 does not.
    struct Case {
        int map, x, y;
        bool accepted;
    } cases[] = {
        {0, 0, 0, true},   {0, 255, 255, true}, {1, 3, 3, true},   {2, 0, 0, false},
        {-1, 0, 0, false}, {0, 256, 0, false},  {0, 0, -1, false}, {256, 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(d->SetTileByte(c.map, c.x, c.y, 0x20), c.accepted) << c.map << "," << c.x << "," << c.y;
        EXPECT_EQ(d->SetTileType(c.map, c.x, c.y, 2), c.accepted);
        EXPECT_EQ(d->SetTileAttributes(c.map, c.x, c.y, 9), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(d->maps[c.map].tiles[c.x][c.y], 0x49);
            EXPECT_EQ(d->GetTileAttributes(c.map, c.x, c.y), 9);
        } else {
            EXPECT_EQ(d->GetTileAttributes(c.map, c.x, c.y), 0);
        }
    }
    // Type and attribute setters keep the other bits.
    ASSERT_TRUE(d->SetTileByte(0, 1, 1, 0x1F, 0));
    // Type 5 is 0xA0 in the top three bits and the low five stay 0x1F, giving 0xBF; attributes
    // 0x12 then replace those five bits, giving 0xB2.
    ASSERT_TRUE(d->SetTileType(0, 1, 1, 5));
    EXPECT_EQ(d->maps[0].tiles[1][1], 0xBF);
    ASSERT_TRUE(d->SetTileAttributes(0, 1, 1, 0x12));
    EXPECT_EQ(d->maps[0].tiles[1][1], 0xB2);
    // Haze and open add bits 2 and 3 between them, 0xB2 to 0xBE; clearing bit 2 below leaves 0xBA.
    ASSERT_TRUE(d->SetTeleporterHaze(0, 1, 1, true));
    ASSERT_TRUE(d->SetTeleporterOpen(0, 1, 1, true));
    EXPECT_EQ(d->maps[0].tiles[1][1], 0xBE);
    ASSERT_TRUE(d->SetTileBit2(0, 1, 1, false));
    EXPECT_EQ(d->maps[0].tiles[1][1], 0xBA);
    EXPECT_FALSE(d->SetTileBit3(-1, 1, 1, true));
    EXPECT_FALSE(d->SetTileBit3(0, 1, 256, true));
}

TEST(DungeonModel, FirstThingsOnlyInsideTheThingGrid) {
    auto d = NewDungeon();
    struct Case {
        int map, x, y;
        ThingId id;
        bool accepted;
    } cases[] = {
        {0, 31, 31, MakeThingId(1, 3, 0), true},
        {0, 32, 0, MakeThingId(1, 3, 0), false},
        {0, 0, 32, MakeThingId(1, 3, 0), false},
        {256, 0, 0, MakeThingId(1, 3, 0), false},
        {0, 1, 1, kThingEnd, false},
        {0, 1, 1, MakeThingId(2, 1022, 0), false},
    };
    for (const Case& c : cases) EXPECT_EQ(d->SetFirstThing(c.map, c.x, c.y, c.id), c.accepted);
    EXPECT_EQ(d->maps[0].firstThings[31][31], MakeThingId(1, 3, 0));
    // Setting a first thing also sets bit 4 of the tile, which marks it as holding things; the
    // refused null ids leave tile (1, 1) unmarked.
    EXPECT_EQ(d->maps[0].tiles[31][31], 0x10);
    EXPECT_EQ(d->maps[0].tiles[1][1], 0);
    EXPECT_EQ(d->GetFirstThing(0, 31, 31), MakeThingId(1, 3, 0));
    EXPECT_EQ(d->GetFirstThing(0, 32, 0), kThingEnd);
}

TEST(DungeonModel, MarkersSkipWallsAndStayInBounds) {
    auto d = NewDungeon();
    ASSERT_TRUE(d->SetMapSize(0, 8, 8));
    d->SetTileType(0, 1, 1, kSquareFloor);
    d->SetTileType(0, 2, 2, kSquareTrickWall);
    EXPECT_EQ(d->GetMarker(0, 1, 1), 0);
    EXPECT_TRUE(d->SetMarker(0, 1, 1, 7));
    // A fresh model has no marker block; it exists once SetMarker has stored a value, with 1024
    // cells a map indexed as map * 1024 + x * 32 + y.
    ASSERT_NE(d->markers, nullptr);
    EXPECT_EQ(d->markers[0 * 1024 + 1 * 32 + 1], 7);
    EXPECT_TRUE(d->SetMarker(0, 0, 0, 5)) << "a wall keeps no marker but the call succeeds";
    EXPECT_TRUE(d->SetMarker(0, 2, 2, 5));
    EXPECT_EQ(d->GetMarker(0, 0, 0), 0);
    EXPECT_EQ(d->GetMarker(0, 2, 2), 0);
    EXPECT_EQ(d->GetMarker(0, 1, 1), 7);
    EXPECT_FALSE(d->SetTileType(200, 31, 31, kSquareFloor)) << "map 200 is beyond the map count";
    // Markers are not held to the map count as the tile setters are, so the floor tile is written
    // straight into storage: 0x20 is type 1 with no attributes.
    d->maps[200].tiles[31][31] = 0x20;
    EXPECT_TRUE(d->SetMarker(200, 31, 31, 3));
    EXPECT_EQ(d->markers[200 * 1024 + 31 * 32 + 31], 3);
    EXPECT_FALSE(d->SetMarker(0, 32, 0, 1));
    EXPECT_FALSE(d->SetMarker(0, 0, 32, 1));
    EXPECT_FALSE(d->SetMarker(256, 0, 0, 1));
    EXPECT_FALSE(d->SetMarker(-1, 0, 0, 1));
}

TEST(DungeonModel, ExtraPlanesCoverOnlyTheirMaps) {
    auto d = NewDungeon();
    // Without planes: reads 0, writes refused.
    EXPECT_EQ(d->GetSideGfx(0, 1, 1, 0), 0);
    EXPECT_FALSE(d->SetSideGfx(0, 1, 1, 0, 9));
    EXPECT_EQ(d->GetHexDat(0, 1, 1), 0);
    EXPECT_FALSE(d->SetHexDat(0, 1, 1, 9));

    ASSERT_TRUE(d->AllocExtendedMaps(4));
    EXPECT_EQ(d->extendedMapCount, 4);
    EXPECT_TRUE(d->SetSideGfx(3, 255, 255, 3, 0x44));
    EXPECT_EQ(d->GetSideGfx(3, 255, 255, 3), 0x44);
    EXPECT_EQ(d->extendedMaps[3].sides[255][255][3], 0x44);
    EXPECT_TRUE(d->SetHexDat(2, 10, 20, 0x12345678u));
    EXPECT_EQ(d->GetHexDat(2, 10, 20), 0x78);
    EXPECT_EQ(d->GetHexDatWord(2, 10, 20), 0x12345678u);
    EXPECT_EQ(d->extendedMaps[2].words[10][20], 0x12345678u);

    struct Case {
        int map, x, y, side;
    } refused[] = {{4, 0, 0, 0}, {-1, 0, 0, 0}, {0, 256, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 4}, {0, 0, 0, -1}};
    for (const Case& c : refused) {
        EXPECT_FALSE(d->SetSideGfx(c.map, c.x, c.y, c.side, 1));
        EXPECT_EQ(d->GetSideGfx(c.map, c.x, c.y, c.side), 0);
        // Rows with a bad side have a valid map and tile, so SetHexDat, which takes no side, would
        // accept them.
        if (c.side == 0) {
            EXPECT_FALSE(d->SetHexDat(c.map, c.x, c.y, 1));
            EXPECT_EQ(d->GetHexDatWord(c.map, c.x, c.y), 0u);
        }
    }
    EXPECT_FALSE(d->AllocExtendedMaps(0));
    EXPECT_FALSE(d->AllocExtendedMaps(257));
    EXPECT_EQ(d->extendedMapCount, 4) << "a refused allocation keeps the planes";
}

TEST(DungeonModel, WorldSizeFromMapOffsets) {
    auto d = NewDungeon();
    d->header.mapCount = 0;
    EXPECT_EQ(d->GetWorldWidth(), 1);
    EXPECT_EQ(d->GetWorldHeight(), 1);
    ASSERT_TRUE(d->SetMapHeader(0, 10, 4, 0, 0, 0, 0, 0));
    ASSERT_TRUE(d->SetMapHeader(1, 5, 20, 1, 12, 3, 0, 0));
    // The largest offset plus size wins: 17 from map 1 against 10 from map 0.
    EXPECT_EQ(d->GetWorldWidth(), 17);   // 12 + 5
    EXPECT_EQ(d->GetWorldHeight(), 23);  // 3 + 20
}

TEST(DungeonModel, StorageHelpersReplaceAndRelease) {
    auto d = NewDungeon();
    ASSERT_TRUE(d->AllocDatabase(3, 8));
    EXPECT_EQ(d->databases[3].capacity, 1022u);
    EXPECT_EQ(ReadLE16(d->GetRecord(3, 1021)), 0xFFFF);
    EXPECT_EQ(d->GetRecord(3, 1021)[2], 0);
    // The second call replaces the block that category 3 already holds, and this variant sets the
    // data bytes to 0xFF as well as the link.
    ASSERT_TRUE(d->AllocDatabaseFilled(3, 8));
    EXPECT_EQ(d->GetRecord(3, 5)[7], 0xFF);
    EXPECT_FALSE(d->AllocDatabase(16, 4));
    EXPECT_FALSE(d->AllocDatabase(0, 0));
    // A capacity of 1023 would hand out index 1022, which makes an id null.
    EXPECT_FALSE(d->AllocDatabase(0, 4, 1023));
    ASSERT_TRUE(d->AllocObjectList(12));
    ASSERT_TRUE(d->AllocColumnIndex(5));
    ASSERT_TRUE(d->AllocTextData(3));
    EXPECT_EQ(d->objectListLength, 12u);
    EXPECT_EQ(d->objectList[11], 0);
    d->FreeDatabase(3);
    EXPECT_EQ(d->databases[3].records, nullptr);
    EXPECT_EQ(d->GetRecord(3, 0), nullptr);
    d->FreeArrays();
    EXPECT_EQ(d->objectList, nullptr);
    EXPECT_EQ(d->objectListLength, 0u);
    // The destructor releases whatever is still held.
    ASSERT_TRUE(d->AllocDatabase(4, 16));
    ASSERT_TRUE(d->AllocTextData(8));
    ASSERT_TRUE(d->AllocExtendedMaps(1));
    d->SetMarker(0, 0, 0, 0);
    d.reset();
}
