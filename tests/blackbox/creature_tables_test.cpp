// The creature animation and creature table commands run by the real
// binary from start-up scripts: the ANM2 tables a script builds, a
// test-built Dungeon Master II program image edited by "modify ai",
// exported by "export csv" and written back by "end skull_exe" (compared
// byte by byte), a program file too short for its tables, and the creature
// records of an archive build that become archive entries at the end of
// the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using Bytes = std::vector<unsigned char>;
using qdltest::RunQuandrel;
using qdltest::RunResult;
using qdltest::TempDir;

// Offsets of the tables in the program file, and its shortest length.
constexpr size_t kCreatures = 468856;
// The gap up to kMinimum is 485154 - 484882 = 272 bytes, which is 34 records of 8 bytes, matching
// the 34 spell rows under the header in the exported table. The shortest length is therefore the
// end of the spell table.
constexpr size_t kSpells = 484882;
constexpr size_t kMinimum = 485154;

// The script is stored in the test folder, which is also the working directory of the run, so
// relative paths inside a script such as t/f.exe resolve there. A second call with the default
// name replaces the earlier script, while the other files in the folder stay.
RunResult RunScript(const TempDir& dir, const std::string& script, const std::string& name = "s.script") {
    dir.Write(name, script);
    return RunQuandrel({"-soff", "-sin", name}, "", dir.Path());
}

