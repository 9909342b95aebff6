/*
 * Works out which tiles of a level a viewer cannot see and keeps the answer as marks in grids
 * owned by the level's engine. ComputeNeverVisibleFor looks only at the squares.
 * ComputeOcclusionFor depends on place and heading: it marks everything, opens a cone ahead, lets
 * FloodReachable run through the open tiles inside it and marks again what the fill did not visit.
 * IsTileHidden then reads both results. The grids are shared per engine, so computing for another
 * level of the same engine replaces them.
 */
#include "engine/render/vrk_visibility.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "core/zfile.h"
#include "core/zmem.h"
#include "engine/render/vrk_view.h"
#include "engine/world/vrk_client_interface.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_objects.h"

VRKVisibility& VRK_Visibility(VRKEngine& engine) { return engine.Component<VRKVisibility>(); }

void VRKViewGrid::Reset(int width, int height) {
    iWidth = std::max(0, width);
    iHeight = std::max(0, height);
    axCells.assign(size_t(iWidth) * size_t(iHeight), 0);
}

// An entry sits at column * height + row, so in a 4 x 3 grid (2, 1) is entry 7. Without the bounds
// test (0, 3) would read entry 3, which belongs to (1, 0).
int VRKViewGrid::Get(int column, int row) const {
    if (column < 0 || row < 0 || column >= iWidth || row >= iHeight) return 0;
    return axCells[size_t(column) * size_t(iHeight) + size_t(row)];
}

void VRKViewGrid::Set(int column, int row, int value) {
    if (column < 0 || row < 0 || column >= iWidth || row >= iHeight) return;
    axCells[size_t(column) * size_t(iHeight) + size_t(row)] = value;
}

void VRKViewGrid::Fill(int value) { std::fill(axCells.begin(), axCells.end(), value); }

namespace {

// The tables of the level's engine; null for a level without a usable one.
VRKVisibility* TablesOf(const VRKMap* level) {
    if (level == nullptr || !ZIsValidPointer(level)) return nullptr;
    VRKEngine* engine = level->xEngine;
    if (engine == nullptr || !ZIsValidPointer(engine)) return nullptr;
    return &VRK_Visibility(*engine);
}

// playerOut is written only when a level is returned, so callers may use the player only after
// testing the level.
const VRKMap* LocalLevel(VRKPlayer** playerOut) {
    VRKClientInterface* ci = VRKClientInterface::GetInstance();
    VRKPlayer* player = ci != nullptr ? ci->GetPlayer() : nullptr;
    if (player == nullptr || !ZIsValidPointer(player)) return nullptr;
    VRKEngine* engine = player->GetEngine();
    if (engine == nullptr || !ZIsValidPointer(engine)) return nullptr;
    const VRKMap* level = engine->GetMap(player->iMap);
    if (level == nullptr || !ZIsValidPointer(level)) return nullptr;
    if (playerOut != nullptr) *playerOut = player;
    return level;
}

void DumpGrid(const char* path, int width, int height, const std::function<char(int, int)>& cell) {
    ZFile text;
    for (int r = 0; r < height; ++r) {
        std::string line;
        for (int c = 0; c < width; ++c) line += cell(c, r);
        ZFilePrintfRaw(&text, "%s\n", line.c_str());
    }
    text.Finish();
    text.Save(path);
}

char SquareChar(const VRKMap* level, int c, int r) {
    switch (level->GetSquareType(c, r)) {
        case kVRKSquareWall:
            return 'W';
        case kVRKSquareFloor:
            return ' ';
        case kVRKSquarePit:
            return 'X';
        case kVRKSquareStairs:
            return '/';
        case kVRKSquareDoor:
            return '+';
        case kVRKSquareTeleporter:
            return 'T';
        case kVRKSquareTrickWall:
            return '#';
        case kVRKSquareExtern:
            return char(0xB0);
        default:
            return '?';
    }
}

void Dump(const char* path, const VRKViewGrid& grid) {
    DumpGrid(path, grid.GetWidth(), grid.GetHeight(), [&](int c, int r) { return char('0' + grid.Get(c, r)); });
}

// Clears the occlusion of a row's span of columns (or a column's span of
// rows): from the low end up to centre + 1, from the high end down to
// centre - 1, and the centre.
void OpenSpan(VRKViewGrid& OcclusionGrid, bool alongColumns, int fixed, int centre, int d, int limit) {
    auto open = [&](int i) {
        if (i < 0 || i > limit) return;
        if (alongColumns)
            OcclusionGrid.Set(i, fixed, 0);
        else
            OcclusionGrid.Set(fixed, i, 0);
    };
    // The two loops overlap around the centre, so before clipping the span is at least three tiles
    // wide: with centre 10, d 0 opens 9..11 and d 6 opens 4..16. The limit is the last valid
    // index.
    for (int i = std::max(0, centre - d); i <= centre + 1; ++i) open(i);
    for (int i = std::min(limit, centre + d); i >= centre - 1; --i) open(i);
    open(centre);
}

}  // namespace

void ComputeNeverVisibleFor(const VRKMap* level) {
    VRKVisibility* tables = TablesOf(level);
    if (tables == nullptr) return;
    VRKViewGrid& NeverVisibleGrid = tables->NeverVisibleGrid;
    const int w = level->GetWidth(), h = level->GetHeight();
    NeverVisibleGrid.Reset(w, h);
    // The outer ring is left out because its tiles lack a neighbour on some side; they stay 0.
    // Diagonal neighbours are not looked at, so a tile touching an open one only at a corner is
    // marked too.
    for (int c = 1; c < w - 1; ++c)
        for (int r = 1; r < h - 1; ++r)
            if (level->GetSquareType(c, r) == 0 && level->GetSquareType(c, r - 1) == 0 &&
                level->GetSquareType(c + 1, r) == 0 && level->GetSquareType(c, r + 1) == 0 &&
                level->GetSquareType(c - 1, r) == 0)
                NeverVisibleGrid.Set(c, r, 1);
    if (tables->bVisibilityDebugDump != 0) {
        Dump("vrk.debug.never.txt", NeverVisibleGrid);
        DumpGrid("vrk.debug.btile.txt", w, h, [&](int c, int r) { return SquareChar(level, c, r); });
    }
    tables->bNeverVisibleComputed = 1;
}

