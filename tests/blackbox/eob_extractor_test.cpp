// The Eye of the Beholder / Lands of Lore extractor run by the real binary
// ("-m eobx", "-m lolx", "extract eobpack") on game folders whose archives,
// pictures, palettes, shapes, wall blocks, sounds and level scripts are
// written here from their layouts. The results are read back from the files
// (BMP, WAV, CSV) and the working directory is checked to stay where it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "formats/eob_media_writers.h"
#include "formats/lcw_test_writer.h"
#include "support/dungeon/bmp24.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;
using mediatest::Le16;
using mediatest::Le32;
using qdltest::InOrder;
using qdltest::RunQuandrel;
using qdltest::RunResult;
using qdltest::TempDir;

// ---- Writers from the layouts ---------------------------------------------

struct PakEntry {
    std::string name;
    Bytes bytes;
};

// PAK: per entry its u32 offset and NUL-terminated name, the u32 end
// offset, then the entries' bytes.
Bytes Pak(const std::vector<PakEntry>& entries) {
    uint32_t offset = 4;
    for (const PakEntry& e : entries) offset += static_cast<uint32_t>(e.name.size()) + 5;
    Bytes b;
    for (const PakEntry& e : entries) {
        Le32(b, offset);
        b.insert(b.end(), e.name.begin(), e.name.end());
        b.push_back(0);
        offset += static_cast<uint32_t>(e.bytes.size());
    }
    Le32(b, offset);
    for (const PakEntry& e : entries) b.insert(b.end(), e.bytes.begin(), e.bytes.end());
    return b;
}

// A CPS file whose LCW body is literal runs of at most 63 bytes.
Bytes LiteralCps(const Bytes& data, const Bytes& palette = {}) {
    lcwtest::LcwWriter body;
    for (size_t at = 0; at < data.size(); at += 63)
        body.Literal(Bytes(data.begin() + at, data.begin() + std::min(data.size(), at + 63)));
    return lcwtest::CpsFile(4, static_cast<uint32_t>(data.size()), palette, body.bytes);
}

// 320 x 200 chunky values from a function of the pixel index.
Bytes Chunky(const std::function<uint8_t(int)>& value) {
    Bytes b(64000);
    for (int i = 0; i < 64000; ++i) b[i] = value(i);
    return b;
}

// A 768-byte palette of 6-bit components: colour i is (i, i + 5, i + 10) mod 64.
Bytes SixBitPalette() {
    return mediatest::VgaPalette([](int i, int k) { return (i + 5 * k) & 63; });
}
// Its colour i as the palette reader widens it (colour 0 is fixed).
qdltest::Rgb SixBitColour(int i) {
    if (i == 0) return {135, 88, 25};
    return {((i)&63) * 4, ((i + 5) & 63) * 4, ((i + 10) & 63) * 4};
}

// The fields of a written 8-bit mono WAV file.
struct Wav {
    bool ok = false;
    uint32_t rate = 0;
    uint16_t bits = 0, channels = 0;
    Bytes samples;
};

Wav ParseWav(const Bytes& b) {
    Wav w;
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return w;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + at, b.begin() + at + 4);
        const uint32_t size = media::GetLE(&b[at + 4], 4);
        if (at + 8 + size > b.size()) return w;
        if (id == "fmt ") {
            w.channels = static_cast<uint16_t>(media::GetLE(&b[at + 10], 2));
            w.rate = media::GetLE(&b[at + 12], 4);
            w.bits = static_cast<uint16_t>(media::GetLE(&b[at + 22], 2));
        } else if (id == "data") {
            w.samples.assign(b.begin() + at + 8, b.begin() + at + 8 + size);
            w.ok = true;
        }
        at += 8 + size + (size & 1);
    }
    return w;
}

// Every file and folder under the folder, relative to it.
std::set<std::string> Tree(const std::string& root) {
    std::set<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        paths.insert(std::filesystem::relative(entry.path(), root).string());
    return paths;
}

