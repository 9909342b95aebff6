// The 3D view on the recording GL back end: the far-to-near order of the
// tiles, what a tile draws and in which order, the objects of a tile, and
// the projection and camera of a frame.
#include "engine/render/vrk_render_state.h"
#include "engine/render/vrk_render_switches.h"
#include "engine/render/vrk_view.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>
#include <vector>

#include "core/zmem.h"
#include "engine/runtime/vrk_camera.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_objects.h"
#include "view_fixture.h"

namespace {

using Tile = std::pair<int, int>;
using viewfix::ViewWorld;

// The tiles in the order the level drew them: every square floor, only
// floors on, so each tile is one quad.
std::vector<Tile> DrawnOrder(ViewWorld& w) {
    VRK_RenderSwitches().bRenderCeilings = VRK_RenderSwitches().bRenderFaces = VRK_RenderSwitches().bRenderObjects = 0;
    DrawLevel(w.Level(), w.viewer, false);
    std::vector<Tile> tiles;
    for (const auto& q : w.gl.Quads()) tiles.push_back(viewfix::TileOfQuad(q));
    return tiles;
}

// The order on an all-floor level of the size, for a viewer there.
std::vector<Tile> OrderOn(int size, float x, float y, float heading) {
    ViewWorld w;
    w.Open(size, size);
    w.Viewer(x, y, heading);
    return DrawnOrder(w);
}

std::vector<Tile> Row(int r, std::vector<int> columns) {
    std::vector<Tile> t;
    for (int c : columns) t.push_back({c, r});
    return t;
}

std::vector<int> Range(int from, int to) {  // inclusive, either direction
    std::vector<int> v;
    for (int i = from;; i += from <= to ? 1 : -1) {
        v.push_back(i);
        if (i == to) break;
    }
    return v;
}

std::vector<int> Cat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ViewOrder, FacingNorthWidensOneColumnPerRowFarFirst) {
    const std::vector<Tile> tiles = OrderOn(34, 10.0f, 10.0f, 0.0f);
    size_t at = 0;
    for (int r = 0; r <= 10; ++r) {
        const int d = 10 - r + 1;
        const std::vector<int> cols = Cat(Cat(Range(std::max(0, 10 - d), 9), Range(std::min(33, 10 + d), 11)), {10});
        const std::vector<Tile> want = Row(r, cols);
        ASSERT_LE(at + want.size(), tiles.size()) << "row " << r;
        EXPECT_EQ(std::vector<Tile>(tiles.begin() + long(at), tiles.begin() + long(at + want.size())), want)
            << "row " << r;
        at += want.size();
    }
    EXPECT_EQ(at, tiles.size());
    // Row 0 in full: 0..9, then 21 down to 11, then 10.
    EXPECT_EQ(std::vector<Tile>(tiles.begin(), tiles.begin() + 22), Row(0, Cat(Cat(Range(0, 9), Range(21, 11)), {10})));
}

TEST(ViewOrder, HeadingThirtyMovesBothEndsEast) {
    const std::vector<Tile> tiles = OrderOn(34, 10.0f, 10.0f, 30.0f);
    ASSERT_GE(tiles.size(), 22u);
    EXPECT_EQ(std::vector<Tile>(tiles.begin(), tiles.begin() + 22), Row(0, Cat(Cat(Range(1, 9), Range(22, 11)), {10})));
}

TEST(ViewOrder, HeadingFortyFiveDrawsNorthThenEast) {
    const std::vector<Tile> both = OrderOn(34, 10.0f, 10.0f, 45.0f);
    // 30 widens the north order as 45 does.
    const std::vector<Tile> first = OrderOn(34, 10.0f, 10.0f, 30.0f);
    ASSERT_GT(both.size(), first.size());
    EXPECT_EQ(std::vector<Tile>(both.begin(), both.begin() + long(first.size())), first);
    // The east order starts at the level's east edge: column 33 from row
    // 0 (one row north of the usual start, clamped) to row 9.
    const std::vector<Tile> east(both.begin() + long(first.size()), both.end());
    EXPECT_EQ(
        std::vector<Tile>(east.begin(), east.begin() + 10),
        (std::vector<Tile>{{33, 0}, {33, 1}, {33, 2}, {33, 3}, {33, 4}, {33, 5}, {33, 6}, {33, 7}, {33, 8}, {33, 9}}));
    EXPECT_EQ(east.back(), (Tile{10, 10}));
}