// The name tables of the runtime folder, copied into the test's folder.
void CopyNameTables(const TempDir& dir) {
    for (const char* name : {"DMX_Creatures.csv", "DMX_Potions.csv", "DMX_Spells.csv"}) {
        std::ifstream in(qdltest::RuntimeDir() + "/qdl/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // A table that cannot be opened also leaves the text empty, so this catches a missing file
        // too. The assertion returns only from this helper, but googletest skips the test body
        // once SetUp has recorded a fatal failure.
        ASSERT_FALSE(text.str().empty()) << name;
        dir.Write(std::string("qdl/") + name, text.str());
    }
}

// Splits at the newline only, so the carriage return of a CRLF line stays at its end, and the
// expected strings below include it. A final newline adds no empty last element, which keeps the
// row counts exact.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// Offsets at which two files differ, with the bytes of the second.
std::vector<std::pair<size_t, unsigned>> Differences(const Bytes& a, const Bytes& b) {
    std::vector<std::pair<size_t, unsigned>> out;
    // Stops at the end of the shorter input, so a difference in length alone yields nothing here.
    // ModifyExportAndWriteBack asserts equal sizes before it compares.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) out.push_back({i, b[i]});
    return out;
}

TEST(Anm2Script, StaticTemplateWritesTheFourTables) {
    TempDir dir;
    // The script lies in a/ while the program runs one level above. The tables are expected in a/
    // as well, which shows that "save anm2" places them beside the script and not in the working
    // directory.
    auto r = RunScript(dir, "create anm2\ntemplate anm2 static\nsave anm2 crt\n", "a/s.script");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(dir.ReadBytes("a/crt.FB.bin"), (Bytes{17, 0, 0, 0, 0xFF, 0xFF, 1, 0}));
    EXPECT_EQ(dir.ReadBytes("a/crt.FE.bin"), (Bytes{64, 64, 64, 64}));
    EXPECT_EQ(dir.ReadBytes("a/crt.FC.bin"), (Bytes{127, 15, 0, 16, 127, 15, 0, 16}));
    EXPECT_EQ(dir.ReadBytes("a/crt.FD.bin"), (Bytes{16, 19, 18, 19, 12, 0, 0, 16, 16, 19, 18, 19, 12, 0, 0, 16}));
}

TEST(Anm2Script, FramesScalesAndAnimations) {
    TempDir dir;
    auto r = RunScript(dir,
                       "create anm2\n"
                       "add scale 1 100 50 25 10\n"
                       "add frame 0 images 1 2 3 4 scale 1 sound 9 nosound action\n"
                       "add frame 1 sound 5 stoppable endsequence fc03 7\n"
                       "add frame 2 fc02 0x11 action images 5 6\n"
                       "add animation attack1 frame 2\n"
                       "add animation death frame 0x102\n"
                       "save anm2 bat\n");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    // Percentages become 64ths, rounded down: 100 gives 64, 50 gives 32, 25 gives 16 and 10 gives
    // 6 (6.4). The second and third values trade places in the table. Scale 0 was never added, so
    // its four bytes are filled with zeros.
    EXPECT_EQ(dir.ReadBytes("bat.FE.bin"), (Bytes{0, 0, 0, 0, 64, 16, 32, 6}));
    // Frame 2's "images" runs out of pieces: the missing picture numbers are 0.
    EXPECT_EQ(dir.ReadBytes("bat.FD.bin"),
              (Bytes{1, 2, 3, 4, 12, 1, 0, 16, 16, 19, 18, 19, 12, 0, 0, 16, 5, 6, 0, 0, 12, 0, 0, 16}));
    // Four bytes for each frame. "nosound" undoes the earlier "sound 9" and puts back 127, the
    // value the static template has. Both frames with "action" show 31 (15 + 16) in the second
    // byte and bit 7 in the third. Frame 2 combines that bit with its fc02 value: 0x11 | 0x80 =
    // 0x91.
    EXPECT_EQ(dir.ReadBytes("bat.FC.bin"), (Bytes{127, 31, 0x80, 16, 5, 15, 0x40, 7, 127, 31, 0x91, 16}));
    // Each animation takes four bytes, the last two being the frame number with its low byte
    // first, so 0x102 is stored as 2, 1. Animations may name a frame that was never added: only
    // frames 0 to 2 exist here and the run still succeeds.
    EXPECT_EQ(dir.ReadBytes("bat.FB.bin"), (Bytes{8, 0, 2, 0, 19, 0, 2, 1}));
}

TEST(Anm2Script, WordsWithoutABuilderOrOutsideTheTablesFail) {
    TempDir dir;
    auto r = RunScript(dir, "save anm2 x\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("create anm2 first"), std::string::npos) << r.err;
    EXPECT_FALSE(dir.Exists("x.FB.bin"));
    // Both "add" lines are out of range, yet the script carries on to "save". Errors show in the
    // exit code and do not end the run.
    r = RunScript(dir, "create anm2\nadd frame 300 images 1 1 1 1\nadd scale 256 1 1 1 1\nsave anm2 y\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("frame 300 is outside 0 to 255"), std::string::npos) << r.err;
    // Neither rejected line left a trace: the table holds just one frame with the default bytes,
    // the same ones frame 1 gets in the test above when it names no images.
    EXPECT_EQ(dir.ReadBytes("y.FD.bin"), (Bytes{16, 19, 18, 19, 12, 0, 0, 16}));
}

// Keeps the program file twice, as t/f.exe on disk and as image in memory, so that a test can
// compare what the binary writes with what it was given. Changes made to image after SetUp do not
// reach the disk unless a test writes them.
class ProgramScript : public ::testing::Test {
protected:
    void SetUp() override {
        CopyNameTables(dir);
        image.assign(kMinimum, 0);
        // Spell 0: a potion of result 23.
        image[kSpells + 6] = 0x71;
        // With the low byte first the two bytes read 0x0171. The low four bits give type 1,
        // Potion, and 0x171 >> 4 = 0x17 = 23 is the result number. ModifyExportAndWriteBack
        // expects both in the first spell row.
        image[kSpells + 7] = 0x01;
        Creature(5)[4] = 30;
        Creature(5)[9] = 0x04;
        dir.Write("t/f.exe", image);
    }
    // Points into image, so it is valid only after image has its full size and until it is
    // resized. Records are 36 bytes long.
    unsigned char* Creature(int i) { return &image[kCreatures + 36 * i]; }
    // The offset in the whole file, for example At(5, 4) = 468856 + 180 + 4 = 469040.
    size_t At(int creature, int byte) const { return kCreatures + 36 * creature + byte; }

    TempDir dir;
    Bytes image;
};

TEST_F(ProgramScript, ModifyExportAndWriteBack) {
    auto r = RunScript(dir,
                       "use skull_exe t/f.exe\n"
                       "modify ai 5 hp 0\n"
                       "modify ai 5 flag ghost true\n"
                       "export csv ai t/ai.csv\n"
                       "export csv spell t/s.csv\n"
                       "end skull_exe t/g.exe\n");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    const Bytes written = dir.ReadBytes("t/g.exe");
    ASSERT_EQ(written.size(), image.size());
    // Hit points at least 1 (u16 at byte 4), non-material bit 5 of byte 0.
    EXPECT_EQ(Differences(image, written), (std::vector<std::pair<size_t, unsigned>>{{At(5, 0), 0x20}, {At(5, 4), 1}}));

    const std::vector<std::string> ai = Lines(dir.Read("t/ai.csv"));
    ASSERT_EQ(ai.size(), 63u);
    EXPECT_EQ(ai[0].rfind("AI NAME;B0F0;B0F1;NON-MATERIAL;B0F3;B0F4;B0F5;B0F6;NON-CREATURE;PASSABLE;", 0), 0u) << ai[0];
    EXPECT_NE(ai[0].find(";B34;B35;\r"), std::string::npos) << ai[0];
    EXPECT_EQ(ai[6].rfind("Stalagmite;0;0;1;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;1;0;0;0;0;0;0;0;0;1;", 0), 0u) << ai[6];
    EXPECT_EQ(ai[62].rfind("Ghost;", 0), 0u) << ai[62];

    const std::vector<std::string> spells = Lines(dir.Read("t/s.csv"));
    ASSERT_EQ(spells.size(), 35u);
    EXPECT_EQ(spells[0],
              "ID;SPELL NAME;POWER;INFLUENCE;FORM;ALIGNMENT;DIFFICULTY;SKILL;SKILL NAME;RESULT;"
              "RESULT NAME;TYPE;TYPE NAME;V4;V5;\r");
    EXPECT_EQ(spells[1], "0;Long Light;___;___;___;___;0;0;Global Fighter 0;23;Potion 23;1;Potion;0;0;\r");
}

TEST_F(ProgramScript, ModifyAiCases) {
    struct Case {
        const char* what;
        const char* lines;
        bool fails;
        std::vector<std::pair<size_t, unsigned>> changes;  // as offsets from creature 0
    };
    auto at = [](int creature, int byte) { return static_cast<size_t>(36 * creature + byte); };
    std::vector<std::pair<size_t, unsigned>> flying;
    // Creature 5 already has this bit from SetUp. Setting it again changes no byte, so 61
    // differences are expected although the command reaches all 62 creatures.
    for (int c = 0; c < 62; ++c)
        if (c != 5) flying.push_back({at(c, 9), 0x04});
    // In the commands ".." means the creature used last, "++" the one after it and "**" all of
    // them. The five attack and spell commands leave five bits set in bytes 14 and 15, so each
    // adds its bit and keeps the earlier ones.
    const Case cases[] = {
        {"armor at least 10", "modify ai 5 armor 3\n", false, {{at(5, 2), 10}}},
        {"hp as a word", "modify ai 2 hp 0x1234\n", false, {{at(2, 4), 0x34}, {at(2, 5), 0x12}}},
        {"str and poison", "modify ai 1 str 255\nmodify ai .. poison 7\n", false, {{at(1, 6), 255}, {at(1, 7), 7}}},
        {"all creatures, 62 of them", "modify ai ** flag flying true\n", false, flying},
        {"++ after 3", "modify ai 3 binchar10 1\nmodify ai ++ binchar10 2\n", false, {{at(3, 10), 1}, {at(4, 10), 2}}},
        {"the last byte", "modify ai 0 binchar35 200\n", false, {{at(0, 35), 200}}},
        {"a flag cleared", "modify ai 5 flag flying false\n", false, {{at(5, 9), 0}}},
        {"attack and spell bits",
         "modify ai 6 attack steal\nmodify ai 6 attack attack2\nmodify ai 6 spell pull\n"
         "modify ai 6 spell push\nmodify ai 6 attack push\n",
         false,
         {{at(6, 14), 0x0E}, {at(6, 15), 0x0C}}},
        {"no creature 70", "modify ai 70 hp 5\n", true, {}},
    };
    for (const Case& c : cases) {
        // Each case loads the untouched t/f.exe and writes to t/g.exe, so changes do not pile up
        // from case to case. The failing case follows one that changed bytes and expects no
        // difference, so t/g.exe must be written anew even after a failed command.
        auto r = RunScript(dir, std::string("use skull_exe t/f.exe\n") + c.lines + "end skull_exe t/g.exe\n");
        EXPECT_EQ(r.exitCode, c.fails ? 1 : 0) << c.what << "\n" << r.err;
        std::vector<std::pair<size_t, unsigned>> changes;
        for (auto [offset, value] : Differences(image, dir.ReadBytes("t/g.exe")))
            changes.push_back({offset - kCreatures, value});
        EXPECT_EQ(changes, c.changes) << c.what;
    }
}

TEST_F(ProgramScript, TooShortProgramIsRefusedAndNothingIsWritten) {
    // One byte below the limit, to pin the exact boundary. The fixture's own image has exactly
    // kMinimum bytes and is accepted.
    dir.Write("t/short.exe", Bytes(kMinimum - 1, 0));
    auto r = RunScript(dir,
                       "use skull_exe t/short.exe\n"
                       "modify ai 5 hp 40\n"
                       "export csv ai t/ai.csv\n"
                       "end skull_exe t/g.exe\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("ERROR:Can't read the program file short.exe: 485153 bytes, the tables need 485154."),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(dir.Exists("t/g.exe"));
    EXPECT_FALSE(dir.Exists("t/ai.csv"));
}

TEST_F(ProgramScript, ExportNeedsTheImageModeAndATable) {
    // The existing text shows that a refused export leaves its target alone. The first export
    // comes before any program is named, the second after a failed load, and neither may empty the
    // file.
    dir.Write("t/old.csv", "keep me");
    auto r = RunScript(dir, "export csv ai t/old.csv\nuse skull_exe t/missing.exe\nexport csv rune t/old.csv\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Can't open file t/missing.exe"), std::string::npos) << r.err;
    EXPECT_EQ(dir.Read("t/old.csv"), "keep me");
    // A rune table exists in a loaded program.
    r = RunScript(dir, "use skull_exe t/f.exe\nexport csv rune t/r.csv\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Lines(dir.Read("t/r.csv")).size(), 5u);
}

// The entries of the entry table in an archive file: the table is found by
// its fixed 16-byte header, after its magic and its big-endian count.
struct Entry {
    // One entry is eight bytes: six single bytes in this order, then a 16-bit value with its high
    // byte first.
    unsigned category, index, type, e1, e2, e3, value;
    bool operator==(const Entry&) const = default;
};
std::vector<Entry> EntryTable(const Bytes& archive) {
    static const Bytes kHeader = {0x00, 0x07, 0x54, 0x01, 0x49, 0x01, 0x44, 0x01,
                                  0x53, 0x01, 0x46, 0x01, 0x47, 0x01, 0x50, 0x02};
    std::vector<Entry> entries;
    auto at = std::search(archive.begin(), archive.end(), kHeader.begin(), kHeader.end());
    // The magic and the count take the four bytes before the header, so a match nearer to the
    // start cannot be a table. Without this check the count would be read from before the buffer.
    if (at == archive.end() || at - archive.begin() < 4) return entries;
    const size_t start = static_cast<size_t>(at - archive.begin());
    const size_t count = archive[start - 2] * 256u + archive[start - 1];
    // The second condition ends the walk when the count promises more entries than the archive has
    // bytes for, so a cut-off table gives a shorter list and no read past the end.
    for (size_t i = 0, p = start + 16; i < count && p + 8 <= archive.size(); ++i, p += 8)
        entries.push_back({archive[p], archive[p + 1], archive[p + 2], archive[p + 3], archive[p + 4], archive[p + 5],
                           archive[p + 6] * 256u + archive[p + 7]});
    return entries;
}

TEST_F(ProgramScript, ArchiveBuildTurnsCreatureRecordsIntoEntries) {
    // Puts an output folder in place before the run, since the dump checked below is expected
    // there.
    dir.Write("output/keep", "");
    dir.Write("t/b.script", "modify ai 3 hp 40\nmodify ai 3 hp 40\n");
    auto r = RunScript(dir, "fastbuild gdat2 t/b.script t/out.dat\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<Entry> entries = EntryTable(dir.ReadBytes("t/out.dat"));
    size_t creatureEntries = 0;
    for (const Entry& e : entries) creatureEntries += e.category == 25;
    // Every byte of every record becomes an entry of its own, for indexes 0 to 253, although the
    // script touched only creature 3. Repeating the same command adds nothing. The fourth field is
    // the byte number, so hp 40 appears as 40 at byte 4 and 0 at byte 5.
    EXPECT_EQ(creatureEntries, 254u * 36u);
    auto has = [&](const Entry& wanted) { return std::find(entries.begin(), entries.end(), wanted) != entries.end(); };
    EXPECT_TRUE(has({25, 3, 11, 4, 0, 0, 40}));
    EXPECT_TRUE(has({25, 3, 11, 5, 0, 0, 0}));
    EXPECT_TRUE(has({25, 253, 11, 35, 0, 0, 0}));
    EXPECT_FALSE(has({25, 254, 11, 0, 0, 0, 0}));

    const std::vector<std::string> dump = Lines(dir.Read("output/dump_last.script"));
    ASSERT_EQ(dump.size(), 254u * 36u);
    EXPECT_EQ(dump[0], "add entry category 25 index 0 type b16 internal 0 0x00 0x00 value 0\r");
    // Rows are ordered by creature and then by byte, so creature 3, byte 4 is row 3 * 36 + 4 =
    // 112, counted from zero.
    EXPECT_EQ(dump[3 * 36 + 4], "add entry category 25 index 3 type b16 internal 4 0x00 0x00 value 40\r");
}

TEST_F(ProgramScript, ArchiveBuildWithALoadedProgramAddsNoCreatureEntries) {
    // The same two "modify ai" lines as in the test above, but after "use skull_exe". With a
    // program loaded they produce no archive entries of category 25 and no dump.
    dir.Write("t/c.script", "use skull_exe t/f.exe\nmodify ai 3 hp 40\nmodify ai 3 hp 40\n");
    auto r = RunScript(dir, "fastbuild gdat2 t/c.script t/out.dat\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(dir.Exists("t/out.dat"));
    for (const Entry& e : EntryTable(dir.ReadBytes("t/out.dat"))) EXPECT_NE(e.category, 25u);
    EXPECT_FALSE(dir.Exists("output/dump_last.script"));
}

}  // namespace