std::string Canonical(const std::string& path) { return std::filesystem::canonical(path).string(); }

bmpfix::File LoadBmp(const TempDir& dir, const std::string& rel) {
    bmpfix::File f = bmpfix::Parse(dir.ReadBytes(rel));
    EXPECT_TRUE(f.ok) << rel << ": " << f.problem;
    return f;
}

// Counts the pixels of a 320 x 200 picture that differ from the expected
// colour of their chunky index; the first miss is described.
int PictureMisses(const bmpfix::File& f, const std::function<qdltest::Rgb(int)>& expected, std::string* first) {
    int misses = 0;
    for (int i = 0; i < 64000; ++i) {
        const qdltest::Rgb got = f.Pixel(i % 320, i / 320), want = expected(i);
        if (got.r == want.r && got.g == want.g && got.b == want.b) continue;
        if (misses++ == 0)
            *first = "pixel " + std::to_string(i) + ": " + std::to_string(got.r) + "," + std::to_string(got.g) + "," +
                     std::to_string(got.b) + " for " + std::to_string(want.r) + "," + std::to_string(want.g) + "," +
                     std::to_string(want.b);
    }
    return misses;
}

RunResult RunScript(const TempDir& dir, const std::string& script) {
    dir.Write("s.script", script);
    return RunQuandrel({"-soff", "-sin", "s.script"}, "", dir.Path());
}

// ---- Archives and pictures -------------------------------------------------

