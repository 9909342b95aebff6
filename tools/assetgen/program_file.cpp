// The stand-in for the Dungeon Master II program file,
// gamedata/dm2sk/pc/skull.exe: a file as long as the end of the spell
// table, with a note at its start and the creature, rune and spell tables
// at the offsets "use skull_exe" reads. The tables are authored here: each
// creature gets a plain record from its number, with the traits its name
// tells (objects are no creatures, bats fly, ghosts are non-material);
// the spells carry rune codes (96 + the rune's place in LO ... SAR).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "assetgen.h"
#include "core/zfile.h"
#include "gdat/skull_exe_data.h"

namespace {

constexpr char kNote[] =
    "Quandrel stand-in for the Dungeon Master II program file: only its creature, rune and spell tables are "
    "filled.";

// Rune codes of the spell table.
enum Rune : uint8_t {
    YA = 96 + 6, VI, OH, FUL, DES, ZO,
    VEN, EW, KATH, IR, BRO, GOR,
    KU, ROS, DAIN, NETA, RA, SAR,
};

// Creature numbers whose names are objects, bats and ghosts.
constexpr int kObjects[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20, 32, 33, 34, 37, 38, 39, 40, 45, 47, 56, 58, 59};
constexpr int kFlyers[] = {21, 22, 23, 35, 58};
constexpr int kGhosts[] = {41, 53, 54, 61};

template <size_t N>
bool In(const int (&list)[N], int value) {
    for (int v : list)
        if (v == value) return true;
    return false;
}

void FillCreature(uint8_t* r, int i) {
    const int hp = In(kObjects, i) ? 1000 : 40 + 12 * i;
    if (In(kObjects, i)) r[0] |= 0x80;  // NON-CREATURE
    if (In(kGhosts, i)) r[0] |= 0x20;   // NON-MATERIAL
    r[2] = static_cast<uint8_t>(In(kObjects, i) ? 255 : 20 + 3 * i);  // armour
    r[4] = static_cast<uint8_t>(hp & 0xFF);
    r[5] = static_cast<uint8_t>(hp >> 8);
    r[6] = static_cast<uint8_t>(In(kObjects, i) ? 0 : 10 + i % 40);  // attack strength
    r[8] = static_cast<uint8_t>(10 + i % 30);                        // defence
    if (In(kFlyers, i)) r[9] |= 0x04;
    if (!In(kObjects, i)) r[14] |= 0x01;  // attack 1
    r[24] = static_cast<uint8_t>(((i % 4) << 4) | 1);
    r[25] = static_cast<uint8_t>(0x10 | (i % 3));
    r[29] = static_cast<uint8_t>(In(kObjects, i) ? 200 : 30 + i);  // weight
}

struct Spell {
    uint8_t alignment, form, influence;
    uint8_t type, difficulty, skill, result;
};

// In the order of the program's spell names (Long Light ... Pull).
constexpr Spell kSpells[kSkullSpellCount] = {
    {RA, IR, OH, 3, 2, 17, 1},     {SAR, IR, DES, 3, 2, 17, 2},  {0, BRO, YA, 3, 3, 15, 3},
    {SAR, BRO, OH, 3, 4, 17, 4},   {0, IR, YA, 3, 3, 15, 5},     {0, 0, FUL, 3, 1, 16, 6},
    {ROS, BRO, YA, 3, 4, 14, 7},   {KU, BRO, YA, 3, 4, 14, 8},   {0, GOR, FUL, 3, 4, 16, 9},
    {NETA, BRO, VI, 3, 4, 13, 10}, {KU, EW, YA, 3, 4, 14, 11},   {ROS, EW, OH, 3, 4, 17, 12},
    {DAIN, BRO, ZO, 3, 5, 15, 13}, {ROS, EW, YA, 3, 2, 14, 14},  {0, VEN, OH, 2, 3, 16, 15},
    {RA, KATH, OH, 2, 4, 17, 16},  {0, IR, FUL, 2, 4, 16, 17},   {0, BRO, FUL, 1, 2, 13, 18},
    {0, 0, DES, 2, 3, 15, 19},     {0, VEN, DES, 2, 3, 16, 20},  {0, 0, ZO, 2, 2, 17, 21},
    {0, BRO, YA, 1, 2, 13, 22},    {0, BRO, OH, 1, 2, 13, 23},   {0, BRO, DAIN, 1, 2, 13, 24},
    {0, BRO, NETA, 1, 2, 13, 25},  {0, 0, VI, 1, 1, 13, 26},     {0, BRO, VI, 1, 2, 13, 27},
    {0, BRO, ROS, 1, 2, 13, 28},   {0, BRO, ZO, 1, 3, 13, 29},   {0, EW, ZO, 4, 5, 14, 14},
    {KU, EW, ZO, 4, 5, 14, 17},    {DAIN, EW, ZO, 4, 5, 14, 18}, {0, KATH, OH, 2, 3, 18, 30},
    {0, KATH, OH, 2, 3, 18, 31},
};

// Rows POWER, INFLUENCE, FORM, ALIGNMENT of six signed values each.
constexpr int8_t kRunes[4][6] = {
    {1, 2, 3, 4, 5, 6}, {2, 3, 4, -2, 3, 1}, {3, 2, 4, 1, 3, 2}, {1, -1, 2, -2, 3, -3},
};

}  // namespace

bool GenerateProgramFile(const char* runtimeDir) {
    std::vector<uint8_t> file(kSkullMinimumSize, 0);
    std::memcpy(file.data(), kNote, sizeof kNote);
    for (int i = 0; i < kSkullCreatureCount; ++i)
        FillCreature(&file[kSkullCreatureOffset + static_cast<size_t>(i) * kSkullCreatureBytes], i);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 6; ++col)
            file[kSkullRuneOffset + static_cast<size_t>(row) * 6 + col] = static_cast<uint8_t>(kRunes[row][col]);
    for (int i = 0; i < kSkullSpellCount; ++i) {
        const Spell& s = kSpells[i];
        uint8_t* r = &file[kSkullSpellOffset + static_cast<size_t>(i) * kSkullSpellBytes];
        r[0] = s.alignment;
        r[1] = s.form;
        r[2] = s.influence;
        r[3] = 0;  // the power rune is the caster's choice
        r[4] = s.difficulty;
        r[5] = s.skill;
        const unsigned word = (s.type & 0x0Fu) | ((s.result & 0x3Fu) << 4);
        r[6] = static_cast<uint8_t>(word & 0xFF);
        r[7] = static_cast<uint8_t>(word >> 8);
    }
    ZFile out;
    out.Write(file.data(), static_cast<uint32_t>(file.size()));
    out.Finish();
    return out.Save(RuntimePath(runtimeDir, "gamedata/dm2sk/pc/skull.exe").c_str());
}
