// The real quandrel binary building archives from scripts of pictures,
// sounds, texts and values ("fastbuild gdat2", "add entry"), extracting
// them again (dm2x), splitting one category out ("unmerge gdat2") and
// merging ("create", "merge", "flush", "end gdat2", "set format").
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/dungeon/bmp24.h"
#include "support/gdat/creature_archive_fixture.h"
#include "support/test_support.h"

namespace {

using qdltest::InOrder;
using qdltest::RunQuandrel;
using qdltest::TempDir;
using Bytes = std::vector<unsigned char>;

using creaturefixture::Put16;
using creaturefixture::Put32;

// A 24-bit BMP of w x h drawn in colours of the 256-colour archive
// palette, so that the picture comes back exactly after an IMG9 trip.
Bytes PaletteBmp(unsigned w, unsigned h) {
    static const unsigned kColours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0xFFFF00, 0x000000, 0x606060};
    return creaturefixture::Bmp24(w, h, [](unsigned x, unsigned y) { return kColours[(x + 2 * y) % 7]; });
}

// An 8-bit mono WAV of a saw tone.
Bytes Wav(unsigned samples) {
    return creaturefixture::Wav8(samples, [](unsigned i) { return static_cast<unsigned char>(28 + (i % 20) * 10); });
}

const char* const kBuildScript =
    "add entry category 15 index 3 type image internal 0 0 0 value bat\n"
    "add entry category 15 index 3 type sound internal 0 0 0 value cry\n"
    "add entry category 15 index 3 type text internal 0 240 0 value BIG_BAT\n"
    "add entry category 15 index 3 type c16 internal 0 0 0 value x=1,y=2\n"
    "add entry category 16 index 0 type c16 internal 0 0 0 value 7\n";

void WriteBuildFolder(const TempDir& dir) {
    dir.Write("t/bat.bmp", PaletteBmp(10, 3));
    dir.Write("t/cry.wav", Wav(2000));
    dir.Write("t/build.script", kBuildScript);
}

qdltest::RunResult RunScript(const TempDir& dir, const std::string& name, const std::string& text) {
    dir.Write(name, text);
    return RunQuandrel({"-sin", name, "-soff"}, "", dir.Path());
}

