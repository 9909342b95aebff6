// Dungeon Master to Dungeon Master II conversion: the builder's two-map
// dungeon with added actuators read by the DM1 reader, converted, written by
// the DM2 writer and checked word by word in the written file, then read
// back and dumped; the actuator rules on their own; chains too long for a
// tile; maps above 127; full databases; the missing activation list.
#include "dungeon/dm1_to_dm2.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/zfile.h"
#include "dungeon/dm1_dungeon.h"
#include "dungeon/dm2_dungeon.h"
#include "dungeon/std_tables.h"
#include "support/dungeon/dungeon_builder.h"
#include "support/dungeon/model_compare.h"
#include "support/test_support.h"

using namespace qdlfix;

namespace {

// Column names shared by the two actuator tables. A translation takes two rows joined by a common
// name: in the wall table the DM row 14 and the SK row 33 both carry "Wall Fourteen", so a wall
// actuator of type 14 is expected to come out as type 33.
const char* const kStdHeader = "#ID;DM;SK;STD-DM;STD-SK;STANDARD\n";

// Small tables that give each translated number a value of its own.
void WriteTables(const qdltest::TempDir& dir, bool activationList = true) {
    const std::string h = kStdHeader;
    // Type 1 has a table partner too, number 70, yet the tests expect 24 for it. A 70 in the
    // output would mean that the table had been used where the fixed rule for type 1 must win.
    dir.Write("qdl/std_wactuators.csv", h + "1;DM;;Something;Wall Something;\n"
                                            "14;DM;;Actuator 14;Wall Fourteen;\n"
                                            "70;;SK;;Wall Something;Wall Something\n"
                                            "33;;SK;;Wall Fourteen;Wall Fourteen\n");
    // Only the floor table links 6 to 50, through "Generator". On a wall, type 6 must give 29
    // instead, so a lookup in the wrong table shows up in the result.
    dir.Write("qdl/std_factuators.csv", h + "6;DM;;Creature Generator;Generator;\n"
                                            "3;DM;;Party;Party Pad;\n"
                                            "50;;SK;;Generator;Generator\n"
                                            "12;;SK;;Party Pad;Party Pad\n");
    // An item number is the INDEX plus a base for its category: the tests expect 0 for Weapon, 256
    // for Misc, 384 for Potion and 508 for Scroll. Row 63 is there to overflow: 508 + 7 = 515,
    // above the 511 that an actuator's nine value bits can hold. Row 62 has a category without a
    // base, so its 5 stays 5.
    if (activationList)
        dir.Write("qdl/DM_ActivationList.csv",
                  "ID;INDEX;CATEGORY;NAME\n"
                  "25;2;Weapon;Torch\n"
                  "2;0;Potion;Mon Potion\n"
                  "60;9;Misc;Iron Key\n"
                  "61;2;Scroll;Scroll\n"
                  "63;7;Scroll;Bad Scroll\n"
                  "62;5;Nothing;Unknown\n");
    // The load takes no path and finds the tables by relative name, so the files have to be
    // written first. Capture keeps its messages out of the test output.
    qdltest::Capture([] { StdTables_Load(); });
}

// Second word of an actuator record: type in bits 0-6, value in the nine bits above. ActuatorW2(6,
// 5) is 6 + 5 * 128 = 646. A value over 511 would lose its top bits in the cast.
uint16_t ActuatorW2(int type, int value) { return uint16_t((type & 0x7F) | (value << 7)); }
// Third word of an actuator record: "once" is bit 2, "off" is bit 11, and the top four bits are a
// position in the map's own wall ornament list, counted from 1. With walls {38, 46}, graphics 2
// therefore means ornament 46.
uint16_t ActuatorW4(int graphics, bool once, bool off) {
    return uint16_t((once ? 4 : 0) | (off ? 0x0800 : 0) | (graphics << 12));
}
// Last word of an actuator record: facing in bits 4-5, x in bits 6-10, y in bits 11-15, so
// coordinates must stay below 32. Target(7, 3) is 448 + 6144 = 0x19C0.
uint16_t Target(int x, int y, int facing = 0) { return uint16_t((facing << 4) | (x << 6) | (y << 11)); }

// The builder's two-map dungeon, with actuators of every kind the
// conversion rewrites:
//  map 0 (2,1) floor: a creature generator (type 6, value 5)
//  map 0 (7,3) wall: item (3), item eater (4) and a type 14 actuator
//  map 0 (5,3): a second group of the same creature type as (5,2)
//  map 1 (0,2) wall: a champion portrait (127)
//  map 1 (4,2) wall, east side: empty and full torch holders (ornaments 38
//      and 46) toggling themselves, then a torch
struct ConversionFixture {
    Fixture f = SmallDungeon();
    // ThingOf names a record by category, index and position, so the order of the push_back calls
    // fixes each link below. A record inserted in the middle would shift the later indices and
    // break the chains as well as the indices the tests look up; add new ones at the end of their
    // category.
    ConversionFixture() {
        FixMap& a = f.maps[0];
        FixMap& b = f.maps[1];
        a.creatures = {4, 9};  // 4 names no group: the conversion drops it
        // Actuators; index 0 is the builder's wall actuator on map 0 (0,3).
        f.records[3].push_back({W(kEnd), W(ActuatorW2(6, 5)), W(0x0180), W(0)});  // 1
        a.firsts[{2, 1}] = ThingOf(3, 1, 0);
        // Value 25 is an activation id, not an item number: the list turns it into Weapon 2. The
        // "once" flag is set here so that the test can see it cleared.
        f.records[3].push_back(
            {W(ThingOf(3, 3, 2)), W(ActuatorW2(3, 25)), W(ActuatorW4(0, true, false)), W(Target(7, 3))});          // 2
        // Value 2 leads to Potion 0, hence item number 384. "Once" is clear here and must come out
        // set, the reverse of the actuator before it.
        f.records[3].push_back({W(ThingOf(3, 4, 2)), W(ActuatorW2(4, 2)), W(ActuatorW4(0, false, false)), W(0)});  // 3
        f.records[3].push_back({W(kEnd), W(ActuatorW2(14, 3)), W(0), W(0)});                                       // 4
        a.firsts[{7, 3}] = ThingOf(3, 2, 2);
        // The byte 9 is the creature type. As (5,2) already holds a group of type 9, the converted
        // creature list must contain 9 once, not once per group.
        f.records[4].push_back({W(kEnd), W(kEnd), B(9), B(0x01), W(20), W(0), W(0), W(0), W(0)});
        a.firsts[{5, 3}] = ThingOf(4, 1);

        b.walls = {38, 46};
        f.records[3].push_back({W(kEnd), W(ActuatorW2(127, 0)), W(0), W(0)});  // 5
        b.firsts[{0, 2}] = ThingOf(3, 5, 1);
        // Starts the chain 6, 7, weapon 5. Graphics 1 picks ornament 38, the empty holder, and the
        // target is the actuator's own tile; that self-target is part of what marks a torch
        // holder.
        f.records[3].push_back(
            {W(ThingOf(3, 7, 1)), W(ActuatorW2(5, 0)), W(ActuatorW4(1, false, true)), W(Target(4, 2))});  // 6
        f.records[3].push_back(
            {W(ThingOf(5, 5, 1)), W(ActuatorW2(6, 0)), W(ActuatorW4(2, false, true)), W(Target(4, 2))});  // 7
        f.records[5].push_back({W(kEnd), W(0x0002)});  // weapon 5: the torch
        b.firsts[{4, 2}] = ThingOf(3, 6, 1);
    }
};

// Goes through the real DM1 reader, so a conversion starts from what a file yields and not from a
// hand-built model. A failed read is recorded as a test failure, but the dungeon is still
// returned.
std::unique_ptr<DM1Dungeon> ReadDm1(const Bytes& bytes) {
    auto d = std::make_unique<DM1Dungeon>();
    ZFile f;
    LoadStream(f, bytes);
    EXPECT_TRUE(d->Read(&f, false));
    return d;
}

// Offsets of the blocks of a written little-endian DM2 file, from its own
// header and map headers.
struct Dm2Offsets {
    size_t mapHeaders = 44, text = 0, records[16] = {}, recordSize[16] = {};
};
// Walks the blocks in file order: 44 header bytes, 16 bytes per map, two per map column, the
// first-thing list, the text data, then the records by category. The offsets are only meaningful
// once CheckLayout has accepted the file.
Dm2Offsets Locate(const Bytes& f) {
    Dm2Offsets o;
    unsigned maps = f[4], columns = 0;
    // Bits 6-10 of the word at offset 8 in a map header hold the width minus one. The fixture's
    // maps store 7 and 4, which gives 8 + 5 = 13 columns and so 26 bytes of column table.
    for (unsigned m = 0; m < maps; ++m) columns += ((GetLE16(f, 44 + 16 * m + 8) >> 6) & 31) + 1;
    size_t pos = 44 + 16 * maps + 2 * columns + 2 * GetLE16(f, 10);
    o.text = pos;
    pos += 2 * GetLE16(f, 6);
    // The counts of categories 11, 12 and 13. One record in any of them changes the sizes that
    // FileRecordSize gives, so this has to be known before the first record offset is added up.
    bool wide = GetLE16(f, 12 + 22) + GetLE16(f, 12 + 24) + GetLE16(f, 12 + 26) > 0;
    for (int c = 0; c < 16; ++c) {
        o.records[c] = pos;
        o.recordSize[c] = FileRecordSize(c, wide);
        pos += GetLE16(f, 12 + 2 * c) * o.recordSize[c];
    }
    return o;
}
// Takes the offset in bytes from the start of the record. The index must be below the category's
// count, or the word comes from a later category.
uint16_t RecordWord(const Bytes& f, const Dm2Offsets& o, int category, int index, int offset) {
    return GetLE16(f, o.records[category] + index * o.recordSize[category] + offset);
}

}  // namespace

