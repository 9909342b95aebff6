#include "engine/world/vrk_hands.h"

#include <cstdio>
#include <mutex>

#include "core/zmem.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_inventory.h"
#include "engine/world/vrk_objects.h"

int32_t iHandIconImage = kVRKHandIconImageAtLoad;
int32_t iHandIconMask = kVRKHandIconMaskAtLoad;

namespace {
bool Usable(const void* p) { return p != nullptr && ZIsValidPointer(p); }

std::mutex g_statusMutex;
VRKStatusSink g_statusSink = nullptr;
char g_statusText[512] = {};

const void* ContainerOf(const VRKObject* object) {
    const auto* item = dynamic_cast<const VRKItem*>(object);
    return item != nullptr ? item->GetContainer() : nullptr;
}
}  // namespace

// ------------------------------------------------------------------ icons
VRKItemDef* VRK_GetItemInfoFromObject(const VRKObject* object) { return GetObjectItemDef(object); }

bool VRK_SetHandIcon(const VRKObject* object) {
    const VRKItemDef* def = VRK_GetItemInfoFromObject(object);
    if (def == nullptr) return false;
    iHandIconImage = def->iIconImageId;
    iHandIconMask = def->iIconMaskId;
    return true;
}

void VRK_ClearHandIcon() { iHandIconImage = iHandIconMask = -1; }

// ------------------------------------------------------------- hand state
bool VRK_TakeIntoHand(VRKEngine* engine, VRKObject* object) {
    if (!Usable(engine) || !Usable(object) || engine->GetHandObject() != nullptr) return false;
    if (ContainerOf(object) != nullptr) return false;
    if (engine->IsRegistered(object)) engine->SetHeld(object, true);
    engine->SetHandObject(object);
    if (VRKPlayer* p = engine->GetPlayer(0); Usable(p)) p->SetHandItem(object);
    VRK_SetHandIcon(object);
    return true;
}

VRKObject* VRK_ReleaseHand(VRKEngine* engine) {
    if (!Usable(engine)) return nullptr;
    VRKObject* held = engine->GetHandObject();
    engine->SetHandObject(nullptr);
    if (VRKPlayer* p = engine->GetPlayer(0); Usable(p)) p->SetHandItem(nullptr);
    VRK_ClearHandIcon();
    return held;
}

bool VRK_FreeHandObject(VRKEngine* engine, VRKObject* object) {
    if (!Usable(object)) return false;
    if (Usable(engine) && engine->GetHandObject() == object) VRK_ReleaseHand(engine);
    VRKEngine* owner = Usable(object->xEngine) ? object->xEngine : engine;
    if (Usable(owner) && (owner->IsRegistered(object) || ContainerOf(object) != nullptr)) {
        // Unlists it and clears what parties, champions and missiles keep of
        // it, the container holding it included.
        return owner->DestroyObject(object);
    }
    if (Usable(owner))
        for (int slot = 0; slot < kVRKPlayerSlots; ++slot)
            if (VRKPlayer* p = owner->GetPlayer(slot); Usable(p)) VRK_ForgetObject(p, object);
    delete object;
    return true;
}

// ------------------------------------------------------------ status line
void VRK_SetStatusSink(VRKStatusSink sink) {
    std::lock_guard<std::mutex> hold(g_statusMutex);
    g_statusSink = sink;
}

void VRK_PostStatusMessage(const char* text) {
    VRKStatusSink sink;
    {
        std::lock_guard<std::mutex> hold(g_statusMutex);
        std::snprintf(g_statusText, sizeof g_statusText, "%s", text != nullptr ? text : "");
        sink = g_statusSink;
    }
    if (sink != nullptr) sink(text != nullptr ? text : "");
}

const char* VRK_GetPostedStatusMessage() { return g_statusText; }

// -------------------------------------------------------- hand operations
// To be completed: the operations below are declared for their callers.
bool VRK_UI_InventoryClick(VRKEngine*, VRKPlayer*, int, int, int, int) { return false; }
bool VRK_UI_DropHandObject(VRKEngine*, int, int, int) { return false; }
bool VRK_UI_PickUpFromFloor(VRKEngine*, VRKPlayer*, int, int, int) { return false; }
bool VRK_UI_TakeAllFromSquare(VRKEngine*, VRKPlayer*) { return false; }
bool VRK_UI_ThrowHandObject(VRKEngine*, int) { return false; }
bool VRK_UI_ThrowHandObjectAhead(VRKEngine*) { return false; }
bool VRK_UI_ConsumeHandObject(VRKEngine*, VRKPlayer*) { return false; }
bool VRK_UI_ConsumeObject(VRKPlayer* party, VRKObject* object) {
    return VRK_FreeHandObject(Usable(party) ? party->xEngine : nullptr, object);
}
bool VRK_UI_SwitchToHandAction(VRKEngine*, VRKPlayer*, int) { return false; }
bool VRK_UI_EngageAction(VRKEngine*, VRKPlayer*, int) { return false; }
bool VRK_UI_AcceptChampion(VRKEngine*, VRKPlayer*, int) { return false; }
bool VRK_UI_SetLeader(VRKPlayer* party, int slot) { return Usable(party) && party->SetLeader(slot); }
bool VRK_GetActionNames(const VRKPlayer*, int, const char* names[3]) {
    for (int i = 0; i < 3; ++i) names[i] = "?";
    return false;
}
