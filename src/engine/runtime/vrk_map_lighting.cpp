// Map lighting: the light grids, the map pass and the renderer's arrays.
#include "engine/runtime/vrk_map_lighting.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "core/log.h"
#include "core/zmem.h"
#include "engine/world/vrk_client_interface.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_object_list.h"
#include "engine/world/vrk_object_manager.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_rand.h"
#include "engine/world/vrk_usable.h"
#include "platform/clock.h"

namespace {

constexpr int kHighlightWidth = 32;
constexpr int kMaps = VRKLightingState::kMaps;

// The highlight table nothing fills.
constexpr int32_t kHighlight[kHighlightWidth * kHighlightWidth] = {};

// The caller owns the buffer and gives it back with ZReleaseMem; a null result is what
// MapLightsGrid::Create checks for.
float* NewBuffer(int count) { return static_cast<float*>(ZRequestMem(count, static_cast<int>(sizeof(float)))); }

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The map of the party whose view the renderer draws: the client
// interface's party when it belongs to this engine, else player 0's.
int LocalMap(VRKEngine* engine) {
    VRKClientInterface* ui = VRKClientInterface::GetInstance();
    VRKPlayer* player = ui->GetEngine() == engine ? ui->GetPlayer() : nullptr;
    if (!Usable(player)) player = engine->GetPlayer(0);
    // With no usable party the answer is -1, which VRK_UpdateRendererLights takes as nothing to
    // draw.
    return Usable(player) ? player->iMap : -1;
}

// The back buffer of one map's pass and the cells it may touch.
struct Pass {
    MapLightsGrid* grid;
    // Laid out with the grid's full width as row stride, not the region's width below.
    float* back;
    int width, height;  // the region

    // colour x VRK_Gaussian(distance to the cell, sigma) onto every region
    // cell, through AddCell's floor of 0. Cells past the radius where the
    // float gaussian is 0 (or, for sigma 0.5, past 3 tiles) get nothing
    // and are left out.
    void Spot(float px, float py, float sigma, float r, float g, float b) {
        // At this radius the exponent is -210 / 2 = -105, too small for even a denormal float.
        // Sigma 1 gives about 14.5 tiles, sigma 1.5 about 21.7.
        const float radius = sigma == 0.5f ? 3.0f : std::sqrt(210.0f * sigma * sigma);
        // A light far outside the region makes the first index larger than the last, so the loops
        // below do not run.
        const int x0 = std::max(0, static_cast<int>(std::floor(px - radius)));
        const int x1 = std::min(width - 1, static_cast<int>(std::ceil(px + radius)));
        const int y0 = std::max(0, static_cast<int>(std::floor(py - radius)));
        const int y1 = std::min(height - 1, static_cast<int>(std::ceil(py + radius)));
        const int stride = grid->GetWidth();
        // VRK_Gaussian of the distance, from its square: the same falloff
        // without a square root per cell.
        const float scale = -1.0f / (2.0f * sigma * sigma);
        const bool cut = sigma == 0.5f;
        for (int y = y0; y <= y1; ++y) {
            float* row = back + static_cast<size_t>(y) * stride * 3;
            const float dy = float(y) - py;
            for (int x = x0; x <= x1; ++x) {
                const float dx = float(x) - px;
                const float q = dx * dx + dy * dy;
                // The square of the 3 tile limit, the same cut as in VRK_Gaussian.
                if (cut && q > 9.0f) continue;
                const float k = std::exp(q * scale);
                if (k == 0.0f) continue;
                float* cell = row + x * 3;
                // A negative colour darkens, but the floor applies at every spot, so order
                // matters: 0.2 with -0.5 and then +0.3 ends at 0.3, not at 0.
                cell[0] = std::max(0.0f, cell[0] + r * k);
                cell[1] = std::max(0.0f, cell[1] + g * k);
                cell[2] = std::max(0.0f, cell[2] + b * k);
            }
        }
    }
    void UnitSpot(float px, float py, const VRKVector3& c) { Spot(px, py, 1.0f, c.x, c.y, c.z); }
};

// Every usable object of a list that stands on the map.
template <class Fn>
void ForEachOnMap(VRKObjectList* list, int map, Fn fn) {
    if (!Usable(list)) return;
    for (int i = 0; i < list->GetSlotCount(); ++i) {
        VRKObject* o = list->GetObjectAt(i);
        if (Usable(o) && o->iMap == map) fn(o);
    }
}

}  // namespace