TEST(DM1ToDM2, BuilderDungeonConvertsWordByWordAndReadsBack) {
    qdltest::TempDir dir;
    WriteTables(dir);
    ConversionFixture cf;
    // Stops here if a hand-written record has the wrong length, since it would shift the records
    // after it and make the later failures misleading.
    ASSERT_TRUE(RecordsFitSizes(cf.f));
    auto dm1 = ReadDm1(BuildDungeon(cf.f, false, true));
    auto before = ReadDm1(BuildDungeon(cf.f, false, true));  // the source must come out unchanged

    auto dm2 = std::make_unique<DM2Dungeon>();
    // The conversion returns false here although it does its work, and false for a null source as
    // well. The result therefore has to be judged by the model and the log, not by the return
    // value.
    qdltest::Captured log = qdltest::Capture([&] { EXPECT_FALSE(dm2->ConvertFromDM1(dm1.get())); });
    ExpectSameModel(*before, *dm1);
    EXPECT_NE(std::string::npos, log.out.find("Converted Creature = 2"));
    EXPECT_NE(std::string::npos, log.out.find("End of 2nd Pass for Creatures"));
    // The portrait on map 1 at (0,2) has a zero target word, which reads as a target of (0,0).
    EXPECT_NE(std::string::npos, log.out.find("Actuator @(1,0,2) Targets (0,0)"));
    EXPECT_EQ(std::string::npos, log.err.find("Activation list was missing"));

    ZFile out;
    ASSERT_TRUE(dm2->Write(&out, false));
    Bytes file = StreamBytes(out, out.Size());
    // Fatal on purpose: Locate derives its positions from this file's counts, so the word checks
    // below mean nothing if the layout is wrong.
    ASSERT_EQ("", CheckLayout(file, true));
    Dm2Offsets o = Locate(file);

    // Map headers in the DM2 form.
    struct HeaderCase {
        // Bytes 8 and 9 pack level, width minus one and height minus one into a little-endian
        // word. Map 0 gives 448 + 10240 = 0x29C0, stored as C0 29; map 1 gives 1 + 256 + 12288 =
        // 0x3101, stored as 01 31.
        int map;
        uint8_t bytes[16];
    };
    // Map 0: 8 x 6, level 0, offsets (10,12), walls 2, floors 1, 1 door
    // ornament and one creature type left, experience 3, door types 0/1.
    // Map 1: 5 x 7, level 1, (11,12), walls 38, 46 plus 91, 92.
    const HeaderCase headers[] = {
        {0,
         {0, 0, 0x80, 0x01, 0, 0, 10, 12, uint8_t((7 << 6) | (5 << 11)), uint8_t(((7 << 6) | (5 << 11)) >> 8), 2, 1,
          0x11, 0x30, 0x30, 0x10}},
        {1,
         {0, 0, 0x80, 0x01, 0, 0, 11, 12, uint8_t(1 | (4 << 6) | (6 << 11)), uint8_t((1 | (4 << 6) | (6 << 11)) >> 8),
          4, 1, 0x00, 0x40, 0x30, 0x01}},
    };
    for (const HeaderCase& hc : headers) {
        SCOPED_TRACE("map header " + std::to_string(hc.map));
        uint8_t expect[16];
        std::memcpy(expect, hc.bytes, 16);
        // Where map 1's data begins depends on the size of map 0's, so these two bytes are taken
        // from the file and compare equal to themselves. Map 0's offset is checked apart, and must
        // be 0.
        if (hc.map == 1) {
            expect[0] = file[44 + 16];
            expect[1] = file[44 + 17];
        }  // data offset
        for (int i = 0; i < 16; ++i) EXPECT_EQ(expect[i], file[44 + 16 * hc.map + i]) << "byte " << i;
    }
    EXPECT_EQ(0, GetLE16(file, 44));

    struct WordCase {
        const char* what;
        int category, index, offset;
        uint16_t expected;
    };
    // Types 3 and 4 both end as type 3, and the "once" bit then tells them apart: 0 for the item,
    // 4 for the eater. Text records are numbered as the maps are converted: 0 is the builder's, 1
    // the generator's, 2 the portrait's and 3 the torch holder's. The last holds 1 + 2 + 304 +
    // 8192 = 0x2133, where bit 0 says that a torch was found.
    const WordCase words[] = {
        {"door gets button, destroyable, bashable", 0, 0, 2, 0x01C5},
        {"something: type 24, once cleared", 3, 0, 2, uint16_t(24 | (5 << 7))},
        {"something: flags", 3, 0, 4, uint16_t((3 << 7) | (2 << 12))},
        {"something: target kept", 3, 0, 6, uint16_t((1 << 4) | (3 << 6) | (2 << 11))},
        {"generator: translated floor type", 3, 1, 2, ActuatorW2(50, 5)},
        {"generator: next is its text", 3, 1, 0, ThingOf(2, 1, 0)},
        {"generator text", 2, 1, 2, 0x982B},
        {"generator text ends the chain", 2, 1, 0, kEnd},
        {"item: weapon 2", 3, 2, 2, ActuatorW2(3, 0 + 2)},
        {"item: once cleared", 3, 2, 4, 0},
        {"item eater: potion 0", 3, 3, 2, ActuatorW2(3, 384 + 0)},
        {"item eater: once set", 3, 3, 4, 4},
        {"type 14 through the wall table", 3, 4, 2, ActuatorW2(33, 3)},
        {"portrait: type 126", 3, 5, 2, ActuatorW2(126, 0)},
        {"portrait: graphics = position of 91 in its own map's list, once", 3, 5, 4, uint16_t(4 | (3 << 12))},
        {"portrait: its text follows", 3, 5, 0, ThingOf(2, 2, 1)},
        {"portrait text", 2, 2, 2, uint16_t(2 | (92 << 3))},
        {"torch holder text, torch found", 2, 3, 2, uint16_t(1 | 2 | (38 << 3) | (4 << 11))},
        {"torch holder text ends the chain", 2, 3, 0, kEnd},
    };
    for (const WordCase& wc : words)
        EXPECT_EQ(wc.expected, RecordWord(file, o, wc.category, wc.index, wc.offset)) << wc.what;
    EXPECT_EQ(4, GetLE16(file, 12 + 2 * 2)) << "three texts added to the one there was";

    // Read back with the DM2 reader.
    auto back = std::make_unique<DM2Dungeon>();
    {
        ZFile in;
        LoadStream(in, file);
        ASSERT_TRUE(back->Read(&in, false));
    }
    EXPECT_EQ(2, back->header.mapCount);
    EXPECT_EQ(cf.f.text.size(), back->header.textDataSize);
    EXPECT_EQ(0xABCD, back->textData[1]);
    // Creature lists: map 0 only the type its groups have, map 1 none.
    EXPECT_EQ(1, back->mapHeaders[0].CreatureTypeCount());
    EXPECT_EQ(9, back->maps[0].creatureTypes[0]);
    EXPECT_EQ(0, back->mapHeaders[1].CreatureTypeCount());
    // Map 0's wall list is as it was; map 1's gained the portrait ornaments.
    const uint8_t walls0[] = {3, 7}, walls1[] = {38, 46, 91, 92};
    ASSERT_EQ(2, back->dm2MapHeaders[0].bytes[10]);
    EXPECT_EQ(0, std::memcmp(walls0, back->maps[0].wallOrnaments, 2));
    ASSERT_EQ(4, back->dm2MapHeaders[1].bytes[10]);
    EXPECT_EQ(0, std::memcmp(walls1, back->maps[1].wallOrnaments, 4));
    // The holders and the torch left the tile; the text stands for them.
    EXPECT_EQ(ThingOf(2, 3, 1), back->maps[1].firstThings[4][2]);
    // Things that are not converted keep their chains.
    EXPECT_EQ(ThingOf(6, 0, 0), back->maps[0].firstThings[4][4]);
    EXPECT_EQ(ThingOf(5, 0, 2), back->GetNextThing(ThingOf(6, 0)));
    EXPECT_EQ(ThingOf(4, 0, 0), back->maps[0].firstThings[5][2]);

    ASSERT_TRUE(back->DumpToFile("output_dump.txt"));
    std::string dump = dir.Read("output_dump.txt");
    EXPECT_NE(std::string::npos, dump.find("Number of Maps : 2"));
    // The dump prints the highest coordinates, not the sizes: map 1 is 5 x 7 and shows 4 and 6.
    EXPECT_NE(std::string::npos, dump.find("[Map 001] () Dimensions (x=4, y=6)"));
}

