// The map editor's draw callback, its name tables and the one-time map
// report.
#include "editor/editor_view.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "core/gimage.h"
#include "core/zmem.h"
#include "dungeon/dm_names.h"
#include "dungeon/dungeon.h"
#include "dungeon/map_report.h"
#include "host/gui.h"
#include "host/server_gfx.h"
#include "mapview/dungeon_map_view.h"
#include "mapview/tileset_collection.h"

// Draws the map editor's view from the variables held by an Element and turns thing subtypes into
// words. DrawEditorView takes both locks, reads the dungeon, tilesets, map and cursor, and paints
// the title, the map picture, the map list, the cursor's tile with its things, and the usage bars.
// The map picture is created once and drawn into again on later calls. The map report is written
// by the first draw that gets as far as the thing list. A subtype outside its name table gives an
// empty string.
const char* const CreatureNames[27] = {
    "Scorpion", "Swamp Slime",  "Giggler",     "Wizard's Eye", "Pain Rat",        "Ruster",       "Screamer",
    "Rockpile", "Ghost",        "Stone Golem", "Mummy",        "Black Flame",     "Skeleton",     "Couatl",
    "Jawa",     "Magenta Worm", "Trolin",      "Giant Wasp",   "Animated Armour", "Materializer", "Water Elemental",
    "Oitu",     "Demon",        "Lord Chaos",  "Red Dragon",   "Evil Lord",       "Grey Lord",
};

// The position is the clothing subtype, so a name inserted or removed in the middle would rename
// everything behind it. The same holds for the other name tables.
const char* const ClothingNames[58] = {
    "Cape",
    "Cloak of Night",
    "Barbarian Hide",
    "Sandals",
    "Leather Boots",
    "Robe Top",
    "Robe Bottom",
    "Fine Robe Top",
    "Fine Robe Bottom",
    "Kirtle",
    "Silk Shirt",
    "Tabard",
    "Gunna",
    "Elven Doublet",
    "Elven Huke",
    "Elven Boots",
    "Leather Jerkin",
    "Leather Pants",
    "Suede Boots",
    "Blue Pants",
    "Tunic",
    "Ghi",
    "Ghi Trousers",
    "Calista",
    "Crown of Nerra",
    "Bezertker Helm",
    "Helmet",
    "Basinet",
    "Buckler",
    "Hide Shield",
    "Wooden Shield",
    "Small Shield",
    "Mail Aketon",
    "Leg Mail",
    "Mithral Aketon",
    "Mithral Mail",
    "Casque n Coif",
    "Hosen",
    "Armet",
    "Torso Plate",
    "Leg Plate",
    "Foot Plate",
    "Large Shield",
    "Helm of Lyte",
    "Plate of Lyte",
    "Poleyn of Lyte",
    "Greaves of Lyte",
    "Shield of Lyte",
    "Helm of Darc",
    "Plate of Darc",
    "Poleyn of Darc",
    "Greaves of Darc",
    "Shield of Darc",
    "Dexhelm",
    "Flamebain",
    "Power Towers",
    "Boots of Speed",
    "Halter",
};

const char* const MiscNames[53] = {
    "Compass",
    "Waterskin",
    "Jewel Symal",
    "Illumulet",
    "Ashes",
    "Bones of Hero",
    "Copper Coin",
    "Silver Coin",
    "Gold Coin",
    "Iron Key",
    "Key of B",
    "Solid Key",
    "Square Key",
    "Tourquoise Key",
    "Cross Key",
    "Onyx Key",
    "Skeleton Key",
    "Gold Key",
    "Winged Key",
    "Topaz Key",
    "Sapphire Key",
    "Emerald Key",
    "Ruby Key",
    "Ra Key",
    "Master Key",
    "Boulder",
    "Blue Gem",
    "Orange Gem",
    "Green Gem",
    "Apple",
    "Corn",
    "Bread",
    "Cheese",
    "Screamer Slice",
    "Worm Round",
    "Drumstick",
    "Dragon Steak",
    "Gem of Ages",
    "Ekkhard Cross",
    "Moonstone",
    "The Hellion",
    "Pendant Feral",
    "Magical Box Blue",
    "Magical Box Green",
    "Mirror of Dawn",
    "Rope",
    "Rabbits Foot",
    "Corbamite",
    "Choker",
    "Lock Picks",
    "Magnifier",
    "Zokathra Spell",
    "Bones",
};

