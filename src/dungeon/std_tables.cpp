// Standard definition tables and the Dungeon Master II animation names.
#include "dungeon/std_tables.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "core/csv_table.h"
#include "core/zmem.h"

namespace {

constexpr int kSlotCount = 17;
constexpr const char* kTableFiles[kSlotCount] = {
    "qdl/std_doors.csv",     "qdl/std_wactuators.csv", "qdl/std_factuators.csv", "qdl/std_walls.csv",
    "qdl/std_floors.csv",    "qdl/std_creatures.csv",  "qdl/std_weapons.csv",    "qdl/std_clothings.csv",
    "qdl/std_potions.csv",   "qdl/std_containers.csv", "qdl/std_miscs.csv",      "qdl/std_walls.csv",
    "qdl/std_floors.csv",    "qdl/std_weapons.csv",    "qdl/std_weapons.csv",    "qdl/std_weapons.csv",
    "qdl/DM_ActivationList.csv",
};
enum Slot {
    kDoors = 0,
    kWallActuators = 1,
    kFloorActuators = 2,
    kCreatures = 5,
    kWeapons = 6,
    kClothings = 7,
    kPotions = 8,
    kContainers = 9,
    kMiscs = 10,
    kMissiles = 14,
    kClouds = 15,
    kActivations = 16,
};

// The tables and the loaded flag; every access holds the lock.
std::mutex g_lock;
std::unique_ptr<CsvTable> g_tables[kSlotCount];
bool g_loaded = false;

void LoadLocked() {
    for (int i = 0; i < kSlotCount; ++i) {
        g_tables[i].reset(new (std::nothrow) CsvTable());
        if (g_tables[i]) g_tables[i]->Load(kTableFiles[i], true);
    }
    g_loaded = true;
}

CsvTable* TableLocked(int slot) {
    if (!g_loaded) LoadLocked();
    return g_tables[slot].get();
}

// Copies text into out (outSize bytes, always terminated).
void CopyBounded(char* out, size_t outSize, const char* text) {
    if (outSize == 0) return;
    std::snprintf(out, outSize, "%s", text);
}

// One- and two-key lookups that tolerate a missing table.
bool LookupLocked(CsvTable* table, const char* resultColumn, char* out, size_t outSize,
                  const char* keyColumn, const char* key) {
    return table != nullptr && table->Lookup(resultColumn, out, outSize, keyColumn, key);
}
bool LookupLocked(CsvTable* table, const char* resultColumn, char* out, size_t outSize,
                  const char* key1Column, const char* key1, const char* key2Column, const char* key2) {
    return table != nullptr && table->Lookup2(resultColumn, out, outSize, key1Column, key1, key2Column, key2);
}

// atoi with the value kept inside int.
int TextToInt(const char* text) {
    errno = 0;
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

int ItemSlot(int category) {
    switch (category) {
    case 0: return kDoors;
    case 3: return kWallActuators;
    case 4: return kCreatures;
    case 5: return kWeapons;
    case 6: return kClothings;
    case 8: return kPotions;
    case 9: return kContainers;
    case 10: return kMiscs;
    case 14: return kMissiles;
    case 15: return kClouds;
    default: return -1;
    }
}

struct CodeName {
    int code;
    const char* name;
};

constexpr CodeName kCreatureSoundNames[] = {
    {0, "Walk"},          {1, "Turn"},         {2, "Get Hit ?"},   {3, "Eat / Drink ?"},
    {4, "Jump"},          {5, "Swing / Kick"}, {6, "War Cry ?"},   {7, "Attack"},
    {11, "Think"},        {12, "Accept"},      {13, "Refuse"},     {14, "Spawn"},
    {17, "Die"},          {18, "Brow / Yell / Call"}, {141, "Knocked"}, {255, "---"},
};

constexpr CodeName kAnimSequenceNames[] = {
    {0, "Stand"},
    {1, "Move 1a"},
    {2, "Move 1b"},
    {3, "Turn Right + Move 2a"},
    {4, "Turn? + Move 2b"},
    {6, "Turn? + Stand 2a"},
    {7, "Turn? + Stand 2b"},
    {9, "Move 3"},
    {11, "Attack 1b"},
    {12, "Pick Item 1"},
    {13, "Pick Item 2"},
    {14, "Shoot / Throw Missile 1"},
    {15, "Shoot / Throw Missile 2"},
    {17, "Spawn / Apparition / Still"},
    {19, "Death"},
    {21, "??21??"},
    {22, "??22??"},
    {23, "Put Item on Table"},
    {24, "Take Item from Table"},
    {27, "State 0 / Refuse"},
    {28, "State 1 / Yell Call / Accept"},
    {29, "State 2 / Blink"},
    {30, "State 3 / Sorry"},
    {31, "??31??"},
    {32, "Think"},
    {41, "??Take Bone??"},
    {42, "??Put Bone??"},
    {47, "??Switch Button??"},
    {255, "---"},
};

template <size_t N>
const char* NameOf(const CodeName (&table)[N], int code) {
    for (const CodeName& entry : table)
        if (entry.code == code) return entry.name;
    return "Unknown";
}

char* CopyName(const char* name, char* out, size_t outSize) {
    if (!ZIsValidPointer(out) || outSize == 0) return nullptr;
    CopyBounded(out, outSize, name);
    return out;
}

} // namespace

bool StdTables_Load() {
    std::lock_guard<std::mutex> lock(g_lock);
    LoadLocked();
    return true;
}

const char* StdItemName(int number, int category, int kind) {
    thread_local char result[128];
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_loaded) LoadLocked();
    std::memset(result, 0, sizeof(result));
    const char* resultColumn;
    const char* gameColumn;
    if (kind == 1) {
        resultColumn = "STD-DM";
        gameColumn = "DM";
    } else if (kind == 3) {
        resultColumn = "STD-SK";
        gameColumn = "SK";
    } else {
        return result;
    }
    char key[16];
    std::snprintf(key, sizeof(key), "%d", number);
    int slot = ItemSlot(category);
    if (slot < 0) return result;
    LookupLocked(TableLocked(slot), resultColumn, result, sizeof(result), "#ID", key, gameColumn,
                 gameColumn);
    return result;
}

