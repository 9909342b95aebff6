// Stand-in pictures of the engine's data set and their 4-bit BMP files.
#include "engine_pictures.h"

#include <strings.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/zfile.h"

namespace {

struct Named {
    const char* file;
    StandInColour colour;
};

// Tileset faces by file: walls red, floors green, ceilings blue, stairs yellow.
const Named kTileset[] = {
    {"wall1.bmp", {210, 40, 40}},           {"wall2.bmp", {140, 25, 25}},
    {"wallpillar1.bmp", {180, 50, 30}},     {"walldoor1.bmp", {190, 30, 60}},
    {"interwall1.bmp", {165, 40, 40}},      {"interdoor1.bmp", {175, 60, 40}},
    {"interdoorframe1.bmp", {150, 30, 50}}, {"pitwall1.bmp", {120, 30, 30}},
    {"floor.bmp", {40, 190, 40}},           {"floor_tw.bmp", {30, 150, 60}},
    {"floorpit.bmp", {25, 110, 25}},        {"pitopen.bmp", {15, 70, 15}},
    {"roof1.bmp", {40, 40, 210}},           {"roof2.bmp", {25, 25, 140}},
    {"StairsUpFront1.bmp", {230, 210, 40}}, {"StairsDownFront1.bmp", {170, 150, 20}},
};

// A creature's four views.
const Named kCreature[] = {
    {"Front1.bmp", {240, 240, 240}},
    {"Side1.bmp", {240, 160, 60}},
    {"Back1.bmp", {60, 160, 240}},
    {"Attack1.bmp", {240, 60, 160}},
};

// The single-image rows by index: 0 and 1 spare; 2-7 the arrows strafe
// left, strafe right, forward, back, turn left, turn right; 8 spell panel;
// 9 attack panel; 10 door and teleporter default; 11 explosion; 12 action
// panel; 13 stairs; 14 resurrect. The interface ones carry no red.
struct ImageRow {
    StandInColour colour;
    StandInShape shape;
};
const ImageRow kImageRows[15] = {
    {{0, 96, 96}, StandInShape::Box},        {{0, 64, 128}, StandInShape::Box},
    {{0, 255, 0}, StandInShape::ArrowLeft},  {{0, 0, 255}, StandInShape::ArrowRight},
    {{0, 255, 255}, StandInShape::ArrowUp},  {{0, 128, 255}, StandInShape::ArrowDown},
    {{0, 255, 128}, StandInShape::TurnLeft}, {{0, 128, 128}, StandInShape::TurnRight},
    {{0, 96, 192}, StandInShape::Box},
    {{0, 192, 96}, StandInShape::Box},  {{40, 190, 210}, StandInShape::Box},  {{255, 140, 0}, StandInShape::Disc},
    {{0, 160, 224}, StandInShape::Box}, {{230, 210, 40}, StandInShape::Fill}, {{0, 224, 160}, StandInShape::Box},
};

struct Kind {
    const char* word;
    StandInColour colour;
    StandInShape shape;
    int width, height;
};

// The other kinds: one colour a kind, lightened per row.
const Kind kKinds[] = {
    {"champion", {230, 180, 120}, StandInShape::Disc, 64, 64},
    {"spell", {255, 140, 0}, StandInShape::Disc, 64, 64},
    {"door", {40, 190, 210}, StandInShape::Box, 768, 768},
    {"doordeco", {200, 200, 60}, StandInShape::Octagon, 128, 128},
    {"floordeco", {200, 200, 200}, StandInShape::Disc, 64, 64},
    {"walldeco", {60, 120, 220}, StandInShape::Box, 160, 160},
    {"partdeco", {240, 200, 170}, StandInShape::Octagon, 128, 128},
    {"teleporter", {150, 60, 220}, StandInShape::Fill, 64, 64},
    {"weapon", {190, 190, 200}, StandInShape::Octagon, 128, 96},
    {"clothing", {140, 80, 170}, StandInShape::Box, 128, 96},
    {"scroll", {235, 225, 190}, StandInShape::Box, 128, 96},
    {"potion", {40, 180, 180}, StandInShape::Disc, 128, 96},
    {"chest", {120, 70, 30}, StandInShape::Box, 128, 96},
    {"misc", {210, 170, 40}, StandInShape::Disc, 128, 96},
    {"generic", {210, 170, 40}, StandInShape::Disc, 128, 96},
};

template <size_t N>
const StandInColour* Find(const Named (&table)[N], const std::string& file) {
    for (const Named& n : table)
        if (strcasecmp(n.file, file.c_str()) == 0) return &n.colour;
    return nullptr;
}

// An arrow pointing up: a head from the tip at the top to half the width,
// and a shaft below it.
bool InUpArrow(double dx, double dy) {
    if (dy >= -0.42 && dy <= 0.0) return std::fabs(dx) <= dy + 0.42;
    return dy > 0.0 && dy <= 0.42 && std::fabs(dx) <= 0.15;
}

// An arrow turning left: a stem rising on the right, bent to the left into
// a head pointing left.
bool InTurnLeftArrow(double dx, double dy) {
    const bool stem = std::fabs(dx - 0.12) <= 0.14 && dy >= -0.22 && dy <= 0.42;
    const bool bar = dy >= -0.22 && dy <= 0.06 && dx >= -0.2 && dx <= 0.26;
    const bool head = dx >= -0.42 && dx <= -0.16 && std::fabs(dy + 0.11) <= dx + 0.42;
    return stem || bar || head;
}

bool InArrow(StandInShape shape, double dx, double dy) {
    switch (shape) {
        case StandInShape::ArrowUp:
            return InUpArrow(dx, dy);
        case StandInShape::ArrowDown:
            return InUpArrow(dx, -dy);
        case StandInShape::ArrowLeft:
            return InUpArrow(dy, dx);
        case StandInShape::ArrowRight:
            return InUpArrow(dy, -dx);
        case StandInShape::TurnLeft:
            return InTurnLeftArrow(dx, dy);
        case StandInShape::TurnRight:
            return InTurnLeftArrow(-dx, dy);
        default:
            return false;
    }
}

bool Inside(StandInShape shape, double dx, double dy, bool* rim) {
    const double ax = std::fabs(dx), ay = std::fabs(dy);
    switch (shape) {
        case StandInShape::Fill:
            *rim = ax > 0.45 || ay > 0.45;
            return true;
        case StandInShape::Box:
            *rim = ax > 0.36 || ay > 0.36;
            return ax < 0.42 && ay < 0.42;
        case StandInShape::Disc:
            *rim = dx * dx + dy * dy > 0.14;
            return dx * dx + dy * dy < 0.42 * 0.42;
        case StandInShape::Octagon:
            *rim = ax + ay > 0.54 || ax > 0.40 || ay > 0.40;
            return ax + ay < 0.62 && ax < 0.46 && ay < 0.46;
        default:
            // The arrows: in the fill colour on a square of the rim colour,
            // so that the picture stays solid.
            *rim = !InArrow(shape, dx, dy);
            return ax < 0.46 && ay < 0.46;
    }
    return false;
}

void PutU16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v & 0xFF));
    b.push_back(uint8_t((v >> 8) & 0xFF));
}

