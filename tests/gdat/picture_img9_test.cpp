// IMG9 on items built from the layout: the header forms, back-references,
// Encode's bytes, round trips for the sizes whose header bytes both carry
// the marker, the colour search and its cache, and the exported BMP read
// back by the project's reader and by an independent one.
#include "gdat/img9_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <tuple>

#include "core/gimage.h"
#include "gdat/colour_match.h"
#include "picture_fixtures.h"
#include "support/test_support.h"

namespace {

using pictest::Bytes;
using pictest::Cat;

// The four bytes hold width, then height. In 40 01 C8 7C the marker is in byte 3, so the words are
// little-endian: width 0x0140 = 320, height C8 = 200. 7D in place of 7C adds 256 to the height,
// giving 456. 02 01 7C 01 is big-endian with width 0x0201 = 513, so both words are byte-swapped to
// 0x0102 and 0x0100; 0x0303 stays above 512 either way and is refused.
TEST(IMG9Decode, HeaderForms) {
    struct Case {
        Bytes head;
        int order;
        bool ok;
        uint32_t w, h;
    } cases[] = {
        {{0x40, 0x01, 0xC8, 0x7C}, PictureOrderGuess, true, 320, 200},
        {{0x01, 0x40, 0x7C, 0xC8}, PictureOrderGuess, true, 320, 200},
        {{0x40, 0x01, 0xC8, 0x7D}, PictureOrderGuess, true, 320, 456},
        {{0x40, 0x01, 0xC8, 0x7B}, PictureOrderGuess, false, 0, 0},
        {{0x40, 0x01, 0xC8, 0x00}, PictureOrderGuess, false, 0, 0},
        // Both bytes carry the marker (width 1, height 124, little-endian
        // form): guessing, the big-endian form wins; the archive's order
        // decides when known.
        {{0x01, 0x00, 0x7C, 0x7C}, PictureOrderGuess, true, 256, 124},
        {{0x01, 0x00, 0x7C, 0x7C}, PictureOrderLittle, true, 1, 124},
        {{0x01, 0x00, 0x7C, 0x7C}, PictureOrderBig, true, 256, 124},
        // Above 512 the two sides are swapped as 16-bit values.
        {{0x02, 0x01, 0x7C, 0x01}, PictureOrderGuess, true, 0x0102, 0x0100},
        {{0x03, 0x03, 0x7C, 0x03}, PictureOrderGuess, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.head[0]) + " " + std::to_string(c.head[1]) + " " + std::to_string(c.head[2]) +
                     " " + std::to_string(c.head[3]) + " order " + std::to_string(c.order));
        GDATItem raw = pictest::Raw(Cat({c.head, {0, 0, 3, 0}}));
        IMG9 item(raw);
        // The order must be set before Decode, which needs it when both height bytes carry the
        // marker: 01 00 7C 7C is 256 x 124 big-endian and 1 x 124 little-endian.
        item.SetSizeOrder(c.order);
        bool ok = false;
        qdltest::Capture([&] { ok = item.Decode(); });
        ASSERT_EQ(ok, c.ok);
        if (!ok) {
            EXPECT_EQ(item.kind, GDAT_KIND_PLAIN);
            EXPECT_EQ(item.pixels, nullptr);
            continue;
        }
        EXPECT_EQ(item.kind, GDAT_KIND_IMG9);
        EXPECT_EQ(item.width, c.w);
        EXPECT_EQ(item.height, c.h);
    }
}

