// Pixel checks of the dungeon map view on small dungeons built through the
// model: tile pictures, pits, door bars at several scales, the stairs turn
// table and arrows, darkening outside the map, markers, engine overlays,
// thing spots by category and position, creature groups, world placement
// and refused input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/gimage.h"
#include "dungeon/dungeon.h"
#include "mapview/dungeon_map_view.h"
#include "support/dungeon/bmp24.h"
#include "support/test_support.h"

namespace {

using bmpfix::Rgb;

// The value is unlike the tile pictures these tests expect, so a pixel that still reads (1, 2, 3)
// was never drawn on.
const Rgb kBackground{1, 2, 3};  // what the target holds before drawing
const Rgb kWall{64, 64, 64};
const Rgb kFloor{192, 192, 192};
const Rgb kDoor{128, 128, 128};
const Rgb kStairs{128, 80, 16};
const Rgb kBlack{0, 0, 0};
const Rgb kBarYellow{255, 255, 0};
const Rgb kPitYellow{224, 224, 0};

// The square type sits in bits 5-7 and the attributes in bits 0-3; bit 4 stays clear whatever is
// passed. For example, TileByte(2, 9) is 0x40 | 0x09 = 0x49, a pit with bits 0 and 3 set.
uint8_t TileByte(int type, int attributes = 0) { return uint8_t((type << 5) | (attributes & 0x0F)); }

// The pictures the view cuts from qdl\images: a white spot whose mask is
// opaque except its top-left pixel, and a white arrow whose mask covers only
// the upper half, so the arrow's flip shows in which half is tinted.
class MapViewPictures : public ::testing::Environment {
public:
    // Both files must be written before the three loaders run, and the loaders run while dir still
    // exists. The pictures then stay loaded for the tests that follow.
    void SetUp() override {
        qdltest::TempDir dir;
        // The sheet is two 8 x 8 halves side by side: columns 0-7 are the colours, columns 8-15
        // the mask, where white is opaque and black is clear. The black pixel at (8, 0) is
        // therefore the mask of the spot's own pixel (0, 0).
        dir.Write("qdl/images/spot.bmp", bmpfix::Build(16, 8, [](int x, int y) {
                      if (x < 8) return Rgb{255, 255, 255};
                      return (x == 8 && y == 0) ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
                  }));
        // This has the same layout with 16 x 16 halves. Only mask rows 0-7 are opaque, so an
        // unflipped arrow tints rows 0-7 of a tile and a flipped one rows 8-15.
        dir.Write("qdl/images/arrow.bmp", bmpfix::Build(32, 16, [](int x, int y) {
                      if (x < 16) return Rgb{255, 255, 255};
                      return y < 8 ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
                  }));
        LoadBuiltinTilePictures();
        LoadThingSpots();
        LoadStairsArrows();
    }
};
// The initializer exists for its call: it registers the environment during static initialization,
// before the tests run. GoogleTest takes ownership of the object, so it must not be deleted here.
[[maybe_unused]] const auto* const g_pictures = ::testing::AddGlobalTestEnvironment(new MapViewPictures);

using media::At;

// Tinted channels come out of a float product, so one step either way is accepted. For example 192
// x 1.5 x 200 / 255 is 225.9, which may end up as 225 or 226.
bool Near(Rgb a, Rgb b, int tolerance = 1) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// This reads the view's own table, so a wrong entry would go unnoticed in the tests that compare
// spots with it. The CategoryColours test pins the table to literal values for that reason.
Rgb CategoryColour(int c) { return {ThingCategoryColors[c][0], ThingCategoryColors[c][1], ThingCategoryColors[c][2]}; }

// The caller owns the result. It is a raw pointer because it goes into the view's global picture
// tables or a tileOverride array, and the tests delete it there themselves.
GImage* SolidPicture(Rgb c, int side = 16) {
    GImage* p = new GImage();
    p->Create(side, side);
    p->Fill(PackColor(c.r, c.g, c.b, 0));
    return p;
}

// A dungeon with map 0 of the given size, every one of its 32 x 32 tiles
// set to fill, and all sixteen databases ready for records.
std::unique_ptr<Dungeon> MakeDungeon(int width = 32, int height = 32, uint8_t fill = TileByte(kSquareWall)) {
    // The tiles are written straight into the full 32 x 32 grid, also beyond width and height,
    // because the view can draw the squares outside the map's size and the tests need known values
    // there.
    auto d = std::make_unique<Dungeon>();
    d->SetMapHeader(0, width, height, 0, 0, 0, 0, 0);
    for (int x = 0; x < 32; x++)
        for (int y = 0; y < 32; y++) d->maps[0].tiles[x][y] = fill;
    // Each category gets the record size of the model's own table. AddThing relies on this, since
    // it allocates a record from the database of its category.
    const int* sizes = Dungeon_GetRecordSizeTable();
    for (int c = 0; c < 16; c++) d->AllocDatabase(c, sizes[c]);
    return d;
}

// A record of category c linked onto (x, y) of map 0 at the position.
ThingId AddThing(Dungeon* d, int x, int y, int c, int position) {
    // The first word of a record is its link to the next thing, so it is set to kThingEnd before
    // the record joins the tile's chain. The position travels in the id, not in the record, and so
    // has to be put in before LinkThing stores the id. The returned id carries it too.
    ThingId id = d->AllocRecord(c);
    EXPECT_FALSE(IsNullThing(id));
    WriteLE16(d->GetRecord(c, ThingIndex(id)), kThingEnd);
    id = ThingWithPosition(id, position);
    EXPECT_TRUE(d->LinkThing(0, x, y, id));
    return id;
}

// Bits 5-6 of the word at 14 hold the count minus one, so only 1 to 4 can be expressed: 3 gives 2
// << 5 = 0x40, while 5 would wrap round to 1. The whole word is overwritten, which clears its
// other bits. The record must be at least 16 bytes long.
void SetCreatureCount(Dungeon* d, ThingId id, int count) {
    uint8_t* r = d->GetThingRecord(id);
    WriteLE16(r + 14, uint16_t(((count - 1) & 3) << 5));
}

// The defaults are set first and only the scale is replaced, so a test has to set just the fields
// it is about. Among the defaults are map 0, a kept target and the whole grid drawn.
MapDrawOptions Options(float scale = 1.0f) {
    MapDrawOptions o;
    MapDrawOptions_Init(&o);
    o.scale = scale;
    return o;
}

std::unique_ptr<GImage> Target(int w = 512, int h = 512) {
    auto image = std::make_unique<GImage>();
    image->Create(w, h);
    image->Fill(PackColor(kBackground.r, kBackground.g, kBackground.b, 0));
    return image;
}

// Every call draws on a fresh target, so two results differ only by what changed in the dungeon,
// the options or the view's globals between the calls. Changed depends on that.
std::unique_ptr<GImage> Draw(Dungeon* d, const MapDrawOptions& o, int w = 512, int h = 512) {
    auto image = Target(w, h);
    DrawDungeonMap(image.get(), d, o);
    return image;
}

// The box starts inside out, with minima of 2^30 and maxima of -1, so the first pixel taken
// through min and max sets all four sides. While Empty() is true, x0 and y0 still hold 2^30 and
// mean nothing.
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive
    bool Empty() const { return x1 < 0; }
};

