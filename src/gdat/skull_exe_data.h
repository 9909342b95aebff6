// SkullExeData: the Dungeon Master II program file with the three game
// tables it carries (creature AI records, runes, spells), or tables of the
// holder's own for an archive build. The creature commands edit the
// records, Save writes the edited program back, ExportCsv writes a table as
// ';'-separated text with readable names.
//
// In a loaded program the tables lie at fixed offsets: 62 creature records
// of 36 bytes at 468856, the rune table (4 rows of 6 signed bytes) at
// 484848 and 34 spell records of 8 bytes at 484882. A file shorter than
// the end of the spell table (485154 bytes) is refused.
#pragma once

#include <cstdint>

class ZFile;

constexpr uint32_t kSkullCreatureOffset = 468856;
constexpr uint32_t kSkullRuneOffset = 484848;
constexpr uint32_t kSkullSpellOffset = 484882;
constexpr int kSkullCreatureCount = 62;
constexpr int kSkullSpellCount = 34;
constexpr int kSkullCreatureBytes = 36;
constexpr int kSkullSpellBytes = 8;
constexpr uint32_t kSkullMinimumSize = kSkullSpellOffset + kSkullSpellCount * kSkullSpellBytes;

// The tables ExportCsv writes.
enum SkullTableKind { SKULL_CSV_CREATURES = 0, SKULL_CSV_RUNES = 1, SKULL_CSV_SPELLS = 2 };

class SkullExeData {
public:
    // Empty: no image, no tables.
    SkullExeData();
    // Tables of its own, zeroed: creatureCount records of 36 bytes and
    // spellCount records of 8 bytes; no rune table, no image.
    SkullExeData(int creatureCount, int spellCount);
    virtual ~SkullExeData();
    SkullExeData(const SkullExeData&) = delete;
    SkullExeData& operator=(const SkullExeData&) = delete;

    // Takes a copy of the stream's whole data and points the tables into
    // it. False, with an error line, for an empty or too short file; the
    // holder then has no image and no tables.
    bool Load(ZFile* stream);
    // Writes the whole image and finishes the stream; false for an invalid
    // stream or when there is no image.
    bool Save(ZFile* stream) const;

    // The record, or null when there is no such table or i is outside it.
    uint8_t* GetCreature(int i) const;
    uint8_t* GetSpell(int i) const;

    // Writes one table (SkullTableKind) into out and finishes it. Names of
    // creatures may come from the names stream (second column, one row per
    // creature). False, writing nothing, when the table does not exist or
    // the kind is unknown.
    bool ExportCsv(ZFile* out, int kind, ZFile* names) const;

    // Gives creatures 0 to 61 a plain record; false without an image.
    bool ResetCreatures();
    bool IsLoaded() const { return image != nullptr; }
    // Takes two arguments and refuses: always false.
    bool Refuse(int, int) const { return false; }

    uint32_t imageSize = 0;
    uint8_t* image = nullptr;
    int creatureCount = 0;
    uint8_t* creatures = nullptr;
    int spellCount = 0;
    uint8_t* spells = nullptr;
    int8_t* runes = nullptr;
    bool ownsTables = false;

private:
    void ReleaseImage();
};

// The built-in names the export uses.
const char* SkullCreatureName(int i);  // 0 to 63
const char* SkullSpellName(int i);     // 0 to 33
const char* SkullSkillName(int i);     // 0 to 19
// "___" for code 0, the rune of codes 96 to 119, "???" otherwise.
const char* SkullRuneName(int code);
