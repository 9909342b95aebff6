// The sound, music, raw and text classes in the item factory table and in a
// decoded archive; the thin kinds (MUS1, RAW1, the empty item) and their
// exports.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archive_writers.h"
#include "core/zfile.h"
#include "gdat/gdat_pack.h"
#include "gdat/item_factory.h"
#include "gdat/music_item.h"
#include "gdat/raw_item.h"
#include "gdat/sound_items.h"
#include "gdat/text_items.h"
#include "support/test_support.h"

namespace {

using gdattest::Bytes;

// Each row is checked in the same order: the factory's class, then the bytes held, then Decode,
// and the kind number only after Decode has run.
TEST(ItemFactory, EveryTagBuildsItsClass) {
    // One payload serves all nine rows, so a replacement has to decode under every class in the
    // table.
    const Bytes bytes = {0x00, 0x02, 0x11, 0x22, 0x33, 0x44};
    GDATItem raw(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // A table cannot hold types, so each row carries a captureless lambda, stored as a plain
    // function pointer, with its own dynamic_cast target.
    struct Case {
        const char* tag;
        uint32_t kind;
        bool (*is)(GDATItem*);
    } cases[] = {
        {"MUS1", 22, [](GDATItem* i) { return dynamic_cast<MUS1*>(i) != nullptr; }},
        {"SND1", 26, [](GDATItem* i) { return dynamic_cast<SND1*>(i) != nullptr; }},
        {"SND2", 27, [](GDATItem* i) { return dynamic_cast<SND2*>(i) != nullptr; }},
        {"SND3", 28, [](GDATItem* i) { return dynamic_cast<SND3*>(i) != nullptr; }},
        {"SND5", 30, [](GDATItem* i) { return dynamic_cast<SND5*>(i) != nullptr; }},
        {"SND6", 31, [](GDATItem* i) { return dynamic_cast<SND6*>(i) != nullptr; }},
        {"TXT2", 37, [](GDATItem* i) { return dynamic_cast<TXT2*>(i) != nullptr; }},
        {"TXT3", 38, [](GDATItem* i) { return dynamic_cast<TXT3*>(i) != nullptr; }},
        {"RAW1", 2, [](GDATItem* i) { return dynamic_cast<RAW1*>(i) != nullptr; }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GDATItem> item(MakeItemForTag(c.tag, raw, nullptr));
        ASSERT_NE(item, nullptr) << c.tag;
        EXPECT_TRUE(c.is(item.get())) << c.tag;
        EXPECT_EQ(Bytes(item->data, item->data + item->capacity), bytes) << c.tag;
        EXPECT_TRUE(item->Decode()) << c.tag;
        EXPECT_EQ(item->kind, c.kind) << c.tag;
    }
    // CW02 needs its 58-byte header to hold a sample.
    Bytes cw(60, 0);
    // Offset 58 is the first byte past the header; 60 - 58 leaves two bytes of sample data.
    cw[58] = 0x12;
    GDATItem cwRaw(cw.data(), static_cast<uint32_t>(cw.size()));
    std::unique_ptr<GDATItem> item(MakeItemForTag("CW02", cwRaw, nullptr));
    // A dynamic_cast of a null pointer is null, so this also catches a factory that built nothing.
    ASSERT_NE(dynamic_cast<CW02*>(item.get()), nullptr);
    EXPECT_TRUE(item->Decode());
    EXPECT_EQ(item->kind, 41u);
    // A tag without a class gives nullptr. Kind maps do hand out "TXT1" (row 556 of the
    // 563-element recipe), so users of the factory must check the result.
    EXPECT_EQ(MakeItemForTag("TXT1", raw, nullptr), nullptr);
}

// In an entry the third number is the type and the last one the element it names; element 0 is the
// entry table itself.
TEST(ItemFactory, ArchiveElementsDecodeAsTheirEntriesSay) {
    // Entries name a sound (2), music (3), a text (5) and a type-7 element.
    Bytes midi = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    Bytes text = {0xB6, 0xFE};  // "I" and its zero
    std::vector<gdattest::Element> elements = {
        {gdattest::EntryTable(
             {{2, 0, 2, 0, 0, 0, 1}, {4, 0, 3, 0, 0, 0, 2}, {3, 0, 5, 0, 0, 0, 3}, {9, 0, 7, 0, 0, 0, 4}}),
         0},
        {{0x77, 0x2B, 0x08, 0x01, 0x90, 0x70}, 0},
        {midi, 0},
        {text, 0},
        {{1, 2, 3}, 0},
    };
    Bytes file = gdattest::Gdat2File(elements, 0x8005, false);
    ZFile in;
    in.Write(file.data(), static_cast<uint32_t>(file.size()));
    in.Finish();
    GDATPack pack;
    pack.SetAutoKindMap(true);
    qdltest::Captured log = qdltest::Capture([&] {
        // Inside a lambda a failed ASSERT returns from the lambda alone: DecodeAll is skipped, but
        // the checks after the capture still run.
        ASSERT_TRUE(pack.Read(&in));
        pack.DecodeAll();
    });
    // Types 2, 3, 5 and 7 come out as SND6, MUS1, TXT3 and RAW1. The log counts from element 0, so
    // 00001 is the first element after the table.
    EXPECT_TRUE(qdltest::InOrder(log.out, {"00001/00005 as SND6 ... done.", "00002/00005 as MUS1 ... done.",
                                           "00003/00005 as TXT3 ... done.", "00004/00005 as RAW1 ... done."}));
    SND6* sound = dynamic_cast<SND6*>(pack.items[1]);
    ASSERT_NE(sound, nullptr);
    // The archive is written low byte first, so the leading bytes 0x77, 0x2B give 0x2B77 = 11127.
    EXPECT_EQ(sound->sampleRate, 11127u);
    EXPECT_EQ(sound->GetSampleCount(), 2u);
    ASSERT_NE(dynamic_cast<MUS1*>(pack.items[2]), nullptr);
    TXT3* t = dynamic_cast<TXT3*>(pack.items[3]);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->GetString(0), "I");
    ASSERT_NE(dynamic_cast<RAW1*>(pack.items[4]), nullptr);
    for (uint32_t i = 1; i < 5; ++i) EXPECT_EQ(pack.items[i]->decoded, 1) << i;
}

TEST(ThinItems, MusicRawAndEmptyExports) {
    // Must outlive the exports: they use relative paths, and the files are read back through this
    // object.
    qdltest::TempDir dir;
    const Bytes bytes = {'M', 'T', 'h', 'd', 1, 2, 3, 4, 5};
    GDATItem raw(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Three lengths that differ, 9 bytes held, size 6 and fullSize 77, so the length of an
    // exported file shows which one its class used.
    raw.size = 6;  // the stored size is shorter than the bytes held
    raw.fullSize = 77;

    MUS1 music(&raw);
    ASSERT_TRUE(music.Decode());
    EXPECT_EQ(music.decoded, 1);
    EXPECT_TRUE(music.Encode());
    ASSERT_TRUE(music.Export("out/song"));
    EXPECT_EQ(dir.ReadBytes("out/song.midi"), std::vector<unsigned char>(bytes.begin(), bytes.begin() + 6))
        << "the stored size";

    RAW1 data(&raw);
    ASSERT_TRUE(data.Decode());
    ASSERT_TRUE(data.Export("out/data"));
    EXPECT_EQ(dir.ReadBytes("out/data.bin"), std::vector<unsigned char>(bytes.begin(), bytes.end()))
        << "every byte held";
    // Export ran before this and already wrote all 9 bytes, so it does not depend on Encode.
    // Encode then replaces the stale 6 and 77 with the 9 bytes held.
    ASSERT_TRUE(data.Encode());
    EXPECT_EQ(data.size, 9u);
    EXPECT_EQ(data.fullSize, 9u);
    // An item built without bytes still decodes, and it still gets the kind of its class.
    RAW1 none;
    EXPECT_TRUE(none.Decode());
    EXPECT_EQ(none.kind, 2u);

    GDATEmptyItem empty;
    // An arbitrary kind set beforehand shows that Decode and Encode leave it alone, unlike RAW1
    // above, which ends up with its own number.
    empty.kind = 99;
    EXPECT_TRUE(empty.Decode());
    EXPECT_TRUE(empty.Encode());
    EXPECT_EQ(empty.kind, 99u);
    EXPECT_EQ(empty.first, 0u);
    EXPECT_EQ(empty.second, 0u);
    // Decode and Encode succeed on an empty item, but Export returns false, so a caller cannot
    // take every false as damaged data.
    EXPECT_FALSE(empty.Export("out/empty"));
    EXPECT_EQ(empty.data, nullptr);
}

}  // namespace
