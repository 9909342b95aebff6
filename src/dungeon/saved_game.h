// Saved games of Dungeon Master / Chaos Strikes Back and of Dungeon Master
// II: the game's own state kept as opaque bytes, and the saved dungeon read
// and written in its embedded form (stream not rewound, no dungeon checksum).
//
//   DM1: state block (0x2C00 bytes), dungeon blocks, u16 byte sum of
//        everything after the state block.
//   DM2: 42-byte header, dungeon blocks, state block (6949 bytes), and in
//        most files a u16 byte sum of everything before it.
#pragma once

#include <cstdint>

class ZFile;
class DM1Dungeon;
class DM2Dungeon;

class SaveGameDM1 {
public:
    static constexpr uint32_t kStateBytes = 0x2C00;

    SaveGameDM1();
    virtual ~SaveGameDM1();
    SaveGameDM1(const SaveGameDM1&) = delete;
    SaveGameDM1& operator=(const SaveGameDM1&) = delete;

    bool Read(ZFile* stream);
    // False when there is nothing to write (no state block or no dungeon).
    bool Write(ZFile* stream);

    uint8_t flag = 0;
    uint8_t* state = nullptr;       // kStateBytes, from ZMEM
    DM1Dungeon* dungeon = nullptr;  // owned
};

class SaveGameDM2 {
public:
    static constexpr uint32_t kHeaderBytes = 42;
    static constexpr uint32_t kStateAllocation = 10000;
    static constexpr uint32_t kStateBytes = 6949;

    SaveGameDM2();
    virtual ~SaveGameDM2();
    SaveGameDM2(const SaveGameDM2&) = delete;
    SaveGameDM2& operator=(const SaveGameDM2&) = delete;

    // Accepts a file that ends right after the state block or after the
    // 2-byte sum that follows it.
    bool Read(ZFile* stream);
    // Writes the sum after the state block when the file read had one (and
    // for a saved game that was not read from a file).
    bool Write(ZFile* stream);

    uint8_t flag = 0;
    uint8_t header[kHeaderBytes] = {};
    uint8_t* state = nullptr;       // kStateAllocation bytes, kStateBytes used
    DM2Dungeon* dungeon = nullptr;  // owned
    bool hasChecksum = true;
    uint16_t checksum = 0;
};
