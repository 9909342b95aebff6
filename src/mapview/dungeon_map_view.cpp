// The dungeon map renderer: picture tables, their one-time loaders and the
// tile and thing passes of DrawDungeonMap.
#include "mapview/dungeon_map_view.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>

#include "core/gimage.h"
#include "core/log.h"
#include "core/zmem.h"
#include "dungeon/dungeon.h"

// Draws a dungeon map in two passes over its tiles. DrawDungeonMap checks its input, runs the
// one-time picture builders, and works out tile size and world offset. The first pass paints each
// square with its door or stairs marks, then darkens and tints it. The party's tile is tinted
// next, and the second pass walks each tile's thing chain, with DrawThing placing the spots. The
// picture tables and the two engine hooks are process-wide state; everything that belongs to one
// drawing travels in the options and in ThingPass.
const uint8_t ThingCategoryColors[16][3] = {
    {192, 192, 192},  // 0 door
    {0, 128, 255},    // 1 teleporter
    {192, 128, 192},  // 2 text
    {128, 128, 128},  // 3 actuator
    {220, 0, 0},      // 4 creature
    {255, 255, 255},  // 5 weapon
    {220, 128, 0},    // 6 clothing
    {255, 192, 128},  // 7 scroll
    {0, 0, 255},      // 8 potion
    {255, 255, 0},    // 9 container
    {0, 255, 0},      // 10 misc
    {255, 0, 0},      // 11
    {0, 255, 0},      // 12
    {0, 255, 255},    // 13
    {255, 255, 192},  // 14 missile
    {255, 64, 255},   // 15 cloud
};

// Filled under std::call_once, so code that reads the table without first calling
// LoadBuiltinTilePictures can still find null entries.
GImage* MapTilePictures[16] = {};
GImage* ThingSpotPictures[16] = {};
GImage* ThingSpotMask = nullptr;
GImage* StairsArrowPictures[2] = {};
GImage* StairsArrowMasks[2] = {};
GImage* StairsTurnPictures[4] = {};
GImage* FloorOrnamentPictures[16] = {};

