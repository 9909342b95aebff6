// Map lighting: an RGB light value per tile of each map that holds a party,
// from gaussian spots round the parties, teleporters, doors, lit wall
// decorations and light objects, recomputed by every pass of the lighting
// thread. Each map has a double-buffered grid of 259 x 259 cells; the pass
// writes the back buffer and swaps. The local party's map is then copied
// into the renderer's light arrays: a cell light per tile and a corner light
// per tile corner (the north-west corner of tile (x, y) is corner (x, y)).
// The renderer asks for that copy as it draws (VRK_UpdateRendererLights),
// so a pure server never makes it and a frame copies only a new pass.
//
// VRK_LightPass holds the world mutex for the whole pass.
//
// Each engine owns its lighting (VRKLightingState, below): the functions
// taking an engine act on that engine's, the others on the current
// engine's (VRK_Lighting()).
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/world/vrk_engine.h"

constexpr int kVRKLightGridSize = 259;
constexpr int kVRKLightGridMaps = 16;
constexpr int kVRKLightPassRing = 100;

class MapLightsGrid {
public:
    MapLightsGrid() = default;
    MapLightsGrid(const MapLightsGrid&) = delete;
    MapLightsGrid& operator=(const MapLightsGrid&) = delete;
    virtual ~MapLightsGrid();

    // Allocates the four buffers zeroed (any earlier ones freed); valid when
    // all exist; the front is buffer A.
    bool Create(int width, int height);
    int GetWidth() const { return iWidth; }
    int GetHeight() const { return iHeight; }
    bool IsValid() const { return bValid != 0; }
    // Front cell; 0 when not valid or outside the grid.
    float GetCell(int x, int y, int channel) const;
    // Back cell; nothing outside the grid.
    void SetCell(int x, int y, int channel, float value);
    // Back cell += delta, then at least 0.
    void AddCell(int x, int y, int channel, float delta);
    float GetCorner(int x, int y, int channel) const;
    // Front = B; then A and B exchange.
    void Swap();
    void Release();
    // The back cells, rows of width RGB triples (null when not valid).
    float* BackCells() { return bValid ? xCellsB : nullptr; }

    int32_t iWidth = 0;
    int32_t iHeight = 0;
    float* xFrontCells = nullptr;
    float* xFrontCorners = nullptr;
    float* xCellsA = nullptr;
    float* xCornersA = nullptr;
    float* xCellsB = nullptr;
    float* xCornersB = nullptr;
    uint8_t bValid = 0;

private:
    bool Inside(int x, int y, int channel) const {
        return x >= 0 && y >= 0 && x < iWidth && y < iHeight && channel >= 0 && channel < 3;
    }
};

// The grid table: 16 grids of 259 x 259, grid n for map n. True when every
// grid exists (a second call keeps them).
bool VRK_CreateLightGrids();
// Null outside 0..15 or when missing.
MapLightsGrid* VRK_GetLightGrid(int map);
void VRK_FreeLightGrids();

// The switches of the lighting are the engine's view settings
// (bLightCalculation, bTorchLight, bVertexLighting, bPermanentLight,
// vrk_view_settings.h), which the switch operations of vrk_view_switches.h
// flip.

// What the lighting keeps for one engine: the grids, the renderer's arrays,
// the switches, the pass ring, the lamp flicker and the light generators
// (vrk_light_generators.h).
class VRKLightingState : public VRKEngineComponent {
public:
    static constexpr int kKind = kVRKComponentLighting;
    static constexpr int kMaps = 128;  // the maps a pass looks for parties on
    static constexpr int kCorners = kVRKLightGridSize + 1;
    explicit VRKLightingState(VRKEngine& engine);
    ~VRKLightingState() override;  // frees the grids


    // The renderer's light arrays, written only by the lighting: the cell
    // light [column][row][channel] clamped to 0..1, and the corner light.
    float xCellLight[kVRKLightGridSize][kVRKLightGridSize][3] = {};
    float xCornerLight[kCorners][kCorners][3] = {};
    float xCornerStaging[kCorners][kCorners][3] = {};

