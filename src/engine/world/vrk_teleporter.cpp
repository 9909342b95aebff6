// VRKTeleporter: the object of a teleporter square. Messages switch it on,
// off or over; while on, a message also sends what stands on its tile (in
// its scope) to its target. Its update only flickers the sparkle flags.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/log.h"
#include "core/zmem.h"
#include "engine/world/vrk_audio_seam.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_object_list.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_rand.h"
#include "engine/world/vrk_usable.h"

VRKTeleporter::VRKTeleporter() {
    iObjectType = kVRKTypeTeleporter;
    iClassType = kVRKClassTeleporter;
    iInternalID = 0;
}

bool VRKTeleporter::TracePrint() {
    // Each snprintf writes at the string's current end with the room that is left, so the words
    // add up in order. All four together take 31 characters, well within the 64.
    char scope[64] = "";
    if (bScopeAnything) std::snprintf(scope + std::strlen(scope), sizeof scope - std::strlen(scope), "Anything ");
    if (bScopeParty) std::snprintf(scope + std::strlen(scope), sizeof scope - std::strlen(scope), "Party ");
    if (bScopeCreatures) std::snprintf(scope + std::strlen(scope), sizeof scope - std::strlen(scope), "Creatures ");
    if (bScopeItems) std::snprintf(scope + std::strlen(scope), sizeof scope - std::strlen(scope), "Items ");
    LogColorNull(0, 0, 0, "Teleporter %08x @(%d,%d,%d) / Scope = %s / goes to (%d,%d,%d)\n",
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)), iMap, GetTileX(), GetTileY(), scope,
                 iTargetX, iTargetY, iTargetMap);
    return true;
}

// The timer counts calls, not time. When it runs out, each sparkle flag flips on its own with an
// even chance, so both, one or neither may change, and the next draw comes 4 to 7 calls later.
bool VRKTeleporter::UpdateCycle(bool) {
    if (--iSparkleTimer < 1) {
        if (VRK_RandBelow(2) == 1) bSparkleA ^= 1;
        if (VRK_RandBelow(2) == 1) bSparkleB ^= 1;
        iSparkleTimer = 4 + VRK_RandBelow(4);
    }
    return true;
}

// The action is applied first and the resulting state then decides whether anything is sent. A
// message that switches the teleporter on therefore also fires it, and so does a message with
// another action while it is already on. A message that switches it off moves nothing.
bool VRKTeleporter::ProcessImmediate(VRKMessageEvent* message) {
    VRKEngine* engine = Usable(xEngine) ? xEngine : nullptr;
    const int action = Usable(message) ? message->iAction : kVRKActionNone;
    switch (action) {
        case kVRKActionSet:
            bActive = 1;
            if (engine != nullptr) iActivationTime = engine->GetTickCount();
            break;
        case kVRKActionClear:
            bActive = 0;
            break;
        case kVRKActionToggle:
            // The time is stamped only on the way from off to on, and before the flip, because the
            // test needs the old state. A set message stamps it every time.
            if (bActive == 0 && engine != nullptr) iActivationTime = engine->GetTickCount();
            bActive = bActive ? 0 : 1;
            break;
        default:
            break;
    }
    if (bActive != 1 || engine == nullptr) return true;
    VRKObjectList* list = engine->GetTileList(iMap, GetTileX(), GetTileY());
    if (list == nullptr) return true;

    // A target outside the target map's grid moves nothing.
    const VRKMap* target = engine->GetMap(iTargetMap);
    const bool targetOk = Usable(target) && target->IsInside(iTargetX, iTargetY);
    // Who goes is chosen first: moving changes the list being walked.
    std::vector<VRKObject*> movers;
    // A player in scope only raises this flag, which lets the sound play below; it is not put
    // among the movers.
    bool counted = false;
    for (int i = 0; i < list->GetSlotCount(); ++i) {
        VRKObject* o = list->GetObjectAt(i);
        // The teleporter may stand in the tile list it walks, so it must not pick itself.
        if (!Usable(o) || o == this) continue;
        if (o->IsCreature() && (bScopeCreatures || bScopeAnything))
            movers.push_back(o);
        else if (o->IsPlayer() && (bScopeParty || bScopeAnything))
            counted = true;
        else if (o->IsItem() && (bScopeItems || bScopeAnything))
            movers.push_back(o);
    }
    if (!targetOk && !movers.empty()) {
        // Warned once; the rest are counted.
        if (engine->iBadTeleportTargets++ == 0)
            LogWarning("Teleporter target (%d,%d,%d) lies outside its map: nothing moved", iTargetMap, iTargetX,
                       iTargetY);
        movers.clear();
    }
    for (VRKObject* o : movers) o->TeleportTo(iTargetMap, float(iTargetX), float(iTargetY));
    if ((counted || !movers.empty()) && bAudible) AudioSystem_PlaySoundAt(1502, iMap, GetTileX(), GetTileY(), 255, 0);
    return true;
}
