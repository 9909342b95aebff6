// Editing a dungeon: map definitions and lists, thing creation and linking,
// tile stacks, damaged chains and moving a database into a spare one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "dungeon/dungeon.h"
#include "support/test_support.h"

namespace {

// Gives each category a database with the record size from the table and no record in use, so the
// first allocation in a category gets index 0.
std::unique_ptr<Dungeon> DungeonWithRecords() {
    auto d = std::make_unique<Dungeon>();
    const int* sizes = Dungeon_GetRecordSizeTable();
    for (int c = 0; c < kThingCategories; ++c) d->AllocDatabase(c, sizes[c]);
    return d;
}

// Reads the chain of a tile straight from the record bytes (bounded).
std::vector<ThingId> ChainOf(Dungeon& d, int map, int x, int y) {
    // Does not use the dungeon's own walking code, so a mistake there cannot hide itself in the
    // tests that compare chains.
    std::vector<ThingId> chain;
    ThingId id = d.maps[map].firstThings[x][y];
    // A damaged chain can loop. 600 is above the longest chain the tests build and keeps the walk
    // finite.
    while (id != kThingEnd && chain.size() < 600) {
        chain.push_back(id);
        // Bits 0-9 of an id are the record index, bits 10-13 the category and the top two bits the
        // position. For example, 0x1401 is category 5, index 1, position 0.
        const ThingDatabase& db = d.databases[(id >> 10) & 15];
        unsigned index = id & 0x3FF;
        // The id is already in the result at this point, so a link to a missing record still shows
        // up in the comparison.
        if (!db.records || index >= db.capacity) break;
        // The first word of a record is the id of the next thing.
        id = ReadLE16(db.records + index * db.recordSize);
    }
    return chain;
}

// Writes a raw next link into a record (a damaged file's chain).
void SetLink(Dungeon& d, ThingId of, ThingId next) { WriteLE16(d.GetRecord(ThingCategory(of), ThingIndex(of)), next); }

// Offset 0 gives the link to the next thing, and offset 2 the word that holds the packed fields of
// doors, teleporters and items.
uint16_t Word(Dungeon& d, ThingId id, int offset) {
    return ReadLE16(d.GetRecord(ThingCategory(id), ThingIndex(id)) + offset);
}

}  // namespace

// ------------------------------------------------------------------ linking

TEST(DungeonLink, ChainRunsByPositionThenOrderOfLinking) {
    // In the first case the things are linked at positions 2, 0 and 2. The one at position 0 moves
    // to the front and the two at position 2 keep their linking order, which gives 1, 0, 2.
    struct Case {
        std::vector<int> positions;  // position of the k-th linked thing
        std::vector<int> order;      // linking indices in chain order
    } cases[] = {
        {{2, 0, 2}, {1, 0, 2}},
        {{3, 2, 1, 0}, {3, 2, 1, 0}},
        {{1, 1, 1}, {0, 1, 2}},
        {{0, 3, 0, 3, 1}, {0, 2, 4, 1, 3}},
    };
    for (const Case& c : cases) {
        auto d = DungeonWithRecords();
        d->SetMapSize(0, 4, 4);
        std::vector<ThingId> linked;
        for (size_t k = 0; k < c.positions.size(); ++k) {
            ThingId id = ThingWithPosition(d->AllocRecord(10), c.positions[k]);
            ASSERT_TRUE(d->LinkThing(0, 2, 3, id));
            linked.push_back(id);
        }
        std::vector<ThingId> expected;
        for (int k : c.order) expected.push_back(linked[k]);
        EXPECT_EQ(ChainOf(*d, 0, 2, 3), expected);
        EXPECT_TRUE(TileHasThings(d->maps[0].tiles[2][3]));
        // The tile's first id carries its own position bits, so they must show the lowest position
        // present.
        EXPECT_EQ(ThingPosition(d->maps[0].firstThings[2][3]), c.positions[c.order[0]]);
    }
}

TEST(DungeonLink, RefusalsLeaveTheTileAlone) {
    auto d = DungeonWithRecords();
    ThingId a = d->AllocRecord(5);
    ASSERT_TRUE(d->LinkThing(0, 1, 1, a));
    // The thing at index 1 is new to the tile, so the last three rows can fail just on their
    // coordinates: tiles run from 0 to 31 and maps from 0 to 255.
    struct Case {
        int map, x, y;
        ThingId id;
    } refused[] = {
        {0, 1, 1, kThingEnd},
        {0, 1, 1, kThingNone},
        {0, 1, 1, a},                        // already on the tile
        {0, 1, 1, ThingWithPosition(a, 3)},  // the same thing at another position
        {0, 32, 1, MakeThingId(5, 1, 0)},
        {256, 1, 1, MakeThingId(5, 1, 0)},
        {-1, 1, 1, MakeThingId(5, 1, 0)},
    };
    for (const Case& c : refused) EXPECT_FALSE(d->LinkThing(c.map, c.x, c.y, c.id));
    // Compares whole ids, so the refused call with position 3 must not have changed the position
    // of the linked thing either.
    EXPECT_EQ(ChainOf(*d, 0, 1, 1), std::vector<ThingId>{a});

    auto bare = std::make_unique<Dungeon>();
    EXPECT_FALSE(bare->LinkThing(0, 1, 1, MakeThingId(5, 0, 0))) << "no record to link";
    EXPECT_EQ(bare->maps[0].firstThings[1][1], kThingEnd);
}

