// Editor view: the draw callback of the map editor's Element. Every redraw
// of the graphics thread shows the current map of the Element's dungeon
// through the map view with the cursor tile brightened, the list of map
// numbers, a panel on the tile under the cursor and the things on it, and
// one usage bar per thing database. The first draw that has a dungeon also
// writes the map report "output/pcdm_master.rep".
//
// The Element's variables (a name never set reads 0):
//   "DUNGEON"  the Dungeon* being edited
//   "MAP"      current map index
//   "PROJECT"  the editor TilesetCollection* (tilesets)
//   "CURSORX", "CURSORY"  cursor tile 0..31
//   "MARKER"   0 paints tiles, 1..4 paints that marker value (editor_input.h)
//
// Threads: the view draws on the graphics thread while EditorInput runs on
// the UI thread, on the same dungeon. The variables are atomic; every read
// and write of the dungeon's tiles and markers by the view and the input
// happens under EditorView_Lock, so a redraw never reads a tile that a
// paint stroke is writing.
#pragma once

#include <cstdint>
#include <mutex>

class Dungeon;
class Element;
class GImage;
class TilesetCollection;

// The typed reads of "DUNGEON" and "PROJECT"; null when unset.
Dungeon* EditorView_Dungeon(const Element* element);
TilesetCollection* EditorView_Tilesets(const Element* element);

// Name tables of the editor (index: the thing's sub-type; the weapons and
// wall actuators come from dungeon/dm_names.h). A sub-type beyond a table
// has no name ("").
extern const char* const CreatureNames[27];
extern const char* const ClothingNames[58];
extern const char* const MiscNames[53];
extern const char* const PotionNames[23];
extern const char* const FloorActuatorNames[9];
extern const char* const TileTypeNames[8];
extern const uint8_t TileTypeColors[8][3];

// Bounded lookups into the tables above: "" for an index outside the table.
const char* EditorWeaponName(int subtype);
const char* EditorCreatureName(int subtype);
const char* EditorClothingName(int subtype);
const char* EditorMiscName(int subtype);
const char* EditorPotionName(int subtype);
const char* EditorWallActuatorName(int subtype);
const char* EditorFloorActuatorName(int subtype);

// The creature names of the other games' importer (Eye of the Beholder),
// which lives above this library: it installs a lookup that answers the
// name of a creature sub-type, or "" (also for a sub-type outside its
// table). Without one every creature of the thing list has an empty name.
using EditorCreatureNameLookup = const char* (*)(int subtype);
void EditorView_SetImportedCreatureNames(EditorCreatureNameLookup lookup);
const char* EditorImportedCreatureName(int subtype);

// The lock shared by the view and the editor input (see above).
std::mutex& EditorView_Lock();

// The map list column: "%02d" rows from y 40, 18 apart, each row 18 high.
// When the maps do not all fit above the Element's bottom edge, the column
// shows the rows around the current map (first, count).
constexpr int kMapListTop = 40;
constexpr int kMapListStep = 18;
struct EditorMapListRows {
    int first = 0;
    int count = 0;
};
EditorMapListRows EditorView_MapListRows(int mapCount, int currentMap, int elementHeight);

// Draw callback: draws with the graphics draw offset at the Element's
// top-left corner; the map picture is blitted at the Element's position +
// (48, 60) in window coordinates. True.
bool DrawEditorView(Element* element);

// The process-wide editor map picture (512 x 512, made on the first draw
// that has a dungeon; null before).
GImage* EditorView_MapPicture();
// Whether the one-time map report has been written in this process.
bool EditorView_ReportWritten();
