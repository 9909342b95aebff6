/*
 * Keeps object pointers in one array where a null slot means empty. The array is allocated by
 * Alloc, directly or through AddObject or Clear, so until then xObjectsList is null while
 * iSlotCount already holds the planned size. AddObject fills free slots from iCursor on and grows
 * the array only when none is left; removal nulls slots and moves nothing. The objects are not
 * owned: no method here deletes one.
 */
#include "engine/world/vrk_object_list.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/log.h"
#include "core/zmem.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_object.h"

namespace {

// Needed before a stored pointer is dereferenced; RemoveObject and Contains only compare addresses
// and do without it.
bool Usable(const VRKObject* o) { return o != nullptr && ZIsValidPointer(o); }
}  // namespace

VRKObjectList::VRKObjectList()
    : iSerial(VRK_Engine().iListSerial++),
      iUseCount(0),
      iSlotCount(8),
      iCursor(0),
      iGrowStep(8),
      xObjectsList(nullptr) {
    std::snprintf(szName, sizeof(szName), "Unknown list %d", iSerial);
}

// The step is held within 8..1024 apart from the size: capacity 3 plans 3 slots and step 8,
// capacity 5000 plans 5000 slots and step 1024.
VRKObjectList::VRKObjectList(int capacity) : VRKObjectList() {
    iSlotCount = capacity < 1 ? 1 : capacity;
    iGrowStep = capacity < 8 ? 8 : capacity > 1024 ? 1024 : capacity;
}

VRKObjectList::~VRKObjectList() {
    ZReleaseMem(xObjectsList);
    xObjectsList = nullptr;
    iUseCount = iSlotCount = iCursor = 0;
}

void VRKObjectList::SetName(const char* name) {
    if (name == nullptr) return;
    std::snprintf(szName, sizeof(szName), "%s", name);
}

// With n below 1 this only reports whether an array exists. True means an array is there, not that
// it has n slots: a refused or failed growth also returns true, so callers that need the room must
// compare iSlotCount.
bool VRKObjectList::Alloc(int n) {
    if (n < 1) return xObjectsList != nullptr;
    if (xObjectsList == nullptr) {
        xObjectsList = static_cast<VRKObject**>(ZRequestMem(n, sizeof(VRKObject*)));
        if (xObjectsList != nullptr) iSlotCount = n;
        return xObjectsList != nullptr;
    }
    // Never smaller: slots cut off would take their objects out of the count.
    if (n <= iSlotCount || n > 0x7FFFFFFF / int(sizeof(VRKObject*))) return true;
    auto* grown = static_cast<VRKObject**>(ZResizeMem(xObjectsList, static_cast<unsigned>(n) * sizeof(VRKObject*)));
    if (grown == nullptr) return true;  // the old array stays valid
    // The added slots must be null, since null is what marks a slot as free.
    if (n > iSlotCount) std::memset(grown + iSlotCount, 0, size_t(n - iSlotCount) * sizeof(VRKObject*));
    xObjectsList = grown;
    iSlotCount = n;
    return true;
}

// Duplicates are not looked for: an object added twice takes two slots and counts twice in
// iUseCount.
bool VRKObjectList::AddObject(VRKObject* object) {
    if (!Usable(object)) return false;
    if (xObjectsList == nullptr && !Alloc(iSlotCount < 2 ? 1 : iSlotCount)) return false;
    // After a fill of the last slot the cursor equals iSlotCount; the modulo brings it back to 0.
    iCursor %= iSlotCount;
    auto place = [&](int slot) {
        xObjectsList[slot] = object;
        iCursor = slot + 1;
        ++iUseCount;
        return true;
    };
    // Two passes visit each slot once, starting at the cursor: with 8 slots and cursor 6 the order
    // is 6, 7, then 0 to 5.
    for (int i = iCursor; i < iSlotCount; ++i)
        if (xObjectsList[i] == nullptr) return place(i);
    for (int i = 0; i < iCursor; ++i)
        if (xObjectsList[i] == nullptr) return place(i);
    const int old = iSlotCount;
    if (old > 0x7FFFFFFF - iGrowStep) return false;
    Alloc(old + iGrowStep);
    if (iSlotCount == old) return false;  // the resize failed: unchanged
    // Growth speeds up with each success: from 8 slots and step 8 the sizes go 16, 28, 46 while
    // the step goes 12, 18, 27.
    iGrowStep = static_cast<int>(iGrowStep * 1.5);
    for (int i = old; i < iSlotCount; ++i)
        if (xObjectsList[i] == nullptr) return place(i);
    return false;
}

// Empties every slot holding the object, so duplicates go together. True only says that an array
// exists, even when the object was not in it. The cursor stays, so a freed slot may be reused only
// after the search wraps.
bool VRKObjectList::RemoveObject(VRKObject* object) {
    if (xObjectsList == nullptr) return false;
    for (int i = 0; i < iSlotCount; ++i)
        if (object != nullptr && xObjectsList[i] == object) {
            xObjectsList[i] = nullptr;
            --iUseCount;
        }
    return true;
}