TEST(DungeonLink, LoopingChainsEnd) {
    auto d = DungeonWithRecords();
    ThingId a = d->AllocRecord(6), b = d->AllocRecord(6), c = d->AllocRecord(6);
    // Tile (1,1): a -> b -> a -> ...; tile (2,2): c -> c -> ...
    d->SetFirstThing(0, 1, 1, a);
    SetLink(*d, a, b);
    SetLink(*d, b, a);
    d->SetFirstThing(0, 2, 2, c);
    SetLink(*d, c, c);

    // The stack takes in a thing once and stops at the first repeat, so the loop of a and b gives
    // two entries.
    TileStack loop(d.get(), a);
    EXPECT_EQ(loop.Count(0), 2u);
    EXPECT_EQ(loop.Get(0, 0), a);
    EXPECT_EQ(loop.Get(1, 0), b);
    // The plain walk does not look for repeats; the length limit is what ends it.
    EXPECT_EQ(d->WalkChain(a, nullptr, nullptr), kMaxChainLength);

    // Linking onto the looping tile repairs it.
    ThingId n = d->AllocRecord(6);
    // Linking collects the chain into a stack, adds the new thing and writes the links again, so
    // the last record gets a proper end in place of the link back to a.
    ASSERT_TRUE(d->LinkThing(0, 1, 1, n));
    EXPECT_EQ(ChainOf(*d, 0, 1, 1), (std::vector<ThingId>{a, b, n}));
    ASSERT_TRUE(d->LinkThing(0, 2, 2, d->AllocRecord(6)));
    EXPECT_EQ(ChainOf(*d, 0, 2, 2).size(), 2u);

    // A long chain of distinct things: each position list holds 128.
    auto big = DungeonWithRecords();
    // Freshly allocated ids have position 0, so the 300 things compete for a single position list.
    std::vector<ThingId> ids;
    for (int i = 0; i < 300; ++i) ids.push_back(big->AllocRecord(10));
    for (int i = 0; i + 1 < 300; ++i) SetLink(*big, ids[i], ids[i + 1]);
    SetLink(*big, ids[299], kThingEnd);
    TileStack full(big.get(), ids[0]);
    EXPECT_EQ(full.Count(0), 128u);
    EXPECT_EQ(full.Get(127, 0), ids[127]);
    EXPECT_EQ(full.Get(128, 0), kThingEnd);
    EXPECT_FALSE(full.Add(ids[200], 0));
    // The list holds ids 0 to 127. `ids[200]` is therefore not a duplicate and `ids[3]` can be
    // found, which leaves the full list as the reason for the refusal.
    EXPECT_FALSE(full.InsertAfter(ids[200], ids[3], 0));
    EXPECT_EQ(full.Count(0), 128u);
}

TEST(DungeonLink, WalkerStopsAtMissingRecords) {
    auto d = DungeonWithRecords();
    ThingId a = d->AllocRecord(4);
    SetLink(*d, a, MakeThingId(7, 1000, 0));  // into a database about to lose its records
    // The link is set first and its target database freed afterwards, so the chain points at a
    // record that no longer exists. The walk must count a alone and must not pass the dead id to
    // the callback.
    d->FreeDatabase(7);
    std::vector<ThingId> seen;
    // Without captures the lambda converts to a plain function pointer, so the result vector
    // travels through the context pointer.
    auto collect = [](ThingId id, void* ctx) {
        static_cast<std::vector<ThingId>*>(ctx)->push_back(id);
        return true;
    };
    EXPECT_EQ(d->WalkChain(a, collect, &seen), 1);
    EXPECT_EQ(seen, std::vector<ThingId>{a});
    EXPECT_EQ(d->WalkChain(kThingEnd, collect, &seen), 0);
}

// ---------------------------------------------------------------- TileStack

TEST(DungeonTileStack, InsertRemoveAndRelink) {
    auto d = DungeonWithRecords();
    ThingId a = d->AllocRecord(5), b = d->AllocRecord(5), c = d->AllocRecord(5);
    ThingId e = ThingWithPosition(d->AllocRecord(6), 1);
    ASSERT_TRUE(d->LinkThing(0, 4, 4, a));
    ASSERT_TRUE(d->LinkThing(0, 4, 4, b));
    ASSERT_TRUE(d->LinkThing(0, 4, 4, e));

    TileStack s(d.get(), d->maps[0].firstThings[4][4]);
    EXPECT_FALSE(s.modified);
    // Relink works on the `modified` flag, and a stack that was just built has nothing to write.
    EXPECT_FALSE(s.Relink()) << "nothing changed";
    EXPECT_EQ(s.Count(0), 2u);
    EXPECT_EQ(s.Count(1), 1u);

    // Insert after a (found by category and index; its position bits ignored).
    s.MarkRemoved(1, 0);  // b
    // c takes index 1 and pushes b to index 2. The removed mark set on index 1 must move along, or
    // Relink would drop c and keep b.
    EXPECT_TRUE(s.InsertAfter(c, ThingWithPosition(a, 2), 0));
    EXPECT_EQ(s.Get(0, 0), a);
    EXPECT_EQ(s.Get(1, 0), c);
    EXPECT_EQ(s.Get(2, 0), b);
    EXPECT_FALSE(s.removed[0][1]);
    EXPECT_TRUE(s.removed[0][2]) << "removed marks move with their entries";
    // Not found: nothing changes.
    EXPECT_TRUE(s.InsertAfter(c, MakeThingId(9, 9, 0), 0));
    EXPECT_EQ(s.Count(0), 3u);

    ASSERT_TRUE(s.Relink());
    // The stack knows a chain but not the tile it came from. Relink updates the record links and
    // `first`, and the caller must store `first` in the tile, or the tile would keep its old
    // start.
    ASSERT_TRUE(d->SetFirstThing(0, 4, 4, s.first));
    EXPECT_EQ(ChainOf(*d, 0, 4, 4), (std::vector<ThingId>{a, c, e}));
    EXPECT_EQ(Word(*d, b, 0), ThingWithPosition(e, 1)) << "a removed record keeps its old link";

    // Removing everything empties the tile's first thing.
    TileStack all(d.get(), s.first);
    // Marked entries still count until Relink, so the index can run up to Count while entries are
    // being marked.
    for (int p = 0; p < 4; ++p)
        for (unsigned i = 0; i < all.Count(p); ++i) all.MarkRemoved(i, p);
    // Relink refuses an unmodified stack, so the flag must be true before the call.
    all.modified = true;
    ASSERT_TRUE(all.Relink());
    EXPECT_EQ(all.first, kThingEnd);
}

