// CreatureAnimTables: the archive element (kind 21) that holds the Dungeon
// Master II creature animation and sound sequence tables. Three tables of
// fixed-size rows, each behind its little-endian u32 byte size: rows of
// three u16 (a, b, c), rows of an s16 sequence code and a u16, rows of one
// u16. Export dumps them as a text file naming the sound and sequence
// codes through name functions the caller supplies (the names live in the
// standard tables above this library).
#pragma once

#include <cstddef>
#include <cstdint>

#include "gdat/gdat_item.h"

class CreatureAnimTables : public GDATItem {
public:
    // Fills out (size bytes) with the name of a code.
    using NameFunction = char* (*)(int code, char* out, size_t size);

    explicit CreatureAnimTables(const GDATItem& raw);
    // Finds the three tables; rows the bytes do not hold whole are not
    // counted. Kind 21. True.
    bool Decode() override;
    bool Encode() override { return true; }
    // "<baseName>.txt"; false when it cannot be saved.
    bool Export(const char* baseName) override;

    // The names of sound codes (table 1) and sequence codes (table 2);
    // without them the codes are shown as "?".
    static void SetNameFunctions(NameFunction soundName, NameFunction sequenceName);

    uint32_t rows[3] = {};
    uint32_t offsets[3] = {};
};