// ---------------------------------------------------------------- grid

MapLightsGrid::~MapLightsGrid() { Release(); }

// Creating again frees the earlier buffers first, so pointers taken from the grid before are dead.
// A size of 0 or less leaves the grid invalid. Corners need one more row and column than cells: 32
// x 32 tiles take 3072 cell floats and 3267 corner floats.
bool MapLightsGrid::Create(int width, int height) {
    Release();
    if (width <= 0 || height <= 0) return false;
    iWidth = width;
    iHeight = height;
    const int cells = width * height * 3, corners = (width + 1) * (height + 1) * 3;
    xCellsA = NewBuffer(cells);
    xCornersA = NewBuffer(corners);
    xCellsB = NewBuffer(cells);
    xCornersB = NewBuffer(corners);
    // One failed buffer makes the whole grid invalid; those that were obtained stay held until
    // Release.
    bValid = xCellsA && xCornersA && xCellsB && xCornersB ? 1 : 0;
    xFrontCells = xCellsA;
    xFrontCorners = xCornersA;
    return bValid != 0;
}

// Reads the front buffer, while SetCell and AddCell write the back one, so a written value shows
// here only after Swap.
float MapLightsGrid::GetCell(int x, int y, int channel) const {
    if (!bValid || !Inside(x, y, channel)) return 0.0f;
    return xFrontCells[(y * iWidth + x) * 3 + channel];
}

void MapLightsGrid::SetCell(int x, int y, int channel, float value) {
    if (bValid && Inside(x, y, channel)) xCellsB[(y * iWidth + x) * 3 + channel] = value;
}

void MapLightsGrid::AddCell(int x, int y, int channel, float delta) {
    if (!bValid || !Inside(x, y, channel)) return;
    float& cell = xCellsB[(y * iWidth + x) * 3 + channel];
    cell = std::max(0.0f, cell + delta);
}

float MapLightsGrid::GetCorner(int x, int y, int channel) const {
    // The upper bounds are inclusive because the corner at iWidth or iHeight closes the last tile.
    if (!bValid || x < 0 || y < 0 || x > iWidth || y > iHeight || channel < 0 || channel > 2) return 0.0f;
    return xFrontCorners[(y * (iWidth + 1) + x) * 3 + channel];
}

// The front takes the B buffers before the exchange, so afterwards A is the front again and B the
// back. The new back still holds the older pass, and a new pass has to overwrite it before adding
// light.
void MapLightsGrid::Swap() {
    xFrontCells = xCellsB;
    xFrontCorners = xCornersB;
    std::swap(xCellsA, xCellsB);
    std::swap(xCornersA, xCornersB);
}

void MapLightsGrid::Release() {
    ZReleaseMem(xCellsA);
    ZReleaseMem(xCornersA);
    ZReleaseMem(xCellsB);
    ZReleaseMem(xCornersB);
    xCellsA = xCornersA = xCellsB = xCornersB = nullptr;
    // The front pointers are aliases of the A buffers, so they are cleared but not released.
    xFrontCells = xFrontCorners = nullptr;
    bValid = 0;
}

VRKLightingState::VRKLightingState(VRKEngine&) {}

VRKLightingState::~VRKLightingState() {
    if (xMapLightsGrid == nullptr) return;
    for (int n = 0; n < kVRKLightGridMaps; ++n) delete xMapLightsGrid[n];
    ZReleaseMem(xMapLightsGrid);
}

VRKLightingState& VRK_LightingOf(VRKEngine& engine) { return engine.Component<VRKLightingState>(); }

VRKLightingState& VRK_Lighting() { return VRK_LightingOf(VRK_Engine()); }

