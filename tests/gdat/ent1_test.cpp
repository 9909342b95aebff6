// The entry table: decoding test-built tables, the encoded form, key order,
// searches, trimming, the kind map refinement and the text export.
#include "gdat/ent1.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "archive_writers.h"
#include "gdat/item_factory.h"
#include "gdat/kind_map.h"
#include "support/test_support.h"

namespace {

using gdattest::Bytes;
using gdattest::Entry;
using gdattest::EntryTable;

// The raw item dies when this function returns, so callers may read from the table only what ENT1
// holds itself. A failed Decode is reported without stopping the test, and the table is handed
// back regardless.
std::unique_ptr<ENT1> Decoded(const Bytes& bytes, GDATKindMap* map = nullptr) {
    GDATItem raw(bytes.data(), static_cast<uint32_t>(bytes.size()));
    std::unique_ptr<ENT1> table(new ENT1(&raw, map));
    EXPECT_TRUE(table->Decode());
    return table;
}

// e2 and e3 are left as GDATEntry starts them. The searches below pass 0 for both, so they depend
// on that starting value being 0.
GDATEntry Make(uint8_t category, uint8_t index, uint8_t type = 1, uint8_t e1 = 0, uint16_t value = 0) {
    GDATEntry e;
    e.category = category;
    e.index = index;
    e.type = type;
    e.e1 = e1;
    e.value = value;
    return e;
}

// The rows are out of key order on purpose. Sorting would put the category 4 row at position 1 as
// well, so it is the check on entries[2] that shows Decode keeping the file's order. 0x1234
// exposes swapped value bytes, and 65535 exposes a signed value.
const std::vector<Entry> kEntries = {
    {15, 3, 1, 0, 0, 0, 2},
    {4, 0, 3, 1, 2, 3, 0x1234},
    {16, 9, 4, 0xFF, 0, 7, 65535},
    {1, 1, 2, 0, 0, 0, 1},
};

TEST(Ent1Decode, TestBuiltTableDecodesAndEncodesToTheSameBytes) {
    Bytes bytes = EntryTable(kEntries);
    std::unique_ptr<ENT1> table = Decoded(bytes);
    EXPECT_EQ(table->kind, static_cast<uint32_t>(GDAT_KIND_ENT1));
    EXPECT_EQ(table->decoded, 1);
    EXPECT_EQ(table->magic, 0x8001);
    ASSERT_EQ(table->count, 4);
    // Decode makes the array exactly as large as the count, so an Append after it needs Reserve
    // first.
    EXPECT_EQ(table->room, 4);
    const GDATEntry& e = table->entries[1];
    EXPECT_EQ(e.category, 4);
    EXPECT_EQ(e.index, 0);
    EXPECT_EQ(e.type, 3);
    EXPECT_EQ(e.e1, 1);
    EXPECT_EQ(e.e2, 2);
    EXPECT_EQ(e.e3, 3);
    EXPECT_EQ(e.value, 0x1234);
    EXPECT_EQ(table->entries[2].value, 65535);

    ASSERT_TRUE(table->Encode());
    // The size must be right before the bytes are compared, because the range below is built from
    // capacity.
    ASSERT_EQ(table->capacity, bytes.size());
    EXPECT_EQ(table->size, bytes.size());
    EXPECT_EQ(Bytes(table->data, table->data + table->capacity), bytes);
}

TEST(Ent1Decode, OtherMagicAndHeaderAreKeptUntilEncoded) {
    Bytes header(16, 0xAB);
    // Both the magic and the header differ from what EntryTable writes by default, so the checks
    // before and after Encode can't pass for the same reason.
    std::unique_ptr<ENT1> table = Decoded(EntryTable(kEntries, 0x8005, -1, header));
    EXPECT_EQ(table->magic, 0x8005);
    EXPECT_EQ(table->header[15], 0xAB);
    table->Encode();
    // The expected table is built with the default magic and header, so equality means Encode
    // writes those and not the decoded ones. The next check shows that the header held in memory
    // is overwritten too.
    EXPECT_EQ(Bytes(table->data, table->data + table->capacity), EntryTable(kEntries));
    EXPECT_EQ(Bytes(table->header, table->header + 16), gdattest::FixedEntryHeader());
}

TEST(Ent1Decode, EmptyAndShortTables) {
    std::unique_ptr<ENT1> empty;
    // An empty table is a warning and not a failure: Decoded still expects Decode to return true,
    // and the array stays null.
    qdltest::Captured c = qdltest::Capture([&] { empty = Decoded(EntryTable({})); });
    EXPECT_NE(c.err.find("The ENT1 header has 0 item."), std::string::npos) << c.err;
    EXPECT_EQ(empty->count, 0);
    EXPECT_EQ(empty->entries, nullptr);

    // Count 3 but one entry of bytes: the others stay zero.
    std::unique_ptr<ENT1> shortTable = Decoded(EntryTable({{9, 8, 7, 6, 5, 4, 321}}, 0x8001, 3));
    ASSERT_EQ(shortTable->count, 3);
    EXPECT_EQ(shortTable->entries[0].value, 321);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(shortTable->entries[i].category, 0);
        EXPECT_EQ(shortTable->entries[i].value, 0);
    }
}