// Flag bits are taken from the lowest up: a set bit is a literal, a clear bit a two-byte copy A,
// B. FD gives literal 5, then 10 00 in mode 2: length (0x10 & 15) + 3 = 3, distance (0x10 >> 4) +
// 16 * 0 = 1, which makes 5 5 5 5. FB in mode 3 gives literals 1 and 2, then 41 00: length 1 + 3 =
// 4, distance 2.
TEST(IMG9Decode, StreamsFromTheLayout) {
    struct Case {
        const char* what;
        uint32_t w;
        uint8_t mode;
        Bytes stream;
        Bytes pixels;
    } cases[] = {
        {"mode 2: length 3, distance 1 repeats the literal", 4, 2, {0xFD, 5, 0x10, 0x00}, {5, 5, 5, 5}},
        {"mode 2: distance 16 x B", 5, 2, {0xFF, 1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
        {"mode 3: length (A & 31) + 3, distance (A >> 5) + 8 B", 6, 3, {0xFB, 1, 2, 0x41, 0x00}, {1, 2, 1, 2, 1, 2}},
        {"a distance beyond the pixels drops the rest of the flag byte",
         3,
         2,
         {0x05, 7, 0x20, 0x00, 0xFF, 8, 9},
         {7, 8, 9}},
        {"another mode copies nothing; a flag byte under way reads 0xFF past the end",
         3,
         5,
         {0xFA, 0x10, 0x00, 4, 0x10, 0x00, 6},
         {4, 6, 0xFF}},
        {"the stream ending after a flag byte's items leaves zeros", 10, 2, Cat({{0xFF}, Bytes(8, 9)}),
         Cat({Bytes(8, 9), {0, 0}})},
        {"literals past the end are 0xFF", 3, 2, {0xFF, 1}, {1, 0xFF, 0xFF}},
    };
    // In the case starting 05, a copy asks for distance 2 with one pixel written; the rest of that
    // flag byte is given up and the FF is read as the next flag byte, not as a pixel. In mode 5
    // the copies write nothing but still use up their two bytes, so literals 4 and 6 stay in step.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GDATItem raw = pictest::Raw(Cat({{static_cast<uint8_t>(c.w), 0, 1, 0x7C, 0, 0, c.mode, 0}, c.stream}));
        IMG9 item(raw);
        ASSERT_TRUE(item.Decode());
        EXPECT_EQ(pictest::Take(item.pixels, c.w), c.pixels);
    }
}

TEST(IMG9Encode, BytesOfTheLayout) {
    // The literal stream of 320 x 200 would be 72,008 bytes, above the
    // 65,534 of an archive element: a black picture is one literal, then
    // runs of distance 1 (A = length - 3 | distance bits), 3,555 of 18
    // pixels and one of 9.
    IMG9 big;
    ASSERT_TRUE(big.AllocatePixels(320, 200));
    ASSERT_TRUE(big.Encode());
    EXPECT_EQ(pictest::Take(big.data, 4), (Bytes{0x40, 0x01, 0xC8, 0x7C}));
    EXPECT_EQ(big.data[6], 2);
    // One literal and 3,556 runs are 3,557 items, and at eight to a flag byte they take 445 flag
    // bytes. The literal is one byte and each run two.
    EXPECT_EQ(big.size, 8u + 445 + 1 + 3556 * 2);
    EXPECT_EQ(pictest::Take(big.data + 8, 6), (Bytes{0x01, 0, 0x1F, 0x00, 0x1F, 0x00}));
    EXPECT_EQ(pictest::Take(big.data + big.size - 2, 2), (Bytes{0x16, 0x00}));

    // Up to 65,534 bytes the stream stays literal, runs or not: 165 x 353
    // pixels make exactly 65,534; 114 x 511 would make 65,544.
    for (const auto& [w, h, literal] : {std::tuple{165u, 353u, true}, std::tuple{114u, 511u, false}}) {
        IMG9 edge;
        ASSERT_TRUE(edge.AllocatePixels(w, h));
        ASSERT_TRUE(edge.Encode());
        // The literal form is the header, a byte per pixel and a flag byte for each eight pixels
        // begun: 8 + 58,245 + 7,281 = 65,534 for 165 x 353. The second size has to come out
        // different from its literal size and still fit.
        EXPECT_EQ(edge.size == 8 + w * h + (w * h + 7) / 8, literal) << w << " x " << h << ": " << edge.size;
        EXPECT_LE(edge.size, 65534u);
    }

    IMG9 small;
    ASSERT_TRUE(small.AllocatePixels(10, 3));
    for (uint32_t i = 0; i < 30; ++i) small.pixels[i] = static_cast<uint8_t>(i + 1);
    ASSERT_TRUE(small.Encode());
    EXPECT_EQ(small.size, 8u + 30 + 4);
    EXPECT_EQ(small.data[6], 3);
    // In a literal stream eight pixels follow a flag byte, so flag bytes lie nine apart from
    // offset 8. The fourth covers only pixels 24 to 29, yet its two unused bits are set as well.
    for (uint32_t at : {8u, 17u, 26u, 35u}) EXPECT_EQ(small.data[at], 0xFF) << at;
    EXPECT_EQ(small.data[36], 25);  // pixel 24
    EXPECT_EQ(small.kind, GDAT_KIND_IMG9);
    EXPECT_EQ(small.fullSize, 30u);

    IMG9 wide;
    ASSERT_TRUE(wide.AllocatePixels(512, 1));
    qdltest::Captured log = qdltest::Capture([&] { EXPECT_FALSE(wide.Encode()); });
    EXPECT_NE(log.err.find("larger than 511 * 511"), std::string::npos);
    GImage tall;
    tall.Create(1, 512);
    log = qdltest::Capture([&] { EXPECT_FALSE(wide.FromImage(&tall)); });
    EXPECT_NE(log.err.find("larger than 511 * 511"), std::string::npos);
}

// Encodes random pixels and decodes the result in a second item. An ASSERT ends only this
// function, so after a failure the caller goes on to the next size.
void RoundTrip(uint32_t w, uint32_t h, std::mt19937& rng) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    IMG9 item;
    ASSERT_TRUE(item.AllocatePixels(w, h));
    for (uint32_t i = 0; i < w * h; ++i) item.pixels[i] = static_cast<uint8_t>(rng());
    ASSERT_TRUE(item.Encode());
    GDATItem raw(item.data, item.size);
    IMG9 back(raw);
    // Encode writes the sizes little-endian. Left to guess, Decode would take the big-endian form
    // where both height bytes carry the marker, and a 1 x 124 picture would come back as 256 x
    // 124.
    back.SetSizeOrder(PictureOrderLittle);
    ASSERT_TRUE(back.Decode());
    ASSERT_EQ(back.width, w);
    ASSERT_EQ(back.height, h);
    ASSERT_EQ(pictest::Take(back.pixels, w * h), pictest::Take(item.pixels, w * h));
}