namespace {
bool CreateGrids(VRKLightingState& L) {
    std::lock_guard<std::mutex> hold(L.xGridLock);
    // The kept pointer is a second record of the array; if the first no longer matches it, it is
    // put back. Both must therefore be changed together, as VRK_FreeLightGrids does.
    if (L.xMapLightsGrid != L.xMapLightsGridKept && L.xMapLightsGridKept != nullptr) {
        LogColor(0, 14, 4, "Restoring xMapLightsGrid to %08X\n",
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(L.xMapLightsGridKept) & 0xFFFFFFFFu));
        L.xMapLightsGrid = L.xMapLightsGridKept;
    }
    if (L.xMapLightsGrid == nullptr) {
        L.xMapLightsGrid = static_cast<MapLightsGrid**>(ZRequestMem(kVRKLightGridMaps, sizeof(MapLightsGrid*)));
        L.xMapLightsGridKept = L.xMapLightsGrid;
        if (L.xMapLightsGrid == nullptr) return false;
    }
    bool all = true;
    for (int n = 0; n < kVRKLightGridMaps; ++n) {
        // The slots are tested straight after the allocation, which relies on ZRequestMem
        // returning zeroed memory. Grids that already exist are left as they are, so a repeated
        // call just fills empty slots.
        if (L.xMapLightsGrid[n] == nullptr) {
            L.xMapLightsGrid[n] = new MapLightsGrid();
            L.xMapLightsGrid[n]->Create(kVRKLightGridSize, kVRKLightGridSize);
        }
        all = all && L.xMapLightsGrid[n]->IsValid();
    }
    return all;
}

MapLightsGrid* GridOf(VRKLightingState& L, int map) {
    if (map < 0 || map >= kVRKLightGridMaps) return nullptr;
    // The lock covers the lookup alone; the returned grid may be used only as long as nobody frees
    // the grids.
    std::lock_guard<std::mutex> hold(L.xGridLock);
    return L.xMapLightsGrid != nullptr ? L.xMapLightsGrid[map] : nullptr;
}

void CopyLights(VRKLightingState& L, int map);
}  // namespace

bool VRK_CreateLightGrids() { return CreateGrids(VRK_Lighting()); }

MapLightsGrid* VRK_GetLightGrid(int map) { return GridOf(VRK_Lighting(), map); }

void VRK_FreeLightGrids() {
    VRKLightingState& L = VRK_Lighting();
    std::lock_guard<std::mutex> hold(L.xGridLock);
    if (L.xMapLightsGrid == nullptr) return;
    for (int n = 0; n < kVRKLightGridMaps; ++n) delete L.xMapLightsGrid[n];
    ZReleaseMem(L.xMapLightsGrid);
    // Clearing the kept pointer too stops CreateGrids from restoring the freed array. The lighter
    // thread creates grids just once per engine, so after that VRK_CreateLightGrids has to be
    // called to get them back.
    L.xMapLightsGrid = L.xMapLightsGridKept = nullptr;
}

// ---------------------------------------------------------------- falloff

float VRK_Gaussian(float d, float sigma) {
    // Sigma must not be 0. At one tile, sigma 0.5 leaves exp(-2), about 0.135, and sigma 1.5 about
    // 0.80.
    if (sigma == 0.5f && d > 3.0f) return 0.0f;
    return std::exp(-(d * d) / (2.0f * sigma * sigma));
}

float VRK_GaussianUnit(float d) { return std::exp(-(d * d) / 2.0f); }

// The divisor is about 2.507, so the centre value is about 0.4, not 1 as in the other two
// falloffs.
float VRK_Gaussian2D(float x, float y) { return std::exp(-(x * x + y * y) / 2.0f) / std::sqrt(6.283138f); }

int VRK_TileHighlight(int x, int y) {
    if (x < 0 || y < 0 || x >= kHighlightWidth || y >= kHighlightWidth) return 0;
    return kHighlight[y * kHighlightWidth + x];
}

