// Dungeon map view: draws one map of a Dungeon, or one map placed at its
// world offset, into a GImage as a flat plan. Each tile gets a square
// picture chosen by its square type and attribute bits, doors get their bar
// and posts, stairs their arrow, tiles outside the map's size are darkened,
// the editor's markers and the engine overlays tint their tiles, and every
// thing on a tile shows as a small coloured spot placed by its category and
// tile position.
//
// The view needs no window: it only reads the dungeon model and draws into
// pictures, so it is built into qdl_dungeon and serves the editor view and
// the map images alike. The engine reaches it through the hooks below.
//
// Pictures: the built-in tile pictures are made in memory; the thing spots
// and stairs arrows are cut from "qdl\images\spot.bmp" (an 8 x 8 spot at
// (0, 0), its mask at (8, 0)) and "qdl\images\arrow.bmp" (a 16 x 16 arrow at
// (0, 0), its mask at (16, 0)) the first time a map is drawn. A picture that
// is missing is simply not drawn.
#pragma once

#include <cstdint>

class Dungeon;
class GImage;

struct MapDrawOptions {
    int unused0;
    int unused1;
    const char* packageName;  // package folder ("master", "skullkeep")
    const char* tilesetName;  // tileset name ("stone", ...)
    GImage** tileOverride;    // 16 tile pictures replacing the built-in ones, or null
    uint8_t verbose;          // log the progress lines
    int mapIndex;             // map to draw
    uint8_t worldMode;        // place the map at its world offset
    uint8_t keepTarget;       // 0: re-create the target at world size first
    float scale;              // tile size factor (0 counts as 1 for the tile size)
    uint8_t useMapSize;       // 1: only the map's own width x height tiles
    uint8_t flags[5];
};

// Defaults: no names, no override, quiet, map 0, not in world mode, target
// kept, scale 1.0, 32 x 32 tiles; flags 1, 0, 0, 0, 1.
void MapDrawOptions_Init(MapDrawOptions* options);

// Draws the map options.mapIndex of the dungeon into the target. Nothing is
// drawn for a negative (or not-a-number) scale, a target or dungeon that
// fails the pointer test, a map index outside the model, or a scale whose
// tiles would not fit the picture coordinates.
void DrawDungeonMap(GImage* target, Dungeon* dungeon, MapDrawOptions options);

// Each builds its picture set on its first call only (DrawDungeonMap calls
// all three); safe to call from several threads.
void LoadBuiltinTilePictures();
void LoadThingSpots();
void LoadStairsArrows();

// One colour (R, G, B) per thing category, also used by the info panel and
// the editor view.
extern const uint8_t ThingCategoryColors[16][3];

// The picture tables the view draws with (process-wide; built once, never
// freed). A null or empty entry draws nothing.
extern GImage* MapTilePictures[16];    // 0..13 built in, 14 and 15 empty
extern GImage* ThingSpotPictures[16];  // one spot per thing category
extern GImage* ThingSpotMask;
extern GImage* StairsArrowPictures[2];  // 0 up (drawn as is), 1 down (drawn flipped)
extern GImage* StairsArrowMasks[2];
extern GImage* StairsTurnPictures[4];      // the stairs turned by 0..3 quarter turns
extern GImage* FloorOrnamentPictures[16];  // Dungeon Master floor ornaments

// Engine overlays. Until the engine registers its hooks, every tile reads no
// highlight and there is no party.
//   highlight(x, y): the engine's tile highlight value, 0 for none;
//   party(x, y): true with the tile position of the player in slot 0 of the
//   engine attached to the UI service, false when there is none.
using MapViewHighlightHook = int (*)(int x, int y);
using MapViewPartyHook = bool (*)(float* x, float* y);
void MapView_SetEngineHooks(MapViewHighlightHook highlight, MapViewPartyHook party);
