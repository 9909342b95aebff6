// VRKDecoration: a wall or floor decoration that the map builder places
// and the sprite renderer draws.
#include <cstdint>

#include "core/log.h"
#include "engine/world/vrk_objects.h"

VRKDecoration::VRKDecoration() {
    iObjectType = kVRKTypeFloorElement;
    iClassType = kVRKClassDecoration;
}

bool VRKDecoration::TracePrint() {
    LogColor(0, 0, 10, "Decoration %08x @(%d,%d,%d) / T: %d\n",
             static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)), iMap, int(f3Position.x), int(f3Position.y),
             iGraphicsNumber);
    LogColor(0, 7, 0, "--------------------------\n");
    return true;
}
