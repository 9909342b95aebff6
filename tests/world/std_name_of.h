// An item of the object type and sub-type naming itself (GetStdName).
#pragma once

#include <string>

#include "engine/world/vrk_objects.h"

namespace vrkfix {

inline std::string StdNameOf(int objectType, int subType) {
    VRKItem item;
    item.iObjectType = objectType;
    item.iDMNativeSubType = subType;
    char out[64];
    return item.GetStdName(out, sizeof out);
}

}  // namespace vrkfix
