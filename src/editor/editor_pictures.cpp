// The editor's picture tables of game content and their file names.
#include "editor/editor_pictures.h"

#include <cstdio>
#include <string>

#include "core/gimage.h"
#include "core/log.h"
#include "core/zmem.h"

// Builds file paths for six process-wide tables of game pictures, loads the files and halves the
// pictures. PathOf alone turns a table number and a slot into a path. LoadSlot reads that file,
// LoadTable runs it over one table and then scales the result, and LoadEditorPictures does this
// for the six tables in turn. EditorPicturePath gives out the same paths without loading. The
// slots are null until the first load, and the count of missing files starts again with each load.
GImage* DM1DoorPictures[kDM1DoorPictures] = {};
GImage* DM2DoorPictures[kDM2DoorPictures] = {};
GImage* DM1CreaturePictures[kDM1CreaturePictures] = {};
GImage* DM2CreaturePictures[kDM2CreaturePictures] = {};
GImage* DM2DoorOrnatePictures[kDM2DoorOrnatePictures] = {};
GImage* DM2FloorOrnatePictures[kDM2FloorOrnatePictures] = {};

namespace {

// The names are part of the file names, so a changed spelling changes the file that is read.
// PathOf checks the slot against kDM1DoorPictures and not against this array, so the two sizes
// must stay equal.
const char* const kDM1Doors[4] = {"Iron Grate", "Wooden", "Metal", "Force Field"};

// Twelve names serve a table of sixteen slots. Repeated names are separate slots: 0, 8 and 11 all
// read the "Iron Grate" file, each into a picture of its own.
const char* const kDM2Doors[12] = {
    "Iron Grate",  "Wooden Door", "Metal",      "Porticullis", "Clan Stone Door", "Skull Grate",
    "Thorn Roots", "Web Door",    "Iron Grate", "Demon Gate",  "Clan Stone Door", "Iron Grate",
};

const char* const kDM1Creatures[27] = {
    "Giant Scorpion",  "Swamp Slime", "Giggler",    "Wizards Eye",     "Pain Rat",
    "Ruster",          "Screamer",    "Rockpile",   "Ghost",           "Stone Golem",
    "Mummy",           "Black Flame", "Skeleton",   "Couatl",          "Jawa",
    "Magenta Worm",    "Trolin",      "Giant Wasp", "Animated Armour", "Materializer",
    "Water Elemental", "Oitu",        "Demon",      "Lord Chaos",      "Red Dragon",
    "Evil Lord",       "Grey Lord",
};

// Dungeon Master II creatures: a name under packages\skullkeep\creatures,
// or (marked by a leading '#') a file under qdl\dm2\creatures.
const char* const kDM2Creatures[88] = {
    "Thorn Demon",
    "Cavern Table",
    "Vortex",
    "Amplifier",
    "Bush",
    "Pillar",
    "Stalagmite",
    "Boulder",
    "Face Pillar",
    "Glop",
    "Laboratory Table",
    "Stone Altar",
    "Rocky",
    "Giggler",
    "Thicket Thief",
    "Tiger Striped Worm",
    "Spectre",
    "Power Crystal",
    "Tree Gorgon",
    "Fountain",
    "Tree",
    "Obelisk (Marks)",
    "Skull Brazier",
    "Lord Dragoth",
    "Cave In",
    "Wood Table",
    "Magik Cauldron",
    "#1B - Evil Attack Minion",
    "Tower Bat",
    "Archer-Guard",
    "...",
    "Vexirk King",
    "Dark Vexirk",
    "#21 - Pit Ghost",
    "#22 - Merchant",
    "Cavern Bat",
    "Spiked Capstan",
    "Evil Fountain",
    "Mummy",
    "Pipe Shaft",
    "...",
    "Lightning Rod",
    "#2A - SarDes Minion",
    "#2B - Evil Scout Minion",
    "Merchant Guard",
    "Barrel",
    "Magik Reflector",
    "Boiler",
    "#30 - Scout Minion",
    "#31 - Attack Minion",
    "#32 - Carry Minion",
    "#33 - Fetch Minion",
    "#34 - Guard Minion",
    "#35 - U-Haul Minion",
    "Pulse Rod",
    "Flame Orb",
    "Veg Mouth",
    "#39 - Tombstone",
    "#3A - Merchant Tombstone",
    "Trading Table (Sells)",
    "Trading Table (Buys)",
    "#3D - Obelisk",
    "#3E - Obelisk",
    "#3F - Obelisk",
    "Wood Directions",
    "Skeleton",
    "Axeman",
    "#43 - Bad Merchant",
    "#44 - Magik Merchant",
    "#45 - Evil Scout Minion",
    "Void Door",
    "Steam Engine",
    "Axeman Thief",
    "Ghost",
    "Wolf",
    "Cavern Table",
    "#4C - Dragoth Attack Minion",
    "Stone Table",
    "#4E - Door Ghost",
    "Stone Table",
    "Floorspikes",
    "Spiked Wall",
    "Dru Tan",
    "Cavern Table",
    "Flying Chest",
    "Pedistal",
    "...",
    "#57 - Evil Attack Minion",
};

// An empty name is not a skipped slot. Slot 0 still yields the path "qdl\dm2\door ornates\00 -
// .bmp", which is tried and counted as missing if it cannot be read.
const char* const kDM2DoorOrnates[16] = {
    "",
    "",
    "Square Grid",
    "Metal Bars",
    "Jeweled Decoration",
    "Wood Ven",
    "Arched Grid",
    "Square Lock",
    "Metal Block",
    "Golden Dragons",
    "Red Triangle Lock",
    "Triangle Lock",
    "Force Field Yellow",
    "Damaged Metal",
    "",
    "Copper Circle",
};

// Slots 0-69 and 80; null marks the slots 70-79 that are never loaded.
const char* const kDM2FloorOrnates[81] = {
    "",
    "Rock",
    "Arch Cave to Forest",
    "",
    "Hexagonal Pad",
    "Swamp",
    "Arch Cave to Cave",
    "Flowers",
    "Fire Rift",
    "Grid",
    "Cauldron Top",
    "Rounded Grid",
    "Pad",
    "",
    "Arch Forest to Village",
    "Arch Village to Forest",
    "",
    "Cave Hexagonal Pad",
    ".",
    "",
    "",
    "",
    "",
    "Arch Forest to Crypt",
    "Teleporter Pad",
    "",
    "Arch Angel",
    "Arch Crypt to Fog",
    "Arch Stone to Stone",
    "Arch Forest to Forest",
    "Dirt",
    "Arch Wood",
    "Arch Forest to Fog",
    "",
    "Arch Portal to Void",
    "Power Pad",
    "Arch Void to Portal",
    "",
    "",
    "",
    "Void Tile",
    "",
    "",
    "Spirit Circle",
    "",
    "Cave Pit Filled",
    "",
    "",
    "",
    "",
    "Arch Forest",
    "",
    "",
    "",
    "Arch Forest to Keep",
    "Arch Keep to Forest",
    "",
    "Wooden Pit Trap",
    "Swamp",
    "",
    "Zo Mountain",
    "Bush Cut",
    "Vi Altar",
    "Ghost Merchant",
    "Cave Circle",
    "Zo Portal",
    "Lightning Rod Engine",
    "",
    "",
    "",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "Floorspikes",
};

// Both values belong to the latest load. They are plain variables without a lock, so loads must
// not run at the same time.
int g_missing = 0;
std::string g_firstMissing;

// Returns an empty string for an unknown table, a slot out of range or a slot without a file;
// LoadTable takes that as the sign to leave the slot alone.
std::string PathOf(int table, int slot) {
    char buffer[160];
    switch (table) {
        case 0:
            if (slot < 0 || slot >= kDM1DoorPictures) return "";
            std::snprintf(buffer, sizeof(buffer), "packages\\master\\doors\\%s D1.bmp", kDM1Doors[slot]);
            return buffer;
        case 1:
            // The limit is the length of kDM2Doors, not kDM2DoorPictures: slots 12 to 15 exist in
            // the picture table but have no name to read here.
            if (slot < 0 || slot >= 12) return "";
            std::snprintf(buffer, sizeof(buffer), "packages\\skullkeep\\doors\\%s D1.bmp", kDM2Doors[slot]);
            return buffer;
        case 2:
            if (slot < 0 || slot >= kDM1CreaturePictures) return "";
            std::snprintf(buffer, sizeof(buffer), "packages\\master\\creatures\\%s - Front.bmp", kDM1Creatures[slot]);
            return buffer;
        case 3:
            if (slot < 0 || slot >= kDM2CreaturePictures) return "";
            // The "+ 1" drops the '#' mark from the file name. The two digits after it are the
            // slot in hexadecimal: slot 27 holds "#1B - Evil Attack Minion" and gives
            // "qdl\dm2\creatures\1B - Evil Attack Minion.bmp". Inserting a name would break that
            // match for the slots behind it.
            if (kDM2Creatures[slot][0] == '#')
                std::snprintf(buffer, sizeof(buffer), "qdl\\dm2\\creatures\\%s.bmp", kDM2Creatures[slot] + 1);
            else
                std::snprintf(buffer, sizeof(buffer), "packages\\skullkeep\\creatures\\%s - Front.bmp",
                              kDM2Creatures[slot]);
            return buffer;
        case 4:
            if (slot < 0 || slot >= kDM2DoorOrnatePictures) return "";
            std::snprintf(buffer, sizeof(buffer), "qdl\\dm2\\door ornates\\%02d - %s.bmp", slot, kDM2DoorOrnates[slot]);
            return buffer;
        case 5:
            // The null test must come before the name reaches %s. Null and empty differ: slot 70
            // has no path, while slot 3 gives "03 - .bmp" in the ornament folder.
            if (slot < 0 || slot >= kDM2FloorOrnatePictures || kDM2FloorOrnates[slot] == nullptr) return "";
            std::snprintf(buffer, sizeof(buffer), "qdl\\dm2\\floor ornates\\%02d - %s.bmp", slot,
                          kDM2FloorOrnates[slot]);
            return buffer;
        default:
            return "";
    }
}

// Hands back a new picture even when the file could not be read, so a tried slot is never null and
// its picture may be invalid.
GImage* LoadSlot(int table, int slot) {
    const std::string path = PathOf(table, slot);
    GImage* picture = new GImage(path.c_str(), GImage::FormatBMP);
    if (!picture->IsValid()) {
        LogTrace("Editor picture missing: %s\n", path.c_str());
        // The old count is compared, so only the first failure of a load stores its path.
        if (g_missing++ == 0) g_firstMissing = path;
    }
    return picture;
}

// "index" is the table number for PathOf, "slots" the size of the array and "loaded" how many
// leading slots to try; "loaded" must not exceed "slots".
void LoadTable(GImage** table, int index, int slots, int loaded) {
    for (int i = 0; i < loaded; ++i)
        if (!PathOf(index, i).empty()) table[i] = LoadSlot(index, i);
    // Scaling is a second pass over the whole array, where slots without a file still hold null;
    // hence the pointer test. Each load puts new pictures in the slots it fills, so a repeated
    // load does not halve the same picture twice.
    for (int i = 0; i < slots; ++i)
        if (ZIsValidPointer(table[i])) table[i]->Scale(0.5f, false);
}

}  // namespace

