// DM2 dungeon file reader and writer, on files built by the test-side builder.
#include "dungeon/dm2_dungeon.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/zfile.h"
#include "dungeon/dm1_dungeon.h"
#include "support/dungeon/dungeon_builder.h"
#include "support/dungeon/model_compare.h"
#include "support/test_support.h"

using namespace qdlfix;

namespace {

// Returns the dungeon even when the read fails, so a caller can go on to use a partly loaded
// object; success is reported through `ok` alone. The stream is local and gone on return.
std::unique_ptr<DM2Dungeon> ReadDm2(const Bytes& bytes, bool* ok, bool embedded = false) {
    auto d = std::make_unique<DM2Dungeon>();
    ZFile f;
    LoadStream(f, bytes);
    *ok = d->Read(&f, embedded);
    return d;
}

// A standalone file is taken at the stream's full size, an embedded one up to the position where
// the writer stopped.
Bytes WriteDm2(DM2Dungeon& d, bool* ok, bool embedded = false) {
    ZFile out;
    *ok = d.Write(&out, embedded);
    return StreamBytes(out, embedded ? out.Tell() : out.Size());
}

}  // namespace

TEST(DM2DungeonFile, FixtureReadsWithWideSpareRecordsAndWritesBackByteIdentical) {
    Fixture fx = SmallDm2Dungeon();
    ASSERT_TRUE(RecordsFitSizes(fx));
    Bytes file = BuildDungeon(fx, false, true);
    bool ok = false;
    auto d = ReadDm2(file, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(3, d->kind);
    for (int c = 11; c <= 13; ++c) EXPECT_EQ(8, d->databases[c].recordSize) << c;
    // Offset 6 is the last word of an 8-byte record. With 2-byte records it would lie in another
    // record, so this also checks the width used to find the data.
    EXPECT_EQ(0x3333, ReadLE16(d->GetRecord(12, 0) + 6));
    EXPECT_EQ(0x33, d->GetRecord(4, 0)[4]);
    EXPECT_EQ(ThingOf(12, 0, 1), d->GetNextThing(d->maps[0].firstThings[3][3]));
    EXPECT_EQ(5, d->dm2MapHeaders[0].GraphicsSet());
    // After a read both header arrays hold the same bytes for a map; code that picks one of them
    // by dungeon kind depends on that.
    EXPECT_EQ(0, std::memcmp(d->mapHeaders[0].bytes, d->dm2MapHeaders[0].bytes, kMapHeaderBytes));
    EXPECT_EQ(0x22, d->maps[0].creatureTypes[1]);
    EXPECT_EQ(7, d->maps[0].floorOrnaments[1]);

    Bytes written = WriteDm2(*d, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(written == file) << FirstDifference(written, file);
}

TEST(DM2DungeonFile, RecordSizesComeFromEachFile) {
    // A file with things in database 12 widens 11 to 13; the next file read
    // into the same object has none and must get the table's sizes back.
    bool ok = false;
    auto d = ReadDm2(BuildDungeon(SmallDm2Dungeon(), false, true), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(8, d->databases[11].recordSize);

    Fixture plain = SmallDungeon();
    plain.dm2 = true;
    plain.extraObjects.clear();  // the DM2 writer rebuilds the object list from the tiles
    Bytes second = BuildDungeon(plain, false, true);
    ZFile f;
    LoadStream(f, second);
    // The read goes into the object that still holds the 8-byte sizes of the first file.
    ASSERT_TRUE(d->Read(&f, false));
    for (int c = 11; c <= 13; ++c) EXPECT_EQ(2, d->databases[c].recordSize) << c;
    // Writing back the second file byte for byte shows that the narrow sizes are used for output
    // too, not just reported.
    Bytes written = WriteDm2(*d, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(written == second) << FirstDifference(written, second);
}

TEST(DM2DungeonFile, WriterRecomputesOffsetsObjectListAndSizes) {
    Fixture fx = SmallDungeon();
    fx.dm2 = true;
    fx.extraObjects.clear();
    Layout L;
    Bytes good = BuildDungeon(fx, false, true, &L);
    // Damage only what the reader does not use and the writer derives: the
    // map data size and a map's data offset.
    Bytes stale = good;
    // The word at offset 2 is the map data size. Map headers take 16 bytes each, so the next
    // damaged word is the start of map 1's header, its data offset.
    PutLE16(stale, 2, 0);
    PutLE16(stale, L.mapHeaders + 16, 0);
    bool ok = false;
    auto d = ReadDm2(stale, &ok);
    ASSERT_TRUE(ok);
    Bytes written = WriteDm2(*d, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(written == good) << FirstDifference(written, good);
}

TEST(DM2DungeonFile, EditedDungeonRoundTrips) {
    bool ok = false;
    auto d = ReadDm2(BuildDungeon(SmallDm2Dungeon(), false, true), &ok);
    ASSERT_TRUE(ok);
    // The three edits touch different parts of the file: a tile byte, a new record on a tile, and
    // a creature, which can also extend the map's type list.
    d->SetTileType(0, 4, 1, kSquarePit);
    ASSERT_NE(kThingEnd, d->AddMisc(4, 4, 0, 3, 0, 0));
    ASSERT_NE(kThingEnd, d->AddCreature(2, 2, 0, 0x44, kThingEnd, 1, 1, 9, 0, 0, 0));
    Bytes first = WriteDm2(*d, &ok);
    ASSERT_TRUE(ok);
    // The layout check reports problems as text, so an empty string means the offsets and sizes
    // agree. It runs before the reread because the reader does not use some of these values.
    EXPECT_EQ("", CheckLayout(first, true));
    bool read = false;
    auto back = ReadDm2(first, &read);
    ASSERT_TRUE(read);
    ExpectSameModel(*d, *back, true);
}

TEST(DM2DungeonFile, BuiltFromNothingHasConsistentHeaders) {
    auto d = std::make_unique<DM2Dungeon>();
    // Map 0 has the largest size, 32 x 32, and map 1 a small one that is not square, so swapped
    // width and height or a wrong data offset would show up.
    ASSERT_TRUE(d->SetMapHeader(0, 32, 32, 0, 0, 0, kSquareWall, 3));
    ASSERT_TRUE(d->SetMapHeader(1, 3, 4, 1, 5, 5, kSquareFloor, 1));
    d->AddWallOrnament(1, 9);
    ASSERT_NE(kThingEnd, d->AddDoor(1, 1, 1, 0, 1, 0, 0, 0));
    bool ok = false;
    Bytes file = WriteDm2(*d, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ("", CheckLayout(file, true));
    // A 32 x 32 map without lists takes 1024 bytes of map data.
    EXPECT_EQ(1024, GetLE16(file, kDungeonHeaderBytes + 16));
    // Map 0 gives 1024 tile bytes, map 1 gives 3 x 4 = 12, and the one wall ornament adds 1, for
    // 1037 in total.
    EXPECT_EQ(1024 + 12 + 1, GetLE16(file, 2));
    // The word at offset 10 is the length of the object list. The door is the single thing on a
    // tile, hence 1.
    EXPECT_EQ(1, GetLE16(file, 10));
    // The graphics set is in the upper four bits of byte 14 of the map header, so 3 is stored as
    // 0x30.
    EXPECT_EQ(3, file[kDungeonHeaderBytes + 14] >> 4);
    bool read = false;
    auto back = ReadDm2(file, &read);
    ASSERT_TRUE(read);
    ExpectSameModel(*d, *back, true);
}

TEST(DM2DungeonFile, ClearedMapStaysReadable) {
    // Clearing a map resizes it in mapHeaders only; the written file must
    // still describe the tiles it holds.
    bool ok = false;
    auto d = ReadDm2(BuildDungeon(SmallDm2Dungeon(), false, true), &ok);
    ASSERT_TRUE(ok);
    d->ClearMap(0, true);
    Bytes file = WriteDm2(*d, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ("", CheckLayout(file, true));
    bool read = false;
    auto back = ReadDm2(file, &read);
    ASSERT_TRUE(read);
    EXPECT_EQ(32, back->mapHeaders[0].Width());
    ExpectSameModel(*d, *back);
}

TEST(DM2DungeonFile, EmbeddedReadIgnoresWhatFollows) {
    Fixture fx = SmallDm2Dungeon();
    Bytes blocks = BuildDungeon(fx, false, false);
    Bytes save = Pattern(42, 1);
    // The dungeon sits between 42 leading bytes and 100 trailing ones, as it would inside a larger
    // save.
    save.insert(save.end(), blocks.begin(), blocks.end());
    Bytes tail = Pattern(100, 2);
    save.insert(save.end(), tail.begin(), tail.end());
    ZFile f;
    LoadStream(f, save);
    f.Seek(42);
    auto d = std::make_unique<DM2Dungeon>();
    EXPECT_TRUE(d->Read(&f, true));
    // An embedded read must leave the stream right behind the dungeon, since the caller continues
    // from there. A standalone read instead treats leftover bytes as a failure.
    EXPECT_EQ(42 + blocks.size(), f.Tell());
    bool ok = false;
    EXPECT_TRUE(WriteDm2(*d, &ok, true) == blocks);
}

TEST(DM2DungeonFile, FailuresAndDamage) {
    Fixture fx = SmallDm2Dungeon();
    Layout L;
    const Bytes file = BuildDungeon(fx, false, true, &L);
    {
        // The flag starts as true, so a read that forgot to report its failure would be noticed.
        bool ok = true;
        auto cap = qdltest::Capture([&] { ReadDm2({}, &ok); });
        EXPECT_FALSE(ok);
        Bytes extra = file;
        extra.push_back(1);
        extra.push_back(2);
        cap = qdltest::Capture([&] { ReadDm2(extra, &ok); });
        EXPECT_FALSE(ok);
        EXPECT_NE(std::string::npos, cap.out.find("File: 2 bytes remaining?"));
        Bytes shortList = file;
        // The list length is made one less than the number of tiles that hold things, so the last
        // such tile would have no entry.
        PutLE16(shortList, 10, uint16_t(L.tileObjects - 1));
        cap = qdltest::Capture([&] { ReadDm2(shortList, &ok); });
        EXPECT_FALSE(ok);
        Bytes over = file;
        // Thing counts are words starting at offset 12, so database 12 has its count at 12 + 24 =
        // 36. 1023 is one more than the 1022 records a database can have.
        PutLE16(over, 12 + 2 * 12, 1023);
        cap = qdltest::Capture([&] { ReadDm2(over, &ok); });
        EXPECT_FALSE(ok);
    }
    // The cuts fall inside or on the edge of successive sections. The counts end at 12 + 16 x 2 =
    // 44, so 43 cuts the last count in half and 44 leaves the header whole with nothing after it.
    std::vector<size_t> cuts = {1,
                                43,
                                44,
                                L.mapHeaders + 3,
                                L.objectList,
                                L.text + 1,
                                L.databases[4] + 7,
                                L.databases[12] + 2,
                                L.maps + 20,
                                L.checksum + 1};
    for (size_t cut : cuts) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        // The cut is capped at the file size, because an iterator past the end would be undefined
        // behaviour.
        Bytes part(file.begin(), file.begin() + std::min(cut, file.size()));
        bool ok = true;
        std::unique_ptr<DM2Dungeon> d;
        qdltest::Capture([&] { d = ReadDm2(part, &ok); });
        bool wrote = false;
        // Writing is tried even after a failed read, to show that a half-filled dungeon can be
        // handled. Its result counts just when the read was accepted.
        qdltest::Capture([&] { WriteDm2(*d, &wrote); });
        if (ok) {
            EXPECT_TRUE(wrote);
        }
    }
}

TEST(DM2DungeonFile, LoadFileAndSaveFile) {
    qdltest::TempDir dir;
    Bytes file = BuildDungeon(SmallDm2Dungeon(), false, true);
    dir.Write("in/dungeon.dat", file);
    auto d = std::make_unique<DM2Dungeon>();
    EXPECT_TRUE(d->LoadFile("in/dungeon.dat", false));
    EXPECT_TRUE(d->SaveFile("out/dungeon.dat", false));
    EXPECT_EQ(file, dir.ReadBytes("out/dungeon.dat"));
    auto missing = std::make_unique<DM2Dungeon>();
    bool loaded = true;
    qdltest::Capture([&] { loaded = missing->LoadFile("in/none.dat", false); });
    EXPECT_FALSE(loaded);
}