namespace {
float LampFlicker(VRKLightingState& L) {
    L.fLampLevel += L.fLampStep;
    // The level climbs from 0.75 and snaps back when the countdown ends. A countdown of 10 with a
    // roll of 8 gives steps of 0.005: nine calls rise to 0.795 and the tenth returns 0.75.
    if (--L.iLampCountdown <= 0) {
        L.fLampLevel = 0.75f;
        L.iLampCountdown = VRK_Rand() % 15 + 1;
        L.fLampStep = (float(VRK_Rand() % 10) / 10.0f * 0.0625f) / float(L.iLampCountdown);
    }
    return L.fLampLevel;
}
}  // namespace

float VRK_LampFlicker() { return LampFlicker(VRK_Lighting()); }

int VRK_GetMissingGridCount(int map) { return map >= 0 && map < kMaps ? VRK_Lighting().aiMissingGrid[map].load() : 0; }

// ---------------------------------------------------------------- passes

void VRK_LightMap(VRKEngine* engine, int map) {
    if (!Usable(engine)) return;
    VRKLightingState& L = VRK_LightingOf(*engine);
    // With the switch off the grid is not touched, so the light of the last pass stays.
    if (!L.Engine().View().bLightCalculation) return;
    VRKMap* level = engine->GetMap(map);
    if (!Usable(level)) return;
    MapLightsGrid* grid = GridOf(L, map);
    if (grid == nullptr || !grid->IsValid()) {
        // The first miss of a map is logged; later ones are just counted, for
        // VRK_GetMissingGridCount.
        if (map >= 0 && map < kMaps && L.aiMissingGrid[map]++ == 0)
            LogColor(0, 15, 0, "NO LIGTH GRID, CANNOT UPDATE\n");
        return;
    }
    // The map's size plus 1, cut to the grid.
    Pass pass{grid, grid->BackCells(), std::min(level->GetWidth() + 1, grid->GetWidth()),
              std::min(level->GetHeight() + 1, grid->GetHeight())};
    const VRKVector3 ambient = level->f3Ambient;

    // Permanent light starts the cells at full brightness; the spots still add to it, and the
    // excess is cut off in CopyLights.
    const float start = L.Engine().View().bPermanentLight ? 1.0f : 0.0f;
    for (int y = 0; y < pass.height; ++y)
        std::fill_n(pass.back + static_cast<size_t>(y) * grid->GetWidth() * 3, pass.width * 3, start);

    for (int slot = 0; slot < kVRKPlayerSlots; ++slot) {
        VRKPlayer* party = engine->GetPlayer(slot);
        if (!Usable(party) || party->iMap != map) continue;
        VRKVector3 c = {0, 0, 0};
        party->GetLightColor(&c);
        // The ambient colour is part of the party's spot, not a floor for the whole map: it fades
        // with distance, and two parties on one map add it twice.
        c.x += ambient.x + party->f3TorchLight.x;
        c.y += ambient.y + party->f3TorchLight.y;
        c.z += ambient.z + party->f3TorchLight.z;
        // This switch turns off the whole party spot, ambient and torch share included.
        if (L.Engine().View().bTorchLight) pass.Spot(party->f3Position.x, party->f3Position.y, 1.5f, c.x, c.y, c.z);
    }

    VRKObjectManager* manager = engine->GetObjectManager();
    ForEachOnMap(manager->GetClassList(kVRKClassTeleporter), map, [&](VRKObject* o) {
        if (!o->IsTeleporter()) return;
        const auto* t = static_cast<const VRKTeleporter*>(o);
        if (t->bActive && t->bVisible) pass.Spot(o->f3Position.x, o->f3Position.y, 0.5f, 0.1f, 0.4f, 0.75f);
    });
    ForEachOnMap(manager->GetClassList(kVRKClassDoor), map, [&](VRKObject* o) {
        if (!o->IsDoor()) return;
        const auto* door = static_cast<const VRKDoor*>(o);
        if (door->iDoorType != 3) return;
        // A closed door (openness 0) shines at 0.95, a half open one at 0.475 and a fully open one
        // adds nothing.
        const float k = 1.0f - door->fOpenness;
        pass.Spot(o->f3Position.x, o->f3Position.y, 0.3f, 0.95f * k, 0.95f * k, 0.0f);
    });
    LampFlicker(L);
    ForEachOnMap(engine->GetMapList(map), map, [&](VRKObject* o) {
        if (o->iObjectType != kVRKTypeWallElement || !o->IsDecoration()) return;
        const auto* deco = static_cast<const VRKDecoration*>(o);
        if (!deco->bShown) return;
        // Values above 1 are meant to survive in the grid: a cell one tile away still gets about
        // 0.27 of the red.
        if (deco->iGraphicsNumber == 46) pass.Spot(o->f3Position.x, o->f3Position.y, 0.5f, 2.0f, 1.6f, 0.2f);
        if (deco->iGraphicsNumber == 43) pass.Spot(o->f3Position.x, o->f3Position.y, 0.5f, 0.01f, 0.01f, 0.05f);
    });
    ForEachOnMap(manager->GetClassList(kVRKClassLight), map, [&](VRKObject* o) {
        if (o->IsLight())
            pass.UnitSpot(o->f3Position.x, o->f3Position.y, static_cast<const VRKLight*>(o)->f3DiffuseColor);
    });

    grid->Swap();
    // Stamped after the swap, so the number stands for cells already in front. The counter is
    // shared by all maps and raised before use, which leaves 0 to mean a map not lit yet.
    if (map >= 0 && map < kMaps) L.aiGridPass[map] = ++L.iPassCounter;
}