TEST(DM1ToDM2, MissingActivationListWarnsAndConvertsTheRest) {
    qdltest::TempDir dir;
    // Leaves out the activation list only; both actuator tables are present, so the remaining
    // rules can still work.
    WriteTables(dir, false);
    ConversionFixture cf;
    auto dm1 = ReadDm1(BuildDungeon(cf.f, false, true));
    auto dm2 = std::make_unique<DM2Dungeon>();
    qdltest::Captured log = qdltest::Capture([&] { dm2->ConvertFromDM1(dm1.get()); });
    // This log covers the conversion alone, not the table load before it, so the message shows
    // that the activation list is opened during the conversion.
    EXPECT_NE(std::string::npos, log.err.find("Can't open file qdl\\DM_ActivationList.csv"));
    size_t w1 = log.err.find("Activation list was missing for dungeon conversion ...");
    size_t w2 = log.err.find("The dungeon may not be fully converted.");
    ASSERT_NE(std::string::npos, w1);
    ASSERT_NE(std::string::npos, w2);
    EXPECT_LT(w1, w2);
    // Items fall back to number 0 of no category; doors are still converted.
    EXPECT_EQ(ActuatorW2(3, 0), ReadLE16(dm2->GetRecord(3, 2) + 2));
    EXPECT_EQ(0x01C5, ReadLE16(dm2->GetRecord(0, 0) + 2));
}

