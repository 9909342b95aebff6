// The interface-mode flags that the input and the 2D interface share, and
// the zone refresh that keeps the click-zone table in step with the mode
// and with what lies ahead of the party (VRKEngine::RefreshInterfaceZones).
// The flags are written by the input callbacks and read by the 2D interface
// and the players pass on other threads: atomics.
#pragma once
#include <atomic>
#include <cstdint>

#include "engine/world/vrk_view_settings.h"
