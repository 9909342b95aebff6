// VRKWorld: the engine's maps by index and an index of the maps by altitude
// (16 levels). The world owns its maps.
#pragma once
#include <cstdint>
#include <vector>

class VRKMap;

constexpr int kVRKAltitudes = 16;
constexpr int kVRKMapsPerAltitude = 256;

class VRKWorld {
public:
    VRKWorld();
    VRKWorld(const VRKWorld&) = delete;
    VRKWorld& operator=(const VRKWorld&) = delete;
    virtual ~VRKWorld();

    // count empty map entries (any earlier maps deleted); 0..256.
    bool Init(int count);
    int GetMapCount() const { return static_cast<int>(maps.size()); }
    VRKMap* GetMap(int index) const;
    // Installs the map at index (0..count-1), deleting a different map there.
    bool SetMap(VRKMap* map, int index);
    bool BuildAltitudeIndex();
    int GetAltitudeMapCount(int altitude) const;
    // Index of the i-th map of an altitude, -1 when none.
    int GetAltitudeMap(int altitude, int i) const;
    int GetAltitudeGridCell(int altitude, int x, int y) const;  // 255: no map
    bool TracePrint() const;
    // One 256 x 256 map per altitude made from the maps of that altitude.
    bool MergeAltitudes();

private:
    std::vector<VRKMap*> maps;
    std::vector<uint8_t> altitudeGrids[kVRKAltitudes];  // 256 x 256 each
    std::vector<int32_t> altitudeLists[kVRKAltitudes];  // 256 each, -1 none
    int32_t altitudeCounts[kVRKAltitudes] = {};
    void DeleteMaps();
};
