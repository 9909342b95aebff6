// Dungeon Master II program tables and their CSV export (see
// skull_exe_data.h).
#include "gdat/skull_exe_data.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/csv_table.h"
#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"

namespace {

// Loads a program file whole into memory, points into that image for its creature, rune and spell
// tables, and writes the tables as semicolon-separated text. Since Load sets the table pointers
// inside the image, changes made through GetCreature or GetSpell go out again with Save. An object
// built with counts has blocks of its own instead and refuses Load; ownsTables tells which way the
// pointers must be released. ExportCsv joins the records with the constant name lists and the
// column table.
constexpr const char* kCreatureNames[64] = {
    "??? Amplifier Like",
    "Laboratory Table",
    "Stone Altar",
    "Bush",
    "Pillars",
    "Stalagmite",
    "Boulder",
    "Fountain",
    "Obelisks",
    "Wood Table",
    "Magik Cauldron",
    "Skull Brazier",
    "Trading Table",
    "Scout Minion",
    "Attack Minion",
    "Carry Minion",
    "Fetch Minion",
    "Guard Minion",
    "U-Haul Minion",
    "Thorn Demon",
    "Obelisk (Passable)",
    "Vortex",
    "Flame Orb",
    "Cavern Bat",
    "Glop",
    "Rocky",
    "Giggler",
    "Thicket Thief",
    "Tiger Striped Worm",
    "Treant",
    "Lord Dragoth",
    "Dru Tan",
    "Cave In",
    "Merchants",
    "??? Minion Template",
    "Tower Bat",
    "Archer Guard",
    "Magik Reflector",
    "Power Crystal",
    "Evil Fountain",
    "Spiked Wall",
    "Spectre",
    "Veg Mouth",
    "Evil Attack Minions",
    "Axeman",
    "Stone Table",
    "Mummy",
    "Void Door",
    "Dark Vexirk",
    "Evil Guard Minion",
    "Skeleton",
    "Amplifier",
    "Wolf",
    "Pit Ghost",
    "??? Door Ghost",
    "Vexirk King",
    "??? Obelisk Passable",
    "Axeman Thief",
    "Flying Chest",
    "Barrel",
    "Pedistal",
    "Ghost",
    "??? Evil Minion",
    "??? Non Sense",
};

// The position is the spell's record number: ExportCsv prints entry i beside record i, so
// inserting a name would shift all later ones.
constexpr const char* kSpellNames[34] = {
    "Long Light",
    "Darkness",
    "Spell Shield",
    "Invisibility",
    "Magical Shield",
    "Torch Light",
    "Aura of Wisdom",
    "Aura of Dexterity",
    "Fire Shield",
    "Aura of Vitality",
    "Aura of Strength",
    "Aura of Speed",
    "Spell Reflector",
    "Magical Marker",
    "Poison Cloud",
    "Lightning",
    "Fireball",
    "Strength Potion",
    "Dispell",
    "Poison Bolt",
    "Zo Spell",
    "Shield Potion",
    "Stamina Potion",
    "Wisdom Potion",
    "Vitality Potion",
    "Health Potion",
    "Anti Venin",
    "Dexterity Potion",
    "Mana Potion",
    "Summon Attack Minion",
    "Summon Guard Minion",
    "Summon U-Haul Minion",
    "Push",
    "Pull",
};

// Entries 0 to 3 are the global skills, then each class has four in a row: fighter from 4, ninja
// from 8, priest from 12, wizard from 16.
constexpr const char* kSkillNames[20] = {
    "Global Fighter 0",  "Global Ninja 0",  "Global Priest 0",    "Global Wizard 0", "Fighter 1: Swing",
    "Fighter 2: Thrust", "Fighter 3: Club", "Fighter 4: Parry",   "Ninja 1: Steal",  "Ninja 2: Fight",
    "Ninja 3: Throw",    "Ninja 4: Shoot",  "Priest 1: Identify", "Priest 2: Heal",  "Priest 3: Influence",
    "Priest 4: Defend",  "Wizard 1: Fire",  "Wizard 2: Air",      "Wizard 3: Earth", "Wizard 4: Water",
};

// Four groups of six in the order of kRuneRows; SkullRuneName takes code 96 as the first entry, so
// code 102 is "YA".
constexpr const char* kRuneNames[24] = {
    "LO",  "UM", "ON",   "EE", "PAL", "MON", "YA", "VI",  "OH",   "FUL",  "DES", "ZO",
    "VEN", "EW", "KATH", "IR", "BRO", "GOR", "KU", "ROS", "DAIN", "NETA", "RA",  "SAR",
};

// Indexed by the low four bits of a spell's result word, which can exceed this list, so the reader
// tests the range first.
constexpr const char* kSpellTypeNames[5] = {"Unknown", "Potion", "Missile", "Enchantment", "Summoning"};

constexpr const char* kRuneRows[4] = {"POWER", "INFLUENCE", "FORM", "ALIGNMENT"};

// One column of the creature table: `bits` bits at `shift` of byte
// `byte`; bits 16 is the little-endian word at byte and byte + 1.
struct CreatureColumn {
    const char* name;
    uint8_t byte;
    uint8_t shift;
    uint8_t bits;
};

// Eight one-bit columns of one byte, the first named one the highest bit.
#define QDL_BITS_HIGH_FIRST(b, n0, n1, n2, n3, n4, n5, n6, n7)                                                 \
    {n0, b, 7, 1}, {n1, b, 6, 1}, {n2, b, 5, 1}, {n3, b, 4, 1}, {n4, b, 3, 1}, {n5, b, 2, 1}, {n6, b, 1, 1}, { \
        n7, b, 0, 1                                                                                            \
    }

// The order here is the column order of the CSV. Byte 5 has no row of its own because HIT POINTS
// spans bytes 4 and 5. Bytes 14 and 15 are listed from the lowest bit up, unlike the flag bytes
// built by the macro, and bytes 24 and 25 are split into halves, high half first.
constexpr CreatureColumn kCreatureColumns[] = {
    QDL_BITS_HIGH_FIRST(0, "B0F0", "B0F1", "NON-MATERIAL", "B0F3", "B0F4", "B0F5", "B0F6", "NON-CREATURE"),
    QDL_BITS_HIGH_FIRST(1, "PASSABLE", "B1F1", "B1F2", "B1F3", "B1F4", "B1F5", "B1F6", "B1F7"),
    {"ARMOR?", 2, 0, 8},
    {"B03", 3, 0, 8},
    {"HIT POINTS", 4, 0, 16},
    {"ATK STR", 6, 0, 8},
    {"POISON", 7, 0, 8},
    {"DEFENSE", 8, 0, 8},
    QDL_BITS_HIGH_FIRST(9, "FLAG0", "INVISIBLE", "FLAG2", "FLAG3", "FLAG4", "FLYING", "FLAG6", "SPLASH"),
    {"B10", 10, 0, 8},
    {"B11", 11, 0, 8},
    {"B12", 12, 0, 8},
    {"B13", 13, 0, 8},
    {"ATTACK1_08", 14, 0, 1},
    {"ATK:PUSH", 14, 1, 1},
    {"ATK:STEAL", 14, 2, 1},
    {"ATTACK4_0E", 14, 3, 1},
    {"FIREBALL", 14, 4, 1},
    {"ANTI-GHOST", 14, 5, 1},
    {"LIGHTNING", 14, 6, 1},
    {"POISON CLOUD", 14, 7, 1},
    {"POISON BOLT", 15, 0, 1},
    {"POISON BLOB", 15, 1, 1},
    {"PUSH", 15, 2, 1},
    {"PULL", 15, 3, 1},
    {"OTHER SPELLS", 15, 4, 4},
    {"B16", 16, 0, 8},
    {"B17", 17, 0, 8},
    {"B18", 18, 0, 8},
    {"B19", 19, 0, 8},
    {"B20", 20, 0, 8},
    {"B21", 21, 0, 8},
    {"B22", 22, 0, 8},
    {"B23", 23, 0, 8},
    {"FIRE RES", 24, 4, 4},
    {"B24", 24, 0, 4},
    {"B25", 25, 4, 4},
    {"POISON RES", 25, 0, 4},
    {"B26", 26, 0, 8},
    QDL_BITS_HIGH_FIRST(27, "B27F0", "B27F1", "B27F2", "B27F3", "B27F4", "B27F5", "B27F6", "B27F7"),
    {"B28", 28, 0, 8},
    {"WEIGHT", 29, 0, 8},
    {"B30", 30, 0, 8},
    {"B31", 31, 0, 8},
    {"B32", 32, 0, 8},
    {"B33", 33, 0, 8},
    {"B34", 34, 0, 8},
    {"B35", 35, 0, 8},
};
#undef QDL_BITS_HIGH_FIRST

unsigned ColumnValue(const uint8_t* record, const CreatureColumn& column) {
    // A word needs two bytes, so it can't go through the mask below: bytes 2C 01 give 300. For the
    // narrower columns, byte 15 holding 0xA5 gives 10 for OTHER SPELLS (shift 4, 4 bits) and 1 for
    // PUSH (shift 2, 1 bit).
    if (column.bits == 16) return static_cast<unsigned>(record[column.byte] | (record[column.byte + 1] << 8));
    return (record[column.byte] >> column.shift) & ((1u << column.bits) - 1u);
}

// A cell followed by its separator.
void Cell(std::string& line, const char* text) {
    // Text goes in unquoted, so a name with a semicolon would open another column. The separator
    // follows the last cell of a row too.
    line += text;
    line += ';';
}
void Cell(std::string& line, long value) { Cell(line, std::to_string(value).c_str()); }

void Emit(ZFile* out, std::string& line) {
    line += '\n';
    // Passing the line as an argument keeps a percent sign in a name from being taken as a format.
    ZFilePrintf(out, "%s", line.c_str());
    line.clear();
}

// The "SK" cell of the result's row, or "null".
const char* ResultName(const CsvTable& table, int result) {
    // A missing cell and an empty one both come out as "null", so a result without a name still
    // fills its column.
    const char* text = table.Cell(result, "SK");
    return text && *text ? text : "null";
}

}  // namespace