const char* EditorPicturePath(int table, int slot) {
    // The text lives in one string per thread. The returned pointer holds until the same thread
    // calls this again, so copy it before asking for a second path.
    static thread_local std::string text;
    text = PathOf(table, slot);
    return text.c_str();
}

int EditorPicturesMissing() { return g_missing; }

bool LoadEditorPictures() {
    // The reset has to come before the first table, since LoadSlot adds to these values across all
    // six.
    g_missing = 0;
    g_firstMissing.clear();
    LoadTable(DM1DoorPictures, 0, kDM1DoorPictures, kDM1DoorPictures);
    LoadTable(DM2DoorPictures, 1, kDM2DoorPictures, 12);
    LoadTable(DM1CreaturePictures, 2, kDM1CreaturePictures, kDM1CreaturePictures);
    LoadTable(DM2CreaturePictures, 3, kDM2CreaturePictures, kDM2CreaturePictures);
    LoadTable(DM2DoorOrnatePictures, 4, kDM2DoorOrnatePictures, kDM2DoorOrnatePictures);
    LoadTable(DM2FloorOrnatePictures, 5, kDM2FloorOrnatePictures, kDM2FloorOrnatePictures);
    // 218 is the sum of the slots that have a path: 4 + 12 + 27 + 88 + 16 + 71. It is written out
    // in the text, so it must be changed by hand when a table grows.
    if (g_missing > 0)
        LogWarning("Editor pictures: %d of 218 files missing (first %s)", g_missing, g_firstMissing.c_str());
    return true;
}