const char* StdCategoryName(int category) {
    static constexpr const char* kNames[16] = {
        "Door",   "Teleporter", "Text",          "Actuator", "Creature", "Weapon",  "Clothing", "Scroll",
        "Potion", "Container",  "Miscellaneous", "u11",      "u12",      "u13",     "Missile",  "Cloud",
    };
    if (category < 0 || category > 15) return "";
    return kNames[category];
}

int StdTranslateId(int number, int selector, int sourceGame, int targetGame) {
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_loaded) LoadLocked();
    if (sourceGame != 10 || targetGame != 13) return 0;
    int slot;
    switch (selector) {
    case 0: slot = kCreatures; break;
    case 1: slot = kWallActuators; break;
    case 2: slot = kFloorActuators; break;
    case 3: slot = kWeapons; break;
    default: return 0;
    }
    CsvTable* table = TableLocked(slot);
    char work[64] = "Unknown Item";
    char key[16];
    std::snprintf(key, sizeof(key), "%d", number);
    LookupLocked(table, "STD-SK", work, sizeof(work), "#ID", key, "DM", "DM");
    char standard[64];
    CopyBounded(standard, sizeof(standard), work);
    LookupLocked(table, "#ID", work, sizeof(work), "STANDARD", standard, "SK", "SK");
    return TextToInt(work);
}

int StdActivationLookup(int id, char* category, size_t categorySize) {
    std::lock_guard<std::mutex> lock(g_lock);
    CsvTable* table = TableLocked(kActivations);
    char key[8];
    std::snprintf(key, sizeof(key), "%d", id);
    char index[8] = "";
    LookupLocked(table, "INDEX", index, sizeof(index), "ID", key);
    if (ZIsValidPointer(category) && categorySize > 0)
        LookupLocked(table, "CATEGORY", category, categorySize, "ID", key);
    return TextToInt(index);
}

int StdActivationLookup(int id, char* category) {
    return StdActivationLookup(id, category, kStdActivationCategoryMin);
}

char* DM2_CreatureSoundName(int code, char* out, size_t outSize) {
    return CopyName(NameOf(kCreatureSoundNames, code), out, outSize);
}

char* DM2_AnimSequenceName(int code, char* out, size_t outSize) {
    return CopyName(NameOf(kAnimSequenceNames, code & 0xFF), out, outSize);
}

char* DM2_CreatureSoundName(int code, char* out) { return DM2_CreatureSoundName(code, out, kDM2AnimNameMin); }

char* DM2_AnimSequenceName(int code, char* out) { return DM2_AnimSequenceName(code, out, kDM2AnimNameMin); }
