// DM1Dungeon: the Dungeon of Dungeon Master and Chaos Strikes Back, with the
// reader and writer of their DUNGEON.DAT file. Files are read in either byte
// order (an Atari ST or Amiga file is big-endian: every 16-bit word swapped,
// single bytes not) and always written little-endian with the byte-sum
// checksum. Embedded (inside a saved game) the stream is not rewound and no
// checksum is written; the reader still takes the two trailing bytes.
#pragma once

#include "dungeon/dungeon.h"

class ZFile;

class DM1Dungeon : public Dungeon {
public:
    DM1Dungeon();
    ~DM1Dungeon() override;

    bool Read(ZFile* stream, bool embedded) override;
    bool SaveFile(const char* path, bool embedded) override;
    bool Write(ZFile* stream, bool embedded);

    // Text outputs (dm1_dungeon_dump.cpp): the header dump, and the dungeon
    // script export that ExportScript runs.
    bool Dump(ZFile* stream) override;
    bool ExportScript(ZFile* stream) override;
    bool ExportDungeonScript(ZFile* stream);

    // Object list entries the last Read found beyond the tiles' first things
    // (spare entries the games keep); the writer puts them back after the
    // first things it rebuilds.
    unsigned spareObjectEntries = 0;
};
