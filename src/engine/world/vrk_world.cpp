/*
 * Holds the maps as owned raw pointers, where a null entry is legal, and derives from them one
 * list of map indices per altitude. SetMap changes the entries without touching those lists, so
 * BuildAltitudeIndex has to run after the maps are in place and before the altitude queries are
 * used. MergeAltitudes runs it twice, once to find its sources and once for the maps that replace
 * them.
 */
#include "engine/world/vrk_world.h"

#include <cstddef>
#include <cstdint>

#include "core/log.h"
#include "engine/world/vrk_map.h"

VRKWorld::VRKWorld() = default;

VRKWorld::~VRKWorld() { DeleteMaps(); }

void VRKWorld::DeleteMaps() {
    for (VRKMap* m : maps) delete m;
    maps.clear();
}

bool VRKWorld::Init(int count) {
    if (count < 0 || count > 256) return false;
    DeleteMaps();
    maps.assign(size_t(count), nullptr);
    // Zero counts are enough to retire the old lists, because GetAltitudeMap checks its position
    // against the count before reading a list.
    for (int a = 0; a < kVRKAltitudes; ++a) altitudeCounts[a] = 0;
    return true;
}

VRKMap* VRKWorld::GetMap(int index) const {
    if (index < 0 || index >= GetMapCount()) return nullptr;
    return maps[size_t(index)];
}

bool VRKWorld::SetMap(VRKMap* map, int index) {
    if (index < 0 || index >= GetMapCount()) return false;
    // Installing the pointer that is already there must not delete it, or the entry would keep a
    // dangling map.
    if (maps[size_t(index)] != map) delete maps[size_t(index)];
    maps[size_t(index)] = map;
    return true;
}

bool VRKWorld::BuildAltitudeIndex() {
    for (int a = 0; a < kVRKAltitudes; ++a) {
        altitudeGrids[a].assign(256 * 256, 255);
        altitudeLists[a].assign(kVRKMapsPerAltitude, -1);
        altitudeCounts[a] = 0;
    }
    for (int i = 0; i < GetMapCount(); ++i) {
        const VRKMap* m = maps[size_t(i)];
        if (m == nullptr || !m->IsValid()) continue;
        const int a = m->iAltitude;
        if (a < 0 || a >= kVRKAltitudes || altitudeCounts[a] >= kVRKMapsPerAltitude) continue;
        // The count doubles as the next free slot, so each list holds map indices in ascending
        // order.
        altitudeLists[a][size_t(altitudeCounts[a]++)] = i;
    }
    return true;
}

int VRKWorld::GetAltitudeMapCount(int altitude) const {
    return altitude >= 0 && altitude < kVRKAltitudes ? altitudeCounts[altitude] : 0;
}

int VRKWorld::GetAltitudeMap(int altitude, int i) const {
    if (altitude < 0 || altitude >= kVRKAltitudes || i < 0 || i >= altitudeCounts[altitude]) return -1;
    return altitudeLists[altitude][size_t(i)];
}

int VRKWorld::GetAltitudeGridCell(int altitude, int x, int y) const {
    if (altitude < 0 || altitude >= kVRKAltitudes || x < 0 || y < 0 || x > 255 || y > 255 ||
        altitudeGrids[altitude].empty())
        return 255;
    return altitudeGrids[altitude][size_t(x) + size_t(y) * 256];
}

bool VRKWorld::TracePrint() const {
    LogColor(0, 0, 14, "TRACE WORLD: %08lx / #maps = %d\n",
             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this)), GetMapCount());
    for (const VRKMap* m : maps) {
        if (m != nullptr)
            m->TracePrint();
        else
            LogColor(0, 0, 14, "INVALID MAP HERE (%08lx)\n", 0ul);
    }
    return true;
}

bool VRKWorld::MergeAltitudes() {
    BuildAltitudeIndex();
    std::vector<VRKMap*> merged(kVRKAltitudes, nullptr);
    int running = 0;
    for (int a = 0; a < kVRKAltitudes; ++a) {
        VRKMap* out = new VRKMap(254, 254);  // 256 x 256 with the border
        out->SetValid(true);
        // The fill gives squares that no source map covers a defined content.
        for (int y = 0; y < out->GetHeight(); ++y)
            for (int x = 0; x < out->GetWidth(); ++x) {
                out->SetSquareType(x, y, 1);
                out->SetTileByte(x, y, 0);
                out->SetMark(x, y, 3);
            }
        for (int i = 0; i < altitudeCounts[a]; ++i) {
            const int index = altitudeLists[a][size_t(i)];
            const VRKMap* m = GetMap(index);
            if (m == nullptr) continue;
            LogColor(0, 0, 14, "%02d) Process MAP %02d on Z %d (%02d/%02d)\n", running++, index, a, m->GetWidth(),
                     m->GetHeight());
            for (int y = 0; y < m->GetHeight(); ++y)
                for (int x = 0; x < m->GetWidth(); ++x) {
                    // A source square moves by its map's offset: with iXOffset 10, column 3 lands
                    // in column 13. Sources are copied in ascending index order, so where two
                    // overlap the higher index wins.
                    const int tx = m->iXOffset + x, ty = m->iYOffset + y;
                    out->SetSquareType(tx, ty, m->GetSquareType(x, y));
                    out->SetTileByte(tx, ty, m->GetTileByte(x, y));
                    out->SetMark(tx, ty, m->GetMark(x, y));
                }
        }
        out->iAltitude = a;
        out->iNumber = a;
        merged[size_t(a)] = out;
    }
    // The sources may go only now, since the loop above reads them through GetMap. From here on a
    // map's index equals its altitude, and the lists still hold the old indices until they are
    // rebuilt.
    DeleteMaps();
    maps = merged;
    return BuildAltitudeIndex();
}
