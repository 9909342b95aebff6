// BMP reading and writing through GImage: depths, padding, headers from
// other tools, refused sizes, truncated files and the written layout.
#include "core/gformat_bmp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gimage.h"
#include "core/zfile.h"
#include "support/core/media_fixtures.h"
#include "support/test_support.h"

using media::Bytes;

namespace {

using media::At;
using media::Rgb;

bool LoadBytes(GImage& img, const Bytes& bytes, int format = 2) {
    ZFile f;
    media::Fill(f, bytes);
    return img.Load(&f, format);
}

// A 24-bit row: pixels given as RGB, stored BGR, padded to 4 bytes.
Bytes Row24(const std::vector<Rgb>& px) {
    Bytes r;
    for (auto& p : px) {
        r.push_back(static_cast<uint8_t>(p.b));
        r.push_back(static_cast<uint8_t>(p.g));
        r.push_back(static_cast<uint8_t>(p.r));
    }
    while (r.size() % 4) r.push_back(0);
    return r;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace

TEST(BmpLoad, TwentyFourBitRowsArePaddedAndBottomUp) {
    media::Bmp bmp;
    bmp.width = 1;
    bmp.height = 2;
    // File rows bottom first: the bottom pixel is red, the top one blue.
    bmp.rows = Concat({Row24({{255, 0, 0}}), Row24({{0, 0, 255}})});
    ASSERT_EQ(bmp.rows.size(), 8u);
    GImage img;
    ASSERT_TRUE(LoadBytes(img, bmp.Build()));
    ASSERT_TRUE(img.IsValid());
    EXPECT_EQ(At(img, 0, 0), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(img, 0, 1), (Rgb{255, 0, 0}));

    media::Bmp four;
    four.width = 4;
    four.height = 2;
    four.rows = Concat({Row24({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}),
                        Row24({{13, 14, 15}, {16, 17, 18}, {19, 20, 21}, {22, 23, 24}})});
    ASSERT_EQ(four.rows.size(), 24u);  // no padding at 4 pixels
    ASSERT_TRUE(LoadBytes(img, four.Build()));
    EXPECT_EQ(At(img, 3, 1), (Rgb{10, 11, 12}));
    EXPECT_EQ(At(img, 0, 0), (Rgb{13, 14, 15}));
}

TEST(BmpLoad, PalettedDepths) {
    media::Bmp eight;
    eight.width = 3;
    eight.height = 2;
    eight.bits = 8;
    media::AddPaletteEntry(eight.palette, 0, 0, 0);
    media::AddPaletteEntry(eight.palette, 30, 20, 10);  // blue 10, green 20, red 30
    media::AddPaletteEntry(eight.palette, 1, 2, 3);
    eight.palette.resize(1024, 0);
    eight.rows = {1, 1, 1, 0, /* top row */ 1, 2, 0, 0};
    GImage img;
    ASSERT_TRUE(LoadBytes(img, eight.Build()));
    EXPECT_EQ(At(img, 0, 1), (Rgb{30, 20, 10}));
    EXPECT_EQ(At(img, 2, 1), (Rgb{30, 20, 10}));
    EXPECT_EQ(At(img, 1, 0), (Rgb{1, 2, 3}));
    EXPECT_EQ(At(img, 2, 0), (Rgb{0, 0, 0}));

    // 4 bits, 3 wide: two bytes of indexes (high half first) and two padding bytes.
    media::Bmp four;
    four.width = 3;
    four.height = 2;
    four.bits = 4;
    for (int i = 0; i < 16; i++) media::AddPaletteEntry(four.palette, i * 10, i, 255 - i);
    four.rows = {0x12, 0x30, 0xEE, 0xEE, /* top row */ 0xAB, 0xC0, 0xEE, 0xEE};
    ASSERT_TRUE(LoadBytes(img, four.Build()));
    EXPECT_EQ(At(img, 0, 1), (Rgb{10, 1, 254}));
    EXPECT_EQ(At(img, 1, 1), (Rgb{20, 2, 253}));
    EXPECT_EQ(At(img, 2, 1), (Rgb{30, 3, 252}));
    EXPECT_EQ(At(img, 0, 0), (Rgb{100, 10, 245}));
    EXPECT_EQ(At(img, 2, 0), (Rgb{120, 12, 243}));
}

TEST(BmpLoad, HeadersWrittenByImageEditors) {
    // A 124-byte info header with the pixel offset behind it (138), as
    // common image editors write 24-bit files.
    media::Bmp v5;
    v5.infoSize = 124;
    v5.width = 2;
    v5.height = 2;
    v5.rows = Concat({Row24({{1, 2, 3}, {4, 5, 6}}), Row24({{7, 8, 9}, {10, 11, 12}})});
    Bytes file = v5.Build();
    ASSERT_EQ(media::GetLE(&file[10], 4), 138u);
    GImage img;
    ASSERT_TRUE(LoadBytes(img, file));
    EXPECT_EQ(At(img, 0, 0), (Rgb{7, 8, 9}));
    EXPECT_EQ(At(img, 1, 0), (Rgb{10, 11, 12}));
    EXPECT_EQ(At(img, 1, 1), (Rgb{4, 5, 6}));

    // A 108-byte header, 8 bits with a two-colour palette (colours used = 2).
    media::Bmp v4;
    v4.infoSize = 108;
    v4.width = 2;
    v4.height = 1;
    v4.bits = 8;
    v4.coloursUsed = 2;
    media::AddPaletteEntry(v4.palette, 200, 0, 0);
    media::AddPaletteEntry(v4.palette, 0, 200, 0);
    v4.rows = {1, 0, 0, 0};
    ASSERT_TRUE(LoadBytes(img, v4.Build()));
    EXPECT_EQ(At(img, 0, 0), (Rgb{0, 200, 0}));
    EXPECT_EQ(At(img, 1, 0), (Rgb{200, 0, 0}));
    // The same without a pixel offset: the rows follow the two-entry palette.
    v4.dataOffset = 0;
    ASSERT_TRUE(LoadBytes(img, v4.Build()));
    EXPECT_EQ(At(img, 0, 0), (Rgb{0, 200, 0}));
    EXPECT_EQ(At(img, 1, 0), (Rgb{200, 0, 0}));

    // A pixel offset with a gap before the rows is honoured.
    media::Bmp gap;
    gap.width = 1;
    gap.height = 1;
    gap.gap = Bytes(10, 0x77);
    gap.rows = Row24({{5, 6, 7}});
    ASSERT_TRUE(LoadBytes(img, gap.Build()));
    EXPECT_EQ(At(img, 0, 0), (Rgb{5, 6, 7}));
}

TEST(BmpLoad, RefusedDimensions) {
    qdltest::TempDir dir;
    struct Case {
        int32_t w, h;
        const char* line;
    };
    const std::vector<Case> cases = {
        {5000, 1, "GFormatBMP::Load failed (dim = 5000*1) file=pic.bmp"},
        {1, 5000, "GFormatBMP::Load failed (dim = 1*5000) file=pic.bmp"},
        {4, 0, "GFormatBMP::Load failed (dim = 4*0) file=pic.bmp"},
        {-3, 2, "GFormatBMP::Load failed (dim = -3*2) file=pic.bmp"},
    };
    for (const auto& c : cases) {
        media::Bmp bmp;
        bmp.width = c.w;
        bmp.height = c.h;
        bmp.rows = Bytes(16, 0);
        dir.Write("pic.bmp", bmp.Build());
        ZFile f;
        ASSERT_TRUE(f.Open("pic.bmp", true));
        GImage img;
        ASSERT_TRUE(img.Create(1, 1));
        bool ok = true;
        auto cap = qdltest::Capture([&] { ok = img.Load(&f, 2); });
        EXPECT_FALSE(ok) << c.line;
        EXPECT_FALSE(img.IsValid()) << c.line;
        EXPECT_NE(cap.out.find(c.line), std::string::npos) << cap.out;
    }
}

TEST(BmpLoad, LargestSidesAndTheMemoryCeiling) {
    media::Bmp wide;
    wide.width = 4999;
    wide.height = 1;
    wide.rows = Bytes(4999 * 3 + 1, 0x40);
    GImage img;
    ASSERT_TRUE(LoadBytes(img, wide.Build()));
    EXPECT_EQ(img.width, 4999u);
    EXPECT_EQ(At(img, 4998, 0), (Rgb{0x40, 0x40, 0x40}));

    // 4999 x 4999 x 3 bytes is above the memory manager's ceiling: refused
    // through it, before any pixel is read (the file holds no rows at all).
    media::Bmp huge;
    huge.width = 4999;
    huge.height = 4999;
    bool ok = true;
    auto cap = qdltest::Capture([&] { ok = LoadBytes(img, huge.Build()); });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(img.IsValid());
    EXPECT_NE(cap.err.find("Refuse to allocate 74970003 bytes"), std::string::npos) << cap.err;
}

TEST(BmpLoad, UnknownDepthsAndCompressionGiveAWhitePicture) {
    struct Case {
        uint16_t bits;
        uint32_t compression;
    };
    for (const Case c : {Case{32, 0}, Case{16, 0}, Case{1, 0}, Case{8, 1}, Case{4, 2}, Case{24, 3}}) {
        media::Bmp bmp;
        bmp.width = 2;
        bmp.height = 2;
        bmp.bits = c.bits;
        bmp.compression = c.compression;
        bmp.rows = Bytes(64, 0);
        GImage img;
        EXPECT_TRUE(LoadBytes(img, bmp.Build())) << c.bits << "/" << c.compression;
        EXPECT_EQ(img.width, 2u);
        EXPECT_EQ(At(img, 1, 1), (Rgb{255, 255, 255})) << c.bits << "/" << c.compression;
    }
}

TEST(BmpLoad, MalformedHeadersAreRefused) {
    // An info header smaller than 40 bytes.
    media::Bmp small;
    small.infoSize = 12;
    small.rows = Bytes(4, 0);
    GImage img;
    auto cap = qdltest::Capture([&] { EXPECT_FALSE(LoadBytes(img, small.Build())); });
    EXPECT_NE(cap.out.find("GFormatBMP::Load failed (header size = 12)"), std::string::npos) << cap.out;
    EXPECT_FALSE(img.IsValid());

    // Only the signature: every header field reads as zero.
    cap = qdltest::Capture([&] { EXPECT_FALSE(LoadBytes(img, {'B', 'M', 0, 0})); });
    EXPECT_NE(cap.out.find("(dim = 0*0)"), std::string::npos) << cap.out;

    // A palette and a pixel offset far beyond the data read nothing.
    media::Bmp far;
    far.width = 2;
    far.height = 2;
    far.bits = 8;
    Bytes farFile = far.Build();
    for (int i = 0; i < 4; i++) farFile[14 + i] = i == 3 ? 0x7F : 0xF0;  // info size 0x7FF0F0F0
    for (int i = 0; i < 4; i++) farFile[10 + i] = 0xFF;                  // pixel offset 0xFFFFFFFF
    EXPECT_TRUE(LoadBytes(img, farFile));
    EXPECT_EQ(At(img, 0, 0), (Rgb{255, 255, 255}));
}

TEST(BmpLoad, TruncatedDataKeepsWhatWasRead) {
    media::Bmp bmp;
    bmp.width = 300;
    bmp.height = 300;
    bmp.bits = 8;
    media::AddPaletteEntry(bmp.palette, 0, 0, 0);
    media::AddPaletteEntry(bmp.palette, 9, 8, 7);
    bmp.palette.resize(1024, 0);
    bmp.rows = Bytes(300 + 5, 1);  // one whole row and five pixels of the next
    GImage img;
    bool ok = false;
    auto cap = qdltest::Capture([&] { ok = LoadBytes(img, bmp.Build()); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(At(img, 299, 299), (Rgb{9, 8, 7}));
    EXPECT_EQ(At(img, 4, 298), (Rgb{9, 8, 7}));
    EXPECT_EQ(At(img, 5, 298), (Rgb{255, 255, 255}));
    EXPECT_EQ(At(img, 0, 0), (Rgb{255, 255, 255}));
    EXPECT_LT(cap.out.size() + cap.err.size(), 200u) << "one line per missing pixel is not wanted";

    media::Bmp rgb;
    rgb.width = 2;
    rgb.height = 2;
    rgb.rows = Concat({Row24({{1, 2, 3}, {4, 5, 6}}), Bytes{9, 8}});  // the top row is cut
    ASSERT_TRUE(LoadBytes(img, rgb.Build()));
    EXPECT_EQ(At(img, 1, 1), (Rgb{4, 5, 6}));
    EXPECT_EQ(At(img, 0, 0), (Rgb{255, 255, 255}));
}

TEST(BmpLoad, DetectedAndReadFromTheStreamPosition) {
    media::Bmp bmp;
    bmp.rows = Row24({{11, 22, 33}});
    GImage img;
    ASSERT_TRUE(LoadBytes(img, bmp.Build(), 0));
    EXPECT_EQ(At(img, 0, 0), (Rgb{11, 22, 33}));

    // Behind other bytes: offsets count from where the picture starts.
    Bytes inner = bmp.Build();
    Bytes outer = Concat({Bytes{1, 2, 3, 4, 5}, inner});
    ZFile f;
    media::Fill(f, outer);
    f.Seek(5);
    ASSERT_TRUE(GFormatBMP::Load(&f, &img));
    EXPECT_EQ(At(img, 0, 0), (Rgb{11, 22, 33}));
    EXPECT_FALSE(GFormatBMP::Load(nullptr, &img));
    EXPECT_FALSE(GFormatBMP::Load(&f, nullptr));
}

TEST(BmpSave, LayoutOfTheWrittenFile) {
    GImage img;
    ASSERT_TRUE(img.Create(1, 2));
    img.SetPixel(0, 0, PackColor(10, 20, 30, 0));
    img.SetPixel(0, 1, PackColor(40, 50, 60, 0));
    ZFile f;
    ASSERT_TRUE(img.Save(&f, 2));
    Bytes b = media::Contents(f);
    ASSERT_EQ(b.size(), 62u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    const std::vector<std::pair<int, uint32_t>> fields32 = {{2, 62}, {6, 0},  {10, 54}, {14, 40}, {18, 1}, {22, 2},
                                                            {30, 0}, {34, 8}, {38, 0},  {42, 0},  {46, 0}, {50, 0}};
    for (auto [offset, value] : fields32) EXPECT_EQ(media::GetLE(&b[offset], 4), value) << "offset " << offset;
    EXPECT_EQ(media::GetLE(&b[26], 2), 1u);
    EXPECT_EQ(media::GetLE(&b[28], 2), 24u);
    // Bottom row first, blue green red, one padding byte per row.
    const Bytes rows = {60, 50, 40, 0, 30, 20, 10, 0};
    EXPECT_EQ(Bytes(b.begin() + 54, b.end()), rows);
    // The picture itself is unchanged by saving.
    EXPECT_EQ(At(img, 0, 0), (Rgb{10, 20, 30}));
    EXPECT_EQ(f.Tell(), 0u);
}

TEST(BmpSave, KeepsWhatTheStreamHoldsAndReadsBack) {
    GImage img;
    ASSERT_TRUE(img.Create(3, 2));
    for (uint32_t y = 0; y < 2; y++)
        for (uint32_t x = 0; x < 3; x++) img.SetPixel(x, y, PackColor(x * 40, y * 90, 7, 0));
    ZFile f;
    ASSERT_TRUE(f.Write("XYZ", 3));
    ASSERT_TRUE(img.Save(&f, 2));
    Bytes b = media::Contents(f);
    ASSERT_EQ(b.size(), 3u + 54 + 12 * 2);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 5), "XYZBM");

    f.Seek(3);
    GImage back;
    ASSERT_TRUE(GFormatBMP::Load(&f, &back));
    for (uint32_t y = 0; y < 2; y++)
        for (uint32_t x = 0; x < 3; x++) EXPECT_EQ(At(back, x, y), At(img, x, y)) << x << "," << y;
}
