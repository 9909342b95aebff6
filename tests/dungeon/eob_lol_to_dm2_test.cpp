// Eye of the Beholder and Lands of Lore to Dungeon Master II, on kind-7
// sources built through the model the way those importers fill it: Dungeon
// Master maps, tiles and records, header counts left stale (the conversion
// brings them up to date first), and for Lands of Lore first things on
// tiles whose bit 4 the importer did not set.
#include "dungeon/eob_lol_to_dm2.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/zfile.h"
#include "dungeon/dm2_dungeon.h"
#include "support/dungeon/dungeon_builder.h"
#include "support/dungeon/model_compare.h"
#include "support/test_support.h"

using namespace qdlfix;

namespace {

// What an importer of those games hands over: every database with 1022
// records, kind 7.
class Kind7Dungeon : public Dungeon {
public:
    Kind7Dungeon() {
        kind = 7;
        header.mapCount = 0;
        const int* sizes = Dungeon_GetRecordSizeTable();
        for (int c = 0; c < kThingCategories; ++c) AllocDatabase(c, sizes[c]);
    }
};

ThingId Actuator(Dungeon& d, int map, int x, int y, int type, int value, uint16_t w4) {
    ThingId id = d.AllocRecord(3);
    uint8_t* r = d.GetRecord(3, ThingIndex(id));
    WriteLE16(r + 2, uint16_t(type | (value << 7)));
    WriteLE16(r + 4, w4);
    WriteLE16(r + 6, 0);
    EXPECT_TRUE(d.LinkThing(map, x, y, id));
    return id;
}

struct Source {
    std::unique_ptr<Kind7Dungeon> d = std::make_unique<Kind7Dungeon>();
    ThingId door, portrait, creature0, creature2a, creature2b, misc;
    // Three maps of 6 x 6: floor inside, walls round.
    //  map 0: pit (1,1) 0x44, extern (2,2) 0xE0, door square (3,3), a
    //         creature; creature list {4}; door ornaments 1, 5, 7
    //  map 1: nothing living; creature list {7}
    //  map 2: two creatures; creature list {5, 6}; a portrait (type 127,
    //         value 35) on the wall (0,2); wall list {10}
    Source() {
        Dungeon& s = *d;
        for (int m = 0; m < 3; ++m) {
            s.SetMapHeader(m, 6, 6, m, 4 * m, 1, 1, 0);
            for (int i = 0; i < 6; ++i)
                for (int k : {0, 5}) {
                    s.SetTileByte(m, i, k, TileByte(0));
                    s.SetTileByte(m, k, i, TileByte(0));
                }
        }
        s.SetTileByte(0, 1, 1, 0x44);
        s.SetTileByte(0, 2, 2, 0xE0);
        s.SetTileByte(0, 3, 3, TileByte(4, 0x3));
        s.SetTileByte(0, 4, 4, TileByte(7, 0x1F));  // extern with every low bit
        s.mapHeaders[0].bytes[12] = 0x13;           // one creature type, three door ornaments
        s.maps[0].creatureTypes[0] = 4;
        const uint8_t doors[] = {1, 5, 7};
        std::memcpy(s.maps[0].doorOrnaments, doors, 3);
        s.mapHeaders[0].bytes[13] = 0x50;  // an experience level the DM2 form drops
        s.mapHeaders[1].bytes[12] = 0x10;
        s.maps[1].creatureTypes[0] = 7;
        s.mapHeaders[2].bytes[12] = 0x20;
        s.maps[2].creatureTypes[0] = 5;
        s.maps[2].creatureTypes[1] = 6;
        s.AddWallOrnament(2, 10);

        door = s.AddDoor(3, 3, 0, 0, 0, 0, 0, 2);
        creature0 = s.AddCreature(2, 3, 0, 4, kThingEnd, 0, 1, 10, 0, 0, 0);
        creature2a = s.AddCreature(2, 2, 2, 5, kThingEnd, 0, 1, 10, 0, 0, 0);
        creature2b = s.AddCreature(3, 2, 2, 6, kThingEnd, 0, 1, 10, 0, 0, 0);
        misc = s.AddMisc(2, 3, 0, 3, 0, 0);
        portrait = Actuator(s, 2, 0, 2, 127, 35, 0x0800);
        // The importer fills first things only; bit 4 is the conversion's.
        for (int m = 0; m < 3; ++m)
            for (int x = 0; x < 32; ++x)
                for (int y = 0; y < 32; ++y) s.maps[m].tiles[x][y] &= uint8_t(~0x10);
        s.SetTileBit2(0, 1, 2, true);
        s.maps[0].tiles[1][3] |= 0x10;  // bit 4 on a tile without things
        std::memset(s.header.thingCounts, 0, sizeof s.header.thingCounts);
        s.header.textDataSize = 2;
        s.AllocTextData(2);
        s.textData[0] = 0x4142;
        s.textData[1] = 0x4344;
        s.AllocObjectList(3);
        s.objectList[0] = 0x0401;
        s.objectList[1] = kThingEnd;
        s.objectList[2] = kThingNone;
        s.header.objectListSize = 3;
    }
};

std::unique_ptr<DM2Dungeon> Convert(Source& src, bool lol, std::string* out = nullptr) {
    auto t = std::make_unique<DM2Dungeon>();
    qdltest::Captured log =
        qdltest::Capture([&] { EXPECT_FALSE(lol ? t->ConvertFromLoL(src.d.get()) : t->ConvertFromEOB(src.d.get())); });
    if (out) *out = log.out;
    return t;
}

}  // namespace