TEST(EobExtractor, UnpacksAnArchiveIntoItsFolderAndDrawsThePicture) {
    TempDir dir;
    // Bit-planes of the values i mod 32: all five planes carry bits.
    const Bytes picture = mediatest::Planar(Chunky([](int i) { return static_cast<uint8_t>(i % 32); }));
    ASSERT_EQ(picture.size(), 40000u);
    const Bytes cps = LiteralCps(picture);
    dir.Write("fx/x1/X.PAK", Pak({{"P.CPS", cps}}));

    RunResult r = RunQuandrel({"-m", "eobx", "-din", "fx/x1"}, "", dir.Path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string game = Canonical(dir.Path() + "/fx/x1");
    EXPECT_TRUE(InOrder(r.out, {"Running EOB Extractor ...\n", "Changing dir to fx/x1\n", "New dir is " + game + "\n",
                                "Filtering : fx/x1/*.pak\n", "Unpacking X.PAK ...\n", "Unpacking P.CPS ... done.\n",
                                "Changing dir to PAK\\X.PAK\n", "New dir is " + game + "/PAK/X.PAK\n",
                                "Extracting P.CPS (PIC) ... done.\n", "returned to " + game + "\n",
                                "Filtering : fx/x1/*.tlk\n", "Processed 1 files for fx/x1.\n", "Processed 0 files.\n",
                                "returned to " + Canonical(dir.Path()) + "\n"}));

    EXPECT_EQ(dir.Read("fx/x1/PAK/X.PAK/_header.csv").substr(0, 14), "00000,P.CPS,14");
    EXPECT_EQ(dir.ReadBytes("fx/x1/PAK/X.PAK/P.CPS"), cps);
    // No palette file: value v is grey 8v.
    const bmpfix::File bmp = LoadBmp(dir, "fx/x1/PAK/X.PAK/output/P.CPS.BMP");
    ASSERT_EQ(bmp.width, 320);
    ASSERT_EQ(bmp.height, 200);
    std::string miss;
    EXPECT_EQ(PictureMisses(
                  bmp,
                  [](int i) {
                      const int v = 8 * (i % 32);
                      return qdltest::Rgb{v, v, v};
                  },
                  &miss),
              0)
        << miss;
    // Nothing lands in the folder the program was started in.
    EXPECT_FALSE(dir.Exists("output"));
    EXPECT_FALSE(dir.Exists("PAK"));
}

TEST(EobExtractor, PalettesAreFoundInTheFolderBeingExtracted) {
    // The archive's own palette file becomes the picture's palette: it is
    // looked up in the archive's folder, not where the program runs.
    TempDir dir;
    const Bytes picture = mediatest::Planar(Chunky([](int i) { return static_cast<uint8_t>((i / 7) % 32); }));
    dir.Write("game/A.PAK", Pak({{"EOBPAL.COL", SixBitPalette()}, {"Q.CPS", LiteralCps(picture)}}));
    RunResult r = RunQuandrel({"-m", "eobx", "-din", "game"}, "", dir.Path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(InOrder(r.out, {"Extracting EOBPAL.COL  ... done.\n", "Extracting Q.CPS (PIC) ... done.\n"}));
    EXPECT_TRUE(dir.Exists("game/PAK/A.PAK/output/EOBPAL.COL.bmp"));
    std::string miss;
    EXPECT_EQ(
        PictureMisses(
            LoadBmp(dir, "game/PAK/A.PAK/output/Q.CPS.BMP"), [](int i) { return SixBitColour((i / 7) % 32); }, &miss),
        0)
        << miss;
}

// A 320 x 200 chunky CPS (compression 4) whose pixel i has the value
// i mod 256: the first 256 values as literals, then copied on from position
// 0 (a literal body of 64,000 bytes would not fit the 16-bit size field).
Bytes RampCps(const Bytes& palette) {
    lcwtest::LcwWriter body;
    Bytes ramp(256);
    for (int i = 0; i < 256; ++i) ramp[i] = static_cast<uint8_t>(i);
    for (int at = 0; at < 256; at += 63) body.Literal(Bytes(ramp.begin() + at, ramp.begin() + std::min(256, at + 63)));
    body.LongCopy(64000 - 256, 0);
    return lcwtest::CpsFile(4, 64000, palette, body.bytes);
}

TEST(EobExtractor, APictureWithItsOwnPaletteIsDrawnWithItWhateverTheGame) {
    // 256 distinct 6-bit colours in the CPS header: (i mod 64, i / 64 * 16 +
    // i mod 16, 63 - i / 4).
    const Bytes palette = mediatest::VgaPalette([](int i, int k) {
        return k == 0 ? (i & 63) : k == 1 ? ((i >> 6) * 16 + (i & 15)) : 63 - (i >> 2);
    });
    const Bytes cps = RampCps(palette);
    auto vga = [&](int i) {
        const int v = i % 256;
        return qdltest::Rgb{4 * palette[v * 3], 4 * palette[v * 3 + 1], 4 * palette[v * 3 + 2]};
    };
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string script;
    };
    const std::vector<Case> cases = {
        {"eobx", {"-m", "eobx", "-din", "g"}, ""},
        {"lolx", {"-m", "lolx", "-din", "g"}, ""},
        {"extract eobpack lol", {}, "extract eobpack g x lol\n"},
        {"extract eobpack, no game word", {}, "extract eobpack g\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // In an archive and on its own.
        dir.Write("g/P.PAK", Pak({{"C.CPS", cps}}));
        dir.Write("g/D.CPS", cps);
        RunResult r = c.script.empty() ? RunQuandrel(c.args, "", dir.Path()) : RunScript(dir, c.script);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        if (!c.script.empty()) {
            EXPECT_TRUE(InOrder(r.out, {"extracting..\n", "Changing dir to g\n"}));
        }
        for (const char* bmp : {"g/PAK/P.PAK/output/C.CPS.BMP", "g/output/D.CPS.BMP"}) {
            SCOPED_TRACE(bmp);
            std::string miss;
            EXPECT_EQ(PictureMisses(LoadBmp(dir, bmp), vga, &miss), 0) << miss;
        }
    }
}

TEST(EobExtractor, AChunkyPictureWithoutAPaletteKeepsThePaletteFileOrGrey) {
    // No CPS palette: as Eye of the Beholder data the values are grey 8v
    // (clamped) without a palette file; as Lands of Lore data they take the
    // palette file's colour v.
    const Bytes cps = RampCps({});
    auto grey = [](int i) {
        const int v = std::min(8 * (i % 256), 255);
        return qdltest::Rgb{v, v, v};
    };
    TempDir dir;
    dir.Write("e/C.CPS", cps);
    dir.Write("l/A.PAL", SixBitPalette());
    dir.Write("l/C.CPS", cps);
    RunResult e = RunQuandrel({"-m", "eobx", "-din", "e"}, "", dir.Path());
    EXPECT_EQ(e.exitCode, 0) << e.out << e.err;
    RunResult l = RunQuandrel({"-m", "lolx", "-din", "l"}, "", dir.Path());
    EXPECT_EQ(l.exitCode, 0) << l.out << l.err;
    std::string miss;
    EXPECT_EQ(PictureMisses(LoadBmp(dir, "e/output/C.CPS.BMP"), grey, &miss), 0) << miss;
    EXPECT_EQ(PictureMisses(
                  LoadBmp(dir, "l/output/C.CPS.BMP"), [](int i) { return SixBitColour(i % 256); }, &miss),
              0)
        << miss;
}

// ---- Sounds ----------------------------------------------------------------

TEST(EobExtractor, VoiceFilesBecomeWavesAtTheirRate) {
    TempDir dir;
    Bytes samples(100);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(128 + (i % 20) * 5);
    // Time constant 0xA6: 1,000,000 / (256 - 166) = 11,111 Hz; a terminator block ends the file.
    const Bytes voc = mediatest::Voc(samples, 0xA6, {0});
    dir.Write("fx/x2/S.VOC", voc);
    dir.Write("fx/x2/SPEECH.01", voc);
    // A picture that is left alone.
    dir.Write("fx/x2/BIGPIPE3A.CPS", LiteralCps(Bytes(40000, 0xFF)));

    RunResult r = RunQuandrel({"-m", "lolx", "-din", "fx/x2"}, "", dir.Path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(InOrder(r.out, {"Running EOB+LOL Extractor ...\n", "Filtering : fx/x2/*.cps\n", "BREAK\n",
                                "Extracting S.VOC  ... done.\n", "Processed 1 files.\n",
                                "Decoding SPEECH.01 ... done.\n", "returned to "}));
    for (const char* rel : {"fx/x2/output/S.VOC.wav", "fx/x2/output/SPEECH.01.wav"}) {
        SCOPED_TRACE(rel);
        const Wav w = ParseWav(dir.ReadBytes(rel));
        ASSERT_TRUE(w.ok);
        EXPECT_EQ(w.rate, 11111u);
        EXPECT_EQ(w.bits, 8);
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.samples, samples);
    }
    EXPECT_FALSE(dir.Exists("fx/x2/output/BIGPIPE3A.CPS.BMP"));
}

// ---- Shapes, wall blocks and level scripts ---------------------------------

TEST(EobExtractor, ShapesWallBlocksAndLevelScriptsGoWhereTheirKindsGo) {
    TempDir dir;
    // The game folder's palette, which the shapes and wall blocks of its
    // archives reach as ../../COLPAL.PAL.
    dir.Write("game/COLPAL.PAL", SixBitPalette());

    // One 4 x 2 frame of values 1 to 8, stored as they are (flag bit 1), 32-bit offsets.
    mediatest::ShapeFrameSpec frame;
    frame.flags = 2;
    frame.width = 4;
    frame.height = 2;
    frame.unpacked = 8;
    frame.data = {1, 2, 3, 4, 5, 6, 7, 8};
    const Bytes shapes = mediatest::ShapeSet({frame}, true);

    // An Eye of the Beholder wall-block set of one block: count, tables A and B, the block.
    Bytes walls;
    Le16(walls, 1);
    for (int i = 0; i < 16; ++i) walls.push_back(static_cast<uint8_t>(i));       // table A
    for (int i = 0; i < 16; ++i) walls.push_back(static_cast<uint8_t>(40 + i));  // table B
    uint8_t values[8][8];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) values[y][x] = static_cast<uint8_t>((x + 2 * y) & 15);
    const Bytes block = mediatest::WallBlock(values);
    walls.insert(walls.end(), block.begin(), block.end());

    // A level script: names in the header, no monsters or decorations, the
    // events "encounters(5)" and a trigger count of 0.
    Bytes inf(500, 0);
    auto put = [&](size_t at, const char* text) { std::memcpy(&inf[at], text, std::strlen(text)); };
    put(2, "LEVEL1.MAZ");
    put(14, "BRICK");
    put(26, "BRICK.PAL");
    put(48, "KOBOLD");
    put(61, "LEECH");
    inf.insert(inf.end(), {0xE6, 0x05, 0x00, 0x00});

    dir.Write("game/G.PAK", Pak({{"MON.SHX", shapes}, {"W.VCN", walls}, {"L.INF", inf}}));
    RunResult r = RunQuandrel({"-m", "eobx", "-din", "game"}, "", dir.Path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(
        InOrder(r.out, {"Changing dir to game\n", "Changing dir to PAK\\G.PAK\n", "Extracting W.VCN  ... done.\n",
                        "Extracting MON.SHX  ... done.\n", "Extracting L.INF  ... done.\n", "Processed 3 files.\n",
                        "returned to ", "Extracting COLPAL.PAL  ... done.\n", "Processed 1 files.\n"}));

    // The shapes twice, each frame in the colours of ../../COLPAL.PAL.
    const std::string out = "game/PAK/G.PAK/output/";
    for (const char* sheet : {"MON.SHX_ALT1", "MON.SHX_CAV1"}) {
        SCOPED_TRACE(sheet);
        const bmpfix::File front = LoadBmp(dir, out + sheet + "/WalkFront1.bmp");
        ASSERT_EQ(front.width, 4);
        ASSERT_EQ(front.height, 2);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(front.Pixel(i % 4, i / 4), SixBitColour(i + 1)) << i;
        const bmpfix::File all = LoadBmp(dir, out + sheet + ".BMP");
        EXPECT_EQ(all.Pixel(3, 1), SixBitColour(8));
    }
    // The Eye of the Beholder wall blocks beside their file, through table B.
    const bmpfix::File wallBmp = LoadBmp(dir, "game/PAK/G.PAK/W.VCN.BMP");
    ASSERT_EQ(wallBmp.width, 512);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(wallBmp.Pixel(x, y), SixBitColour(40 + ((x + 2 * y) & 15))) << x << "," << y;
    // The level script's bytes and its summary.
    EXPECT_EQ(dir.ReadBytes(out + "L.INF.dec"), inf);
    const std::string summary = dir.Read(out + "L.INF");
    EXPECT_TRUE(InOrder(summary, {"[GENERAL]", "Maze=LEVEL1.MAZ", "Wallset=BRICK", "Creature1=KOBOLD", "[CREATURES]",
                                  "05=00 ", "[COMMANDS]", "label_01F4:", "eob1_encounters(5);"}));
}

// ---- Damaged input ---------------------------------------------------------

TEST(EobExtractor, DamagedArchivesAndEscapingNamesWriteNothingOutside) {
    TempDir dir;
    Bytes bad;
    Le32(bad, 5000);  // a directory longer than the file
    mediatest::Text(bad, "NOTHING.CPS");
    dir.Write("fx/x3/BAD.PAK", bad);
    dir.Write("fx/x3/SHORT.TLK", Bytes{1, 2});
    dir.Write("fx/x3/EVIL.PAK", Pak({{"..\\ESCAPE.CPS", Bytes(12, 1)},
                                     {"../UP.CPS", Bytes(12, 2)},
                                     {"SUB/IN.CPS", Bytes(12, 3)},
                                     {"OK.VOC", Bytes(12, 4)}}));
    const std::set<std::string> before = Tree(dir.Path());

    RunResult r = RunQuandrel({"-m", "eobx", "-din", "fx/x3"}, "", dir.Path());
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_TRUE(InOrder(
        r.out, {"Unpacking ..\\ESCAPE.CPS ... failed.\n", "Unpacking ../UP.CPS ... failed.\n",
                "Unpacking SUB/IN.CPS ... failed.\n", "Unpacking OK.VOC ... done.\n",
                "Extracting OK.VOC  ... failed.\n", "Processed 3 files for fx/x3.\n", "returned to ", "Goodbye!\n"}));
    EXPECT_TRUE(InOrder(
        r.err, {"does not fit the file", "BAD.PAK is no PAK archive", "too short", "SHORT.TLK is no PAK archive"}));

    for (const std::string& path : Tree(dir.Path())) {
        if (before.count(path)) continue;
        const bool inside = path.rfind("fx/x3/PAK", 0) == 0 || path.rfind("fx/x3/output", 0) == 0;
        EXPECT_TRUE(inside) << path << " was written outside the extraction folders";
    }
    EXPECT_TRUE(dir.Exists("fx/x3/PAK/EVIL.PAK/OK.VOC"));
    for (const char* rel : {"fx/ESCAPE.CPS", "fx/x3/ESCAPE.CPS", "fx/x3/PAK/ESCAPE.CPS", "fx/UP.CPS",
                            "fx/x3/PAK/UP.CPS", "fx/x3/PAK/EVIL.PAK/SUB", "fx/x3/PAK/BAD.PAK", "fx/x3/TLK"})
        EXPECT_FALSE(dir.Exists(rel)) << rel;
}

TEST(EobExtractor, DamagedDirectoryOffsetsUnpackOnlyTheEntriesOwnBytes) {
    // Three entries of 4, 6 and 8 bytes; the directory is 3 x 10 + 4 = 34
    // bytes, so their data lie at 34, 38 and 44 of a 52-byte file.
    const Bytes a(4, 0xA1), b(6, 0xB2), c(8, 0xC3);
    const Bytes whole = Pak({{"A.BIN", a}, {"B.BIN", b}, {"C.BIN", c}});
    ASSERT_EQ(whole.size(), 52u);
    auto with = [&](size_t at, uint32_t offset) {
        Bytes f = whole;
        for (int k = 0; k < 4; ++k) f[at + k] = static_cast<uint8_t>(offset >> (8 * k));
        return f;
    };
    const Bytes farPast = with(10, 0x00F00000);  // the second entry's offset
    const Bytes inside = with(0, 9);             // the first entry's offset
    auto cat = [](Bytes x, const Bytes& y) {
        x.insert(x.end(), y.begin(), y.end());
        return x;
    };
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string script;
    };
    for (const Case& k : std::vector<Case>{{"eobx", {"-m", "eobx", "-din", "g"}, ""},
                                           {"extract eobpack", {}, "extract eobpack g x eob\n"}}) {
        SCOPED_TRACE(k.name);
        TempDir dir;
        dir.Write("g/FAR.PAK", farPast);
        dir.Write("g/IN.TLK", inside);
        RunResult r = k.script.empty() ? RunQuandrel(k.args, "", dir.Path()) : RunScript(dir, k.script);
        EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
        EXPECT_TRUE(
            InOrder(r.out, {"Unpacking FAR.PAK ...\n", "Unpacking A.BIN ... done.\n", "Unpacking B.BIN ... failed.\n",
                            "Unpacking C.BIN ... done.\n", "Unpacking IN.TLK ...\n", "Unpacking A.BIN ... failed.\n",
                            "Unpacking B.BIN ... done.\n", "Unpacking C.BIN ... done.\n"}))
            << r.out;
        EXPECT_TRUE(InOrder(r.err, {"entry 1 (B.BIN) is damaged: its offset 15728640 lies past the end of the file",
                                    "entry 0 (A.BIN) is damaged: its offset 9 lies inside the directory"}))
            << r.err;
        // The first archive: A runs to the next sound offset (C's), C is whole.
        EXPECT_EQ(dir.ReadBytes("g/PAK/FAR.PAK/A.BIN"), cat(a, b));
        EXPECT_FALSE(dir.Exists("g/PAK/FAR.PAK/B.BIN"));
        EXPECT_EQ(dir.ReadBytes("g/PAK/FAR.PAK/C.BIN"), c);
        // The second: the names after the first are found; A is not written.
        EXPECT_FALSE(dir.Exists("g/TLK/IN.TLK/A.BIN"));
        EXPECT_EQ(dir.ReadBytes("g/TLK/IN.TLK/B.BIN"), b);
        EXPECT_EQ(dir.ReadBytes("g/TLK/IN.TLK/C.BIN"), c);
    }
}

TEST(EobExtractor, AFileThatDoesNotConvertSaysWhyAndWritesNothing) {
    TempDir dir;
    dir.Write("g/A.PAL", Bytes(33, 0x12));  // odd: no whole 16-bit colours
    dir.Write("g/B.PAL", Bytes(32, 0x12));  // even: 16 colours
    // A body whose first command copies from before the start.
    lcwtest::LcwWriter bad;
    bad.RelativeCopy(3, 5);
    dir.Write("g/C.CPS", lcwtest::CpsFile(4, 64000, {}, bad.bytes));
    dir.Write("g/D.CPS", LiteralCps(Bytes(1000, 7)));  // neither picture nor sound
    Bytes shapes;
    Le16(shapes, 300);  // more frames than a set holds
    Le32(shapes, 0);
    dir.Write("g/E.SHX", shapes);
    Bytes voc = mediatest::Voc(Bytes(20, 0x80), 0xA6, {0});
    voc[0] = 'c';  // not the signature
    dir.Write("g/F.VOC", voc);
    dir.Write("g/G.01", voc);

    RunResult r = RunQuandrel({"-m", "eobx", "-din", "g"}, "", dir.Path());
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_TRUE(InOrder(
        r.out, {"Extracting A.PAL  ... failed.\n", "Extracting B.PAL  ... done.\n",
                "Extracting C.CPS (PIC) ... failed.\n", "Extracting D.CPS (PIC) ... failed.\n",
                "Extracting E.SHX  ... failed.\n", "Extracting F.VOC  ... failed.\n", "Decoding G.01 ... failed.\n"}))
        << r.out;
    // One reason a failure, in the same order.
    EXPECT_TRUE(InOrder(r.err, {"33 bytes is an odd size", "Damaged CPS body",
                                "1000 bytes are no picture (40,000 or 64,000 bytes) and no 8SVX sound",
                                "at most 255 frames; this one says 300", "does not start with \"Creative Voice File\"",
                                "does not start with \"Creative Voice File\""}))
        << r.err;
    // Nothing is written for them; the even palette is drawn.
    EXPECT_TRUE(dir.Exists("g/output/B.PAL.bmp"));
    for (const char* rel : {"g/output/A.PAL.bmp", "g/output/C.CPS.BMP", "g/output/D.CPS.BMP", "g/output/E.SHX_ALT1",
                            "g/output/E.SHX_ALT1.BMP", "g/output/F.VOC.wav", "g/output/G.01.wav"})
        EXPECT_FALSE(dir.Exists(rel)) << rel;
}

TEST(EobExtractor, ArchivesInArchivesAreFollowedOnlyAFewDeep) {
    // L0.PAK holds L1.PAK, which holds L2.PAK, ... down to L6.PAK.
    TempDir dir;
    Bytes inner = Pak({{"END.VOC", Bytes(4, 9)}});
    for (int level = 6; level >= 1; --level) inner = Pak({{"L" + std::to_string(level) + ".PAK", inner}});
    dir.Write("deep/L0.PAK", inner);
    RunResult r = RunQuandrel({"-m", "eobx", "-din", "deep"}, "", dir.Path());
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.err.find("lies 5 archives deep"), std::string::npos) << r.err;
    std::string path = "deep";
    for (int level = 0; level <= 4; ++level) {
        path += "/PAK/L" + std::to_string(level) + ".PAK";
        EXPECT_TRUE(dir.Exists(path + "/_header.csv")) << path;
    }
    EXPECT_FALSE(dir.Exists(path + "/output")) << "the fifth archive's folder is not extracted";
    EXPECT_TRUE(InOrder(r.out, {"Changing dir to deep\n", "returned to " + Canonical(dir.Path()) + "\n"}));
}