// The last two entries are the text "null", not null pointers. Subtypes 21 and 22 are therefore
// printed as that word.
const char* const PotionNames[23] = {
    "Mon Potion",  "Um Potion",   "Des Potion", "Ven Potion", "Sar Potion",  "Zo Potion", "Ros Potion", "Ku Potion",
    "Dane Potion", "Neta Potion", "Anti Venin", "Ma Potion",  "Ya Potion",   "Ee Potion", "Vi Potion",  "Water Flask",
    "Kath Bomb",   "Pew Bomb",    "Ra Bomb",    "Ful Bomb",   "Empty Flask", "null",      "null",
};

// Used for actuators on every square that is not a wall; those on walls go through
// EditorWallActuatorName, where the same number has another meaning.
const char* const FloorActuatorNames[9] = {
    "None", "Everything", "Actuator 2", "Party", "Pad Item", "Act 5", "Creature Generator", "Creature", "Carried Item",
};

// Indexed by the top three bits of a tile byte, which can only be 0 to 7. That is why
// DrawCursorPanel reads this table and TileTypeColors without a range test; both need all eight
// entries.
const char* const TileTypeNames[8] = {
    "Wall", "Floor", "Pit", "Stairs", "Door", "Teleporter", "Fake wall", "Extern",
};

const uint8_t TileTypeColors[8][3] = {
    {128, 128, 128}, {192, 192, 192}, {128, 96, 96}, {192, 128, 64},
    {220, 220, 220}, {64, 128, 255},  {255, 192, 0}, {255, 0, 255},
};