TEST(DungeonTileStack, Refusals) {
    auto d = DungeonWithRecords();
    TileStack s(d.get(), kThingEnd);
    // Positions run from 0 to 3, so 4 and -1 are just outside on either side.
    EXPECT_FALSE(s.Add(MakeThingId(5, 0, 0), 4));
    EXPECT_FALSE(s.Add(MakeThingId(5, 0, 0), -1));
    EXPECT_FALSE(s.Add(kThingEnd, 0));
    EXPECT_FALSE(s.Add(MakeThingId(5, 1023, 0), 0));
    EXPECT_EQ(s.Get(0, 0), kThingEnd);
    EXPECT_EQ(s.Get(0, 7), kThingEnd);
    // Marks outside the lists are ignored and must not set `modified`, which would cause a
    // needless relink.
    s.MarkRemoved(500, 0);
    s.MarkRemoved(0, 9);
    EXPECT_FALSE(s.modified);

    TileStack orphan(nullptr, MakeThingId(5, 0, 0));
    EXPECT_FALSE(orphan.Add(MakeThingId(5, 0, 0), 0));
    EXPECT_EQ(orphan.Get(0, 0), kThingEnd);
    // With the flag set, the missing dungeon is the remaining reason for Relink to refuse.
    orphan.modified = true;
    EXPECT_FALSE(orphan.Relink());

    // Relinking things whose database has no records writes nothing.
    auto bare = std::make_unique<Dungeon>();
    TileStack s2(bare.get(), kThingEnd);
    // Add accepts ids without looking for their records, so the stack can be filled here although
    // no database exists.
    ASSERT_TRUE(s2.Add(MakeThingId(3, 0, 0), 0));
    ASSERT_TRUE(s2.Add(MakeThingId(3, 1, 2), 2));
    EXPECT_TRUE(s2.Relink());
    // Even with no links written, `first` becomes the entry with the lowest position.
    EXPECT_EQ(s2.first, MakeThingId(3, 0, 0));
}

// ---------------------------------------------------------------- creators

TEST(DungeonCreate, DoorFieldsKeepTheOtherBits) {
    auto d = DungeonWithRecords();
    // Filling the word with ones shows which bits the creator clears and which it leaves alone.
    WriteLE16(d->GetRecord(0, 0) + 2, 0xFFFF);
    ThingId id = d->AddDoor(1, 1, 0, 1, 0, 1, 0, 5);
    ASSERT_EQ(id, MakeThingId(0, 0, 0));
    // bit 0 and bits 9-15 kept; ornament 5 in bits 1-4, button bit 6, destroyable bit 7.
    EXPECT_EQ(Word(*d, id, 2), 0xFE01 | (5 << 1) | 0x40 | 0x80);
    ThingId out = 0;
    EXPECT_TRUE(d->AddDoor(&out, 2, 2, 0, 0, 1, 0, 3, 0x1F));
    EXPECT_EQ(out, MakeThingId(0, 1, 0));
    // The ornament field has four bits, so 0x1F is stored as 0xF << 1 = 0x1E. With the two flags
    // the masked word is 0x13E.
    EXPECT_EQ(Word(*d, out, 2) & 0x01FE, 0x20 | 0x100 | 0x1E);
    EXPECT_EQ(ChainOf(*d, 0, 2, 2), std::vector<ThingId>{out});
}

TEST(DungeonCreate, TeleporterTurnsTheSquareIntoATeleporter) {
    auto d = DungeonWithRecords();
    d->SetMapSize(0, 8, 8);
    d->SetTileAttributes(0, 3, 3, 0x3);
    ThingId id = d->AddTeleporter(3, 3, 0, 31, 17, 9, 1, 1, 1, 1, 1);
    ASSERT_FALSE(IsNullThing(id));
    // The square type is in the top three bits: 5 << 5 = 0xA0. 0x10 marks a tile with things, and
    // the attribute bits 0x3 survive the change of type, which gives 0xB3.
    EXPECT_EQ(d->maps[0].tiles[3][3], 0xA0 | 0x10 | 0x3);
    // The target x is in bits 0-4 and y in bits 5-9: 31 | 17 << 5 = 0x23F, and with the flags
    // 0xF23F. The target map has a byte of its own at offset 5.
    EXPECT_EQ(Word(*d, id, 2), 31 | (17 << 5) | 0xF000);
    EXPECT_EQ(d->GetRecord(1, 0)[5], 9);
    EXPECT_EQ(ChainOf(*d, 0, 3, 3), std::vector<ThingId>{id});
}