TEST(ViewOrder, NorthAndWestReachThirtyOneTilesEastAndSouthTheEdge) {
    struct Case {
        float heading;
        bool row;  // compare rows (else columns)
        int farthest;
    };
    // Viewer at (40, 40) on a 100 x 100 level.
    const Case cases[] = {{0, true, 9}, {270, false, 9}, {90, false, 99}, {180, true, 99}};
    for (const Case& c : cases) {
        const std::vector<Tile> tiles = OrderOn(100, 40.0f, 40.0f, c.heading);
        ASSERT_FALSE(tiles.empty());
        const Tile first = tiles.front();
        EXPECT_EQ(c.row ? first.second : first.first, c.farthest) << "heading " << c.heading;
    }
}

TEST(ViewOrder, AWideLevelFacingEastReachesItsLastColumn) {
    const std::vector<Tile> tiles = OrderOn(258, 3.0f, 250.0f, 90.0f);
    ASSERT_FALSE(tiles.empty());
    int maxColumn = 0, maxRow = 0;
    for (const Tile& t : tiles) maxColumn = std::max(maxColumn, t.first), maxRow = std::max(maxRow, t.second);
    EXPECT_EQ(tiles.front().first, 257);
    EXPECT_EQ(maxColumn, 257);
    EXPECT_EQ(maxRow, 257);  // widened rows stay inside the level
    for (const Tile& t : tiles) ASSERT_TRUE(t.first >= 0 && t.second >= 0 && t.first < 258 && t.second < 258);
}

// With the sky on, each drawn sector starts with its backdrop, placed at
// 0.9 times the viewer's position plus 32 tiles ahead.
TEST(ViewOrder, SkyBackdropFollowsAtNineTenths) {
    ViewWorld w;
    w.Open(34, 34);
    w.Viewer(10.0f, 20.0f, 90.0f);
    VRK_RenderSwitches().bRenderSky = 1;
    VRK_RenderSwitches().bRenderCeilings = VRK_RenderSwitches().bRenderFaces = VRK_RenderSwitches().bRenderObjects =
        VRK_RenderSwitches().bRenderFloors = 0;
    DrawLevel(w.Level(), w.viewer, false);
    VRK_RenderSwitches().bRenderSky = 0;
    const auto q = w.gl.Quads();
    ASSERT_EQ(q.size(), 1u);
    // Sector 1 at (0.9 x + 32, 0.9 y): its wall 208 units east of there.
    for (const auto& v : q[0].vertices) EXPECT_NEAR(v.world[0], (0.9 * 10 + 32) * 8 + 208, 1e-3);
    EXPECT_NEAR(q[0].vertices[0].world[1], -0.9 * 20 * 8 + 208, 1e-3);
    EXPECT_EQ(w.gl.Top(GL_MODELVIEW).m, GLMatrix::Identity().m);
}

// ---------------------------------------------------------------- one tile

// What a tile draws, in order: floor and ceiling first, faces, objects.
TEST(ViewTile, FloorCeilingThenObjects) {
    ViewWorld w;
    w.Build(8, 8);
    w.Viewer(2.0f, 5.0f, 0.0f);
    auto* particle = new VRKParticle();
    particle->iMap = 0;
    particle->SetPosition({3.2f, 3.0f, 0.4f});
    w.engine.AddObject(particle, 0, 3, 3);
    DrawTile(w.Level(), w.viewer, 3, 3, 0, 0, w.Level()->GetSquareType(3, 3), 0, true);
    const auto quads = w.gl.Quads();
    ASSERT_EQ(quads.size(), 4u);                              // floor, ceiling, halo mask, halo image
    EXPECT_EQ(quads[0].texture, unsigned(viewfix::kFloorA));  // 3 + 3 even
    EXPECT_DOUBLE_EQ(viewfix::MaxZ(quads[0]), 0.0);
    EXPECT_EQ(quads[1].texture, unsigned(viewfix::kRoofA));
    EXPECT_DOUBLE_EQ(viewfix::MinZ(quads[1]), 8.0);
    // The halo at (px - c) * 8 across, pz * 10 up, 0.5 wide.
    double minX = 1e9, maxX = -1e9;
    for (const auto& v : quads[2].vertices) minX = std::min(minX, v.world[0]), maxX = std::max(maxX, v.world[0]);
    EXPECT_NEAR(minX, 3 * 8 + 1.6 - 0.25, 1e-4);
    EXPECT_NEAR(maxX, 3 * 8 + 1.6 + 0.25, 1e-4);
    EXPECT_NEAR((viewfix::MinZ(quads[2]) + viewfix::MaxZ(quads[2])) / 2, 4.0, 1e-4);
    // The model-view is back where it was.
    EXPECT_EQ(w.gl.Top(GL_MODELVIEW).m, GLMatrix::Identity().m);
}