namespace {

// N is taken from the array itself, so the range test follows a table when its size changes. A
// negative index or one past the end gives "", which is fit for %s.
template <int N>
const char* Lookup(const char* const (&table)[N], int index) {
    return index >= 0 && index < N ? table[index] : "";
}

// Null until a lookup is installed; creature lines then show no name.
std::atomic<EditorCreatureNameLookup> g_importedNames{nullptr};
// Created by the first draw that reaches the map and reused from then on, so the pointer stays the
// same while the pixels change.
std::atomic<GImage*> g_mapPicture{nullptr};
std::atomic<bool> g_reportWritten{false};

void Shadowed(const char* text, int r, int g, int b, int x, int y) {
    GfxText(text, 0, 0, 0, x + 1, y + 1);
    GfxText(text, r, g, b, x, y);
}

// Turns any cursor value into a valid tile index: -1 becomes 0 and 40 becomes 31. The comparison
// is made before the cast, so large values are not cut down first.
int Clamp31(intptr_t v) { return v < 0 ? 0 : v > 31 ? 31 : static_cast<int>(v); }

// Tileset of the map for the dungeon's kind, or null for the built-in
// pictures.
GImage** TilesetFor(TilesetCollection* project, Dungeon* dungeon, int map) {
    // Only the project is tested here. The caller must already have checked the dungeon and the
    // map number, which indexes the map headers below.
    if (!ZIsValidPointer(project)) return nullptr;
    switch (dungeon->kind) {
        case 1:
        case 2:
            return project->GetTileset(0);
        case 3:
        case 7:
            // The upper four bits of byte 14 pick the tileset, a number from 0 to 15: a byte of
            // 0x53 asks for tileset 5.
            return project->GetTileset(dungeon->dm2MapHeaders[map].bytes[14] >> 4);
        default:
            return nullptr;
    }
}

void DrawCursorPanel(Dungeon* dungeon, int map, intptr_t cursorX, intptr_t cursorY) {
    // The clamped pair reads the tile, while the CURSOR line prints the raw values. With the
    // cursor at -1, -1 the panel shows those numbers beside the data of tile 0, 0.
    const int cx = Clamp31(cursorX);
    const int cy = Clamp31(cursorY);
    const int t = dungeon->maps[map].tiles[cx][cy];
    // A tile byte holds the type in bits 5 to 7, the item flag in bit 4 and four type-specific
    // bits below. For 0x9C the type is 4, "Door", ITEM is 1 and FUNC is 12; bits 2 and 3 are set,
    // so the door reads CLOSED : 1 and North/South.
    const int type = (t >> 5) & 7;
    const int r = TileTypeColors[type][0], g = TileTypeColors[type][1], b = TileTypeColors[type][2];
    char line[96];

    std::snprintf(line, sizeof(line), "CURSOR : %02d %02d", static_cast<int>(cursorX), static_cast<int>(cursorY));
    GfxText(line, 220, 220, 192, 610, 10);
    std::snprintf(line, sizeof(line), "TILE : (%d) %s", type, TileTypeNames[type]);
    GfxText(line, static_cast<int>(r * 1.5), static_cast<int>(g * 1.5), static_cast<int>(b * 1.5), 610, 30);
    std::snprintf(line, sizeof(line), "ITEM : %d", (t >> 4) & 1);
    GfxText(line, r, g, b, 610, 50);
    std::snprintf(line, sizeof(line), "FUNC : %d", t & 0x0F);
    GfxText(line, r, g, b, 610, 70);

    // A null entry means no line at that height. The text buffers stand outside the switch because
    // the pointers into them are used after it.
    const char* lines[3] = {nullptr, nullptr, nullptr};
    char texts[3][64];
    auto bit = [t](int n) { return (t >> n) & 1; };
    // The low bits change meaning with the type. Bit 2 is "hidden" for a pit, "up" for stairs,
    // "closed" for a door, "haze" for a teleporter and "open" for a trick wall, so a bit must not
    // be read without its type.
    switch (type) {
        case kSquareWall:
        case kSquareFloor:
            std::snprintf(texts[0], 64, "RANDOM SEED : %02d", t & 0x0F);
            lines[0] = texts[0];
            break;
        case kSquarePit:
            std::snprintf(texts[0], 64, "OPEN : %d", bit(3));
            std::snprintf(texts[1], 64, "HIDDEN : %d", bit(2));
            std::snprintf(texts[2], 64, "IMAGINARY : %d", bit(0));
            lines[0] = texts[0], lines[1] = texts[1], lines[2] = texts[2];
            break;
        case kSquareStairs:
            std::snprintf(texts[0], 64, "LEADING : %s", bit(2) ? "Up" : "Down");
            std::snprintf(texts[1], 64, "DIRECTION : %s", bit(3) ? "North/South" : "West/East");
            lines[0] = texts[0], lines[1] = texts[1];
            break;
        case kSquareDoor:
            std::snprintf(texts[0], 64, "CLOSED : %d", bit(2));
            std::snprintf(texts[1], 64, "DIRECTION : %s", bit(3) ? "North/South" : "West/East");
            lines[0] = texts[0], lines[1] = texts[1];
            break;
        case kSquareTeleporter:
            std::snprintf(texts[0], 64, "OPEN : %d", bit(3));
            std::snprintf(texts[1], 64, "HAZE : %d", bit(2));
            lines[0] = texts[0], lines[1] = texts[1];
            break;
        case kSquareTrickWall:
            std::snprintf(texts[0], 64, "OPEN : %d", bit(2));
            std::snprintf(texts[1], 64, "IMAGINARY : %d", bit(0));
            lines[0] = texts[0], lines[1] = texts[1];
            break;
        default:  // extern
            break;
    }
    for (int i = 0; i < 3; ++i)
        if (lines[i] != nullptr) GfxText(lines[i], r, g, b, 610, 90 + 20 * i);
    GfxText("--------", 220, 192, 220, 610, 150);
}

// State carried from one thing to the next during a walk. "wall" is fixed at the start, while "y"
// moves down as lines are drawn.
struct ThingListWalk {
    Dungeon* dungeon;
    bool wall;
    int y;
};

// Callback for Dungeon::WalkChain. The context must point to a ThingListWalk, since the cast
// cannot check it.
bool DrawThingLine(ThingId id, void* context) {
    ThingListWalk* walk = static_cast<ThingListWalk*>(context);
    const int category = ThingCategory(id);
    const int subtype = walk->dungeon->GetThingSubtype(id);
    const char* name = "";
    switch (category) {
        case 3:
            // Actuators are the one category whose name depends on the square as well as on the
            // subtype.
            name = walk->wall ? EditorWallActuatorName(subtype) : EditorFloorActuatorName(subtype);
            break;
        case 4:
            // Creatures are named by the installed lookup, not by the CreatureNames table, so they
            // stay nameless while none is set.
            name = EditorImportedCreatureName(subtype);
            break;
        case 5:
            name = EditorWeaponName(subtype);
            break;
        case 6:
            name = EditorClothingName(subtype);
            break;
        case 8:
            name = EditorPotionName(subtype);
            break;
        case 9:
            name = "Chest";
            break;
        case 10:
            name = EditorMiscName(subtype);
            break;
        default:
            break;
    }
    char line[96];
    // Category and index are printed in hexadecimal: category 10 with index 5 gives "A:005". A
    // category without a name still gets its number and its line.
    std::snprintf(line, sizeof(line), "%X:%03X %s", category, ThingIndex(id), name);
    const uint8_t* c = ThingCategoryColors[category];
    GfxText(line, c[0], c[1], c[2], 610, walk->y);
    // Moves on for each thing, so lines stay 20 pixels apart whatever their category.
    walk->y += 20;
    return true;
}

void DrawUsageBars(Dungeon* dungeon) {
    for (int i = 0; i < 16; ++i) {
        const int x0 = 620 + 10 * i;
        const int x1 = x0 + 10;
        const int count = dungeon->header.thingCounts[i];
        // A count of 1022 fills the bar's 150 pixels, and 511 gives 75, so the bar then starts at
        // y = 515. Fractions are cut off, so a very small count can show no bar at all.
        const int h = static_cast<int>(150.0f * count / 1022.0f);
        const uint8_t* c = ThingCategoryColors[i];
        // The three grey outlines mark half, a quarter and three quarters of the height. The
        // coloured bar is drawn over them and the white frame last, so the frame stays visible on
        // a full bar.
        GfxRect(x0, 515, x1, 590, 128, 128, 128, false);
        GfxRect(x0, 553, x1, 590, 96, 96, 96, false);
        GfxRect(x0, 478, x1, 590, 96, 96, 96, false);
        GfxRect(x0, 590 - h, x1, 590, c[0], c[1], c[2], true);
        GfxRect(x0, 440, x1, 590, 255, 255, 255, false);
    }
}

void WriteMapReportOnce(Dungeon* dungeon) {
    // exchange sets the flag and returns its old value in one step, so only one caller ever goes
    // on. The flag is not tied to a dungeon: opening another one in the same process writes no
    // second report.
    if (g_reportWritten.exchange(true)) return;
    MapReport* report = new MapReport(dungeon);
    report->Compute();
    report->Write();
    delete report;  // the report has done its work once written
}

}  // namespace

