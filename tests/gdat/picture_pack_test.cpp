// Pictures read from whole archives in both byte orders: size words with
// offsets, uncompressed pictures, an overlay decoded over its underlay
// through the chain table, and IMG9 pictures of heights 256-511 found by
// the header test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "archive_writers.h"
#include "core/zfile.h"
#include "gdat/gdat_pack.h"
#include "gdat/img3_codec.h"
#include "gdat/img9_codec.h"
#include "gdat/kind_map.h"
#include "picture_fixtures.h"
#include "support/test_support.h"

namespace {

using pictest::Bytes;
using pictest::Cat;
using pictest::Nibbles;
using pictest::SizeWords;

// Builds the ten bytes before uncompressed pixels: the size words, the bits per pixel with a zero,
// and the same size words again. The top bit of the height word marks the form, so 3 x 2
// little-endian at 4 bits is 03 00 02 80 04 00 03 00 02 80.
Bytes UncompressedHead(uint32_t w, uint32_t h, uint8_t bits, bool big) {
    Bytes head;
    pictest::PutWord(&head, w, big);
    pictest::PutWord(&head, 0x8000 | h, big);
    return Cat({head, {bits, 0}, head});
}

// The captured output travels with the pack because the order of decoding can be seen only in the
// messages.
struct Archive {
    std::unique_ptr<GDATPack> pack;
    qdltest::Captured log;
};

// Builds one archive of eight elements in the given byte order, reads it and decodes all of it.
// Only the multi-byte words follow the order; pixel bytes and nibbles are the same in both, so the
// test can expect the same pictures twice.
Archive Decoded(bool big) {
    Bytes map16(16);
    for (int k = 0; k < 16; ++k) map16[k] = static_cast<uint8_t>(100 + k);
    Bytes underMap(16);
    for (int k = 0; k < 16; ++k) underMap[k] = static_cast<uint8_t>(20 + k);
    Bytes chain;
    pictest::PutWord(&chain, 4, big);  // overlay 4 over underlay 5
    pictest::PutWord(&chain, 5, big);
    pictest::PutWord(&chain, 40, big);  // a record past the elements is skipped
    pictest::PutWord(&chain, 5, big);
    // Both forms say width 2 and height 0x2C + 256 = 300; only the bytes within each size word
    // trade places. FE and 03 are the signed offsets -2 and 3. One flag byte and eight literals
    // fill 8 of the 600 pixels, and the rest stay zero.
    Bytes img9 =
        big ? Bytes{0x00, 0x02, 0x7D, 0x2C, 0xFE, 0x03, 3, 0} : Bytes{0x02, 0x00, 0x2C, 0x7D, 0xFE, 0x03, 3, 0};
    img9.push_back(0xFF);
    for (int k = 0; k < 8; ++k) img9.push_back(static_cast<uint8_t>(k + 1));
    std::vector<gdattest::Element> elements = {
        {gdattest::EntryTable({{1, 0, 1, 0, 0, 0, 1},
                               {1, 1, 1, 0, 0, 0, 2},
                               {1, 2, 1, 0, 0, 0, 3},
                               {1, 3, 1, 0, 0, 0, 4},
                               {1, 4, 1, 0, 0, 0, 5},
                               {0, 0, 8, 0, 0, 0, 6},
                               {1, 5, 1, 0, 0, 0, 7}}),
         0},
        // 1: 10 x 4 at offsets (-3, 5), local colour 0 (= 4) for all 40.
        {Nibbles(SizeWords(10, 4, big, -3, 5)).Put({4, 0, 0, 0, 0, 0, 8, 0xF, 1, 7}).Done(), 0},
        // 2: 3 x 2 of 4-bit pixels and their colour map; 3: 2 x 2 of 8-bit.
        {Cat({UncompressedHead(3, 2, 4, big), {0x12, 0x30, 0x45, 0x60}, map16}), 0},
        {Cat({UncompressedHead(2, 2, 8, big), {200, 201, 202, 203}}), 0},
        // 4: overlay 4 x 1: five local colours 9 8 7 6 5; local 0, value 5
        //    twice, local 1; its map sends 9 -> 40 and 8 -> 41.
        {Nibbles(SizeWords(4, 1, big))
             .Put({9, 8, 7, 6, 5, 0, 0xD, 0, 1})
             .PutOne(0)
             .Raw([] {
                 Bytes m(16, 0);
                 m[9] = 40;
                 m[8] = 41;
                 return m;
             }())
             .Done(),
         0},
        // 5: underlay 4 x 1 through its map: 20 21 22 23.
        {Nibbles(SizeWords(4, 1, big)).Put({0, 0, 0, 0, 0, 0, 7, 0, 7, 1, 7, 2, 7, 3}).Raw(underMap).Done(), 0},
        {chain, 0},
        // 7: IMG9 2 x 300 in the archive's form, offsets (-2, 3).
        {img9, 0},
    };
    Archive a;
    a.pack.reset(new GDATPack());
    // This ZFile is gone when the function returns, while the test goes on using the items, so the
    // pack must not depend on it after DecodeAll.
    ZFile in;
    Bytes file = gdattest::Gdat2File(elements, 0x8005, big);
    in.Write(file.data(), static_cast<uint32_t>(file.size()));
    in.Finish();
    a.log = qdltest::Capture([&] {
        EXPECT_TRUE(a.pack->Read(&in));
        a.pack->SetAutoKindMap(true);
        a.pack->DecodeAll();
    });
    return a;
}

TEST(PicturesInArchives, BothByteOrders) {
    for (bool big : {true, false}) {
        SCOPED_TRACE(big ? "big-endian archive" : "little-endian archive");
        Archive a = Decoded(big);
        GDATPack& pack = *a.pack;
        ASSERT_EQ(pack.count, 8u);

        // The cast also checks the kind chosen for the element: an item that is not an IMG3 gives
        // null here.
        IMG3* offsets = dynamic_cast<IMG3*>(pack.items[1]);
        ASSERT_NE(offsets, nullptr);
        EXPECT_EQ(offsets->decoded, 1);
        EXPECT_EQ(offsets->width, 10u);
        EXPECT_EQ(offsets->height, 4u);
        EXPECT_EQ(offsets->xOffset, -3);
        EXPECT_EQ(offsets->yOffset, 5);
        EXPECT_EQ(pictest::Take(offsets->pixels, 40), Bytes(40, 4));

        IMG3* four = dynamic_cast<IMG3*>(pack.items[2]);
        ASSERT_NE(four, nullptr);
        ASSERT_EQ(four->decoded, 1);
        // Rows begin on a whole byte: 12 30 holds pixels 1 2 3 and an unused nibble, 45 60 holds 4
        // 5 6. The colour map then adds 100 to each.
        EXPECT_EQ(pictest::Take(four->pixels, 6), (Bytes{101, 102, 103, 104, 105, 106}));
        IMG3* eight = dynamic_cast<IMG3*>(pack.items[3]);
        ASSERT_NE(eight, nullptr);
        ASSERT_EQ(eight->decoded, 1);
        EXPECT_EQ(pictest::Take(eight->pixels, 4), (Bytes{200, 201, 202, 203}));

        IMG3* over = dynamic_cast<IMG3*>(pack.items[4]);
        ASSERT_NE(over, nullptr);
        ASSERT_EQ(over->decoded, 1);
        EXPECT_EQ(over->overUnderlay, 1);
        EXPECT_EQ(over->itemPicture, 0);
        // Pixels 0 and 3 are the overlay's colours 9 and 8 taken through its own map, 40 and 41.
        // The run between them lets the underlay's 21 and 22 show through.
        EXPECT_EQ(pictest::Take(over->pixels, 4), (Bytes{40, 21, 22, 41}));
        // The overlay waits for its underlay: element 5 is decoded first.
        EXPECT_TRUE(qdltest::InOrder(
            a.log.out, {"Decoding item 00005/00008 as IMG3 ... done.", "Decoding item 00004/00008 as IMG3 ... done."}))
            << a.log.out;

        IMG9* nine = dynamic_cast<IMG9*>(pack.items[7]);
        ASSERT_NE(nine, nullptr);
        EXPECT_STREQ(pack.kindMap->GetKind(7), "IMG9");
        ASSERT_EQ(nine->decoded, 1);
        EXPECT_EQ(nine->width, 2u);
        EXPECT_EQ(nine->height, 300u);
        EXPECT_EQ(nine->xOffset, -2);
        EXPECT_EQ(nine->yOffset, 3);
        EXPECT_EQ(pictest::Take(nine->pixels, 9), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 0}));
    }
}

