// VRKMessageEvent: a delayed SET / CLEAR / TOGGLE addressed to one tile of
// one map. It waits its delay out on its target tile, then resolves once:
// the doors, actuators and teleporters on the tile receive it, then the
// square itself reacts (pits, teleporter squares, trick walls, Bloodwych
// blocks). A resolved message is marked for the sweep.
#include <cstdint>
#include <cstdio>

#include "core/log.h"
#include "core/zmem.h"
#include "engine/world/vrk_audio_seam.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_object_list.h"
#include "engine/world/vrk_object_manager.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_usable.h"

namespace {

constexpr int kDataSetBloodwych = 5;

// The byte with one bit set, cleared or flipped by the action.
int ApplyAction(int byte, int bit, int action) {
    switch (action) {
        case kVRKActionSet:
            return byte | bit;
        case kVRKActionClear:
            return byte & ~bit;
        case kVRKActionToggle:
            return byte ^ bit;
        default:
            return byte;
    }
}

}  // namespace

VRKMessageEvent::VRKMessageEvent() {
    iObjectType = kVRKTypeMessageEvent;
    iClassType = kVRKClassMessageEvent;
    std::snprintf(szName, sizeof(szName), "%s", "Unspecified");
}

bool VRKMessageEvent::SetName(const char* text) {
    if (text != nullptr) std::snprintf(szName, sizeof(szName), "%s", text);
    return true;
}

bool VRKMessageEvent::SetSender(VRKObject* sender) {
    xSender = sender;
    if (Usable(sender) && sender->IsItem()) iSenderKind = kVRKSenderItem;
    return true;
}

bool VRKMessageEvent::SetTarget(int map, float x, float y) {
    iTargetMap = map;
    fTargetX = x;
    fTargetY = y;
    iReserved = 0;
    return true;
}

const char* VRKMessageEvent::GetActionName(int action) {
    static const char* const kNames[4] = {"NONE", "SET/OPEN", "CLEAR/CLOSE", "TOGGLE"};
    return action >= 0 && action <= 3 ? kNames[action] : kNames[0];
}

bool VRKMessageEvent::UpdateCycle(bool) {
    if (bMarkedForDestruction || bDisabled) return false;
    if (iDelayCycles > 0) {
        --iDelayCycles;
        return true;
    }
    // Resolved once, whatever follows.
    MarkForDestruction();
    const int column = static_cast<int>(fTargetX);
    const int row = static_cast<int>(fTargetY);
    VRKEngine* engine = Usable(xEngine) ? xEngine : nullptr;
    if (engine == nullptr) return true;
    LogColorNull(0, 0, 0,
                 "MESSAGE-EVENT %p (Update): EVENT %8x RESOLVING NOW !! -- CHECK OBJECTS ON TARGET TILE (M%d, %d,%d)\n",
                 static_cast<void*>(this), static_cast<unsigned>(iAction), iTargetMap, column, row);

    // The listeners on the tile, in slot order. A handler may add or take
    // objects away: the count is read again and each slot checked.
    if (VRKObjectList* list = engine->GetObjectManager()->GetTileList(iTargetMap, column, row)) {
        int triggered = 0;
        for (int i = 0; i < list->GetSlotCount(); ++i) {
            VRKObject* o = list->GetObjectAt(i);
            if (!Usable(o) || o == this) continue;
            if (o->IsDoor() || o->IsActuator() || o->IsTeleporter()) {
                o->ProcessImmediate(this);
                ++triggered;
            }
        }
        LogColorNull(0, 0, 0, "MESSAGE-EVENT %p (Update): triggered %d objects\n", static_cast<void*>(this), triggered);
    }

    // The square itself; maps from 63 on share map 63.
    const int mapIndex = iTargetMap >= 63 ? 63 : iTargetMap;
    if (iTargetMap >= 64)
        LogColorNull(0, 0, 0, "MESSAGE-EVENT %p (Update): having problem with message object %p\n",
                     static_cast<void*>(this), static_cast<void*>(this));
    VRKMap* map = engine->GetMap(mapIndex);
    if (!Usable(map) || !map->IsInside(column, row)) return true;
    const int byte = map->GetTileByte(column, row);
    const int squareType = map->GetSquareType(column, row);
    switch ((byte >> 5) & 7) {
        case kVRKSquarePit: {
            const int now = ApplyAction(byte, 0x08, iAction);
            if ((now ^ byte) & 0x08)
                AudioSystem_PlaySoundAt((now & 0x08) ? 1513 : 1514, iTargetMap, column, row, 100, 0);
            map->SetFromTileByte(column, row, now);
            return true;
        }
        case kVRKSquareTeleporter: {
            const int now = ApplyAction(byte, 0x08, iAction);
            if (now & 0x08)
                if (VRKObject* t = engine->FindTeleporterAt(iTargetMap, column, row)) t->ProcessImmediate(this);
            map->SetFromTileByte(column, row, now);
            return true;
        }
        default:
            break;
    }
    if (engine->GetDataSet() == kDataSetBloodwych && iSenderKind == kVRKSenderActuator) {
        const bool opens = iAction == kVRKActionSet || iAction == kVRKActionToggle;
        const bool closes = iAction == kVRKActionClear || iAction == kVRKActionToggle;
        if ((squareType == kVRKSquareWall || squareType == kVRKSquareBlock) && opens)
            map->SetSquareType(column, row, kVRKSquareFloor);
        else if (squareType == kVRKSquareFloor && closes)
            map->SetSquareType(column, row, kVRKSquareWall);
        return true;
    }
    if (((byte >> 5) & 7) == kVRKSquareTrickWall) {
        const int now = ApplyAction(byte, 0x04, iAction);
        if ((now ^ byte) & 0x04) AudioSystem_PlaySoundAt((now & 0x04) ? 1511 : 1512, iTargetMap, column, row, 50, 0);
        map->SetFromTileByte(column, row, now);
        return true;
    }
    map->SetFromTileByte(column, row, byte);
    return true;
}