// The editor's own words for three weapons and one actuator type; the
// other names are the shared ones (dungeon/dm_names.h).
const char* EditorWeaponName(int subtype) {
    switch (subtype) {
        case 13: return "Samourai Sword";
        case 36: return "Teowand";
        case 45: return "The Firestaff Powered";
        default: return Lookup(kDMWeaponNames, subtype);
    }
}
const char* EditorCreatureName(int subtype) { return Lookup(CreatureNames, subtype); }
const char* EditorClothingName(int subtype) { return Lookup(ClothingNames, subtype); }
const char* EditorMiscName(int subtype) { return Lookup(MiscNames, subtype); }
const char* EditorPotionName(int subtype) { return Lookup(PotionNames, subtype); }
// The editor's own word is chosen before the lookup, so entry 1 of the shared table is not reached
// from here.
const char* EditorWallActuatorName(int subtype) { return subtype == 1 ? "Something" : Lookup(kDMWallActuatorNames, subtype); }
const char* EditorFloorActuatorName(int subtype) { return Lookup(FloorActuatorNames, subtype); }

// Null removes the lookup. The function is called while DrawEditorView holds the editor lock, so
// it must not take EditorView_Lock itself: a std::mutex locked twice by one thread can hang.
void EditorView_SetImportedCreatureNames(EditorCreatureNameLookup lookup) { g_importedNames.store(lookup); }