// The bounding box of the pixels that differ between two drawings.
Box Changed(const GImage& before, const GImage& after) {
    // Both images must have the same size: the loop runs over the size of after and reads before
    // at the same coordinates.
    Box b;
    for (int y = 0; y < int(after.GetHeight()); y++)
        for (int x = 0; x < int(after.GetWidth()); x++) {
            if (At(before, x, y) == At(after, x, y)) continue;
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x);
            b.y1 = std::max(b.y1, y);
        }
    return b;
}

}  // namespace

TEST(MapViewDefaults, InitSetsTheDocumentedDefaults) {
    MapDrawOptions o;
    // The struct is filled with a junk pattern first, so a field that MapDrawOptions_Init leaves
    // out shows up as 0x5A bytes instead of passing as a lucky zero.
    std::memset(&o, 0x5A, sizeof o);
    MapDrawOptions_Init(&o);
    EXPECT_EQ(o.packageName, nullptr);
    EXPECT_EQ(o.tilesetName, nullptr);
    EXPECT_EQ(o.tileOverride, nullptr);
    EXPECT_EQ(o.verbose, 0);
    EXPECT_EQ(o.mapIndex, 0);
    EXPECT_EQ(o.worldMode, 0);
    EXPECT_EQ(o.keepTarget, 1);
    EXPECT_EQ(o.scale, 1.0f);
    EXPECT_EQ(o.useMapSize, 0);
    const uint8_t flags[5] = {1, 0, 0, 0, 1};
    for (int i = 0; i < 5; i++) EXPECT_EQ(o.flags[i], flags[i]) << i;
}

TEST(MapViewDefaults, CategoryColours) {
    // The entries are in category order and written out as literals, not taken from the view,
    // because the spot tests get their expected colours from the table under test.
    const Rgb expected[16] = {{192, 192, 192}, {0, 128, 255},   {192, 128, 192}, {128, 128, 128},
                              {220, 0, 0},     {255, 255, 255}, {220, 128, 0},   {255, 192, 128},
                              {0, 0, 255},     {255, 255, 0},   {0, 255, 0},     {255, 0, 0},
                              {0, 255, 0},     {0, 255, 255},   {255, 255, 192}, {255, 64, 255}};
    for (int c = 0; c < 16; c++) EXPECT_EQ(CategoryColour(c), expected[c]) << "category " << c;
}

// ---------------------------------------------------------------- tiles

struct TileCase {
    const char* name;
    uint8_t tile;
    std::vector<std::pair<std::pair<int, int>, Rgb>> pixels;  // (x, y) in the tile
};

// The table also fixes which attribute bit wins. For trick walls bit 0 decides before bit 2, and
// bit 3 alone changes nothing. For pits bit 3 matters only while bits 0 and 2 are both clear: it
// turns the closed grey pit into a black one.
TEST(MapViewTiles, PictureBySquareTypeAndBits) {
    const Rgb grey{192, 192, 192};
    const std::vector<TileCase> cases = {
        {"wall", TileByte(0), {{{0, 0}, kWall}, {{8, 8}, kWall}, {{15, 15}, kWall}}},
        {"floor", TileByte(1), {{{0, 0}, kFloor}, {{15, 15}, kFloor}}},
        {"teleporter", TileByte(5, 0xC), {{{0, 0}, {0, 48, 240}}, {{9, 9}, {0, 48, 240}}}},
        {"extern", TileByte(7), {{{3, 3}, {112, 48, 112}}}},
        {"trick wall bit 0", TileByte(6, 1), {{{5, 5}, {224, 224, 0}}}},
        {"trick wall bits 0 and 2", TileByte(6, 5), {{{5, 5}, {224, 224, 0}}}},
        {"trick wall bit 2", TileByte(6, 4), {{{5, 5}, {208, 208, 96}}}},
        {"trick wall plain", TileByte(6, 0), {{{5, 5}, {144, 144, 32}}}},
        {"trick wall bit 3 only", TileByte(6, 8), {{{5, 5}, {144, 144, 32}}}},
        // Pits: outline 0..15 on pictures 2 and 13, 1..14 on 10 and 11, an
        // inner square (1,1)-(14,14) exclusive on 12.
        {"pit closed",
         TileByte(2, 0),
         {{{8, 8}, {96, 96, 96}}, {{0, 0}, grey}, {{15, 7}, grey}, {{1, 1}, {96, 96, 96}}}},
        {"pit bit 3 only", TileByte(2, 8), {{{8, 8}, kBlack}, {{0, 0}, grey}, {{7, 15}, grey}, {{1, 1}, kBlack}}},
        {"pit bit 0", TileByte(2, 1), {{{1, 1}, kPitYellow}, {{13, 13}, kPitYellow}, {{14, 14}, grey}, {{0, 0}, grey}}},
        {"pit bits 0 and 3", TileByte(2, 9), {{{1, 1}, kPitYellow}, {{14, 14}, grey}}},
        {"pit bit 2",
         TileByte(2, 4),
         {{{8, 8}, grey}, {{1, 1}, {32, 32, 32}}, {{14, 8}, {32, 32, 32}}, {{0, 0}, grey}}},
        {"pit bits 2 and 3", TileByte(2, 12), {{{8, 8}, grey}, {{1, 14}, {32, 32, 32}}}},
        {"pit bits 0 and 2",
         TileByte(2, 5),
         {{{8, 8}, kBlack}, {{1, 1}, kPitYellow}, {{14, 3}, kPitYellow}, {{0, 0}, kBlack}, {{15, 15}, kBlack}}},
        {"pit bits 0, 2 and 3", TileByte(2, 13), {{{8, 8}, kBlack}, {{1, 1}, kPitYellow}}},
    };
    auto d = MakeDungeon();
    for (const TileCase& c : cases) {
        // The same tile is overwritten for each case, so one dungeon serves them all. At scale 1
        // tile (3, 2) begins at pixel (3 x 16, 2 x 16) = (48, 32), the origin added to the pixel
        // offsets below.
        d->maps[0].tiles[3][2] = c.tile;
        auto image = Draw(d.get(), Options());
        for (const auto& [xy, colour] : c.pixels)
            EXPECT_EQ(At(*image, 48 + xy.first, 32 + xy.second), colour)
                << c.name << " at (" << xy.first << ", " << xy.second << ")";
        // Neighbours keep their own picture.
        EXPECT_EQ(At(*image, 47, 40), kWall) << c.name;
        EXPECT_EQ(At(*image, 64, 40), kWall) << c.name;
    }
}