TEST(DM1ToDM2, InvalidSourceDoesNothing) {
    auto dm2 = std::make_unique<DM2Dungeon>();
    EXPECT_FALSE(dm2->ConvertFromDM1(nullptr));
    EXPECT_FALSE(dm2->ConvertFromEOB(nullptr));
    EXPECT_FALSE(dm2->ConvertFromLoL(nullptr));
    // The parameter takes any Dungeon, so a DM2 dungeon compiles as a source. It must be refused
    // at run time, here with source and target being the same object, and the target must stay
    // empty.
    EXPECT_FALSE(dm2->ConvertFromDM1(dm2.get()));
    EXPECT_EQ(0, dm2->header.mapCount);
    EXPECT_EQ(0u, dm2->databases[0].used);
}

// Model-built sources for the rules that the file fixture does not reach.
class DM1ToDM2Model : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so every one starts with a new directory and freshly
    // loaded tables.
    void SetUp() override { WriteTables(dir_); }
    // A 6 x 6 room on each of maps 0..count-1.
    std::unique_ptr<DM1Dungeon> Rooms(int count) {
        auto d = std::make_unique<DM1Dungeon>();
        for (int m = 0; m < count; ++m) {
            d->SetMapSize(m, 6, 6);
            // Only tiles 1 to 4 in each direction become floor; the border keeps its default type.
            // Tests choose the wall rules by placing an actuator at x or y of 0 or 5, and the
            // floor rules by placing it inside.
            for (int x = 1; x < 5; ++x)
                for (int y = 1; y < 5; ++y) d->SetTileType(m, x, y, 1);
        }
        return d;
    }
    ThingId Actuator(Dungeon& d, int map, int x, int y, int position, uint16_t w2, uint16_t w4, uint16_t w6) {
        ThingId id = d.AllocRecord(3);
        uint8_t* r = d.GetRecord(3, ThingIndex(id));
        WriteLE16(r + 2, w2);
        WriteLE16(r + 4, w4);
        WriteLE16(r + 6, w6);
        // The position is part of the thing id, in its top two bits, so it has to be set before
        // the id is linked. Linking puts the thing at the end of the tile's chain, so the calls
        // give the chain order the tests rely on.
        id = ThingWithPosition(id, position);
        EXPECT_TRUE(d.LinkThing(map, x, y, id));
        return id;
    }
    std::unique_ptr<DM2Dungeon> Convert(Dungeon* source, qdltest::Captured* log = nullptr) {
        auto t = std::make_unique<DM2Dungeon>();
        // The return value is dropped, as it is false for a completed conversion too.
        qdltest::Captured c = qdltest::Capture([&] { t->ConvertFromDM1(source); });
        if (log) *log = c;
        return t;
    }
    qdltest::TempDir dir_;
};

