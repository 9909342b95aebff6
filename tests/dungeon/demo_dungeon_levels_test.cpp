// The runtime folder's DM1 demo dungeon, read by the DM1 reader: every
// flight of stairs meets a flight going the other way at the same place of
// the level above or below, and every door tile starts closed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/zfile.h"
#include "dungeon/dm1_dungeon.h"
#include "support/test_support.h"

TEST(DemoDungeonLevels, StairsMeetTheirOppositeAndDoorsStartClosed) {
    const std::string path = qdltest::RuntimeDir() + "/gamedata/dm1/pc/pcdm_master.dat";
    ZFile stream;
    ASSERT_TRUE(stream.Open(path.c_str()));
    std::unique_ptr<DM1Dungeon> d(new DM1Dungeon());
    ASSERT_TRUE(d->Read(&stream, false));
    ASSERT_GE(d->MapCount(), 3);

    int stairs = 0, doors = 0;
    for (int m = 0; m < d->MapCount(); ++m) {
        const MapHeader& h = d->mapHeaders[m];
        for (int x = 0; x < h.Width(); ++x)
            for (int y = 0; y < h.Height(); ++y) {
                Tile t = d->GetTile(x, y, m);
                if (TileSquareType(t) == kSquareDoor) {
                    ++doors;
                    EXPECT_TRUE(t & 0x04) << "open door on map " << m << " at " << x << "," << y;
                }
                if (TileSquareType(t) != kSquareStairs) continue;
                ++stairs;
                const bool up = (t & 0x04) != 0;
                const int level = h.Level() + (up ? -1 : 1);
                const int ax = x + h.XOffset(), ay = y + h.YOffset();
                bool met = false;
                for (int n = 0; n < d->MapCount() && !met; ++n) {
                    const MapHeader& o = d->mapHeaders[n];
                    if (n == m || o.Level() != level) continue;
                    const int ox = ax - o.XOffset(), oy = ay - o.YOffset();
                    if (ox < 0 || oy < 0 || ox >= o.Width() || oy >= o.Height()) continue;
                    Tile u = d->GetTile(ox, oy, n);
                    met = TileSquareType(u) == kSquareStairs && ((u & 0x04) != 0) == !up;
                }
                EXPECT_TRUE(met) << (up ? "up" : "down") << " stairs on map " << m << " at " << x << "," << y
                                 << " lead nowhere";
            }
    }
    EXPECT_EQ(4, stairs);
    EXPECT_GE(doors, 6);
}

// The engine starts there: facing north from (1, 3) over the floor (1, 2) to
// the wall (1, 1), with the wall (2, 3) on its right, both without things,
// on a fully lit level (light nibble 0).
TEST(DemoDungeonLevels, TheStartLooksNorthOverOneFloorToABareWall) {
    const std::string path = qdltest::RuntimeDir() + "/gamedata/dm1/pc/pcdm_master.dat";
    ZFile stream;
    ASSERT_TRUE(stream.Open(path.c_str()));
    std::unique_ptr<DM1Dungeon> d(new DM1Dungeon());
    ASSERT_TRUE(d->Read(&stream, false));
    const uint16_t start = d->header.startPosition;
    EXPECT_EQ(1, start & 0x1F);
    EXPECT_EQ(3, (start >> 5) & 0x1F);
    EXPECT_EQ(0, (start >> 10) & 0x3);  // north
    EXPECT_EQ(0, (start >> 12) & 0xF);  // map 0
    EXPECT_EQ(0, d->mapHeaders[0].bytes[13] >> 4);
    struct Square {
        int x, y, type;
    };
    for (const Square s : {Square{1, 3, kSquareFloor}, Square{1, 2, kSquareFloor}, Square{1, 1, kSquareWall},
                           Square{2, 3, kSquareWall}}) {
        SCOPED_TRACE(testing::Message() << s.x << "," << s.y);
        EXPECT_EQ(s.type, TileSquareType(d->GetTile(s.x, s.y, 0)));
        EXPECT_EQ(kThingEnd, d->GetFirstThing(0, s.x, s.y));
    }
}