TEST(EobLolToDM2, CommonStepsOfBothConversions) {
    for (bool lol : {false, true}) {
        SCOPED_TRACE(lol ? "LoL" : "EOB");
        Source src;
        auto t = Convert(src, lol);
        // Header counts were brought up to date on the source and copied.
        EXPECT_EQ(3, src.d->header.thingCounts[4]) << "three creature groups";
        EXPECT_EQ(3, t->header.thingCounts[4]);
        EXPECT_EQ(1, t->header.thingCounts[3]);
        EXPECT_EQ(3, t->header.mapCount);
        for (int c = 0; c < kThingCategories; ++c) {
            ASSERT_EQ(src.d->databases[c].used, t->databases[c].used) << c;
            size_t bytes = size_t(src.d->databases[c].used) * size_t(src.d->databases[c].recordSize);
            if (bytes && c != 0 && c != 3) {
                EXPECT_EQ(0, std::memcmp(src.d->databases[c].records, t->databases[c].records, bytes)) << c;
            }
        }
        ASSERT_EQ(2, t->textSize);
        EXPECT_EQ(0x4344, t->textData[1]);
        ASSERT_EQ(3u, t->objectListLength);
        EXPECT_EQ(kThingNone, t->objectList[2]);
        // Door ornaments move up by two; the list entries past the count stay.
        EXPECT_EQ(3, t->maps[0].doorOrnaments[0]);
        EXPECT_EQ(7, t->maps[0].doorOrnaments[1]);
        EXPECT_EQ(9, t->maps[0].doorOrnaments[2]);
        EXPECT_EQ(0, t->maps[0].doorOrnaments[3]);
        // DM2 map headers: no experience level, graphics set 3.
        for (int m = 0; m < 3; ++m) {
            const MapHeader& h = t->dm2MapHeaders[m];
            EXPECT_EQ(0x0180, ReadLE16(h.bytes + 2));
            EXPECT_EQ(0, h.bytes[13]);
            EXPECT_EQ(0x30, h.bytes[14]);
            EXPECT_EQ(4 * m, h.bytes[6]);
            EXPECT_EQ(m, h.Level());
            EXPECT_EQ(6, h.Width());
        }
        EXPECT_EQ(0x50, t->mapHeaders[0].bytes[13]) << "the DM1-form header is copied as it was";
    }
}

TEST(EobLolToDM2, EobTurnsPitsAndExternsIntoFloorAndPlacesNoThings) {
    Source src;
    auto t = Convert(src, false);
    struct Case {
        int x, y;
        uint8_t expected;
    } cases[] = {{1, 1, 0x24}, {2, 2, 0x20}, {4, 4, 0x2F}, {3, 3, TileByte(4, 0x3)}, {0, 0, 0x00}, {1, 3, 0x30}};
    for (const Case& c : cases) EXPECT_EQ(c.expected, t->maps[0].tiles[c.x][c.y]) << c.x << "," << c.y;
    for (int m = 0; m < 3; ++m)
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y) ASSERT_EQ(kThingEnd, t->maps[m].firstThings[x][y]);
    // Lists as copied apart from the door ornaments: creature lists kept.
    EXPECT_EQ(1, t->mapHeaders[0].CreatureTypeCount());
    EXPECT_EQ(2, t->mapHeaders[2].CreatureTypeCount());
    EXPECT_EQ(0x0800 | 0, ReadLE16(t->GetThingRecord(src.portrait) + 4)) << "records are not rewritten";
    EXPECT_EQ(1, t->dm2MapHeaders[2].bytes[10]);

    // The result writes and reads back.
    ZFile out;
    ASSERT_TRUE(t->Write(&out, false));
    Bytes file = StreamBytes(out, out.Size());
    EXPECT_EQ("", CheckLayout(file, true));
    auto back = std::make_unique<DM2Dungeon>();
    ZFile in;
    LoadStream(in, file);
    EXPECT_TRUE(back->Read(&in, false));
    EXPECT_EQ(0x24, back->maps[0].tiles[1][1]);
}

