// Palettes (three layouts and the swatch), shape sets (offset widths, frame
// checks, colour tables, packed and plain frames, zero runs, picture names,
// palette marks) and wall-block sets (both layouts, colour tables, palette
// lookup, bounds), on files built here from their layouts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/gimage.h"
#include "eob_media_writers.h"
#include "formats/game_data_file.h"
#include "formats/palette_file.h"
#include "formats/shape_file.h"
#include "formats/wall_block_file.h"
#include "gdat/gdat_item.h"
#include "lcw_test_writer.h"
#include "support/test_support.h"

namespace {

using lcwtest::Bytes;
using lcwtest::LcwWriter;
using mediatest::Rgb;
using mediatest::ShapeFrameSpec;
using qdltest::Capture;
using qdltest::TempDir;

// The item is a local and the bytes are often a temporary of the calling statement, so both are
// gone by the time a test calls Decode. A converter used here has to take what it needs from the
// item in its constructor.
template <class T>
std::unique_ptr<T> Converter(const Bytes& bytes) {
    GDATItem raw(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return std::make_unique<T>(raw);
}

// A failed lookup is reported with its index but does not stop the test. The caller then compares
// 0xDEADBEEF, which no 0xRRGGBB colour can equal, so the mismatch shows as well.
uint32_t ColorOf(const PaletteFile& p, uint32_t i) {
    uint32_t rgb = 0xDEADBEEF;
    EXPECT_TRUE(p.ColorAt(i, &rgb)) << i;
    return rgb;
}

// ---- palettes ----

TEST(PaletteFile, LayoutsBySize) {
    // ok is what Decode returns, count the number of colours it must leave readable. They are
    // separate because a refused palette can still hold colours, as the odd length row shows.
    struct Case {
        const char* name;
        Bytes bytes;
        bool ok;
        uint32_t count;
        std::vector<std::pair<uint32_t, uint32_t>> colors;  // index, 0xRRGGBB
    };
    // Components are read back times 4: colour 1 holds 1, 2, 3 and gives 0x04080C, colour 63 holds
    // 63, 0, 1 and gives 0xFC0004. Colour 0 holds 0, 1, 2 but is expected as the fixed 0x875819 in
    // both 768-byte cases.
    Bytes low = mediatest::VgaPalette([](int i, int k) { return (i + k) % 64; });
    // One byte of 224 or more switches every component to the masked rule.
    Bytes high = low;
    // Bytes 3 and 6 are the reds of colours 1 and 2. Small components such as 2 and 3 come out the
    // same under either rule, which is why colour 1 still ends in 08 0C.
    high[3] = 0xE5;  // m 127: (0xE5 & 127) x 4 mod 256 = 148
    high[6] = 48;    // m 31: (48 & 31) x 4 = 64, where the plain rule gives 192
    // 3360 bytes make 1120 colours of three bytes. The values stay at 60 or below, so the masked
    // rule is not triggered. The last colour takes bytes 3357 to 3359, which hold 2, 3, 4, and
    // reads 0x080C10.
    Bytes wide(3360);
    for (size_t i = 0; i < wide.size(); ++i) wide[i] = static_cast<uint8_t>(i % 61);
    // Colour 5 is stored as A5 A2 and read as 0x050A02: the leading A is dropped and the other
    // nibbles are taken as they are, not times 4. Colour 0 keeps its stored value in this layout.
    Bytes nibbles;
    for (int i = 0; i < 16; ++i) {
        nibbles.push_back(static_cast<uint8_t>(0xA0 | i));               // skipped nibble, red
        nibbles.push_back(static_cast<uint8_t>((15 - i) << 4 | i / 2));  // green, blue
    }
    // 33 bytes are no whole number of two-byte colours. Decode reports failure, but the 16
    // complete colours before the stray byte stay readable.
    Bytes odd = nibbles;
    odd.push_back(0x12);
    const std::vector<Case> cases = {
        {"768 plain", low, true, 256, {{0, 0x875819}, {1, 0x04080C}, {63, 0xFC0004}, {255, 0xFC0004}}},
        {"768 masked", high, true, 256, {{0, 0x875819}, {1, 0x94080C}, {2, 0x400C10}}},
        {"3360",
         wide,
         true,
         1120,
         {{1, 0x0C1014}, {1119, (3357 % 61 * 4) << 16 | (3358 % 61 * 4) << 8 | (3359 % 61 * 4)}}},
        {"nibbles", nibbles, true, 16, {{0, 0x000F00}, {5, 0x050A02}, {15, 0x0F0007}}},
        {"odd length", odd, false, 16, {{15, 0x0F0007}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = Converter<PaletteFile>(c.bytes);
        EXPECT_EQ(p->Decode(), c.ok);
        EXPECT_EQ(p->decoded, c.ok ? 1 : 0);
        EXPECT_EQ(p->colorCount, c.count);
        for (auto [index, rgb] : c.colors) EXPECT_EQ(ColorOf(*p, index), rgb) << index;
        // The index one past the last colour must be refused and the output variable left alone,
        // so the 7 has to survive the call.
        uint32_t untouched = 7;
        EXPECT_FALSE(p->ColorAt(c.count, &untouched));
        EXPECT_EQ(untouched, 7u);
    }
    PaletteFile empty;
    EXPECT_FALSE(empty.Decode());
    EXPECT_FALSE(empty.HasColors());
}

TEST(PaletteFile, SwatchHasOneSquarePerColourAndBlackAfterTheLast) {
    TempDir dir;
    Bytes twelve;
    // 24 bytes, two per colour, leave four squares of a swatch row unused. Colour i is (i, 9, i +
    // 1), different for each i, so a square in the wrong place shows.
    for (int i = 0; i < 12; ++i) {
        twelve.push_back(static_cast<uint8_t>(i));
        twelve.push_back(static_cast<uint8_t>(0x9 << 4 | (i + 1) % 16));
    }
    auto p = Converter<PaletteFile>(twelve);
    ASSERT_TRUE(p->Decode());
    ASSERT_TRUE(p->Export("swatch"));
    GImage g("swatch.bmp", GImage::FormatBMP);
    ASSERT_TRUE(g.IsValid());
    EXPECT_EQ(g.GetWidth(), 128u);
    EXPECT_EQ(g.GetHeight(), 8u);
    EXPECT_EQ(Rgb(g, 0, 0), 0x000901u);
    // x 47, y 7 is the bottom right corner of square 5, so a square drawn too small would fail
    // here.
    EXPECT_EQ(Rgb(g, 5 * 8 + 7, 7), 0x050906u);
    EXPECT_EQ(Rgb(g, 11 * 8 + 3, 4), 0x0B090Cu);
    EXPECT_EQ(Rgb(g, 12 * 8, 0), 0u);
    EXPECT_EQ(Rgb(g, 127, 7), 0u);

    // 256 greys need 16 rows of 16 squares. Square (3, 2) is colour 2 x 16 + 3 = 35, and 35 x 4 =
    // 140 = 0x8C in each component.
    auto full = Converter<PaletteFile>(mediatest::VgaPalette([](int i, int) { return i % 64; }));
    ASSERT_TRUE(full->Decode());
    ASSERT_TRUE(full->Export("full"));
    GImage f("full.bmp", GImage::FormatBMP);
    EXPECT_EQ(f.GetHeight(), 128u);
    EXPECT_EQ(Rgb(f, 3 * 8 + 4, 2 * 8 + 4), 0x8C8C8Cu);  // colour 35
    EXPECT_EQ(Rgb(f, 0, 0), 0x875819u);

    PaletteFile none;
    EXPECT_FALSE(none.Export("none"));
    EXPECT_FALSE(dir.Exists("none.bmp"));
}

// ---- shape sets ----

// IBM.PAL: colour v is ((v mod 64) x 4, ((v + 20) mod 64) x 4, ((v + 40) mod 64) x 4).
Bytes TestPalette() {
    return mediatest::VgaPalette([](int i, int k) { return (i + 20 * k) % 64; });
}
// Gives TestPalette's colour v as it looks once decoded, so the two have to change together. v = 5
// gives 20, 100, 180, that is 0x1464B4; v = 0 is the fixed first colour, not the stored one.
uint32_t TestColor(uint32_t v) {
    if (v == 0) return 0x875819;
    return (v % 64 * 4) << 16 | ((v + 20) % 64 * 4) << 8 | ((v + 40) % 64 * 4);
}

// Frame A: colour table [10, 20, 30], plain stream 1 2 (0 2) 3 1; its
// unpacked-size field asks for one byte more than the stream has, so a
// reader that forgets the table's count byte takes the next frame's first
// byte (0x34) as a pixel. Frame B: packed 5 (0 3) 6 7 7, no table of its own.
// Frame C: a zero run far past its last pixel.
std::vector<ShapeFrameSpec> ThreeFrames() {
    // The specs give height before width, then the unpacked size. Pixels 1 and 2 go through the
    // table to 20 and 30, the pair 0 2 writes two zeros, 3 is past the three entries and stays 3,
    // 1 gives 20, and the rest of the 4 by 2 frame is zero.
    ShapeFrameSpec a{7, 2, 4, 7, {3, 10, 20, 30, 1, 2, 0, 2, 3, 1}};
    // Unpacking gives 5 0 3 6 7 7, the six bytes of the size field. The zero run is expanded only
    // after that, which fills seven of the nine pixels.
    ShapeFrameSpec b{0, 3, 3, 6, LcwWriter().Literal({5, 0, 3, 6}).Fill(2, 7).bytes};
    // The run of 200 has to be cut at the three pixels left in the 2 by 2 frame; the 9 after it
    // then has no place.
    ShapeFrameSpec c{2, 2, 2, 4, {4, 0, 200, 9}};
    return {a, b, c};
}

TEST(ShapeFile, DecodesTablesPackedAndPlainFramesWithinTheirPixels) {
    auto s = Converter<ShapeFile>(mediatest::ShapeSet(ThreeFrames(), false));
    ASSERT_TRUE(s->Decode());
    EXPECT_EQ(s->kind, uint32_t(GAMEDATA_KIND_SHAPES16));
    EXPECT_EQ(s->frameCount, 3);
    ASSERT_EQ(s->frames.size(), 3u);
    for (const ShapeFrame& f : s->frames) EXPECT_TRUE(f.valid);
    EXPECT_EQ(s->frames[0].pixels, (Bytes{20, 30, 0, 0, 3, 20, 0, 0}));
    EXPECT_EQ(s->frames[1].pixels, (Bytes{5, 0, 0, 0, 6, 7, 7, 0, 0}));
    EXPECT_EQ(s->frames[2].pixels, (Bytes{4, 0, 0, 0}));
    EXPECT_EQ(s->endOffset, s->capacity);

    auto wide = Converter<ShapeFile>(mediatest::ShapeSet(ThreeFrames(), true));
    ASSERT_TRUE(wide->Decode());
    EXPECT_EQ(wide->kind, uint32_t(GAMEDATA_KIND_SHAPES32));
    ASSERT_EQ(wide->frames.size(), 3u);
    EXPECT_EQ(wide->frames[1].pixels, s->frames[1].pixels);
}

TEST(ShapeFile, FramesFailingTheirChecksStayInvalid) {
    struct Case {
        const char* name;
        ShapeFrameSpec frame;
    };
    // The 400 and 300 byte bodies are longer than the side they belong to, so the limit on the
    // side refuses those frames and not the length check. In the last two rows the sixth value
    // states a data size of its own: 60 for a body of three bytes, and 4 for a width of 4, which
    // shows that the size has to exceed the width.
    const std::vector<Case> cases = {
        {"width 321", {2, 1, 321, 0, Bytes(400, 1)}},
        {"height 241", {2, 241, 1, 0, Bytes(300, 1)}},
        {"data shorter than the width", {2, 1, 8, 0, Bytes(5, 1)}},
        {"data shorter than the height", {2, 9, 2, 0, Bytes(5, 1)}},
        {"data past the end of the file", {2, 1, 2, 3, Bytes{1, 1, 1}, 60}},
        {"data size equal to the width", {2, 1, 4, 4, Bytes{9, 9, 9, 9, 9, 9, 9}, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A good frame comes first, so Decode succeeds, and the bad one can be seen to keep its
        // place in the list as an invalid entry without pixels.
        auto s = Converter<ShapeFile>(mediatest::ShapeSet({ThreeFrames()[2], c.frame}, false));
        Capture([&] { EXPECT_TRUE(s->Decode()); });
        ASSERT_EQ(s->frames.size(), 2u);
        EXPECT_TRUE(s->frames[0].valid);
        EXPECT_FALSE(s->frames[1].valid);
        EXPECT_TRUE(s->frames[1].pixels.empty());
    }
    // A frame offset past the data leaves the frame out.
    Bytes set = mediatest::ShapeSet(ThreeFrames(), false);
    // The bytes make the little-endian offset 0xFFF0, or 65520, far beyond this small set. Such a
    // frame gets no invalid entry as the ones above do: the list shrinks to two, so an index into
    // frames need not match the place in the offset table.
    set[4] = 0xF0;
    set[5] = 0xFF;
    auto s = Converter<ShapeFile>(set);
    ASSERT_TRUE(s->Decode());
    EXPECT_EQ(s->frames.size(), 2u);

    // The count is stored low byte first, so 00 01 is 256. Here the set is refused as a whole, not
    // frame by frame.
    Bytes many = {0x00, 0x01, 0x00, 0x00};  // 256 frames
    EXPECT_FALSE(Converter<ShapeFile>(many)->Decode());
    ShapeFile empty;
    EXPECT_FALSE(empty.Decode());
    EXPECT_FALSE(empty.Export("x"));
}

TEST(ShapeFile, OddColourTablesAndDamagedBodiesStayInsideTheFrame) {
    // A count byte beyond the data, and a long table without 0xFF followed
    // by the bytes that end it.
    ShapeFrameSpec beyond{7, 2, 2, 4, {200, 1, 2, 3}};
    // Bytes after the 20 entries are passed over up to and including 0xFF, and the pixels start
    // behind it: 2, 3, 4 map to 42, 43, 44 and the pair 0 1 gives one zero. Without the skip 0x11,
    // entry 17, would come out first as 57.
    Bytes longTable{20};
    for (int i = 0; i < 20; ++i) longTable.push_back(static_cast<uint8_t>(40 + i));
    longTable.insert(longTable.end(), {0x11, 0xFF, 2, 3, 4, 0, 1});
    ShapeFrameSpec skipped{7, 2, 2, 5, longTable};
    // A packed body whose second command copies from before the output.
    ShapeFrameSpec damaged{0, 2, 3, 6, {0x81, 5, 0x00, 0x40, 0xFE}};
    // All three frames stay in the list. The damaged one keeps what was unpacked before the bad
    // command, the 5, and zeros fill its other five pixels.
    auto s = Converter<ShapeFile>(mediatest::ShapeSet({beyond, skipped, damaged}, false));
    ASSERT_TRUE(s->Decode());
    ASSERT_EQ(s->frames.size(), 3u);
    EXPECT_EQ(s->frames[0].pixels, (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(s->frames[1].pixels, (Bytes{42, 43, 44, 0}));
    EXPECT_EQ(s->frames[2].pixels, (Bytes{5, 0, 0, 0, 0, 0}));
}

TEST(ShapeFile, ExportsFramesAndSheetInThePaletteColours) {
    TempDir dir;
    // No palette is named in this test, so Export has to pick IBM.PAL by itself, and the file must
    // be in place before the call.
    dir.Write("IBM.PAL", TestPalette());
    auto s = Converter<ShapeFile>(mediatest::ShapeSet(ThreeFrames(), false));
    ASSERT_TRUE(s->Decode());
    ASSERT_TRUE(s->Export("X"));

    GImage a("X/WalkFront1.bmp", GImage::FormatBMP);
    ASSERT_TRUE(a.IsValid());
    ASSERT_EQ(a.GetWidth(), 4u);
    ASSERT_EQ(a.GetHeight(), 2u);
    const Bytes pa = s->frames[0].pixels;
    for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(Rgb(a, i % 4, i / 4), TestColor(pa[i])) << i;

    GImage sheet("X.BMP", GImage::FormatBMP);
    ASSERT_TRUE(sheet.IsValid());
    EXPECT_EQ(sheet.GetWidth(), 32u);  // 8 cells of the widest frame
    EXPECT_EQ(sheet.GetHeight(), 3u);  // one row of the tallest
    EXPECT_EQ(Rgb(sheet, 4 + 0, 0), TestColor(5));
    // Pixel (1, 1) of frame B is index 1 x 3 + 1 = 4, which holds 6. Stepping rows by the cell
    // width of 4 would read index 5, a 7.
    EXPECT_EQ(Rgb(sheet, 4 + 1, 1), TestColor(6));
    // Black is 0 here, not colour 0, which would show as 0x875819. Cell area outside a frame must
    // not be run through the palette.
    EXPECT_EQ(Rgb(sheet, 4 + 3, 0), 0u);  // past frame B's width
    EXPECT_EQ(Rgb(sheet, 0, 2), 0u);      // below frame A
    EXPECT_EQ(Rgb(sheet, 8, 0), TestColor(4));
    EXPECT_EQ(Rgb(sheet, 31, 2), 0u);
    EXPECT_TRUE(dir.Exists("X/WalkFront2.bmp"));
    EXPECT_TRUE(dir.Exists("X/WalkFront3.bmp"));
    EXPECT_FALSE(dir.Exists("X/WalkFront4.bmp"));
}

TEST(ShapeFile, WithoutPaletteColoursThePicturesStayBlack) {
    TempDir dir;
    auto s = Converter<ShapeFile>(mediatest::ShapeSet(ThreeFrames(), false));
    ASSERT_TRUE(s->Decode());
    // A missing palette is no failure: Export still returns true and writes its pictures. Frame A
    // holds values such as 20 and 30, so the black comes from the missing colours and not from
    // empty pixels.
    Capture([&] { EXPECT_TRUE(s->Export("X")); });
    GImage a("X/WalkFront1.bmp", GImage::FormatBMP);
    GImage sheet("X.BMP", GImage::FormatBMP);
    ASSERT_TRUE(a.IsValid() && sheet.IsValid());
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 4; ++x) EXPECT_EQ(Rgb(a, x, y), 0u);
    for (uint32_t x = 0; x < 32; ++x) EXPECT_EQ(Rgb(sheet, x, 1), 0u);
}

TEST(ShapeFile, PictureNamesAndSheetPlaces) {
    TempDir dir;
    dir.Write("IBM.PAL", TestPalette());
    std::vector<ShapeFrameSpec> frames;
    // Frame i is one pixel of value i + 1, so its colour tells which frame a picture or sheet cell
    // came from. The two bytes after it keep the data longer than the width, as the frame checks
    // demand.
    for (int i = 0; i < 21; ++i) frames.push_back({2, 1, 1, 3, {static_cast<uint8_t>(i + 1), 0, 0}});
    auto s = Converter<ShapeFile>(mediatest::ShapeSet(frames, false));
    ASSERT_TRUE(s->Decode());
    ASSERT_TRUE(s->Export("X"));
    const char* names[] = {"X/WalkFront1.bmp",   "X/WalkFront4.bmp", "X/WalkSide1.bmp", "X/WalkSide2.bmp",
                           "X/WalkBack1.bmp",    "X/WalkBack4.bmp",  "X/HitFront1.bmp", "X/AttackFront1.bmp",
                           "X/AttackFront3.bmp", "X.016.BMP",        "X.020.BMP",       "X.BMP"};
    for (const char* n : names) EXPECT_TRUE(dir.Exists(n)) << n;
    // Frame 5 is written as WalkSide2, so it must not appear under its number too. The numbers in
    // names such as X.016.BMP count frames from 0.
    EXPECT_FALSE(dir.Exists("X.005.BMP"));
    EXPECT_FALSE(dir.Exists("X/AttackFront4.bmp"));
    GImage side2("X/WalkSide2.bmp", GImage::FormatBMP);
    EXPECT_EQ(Rgb(side2, 0, 0), TestColor(6));
    GImage sheet("X.BMP", GImage::FormatBMP);
    EXPECT_EQ(sheet.GetWidth(), 8u);
    EXPECT_EQ(sheet.GetHeight(), 3u);
    // 21 frames in rows of 8 need three rows; frame 20 falls in column 20 mod 8 = 4 of row 20 / 8
    // = 2.
    EXPECT_EQ(Rgb(sheet, 4, 2), TestColor(21));  // frame 20
    EXPECT_EQ(Rgb(sheet, 5, 2), 0u);
}

TEST(ShapeFile, WideSetTakesItsMarksFromTheSecondPalette) {
    TempDir dir;
    // Palette 0 marks colour 1 white and colour 2 magenta; palette 1 fills them.
    Bytes p0 = TestPalette();
    // Bytes 3 to 8 are colours 1 and 2. Pixels of a marked colour take palette 1's colour of the
    // same index. Colour 3 is not marked and stays with palette 0; palette 1 would give 0x24282C.
    p0[3] = p0[4] = p0[5] = 63;
    p0[6] = 63, p0[7] = 0, p0[8] = 63;
    Bytes p1 = mediatest::VgaPalette([](int i, int k) { return (i * 3 + k) % 64; });
    dir.Write("p0.pal", p0);
    dir.Write("p1.pal", p1);
    // A decoy: if the default palette were used in place of the named ones, colour 3 would come
    // out as 0x040404.
    dir.Write("IBM.PAL", mediatest::VgaPalette([](int, int) { return 1; }));
    auto s = Converter<ShapeFile>(mediatest::ShapeSet({{2, 1, 3, 5, {1, 2, 3, 0, 0}}}, true));
    ASSERT_TRUE(s->Decode());
    ASSERT_EQ(s->kind, uint32_t(GAMEDATA_KIND_SHAPES32));
    EXPECT_TRUE(s->SetPaletteName(0, "p0.pal"));
    EXPECT_TRUE(s->SetPaletteName(1, "p1.pal"));
    EXPECT_FALSE(s->SetPaletteName(2, "p1.pal"));
    ASSERT_TRUE(s->Export("W"));
    GImage g("W/WalkFront1.bmp", GImage::FormatBMP);
    ASSERT_TRUE(g.IsValid());
    EXPECT_EQ(Rgb(g, 0, 0), 0x0C1014u);  // palette 1's colour 1
    EXPECT_EQ(Rgb(g, 1, 0), 0x181C20u);  // palette 1's colour 2
    EXPECT_EQ(Rgb(g, 2, 0), TestColor(3));

    std::string longName(80, 'n');
    // A name that is too long is cut to 60 characters and still accepted. The comparison reads the
    // field as a C string, so the cut name has to be terminated.
    EXPECT_TRUE(s->SetPaletteName(0, longName.c_str()));
    EXPECT_EQ(std::string(s->paletteNames[0]), std::string(60, 'n'));
}

// ---- wall blocks ----

void Values(uint8_t (&v)[8][8], int block) {
    // The sum pattern reads the same with x and y swapped. The other one falls from 15 to 8 along
    // x alone, so it is the one that shows a swapped axis.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) v[y][x] = static_cast<uint8_t>(block == 0 ? (x + y) % 16 : 15 - x);
}

Bytes EobWalls(int blocks) {
    Bytes b;
    mediatest::Le16(b, static_cast<uint32_t>(blocks));
    // The two tables start at 200 and 100 so that their ranges do not meet and a value shows which
    // table it came from.
    for (int i = 0; i < 16; ++i) b.push_back(static_cast<uint8_t>(200 + i));  // table A
    for (int i = 0; i < 16; ++i) b.push_back(static_cast<uint8_t>(100 + i));  // table B
    for (int i = 0; i < blocks; ++i) {
        uint8_t v[8][8];
        Values(v, i % 2);
        Bytes block = mediatest::WallBlock(v);
        b.insert(b.end(), block.begin(), block.end());
    }
    return b;
}

// Three blocks with shift bytes 'p' (row 7), 0x10 (row 1) and 0xF0 (a row
// past table C); table C[j] = 127 - j except one entry past the block
// palette; block colour k stored as (k mod 64, k / 2 mod 64, 1).
Bytes LolWalls() {
    Bytes b;
    mediatest::Le16(b, 3);
    b.insert(b.end(), {'p', 0x10, 0xF0});
    for (int j = 0; j < 128; ++j) b.push_back(static_cast<uint8_t>(j == 16 + 15 ? 200 : 127 - j));
    for (int k = 0; k < 128; ++k)
        b.insert(b.end(), {static_cast<uint8_t>(k % 64), static_cast<uint8_t>(k / 2 % 64), 1});
    // All three blocks hold the same pixels, so any difference between them in the exported
    // picture comes from their shift bytes.
    for (int i = 0; i < 3; ++i) {
        uint8_t v[8][8];
        Values(v, 0);
        Bytes block = mediatest::WallBlock(v);
        b.insert(b.end(), block.begin(), block.end());
    }
    return b;
}

TEST(WallBlockFile, DecodesBothLayouts) {
    // Nothing but the bytes is handed over, so Decode has to tell the two layouts apart from the
    // data itself.
    auto eob = Converter<WallBlockFile>(EobWalls(2));
    ASSERT_TRUE(eob->Decode());
    EXPECT_EQ(eob->kind, uint32_t(GAMEDATA_KIND_EOB_WALLS));
    EXPECT_EQ(eob->blockCount, 2);
    EXPECT_EQ(eob->tableA[3], 203);
    EXPECT_EQ(eob->tableB[15], 115);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x) {
            EXPECT_EQ(eob->PixelAt(0, x, y), (x + y) % 16);
            EXPECT_EQ(eob->PixelAt(1, x, y), 15 - x);
        }
    EXPECT_EQ(eob->pixels[1 * 8 + 0], 1);  // column 1, row 0: the low nibble of the first byte

    auto lol = Converter<WallBlockFile>(LolWalls());
    ASSERT_TRUE(lol->Decode());
    EXPECT_EQ(lol->kind, uint32_t(GAMEDATA_KIND_LOL_WALLS));
    EXPECT_EQ(lol->shiftBytes, (Bytes{'p', 0x10, 0xF0}));
    EXPECT_EQ(lol->tableC[0], 127);
    // Second component of colour 5, stored as 5 / 2 = 2 and kept without scaling.
    EXPECT_EQ(lol->blockPalette[3 * 5 + 1], 2);
    EXPECT_EQ(lol->PixelAt(2, 7, 7), 14);
}

TEST(WallBlockFile, ShortOrLongDataIsNotWhole) {
    struct Case {
        const char* name;
        Bytes bytes;
        uint16_t blocks;
    };
    Bytes longer = EobWalls(2);
    longer.push_back(0);
    Bytes shorter = EobWalls(2);
    shorter.resize(shorter.size() - 1);
    Bytes lolHeader = LolWalls();
    lolHeader.resize(2 + 3 + 100);
    // blocks counts the whole blocks that are kept although Decode fails. A stray byte at the end
    // costs none, a missing byte costs the second block, and a cut header leaves nothing.
    const std::vector<Case> cases = {
        {"a byte more", longer, 2},
        {"a byte less", shorter, 1},
        {"tables cut", Bytes{2, 0, 1, 2, 3}, 0},
        {"Lands of Lore header cut", lolHeader, 0},
        {"count only", Bytes{1, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = Converter<WallBlockFile>(c.bytes);
        EXPECT_FALSE(w->Decode());
        EXPECT_EQ(w->blockCount, c.blocks);
        // The count and the pixel buffer have to agree after a failure too, at 64 pixels for each
        // block kept.
        EXPECT_EQ(w->pixels.size(), c.blocks * 64u);
    }
}

TEST(WallBlockFile, EobSetTakesPaletteColoursThroughTableB) {
    TempDir dir;
    dir.Write("WALLS.PAL", mediatest::VgaPalette([](int i, int k) {
                  return k == 0 ? i % 64 : k == 1 ? i * 3 % 64 : 7;
              }));
    // 65 blocks are one more than a sheet row holds: 64 x 8 = 512 pixels across, and a second row
    // for the last block.
    auto w = Converter<WallBlockFile>(EobWalls(65));
    ASSERT_TRUE(w->Decode());
    ASSERT_TRUE(w->Export("WALLS"));
    GImage g("WALLS.BMP", GImage::FormatBMP);
    ASSERT_TRUE(g.IsValid());
    EXPECT_EQ(g.GetWidth(), 512u);
    EXPECT_EQ(g.GetHeight(), 16u);
    // Pixel v picks palette colour 100 + v, its entry in table B. For v = 0 that is colour 100,
    // stored as 36, 44, 7 and shown as 0x90B01C; table A would lead to colour 200 instead.
    auto color = [](uint32_t v) {
        const uint32_t c = 100 + v;
        return (c % 64 * 4) << 16 | (c * 3 % 64 * 4) << 8 | 28;
    };
    EXPECT_EQ(Rgb(g, 0, 0), color(0));
    EXPECT_EQ(Rgb(g, 3, 5), color(8));
    EXPECT_EQ(Rgb(g, 8 + 2, 6), color(13));  // block 1
    EXPECT_EQ(Rgb(g, 5, 8 + 1), color(6));   // block 64, first of the second row
    EXPECT_EQ(Rgb(g, 8 + 1, 8 + 1), 0u);     // no block 65
}

TEST(WallBlockFile, LolSetTakesItsBlockPaletteThroughTableCAndExportsToItsPath) {
    TempDir dir;
    // This palette has the name the set would look up, but its colours, all 0x242424 after the
    // first, must not appear: the set carries its own.
    dir.Write("LOLW.PAL", mediatest::VgaPalette([](int, int) { return 9; }));
    auto w = Converter<WallBlockFile>(LolWalls());
    ASSERT_TRUE(w->Decode());
    // The output folder need not exist, and the path is no file to open.
    ASSERT_TRUE(w->Export("output/LOLW"));
    EXPECT_EQ(std::string(w->paletteBaseName), "LOLW");
    GImage g("output/LOLW.BMP", GImage::FormatBMP);
    ASSERT_TRUE(g.IsValid());
    // The block palette's components are used as stored, without the times 4 of a palette file.
    auto stored = [](uint32_t k) { return (k % 64) << 16 | (k / 2 % 64) << 8 | 1; };
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x) {
            const uint32_t v = (x + y) % 16;
            // The high half of the shift byte picks a row of 16 in table C. 'p' is 0x70, row 7, so
            // v = 0 reads entry 112, which holds 15, and block colour 15 is 0x0F0701.
            EXPECT_EQ(Rgb(g, x, y), stored(127 - (7 * 16 + v)));
            EXPECT_EQ(Rgb(g, 8 + x, y), v == 15 ? 0u : stored(127 - (16 + v)));
            EXPECT_EQ(Rgb(g, 16 + x, y), 0u);  // row 15 is past table C
        }
}

TEST(WallBlockFile, WithoutPaletteThePixelsFollowTheRamp) {
    TempDir dir;
    auto w = Converter<WallBlockFile>(EobWalls(1));
    ASSERT_TRUE(w->Decode());
    Capture([&] { EXPECT_TRUE(w->Export("NOPAL")); });
    GImage g("NOPAL.BMP", GImage::FormatBMP);
    ASSERT_TRUE(g.IsValid());
    EXPECT_EQ(g.GetHeight(), 8u);
    for (uint32_t x = 0; x < 8; ++x) {
        const uint32_t v = (x + 2) % 16;
        // Without a palette the pixel value itself sets the colour and table B plays no part: v =
        // 5 gives 20, 10, 40, or 0x140A28.
        EXPECT_EQ(Rgb(g, x, 2), (4 * v) << 16 | (2 * v) << 8 | (8 * v));
    }
    EXPECT_EQ(Rgb(g, 8, 0), 0u);
}

}  // namespace