TEST(MapViewTiles, HalfBrightnessOutsideTheMapSize) {
    // Map 0 is 10 x 6, so its last tile is (9, 5). Column 10 starts at x = 160 and row 6 at y =
    // 96. Outside, the floor's 192 becomes 96 and the wall's 64 becomes 32.
    auto d = MakeDungeon(10, 6, TileByte(kSquareFloor));
    d->maps[0].tiles[20][20] = TileByte(kSquareWall);
    auto all = Draw(d.get(), Options());
    const Rgb half{96, 96, 96};
    EXPECT_EQ(At(*all, 9 * 16 + 8, 5 * 16 + 8), kFloor);  // last tile inside
    EXPECT_EQ(At(*all, 10 * 16, 0), half);                // first column outside
    EXPECT_EQ(At(*all, 0, 6 * 16 + 15), half);            // first row outside
    EXPECT_EQ(At(*all, 511, 511), half);
    EXPECT_EQ(At(*all, 20 * 16 + 3, 20 * 16 + 3), Rgb({32, 32, 32}));

    MapDrawOptions own = Options();
    // With useMapSize the squares outside are not drawn at all, rather than darkened, so the
    // target's background must survive there.
    own.useMapSize = 1;
    auto mine = Draw(d.get(), own);
    EXPECT_EQ(At(*mine, 9 * 16 + 15, 5 * 16 + 15), kFloor);
    EXPECT_EQ(At(*mine, 10 * 16, 0), kBackground);
    EXPECT_EQ(At(*mine, 0, 6 * 16), kBackground);
}

TEST(MapViewTiles, ExternTilesWithMapSizeGetOnlyTheirThings) {
    auto d = MakeDungeon(32, 32, TileByte(kSquareFloor));
    d->maps[0].tiles[2][2] = TileByte(kSquareExtern);
    d->SetMarker(0, 2, 2, 1);
    AddThing(d.get(), 2, 2, 1, 0);  // a teleporter: centred on any tile

    MapDrawOptions own = Options();
    own.useMapSize = 1;
    auto image = Draw(d.get(), own);
    // The spot of a centred thing starts 4 pixels into the tile and covers (36, 36) to (43, 43).
    // The corners at 32 and 47 lie outside it and would show a picture or a tint if one had been
    // drawn.
    EXPECT_EQ(At(*image, 32, 32), kBackground);  // no picture, no marker tint
    EXPECT_EQ(At(*image, 32 + 15, 32 + 15), kBackground);
    EXPECT_TRUE(Near(At(*image, 32 + 6, 32 + 6), CategoryColour(1)));  // the spot

    auto full = Draw(d.get(), Options());                 // drawn and tinted when the whole grid is drawn
    EXPECT_TRUE(Near(At(*full, 32, 32), {131, 56, 65}));  // (112, 48, 112) x 1.5 x (200, 200, 100) / 255
}

// ---------------------------------------------------------------- doors

struct DoorCase {
    const char* name;
    // Bit 2 draws the bar and bit 3 lays the door horizontally: 0 is vertical without a bar, 4
    // vertical with one, 8 horizontal without and 12 horizontal with one. The posts are drawn with
    // or without the bar.
    int attributes;
    float scale;
    std::vector<std::pair<std::pair<int, int>, Rgb>> pixels;  // relative to the tile
};