namespace {

constexpr int kTileSize = 16;
constexpr int kSpotSize = 8;
constexpr int kArrowSize = 16;
// Largest tile side in pixels: keeps every pixel position of a world
// placement ((255 + 32) tiles) far inside 32 bits.
constexpr double kMaxTileSide = 65536.0;

// One flag per picture set, so each set can be built through its own loader without the other two.
std::once_flag g_tilesOnce;
std::once_flag g_spotsOnce;
std::once_flag g_arrowsOnce;

// Atomic because the engine may install its hooks on one thread while another is drawing. Null
// means no overlay.
std::atomic<MapViewHighlightHook> g_highlightHook{nullptr};
std::atomic<MapViewPartyHook> g_partyHook{nullptr};

uint32_t Rgb(int r, int g, int b) { return PackColor(uint32_t(r), uint32_t(g), uint32_t(b), 0); }

// The index is not checked: c must be 0 to 15.
uint32_t CategoryColor(int c) {
    return Rgb(ThingCategoryColors[c][0], ThingCategoryColors[c][1], ThingCategoryColors[c][2]);
}

// The four one-pixel lines of the square from (a, a) to (b, b) inclusive.
void Outline(GImage* image, int a, int b, uint32_t colour) {
    image->DrawLine(colour, a, a, b, a);
    image->DrawLine(colour, a, b, b, b);
    image->DrawLine(colour, a, a, a, b);
    image->DrawLine(colour, b, a, b, b);
}

GImage* NewTile(uint32_t fill) {
    GImage* image = new GImage();
    image->Create(kTileSize, kTileSize);
    image->Fill(fill);
    return image;
}

// The default case of DrawDungeonMap indexes this table with the square type itself, so the low
// entries must stay in square type order. Entries 8 to 13 are variants that PitPicture and
// TrickWallPicture pick by attribute bits.
void BuildTilePictures() {
    const uint32_t lightGrey = Rgb(192, 192, 192);
    const uint32_t yellow = Rgb(224, 224, 0);
    MapTilePictures[0] = NewTile(Rgb(64, 64, 64));
    MapTilePictures[1] = NewTile(lightGrey);
    MapTilePictures[2] = NewTile(Rgb(0, 0, 0));
    // Corners 0 and 15 put the line on the rim of the 16-pixel tile. The outlines from 1 to 14
    // further down leave a one-pixel rim in the fill colour.
    Outline(MapTilePictures[2], 0, 15, lightGrey);
    MapTilePictures[3] = NewTile(Rgb(128, 80, 16));
    MapTilePictures[4] = NewTile(Rgb(128, 128, 128));
    MapTilePictures[5] = NewTile(Rgb(0, 48, 240));
    MapTilePictures[6] = NewTile(Rgb(224, 224, 0));
    MapTilePictures[7] = NewTile(Rgb(112, 48, 112));
    MapTilePictures[8] = NewTile(Rgb(144, 144, 32));
    MapTilePictures[9] = NewTile(Rgb(208, 208, 96));
    MapTilePictures[10] = NewTile(Rgb(0, 0, 0));
    Outline(MapTilePictures[10], 1, 14, yellow);
    MapTilePictures[11] = NewTile(lightGrey);
    Outline(MapTilePictures[11], 1, 14, Rgb(32, 32, 32));
    MapTilePictures[12] = NewTile(lightGrey);
    MapTilePictures[12]->FillRect(yellow, 1, 1, 14, 14);
    MapTilePictures[13] = NewTile(Rgb(96, 96, 96));
    Outline(MapTilePictures[13], 0, 15, lightGrey);
}

// A picture file that did not load leaves its set empty: cutting from it
// would give white squares that would then be drawn.
bool Loaded(const GImage& image) { return image.IsValid() && image.GetPixels() != nullptr; }

void BuildThingSpots() {
    GImage file("qdl\\images\\spot.bmp", GImage::FormatBMP);
    if (!Loaded(file)) return;
    // The four numbers are left, top, right and bottom, not a width and height: the mask spans x 8
    // to 16 and y 0 to 8 of the file.
    ThingSpotMask = new GImage(&file, kSpotSize, 0, 2 * kSpotSize, kSpotSize);
    for (int c = 0; c < 16; c++) {
        // Every category gets its own picture because the tint changes the pixels; the one mask
        // serves all sixteen, since the shape is the same.
        ThingSpotPictures[c] = new GImage(&file, 0, 0, kSpotSize, kSpotSize);
        ThingSpotPictures[c]->TintRect(0, 0, kSpotSize, kSpotSize, CategoryColor(c), 1.0f);
    }
}

void BuildStairsArrows() {
    GImage file("qdl\\images\\arrow.bmp", GImage::FormatBMP);
    if (!Loaded(file)) return;
    // In the order of the arrow tables: index 0 is the up arrow, index 1 the down arrow.
    const uint32_t tints[2] = {Rgb(64, 255, 255), Rgb(255, 32, 96)};
    for (int i = 0; i < 2; i++) {
        StairsArrowMasks[i] = new GImage(&file, kArrowSize, 0, 2 * kArrowSize, kArrowSize);
        StairsArrowPictures[i] = new GImage(&file, 0, 0, kArrowSize, kArrowSize);
        StairsArrowPictures[i]->TintRect(0, 0, kArrowSize, kArrowSize, tints[i], 1.0f);
    }
}

bool Open(Tile t) { return TileSquareType(t) != kSquareWall; }

// The quarter turn of the stairs picture, from the stairs' direction (bit 2
// up, bit 3 the axis) and which neighbours are open.
int StairsTurnIndex(Dungeon* dungeon, int map, int x, int y, Tile t) {
    const int up = (t >> 2) & 1;
    if (!(t & 0x08)) {
        // With bit 3 clear the result is 1 or 3. Stairs down look only at the left neighbour and
        // stairs up only at the right one; if that one is open the answer is 3, otherwise 1.
        int k = 1;
        if (Open(dungeon->GetTile(x - 1, y, map)) && up == 0) k = 3;
        if (Open(dungeon->GetTile(x + 1, y, map)) && up == 1) k = 3;
        return k;
    }
    // With bit 3 set the result is 0 or 2, and the upper neighbour decides first. Stairs up give 2
    // when it is open. Stairs down give 2 only when it is not open and the lower one is, so with
    // both open they give 0.
    const bool upper = Open(dungeon->GetTile(x, y - 1, map));
    const bool lower = Open(dungeon->GetTile(x, y + 1, map));
    if ((upper && up == 1) || (!upper && lower && up == 0)) return 2;
    return 0;
}

// A door mark coordinate: the pixel position plus a multiple of the scale,
// truncated toward zero (and never left of the picture).
uint32_t Coord(double v) { return v > 0.0 ? static_cast<uint32_t>(v) : 0; }

// Bar and posts of a door; their sizes follow the scale value itself, not
// the tile size.
void DrawDoorMarks(GImage* target, Tile t, uint32_t X, uint32_t Y, uint32_t T, float scale) {
    // The sums are done in double and cut to whole pixels only in Coord, so fractions of the scale
    // count. With X = 24 and scale 1.5 the upright bar runs from 24 + 10.5 = 34.5, cut to 34, to
    // 24 + 13.5 = 37.5, cut to 37.
    const double x = X, y = Y, s = scale, end = T;
    const bool horizontal = (t & 0x08) != 0;
    if (t & 0x04) {
        const uint32_t yellow = Rgb(255, 255, 0);
        if (!horizontal)
            target->FillRect(yellow, Coord(x + 7 * s), Y, Coord(x + 9 * s), Y + T);
        else
            target->FillRect(yellow, X, Coord(y + 7 * s), X + T, Coord(y + 9 * s));
    }
    // The posts are drawn after the bar because they overlap its ends: at scale 1 the bar covers 7
    // to 9 across and the posts 6 to 10, for the first and last 3 pixels of the tile's length.
    const uint32_t black = Rgb(0, 0, 0);
    if (!horizontal) {
        target->FillRect(black, Coord(x + 6 * s), Y, Coord(x + 10 * s), Coord(y + 3 * s));
        target->FillRect(black, Coord(x + 6 * s), Coord(y + end - 3 * s), Coord(x + 10 * s), Y + T);
    } else {
        target->FillRect(black, X, Coord(y + 6 * s), Coord(x + 3 * s), Coord(y + 10 * s));
        target->FillRect(black, Coord(x + end - 3 * s), Coord(y + 6 * s), X + T, Coord(y + 10 * s));
    }
}

void DrawStairsMarks(GImage* target, Dungeon* dungeon, int map, int x, int y, Tile t, uint32_t X, uint32_t Y) {
    // The stairs picture goes down first so that the masked arrow lies on top of it.
    target->Blit(StairsTurnPictures[StairsTurnIndex(dungeon, map, x, y, t)], X, Y);
    const int a = (t & 0x04) ? 0 : 1;
    target->BlitMaskedFlip(StairsArrowPictures[a], StairsArrowMasks[a], a == 1, false, X, Y, true);
}

// Bits 0 and 2 choose the picture, and bit 3 matters only when both are clear: low bits 0x08 give
// P[2], while 0x09 gives P[12] just as 0x01 does. P is either the built-in table or the caller's
// override, so both need the same order.
GImage* PitPicture(GImage** P, Tile t) {
    const bool b0 = t & 0x01, b2 = t & 0x04, b3 = t & 0x08;
    if (!b0 && !b2 && !b3) return P[13];
    if (b0 && !b2) return P[12];
    if (b2 && !b0) return P[11];
    if (b0 && b2) return P[10];
    return P[2];
}

// Bit 0 wins over bit 2: a tile with both set gets P[6], not P[9].
GImage* TrickWallPicture(GImage** P, Tile t) {
    if (t & 0x01) return P[6];
    if (t & 0x04) return P[9];
    return P[8];
}

// The caller skips marker 0, so the grey default stands for values other than 1 to 4.
uint32_t MarkerColor(int value) {
    switch (value) {
        case 1:
            return Rgb(200, 200, 100);
        case 2:
            return Rgb(100, 200, 100);
        case 3:
            return Rgb(200, 100, 100);
        case 4:
            return Rgb(100, 200, 200);
        default:
            return Rgb(128, 128, 128);
    }
}

// Side of a wall tile (N, E, S, W) and quadrant of a floor tile (NW, NE,
// SE, SW) by thing position.
constexpr int kSideDx[4] = {0, 1, 0, -1};
constexpr int kSideDy[4] = {-1, 0, 1, 0};
constexpr int kQuadrantDx[4] = {-1, 1, 1, -1};
constexpr int kQuadrantDy[4] = {-1, -1, 1, 1};

// What DrawThing needs for one tile, handed through WalkChain's context pointer. X and Y are the
// tile's top left pixel and Q is a quarter of the tile side; type, X and Y are set again for every
// tile.
struct ThingPass {
    GImage* target;
    Dungeon* dungeon;
    int map;
    int type;  // square type of the tile
    uint32_t X, Y, Q;
};

// Offsets of -1, 0 and 1 become 0, 1 and 2 quarters of the tile. With 16-pixel tiles Q is 4, so
// the 8-pixel spot starts at 0, 4 or 8 and stays inside the tile. Adding 1 before the conversion
// to unsigned keeps the value from wrapping, so dx and dy must not be below -1.
void DrawSpot(const ThingPass& pass, int category, int dx, int dy) {
    const uint32_t sx = pass.X + pass.Q * uint32_t(1 + dx);
    const uint32_t sy = pass.Y + pass.Q * uint32_t(1 + dy);
    pass.target->BlitMasked(ThingSpotPictures[category], ThingSpotMask, sx, sy, true);
}

// The record of a thing when it is long enough to hold the byte at offset
// need - 1; null otherwise.
const uint8_t* RecordWith(Dungeon* dungeon, ThingId id, int need) {
    const int c = ThingCategory(id);
    // Record sizes differ between databases, so the length is tested before a caller reads at a
    // fixed offset.
    if (dungeon->databases[c].recordSize < need) return nullptr;
    return dungeon->GetRecord(c, ThingIndex(id));
}

bool DrawThing(ThingId id, void* ctx) {
    const ThingPass& pass = *static_cast<const ThingPass*>(ctx);
    Dungeon* dungeon = pass.dungeon;
    const int c = ThingCategory(id);
    const int p = ThingPosition(id);

    if (dungeon->kind == 1 && c == 3 && pass.type != kSquareWall) {
        // The top four bits of the word at offset 4 hold an ornament number counted from 1, with 0
        // for none. A word of 0x3000 gives 3 and so reads list entry 2. This picture is drawn
        // before the spot, which then lies over it.
        const uint8_t* r = RecordWith(dungeon, id, 6);
        const int n = r ? ReadLE16(r + 4) >> 12 : 0;
        if (n != 0) {
            // The map's list entry comes from the file: only 16 pictures exist.
            const int ornament = dungeon->maps[pass.map].floorOrnaments[n - 1];
            if (ornament < 16) pass.target->Blit(FloorOrnamentPictures[ornament], pass.X, pass.Y);
        }
    }

    // A thing that is not centred gets a spot only on wall and floor squares; on other square
    // types the chain is walked but nothing is marked for it.
    const bool centred = c == 0 || c == 1 || (c == 4 && dungeon->kind == 3) || (c == 3 && pass.type == kSquareFloor);
    if (centred) {
        DrawSpot(pass, c, 0, 0);
    } else if (pass.type == kSquareWall) {
        DrawSpot(pass, c, kSideDx[p], kSideDy[p]);
    } else if (pass.type == kSquareFloor) {
        if (c == 4) {
            const uint8_t* r = RecordWith(dungeon, id, 16);
            // Bits 5 and 6 hold the group size less one: 0x0040 gives 2 + 1 = 3 spots, placed in
            // the order NW, NE, SE. The thing's own position is not used here, and a record too
            // short to hold the word counts as one creature.
            const int count = r ? ((ReadLE16(r + 14) >> 5) & 0x03) + 1 : 1;
            for (int i = 0; i < count; i++) DrawSpot(pass, c, kQuadrantDx[i], kQuadrantDy[i]);
        } else {
            DrawSpot(pass, c, kQuadrantDx[p], kQuadrantDy[p]);
        }
    }
    return true;
}

}  // namespace