TEST(EobLolToDM2, LolCopiesChainsAndRewritesDoorsPortraitsAndCreatureLists) {
    Source src;
    std::string log;
    auto t = Convert(src, true, &log);
    EXPECT_NE(std::string::npos, log.find("Converted Creature = 3"));
    // Tiles unchanged, bit 4 on every tile with a first thing.
    EXPECT_EQ(0x44, t->maps[0].tiles[1][1]);
    EXPECT_EQ(0xE0, t->maps[0].tiles[2][2]);
    EXPECT_EQ(TileByte(4, 0x3) | 0x10, t->maps[0].tiles[3][3]);
    EXPECT_EQ(TileByte(1) | 0x10, t->maps[0].tiles[2][3]);
    EXPECT_EQ(TileByte(1, 0x4), t->maps[0].tiles[1][2]);
    for (int m = 0; m < 3; ++m)
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y)
                ASSERT_EQ(src.d->maps[m].firstThings[x][y], t->maps[m].firstThings[x][y]) << m << x << y;
    EXPECT_EQ(src.creature0, t->maps[0].firstThings[2][3] & 0x3FFF);
    EXPECT_EQ(src.misc, t->GetNextThing(t->maps[0].firstThings[2][3]) & 0x3FFF);

    // Door: bit 6 set, the rest kept.
    EXPECT_EQ(uint16_t(ReadLE16(src.d->GetThingRecord(src.door) + 2) | 0x40),
              ReadLE16(t->GetThingRecord(src.door) + 2));
    // Portrait: type 126, value 35 mod 16, once set, graphics = position of
    // 91 in its own map's list, which gains 91 and 92 once.
    const uint8_t* p = t->GetThingRecord(src.portrait);
    EXPECT_EQ(uint16_t(126 | (3 << 7)), ReadLE16(p + 2));
    EXPECT_EQ(uint16_t(0x0800 | 0x0004 | (2 << 12)), ReadLE16(p + 4));
    ASSERT_EQ(3, t->dm2MapHeaders[2].bytes[10]);
    EXPECT_EQ(91, t->maps[2].wallOrnaments[1]);
    EXPECT_EQ(92, t->maps[2].wallOrnaments[2]);
    EXPECT_EQ(0, t->dm2MapHeaders[0].bytes[10]) << "map 0 has no portrait";
    // Creature lists: map 0 keeps its entries and gains 9; the others hold
    // 9 where creatures live and nothing elsewhere; the groups keep their types.
    EXPECT_EQ(2, t->mapHeaders[0].CreatureTypeCount());
    EXPECT_EQ(4, t->maps[0].creatureTypes[0]);
    EXPECT_EQ(9, t->maps[0].creatureTypes[1]);
    EXPECT_EQ(0, t->mapHeaders[1].CreatureTypeCount());
    EXPECT_EQ(0, t->dm2MapHeaders[1].CreatureTypeCount());
    EXPECT_EQ(1, t->mapHeaders[2].CreatureTypeCount());
    EXPECT_EQ(1, t->dm2MapHeaders[2].CreatureTypeCount());
    EXPECT_EQ(9, t->maps[2].creatureTypes[0]);
    EXPECT_EQ(5, t->GetThingSubtype(src.creature2a));

    // The result writes and reads back with its chains.
    ZFile out;
    ASSERT_TRUE(t->Write(&out, false));
    Bytes file = StreamBytes(out, out.Size());
    EXPECT_EQ("", CheckLayout(file, true));
    auto back = std::make_unique<DM2Dungeon>();
    ZFile in;
    LoadStream(in, file);
    EXPECT_TRUE(back->Read(&in, false));
    EXPECT_EQ(t->maps[2].firstThings[0][2], back->maps[2].firstThings[0][2]);
    EXPECT_EQ(uint16_t(126 | (3 << 7)), ReadLE16(back->GetThingRecord(src.portrait) + 2));
}

TEST(EobLolToDM2, LolMapZeroAlreadyListingNineGainsNoSecondEntry) {
    Source src;
    src.d->mapHeaders[0].bytes[12] = 0x23;
    src.d->maps[0].creatureTypes[1] = 9;
    auto t = Convert(src, true);
    EXPECT_EQ(2, t->mapHeaders[0].CreatureTypeCount());
    EXPECT_EQ(9, t->maps[0].creatureTypes[1]);
}
