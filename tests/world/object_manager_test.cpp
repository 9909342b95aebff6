// Object lists (growth, cursor, removal) and the object manager's class,
// map and tile lists with their bounds.
#include <gtest/gtest.h>

#include <vector>

#include "engine_fixture.h"
#include "support/test_support.h"

using namespace vrkfix;

namespace {

// Copies the slots in order, with empty ones as null, so an index into the result is a slot number
// and its size is the slot count, not the use count.
std::vector<VRKObject*> Filled(const VRKObjectList& list) {
    std::vector<VRKObject*> out;
    for (int i = 0; i < list.GetSlotCount(); ++i) out.push_back(list.GetObjectAt(i));
    return out;
}

// Each growth adds the current step, and the step then rises by half. The ninth object takes 8
// slots to 16 and the step from 8 to 12; the seventeenth takes 16 to 28 and the step to 18.
TEST(VRKObjectListTest, GrowsByASteppedAmount) {
    // Sized once and declared before the list: the addresses handed to the list stay valid, and
    // the objects outlive it.
    std::vector<VRKObject> objects(17);
    VRKObjectList list;
    EXPECT_EQ(list.GetSlotCount(), 8);
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(list.AddObject(&objects[size_t(i)]));
    EXPECT_EQ(list.GetSlotCount(), 8);
    ASSERT_TRUE(list.AddObject(&objects[8]));
    EXPECT_EQ(list.GetSlotCount(), 16);
    EXPECT_EQ(list.GetGrowStep(), 12);
    EXPECT_EQ(list.GetObjectAt(8), &objects[8]);
    for (int i = 9; i < 17; ++i) ASSERT_TRUE(list.AddObject(&objects[size_t(i)]));
    EXPECT_EQ(list.GetSlotCount(), 28);
    EXPECT_EQ(list.GetGrowStep(), 18);
    EXPECT_EQ(list.GetUseCount(), 17);
    // Two growths later each pointer still sits at the index it was given, so growing must copy
    // the slots in place and not pack or reorder them.
    for (int i = 0; i < 17; ++i) EXPECT_EQ(list.GetObjectAt(i), &objects[size_t(i)]);
    EXPECT_EQ(list.GetObjectAt(28), nullptr);  // beyond the slots
    EXPECT_EQ(list.GetObjectAt(-1), nullptr);
    EXPECT_FALSE(list.AddObject(nullptr));
    EXPECT_TRUE(list.Alloc(4));  // a smaller size is not taken: no object is lost
    EXPECT_EQ(list.GetSlotCount(), 28);
    EXPECT_EQ(list.GetObjectAt(16), &objects[16]);
}

TEST(VRKObjectListTest, CursorDefersReuseOfFreedSlots) {
    std::vector<VRKObject> objects(12);
    VRKObjectList list;
    for (int i = 0; i < 5; ++i) list.AddObject(&objects[size_t(i)]);  // slots 0..4, cursor 5
    // Removal leaves a hole: the objects in slots 3 and 4 are not moved down, and the cursor stays
    // at 5.
    list.RemoveObject(&objects[2]);
    list.AddObject(&objects[5]);  // slot 5, not the freed slot 2
    EXPECT_EQ(list.GetObjectAt(5), &objects[5]);
    EXPECT_EQ(list.GetObjectAt(2), nullptr);
    list.AddObject(&objects[6]);
    list.AddObject(&objects[7]);  // slots 6, 7: the end is full now
    list.AddObject(&objects[8]);  // wraps to slot 2
    EXPECT_EQ(list.GetObjectAt(2), &objects[8]);
    // Five adds, one removal and four more adds make 8 objects in 8 slots. The wrapped cursor
    // found the hole, so the list did not have to grow.
    EXPECT_EQ(list.GetSlotCount(), 8);
    EXPECT_EQ(list.GetUseCount(), 8);
}

TEST(VRKObjectListTest, RemovalNullsEverySlotAndFindersTakeTheHighest) {
    VRKObject a;
    VRKDoor d1, d2;
    VRKItem item;
    VRKObjectList list;
    EXPECT_FALSE(list.RemoveObject(&a));  // no array yet
    list.AddObject(&a);
    list.AddObject(&d1);
    // The same pointer goes in twice, into slots 0 and 2; the list does not reject duplicates.
    list.AddObject(&a);
    list.AddObject(&item);
    list.AddObject(&d2);
    EXPECT_EQ(list.FindLastDoor(), &d2);
    EXPECT_EQ(list.FindLastItem(), &item);
    ASSERT_TRUE(list.RemoveObject(&a));
    // One call clears both slots that held the object, and each counts as a use: 5 - 2 = 3.
    EXPECT_EQ(list.GetUseCount(), 3);
    EXPECT_FALSE(list.Contains(&a));
    list.RemoveObject(&d2);
    // With slot 4 empty, the search from the top passes the item in slot 3 and stops at the door
    // in slot 1.
    EXPECT_EQ(list.FindLastDoor(), &d1);
    // Clamped to the last slot, which holds nothing: nothing removed, no line.
    qdltest::Captured out = qdltest::Capture([&] { EXPECT_FALSE(list.RemoveSlot(99)); });
    EXPECT_EQ(out.out, "");
    out = qdltest::Capture([&] { EXPECT_TRUE(list.RemoveSlot(3)); });
    // The count in the line is taken after the removal: d1 and the item were left, so taking the
    // item out of slot 3 prints 1.
    EXPECT_NE(out.out.find("type 16 on slot 3/8 (use = 1)"), std::string::npos);
    EXPECT_TRUE(list.Clear());
    EXPECT_EQ(list.GetUseCount(), 0);
    EXPECT_EQ(list.FindLastItem(), nullptr);
}

TEST(VRKObjectListTest, RotateActuatorsSwapsTheFirstTwoOfEachKind) {
    VRKActuator a1, a2;
    VRKDecoration w1, w2;
    w1.iObjectType = w2.iObjectType = kVRKTypeWallElement;
    a2.iObjectType = kVRKTypeWallActuator;
    VRKObjectList list;
    for (VRKObject* o : std::vector<VRKObject*>{&w1, &a1, &w2, &a2}) list.AddObject(o);
    // The slots hold w1, a1, w2, a2. Each kind swaps its first and second member, slots 0 and 2
    // for the wall elements and 1 and 3 for the actuators, so neither kind moves into the other's
    // slots.
    EXPECT_TRUE(list.RotateActuators());
    EXPECT_EQ(Filled(list)[0], &w2);
    EXPECT_EQ(Filled(list)[1], &a2);
    EXPECT_EQ(Filled(list)[2], &w1);
    EXPECT_EQ(Filled(list)[3], &a1);
    VRKObjectList single;
    single.AddObject(&a1);
    // A lone actuator has no partner to swap with, and the call reports that nothing was rotated.
    EXPECT_FALSE(single.RotateActuators());
}

TEST(VRKObjectManagerTest, MapListsTileBoundsAndNames) {
    VRKObjectManager mgr;
    EXPECT_STREQ(mgr.GetClassList(27)->GetName(), "E: Message Event");
    EXPECT_STREQ(mgr.MapListAt(7)->GetName(), "Map 07");
    EXPECT_EQ(mgr.GetClassList(33), nullptr);
    EXPECT_EQ(mgr.GetClassList(-1), nullptr);
    VRKObject o;
    EXPECT_TRUE(mgr.AddToMapList(&o, 70));  // maps from 63 on share list 63
    EXPECT_TRUE(mgr.MapListAt(63)->Contains(&o));
    // GetMapList refuses index 63 although the shared list exists; MapListAt is the way to reach
    // it.
    EXPECT_EQ(mgr.GetMapList(63), nullptr);
    EXPECT_NE(mgr.GetMapList(62), nullptr);
    EXPECT_FALSE(mgr.AddToMapList(&o, -1));

    ASSERT_TRUE(mgr.CreateTileGrid(5, 70, 3));  // wider than 64 columns
    // Refused grids: a map index past the range, a negative one, and a width of zero.
    EXPECT_FALSE(mgr.CreateTileGrid(128, 4, 4));
    EXPECT_FALSE(mgr.CreateTileGrid(-1, 4, 4));
    EXPECT_FALSE(mgr.CreateTileGrid(6, 0, 4));
    struct Cell {
        int map, x, y;
        bool inside;
    };
    // The 70 by 3 grid has columns 0..69 and rows 0..2, so (69, 2) is its last tile, while column
    // 70 and row 3 are one past the end. Map 4 has no grid, and maps 128 and -3 are outside the
    // range.
    for (const Cell& c : {Cell{5, 0, 0, true}, Cell{5, 69, 2, true}, Cell{5, 70, 0, false}, Cell{5, 0, 3, false},
                          Cell{5, -1, 0, false}, Cell{4, 0, 0, false}, Cell{128, 0, 0, false}, Cell{-3, 0, 0, false}}) {
        EXPECT_EQ(mgr.GetTileList(c.map, c.x, c.y) != nullptr, c.inside) << c.map << "," << c.x << "," << c.y;
        // Adding must succeed for exactly the tiles whose list can be fetched. The one object ends
        // up in two tile lists and a map list at once, as the lists do not exclude each other.
        EXPECT_EQ(mgr.AddToTileList(&o, c.map, c.x, c.y), c.inside);
    }
    // Removal checks against the grid's own size: column 69 is reachable.
    EXPECT_TRUE(mgr.RemoveFromTileList(&o, 5, 69, 2));
    EXPECT_FALSE(mgr.GetTileList(5, 69, 2)->Contains(&o));
    EXPECT_FALSE(mgr.RemoveFromTileList(&o, 5, 70, 2));
    // A second grid for the same map replaces the first.
    ASSERT_TRUE(mgr.CreateTileGrid(5, 2, 2));
    // Column 3 was valid in the 70 by 3 grid and is outside the 2 by 2 one, so the old bounds went
    // with the old grid.
    EXPECT_EQ(mgr.GetTileList(5, 3, 0), nullptr);
    EXPECT_EQ(mgr.GetTileList(5, 1, 1)->GetUseCount(), 0);
}

}  // namespace
