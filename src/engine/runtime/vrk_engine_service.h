// The engine service start: the dungeon of the data set read with its
// reader, the local party made and placed, one engine map per dungeon map
// built through the map builder, the camera pointed at the party and the
// statistics thread started. Also the run parameters the service sets.
#pragma once
#include <cstdint>

class Dungeon;
class VRKEngine;
class VRKObject;

// Run parameters (set by the service start, read by the run loops).
struct VRKRunParameters {
    float fTickScale = 1.0f;    // 250 / tick period
    int32_t iStatsPeriod = 25;  // the tick period after the start
    float fMoveStep = 0.5f;
    float fTurnStep = 1.5f;  // 3 x move step
};
VRKRunParameters& VRK_RunParameters();

// The dungeon file and reader of a data set (-1: iniDungeon).
const char* VRK_DataSetDungeonPath(int dataSet, const char* iniDungeon);

// Start position of a dungeon header's start word: x, y (engine cells, the
// border counted), map and heading in degrees.
struct VRKStartPosition {
    int32_t iX = 1, iY = 1, iMap = 0;
    float fHeading = 0.0f;
};
VRKStartPosition VRK_StartFromWord(uint16_t word);
// The data set's fixed start over the header's, then each start value that
// is not -1 over that.
VRKStartPosition VRK_ResolveStart(uint16_t word, int dataSet, int startX, int startY, int startMap);

// A start that lies on a map of the dungeon, inside it; otherwise a warning
// naming it, and the start of the dungeon header's word in its place.
VRKStartPosition VRK_CheckStart(const VRKStartPosition& start, const Dungeon& dungeon);

// The data set's dungeon read by its reader (Bloodwych's side files too);
// null when the file cannot be opened, the reader refuses it or it holds no
// map, with the file and the reason logged.
Dungeon* VRK_ReadDataSetDungeon(int dataSet, const char* iniDungeon);
// Whether the data set's dungeon can be read (the dungeon read and let go).
bool VRK_CanReadDataSetDungeon(int dataSet, const char* iniDungeon);

// The service start on the engine, under its world mutex. iniDungeon is the
// path of data set -1. True when the world was built; false, with nothing
// built, when the dungeon cannot be read.
bool VRKEngine_StartService(VRKEngine* engine, int startX, int startY, int startMap, int dataSet,
                            const char* iniDungeon);

// A new item of object type and id, placed nowhere (the caller places it).
VRKObject* VRKEngine_CreateItem(VRKEngine* engine, int objectType, int itemId);
