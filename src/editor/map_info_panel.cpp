// The map info panel of the editor screens.
#include "editor/map_info_panel.h"

#include <cstdio>

#include "core/zmem.h"
#include "dungeon/dungeon.h"
#include "editor/editor_pictures.h"
#include "editor/editor_view.h"
#include "host/server_gfx.h"
#include "mapview/dungeon_map_view.h"

// Draws one map's panel in two passes, pictures first and then shadowed text. DrawMapInfoPanel
// checks the dungeon and map index, DrawPictures unpacks the header's half-byte fields and blits
// through the bounds-checked BlitSlot, and the tile byte under the cursor supplies the type name.
// If that byte marks things on the tile, WalkChain gets DrawPanelThing as its callback, with a
// PanelWalk carrying the dungeon and the line counter between calls.
const uint8_t PanelTileColors[8][3] = {
    {128, 128, 128}, {144, 192, 192}, {192, 128, 128}, {192, 192, 128},
    {144, 144, 144}, {128, 128, 192}, {192, 192, 128}, {192, 192, 192},
};

const char* const PanelTileNames[8] = {
    "Wall", "Floor", "Pit", "Stairs", "Door", "Teleporter", "Trick Wall", "Extern",
};

const char* const PanelCategoryNames[16] = {
    "Door",   "Teleporter", "Text", "Actuator", "Creature", "Weapon", "Clothing", "Scroll",
    "Potion", "Container",  "Misc", "U1",       "U2",       "U3",     "Missile",  "Cloud",
};

namespace {

// The black copy goes first, one pixel right and down, so that the coloured text lies on top of
// it.
void Shadowed(const char* text, int r, int g, int b, int x, int y) {
    GfxText(text, 0, 0, 0, x + 1, y + 1);
    GfxText(text, r, g, b, x, y);
}

// Blits slot index of a table when the index lies inside it.
void BlitSlot(GImage* const* table, int slots, int index, int x, int y) {
    if (index < 0 || index >= slots) return;
    GImage* picture = table[index];
    // A slot inside the table can still hold no usable picture; it is then left blank.
    if (ZIsValidPointer(picture)) GfxBlitImage(picture, x, y);
}

// The picture rows are 50 pixels apart from y0, and so are the pictures within a row. A dungeon
// whose kind is neither 1 nor 3 gets no pictures.
void DrawPictures(Dungeon* dungeon, int map, int y0) {
    const DungeonMap& m = dungeon->maps[map];
    if (dungeon->kind == 1) {
        const MapHeader& h = dungeon->mapHeaders[map];
        // Byte 15 packs two door types: 0x52 shows slot 2 at x 0 and slot 5 at x 50.
        BlitSlot(DM1DoorPictures, kDM1DoorPictures, h.bytes[15] & 0x0F, 0, y0);
        BlitSlot(DM1DoorPictures, kDM1DoorPictures, h.bytes[15] >> 4, 50, y0);
        // Byte 12 packs two counts, creature types in the high half and door ornaments in the low
        // half: 0x32 means three creatures and two ornaments. Neither count can exceed 15.
        for (int g = 0; g < (h.bytes[12] >> 4); ++g)
            BlitSlot(DM1CreaturePictures, kDM1CreaturePictures, m.creatureTypes[g], 50 * g, y0 + 50);
        for (int k = 0; k < (h.bytes[12] & 0x0F); ++k)
            BlitSlot(DM2DoorOrnatePictures, kDM2DoorOrnatePictures, m.doorOrnaments[k] + 2, 50 * k, y0 + 100);
    } else if (dungeon->kind == 3) {
        const MapHeader& h = dungeon->dm2MapHeaders[map];
        BlitSlot(DM2DoorPictures, kDM2DoorPictures, h.bytes[15] & 0x0F, 0, y0);
        BlitSlot(DM2DoorPictures, kDM2DoorPictures, h.bytes[15] >> 4, 50, y0);
        for (int g = 0; g < (h.bytes[12] >> 4); ++g)
            BlitSlot(DM2CreaturePictures, kDM2CreaturePictures, m.creatureTypes[g], 50 * g, y0 + 50);
        for (int k = 0; k < (h.bytes[12] & 0x0F); ++k)
            BlitSlot(DM2DoorOrnatePictures, kDM2DoorOrnatePictures, m.doorOrnaments[k], 50 * k, y0 + 100);
        // The floor ornament count is a whole byte, the list holds 16.
        const int floors = h.bytes[11] < kMapListCapacity ? h.bytes[11] : kMapListCapacity;
        // With a count byte of 20, sixteen pictures are drawn, at x 0 to 750.
        for (int l = 0; l < floors; ++l)
            BlitSlot(DM2FloorOrnatePictures, kDM2FloorOrnatePictures, m.floorOrnaments[l], 50 * l, y0 + 150);
    }
}

// State handed through WalkChain's untyped context pointer; k is the number of thing lines drawn
// so far.
struct PanelWalk {
    Dungeon* dungeon;
    int k;
};

bool DrawPanelThing(ThingId id, void* context) {
    PanelWalk* walk = static_cast<PanelWalk*>(context);
    Dungeon* dungeon = walk->dungeon;
    const int category = ThingCategory(id);
    const uint8_t* record = dungeon->GetThingRecord(id);
    const int word = record != nullptr ? ReadLE16(record + 2) : 0;
    const char* name = nullptr;
    switch (category) {
        case 5:
            // The sub-type is the low seven bits of the word; the mask drops the higher bits, so
            // 0x8085 gives 5.
            name = EditorWeaponName(word & 0x7F);
            break;
        case 6:
            name = EditorClothingName(word & 0x7F);
            break;
        case 8:
            // Potions keep their type in bits 8 to 12 instead: 0x4A00 gives 10.
            name = EditorPotionName((word >> 8) & 0x1F);
            break;
        case 10:
            name = EditorMiscName(word & 0x7F);
            break;
        case 4:
            // Without a record, -1 lies outside the name table and yields an empty name. Other
            // dungeon kinds leave name null, so that just the category is printed.
            if (dungeon->kind == 1) name = EditorCreatureName(record != nullptr ? record[4] : -1);
            break;
        default:
            break;
    }
    char line[96];
    if (name != nullptr)
        std::snprintf(line, sizeof(line), "%s : %s", PanelCategoryNames[category], name);
    else
        std::snprintf(line, sizeof(line), "%s", PanelCategoryNames[category]);
    // Counting before drawing puts the first thing at y 40, below the tile type at y 20.
    ++walk->k;
    const uint8_t* c = ThingCategoryColors[category];
    Shadowed(line, c[0], c[1], c[2], 400, 20 + 20 * walk->k);
    return true;
}

}  // namespace

