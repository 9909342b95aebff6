/*
 * Sorts object pointers into lists chosen by class type, map number or tile, and leaves storage
 * and growth to VRKObjectList. Class and map lists exist from construction on, while a map has
 * tile lists only after CreateTileGrid. Adding and removing find the list from the same key, so a
 * caller must remove an object under the key it was added with, before that key changes. The
 * manager owns the lists, not the objects.
 */
#include "engine/world/vrk_object_manager.h"

#include <cstdio>

#include "core/log.h"
#include "core/zmem.h"
#include "engine/world/vrk_object.h"

VRKObjectManager::VRKObjectManager() {
    char name[40];
    // classLists has a fixed 33 entries, so kVRKClassCount must not grow past that without
    // enlarging the array.
    for (int c = 0; c < kVRKClassCount; ++c) {
        classLists[c] = std::make_unique<VRKObjectList>();
        std::snprintf(name, sizeof(name), "E: %s", VRK_ClassTypeName(c));
        classLists[c]->SetName(name);
    }
    // All 128 lists are created, though AddToMapList reaches only indexes 0 to 63.
    for (int m = 0; m < kVRKManagerMaps; ++m) {
        mapLists[m] = std::make_unique<VRKObjectList>();
        std::snprintf(name, sizeof(name), "Map %02d", m);
        mapLists[m]->SetName(name);
    }
}

VRKObjectManager::~VRKObjectManager() = default;

bool VRKObjectManager::CreateTileGrid(int map, int columns, int rows) {
    if (map < 0 || map >= kVRKManagerMaps || columns < 1 || rows < 1) return false;
    // Keeps columns * rows within int for the loop below: 4096 * 4096 is 16777216.
    if (columns > 4096 || rows > 4096) return false;
    TileGrid& g = grids[map];
    // Frees the map's earlier lists, so pointers obtained from GetTileList for this map dangle
    // afterwards, and objects listed there must be added again. A call refused above leaves the
    // old grid untouched.
    g.cells.clear();
    g.cells.reserve(size_t(columns) * size_t(rows));
    for (int i = 0; i < columns * rows; ++i) g.cells.push_back(std::make_unique<VRKObjectList>());
    g.columns = columns;
    g.rows = rows;
    return true;
}

int VRKObjectManager::GetGridWidth(int map) const { return map >= 0 && map < kVRKManagerMaps ? grids[map].columns : 0; }

int VRKObjectManager::GetGridHeight(int map) const { return map >= 0 && map < kVRKManagerMaps ? grids[map].rows : 0; }

bool VRKObjectManager::AddGlobalObject(VRKObject* object) {
    // The pointer is checked before iClassType is read, since the class picks the list.
    if (object == nullptr || !ZIsValidPointer(object)) return false;
    if (object->iClassType >= kVRKClassCount || object->iClassType < 0) {
        LogColor(0, 12, 0, "VRKObjectManager::AddGlobalObject> Asked class %d over max %d", object->iClassType,
                 kVRKClassCount);
        return false;
    }
    return classLists[object->iClassType]->AddObject(object);
}

// Reads iClassType at the time of removal, so the object must still exist and have the class it
// was added under; otherwise another list is searched.
bool VRKObjectManager::RemoveGlobalObject(VRKObject* object) {
    if (object == nullptr || object->iClassType < 0 || object->iClassType >= kVRKClassCount) return false;
    return classLists[object->iClassType]->RemoveObject(object);
}

VRKObjectList* VRKObjectManager::GetClassList(int classType) const {
    if (classType < 0 || classType >= kVRKClassCount) return nullptr;
    return classLists[classType].get();
}

const char* VRKObjectManager::GetClassName(int classType) { return VRK_ClassTypeName(classType); }

// Folds high map numbers into one shared list: 62 gives 62, while 63 and 100 both give 63.
int VRKObjectManager::MapListIndex(int map) {
    if (map < 0) return -1;
    return map < kVRKMapListsUsed - 1 ? map : kVRKMapListsUsed - 1;
}

VRKObjectList* VRKObjectManager::MapListAt(int index) const {
    if (index < 0 || index >= kVRKManagerMaps) return nullptr;
    return mapLists[index].get();
}

VRKObjectList* VRKObjectManager::GetMapList(int map) const {
    // Stops at 62 because list 63 mixes objects of several maps and cannot stand for one;
    // MapListAt still reaches it.
    if (map < 0 || map > kVRKMapListsUsed - 2) return nullptr;
    return mapLists[map].get();
}

bool VRKObjectManager::AddToMapList(VRKObject* object, int map) {
    VRKObjectList* list = MapListAt(MapListIndex(map));
    return list != nullptr && list->AddObject(object);
}

// Uses the same folding as AddToMapList, so an object added for map 100 is found in list 63 again.
bool VRKObjectManager::RemoveFromMapList(VRKObject* object, int map) {
    VRKObjectList* list = MapListAt(MapListIndex(map));
    return list != nullptr && list->RemoveObject(object);
}

bool VRKObjectManager::AddToTileList(VRKObject* object, int map, int x, int y) {
    VRKObjectList* list = GetTileList(map, x, y);
    return list != nullptr && list->AddObject(object);
}

VRKObjectList* VRKObjectManager::GetTileList(int map, int x, int y) const {
    if (map < 0 || map >= kVRKManagerMaps || x < 0 || y < 0) return nullptr;
    const TileGrid& g = grids[map];
    // Without a grid columns and rows are 0, so every tile is refused here and the add and remove
    // calls return false.
    if (x >= g.columns || y >= g.rows) return nullptr;
    // Cells lie row by row: in a grid 10 columns wide, x 3 and y 2 give index 23.
    return g.cells[size_t(x) + size_t(y) * size_t(g.columns)].get();
}

bool VRKObjectManager::RemoveFromTileList(VRKObject* object, int map, int x, int y) {
    VRKObjectList* list = GetTileList(map, x, y);
    return list != nullptr && list->RemoveObject(object);
}

// Returns true even for a null list or a refused add, so the result does not tell whether the
// object is listed; RemoveFromList does likewise.
bool VRKObjectManager::AddToList(VRKObject* object, VRKObjectList* list) {
    if (list != nullptr) list->AddObject(object);
    return true;
}

bool VRKObjectManager::RemoveFromList(VRKObject* object, VRKObjectList* list) {
    if (list != nullptr) list->RemoveObject(object);
    return true;
}

bool VRKObjectManager::TraceLists() const { return true; }