const char* SkullCreatureName(int i) { return i >= 0 && i < 64 ? kCreatureNames[i] : ""; }
const char* SkullSpellName(int i) { return i >= 0 && i < 34 ? kSpellNames[i] : ""; }
const char* SkullSkillName(int i) { return i >= 0 && i < 20 ? kSkillNames[i] : "Unknown"; }

const char* SkullRuneName(int code) {
    // Code 0 marks an unused rune place. Codes 96 to 119 map to the list, so 108 gives entry 12,
    // "VEN"; other codes give question marks.
    if (code == 0) return "___";
    if (code >= 96 && code < 96 + 24) return kRuneNames[code - 96];
    return "???";
}

SkullExeData::SkullExeData() = default;

SkullExeData::SkullExeData(int creatureCount_, int spellCount_) : ownsTables(true) {
    if (creatureCount_ > 0) {
        creatures = static_cast<uint8_t*>(ZRequestMem(creatureCount_, kSkullCreatureBytes));
        // The count is set only once the block exists, so after a failed request the getters
        // answer null for every index.
        if (creatures) creatureCount = creatureCount_;
    }
    // The spell block holds the spell records: it is sized by their count.
    if (spellCount_ > 0) {
        spells = static_cast<uint8_t*>(ZRequestMem(spellCount_, kSkullSpellBytes));
        if (spells) spellCount = spellCount_;
    }
}