void ComputeNeverVisible() {
    if (const VRKMap* level = LocalLevel(nullptr)) ComputeNeverVisibleFor(level);
}

// The visited and occlusion grids must already have the level's size: Set ignores tiles outside a
// grid, so on an empty one no visit would be remembered and the fill would not end.
void FloodReachable(const VRKMap* level, int column, int row) {
    VRKVisibility* tables = TablesOf(level);
    if (tables == nullptr) return;
    VRKViewGrid &VisitedGrid = tables->VisitedGrid, &OcclusionGrid = tables->OcclusionGrid,
                &ReachedGrid = tables->ReachedGrid;
    const int w = level->GetWidth(), h = level->GetHeight();
    std::vector<std::pair<int, int>> stack{{column, row}};
    while (!stack.empty()) {
        auto [c, r] = stack.back();
        stack.pop_back();
        if (c < 0 || r < 0 || c >= w || r >= h) continue;
        if (VisitedGrid.Get(c, r) != 0 || OcclusionGrid.Get(c, r) != 0) continue;
        // Marked before the type test, so a bordering type 0 tile counts as visited without the
        // fill passing through it.
        VisitedGrid.Set(c, r, 1);
        if (level->GetSquareType(c, r) == 0) continue;
        ReachedGrid.Set(c, r, 1);
        // Pushed in reverse so that east, north, west, south come off first.
        stack.push_back({c, r + 1});
        stack.push_back({c - 1, r});
        stack.push_back({c, r - 1});
        stack.push_back({c + 1, r});
    }
}

void ComputeOcclusionFor(const VRKMap* level, int x, int y, float heading) {
    VRKVisibility* tables = TablesOf(level);
    if (tables == nullptr) return;
    VRKViewGrid &VisitedGrid = tables->VisitedGrid, &OcclusionGrid = tables->OcclusionGrid,
                &ReachedGrid = tables->ReachedGrid;
    const uint8_t bVisibilityDebugDump = tables->bVisibilityDebugDump;
    const int w = level->GetWidth(), h = level->GetHeight();
    // Everything starts occluded and the sectors below only open tiles, so a heading on a shared
    // bound such as 45 gets both cones joined, and one that matches no sector leaves the whole
    // level marked.
    OcclusionGrid.Reset(w, h);
    OcclusionGrid.Fill(1);
    VisitedGrid.Reset(w, h);
    ReachedGrid.Reset(w, h);
    // The cone starts one row behind the viewer and reaches 31 rows ahead. With the viewer at (10,
    // 10), row 11 has d 0, row 10 has d 1 and row 5 has d 6, which opens columns 4..16. The other
    // sectors do the same along their own axis.
    if (VRK_InViewSector(heading, 0))
        for (int r = std::max(0, y + 1 - 32); r <= std::min(h - 1, y + 1); ++r)
            OpenSpan(OcclusionGrid, true, r, x, y - r + 1, w - 1);
    if (VRK_InViewSector(heading, 1))
        for (int c = std::min(w - 1, x - 1 + 32); c >= std::max(0, x - 1); --c)
            OpenSpan(OcclusionGrid, false, c, y, c - x + 1, h - 1);
    if (VRK_InViewSector(heading, 2))
        for (int r = std::min(h - 1, y - 1 + 32); r >= std::max(0, y - 1); --r)
            OpenSpan(OcclusionGrid, true, r, x, r - y + 1, w - 1);
    if (VRK_InViewSector(heading, 3))
        for (int c = std::max(0, x + 1 - 32); c <= std::min(w - 1, x + 1); ++c)
            OpenSpan(OcclusionGrid, false, c, y, x - c + 1, h - 1);
    if (bVisibilityDebugDump != 0) Dump("vrk.debug.occlusion1.txt", OcclusionGrid);
    FloodReachable(level, x, y);
    if (bVisibilityDebugDump != 0) {
        Dump("vrk.debug.checked.txt", VisitedGrid);
        Dump("vrk.debug.path.txt", ReachedGrid);
    }
    // Closes the tiles of the cone that the fill could not get to, such as a room behind a wall.
    // After this pass a tile is open exactly when it was visited.
    for (int c = 0; c < w; ++c)
        for (int r = 0; r < h; ++r)
            if (VisitedGrid.Get(c, r) == 0) OcclusionGrid.Set(c, r, 1);
    if (bVisibilityDebugDump != 0) Dump("vrk.debug.occlusion.txt", OcclusionGrid);
}

void ComputeOcclusion(float viewerX, float viewerY) {
    VRKPlayer* player = nullptr;
    if (const VRKMap* level = LocalLevel(&player))
        ComputeOcclusionFor(level, int(viewerX), int(viewerY), player->f3HeadRotation.z);
}

// Grids that were never computed are empty and answer 0, so without a computation or tables the
// tile counts as not hidden.
bool IsTileHidden(const VRKMap* level, int column, int row) {
    const VRKVisibility* tables = TablesOf(level);
    return tables != nullptr &&
           (tables->NeverVisibleGrid.Get(column, row) != 0 || tables->OcclusionGrid.Get(column, row) != 0);
}
