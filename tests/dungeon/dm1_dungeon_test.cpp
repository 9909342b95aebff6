// DM1/CSB DUNGEON.DAT reader and writer, on files built by the test-side
// builder from the block layouts.
#include "dungeon/dm1_dungeon.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/zfile.h"
#include "support/dungeon/dungeon_builder.h"
#include "support/dungeon/model_compare.h"
#include "support/test_support.h"

using namespace qdlfix;

namespace {

// The model is returned even when the read fails, so that a test can look at what a refused or cut
// file left behind. The result of the read goes out through ok, which must not be null.
std::unique_ptr<DM1Dungeon> ReadBytesInto(const Bytes& bytes, bool* ok, bool embedded = false) {
    auto d = std::make_unique<DM1Dungeon>();
    ZFile f;
    LoadStream(f, bytes);
    *ok = d->Read(&f, embedded);
    return d;
}

Bytes WriteOut(DM1Dungeon& d, bool* ok, bool embedded = false) {
    ZFile out;
    *ok = d.Write(&out, embedded);
    // An embedded dungeon may stand inside a longer stream, so its end is the current position; a
    // dungeon file of its own ends where the stream does.
    uint32_t length = embedded ? out.Tell() : out.Size();
    return StreamBytes(out, length);
}

// Reads a little-endian word from a record. Records are held that way in memory whichever byte
// order the file had.
uint16_t Word(const uint8_t* rec, int off) { return uint16_t(rec[off] | (rec[off + 1] << 8)); }

}  // namespace

TEST(DM1DungeonFile, FixtureReadsIntoTheModel) {
    Fixture fx = SmallDungeon();
    // Checks the fixture first, so that a fault in the test data is not taken for a fault of the
    // reader.
    ASSERT_TRUE(RecordsFitSizes(fx));
    Layout L;
    Bytes file = BuildDungeon(fx, false, true, &L);
    bool ok = false;
    auto d = ReadBytesInto(file, &ok);
    ASSERT_TRUE(ok);

    EXPECT_EQ(1, d->kind);
    EXPECT_EQ(1, d->littleEndian);
    EXPECT_EQ(0x5A17, d->header.randomSeed);
    EXPECT_EQ(2, d->header.mapCount);
    EXPECT_EQ(0x63, d->header.filler);
    EXPECT_EQ(StartWord(0, 2, 3, 1), d->header.startPosition);
    EXPECT_EQ(L.mapDataSize, d->header.mapDataSize);
    // The checksum is kept as it was read, at the offset the builder noted in the layout.
    EXPECT_EQ(GetLE16(file, L.checksum), d->checksum);

    const MapHeader& h0 = d->mapHeaders[0];
    EXPECT_EQ(8, h0.Width());
    EXPECT_EQ(6, h0.Height());
    EXPECT_EQ(10, h0.XOffset());
    EXPECT_EQ(12, h0.YOffset());
    EXPECT_EQ(2, h0.WallOrnamentCount());
    EXPECT_EQ(2, h0.RandomWallOrnamentCount());
    EXPECT_EQ(1, h0.CreatureTypeCount());
    EXPECT_EQ(3, h0.ExperienceLevel());
    EXPECT_EQ(0x03, h0.bytes[4]);
    const MapHeader& h1 = d->mapHeaders[1];
    EXPECT_EQ(5, h1.Width());
    EXPECT_EQ(7, h1.Height());
    EXPECT_EQ(1, h1.Level());
    EXPECT_EQ(L.mapOffsets[1], h1.DataOffset());

    // Tiles, bit 4 where things lie, lists.
    const DungeonMap& m0 = d->maps[0];
    EXPECT_EQ(TileByte(4, 2) | 0x10, m0.tiles[3][2]);
    EXPECT_EQ(TileByte(3, 4), m0.tiles[6][4]);
    EXPECT_EQ(TileByte(0) | 0x10, m0.tiles[0][3]);
    EXPECT_EQ(ThingOf(3, 0, 1), m0.firstThings[0][3]);
    EXPECT_EQ(ThingOf(6, 0, 0), m0.firstThings[4][4]);
    // The model holds a first thing for each tile, unlike the file, which lists just the tiles
    // that have one; an empty tile gets the end mark.
    EXPECT_EQ(kEnd, m0.firstThings[1][1]);
    EXPECT_EQ(9, m0.creatureTypes[0]);
    EXPECT_EQ(3, m0.wallOrnaments[0]);
    EXPECT_EQ(7, m0.wallOrnaments[1]);
    EXPECT_EQ(2, m0.doorOrnaments[0]);
    EXPECT_EQ(4, d->maps[1].floorOrnaments[0]);
    EXPECT_EQ(ThingOf(14, 0, 2), d->maps[1].firstThings[3][5]);

    // Records, single bytes included; the chain of the item tile.
    const uint8_t* creature = d->GetRecord(4, 0);
    EXPECT_EQ(9, creature[4]);
    EXPECT_EQ(0x4B, creature[5]);
    // The word at offset 2 of a creature is itself a thing reference, here the first record of
    // category 10.
    EXPECT_EQ(ThingOf(10, 0), Word(creature, 2));
    EXPECT_EQ(60, Word(creature, 6));
    EXPECT_EQ(0x7D, d->GetRecord(14, 0)[4]);
    EXPECT_EQ(0x21, d->GetRecord(14, 0)[5]);
    // Following a link keeps the position bits: the next thing is record 0 of category 5 at
    // position 2.
    EXPECT_EQ(ThingOf(5, 0, 2), d->GetNextThing(ThingOf(6, 0, 0)));
    EXPECT_EQ(5u, d->databases[5].used);
    EXPECT_EQ(ThingOf(5, 4, 3), d->GetNextThing(ThingOf(5, 3, 1)));
    EXPECT_EQ(0u, d->databases[7].used);

    // The object list keeps the spare entries after the tiles' ones.
    ASSERT_EQ(L.objectCount, d->objectListLength);
    // These entries belong to no tile, yet they have to be kept, because the file could not be
    // written back byte for byte without them.
    EXPECT_EQ(kNone, d->objectList[d->objectListLength - 1]);
    EXPECT_EQ(3u, d->spareObjectEntries);
    ASSERT_EQ(5u, d->textDataLength);
    EXPECT_EQ(0xABCD, d->textData[1]);
}

