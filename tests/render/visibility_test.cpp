// The never-visible and occlusion tables on levels built through the
// dungeon model, and the tile drawer's use of them.
#include "engine/render/vrk_visibility.h"

#include <gtest/gtest.h>

#include "engine/world/vrk_client_interface.h"
#include "support/test_support.h"
#include "view_fixture.h"

namespace {

using viewfix::ViewWorld;

TEST(NeverVisible, RockWithoutAnOpenNeighbourOnly) {
    ViewWorld w;
    VRKVisibility& t = VRK_Visibility(w.engine);
    w.Build(10, 10, {{4, 4, 0}, {4, 5, 0}});  // two walls inside the room
    ComputeNeverVisibleFor(w.Level());
    const VRKViewGrid& g = t.NeverVisibleGrid;
    EXPECT_EQ(g.GetWidth(), 12);
    EXPECT_EQ(g.Get(1, 1), 1);    // the room's corner: rock all round
    EXPECT_EQ(g.Get(10, 10), 1);  // the opposite corner
    EXPECT_EQ(g.Get(1, 2), 0);    // the room's wall, open on its east
    EXPECT_EQ(g.Get(5, 5), 0);    // walls inside the room touch the floor
    EXPECT_EQ(g.Get(5, 6), 0);
    for (int i = 0; i < 12; ++i) {  // the outer ring is never marked
        EXPECT_EQ(g.Get(0, i), 0);
        EXPECT_EQ(g.Get(11, i), 0);
        EXPECT_EQ(g.Get(i, 0), 0);
        EXPECT_EQ(g.Get(i, 11), 0);
    }
    EXPECT_EQ(t.bNeverVisibleComputed, 1);
    // The tables are the engine's own.
    VRKEngine other;
    EXPECT_EQ(VRK_Visibility(other).NeverVisibleGrid.GetWidth(), 0);
    EXPECT_EQ(VRK_Visibility(other).bNeverVisibleComputed, 0);
}

TEST(Occlusion, RoomBehindAWallIsHiddenTheWallStays) {
    ViewWorld w;
    VRKVisibility& t = VRK_Visibility(w.engine);
    // A wall across dungeon row 4 (engine row 5) with a room behind it.
    std::vector<std::vector<int>> wall;
    for (int x = 0; x < 10; ++x) wall.push_back({x, 4, 0});
    w.Build(10, 10, wall);
    ComputeOcclusionFor(w.Level(), 5, 8, 0.0f);
    EXPECT_EQ(t.OcclusionGrid.Get(5, 3), 1);  // the room behind
    EXPECT_EQ(t.OcclusionGrid.Get(5, 5), 0);  // the wall: visited, visible
    EXPECT_EQ(t.VisitedGrid.Get(5, 5), 1);
    EXPECT_EQ(t.ReachedGrid.Get(5, 5), 0);
    EXPECT_EQ(t.ReachedGrid.Get(5, 7), 1);
    EXPECT_EQ(t.OcclusionGrid.Get(5, 7), 0);
    EXPECT_EQ(t.OcclusionGrid.Get(5, 10), 1);  // behind the viewer, out of the cone
    // The tile drawer skips what the table hides.
    w.Viewer(5.0f, 8.0f, 0.0f);
    DrawTile(w.Level(), w.viewer, 5, 3, 0, 0, 1, 0, true);
    EXPECT_TRUE(w.gl.Quads().empty());
    DrawTile(w.Level(), w.viewer, 5, 7, 0, 0, 1, 0, true);
    EXPECT_FALSE(w.gl.Quads().empty());
}

TEST(Occlusion, ConeReachesThirtyTwoTilesOnALargeLevel) {
    ViewWorld w;
    VRKVisibility& t = VRK_Visibility(w.engine);
    w.Open(258, 258);
    ComputeOcclusionFor(w.Level(), 128, 200, 0.0f);
    EXPECT_EQ(t.OcclusionGrid.GetWidth(), 258);
    EXPECT_EQ(t.OcclusionGrid.Get(128, 200 - 31), 0);
    EXPECT_EQ(t.OcclusionGrid.Get(128, 200 - 32), 1);
    EXPECT_EQ(t.OcclusionGrid.Get(128 + 30, 200 - 29), 0);  // the cone widens one column per row
    EXPECT_EQ(t.OcclusionGrid.Get(128 + 30, 200 - 20), 1);
    // Facing east the cone runs toward the last column.
    ComputeOcclusionFor(w.Level(), 200, 128, 90.0f);
    EXPECT_EQ(t.OcclusionGrid.Get(231, 128), 0);
    EXPECT_EQ(t.OcclusionGrid.Get(232, 128), 1);
    ComputeOcclusionFor(w.Level(), 250, 128, 90.0f);
    EXPECT_EQ(t.OcclusionGrid.Get(257, 128), 0);
}

TEST(Occlusion, LocalPlayerEntryPointsAndDumps) {
    qdltest::TempDir dir;
    ViewWorld w;
    VRKVisibility& t = VRK_Visibility(w.engine);
    w.Build(6, 6);
    VRKPlayer* v = w.Viewer(3.0f, 4.0f, 0.0f);
    VRKClientInterface* ci = VRKClientInterface::GetInstance();
    VRKPlayer* saved = ci->GetPlayer();
    ci->SetPlayer(v);
    t.bVisibilityDebugDump = 1;
    ComputeNeverVisible();
    ComputeOcclusion(3.0f, 4.0f);
    t.bVisibilityDebugDump = 0;
    ci->SetPlayer(saved);
    EXPECT_EQ(t.NeverVisibleGrid.GetWidth(), 8);
    EXPECT_EQ(t.OcclusionGrid.Get(3, 4), 0);
    // One line per row, one character per tile.
    const std::string tiles = dir.Read("vrk.debug.btile.txt");
    EXPECT_EQ(tiles.substr(0, 8), "WWWWWWWW");
    EXPECT_NE(tiles.find("WW    WW"), std::string::npos);
    const std::string occ = dir.Read("vrk.debug.occlusion.txt");
    EXPECT_EQ(std::count(occ.begin(), occ.end(), '\n'), 8);
    for (const char* f :
         {"vrk.debug.never.txt", "vrk.debug.occlusion1.txt", "vrk.debug.checked.txt", "vrk.debug.path.txt"})
        EXPECT_FALSE(dir.Read(f).empty()) << f;
}

}  // namespace
