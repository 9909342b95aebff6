/*
 * Draws a map on the console. VRK_MapDumpCells turns square types into glyph and colour pairs,
 * DumpMapToConsole picks the map and prints the rows, and VRK_MapDumpGlyph translates each byte at
 * print time, so the cells themselves stay free of console text.
 */
#include "engine/world/vrk_map_dump.h"

#include <algorithm>

#include "core/log.h"
#include "core/zmem.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_object.h"
#include "engine/world/vrk_world.h"

namespace {

constexpr int kKeepColour = -1;

struct SquareLook {
    unsigned char glyph;
    int colour;
};
constexpr SquareLook kLooks[8] = {{178, 15}, {46, 8},   {88, 8},   {240, 12},
                                  {206, 7},  {176, 11}, {177, 14}, {176, kKeepColour}};
constexpr SquareLook kOther = {63, kKeepColour};
constexpr SquareLook kPlayer = {1, 10};

}  // namespace

const char* VRK_MapDumpGlyph(unsigned char glyph) {
    switch (glyph) {
        case 1:
            return "\u263A";
        case 176:
            return "\u2591";
        case 177:
            return "\u2592";
        case 178:
            return "\u2593";
        case 206:
            return "\u256C";
        case 240:
            return "\u2261";
        case 46:
            return ".";
        case 88:
            return "X";
        // Byte 63 of kOther also ends here, as does a byte without a case.
        default:
            return "?";
    }
}

std::vector<std::vector<VRKMapDumpCell>> VRK_MapDumpCells(const VRKMap* map, int playerX, int playerY) {
    std::vector<std::vector<VRKMapDumpCell>> rows;
    if (!ZIsValidPointer(map)) return rows;
    const int w = std::min(map->GetWidth(), kVRKMapDumpSize), h = std::min(map->GetHeight(), kVRKMapDumpSize);
    // Declared outside both loops, so the colour carries over row ends: after a row ending in a
    // door (7), an extern square opening the next row is drawn in 7.
    int colour = 15;
    for (int y = 0; y < h; ++y) {
        std::vector<VRKMapDumpCell>& row = rows.emplace_back();
        for (int x = 0; x < w; ++x) {
            const int t = map->GetSquareType(x, y);
            SquareLook look = t >= 0 && t < 8 ? kLooks[t] : kOther;
            // Replaced before the colour is carried on, so an extern square right after the player
            // is drawn in 10.
            if (x == playerX && y == playerY) look = kPlayer;
            if (look.colour != kKeepColour) colour = look.colour;
            row.push_back({look.glyph, colour});
        }
    }
    return rows;
}

bool VRKEngine::DumpMapToConsole(VRKWorld* world, VRKObject* player, int map) {
    const bool hasPlayer = ZIsValidPointer(player);
    // A valid player overrides the map argument.
    if (hasPlayer) map = player->iMap;
    if (map < 0 || !ZIsValidPointer(world) || map >= world->GetMapCount()) return false;
    const VRKMap* level = world->GetMap(map);
    if (!ZIsValidPointer(level)) return false;
    // Without a player, -1 matches no cell, since both loops count from 0.
    const auto rows = VRK_MapDumpCells(level, hasPlayer ? player->GetTileX() : -1, hasPlayer ? player->GetTileY() : -1);
    LogLineHold hold;
    for (const auto& row : rows) {
        for (const VRKMapDumpCell& cell : row) LogColor(0, cell.colour, 0, "%s", VRK_MapDumpGlyph(cell.glyph));
        LogColor(0, 15, 0, "\n");
    }
    LogResetColor();
    return true;
}