SkullExeData::~SkullExeData() {
    // Only blocks of their own are released here. After Load the same pointers lie inside the
    // image and go with it in ReleaseImage.
    if (ownsTables) {
        ZReleaseMem(creatures);
        ZReleaseMem(spells);
    }
    ReleaseImage();
}

void SkullExeData::ReleaseImage() {
    if (image) ZReleaseMem(image);
    image = nullptr;
    imageSize = 0;
    // Tables inside the image would dangle once it is released, so their pointers and counts are
    // cleared; owned tables are left alone.
    if (!ownsTables) {
        creatures = spells = nullptr;
        runes = nullptr;
        creatureCount = spellCount = 0;
    }
}

bool SkullExeData::Load(ZFile* stream) {
    // Loading would overwrite the pointers to the owned blocks, and these could then not be
    // released.
    if (ownsTables) {
        LogError("Can't load a program file into tables of their own.\n");
        return false;
    }
    // The old image goes before the new stream is examined, so a failed Load leaves the object
    // without tables.
    ReleaseImage();
    const char* name = ZIsValidPointer(stream) ? stream->GetFileName() : "";
    const uint32_t n = ZIsValidPointer(stream) && stream->Data() ? stream->Size() : 0;
    if (n == 0) {
        LogError("Can't read the program file %s: it is empty.\n", name);
        return false;
    }
    // This size test must come before the table pointers are set, since they are formed from fixed
    // offsets into the image.
    if (n < kSkullMinimumSize) {
        LogError("Can't read the program file %s: %u bytes, the tables need %u.\n", name, n, kSkullMinimumSize);
        return false;
    }
    image = static_cast<uint8_t*>(ZRequestMem(static_cast<int>(n), 1));
    if (!image) {
        LogError("Can't read the program file %s: no memory for %u bytes.\n", name, n);
        return false;
    }
    // The image is a copy, so the tables do not depend on the stream after Load returns.
    std::memcpy(image, stream->Data(), n);
    imageSize = n;
    creatures = image + kSkullCreatureOffset;
    creatureCount = kSkullCreatureCount;
    // Rune values are read as signed bytes: 0xFF is exported as -1.
    runes = reinterpret_cast<int8_t*>(image + kSkullRuneOffset);
    spells = image + kSkullSpellOffset;
    spellCount = kSkullSpellCount;
    return true;
}

