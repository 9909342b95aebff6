// Pictures of the map editor, drawn here from simple shapes and written with
// the project's own BMP writer: the thing spot (qdl/images/spot.bmp), the
// stairs arrow (qdl/images/arrow.bmp) and one tileset strip per tile set the
// editor loads (packages/<game>/<set>.tileset.bmp).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "assetgen.h"
#include "core/gimage.h"
#include "core/zfile.h"

namespace {

struct Rgb {
    int r, g, b;
};

uint32_t Pack(Rgb c) {
    auto clamp = [](int v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    return PackColor(clamp(c.r), clamp(c.g), clamp(c.b), 0);
}

Rgb Shade(Rgb c, int percent) { return {c.r * percent / 100, c.g * percent / 100, c.b * percent / 100}; }

Rgb Mix(Rgb a, Rgb b, int percentB) {
    return {a.r + (b.r - a.r) * percentB / 100, a.g + (b.g - a.g) * percentB / 100, a.b + (b.b - a.b) * percentB / 100};
}

bool WriteBmp(GImage* image, const std::string& path) {
    ZFile stream;
    if (!image->Save(&stream, GImage::FormatBMP)) return false;
    stream.Finish();
    if (!stream.Save(path.c_str())) {
        std::fprintf(stderr, "qdl_assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Share of the pixel square (px, py) inside the disc, from 4 x 4 samples.
int DiscCoverage(int px, int py, double cx, double cy, double radius) {
    int inside = 0;
    for (int sy = 0; sy < 4; sy++)
        for (int sx = 0; sx < 4; sx++) {
            const double dx = px + (sx + 0.5) / 4.0 - cx;
            const double dy = py + (sy + 0.5) / 4.0 - cy;
            if (dx * dx + dy * dy <= radius * radius) inside++;
        }
    return inside * 255 / 16;
}

// spot.bmp, 16 x 8: a round spot lit from the upper left at (0, 0) and its
// mask at (8, 0), soft at the rim. The map view tints the spot per category.
bool WriteSpot(const char* dir) {
    GImage image;
    if (!image.Create(16, 8)) return false;
    image.Fill(0);
    const double c = 4.0, radius = 3.6;
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            const double dx = x + 0.5 - (c - 1.0), dy = y + 0.5 - (c - 1.0);
            const double light = 1.0 - std::sqrt(dx * dx + dy * dy) / 9.0;
            const int v = int(255.0 * (light < 0.55 ? 0.55 : light));
            image.SetPixel(x, y, Pack({v, v, v}));
            const int m = DiscCoverage(x, y, c, c, radius);
            image.SetPixel(8 + x, y, Pack({m, m, m}));
        }
    return WriteBmp(&image, RuntimePath(dir, "qdl/images/spot.bmp"));
}

// Inside the upward arrow of a 16 x 16 square: a head (rows 1-8) over a
// shaft (rows 8-14, columns 6-9).
bool InArrow(int x, int y) {
    if (y >= 1 && y <= 8) {
        const int half = y - 1;  // the head widens by one column per row
        return x >= 7 - half && x <= 8 + half;
    }
    return y > 8 && y <= 14 && x >= 6 && x <= 9;
}

// arrow.bmp, 32 x 16: a white upward arrow with a dark rim at (0, 0) and its
// mask at (16, 0). The view tints it and flips it for stairs going down.
bool WriteArrow(const char* dir) {
    GImage image;
    if (!image.Create(32, 16)) return false;
    image.Fill(0);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) {
            if (!InArrow(x, y)) continue;
            const bool rim = !InArrow(x - 1, y) || !InArrow(x + 1, y) || !InArrow(x, y - 1) || !InArrow(x, y + 1);
            image.SetPixel(x, y, rim ? Pack({80, 80, 80}) : Pack({255, 255, 255}));
            image.SetPixel(16 + x, y, Pack({255, 255, 255}));
        }
    return WriteBmp(&image, RuntimePath(dir, "qdl/images/arrow.bmp"));
}

// ------------------------------------------------------------- tilesets

struct TileSet {
    const char* folder;
    const char* name;
    Rgb wall;
    Rgb floor;
};

// Every set the editor loads, each with its own stone and floor colours.
const TileSet kTileSets[] = {
    {"master", "stone", {72, 72, 80}, {176, 172, 160}},
    {"skullkeep", "void", {24, 24, 36}, {72, 72, 96}},
    {"skullkeep", "thicket", {36, 84, 36}, {128, 160, 96}},
    {"skullkeep", "cave", {92, 70, 48}, {164, 134, 100}},
    {"skullkeep", "stone", {80, 80, 92}, {172, 172, 172}},
    {"skullkeep", "stone.roof", {104, 80, 68}, {184, 164, 144}},
    {"skullkeep", "thicket.fog", {88, 112, 100}, {176, 194, 184}},
    {"beholder", "brick", {124, 60, 40}, {172, 152, 132}},
    {"beholder", "blue", {52, 60, 124}, {152, 160, 192}},
    {"beholder", "green", {48, 100, 60}, {140, 172, 140}},
    {"beholder", "drow", {60, 40, 84}, {132, 112, 152}},
    {"beholder", "xanatha", {112, 100, 60}, {192, 180, 140}},
    {"lore", "keep", {96, 88, 80}, {180, 168, 150}},
    {"lore", "forest1", {40, 96, 48}, {120, 168, 88}},
    {"lore", "cave1", {84, 64, 52}, {156, 130, 108}},
    {"lore", "manor", {112, 72, 52}, {196, 170, 130}},
    {"lore", "swamp", {60, 80, 52}, {120, 140, 96}},
    {"lore", "urbish", {100, 96, 112}, {176, 172, 188}},
    {"lore", "mine1", {72, 60, 48}, {140, 120, 96}},
    {"lore", "tower1", {88, 88, 112}, {168, 168, 196}},
    {"lore", "yvel1", {120, 108, 84}, {200, 188, 160}},
    {"lore", "catwalk", {64, 64, 64}, {148, 132, 112}},
    {"lore", "ruin", {104, 100, 88}, {164, 156, 136}},
    {"lore", "cimmeria", {44, 72, 104}, {140, 168, 200}},
    {"grimrock", "prison", {68, 68, 72}, {150, 146, 140}},
    {"grimrock", "dungeon", {84, 76, 68}, {168, 156, 140}},
    {"grimrock", "temple", {112, 108, 96}, {200, 196, 180}},
};

void Square(GImage& s, int x0, int a, int b, Rgb c) {  // outline a..b inclusive
    const uint32_t p = Pack(c);
    s.DrawLine(p, x0 + a, a, x0 + b, a);
    s.DrawLine(p, x0 + a, b, x0 + b, b);
    s.DrawLine(p, x0 + a, a, x0 + a, b);
    s.DrawLine(p, x0 + b, a, x0 + b, b);
}

void Box(GImage& s, int x0, int a, int b, Rgb c) {  // filled a..b-1
    s.FillRect(Pack(c), x0 + a, a, x0 + b, b);
}

void Bricks(GImage& s, int x0, Rgb wall) {
    Box(s, x0, 0, 16, wall);
    const uint32_t mortar = Pack(Shade(wall, 60));
    for (int y = 3; y < 16; y += 4) s.DrawLine(mortar, x0, y, x0 + 15, y);
    for (int row = 0; row < 4; row++) {
        const int shift = (row % 2) ? 4 : 0;
        for (int x = shift; x < 16; x += 8) s.DrawLine(mortar, x0 + x, row * 4, x0 + x, row * 4 + 2);
    }
}

void Floor(GImage& s, int x0, Rgb floor) {
    Box(s, x0, 0, 16, floor);
    const uint32_t seam = Pack(Shade(floor, 85));
    s.DrawLine(seam, x0, 15, x0 + 15, 15);
    s.DrawLine(seam, x0 + 15, 0, x0 + 15, 15);
}

// One 16 x 16 tile per picture number of the map view: 0 wall, 1 floor,
// 2 pit, 3 stairs, 4 door, 5 teleporter, 6, 8, 9 trick walls, 7 extern,
// 10-13 the other pits; 14 and 15 are spare.
void DrawTile(GImage& s, int index, const TileSet& set) {
    const int x0 = 16 * index;
    const Rgb black{0, 0, 0};
    const Rgb yellow{224, 224, 0};
    switch (index) {
        case 0:
            Bricks(s, x0, set.wall);
            break;
        case 1:
            Floor(s, x0, set.floor);
            break;
        case 2:
            Floor(s, x0, set.floor);
            Box(s, x0, 2, 14, black);
            Square(s, x0, 2, 13, Shade(set.floor, 60));
            break;
        case 3:
            for (int step = 0; step < 4; step++)
                s.FillRect(Pack(Mix(Shade(set.floor, 50), set.floor, step * 30)), x0, step * 4, x0 + 16, step * 4 + 4);
            for (int step = 1; step < 4; step++) s.DrawLine(Pack(Shade(set.wall, 50)), x0, step * 4, x0 + 15, step * 4);
            break;
        case 4:
            Floor(s, x0, set.floor);
            Box(s, x0, 3, 13, Mix(set.wall, Rgb{140, 100, 60}, 60));
            Square(s, x0, 3, 12, Shade(set.wall, 50));
            break;
        case 5:
            Floor(s, x0, Rgb{20, 60, 200});
            Square(s, x0, 2, 13, Rgb{90, 150, 255});
            Square(s, x0, 5, 10, Rgb{180, 220, 255});
            break;
        case 6:
            Bricks(s, x0, Mix(set.wall, yellow, 50));
            break;
        case 7:
            for (int y = 0; y < 16; y += 4)
                for (int x = 0; x < 16; x += 4)
                    s.FillRect(Pack(((x + y) / 4) % 2 ? Rgb{112, 48, 112} : Rgb{80, 32, 80}), x0 + x, y, x0 + x + 4,
                               y + 4);
            break;
        case 8:
            Bricks(s, x0, Mix(set.wall, Rgb{144, 144, 32}, 40));
            break;
        case 9:
            Bricks(s, x0, Mix(set.wall, Rgb{208, 208, 96}, 50));
            s.DrawLine(Pack(set.floor), x0 + 2, 8, x0 + 13, 8);
            break;
        case 10:
            Box(s, x0, 0, 16, black);
            Square(s, x0, 1, 14, yellow);
            break;
        case 11:
            Floor(s, x0, set.floor);
            Square(s, x0, 1, 14, Shade(set.floor, 40));
            break;
        case 12:
            Floor(s, x0, set.floor);
            Box(s, x0, 1, 14, Mix(set.floor, yellow, 70));
            break;
        case 13:
            Floor(s, x0, Shade(set.floor, 55));
            Square(s, x0, 0, 15, set.floor);
            break;
        default:
            Box(s, x0, 0, 16, black);
            break;
    }
}

bool WriteTileSet(const char* dir, const TileSet& set) {
    GImage strip;
    if (!strip.Create(256, 16)) return false;
    strip.Fill(0);
    for (int i = 0; i < 16; i++) DrawTile(strip, i, set);
    const std::string rel = std::string("packages/") + set.folder + "/" + set.name + ".tileset.bmp";
    return WriteBmp(&strip, RuntimePath(dir, rel.c_str()));
}

}  // namespace

bool GenerateEditorPictures(const char* runtimeDir) {
    bool ok = WriteSpot(runtimeDir);
    ok = WriteArrow(runtimeDir) && ok;
    for (const TileSet& set : kTileSets) ok = WriteTileSet(runtimeDir, set) && ok;
    return ok;
}
