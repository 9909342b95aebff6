// IMG3 and IMG7 on items built from the layout: headers, local colours,
// the command stream, the colour-map tail, the item-picture pass, overlays,
// uncompressed pictures, errors; FromImage, Encode and Export.
#include "gdat/img3_codec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/gimage.h"
#include "gdat/colour_match.h"
#include "picture_fixtures.h"
#include "support/test_support.h"

namespace {

using pictest::Bytes;
using pictest::Cat;
using pictest::Nibbles;
using pictest::SizeWords;

// The pixels are the whole picture as Decode leaves it: values 0 to 15 when hasMap is 0, and the
// map's entries for those values when it is 1.
struct StreamCase {
    const char* what;
    Bytes bytes;
    uint32_t width, height;
    Bytes pixels;
    int hasMap;
};

// After the size come six nibbles of local colours, then the commands. Commands 0 to 5 draw one
// pixel of a local colour, 8 to 13 a run of one, 7 a pixel of the colour in the next nibble, 6 and
// 14 copy from the row above, and 15 is a run of a given colour. So 9 3 is local colour 1, 3 + 2 =
// 5 times.
std::vector<StreamCase> StreamCases() {
    Bytes row0, copied;
    Nibbles firstRow(Cat({{0, 16, 0, 17}, Bytes(3, 0)}));  // 16 x 17, big-endian, local colours 0
    for (int c = 0; c < 16; ++c) {
        // Sixteen different values in the row make a copy that is off by even one pixel show up.
        firstRow.Put({7, c});
        row0.push_back(static_cast<uint8_t>(c));
    }
    // A length nibble below 15 means that value + 2. F moves on to a byte, which adds 17, and a
    // byte of FF moves on to a plain 16-bit word. Here E F FF 0100 copies 256 pixels, which is the
    // 16 rows below the first.
    firstRow.Put({0xE, 0xF, 0xF, 0xF, 0, 1, 0, 0});
    for (int r = 0; r < 17; ++r) copied.insert(copied.end(), row0.begin(), row0.end());
    // The map is looked for once the last pixel is drawn. A half byte left over is skipped first;
    // then up to 16 bytes fill the entries from 0 on, and of a longer tail only the last 16 count.
    // In the 16-byte case local colour 0 is 3, and entry 3 of the map is 13, so the pixel becomes
    // 13.
    return {
        {"320 x 240 big-endian", Cat({{0x01, 0x40, 0x00, 0xF0}, Bytes(3, 0)}), 320, 240, Bytes(320 * 240, 0), 0},
        {"320 x 240 little-endian", Cat({{0x40, 0x01, 0xF0, 0x00}, Bytes(3, 0)}), 320, 240, Bytes(320 * 240, 0), 0},
        // Local colour 1 (value 2) for 5 pixels, then one pixel of 3. The
        // last command ends on a half byte: the padding nibble is no map.
        {"local colours, padding nibble",
         Nibbles({0, 6, 0, 1}).Put({1, 2, 3, 4, 5, 6, 9, 3, 2}).Done(),
         6,
         1,
         {2, 2, 2, 2, 2, 3},
         0},
        {"colour 9 for 16 x 0 + 3 + 17", Nibbles({0, 20, 0, 1}).Put({0, 0, 0, 0, 0, 0, 0xF, 9, 0xF, 0, 3}).Done(), 20,
         1, Bytes(20, 9), 0},
        {"copy of 256 from the row above", firstRow.Done(), 16, 17, copied, 0},
        {"two bytes after the commands: map entries 0 and 1",
         Nibbles({0, 2, 0, 1}).Put({0, 0, 0, 0, 0, 0, 7, 0, 7, 1}).Raw({0x33, 0x44}).Done(),
         2,
         1,
         {0x33, 0x44},
         1},
        {"padding nibble, then two map bytes: entries 0 and 1",
         Nibbles({0, 2, 0, 1}).Put({0, 0, 0, 0, 0, 0, 0, 7, 1}).PutOne(0).Raw({0x33, 0x44}).Done(),
         2,
         1,
         {0x33, 0x44},
         1},
        {"padding nibble, then a 16-byte map",
         Nibbles({0, 1, 0, 1})
             .Put({3, 0, 0, 0, 0, 0, 0})
             .PutOne(0)
             .Raw({10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25})
             .Done(),
         1,
         1,
         {13},
         1},
        {"more than 16 bytes left: the last 16 are the map",
         Nibbles({0, 1, 0, 1}).Put({0, 0, 0, 0, 0, 0, 7, 2}).Raw(Cat({{99, 98, 97}, Bytes(16, 50)})).Done(),
         1,
         1,
         {50},
         1},
        {"commands ending early leave zeros",
         Nibbles({0, 3, 0, 2}).Put({0, 0, 0, 0, 0, 0, 7, 5}).Done(),
         3,
         2,
         {5, 0, 0, 0, 0, 0},
         0},
    };
}

TEST(IMG3Decode, StreamsFromTheLayout) {
    for (const StreamCase& c : StreamCases()) {
        SCOPED_TRACE(c.what);
        GDATItem raw = pictest::Raw(c.bytes);
        IMG3 item(raw);
        ASSERT_TRUE(item.Decode());
        EXPECT_EQ(item.kind, GDAT_KIND_IMG3);
        EXPECT_EQ(item.decoded, 1);
        EXPECT_EQ(item.width, c.width);
        EXPECT_EQ(item.height, c.height);
        EXPECT_EQ(item.hasColorMap, c.hasMap);
        EXPECT_EQ(pictest::Take(item.pixels, c.width * c.height), c.pixels);
        // These streams fit with six local colours, so the second reading with five must not have
        // been used.
        EXPECT_EQ(item.itemPicture, 0);
    }
}

TEST(IMG3Decode, ColourNibblePastTheEndIsClampedNotAPaletteOverrun) {
    // The last command 7 is the last nibble: its colour, read past the end,
    // gives 0xFF, kept as 15.
    GDATItem raw = pictest::Raw(Nibbles({0, 2, 0, 1}).Put({1, 0, 0, 0, 0, 0, 0, 7}).Done());
    // The eight nibbles fill their last byte exactly, so no padding nibble is there to be taken
    // for the colour.
    IMG3 item(raw);
    ASSERT_TRUE(item.Decode());
    EXPECT_EQ(pictest::Take(item.pixels, 2), (Bytes{1, 15}));
}

TEST(IMG3Decode, CopyOverrunWithSixColoursDecodesAsItemPictureWithFive) {
    // 1 x 4. Five local colours 0 1 2 3 4, then: 0 | 0 | E 0 (copy 2) and,
    // read with six colours, the sixth is 0 and E 1 copies 3 past the end.
    Bytes bytes = Nibbles({0, 1, 0, 4}).Put({0, 1, 2, 3, 4, 0, 0, 0xE, 0, 0xE, 1}).Done();
    qdltest::TempDir dir;
    GDATItem raw = pictest::Raw(bytes);
    IMG3 item(raw);
    // With six colours the commands are 0, E 0 and E 1: one pixel, a copy of two, then a copy of
    // three at position 3 of 4. That overrun is logged and makes Decode start over with five
    // colours, where the same nibbles read 0, 0, E 0 and fill the four pixels exactly.
    qdltest::Captured log = qdltest::Capture([&] { ASSERT_TRUE(item.Decode()); });
    EXPECT_NE(log.err.find("(COPY)Too far: 3+3>4"), std::string::npos) << log.err;
    EXPECT_EQ(item.itemPicture, 1);
    EXPECT_EQ(item.hasColorMap, 1);  // the byte E1 behind the padding nibble
    // The five-colour commands end after nine nibbles, so the E that follows is skipped as padding
    // and the tail is the single byte 0x10. It becomes map entry 0, which all four pixels of
    // colour 0 then take.
    EXPECT_EQ(pictest::Take(item.pixels, 4), Bytes(4, 0x10));
    ASSERT_TRUE(item.Export("pic"));
    // An item picture gets .itm in the name of its bitmap; the .idx and .pal.bmp names stay as
    // they are for other pictures.
    EXPECT_TRUE(dir.Exists("pic.itm.bmp"));
    EXPECT_FALSE(dir.Exists("pic.bmp"));
    EXPECT_TRUE(dir.Exists("pic.idx"));
    EXPECT_TRUE(dir.Exists("pic.pal.bmp"));
}

// The short streams count on lengths being the nibble + 2: 8 1 is three pixels in a picture of
// two, and E 5 copies seven. In the last case the sixth local colour becomes a first command when
// read with five, and the copy still does not fit.
TEST(IMG3Decode, DamagedStreamsFailWithTheirLine) {
    struct Case {
        const char* what;
        Bytes bytes;
        const char* line;
    } cases[] = {
        {"321 wide in both orders", Cat({{0x01, 0x41, 0x00, 0x10}, Bytes(3, 0)}), "IMG3: picture size out of range"},
        {"copy on the first row", Nibbles({0, 2, 0, 2}).Put({0, 0, 0, 0, 0, 0, 0, 6}).Done(), "Wrong image decoding"},
        {"run of a local colour past the end", Nibbles({0, 2, 0, 1}).Put({0, 0, 0, 0, 0, 0, 8, 1}).Done(),
         "Going through limits"},
        {"run of a given colour past the end", Nibbles({0, 2, 0, 1}).Put({0, 0, 0, 0, 0, 0, 0xF, 3, 1}).Done(),
         "(READ)Too far: 0+3>2"},
        {"copy past the end on both passes", Nibbles({0, 1, 0, 3}).Put({0, 0, 0, 0, 0, 0, 0, 0xE, 5}).Done(),
         "(COPY)Too far"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GDATItem raw = pictest::Raw(c.bytes);
        IMG3 item(raw);
        // Starting from true means that the check below can pass only if Decode itself returned
        // false.
        bool ok = true;
        qdltest::Captured log = qdltest::Capture([&] { ok = item.Decode(); });
        EXPECT_FALSE(ok);
        EXPECT_NE(log.err.find(c.line), std::string::npos) << log.err;
        EXPECT_EQ(item.kind, GDAT_KIND_PLAIN);
        EXPECT_EQ(item.decoded, 0);
    }
}

TEST(IMG3Decode, SizeWordsInTheArchiveOrderCarryOffsets) {
    for (bool big : {true, false}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        // 10 x 4 at offsets (-3, 5): bits 10-15 set, so the whole words
        // fail the size test; masked they give the size.
        GDATItem raw = pictest::Raw(Nibbles(SizeWords(10, 4, big, -3, 5)).Put({4, 0, 0, 0, 0, 0, 8, 0xF, 1, 7}).Done());
        // The words are 0xF40A for 10 with offset -3 and 0x1404 for 4 with offset 5. The run 8 F
        // 17 is local colour 0 for 0x17 + 17 = 40 pixels, the whole picture.
        IMG3 item(raw);
        item.SetSizeOrder(big ? 0 : 1);
        ASSERT_TRUE(item.Decode());
        EXPECT_EQ(item.width, 10u);
        EXPECT_EQ(item.height, 4u);
        EXPECT_EQ(item.xOffset, -3);
        EXPECT_EQ(item.yOffset, 5);
        EXPECT_EQ(pictest::Take(item.pixels, 40), Bytes(40, 4));
        // Read in the other order the same bytes are no picture of this size.
        IMG3 other(raw);
        // Swapped, the width word is 0x0AF4, whose low ten bits give 756. The test leaves open
        // whether Decode fails or finds some other size.
        other.SetSizeOrder(big ? 1 : 0);
        qdltest::Capture([&] {
            bool ok = other.Decode();
            EXPECT_TRUE(!ok || other.width != 10u || other.height != 4u);
        });
    }
}

TEST(IMG3Decode, UncompressedPicturesInBothOrders) {
    for (bool big : {true, false}) {
        // Bytes 6-9 hold the sizes again: an exact copy of bytes 0-3, or (as
        // the games' archives have it) the width and the height as plain
        // size words, the height without its 0x8000 flag.
        for (bool plain : {false, true}) {
            for (int order : {big ? 0 : 1, int(PictureOrderGuess)}) {
                SCOPED_TRACE(std::string(big ? "big-endian" : "little-endian") + (plain ? ", plain sizes" : ", copy") +
                             (order == PictureOrderGuess ? ", guessed order" : ""));
                // 3 x 2, 4-bit: rows of two bytes (the last half byte is
                // padding), then the 16-byte colour map.
                Bytes head = SizeWords(3, 2, big);
                // The flag is bit 15 of the height word, so the word is put together in its own
                // order, changed and split again: 00 02 becomes 80 02 and 02 00 becomes 02 80.
                uint32_t hw = big ? (head[2] << 8 | head[3]) : (head[3] << 8 | head[2]);
                hw |= 0x8000;
                head[2] = static_cast<uint8_t>(big ? hw >> 8 : hw);
                head[3] = static_cast<uint8_t>(big ? hw : hw >> 8);
                const Bytes again = plain ? SizeWords(3, 2, big) : head;
                Bytes map(16);
                // Entries from 100 up cannot be mistaken for the 4-bit values, so the pixels 101
                // to 106 prove that the map was applied.
                for (int k = 0; k < 16; ++k) map[k] = static_cast<uint8_t>(100 + k);
                Bytes four = Cat({head, {4, 0}, again, {0x12, 0x30, 0x45, 0x60}, map});
                GDATItem raw4 = pictest::Raw(four);
                IMG3 item4(raw4);
                item4.SetSizeOrder(order);
                ASSERT_TRUE(item4.Decode());
                EXPECT_EQ(item4.width, 3u);
                EXPECT_EQ(item4.height, 2u);
                EXPECT_EQ(item4.hasColorMap, 1);
                EXPECT_EQ(pictest::Take(item4.pixels, 6), (Bytes{101, 102, 103, 104, 105, 106}));

                // With a depth of 8 each pixel is a whole byte, so rows of three need no padding,
                // and no map follows: the bytes are the pixels as they stand.
                Bytes eight = Cat({head, {8, 0}, again, {200, 201, 202, 7, 8, 9}});
                GDATItem raw8 = pictest::Raw(eight);
                IMG3 item8(raw8);
                item8.SetSizeOrder(order);
                ASSERT_TRUE(item8.Decode());
                EXPECT_EQ(pictest::Take(item8.pixels, 6), (Bytes{200, 201, 202, 7, 8, 9}));
                qdltest::Capture([&] { EXPECT_FALSE(item8.Encode()); });  // no 16-colour form

                // Bytes 6-9 that are neither: bit 15 is the y offset's sign.
                Bytes notRaw = Cat({head, {4, 0}, {1, 2, 3, 4}});
                GDATItem rawN = pictest::Raw(notRaw);
                IMG3 itemN(rawN);
                itemN.SetSizeOrder(big ? 0 : 1);
                qdltest::Capture([&] { itemN.Decode(); });
                // Read as an offset, the top six bits of 0x8002 are 100000, which is -32. Whether
                // these few bytes decode at all is left open, so the next check tests the pixels
                // for null before it looks at them.
                EXPECT_LE(itemN.yOffset, 0);
                EXPECT_NE(itemN.hasColorMap == 1 && itemN.width == 3 && itemN.pixels && itemN.pixels[0] == 101, true);
            }
        }
    }
}

TEST(IMG3Decode, OverlayValueFiveKeepsItsUnderlay) {
    // Underlay 4 x 1: pixels 20 21 22 23 through its map.
    Bytes map(16);
    for (int k = 0; k < 16; ++k) map[k] = static_cast<uint8_t>(20 + k);
    GDATItem underRaw =
        pictest::Raw(Nibbles({0, 4, 0, 1}).Put({0, 0, 0, 0, 0, 0, 7, 0, 7, 1, 7, 2, 7, 3}).Raw(map).Done());
    IMG3 under(underRaw);
    ASSERT_TRUE(under.Decode());
    // Overlay: five local colours 9 8 7 6 5, then local 0 once, value 5 for
    // two pixels (keeps 21 22), local 1 once; its own map sends 9 -> 40, 8 -> 41.
    Bytes omap(16, 0);
    omap[9] = 40;
    omap[8] = 41;
    Bytes overlay = Nibbles({0, 4, 0, 1}).Put({9, 8, 7, 6, 5, 0, 0xD, 0, 1}).PutOne(0).Raw(omap).Done();
    GDATItem overRaw = pictest::Raw(overlay);
    IMG3 over(overRaw);
    // The underlay has to be decoded and set before Decode, since the overlay takes its kept
    // pixels from it.
    over.SetUnderlay(&under);
    ASSERT_TRUE(over.Decode());
    EXPECT_EQ(over.overUnderlay, 1);
    // An overlay reads five local colours from the start, because value 5 is needed for keeping
    // pixels. That alone must not mark it as an item picture.
    EXPECT_EQ(over.itemPicture, 0);
    // The overlay's map is applied only to the pixels it draws. The kept 21 and 22 have already
    // been through the underlay's map, and looking them up again would go past the 16 entries.
    EXPECT_EQ(pictest::Take(over.pixels, 4), (Bytes{40, 21, 22, 41}));
    qdltest::Capture([&] { EXPECT_FALSE(over.Encode()); });

    // Without its underlay the same bytes read six local colours.
    IMG3 alone(overRaw);
    qdltest::Capture([&] { alone.Decode(); });
    EXPECT_EQ(alone.overUnderlay, 0);

    IMG3 mismatch(overRaw);
    // The small picture decodes by itself, so the failure below comes from the two sizes alone.
    IMG3 small(pictest::Raw(Nibbles({0, 2, 0, 1}).Put({0, 0, 0, 0, 0, 0, 8, 0}).Done()));
    ASSERT_TRUE(small.Decode());
    mismatch.SetUnderlay(&small);
    qdltest::Captured log = qdltest::Capture([&] { EXPECT_FALSE(mismatch.Decode()); });
    EXPECT_NE(log.err.find("overlay of 4 * 1 over an underlay of 2 * 1"), std::string::npos) << log.err;
}

TEST(IMG7Decode, FiveLocalColoursAndValueFiveGivesZero) {
    // Local colours 1 2 3 4 5; commands 4 (local 4 = 5), 5 (no sixth: 0),
    // 0 (local 0 = 1), F 9 0 (colour 9 twice).
    GDATItem raw = pictest::Raw(Nibbles({0, 5, 0, 1}).Put({1, 2, 3, 4, 5, 4, 5, 0, 0xF, 9, 0}).Done());
    IMG7 item(raw);
    ASSERT_TRUE(item.Decode());
    EXPECT_EQ(item.kind, GDAT_KIND_IMG7);
    EXPECT_EQ(pictest::Take(item.pixels, 5), (Bytes{5, 0, 1, 9, 9}));
    qdltest::TempDir dir;
    ASSERT_TRUE(item.Export("seven"));
    GImage back("seven.bmp", GImage::FormatBMP);
    ASSERT_TRUE(back.IsValid());
    // Entry 9 of the IMG7 palette is (13, 13, 0); entry 5 is (11, 6, 0).
    EXPECT_EQ(back.GetRed(3, 0), 13 * 17);
    // Each 4-bit palette part is multiplied by 17, which takes 0 to 15 onto 0 to 255.
    EXPECT_EQ(back.GetGreen(3, 0), 13 * 17);
    EXPECT_EQ(back.GetBlue(3, 0), 0);
    EXPECT_EQ(back.GetRed(0, 0), 11 * 17);
    EXPECT_EQ(back.GetGreen(0, 0), 6 * 17);

    // A copy past the end has no second pass.
    GDATItem over = pictest::Raw(Nibbles({0, 1, 0, 2}).Put({0, 0, 0, 0, 0, 0, 0xE, 5}).Done());
    // IMG7 starts with five local colours, so the sixth 0 is already a command that draws one
    // pixel. The copy of seven then goes past the two pixels.
    IMG7 bad(over);
    qdltest::Captured log = qdltest::Capture([&] { EXPECT_FALSE(bad.Decode()); });
    EXPECT_NE(log.err.find("(COPY)Too far"), std::string::npos);
}

// The caller owns the returned image. The colour function gives 0xRRGGBB and is called row by row
// from the left, so a random source yields the same picture for the same seed.
GImage* Picture(uint32_t w, uint32_t h, const std::function<uint32_t(uint32_t, uint32_t)>& colour) {
    GImage* image = new GImage();
    image->Create(w, h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) image->SetPixel(x, y, colour(x, y));
    return image;
}

TEST(IMG3FromImage, CountsAreWholeAndTiesGoToTheLowerIndex) {
    // 300 pixels of pure red (index 191) and 100 of pure blue (47): the
    // red ones count 300, not 44, and rank first.
    std::unique_ptr<GImage> source(
        Picture(20, 20, [](uint32_t x, uint32_t y) { return y * 20 + x < 300 ? 0xFF0000u : 0x0000FFu; }));
    // The colour map lists palette indices by falling count, while the pixels hold positions in
    // that map, not palette indices. A count kept in one byte would turn 300 into 44 and put the
    // 100 blue pixels first.
    IMG3 item;
    ASSERT_TRUE(item.FromImage(source.get()));
    EXPECT_EQ(item.colorMap[0], 191);
    EXPECT_EQ(item.colorMap[1], 47);
    EXPECT_EQ(item.localColors[0], 191);
    EXPECT_EQ(item.localColors[1], 47);
    // Unused indices fill the rest in ascending order (count 0 ties).
    EXPECT_EQ(item.colorMap[2], 0);
    EXPECT_EQ(item.colorMap[3], 1);
    EXPECT_EQ(item.pixels[0], 0);
    EXPECT_EQ(item.pixels[399], 1);

    // Equal counts: the lower palette index first.
    std::unique_ptr<GImage> tie(Picture(2, 1, [](uint32_t x, uint32_t) { return x == 0 ? 0xFF0000u : 0x0000FFu; }));
    IMG3 tied;
    ASSERT_TRUE(tied.FromImage(tie.get()));
    // Red comes first in the picture, but blue has the lower palette index and so takes the first
    // entry.
    EXPECT_EQ(tied.colorMap[0], 47);
    EXPECT_EQ(tied.colorMap[1], 191);
}

TEST(IMG3FromImage, ReservedSlotHoldsTheKeyColourOnlyWithAColourKey) {
    std::unique_ptr<GImage> source(Picture(4, 1, [](uint32_t x, uint32_t) {
        return x < 3 ? 0xFF0000u : 0xFF00FFu;  // three red, one magenta
    }));
    const int magenta = FindNearestColor(255, 0, 255);
    IMG3 item;
    // The slot must be reserved before FromImage ranks the colours. The colour key is a property
    // of the source picture and decides whether the reservation is used.
    ASSERT_TRUE(item.ReserveColor(255, 0, 255, 2));
    source->SetColorKey(255, 0, 255);
    ASSERT_TRUE(item.FromImage(source.get()));
    EXPECT_EQ(item.colorMap[2], magenta);
    EXPECT_EQ(item.colorMap[0], 191);  // the best-ranked colour
    // The key colour may sit in its own slot only. A second copy among the ranked colours would
    // let a magenta pixel end up in a slot that is not the reserved one.
    for (int s = 0; s < 16; ++s)
        if (s != 2) {
            EXPECT_NE(item.colorMap[s], magenta) << s;
        }
    EXPECT_EQ(item.pixels[3], 2);

    IMG3 nokey;
    ASSERT_TRUE(nokey.ReserveColor(255, 0, 255, 2));
    std::unique_ptr<GImage> plain(Picture(4, 1, [](uint32_t x, uint32_t) { return x < 3 ? 0xFF0000u : 0xFF00FFu; }));
    ASSERT_TRUE(nokey.FromImage(plain.get()));
    // Without a key the reservation has no effect: magenta is ranked by its one pixel and comes
    // second, after the three red ones.
    EXPECT_EQ(nokey.colorMap[0], 191);
    EXPECT_EQ(nokey.colorMap[1], magenta);

    IMG3 full;
    // Slots run from 0 to 15. The refused slot 16 is not counted, so sixteen more reservations
    // still fit, and the one after them is refused with the count left at 16.
    EXPECT_FALSE(full.ReserveColor(1, 2, 3, 16));
    for (unsigned s = 0; s < 16; ++s) EXPECT_TRUE(full.ReserveColor(1, 2, 3, s));
    EXPECT_FALSE(full.ReserveColor(1, 2, 3, 0));
    EXPECT_EQ(full.reservedCount, 16);
}

TEST(IMG3Encode, TwoPixelsGiveTheBytesOfTheLayout) {
    IMG3 item;
    ASSERT_TRUE(item.AllocatePixels(2, 1));
    item.pixels[0] = 3;
    item.pixels[1] = 12;
    item.hasColorMap = 1;
    for (int k = 0; k < 16; ++k) item.colorMap[k] = static_cast<uint8_t>(k * 2);
    ASSERT_TRUE(item.Encode());
    // The size words are low byte first, the six local colours are zero, and 73 7C is command 7
    // with colours 3 and 12. With the map that makes 4 + 3 + 2 + 16 = 25 bytes, and the buffer has
    // no spare room.
    Bytes expected = {0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x73, 0x7C};
    for (int k = 0; k < 16; ++k) expected.push_back(static_cast<uint8_t>(k * 2));
    EXPECT_EQ(item.size, 25u);
    EXPECT_EQ(item.capacity, 25u);
    EXPECT_EQ(pictest::Take(item.data, item.capacity), expected);
    EXPECT_EQ(item.kind, GDAT_KIND_IMG3);
}

TEST(IMG3Encode, RandomPicturesComeBackThroughTheirColourMap) {
    // A fixed seed gives the same pictures on every run, so a failure can be repeated.
    std::mt19937 rng(25);
    const std::pair<uint32_t, uint32_t> sizes[] = {{1, 1},   {2, 1},   {1, 2},     {3, 3},     {17, 5}, {63, 64},
                                                   {255, 1}, {257, 3}, {319, 239}, {320, 240}, {320, 1}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        std::unique_ptr<GImage> source(Picture(w, h, [&](uint32_t, uint32_t) { return rng() & 0xFFFFFF; }));
        IMG3 item;
        ASSERT_TRUE(item.FromImage(source.get()));
        ASSERT_TRUE(item.Encode());
        Bytes slots = pictest::Take(item.pixels, w * h);
        // The encoded bytes must be readable both with the order guessed and with little-endian
        // set.
        for (bool archive : {false, true}) {
            GDATItem raw(item.data, item.size);
            IMG3 back(raw);
            if (archive) back.SetSizeOrder(1);  // built here: little-endian
            ASSERT_TRUE(back.Decode());
            ASSERT_EQ(back.width, w);
            ASSERT_EQ(back.height, h);
            ASSERT_EQ(back.hasColorMap, 1);
            for (uint32_t i = 0; i < w * h; ++i) {
                ASSERT_LT(slots[i], 16);
                // The two sides hold different things: the source keeps slot numbers, the decoded
                // picture the palette indices behind them. ASSERT stops at the first difference
                // instead of printing up to 76800 of them.
                ASSERT_EQ(back.pixels[i], item.colorMap[slots[i]]) << i;
            }
            // Decoded pixels write back to the same bytes.
            ASSERT_TRUE(back.Encode());
            // The decoded pixels are palette indices, so Encode has to turn them back into slots
            // through the map. Equal bytes show that the map, the local colours and the choice of
            // commands all survive.
            ASSERT_EQ(pictest::Take(back.data, back.size), pictest::Take(item.data, item.size));
        }
    }
}

TEST(IMG3Encode, SizesTheHeaderCannotHoldAreRefused) {
    for (auto [w, h] : {std::pair<uint32_t, uint32_t>{321, 1}, {1, 241}}) {
        std::unique_ptr<GImage> source(Picture(w, h, [](uint32_t, uint32_t) { return 0x102030u; }));
        IMG3 item;
        bool ok = true;
        qdltest::Captured log = qdltest::Capture([&] { ok = item.FromImage(source.get()); });
        EXPECT_FALSE(ok);
        EXPECT_NE(log.err.find("larger than 320 * 240"), std::string::npos) << log.err;
        // AllocatePixels accepts the size, so Encode needs its own check; when it refuses, no
        // output buffer is left behind.
        ASSERT_TRUE(item.AllocatePixels(w, h));
        qdltest::Capture([&] { EXPECT_FALSE(item.Encode()); });
        EXPECT_EQ(item.capacity, 0u);
    }
    IMG3 none;
    EXPECT_FALSE(none.FromImage(nullptr));
}

TEST(IMG3Export, BackgroundKeepsTheCornerColourOut) {
    // 3 x 3, no colour map: corners and edges 1, the centre 15; scale 2.
    Nibbles n({0, 3, 0, 3});
    n.Put({1, 0, 0, 0, 0, 0});
    n.Put({8, 2});   // local 1 (= 1) x 4
    n.Put({7, 15});  // centre
    n.Put({8, 2});   // local 1 x 4
    GDATItem raw = pictest::Raw(n.Done());
    IMG3 item(raw);
    ASSERT_TRUE(item.Decode());
    // The commands end on a whole byte, 4 + 1 + 4 pixels from six nibbles, so there is no tail
    // that could be taken for a map.
    ASSERT_EQ(item.hasColorMap, 0);
    item.SetExportScale(2);
    // Parts above 255 are clamped, so 300 is kept as 255 and does not wrap to 44.
    item.SetBackgroundColor(300, 12, 255);
    EXPECT_EQ(item.background[0], 255);
    EXPECT_EQ(item.background[1], 12);
    qdltest::TempDir dir;
    ASSERT_TRUE(item.Export("bg"));
    GImage back("bg.bmp", GImage::FormatBMP);
    ASSERT_TRUE(back.IsValid());
    ASSERT_EQ(back.width, 6u);
    EXPECT_EQ(back.GetRed(0, 0), 255);
    EXPECT_EQ(back.GetGreen(0, 0), 12);
    EXPECT_EQ(back.GetBlue(5, 5), 255);
    // At scale 2 the centre pixel (1, 1) covers columns and rows 2 and 3.
    for (uint32_t y : {2u, 3u})
        for (uint32_t x : {2u, 3u}) EXPECT_EQ(back.GetGreen(x, y), 255) << x << "," << y;  // entry 15 white
    Bytes idx = dir.ReadBytes("bg.idx");
    // The .idx file ignores the export scale: it starts with width and height as little-endian
    // words and holds nine pixel bytes, not 36. They begin at byte 10, so the centre, pixel 4, is
    // byte 14.
    ASSERT_EQ(idx.size(), 4u + 6 + 9 + 16);
    EXPECT_EQ(Bytes(idx.begin(), idx.begin() + 4), (Bytes{3, 0, 3, 0}));
    EXPECT_EQ(idx[4 + 6 + 4], 15);
    GImage pal("bg.pal.bmp", GImage::FormatBMP);
    EXPECT_EQ(pal.width, 128u);
    EXPECT_EQ(pal.height, 16u);
}

}  // namespace
