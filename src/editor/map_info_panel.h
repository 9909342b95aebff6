// Map info panel: describes one map of a dungeon inside an editor screen:
// pictures of the map's door types, creature types and ornaments (from the
// editor picture tables), the map number, the cursor cell with its world
// coordinates, the square type of the tile under the cursor and the things
// on that tile with their item names.
//
// Every index taken from the dungeon's bytes (door types, creature types,
// ornament numbers, item sub-types) is checked against its table: a value
// beyond it shows no picture and no name.
#pragma once

#include <cstdint>

class Dungeon;

extern const uint8_t PanelTileColors[8][3];
extern const char* const PanelTileNames[8];
extern const char* const PanelCategoryNames[16];

// Draws the panel for the map with the picture rows from y0 (window
// coordinates for the pictures, element-relative for the texts). Without a
// valid dungeon, or for a map outside the model, nothing is drawn. True.
bool DrawMapInfoPanel(Dungeon* dungeon, int map, int y0);
