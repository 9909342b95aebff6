#include "engine/world/vrk_std_names.h"

#include <memory>
#include <mutex>

#include "core/csv_table.h"
#include "engine/world/vrk_object.h"

namespace {

struct NameTable {
    int objectType;
    const char* column;
    std::unique_ptr<CsvTable> table;
};

// Process-wide: the loader may run on any thread while objects name
// themselves on others.
std::mutex g_namesLock;
NameTable g_names[] = {
    {kVRKTypeWeapon, "STD NAME", nullptr},
    {kVRKTypeClothing, "DM", nullptr},
    {kVRKTypePotion, "DM", nullptr},
    {kVRKTypeMiscellaneous, "DM", nullptr},
};

NameTable* TableOf(int objectType) {
    for (NameTable& t : g_names)
        if (t.objectType == objectType) return &t;
    return nullptr;
}

}  // namespace

bool VRK_SetStdNameTable(int objectType, CsvTable* table) {
    std::lock_guard<std::mutex> hold(g_namesLock);
    NameTable* slot = TableOf(objectType);
    if (slot == nullptr) {
        delete table;
        return false;
    }
    slot->table.reset(table);
    return true;
}

bool VRK_LookupStdName(int objectType, int subType, char* out, int size) {
    if (out == nullptr || size < 1) return false;
    std::lock_guard<std::mutex> hold(g_namesLock);
    const NameTable* slot = TableOf(objectType);
    if (slot == nullptr || !slot->table || !slot->table->IsLoaded()) return false;
    if (subType < 0 || subType >= slot->table->RowCount()) return false;
    const char* cell = slot->table->Cell(subType, slot->column);
    if (cell == nullptr || cell[0] == '\0') return false;
    return slot->table->CopyCell(subType, slot->column, out, size_t(size));
}