TEST(ViewTile, ParticleHalfwayBelongsToTheNextTile) {
    ViewWorld w;
    w.Build(8, 8);
    w.Viewer(2.0f, 5.0f, 0.0f);
    auto* particle = new VRKParticle();
    particle->iMap = 0;
    particle->SetPosition({3.5f, 3.0f, 0.0f});
    // Listed on both tiles: only the tile whose half-open span holds 3.5 draws it.
    w.engine.AddObject(particle, 0, 3, 3);
    VRK_RenderSwitches().bRenderFloors = VRK_RenderSwitches().bRenderCeilings = 0;
    DrawTile(w.Level(), w.viewer, 3, 3, 0, 0, 1, 0, true);
    EXPECT_TRUE(w.gl.Quads().empty());
    w.engine.Relocate(particle, 0, 4, 3);
    DrawTile(w.Level(), w.viewer, 4, 3, 0, 0, 1, 0, true);
    EXPECT_EQ(w.gl.Quads().size(), 2u);
}

TEST(ViewTile, WallBlockLeftOutUnderTheViewerAndForAnOpenTrickWall) {
    ViewWorld w;
    w.Build(8, 8, {{3, 2, 6, 0}, {5, 2, 6, 4}});  // dungeon (x, y): closed and open trick walls
    w.Viewer(4.0f, 5.0f, 0.0f);
    VRK_RenderSwitches().bRenderFloors = VRK_RenderSwitches().bRenderCeilings = 0;
    struct Case {
        int c, r;
        bool block;
    };
    // Engine cells are the dungeon's plus one.
    for (const Case& c : {Case{4, 3, true}, Case{6, 3, false}}) {
        w.gl.Clear();
        DrawTile(w.Level(), w.viewer, c.c, c.r, 0, 0, w.Level()->GetSquareType(c.c, c.r), 0, false);
        bool wall = false;
        for (const auto& q : w.gl.Quads())
            wall = wall || q.texture == unsigned(viewfix::kWallA) || q.texture == unsigned(viewfix::kWallB);
        EXPECT_EQ(wall, c.block) << c.c;
    }
    // Standing on the closed trick wall hides its block.
    w.Viewer(4.0f, 3.0f, 0.0f);
    w.gl.Clear();
    DrawTile(w.Level(), w.viewer, 4, 3, 0, 0, 6, 0, false);
    for (const auto& q : w.gl.Quads()) EXPECT_NE(q.texture, unsigned(viewfix::kWallA));
}