TEST(MapViewDoors, BarsAndPostsFollowTheScale) {
    const Rgb Y = kBarYellow, K = kBlack, G = kDoor, B = kBackground;
    // At scale 1 the vertical bar covers x 7-8 and y 3-12, and the posts x 6-9 in rows 0-2 and
    // 13-15. Scale 2 doubles these: the bar is x 14-17, the posts x 12-19 in rows 0-5 and 26-31.
    // Horizontal doors swap x and y.
    const std::vector<DoorCase> cases = {
        {"vertical bar",
         4,
         1.0f,
         {{{7, 5}, Y},
          {{8, 12}, Y},
          {{7, 3}, Y},
          {{6, 5}, G},
          {{9, 5}, G},
          {{6, 0}, K},
          {{9, 2}, K},
          {{7, 2}, K},
          {{5, 0}, G},
          {{10, 0}, G},
          {{7, 13}, K},
          {{6, 15}, K},
          {{9, 3}, G}}},
        {"vertical, no bar", 0, 1.0f, {{{7, 5}, G}, {{8, 8}, G}, {{6, 0}, K}, {{9, 15}, K}, {{9, 12}, G}}},
        {"horizontal bar",
         12,
         1.0f,
         {{{5, 7}, Y},
          {{12, 8}, Y},
          {{3, 7}, Y},
          {{5, 6}, G},
          {{5, 9}, G},
          {{0, 6}, K},
          {{2, 9}, K},
          {{13, 7}, K},
          {{15, 9}, K},
          {{12, 6}, G},
          {{0, 5}, G}}},
        {"horizontal, no bar", 8, 1.0f, {{{5, 7}, G}, {{0, 6}, K}, {{15, 9}, K}, {{7, 0}, G}}},
        // Scale 2: 32-pixel squares; the 16-pixel picture covers only the
        // upper-left quarter, the marks reach over the whole square.
        {"vertical bar, scale 2",
         4,
         2.0f,
         {{{14, 10}, Y},
          {{16, 10}, Y},
          {{17, 20}, Y},
          {{13, 10}, G},
          {{18, 20}, B},
          {{12, 0}, K},
          {{19, 5}, K},
          {{19, 6}, B},
          {{12, 6}, G},
          {{12, 26}, K},
          {{19, 31}, K},
          {{11, 0}, G}}},
        {"horizontal bar, scale 2",
         12,
         2.0f,
         {{{10, 14}, Y},
          {{20, 17}, Y},
          {{10, 13}, G},
          {{20, 13}, B},
          {{0, 12}, K},
          {{5, 19}, K},
          {{6, 12}, G},
          {{26, 12}, K},
          {{31, 19}, K},
          {{25, 19}, B}}},
        // Scale 0 keeps 16-pixel tiles, but bar and posts have no size.
        {"scale 0", 4, 0.0f, {{{7, 5}, G}, {{8, 5}, G}, {{6, 0}, G}, {{7, 15}, G}, {{0, 7}, G}}},
        // Scale 0.5: 8-pixel tiles, bar x + 3.5 .. x + 4.5, posts 1.5 high.
        {"vertical bar, scale 0.5",
         4,
         0.5f,
         {{{3, 3}, Y},
          {{3, 1}, Y},
          {{3, 5}, Y},
          {{4, 3}, G},
          {{2, 3}, G},
          {{3, 0}, K},
          {{4, 0}, K},
          {{5, 0}, G},
          {{3, 6}, K},
          {{4, 7}, K},
          {{2, 7}, G}}},
    };
    auto d = MakeDungeon(32, 32, TileByte(kSquareFloor));
    for (const DoorCase& c : cases) {
        d->maps[0].tiles[3][2] = TileByte(kSquareDoor, c.attributes);
        // This mirrors the view's tile size: scale 0 falls back to 16 pixels, and 0.5 gives 8. The
        // pixel offsets in the table count from 3 x T and 2 x T.
        const int T = c.scale == 0.0f ? 16 : int(c.scale * 16);
        // The side of 1024 holds the whole grid at the largest scale of the table: 32 tiles of 32
        // pixels at scale 2.
        auto image = Target(1024, 1024);
        // The background shows where the square is not covered by a picture.
        for (int x = 0; x < 32; x++)
            for (int y = 0; y < 32; y++)
                d->maps[0].tiles[x][y] = (x == 3 && y == 2) ? d->maps[0].tiles[3][2] : TileByte(kSquareExtern);
        MapDrawOptions o = Options(c.scale);
        o.useMapSize = 1;  // extern neighbours stay undrawn
        DrawDungeonMap(image.get(), d.get(), o);
        for (const auto& [xy, colour] : c.pixels)
            EXPECT_EQ(At(*image, 3 * T + xy.first, 2 * T + xy.second), colour)
                << c.name << " at (" << xy.first << ", " << xy.second << ")";
    }
}

// --------------------------------------------------------------- stairs

struct StairsCase {
    const char* name;
    int attributes;                  // bit 2 up, bit 3 axis
    bool left, right, upper, lower;  // open neighbours
    // This is an index into StairsTurnPictures. Without the axis bit, stairs down look at the left
    // neighbour and stairs up at the right one: open gives 3, closed gives 1. With it, stairs up
    // give 2 if the upper neighbour is open, else 0. Stairs down give 2 for an open lower
    // neighbour, but 0 if the upper one is open as well.
    int turn;                        // expected turn picture
};

