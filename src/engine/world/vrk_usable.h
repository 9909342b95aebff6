// The engine's pointer test: not null and a block ZIsValidPointer accepts.
// Included by source files only, so that no header hands it on.
#pragma once
#include "core/zmem.h"

// An ordinary address is taken without a call: the engine asks this of
// every object it draws or moves.
inline bool Usable(const void* p) { return p != nullptr && (ZIsPlainPointer(p) || ZIsValidPointer(p)); }