TEST(DM1DungeonFile, LittleEndianFixtureWritesBackByteIdentical) {
    Bytes file = BuildDungeon(SmallDungeon(), false, true);
    bool ok = false;
    auto d = ReadBytesInto(file, &ok);
    ASSERT_TRUE(ok);
    // CheckLayout gives an empty text when it has no complaint. Running it on the input first
    // means that a difference below must come from reading or writing.
    ASSERT_EQ("", CheckLayout(file, false));
    Bytes written = WriteOut(*d, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(written == file) << FirstDifference(written, file);
    EXPECT_EQ(GetLE16(file, file.size() - 2), d->checksum);
}

TEST(DM1DungeonFile, BigEndianTwinReadsTheSameModelAndWritesLittleEndian) {
    Fixture fx = SmallDungeon();
    Bytes little = BuildDungeon(fx, false, true);
    Bytes big = BuildDungeon(fx, true, true);
    // If the two files were equal, the rest of the test would prove nothing about byte order.
    ASSERT_NE(little, big);
    bool ok = false;
    auto a = ReadBytesInto(little, &ok);
    ASSERT_TRUE(ok);
    auto b = ReadBytesInto(big, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(0, b->littleEndian);
    ExpectSameModel(*a, *b);
    // The fields a wrong swap would trade.
    EXPECT_EQ(9, b->GetRecord(4, 0)[4]);
    // Bytes 4 and 5 of a creature are single values and not a word; swapping them with the rest
    // would put 0x4B where the type 9 belongs.
    EXPECT_EQ(0x4B, b->GetRecord(4, 0)[5]);
    EXPECT_EQ(0x7D, b->GetRecord(14, 0)[4]);
    EXPECT_EQ(0x1234, b->textData[0]);
    EXPECT_EQ(a->mapHeaders[1].DataOffset(), b->mapHeaders[1].DataOffset());

    // The byte order of the source is not kept: a model read from a big-endian file is written as
    // the little-endian twin.
    Bytes written = WriteOut(*b, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(written == little) << FirstDifference(written, little);
}

TEST(DM1DungeonFile, ByteOrderComesFromTheThingCounts) {
    // Any count above 1022 read little-endian makes the file big-endian; a
    // count that is still above 1022 once swapped refuses the file.
    struct Case {
        uint16_t stored;
        bool big;
        bool refused;
        uint16_t count;
    };
    // 1022 is the last count accepted as it stands. 0x0400 is 1024, so the file is taken as
    // big-endian and the count becomes 4. 1023 is 0x03FF, and swapped it is 0xFF03, which is too
    // many as well, so the file is refused.
    const Case cases[] = {
        {1022, false, false, 1022},    {0x0300, false, false, 0x0300}, {0x0400, true, false, 0x0004},
        {0xFF00, true, false, 0x00FF}, {1023, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Bytes h(kDungeonHeaderBytes, 0);
        h[0] = 0x12;
        h[1] = 0x34;
        // The sixteen counts start at offset 12 with two bytes each, which puts category 7 at 26.
        // One high count is enough to change the order of the whole header.
        PutLE16(h, 12 + 2 * 7, c.stored);
        bool ok = false;
        std::unique_ptr<DM1Dungeon> d;
        qdltest::Capture([&] { d = ReadBytesInto(h, &ok); });
        if (c.refused) {
            EXPECT_FALSE(ok);
            continue;
        }
        EXPECT_EQ(c.big ? 0 : 1, d->littleEndian);
        EXPECT_EQ(c.count, d->header.thingCounts[7]);
        // The seed shows that the chosen order applies to the other header words too: bytes 0x12
        // 0x34 read as 0x3412 or 0x1234.
        EXPECT_EQ(c.big ? 0x1234 : 0x3412, d->header.randomSeed);
    }
}

TEST(DM1DungeonFile, StartPositionOfElevenMapFiles) {
    struct Case {
        int maps;
        uint16_t start;
        uint16_t expected;
    };
    // Just one combination is rewritten: eleven maps with a start on map 12 at x 10, y 0, facing
    // 0. It becomes 0xA000, which is map 10 at x 0, y 0, facing 0. The other rows change one
    // condition each, the facing, the map count or x, and keep their start word.
    const Case cases[] = {
        {11, StartWord(12, 10, 0, 0), 0xA000},
        {11, StartWord(12, 10, 0, 1), StartWord(12, 10, 0, 1)},
        {10, StartWord(12, 10, 0, 0), StartWord(12, 10, 0, 0)},
        {11, StartWord(12, 9, 0, 0), StartWord(12, 9, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maps);
        Fixture f;
        f.start = c.start;
        for (int i = 0; i < c.maps; ++i) {
            FixMap m;
            m.width = 2;
            m.height = 2;
            f.maps.push_back(m);
        }
        bool ok = false;
        auto d = ReadBytesInto(BuildDungeon(f, false, true), &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(c.expected, d->header.startPosition);
    }
}

TEST(DM1DungeonFile, BytesAfterTheChecksumFailTheRead) {
    Bytes file = BuildDungeon(SmallDungeon(), false, true);
    // A single surplus byte is enough: a dungeon file must end with its checksum, and the message
    // names the number of bytes left over.
    file.push_back(0);
    bool ok = true;
    auto cap = qdltest::Capture([&] { ReadBytesInto(file, &ok); });
    EXPECT_FALSE(ok);
    EXPECT_NE(std::string::npos, cap.out.find("File: 1 bytes remaining?"));
}

TEST(DM1DungeonFile, ThingCountAboveCapacityRefusesTheFile) {
    // Little-endian the count reads 0x0704: big-endian; swapped it is 1031.
    Fixture fx = SmallDungeon();
    Layout L;
    Bytes file = BuildDungeon(fx, true, true, &L);
    // Category 3 has its count at 12 + 2 * 3 = 18. The swapped value 1031 is above 1022, so
    // neither order is acceptable.
    PutBE16(file, 12 + 2 * 3, 1031);
    bool ok = true;
    auto d = ReadBytesInto(file, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(0, d->header.mapCount);  // the model is left alone
}

TEST(DM1DungeonFile, TooFullDatabaseIsNamedAsTheFileCountsIt) {
    // 1023 weapons little-endian: too many in either byte order; the refusal
    // names database 5 as the file counts it, not a swapped count of another.
    Bytes file = BuildDungeon(SmallDungeon(), false, true);
    PutLE16(file, 12 + 2 * 5, 1023);
    bool ok = true;
    auto cap = qdltest::Capture([&] { ReadBytesInto(file, &ok); });
    EXPECT_FALSE(ok);
    EXPECT_NE(std::string::npos, cap.err.find("Database 5 holds 1023 things (at most 1022)")) << cap.err;
}

TEST(DM1DungeonFile, ObjectListShorterThanTheTilesFails) {
    Fixture fx = SmallDungeon();
    Layout L;
    // The fixture has three spare entries beyond those its tiles need. The size must therefore
    // drop below tileObjects, not just below the full length, before a tile is left without its
    // entry.
    Bytes file = BuildDungeon(fx, false, true, &L);
    // Cut the object list to fewer entries than tiles with things.
    PutLE16(file, 10, uint16_t(L.tileObjects - 1));
    bool ok = true;
    ReadBytesInto(file, &ok);
    EXPECT_FALSE(ok);
}

TEST(DM1DungeonFile, TruncatedAndDamagedFilesNeverOverrun) {
    Fixture fx = SmallDungeon();
    Layout L;
    const Bytes file = BuildDungeon(fx, false, true, &L);
    // The header is 44 bytes, 12 plus sixteen counts of two, so 43, 44 and 45 lie on either side
    // of its end. The later cuts fall in or at the start of the blocks that follow, down to the
    // middle of the checksum.
    std::vector<size_t> cuts = {0,
                                1,
                                20,
                                43,
                                44,
                                45,
                                L.mapHeaders + 8,
                                L.columnIndex,
                                L.columnIndex + 3,
                                L.objectList + 1,
                                L.text + 2,
                                L.databases[3] + 5,
                                L.databases[14],
                                L.maps + 1,
                                L.mapStart[1] + 10,
                                L.checksum,
                                L.checksum + 1};
    for (size_t cut : cuts) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        Bytes part(file.begin(), file.begin() + std::min(cut, file.size()));
        bool ok = true;
        std::unique_ptr<DM1Dungeon> d;
        auto said = qdltest::Capture([&] { d = ReadBytesInto(part, &ok); });
        // Every cut file fails its read, and says so in a few lines.
        EXPECT_FALSE(ok);
        // The reader has to stop soon after the end is reached and not complain again for each
        // item it can no longer read.
        EXPECT_LE(qdltest::CountOf(said.out, "EOF!"), 3u) << said.out;
        // Whatever was read, the model writes out again.
        bool wrote = false;
        // Writing a half-read model must not run past its arrays, even where the write itself is
        // refused.
        WriteOut(*d, &wrote);
        if (ok) {
            EXPECT_TRUE(wrote);
        }
    }

    struct Damage {
        const char* what;
        size_t offset;
        uint16_t value;
    };
    // The offsets are those of the header fields. In the size word, 0xFFC0 sets the five width
    // bits and the five height bits to 31, which stands for 32 by 32 tiles.
    const Damage damages[] = {
        {"map count 255", 4, 0x00FF},
        {"object list size 65535", 10, 0xFFFF},
        {"text size 65535", 6, 0xFFFF},
        {"map data size 0", 2, 0},
        {"all map sizes 32x32", L.mapHeaders + 8, 0xFFC0},
        {"creature count 1022", 12 + 2 * 4, 1022},
        {"thing count 1023", 12 + 2 * 0, 1023},
    };
    for (const Damage& dm : damages) {
        SCOPED_TRACE(dm.what);
        Bytes bad = file;
        // The map count is a single byte, so writing a word there would also change byte 5.
        if (dm.offset == 4)
            bad[4] = uint8_t(dm.value);
        else
            PutLE16(bad, dm.offset, dm.value);
        bool ok = true;
        std::unique_ptr<DM1Dungeon> d;
        qdltest::Capture([&] { d = ReadBytesInto(bad, &ok); });
        // Whether the damaged file is accepted is not asserted here. What must hold in every case
        // is that no database claims more records than it has room for.
        for (int c = 0; c < kThingCategories; ++c) EXPECT_LE(d->databases[c].used, kDatabaseCapacity);
        bool wrote = false;
        qdltest::Capture([&] { WriteOut(*d, &wrote); });
    }
}

TEST(DM1DungeonFile, EmbeddedFormsHaveNoChecksumAndDoNotRewind) {
    Fixture fx = SmallDungeon();
    Bytes plain = BuildDungeon(fx, false, true);
    Bytes blocks = BuildDungeon(fx, false, false);
    bool ok = false;
    auto d = ReadBytesInto(plain, &ok);
    ASSERT_TRUE(ok);

    ZFile out;
    const uint8_t lead[3] = {7, 8, 9};
    // Three bytes go in front so that a write that rewinds would overwrite them and give a shorter
    // result.
    out.Write(lead, 3);
    ASSERT_TRUE(d->Write(&out, true));
    // The blocks were built without a checksum, so the position also shows that the embedded form
    // adds none.
    EXPECT_EQ(3 + blocks.size(), out.Tell());
    Bytes got = StreamBytes(out, out.Tell());
    EXPECT_TRUE(Bytes(got.begin() + 3, got.end()) == blocks);

    // The embedded reader starts at the position and still takes two bytes.
    Bytes inSave = {1, 2, 3, 4};
    inSave.insert(inSave.end(), plain.begin(), plain.end());
    ZFile in;
    LoadStream(in, inSave);
    // The four leading bytes are not part of the dungeon; reading has to begin here and not at the
    // start of the stream.
    in.Seek(4);
    auto e = std::make_unique<DM1Dungeon>();
    EXPECT_TRUE(e->Read(&in, true));
    ExpectSameModel(*d, *e);
}

TEST(DM1DungeonFile, DungeonWithoutMapsWrites) {
    auto dp = std::make_unique<DM1Dungeon>();
    DM1Dungeon& d = *dp;
    bool ok = false;
    Bytes out = WriteOut(d, &ok);
    ASSERT_TRUE(ok);
    // With no maps, things or text the file is only the header and the two checksum bytes, 46 in
    // all.
    ASSERT_EQ(size_t(kDungeonHeaderBytes + 2), out.size());
    // The checksum is a 16-bit sum over every byte before it.
    EXPECT_EQ(ByteSum16(out, 0, kDungeonHeaderBytes), GetLE16(out, kDungeonHeaderBytes));

    d.header.textDataSize = 4;  // a text size with no text
    WriteOut(d, &ok);
    EXPECT_FALSE(ok);
    // Set back to 0, so that the next refusal can only come from the freed database.
    d.header.textDataSize = 0;
    d.FreeDatabase(9);  // a database without records
    WriteOut(d, &ok);
    EXPECT_FALSE(ok);
}

// A dungeon made through the model alone: the written map offsets, map data
// size and object list size must locate every map of the file.
TEST(DM1DungeonFile, BuiltFromNothingLocatesEveryMap) {
    auto dp = std::make_unique<DM1Dungeon>();
    DM1Dungeon& d = *dp;
    ASSERT_TRUE(d.SetMapHeader(0, 10, 7, 0, 0, 0, kSquareFloor, 0));
    ASSERT_TRUE(d.SetMapHeader(1, 4, 9, 1, 3, 2, kSquareWall, 0));
    ASSERT_TRUE(d.SetMapHeader(2, 32, 32, 2, 0, 0, kSquareFloor, 0));
    d.AddCreatureType(0, 12);
    d.AddWallOrnament(1, 5);
    d.AddWallOrnament(1, 6);
    d.SetTileType(1, 2, 3, kSquareStairs);
    ASSERT_NE(kThingEnd, d.AddDoor(3, 3, 0, 1, 0, 1, 0, 2));
    ASSERT_NE(kThingEnd, d.AddTeleporter(5, 5, 0, 1, 1, 2));
    ASSERT_NE(kThingEnd, d.AddCreature(6, 2, 0, 12, kThingEnd, 0x0F, 2, 20, 21, 0, 0));
    ASSERT_NE(kThingEnd, d.AddMisc(31, 31, 2, 4, 0, 1));
    d.header.startPosition = StartWord(0, 1, 1, 0);

    bool ok = false;
    Bytes file = WriteOut(d, &ok);
    ASSERT_TRUE(ok);

    EXPECT_EQ("", CheckLayout(file, false));
    // Walk the file by its own header and map headers.
    const int maps = file[4];
    ASSERT_EQ(3, maps);
    const size_t mh = kDungeonHeaderBytes;
    size_t columns = 0;
    // Bits 6-10 of the size word hold the width less one. The maps have 10, 4 and 32 columns, so
    // the column index has 46 entries of two bytes.
    for (int m = 0; m < maps; ++m) columns += ((GetLE16(file, mh + 16 * m + 8) >> 6) & 31) + 1;
    size_t pos = mh + 16 * maps + 2 * columns + 2 * GetLE16(file, 10) + 2 * GetLE16(file, 6);
    // Bytes per record for each category, needed here to step over the databases between the text
    // and the map data.
    static const size_t recordSizes[16] = {4, 6, 4, 8, 16, 4, 4, 4, 4, 8, 4, 2, 2, 2, 8, 4};
    for (int c = 0; c < 16; ++c) pos += GetLE16(file, 12 + 2 * c) * recordSizes[c];
    const size_t mapData = pos;
    // The map data runs from the end of the last database to the two checksum bytes.
    EXPECT_EQ(file.size() - 2, mapData + GetLE16(file, 2)) << "map data size";
    // There is one entry for each tile with things: three tiles on map 0 and one on map 2.
    EXPECT_EQ(4, GetLE16(file, 10)) << "object list size";

    for (int m = 0; m < maps; ++m) {
        SCOPED_TRACE(m);
        // The first word of a map header is an offset from the start of the map data, not from the
        // start of the file.
        const size_t at = mapData + GetLE16(file, mh + 16 * m);
        const int h = ((GetLE16(file, mh + 16 * m + 8) >> 11) & 31) + 1;
        // Tile (x, y) of map m sits at x * height + y.
        for (int x : {0, 2})
            for (int y : {0, 3}) EXPECT_EQ(d.maps[m].tiles[x][y], file[at + size_t(x * h + y)]);
    }
    // Map 1 is 9 tiles high, so tile (2, 3) is byte 2 * 9 + 3 = 21 of its data. It holds nothing
    // but the type, as no attribute is set and nothing lies there.
    EXPECT_EQ(uint8_t(kSquareStairs << 5), file[mapData + GetLE16(file, mh + 16) + 2 * 9 + 3]);

    bool read = false;
    auto back = ReadBytesInto(file, &read);
    ASSERT_TRUE(read);
    ExpectSameModel(d, *back);
}

// An edited dungeon comes back equal in every map, tile, list and record.
TEST(DM1DungeonFile, EditedDungeonRoundTrips) {
    bool ok = false;
    auto d = ReadBytesInto(BuildDungeon(SmallDungeon(), false, true), &ok);
    ASSERT_TRUE(ok);
    d->SetTileType(0, 1, 1, kSquarePit);
    d->SetTileType(1, 2, 5, kSquareDoor);
    // The new entry belongs in the middle of the object list, so the entries of all later tiles
    // move and the column index has to follow.
    ASSERT_NE(kThingEnd, d->AddMisc(1, 4, 0, 7, 1, 2));                               // a tile that had nothing
    ASSERT_NE(kThingEnd, d->AddClothing(4, 4, 0, 9, 0, 1, 0));                        // onto the item tile
    ASSERT_NE(kThingEnd, d->AddCreature(3, 1, 1, 22, kThingEnd, 3, 1, 40, 0, 0, 0));  // map 1
    d->AddWallOrnament(1, 11);

    Bytes first = WriteOut(*d, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ("", CheckLayout(first, false));
    bool read = false;
    auto back = ReadBytesInto(first, &read);
    ASSERT_TRUE(read);
    ExpectSameModel(*d, *back);
    // Category 10 already had record 0, so the new thing is record 1, and it is the first of its
    // tile.
    EXPECT_EQ(ThingOf(10, 1), back->maps[0].firstThings[1][4]);
    // New things do not use up the spare entries; the list grows and the three stay.
    EXPECT_EQ(3u, back->spareObjectEntries);
    EXPECT_EQ(22, back->GetRecord(4, 1)[4]);

    // And a second save of the read-back model gives the same bytes.
    Bytes second = WriteOut(*back, &ok);
    EXPECT_TRUE(second == first) << FirstDifference(second, first);
}

TEST(DM1DungeonFile, SaveFileWritesTheFile) {
    qdltest::TempDir dir;
    bool ok = false;
    Bytes file = BuildDungeon(SmallDungeon(), false, true);
    auto d = ReadBytesInto(file, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(d->SaveFile("out/dungeon.dat", false));
    // The saved file must equal the built one byte for byte, so saving to disk gives the same
    // result as writing to a stream.
    EXPECT_EQ(file, dir.ReadBytes("out/dungeon.dat"));
    // A missing stream makes both calls fail, unlike the script export, which reports success for
    // it.
    EXPECT_FALSE(d->Read(nullptr, false));
    EXPECT_FALSE(d->Write(nullptr, false));
}