TEST(MapViewStairs, TurnTableAndArrows) {
    const Rgb turns[4] = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}};
    // The view reads these pictures from a global table, so they affect every drawing until they
    // are removed. Four different solid colours let a single pixel tell which one was chosen.
    for (int k = 0; k < 4; k++) StairsTurnPictures[k] = SolidPicture(turns[k]);
    const std::vector<StairsCase> cases = {
        {"down, left open", 0, true, false, false, false, 3},
        {"down, right open only", 0, false, true, false, false, 1},
        {"up, right open", 4, false, true, false, false, 3},
        {"up, only left open", 4, true, false, false, false, 1},
        {"down, closed in", 0, false, false, false, false, 1},
        {"down, both sides open", 0, true, true, false, false, 3},
        {"axis, up, upper open", 12, false, false, true, false, 2},
        {"axis, up, lower open only", 12, false, false, false, true, 0},
        {"axis, down, lower open only", 8, false, false, false, true, 2},
        {"axis, down, upper and lower open", 8, false, false, true, true, 0},
        {"axis, down, closed in", 8, false, false, false, false, 0},
        {"axis, up, upper open, side open", 12, true, true, true, false, 2},
    };
    for (const StairsCase& c : cases) {
        auto d = MakeDungeon();
        const int x = 5, y = 5;
        d->maps[0].tiles[x][y] = TileByte(kSquareStairs, c.attributes);
        if (c.left) d->maps[0].tiles[x - 1][y] = TileByte(kSquareFloor);
        // The dungeon is walled throughout, so only the sides set here are open. Floor, door and
        // pit are mixed on purpose of the check: all of them have to count as open, not just a
        // floor.
        if (c.right) d->maps[0].tiles[x + 1][y] = TileByte(kSquareDoor);
        if (c.upper) d->maps[0].tiles[x][y - 1] = TileByte(kSquarePit);
        if (c.lower) d->maps[0].tiles[x][y + 1] = TileByte(kSquareFloor);
        auto image = Draw(d.get(), Options());
        const bool up = c.attributes & 4;
        // The arrow's mask covers the upper half of the arrow picture; the
        // down arrow is drawn flipped, so it covers the lower half.
        const int bareRow = up ? 12 : 3, arrowRow = up ? 3 : 12;
        // The tile starts at pixel 80 = 5 x 16. The row read here is in the half the arrow's mask
        // leaves clear, so the turn picture shows through untinted.
        EXPECT_EQ(At(*image, 80 + 8, 80 + bareRow), turns[c.turn]) << c.name;
        const Rgb arrow = up ? Rgb{64, 255, 255} : Rgb{255, 32, 96};
        EXPECT_TRUE(Near(At(*image, 80 + 8, 80 + arrowRow), arrow)) << c.name;
    }

    // A neighbour outside the map reads as a wall: stairs on the left edge.
    auto edge = MakeDungeon(8, 8, TileByte(kSquareFloor));
    // Stairs down without the axis bit look left, which here is column -1. The right side is
    // walled, so picture 1 is expected; if the column off the map counted as open, picture 3 would
    // appear. Row 3 is the part a down arrow leaves bare.
    edge->maps[0].tiles[0][3] = TileByte(kSquareStairs, 0);
    edge->maps[0].tiles[1][3] = TileByte(kSquareWall);
    auto image = Draw(edge.get(), Options());
    EXPECT_EQ(At(*image, 8, 3 * 16 + 3), turns[1]);

    // The entries are reset to null as well as deleted: later drawings would otherwise use freed
    // pictures, and the check below needs the table empty.
    for (int k = 0; k < 4; k++) {
        delete StairsTurnPictures[k];
        StairsTurnPictures[k] = nullptr;
    }
    // Without turn pictures the stairs' own picture stays under the arrow.
    auto d = MakeDungeon();
    d->maps[0].tiles[5][5] = TileByte(kSquareStairs, 4);
    auto plain = Draw(d.get(), Options());
    EXPECT_EQ(At(*plain, 88, 92), kStairs);
    EXPECT_TRUE(Near(At(*plain, 88, 83), {64, 255, 255}));
}

// -------------------------------------------------------------- markers

TEST(MapViewMarkers, TintByValue) {
    // Value 0 leaves the tile alone, 1 to 4 have their own tints, and the larger values tried
    // share one grey. Marker 1 multiplies by (200, 200, 100): 192 x 1.5 x 200 / 255 = 225 and 192
    // x 1.5 x 100 / 255 = 112, both truncated.
    struct Case {
        int value;
        Rgb colour;  // on a floor of 192: trunc(192 x 1.5 x channel / 255)
    } cases[] = {
        {0, {192, 192, 192}}, {1, {225, 225, 112}}, {2, {112, 225, 112}}, {3, {225, 112, 112}},
        {4, {112, 225, 225}}, {5, {144, 144, 144}}, {9, {144, 144, 144}}, {255, {144, 144, 144}},
    };
    for (const Case& c : cases) {
        auto d = MakeDungeon(32, 32, TileByte(kSquareFloor));
        d->SetMarker(0, 4, 4, c.value);
        auto image = Draw(d.get(), Options());
        // The first and the last pixel of tile (4, 4) are both read, and then x = 80, the first
        // column of the next tile, to show that the tint fills the square exactly.
        EXPECT_TRUE(Near(At(*image, 64, 64), c.colour))
            << "marker " << c.value << " gives " << bmpfix::Text(At(*image, 64, 64));
        EXPECT_TRUE(Near(At(*image, 79, 79), c.colour)) << "marker " << c.value;
        EXPECT_EQ(At(*image, 80, 64), kFloor) << "marker " << c.value;
    }
    // Outside the map's size the darkened square is tinted.
    auto d = MakeDungeon(4, 4, TileByte(kSquareFloor));
    // Tile (6, 6) lies outside the 4 x 4 map, so the floor is halved to 96 before the tint: 96 x
    // 1.5 x 200 / 255 = 112 and 96 x 1.5 x 100 / 255 = 56.
    d->SetMarker(0, 6, 6, 1);
    auto image = Draw(d.get(), Options());
    EXPECT_TRUE(Near(At(*image, 6 * 16 + 1, 6 * 16 + 1), {112, 112, 56}));
}

// --------------------------------------------------------- engine hooks

namespace {
// The answer is 7 rather than 1, so a view that tested for exactly 1 would miss the highlight.
int HighlightTwoThree(int x, int y) { return x == 2 && y == 3 ? 7 : 0; }
// The fractions show that the position is cut down to a tile, not rounded: (4.7, 5.2) must mark
// tile (4, 5), while rounding would mark (5, 5).
bool PartyAt(float* x, float* y) {
    *x = 4.7f;
    *y = 5.2f;
    return true;
}
// It returns true, so only the view's own range check can reject the position. The NaN needs care
// because comparisons with it are false and converting it to an integer is undefined in C++.
bool PartyOffMap(float* x, float* y) {
    *x = -3.5f;
    *y = std::numeric_limits<float>::quiet_NaN();
    return true;
}
// The outputs are left unwritten, so the view may use them only when the hook returns true.
bool NoParty(float*, float*) { return false; }
}  // namespace