bool VRK_UpdateRendererLights(VRKEngine* engine) {
    if (!Usable(engine)) return false;
    VRKLightingState& L = VRK_LightingOf(*engine);
    const int map = LocalMap(engine);
    if (map < 0 || map >= kMaps || L.aiGridPass[map] == 0) return false;
    const bool vertex = L.Engine().View().bVertexLighting != 0;
    const VRKLightingState::RendererCopy& copy = L.xRendererCopy;
    // Nothing is copied while map, pass and vertex mode are unchanged. The mode counts because the
    // corner array is filled only in vertex mode, so switching it on needs a new copy even without
    // a new pass.
    if (copy.map == map && copy.pass == L.aiGridPass[map] && copy.vertex == vertex) return false;
    CopyLights(L, map);
    L.xRendererCopy = VRKLightingState::RendererCopy{map, L.aiGridPass[map], vertex};
    return true;
}

// Copies without the test for changes and without noting the copy, so the next
// VRK_UpdateRendererLights may repeat it.
void VRK_CopyLightsToRenderer(int map) { CopyLights(VRK_Lighting(), map); }

namespace {
void SampleVertexLight(const VRKLightingState& L, float* outRgb, int x, int y);

void CopyLights(VRKLightingState& L, int map) {
    MapLightsGrid* grid = GridOf(L, map);
    auto& xCellLight = L.xCellLight;
    auto& staging = L.xCornerStaging;
    if (grid == nullptr || !grid->IsValid()) return;
    const int w = std::min(grid->GetWidth(), kVRKLightGridSize), h = std::min(grid->GetHeight(), kVRKLightGridSize);
    // The grid's rows become the array's columns: in blocks, so that both
    // sides stay in the cache.
    constexpr int kBlock = 16;
    for (int y0 = 0; y0 < h; y0 += kBlock)
        for (int x0 = 0; x0 < w; x0 += kBlock)
            for (int y = y0; y < std::min(h, y0 + kBlock); ++y) {
                const float* cell = grid->xFrontCells + (static_cast<size_t>(y) * grid->GetWidth() + x0) * 3;
                // The index order turns from [y][x] to [x][y] here, and the range is cut to 0..1
                // only now, so that the passes could sum freely.
                for (int x = x0; x < std::min(w, x0 + kBlock); ++x, cell += 3)
                    for (int c = 0; c < 3; ++c) xCellLight[x][y][c] = Clamp01(cell[c]);
            }
    // Without vertex lighting the corner array keeps its earlier content.
    if (!L.Engine().View().bVertexLighting) return;
    for (int x = 0; x <= w; ++x) {
        // Inside, each corner has its four cells; the border corners take
        // the general sample.
        const bool inner = x > 0 && x < kVRKLightGridSize;
        for (int y = 0; y <= h; ++y) {
            if (!inner || y == 0 || y >= kVRKLightGridSize) {
                SampleVertexLight(L, staging[x][y], x, y);
                continue;
            }
            const float* a = xCellLight[x - 1][y - 1];
            const float* b = xCellLight[x][y - 1];
            // Since y is the inner index, c + 3 reaches the same channel one tile further in y.
            // Four cells of 1, 1, 0 and 0 give 0.5.
            for (int c = 0; c < 3; ++c) staging[x][y][c] = (a[c] + b[c] + a[c + 3] + b[c + 3]) / 4.0f;
        }
    }
    // The corners are built in the staging array first, so the renderer's array changes in one
    // short copy.
    std::memcpy(L.xCornerLight, staging, sizeof L.xCornerLight);
}

void SampleVertexLight(const VRKLightingState& L, float* outRgb, int x, int y) {
    if (outRgb == nullptr) return;
    float sum[3] = {0, 0, 0};
    for (int cx = x - 1; cx <= x; ++cx)
        for (int cy = y - 1; cy <= y; ++cy) {
            // Cells off the grid add nothing, yet the sum is still divided by 4, so borders
            // darken: corner (0, 0) has one cell, and 0.8 there gives 0.2.
            if (cx < 0 || cy < 0 || cx >= kVRKLightGridSize || cy >= kVRKLightGridSize) continue;
            for (int c = 0; c < 3; ++c) sum[c] += L.xCellLight[cx][cy][c];
        }
    for (int c = 0; c < 3; ++c) outRgb[c] = sum[c] / 4.0f;
}
}  // namespace

