// EobInfFile: an Eye of the Beholder ".inf" level script, after its CPS
// container is unpacked. Decode logs the header, the 30 monster records and
// the decoration commands and turns the event bytecode into pseudo-C text
// with one label per instruction; Export writes the unpacked bytes and an
// INI-style summary.
//
// Unpacked layout:
//   0    2        skipped
//   2    12       MAZE name
//   14   12       WALLSET name
//   26   12       PALETTE name
//   38   10       skipped
//   48   13       MONSTER1 name
//   61   13       MONSTER2 name
//   74   4        skipped
//   78   30 x 14  monster records: byte 0 (0 no monster), byte 1 monster
//                 file (0 MONSTER1, 1 MONSTER2), u16 position, ..., u16
//                 weapon at 10, u16 possession at 12
//   498  1        decoration command count
//   499  1        skipped
//   500  ...      decoration commands: 0xEC and two 12-byte names, or 0xFB
//                 and 5 bytes
//   then          event bytecode, then the trigger table
// Words little-endian; a position has x in bits 0-4 and y in bits 5-9.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/game_data_file.h"

// Offsets of the fixed header.
constexpr uint32_t kEobInfMonsters = 78;
constexpr uint32_t kEobInfMonsterCount = 30;
constexpr uint32_t kEobInfMonsterBytes = 14;
constexpr uint32_t kEobInfDecorationCount = 498;
constexpr uint32_t kEobInfDecorations = 500;
// Longest message text of the 0xF8 instruction kept; the rest is skipped.
constexpr uint32_t kEobInfTextMax = 255;

// Decodes event bytecode into pseudo-C lines, each passed to emit with its
// line end. `base` is the file offset of bytes[0], used for the labels.
// The instruction loop stops at the first op below 0xE0 (the trigger
// count, followed by one skipped byte and 5-byte trigger entries) and at
// the end of the bytes; nothing reads past the length.
void EobInfDecodeEvents(const uint8_t* bytes, uint32_t length, uint32_t base,
                        const std::function<void(const std::string&)>& emit);
// The same, the lines joined.
std::string EobInfEventText(const uint8_t* bytes, uint32_t length, uint32_t base);

class EobInfFile : public GameDataFile {
public:
    struct Decoration {
        uint8_t code = 0;
        char name1[17] = {};
        char name2[17] = {};
        uint8_t bytes[5] = {};
    };

    EobInfFile() = default;
    explicit EobInfFile(const GDATItem& source) : GameDataFile(source) {}

    // Fills the fields and the pseudo-C text, logging as it goes. False
    // (nothing logged but a warning) for a file shorter than the header.
    bool Decode() override;
    bool Encode() override { return true; }
    // The part of Decode before the event bytecode: names (logged in the
    // given console colour), monster records and decoration commands, and
    // the event bytes kept undecoded. False (a warning) for a file shorter
    // than the header.
    bool ReadHeader(int nameColour);
    // Decodes first when not decoded; writes the bytes to "<path>.dec" and
    // the summary to the path. False when a save fails or nothing decodes.
    bool Export(const char* path) override;

    char maze[17] = {};
    char wallset[17] = {};
    char paletteName[17] = {};
    char monster1[17] = {};
    char monster2[17] = {};
    uint8_t monsters[kEobInfMonsterCount][kEobInfMonsterBytes] = {};
    int32_t decorationCount = 0;
    std::vector<Decoration> decorations;
    uint32_t eventOffset = 0;
    std::vector<uint8_t> events;
    // The pseudo-C text, one "\n" per line.
    std::string script;

private:
    const char* MonsterName(uint8_t file) const;
};