TEST(MapViewEngine, HighlightAndPartyTintsOnlyWhenTheEngineSaysSo) {
    auto d = MakeDungeon(32, 32, TileByte(kSquareFloor));
    auto none = Draw(d.get(), Options());
    for (int x : {2 * 16, 4 * 16 + 5})
        for (int y : {3 * 16, 5 * 16 + 5}) EXPECT_EQ(At(*none, x, y), kFloor);

    // The hooks are global to the view. They are cleared right after the drawing, or the later
    // tests would be tinted too.
    MapView_SetEngineHooks(HighlightTwoThree, PartyAt);
    auto image = Draw(d.get(), Options());
    MapView_SetEngineHooks(nullptr, nullptr);
    // 192 x 1.5 x 128 / 255 = 144 in the channels that do not saturate.
    const Rgb highlighted = At(*image, 2 * 16 + 3, 3 * 16 + 3);
    // The highlight holds green and blue at 144 and the party holds red and blue there, so the two
    // tints can be told apart by the channel that is left out of the checks.
    EXPECT_EQ(highlighted.g, 144);
    EXPECT_EQ(highlighted.b, 144);
    const Rgb party = At(*image, 4 * 16 + 15, 5 * 16);
    EXPECT_EQ(party.r, 144);
    EXPECT_EQ(party.b, 144);
    EXPECT_EQ(At(*image, 4 * 16 + 15, 4 * 16 + 15), kFloor);
    EXPECT_EQ(At(*image, 3 * 16, 3 * 16), kFloor);

    MapView_SetEngineHooks(nullptr, PartyOffMap);
    auto off = Draw(d.get(), Options());
    MapView_SetEngineHooks(nullptr, NoParty);
    auto gone = Draw(d.get(), Options());
    MapView_SetEngineHooks(nullptr, nullptr);
    EXPECT_TRUE(Changed(*none, *off).Empty());
    EXPECT_TRUE(Changed(*none, *gone).Empty());
}

// ---------------------------------------------------------------- spots

struct SpotCase {
    const char* name;
    uint8_t tile;
    // This is copied into Dungeon::kind and changes the placing of creatures: with 3 a group gets
    // one centred spot, with 1 its creatures are put into quadrants.
    int kind;
    int category;
    int position;
    float scale;
    bool drawn;
    int dx, dy;  // spot corner relative to the tile
};

TEST(MapViewSpots, OffsetByCategoryAndPosition) {
    const uint8_t floor = TileByte(kSquareFloor), wall = TileByte(kSquareWall);
    // On open tiles positions 0 to 3 run clockwise from the upper-left quadrant; on walls they are
    // the middles of the north, east, south and west edges. The offsets follow the tile size, but
    // the spot stays 8 pixels wide: at scale 0.5 position 2 starts at (4, 4) and ends at 11,
    // beyond the 8-pixel tile.
    const std::vector<SpotCase> cases = {
        {"floor item, position 0", floor, 1, 5, 0, 1.0f, true, 0, 0},
        {"floor item, position 1", floor, 1, 5, 1, 1.0f, true, 8, 0},
        {"floor item, position 2", floor, 1, 5, 2, 1.0f, true, 8, 8},
        {"floor item, position 3", floor, 1, 5, 3, 1.0f, true, 0, 8},
        {"wall text, north", wall, 1, 2, 0, 1.0f, true, 4, 0},
        {"wall text, east", wall, 1, 2, 1, 1.0f, true, 8, 4},
        {"wall text, south", wall, 1, 2, 2, 1.0f, true, 4, 8},
        {"wall text, west", wall, 1, 2, 3, 1.0f, true, 0, 4},
        {"teleporter on a floor", floor, 1, 1, 2, 1.0f, true, 4, 4},
        {"door thing on a door", TileByte(kSquareDoor), 1, 0, 3, 1.0f, true, 4, 4},
        {"floor actuator", floor, 0, 3, 1, 1.0f, true, 4, 4},
        {"wall actuator, east", wall, 1, 3, 1, 1.0f, true, 8, 4},
        {"item on a pit", TileByte(kSquarePit, 8), 1, 5, 1, 1.0f, false, 0, 0},
        {"teleporter on a pit", TileByte(kSquarePit, 8), 1, 1, 1, 1.0f, true, 4, 4},
        {"item on stairs", TileByte(kSquareStairs, 0), 1, 6, 0, 1.0f, false, 0, 0},
        {"item on a trick wall", TileByte(kSquareTrickWall, 0), 1, 10, 2, 1.0f, false, 0, 0},
        {"creature, second game", floor, 3, 4, 1, 1.0f, true, 4, 4},
        {"creature, first game: quadrant 0 whatever its position", floor, 1, 4, 2, 1.0f, true, 0, 0},
        {"cloud on a floor", floor, 1, 15, 1, 1.0f, true, 8, 0},
        {"scale 0.5: quarter 2, spot over the next tile", floor, 1, 5, 2, 0.5f, true, 4, 4},
        {"scale 0.5, centred", floor, 1, 1, 0, 0.5f, true, 2, 2},
        {"scale 2, position 1", floor, 1, 5, 1, 2.0f, true, 16, 0},
    };
    for (const SpotCase& c : cases) {
        auto d = MakeDungeon(32, 32, floor);
        d->kind = c.kind;
        d->maps[0].tiles[5][5] = c.tile;
        // The tile is already in place and the thing is not, so the difference from the second
        // drawing is the spot alone.
        auto before = Draw(d.get(), Options(c.scale));
        const ThingId id = AddThing(d.get(), 5, 5, c.category, c.position);
        if (c.category == 4) SetCreatureCount(d.get(), id, 1);
        auto after = Draw(d.get(), Options(c.scale));
        const Box box = Changed(*before, *after);
        if (!c.drawn) {
            EXPECT_TRUE(box.Empty()) << c.name;
            continue;
        }
        const int T = int(c.scale * 16);
        const int sx = 5 * T + c.dx, sy = 5 * T + c.dy;
        EXPECT_EQ(box.x0, sx) << c.name;
        EXPECT_EQ(box.y0, sy) << c.name;
        // The corners are inclusive, so an 8-pixel spot ends at sx + 7. Its clear top-left pixel
        // does not shrink the box, because the rest of row 0 and column 0 does change.
        EXPECT_EQ(box.x1, sx + 7) << c.name;
        EXPECT_EQ(box.y1, sy + 7) << c.name;
        EXPECT_TRUE(Near(At(*after, sx + 4, sy + 4), CategoryColour(c.category)))
            << c.name << ": " << bmpfix::Text(At(*after, sx + 4, sy + 4));
        // The mask's clear top-left pixel lets the tile through.
        EXPECT_EQ(At(*after, sx, sy), At(*before, sx, sy)) << c.name;
    }
}