TEST(DungeonCreate, CreatureFieldsAndTypeList) {
    struct Case {
        // The field has two bits and stores the count minus one, so 1 to 4 become 0 to 3. Counts
        // outside that range are stored as 0, a single creature, rather than wrapping: 5 gives 0.
        int count;
        int countBits;
    } counts[] = {{-2, 0}, {0, 0}, {1, 0}, {2, 1}, {4, 3}, {5, 0}};
    for (const Case& c : counts) {
        auto d = DungeonWithRecords();
        ThingId id = d->AddCreature(5, 6, 0, -3, MakeThingId(5, 7, 0), 0xA5, c.count, 100, 200, 300, 400);
        ASSERT_FALSE(IsNullThing(id));
        const uint8_t* r = d->GetRecord(4, 0);
        EXPECT_EQ(ReadLE16(r + 2), MakeThingId(5, 7, 0));
        // The type is a signed byte, so -3 is stored as 0xFD and the subtype lookup must extend
        // the sign to return -3 again.
        EXPECT_EQ(static_cast<int8_t>(r[4]), -3);
        EXPECT_EQ(r[5], 0xA5);
        EXPECT_EQ(ReadLE16(r + 6), 100);
        EXPECT_EQ(ReadLE16(r + 12), 400);
        EXPECT_EQ((ReadLE16(r + 14) >> 5) & 3, c.countBits) << c.count;
        EXPECT_EQ(d->GetThingSubtype(id), -3);
    }
    auto d = DungeonWithRecords();
    ThingId out = 0;
    EXPECT_TRUE(d->AddCreature(&out, 1, 1, 0, 12, kThingEnd, 0, 1, 5, 0, 0, 0));
    EXPECT_EQ(out, MakeThingId(4, 0, 0));
    // A second creature of type 12 must not add a second entry; the next new type, 7, goes into
    // slot 1.
    d->AddCreature(2, 1, 0, 12, kThingEnd, 0, 1, 5, 0, 0, 0);
    d->AddCreature(3, 1, 0, 7, kThingEnd, 0, 1, 5, 0, 0, 0);
    EXPECT_EQ(d->mapHeaders[0].CreatureTypeCount(), 2);
    // Both header arrays must get the count, because the dungeon kind decides which of them is
    // read.
    EXPECT_EQ(d->dm2MapHeaders[0].CreatureTypeCount(), 2);
    EXPECT_EQ(d->maps[0].creatureTypes[0], 12);
    EXPECT_EQ(d->maps[0].creatureTypes[1], 7);
}

TEST(DungeonCreate, ItemFields) {
    auto d = DungeonWithRecords();
    WriteLE16(d->GetRecord(6, 0) + 2, 0xFFFF);
    ThingId cloth = d->AddClothing(1, 1, 0, 0x15, 2, 0, 7);
    // Bits 0-8 and bit 14 are replaced and the rest kept, which gives 0xFE95. The nonzero
    // arguments 2 and 7 each set one bit, whatever their value.
    EXPECT_EQ(Word(*d, cloth, 2), (0xFFFF & ~0x41FF) | 0x15 | 0x80 | 0x4000);
    ThingId misc = d->AddMisc(1, 1, 0, 0x7F, 0, 2);
    // The last argument fills the top two bits: 2 << 14 = 0x8000.
    EXPECT_EQ(Word(*d, misc, 2) & 0xC0FF, 0x7F | 0x8000);
    EXPECT_EQ(d->GetThingSubtype(misc), 0x7F);
    WriteLE16(d->GetRecord(5, 0) + 2, 0x1234);
    ThingId weapon = d->AddWeapon(1, 1, 0, 9);
    EXPECT_EQ(weapon, MakeThingId(5, 0, 0));
    EXPECT_EQ(Word(*d, weapon, 2), 0x1234) << "a weapon keeps its record's contents";
    // The three items share position 0, so their order is that of creation even though they are in
    // different databases.
    EXPECT_EQ(ChainOf(*d, 0, 1, 1), (std::vector<ThingId>{cloth, misc, weapon}));
}