TEST(PicturesInArchives, OverlayWithoutAPictureUnderneathFails) {
    // The chain table names element 2 (no picture) as the underlay of 1.
    Bytes chain = {1, 0, 2, 0};
    // The entry table names element 1 as a picture and element 3 as the chain table. Element 2 is
    // in no entry and holds just three bytes, so it has no pixels the overlay could start from.
    std::vector<gdattest::Element> elements = {
        {gdattest::EntryTable({{1, 0, 1, 0, 0, 0, 1}, {0, 0, 8, 0, 0, 0, 3}}), 0},
        {Nibbles(SizeWords(2, 1, false)).Put({0, 0, 0, 0, 0, 8, 0}).PutOne(0).Done(), 0},
        {{1, 2, 3}, 0},
        {chain, 0},
    };
    GDATPack pack;
    ZFile in;
    Bytes file = gdattest::Gdat2File(elements, 0x8005, false);
    in.Write(file.data(), static_cast<uint32_t>(file.size()));
    in.Finish();
    qdltest::Captured log = qdltest::Capture([&] {
        ASSERT_TRUE(pack.Read(&in));
        pack.SetAutoKindMap(true);
        pack.DecodeAll();
    });
    EXPECT_NE(log.err.find("GDAT overlay 1: its underlay 2 is no decoded picture"), std::string::npos) << log.err;
    EXPECT_NE(log.out.find("Decoding item 00001/00004 as IMG3 ... failed."), std::string::npos) << log.out;
    // A failed overlay stays in the pack, marked as not decoded.
    EXPECT_EQ(pack.items[1]->decoded, 0);
}

}  // namespace
