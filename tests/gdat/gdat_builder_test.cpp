// The archive builder: files it writes against the test-side GDAT2 writer
// and read back by the pack reader, merges with and without replace on a
// worked case, usage counts, a full table, refused oversized elements,
// the picture and sound adders.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "archive_writers.h"
#include "core/gimage.h"
#include "core/wave_sound.h"
#include "core/zfile.h"
#include "gdat/colour_match.h"
#include "gdat/ent1.h"
#include "gdat/gdat_builder.h"
#include "gdat/gdat_pack.h"
#include "gdat/img3_codec.h"
#include "gdat/img9_codec.h"
#include "gdat/sound_items.h"
#include "support/test_support.h"

namespace gdattest {
// It must stand in the namespace of Entry. The vector comparisons run inside library templates,
// which find the operator through the type's own namespace and would miss one declared among the
// tests.
bool operator==(const Entry& a, const Entry& b) {
    return a.category == b.category && a.index == b.index && a.type == b.type && a.e1 == b.e1 && a.e2 == b.e2 &&
           a.e3 == b.e3 && a.value == b.value;
}

}  // namespace gdattest

namespace {

using gdattest::Bytes;
using gdattest::Element;
using gdattest::Entry;

SysDate FixedDate() {
    SysDate d;
    d.day = 7;
    d.month = 3;
    d.year = 2025;
    return d;
}

// The version text Finalize stores in element 2 when none was set. It matches only while
// FixedClock supplies the date, which is printed month first with two digits each.
const char* const kVersion = "Quandrel Utility v0.99lambda vPCE01.DAT 03/07/2025 by Halvek";

// The destructor takes the fixed date away again, also when a failed ASSERT leaves the test early,
// so it can't leak into later tests.
struct FixedClock {
    FixedClock() { GDAT_SetDateSource(&FixedDate); }
    ~FixedClock() { GDAT_SetDateSource(nullptr); }
};

// withNul adds the closing zero byte that a version text carries inside its element; other
// elements are compared without it.
Bytes Text(const std::string& s, bool withNul = false) {
    Bytes b(s.begin(), s.end());
    if (withNul) b.push_back(0);
    return b;
}

Bytes Written(GDAT& g) {
    ZFile out;
    EXPECT_TRUE(g.Write(&out));
    return Bytes(out.Data(), out.Data() + out.Size());
}

// The caller owns the stream and deletes it. Finish comes after the last write and before a reader
// gets the stream.
ZFile* Stream(const Bytes& b) {
    ZFile* f = new ZFile();
    f->Write(b.data(), static_cast<uint32_t>(b.size()));
    f->Finish();
    return f;
}

// The elements of a file read by the pack reader, and its entries.
struct ReadBack {
    // What the pack reader returned. The elements and entries are collected even when it is false,
    // so a test must check it separately.
    bool whole = false;
    std::vector<Bytes> elements;
    std::vector<Entry> entries;
};

ReadBack Read(const Bytes& file) {
    ReadBack r;
    ZFile* in = Stream(file);
    GDATPack pack;
    r.whole = pack.Read(in);
    // The stream goes before the items are read, so this relies on the pack keeping its own copy
    // of the bytes.
    delete in;
    for (GDATItem* item : pack.items)
        r.elements.push_back(item->data ? Bytes(item->data, item->data + item->size) : Bytes());
    // Element 0 holds the entry table; a pack without items has none to decode.
    if (!pack.items.empty()) {
        ENT1 table(pack.items[0], nullptr);
        table.Decode();
        for (uint32_t i = 0; i < table.count; ++i) {
            const GDATEntry& e = table.entries[i];
            r.entries.push_back({e.category, e.index, e.type, e.e1, e.e2, e.e3, e.value});
        }
    }
    return r;
}

// Text for failure messages: an entry (9,0,1) with value 6 reads "(9,0,1,0,0,0)=6 ".
std::string Show(const std::vector<Entry>& entries) {
    std::string s;
    for (const Entry& e : entries)
        s += "(" + std::to_string(e.category) + "," + std::to_string(e.index) + "," + std::to_string(e.type) + "," +
             std::to_string(e.e1) + "," + std::to_string(e.e2) + "," + std::to_string(e.e3) +
             ")=" + std::to_string(e.value) + " ";
    return s;
}

// The loop runs to capacity and not to count, so an element stored under an unexpected number is
// caught. A number missing from the map must be empty, and a null pointer counts as empty.
void ExpectElements(GDAT& g, const std::map<int, Bytes>& expected) {
    for (int i = 0; i < g.capacity; ++i) {
        auto it = expected.find(i);
        const uint8_t* p = g.ElementBytes(i);
        Bytes got = p ? Bytes(p, p + g.ElementSize(i)) : Bytes();
        if (it == expected.end())
            EXPECT_TRUE(got.empty()) << "element " << i << " should be empty";
        else
            EXPECT_EQ(got, it->second) << "element " << i;
    }
}

// Entries come in the table's present order. Before Finalize that is the order of adding or
// merging, and afterwards it is the key order, so expected lists must follow suit.
std::vector<Entry> EntriesOf(const GDAT& g) {
    std::vector<Entry> out;
    for (uint32_t i = 0; i < g.entries->count; ++i) {
        const GDATEntry& e = g.entries->entries[i];
        out.push_back({e.category, e.index, e.type, e.e1, e.e2, e.e3, e.value});
    }
    return out;
}

// The caller deletes the picture; AddImage only reads it.
GImage* Picture(uint32_t w, uint32_t h, uint32_t colour) {
    GImage* image = new GImage();
    image->Create(w, h);
    image->Fill(colour);
    return image;
}

TEST(GDATBuilderWrite, FileIsTheGdat2LayoutAndReadsBackElementForElement) {
    // Must be in place before Finalize, which writes the date into the version text.
    FixedClock clock;
    GDAT g;
    ASSERT_TRUE(g.Init(4096));
    GImage* image = Picture(5, 3, 0x336699);
    // Numbers 0 to 2 are kept for the table, element 1 and the version text, so the first added
    // element gets 3 and the raw data below gets 4.
    ASSERT_TRUE(g.AddImage(image, 7, 2, 1, 2, 3, false));
    delete image;
    const Bytes raw = Text("raw bytes");
    ASSERT_TRUE(g.AddDataNeutral(raw.data(), static_cast<int>(raw.size()), 3, 1, 7, 0, 0, 0));
    // A type 4 entry may carry a plain value: 1234 names no element and must reach the file
    // unchanged.
    ASSERT_TRUE(g.AddOrReplaceEntry(1234, 15, 4, 4, 9, 8, 7));
    ASSERT_TRUE(g.Finalize());
    EXPECT_EQ(g.count, 5);
    const Bytes imageBytes(g.ElementBytes(3), g.ElementBytes(3) + g.ElementSize(3));
    // Finalize sorts: the picture was added first with category 7 but stands behind category 3
    // here.
    const Bytes table = gdattest::EntryTable({{3, 1, 7, 0, 0, 0, 4}, {7, 2, 1, 1, 2, 3, 3}, {15, 4, 4, 9, 8, 7, 1234}});
    const Bytes expected =
        gdattest::Gdat2File({{table}, {}, {Text(kVersion, true)}, {imageBytes}, {raw}}, 0x8005, false);
    const Bytes file = Written(g);
    EXPECT_EQ(file, expected);

    ReadBack back = Read(file);
    EXPECT_TRUE(back.whole);
    ASSERT_EQ(back.elements.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(back.elements[i], Bytes(g.ElementBytes(i), g.ElementBytes(i) + g.ElementSize(i))) << i;
    EXPECT_EQ(back.entries, EntriesOf(g)) << Show(back.entries);
    // No platform was set and IMG9 was not asked for, yet the picture is stored as IMG9. Only its
    // size is checked, not its pixels.
    GDATItem item(imageBytes.data(), static_cast<uint32_t>(imageBytes.size()));
    IMG9 decoded(item);
    ASSERT_TRUE(decoded.Decode());
    EXPECT_EQ(decoded.width, 5u);
    EXPECT_EQ(decoded.height, 3u);
}

TEST(GDATBuilderWrite, ReplacedAndRemovedEntriesAfterFinalize) {
    GDAT g;
    ASSERT_TRUE(g.Init(64));
    const Bytes a = Text("first"), b = Text("second"), m = Text("music"), k = Text("kept");
    ASSERT_TRUE(g.AddDataNeutral(a.data(), 5, 9, 0, 1, 0, 0, 0));           // 3
    ASSERT_TRUE(g.AddMusic(m.data(), 5, 2));                                // 4, category 4
    ASSERT_TRUE(g.AddDataNeutral(k.data(), 4, 12, 0, 1, 0, 0, 0));          // 5
    ASSERT_TRUE(g.AddOrReplaceDataNeutral(b.data(), 6, 9, 0, 1, 0, 0, 0));  // new number 6
    ASSERT_TRUE(g.AddOrReplaceDataNeutral(nullptr, 0, 9, 0, 1, 0, 0, 0));   // nothing
    ASSERT_TRUE(g.RemoveCategory(4));
    ASSERT_TRUE(g.Finalize());
    ReadBack back = Read(Written(g));
    ASSERT_TRUE(back.whole);
    // The entry of category 9 now has value 6 and the music entry is gone, while the elements
    // themselves stay. Replacing takes a new number and redirects the entry; it does not overwrite
    // element 3. The call with null data returned true and left value 6 alone.
    EXPECT_EQ(back.entries, (std::vector<Entry>{{9, 0, 1, 0, 0, 0, 6}, {12, 0, 1, 0, 0, 0, 5}})) << Show(back.entries);
    ASSERT_EQ(back.elements.size(), 7u);
    EXPECT_EQ(back.elements[3], a);  // the replaced element stays
    EXPECT_EQ(back.elements[4], m);  // named by the removed entry, not trailing
    EXPECT_EQ(back.elements[6], b);
    EXPECT_TRUE(back.elements[1].empty());

    // A later Finalize keeps the first version text; element 0 is rebuilt.
    ASSERT_TRUE(g.SetVersionText("other", true));
    ASSERT_TRUE(g.Finalize());
    // The comparison as a C string relies on the closing zero byte being stored in the element.
    EXPECT_STREQ(reinterpret_cast<const char*>(g.ElementBytes(2)), "other");
}

// Element 0 has a 32-bit size field: an entry table of more than 65,535
// bytes is written whole and reads back.
TEST(GDATBuilderWrite, LargeEntryTableKeepsItsFullSize) {
    GDAT g;
    g.Init(16);
    // The smallest round figure is not the point, only the size: 20 + 8 * 8200 = 65,620 bytes,
    // just more than 16 bits can hold.
    const int n = 8200;
    // Splitting i into category and index keeps the keys distinct and rising, so sorting moves
    // nothing. The last one, 8199, becomes category 32 and index 7, since 32 * 256 = 8192.
    // Init(16) limits the element numbers, not the number of entries.
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(g.AddOrReplaceEntry(static_cast<unsigned>(i), i / 256, i % 256, 4, 0, 0, 0));
    ASSERT_TRUE(g.Finalize());
    EXPECT_EQ(g.ElementSize(0), 20u + 8u * n);
    const Bytes file = Written(g);
    ASSERT_GE(file.size(), 8u);
    // The size of element 0 starts at byte 4 of the file, lowest byte first.
    EXPECT_EQ(file[4] | file[5] << 8 | file[6] << 16 | file[7] << 24, 20 + 8 * n);
    ReadBack back = Read(file);
    EXPECT_TRUE(back.whole);
    ASSERT_EQ(back.entries.size(), static_cast<size_t>(n));
    EXPECT_EQ(back.entries[n - 1], (Entry{32, 7, 4, 0, 0, 0, static_cast<uint16_t>(n - 1)}));
}

TEST(GDATBuilderWrite, MusicEntryKey) {
    GDAT g;
    g.Init(16);
    const Bytes m = Text("mid");
    ASSERT_TRUE(g.AddMusic(m.data(), 3, 9));
    EXPECT_FALSE(g.AddMusic(m.data(), 0, 9));
    // The caller gives only the index: category 4, type 3 and e2 = 2 are fixed by AddMusic. The
    // call with length 0 left no second entry.
    EXPECT_EQ(EntriesOf(g), (std::vector<Entry>{{4, 9, 3, 0, 2, 0, 3}}));
}

TEST(GDATBuilderWrite, RefusedWritesLeaveTheStreamAndTheOldFile) {
    qdltest::TempDir dir;
    dir.Write("out.dat", std::string("old archive"));
    {
        GDAT none;  // no tables at all
        ZFile out;
        qdltest::Captured c = qdltest::Capture([&] { EXPECT_FALSE(none.Write(&out)); });
        EXPECT_EQ(out.Size(), 0u);
        EXPECT_NE(c.err.find("nothing to write"), std::string::npos) << c.err;
        EXPECT_FALSE(none.Save("out.dat"));
        // Init alone is not enough: without an element there is still nothing to write.
        GDAT fresh;
        fresh.Init(10);
        EXPECT_FALSE(fresh.Write(&out));  // no element yet
    }
    // An archive element of 70,000 bytes (a CSBwin file may hold one) is
    // loaded but cannot be written: the 16-bit size field would cut it.
    Bytes big(70000, 0x5A);
    Bytes csb = gdattest::CsbwinFile({{gdattest::EntryTable({{1, 0, 1, 0, 0, 0, 1}})}, {big}}, {"a", "b"});
    ZFile* in = Stream(csb);
    GDAT loaded;
    ASSERT_TRUE(loaded.Load(in));
    delete in;
    EXPECT_EQ(loaded.ElementSize(1), 70000u);
    // Finalize accepts the oversized element; it is Save that refuses it. Save has to find this
    // out before it touches the target, or the old archive would be lost.
    ASSERT_TRUE(loaded.Finalize());
    qdltest::Captured c = qdltest::Capture([&] { EXPECT_FALSE(loaded.Save("out.dat")); });
    EXPECT_NE(c.err.find("element 1 of 70000 bytes"), std::string::npos) << c.err;
    EXPECT_EQ(dir.Read("out.dat"), "old archive");

    // The adders refuse such an element and store nothing.
    GDAT g;
    g.Init(16);
    c = qdltest::Capture([&] {
        EXPECT_FALSE(g.AddDataNeutral(big.data(), 70000, 1, 0, 7, 0, 0, 0));
        // 65,535 is refused and 65,534 is accepted below, so the largest element is one byte
        // smaller than a 16-bit size could express.
        EXPECT_FALSE(g.AddElement(5, big.data(), 65535));
    });
    EXPECT_NE(c.err.find("element 3 of 70000 bytes is refused"), std::string::npos) << c.err;
    // A refused element must not leave an entry behind, since the entry would name an empty
    // number.
    EXPECT_EQ(g.entries->count, 0);
    EXPECT_EQ(g.ElementSize(3), 0u);
    EXPECT_EQ(g.ElementSize(5), 0u);
    EXPECT_TRUE(g.AddElement(5, big.data(), 65534));
    ASSERT_TRUE(g.Finalize());
    ASSERT_TRUE(g.Save("out.dat"));
    ReadBack back = Read(dir.ReadBytes("out.dat"));
    EXPECT_TRUE(back.whole);
    // Element 5 is the highest in use, so the file holds numbers 0 to 5, with 3 and 4 empty.
    ASSERT_EQ(back.elements.size(), 6u);
    EXPECT_EQ(back.elements[5], Bytes(65534, 0x5A));
}

TEST(GDATBuilderAdd, FullTableGivesNoNumberAndEveryAdderStoresNothing) {
    GDAT g;
    g.Init(8);
    const Bytes b = Text("x");
    // Numbers 3 to 7 are the ones FindFreeID could give out in a table of 8, so this fills it.
    for (int id = 3; id < 8; ++id) ASSERT_TRUE(g.AddElement(id, b.data(), 1));
    GImage* image = Picture(2, 2, 0x808080);
    WaveSound wave;
    const Bytes samples(100, 128);
    // The sound and the picture are valid, so their refusal below can only come from the full
    // table.
    ASSERT_TRUE(wave.SetSamples(samples.data(), 100, 11127, 8, 1));
    qdltest::Captured c = qdltest::Capture([&] {
        // 0 means that no number is free. It is also the number of the entry table, so an adder
        // that went on with it would overwrite element 0; the last two checks look for that.
        EXPECT_EQ(g.FindFreeID(), 0);
        EXPECT_FALSE(g.AddDataNeutral(b.data(), 1, 1, 0, 1, 0, 0, 0));
        EXPECT_FALSE(g.AddImage(image, 1, 0, 0, 0, 0, false));
        EXPECT_FALSE(g.AddSound(&wave, 1, 0, 0, 0, 0));
        EXPECT_FALSE(g.AddMusic(b.data(), 1, 0));
        EXPECT_FALSE(g.AddOrReplaceDataNeutral(b.data(), 1, 1, 0, 1, 0, 0, 0));
    });
    delete image;
    // One message from the direct call and one from each of the five adders.
    EXPECT_EQ(qdltest::CountOf(c.out, "No free ID? What do I do?\n"), 6u) << c.out;
    EXPECT_EQ(g.entries->count, 0);
    EXPECT_EQ(g.ElementSize(0), 0u);
    EXPECT_EQ(g.ElementBytes(0), nullptr);
}

TEST(GDATBuilderAdd, KeysOutsideABlockAreRefused) {
    GDAT g;
    g.Init(8);
    const Bytes b = Text("x");
    qdltest::Captured c = qdltest::Capture([&] {
        // 256 does not fit the category byte. Below, 70000 exceeds the 16-bit value and -1 is no
        // index. The key has to be checked before the bytes are stored, otherwise element 3 would
        // be left without an entry.
        EXPECT_FALSE(g.AddDataNeutral(b.data(), 1, 256, 0, 1, 0, 0, 0));
        EXPECT_FALSE(g.AddOrReplaceEntry(70000, 1, 0, 4, 0, 0, 0));
        EXPECT_FALSE(g.AddOrReplaceEntry(1, 1, -1, 4, 0, 0, 0));
    });
    EXPECT_EQ(qdltest::CountOf(c.err, "out of range"), 3u) << c.err;
    EXPECT_EQ(g.entries->count, 0);
    EXPECT_EQ(g.ElementSize(3), 0u);
}

TEST(GDATBuilderUsage, CountsEveryEntryThatNamesAnElement) {
    GDAT g;
    g.Init(16);
    const Bytes b = Text("e");
    for (int id = 3; id < 7; ++id) ASSERT_TRUE(g.AddElement(id, b.data(), 1));
    // count is the highest number in use plus one, here 6 + 1, and it is the limit BuildUsage
    // checks values against.
    ASSERT_EQ(g.count, 7);
    for (const Entry& e : std::vector<Entry>{{1, 0, 1, 0, 0, 0, 3},
                                             {1, 1, 1, 0, 0, 0, 3},
                                             {1, 2, 1, 0, 16, 0, 3},
                                             {2, 0, 4, 0, 0, 0, 4},  // a record naming an element
                                             {2, 1, 6, 0, 0, 0, 5},
                                             {2, 2, 4, 0, 0, 0, 200},  // a value of its own
                                             {2, 3, 4, 0, 0, 0, 0},    // 0 is the table itself
                                             {3, 0, 2, 0, 0, 0, 300},
                                             {3, 1, 5, 0, 0, 0, 301}})
        ASSERT_TRUE(g.AddOrReplaceEntry(e.value, e.category, e.index, e.type, e.e1, e.e2, e.e3));
    // Values out of range are reported but don't make BuildUsage fail.
    qdltest::Captured c = qdltest::Capture([&] { EXPECT_TRUE(g.BuildUsage()); });
    // Element 3 is named three times, 4 by the type 4 record and 5 by type 6, while 6 has no
    // entry. The type 4 values 200 and 0 count for nothing: one lies past the last element, the
    // other would be the table itself.
    EXPECT_EQ(g.usage, (std::vector<uint16_t>{0, 0, 0, 3, 1, 1, 0}));
    // Type 4 may hold a plain number, so 200 passes silently. Types 2 and 5 must name an element,
    // so 300 and 301 are errors, and only the first is printed in full.
    EXPECT_NE(c.err.find("ERROR: 300 > 7 (cat = 3 | type = 2)"), std::string::npos) << c.err;
    EXPECT_EQ(qdltest::CountOf(c.err, "ERROR:"), 2u) << c.err;  // the second is counted
    EXPECT_NE(c.err.find("1 more"), std::string::npos) << c.err;

    GDATEntryInfo info;
    g.GetEntry(&info, 2, 0, 4, 0, 0, 0);
    EXPECT_EQ(info.found, 1u);
    EXPECT_EQ(info.size, 1u);
    EXPECT_EQ(info.data, g.ElementBytes(4));
    // The key packs category, index and type from the lowest byte up: (2,0,4) gives 0x040002. In
    // rest, e2 is the lowest byte and the value is the upper half.
    EXPECT_EQ(info.key, 2u | 0u << 8 | 4u << 16);
    EXPECT_EQ(info.rest, 4u << 16);
    g.GetEntry(&info, 2, 2, 4, 0, 0, 0);
    EXPECT_EQ(info.found, 1u);
    // The entry is found, but 200 names no element, so there are no bytes to point to. Callers
    // must check data as well as found.
    EXPECT_EQ(info.data, nullptr);
    EXPECT_EQ(info.rest >> 16, 200u);
    g.GetEntry(&info, 1, 2, 1, 0, 16, 0);
    EXPECT_EQ(info.key, 1u | 2u << 8 | 1u << 16);
    EXPECT_EQ(info.rest, 16u | 3u << 16);
    // The same info is used again, so a miss has to clear the fields left by the previous call.
    g.GetEntry(&info, 9, 9, 9, 9, 9, 9);
    EXPECT_EQ(info.found, 0u);
    EXPECT_EQ(info.data, nullptr);
    EXPECT_EQ(info.key, 0u);
}

// The worked case of the merges. The builder holds element 3 (named by
// (1,0,1) and so referenced), 4 (unreferenced), 5 (named by (9,0,1)) and
// its own version text. The source archive, written by the test-side
// writer, holds an IMGD table (1), its version (2), unreferenced elements
// 3 and 4, and elements 5, 6 and 7 named by a picture entry of the same
// key, a type-4 record and a sound.
struct MergeCase {
    // Must be declared before sourceFile, whose initializer uses it; members are initialized in
    // the order of declaration. Value 300 lies past the eight elements, so merges must treat it as
    // a plain number and not renumber it.
    Bytes sourceTable = gdattest::EntryTable(
        {{1, 0, 1, 0, 0, 0, 5}, {2, 0, 4, 0, 0, 0, 6}, {2, 1, 4, 0, 0, 0, 300}, {3, 0, 2, 0, 0, 0, 7}});
    Bytes sourceFile = gdattest::Gdat2File({{sourceTable},
                                            {Text("imgd")},
                                            {Text("source version", true)},
                                            {Text("s3")},
                                            {Text("s4")},
                                            {Text("s5")},
                                            {Text("s6")},
                                            {Text("s7")}},
                                           0x8005, false);
    GDAT builder;
    GDAT source;

    // EXPECT is used throughout because gtest's ASSERT macros return from the function and can't
    // be used in a constructor.
    MergeCase() {
        builder.Init(64);
        const Bytes b3 = Text("b3"), b4 = Text("b4"), b5 = Text("b5");
        EXPECT_TRUE(builder.SetVersionText("builder version", false));
        EXPECT_TRUE(builder.AddElement(3, b3.data(), 2));
        EXPECT_TRUE(builder.AddOrReplaceEntry(3, 1, 0, 1, 0, 0, 0));
        EXPECT_TRUE(builder.AddElement(4, b4.data(), 2));
        EXPECT_TRUE(builder.AddElement(5, b5.data(), 2));
        EXPECT_TRUE(builder.AddOrReplaceEntry(5, 9, 0, 1, 0, 0, 0));
        ZFile* in = Stream(sourceFile);
        // Load keeps what it needs, so the stream can be deleted at once.
        EXPECT_TRUE(source.Load(in));
        delete in;
    }
};

TEST(GDATBuilderMerge, WithoutReplaceKeepsReferencedElementsAndRenumbersEntries) {
    MergeCase m;
    qdltest::Captured c = qdltest::Capture([&] { EXPECT_TRUE(m.builder.AddMerge(&m.source, false)); });
    // Source element 3 is dropped because the builder's 3 is named by an entry. Source element 4
    // is copied, since nothing names the builder's 4.
    EXPECT_NE(c.err.find("1 unreferenced source element(s) not copied (first 3)"), std::string::npos) << c.err;
    // Elements 0 to 2 come from the source. Its referenced elements 5, 6 and 7 move to the free
    // numbers 6, 7 and 8, because 5 is taken by the builder.
    ExpectElements(m.builder, {{0, m.sourceTable},
                               {1, Text("imgd")},
                               {2, Text("source version", true)},
                               {3, Text("b3")},
                               {4, Text("s4")},
                               {5, Text("b5")},
                               {6, Text("s5")},
                               {7, Text("s6")},
                               {8, Text("s7")}});
    // The entry with the shared key (1,0,1) stays in its place and now has value 6, so b3 remains
    // stored but unnamed. New keys are appended behind the builder's own, unsorted, and each value
    // that names an element follows its new number.
    EXPECT_EQ(EntriesOf(m.builder), (std::vector<Entry>{{1, 0, 1, 0, 0, 0, 6},
                                                        {9, 0, 1, 0, 0, 0, 5},
                                                        {2, 0, 4, 0, 0, 0, 7},
                                                        {2, 1, 4, 0, 0, 0, 300},
                                                        {3, 0, 2, 0, 0, 0, 8}}))
        << Show(EntriesOf(m.builder));
    // The merged archive's version text survives Finalize.
    ASSERT_TRUE(m.builder.Finalize());
    ReadBack back = Read(Written(m.builder));
    ASSERT_EQ(back.elements.size(), 9u);
    EXPECT_EQ(back.elements[2], Text("source version", true));
}

TEST(GDATBuilderMerge, WithReplaceTakesEverySourceElementAndItsTable) {
    MergeCase m;
    // With replace nothing is renumbered: source elements overwrite the builder's under the same
    // numbers, and the source's entries take the place of the table. The builder's entry (9,0,1)
    // is therefore gone.
    EXPECT_TRUE(m.builder.AddMerge(&m.source, true));
    ExpectElements(m.builder, {{0, m.sourceTable},
                               {1, Text("imgd")},
                               {2, Text("source version", true)},
                               {3, Text("s3")},
                               {4, Text("s4")},
                               {5, Text("s5")},
                               {6, Text("s6")},
                               {7, Text("s7")}});
    EXPECT_EQ(EntriesOf(m.builder),
              (std::vector<Entry>{
                  {1, 0, 1, 0, 0, 0, 5}, {2, 0, 4, 0, 0, 0, 6}, {2, 1, 4, 0, 0, 0, 300}, {3, 0, 2, 0, 0, 0, 7}}));
    // The table taken over from the source must still have room for entries added later.
    EXPECT_GE(m.builder.entries->room, GDAT::MergeEntryRoom);
}

TEST(GDATBuilderMerge, CategoryAndTypeSelections) {
    MergeCase m;
    GDAT byCategory;  // as an unmerge does: a new builder
    // -1 leaves the type open. Element 6 is the only one named by category 2 and becomes number 3,
    // the first free one, with its entry changed to match; the plain value 300 is copied as it is.
    ASSERT_TRUE(byCategory.MergeCategoryType(&m.source, 2, -1));
    ExpectElements(byCategory, {{3, Text("s6")}});
    EXPECT_EQ(EntriesOf(byCategory), (std::vector<Entry>{{2, 0, 4, 0, 0, 0, 3}, {2, 1, 4, 0, 0, 0, 300}}));

    GDAT byType;
    // Here the category is open and type 2 selects: only the sound, source element 7, comes over.
    ASSERT_TRUE(byType.MergeCategoryType(&m.source, -1, 2));
    ExpectElements(byType, {{3, Text("s7")}});
    EXPECT_EQ(EntriesOf(byType), (std::vector<Entry>{{3, 0, 2, 0, 0, 0, 3}}));

    GDAT unreferenced;
    // With both arguments -1 the call does not mean everything: it copies the elements no entry
    // names, under their own numbers, and adds no entries.
    ASSERT_TRUE(unreferenced.MergeCategoryType(&m.source, -1, -1));
    ExpectElements(
        unreferenced,
        {{0, m.sourceTable}, {1, Text("imgd")}, {2, Text("source version", true)}, {3, Text("s3")}, {4, Text("s4")}});
    EXPECT_EQ(unreferenced.entries->count, 0);
}

TEST(GDATBuilderMerge, FromFiles) {
    qdltest::TempDir dir;
    MergeCase m;
    dir.Write("source.dat", m.sourceFile);
    // One byte short is enough for the source to be refused.
    Bytes cut(m.sourceFile.begin(), m.sourceFile.end() - 1);
    dir.Write("cut.dat", cut);
    qdltest::Captured c = qdltest::Capture([&] {
        EXPECT_TRUE(m.builder.AddMerge("source.dat", false));
        EXPECT_FALSE(m.builder.AddMerge("missing.dat", false));
        EXPECT_FALSE(m.builder.AddMerge("cut.dat", false));
    });
    EXPECT_TRUE(qdltest::InOrder(c.out, {"Merging ", "source.dat", " ... ", "done.\n", "Merging ", "missing.dat",
                                         "Merging ", "cut.dat", " ... ", "failed.\n"}));
    // The first merge filled numbers up to 8, so anything taken from the cut file would have shown
    // up at 9.
    EXPECT_EQ(m.builder.ElementSize(8), 2u);  // s7 under a new number
    EXPECT_EQ(m.builder.ElementSize(9), 0u);  // nothing from the cut file
}

TEST(GDATBuilderLoad, TablesAreSizedToTheArchive) {
    // More elements than the other tests use, with the only entry naming the last one. g had no
    // Init, so Load itself must size the tables; one that was too small would lose element 24999.
    std::vector<Element> elements(25000);
    elements[0].bytes = gdattest::EntryTable({{1, 0, 1, 0, 0, 0, 24999}});
    elements[24999].bytes = Text("last");
    ZFile* in = Stream(gdattest::Gdat2File(elements, 0x8005, false));
    GDAT g;
    ASSERT_TRUE(g.Load(in));
    delete in;
    EXPECT_GE(g.capacity, 25000);
    EXPECT_EQ(g.count, 25000);
    GDATEntryInfo info;
    g.GetEntry(&info, 1, 0, 1, 0, 0, 0);
    ASSERT_EQ(info.size, 4u);
    EXPECT_EQ(0, memcmp(info.data, "last", 4));

    GDAT notAnArchive;
    // An old file has no entry table in element 0, so Load must refuse it with a message. A null
    // stream is refused as well.
    ZFile* old = Stream(gdattest::OldFile({{Text("pic")}, {Text("snd")}}, false));
    qdltest::Captured c = qdltest::Capture([&] { EXPECT_FALSE(notAnArchive.Load(old)); });
    delete old;
    EXPECT_NE(c.err.find("not an ENT1 entry table"), std::string::npos) << c.err;
    EXPECT_FALSE(notAnArchive.Load(nullptr));
}

// Which codec AddImage picks and how it keys the 16-colour pictures: the
// reserved slot of the key colour holds its nearest palette colour, and
// the replaced colours land on it.
TEST(GDATBuilderAdd, PictureCodecAndKeyColour) {
    struct Case {
        int platform, category, e1;
        // Asks for IMG9, but doesn't win for an item picture: the row with category 21 sets it and
        // still expects IMG3.
        bool preferIMG9;
        // The expected codec. Where it is false, the test ends after the IMG9 check, so replaced,
        // key and slot are only fillers and slot is -1.
        bool img3;
        uint32_t replaced;  // a colour the row replaces
        uint8_t key[3];
        // The place in the picture's 16-colour map that must hold the key colour.
        int slot;
    } cases[] = {
        {3, 16, 24, false, true, 0xBA8630, {81, 81, 81}, 12},  // item picture on any platform
        {9, 21, 34, true, true, 0xBA8630, {81, 81, 81}, 12},
        {9, 11, 0, false, true, 0x9A6520, {32, 80, 32}, 10},  // door decoration: second key stays
        {9, 14, 0, false, true, 0x865918, {11, 204, 220}, 9},
        {9, 15, 0, false, true, 0x996621, {32, 81, 32}, 9},  // creature
        {9, 3, 0, false, true, 0x875819, {32, 81, 32}, 10},
        {9, 3, 0, true, false, 0, {0, 0, 0}, -1},  // IMG9 preferred
        {3, 15, 0, false, false, 0, {0, 0, 0}, -1},
        {3, 16, 35, false, false, 0, {0, 0, 0}, -1},  // not an item picture
    };
    for (const Case& k : cases) {
        GDAT g;
        g.Init(16);
        ASSERT_TRUE(g.SetPlatform(k.platform));
        GImage* image = Picture(4, 2, 0x102030);
        // Only the corner pixel has the colour to be replaced, so pixels[0] below shows what
        // became of it.
        image->SetPixel(0, 0, k.replaced);
        qdltest::Captured c;
        c = qdltest::Capture([&] { EXPECT_TRUE(g.AddImage(image, k.category, 0, k.e1, 0, 0, k.preferIMG9)); });
        delete image;
        EXPECT_NE(c.out.find(k.img3 ? "Encoding image 4 * 2 (16c)... " : "Encoding image 4 * 2 ... "),
                  std::string::npos)
            << c.out;
        EXPECT_NE(c.out.find("done.\n"), std::string::npos);
        // The first element added to a new builder has number 3.
        GDATItem raw(g.ElementBytes(3), g.ElementSize(3));
        EXPECT_EQ(EntriesOf(g),
                  (std::vector<Entry>{{static_cast<uint8_t>(k.category), 0, 1, static_cast<uint8_t>(k.e1), 0, 0, 3}}));
        if (!k.img3) {
            EXPECT_TRUE(LooksLikeIMG9(raw)) << k.category;
            continue;
        }
        IMG3 pic(raw);
        ASSERT_TRUE(pic.Decode()) << k.category;
        // The key is given as RGB, but the map and the decoded pixels hold palette indexes, so it
        // is first turned into the nearest one. In the first row 0xBA8630 must end up as the index
        // nearest (81, 81, 81), held in slot 12.
        const int keyIndex = FindNearestColor(k.key[0], k.key[1], k.key[2]);
        EXPECT_EQ(pic.colorMap[k.slot], keyIndex) << k.category;
        EXPECT_EQ(pic.pixels[0], keyIndex) << k.category;
    }
}

TEST(GDATBuilderAdd, SoundCodecByPlatform) {
    const Bytes samples(600, 200);
    // Platform 9 stores the sound as SND3 at its own rate; platform 3 stores it as SND6, which is
    // resampled.
    for (int platform : {3, 9}) {
        GDAT g;
        g.Init(16);
        g.SetPlatform(platform);
        WaveSound wave;
        ASSERT_TRUE(wave.SetSamples(samples.data(), 600, 6000, 8, 1));
        qdltest::Captured c = qdltest::Capture([&] { EXPECT_TRUE(g.AddSound(&wave, 15, 2, 1, 0, 0)); });
        EXPECT_NE(c.out.find(platform == 9 ? "Encoding sound SND3 (600)... " : "Encoding sound SND6 ("),
                  std::string::npos)
            << c.out;
        EXPECT_EQ(EntriesOf(g), (std::vector<Entry>{{15, 2, 2, 1, 0, 0, 3}}));
        GDATItem raw(g.ElementBytes(3), g.ElementSize(3));
        if (platform == 9) {
            // u16 little-endian count + 2, then the samples at 6,000 Hz.
            ASSERT_EQ(raw.size, 602u);
            // 602 is 2 * 256 + 90, so the low byte 0x5A comes first and 0x02 second.
            EXPECT_EQ(raw.data[0], 0x5A);
            EXPECT_EQ(raw.data[1], 0x02);
        } else {
            SND6 snd(&raw);
            ASSERT_TRUE(snd.Decode());
            // Going from 6,000 to 11,127 Hz turns 600 samples into about 1,112, hence the bound of
            // 1,100; the exact count is left open.
            EXPECT_EQ(snd.sampleRate, 11127u);
            EXPECT_GT(snd.sampleCount, 1100u);
        }
    }
    GDAT g;
    g.Init(16);
    // A null sound is refused and not read. SetPlatform likewise returns false for a number it
    // does not take, such as 4.
    EXPECT_FALSE(g.AddSound(nullptr, 1, 0, 0, 0, 0));
    EXPECT_FALSE(g.SetPlatform(4));
}

}  // namespace