// Samples the cells last copied for the renderer, not the map's grid.
void VRK_SampleVertexLight(float* outRgb, int x, int y) { SampleVertexLight(VRK_Lighting(), outRgb, x, y); }

void VRK_LightWorld(VRKEngine* engine) {
    if (!Usable(engine)) return;
    // Maps without a player are skipped and keep their last light. The caller should hold the
    // world mutex, as VRK_LightPass does, because the passes walk the object lists.
    for (int map = 0; map < kMaps; ++map)
        if (engine->IsPlayerOnMap(map)) VRK_LightMap(engine, map);
}

int VRK_LightPass(VRKEngine* engine) {
    if (!Usable(engine)) return 0;
    // Taken before the lock, so the returned duration includes the wait for the world mutex.
    const int64_t start = PlatformMonotonicMs();
    {
        std::lock_guard<std::recursive_mutex> world(engine->WorldMutex());
        VRK_LightWorld(engine);
    }
    const int64_t end = PlatformMonotonicMs();
    VRKLightingState& L = VRK_LightingOf(*engine);
    std::lock_guard<std::mutex> hold(L.xRingLock);
    // The ring stores when the pass ended, cut to 32 bits, not how long it took; once full, it
    // overwrites the oldest entry.
    L.aiPassTimes[L.iPassCount % kVRKLightPassRing] = static_cast<int32_t>(end);
    ++L.iPassCount;
    return static_cast<int>(end - start);
}

void VRK_LighterThreadPass(VRKEngine* engine) {
    if (!Usable(engine)) return;
    VRKLightingState& L = VRK_LightingOf(*engine);
    // Runs once per lighting state, on the first pass. A failed creation is not tried again here;
    // VRK_LightMap then counts the missing grids.
    std::call_once(L.xGridsCreated, [&L] { CreateGrids(L); });
    VRK_LightPass(engine);
}

int VRK_GetLightPassTime(int index) {
    VRKLightingState& L = VRK_Lighting();
    std::lock_guard<std::mutex> hold(L.xRingLock);
    // The index is a place in the ring, not an age: the newest entry is at (count - 1) modulo the
    // ring size.
    return index >= 0 && index < kVRKLightPassRing ? L.aiPassTimes[index] : 0;
}

int VRK_GetLightPassCount() {
    VRKLightingState& L = VRK_Lighting();
    std::lock_guard<std::mutex> hold(L.xRingLock);
    // The total number of passes, which goes on growing past the ring size.
    return L.iPassCount;
}