// Side kinds 1 to 4 on an open tile: five passes, all sides drawn, the
// far one too.
TEST(ViewTile, SideFacePassesByKind) {
    ViewWorld w;
    w.Open(10, 10);
    w.Viewer(5.0f, 8.0f, 0.0f);
    VRKMap* m = w.Level();
    m->SetWallSide(5, 5, 0, 1);  // north: a thin wall
    m->SetWallSide(5, 5, 1, 2);  // east: a door opening
    m->SetWallSide(5, 5, 3, 4);  // west: a frame only
    VRK_RenderSwitches().bRenderFloors = VRK_RenderSwitches().bRenderCeilings = 0;
    DrawTile(m, w.viewer, 5, 5, 0, 0, 1, 0, false);
    const auto q = w.gl.Quads();
    std::vector<std::pair<unsigned, char>> got;
    for (const auto& f : q) got.push_back({f.texture, viewfix::SideOfFace(f, 40, -40)});
    using viewfix::kInterDoorFrameImage, viewfix::kInterDoorFrameMask, viewfix::kInterDoorImage,
        viewfix::kInterDoorMask, viewfix::kInterWall;
    const std::vector<std::pair<unsigned, char>> want = {{kInterWall, 'N'},           {kInterDoorFrameMask, 'E'},
                                                         {kInterDoorFrameMask, 'W'},  {kInterDoorFrameImage, 'E'},
                                                         {kInterDoorFrameImage, 'W'}, {kInterDoorMask, 'E'},
                                                         {kInterDoorImage, 'E'}};
    EXPECT_EQ(got, want);
    EXPECT_TRUE(q[1].blend);
    EXPECT_EQ(q[1].blendSource, GLenum(GL_DST_COLOR));
    EXPECT_EQ(q[3].blendSource, GLenum(GL_ONE));
}

// On its own tile the viewer still sees the thin walls round it, but not
// the one behind (between the camera and the eye); an open trick wall
// shows no faces at all.
TEST(ViewTile, OwnTileSideFacesAndOpenTrickWall) {
    ViewWorld w;
    w.Open(10, 10, {{3, 3, 6, 4}});
    VRKMap* m = w.Level();
    for (int side = 0; side < 4; ++side) m->SetWallSide(5, 5, side, 1), m->SetWallSide(3, 3, side, 1);
    VRK_RenderSwitches().bRenderFloors = VRK_RenderSwitches().bRenderCeilings = 0;
    DrawTile(m, w.Viewer(5.0f, 5.0f, 0.0f), 5, 5, 0, 0, 1, 0, false);
    EXPECT_EQ(viewfix::Sides(w.gl.Quads(), 40, -40), "NEW");
    w.gl.Clear();
    DrawTile(m, w.viewer, 3, 3, 0, 0, 6, 0, false);
    EXPECT_TRUE(w.gl.Quads().empty());
}

TEST(ViewTile, ObjectTableDispatchesByKind) {
    struct Seen {
        std::vector<std::string> calls;
    };
    static Seen* seen;
    Seen s;
    seen = &s;
    ViewWorld w;
    w.Build(8, 8);
    w.Viewer(2.0f, 5.0f, 0.0f);
    VRKSpriteHooks saved = VRK_SpriteHooks();
    VRKSpriteHooks& h = VRK_SpriteHooks();
    h.DrawItemSprite = [](VRKObject* o, VRKPlayer*, int, int, float, float, float) {
        seen->calls.push_back("item:" + std::to_string(o->iInternalID));
        return true;
    };
    h.DrawMissileSprite = [](VRKObject* o, VRKPlayer*, int, int, float, float, float) {
        seen->calls.push_back("missile:" + std::to_string(o->iInternalID));
        return true;
    };
    h.DrawCreature = [](VRKObject* o, VRKPlayer*, int, int, float, float, float) {
        seen->calls.push_back("creature:" + std::to_string(o->iInternalID));
        return true;
    };
    h.DrawOtherParty = [](VRKObject* o, VRKPlayer*, float, float, float) {
        seen->calls.push_back("party:" + std::to_string(o->iInternalID));
        return true;
    };
    h.DrawWallDecoration = [](VRKObject* o, VRKPlayer*, int, int, float, float, float) {
        seen->calls.push_back("wall:" + std::to_string(o->iInternalID));
        return true;
    };
    auto add = [&](VRKObject* o, int type, float x, float y, int id, int map = 0) {
        o->iObjectType = type;
        o->iMap = map;
        o->iInternalID = id;
        o->SetPosition({x, y, 0});
        w.engine.AddObject(o, 0, 3, 3);
        return o;
    };
    add(new VRKItem(), kVRKTypeWeapon, 3.2f, 3.1f, 1);
    add(new VRKItem(), kVRKTypePotion, 2.8f, 3.0f, 2);  // west of the centre: still this tile
    add(new VRKItem(), kVRKTypeScroll, 3.6f, 3.0f, 8);  // listed here, but its tile is column 4
    add(new VRKCreature(), kVRKTypeCreature, 3.0f, 3.0f, 3);
    add(new VRKCreature(), kVRKTypeCreature, 3.0f, 3.0f, 4)->bLocked = 1;
    auto* other = new VRKPlayer();
    add(other, kVRKTypePlayer, 3.0f, 3.0f, 5);
    add(new VRKDecoration(), kVRKTypeWallElement, 3.0f, 3.0f, 6);
    add(new VRKDecoration(), kVRKTypeWallElement, 3.0f, 3.0f, 7);  // the last wall element is the one shown
    w.viewer->iInternalID = 99;
    w.engine.Relocate(w.viewer, 0, 3, 3);  // the viewer's own party is never drawn
    VRK_RenderSwitches().bRenderFloors = VRK_RenderSwitches().bRenderCeilings = VRK_RenderSwitches().bRenderFaces = 0;
    DrawTile(w.Level(), w.viewer, 3, 3, 0, 0, 1, 0, true);
    EXPECT_EQ(s.calls, (std::vector<std::string>{"item:1", "item:2", "creature:3", "party:5", "wall:7"}));
    s.calls.clear();
    VRK_RenderSwitches().bRenderCreatures = 0;
    DrawTile(w.Level(), w.viewer, 3, 3, 0, 0, 1, 0, true);
    EXPECT_EQ(s.calls, (std::vector<std::string>{"item:1", "item:2", "party:5", "wall:7"}));
    h = saved;
}

