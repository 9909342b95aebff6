/*
 * Keeps objects in fixed 32 by 32 slot grids and builds a champion's set of them. Storing and
 * removing pair the slot write with the item's own note of its container, so both must change
 * together, through PutItemAt and RemoveItemAt. AddItem only searches for a slot and leaves the
 * storing to PutItemAt. SetSize bounds that search alone; the other slot operations go by the full
 * grid.
 */
#include "engine/world/vrk_inventory.h"

#include "core/log.h"
#include "core/zmem.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_usable.h"

namespace {
bool InGrid(int x, int y) { return x >= 0 && x < kVRKInventoryGrid && y >= 0 && y < kVRKInventoryGrid; }
// The stride is 32 whatever size is set, so SetSize never moves the contents: slot (1, 2) is 1 *
// 32 + 2 = 34.
int SlotIndex(int x, int y) { return x * kVRKInventoryGrid + y; }

// Items are held by the grid they lie in: they leave their tile list and
// cannot lie in a second place at once.
bool Hold(VRKObject* object, const VRKInventory* inventory) {
    if (!object->IsItem() && !object->IsMissile()) return true;
    auto* item = static_cast<VRKItem*>(object);
    // Refuses the same grid too. EnterContainer alone would accept a second entry into it, and the
    // item would then lie in two slots.
    if (item->GetContainer() != nullptr) return false;
    return item->EnterContainer(inventory);
}
void Release(VRKObject* object, const VRKInventory* inventory) {
    if (object->IsItem() || object->IsMissile()) static_cast<VRKItem*>(object)->LeaveContainer(inventory);
}
}  // namespace

VRKInventory::VRKInventory() = default;

// Enables all slots; a grid from the default constructor refuses items until EnableSlot is called.
VRKInventory::VRKInventory(const char* name) : xName(name) {
    for (uint8_t& e : abEnabled) e = 1;
}

VRKInventory::~VRKInventory() = default;

bool VRKInventory::SetSize(int width, int height) {
    iWidth = width;
    iHeight = height;
    return true;
}

bool VRKInventory::EnableSlot(int x, int y) {
    if (!InGrid(x, y)) return false;
    abEnabled[SlotIndex(x, y)] = 1;
    return true;
}

bool VRKInventory::DisableSlot(int x, int y) {
    if (!InGrid(x, y)) return false;
    abEnabled[SlotIndex(x, y)] = 0;
    return true;
}

bool VRKInventory::IsSlotEnabled(int x, int y) const { return InGrid(x, y) && abEnabled[SlotIndex(x, y)] != 0; }

bool VRKInventory::PutItemAt(VRKObject* item, int x, int y) {
    if (!Usable(item) || !InGrid(x, y)) return false;
    const int i = SlotIndex(x, y);
    if (axSlots[i] != nullptr || abEnabled[i] == 0) return false;
    // Hold comes before the slot write, so a refusal leaves the slot empty.
    if (!Hold(item, this)) return false;
    axSlots[i] = item;
    return true;
}

bool VRKInventory::RemoveItemAt(VRKObject* item, int x, int y) {
    if (item == nullptr || !InGrid(x, y)) return false;
    const int i = SlotIndex(x, y);
    // Compares pointers only, so an entry whose object is no longer usable can still be cleared;
    // Release, which reads the object, waits for the Usable check.
    if (axSlots[i] != item) return false;
    axSlots[i] = nullptr;
    if (Usable(item)) Release(item, this);
    return true;
}

bool VRKInventory::AddItem(VRKObject* item) {
    const int w = iWidth < kVRKInventoryGrid ? iWidth : kVRKInventoryGrid;
    const int h = iHeight < kVRKInventoryGrid ? iHeight : kVRKInventoryGrid;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = SlotIndex(x, y);
            if (axSlots[i] != nullptr || abEnabled[i] == 0) continue;
            // The slot is known to be empty and enabled here, so a refusal is due to the item
            // itself and trying further slots would not help.
            if (!PutItemAt(item, x, y)) return false;
            LogColorNull(0, 7, 0, "Item %p was received into inventory %s\n", static_cast<void*>(item),
                         GetName() != nullptr ? GetName() : "");
            return true;
        }
    return false;
}

VRKObject* VRKInventory::GetItemAt(int x, int y) const { return InGrid(x, y) ? axSlots[SlotIndex(x, y)] : nullptr; }

VRKInventorySet::~VRKInventorySet() {
    for (VRKInventory*& inv : axInventories) {
        delete inv;
        inv = nullptr;
    }
}

bool VRKInventorySet::Build() {
    static const char* const kNames[kVRKSetCount] = {"backpack", "scabbard", "pouch",     "head", "neck", "back",
                                                     "torso",    "handleft", "handright", "legs", "foot"};
    for (int i = 0; i < kVRKSetCount; ++i) {
        delete axInventories[i];
        axInventories[i] = new VRKInventory(kNames[i]);
        axInventories[i]->SetSize(1, 1);
    }
    axInventories[kVRKSetBackpack]->SetSize(10, 2);
    // Leaves 19 of the 20 slots, and AddItem starts its search in effect at (1, 0).
    axInventories[kVRKSetBackpack]->DisableSlot(0, 0);
    axInventories[kVRKSetScabbard]->SetSize(2, 2);
    axInventories[kVRKSetPouch]->SetSize(1, 2);
    return true;
}

bool VRKInventorySet::AddToBackpack(VRKObject* item) {
    if (VRKInventory* b = GetBackpack()) b->AddItem(item);
    return false;
}

VRKInventory* VRKInventorySet::Get(int index) const {
    return index >= 0 && index < kVRKSetCount ? axInventories[index] : nullptr;
}

VRKInventorySet* VRKInventorySet_Create() {
    auto* set = new VRKInventorySet();
    set->Build();
    return set;
}