const char* EditorImportedCreatureName(int subtype) {
    // Read once into a local, so the pointer that was tested is the one called even if another
    // thread changes it meanwhile. A null answer from the lookup becomes an empty string.
    EditorCreatureNameLookup lookup = g_importedNames.load();
    if (lookup == nullptr) return "";
    const char* name = lookup(subtype);
    return name != nullptr ? name : "";
}

// The mutex is made on first use, which the language keeps to one thread. It stands between the
// drawing and the input that changes the tiles; code that touches the same dungeon should hold it
// too.
std::mutex& EditorView_Lock() {
    static std::mutex lock;
    return lock;
}

// Null until a map has been drawn. Hold EditorView_Lock while reading the pixels, because each
// redraw changes them under that lock.
GImage* EditorView_MapPicture() { return g_mapPicture.load(); }

bool EditorView_ReportWritten() { return g_reportWritten.load(); }

// Chooses which maps the list column shows. With 30 maps and room for 10, current map 20 gives
// rows 15 to 24. Map 28 would start at 23 but is pulled back to 20, so the column stays full, and
// map 2 starts at 0.
EditorMapListRows EditorView_MapListRows(int mapCount, int currentMap, int elementHeight) {
    EditorMapListRows list;
    if (mapCount <= 0) return list;
    // One row fits at a height of kMapListTop + kMapListStep, and each further step adds one: a
    // height of top plus three steps gives three rows.
    int rows = (elementHeight - kMapListTop - kMapListStep) / kMapListStep + 1;
    // An Element too low for the list still gets one row, which keeps the current map in view.
    if (rows < 1) rows = 1;
    if (mapCount <= rows) {
        list.count = mapCount;
        return list;
    }
    // Too many maps for the column: the rows around the current map.
    int first = currentMap - rows / 2;
    if (first > mapCount - rows) first = mapCount - rows;
    if (first < 0) first = 0;
    list.first = first;
    list.count = rows;
    return list;
}