// Items: 2 units toward the corner of their side on an open tile, at pz x
// 10; in a wall (an alcove) at the tile centre, height 0.
TEST(ViewTile, ItemPlacementOpenTileAndAlcove) {
    static std::vector<std::array<double, 3>> at;
    static GLRecorder* recorder;
    ViewWorld w;
    recorder = &w.gl;
    w.Build(8, 8);
    w.Viewer(2.0f, 5.0f, 0.0f);
    VRKSpriteHooks saved = VRK_SpriteHooks();
    VRK_SpriteHooks().DrawItemSprite = [](VRKObject*, VRKPlayer*, int, int, float, float, float) {
        const GLMatrix& m = recorder->Top(GL_MODELVIEW);
        at.push_back({m.m[12], m.m[13], m.m[14]});
        return true;
    };
    VRK_RenderSwitches().bRenderFloors = VRK_RenderSwitches().bRenderCeilings = VRK_RenderSwitches().bRenderFaces = 0;
    struct Case {
        int side;
        double dx, dy;
    };
    for (const Case& c : {Case{0, -2, 2}, Case{1, 2, 2}, Case{2, 2, -2}, Case{3, -2, -2}}) {
        at.clear();
        auto* item = new VRKItem();
        item->iObjectType = kVRKTypeMiscellaneous;
        item->iMap = 0;
        item->iDMSidePosition = c.side;
        item->bLockFreeMove = 0;
        item->SetPosition({3.1f, 3.1f, 0.3f});
        w.engine.AddObject(item, 0, 3, 3);
        DrawTile(w.Level(), w.viewer, 3, 3, 0, 0, 1, 0, true);
        ASSERT_EQ(at.size(), 1u);
        EXPECT_NEAR(at[0][0], 24 + c.dx, 1e-4);
        EXPECT_NEAR(at[0][1], -24 + c.dy, 1e-4);
        EXPECT_NEAR(at[0][2], 3.0, 1e-4);
        at.clear();
        DrawTile(w.Level(), w.viewer, 3, 3, 0, 0, 0, 0, true);  // the same tile as a wall
        ASSERT_EQ(at.size(), 1u);
        EXPECT_NEAR(at[0][0], 24, 1e-4);
        EXPECT_NEAR(at[0][1], -24, 1e-4);
        EXPECT_NEAR(at[0][2], 0, 1e-4);
        item->MarkForDestruction();
        w.engine.SweepAllMaps();
    }
    VRK_SpriteHooks() = saved;
}

// ----------------------------------------------------------------- a frame

