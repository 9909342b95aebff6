// The IMGD picture pair table: pairs in the archive's byte order, chained
// merges through the second pass on whole decoded archives of both byte
// orders, a picture already drawn over its underlay, a cyclic table, and
// the failing merges.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archive_writers.h"
#include "core/zfile.h"
#include "gdat/gdat_pack.h"
#include "gdat/img3_codec.h"
#include "gdat/imgd_merge.h"
#include "picture_fixtures.h"
#include "support/test_support.h"

namespace {

using pictest::Bytes;
using pictest::Cat;
using pictest::Nibbles;

constexpr uint32_t kDm2Elements = 4630;  // the count whose default map has an IMGD table

Bytes ColourMap() {
    Bytes map(16);
    for (int k = 0; k < 16; ++k) map[k] = static_cast<uint8_t>(100 + k);
    return map;  // slot 13, the transparent one, maps to 113
}

// An IMG3 picture of w x 1 given pixel by pixel as colour slots (command 7
// with count 1), six local colours, then the colour map.
Bytes Picture(const std::vector<int>& slots, bool big) {
    Nibbles n(pictest::SizeWords(static_cast<uint32_t>(slots.size()), 1, big));
    n.Put({0, 0, 0, 0, 0, 0});
    for (int s : slots) n.Put({7, s});
    if (!n.OnByte()) n.PutOne(0);
    return n.Raw(ColourMap()).Done();
}

// An overlay: five local colours; -1 keeps the underlay's pixel (value 5).
Bytes Overlay(const std::vector<int>& slots, bool big) {
    Nibbles n(pictest::SizeWords(static_cast<uint32_t>(slots.size()), 1, big));
    n.Put({0, 0, 0, 0, 0});
    for (int s : slots) {
        if (s < 0)
            n.PutOne(5);
        else
            n.Put({7, s});
    }
    if (!n.OnByte()) n.PutOne(0);
    return n.Raw(ColourMap()).Done();
}

Bytes Pairs(const std::vector<std::pair<int, int>>& pairs, bool big) {
    Bytes out;
    for (const auto& p : pairs) {
        pictest::PutWord(&out, static_cast<uint32_t>(p.first), big);
        pictest::PutWord(&out, static_cast<uint32_t>(p.second), big);
    }
    return out;
}

struct Decoded {
    std::unique_ptr<GDATPack> pack;
    std::vector<uint32_t> exported;
    qdltest::Captured log;
};

// A DM2 archive of 4630 elements: element 1 the pair table, pictures at
// the given elements (each named by a picture entry), extra entries.
Decoded DecodeAndMerge(const std::vector<std::pair<int, Bytes>>& pictures, const Bytes& pairs, bool big,
                       std::vector<gdattest::Entry> entries = {}) {
    std::vector<gdattest::Element> elements(kDm2Elements);
    for (size_t k = 0; k < pictures.size(); ++k) {
        elements[pictures[k].first].bytes = pictures[k].second;
        entries.push_back({1, static_cast<uint8_t>(k), 1, 0, 0, 0, static_cast<uint16_t>(pictures[k].first)});
    }
    elements[0].bytes = gdattest::EntryTable(entries);
    elements[1].bytes = pairs;
    Bytes file = gdattest::Gdat2File(elements, 0x8005, big);
    Decoded d;
    d.pack = std::make_unique<GDATPack>();
    d.log = qdltest::Capture([&] {
        ZFile in;
        in.Write(file.data(), static_cast<uint32_t>(file.size()));
        in.Finish();
        d.pack->SetAutoKindMap(true);
        EXPECT_TRUE(d.pack->Read(&in));
        d.pack->DecodeAll();
        EXPECT_TRUE(MergeIntermediateImages(*d.pack, [&](uint32_t element) {
            d.exported.push_back(element);
            return true;
        }));
    });
    return d;
}

Bytes Pixels(const GDATPack& pack, uint32_t element) {
    const IMG3* pic = dynamic_cast<const IMG3*>(pack.items[element]);
    if (!pic || !pic->pixels) return {};
    return Bytes(pic->pixels, pic->pixels + pic->width * pic->height);
}

TEST(IMGDTable, PairsInTheArchiveByteOrder) {
    for (bool big : {false, true}) {
        Bytes bytes = Cat({Pairs({{10, 11}, {0x1234, 7}}, big), {0xAA, 0xBB}});  // 10 bytes: two pairs
        GDATItem raw(bytes.data(), static_cast<uint32_t>(bytes.size()));
        raw.byteOrder = big ? 0 : 1;
        IMGD table(raw, nullptr);
        const uint32_t kindBefore = table.kind;
        ASSERT_TRUE(table.Decode());
        EXPECT_TRUE(table.PairsRead());
        EXPECT_EQ(table.kind, kindBefore);
        EXPECT_EQ(table.decoded, 0);
        ASSERT_EQ(table.pairCount, 2u);
        EXPECT_EQ(table.firstIds[0], 10);
        EXPECT_EQ(table.secondIds[0], 11);
        EXPECT_EQ(table.firstIds[1], 0x1234);
        EXPECT_EQ(table.secondIds[1], 7);
        EXPECT_FALSE(table.SetPair(2, nullptr, nullptr));
        EXPECT_TRUE(table.SetPair(1, nullptr, nullptr));
    }
}

// Pairs (10 <- 11) and (11 <- 12): merging pair 0 first completes 11 from
// 12, then 10 from 11; pair 1 is then already merged.
TEST(IMGDSecondPass, ChainedMergeInBothByteOrders) {
    for (bool big : {false, true}) {
        Decoded d = DecodeAndMerge(
            {{10, Picture({13, 2, 13, 3}, big)}, {11, Picture({4, 13, 13, 5}, big)}, {12, Picture({6, 7, 8, 9}, big)}},
            Pairs({{10, 11}, {11, 12}}, big), big);
        ASSERT_NE(FindImageMergeTable(*d.pack), nullptr) << big;
        EXPECT_EQ(Pixels(*d.pack, 11), (Bytes{104, 107, 108, 105})) << big;
        EXPECT_EQ(Pixels(*d.pack, 10), (Bytes{104, 102, 108, 103})) << big;
        EXPECT_EQ(Pixels(*d.pack, 12), (Bytes{106, 107, 108, 109})) << big;
        EXPECT_EQ(d.exported, (std::vector<uint32_t>{10, 11})) << big;
        EXPECT_TRUE(qdltest::InOrder(
            d.log.out, {"Second pass for merging intermediate images ...\n", "Merging image ",
                        "(00000/00002) 00010 over 00011", " ... ", "merging ... ", "merging ... ", "done.\n",
                        "Merging image ", "(00001/00002) 00011 over 00012", " ... ", "already merged ... ", "done.\n"}))
            << big;
        EXPECT_EQ(dynamic_cast<IMG3*>(d.pack->items[10])->itemPicture, 0);
    }
}

TEST(IMGDSecondPass, PictureDrawnOverItsUnderlayIsLeftAsDecoded) {
    // Element 1 is also the overlay chain table (entry 0,0,8): 10 is decoded
    // over 11, keeping its explicit slot-13 pixel.
    Decoded d = DecodeAndMerge({{10, Overlay({13, -1, 2, -1}, false)}, {11, Picture({4, 5, 6, 7}, false)}},
                               Pairs({{10, 11}}, false), false, {{0, 0, 8, 0, 0, 0, 1}});
    const IMG3* over = dynamic_cast<const IMG3*>(d.pack->items[10]);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->overUnderlay, 1);
    EXPECT_EQ(Pixels(*d.pack, 10), (Bytes{113, 105, 102, 107}));
    EXPECT_NE(d.log.out.find("already drawn over its underlay ... "), std::string::npos) << d.log.out;
    EXPECT_EQ(d.exported, (std::vector<uint32_t>{10}));
}