    // The ZMEM table of 16 grid pointers, and the table made last.
    MapLightsGrid** xMapLightsGrid = nullptr;
    MapLightsGrid** xMapLightsGridKept = nullptr;
    std::mutex xGridLock;
    std::once_flag xGridsCreated;  // the lighting thread's first pass

    std::atomic<int> aiMissingGrid[kMaps] = {};

    std::mutex xRingLock;
    int32_t aiPassTimes[kVRKLightPassRing] = {};
    int iPassCount = 0;

    // Which pass last swapped each map's grid (0: none yet), and which pass
    // of which map the renderer's arrays hold. Both under the world mutex.
    uint64_t iPassCounter = 0;
    uint64_t aiGridPass[kMaps] = {};
    struct RendererCopy {
        int map = -1;
        uint64_t pass = 0;
        bool vertex = false;
    } xRendererCopy;

    // The lamp flicker's state.
    float fLampLevel = 0.0f;
    float fLampStep = 0.0f;
    int iLampCountdown = 0;

    // The light generators' state; the lighting thread and tests may call.
    std::mutex xGeneratorLock;
    struct Torch {
        float level = 0.0f;
        float step = 0.0f;
        int countdown = 0;
    } xTorch;
    std::atomic<bool> bTorchDecay{false};
    float fSkyAngle = 0.0f;
    std::atomic<bool> bSkyOn{false};
};
// The engine's lighting; VRK_Lighting() the current engine's.
VRKLightingState& VRK_LightingOf(VRKEngine& engine);
VRKLightingState& VRK_Lighting();

// The thread's pass: under the world mutex, VRK_LightWorld, then the pass's
// end time into the lighting's ring. Returns the pass's milliseconds.
int VRK_LightPass(VRKEngine* engine);
// The lighting thread's pass: creates the 16 light grids the first time,
// then VRK_LightPass. The launch installs it in the run loops.
void VRK_LighterThreadPass(VRKEngine* engine);
// The last kVRKLightPassRing pass end times and how many were written.
int VRK_GetLightPassTime(int index);
int VRK_GetLightPassCount();
// VRK_LightMap for every map 0..127 that holds a valid party.
void VRK_LightWorld(VRKEngine* engine);
// Called by the renderer, under the world mutex, before it draws: the grid
// of the local party's map (the client interface's party, else player 0's)
// goes to the renderer's arrays when a pass has lit it since the last copy
// (or the vertex switch changed). True when it copied.
bool VRK_UpdateRendererLights(VRKEngine* engine);
// One map's pass into its grid (while the lighting pass switch is on).
void VRK_LightMap(VRKEngine* engine, int map);
void VRK_CopyLightsToRenderer(int map);
// Corner (x, y): the sum of the cell lights of tiles (x-1..x, y-1..y) inside
// the grid, divided by 4 always.
void VRK_SampleVertexLight(float* outRgb, int x, int y);

// exp(-d^2 / (2 sigma^2)); 0 when sigma is 0.5 and d > 3.
float VRK_Gaussian(float d, float sigma);
// exp(-d^2 / 2)
float VRK_GaussianUnit(float d);
// A word of the 32-wide highlight table that nothing fills: 0, and 0 for
// any position outside it.
int VRK_TileHighlight(int x, int y);

// The lamp flicker that every map pass steps (its level is not used): the
// level moves by a step per call; when its countdown ends it restarts at
// 0.75 with a countdown of rand mod 15 + 1 and a step of
// ((rand mod 10) / 10 x 0.0625) / countdown, drawn from VRK_Rand.
float VRK_LampFlicker();
// exp(-(x^2 + y^2) / 2) / sqrt(6.283138)
float VRK_Gaussian2D(float x, float y);
// Maps a party on a map without a grid has asked for: the first time logs
// "NO LIGTH GRID, CANNOT UPDATE", later ones are only counted here.
int VRK_GetMissingGridCount(int map);