TEST(DungeonCreate, StubsAndFullOrMissingDatabasesCreateNothing) {
    auto d = DungeonWithRecords();
    EXPECT_EQ(d->AddActuator(1, 1, 0), kThingEnd);
    EXPECT_EQ(d->AddPotion(1, 1, 0, 3, 4), kThingEnd);
    EXPECT_EQ(d->AddContainer(1, 1, 0, 0), kThingEnd);
    for (ThingId id : {d->CreateText(), d->CreateScroll(), d->CreateMissile(), d->CreateCloud(), d->CreateActuator()})
        EXPECT_EQ(id, kThingEnd);
    for (int c : {2, 3, 7, 8, 9, 14, 15}) EXPECT_EQ(d->databases[c].used, 0u) << c;
    EXPECT_EQ(d->maps[0].firstThings[1][1], kThingEnd);

    // A full database and a tile outside the model spend no record.
    d->databases[10].used = 1022;
    EXPECT_EQ(d->AddMisc(2, 2, 0, 1, 1, 0), kThingEnd);
    EXPECT_EQ(d->maps[0].firstThings[2][2], kThingEnd);
    struct Case {
        int x, y, map;
    } outside[] = {{32, 0, 0}, {0, 32, 0}, {-1, 0, 0}, {0, 0, 256}, {0, 0, -1}};
    for (const Case& c : outside) {
        EXPECT_EQ(d->AddClothing(c.x, c.y, c.map, 1, 1, 0, 0), kThingEnd);
        EXPECT_EQ(d->AddCreature(c.x, c.y, c.map, 1, kThingEnd, 0, 1, 1, 1, 1, 1), kThingEnd);
        EXPECT_EQ(d->AddTeleporter(c.x, c.y, c.map, 0, 0, 0), kThingEnd);
    }
    EXPECT_EQ(d->databases[6].used, 0u);
    EXPECT_EQ(d->databases[4].used, 0u);
    EXPECT_EQ(d->databases[1].used, 0u);

    auto bare = std::make_unique<Dungeon>();
    EXPECT_EQ(bare->AddDoor(1, 1, 0, 1, 1, 0, 0, 0), kThingEnd);
    EXPECT_EQ(bare->AddCreature(1, 1, 0, 1, kThingEnd, 0, 1, 1, 1, 1, 1), kThingEnd);
    // A creature that could not be created must not leave its type in the map's list.
    EXPECT_EQ(bare->maps[0].creatureTypes[0], 0);
    // A database whose records are too short for a creature.
    ASSERT_TRUE(bare->AllocDatabase(4, 8));
    EXPECT_EQ(bare->AddCreature(1, 1, 0, 1, kThingEnd, 0, 1, 1, 1, 1, 1), kThingEnd);
    EXPECT_EQ(bare->databases[4].used, 0u);
}

// ------------------------------------------------------------- maps, lists

TEST(DungeonMaps, SetMapHeaderWritesBothHeadersAndFills) {
    auto d = std::make_unique<Dungeon>();
    // The low five bits are set in advance to show that filling the map replaces the square type
    // alone.
    d->maps[2].tiles[0][0] = 0x1F;
    d->maps[2].tiles[12][3] = 0x55;    // outside the new size
    d->mapHeaders[2].bytes[8] = 0x30;  // bits 4-5 kept
    // Several arguments are wider than their fields and get cut: level 0x17 to 7, square type 0x0D
    // to 5 and graphics set 0x1B to 0xB.
    ASSERT_TRUE(d->SetMapHeader(2, 12, 3, 0x17, 40, 50, 0x0D, 0x1B));
    for (const MapHeader* h : {&d->mapHeaders[2], &d->dm2MapHeaders[2]}) {
        EXPECT_EQ(h->Width(), 12);
        EXPECT_EQ(h->Height(), 3);
        EXPECT_EQ(h->Level(), 7);
        EXPECT_EQ(h->XOffset(), 40);
        EXPECT_EQ(h->YOffset(), 50);
    }
    EXPECT_EQ(d->mapHeaders[2].SizeWord() & 0x30, 0x30);
    EXPECT_EQ(d->dm2MapHeaders[2].GraphicsSet(), 0xB);
    // Just the DM2 header stores the graphics set; the other one stays 0 there.
    EXPECT_EQ(d->mapHeaders[2].GraphicsSet(), 0);
    EXPECT_EQ(d->maps[2].width, 12);
    EXPECT_EQ(d->maps[2].height, 3);
    EXPECT_EQ(d->maps[2].tiles[0][0], 0xBF);  // type 5, low bits kept
    EXPECT_EQ(d->maps[2].tiles[11][2], 0xA0);
    EXPECT_EQ(d->maps[2].tiles[12][3], 0x55);
    // Defining map 2 raises the count to 3, the index plus one. Defining a lower map later leaves
    // it at 3.
    EXPECT_EQ(d->header.mapCount, 3);

    // Sizes below 1 are raised to 1, since the header stores size minus one and has no form for an
    // empty map.
    ASSERT_TRUE(d->SetMapSize(0, 0, -4));
    EXPECT_EQ(d->mapHeaders[0].Width(), 1);
    EXPECT_EQ(d->mapHeaders[0].Height(), 1);
    EXPECT_EQ(d->header.mapCount, 3);
    ASSERT_TRUE(d->AddMap(32, 32));
    EXPECT_EQ(d->header.mapCount, 4);
    EXPECT_EQ(d->mapHeaders[3].Width(), 32);

    EXPECT_TRUE(d->SetMapSize(254, 5, 5));
    EXPECT_EQ(d->header.mapCount, 255);
    EXPECT_FALSE(d->SetMapSize(255, 5, 5)) << "the map count would wrap to 0";
    EXPECT_FALSE(d->AddMap(5, 5));
    EXPECT_FALSE(d->SetMapSize(-1, 5, 5));
    EXPECT_EQ(d->header.mapCount, 255);
}

