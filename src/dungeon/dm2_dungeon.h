// DM2Dungeon: the Dungeon of Dungeon Master II, with the reader and writer of
// its dungeon file: the DUNGEON.DAT block order, always little-endian, map
// headers in the DM2 form (dm2MapHeaders), 8-byte records in databases 11 to
// 13 when any of them holds things, and map data offsets, object list and
// column index rebuilt on writing. Embedded (inside a saved game) the stream
// is not rewound and there is no checksum.
#pragma once

#include "dungeon/dungeon.h"

class ZFile;

class DM2Dungeon : public Dungeon {
public:
    DM2Dungeon();
    ~DM2Dungeon() override;

    bool LoadFile(const char* path, bool embedded) override;
    bool Read(ZFile* stream, bool embedded) override;
    bool SaveFile(const char* path, bool embedded) override;
    bool Write(ZFile* stream, bool embedded);

    // Fill this freshly constructed dungeon from a loaded one of another game
    // (dm1_to_dm2.cpp, eob_lol_to_dm2.cpp). False in all cases; nothing
    // happens when the source is not valid.
    bool ConvertFromDM1(Dungeon* source);
    bool ConvertFromEOB(Dungeon* source);
    bool ConvertFromLoL(Dungeon* source);

    // Short text dump of the header, databases, map sizes and weapon usage
    // (dm2_dungeon_dump.cpp).
    bool DumpToFile(const char* path) override;
};
