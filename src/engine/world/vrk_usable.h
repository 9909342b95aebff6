// The engine's pointer test: not null and a block ZIsValidPointer accepts.
// Included by source files only, so that no header hands it on.
#pragma once
#include "core/zmem.h"

inline bool Usable(const void* p) { return p != nullptr && ZIsValidPointer(p); }
