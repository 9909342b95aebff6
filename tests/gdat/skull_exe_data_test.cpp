// The Dungeon Master II program tables: a test-built program image (zero
// bytes of the tables' minimum length with values at the table offsets),
// the refused short file, the holder with tables of its own, and the three
// CSV exports with their columns, bit fields and names.
#include "gdat/skull_exe_data.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/zfile.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ProgramImage(uint32_t size = kSkullMinimumSize) { return Bytes(size, 0); }

// Records are 36 bytes, and record 61 is the last of 62. The pointer goes into the caller's vector
// and holds only until that is resized.
unsigned char* Creature(Bytes& image, int i) { return &image[kSkullCreatureOffset + 36 * i]; }
unsigned char* Spell(Bytes& image, int i) { return &image[kSkullSpellOffset + 8 * i]; }

// An empty image leaves the file without any write, which is how the refused empty file is made.
// The ZFile ends with this function, yet the tests read the tables afterwards, so the data must
// have its own hold on the image.
bool LoadInto(SkullExeData& data, const Bytes& image) {
    ZFile file;
    if (!image.empty()) {
        file.Write(image.data(), static_cast<uint32_t>(image.size()));
        file.Finish();
    }
    return data.Load(&file);
}

// The export's lines (CR LF removed), each split at ';' (the empty cell
// after the last ';' dropped).
std::vector<std::vector<std::string>> Export(const SkullExeData& data, int kind, bool* ok = nullptr,
                                             ZFile* names = nullptr) {
    ZFile out;
    const bool result = data.ExportCsv(&out, kind, names);
    if (ok) *ok = result;
    std::string text(reinterpret_cast<const char*>(out.Data()), out.Size());
    std::vector<std::vector<std::string>> rows;
    std::stringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        EXPECT_FALSE(line.empty() || line.back() != '\r') << "line ends in CR LF: " << line;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        EXPECT_EQ(line.back(), ';') << line;
        std::vector<std::string> cells;
        // getline gives no cell for the nothing after the last ';', so "a;b;" is two cells, while
        // empty cells in the middle are kept.
        std::stringstream parts(line);
        std::string cell;
        while (std::getline(parts, cell, ';')) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

// Finds a cell by its header text. Row 0 is the header, which puts record n in row n + 1, and the
// caller must pass at least that header row. A column or cell that is not there gives a marker
// text, so the comparison fails readably.
std::string CellOf(const std::vector<std::vector<std::string>>& rows, size_t row, const std::string& column) {
    for (size_t c = 0; c < rows[0].size(); ++c)
        if (rows[0][c] == column) return c < rows[row].size() ? rows[row][c] : "<missing>";
    return "<no column>";
}

// A working folder with the three name tables of the runtime folder.
struct WithNameTables {
    // Members are built before the body runs, so dir already exists here although it is declared
    // below. The tables are copied to qdl/ inside it, the relative path the exports open, so a
    // test must keep this object alive while it exports.
    WithNameTables() {
        for (const char* name : {"DMX_Creatures.csv", "DMX_Potions.csv", "DMX_Spells.csv"}) {
            ZFile file;
            EXPECT_TRUE(file.Open((qdltest::RuntimeDir() + "/qdl/" + name).c_str()));
            dir.Write(std::string("qdl/") + name, std::string(reinterpret_cast<const char*>(file.Data()), file.Size()));
        }
    }
    qdltest::TempDir dir;
};

TEST(SkullExeData, LoadPointsIntoTheImageAndSaveWritesItBack) {
    Bytes image = ProgramImage(kSkullMinimumSize + 100);
    // The values sit in the last byte of each table, creature 61, rune 23 and spell 33, and in the
    // last byte of a file 100 bytes longer than the minimum. A wrong record size or offset shows,
    // and so does a Save that stops at the tables.
    Creature(image, 61)[35] = 0x5A;
    image[kSkullRuneOffset + 23] = 0x80;
    Spell(image, 33)[7] = 0x33;
    image.back() = 0x77;
    SkullExeData data;
    ASSERT_TRUE(LoadInto(data, image));
    EXPECT_TRUE(data.IsLoaded());
    EXPECT_FALSE(data.ownsTables);
    EXPECT_EQ(data.creatureCount, 62);
    EXPECT_EQ(data.spellCount, 34);
    ASSERT_NE(data.GetCreature(61), nullptr);
    EXPECT_EQ(data.GetCreature(61)[35], 0x5A);
    // Runes are signed bytes, so 0x80 reads as -128.
    EXPECT_EQ(data.runes[23], -128);
    EXPECT_EQ(data.GetSpell(33)[7], 0x33);
    EXPECT_EQ(data.GetCreature(62), nullptr);
    EXPECT_EQ(data.GetCreature(-1), nullptr);
    EXPECT_EQ(data.GetSpell(34), nullptr);

    // The write goes through the pointer into the held image, and Save must bring it out with
    // everything else unchanged. The same change to the local copy makes that copy the expected
    // file.
    data.GetCreature(0)[4] = 9;
    ZFile out;
    ASSERT_TRUE(data.Save(&out));
    Creature(image, 0)[4] = 9;
    ASSERT_EQ(out.Size(), image.size());
    EXPECT_EQ(Bytes(out.Data(), out.Data() + out.Size()), image);
}

TEST(SkullExeData, ShortAndEmptyFilesAreRefused) {
    // The last size is one byte short, and the load of exactly kSkullMinimumSize after the loop
    // succeeds, which fixes the limit from both sides.
    for (uint32_t size : {0u, 100u, kSkullMinimumSize - 1}) {
        SkullExeData data;
        qdltest::Captured said = qdltest::Capture([&] { EXPECT_FALSE(LoadInto(data, ProgramImage(size))); });
        EXPECT_NE(said.err.find("ERROR"), std::string::npos) << size;
        EXPECT_FALSE(data.IsLoaded());
        EXPECT_EQ(data.GetCreature(0), nullptr);
        EXPECT_EQ(data.GetSpell(0), nullptr);
        ZFile out;
        EXPECT_FALSE(data.Save(&out)) << "nothing to write for " << size;
        EXPECT_EQ(out.Size(), 0u);
        EXPECT_FALSE(data.ResetCreatures());
    }
    SkullExeData data;
    EXPECT_TRUE(LoadInto(data, ProgramImage(kSkullMinimumSize)));
    EXPECT_FALSE(data.Save(nullptr));
}

TEST(SkullExeData, TablesOfItsOwn) {
    SkullExeData data(256, 256);
    EXPECT_TRUE(data.ownsTables);
    EXPECT_FALSE(data.IsLoaded());
    ASSERT_NE(data.GetCreature(255), nullptr);
    EXPECT_EQ(data.GetCreature(256), nullptr);
    // The spell block is sized by the spell count: its last record is there.
    ASSERT_NE(data.GetSpell(255), nullptr);
    data.GetSpell(255)[7] = 1;
    EXPECT_EQ(data.runes, nullptr);

    // Different counts show that each table has its own limit: index 2 is the third creature but
    // past the two spells.
    SkullExeData few(3, 2);
    EXPECT_NE(few.GetCreature(2), nullptr);
    EXPECT_EQ(few.GetSpell(2), nullptr);
}

TEST(SkullExeData, ResetCreaturesGivesPlainRecords) {
    Bytes image = ProgramImage();
    // A filler in a byte whose reset value is zero shows that the records are cleared, not just
    // overwritten at the six places that get a value.
    for (int i = 0; i < 62; ++i) Creature(image, i)[10] = 0xEE;
    SkullExeData data;
    ASSERT_TRUE(LoadInto(data, image));
    ASSERT_TRUE(data.ResetCreatures());
    Bytes expected(36, 0);
    expected[2] = 50;
    expected[4] = 10;
    expected[23] = 1;
    expected[24] = 0x11;
    expected[27] = 0xF0;
    expected[29] = 10;
    for (int i = 0; i < 62; ++i) EXPECT_EQ(Bytes(data.GetCreature(i), data.GetCreature(i) + 36), expected) << i;
}

TEST(SkullExeData, CreatureExport) {
    WithNameTables folder;
    Bytes image = ProgramImage();
    unsigned char* c = Creature(image, 7);
    c[0] = 0x21;
    // Bytes 4 and 5 are one little-endian word, 0x1234 = 4660 hit points.
    c[4] = 0x34;
    c[5] = 0x12;
    c[9] = 0x44;
    c[14] = 0x81;
    c[15] = 0xA5;
    // Two values share a byte, high half first: 0x35 is FIRE RES 3 and B24 5, and 0x9C below is
    // B25 9 and POISON RES 12.
    c[24] = 0x35;
    c[25] = 0x9C;
    // Flags are numbered from the top bit, so 0x80 sets B27F0 and not B27F7.
    c[27] = 0x80;
    c[35] = 200;
    SkullExeData data;
    ASSERT_TRUE(LoadInto(data, image));
    bool ok = false;
    auto rows = Export(data, SKULL_CSV_CREATURES, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(rows.size(), 63u);
    ASSERT_EQ(rows[0].size(), 77u);
    EXPECT_EQ(rows[0][0], "AI NAME");
    EXPECT_EQ(rows[0][76], "B35");
    for (const auto& row : rows) EXPECT_EQ(row.size(), 77u);
    EXPECT_EQ(rows[1][0], "??? Amplifier Like");
    EXPECT_EQ(rows[62][0], "Ghost");  // creature 61, the last row

    struct Expect {
        const char* column;
        const char* value;
    };
    const size_t r = 8;  // creature 7
    EXPECT_EQ(rows[r][0], "Fountain");
    for (Expect e : {Expect{"B0F0", "0"}, {"B0F1", "0"},          {"NON-MATERIAL", "1"},  {"B0F3", "0"},
                     {"B0F6", "0"},       {"NON-CREATURE", "1"},  {"HIT POINTS", "4660"}, {"INVISIBLE", "1"},
                     {"FLYING", "1"},     {"SPLASH", "0"},        {"ATTACK1_08", "1"},    {"POISON CLOUD", "1"},
                     {"ATK:PUSH", "0"},   {"POISON BOLT", "1"},   {"POISON BLOB", "0"},   {"PUSH", "1"},
                     {"PULL", "0"},       {"OTHER SPELLS", "10"}, {"FIRE RES", "3"},      {"B24", "5"},
                     {"B25", "9"},        {"POISON RES", "12"},   {"B27F0", "1"},         {"B27F7", "0"},
                     {"B35", "200"}})
        EXPECT_EQ(CellOf(rows, r, e.column), e.value) << e.column;
    for (size_t col = 1; col < 77; ++col) EXPECT_EQ(rows[3][col], "0") << rows[0][col];
}

TEST(SkullExeData, CreatureNamesFromANamesTable) {
    WithNameTables folder;
    SkullExeData data;
    ASSERT_TRUE(LoadInto(data, ProgramImage()));
    // Forty characters are more than the export keeps; 31 of them come out. The names table ends
    // with row 2, so creature 4, in row 5 of the export, gets its usual name instead.
    const std::string longName(40, 'x');
    const std::string text = "N;NAME\n0;Rat\n1;" + longName + "\n2;\n";
    ZFile names;
    names.Write(text.data(), static_cast<uint32_t>(text.size()));
    names.Finish();
    auto rows = Export(data, SKULL_CSV_CREATURES, nullptr, &names);
    EXPECT_EQ(rows[1][0], "Rat");
    EXPECT_EQ(rows[2][0], std::string(31, 'x'));
    EXPECT_EQ(rows[5][0], "Pillars");  // beyond the table's rows
}

TEST(SkullExeData, SpellExport) {
    WithNameTables folder;
    Bytes image = ProgramImage();
    unsigned char* s = Spell(image, 0);
    s[0] = 0x60;
    s[1] = 0;
    s[2] = 0x6C;
    s[3] = 0x77;
    s[4] = static_cast<unsigned char>(-3);
    s[5] = 19;
    // Bytes 6 and 7 are the word 0x0171: type 1 in the low four bits, result 0x17 = 23 in the next
    // six, then V4 and V5, both 0.
    s[6] = 0x71;
    s[7] = 0x01;
    // Spell 1: a missile whose result is spell 16, V4 2, V5 3.
    const unsigned word1 = 2 | (16 << 4) | (2 << 10) | (3 << 12);
    Spell(image, 1)[6] = word1 & 0xFF;
    Spell(image, 1)[7] = word1 >> 8;
    // Spell 2: a summoning of creature 14; spell 3: a missile of result 40.
    Spell(image, 2)[6] = 4 | (14 << 4);
    // 40 << 4 is 0x280, so the result spreads over both bytes: 82, which includes the type, and
    // 02.
    Spell(image, 3)[6] = static_cast<unsigned char>(2 | (40 << 4));
    Spell(image, 3)[7] = (40 << 4) >> 8;
    Spell(image, 4)[6] = 7;  // a type without a name
    Spell(image, 4)[0] = 0x50;
    SkullExeData data;
    ASSERT_TRUE(LoadInto(data, image));
    bool ok = false;
    auto rows = Export(data, SKULL_CSV_SPELLS, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(rows.size(), 35u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"ID", "SPELL NAME", "POWER", "INFLUENCE", "FORM", "ALIGNMENT",
                                                 "DIFFICULTY", "SKILL", "SKILL NAME", "RESULT", "RESULT NAME", "TYPE",
                                                 "TYPE NAME", "V4", "V5"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"0", "Long Light", "SAR", "VEN", "___", "LO", "-3", "19",
                                                 "Wizard 4: Water", "23", "Potion 23", "1", "Potion", "0", "0"}));
    EXPECT_EQ(CellOf(rows, 2, "RESULT NAME"), "Fireball");
    EXPECT_EQ(CellOf(rows, 2, "TYPE NAME"), "Missile");
    EXPECT_EQ(CellOf(rows, 2, "V4"), "2");
    EXPECT_EQ(CellOf(rows, 2, "V5"), "3");
    EXPECT_EQ(CellOf(rows, 3, "RESULT NAME"), "Attack Minion");
    EXPECT_EQ(CellOf(rows, 4, "RESULT NAME"), "null");  // row 40 of the spell table is empty
    EXPECT_EQ(CellOf(rows, 5, "RESULT NAME"), "null");
    EXPECT_EQ(CellOf(rows, 5, "TYPE NAME"), "Unknown");
    EXPECT_EQ(CellOf(rows, 5, "ALIGNMENT"), "???");
    EXPECT_EQ(CellOf(rows, 6, "TYPE NAME"), "Unknown");  // type 0
    EXPECT_EQ(rows[34][1], "Pull");
}

TEST(SkullExeData, RuneExportAndMissingTables) {
    qdltest::TempDir dir;  // no name tables here: their lookups give "null"
    Bytes image = ProgramImage();
    image[kSkullRuneOffset + 0] = 1;
    // The 24 runes fill four rows of six: index 0 is SYMBOL1 of the first class, index 23 is
    // SYMBOL6 of the last, and the sign is kept.
    image[kSkullRuneOffset + 23] = static_cast<unsigned char>(-2);
    Spell(image, 0)[6] = 0x71;
    SkullExeData data;
    ASSERT_TRUE(LoadInto(data, image));
    bool ok = false;
    auto rows = Export(data, SKULL_CSV_RUNES, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"CLASS", "SYMBOL1", "SYMBOL2", "SYMBOL3", "SYMBOL4", "SYMBOL5", "SYMBOL6"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"POWER", "1", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(rows[4], (std::vector<std::string>{"ALIGNMENT", "0", "0", "0", "0", "0", "-2"}));
    qdltest::Captured said = qdltest::Capture([&] { rows = Export(data, SKULL_CSV_SPELLS, &ok); });
    EXPECT_NE(said.err.find("Can't open file qdl/DMX_Potions.csv"), std::string::npos) << said.err;
    EXPECT_EQ(CellOf(rows, 1, "RESULT NAME"), "null");

    // Tables of its own: 62 rows of zeros, no rune table, unknown kinds.
    SkullExeData own(256, 256);
    // The export stops at 62 creature rows though the holder has 256. The rune table is null here,
    // so that kind is refused like the unknown ones, with nothing written.
    rows = Export(own, SKULL_CSV_CREATURES, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(rows.size(), 63u);
    for (int kind : {static_cast<int>(SKULL_CSV_RUNES), 3, -1}) {
        ZFile out;
        EXPECT_FALSE(own.ExportCsv(&out, kind, nullptr)) << kind;
        EXPECT_EQ(out.Size(), 0u);
    }
    // Fewer than 62 records: only those are written.
    SkullExeData few(5, 5);
    rows = Export(few, SKULL_CSV_CREATURES, &ok);
    EXPECT_EQ(rows.size(), 6u);
    rows = Export(few, SKULL_CSV_SPELLS, &ok);
    EXPECT_EQ(rows.size(), 6u);
    SkullExeData empty;
    EXPECT_FALSE(empty.ExportCsv(nullptr, 0, nullptr));
}

}  // namespace