TEST(ArchiveBuild, BuildExtractAndUnmerge) {
    TempDir dir;
    WriteBuildFolder(dir);
    auto r = RunScript(dir, "main.script", "fastbuild gdat2 t/build.script t/out.dat\n");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(InOrder(r.out, {"Encoding image 10 * 3 ... done.", "Encoding sound SND6 (", "... done.",
                                "Importing text = (BIG BAT)\n"}));
    const Bytes archive = dir.ReadBytes("t/out.dat");
    ASSERT_GE(archive.size(), 10u);
    EXPECT_EQ(Bytes(archive.begin(), archive.begin() + 10), (Bytes{0x05, 0x80, 0x06, 0x00, 0x3C, 0, 0, 0, 0, 0}));

    r = RunQuandrel({"-m", "dm2x", "-fin", "t/out.dat", "-dout", "t/x"}, "", dir.Path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(InOrder(r.out, {"DM2 Data Extractor.\n", "Autodetect pack as DM2 gdat.\n"}));
    EXPECT_TRUE(dir.Exists("t/x/_usage.csv"));
    const std::string creature = "t/x/PACK/Creatures/003_BIG_BAT/";
    EXPECT_EQ(dir.ReadBytes(creature + "data00003.bmp"), dir.ReadBytes("t/bat.bmp"));
    const std::string wav = dir.Read(creature + "data00004.wav");
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(dir.Read(creature + "data00005.txt"), "BIG BAT\r\n");
    const std::string table = dir.Read("t/x/data00000.ent1");
    EXPECT_EQ(table,
              "000000;0f;03;01;00;00;00;000003\r\n000001;0f;03;02;00;00;00;000004\r\n"
              "000002;0f;03;05;00;f0;00;000005\r\n000003;0f;03;0c;00;00;00;000258\r\n"
              "000004;10;00;0c;00;00;00;000007\r\n");

    // Category 15 split out: its four entries, not the category-16 one.
    r = RunScript(dir, "split.script", "unmerge gdat2 t/out.dat t/u.dat cat15\n");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Unmerging t/u.dat from t/out.dat CAT = 15 TYPE = -1\n"), std::string::npos) << r.out;
    r = RunQuandrel({"-m", "dm2x", "-fin", "t/u.dat", "-dout", "t/y"}, "", dir.Path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string split = dir.Read("t/y/data00000.ent1");
    EXPECT_EQ(qdltest::CountOf(split, "\r\n"), 4u) << split;
    EXPECT_EQ(qdltest::CountOf(split, ";0f;03;"), 4u) << split;
    EXPECT_EQ(split.find(";10;"), std::string::npos) << split;
    EXPECT_EQ(dir.ReadBytes("t/y/PACK/Creatures/003_BIG_BAT/data00003.bmp"), dir.ReadBytes("t/bat.bmp"));

    // The texts alone, by type.
    r = RunScript(dir, "texts.script", "unmerge gdat2 t/out.dat t/txt.dat static text\n");
    EXPECT_NE(r.out.find("CAT = -1 TYPE = 5\n"), std::string::npos) << r.out;
    RunQuandrel({"-m", "dm2x", "-fin", "t/txt.dat", "-dout", "t/z"}, "", dir.Path());
    EXPECT_EQ(qdltest::CountOf(dir.Read("t/z/data00000.ent1"), "\r\n"), 1u);

    // An unreadable source writes nothing.
    r = RunScript(dir, "bad.script", "unmerge gdat2 t/missing.dat t/none.dat cat15\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(dir.Exists("t/none.dat"));
}

// Index words, category words, values, rune escapes and missing files of
// "add entry" lines, seen in the extracted entry table and texts.
TEST(ArchiveBuild, EntryWords) {
    TempDir dir;
    dir.Write("s/cry.wav", Wav(100));
    dir.Write("s/blob.bin", std::string("\x01\x02\x03", 3));
    dir.Write("s/build.script",
              "add entry category 25 index 7 type b16 internal 0 0 0 value 1\n"
              "add entry category .. index ++ type b16 internal 1 0 0 value x=-1,y=0\n"
              "add entry category ++ index ?? type c16 internal 2 0 0 value 0x1F\n"
              "add entry category .. index .. type imgoffset internal 3 0 0 value x=1\n"
              "add entry category 3 index 0 type text internal 0 0 0 value Hello_{LO}{SAR}{XY}z}\n"
              "add entry category 3 index 1 type text internal 0 0 0 value \"end{KA\"\n"
              "add entry category 3 index 2 type text internal 0 0 0 value {LO\n"
              "add entry category 4 index 0 type raw7 internal 0 0 0 value blob\n"
              "add entry category 4 index 1 type whatever internal 0 0 0 value blob\n"
              "add entry category 4 index 2 type b16 internal 0 0 0 value 5\n"
              "add entry category 4 index 2 type b16 internal 0 0 0 value 6\n");
    auto r = RunScript(dir, "main.script", "fastbuild gdat2 s/build.script s/out.dat\n");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    r = RunQuandrel({"-m", "dm2x", "-fin", "s/out.dat", "-dout", "s/x"}, "", dir.Path());
    const std::string table = dir.Read("s/x/data00000.ent1");
    EXPECT_TRUE(InOrder(
        table, {";03;00;05;00;00;00;", ";03;01;05;00;00;00;", ";03;02;05;00;00;00;", ";04;00;07;00;00;00;000006",
                ";04;01;08;00;00;00;", ";04;02;0b;00;00;00;000006", ";19;07;0b;00;00;00;000001",
                ";19;08;0b;01;00;00;065280", ";1a;08;0c;02;00;00;000031", ";1a;08;0c;03;00;00;000256"}))
        << table;
    EXPECT_EQ(qdltest::CountOf(table, ";04;02;0b;"), 1u) << table;
    // Rune codes 0x60 (LO) and 0x77 (SAR); an unknown escape loses its brace
    // and first letter; unclosed escapes at the end stop there.
    const std::string texts = dir.Read("s/x/PACK/Messages/000/data00003.txt") +
                              dir.Read("s/x/PACK/Messages/001/data00004.txt") +
                              dir.Read("s/x/PACK/Messages/002/data00005.txt");
    EXPECT_EQ(texts, "Hello `wYz\r\nendA\r\n`\r\n");

    // A picture that no file holds fails the build line by line.
    dir.Write("p/build.script", "add entry category 15 index 0 type image internal 0 0 0 value stone\n");
    r = RunScript(dir, "p.script", "fastbuild gdat2 p/build.script p/out.dat\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(InOrder(r.err, {"stone.bmp", "stone.png", "stone.jpeg", "stone.jpg"})) << r.err;
}

// The pictures of an extraction (not their colour strips), by path.
std::vector<std::string> PicturesUnder(const std::string& root) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = e.path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bmp") == 0 &&
            name.find(".pal.") == std::string::npos && name != "_palette.bmp")
            found.push_back(e.path().string());
    }
    return found;
}

// A file found under the test folder, by its full path.
std::vector<unsigned char> ReadIn(const TempDir& dir, const std::string& path) {
    return dir.ReadBytes(std::filesystem::relative(path, dir.Path()).string());
}

TEST(ArchiveBuild, AFullScreenPictureGoesIntoTheArchive) {
    // 320 x 200 in colours of the archive palette, drawn as game art is:
    // bands and runs, rows that repeat the row above, a repeating pattern
    // and single pixels. As literals it would take 72,008 bytes.
    static const unsigned kColours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0xFFFF00, 0x000000, 0x606060};
    auto art = [](unsigned x, unsigned y) -> unsigned {
        if (y % 50 >= 35) y = y - y % 50 + 34;  // repeated rows
        if (y < 40) return kColours[(x / 23) % 7];
        if (y < 100) return kColours[(x * 3 + y / 7) % 5];
        return kColours[(x * x + y * y / 9) % 7];
    };
    TempDir dir;
    // The writer's rows are the file's, bottom row first.
    dir.Write("t/hall.bmp",
              creaturefixture::Bmp24(320, 200, [&](unsigned x, unsigned row) { return art(x, 199 - row); }));
    dir.Write("t/build.script", "add entry category 15 index 3 type image internal 0 0 0 value hall\n");
    auto r = RunScript(dir, "main.script", "fastbuild gdat2 t/build.script t/out.dat\n");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(InOrder(r.out, {"Encoding image 320 * 200 ... done."})) << r.out;
    r = RunQuandrel({"-m", "dm2x", "-fin", "t/out.dat", "-dout", "t/x"}, "", dir.Path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::vector<std::string> pictures = PicturesUnder(dir.Path() + "/t/x/PACK");
    ASSERT_EQ(pictures.size(), 1u);
    const bmpfix::File bmp = bmpfix::Parse(ReadIn(dir, pictures[0]));
    ASSERT_TRUE(bmp.ok) << bmp.problem;
    ASSERT_EQ(bmp.width, 320);
    ASSERT_EQ(bmp.height, 200);
    int misses = 0;
    for (unsigned y = 0; y < 200; ++y)
        for (unsigned x = 0; x < 320; ++x) {
            const unsigned c = art(x, y);
            const qdltest::Rgb want{int(c >> 16), int((c >> 8) & 255), int(c & 255)};
            if (!(bmp.Pixel(x, y) == want) && misses++ < 3) ADD_FAILURE() << "pixel " << x << "," << y;
        }
    EXPECT_EQ(misses, 0);
}

TEST(ArchiveBuild, AFailedBuildWritesNoArchiveAndKeepsTheOldFile) {
    TempDir dir;
    // Noise of many colours: no copies to make of it, so its picture stays
    // above what an archive element holds.
    std::mt19937 rng(11);
    std::vector<unsigned> noise(64000);
    for (unsigned& c : noise) c = rng() & 0xFFFFFF;
    dir.Write("t/noise.bmp",
              creaturefixture::Bmp24(320, 200, [&](unsigned x, unsigned y) { return noise[y * 320 + x]; }));
    dir.Write("t/ok.bmp", PaletteBmp(10, 3));
    dir.Write("t/noise.script",
              "add entry category 15 index 3 type image internal 0 0 0 value ok\n"
              "add entry category 15 index 3 type image internal 1 0 0 value noise\n");
    dir.Write("t/missing.script",
              "add entry category 15 index 3 type image internal 0 0 0 value ok\n"
              "add entry category 15 index 3 type image internal 1 0 0 value stone\n");
    for (const char* build : {"noise", "missing"}) {
        SCOPED_TRACE(build);
        dir.Write("t/out.dat", "the old archive");
        auto r = RunScript(dir, "main.script", std::string("fastbuild gdat2 t/") + build + ".script t/out.dat\n");
        EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
        EXPECT_EQ(dir.Read("t/out.dat"), "the old archive");
        EXPECT_NE(r.err.find("t/out.dat is not written"), std::string::npos) << r.err;
        if (std::string(build) == "noise") {
            EXPECT_TRUE(InOrder(r.out, {"Encoding image 10 * 3 ... done.", "Encoding image 320 * 200 ... failed."}))
                << r.out;
            EXPECT_NE(r.err.find(" bytes is refused: an archive element holds at most 65534 bytes"), std::string::npos)
                << r.err;
        } else {
            EXPECT_TRUE(InOrder(r.out, {"Encoding image 10 * 3 ... done.", "Encoding image stone ... failed."}))
                << r.out;
            EXPECT_NE(r.err.find("no picture file stone"), std::string::npos) << r.err;
        }
    }
    // Without an old file, none is made.
    std::filesystem::remove(dir.Path() + "/t/out.dat");
    auto r = RunScript(dir, "main.script", "fastbuild gdat2 t/missing.script t/out.dat\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(dir.Exists("t/out.dat"));
}

TEST(ArchiveBuild, MergeFlushAndFormat) {
    TempDir dir;
    WriteBuildFolder(dir);
    dir.Write("t/pc98.script", std::string("set format pc9821\n") + kBuildScript);
    auto r = RunScript(dir, "main.script",
                       "fastbuild gdat2 t/build.script t/out.dat\n"
                       "fastbuild gdat2 t/pc98.script t/pc98.dat\n"
                       "create gdat2 t/m.dat\n"
                       "merge gdat2 t/out.dat\n"
                       "flush gdat2 category 16\n"
                       "end gdat2\n");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(InOrder(r.out, {"Encoding sound SND6", "Encoding sound SND3", "Merging t/out.dat ... done."})) << r.out;
    r = RunQuandrel({"-m", "dm2x", "-fin", "t/m.dat", "-dout", "t/m"}, "", dir.Path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string table = dir.Read("t/m/data00000.ent1");
    EXPECT_EQ(qdltest::CountOf(table, ";0f;03;"), 4u) << table;
    EXPECT_EQ(table.find(";10;"), std::string::npos) << table;
    EXPECT_TRUE(dir.Exists("t/m/PACK/Creatures/003_BIG_BAT/data00003.txt") ||
                dir.Exists("t/m/PACK/Creatures/003_BIG_BAT/data00005.txt"));

    // The archive words without their archive say so and fail.
    r = RunScript(dir, "none.script", "merge gdat2 t/out.dat\n");
    EXPECT_EQ(r.exitCode, 1);
    r = RunScript(dir, "entry.script", "add entry category 1 index 1 type b16 internal 0 0 0 value 1\n");
    EXPECT_EQ(r.exitCode, 1);
}

}  // namespace