TEST(MapViewSpots, CreatureGroupShowsOneSpotPerCreature) {
    const Rgb red = CategoryColour(4);
    for (int kind : {1, 3}) {
        auto d = MakeDungeon(32, 32, TileByte(kSquareFloor));
        d->kind = kind;
        auto before = Draw(d.get(), Options());
        const ThingId id = AddThing(d.get(), 5, 5, 4, 2);
        // Three creatures are stored as 2 in the count field. For kind 1 they fill quadrants 0, 1
        // and 2 although the group's position is 2; for kind 3 the count and the position make no
        // difference.
        SetCreatureCount(d.get(), id, 3);
        auto after = Draw(d.get(), Options());
        const int X = 80, Y = 80;
        if (kind == 1) {
            EXPECT_TRUE(Near(At(*after, X + 4, Y + 4), red));
            EXPECT_TRUE(Near(At(*after, X + 12, Y + 4), red));
            EXPECT_TRUE(Near(At(*after, X + 12, Y + 12), red));
            EXPECT_EQ(At(*after, X + 3, Y + 12), kFloor);  // quadrant 3 stays empty
            const Box box = Changed(*before, *after);
            EXPECT_EQ(box.x0, X);
            EXPECT_EQ(box.y1, Y + 15);
        } else {
            // The single centred spot covers (84, 84) to (91, 91), so (88, 88) is inside it, while
            // (82, 82) and (93, 93) must still show the floor.
            EXPECT_TRUE(Near(At(*after, X + 8, Y + 8), red));
            EXPECT_EQ(At(*after, X + 2, Y + 2), kFloor);
            EXPECT_EQ(At(*after, X + 13, Y + 13), kFloor);
        }
    }
}

TEST(MapViewSpots, ChainsAreWalkedWithABound) {
    auto d = MakeDungeon(32, 32, TileByte(kSquareFloor));
    d->kind = 1;
    // Two things on one tile: both show.
    const ThingId first = AddThing(d.get(), 2, 2, 5, 0);
    AddThing(d.get(), 2, 2, 8, 2);
    auto image = Draw(d.get(), Options());
    EXPECT_TRUE(Near(At(*image, 32 + 4, 32 + 4), CategoryColour(5)));
    EXPECT_TRUE(Near(At(*image, 32 + 12, 32 + 12), CategoryColour(8)));

    // A damaged chain that loops back on itself still draws and returns.
    WriteLE16(d->GetThingRecord(first), first);
    // The record's link now names the record itself, and the tile is pointed at it so the walk is
    // sure to enter the loop. No end mark is ever reached; only a limit on the number of steps
    // lets the drawing return.
    d->maps[0].firstThings[2][2] = first;
    auto looped = Draw(d.get(), Options());
    EXPECT_TRUE(Near(At(*looped, 32 + 4, 32 + 4), CategoryColour(5)));

    // A creature record too short for its count field shows one creature.
    auto s = MakeDungeon(32, 32, TileByte(kSquareFloor));
    s->kind = 1;
    // The database is set up again with 4-byte records, so the count word at offset 14 would lie
    // past the end of a record. SetCreatureCount must not be called here for the same reason.
    s->AllocDatabase(4, 4);
    AddThing(s.get(), 3, 3, 4, 1);
    auto shortRecord = Draw(s.get(), Options());
    EXPECT_TRUE(Near(At(*shortRecord, 48 + 4, 48 + 4), CategoryColour(4)));
    EXPECT_EQ(At(*shortRecord, 48 + 12, 48 + 4), kFloor);
}

TEST(MapViewSpots, FloorOrnamentsOfFirstGameActuators) {
    const Rgb ornament{9, 99, 199};
    // The view looks ornaments up in this global table. Slot 2 is filled because that is what list
    // entry 2 in the cases selects.
    FloorOrnamentPictures[2] = SolidPicture(ornament);
    struct Case {
        const char* name;
        int kind;
        uint8_t tile;
        int n;          // bits 12-15 of the actuator's word at 4
        uint8_t entry;  // the map's floor ornament list entry n - 1
        bool shown;
    } cases[] = {
        {"ornament 1 -> picture 2", 1, TileByte(kSquareFloor), 1, 2, true},
        {"on a pit", 1, TileByte(kSquarePit, 8), 1, 2, true},
        {"no ornament", 1, TileByte(kSquareFloor), 0, 2, false},
        {"list entry beyond the pictures", 1, TileByte(kSquareFloor), 1, 200, false},
        {"on a wall", 1, TileByte(kSquareWall), 1, 2, false},
        {"second game", 3, TileByte(kSquareFloor), 1, 2, false},
    };
    for (const Case& c : cases) {
        auto d = MakeDungeon(32, 32, TileByte(kSquareFloor));
        d->kind = c.kind;
        d->maps[0].tiles[4][4] = c.tile;
        d->maps[0].floorOrnaments[0] = c.entry;
        const ThingId id = AddThing(d.get(), 4, 4, 3, 0);
        // For n = 1 the word is 0x1000. The view then takes entry n - 1 = 0 of the map's ornament
        // list, and the value there, 2, is the picture's index. With n = 0 there is no entry to
        // read, so nothing may be drawn.
        WriteLE16(d->GetThingRecord(id) + 4, uint16_t(c.n << 12));
        auto image = Draw(d.get(), Options());
        // Pixel (1, 1) of the tile is used because the actuator's own spot is centred and starts
        // at (4, 4), so it cannot hide the ornament.
        EXPECT_EQ(At(*image, 64 + 1, 64 + 1) == ornament, c.shown) << c.name;
    }
    delete FloorOrnamentPictures[2];
    FloorOrnamentPictures[2] = nullptr;
}

// ------------------------------------------------- tile sets and world mode

