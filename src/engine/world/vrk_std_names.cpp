/*
 * Finds the standard name of an object by its type and subtype in tables loaded from CSV. The type
 * selects one of four fixed entries, the subtype is the row, and the entry holds the column to
 * read. SetTable, Lookup and Swap take the lock before they touch the tables, while TableOf takes
 * none and relies on its caller holding it.
 */
#include "engine/world/vrk_std_names.h"

#include "core/csv_table.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_object.h"

VRKStdNames::VRKStdNames()
    : axTables{{kVRKTypeWeapon, "STD NAME", nullptr},
               {kVRKTypeClothing, "DM", nullptr},
               {kVRKTypePotion, "DM", nullptr},
               {kVRKTypeMiscellaneous, "DM", nullptr}} {}

VRKStdNames::~VRKStdNames() = default;

VRKStdNames::NameTable* VRKStdNames::TableOf(int objectType) {
    for (NameTable& t : axTables)
        if (t.objectType == objectType) return &t;
    return nullptr;
}

const VRKStdNames::NameTable* VRKStdNames::TableOf(int objectType) const {
    for (const NameTable& t : axTables)
        if (t.objectType == objectType) return &t;
    return nullptr;
}

bool VRKStdNames::SetTable(int objectType, CsvTable* table) {
    std::lock_guard<std::mutex> hold(xLock);
    NameTable* slot = TableOf(objectType);
    if (slot == nullptr) {
        // The call takes ownership even when it fails, so the caller must not use or delete the
        // table after a false.
        delete table;
        return false;
    }
    slot->table.reset(table);
    return true;
}

bool VRKStdNames::Lookup(int objectType, int subType, char* out, int size) const {
    if (out == nullptr || size < 1) return false;
    std::lock_guard<std::mutex> hold(xLock);
    const NameTable* slot = TableOf(objectType);
    if (slot == nullptr || !slot->table || !slot->table->IsLoaded()) return false;
    if (subType < 0 || subType >= slot->table->RowCount()) return false;
    const char* cell = slot->table->Cell(subType, slot->column);
    // An empty cell counts as no name, and out is left untouched.
    if (cell == nullptr || cell[0] == '\0') return false;
    return slot->table->CopyCell(subType, slot->column, out, size_t(size));
}

void VRKStdNames::Swap(VRKStdNames& other) {
    std::scoped_lock hold(xLock, other.xLock);
    // Only the tables change places; types and columns are the same in both objects, set by the
    // constructor.
    for (int i = 0; i < 4; ++i) std::swap(axTables[i].table, other.axTables[i].table);
}

bool VRK_SetStdNameTable(int objectType, CsvTable* table) {
    return VRK_Engine().StdNames().SetTable(objectType, table);
}

bool VRK_LookupStdName(int objectType, int subType, char* out, int size) {
    return VRK_Engine().StdNames().Lookup(objectType, subType, out, size);
}