TEST(ViewFrame, ViewportProjectionAndCameraBehindTheEye) {
    ViewWorld w;
    w.Build(8, 8);
    VRK_SetViewWindowSize(1024, 768);
    VRKPlayer* v = w.Viewer(3.0f, 4.0f, 90.0f);
    v->f3EyePosition = {3.0f, 4.0f, 0.6f};
    v->f3HeadRotation = {0, 0, 90.0f};
    w.gl.Clear();
    EXPECT_EQ(DrawView(v, -1), 0);
    EXPECT_FALSE(w.gl.IsEnabled(GL_LIGHTING));
    // Aspect 1 with a 45-degree field of view.
    const GLMatrix& p = w.gl.Top(GL_PROJECTION);
    EXPECT_NEAR(p.m[0], p.m[5], 1e-9);
    EXPECT_NEAR(p.m[5], 1.0 / std::tan(45.0 / 2 * 3.141592653589793 / 180), 1e-9);
    // With no pitch or roll, eye space's origin is one tile west of the
    // eye (behind a viewer facing east).
    const GLMatrix inv = w.gl.Top(GL_MODELVIEW).Inverse();
    const auto o = inv.Apply(0, 0, 0);
    EXPECT_NEAR(o[0], 3 * 8 - 8, 1e-4);
    EXPECT_NEAR(o[1], -4 * 8, 1e-4);
    EXPECT_NEAR(o[2], 0.6 * 8, 1e-4);
    VRKVector3 eye{}, dir{};
    VRK_GetCameraVectors(&eye, &dir);
    EXPECT_FLOAT_EQ(eye.z, 0.6f);
    EXPECT_FLOAT_EQ(dir.z, 90.0f);
    EXPECT_EQ(VRK_GetDrawnLevel(), 0);
}

TEST(ViewFrame, ViewportsAndFieldOfViewBounds) {
    ViewWorld w;
    w.Build(8, 8);
    VRK_SetViewWindowSize(1024, 768);
    VRKPlayer* v = w.Viewer(3.0f, 4.0f, 0.0f);
    struct Case {
        int slot;
        double fov, wantFov;
    };
    for (const Case& c : {Case{-1, 400, 179}, Case{0, -20, 1}, Case{3, 60, 60}}) {
        VRK_View().dFieldOfViewY = c.fov;
        w.gl.Clear();
        DrawView(v, c.slot);
        const GLMatrix& p = w.gl.Top(GL_PROJECTION);
        EXPECT_NEAR(p.m[5], 1.0 / std::tan(c.wantFov / 2 * 3.141592653589793 / 180), 1e-6) << c.fov;
        EXPECT_EQ(VRK_View().dFieldOfViewY, c.fov);  // the global stays as set
    }
    VRK_View().dFieldOfViewY = 45;
    v->f3HeadRotation.x = -80;  // looking ahead, as the camera presets do
    // Slot -1: (0, 115) 716 x 537; slot 3: the upper-right quarter. A
    // floor vertex straight ahead lands in the viewport.
    for (const auto& [slot, x0, y0, x1, y1] :
         {std::tuple<int, int, int, int, int>{-1, 0, 115, 716, 652}, {3, 512, 384, 1024, 768}}) {
        w.gl.Clear();
        DrawView(v, slot);
        bool inside = false;
        for (const auto& q : w.gl.Quads())
            for (const auto& vert : q.vertices)
                if (vert.window[2] > 0 && vert.window[2] < 1 && vert.window[0] > x0 && vert.window[0] < x1 &&
                    vert.window[1] > y0 && vert.window[1] < y1)
                    inside = true;
        EXPECT_TRUE(inside) << slot;
    }
}

TEST(ViewFrame, NothingWithoutAViewerOrLevel) {
    ViewWorld w;
    w.Build(8, 8);
    EXPECT_EQ(DrawView(nullptr, -1), 0);
    VRKPlayer* v = w.Viewer(3.0f, 4.0f, 0.0f);
    v->iMap = 7;  // no such level
    w.gl.Clear();
    EXPECT_EQ(DrawView(v, -1), 0);
    EXPECT_TRUE(w.gl.Primitives().empty());
}