bool SkullExeData::Save(ZFile* stream) const {
    // An object with tables of its own has no image, so it can't be saved this way.
    if (!ZIsValidPointer(stream) || !image || imageSize == 0) return false;
    if (!stream->Write(image, imageSize)) return false;
    stream->Finish();
    return true;
}

uint8_t* SkullExeData::GetCreature(int i) const {
    if (!creatures || i < 0 || i >= creatureCount) return nullptr;
    // The pointer leads into the table itself, so writes through it change the table, and it is
    // valid only until the table is released.
    return creatures + static_cast<size_t>(i) * kSkullCreatureBytes;
}

uint8_t* SkullExeData::GetSpell(int i) const {
    if (!spells || i < 0 || i >= spellCount) return nullptr;
    return spells + static_cast<size_t>(i) * kSkullSpellBytes;
}

bool SkullExeData::ResetCreatures() {
    // Works only on a loaded program file; tables made from counts are left as they are.
    if (!image) return false;
    for (int i = 0; i < kSkullCreatureCount; ++i) {
        uint8_t* record = GetCreature(i);
        if (!record) break;
        // Everything not set below becomes zero, including byte 5, so HIT POINTS reads as 10 from
        // byte 4 alone. In column terms, 0x11 in byte 24 is FIRE RES 1 and B24 1, and 0xF0 in byte
        // 27 sets B27F0 to B27F3.
        std::memset(record, 0, kSkullCreatureBytes);
        record[2] = 50;
        record[4] = 10;
        record[23] = 1;
        record[24] = 0x11;
        record[27] = 0xF0;
        record[29] = 10;
    }
    return true;
}