TEST(Ent1Encode, EmptyTableIsTheTwentyByteHeader) {
    ENT1 table;
    EXPECT_EQ(table.kind, static_cast<uint32_t>(GDAT_KIND_ENT1));
    EXPECT_EQ(table.magic, 0x8005);
    ASSERT_TRUE(table.Encode());
    // The magic and the count come first, two bytes each with the high byte first. The new table
    // holds 0x8005, yet 0x8001 is written. With the 16 header bytes this makes 20.
    Bytes expected{0x80, 0x01, 0x00, 0x00};
    expected.insert(expected.end(), gdattest::FixedEntryHeader().begin(), gdattest::FixedEntryHeader().end());
    EXPECT_EQ(Bytes(table.data, table.data + table.capacity), expected);
}

TEST(Ent1Edit, AppendReserveAndSearch) {
    ENT1 table;
    // A new table has no room, and Append never makes any: it returns false once count has reached
    // room, as the third Append after SetRoom(2) shows.
    EXPECT_FALSE(table.Append(Make(1, 1)));
    table.SetRoom(2);
    EXPECT_TRUE(table.Append(Make(3, 1, 2, 0, 10)));
    EXPECT_TRUE(table.Append(Make(3, 2, 1, 5, 11)));
    EXPECT_FALSE(table.Append(Make(9, 9)));
    EXPECT_EQ(table.count, 2);
    table.Reserve(1);  // no smaller array
    EXPECT_EQ(table.room, 2);
    // Growing keeps the entries already there, so value 11 must still be at position 1.
    table.Reserve(5);
    EXPECT_EQ(table.room, 5);
    ASSERT_EQ(table.count, 2);
    EXPECT_EQ(table.entries[1].value, 11);
    EXPECT_TRUE(table.Append(Make(4, 4, 4, 4, 12)));

    GDATEntry* found = table.Find(3, 2, 1, 5, 0, 0);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->value, 11);
    // Find and Exists compare the key bytes exactly: e1 is 5 in the table, so asking for 4 finds
    // nothing.
    EXPECT_FALSE(table.Exists(3, 2, 1, 4, 0, 0));
    // It starts at a value no result can have here, so reading 1 later proves the search wrote it.
    unsigned position = 99;
    // Each key byte at least the argument: (3,1,2,0) fails on e1, (3,2,1,5) passes.
    found = table.FindAtLeast(3, 1, 1, 1, 0, 0, &position);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(position, 1u);
    // The highest category in the table is 4, so nothing reaches 5. The position argument may be
    // left out.
    EXPECT_EQ(table.FindAtLeast(5, 0, 0, 0, 0, 0), nullptr);

    table.SetRoom(0);
    EXPECT_EQ(table.count, 0);
    EXPECT_EQ(table.entries, nullptr);
}

TEST(Ent1Edit, SortUsesTheKeyOrder) {
    ENT1 table;
    table.SetRoom(5);
    table.Append(Make(3, 1));
    table.Append(Make(3, 0));
    table.Append(Make(1, 9));
    table.Append(Make(7, 7, /*type*/ 5, /*e1*/ 0, 1));
    table.Append(Make(7, 7, /*type*/ 1, /*e1*/ 2, 2));  // e1 counts before type
    table.Sort();
    const int expected[5][2] = {{1, 9}, {3, 0}, {3, 1}, {7, 7}, {7, 7}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(table.entries[i].category, expected[i][0]) << i;
        EXPECT_EQ(table.entries[i].index, expected[i][1]) << i;
    }
    // Both (7,7) rows look alike by category and index, so the value tells them apart. The row
    // with e1 0 and type 5 has value 1 and must stay ahead; comparing type first would swap them.
    EXPECT_EQ(table.entries[3].value, 1);
    EXPECT_EQ(table.entries[4].value, 2);
}

TEST(Ent1Edit, SortAndTrimDropsRemovedEntries) {
    ENT1 table;
    table.SetRoom(5);
    table.Append(Make(15, 1));
    // Category 255 marks a removed entry. As the highest byte value it sorts behind the real
    // entries, so trimming only has to cut the count.
    table.Append(Make(255, 0));
    table.Append(Make(4, 2));
    table.Append(Make(255, 9));
    table.SortAndTrim();
    ASSERT_EQ(table.count, 2);
    EXPECT_EQ(table.entries[0].category, 4);
    EXPECT_EQ(table.entries[1].category, 15);
    // Reading past count is allowed here because the array still has room for five entries.
    EXPECT_EQ(table.entries[2].category, 0);  // cleared behind the end

    // A table that never had an array must pass through sorting and trimming unharmed.
    ENT1 none;
    none.SortAndTrim();
    EXPECT_EQ(none.count, 0);
}

