// Standard definition tables.
#include "dungeon/std_tables.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

#include "core/csv_table.h"
#include "core/zmem.h"

namespace {

// Answers questions about item names, id translation and activations from CSV tables held in
// numbered slots. The first query loads the tables, and StdTables_Load loads them again on demand.
// Item names go through an index built per slot and game, while the other queries search the table
// directly. The public functions that touch the tables take g_lock, and the helpers ending in
// Locked rely on it being held; the mutex is not recursive, so those helpers must not take it
// again.
constexpr int kSlotCount = 17;
// The position in this list is the slot number, so it must stay in step with Slot. Some files
// appear more than once, such as std_weapons.csv in slots 6, 13, 14 and 15, and each slot loads
// its own copy.
constexpr const char* kTableFiles[kSlotCount] = {
    "qdl/std_doors.csv",         "qdl/std_wactuators.csv", "qdl/std_factuators.csv", "qdl/std_walls.csv",
    "qdl/std_floors.csv",        "qdl/std_creatures.csv",  "qdl/std_weapons.csv",    "qdl/std_clothings.csv",
    "qdl/std_potions.csv",       "qdl/std_containers.csv", "qdl/std_miscs.csv",      "qdl/std_walls.csv",
    "qdl/std_floors.csv",        "qdl/std_weapons.csv",    "qdl/std_weapons.csv",    "qdl/std_weapons.csv",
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

// The rows of an item table that name objects in one game's column: for
// each object number, the first row whose "#ID" cell is the number's
// decimal text ("%d") and whose game cell is the game column's own name,
// the row a two-key lookup of the number finds. Built on the first name
// asked of the table and game.
struct ItemIndex {
    // Also set when the table or a column is missing, so a failed build is not repeated until the
    // tables are loaded again.
    bool built = false;
    int resultColumn = -1;
    std::unordered_map<int, int> rows;
};

// The tables, the loaded flag and the item indexes ([slot][0 Dungeon
// Master, 1 Dungeon Master II]); every access holds the lock.
std::mutex g_lock;
std::unique_ptr<CsvTable> g_tables[kSlotCount];
bool g_loaded = false;
// The rows are row numbers into the table of the same slot, so an index is valid only for the
// table it was built from.
ItemIndex g_itemIndexes[kSlotCount][2];

void LoadLocked() {
    for (int i = 0; i < kSlotCount; ++i) {
        g_tables[i].reset(new (std::nothrow) CsvTable());
        if (g_tables[i]) g_tables[i]->Load(kTableFiles[i], true);
        // Row numbers of the old table mean nothing in the new one; clearing both games' indexes
        // makes the next name query rebuild them.
        for (ItemIndex& index : g_itemIndexes[i]) index = ItemIndex{};
    }
    // Set whatever the single loads gave, so a missing file does not cause a reload on every
    // query.
    g_loaded = true;
}

CsvTable* TableLocked(int slot) {
    if (!g_loaded) LoadLocked();
    return g_tables[slot].get();
}

// The number whose "%d" text is exactly text; false for any other text.
bool DecimalText(const char* text, int* number) {
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    // Refuses what "%d" would not print: an empty text, a plus sign, leading blanks, leading zeros
    // such as "007", and "-0". A lone "0" passes.
    if (*p < '0' || *p > '9' || (*p == '0' && (p[1] != '\0' || negative))) return false;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Stops long digit runs before they can overflow. The bound is one above INT_MAX so that
        // the digits of -2147483648 get through; the same digits without a sign are refused by the
        // range test below.
        if (value > 2147483648ll) return false;
    }
    if (*p != '\0') return false;
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return false;
    *number = static_cast<int>(value);
    return true;
}

const ItemIndex& ItemIndexLocked(int slot, int game, const char* resultColumn, const char* gameColumn) {
    ItemIndex& index = g_itemIndexes[slot][game];
    if (index.built) return index;
    index.built = true;
    const CsvTable* table = TableLocked(slot);
    if (!table) return index;
    index.resultColumn = table->ColumnIndex(resultColumn);
    const int idColumn = table->ColumnIndex("#ID");
    const int markerColumn = table->ColumnIndex(gameColumn);
    if (index.resultColumn < 0 || idColumn < 0 || markerColumn < 0) return index;
    for (int r = 0; r < table->RowCount(); ++r) {
        const char* marker = table->CellAt(r, markerColumn);
        const char* id = table->CellAt(r, idColumn);
        int number = 0;
        // A row counts only when its game cell repeats the column's own name. If rows 4 and 9 both
        // carry number 12 for this game, the index keeps 4.
        if (marker && id && std::strcmp(marker, gameColumn) == 0 && DecimalText(id, &number))
            index.rows.emplace(number, r);  // the first row of a number stays
    }
    return index;
}

// Copies text into out (outSize bytes, always terminated).
void CopyBounded(char* out, size_t outSize, const char* text) {
    if (outSize == 0) return;
    std::snprintf(out, outSize, "%s", text);
}

// One- and two-key lookups that tolerate a missing table.
bool LookupLocked(CsvTable* table, const char* resultColumn, char* out, size_t outSize, const char* keyColumn,
                  const char* key) {
    return table != nullptr && table->Lookup(resultColumn, out, outSize, keyColumn, key);
}
bool LookupLocked(CsvTable* table, const char* resultColumn, char* out, size_t outSize, const char* key1Column,
                  const char* key1, const char* key2Column, const char* key2) {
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

// Category numbers and slot numbers differ: creatures are category 4 but slot 5. Categories
// without an item table, such as 1 (teleporter) and 7 (scroll), give -1.
int ItemSlot(int category) {
    switch (category) {
        case 0:
            return kDoors;
        case 3:
            return kWallActuators;
        case 4:
            return kCreatures;
        case 5:
            return kWeapons;
        case 6:
            return kClothings;
        case 8:
            return kPotions;
        case 9:
            return kContainers;
        case 10:
            return kMiscs;
        case 14:
            return kMissiles;
        case 15:
            return kClouds;
        default:
            return -1;
    }
}

}  // namespace

bool StdTables_Load() {
    std::lock_guard<std::mutex> lock(g_lock);
    LoadLocked();
    return true;
}

const char* StdItemName(int number, int category, int kind) {
    // One buffer per thread: the returned text lasts until the same thread calls again, and a
    // reload of the tables cannot invalidate it because it is a copy.
    thread_local char result[128];
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_loaded) LoadLocked();
    // The zeros serve as the empty answer for every miss and as the terminator of a found name,
    // since the copy below takes at most 127 characters and adds no end mark.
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
    const int slot = ItemSlot(category);
    if (slot < 0) return result;
    const ItemIndex& index = ItemIndexLocked(slot, kind == 1 ? 0 : 1, resultColumn, gameColumn);
    const auto row = index.rows.find(number);
    // A row that is found proves that the table exists and that resultColumn is not negative,
    // because rows are added only after those checks.
    if (row == index.rows.end()) return result;
    // The name, cut to fit the buffer.
    const char* name = TableLocked(slot)->CellAt(row->second, index.resultColumn);
    if (name) std::memcpy(result, name, strnlen(name, sizeof(result) - 1));
    return result;
}