bool SkullExeData::ExportCsv(ZFile* out, int kind, ZFile* names) const {
    if (!ZIsValidPointer(out)) return false;
    CsvTable creatureTable, potionTable, spellTable, nameTable;
    // These tables only supply names for the RESULT NAME column. They are read anew on every call,
    // from paths relative to the working directory.
    creatureTable.Load("qdl/DMX_Creatures.csv", true);
    potionTable.Load("qdl/DMX_Potions.csv", true);
    spellTable.Load("qdl/DMX_Spells.csv", true);
    if (ZIsValidPointer(names)) nameTable.Parse(names, true);

    std::string line;
    if (kind == SKULL_CSV_CREATURES && creatures) {
        char creatureNames[64][32];
        // The built-in names go in first, cut to 31 characters and a NUL, and serve when the
        // caller's name table has no more than one row.
        for (int i = 0; i < 64; ++i) std::snprintf(creatureNames[i], 32, "%s", kCreatureNames[i]);
        if (nameTable.RowCount() > 1) {
            for (int i = 0; i < 64; ++i) nameTable.CopyCellAt(i, 1, creatureNames[i]);
        }
        Cell(line, "AI NAME");
        for (const CreatureColumn& column : kCreatureColumns) Cell(line, column.name);
        Emit(out, line);
        // Tables of their own may have another size than the program's, so the smaller count
        // limits the rows. It also keeps GetCreature from answering null in the loop.
        const int rows = creatureCount < kSkullCreatureCount ? creatureCount : kSkullCreatureCount;
        for (int i = 0; i < rows; ++i) {
            const uint8_t* record = GetCreature(i);
            Cell(line, creatureNames[i]);
            for (const CreatureColumn& column : kCreatureColumns)
                Cell(line, static_cast<long>(ColumnValue(record, column)));
            Emit(out, line);
        }
        out->Finish();
        return true;
    }
    if (kind == SKULL_CSV_RUNES && runes) {
        ZFilePrintf(out, "%s%c", "CLASS", ';');
        for (int s = 1; s <= 6; ++s) ZFilePrintf(out, "%s%d%c", "SYMBOL", s, ';');
        ZFilePrintf(out, "\n");
        for (int r = 0; r < 4; ++r) {
            Cell(line, kRuneRows[r]);
            // The values lie row by row, six to a class: the first FORM symbol is runes[12].
            for (int s = 0; s < 6; ++s) Cell(line, static_cast<long>(runes[r * 6 + s]));
            Emit(out, line);
        }
        out->Finish();
        return true;
    }
    if (kind == SKULL_CSV_SPELLS && spells) {
        for (const char* title : {"ID", "SPELL NAME", "POWER", "INFLUENCE", "FORM", "ALIGNMENT", "DIFFICULTY", "SKILL",
                                  "SKILL NAME", "RESULT", "RESULT NAME", "TYPE", "TYPE NAME", "V4", "V5"})
            Cell(line, title);
        Emit(out, line);
        const int rows = spellCount < kSkullSpellCount ? spellCount : kSkullSpellCount;
        for (int i = 0; i < rows; ++i) {
            const uint8_t* spell = GetSpell(i);
            // Bytes 6 and 7 form a little-endian word: type in bits 0 to 3, result in bits 4 to 9,
            // V4 in bits 10 and 11, V5 in bits 12 and 13. Bytes 32 15 (hex) give 0x1532: type 2,
            // result 19, V4 1, V5 1.
            const unsigned word = static_cast<unsigned>(spell[6] | (spell[7] << 8));
            const int type = static_cast<int>(word & 0x0F);
            const int result = static_cast<int>((word >> 4) & 0x3F);
            // The skill is signed, so 0xFF becomes -1 and SkullSkillName answers "Unknown" instead
            // of indexing past its list.
            const int skill = static_cast<int8_t>(spell[5]);
            const char* resultName = "null";
            // The type decides which table the result number indexes: potions for 1, spells for 2,
            // creatures for 4. Other types, such as 3, keep "null".
            if (type == 1)
                resultName = ResultName(potionTable, result);
            else if (type == 2)
                resultName = ResultName(spellTable, result);
            else if (type == 4)
                resultName = ResultName(creatureTable, result);
            Cell(line, static_cast<long>(i));
            Cell(line, kSpellNames[i]);
            // The record holds the runes in reverse of the title row: byte 3 is POWER and byte 0
            // is ALIGNMENT.
            for (int b = 3; b >= 0; --b) Cell(line, SkullRuneName(spell[b]));
            Cell(line, static_cast<long>(static_cast<int8_t>(spell[4])));
            Cell(line, static_cast<long>(skill));
            Cell(line, SkullSkillName(skill));
            Cell(line, static_cast<long>(result));
            Cell(line, resultName);
            Cell(line, static_cast<long>(type));
            // Four bits allow types up to 15 while the list ends at 4.
            Cell(line, type <= 4 ? kSpellTypeNames[type] : "Unknown");
            Cell(line, static_cast<long>((word >> 10) & 3));
            Cell(line, static_cast<long>((word >> 12) & 3));
            Emit(out, line);
        }
        out->Finish();
        return true;
    }
    // Reached for an unknown kind or a table that is not present; nothing has been written to the
    // stream by then.
    return false;
}
