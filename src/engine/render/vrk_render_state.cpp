// The renderer's per-engine state.
#include "engine/render/vrk_render_state.h"

VRKRenderState::VRKRenderState(VRKEngine&) {}

VRKRenderState::~VRKRenderState() = default;

VRKRenderState& VRK_Render() { return VRK_Engine().Component<VRKRenderState>(); }