TEST(MapViewOptions, TileOverrideReplacesBuiltInPicturesWhenItsFirstIsValid) {
    GImage* set[16];
    // The colour encodes the picture's index: 1, the floor, is (15, 240, 7) and 10 is (150, 105,
    // 7). One pixel is thus enough to see which entry was used.
    for (int i = 0; i < 16; i++) set[i] = SolidPicture({i * 15, 255 - i * 15, 7});
    auto d = MakeDungeon(32, 32, TileByte(kSquareFloor));
    d->maps[0].tiles[1][1] = TileByte(kSquarePit, 5);
    MapDrawOptions o = Options();
    o.tileOverride = set;
    auto image = Draw(d.get(), o);
    EXPECT_EQ(At(*image, 0, 0), Rgb({15, 240, 7}));
    EXPECT_EQ(At(*image, 16 + 8, 16 + 8), Rgb({150, 105, 7}));  // picture 10

    delete set[0];
    // Entries 1 to 15 are still valid here, and the floor uses entry 1, so getting the built-in
    // floor back shows that the first picture decides for the whole set.
    set[0] = new GImage();  // an empty first picture: the whole set is ignored
    auto ignored = Draw(d.get(), o);
    EXPECT_EQ(At(*ignored, 0, 0), kFloor);
    for (GImage* p : set) delete p;
}

TEST(MapViewOptions, WorldModePlacesTheMapAndResizesTheTarget) {
    auto d = std::make_unique<Dungeon>();
    // The fifth and sixth arguments are the map's place in the world in tiles: map 0 at (3, 1) and
    // map 1 at (10, 5).
    d->SetMapHeader(0, 8, 8, 0, 3, 1, kSquareFloor, 0);
    d->SetMapHeader(1, 4, 4, 0, 10, 5, kSquareFloor, 0);
    struct Case {
        float scale;
        int tile;
    } cases[] = {{1.0f, 16}, {0.5f, 8}, {2.0f, 32}};
    for (const Case& c : cases) {
        MapDrawOptions o = Options(c.scale);
        o.worldMode = 1;
        o.keepTarget = 0;
        o.useMapSize = 1;
        auto image = Draw(d.get(), o, 8, 8);
        // The new size leaves room for a full 32-tile grid at the largest offsets of all maps, not
        // just of the map drawn. At scale 1 that is 42 x 16 = 672 by 37 x 16 = 592. The assertion
        // stops the test before pixels of a wrongly sized image are read.
        ASSERT_EQ(int(image->GetWidth()), (10 + 32) * c.tile) << c.scale;
        ASSERT_EQ(int(image->GetHeight()), (5 + 32) * c.tile) << c.scale;
        EXPECT_EQ(At(*image, 0, 0), kBlack) << c.scale;  // created zero-filled
        EXPECT_EQ(At(*image, 3 * c.tile + 3, 1 * c.tile + 3), kFloor) << c.scale;
        EXPECT_EQ(At(*image, 3 * c.tile - 1, 1 * c.tile), kBlack) << c.scale;
        EXPECT_EQ(At(*image, 12 * c.tile, 10 * c.tile), kBlack) << c.scale;  // right of map 0
    }
    // Here keepTarget stays at its default of 1, so the 1024-pixel target must keep its size and
    // its background around the map.
    MapDrawOptions second = Options();
    second.worldMode = 1;
    second.mapIndex = 1;
    auto image = Draw(d.get(), second, 1024, 1024);  // kept target
    EXPECT_EQ(int(image->GetWidth()), 1024);
    EXPECT_EQ(At(*image, 10 * 16 + 1, 5 * 16 + 1), kFloor);
    EXPECT_EQ(At(*image, 9 * 16 + 15, 5 * 16 + 1), kBackground);
    // Map 1 is 4 tiles wide and covers columns 10 to 13, so column 14 is outside. useMapSize is
    // off, so the square is drawn at half brightness: the wall's 64 becomes 32.
    EXPECT_EQ(At(*image, 14 * 16 + 1, 5 * 16 + 1), Rgb({32, 32, 32}));  // darkened, outside map 1
}

TEST(MapViewOptions, RefusedInputLeavesTheTargetAlone) {
    auto d = MakeDungeon(32, 32, TileByte(kSquareFloor));
    struct Case {
        const char* name;
        float scale;
        int map;
        bool dungeon;
    } cases[] = {
        {"negative scale", -1.0f, 0, true},
        {"scale not a number", std::numeric_limits<float>::quiet_NaN(), 0, true},
        {"tiles too large for the coordinates", 1e9f, 0, true},
        {"negative map index", 1.0f, -1, true},
        {"map index beyond the model", 1.0f, 256, true},
        {"no dungeon", 1.0f, 0, false},
    };
    const auto untouched = Target(64, 64);
    for (const Case& c : cases) {
        MapDrawOptions o = Options(c.scale);
        o.mapIndex = c.map;
        o.keepTarget = 0;
        auto image = Target(64, 64);
        DrawDungeonMap(image.get(), c.dungeon ? d.get() : nullptr, o);
        // An assertion is used because Changed may only compare images of equal size.
        ASSERT_EQ(image->GetWidth(), 64u) << c.name;
        EXPECT_TRUE(Changed(*untouched, *image).Empty()) << c.name;
    }
    DrawDungeonMap(nullptr, d.get(), Options());  // no target: nothing happens
}

TEST(MapViewOptions, VerboseProgressLines) {
    auto d = std::make_unique<Dungeon>();
    d->SetMapHeader(0, 8, 8, 0, 3, 1, kSquareFloor, 0);
    d->SetMapHeader(7, 8, 8, 0, 12, 4, kSquareFloor, 0);
    MapDrawOptions o = Options();
    o.verbose = 1;
    o.mapIndex = 7;
    o.worldMode = 1;
    auto image = Target(64, 64);
    const auto out = qdltest::Capture([&] { DrawDungeonMap(image.get(), d.get(), o); });
    char first[64];
    // The address is cut to its low 32 bits to fit %08x, so on a 64-bit platform the line shows
    // only part of the pointer. The map index is padded to three digits.
    std::snprintf(first, sizeof first, "Displaying D(%08x) MAP(007)...\n",
                  unsigned(reinterpret_cast<uintptr_t>(d.get())));
    EXPECT_EQ(out.out, std::string(first) + "Use offsets 12/4 ");

    // Without a dungeon the first line is still written.
    const auto none = qdltest::Capture([&] { DrawDungeonMap(image.get(), nullptr, o); });
    // A null dungeon prints as eight zeros, and the offsets are absent because they come from the
    // map header of a dungeon.
    EXPECT_EQ(none.out, "Displaying D(00000000) MAP(007)...\n");
}