void PutU32(std::vector<uint8_t>& b, uint32_t v) {
    PutU16(b, v & 0xFFFF);
    PutU16(b, v >> 16);
}

}  // namespace

StandInColour Lighten(StandInColour c, int shade) {
    const int s = shade % 8;
    return {c.r + (255 - c.r) * s / 12, c.g + (255 - c.g) * s / 12, c.b + (255 - c.b) * s / 12};
}

StandIn StandInFor(const std::string& kind, const std::string& file, int row) {
    if (kind == "tileset") {
        const StandInColour* c = Find(kTileset, file);
        return {64, 64, c ? *c : StandInColour{128, 128, 128}, StandInShape::Fill};
    }
    if (kind == "creature") {
        const StandInColour* c = Find(kCreature, file);
        return {256, 384, c ? *c : StandInColour{128, 128, 128}, StandInShape::Box};
    }
    if (kind == "image") {
        const ImageRow& r = kImageRows[row >= 0 && row < 15 ? row : 0];
        return {64, 64, r.colour, r.shape};
    }
    for (const Kind& k : kKinds) {
        if (kind != k.word) continue;
        StandIn s{k.width, k.height, Lighten(k.colour, row), k.shape};
        if (k.height == 96 && file == "icon.bmp") s.width = s.height = 32;  // an item's 2D icon
        if (kind == "spell" && file == "side1.bmp") s.fill = Lighten({255, 200, 0}, row);
        if (kind == "champion" && file == "head.bmp") s.fill = Lighten({250, 210, 170}, row);
        if (kind == "champion" && file == "apparatus.bmp") s.fill = Lighten({180, 180, 200}, row);
        return s;
    }
    return {64, 64, {128, 128, 128}, StandInShape::Box};
}

bool EncodeStandIn(const StandIn& p, ZFile* out) {
    if (p.width <= 0 || p.height <= 0 || out == nullptr) return false;
    const uint32_t w = uint32_t(p.width), h = uint32_t(p.height);
    const uint32_t stride = (w * 4 + 31) / 32 * 4;
    const uint32_t dataOffset = 14 + 40 + 16 * 4;
    std::vector<uint8_t> b;
    b.reserve(dataOffset + stride * h);
    // File header, then the 40-byte information header.
    b.push_back('B');
    b.push_back('M');
    PutU32(b, dataOffset + stride * h);
    PutU32(b, 0);
    PutU32(b, dataOffset);
    PutU32(b, 40);
    PutU32(b, w);
    PutU32(b, h);
    PutU16(b, 1);  // planes
    PutU16(b, 4);  // bits per pixel
    PutU32(b, 0);  // no compression
    PutU32(b, stride * h);
    PutU32(b, 2835);
    PutU32(b, 2835);
    PutU32(b, 16);  // colours used
    PutU32(b, 0);
    // Palette (blue, green, red, 0): 0 the colour key, 1 the fill, 2 the rim.
    const StandInColour rim{p.fill.r / 2, p.fill.g / 2, p.fill.b / 2};
    const StandInColour palette[3] = {{255, 0, 255}, p.fill, rim};
    for (int i = 0; i < 16; ++i) {
        const StandInColour c = i < 3 ? palette[i] : StandInColour{0, 0, 0};
        b.push_back(uint8_t(c.b));
        b.push_back(uint8_t(c.g));
        b.push_back(uint8_t(c.r));
        b.push_back(0);
    }
    // Rows bottom up, two pixels a byte, the left one in the high nibble.
    std::vector<uint8_t> line(stride);
    for (uint32_t fileRow = 0; fileRow < h; ++fileRow) {
        const uint32_t y = h - 1 - fileRow;
        std::memset(line.data(), 0, stride);
        for (uint32_t x = 0; x < w; ++x) {
            const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
            bool edge = false;
            const uint8_t index = Inside(p.shape, dx, dy, &edge) ? (edge ? 2 : 1) : 0;
            line[x / 2] |= (x & 1) ? index : uint8_t(index << 4);
        }
        b.insert(b.end(), line.begin(), line.end());
    }
    return out->Write(b.data(), uint32_t(b.size())) && out->Finish();
}