const char* StdCategoryName(int category) {
    static constexpr const char* kNames[16] = {
        "Door",   "Teleporter", "Text",          "Actuator", "Creature", "Weapon", "Clothing", "Scroll",
        "Potion", "Container",  "Miscellaneous", "u11",      "u12",      "u13",    "Missile",  "Cloud",
    };
    if (category < 0 || category > 15) return "";
    return kNames[category];
}

// Translates in two steps through the standard name: the DM row of number gives a name from
// "STD-SK", and the SK row with that name under "STANDARD" gives the new "#ID". Every other pair
// of games gives 0.
int StdTranslateId(int number, int selector, int sourceGame, int targetGame) {
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_loaded) LoadLocked();
    if (sourceGame != 10 || targetGame != 13) return 0;
    int slot;
    // The selector has its own numbering, not that of the item categories: 0 means creatures here
    // but doors in ItemSlot.
    switch (selector) {
        case 0:
            slot = kCreatures;
            break;
        case 1:
            slot = kWallActuators;
            break;
        case 2:
            slot = kFloorActuators;
            break;
        case 3:
            slot = kWeapons;
            break;
        default:
            return 0;
    }
    CsvTable* table = TableLocked(slot);
    // Without a table both lookups are skipped, this text stays, and TextToInt turns it into 0.
    char work[64] = "Unknown Item";
    char key[16];
    std::snprintf(key, sizeof(key), "%d", number);
    LookupLocked(table, "STD-SK", work, sizeof(work), "#ID", key, "DM", "DM");
    // The second lookup writes into work, so its key needs a buffer of its own.
    char standard[64];
    CopyBounded(standard, sizeof(standard), work);
    LookupLocked(table, "#ID", work, sizeof(work), "STANDARD", standard, "SK", "SK");
    return TextToInt(work);
}

// Returns the "INDEX" cell of the id as a number, 0 when there is no table. An invalid category
// pointer or a size of 0 skips the category text and still returns the index.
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

// The caller's buffer must hold at least kStdActivationCategoryMin bytes, since that is the size
// passed on.
int StdActivationLookup(int id, char* category) { return StdActivationLookup(id, category, kStdActivationCategoryMin); }