TEST(IMGDSecondPass, CycleEndsWithAWarningAndIdsBeyondTheCountGiveNothing) {
    Decoded d = DecodeAndMerge({{10, Picture({13, 1}, false)}, {11, Picture({2, 13}, false)}},
                               Pairs({{10, 11}, {11, 10}, {9000, 10}, {10, 9000}}, false), false);
    EXPECT_NE(d.log.err.find("leads back"), std::string::npos) << d.log.err;
    // 11 was merged from 10 first (the chain stops at the loop), then 10
    // from the merged 11.
    EXPECT_EQ(Pixels(*d.pack, 11), (Bytes{102, 101}));
    EXPECT_EQ(Pixels(*d.pack, 10), (Bytes{102, 101}));
    EXPECT_TRUE(qdltest::InOrder(d.log.out, {"(00001/00004) 00011 over 00010", " ... ", "already merged ... ",
                                             "done.\n", "(00002/00004) 09000 over 00010", " ... ", "failed.\n"}));
    // The target 10 of the pair with a missing source is exported as it is.
    EXPECT_EQ(d.exported, (std::vector<uint32_t>{10, 11, 10}));
}

TEST(IMGDSecondPass, ArchiveWithoutATableHasNoPass) {
    GDATPack pack;
    EXPECT_FALSE(MergeIntermediateImages(pack, [](uint32_t) { return true; }));
    std::vector<gdattest::Element> elements(5000);  // no IMGD in this map
    elements[0].bytes = gdattest::EntryTable({});
    elements[1].bytes = Pairs({{3, 4}}, false);
    Bytes file = gdattest::Gdat2File(elements, 0x8005, false);
    qdltest::Capture([&] {
        ZFile in;
        in.Write(file.data(), static_cast<uint32_t>(file.size()));
        in.Finish();
        pack.SetAutoKindMap(true);
        pack.Read(&in);
        pack.DecodeAll();
    });
    EXPECT_EQ(FindImageMergeTable(pack), nullptr);
}

// The failing merges on pictures given to the table directly.
TEST(IMGDMerge, NotFoundWrongSizesAndWrongKinds) {
    auto decoded = [](const Bytes& b) {
        GDATItem raw(b.data(), static_cast<uint32_t>(b.size()));
        auto pic = std::make_unique<IMG3>(raw);
        EXPECT_TRUE(pic->Decode());
        return pic;
    };
    auto wide = decoded(Picture({13, 13, 13, 13}, true));
    auto narrow = decoded(Picture({1, 2}, true));
    GDATItem plain(4);
    Bytes bytes = Pairs({{20, 21}, {22, 23}}, true);
    GDATItem raw(bytes.data(), static_cast<uint32_t>(bytes.size()));
    raw.byteOrder = 0;
    IMGD table(raw, nullptr);
    table.Decode();
    table.SetPair(0, wide.get(), narrow.get());
    table.SetPair(1, &plain, wide.get());
    qdltest::Captured c = qdltest::Capture([&] {
        EXPECT_FALSE(table.Merge(21, 99));
        EXPECT_FALSE(table.Merge(21, 20));
        EXPECT_FALSE(table.Merge(23, 22));
    });
    EXPECT_TRUE(qdltest::InOrder(
        c.out, {"passed (not found) ... ", "merging ... ", "TARGET DIMS = 4 x 1 | SOURCE DIMS = 2 x 1 ... ",
                "wrong images ... ", "merging ... ", "wrong images ... "}))
        << c.out;
    EXPECT_EQ(Bytes(wide->pixels, wide->pixels + 4), (Bytes{113, 113, 113, 113}));
}

}  // namespace
