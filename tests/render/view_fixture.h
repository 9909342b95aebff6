// Worlds for the 3D view's tests: engine levels made from dungeons built
// through the dungeon model (by the map builder for dungeon-sized maps, cell
// by cell from the model's tile array for the larger engine levels), a
// viewer party on them, the renderer's light arrays filled by the test,
// tileset slots with an id of their own each, and readers that tell the
// recorded quads apart (which tile, which side of a tile).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/vrk_render_state.h"
#include "engine/render/vrk_render_switches.h"
#include "engine/render/vrk_view.h"
#include "engine/render/vrk_visibility.h"
#include "engine/runtime/vrk_map_lighting.h"
#include "engine/world/vrk_object_manager.h"
#include "engine/world/vrk_view_switches.h"
#include "support/render/gl_recorder.h"
#include "world/map_builder_fixture.h"

namespace viewfix {

// Tileset ids: a distinct number per slot.
enum : int {
    kWallA = 101,
    kWallB,
    kPillar,
    kWallDoor,
    kInterWall,
    kInterDoorImage,
    kInterDoorMask,
    kInterDoorFrameImage,
    kInterDoorFrameMask,
    kRoofA,
    kRoofB,
    kFloorA,
    kFloorB,
    kPitFloorImage,
    kPitFloorMask,
    kPitWall,
    kPitOpen,
    kTrickWallFloor
};

inline void SetTileset() {
    VRK_Render().CurrentTileset = {kWallA,
                                   kWallB,
                                   kPillar,
                                   kWallDoor,
                                   kInterWall,
                                   kInterDoorImage,
                                   kInterDoorMask,
                                   kInterDoorFrameImage,
                                   kInterDoorFrameMask,
                                   kRoofA,
                                   kRoofB,
                                   kFloorA,
                                   kFloorB,
                                   kPitFloorImage,
                                   kPitFloorMask,
                                   kPitWall,
                                   kPitOpen,
                                   kTrickWallFloor};
}

// The switches as a run starts them.
inline void ResetSwitches() {
    VRK_RenderSwitches() = VRKRenderSwitches{};
    VRK_View().bVertexLighting = 1, VRK_Render().bFullBright = 0;
    VRK_View().dFieldOfViewY = 45.0;
}

// Cell light (c, r) = (c / 300, r / 300, 0.5); corner light (j, i) =
// (0.1 + j / 1000, 0.2 + i / 1000, 0.7): every value tells where it came
// from.
inline float CellLight(int c, int r, int k) { return k == 0 ? c / 300.0f : k == 1 ? r / 300.0f : 0.5f; }
inline float CornerLight(int j, int i, int k) {
    return k == 0 ? 0.1f + j / 1000.0f : k == 1 ? 0.2f + i / 1000.0f : 0.7f;
}
inline void FillLights() {
    for (int c = 0; c < kVRKLightGridSize; ++c)
        for (int r = 0; r < kVRKLightGridSize; ++r)
            for (int k = 0; k < 3; ++k) VRK_Lighting().xCellLight[c][r][k] = CellLight(c, r, k);
    for (int j = 0; j <= kVRKLightGridSize; ++j)
        for (int i = 0; i <= kVRKLightGridSize; ++i)
            for (int k = 0; k < 3; ++k) VRK_Lighting().xCornerLight[j][i][k] = CornerLight(j, i, k);
}

struct ViewWorld {
    vrkfix::ModelDungeon md;
    VRKEngine engine;
    VRKPlayer* viewer = nullptr;
    GLRecorder gl;

    ViewWorld() {
        ResetSwitches();
        SetTileset();
        FillLights();
        gl.Install();
    }

    // Dungeon map 0 of width x height (walls round, floor inside) with the
    // squares the test set, turned into an engine level by the map builder.
    void Build(int width, int height, const std::vector<std::vector<int>>& squares = {}) {
        md.Room(0, width, height);
        for (const auto& s : squares) md.Tile(0, s[0], s[1], s[2], s.size() > 3 ? s[3] : 0);
        vrkfix::BuildWorld(engine, *md.d, -1);
        VRK_SetDrawnMap(Level());
    }