TEST(DungeonMaps, ClearMap) {
    auto d = DungeonWithRecords();
    d->SetMapHeader(1, 10, 10, 3, 4, 5, 1, 2);
    d->AddCreature(2, 2, 1, 9, kThingEnd, 0, 1, 1, 0, 0, 0);
    d->AddWallOrnament(1, 4);
    d->mapHeaders[1].bytes[13] = 0xA7;
    // This tile is outside the 10 x 10 map, and clearing is expected to cover the whole 32 x 32
    // grid.
    d->maps[1].tiles[31][31] = 0x20;
    ASSERT_TRUE(d->ClearMap(1, false));
    EXPECT_EQ(d->maps[1].tiles[2][2], 0);
    EXPECT_EQ(d->maps[1].tiles[31][31], 0);
    EXPECT_EQ(d->maps[1].firstThings[2][2], kThingEnd);
    EXPECT_EQ(d->maps[1].creatureTypes[0], 9) << "lists kept without full";
    // Without the full flag the headers stay as they are, so the map keeps its size.
    EXPECT_EQ(d->mapHeaders[1].Width(), 10);

    ASSERT_TRUE(d->ClearMap(1, true));
    const MapHeader& h = d->mapHeaders[1];
    EXPECT_EQ(d->maps[1].creatureTypes[0], 0);
    EXPECT_EQ(d->maps[1].wallOrnaments[0], 0);
    EXPECT_EQ(h.bytes[10], 0);
    EXPECT_EQ(h.bytes[12], 0);
    // The upper four bits of 0xA7 are cleared and the lower four stay.
    EXPECT_EQ(h.bytes[13], 0x07);
    EXPECT_EQ(h.bytes[15], 0x10);
    EXPECT_EQ(h.Width(), 32);
    EXPECT_EQ(h.Height(), 32);
    // A full clear resizes the map to 32 x 32 but keeps its level and offsets, so it stays at its
    // place in the world.
    EXPECT_EQ(h.Level(), 3);
    EXPECT_EQ(h.XOffset(), 4);
    EXPECT_EQ(d->dm2MapHeaders[1].bytes[12], 0);
    EXPECT_FALSE(d->ClearMap(256, true));
}

TEST(DungeonMaps, ListsHoldAtMostFifteen) {
    auto d = std::make_unique<Dungeon>();
    for (int i = 0; i < 20; ++i) d->AddWallOrnament(0, 100 + i);
    // The count field in this header has four bits, so 15 is the most it can hold. Entries past
    // that are dropped, and slot 15 stays 0.
    EXPECT_EQ(d->mapHeaders[0].WallOrnamentCount(), 15);
    EXPECT_EQ(d->dm2MapHeaders[0].bytes[10], 15);
    EXPECT_EQ(d->maps[0].wallOrnaments[14], 114);
    EXPECT_EQ(d->maps[0].wallOrnaments[15], 0);

    d->kind = 1;
    // The result is the slot number plus one, which leaves 0 free to mean not found: 100 in slot 0
    // gives 1, 114 in slot 14 gives 15.
    EXPECT_EQ(d->FindWallOrnament(0, 100), 1);
    EXPECT_EQ(d->FindWallOrnament(0, 114), 15);
    EXPECT_EQ(d->FindWallOrnament(0, 115), 0);
    d->kind = 3;
    // For kind 3 the count comes from the DM2 header. With 2 there, the ornament 102 in slot 2 is
    // no longer found although it is still in the list.
    d->dm2MapHeaders[0].bytes[10] = 2;
    EXPECT_EQ(d->FindWallOrnament(0, 101), 2);
    EXPECT_EQ(d->FindWallOrnament(0, 102), 0);
    d->dm2MapHeaders[0].bytes[10] = 200;  // damaged count: only the list is searched
    // The count byte is read whole here. Its low four bits alone, 0xC8 & 15 = 8, would end the
    // search before slot 14.
    EXPECT_EQ(d->FindWallOrnament(0, 114), 15);
    d->kind = 0;
    EXPECT_EQ(d->FindWallOrnament(0, 100), 0);

    // Unlike the tile lists, a full type list is not reported as a failure: the calls after the
    // fifteenth still return true and add nothing.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(d->AddCreatureType(0, i));
    EXPECT_EQ(d->mapHeaders[0].CreatureTypeCount(), 15);
    EXPECT_EQ(d->dm2MapHeaders[0].CreatureTypeCount(), 15);
    EXPECT_EQ(d->maps[0].creatureTypes[15], 0);
    EXPECT_FALSE(d->AddWallOrnament(300, 1));
    EXPECT_FALSE(d->AddCreatureType(-1, 1));
    EXPECT_FALSE(d->AddFloorOrnament(0, 1));
    EXPECT_FALSE(d->AddDoorOrnament(0, 1));
}

// ------------------------------------------------------------ database move

namespace {

// Map 0 of 6 x 6: tile (1,1) creature -> missile 0 -> missile 1; tile (4,5)
// missile 2 alone; missiles 3 -> 4 on no tile. Missiles are database 14
// (8-byte records).
struct MissileFixture {
    std::unique_ptr<Dungeon> d = DungeonWithRecords();
    ThingId creature, m0, m1, m2, m3, m4;
    MissileFixture(int kind, bool dm2Sizes, bool countsInHeader = true) {
        d->kind = kind;
        d->header.mapCount = 1;
        // Both arrays are zeroed and one of them gets the size, so code that reads the wrong array
        // sees a 1 x 1 map and misses the tiles with missiles.
        MapHeader& h = dm2Sizes ? d->dm2MapHeaders[0] : d->mapHeaders[0];
        std::memset(d->mapHeaders, 0, sizeof d->mapHeaders);
        std::memset(d->dm2MapHeaders, 0, sizeof d->dm2MapHeaders);
        // Width and height are stored minus one, in the fields starting at bits 6 and 11, so 5 and
        // 5 mean 6 x 6.
        h.SetSizeWord((5 << 6) | (5 << 11));
        creature = d->AllocRecord(4);
        m0 = d->AllocRecord(14);
        // The positions 1 and 2 are there to show that changing the category of an id keeps its
        // position bits.
        m1 = ThingWithPosition(d->AllocRecord(14), 1);
        m2 = ThingWithPosition(d->AllocRecord(14), 2);
        d->SetFirstThing(0, 1, 1, creature);
        SetLink(*d, creature, m0);
        SetLink(*d, m0, m1);
        SetLink(*d, m1, kThingEnd);
        d->SetFirstThing(0, 4, 5, m2);
        SetLink(*d, m2, kThingEnd);
        m3 = d->AllocRecord(14);
        m4 = d->AllocRecord(14);
        SetLink(*d, m3, m4);
        SetLink(*d, m4, kThingEnd);
        // A marker in the middle of record 2 shows later that whole records are moved, not just
        // their links.
        d->GetRecord(14, 2)[5] = 0x5A;
        d->AllocObjectList(3);
        d->objectList[0] = creature;
        d->objectList[1] = m2;
        d->objectList[2] = kThingEnd;
        if (countsInHeader) d->UpdateHeaderCounts();
    }
};

}  // namespace