// Map mode: an overhead map over the whole window, a 16-pixel cell per
// square from (50, 100) below the top left, in place of the 3D view.
TEST(ViewFrame, MapModeDrawsTheLevelFromAbove) {
    ViewWorld w;
    w.Build(6, 5);
    const auto q = viewfix::MapModeFrame(w, w.Viewer(3.0f, 3.0f, 0.0f));
    ASSERT_EQ(q.size(), 8u * 7u);
    for (const auto& quad : q) EXPECT_FALSE(quad.depthTest);
    // Cell (2, 3): x from 50 + 32, y from 100 + 48 below the top.
    const GLRecordedPrimitive& cell = q[2 * 7 + 3];
    double x0 = 1e9, top = -1e9;
    for (const auto& vert : cell.vertices) x0 = std::min(x0, vert.window[0]), top = std::max(top, vert.window[1]);
    EXPECT_NEAR(x0, 82, 1e-3);
    EXPECT_NEAR(768 - top, 148, 1e-3);
}

TEST(ViewFrame, TilesetIsTheLevelsRowAndAMissingRowKeepsTheSlots) {
    ViewWorld w;
    w.Build(8, 8);
    VRKTilesetDef* rows[2] = {GetTilesetDef(0, 0), GetTilesetDef(0, 1)};
    ASSERT_NE(rows[0], nullptr);
    ASSERT_NE(rows[1], nullptr);
    const VRKTilesetDef saved[2] = {*rows[0], *rows[1]};
    static char names[2][16] = {"tilesets/stone", "tilesets/sewer"};
    for (int r = 0; r < 2; ++r) {
        rows[r]->szName = names[r];
        for (int i = 0; i < kTilesetPictureCount; ++i) rows[r]->iTextureIds[i] = 500 + 100 * r + i;
    }
    VRKMap* level = w.Level();
    EXPECT_EQ(SelectTileset(level), 1);
    EXPECT_EQ(VRK_Render().CurrentTileset.iWallA, 500 + kTilesetWall1);
    level->iTilesetNumber = 1;
    EXPECT_EQ(SelectTileset(level), 1);
    EXPECT_EQ(VRK_Render().CurrentTileset.iWallA, 600 + kTilesetWall1);
    EXPECT_EQ(VRK_Render().CurrentTileset.iWallB, 600 + kTilesetWall2);
    EXPECT_EQ(VRK_Render().CurrentTileset.iPillar, 600 + kTilesetWallPillar1);
    EXPECT_EQ(VRK_Render().CurrentTileset.iWallDoor, 600 + kTilesetWallDoor1);
    EXPECT_EQ(VRK_Render().CurrentTileset.iInterDoorMask, 600 + kTilesetInterDoor1 + 1);
    EXPECT_EQ(VRK_Render().CurrentTileset.iInterDoorFrameMask, 600 + kTilesetInterDoorFrame1 + 1);
    EXPECT_EQ(VRK_Render().CurrentTileset.iFloorB, 600 + kTilesetFloorSecond);
    EXPECT_EQ(VRK_Render().CurrentTileset.iPitFloorMask, 600 + kTilesetFloorPit + 1);
    EXPECT_EQ(VRK_Render().CurrentTileset.iTrickWallFloor, 600 + kTilesetFloorTw);
    // Rows that do not exist: one not in the table, one out of its range,
    // a set out of range. The slots stay those of row 1.
    for (const auto& [set, number] : std::vector<std::pair<int, int>>{{0, 5}, {0, 16}, {9, 0}}) {
        level->iTilesetSet = set;
        level->iTilesetNumber = number;
        EXPECT_EQ(SelectTileset(level), 0) << set << "/" << number;
        EXPECT_EQ(VRK_Render().CurrentTileset.iWallA, 600 + kTilesetWall1) << set << "/" << number;
    }
    *rows[0] = saved[0];
    *rows[1] = saved[1];
    EXPECT_EQ(SelectTileset(nullptr), 0);
}

TEST(ViewFrame, InterfaceTintStartsCyan) {
    float r = -1, g = -1, b = -1;
    GetInterfaceTint(&r, &g, &b);
    EXPECT_EQ(r, 0.0f);
    EXPECT_EQ(g, 1.0f);
    EXPECT_EQ(b, 1.0f);
    SetInterfaceTint(0.2578125f, 0.5390625f, 0.93359375f);
    GetInterfaceTint(&r, &g, &b);
    EXPECT_EQ(g, 0.5390625f);
    SetInterfaceTint(0, 1, 1);
}

}  // namespace
