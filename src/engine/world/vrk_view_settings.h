// The view settings of one engine (VRKEngine::View): the camera preset,
// field of view and top crop, the lighting switches (the runtime's light
// grids read them, the vertex-lighting one the 3D view too), the
// statistics switches and counters, and the interface-mode flags. The
// gameplay and the keys write them (vrk_view_switches.h, vrk_input.h,
// vrk_interface_zones.h); the renderer reads them. The drawing switches
// only the renderer reads are its own (engine/render/vrk_render_switches.h).
// The interface-mode flags are written by the input callbacks and read by
// the 2D interface and the players pass on other threads: atomics; so are
// the lighting switches, which the lighting thread reads.
#pragma once
#include <atomic>
#include <cstdint>

// The byte switches: type, name, value at start.
#define VRK_VIEW_SWITCHES(X)         \
    X(int32_t, iCameraPreset, 0)     \
    X(double, dFieldOfViewY, 45.0)   \
    X(int32_t, iTopCrop, 0)          \
    X(uint8_t, bSkyLight, 0)         \
    X(uint8_t, bStatisticsA, 0)      \
    X(uint8_t, bStatisticsB, 0)      \
    X(uint8_t, bStatisticsPrint, 0)  \
    X(int32_t, iChampionRotation, 0) \
    X(int32_t, iSpareCounter, 0)

// The lighting switches: name, value at start. The lighting pass reads
// them: bLightCalculation (the pass runs), bTorchLight (the parties light
// their maps), bVertexLighting (the corner arrays are filled; the 3D view
// lights faces per corner), bPermanentLight (every cell starts at full
// light).
#define VRK_LIGHT_SWITCHES(X) X(bVertexLighting, 1) X(bPermanentLight, 0) X(bLightCalculation, 1) X(bTorchLight, 1)

// The interface-mode flags: name (all bytes, 0 at start).
#define VRK_VIEW_MODES(X) X(bInventoryShown) X(bStatsShown) X(bCandidateMode) X(bCandidatePending) X(bActionMenu)

struct VRKViewSettings {
#define VRK_VIEW_FIELD(type, name, start) type name = start;
    VRK_VIEW_SWITCHES(VRK_VIEW_FIELD)
#undef VRK_VIEW_FIELD
#define VRK_LIGHT_SWITCH(name, start) std::atomic<uint8_t> name{start};
    VRK_LIGHT_SWITCHES(VRK_LIGHT_SWITCH)
#undef VRK_LIGHT_SWITCH
#define VRK_VIEW_MODE(name) std::atomic<uint8_t> name{0};
    VRK_VIEW_MODES(VRK_VIEW_MODE)
#undef VRK_VIEW_MODE

    // Exchanges every setting with other's.
    void Exchange(VRKViewSettings& other);
};

// The view settings of the current engine (VRK_Engine).
VRKViewSettings& VRK_View();
