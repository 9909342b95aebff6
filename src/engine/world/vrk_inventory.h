// The inventories of a champion: named 32 x 32 slot grids of which a part
// is used, and the set of the eleven grids every champion owns. The grids
// hold the items without owning them (the object manager does); an item
// put into a grid is held there and in no tile list, and in one slot only.
#pragma once
#include <cstdint>

#include "core/zstring.h"

class VRKObject;

constexpr int kVRKInventoryGrid = 32;

class VRKInventory {
public:
    VRKInventory();
    explicit VRKInventory(const char* name);
    virtual ~VRKInventory();
    VRKInventory(const VRKInventory&) = delete;
    VRKInventory& operator=(const VRKInventory&) = delete;

    bool SetSize(int width, int height);
    // False for x or y outside 0..31.
    bool EnableSlot(int x, int y);
    bool DisableSlot(int x, int y);
    // Stores the item in an empty enabled slot; false otherwise, also for a
    // slot outside the grid or an item already held by a container.
    bool PutItemAt(VRKObject* item, int x, int y);
    // Empties the slot when it holds exactly that item; else false.
    bool RemoveItemAt(VRKObject* item, int x, int y);
    // The first empty enabled slot of the used part, rows outermost.
    bool AddItem(VRKObject* item);
    // The slot's object; null when empty or outside the grid.
    VRKObject* GetItemAt(int x, int y) const;
    bool IsSlotEnabled(int x, int y) const;
    const char* GetName() const { return xName.Get(); }

    ZString xName;
    int32_t iWidth = 0;
    int32_t iHeight = 0;
    int32_t iReserved = 0;
    VRKObject* axSlots[kVRKInventoryGrid * kVRKInventoryGrid] = {};
    uint8_t abEnabled[kVRKInventoryGrid * kVRKInventoryGrid] = {};
};

// The eleven grids, in this order.
enum VRKInventorySlot {
    kVRKSetBackpack = 0,
    kVRKSetScabbard,
    kVRKSetPouch,
    kVRKSetHead,
    kVRKSetNeck,
    kVRKSetBack,
    kVRKSetTorso,
    kVRKSetHandLeft,
    kVRKSetHandRight,
    kVRKSetLegs,
    kVRKSetFoot,
    kVRKSetCount
};

class VRKInventorySet {
public:
    VRKInventorySet() = default;
    virtual ~VRKInventorySet();
    VRKInventorySet(const VRKInventorySet&) = delete;
    VRKInventorySet& operator=(const VRKInventorySet&) = delete;

    // Backpack 10 x 2 without its slot (0, 0), scabbard 2 x 2, pouch 1 x 2,
    // the other eight 1 x 1.
    bool Build();
    // Stores the item in the backpack; false in every case.
    bool AddToBackpack(VRKObject* item);
    VRKInventory* GetBackpack() const { return axInventories[kVRKSetBackpack]; }
    // Grid kVRKSetBackpack .. kVRKSetFoot; null outside.
    VRKInventory* Get(int index) const;

    VRKInventory* axInventories[kVRKSetCount] = {};  // owned
};

VRKInventorySet* VRKInventorySet_Create();