TEST(DungeonMove, OnlyIntoTheSpareDatabases) {
    for (int target : {14, 10, 0, 15, 16, -1}) {
        MissileFixture f(1, false);
        EXPECT_FALSE(f.d->MoveDatabase(14, target)) << target;
        EXPECT_EQ(f.d->databases[14].used, 5u);
        // A refused move must not have changed any reference on the way, so the tile still names
        // the missile in database 14.
        EXPECT_EQ(f.d->maps[0].firstThings[4][5], f.m2);
    }
    MissileFixture f(1, false);
    EXPECT_FALSE(f.d->MoveDatabase(11, 11));
    EXPECT_FALSE(f.d->MoveDatabase(16, 11));
    f.d->FreeDatabase(9);
    EXPECT_FALSE(f.d->MoveDatabase(9, 12)) << "nothing to move";
}

TEST(DungeonMove, RetagsEveryReferenceByTheDungeonsOwnMapHeaders) {
    struct Case {
        int kind;
        bool dm2Sizes;  // which header array holds the map size
        bool countsInHeader;
    } cases[] = {{1, false, true}, {3, true, true}, {1, false, false}};
    for (const Case& c : cases) {
        // The trace number joins the kind and the count flag: 11, 31 and 10 for the three cases.
        SCOPED_TRACE(c.kind * 10 + c.countsInHeader);
        MissileFixture f(c.kind, c.dm2Sizes, c.countsInHeader);
        bool ok = false;
        auto out = qdltest::Capture([&] { ok = f.d->MoveDatabase(14, 11); });
        ASSERT_TRUE(ok);
        EXPECT_NE(out.out.find("Items modified : 2\n"), std::string::npos) << out.out;
        Dungeon& d = *f.d;
        EXPECT_EQ(d.databases[11].recordSize, 8);
        // This must be 5 even in the case with zero header counts, so the number of records has to
        // come from the database itself.
        EXPECT_EQ(d.databases[11].used, 5u);
        EXPECT_EQ(d.databases[11].capacity, 1022u);
        EXPECT_EQ(d.GetRecord(11, 2)[5], 0x5A);
        EXPECT_EQ(d.header.thingCounts[11], 5);
        EXPECT_EQ(d.header.thingCounts[14], 0);
        // Both kinds of link change: the creature's link into the moved database and the links
        // between missiles. The creature's own id stays in category 4.
        EXPECT_EQ(ChainOf(d, 0, 1, 1),
                  (std::vector<ThingId>{f.creature, ThingWithCategory(f.m0, 11), ThingWithCategory(f.m1, 11)}));
        EXPECT_EQ(ChainOf(d, 0, 4, 5), std::vector<ThingId>{ThingWithCategory(f.m2, 11)});
        // Missiles 3 and 4 cannot be reached from a tile, so a move that just followed the tile
        // chains would leave this link pointing into database 14.
        EXPECT_EQ(ReadLE16(d.GetRecord(11, ThingIndex(f.m3))), ThingWithCategory(f.m4, 11))
            << "links of records on no tile";
        EXPECT_EQ(d.objectList[0], f.creature);
        EXPECT_EQ(d.objectList[1], ThingWithCategory(f.m2, 11));
        EXPECT_EQ(d.objectList[2], kThingEnd);
        EXPECT_EQ(d.databases[14].used, 0u);
        EXPECT_EQ(d.databases[14].capacity, 1022u);
        // The source keeps its capacity and is reset to bytes of 0xFF, so no old record can be
        // taken for a live one.
        EXPECT_EQ(ReadLE16(d.GetRecord(14, 0)), 0xFFFF);
        EXPECT_EQ(d.GetRecord(14, 2)[5], 0xFF);
    }
}

// ------------------------------------------------------ a dungeon built here

