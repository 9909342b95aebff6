/*
 * Finds the runtime component of a given or the current engine; Dungeon is complete here for
 * axDungeons' destruction.
 */
#include "engine/runtime/vrk_runtime_state.h"

#include "dungeon/dungeon.h"

VRKRuntimeState::VRKRuntimeState(VRKEngine&) {}

VRKRuntimeState::~VRKRuntimeState() = default;

VRKRuntimeState& VRK_RuntimeOf(VRKEngine& engine) { return engine.Component<VRKRuntimeState>(); }

VRKRuntimeState& VRK_Runtime() { return VRK_RuntimeOf(VRK_Engine()); }
