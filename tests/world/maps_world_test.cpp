// Engine maps (planes, square-type changes, per-cell words) and the world
// with its altitude index, on maps made from a dungeon built in the test.
#include <gtest/gtest.h>

#include <memory>

#include "engine_fixture.h"
#include "support/test_support.h"

using namespace vrkfix;

namespace {

TEST(VRKMapTest, DungeonMapsBecomeBorderedEngineMaps) {
    auto dungeon = std::make_unique<Dungeon>();  // too large for the stack
    Dungeon& d = *dungeon;
    d.SetMapHeader(0, 32, 32, 0, 0, 0, 1, 0);
    d.SetTileByte(0, 0, 0, TileOf(3, 0x04));  // up stairs in the corner
    VRKMap map(32, 32);
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y) map.SetFromTileByte(x + 1, y + 1, d.GetTile(x, y, 0));
    EXPECT_EQ(map.GetWidth(), 34);
    EXPECT_EQ(map.GetHeight(), 34);
    EXPECT_EQ(map.GetSquareType(1, 1), 0);  // not valid yet: every cell reads 0
    map.SetValid(true);
    EXPECT_EQ(map.GetSquareType(1, 1), kVRKSquareStairs);
    EXPECT_EQ(map.GetTileByte(1, 1), TileOf(3, 0x04));
    EXPECT_EQ(map.GetSquareType(2, 1), kVRKSquareFloor);
    EXPECT_EQ(map.GetSquareType(0, 0), kVRKSquareWall);  // the border
    EXPECT_EQ(map.GetSquareType(34, 5), 0);              // outside: read as a wall
    EXPECT_EQ(map.GetSquareType(-1, 5), 0);
    EXPECT_FALSE(map.SetFromTileByte(34, 0, TileOf(1)));
    EXPECT_EQ(map.GetSideGfx(1, 1, 4), -1);
    EXPECT_EQ(map.GetWallSide(1, 1, -1), 0);
    uint8_t stairs = 9;
    EXPECT_EQ(*map.GetStairsInfo(&stairs, 99, 99), 0);
}

TEST(VRKMapTest, SetSquareTypeFixesFacesOfTheCellAndItsNeighbours) {
    VRKMap map(3, 1);  // 5 x 3 cells, border included
    map.SetValid(true);
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 3; ++y) map.SetSquareType(x, y, kVRKSquareWall);
    map.SetSquareType(1, 1, kVRKSquareFloor);  // west of (2, 1)
    map.SetWallSide(2, 1, 1, 7);               // an old east face value
    map.SetSquareType(2, 1, kVRKSquareFloor);  // east neighbour (3, 1) is a wall
    EXPECT_EQ(map.GetWallSide(2, 1, 1), 7);    // kept
    EXPECT_EQ(map.GetWallSide(3, 1, 3), 1);    // the wall's west face toward it
    EXPECT_EQ(map.GetWallSide(2, 1, 3), 0);    // open toward the floor on the west
    EXPECT_EQ(map.GetTileByte(2, 1) >> 5, kVRKSquareFloor);
    map.SetSquareType(1, 1, kVRKSquareWall);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(map.GetWallSide(1, 1, s), 1);
    EXPECT_EQ(map.GetTileByte(1, 1) >> 5, 0);
    map.SetSquareType(0, 0, kVRKSquareFloor);  // a corner: the neighbours outside are not written
    EXPECT_EQ(map.GetSquareType(0, 0), kVRKSquareFloor);
    EXPECT_EQ(map.SetWallSide(1, 1, 5, 3), 0);  // side outside 0..3 ignored
    VRKMap invalid(2, 2);
    EXPECT_EQ(invalid.SetWallSide(1, 1, 0, 2), -1);
}

TEST(VRKMapTest, PerCellWordsAndMarksStayInsideTheMap) {
    VRKMap map(4, 4);  // 6 x 6
    EXPECT_TRUE(map.SetHexDat(5, 5, 0x1234));
    EXPECT_EQ(map.GetHexDat(5, 5), 0x1234);
    EXPECT_EQ(map.GetHexDat(6, 0), 0);
    qdltest::Captured out = qdltest::Capture([&] { EXPECT_FALSE(map.SetHexDat(6, 0, 0xBEEF)); });
    EXPECT_NE(out.out.find("HEXDAT: [BEEF] => 6 0 over 6 6\n"), std::string::npos);
    EXPECT_EQ(map.GetHexDat(0, 1), 0);  // nothing spilled into the next row
    EXPECT_EQ(map.GetMark(2, 2), 0);    // the default mark without a plane
    map.iDefaultMark = 4;
    EXPECT_EQ(map.GetMark(2, 2), 4);
    EXPECT_TRUE(map.SetMark(2, 2, 3));
    EXPECT_EQ(map.GetMark(2, 2), 3);
    EXPECT_FALSE(map.SetMark(9, 2, 3));
}

TEST(VRKWorldTest, AltitudeIndexListsValidMapsByLevel) {
    VRKWorld world;
    ASSERT_TRUE(world.Init(4));
    const int altitudes[4] = {0, 0, 2, 2};
    for (int i = 0; i < 4; ++i) {
        auto* m = new VRKMap(3, 3);
        m->iAltitude = altitudes[i];
        m->SetValid(i != 3);  // the last one is not valid: left out
        ASSERT_TRUE(world.SetMap(m, i));
    }
    VRKMap spare;
    EXPECT_FALSE(world.SetMap(&spare, 4));  // refused: the world does not take it
    world.BuildAltitudeIndex();
    EXPECT_EQ(world.GetAltitudeMapCount(0), 2);
    EXPECT_EQ(world.GetAltitudeMap(0, 0), 0);
    EXPECT_EQ(world.GetAltitudeMap(0, 1), 1);
    EXPECT_EQ(world.GetAltitudeMapCount(2), 1);
    EXPECT_EQ(world.GetAltitudeMap(2, 0), 2);
    EXPECT_EQ(world.GetAltitudeMap(2, 1), -1);
    EXPECT_EQ(world.GetAltitudeMapCount(16), 0);
    EXPECT_EQ(world.GetAltitudeGridCell(0, 3, 3), 255);
    EXPECT_EQ(world.GetMap(4), nullptr);
    EXPECT_EQ(world.GetMap(-1), nullptr);
}

TEST(VRKWorldTest, MergeAltitudesPlacesMapsAtTheirOffsets) {
    TwoMapWorld w;  // map 0 on level 0, map 1 on level 1 at offset (2, 1)
    VRKWorld* world = w.engine.GetWorld();
    qdltest::Captured out = qdltest::Capture([&] { EXPECT_TRUE(world->MergeAltitudes()); });
    EXPECT_NE(out.out.find("Process MAP 01 on Z 1 (07/09)"), std::string::npos);
    EXPECT_EQ(world->GetMapCount(), 16);
    const VRKMap* level1 = world->GetMap(1);
    ASSERT_NE(level1, nullptr);
    EXPECT_EQ(level1->GetWidth(), 256);
    EXPECT_EQ(level1->GetSquareType(2, 1), kVRKSquareWall);  // map 1's border corner
    EXPECT_EQ(level1->GetSquareType(2 + 2, 1 + 2), kVRKSquareFloor);
    EXPECT_EQ(level1->GetSquareType(200, 200), kVRKSquareFloor);  // untouched cells are floor
    EXPECT_EQ(level1->GetMark(200, 200), 3);
    EXPECT_EQ(world->GetAltitudeMapCount(1), 1);
}

}  // namespace