bool DrawMapInfoPanel(Dungeon* dungeon, int map, int y0) {
    // The limit is the capacity of the map arrays, which keeps the indexing below in bounds.
    if (!ZIsValidPointer(dungeon) || map < 0 || map >= kMaxMaps) return true;
    DrawPictures(dungeon, map, y0);

    char line[96];
    std::snprintf(line, sizeof(line), "MAP %03d / %03d", map + 1, dungeon->MapCount());
    Shadowed(line, 255, 128, 192, 0, 0);

    int cell[2] = {0, 0};
    ServerGFX_GetCursorCell(cell);
    // Each axis falls back to 0 on its own, so cell (40, 7) is read as (0, 7).
    const int cx = cell[0] >= 0 && cell[0] < 32 ? cell[0] : 0;
    const int cy = cell[1] >= 0 && cell[1] < 32 ? cell[1] : 0;
    const MapHeader& h = dungeon->mapHeaders[map];
    // World coordinates are the cell plus the map's offset: x 3 on a map offset by 12 shows 15.
    std::snprintf(line, sizeof(line), "X/Y (%02d/%02d) AX/AY (%02d/%02d)", cx, cy, cx + h.XOffset(), cy + h.YOffset());
    Shadowed(line, 255, 192, 230, 200, 0);

    const int t = dungeon->maps[map].tiles[cx][cy];
    // The top three bits are the square type, which always fits the eight-entry tables: 0xB0 gives
    // 5, a teleporter.
    const int type = (t >> 5) & 7;
    Shadowed(PanelTileNames[type], PanelTileColors[type][0], PanelTileColors[type][1], PanelTileColors[type][2], 400,
             20);

    // Bit 0x10 says that things lie on the tile; firstThings is consulted only when it is set.
    if (t & 0x10) {
        PanelWalk walk{dungeon, 0};
        dungeon->WalkChain(dungeon->maps[map].firstThings[cx][cy], &DrawPanelThing, &walk);
    }
    return true;
}
