// Map images (the tileset collection is in tileset_collection.h).
//
// DungeonImage_Map / DungeonImage_World: one map as a 512 x 512 BMP, or every
// map of one level at its world offset on a 4096 x 4096 BMP drawn with the
// Dungeon Master II tilesets, both drawn by the map view.
#pragma once

class Dungeon;

// Writes map `map` of the dungeon to "<name>.bmp" (512 x 512, built-in tile
// pictures). False for a dungeon that fails the pointer test, a map index
// outside the model, or a file that cannot be written.
bool DungeonImage_Map(int map, Dungeon* dungeon, const char* name);
// Writes every map whose level is `altitude` at its world offset to
// "<name>.bmp" (4096 x 4096, black where no map is). False as above.
bool DungeonImage_World(int altitude, Dungeon* dungeon, const char* name);