TEST_F(DM1ToDM2Model, MapsAbove127LoseTheirThingsButKeepBit4) {
    auto d = Rooms(130);
    // Map 127 is the last one whose things survive and map 128 the first to lose them, so the pair
    // pins the limit from both sides.
    ASSERT_FALSE(IsNullThing(d->AddMisc(2, 2, 127, 5, 0, 0)));
    ASSERT_FALSE(IsNullThing(d->AddMisc(2, 2, 128, 6, 0, 0)));
    auto t = Convert(d.get());
    EXPECT_EQ(130, t->header.mapCount);
    EXPECT_EQ(d->maps[127].firstThings[2][2], t->maps[127].firstThings[2][2]);
    EXPECT_EQ(kThingEnd, t->maps[128].firstThings[2][2]);
    EXPECT_TRUE(TileHasThings(t->maps[128].tiles[2][2]));
    // Only the link from the tile is cut on map 128. Both records are still counted, so indices in
    // the database do not move.
    EXPECT_EQ(2u, t->databases[10].used);
}

TEST_F(DM1ToDM2Model, NoActuatorsLeaveWallListsAsCopied) {
    auto d = Rooms(2);
    d->AddWallOrnament(0, 12);
    d->AddWallOrnament(1, 13);
    d->AddMisc(2, 2, 0, 1, 0, 0);
    auto t = Convert(d.get());
    EXPECT_EQ(1, t->dm2MapHeaders[0].bytes[10]);
    EXPECT_EQ(12, t->maps[0].wallOrnaments[0]);
    EXPECT_EQ(1, t->dm2MapHeaders[1].bytes[10]);
    EXPECT_EQ(13, t->maps[1].wallOrnaments[0]);
    // Positions count from 1, which leaves 0 free to mean that the ornament is not in the list.
    EXPECT_EQ(0, t->FindWallOrnament(0, 91));
}