bool DrawEditorView(Element* element) {
    if (!ZIsValidPointer(element)) return true;
    // The redraw already holds the SDL lock; taking it first here too keeps
    // one lock order (SDL, then editor) for every caller. The input takes
    // the editor lock alone.
    GfxSdlLock sdl;
    // Held until the function returns, so the tiles cannot change between the map picture, the
    // cursor panel and the thing list. Input waits for the whole draw.
    std::lock_guard<std::mutex> hold(EditorView_Lock());

    Dungeon* dungeon = EditorView_Dungeon(element);
    TilesetCollection* project = EditorView_Tilesets(element);
    const intptr_t mapValue = element->GetVariable("MAP");
    const intptr_t cursorX = element->GetVariable("CURSORX");
    const intptr_t cursorY = element->GetVariable("CURSORY");
    char line[96];

    // The pointer comes out of a variable of the Element, so it is tested before the first use.
    // Nothing but this notice is drawn without a dungeon.
    if (!ZIsValidPointer(dungeon)) {
        Shadowed("NO MAP", 255, 255, 0, 0, 0);
        return true;
    }
    // Prints the highest map number and not the number of maps: map 3 of 8 reads "DUNGEON 03 / 07
    // MAPS".
    std::snprintf(line, sizeof(line), "DUNGEON %02d / %02d MAPS", static_cast<int>(mapValue), dungeon->MapCount() - 1);
    Shadowed(line, 255, 255, 0, 0, 0);
    // A map number that names no map slot of the model shows the title only.
    if (mapValue < 0 || mapValue >= kMaxMaps) return true;
    // The cast is made only after the range test above; map is used as an array index from here
    // on.
    const int map = static_cast<int>(mapValue);

    const MapHeader& header = dungeon->mapHeaders[map];
    std::snprintf(line, sizeof(line), "OFFSET %02d / %02d", header.XOffset(), header.YOffset());
    Shadowed(line, 255, 128, 255, 0, 20);

    MapDrawOptions options;
    MapDrawOptions_Init(&options);
    options.mapIndex = map;
    options.tileOverride = TilesetFor(project, dungeon, map);
    GImage* picture = g_mapPicture.load();
    // The size is settled here, once. A scale of zero or less counts as 1, which gives 512 x 512;
    // a later change of scale would not resize the picture.
    if (picture == nullptr) {
        picture = new GImage();
        const float scale = options.scale > 0.0f ? options.scale : 1.0f;
        picture->Create(static_cast<uint32_t>(512 * scale), static_cast<uint32_t>(512 * scale));
        g_mapPicture.store(picture);
    }
    DrawDungeonMap(picture, dungeon, options);
    // Marks the cursor's tile inside the picture, 16 pixels per tile: tile 3, 5 covers (48, 80) to
    // (64, 96). This comes after DrawDungeonMap so that the map does not cover it. A cursor off
    // the map gets no mark.
    if (cursorX != -1 && cursorY != -1 && cursorX >= 0 && cursorX < 32 && cursorY >= 0 && cursorY < 32) {
        const uint32_t x = static_cast<uint32_t>(cursorX), y = static_cast<uint32_t>(cursorY);
        picture->AddRect(16 * x, 16 * y, 16 * (x + 1), 16 * (y + 1), PackColor(32, 128, 32, 0), 1.0f);
    }
    // This call needs window positions, so the Element's corner is added. The offsets 48 and 60
    // must match kEditorMapLeft and kEditorMapTop, by which the input finds the tile under the
    // mouse.
    GfxBlitImage(picture, element->x.load() + 48, element->y.load() + 60);

    const EditorMapListRows list = EditorView_MapListRows(dungeon->MapCount(), map, element->h.load());
    for (int row = 0; row < list.count; ++row) {
        // The row gives the height on screen and "i" the map number; they differ once the list is
        // scrolled.
        const int i = list.first + row;
        std::snprintf(line, sizeof(line), "%02d", i);
        if (i == map)
            Shadowed(line, 220, 220, 192, 2, kMapListTop + kMapListStep * row);
        else
            Shadowed(line, 96, 96, 96, 2, kMapListTop + kMapListStep * row);
    }

    DrawCursorPanel(dungeon, map, cursorX, cursorY);

    const int cx = Clamp31(cursorX);
    const int cy = Clamp31(cursorY);
    // Side graphics are shown only for dungeons that have extended maps; the four numbers are
    // sides 0 to 3 of the clamped cursor tile.
    if (dungeon->extendedMaps != nullptr) {
        std::snprintf(line, sizeof(line), "F: %02X %02X %02X %02X", dungeon->GetSideGfx(map, cx, cy, 0),
                      dungeon->GetSideGfx(map, cx, cy, 1), dungeon->GetSideGfx(map, cx, cy, 2),
                      dungeon->GetSideGfx(map, cx, cy, 3));
        GfxText(line, 220, 255, 220, 610, 120);
    }

    // The list starts at y = 180, below the dashed line of the cursor panel. The square is judged
    // once, since all things in the chain lie on the same tile.
    ThingListWalk walk{dungeon, TileSquareType(dungeon->maps[map].tiles[cx][cy]) == kSquareWall, 180};
    dungeon->WalkChain(dungeon->maps[map].firstThings[cx][cy], &DrawThingLine, &walk);

    // Runs with both locks held, so the first complete draw also bears the cost of computing and
    // writing the report.
    WriteMapReportOnce(dungeon);
    DrawUsageBars(dungeon);
    return true;
}

Dungeon* EditorView_Dungeon(const Element* element) {
    // The variable holds the dungeon's address as an integer. The cast proves nothing about it, so
    // callers must test the result, and the element itself before calling. Ownership stays where
    // it was.
    return reinterpret_cast<Dungeon*>(element->GetVariable("DUNGEON"));
}

TilesetCollection* EditorView_Tilesets(const Element* element) {
    // Works like EditorView_Dungeon, but here an invalid pointer is no obstacle to drawing:
    // TilesetFor then falls back to the built-in pictures.
    return reinterpret_cast<TilesetCollection*>(element->GetVariable("PROJECT"));
}