TEST(IMG9Encode, RoundTripsWhereBothHeightBytesCarryTheMarker) {
    std::mt19937 rng(9);
    // Here the low height byte looks like the marker too: 124 is 7C, 125 is 7D, 380 is 0x17C and
    // 381 is 0x17D, so the height bytes are 7C 7C, 7D 7C, 7C 7D and 7D 7D.
    for (uint32_t w : {1u, 2u, 256u, 257u})
        for (uint32_t h : {124u, 125u, 380u, 381u}) RoundTrip(w, h, rng);
    for (uint32_t h = 256; h <= 511; ++h) RoundTrip(3, h, rng);
    RoundTrip(511, 511, rng);
}

// Game art: runs of a colour, rows repeating the row above, a pattern that
// repeats along the row, and a few single pixels.
void GameArt(IMG9* item, uint32_t w, uint32_t h) {
    ASSERT_TRUE(item->AllocatePixels(w, h));
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t& p = item->pixels[y * w + x];
            // This test comes first so that the last ten rows of every forty copy the row above,
            // whatever band they are in. Rows are filled from the top, so row 30 takes the
            // finished row 29; row 0 does not get here, which keeps y - 1 in range.
            if (y % 40 >= 30)
                p = item->pixels[(y - 1) * w + x];  // repeated rows
            else if (y < 60)
                p = static_cast<uint8_t>(32 + (x / 25) % 16);  // bands
            else if (y < 120)
                p = static_cast<uint8_t>(x * 7 % 13 + y % 5 * 20);  // a short pattern
            else
                p = static_cast<uint8_t>((x * x + y * 3) % 251);  // shading
        }
}

