// The real quandrel binary extracting test-built archives: the run modes
// dm2x and dm1x, the script commands "execute" and "export gdat2", bad
// arguments, archive names that try to leave the output folder, output
// folders that cannot be made and truncated archives.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "gdat/archive_writers.h"
#include "gdat/busy_archive.h"
#include "support/dungeon/bmp24.h"
#include "support/test_support.h"

namespace {

using gdattest::Bytes;
using gdattest::Element;
using gdattest::Entry;
using gdattest::GameText;
using qdltest::RunQuandrel;
using qdltest::TempDir;

// Creature 3 is named "BIG BAT", weapon 0 "../../x"; a value entry of
// category 16 and a raw element of the creature.
Bytes Archive() {
    const std::vector<Entry> entries = {
        {15, 3, 5, 0, 240, 0, 3},
        {15, 3, 8, 0, 0, 0, 4},
        {16, 0, 5, 24, 0, 0, 5},
        {16, 0, 12, 0, 0, 0, 7},
    };
    std::vector<Element> elements = {
        {gdattest::EntryTable(entries)}, {{}}, {{'v', 0}}, {GameText("BIG BAT")}, {{1, 2, 3}}, {GameText("../../x")},
    };
    return gdattest::Gdat2File(elements, 0x8005, false);
}

std::vector<unsigned char> AsFile(const Bytes& b) { return std::vector<unsigned char>(b.begin(), b.end()); }

TEST(ArchiveExtract, Dm2xWritesTheTreeInsideTheOutputFolder) {
    TempDir dir;
    dir.Write("t/a.dat", AsFile(Archive()));
    auto r = RunQuandrel({"-m", "dm2x", "-fin", "t/a.dat", "-dout", "t/x"}, "", dir.Path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(qdltest::InOrder(r.out, {"DM2 Data Extractor.\n", "Input file = t/a.dat\n", "Output dir = t/x\n",
                                         "Autodetect pack as DM2 gdat.\n", "Creating Creatures directory ... done.",
                                         "Saving usage item list ... done."}));
    EXPECT_TRUE(dir.Exists("t/x/PACK/Creatures/003_BIG_BAT/data00003.txt"));
    EXPECT_TRUE(dir.Exists("t/x/PACK/Creatures/003_BIG_BAT/data00004.bin"));
    EXPECT_TRUE(dir.Exists("t/x/PACK/Weapons/000_____x/data00005.txt"));
    EXPECT_FALSE(dir.Exists("x"));
    EXPECT_FALSE(dir.Exists("t/x/PACK/x"));
    EXPECT_EQ(dir.Read("t/x/data00000.ent1"),
              "000000;0f;03;05;00;f0;00;000003\r\n000001;0f;03;08;00;00;00;000004\r\n"
              "000002;10;00;05;18;00;00;000005\r\n000003;10;00;0c;00;00;00;000007\r\n");
    EXPECT_TRUE(dir.Exists("t/x/_usage.csv"));
    EXPECT_TRUE(dir.Exists("t/x/_graphics.map"));
    EXPECT_EQ(dir.ReadBytes("t/x/data/data00004.data"), (std::vector<unsigned char>{1, 2, 3}));
}

TEST(ArchiveExtract, BadArgumentsAndUnmakeableFolders) {
    TempDir dir;
    dir.Write("a.dat", AsFile(Archive()));
    dir.Write("blocker", "a file");
    const struct {
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {{"-m", "dm2x", "-fin", "a.dat"}, "Output dir = \n"},
        {{"-m", "dm1x", "-dout", "o"}, "Input file = \n"},
        {{"-m", "dm2x", "-fin", "a.dat", "-dout", "blocker"}, "Output dir = blocker\n"},
        {{"-m", "dm2x", "-fin", "missing.dat", "-dout", "o"}, "Input file = missing.dat\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        auto r = RunQuandrel(c.args, "", dir.Path());
        EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("(null)"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("Extracting item"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("Decoding item"), std::string::npos) << r.out;
    }
    EXPECT_FALSE(dir.Exists("o"));
    auto r = RunQuandrel({"-m", "dm2x", "-fin", "a.dat"}, "", dir.Path());
    EXPECT_NE(r.err.find("Bad arguments."), std::string::npos) << r.err;
    r = RunQuandrel({"-m", "dm2x", "-fin", "a.dat", "-dout", "blocker"}, "", dir.Path());
    EXPECT_NE(r.err.find("Can't create the output folder blocker/"), std::string::npos) << r.err;
}

// A 4,630-element archive: every step's line comes in element order (the
// decoding, held while the folders pause, after the pauses), every element
// writes what it must, and a file that cannot be saved fails its line and
// the run.
TEST(ArchiveExtract, Dm2xOfABusyArchiveLogsEachStepInElementOrder) {
    using gdattest::BusyCategory;
    using gdattest::BusyDamaged;
    using gdattest::BusyIndex;
    TempDir dir;
    dir.Write("t/busy.dat", AsFile(gdattest::BusyArchive()));
    dir.Write("t/x/PACK/Weapons/002/data00251.bmp/x", "");  // a folder where a picture goes
    auto r = RunQuandrel({"-m", "dm2x", "-fin", "t/busy.dat", "-dout", "t/x"}, "", dir.Path());
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("ERROR:Can't save file t/x/PACK/Weapons/002/data00251.bmp: Is a directory\n"),
              std::string::npos)
        << r.err;

    const char* kFolders[17] = {};
    kFolders[9] = "Wall_Decorations";
    kFolders[10] = "Ground_Decorations";
    kFolders[15] = "Creatures";
    kFolders[16] = "Weapons";
    std::vector<std::string> decoding, extracting;
    std::set<std::string> files = {"_header.csv", "_uncategorized.csv", "_usage.csv", "_graphics.map",
                                   "data00000.ent1", "PACK/Weapons/002/data00251.bmp/x"};
    char text[128];
    auto step = [&](std::vector<std::string>* lines, const char* what, uint32_t i, const char* tag, bool ok) {
        snprintf(text, sizeof text, "%s item %05u/04630 as %s ... %s", what, i, tag, ok ? "done." : "failed.");
        lines->push_back(text);
    };
    step(&decoding, "Decoding", 0, "ENT1", true);
    step(&extracting, "Extracting", 0, "ENT1", true);
    files.insert("data/data00000.data");
    for (uint32_t i = gdattest::kBusyFirstPicture; i <= gdattest::kBusyLastPicture; ++i) {
        const bool referenced = BusyCategory(i) != 0;
        step(&decoding, "Decoding", i, referenced ? "IMG3" : "RAW1", referenced ? !BusyDamaged(i) : true);
        snprintf(text, sizeof text, "data/data%05u.data", i);
        files.insert(text);
        if (referenced && BusyDamaged(i)) continue;
        step(&extracting, "Extracting", i, referenced ? "IMG*" : "RAW*", i != 251);
        if (!referenced) {
            snprintf(text, sizeof text, "data%05u.bin", i);
            files.insert(text);
            continue;
        }
        // The blocked picture stops at its first file.
        for (const char* ending : {".bmp", ".idx", ".pal.bmp"}) {
            snprintf(text, sizeof text, "PACK/%s/%03u/data%05u%s", kFolders[BusyCategory(i)], BusyIndex(i), i, ending);
            if (i != 251) files.insert(text);
        }
    }
    for (uint32_t i = 1000; i < 1400; ++i) {
        if (i % 3 == 0) continue;
        step(&decoding, "Decoding", i, "RAW1", true);
        step(&extracting, "Extracting", i, "RAW*", true);
        snprintf(text, sizeof text, "data/data%05u.data", i);
        files.insert(text);
        snprintf(text, sizeof text, "data%05u.bin", i);
        files.insert(text);
    }
    std::vector<std::string> all = decoding;
    all.push_back("Creating Wall_Decorations directory ... done.");
    all.push_back("Creating Weapons/029 directory ... done.");
    all.push_back("Saving usage item list ... done.");
    all.insert(all.end(), extracting.begin(), extracting.end());
    EXPECT_TRUE(qdltest::InOrder(r.out, all)) << r.out.substr(0, 3000);
    // Each line once, and nothing of the decoding after the folders.
    for (const auto* lines : {&decoding, &extracting})
        for (const std::string& line : *lines)
            EXPECT_EQ(r.out.find(line), r.out.rfind(line)) << line;
    EXPECT_LT(r.out.rfind("Decoding item"), r.out.find("Creating "));

    std::set<std::string> written;
    const std::filesystem::path root = std::filesystem::path(dir.Path()) / "t/x";
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file()) written.insert(std::filesystem::relative(e.path(), root).string());
    EXPECT_TRUE(written == files) << written.size() << " files written, " << files.size() << " expected";
    EXPECT_EQ(dir.ReadBytes("t/x/data/data01001.data"),
              std::vector<unsigned char>(10 + 1001 % 50, static_cast<unsigned char>(1001 % 256)));
    EXPECT_EQ(dir.ReadBytes("t/x/data01001.bin"), dir.ReadBytes("t/x/data/data01001.data"));
}

// The folders below the output folder that cannot be made: the data folder
// stops the run before anything is decoded; the PACK folder fails the run,
// and the items are exported into the output folder itself.
TEST(ArchiveExtract, Dm2xFoldersThatCannotBeMade) {
    TempDir dir;
    dir.Write("a.dat", AsFile(gdattest::BusyArchive()));
    dir.Write("d/data", "a file");
    auto r = RunQuandrel({"-m", "dm2x", "-fin", "a.dat", "-dout", "d"}, "", dir.Path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("ERROR:Can't create the output folder d/data/: nothing extracted\n"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.out.find("Decoding item"), std::string::npos) << r.out;
    EXPECT_FALSE(dir.Exists("d/PACK"));

    dir.Write("p/PACK", "a file");
    r = RunQuandrel({"-m", "dm2x", "-fin", "a.dat", "-dout", "p"}, "", dir.Path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("ERROR:Can't create the folder p/PACK/\n"), std::string::npos) << r.err;
    EXPECT_TRUE(qdltest::InOrder(r.out, {"Decoding item 00670/04630 as IMG3 ... done.",
                                         "Extracting item 00258/04630 as IMG* ... done.",
                                         "Extracting item 01399/04630 as RAW* ... done."}))
        << r.out;
    EXPECT_EQ(r.out.find("Creating "), std::string::npos);
    EXPECT_TRUE(dir.Exists("p/data00258.bmp"));
    EXPECT_TRUE(dir.Exists("p/data/data00258.data"));
}

// A 563-element old graphics file (the first game's) goes through dm1x.
TEST(ArchiveExtract, Dm1xOldGraphicsFile) {
    TempDir dir;
    std::vector<Element> elements(563);
    elements[540].bytes = {1, 2, 3, 4};
    elements[540].fullSize = 9;
    dir.Write("g.dat", AsFile(gdattest::OldFile(elements, true)));
    auto r = RunQuandrel({"-m", "dm1x", "-fin", "g.dat", "-dout", "o"}, "", dir.Path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string header = dir.Read("o/_header.csv");
    EXPECT_EQ(qdltest::CountOf(header, "\r\n"), 563u);
    EXPECT_NE(header.find("00540,9,4\r\n"), std::string::npos);
    EXPECT_EQ(dir.ReadBytes("o/data/data00540.data"), (std::vector<unsigned char>{1, 2, 3, 4}));
    EXPECT_FALSE(dir.Exists("o/data/data00000.data"));
    EXPECT_TRUE(dir.Exists("o/_graphics.map"));
}

TEST(ArchiveExtract, TruncatedArchivesEndCleanly) {
    TempDir dir;
    const Bytes whole = Archive();
    for (size_t cut : {size_t{1}, size_t{3}, size_t{7}, size_t{15}, size_t{30}, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        dir.Write("c.dat", AsFile(Bytes(whole.begin(), whole.begin() + static_cast<long>(cut))));
        auto r = RunQuandrel({"-m", "dm2x", "-fin", "c.dat", "-dout", "c" + std::to_string(cut)}, "", dir.Path());
        EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
        EXPECT_NE(r.out.find("Goodbye"), std::string::npos) << r.out << r.err;
    }
}

TEST(ArchiveExtract, ScriptExecuteAndExportGdat2) {
    TempDir dir;
    dir.Write("a.dat", AsFile(Archive()));
    dir.Write("s.script",
              "execute dm2x -fin a.dat -dout e\n"
              "execute dm2x -fin a.dat\n"
              "export gdat2 a.dat g\n"
              "breakpoint\n");
    auto r = RunQuandrel({"-sin", "s.script", "-soff"}, "", dir.Path());
    EXPECT_TRUE(qdltest::InOrder(r.out, {"DM2 Data Extractor.\n", "Input file = a.dat\n", "Output dir = e\n",
                                         "DM2 Data Extractor.\n", "Input file = a.dat\n", "Output dir = \n"}))
        << r.out;
    EXPECT_NE(r.err.find("Bad arguments."), std::string::npos) << r.err;
    EXPECT_TRUE(dir.Exists("e/PACK/Creatures/003_BIG_BAT/data00003.txt"));
    EXPECT_TRUE(dir.Exists("g/PACK/Creatures/003_BIG_BAT/data00003.txt"));
    EXPECT_TRUE(dir.Exists("g/_usage.csv"));
    // The run ends with "export gdat2".
    EXPECT_EQ(r.out.find("Script: Breakpoint intercepted"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Ending L1 script"), std::string::npos) << r.out;
}

// ---- Uncompressed pictures in the games' form -------------------------------

// A w x h picture of 16 slots: an uncompressed 4-bit one (height word with
// the 0x8000 flag, depth 4, a zero byte, then the width and the height as
// plain size words), or with depth 8 its mapped values byte by byte.
struct SlotPicture {
    uint32_t w, h;
    std::vector<uint8_t> slots;  // w x h, row by row, 0..15
    std::vector<uint8_t> map;    // 16 palette indices
    uint8_t Value(size_t i) const { return map[slots[i]]; }
};

Bytes UncompressedForm(const SlotPicture& p, int depth, bool big) {
    Bytes b;
    gdattest::Put16(&b, p.w, big);
    gdattest::Put16(&b, 0x8000 | p.h, big);
    b.push_back(static_cast<uint8_t>(depth));
    b.push_back(0);
    gdattest::Put16(&b, p.w, big);
    gdattest::Put16(&b, p.h, big);
    if (depth == 8) {
        for (size_t i = 0; i < p.slots.size(); ++i) b.push_back(p.Value(i));
        return b;
    }
    // Rows padded to a whole byte, high nibble first, then the colour map.
    for (uint32_t y = 0; y < p.h; ++y)
        for (uint32_t x = 0; x < p.w; x += 2) {
            const uint8_t hi = p.slots[y * p.w + x];
            const uint8_t lo = x + 1 < p.w ? p.slots[y * p.w + x + 1] : 0;
            b.push_back(static_cast<uint8_t>(hi << 4 | lo));
        }
    b.insert(b.end(), p.map.begin(), p.map.end());
    return b;
}

// The same picture as a command stream: size words, six local colours (0),
// one "colour nibble" command a pixel (0x7s), then the colour map.
Bytes CommandForm(const SlotPicture& p, bool big) {
    Bytes b;
    gdattest::Put16(&b, p.w, big);
    gdattest::Put16(&b, p.h, big);
    b.insert(b.end(), {0, 0, 0});
    for (uint8_t s : p.slots) b.push_back(static_cast<uint8_t>(0x70 | s));
    b.insert(b.end(), p.map.begin(), p.map.end());
    return b;
}

std::string FindUnder(const std::string& root, const std::string& name) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.path().filename() == name) return e.path().string();
    return "";
}

// A file found under the test folder, by its full path.
std::vector<unsigned char> ReadIn(const TempDir& dir, const std::string& path) {
    return dir.ReadBytes(std::filesystem::relative(path, dir.Path()).string());
}

TEST(ArchiveExtract, UncompressedPicturesWithPlainSizeWords) {
    // 5 x 3 (odd: each row ends with a padding half byte) and 4 x 3.
    SlotPicture four{5, 3, {}, {}}, eight{4, 3, {}, {}};
    for (int k = 0; k < 16; ++k) {
        four.map.push_back(static_cast<uint8_t>(16 * k + 8 + k % 8));
        eight.map.push_back(static_cast<uint8_t>(255 - 15 * k));
    }
    for (uint32_t i = 0; i < 15; ++i) four.slots.push_back(static_cast<uint8_t>((i * 7 + 3) % 16));
    for (uint32_t i = 0; i < 12; ++i) eight.slots.push_back(static_cast<uint8_t>((i * 5 + 1) % 16));

    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian archive" : "little-endian archive");
        // Elements 1 and 2 in the uncompressed form; 3 and 4 the same
        // pictures as command streams, whose BMPs they must match.
        const std::vector<Entry> entries = {
            {15, 3, 1, 0, 0, 0, 1},
            {15, 3, 1, 1, 0, 0, 2},
            {15, 3, 1, 2, 0, 0, 3},
            {15, 3, 1, 3, 0, 0, 4},
        };
        std::vector<Element> elements = {
            {gdattest::EntryTable(entries)}, {UncompressedForm(four, 4, big)}, {UncompressedForm(eight, 8, big)},
            {CommandForm(four, big)},        {CommandForm(eight, big)},
        };
        TempDir dir;
        dir.Write("a.dat", AsFile(gdattest::Gdat2File(elements, 0x8005, big)));
        dir.Write("s.script", "export gdat2 a.dat g\n");
        auto x = RunQuandrel({"-m", "dm2x", "-fin", "a.dat", "-dout", "x"}, "", dir.Path());
        EXPECT_EQ(x.exitCode, 0) << x.out << x.err;
        auto g = RunQuandrel({"-sin", "s.script", "-soff"}, "", dir.Path());
        EXPECT_EQ(g.exitCode, 0) << g.out << g.err;
        for (const auto* r : {&x, &g}) {
            EXPECT_EQ(r->err.find("Too far"), std::string::npos) << r->err;
            EXPECT_EQ(r->err.find("Going through limits"), std::string::npos) << r->err;
        }
        for (const char* out : {"x", "g"}) {
            SCOPED_TRACE(out);
            const std::string root = dir.Path() + "/" + out;
            for (int k = 0; k < 2; ++k) {
                const SlotPicture& p = k == 0 ? four : eight;
                const std::string name = "data0000" + std::to_string(k + 1);
                const std::string reference = "data0000" + std::to_string(k + 3);
                const std::string bmpPath = FindUnder(root, name + ".bmp");
                ASSERT_FALSE(bmpPath.empty()) << name << ".bmp was not written";
                const bmpfix::File bmp = bmpfix::Parse(ReadIn(dir, bmpPath));
                ASSERT_TRUE(bmp.ok) << bmp.problem;
                EXPECT_EQ(bmp.width, static_cast<int32_t>(p.w));
                EXPECT_EQ(bmp.height, static_cast<int32_t>(p.h));
                // The palette indices of the pixels, as the index file holds them.
                const std::vector<unsigned char> idx = ReadIn(dir, FindUnder(root, name + ".idx"));
                ASSERT_EQ(idx.size(), 4 + 6 + p.slots.size() + 16);
                for (size_t i = 0; i < p.slots.size(); ++i) EXPECT_EQ(idx[10 + i], p.Value(i)) << "pixel " << i;
                // Their colours, as the command-stream form of the same picture draws them.
                const bmpfix::File ref = bmpfix::Parse(ReadIn(dir, FindUnder(root, reference + ".bmp")));
                ASSERT_TRUE(ref.ok) << ref.problem;
                for (uint32_t y = 0; y < p.h; ++y)
                    for (uint32_t xx = 0; xx < p.w; ++xx)
                        EXPECT_EQ(bmp.Pixel(xx, y), ref.Pixel(xx, y)) << name << " at " << xx << "," << y;
            }
        }
    }
}

// The first game's old graphics file holds 16-colour pictures (elements
// 0-532 of a 563-element file) in the same uncompressed form: element 5 is
// one with plain size words, element 6 the same picture as commands (a
// one-pixel run per pixel). Colours 9 and 10 are left out: their palette
// entries follow the element's palette set.
TEST(ArchiveExtract, Dm1xUncompressedPicturesWithPlainSizeWords) {
    SlotPicture p{5, 3, {}, {}};
    const uint8_t kSlots[] = {3, 12, 1, 8, 15, 6, 13, 4, 11, 2, 0, 7, 14, 5, 3};
    p.slots.assign(kSlots, kSlots + 15);
    for (int k = 0; k < 16; ++k) p.map.push_back(static_cast<uint8_t>(k));
    for (bool big : {true, false}) {
        SCOPED_TRACE(big ? "big-endian file" : "little-endian file");
        Bytes four = UncompressedForm(p, 4, big);
        four.erase(four.end() - 16, four.end());  // no colour map in the old file's form
        Bytes commands;
        gdattest::Put16(&commands, p.w, big);
        gdattest::Put16(&commands, p.h, big);
        for (uint8_t s : p.slots) commands.push_back(s);  // command 0: a run of one
        std::vector<Element> elements(563);
        elements[5].bytes = four;
        elements[6].bytes = commands;
        TempDir dir;
        dir.Write("g.dat", AsFile(gdattest::OldFile(elements, big)));
        auto r = RunQuandrel({"-m", "dm1x", "-fin", "g.dat", "-dout", "o"}, "", dir.Path());
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_EQ(r.err.find("Going through limits"), std::string::npos) << r.err;
        const bmpfix::File bmp = bmpfix::Parse(dir.ReadBytes("o/data00005.bmp"));
        const bmpfix::File ref = bmpfix::Parse(dir.ReadBytes("o/data00006.bmp"));
        ASSERT_TRUE(bmp.ok) << bmp.problem;
        ASSERT_TRUE(ref.ok) << ref.problem;
        ASSERT_EQ(bmp.width, 5);
        ASSERT_EQ(bmp.height, 3);
        for (uint32_t y = 0; y < p.h; ++y)
            for (uint32_t x = 0; x < p.w; ++x) EXPECT_EQ(bmp.Pixel(x, y), ref.Pixel(x, y)) << x << "," << y;
    }
}

// The demo archive of the runtime folder, extracted as the README shows.
TEST(ArchiveExtract, DemoArchiveOfTheRuntimeFolder) {
    TempDir dir;
    dir.CopyRuntime();
    auto r = RunQuandrel({"-m", "dm2x", "-fin", "gamedata/dm2sk/pc/graphics.dat", "-dout", "output/x"}, "", dir.Path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("failed."), std::string::npos) << r.out;
    for (const char* file : {"PACK/Creatures/000_GIANT_RAT/data00003.bmp", "PACK/Creatures/000_GIANT_RAT/data00004.wav",
                             "PACK/Creatures/001_BIG_BAT/data00007.txt", "PACK/Weapons/002_IRON_SWORD/data00009.txt",
                             "PACK/Messages/000/data00010.txt", "_usage.csv", "data00000.ent1"})
        EXPECT_TRUE(dir.Exists(std::string("output/x/") + file)) << file;
    EXPECT_EQ(dir.Read("output/x/PACK/Creatures/000_GIANT_RAT/data00005.txt"), "GIANT RAT\r\n");
}

// "quickextract" dumps the creature sequence tables of the PC-9821
// archive's element 652 with the names of the standard tables.
TEST(ArchiveExtract, QuickExtract) {
    TempDir dir;
    dir.Write("q.script", "quickextract\n");
    auto r = RunQuandrel({"-sin", "q.script", "-soff"}, "", dir.Path());
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("Quick Extraction.\n"), std::string::npos) << r.out;
    EXPECT_FALSE(dir.Exists("output/0652.txt"));

    Bytes b;
    gdattest::Put32(&b, 6, false);
    for (unsigned v : {0x8000u, 0x0001u, 0xFF05u}) gdattest::Put16(&b, v, false);
    gdattest::Put32(&b, 0, false);
    gdattest::Put32(&b, 0, false);
    dir.Write("gamedata/dm2sk/9821/0652.bin", AsFile(b));
    r = RunQuandrel({"-sin", "q.script", "-soff"}, "", dir.Path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(dir.Read("output/0652.txt").find("1] 000 (00): 8000 0001 ff05 / 32768 00001 o=005, snd=255 (---)\r\n"),
              std::string::npos)
        << dir.Read("output/0652.txt");
}

}  // namespace
