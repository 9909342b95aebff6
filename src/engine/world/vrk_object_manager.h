// VRKObjectManager: indexes every engine object three ways: by class type
// (33 lists, walked by the tick), by map (maps above 62 share list 63) and
// by tile (one list per cell of each map's grid). It keeps pointers only;
// the engine decides what is listed where (VRKEngine::AddObject, Relocate
// and the sweep) and keeps each object's registration record.
#pragma once
#include <memory>
#include <vector>

#include "engine/world/vrk_object_list.h"

constexpr int kVRKManagerMaps = 128;
constexpr int kVRKMapListsUsed = 64;

class VRKObjectManager {
public:
    VRKObjectManager();
    VRKObjectManager(const VRKObjectManager&) = delete;
    VRKObjectManager& operator=(const VRKObjectManager&) = delete;
    virtual ~VRKObjectManager();

    // rows x columns new tile lists for the map (any earlier grid of the map
    // is freed); false for a map outside 0..127 or a size below 1.
    bool CreateTileGrid(int map, int columns, int rows);
    int GetGridWidth(int map) const;  // 0 without grid
    int GetGridHeight(int map) const;

    bool AddGlobalObject(VRKObject* object);
    bool RemoveGlobalObject(VRKObject* object);
    VRKObjectList* GetClassList(int classType) const;  // null outside 0..32
    static const char* GetClassName(int classType);

    // The list of maps 0..62; null for any other map.
    VRKObjectList* GetMapList(int map) const;
    // The list index an object of map m goes to: min(m, 63); -1 for m < 0.
    static int MapListIndex(int map);
    bool AddToMapList(VRKObject* object, int map);
    bool RemoveFromMapList(VRKObject* object, int map);

    bool AddToTileList(VRKObject* object, int map, int x, int y);
    VRKObjectList* GetTileList(int map, int x, int y) const;
    bool RemoveFromTileList(VRKObject* object, int map, int x, int y);

    static bool AddToList(VRKObject* object, VRKObjectList* list);
    static bool RemoveFromList(VRKObject* object, VRKObjectList* list);
    bool TraceLists() const;
    // The list object of an inner map list index (0..127), whatever
    // GetMapList says (list 63 holds every map from 63 on).
    VRKObjectList* MapListAt(int index) const;

private:
    struct TileGrid {
        int columns = 0, rows = 0;
        std::vector<std::unique_ptr<VRKObjectList>> cells;  // index x + y * columns
    };
    std::unique_ptr<VRKObjectList> classLists[33];
    std::unique_ptr<VRKObjectList> mapLists[kVRKManagerMaps];
    TileGrid grids[kVRKManagerMaps];
};