TEST(IMG9Encode, PicturesTooLargeAsLiteralsDecodeToTheirPixels) {
    for (const auto& [w, h] : {std::pair{320u, 200u}, std::pair{300u, 250u}, std::pair{511u, 511u}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        IMG9 art;
        GameArt(&art, w, h);
        ASSERT_TRUE(art.Encode());
        EXPECT_EQ(art.data[6], w == 320 && h == 200 ? 2 : 3);
        if (w * h <= 64000) {
            EXPECT_LE(art.size, 65534u);
        }
        GDATItem raw(art.data, art.size);
        IMG9 back(raw);
        ASSERT_TRUE(back.Decode());
        ASSERT_EQ(back.width, w);
        ASSERT_EQ(back.height, h);
        EXPECT_EQ(pictest::Take(back.pixels, w * h), pictest::Take(art.pixels, w * h));
    }
    // Noise cannot be made to fit, but still decodes to itself.
    std::mt19937 rng(5);
    IMG9 noise;
    ASSERT_TRUE(noise.AllocatePixels(320, 200));
    for (uint32_t i = 0; i < 64000; ++i) noise.pixels[i] = static_cast<uint8_t>(rng());
    // Encode reports success even when the result is above the element limit, so its return value
    // does not tell a caller that the picture fits; only the size does.
    ASSERT_TRUE(noise.Encode());
    EXPECT_GT(noise.size, 65534u);
    GDATItem raw(noise.data, noise.size);
    IMG9 back(raw);
    ASSERT_TRUE(back.Decode());
    EXPECT_EQ(pictest::Take(back.pixels, 64000), pictest::Take(noise.pixels, 64000));
}

TEST(IMG9Detection, MarkerInEitherHeightByteWithHeightBit) {
    EXPECT_TRUE(LooksLikeIMG9(pictest::Raw({1, 0, 0x2C, 0x7D, 0, 0, 3, 0})));  // height 300
    EXPECT_TRUE(LooksLikeIMG9(pictest::Raw({0, 1, 0x7D, 0x2C, 0, 0, 2, 0})));
    EXPECT_FALSE(LooksLikeIMG9(pictest::Raw({1, 0, 0x2C, 0x7D, 0, 0, 4, 0})));
    EXPECT_FALSE(LooksLikeIMG9(pictest::Raw({1, 0, 0x2C, 0x7E, 0, 0, 3, 0})));
    EXPECT_FALSE(LooksLikeIMG9(pictest::Raw({1, 0, 0x2C, 0x7D, 0, 0, 3})));
}

TEST(ColourMatch, PaletteAndDistances) {
    EXPECT_EQ(DM2PaletteComponent(255, 2), 255);
    EXPECT_EQ(DM2PaletteComponent(1, 2), 0x0E);  // 0E0801: red
    EXPECT_EQ(DM2PaletteComponent(1, 1), 0x08);
    EXPECT_EQ(DM2PaletteComponent(1, 0), 0x01);
    EXPECT_EQ(DM2PaletteComponent(1 + 256, 4 + 2), 0x0E);  // index and component wrap
    EXPECT_EQ(DM2PaletteComponent(31, 0), 0xFF);           // DA54FF
    EXPECT_EQ(DM2PaletteComponent(111, 1), 0xDE);          // 66DE98
    EXPECT_EQ(ColorBrightness(10, 20, 31), 20);
    EXPECT_EQ(PackRGB(1, 2, 3), 0x010203);
    EXPECT_DOUBLE_EQ(ColorHue(0, 0, 0), 0.0);
    // Hues are cut toward zero before they are compared: 2.9 and -2.9 become 2 and -2, 4 apart,
    // and -0.5 and 0.5 both become 0. Differences wrap at 360 and fold at 180, so 200 counts as
    // 160.
    EXPECT_DOUBLE_EQ(HueDifference(2.9, -2.9), 4.0);
    EXPECT_DOUBLE_EQ(HueDifference(-0.5, 0.5), 0.0);
    EXPECT_DOUBLE_EQ(HueDifference(400.0, 10.0), 30.0);  // 390 mod 360
    EXPECT_DOUBLE_EQ(HueDifference(200.0, 0.0), 160.0);
    // (10, 20, 30) against black (entry 0): hue -2.9.. truncated -2, black 0.
    EXPECT_DOUBLE_EQ(ColorDistance(10, 20, 30, 0), (10 * 1.0 + 20 * 1.2 + 30 * 0.8) * (2.0 / 180.0 * 3.0 + 1.0));
    EXPECT_EQ(FindNearestColor(255, 255, 255), 255);
    EXPECT_EQ(FindNearestColor(0, 0, 0), 0);
}

TEST(ColourMatch, SearchEqualsTheDistanceOverEveryEntryAndIsCached) {
    ColorCache_Reset();
    std::mt19937 rng(123);
    for (int n = 0; n < 400; ++n) {
        int r = rng() & 255, g = rng() & 255, b = rng() & 255;
        // 765 is the weighted sum for black against white, 255 * (1.0 + 1.2 + 0.8). The strict
        // comparison below keeps the lowest index on a tie, which the search has to do as well.
        double best = 765.0;
        int expected = -1;
        for (int i = 0; i < 256; ++i) {
            double d = ColorDistance(r, g, b, i);
            if (d < best) {
                best = d;
                expected = i;
            }
        }
        ASSERT_EQ(FindNearestColor(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)), expected)
            << r << "," << g << "," << b;
    }
    ColorCache_Reset();
    EXPECT_FALSE(ColorCache_IsUsed(20));
    int first = FindNearestColor(10, 20, 31);
    EXPECT_TRUE(ColorCache_IsUsed(20));
    // The brightness, (10 + 20 + 31) / 3 = 20, picks the bucket, and the packed colour is the key
    // within it. Bucket 256 is past the last one and finds nothing.
    EXPECT_EQ(ColorCache_Find(20, PackRGB(10, 20, 31)), first);
    EXPECT_EQ(ColorCache_Find(256, 0), -1);
    // A bucket takes 31 entries, not 32.
    ColorCache_Reset();
    for (int k = 0; k < 32; ++k) ColorCache_Add(7, k, k);
    EXPECT_EQ(ColorCache_Find(7, 30), 30);
    EXPECT_EQ(ColorCache_Find(7, 31), -1);
    ColorCache_Add(7, 0, 99);  // a key already there keeps its answer
    EXPECT_EQ(ColorCache_Find(7, 0), 0);
    // The made-up answers must go: key 21 is also the colour (0, 0, 21), whose brightness 7 leads
    // to this bucket, and a later search could be given 21 for it.
    ColorCache_Reset();
}

