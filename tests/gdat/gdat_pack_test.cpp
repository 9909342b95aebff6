// The pack reader on test-built archives of every form and byte order,
// damaged archives, decoding through the kind map and the usage counts.
#include "gdat/gdat_pack.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "archive_writers.h"
#include "core/zfile.h"
#include "gdat/ent1.h"
#include "gdat/kind_map.h"
#include "support/test_support.h"

namespace {

using gdattest::Bytes;
using gdattest::Element;
using gdattest::Entry;
using gdattest::EntryTable;

// Builds a stream that is ready to be read from its start; Finish has to follow the last Write.
// With no bytes there is no Write at all, which gives the zero-length file.
std::unique_ptr<ZFile> Stream(const Bytes& bytes) {
    std::unique_ptr<ZFile> f(new ZFile());
    if (!bytes.empty()) f->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    f->Finish();
    return f;
}

// Element 1 is named by a picture entry and, as real archives do, by a
// type-4 entry; element 3 by a sound; a type-0 entry names nothing and
// value 9 is past the end.
const std::vector<Entry> kTableEntries = {
    {15, 3, 1, 0, 0, 0, 1}, {16, 9, 4, 0, 0, 0, 1}, {2, 5, 2, 1, 0, 0, 3}, {1, 1, 0, 0, 0, 0, 2}, {7, 7, 1, 0, 0, 0, 9},
};

// Element 0 is the entry table that BuildUsage reads, and element 2 is empty. The full sizes 101
// and 103 differ from the byte counts 5 and 3, so mixing up the two size lists would show.
std::vector<Element> SampleElements() {
    return {{EntryTable(kTableEntries), 100}, {{1, 2, 3, 4, 5}, 101}, {{}, 0}, {{0xFD, 0xFE, 0xFF}, 103}};
}

struct ReadResult {
    bool ok = false;
    qdltest::Captured log;
};

// The stream is gone when this returns, so whatever the tests read from the pack afterwards must
// be held by the pack itself.
ReadResult ReadInto(GDATPack* pack, const Bytes& bytes) {
    std::unique_ptr<ZFile> in = Stream(bytes);
    ReadResult r;
    r.log = qdltest::Capture([&] { r.ok = pack->Read(in.get()); });
    return r;
}

TEST(GDATPackRead, EveryFormReadsTheSameElements) {
    const std::vector<Element> elements = SampleElements();
    const struct {
        const char* name;
        Bytes file;
        GDATPack::Form form;
        int order;
        // True for the forms that store a second list of sizes; for GDAT2 fullSize stays 0.
        bool secondSizes;
    } cases[] = {
        {"old little-endian", gdattest::OldFile(elements, false), GDATPack::FormOld, 1, true},
        {"old big-endian", gdattest::OldFile(elements, true), GDATPack::FormOld, 0, true},
        {"headerless", gdattest::HeaderlessFile(elements), GDATPack::FormHeaderless, 0, true},
        {"GDAT2 0x8004 little-endian", gdattest::Gdat2File(elements, 0x8004, false), GDATPack::FormGDAT2, 1, false},
        {"GDAT2 0x8005 little-endian", gdattest::Gdat2File(elements, 0x8005, false), GDATPack::FormGDAT2, 1, false},
        {"GDAT2 bytes 80 05", gdattest::Gdat2File(elements, 0x8005, true), GDATPack::FormGDAT2, 0, false},
        {"GDAT2 bytes 80 04", gdattest::Gdat2File(elements, 0x8004, true), GDATPack::FormGDAT2, 0, false},
        {"CSBwin", gdattest::CsbwinFile(elements, {"a", "b", "c", "d"}), GDATPack::FormCSBwin, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GDATPack pack;
        ReadResult r = ReadInto(&pack, c.file);
        ASSERT_TRUE(r.ok) << r.log.out << r.log.err;
        EXPECT_EQ(r.log.err, "");
        EXPECT_EQ(pack.form, c.form);
        EXPECT_EQ(pack.byteOrder, c.order);
        ASSERT_EQ(pack.count, elements.size());
        ASSERT_EQ(pack.items.size(), elements.size());
        for (size_t i = 0; i < elements.size(); ++i) {
            const GDATItem* item = pack.items[i];
            const Bytes& want = elements[i].bytes;
            EXPECT_EQ(item->size, want.size()) << i;
            EXPECT_EQ(item->capacity, want.size()) << i;
            EXPECT_EQ(item->fullSize, c.secondSizes ? elements[i].fullSize : 0u) << i;
            EXPECT_EQ(item->byteOrder, c.order) << i;
            EXPECT_EQ(item->data ? Bytes(item->data, item->data + item->capacity) : Bytes(), want) << i;
        }
        // The table's bytes are the same in each case, as the comparison above shows, while the
        // pack's byte order differs. Since the same entries must come out, decoding the table
        // cannot rest on the pack's order alone.
        ENT1 table(pack.items[0], nullptr);
        ASSERT_TRUE(table.Decode());
        ASSERT_EQ(table.count, kTableEntries.size());
        for (size_t i = 0; i < kTableEntries.size(); ++i) {
            EXPECT_EQ(table.entries[i].category, kTableEntries[i].category);
            EXPECT_EQ(table.entries[i].type, kTableEntries[i].type);
            EXPECT_EQ(table.entries[i].value, kTableEntries[i].value);
        }
        ASSERT_TRUE(pack.BuildUsage());
        // Element 1 is named twice, by 15/3 and 16/9, and keeps the later pair. Element 3 is named
        // once, by 2/5. Element 2 appears only in a type-0 entry, and value 9 is not below the
        // count of 4, so neither adds to the counts; unnamed elements keep -1.
        EXPECT_EQ(pack.usage, (std::vector<int32_t>{0, 2, 0, 1}));
        EXPECT_EQ(pack.usageCategory, (std::vector<int32_t>{-1, 16, -1, 2}));
        EXPECT_EQ(pack.usageIndex, (std::vector<int32_t>{-1, 9, -1, 5}));
    }
}

TEST(GDATPackRead, UnknownFirstBytesAreTheCountOfAHeaderlessFile) {
    // 00 02: two elements, big-endian sizes 1 and 2, second sizes 7 and 8.
    GDATPack pack;
    // The count takes two bytes and the two size lists four each, so the data starts at byte 10:
    // AA is element 0, BB CC is element 1.
    ReadResult r = ReadInto(&pack, {0x00, 0x02, 0x00, 0x01, 0x00, 0x02, 0x00, 0x07, 0x00, 0x08, 0xAA, 0xBB, 0xCC});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(pack.form, GDATPack::FormHeaderless);
    ASSERT_EQ(pack.count, 2u);
    EXPECT_EQ(pack.items[1]->size, 2u);
    EXPECT_EQ(pack.items[1]->fullSize, 8u);
    EXPECT_EQ(pack.items[1]->data[1], 0xCC);

    GDATPack empty;  // a count of 0 and nothing else is an empty archive
    EXPECT_TRUE(ReadInto(&empty, {0x00, 0x00}).ok);
    EXPECT_EQ(empty.count, 0u);
}

TEST(GDATPackRead, CsbwinFileNamesItsItemsInTheKindMap) {
    // The second name fills all 16 characters, which leaves no room for a terminator; the third is
    // empty. The log pads names on the left to 16 columns.
    std::vector<Element> elements = {{{1}, 1}, {{2, 2}, 2}, {{3, 3, 3}, 3}};
    GDATPack pack;
    ReadResult r = ReadInto(&pack, gdattest::CsbwinFile(elements, {"door", "exactly16chars__", ""}, 12));
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(
        qdltest::InOrder(r.log.out, {"\nCSBWin Graphics File\n", " 00000012 00000003\n",
                                     "ID=00000 (            door) 00000100 00000200 00000001 00000001 00000005\n",
                                     "ID=00001 (exactly16chars__)", "ID=00002 (                )"}));
    ASSERT_NE(pack.kindMap, nullptr);
    ASSERT_EQ(pack.kindMap->count, 3u);
    for (unsigned i = 0; i < 3; ++i) EXPECT_STREQ(pack.kindMap->GetKind(i), "CW02");
    // The dash stands for an absent name, so a row without one fails the check instead of being
    // dereferenced.
    EXPECT_EQ(pack.kindMap->rows[0].name.value_or("-"), "door");
    EXPECT_EQ(pack.kindMap->rows[1].name.value_or("-"), "exactly16chars__");
    EXPECT_EQ(pack.items[2]->fullSize, 3u);
}

// Damaged archives: Read fails and keeps only the elements read whole;
// every line printed is one of the expected ones.
TEST(GDATPackRead, DamagedArchivesFailWithOneLineEach) {
    // Element 2 is the last and the longest, so shortening a file cuts into it while elements 0
    // and 1 stay whole; hence the two kept elements in those cases.
    const std::vector<Element> three = {{EntryTable({}), 0}, {{1, 2, 3, 4, 5}, 0}, {Bytes(100, 9), 0}};
    Bytes gdat2Short = gdattest::Gdat2File(three, 0x8005, false);
    gdat2Short.resize(gdat2Short.size() - 95);  // element 2 has 5 of its 100 bytes
    Bytes oldShort = gdattest::OldFile(three, false);
    oldShort.resize(oldShort.size() - 1);
    Bytes csbShort = gdattest::CsbwinFile(three, {"x", "y", "z"});
    csbShort.resize(csbShort.size() - 1);
    Bytes gdat2Count = {0x05, 0x80, 50, 0, 20, 0, 0, 0, 1, 0, 2, 0, 3, 0};  // 50 elements, 4 sizes
    Bytes gdat2Odd = gdat2Count;
    gdat2Odd.push_back(4);  // half a size at the end
    Bytes trailing = gdattest::Gdat2File(three, 0x8005, false);
    // All three elements are whole here and are kept, but the surplus byte still makes Read return
    // false.
    trailing.push_back(0);
    Bytes oldSkipped = gdattest::OldFile({{{}, 0}, {{}, 0}}, true);
    oldSkipped.resize(oldSkipped.size() - 3);  // the skipped block is cut
    // The first word is the count, 100. Two lists of 100 two-byte sizes would need 400 bytes, and
    // ten follow.
    Bytes headerless = {0x00, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The last four bytes are the count in little-endian order, 0x10000000, far more elements than
    // a twelve-byte file can describe.
    Bytes csbCount = {'C', 'S', 'B', 'g', 1, 0, 0, 0, 0, 0, 0, 0x10};

    const std::string eof = ") EOF! (+";
    const std::string past = "past the end of the file";
    const struct {
        const char* name;
        Bytes file;
        size_t kept;
        std::vector<std::string> lines;  // each line printed holds one of these
    } cases[] = {
        {"zero-length file", {}, 0, {"Can't read from an empty file!"}},
        {"2 bytes 80 05", {0x80, 0x05}, 0, {eof}},
        {"2 bytes 80 01", {0x80, 0x01}, 0, {eof}},
        {"2 bytes headerless count 0x1234", {0x12, 0x34}, 0, {past}},
        {"1 byte", {0x01}, 0, {}},
        {"GDAT2 count past the end", gdat2Count, 0, {eof}},
        {"GDAT2 count past the end, odd tail", gdat2Odd, 0, {}},
        {"GDAT2 of 0 elements", {0x05, 0x80, 0, 0}, 0, {}},
        {"GDAT2 element past the end", gdat2Short, 2, {past}},
        {"old element past the end", oldShort, 2, {past}},
        {"old skipped block cut", oldSkipped, 0, {}},
        {"headerless count past the end", headerless, 0, {past}},
        {"CSBwin count past the end", csbCount, 0, {"CSBWin Graphics File", " 00000001", past}},
        {"CSBwin element past the end", csbShort, 2, {"CSBWin Graphics File", " 00000007", "ID=", past}},
        {"GDAT2 with a byte after the end", trailing, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GDATPack pack;
        ReadResult r = ReadInto(&pack, c.file);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(pack.count, c.kept);
        EXPECT_EQ(pack.items.size(), c.kept);
        std::istringstream all(r.log.out + r.log.err);
        std::string line;
        int pastLines = 0;
        while (std::getline(all, line)) {
            if (line.empty()) continue;
            bool known = false;
            // A line passes if it holds one of the case's texts. With an empty list every
            // non-blank line is a failure, so such an archive must be refused silently.
            for (const std::string& want : c.lines) known = known || line.find(want) != std::string::npos;
            EXPECT_TRUE(known) << "unexpected line: " << line;
            if (line.find(past) != std::string::npos) ++pastLines;
        }
        // The reader may report the first element that does not fit, but must not go on to
        // complain about the ones after it.
        EXPECT_LE(pastLines, 1);
        // Only these two texts are required to appear; the others are merely permitted by the loop
        // above.
        for (const std::string& want : c.lines) {
            if (want == past || want == eof) {
                EXPECT_NE((r.log.out + r.log.err).find(want), std::string::npos);
            }
        }
    }
    GDATPack none;
    EXPECT_FALSE(none.Read(nullptr));
}

TEST(GDATPackRead, ArchiveOf563ElementsIsOnlyOldWhenItHasTheOldForm) {
    // One-byte elements keep the archive small. All four files share the count of 563, so only the
    // form can change the outcome.
    std::vector<Element> elements(563, Element{{0x11}, 1});
    elements[0] = {EntryTable({}), 0};
    const struct {
        const char* name;
        Bytes file;
        int family;
        int variant;
        const char* row0;
    } cases[] = {
        {"GDAT2", gdattest::Gdat2File(elements, 0x8005, false), 3, 3, "ENT1"},
        {"GDAT2 big-endian", gdattest::Gdat2File(elements, 0x8005, true), 3, 3, "ENT1"},
        {"old", gdattest::OldFile(elements, false), 1, 1, "IMG1"},
        {"headerless", gdattest::HeaderlessFile(elements), 1, 1, "IMG1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GDATPack pack;
        ASSERT_TRUE(ReadInto(&pack, c.file).ok);
        EXPECT_EQ(pack.count, 563u);
        // Has to come before DecodeAll, which makes the map and chooses each element's class from
        // it.
        pack.SetAutoKindMap(true);
        qdltest::Capture([&] { pack.DecodeAll(); });
        ASSERT_NE(pack.kindMap, nullptr);
        EXPECT_EQ(pack.kindMap->family, c.family);
        EXPECT_EQ(pack.kindMap->variant, c.variant);
        EXPECT_STREQ(pack.kindMap->GetKind(0), c.row0);
        // Decoding puts an object of the tag's class in the slot, so item 0 is an ENT1 only where
        // row 0 says so, which is family 3 here.
        EXPECT_EQ(dynamic_cast<ENT1*>(pack.items[0]) != nullptr, c.family == 3);
    }
}

TEST(GDATPackDecode, AutomaticMapOfADm2ArchiveNamesTheMergeTableOnlyFor4630) {
    // 4630 elements select variant 2, where row 1 is IMGD; 5000 select variant 3, where element 1,
    // which no entry names, is RAW1.
    for (uint32_t n : {4630u, 5000u}) {
        std::vector<Element> elements(n, Element{{0x22}, 0});
        elements[0] = {EntryTable({}), 0};
        GDATPack pack;
        ASSERT_TRUE(ReadInto(&pack, gdattest::Gdat2File(elements, 0x8005, false)).ok);
        pack.SetAutoKindMap(true);
        qdltest::Capture([&] { pack.DecodeAll(); });
        EXPECT_STREQ(pack.kindMap->GetKind(1), n == 4630 ? "IMGD" : "RAW1") << n;
        EXPECT_EQ(pack.kindMap->variant, n == 4630 ? 2 : 3);
    }
}

TEST(GDATPackDecode, WithoutAMapEveryElementStaysPlainAndFails) {
    GDATPack pack;
    ASSERT_TRUE(ReadInto(&pack, gdattest::Gdat2File(SampleElements(), 0x8005, false)).ok);
    // DecodeAll returns true even though every attempt fails. Element 2 has no bytes and is passed
    // over, which is why the expected log goes from 00001 to 00003, yet it still gets its id
    // below.
    qdltest::Captured c = qdltest::Capture([&] { EXPECT_TRUE(pack.DecodeAll()); });
    EXPECT_EQ(c.out,
              "Decoding item 00000/00004 as NULL ... failed.\n"
              "Decoding item 00001/00004 as NULL ... failed.\n"
              "Decoding item 00003/00004 as NULL ... failed.\n");
    EXPECT_EQ(pack.kindMap, nullptr);
    for (uint32_t i = 0; i < pack.count; ++i) {
        EXPECT_EQ(pack.items[i]->id, static_cast<int32_t>(i));
        EXPECT_EQ(pack.items[i]->kind, 0u);
        EXPECT_EQ(pack.items[i]->decoded, 0);
    }
}

TEST(GDATPackDecode, EntryTableRefinesTheMapAfterThePictureHeaderCheck) {
    // 1: picture header (byte 3 0x7C, byte 6 <= 3), named by a picture entry:
    //    the header check wins. 2: sound. 3: text. 4: header at byte 2 but
    //    byte 6 is 4. 5: the header in 7 bytes only. 6: no entry.
    std::vector<Element> elements = {
        {EntryTable({{1, 0, 1, 0, 0, 0, 1}, {2, 0, 2, 0, 0, 0, 2}, {3, 0, 5, 0, 0, 0, 3}, {4, 0, 1, 0, 0, 0, 4}}), 0},
        {{0, 0, 0, 0x7C, 0, 0, 3, 0}, 0},
        {{1, 2, 3, 4, 5, 6, 7, 8}, 0},
        {{9, 9}, 0},
        {{0, 0, 0x7C, 0, 0, 0, 4, 0}, 0},
        {{0, 0, 0x7C, 0, 0, 0, 1}, 0},
        {{5}, 0},
    };
    GDATPack pack;
    ASSERT_TRUE(ReadInto(&pack, gdattest::Gdat2File(elements, 0x8005, true)).ok);
    pack.SetAutoKindMap(true);
    qdltest::Captured c = qdltest::Capture([&] { pack.DecodeAll(); });
    // Elements 1 and 4 are both named by type-1 entries: the first passes the header check and
    // becomes IMG9, the second fails it and takes IMG3 from its entry. Types 2 and 5 give SND6 and
    // TXT3. Elements 5 and 6 have neither and fall back to RAW1.
    const char* tags[] = {"ENT1", "IMG9", "SND6", "TXT3", "IMG3", "RAW1", "RAW1"};
    for (unsigned i = 0; i < 7; ++i) EXPECT_STREQ(pack.kindMap->GetKind(i), tags[i]) << i;
    ENT1* table = dynamic_cast<ENT1*>(pack.items[0]);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->decoded, 1);
    // The table points to the pack's own map, not to a copy, and carries the pack's big-endian
    // order.
    EXPECT_EQ(table->kindMap, pack.kindMap);
    EXPECT_EQ(table->byteOrder, 0);
    EXPECT_TRUE(
        qdltest::InOrder(c.out, {"Autodetect pack as DM2 gdat.\n", "Decoding item 00000/00007 as ENT1 ... done.\n",
                                 "Decoding item 00001/00007 as IMG9 ... ", "Decoding item 00002/00007 as SND6 ... "}));
}

// Takes the count before the magic word, unlike EntryTable. A count of -1 records the real number
// of entries; another value can claim more than are there.
Bytes Element0(const std::vector<Entry>& entries, int count = -1, uint16_t magic = 0x8001) {
    return EntryTable(entries, magic, count);
}

TEST(GDATPackUsage, OnlyAWholeEntryTableIsUsed) {
    const std::vector<Entry> one = {{3, 4, 1, 0, 0, 0, 1}};
    Bytes nineteen = Element0(one);
    nineteen.resize(19);
    const struct {
        const char* name;
        Bytes element0;
        bool ok;
    } cases[] = {
        {"19 bytes", nineteen, false},
        {"first word 0x8002", Element0(one, -1, 0x8002), false},
        {"entries run past the element", Element0(one, 2), false},
        {"valid table", Element0(one), true},
        {"valid table, magic 0x8005", Element0(one, -1, 0x8005), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GDATPack pack;
        ASSERT_TRUE(ReadInto(&pack, gdattest::Gdat2File({{c.element0, 0}, {{1}, 0}}, 0x8005, false)).ok);
        bool ok = false;
        qdltest::Captured log = qdltest::Capture([&] { ok = pack.BuildUsage(); });
        EXPECT_EQ(ok, c.ok);
        // The lists are filled even when the table is refused: one slot per element, with 0 for
        // the usage and -1 for the category.
        EXPECT_EQ(pack.usage, (std::vector<int32_t>{0, c.ok ? 1 : 0}));
        EXPECT_EQ(pack.usageCategory[1], c.ok ? 3 : -1);
        EXPECT_EQ(log.err.find("is not an ENT1 entry table") != std::string::npos, !c.ok) << log.err;
    }
    GDATPack empty;
    // A pack that has read nothing has no element 0 to take the table from.
    EXPECT_FALSE(empty.BuildUsage());
}

TEST(GDATPackUsage, EntryTypesThatNameAnElement) {
    // Entry of type t names element t + 1; types 1-9, 13 and 14 count.
    std::vector<Entry> entries;
    // Type t comes with index t and value t + 1, so each type has an element of its own, 1 to 16,
    // and its effect can be seen separately.
    for (uint8_t t = 0; t < 16; ++t) entries.push_back({5, t, t, 0, 0, 0, static_cast<uint16_t>(t + 1)});
    entries.push_back({6, 0, 1, 0, 0, 0, 17});   // the element count: ignored
    entries.push_back({6, 1, 4, 0, 0, 0, 500});  // far beyond: ignored
    entries.push_back({6, 2, 9, 0, 0, 0, 2});    // element 2 again; the last entry wins
    std::vector<Element> elements(17, Element{{1}, 0});
    elements[0] = {EntryTable(entries), 0};
    GDATPack pack;
    ASSERT_TRUE(ReadInto(&pack, gdattest::Gdat2File(elements, 0x8005, false)).ok);
    ASSERT_TRUE(pack.BuildUsage());
    for (int t = 0; t < 16; ++t) {
        bool names = (t >= 1 && t <= 9) || t == 13 || t == 14;
        // Element 2 gets one from type 1 and one more from the extra type-9 entry, so usage[2] is
        // 2.
        EXPECT_EQ(pack.usage[t + 1], (names ? 1 : 0) + (t == 1 ? 1 : 0)) << "type " << t;
        // The free function has to agree with the counts. The value 3 is below 17, so the type
        // alone decides.
        EXPECT_EQ(EntryNamesElement(t, 3, 17), names) << "type " << t;
    }
    EXPECT_EQ(pack.usageCategory[2], 6);
    EXPECT_EQ(pack.usageIndex[2], 2);
    EXPECT_EQ(pack.usage[0], 0);
    // Type 1 can name an element, but the value has to be below the count, and 17 is not.
    EXPECT_FALSE(EntryNamesElement(1, 17, 17));
}

}  // namespace