void MapDrawOptions_Init(MapDrawOptions* options) {
    if (!options) return;
    options->unused0 = 0;
    options->unused1 = 0;
    options->packageName = nullptr;
    options->tilesetName = nullptr;
    options->tileOverride = nullptr;
    options->verbose = 0;
    options->mapIndex = 0;
    options->worldMode = 0;
    options->keepTarget = 1;
    // Scale 0 would give the same 16-pixel tiles, but the door marks multiply by this value and
    // would shrink to zero width.
    options->scale = 1.0f;
    options->useMapSize = 0;
    options->flags[0] = 1;
    options->flags[1] = 0;
    options->flags[2] = 0;
    options->flags[3] = 0;
    options->flags[4] = 1;
}

// A builder that returns early because its file did not load still uses up the single call, so the
// file is not tried again while the process runs. Threads that arrive during a build wait for it
// to finish.
void LoadBuiltinTilePictures() { std::call_once(g_tilesOnce, BuildTilePictures); }
void LoadThingSpots() { std::call_once(g_spotsOnce, BuildThingSpots); }
void LoadStairsArrows() { std::call_once(g_arrowsOnce, BuildStairsArrows); }

void MapView_SetEngineHooks(MapViewHighlightHook highlight, MapViewPartyHook party) {
    g_highlightHook.store(highlight);
    g_partyHook.store(party);
}

