// VRKObjectList: the engine's growable array of object pointers. Slots may
// be empty and every walk tests each slot; removal only empties slots, so a
// walk by index stays valid while objects are removed. A walk that may add
// objects re-reads the slot count, since an add can grow the array.
#pragma once
#include <cstdint>

class VRKObject;

class VRKObjectList {
public:
    VRKObjectList();
    explicit VRKObjectList(int capacity);
    VRKObjectList(const VRKObjectList&) = delete;
    VRKObjectList& operator=(const VRKObjectList&) = delete;
    virtual ~VRKObjectList();

    void SetName(const char* name);
    const char* GetName() const { return szName; }
    int GetSerial() const { return iSerial; }

    bool AddObject(VRKObject* object);
    bool Alloc(int n);
    bool RemoveObject(VRKObject* object);
    bool RemoveSlot(int n);
    bool Clear();
    bool Contains(const VRKObject* object) const;

    int GetSlotCount() const { return iSlotCount; }
    int GetUseCount() const { return iUseCount; }
    int GetCursor() const { return iCursor; }
    int GetGrowStep() const { return iGrowStep; }
    // Null for an empty slot, a missing array or n outside the slots.
    VRKObject* GetObjectAt(int n) const;
    VRKObject** GetObjectsList() const { return xObjectsList; }

    VRKObject* FindLastDoor() const;
    VRKObject* FindLastItem() const;
    bool RotateActuators();

    bool TracePrint() const;
    bool TracePrintSlot(int n) const;

private:
    char szName[32];
    int32_t iSerial;
    int32_t iUseCount;
    int32_t iSlotCount;
    int32_t iCursor;
    int32_t iGrowStep;
    VRKObject** xObjectsList;
};