TEST_F(DM1ToDM2Model, PortraitsOnTwoMapsEachUseTheirOwnList) {
    auto d = Rooms(3);
    d->AddWallOrnament(2, 40);  // map 2's list already holds one ornament
    ThingId p0 = Actuator(*d, 0, 0, 2, 1, ActuatorW2(127, 0), 0, 0);
    // A second portrait on the same map must reuse the 91 and 92 added for the first, so map 0
    // ends with two ornaments, not four. On map 2 the 40 comes first, which puts 91 at position 2
    // and makes the list three long.
    ThingId p0b = Actuator(*d, 0, 5, 2, 3, ActuatorW2(127, 1), 0, 0);
    ThingId p2 = Actuator(*d, 2, 0, 3, 1, ActuatorW2(127, 2), 0, 0);
    auto t = Convert(d.get());
    struct Case {
        int map;
        ThingId id;
        int position;
        int listCount;
    } cases[] = {{0, p0, 1, 2}, {0, p0b, 1, 2}, {2, p2, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("map " + std::to_string(c.map));
        EXPECT_EQ(c.listCount, t->dm2MapHeaders[c.map].bytes[10]);
        // The count is held both in byte 10 of the DM2 map header and in the general map header,
        // and the two must agree after ornaments are added.
        EXPECT_EQ(c.listCount, t->mapHeaders[c.map].WallOrnamentCount());
        EXPECT_EQ(c.position, (ReadLE16(t->GetThingRecord(c.id) + 4) >> 12) & 15);
        EXPECT_EQ(91, t->maps[c.map].wallOrnaments[c.position - 1]);
        EXPECT_EQ(92, t->maps[c.map].wallOrnaments[c.position]);
    }
    EXPECT_EQ(0, t->dm2MapHeaders[1].bytes[10]) << "a map without portraits gets nothing";
}

TEST_F(DM1ToDM2Model, LoneTorchHolderStaysWhenItsTileIsRewritten) {
    auto d = Rooms(1);
    d->AddWallOrnament(0, 38);
    // Position 0: a lone empty holder toggling itself; position 1: a
    // portrait, whose text rewrites the tile's chain.
    ThingId holder = Actuator(*d, 0, 0, 2, 0, ActuatorW2(5, 0), ActuatorW4(1, false, true), Target(0, 2));
    ThingId portrait = Actuator(*d, 0, 0, 2, 1, ActuatorW2(127, 0), 0, 0);
    auto t = Convert(d.get());
    ThingId first = t->maps[0].firstThings[0][2];
    EXPECT_EQ(ThingIndex(holder), ThingIndex(first));
    EXPECT_EQ(ThingCategory(holder), ThingCategory(first));
    // Without a partner showing ornament 46 the holder is not replaced by a text; it gets the
    // ordinary translation of type 5, which is 29.
    EXPECT_EQ(29, ReadLE16(t->GetThingRecord(first) + 2) & 0x7F);
    ThingId second = t->GetNextThing(first);
    EXPECT_EQ(ThingIndex(portrait), ThingIndex(second));
    EXPECT_EQ(2, ThingCategory(t->GetNextThing(second)));
}

TEST_F(DM1ToDM2Model, HolderPairWithoutTorchGivesTextWithBit0Clear) {
    auto d = Rooms(1);
    // The list order is reversed against the file fixture, so graphics 2 now means 38 and graphics
    // 1 means 46. The pair must be recognised by ornament number, not by list position.
    d->AddWallOrnament(0, 46);
    d->AddWallOrnament(0, 38);
    Actuator(*d, 0, 3, 0, 2, ActuatorW2(5, 0), ActuatorW4(2, false, true), Target(3, 0));
    Actuator(*d, 0, 3, 0, 2, ActuatorW2(6, 0), ActuatorW4(1, false, true), Target(3, 0));
    // Not self-targeted: this one is an ordinary actuator and stays.
    ThingId other = Actuator(*d, 0, 3, 0, 2, ActuatorW2(5, 0), ActuatorW4(1, false, true), Target(3, 1));
    auto t = Convert(d.get());
    ThingId first = t->maps[0].firstThings[3][0];
    EXPECT_EQ(ThingIndex(other), ThingIndex(first));
    ThingId text = t->GetNextThing(first);
    ASSERT_EQ(2, ThingCategory(text));
    EXPECT_EQ(2, ThingPosition(text));
    // 2 + 304 + 8192 = 0x2132, one less than in the file fixture, because no torch follows the
    // holders and bit 0 stays clear.
    EXPECT_EQ(uint16_t(2 | (38 << 3) | (4 << 11)), ReadLE16(t->GetThingRecord(text) + 2));
    EXPECT_EQ(kThingEnd, t->GetNextThing(text));
}

TEST_F(DM1ToDM2Model, FullTextDatabaseAddsNoTextsAndKeepsWhatTheyWouldReplace) {
    auto d = Rooms(1);
    d->AddWallOrnament(0, 38);
    d->AddWallOrnament(0, 46);
    ThingId gen = Actuator(*d, 0, 2, 2, 0, ActuatorW2(6, 5), 0, 0);
    ThingId h38 = Actuator(*d, 0, 0, 3, 1, ActuatorW2(5, 0), ActuatorW4(1, false, true), Target(0, 3));
    ThingId h46 = Actuator(*d, 0, 0, 3, 1, ActuatorW2(5, 0), ActuatorW4(2, false, true), Target(0, 3));
    ThingId portrait = Actuator(*d, 0, 0, 3, 2, ActuatorW2(127, 0), 0, 0);
    // Only the counter is raised, which is enough to make the next text allocation fail. The
    // conversion must then leave things linked that a text would otherwise have replaced.
    d->databases[2].used = kDatabaseCapacity;
    auto t = Convert(d.get());
    EXPECT_EQ(kDatabaseCapacity, t->databases[2].used);
    EXPECT_EQ(ActuatorW2(50, 5), ReadLE16(t->GetThingRecord(gen) + 2));
    EXPECT_EQ(kThingEnd, t->GetNextThing(t->maps[0].firstThings[2][2]));
    // The holders stay on their tile (converted), the portrait ends it.
    ThingId first = t->maps[0].firstThings[0][3];
    // The mask drops the two position bits and compares category and index only.
    EXPECT_EQ(h38 & 0x3FFF, first & 0x3FFF);
    EXPECT_EQ(h46 & 0x3FFF, t->GetNextThing(first) & 0x3FFF);
    EXPECT_EQ(portrait & 0x3FFF, t->GetNextThing(t->GetNextThing(first)) & 0x3FFF);
    EXPECT_EQ(kThingEnd, t->GetNextThing(portrait));
    EXPECT_EQ(ActuatorW2(29, 0), ReadLE16(t->GetThingRecord(h38) + 2));
    EXPECT_EQ(ActuatorW2(126, 0), ReadLE16(t->GetThingRecord(portrait) + 2));
}

TEST_F(DM1ToDM2Model, ActuatorTypeTableOnWalls) {
    struct Case {
        int oldType, newType;
        bool onceAfter;
    } cases[] = {{2, 42, false},  {5, 29, false},  {6, 29, false},  {8, 0, false},   {9, 0, false},
                 {11, 0, false},  {12, 0, false},  {13, 0, false},  {16, 0, false},  {17, 0, false},
                 {10, 10, false}, {15, 14, false}, {18, 18, false}, {14, 33, false}, {7, 0, false}};
    auto d = Rooms(1);
    std::vector<ThingId> ids;
    // All the actuators share one wall tile and form a single chain, so this also checks that each
    // record is rewritten separately. The value 77 must survive even where the type becomes 0, as
    // for type 7, which has no row in the wall table.
    for (const Case& c : cases) ids.push_back(Actuator(*d, 0, 0, 1, 0, ActuatorW2(c.oldType, 77), 0, 0));
    ThingId something = Actuator(*d, 0, 5, 1, 0, ActuatorW2(1, 1), ActuatorW4(0, true, false), Target(0, 0, 2));
    auto t = Convert(d.get());
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ActuatorW2(cases[i].newType, 77), ReadLE16(t->GetThingRecord(ids[i]) + 2)) << cases[i].oldType;
    // Type 1 with no target aims at its own tile.
    const uint8_t* r = t->GetThingRecord(something);
    EXPECT_EQ(ActuatorW2(24, 1), ReadLE16(r + 2));
    EXPECT_EQ(0, ReadLE16(r + 4));
    // Only the coordinates are filled in; the facing 2 is kept. The word goes from 0x0020 to 32 +
    // 320 + 2048 = 0x0960.
    EXPECT_EQ(Target(5, 1, 2), ReadLE16(r + 6));
}