// The nearest-colour search as a full pass over the palette: every entry's
// distance, then the first smallest below 765.
int NearestByFullSearch(int r, int g, int b) {
    const int colourHue = static_cast<int>(ColorHue(r, g, b));
    double best = 765.0;
    int result = -1;
    for (int i = 0; i < 256; ++i) {
        const int er = DM2PaletteComponent(i, 2), eg = DM2PaletteComponent(i, 1), eb = DM2PaletteComponent(i, 0);
        const int entryHue = static_cast<int>(ColorHue(er, eg, eb));
        const double factor = static_cast<double>(std::abs(entryHue - colourHue)) / 180.0 * 3.0 + 1.0;
        const double d = (std::abs(r - er) * 1.0 + std::abs(g - eg) * 1.2 + std::abs(b - eb) * 0.8) * factor;
        if (d < best) {
            best = d;
            result = i;
        }
    }
    return result;
}

// Every index the encoder picks for a photo-like picture (gradients and
// noise), for a lattice through the colour cube, and for the palette's own
// colours and their neighbours (where distances tie or nearly tie) is the
// full search's.
TEST(ColourMatch, EncoderPicksTheFullSearchsIndexes) {
    GImage photo;
    ASSERT_TRUE(photo.Create(320, 200));
    std::mt19937 rng(320200);
    for (uint32_t y = 0; y < 200; ++y)
        for (uint32_t x = 0; x < 320; ++x) {
            // Each channel is a ramp plus noise of 0 to 23, cut to eight bits. Red at x = 319 is
            // 254 plus the noise and can wrap to dark: 277 & 255 = 21.
            const uint32_t r = (x * 255 / 320 + rng() % 24) & 255, g = (y * 255 / 200 + rng() % 24) & 255,
                           b = ((x + y) * 127 / 520 + rng() % 24) & 255;
            photo.SetPixel(x, y, r << 16 | g << 8 | b);
        }
    ColorCache_Reset();
    IMG9 item;
    ASSERT_TRUE(item.FromImage(&photo));
    int wrong = 0;
    for (uint32_t i = 0; i < 320 * 200 && wrong < 5; ++i) {
        const uint8_t* p = photo.pixels + 3 * i;
        const int expected = NearestByFullSearch(p[0], p[1], p[2]);
        if (item.pixels[i] != expected) {
            ++wrong;
            ADD_FAILURE() << "pixel " << i << " (" << int(p[0]) << "," << int(p[1]) << "," << int(p[2]) << "): "
                          << int(item.pixels[i]) << " against " << expected;
        }
    }
    // The lattice has 29 * 37 * 32 = 34,336 colours, more than the 256 * 31 = 7,936 entries the
    // buckets can hold, so the search must stay right for colours that find their bucket full.
    ColorCache_Reset();
    for (int r = 0; r < 256; r += 9)
        for (int g = 0; g < 256; g += 7)
            for (int b = 0; b < 256; b += 8)
                ASSERT_EQ(NearestByFullSearch(r, g, b),
                          FindNearestColor(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)))
                    << r << "," << g << "," << b;
    for (int i = 0; i < 256; ++i)
        for (int d = -2; d <= 2; ++d) {
            // Red and blue move one way and green the other: entry 1, 0E 08 01, with d = -1
            // becomes 0D 09 00. Clamping keeps channels in range, so some steps repeat a colour.
            const int r = std::clamp(DM2PaletteComponent(i, 2) + d, 0, 255);
            const int g = std::clamp(DM2PaletteComponent(i, 1) - d, 0, 255);
            const int b = std::clamp(DM2PaletteComponent(i, 0) + d, 0, 255);
            ASSERT_EQ(NearestByFullSearch(r, g, b),
                      FindNearestColor(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)))
                << r << "," << g << "," << b;
        }
    ColorCache_Reset();
}

