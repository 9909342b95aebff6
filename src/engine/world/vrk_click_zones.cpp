/*
 * Keeps the current engine's click rectangles up to date and finds the one under a point.
 * Functions that take an index check it before they lock, so a bad index never reaches the table.
 * Hit tests scan the whole table under one lock and return an index, whose zone may already have
 * changed by the time the caller uses it.
 */
#include "engine/world/vrk_click_zones.h"

#include <cstring>
#include <mutex>

#include "engine/world/vrk_engine.h"

namespace {
VRKClickZones& Zones() { return VRK_Engine().ClickZones(); }

bool InTable(int n) { return n >= 0 && n < kClickZoneCount; }

// Highest priority wins, the lowest index among equals; 0 when none.
int HitTest(int x, int y, bool anyButton, int button) {
    VRKClickZones& t = Zones();
    std::lock_guard<std::mutex> hold(t.xLock);
    // A zone with a priority of -9999 or lower can never be hit, since only a greater one replaces
    // this start value.
    int best = -9999, result = 0;
    for (int i = 0; i < kClickZoneCount; ++i) {
        const ClickZone& z = t.axZones[i];
        if (z.bEnabled != 1) continue;
        if (!anyButton && z.iButton != button) continue;
        // 64-bit edges: a huge width cannot wrap round.
        if (x < z.iX || int64_t(x) > int64_t(z.iX) + z.iWidth) continue;
        // Both edges count as inside: iY 10 with iHeight 5 covers y 10 to 15.
        if (y < z.iY || int64_t(y) > int64_t(z.iY) + z.iHeight) continue;
        if (z.iPriority > best) {
            best = z.iPriority;
            result = i;
        }
    }
    return result;
}
}  // namespace

bool ClickZone_Define(int n, int x, int y, int width, int height, int priority, int enabled) {
    if (!InTable(n)) return false;
    VRKClickZones& t = Zones();
    std::lock_guard<std::mutex> hold(t.xLock);
    ClickZone& z = t.axZones[n];
    // Defining a zone puts its button back to 0, so ClickZone_SetButton has to come after this
    // call.
    z.iButton = 0;
    z.iX = x;
    z.iY = y;
    z.iWidth = width;
    z.iHeight = height;
    z.iPriority = priority;
    z.bEnabled = static_cast<uint8_t>(enabled);
    return true;
}

bool ClickZone_SetButton(int n, int button) {
    if (!InTable(n)) return false;
    VRKClickZones& t = Zones();
    std::lock_guard<std::mutex> hold(t.xLock);
    t.axZones[n].iButton = button;
    return true;
}

bool ClickZone_Enable(int n) {
    if (!InTable(n)) return false;
    VRKClickZones& t = Zones();
    std::lock_guard<std::mutex> hold(t.xLock);
    t.axZones[n].bEnabled = 1;
    return true;
}

bool ClickZone_Disable(int n) {
    if (!InTable(n)) return false;
    VRKClickZones& t = Zones();
    std::lock_guard<std::mutex> hold(t.xLock);
    t.axZones[n].bEnabled = 0;
    return true;
}

bool ClickZone_IsEnabled(int n) {
    if (!InTable(n)) return false;
    VRKClickZones& t = Zones();
    std::lock_guard<std::mutex> hold(t.xLock);
    return t.axZones[n].bEnabled != 0;
}

// Hands out a copy, so the caller can read the record without holding the lock.
ClickZone* ClickZone_Get(ClickZone* out, int n) {
    if (out == nullptr) return nullptr;
    if (!InTable(n)) {
        std::memset(out, 0, sizeof(*out));
        return out;
    }
    VRKClickZones& t = Zones();
    std::lock_guard<std::mutex> hold(t.xLock);
    *out = t.axZones[n];
    return out;
}

int ClickZone_HitTest(int x, int y, int button) { return HitTest(x, y, false, button); }

int ClickZone_HitTestAnyButton(int x, int y) { return HitTest(x, y, true, 0); }

void ClickZone_ResetAll() {
    VRKClickZones& t = Zones();
    std::lock_guard<std::mutex> hold(t.xLock);
    // Clears the array alone; the mutex beside it is held here and must not be overwritten.
    std::memset(t.axZones, 0, sizeof(t.axZones));
}