TEST_F(DM1ToDM2Model, ItemNumbersByActivationCategory) {
    struct Case {
        int value;
        int expected;
    } cases[] = {{25, 2}, {2, 384}, {60, 256 + 9}, {61, 508 + 2}, {62, 5}, {99, 0}, {63, 0}};
    auto d = Rooms(1);
    std::vector<ThingId> ids;
    // The ids cover each outcome: 60 gives 256 + 9 = 265, 99 has no row and gives 0, and 63
    // exceeds the field and gives 0 with a message.
    for (const Case& c : cases) ids.push_back(Actuator(*d, 0, 0, 1, 3, ActuatorW2(3, c.value), 0, 0));
    qdltest::Captured log;
    auto t = Convert(d.get(), &log);
    EXPECT_NE(std::string::npos, log.err.find("Item number 515 of activation id 63 does not fit an actuator"));
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ActuatorW2(3, cases[i].expected), ReadLE16(t->GetThingRecord(ids[i]) + 2)) << cases[i].value;
}

TEST_F(DM1ToDM2Model, SecondPassReportsOverlongAndLoopingChains) {
    auto d = Rooms(1);
    // A chain of 300 weapons on one tile (more than a tile's lists hold),
    // and a two-weapon loop on another.
    ThingId chain[302];
    for (int i = 0; i < 302; ++i) chain[i] = d->AllocRecord(5);
    // The first word of a record is the link to the next thing, so this joins records 0 to 299 and
    // ends the chain at the last one.
    for (int i = 0; i < 300; ++i) WriteLE16(d->GetThingRecord(chain[i]), i + 1 < 300 ? chain[i + 1] : kThingEnd);
    ASSERT_TRUE(d->SetFirstThing(0, 2, 2, chain[0]));
    // The last two weapons point at each other, so a walk along this chain never meets an end
    // marker and must stop by a limit of its own.
    WriteLE16(d->GetThingRecord(chain[300]), chain[301]);
    WriteLE16(d->GetThingRecord(chain[301]), chain[300]);
    ASSERT_TRUE(d->SetFirstThing(0, 3, 3, chain[300]));
    qdltest::Captured log;
    auto t = Convert(d.get(), &log);
    // Each tile says it once and counts the rest of its lines.
    EXPECT_TRUE(qdltest::InOrder(
        log.out, {"Stack [0,2,2] having > 256 items! (257) ?\n", "REF = [5 / 256 (0)]!\n", "... (43 more)\n",
                  "Stack [0,3,3] having > 256 items! (257) ?\n", "This is certainly an error. Debug that prog!\n",
                  "... (767 more)\n", "End of 2nd Pass for Creatures"}));
    EXPECT_EQ(std::string::npos, log.out.find("(258) ?"));
    EXPECT_NE(std::string::npos, log.err.find("STOP"));
}

