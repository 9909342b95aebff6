// IMG1 on items built from the layout: the header in both orders, every
// command, the limits, and export of the marker.
#include "gdat/img1_codec.h"

#include <gtest/gtest.h>

#include <string>

#include "core/gimage.h"
#include "picture_fixtures.h"
#include "support/test_support.h"

namespace {

using pictest::Bytes;
using pictest::Cat;

// The order is not set here, so Decode has to find it from the four bytes: 01 3F 00 C8 is 319 x
// 200 read high byte first, 3F 01 C8 00 is the same low byte first. No command bytes follow, and
// the picture is still valid.
TEST(IMG1Decode, HeadersInBothOrders) {
    struct Case {
        Bytes head;
        bool ok;
        uint32_t w, h;
    } cases[] = {
        {{0x01, 0x3F, 0x00, 0xC8}, true, 319, 200}, {{0x3F, 0x01, 0xC8, 0x00}, true, 319, 200},
        {{0x01, 0x40, 0x00, 0xC8}, false, 0, 0},    {{0x00, 0x10, 0x00, 0x00}, true, 16, 240},
        {{0x00, 0x10, 0x00, 0xF0}, false, 0, 0},  // 240 itself is written as 0
    };
    for (const Case& c : cases) {
        GDATItem raw = pictest::Raw(c.head);
        IMG1 item(raw);
        bool ok = false;
        qdltest::Capture([&] { ok = item.Decode(); });
        EXPECT_EQ(ok, c.ok) << int(c.head[0]) << " " << int(c.head[1]);
        if (!ok) {
            EXPECT_EQ(item.kind, GDAT_KIND_PLAIN);
            continue;
        }
        EXPECT_EQ(item.kind, GDAT_KIND_IMG1);
        EXPECT_EQ(item.width, c.w);
        EXPECT_EQ(item.height, c.h);
    }
}

// The low half of a command byte is the E of the labels, and n is the byte or word after it: A2 is
// command 10 with E 2, so three markers of 0xFF. Pixels beyond the listed ones are not compared.
struct CommandCase {
    const char* what;
    uint32_t width, height;
    Bytes stream;
    Bytes pixels;  // the first pixels
};

// Command 9 draws n + 1 pixels either way; with an even n the first comes from E, so the nibbles
// after it still fill whole bytes. In the copy that repeats itself the row is 2 wide and the copy
// 3 long: its third pixel reads one the same copy has just written, so copying must run forward
// pixel by pixel.
TEST(IMG1Decode, CommandsFromTheLayout) {
    const Bytes ff22(22, 0xFF), ff257(257, 0xFF);
    CommandCase cases[] = {
        {"run 0..7", 8, 1, {0x34, 0x01}, {4, 4, 4, 4, 1, 0, 0, 0}},
        {"8: byte n + 1", 5, 1, {0x86, 0x03}, {6, 6, 6, 6, 0}},
        {"9, n even: E then n nibbles", 3, 1, {0x93, 0x02, 0xAB}, {3, 0xA, 0xB}},
        {"9, n odd: n + 1 nibbles", 2, 1, {0x93, 0x01, 0xAB}, {0xA, 0xB}},
        {"10: E + 1 markers", 4, 1, {0xA2}, {0xFF, 0xFF, 0xFF, 0}},
        {"12: word n + 1", 300, 1, {0xC5, 0x01, 0x03}, Bytes(260, 5)},
        {"13: nothing", 2, 1, {0xD7, 0x09}, {9, 0}},
        {"14, E 5: 22 markers", 22, 1, {0xE5}, ff22},
        {"14, E 14: byte + 257", 257, 1, {0xEE, 0x00}, ff257},
        {"14, E 13: byte + 1", 3, 1, {0xED, 0x01}, {0xFF, 0xFF, 0}},
        {"14, E 15: word + 1", 3, 1, {0xEF, 0x00, 0x02}, {0xFF, 0xFF, 0xFF}},
        {"11: copy n + 1 from the row above, then E",
         4,
         2,
         {0x00, 0x00, 0x01, 0x02, 0xB7, 0x02},
         {0, 0, 1, 2, 0, 0, 1, 7}},
        {"15: copy word n + 1, then E", 2, 3, {0x91, 0x01, 0x12, 0xF9, 0x00, 0x02}, {1, 2, 1, 2, 1, 9}},
        {"copy longer than the row repeats itself", 2, 3, {0x91, 0x01, 0x34, 0xF5, 0x00, 0x02}, {3, 4, 3, 4, 3, 5}},
        {"commands ending early leave zeros", 4, 2, {0x16}, {6, 6, 0, 0, 0, 0, 0, 0}},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes head = {static_cast<uint8_t>(c.width >> 8), static_cast<uint8_t>(c.width),
                      static_cast<uint8_t>(c.height >> 8), static_cast<uint8_t>(c.height)};
        GDATItem raw = pictest::Raw(Cat({head, c.stream}));
        IMG1 item(raw);
        ASSERT_TRUE(item.Decode());
        EXPECT_EQ(pictest::Take(item.pixels, static_cast<uint32_t>(c.pixels.size())), c.pixels);
    }
}

TEST(IMG1Decode, LimitsAndErrors) {
    // A run past the last pixel: its line, decoding stops and succeeds.
    GDATItem over = pictest::Raw({0, 3, 0, 1, 0x12, 0x34});
    IMG1 item(over);
    // In the message M is the pixel count, C the position and A the length: 0x12 fills two pixels,
    // then 0x34 wants four where one is left.
    qdltest::Captured log = qdltest::Capture([&] { EXPECT_TRUE(item.Decode()); });
    EXPECT_NE(log.err.find("IMG1: (003*001) M=00003 C=00002 A=00004 : Going through limits (normal)"),
              std::string::npos)
        << log.err;
    // The run that goes too far is dropped whole, not cut to fit, so the third pixel keeps its
    // zero.
    EXPECT_EQ(pictest::Take(item.pixels, 3), (Bytes{2, 2, 0}));

    GDATItem lit = pictest::Raw({0, 2, 0, 1, 0x90, 0x04, 0x12, 0x34});
    IMG1 item2(lit);
    log = qdltest::Capture([&] { EXPECT_TRUE(item2.Decode()); });
    EXPECT_NE(log.err.find("Going through limits (color)"), std::string::npos) << log.err;

    GDATItem copy = pictest::Raw({0, 2, 0, 2, 0x10, 0xB0, 0x05});
    // Two pixels are drawn, then the copy asks for six with two left.
    IMG1 item3(copy);
    log = qdltest::Capture([&] { EXPECT_TRUE(item3.Decode()); });
    EXPECT_NE(log.err.find("Going through limits (copy)"), std::string::npos) << log.err;

    GDATItem first = pictest::Raw({0, 4, 0, 2, 0x10, 0xB0, 0x00});
    IMG1 item4(first);
    // After two of four pixels the position is still in the first row, so there is nothing above
    // to copy. Unlike a run past the end, this makes Decode fail and leaves the item undecoded.
    log = qdltest::Capture([&] { EXPECT_FALSE(item4.Decode()); });
    EXPECT_NE(log.err.find("Wrong image decoding"), std::string::npos) << log.err;
    EXPECT_EQ(item4.decoded, 0);

    // The uncompressed form (height word 1000000x xxxxxxxx, depth 4, zero,
    // the first four bytes again) has size fields up to 1023 x 511; a
    // 16-colour picture of 257 x 256 is refused like a command picture.
    for (int order : {PictureOrderGuess, PictureOrderLittle}) {
        // Low byte first the words are 0x0101 and 0x8100: a width of 257, and the flag with a
        // height of 256, which is over 240.
        GDATItem big = pictest::Raw({0x01, 0x01, 0x00, 0x81, 4, 0, 0x01, 0x01, 0x00, 0x81, 0x00});
        IMG1 item5(big);
        item5.SetSizeOrder(order);
        log = qdltest::Capture([&] { EXPECT_FALSE(item5.Decode()) << order; });
        EXPECT_NE(log.err.find("IMG1: picture size out of range"), std::string::npos) << log.err;
    }
}

TEST(IMG1Decode, UncompressedPicturesWithPlainSizeWords) {
    // 3 x 2 of 4-bit pixels (rows padded to a whole byte), bytes 6-9 the
    // width and the height without the 0x8000 flag, as the games' old
    // graphics files hold them; the 4-bit values are kept.
    for (bool big : {true, false}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        Bytes head;
        pictest::PutWord(&head, 3, big);
        pictest::PutWord(&head, 0x8002, big);
        GDATItem raw = pictest::Raw(Cat({head, {4, 0}, pictest::SizeWords(3, 2, big), {0x12, 0x30, 0x45, 0x60}}));
        for (int order : {big ? 0 : 1, int(PictureOrderGuess)}) {
            IMG1 item(raw);
            item.SetSizeOrder(order);
            ASSERT_TRUE(item.Decode());
            EXPECT_EQ(item.width, 3u);
            EXPECT_EQ(item.height, 2u);
            // Each row starts on a new byte: 12 30 gives 1 2 3 and 45 60 gives 4 5 6, the last
            // half byte of each row being dropped.
            EXPECT_EQ(pictest::Take(item.pixels, 6), (Bytes{1, 2, 3, 4, 5, 6}));
        }
    }
}

TEST(IMG1Decode, OffsetsInTheArchiveOrder) {
    for (bool big : {true, false}) {
        // Offsets 7 and -1 make the words 0x1C03 and 0xFC01. The second has bit 15 set, as an
        // uncompressed picture has, yet 2C must still be read as a command: three pixels of 12.
        GDATItem raw = pictest::Raw(Cat({pictest::SizeWords(3, 1, big, 7, -1), {0x2C}}));
        IMG1 item(raw);
        item.SetSizeOrder(big ? 0 : 1);
        ASSERT_TRUE(item.Decode()) << big;
        EXPECT_EQ(item.width, 3u);
        EXPECT_EQ(item.height, 1u);
        EXPECT_EQ(item.xOffset, 7);
        EXPECT_EQ(item.yOffset, -1);
        EXPECT_EQ(pictest::Take(item.pixels, 3), Bytes(3, 0xC));
    }
}

TEST(IMG1Export, MarkerDrawsTheBackgroundColour) {
    // 3 x 1: palette entry 9 (set 0: 15, 10, 0), then two markers.
    GDATItem raw = pictest::Raw({0, 3, 0, 1, 0x09, 0xA1});
    IMG1 item(raw);
    ASSERT_TRUE(item.Decode());
    // Export and GImage use relative names here, so the temporary directory must exist before the
    // first Export and last until the files are read.
    qdltest::TempDir dir;
    ASSERT_TRUE(item.Export("one"));
    GImage back("one.bmp", GImage::FormatBMP);
    ASSERT_TRUE(back.IsValid());
    // Palette parts have 4 bits and are widened by 17: 15, 10, 0 becomes 255, 170, 0.
    EXPECT_EQ(back.GetRed(0, 0), 255);
    EXPECT_EQ(back.GetGreen(0, 0), 170);
    EXPECT_EQ(back.GetBlue(0, 0), 0);
    EXPECT_EQ(back.GetRed(1, 0), 255);  // default background (255, 0, 255)
    EXPECT_EQ(back.GetGreen(1, 0), 0);
    EXPECT_EQ(back.GetBlue(1, 0), 255);
    // Both settings act at export, so the picture is not decoded again.
    item.SetBackgroundColor(1, 2, 3);
    item.SetPaletteSet(1);  // entry 9 becomes (0, 0, 10)
    ASSERT_TRUE(item.Export("two"));
    GImage two("two.bmp", GImage::FormatBMP);
    EXPECT_EQ(two.GetBlue(0, 0), 170);
    EXPECT_EQ(two.GetRed(2, 0), 1);
    EXPECT_EQ(two.GetBlue(2, 0), 3);
}

}  // namespace