void DrawDungeonMap(GImage* target, Dungeon* dungeon, MapDrawOptions options) {
    uint32_t T = kTileSize;
    int W = 32, H = 32;
    // Also refuses a scale that is not a number.
    if (!(options.scale >= 0.0f)) return;
    if (!ZIsValidPointer(target)) return;
    if (options.verbose)
        LogPrint("Displaying D(%08x) MAP(%03d)...\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(dungeon)),
                 options.mapIndex);
    if (!ZIsValidPointer(dungeon)) return;
    const int map = options.mapIndex;
    // The limit is kMaxMaps, not MapCount(), so an index past the dungeon's own maps but inside
    // the model is accepted.
    if (map < 0 || map >= kMaxMaps) return;

    LoadBuiltinTilePictures();
    LoadThingSpots();
    LoadStairsArrows();

    int OX = 0, OY = 0, MX = 0, MY = 0;
    if (options.worldMode) {
        // The largest offsets over all maps size a re-created target, so one picture has room for
        // every map: a largest x offset of 20 at 16 pixels a tile gives (20 + 32) * 16 = 832
        // pixels across. Outside world mode both stay 0 and the picture is 32 tiles a side.
        for (int m = 0; m < dungeon->MapCount(); m++) {
            if (dungeon->mapHeaders[m].XOffset() > MX) MX = dungeon->mapHeaders[m].XOffset();
            if (dungeon->mapHeaders[m].YOffset() > MY) MY = dungeon->mapHeaders[m].YOffset();
        }
        OX = dungeon->mapHeaders[map].XOffset();
        OY = dungeon->mapHeaders[map].YOffset();
        if (options.verbose) LogPrint("Use offsets %d/%d ", OX, OY);
    }

    if (options.scale != 0.0f) {
        const double side = std::trunc(static_cast<double>(options.scale) * kTileSize);
        // Tested before the cast, because converting a double that does not fit to uint32_t is
        // undefined; this also turns away an infinite scale.
        if (side > kMaxTileSide) return;
        T = static_cast<uint32_t>(side);
    }

    // Comes after every refusal, so a rejected call leaves the target's old picture alone. A world
    // picture can be built with one call per map: keepTarget 0 for the first and 1 for the rest.
    if (!options.keepTarget) {
        target->Free();
        target->Create(uint32_t(MX + 32) * T, uint32_t(MY + 32) * T);
        target->Fill(0);
    }

    const MapHeader& header = dungeon->mapHeaders[map];
    const int width = header.Width();
    const int height = header.Height();
    if (options.useMapSize) {
        W = width;
        H = height;
    }

    // The first override picture decides for the whole table: if it is missing, invalid or has no
    // pixels, the built-in set is used.
    GImage** P = MapTilePictures;
    if (ZIsValidPointer(options.tileOverride) && ZIsValidPointer(options.tileOverride[0]) &&
        options.tileOverride[0]->IsValid() && options.tileOverride[0]->GetPixels())
        P = options.tileOverride;

    // Read once, so the whole drawing uses the same hook even if another is installed meanwhile.
    const MapViewHighlightHook highlight = g_highlightHook.load();
    DungeonMap& tiles = dungeon->maps[map];

    for (int x = 0; x < W; x++) {
        for (int y = 0; y < H; y++) {
            const Tile t = tiles.tiles[x][y];
            const int type = TileSquareType(t);
            // Skipping leaves whatever the target already holds there, such as a map drawn earlier
            // into the same world picture.
            if (type == kSquareExtern && options.useMapSize) continue;
            const uint32_t X = uint32_t(x + OX) * T;
            const uint32_t Y = uint32_t(y + OY) * T;
            switch (type) {
                case kSquarePit:
                    target->Blit(PitPicture(P, t), X, Y);
                    break;
                case kSquareTrickWall:
                    target->Blit(TrickWallPicture(P, t), X, Y);
                    break;
                case kSquareDoor:
                    target->Blit(P[4], X, Y);
                    DrawDoorMarks(target, t, X, Y, T, options.scale);
                    break;
                case kSquareStairs:
                    target->Blit(P[3], X, Y);
                    DrawStairsMarks(target, dungeon, map, x, y, t, X, Y);
                    break;
                default:  // wall, floor, teleporter, extern
                    target->Blit(P[type], X, Y);
                    break;
            }
            // Darkening comes before the tints, so marker and highlight colours are laid over the
            // darkened square and are not halved with it. It cannot happen with useMapSize, where
            // the loops stop at the map's own size.
            if (x > width - 1 || y > height - 1) target->MultiplyRect(X, Y, X + T, Y + T, 0.5f);
            if (dungeon->markers) {
                const int marker = dungeon->GetMarker(map, x, y);
                if (marker != 0) target->TintRect(X, Y, X + T, Y + T, MarkerColor(marker), 1.5f);
            }
            if (highlight && highlight(x, y) != 0) target->TintRect(X, Y, X + T, Y + T, Rgb(255, 128, 128), 1.5f);
        }
    }

    const MapViewPartyHook party = g_partyHook.load();
    float fx = 0.0f, fy = 0.0f;
    if (party && party(&fx, &fy)) {
        // The fraction is dropped before the offset is added: position 5.7 on a map at offset 10
        // is tile 15, which starts at pixel 240 with 16-pixel tiles. The bound of 4096 below keeps
        // the product in 32 bits even at the largest tile side, 4096 * 65536 being 2 to the power
        // 28.
        const double px = std::trunc(static_cast<double>(fx)) + OX;
        const double py = std::trunc(static_cast<double>(fy)) + OY;
        // A party off the picture (or at a position that is not a number) shows nowhere.
        if (px >= 0.0 && py >= 0.0 && px < 4096.0 && py < 4096.0) {
            const uint32_t X = static_cast<uint32_t>(px) * T;
            const uint32_t Y = static_cast<uint32_t>(py) * T;
            target->TintRect(X, Y, X + T, Y + T, Rgb(128, 255, 128), 1.5f);
        }
    }

    // Things get a pass of their own after all squares are painted, so that no tile picture or
    // tint can cover a spot already drawn.
    ThingPass pass{target, dungeon, map, 0, 0, 0, T / 4};
    for (int x = 0; x < W; x++) {
        for (int y = 0; y < H; y++) {
            const ThingId first = tiles.firstThings[x][y];
            if (IsNullThing(first)) continue;
            pass.type = TileSquareType(tiles.tiles[x][y]);
            pass.X = uint32_t(x + OX) * T;
            pass.Y = uint32_t(y + OY) * T;
            // The shared walker stops on a looping chain.
            dungeon->WalkChain(first, DrawThing, &pass);
        }
    }
}