TEST(DM1ToDM2, DemoDungeonConvertsWithTheRuntimeTables) {
    qdltest::TempDir dir;
    dir.CopyRuntime();
    ASSERT_TRUE(dir.Exists("gamedata/dm1/pc/pcdm_master.dat"));
    qdltest::Captured loading = qdltest::Capture([] { StdTables_Load(); });
    EXPECT_EQ(std::string::npos, loading.err.find("Can't open file"));
    auto dm1 = std::make_unique<DM1Dungeon>();
    {
        ZFile in;
        ASSERT_TRUE(in.Open("gamedata/dm1/pc/pcdm_master.dat"));
        ASSERT_TRUE(dm1->Read(&in, false));
    }
    auto dm2 = std::make_unique<DM2Dungeon>();
    qdltest::Captured log = qdltest::Capture([&] { dm2->ConvertFromDM1(dm1.get()); });
    // Stricter than the other tests: with the full tables the conversion may not print a single
    // error, neither a missing list nor an item number that does not fit.
    EXPECT_EQ("", log.err);
    ZFile out;
    ASSERT_TRUE(dm2->Write(&out, false));
    Bytes file = StreamBytes(out, out.Size());
    EXPECT_EQ("", CheckLayout(file, true));
    auto back = std::make_unique<DM2Dungeon>();
    ZFile in;
    LoadStream(in, file);
    ASSERT_TRUE(back->Read(&in, false));
    EXPECT_EQ(dm1->header.mapCount, back->header.mapCount);
    // Category 2 is left out because the conversion adds texts. Every other category must keep its
    // record count, even when things are taken off their tiles.
    for (int c = 0; c < kThingCategories; ++c)
        if (c != 2) {
            EXPECT_EQ(dm1->databases[c].used, back->databases[c].used) << c;
        }
    // 0x01C0 is the button, destroyable and bashable bits together. The mask leaves each door's
    // own lower bits out of the comparison.
    for (unsigned i = 0; i < back->databases[0].used; ++i)
        EXPECT_EQ(0x01C0, ReadLE16(back->GetRecord(0, i) + 2) & 0x01C0) << "door " << i;
    for (int m = 0; m < back->header.mapCount; ++m) EXPECT_EQ(0x30, back->dm2MapHeaders[m].bytes[14]);
}