TEST(DungeonBuild, WalkTileByTile) {
    auto d = std::make_unique<Dungeon>();
    // AddMap takes its index from the map count, so the count must be 0 for the first call to
    // define map 0.
    d->header.mapCount = 0;
    const int* sizes = Dungeon_GetRecordSizeTable();
    for (int c = 0; c < kThingCategories; ++c) ASSERT_TRUE(d->AllocDatabase(c, sizes[c]));
    ASSERT_TRUE(d->AddMap(8, 6));
    ASSERT_TRUE(d->AddMap(4, 4));
    ASSERT_TRUE(d->SetMapHeader(2, 16, 16, 2, 3, 3, kSquareFloor, 1));
    for (int x = 1; x < 7; ++x) d->SetTileType(0, x, 2, kSquareFloor);
    // The square type must be set by hand for the door, while AddTeleporter changes the type of
    // its own square.
    d->SetTileType(0, 3, 2, kSquareDoor);

    ThingId door = d->AddDoor(3, 2, 0, 1, 0, 0, 1, 0);
    ThingId tele = d->AddTeleporter(6, 2, 0, 5, 5, 2);
    ThingId rat = d->AddCreature(2, 2, 0, 3, kThingEnd, 0x05, 2, 10, 12, 0, 0);
    ThingId sword = ThingWithPosition(d->AllocRecord(5), 1);
    ASSERT_TRUE(d->LinkThing(0, 2, 2, sword));
    // The Create functions make a record that is on no tile yet. The position is put into the id
    // before linking, because linking sorts by it.
    ThingId key = ThingWithPosition(d->CreateMisc(9, 1, 0), 3);
    ASSERT_TRUE(d->LinkThing(0, 2, 2, key));
    ThingId cloak = ThingWithPosition(d->CreateClothing(30, 0, 1, 0), 0);
    ASSERT_TRUE(d->LinkThing(0, 2, 2, cloak));
    ThingId worm = d->AddCreature(5, 5, 2, 9, kThingEnd, 0, 1, 40, 0, 0, 0);
    ThingId gem = d->AddMisc(5, 5, 2, 12, 0, 3);

    struct Expect {
        int map, x, y;
        int type;
        std::vector<ThingId> things;
    } expected[] = {
        {0, 2, 2, kSquareFloor, {rat, cloak, sword, key}},
        {0, 3, 2, kSquareDoor, {door}},
        {0, 6, 2, kSquareTeleporter, {tele}},
        {2, 5, 5, kSquareFloor, {worm, gem}},
    };
    auto collect = [](ThingId id, void* ctx) {
        static_cast<std::vector<ThingId>*>(ctx)->push_back(id);
        return true;
    };
    int tilesWithThings = 0;
    // The walk covers the tiles without expected things too, so a thing linked to a wrong tile is
    // found.
    for (int m = 0; m < d->MapCount(); ++m)
        for (int x = 0; x < d->mapHeaders[m].Width(); ++x)
            for (int y = 0; y < d->mapHeaders[m].Height(); ++y) {
                std::vector<ThingId> seen;
                d->WalkChain(d->GetFirstThing(m, x, y), collect, &seen);
                const Expect* e = nullptr;
                for (const Expect& candidate : expected)
                    if (candidate.map == m && candidate.x == x && candidate.y == y) e = &candidate;
                if (!e) {
                    EXPECT_TRUE(seen.empty()) << m << "," << x << "," << y;
                    // The flag in the tile byte and the chain must agree, on empty tiles as well
                    // as on filled ones.
                    EXPECT_FALSE(TileHasThings(d->GetTile(x, y, m)));
                    continue;
                }
                ++tilesWithThings;
                EXPECT_EQ(seen, e->things) << m << "," << x << "," << y;
                EXPECT_EQ(TileSquareType(d->GetTile(x, y, m)), e->type);
                EXPECT_TRUE(TileHasThings(d->GetTile(x, y, m)));
            }
    // The loop compares just the tiles it visits, so this count shows that each of the four
    // expected tiles was reached.
    EXPECT_EQ(tilesWithThings, 4);
    EXPECT_EQ(d->MapCount(), 3);
    // Map 2 starts at x offset 3 and is 16 wide, so it reaches the furthest, to 19.
    EXPECT_EQ(d->GetWorldWidth(), 19);
    EXPECT_EQ(d->GetThingSubtype(cloak), 30);
    EXPECT_EQ(d->GetThingSubtype(rat), 3);
    EXPECT_EQ(d->maps[0].creatureTypes[0], 3);
    EXPECT_EQ(d->maps[2].creatureTypes[0], 9);
    EXPECT_EQ(d->GetRecord(1, ThingIndex(tele))[5], 2);
    EXPECT_TRUE(d->UpdateHeaderCounts());
    // The rat and the worm are the two creatures; the key and the gem are the two records of
    // database 10.
    EXPECT_EQ(d->header.thingCounts[4], 2);
    EXPECT_EQ(d->header.thingCounts[10], 2);
}

TEST(DungeonLink, CreatorOnAFullTileKeepsNoRecord) {
    auto d = DungeonWithRecords();
    // One position list of a tile holds 128 things, and the last argument 0 puts them all into the
    // same list.
    for (int i = 0; i < 128; ++i) ASSERT_NE(d->AddMisc(1, 1, 0, 1, 0, 0), kThingEnd) << i;
    const unsigned used = d->databases[10].used;
    // The record is taken before linking fails, so the creator has to give it back; otherwise each
    // refused call would use one up.
    EXPECT_EQ(d->AddMisc(1, 1, 0, 1, 0, 0), kThingEnd);
    EXPECT_EQ(d->databases[10].used, used);
    // The record handed back is made again for the next tile.
    ThingId next = d->AddMisc(2, 1, 0, 3, 0, 0);
    ASSERT_NE(next, kThingEnd);
    // Records are handed out in index order from 0, so the next index equals the number in use,
    // here 128.
    EXPECT_EQ(ThingIndex(next), used);
    EXPECT_EQ(d->databases[10].used, used + 1);
}