// ---- The demo folder of the runtime folder ---------------------------------

TEST(EobExtractor, TheDemoLandsOfLoreFolderAsTheReadmeShowsIt) {
    TempDir dir;
    dir.CopyRuntime();
    RunResult r = RunQuandrel({"-m", "lolx", "-din", "gamedata/lol1toc/pc"}, "", dir.Path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(InOrder(
        r.out, {"Unpacking DEMO.PAK ...\n", "Extracting DEMO.PAL  ... done.\n",
                "Extracting TITLE.CPS (PIC) ... done.\n", "Extracting HELLO.VOC  ... done.\n", "Processed 3 files.\n"}))
        << r.out;
    EXPECT_EQ(r.out.find("failed."), std::string::npos) << r.out;
    const std::string out = "gamedata/lol1toc/pc/PAK/DEMO.PAK/output/";
    // The picture in the palette's colours (4 x its 6-bit ramps): the sky,
    // the red frame and a grey square of the slab.
    const bmpfix::File title = LoadBmp(dir, out + "TITLE.CPS.BMP");
    ASSERT_EQ(title.width, 320);
    EXPECT_EQ(title.Pixel(0, 0), (qdltest::Rgb{0, 0, 80}));
    EXPECT_EQ(title.Pixel(100, 50), (qdltest::Rgb{200, 0, 0}));
    EXPECT_EQ(title.Pixel(110, 60), (qdltest::Rgb{128, 128, 128}));
    const Wav hello = ParseWav(dir.ReadBytes(out + "HELLO.VOC.wav"));
    ASSERT_TRUE(hello.ok);
    EXPECT_EQ(hello.rate, 11111u);
    EXPECT_EQ(hello.samples.size(), 4000u);
    EXPECT_TRUE(dir.Exists(out + "DEMO.PAL.bmp"));
}

// ---- The script word and the working directory ------------------------------

TEST(EobExtractor, TheScriptWordKeepsTheWorkingDirectory) {
    TempDir dir;
    dir.Write("g/A.VOC", mediatest::Voc(Bytes(10, 0x80), 0xA6, {0}));
    dir.Write("a.bin", Bytes(3, 7));
    // After the extraction a relative path still means the starting folder.
    RunResult r = RunScript(dir,
                            "extract eobpack\n"
                            "extract eobpack g\n"
                            "use eob\n"
                            "create eobpack out/t.pak\n"
                            "add file a.bin\n"
                            "end eob\n");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(qdltest::CountOf(r.out, "extracting..\n"), 1u) << r.out;
    EXPECT_TRUE(dir.Exists("g/output/A.VOC.wav"));
    EXPECT_TRUE(dir.Exists("out/t.pak"));
    EXPECT_FALSE(dir.Exists("g/out"));

    // A folder that is not there fails the line.
    RunResult missing = RunScript(dir, "extract eobpack nowhere x eob\n");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("Can't change dir to nowhere"), std::string::npos) << missing.err;
    EXPECT_FALSE(dir.Exists("nowhere"));
    EXPECT_FALSE(dir.Exists("output"));
}

TEST(EobExtractor, RunModesWithoutAFolderFail) {
    TempDir dir;
    RunResult r = RunQuandrel({"-m", "eobx"}, "", dir.Path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("-din"), std::string::npos) << r.err;
    EXPECT_FALSE(dir.Exists("output"));
}

}  // namespace