    // An engine level of width x height cells (up to 258), border
    // included, every cell a floor unless set: the dungeon cells from the
    // model's tile array, the border cells directly.
    void Open(int width, int height, const std::vector<std::vector<int>>& squares = {}) {
        Dungeon& d = *md.d;
        const uint8_t floor = uint8_t(1 << 5);
        for (int x = 0; x < width - 2; ++x)
            for (int y = 0; y < height - 2; ++y) d.maps[0].tiles[x][y] = floor;
        auto* map = new VRKMap(width - 2, height - 2);
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y) map->SetFromTileByte(x, y, floor);
        for (const auto& s : squares) {
            const uint8_t byte = uint8_t(((s[2] & 7) << 5) | ((s.size() > 3 ? s[3] : 0) & 15));
            if (s[0] >= 1 && s[1] >= 1 && s[0] <= width - 2 && s[1] <= height - 2)
                d.maps[0].tiles[s[0] - 1][s[1] - 1] = byte;
            else
                map->SetFromTileByte(s[0], s[1], byte);
        }
        for (int x = 0; x < width - 2; ++x)
            for (int y = 0; y < height - 2; ++y) map->SetFromTileByte(x + 1, y + 1, d.maps[0].tiles[x][y]);
        auto* world = new VRKWorld();
        world->Init(1);
        map->iNumber = 0;
        map->xEngine = &engine;
        map->SetValid(true);
        world->SetMap(map, 0);
        engine.GetObjectManager()->CreateTileGrid(0, width, height);
        world->BuildAltitudeIndex();
        engine.SetWorld(world);
        VRK_SetDrawnMap(map);
    }

    VRKMap* Level() { return engine.GetMap(0); }

    VRKPlayer* Viewer(float x, float y, float heading) {
        if (viewer == nullptr) {
            viewer = new VRKPlayer();
            viewer->iMap = 0;
            viewer->SetPosition({x, y, 0.5f});
            engine.AddObject(viewer, 0, int(x + 0.5f), int(y + 0.5f));
            engine.SetPlayer(0, viewer);
        }
        viewer->SetPosition({x, y, 0.5f});
        viewer->f3EyePosition = {x, y, 0.5f};
        viewer->f3HeadRotation = {0, 0, heading};
        return viewer;
    }
};

// One frame in map mode on a 1024 x 768 window; the quads it drew.
inline std::vector<GLRecordedPrimitive> MapModeFrame(ViewWorld& w, VRKPlayer* viewer) {
    VRK_SetViewWindowSize(1024, 768);
    w.gl.Clear();
    VRK_RenderSwitches().bMapMode = 1;
    DrawView(viewer, -1);
    VRK_RenderSwitches().bMapMode = 0;
    return w.gl.Quads();
}

// The tile a floor quad lies on (its centre / 8).
inline std::pair<int, int> TileOfQuad(const GLRecordedPrimitive& q) {
    double x = 0, y = 0;
    for (const auto& v : q.vertices) x += v.world[0], y += v.world[1];
    return {int(std::lround(x / 4 / 8)), int(std::lround(-y / 4 / 8))};
}

// The side of a vertical face around (cx, cy): 'N', 'E', 'S', 'W', or '?'.
inline char SideOfFace(const GLRecordedPrimitive& q, double cx = 0, double cy = 0) {
    const auto& v = q.vertices;
    const bool sameX = std::abs(v[0].world[0] - v[1].world[0]) < 1e-4;
    const bool sameY = std::abs(v[0].world[1] - v[1].world[1]) < 1e-4;
    if (sameY && !sameX) return v[0].world[1] > cy ? 'N' : 'S';
    if (sameX && !sameY) return v[0].world[0] > cx ? 'E' : 'W';
    return '?';
}

inline std::string Sides(const std::vector<GLRecordedPrimitive>& quads, double cx = 0, double cy = 0) {
    std::string s;
    for (const auto& q : quads) s += SideOfFace(q, cx, cy);
    return s;
}

inline double MinZ(const GLRecordedPrimitive& q) {
    double z = 1e9;
    for (const auto& v : q.vertices) z = std::min(z, v.world[2]);
    return z;
}
inline double MaxZ(const GLRecordedPrimitive& q) {
    double z = -1e9;
    for (const auto& v : q.vertices) z = std::max(z, v.world[2]);
    return z;
}

}  // namespace viewfix
