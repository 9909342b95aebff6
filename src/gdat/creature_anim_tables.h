// CreatureAnimTables (kind 21): the Dungeon Master II creature animation
// and sound sequence tables of one archive element, and their dump as a
// readable text file.
//
// Element layout: three tables, each preceded by its byte size (u32
// little-endian): table 1 of 6-byte rows (u16 a, b, c; bit 15 of a starts a
// group, c holds the offset in its low byte and the sound code in its high
// byte), table 2 of 4-byte rows (s16 sequence code, u16; code -1 ends a
// group), table 3 of 2-byte rows (u16). A table's rows are its whole rows
// that lie inside the element's bytes: a size that claims more is cut to
// what is there.
#pragma once

#include <cstdint>

#include "gdat/gdat_item.h"

class CreatureAnimTables : public GDATItem {
public:
    CreatureAnimTables();
    explicit CreatureAnimTables(const GDATItem* raw);
    // Finds the three tables; kind 21 and decoded. True.
    bool Decode() override;
    bool Encode() override;
    // Writes the dump to "<baseName>.txt"; false when it cannot be saved.
    bool Export(const char* baseName) override;

    uint32_t rowCount[3] = {};
    uint32_t offset[3] = {};
};
