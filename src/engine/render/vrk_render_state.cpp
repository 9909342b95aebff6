// The renderer's per-engine state.
#include "engine/render/vrk_render_state.h"

#include <cstring>

VRKRenderState::VRKRenderState(VRKEngine&) {
    // Both tables are float[8][3]; change their shapes together, as the size comes from the
    // destination alone.
    std::memcpy(afChampionBarColours, kVRKStartBarColours, sizeof afChampionBarColours);
}

VRKRenderState::~VRKRenderState() = default;

// The reference must not be kept beyond its engine's life.
VRKRenderState& VRK_Render() { return VRK_Engine().Component<VRKRenderState>(); }
