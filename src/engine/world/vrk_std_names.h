// The four name tables that VRKObject::GetStdName reads: the Dungeon
// Strikes Back weapon, clothing, potion and miscellaneous tables, one row
// per item sub-type. Weapons name themselves by the "STD NAME" cell, the
// others by the "DM" cell. Each engine owns its tables (VRKEngine::
// StdNames()); the free functions act on the current engine's. Installing
// one replaces (and deletes) the table before it.
#pragma once

#include <memory>
#include <mutex>

class CsvTable;

class VRKStdNames {
public:
    VRKStdNames();
    ~VRKStdNames();
    bool SetTable(int objectType, CsvTable* table);
    bool Lookup(int objectType, int subType, char* out, int size) const;
    // Exchanges the tables with another engine's.
    void Swap(VRKStdNames& other);

private:
    struct NameTable {
        int objectType;
        const char* column;
        std::unique_ptr<CsvTable> table;
    };
    NameTable* TableOf(int objectType);
    const NameTable* TableOf(int objectType) const;
    // The loader may run on any thread while objects name themselves on
    // others.
    mutable std::mutex xLock;
    NameTable axTables[4];
};

// Takes ownership of the table as the name table of the object type (17
// weapons, 18 clothing, 20 potions, 22 miscellaneous; null removes it).
// False, deleting the table, for any other type.
bool VRK_SetStdNameTable(int objectType, CsvTable* table);

// Copies the name of the sub-type of that object type into out; false,
// out untouched, when the type has no table, the row is missing or its
// cell is empty.
bool VRK_LookupStdName(int objectType, int subType, char* out, int size);