// Reads a 24-bit BMP with Python's standard library alone: header fields,
// bottom-up rows padded to 4 bytes; prints "w h" then one hex RRGGBB per
// pixel, rows top first.
const char* kPythonReader = R"(
import struct, sys
d = open(sys.argv[1], 'rb').read()
assert d[:2] == b'BM'
off, = struct.unpack_from('<I', d, 10)
w, h = struct.unpack_from('<ii', d, 18)
bpp, = struct.unpack_from('<H', d, 28)
assert bpp == 24
stride = (3 * w + 3) // 4 * 4
out = [str(w) + ' ' + str(h)]
for y in range(h):
    row = off + (h - 1 - y) * stride
    for x in range(w):
        b, g, r = d[row + 3 * x: row + 3 * x + 3]
        out.append('%02X%02X%02X' % (r, g, b))
print('\n'.join(out))
)";

// Builds the text the Python reader prints for the same picture, including the newline that print
// adds at the end. The two are compared as whole strings, so even the spacing has to agree.
std::string Expected(const GImage& image) {
    std::ostringstream s;
    s << image.width << " " << image.height;
    char hex[8];
    for (uint32_t i = 0; i < image.width * image.height; ++i) {
        snprintf(hex, sizeof hex, "%02X%02X%02X", image.pixels[3 * i], image.pixels[3 * i + 1],
                 image.pixels[3 * i + 2]);
        s << "\n" << hex;
    }
    s << "\n";
    return s.str();
}

TEST(IMG9Export, BmpReadsBackInBothReaders) {
    qdltest::TempDir dir;
    // Whether "_palette.bmp" was already written is remembered across exports, so it is cleared
    // here; otherwise the result would depend on which exports ran earlier in the process.
    IMG9_ResetPaletteExport();
    IMG9 item;
    ASSERT_TRUE(item.AllocatePixels(7, 5));  // rows of 21 bytes: padded
    for (uint32_t i = 0; i < 35; ++i) item.pixels[i] = static_cast<uint8_t>(i * 7 + 3);
    ASSERT_TRUE(item.Export("nine"));
    EXPECT_TRUE(dir.Exists("_palette.bmp"));
    EXPECT_TRUE(dir.Exists("nine.pal.bmp"));
    std::unique_ptr<GImage> want(item.ToImage());
    ASSERT_TRUE(want);
    EXPECT_EQ(want->GetRed(1, 0), DM2PaletteComponent(10, 2));
    GImage back("nine.bmp", GImage::FormatBMP);
    ASSERT_TRUE(back.IsValid());
    EXPECT_EQ(pictest::RGB(back), pictest::RGB(*want));

    // "_palette.bmp" is written by the first export only.
    std::remove("_palette.bmp");
    ASSERT_TRUE(item.Export("again"));
    EXPECT_FALSE(dir.Exists("_palette.bmp"));
    GImage pal("nine.pal.bmp", GImage::FormatBMP);
    EXPECT_EQ(pal.width, 128u);
    EXPECT_EQ(pal.height, 8u);
    // The strip is 128 pixels wide in squares of 8, sixteen in all; x = 8 * 15 + 3 = 123 lies
    // inside the last one, colour 15.
    EXPECT_EQ(pal.GetRed(8 * 15 + 3, 4), DM2PaletteComponent(15, 2));

    dir.Write("reader.py", std::string(kPythonReader));
    std::string cmd = "python3 reader.py nine.bmp > nine.txt 2>&1";
    // The command sends standard error to nine.txt as well, so a failed assert in the script shows
    // up in this message.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << dir.Read("nine.txt");
    EXPECT_EQ(dir.Read("nine.txt"), Expected(*want));
}

}  // namespace