TEST(Ent1Edit, SelectCopiesOneItemsEntries) {
    ENT1 table;
    table.SetRoom(4);
    table.Append(Make(15, 3, 1, 0, 1));
    table.Append(Make(15, 4, 1, 0, 2));
    table.Append(Make(15, 3, 2, 0, 3));
    // Select matches category and index whatever the type, keeps the order, and returns a new
    // table that the caller must delete. Without a match it gives an empty table, not null.
    std::unique_ptr<ENT1> picked(table.Select(15, 3));
    ASSERT_EQ(picked->count, 2);
    EXPECT_EQ(picked->room, 2);
    EXPECT_EQ(picked->entries[0].value, 1);
    EXPECT_EQ(picked->entries[1].value, 3);
    std::unique_ptr<ENT1> none(table.Select(16, 3));
    EXPECT_EQ(none->count, 0);
}

TEST(Ent1KindMap, RawRowsAreRetaggedByEntryType) {
    const struct {
        uint8_t type;
        int variant;
        const char* tag;
    } cases[] = {
        {1, 3, "IMG3"}, {2, 2, "SND5"}, {2, 3, "SND6"}, {3, 3, "MUS1"},  {5, 2, "TXT3"},
        {4, 3, "RAW1"}, {9, 3, "RAW1"}, {0, 3, "RAW1"}, {20, 3, "RAW1"},
    };
    for (const auto& c : cases) {
        GDATKindMap map(4);
        map.variant = c.variant;
        map.SetKindRange(0, 3, "RAW1");
        map.SetKind(3, "IMG1");
        // The first entry names row 2 and sets its new kind. The second names row 3, which isn't
        // RAW1. The third has value 900, far past the four rows, and must be ignored.
        std::unique_ptr<ENT1> table = Decoded(
            EntryTable({{1, 0, c.type, 0, 0, 0, 2}, {1, 1, c.type, 0, 0, 0, 3}, {1, 2, 1, 0, 0, 0, 900}}), &map);
        EXPECT_STREQ(map.GetKind(2), c.tag) << "type " << int(c.type) << " variant " << c.variant;
        EXPECT_STREQ(map.GetKind(3), "IMG1");  // only RAW1 rows change
        // No entry names row 1, so it keeps its kind.
        EXPECT_STREQ(map.GetKind(1), "RAW1");
    }
}

TEST(Ent1Export, OneLinePerEntry) {
    qdltest::TempDir dir;
    std::unique_ptr<ENT1> table = Decoded(EntryTable({{15, 3, 1, 0, 0xAB, 0, 2}, {4, 0, 3, 1, 2, 3, 4660}}));
    EXPECT_TRUE(table->Export("out/table"));
    // Each line holds the position in six decimal digits, the six key bytes in two hex digits
    // each, and the value in six decimal digits. Category 15 becomes 0f, and value 4660 becomes
    // 004660. Lines end in CR LF.
    EXPECT_EQ(dir.Read("out/table.ent1"),
              "000000;0f;03;01;00;ab;00;000002\r\n"
              "000001;04;00;03;01;02;03;004660\r\n");
}

TEST(Ent1Factory, TheTableJoinsThePackThroughTheFactory) {
    Bytes bytes = EntryTable(kEntries);
    GDATItem raw(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Set before the factory runs, because the made item takes its byte order from the raw one.
    raw.byteOrder = 0;
    GDATKindMap map(3);
    std::unique_ptr<GDATItem> made(MakeItemForTag("ENT1", raw, &map));
    // Only a view of the item: made stays the owner and deletes it.
    ENT1* table = dynamic_cast<ENT1*>(made.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->kindMap, &map);
    EXPECT_EQ(table->byteOrder, 0);
    // Decoding runs with a map of three rows although the table holds values such as 65535, so
    // values past the map must do no harm.
    EXPECT_TRUE(made->Decode());
    EXPECT_EQ(table->count, 4);
}

TEST(Ent1Types, NamesAndElementReferences) {
    EXPECT_STREQ(EntryTypeName(0), "cop");
    EXPECT_STREQ(EntryTypeName(5), "txt");
    EXPECT_STREQ(EntryTypeName(9), "pal");
    EXPECT_STREQ(EntryTypeName(15), "rwF");
    // 15 is the last type checked with a name; 16 gets the fallback text instead of a read past
    // the names.
    EXPECT_STREQ(EntryTypeName(16), "???");
}

}  // namespace
