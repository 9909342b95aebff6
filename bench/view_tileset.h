// The master data set's stone tileset for the view benchmarks.
#pragma once

#include <unistd.h>

#include "engine/render/graphics_queue.h"
#include "engine/render/vrk_graphics_set.h"
#include "engine/world/resource_registry.h"

// Registers the tileset and loads it into textures of the window that is
// current; false without the runtime folder. The benchmark windows share no
// GL context and other cases may reset the definitions, so each case loads
// it again in its own window before it draws (outside the timed loop).
inline bool LoadStoneTileset() {
    if (chdir(QDL_BENCH_RUNTIME_DIR) != 0) return false;
    RegisterTilesetDef(0, "master", "Stone", "tilesets/stone", 0);
    LoadTilesets(0);
    GraphicsQueue_LoadAll();
    return true;
}