bool VRKObjectList::RemoveSlot(int n) {
    if (xObjectsList == nullptr || iSlotCount < 1) return false;
    // An n past the end means the last slot, unlike GetObjectAt, which returns null for it.
    if (n >= iSlotCount) n = iSlotCount - 1;
    if (n < 0) return false;
    VRKObject* o = xObjectsList[n];
    if (!Usable(o)) return false;
    xObjectsList[n] = nullptr;
    --iUseCount;
    // The object's type is read after its slot is emptied, which works because removal does not
    // delete the object.
    LogColor(0, 11, 4, "@VRKObjectList::Removed (%p) type %d on slot %d/%d (use = %d)\n", static_cast<void*>(o),
             o->iObjectType, n, iSlotCount, iUseCount);
    return true;
}

// Keeps the array and its size for reuse, and allocates it when there is none yet.
bool VRKObjectList::Clear() {
    if (xObjectsList == nullptr && !Alloc(iSlotCount < 1 ? 1 : iSlotCount)) return false;
    std::memset(xObjectsList, 0, size_t(iSlotCount) * sizeof(VRKObject*));
    iUseCount = 0;
    iCursor = 0;
    return true;
}

bool VRKObjectList::Contains(const VRKObject* object) const {
    // Null is refused first, as it would otherwise match any empty slot.
    if (xObjectsList == nullptr || object == nullptr) return false;
    for (int i = 0; i < iSlotCount; ++i)
        if (xObjectsList[i] == object) return true;
    return false;
}

VRKObject* VRKObjectList::GetObjectAt(int n) const {
    if (xObjectsList == nullptr || n < 0 || n >= iSlotCount) return nullptr;
    return xObjectsList[n];
}

// Last means the highest slot, not the latest add, because adds reuse emptied slots.
VRKObject* VRKObjectList::FindLastDoor() const {
    for (int i = iSlotCount - 1; xObjectsList != nullptr && i >= 0; --i) {
        VRKObject* o = xObjectsList[i];
        if (Usable(o) && o->IsDoor()) return o;
    }
    return nullptr;
}

VRKObject* VRKObjectList::FindLastItem() const {
    for (int i = iSlotCount - 1; xObjectsList != nullptr && i >= 0; --i) {
        VRKObject* o = xObjectsList[i];
        if (Usable(o) && o->IsItem()) return o;
    }
    return nullptr;
}

// Swaps the first two actuators and, separately, the first two wall elements; only pointers trade
// places, so counts and cursor hold. Slots A1, W1, A2, W2 become A2, W2, A1, W1. The result speaks
// for the actuators alone: a swap of wall elements by itself still returns false.
bool VRKObjectList::RotateActuators() {
    if (xObjectsList == nullptr) return false;
    int act[2] = {-1, -1}, wall[2] = {-1, -1};
    int na = 0, nw = 0;
    for (int i = 0; i < iSlotCount; ++i) {
        VRKObject* o = xObjectsList[i];
        if (!Usable(o)) continue;
        if (o->IsActuator() && na < 2)
            act[na++] = i;
        else if (o->IsWallElement() && nw < 2)
            wall[nw++] = i;
    }
    const bool swapped = na == 2;
    if (swapped) std::swap(xObjectsList[act[0]], xObjectsList[act[1]]);
    if (nw == 2) std::swap(xObjectsList[wall[0]], xObjectsList[wall[1]]);
    LogColorNull(0, 11, 0, "Rotate actuators! %8x <-> %8x (success = %d)\n", act[0], act[1], swapped ? 1 : 0);
    return swapped;
}

// The C= figures are cursor, used slots and total slots, in that order.
bool VRKObjectList::TracePrint() const {
    LogColor(0, 11, 4, "@VRKObjectList::TracePrint xObjectsList = %p (%s) [%03d] || C=%d/%d/%d \n",
             static_cast<void*>(xObjectsList), szName, iSerial, iCursor, iUseCount, iSlotCount);
    for (int i = 0; xObjectsList != nullptr && i < iSlotCount; ++i)
        LogColor(0, 11, 4, "%05d/%05d %p -> %p\n", i, iSlotCount, static_cast<void*>(&xObjectsList[i]),
                 static_cast<void*>(xObjectsList[i]));
    return true;
}

// The header line is printed for any n; the slot line follows only when n is inside an existing
// array.
bool VRKObjectList::TracePrintSlot(int n) const {
    LogColor(0, 11, 4, "@VRKObjectList::TracePrint xObjectsList = %p || C=%d/%d/%d \n",
             static_cast<void*>(xObjectsList), iCursor, iUseCount, iSlotCount);
    if (xObjectsList != nullptr && n >= 0 && n < iSlotCount)
        LogColor(0, 11, 4, "%05d/%05d %p -> %p\n", n, iSlotCount, static_cast<void*>(&xObjectsList[n]),
                 static_cast<void*>(xObjectsList[n]));
    return true;
}
