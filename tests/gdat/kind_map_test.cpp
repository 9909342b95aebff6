// Kind maps: the default recipes by archive family, row access at the
// edges and the CSV form.
#include "gdat/kind_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/zfile.h"
#include "support/test_support.h"

namespace {

// GetKind returns nullptr past the last row, and a std::string must not be built from that.
// "(none)" also keeps a missing row apart from a real row tagged "NULL".
std::string Kind(const GDATKindMap& map, unsigned i) {
    const char* k = map.GetKind(i);
    return k ? k : "(none)";
}

// The rows sit at the edges of the ranges, so a range that is off by one fails: in A, 532 is still
// IMG1, 533 starts SND1 and 538 is IMG1 again.
TEST(DefaultKindMap, RecipesTagTheirRanges) {
    // Count, family and variant choose the recipe together: 575 elements with family 1, variant 2
    // give B, while the same count with family 2 matches nothing.
    const struct {
        int count, family, variant;
        unsigned element;
        const char* tag;
    } cases[] = {
        // A: 563 elements, family 1 or 2, variant 1.
        {563, 1, 1, 0, "IMG1"},
        {563, 1, 1, 532, "IMG1"},
        {563, 1, 1, 533, "SND1"},
        {563, 1, 1, 538, "IMG1"},
        {563, 2, 1, 548, "IMG1"},
        {563, 1, 1, 555, "SND1"},
        {563, 1, 1, 556, "TXT1"},
        {563, 1, 1, 557, "FNT1"},
        {563, 1, 1, 558, "I558"},
        {563, 1, 1, 560, "I560"},
        {563, 2, 1, 562, "I562"},
        // B: family 1, variant 2, 575 elements.
        {575, 1, 2, 533, "SND2"},
        {575, 1, 2, 538, "IMG1"},
        {575, 1, 2, 559, "I559"},
        {575, 1, 2, 563, "SND2"},
        {575, 1, 2, 574, "SND2"},
        // C: family 1 or 2, variant 2, 749 elements.
        {749, 2, 2, 670, "IMG1"},
        {749, 2, 2, 671, "SND2"},
        {749, 2, 2, 676, "IMG1"},
        {749, 2, 2, 694, "TXT2"},
        {749, 2, 2, 695, "FNT1"},
        {749, 2, 2, 696, "RAW1"},
        {749, 2, 2, 697, "NULL"},
        {749, 2, 2, 713, "RAW2"},
        {749, 2, 2, 727, "NULL"},
        {749, 2, 2, 730, "IMG1"},
        {749, 2, 2, 736, "TXT2"},
        {749, 1, 2, 748, "RAW2"},
        // D: family 1, variant 3; the later TXT2 range wins over TXT1 at 694.
        {713, 1, 3, 0, "IMG3"},
        {713, 1, 3, 11, "IMG3"},
        {713, 1, 3, 12, "NULL"},
        {713, 1, 3, 21, "NULL"},
        {713, 1, 3, 80, "NULL"},
        {713, 1, 3, 246, "IMG3"},
        {713, 1, 3, 694, "TXT2"},
        {713, 1, 3, 696, "RAW1"},
        {713, 1, 3, 712, "SND3"},
        {748, 1, 3, 740, "IMG3"},
        {748, 1, 3, 745, "TXT2"},
        // E: family 3.
        {10, 3, 2, 0, "ENT1"},
        {10, 3, 2, 1, "IMGD"},
        {10, 3, 2, 9, "RAW1"},
        {10, 3, 3, 1, "RAW1"},
        // No recipe: every row stays "NULL".
        {575, 2, 2, 0, "NULL"},
        {600, 1, 2, 10, "NULL"},
        {20, 0, 0, 3, "NULL"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<GDATKindMap> map;
        // The capture keeps the function's console message out of the test output; the map it
        // returns belongs to the caller.
        qdltest::Capture([&] { map.reset(DefaultKindMap(c.count, c.family, c.variant)); });
        ASSERT_EQ(map->count, static_cast<uint32_t>(c.count));
        EXPECT_EQ(Kind(*map, c.element), c.tag)
            << "count " << c.count << " family " << c.family << " variant " << c.variant << " row " << c.element;
        // Both values are stored in the map even when no recipe matched them.
        EXPECT_EQ(map->family, c.family);
        EXPECT_EQ(map->variant, c.variant);
    }
}

TEST(DefaultKindMap, Dm2RecipeSaysSoAndEndsAtTheCount) {
    std::unique_ptr<GDATKindMap> map;
    qdltest::Captured c = qdltest::Capture([&] { map.reset(DefaultKindMap(3, 3, 3)); });
    EXPECT_EQ(c.out, "Autodetect pack as DM2 gdat.\n");
    // The RAW1 range is cut at the count: with 3 rows, row 2 is tagged and row 3 does not exist.
    EXPECT_EQ(Kind(*map, 2), "RAW1");
    EXPECT_EQ(Kind(*map, 3), "(none)");

    // The same recipe also serves 748 elements, where it tags rows such as 740 and 745, so with
    // 713 it has to cope with ranges that lie wholly past the end.
    std::unique_ptr<GDATKindMap> old(DefaultKindMap(713, 1, 3));
    EXPECT_EQ(old->count, 713u);
    EXPECT_EQ(Kind(*old, 713), "(none)");  // the ranges past 712 are skipped
}

TEST(KindMapRows, AccessAtTheEdges) {
    // New rows are numbered by position, and both tags start as the text "NULL", not as null
    // pointers.
    GDATKindMap map(4);
    EXPECT_EQ(map.rows[3].index, 3u);
    EXPECT_EQ(Kind(map, 3), "NULL");
    EXPECT_STREQ(map.rows[3].second, "NULL");
    // Valid rows are 0 to count - 1. Past them the getter gives nullptr and the setters return
    // false.
    EXPECT_EQ(map.GetKind(4), nullptr);
    EXPECT_FALSE(map.SetKind(4, "IMG1"));
    EXPECT_FALSE(map.SetName(4, "x"));

    EXPECT_TRUE(map.SetKind(1, "SND6extra"));  // four characters are kept
    EXPECT_EQ(Kind(map, 1), "SND6");

    // A reversed range is refused and changes no row.
    EXPECT_FALSE(map.SetKindRange(3, 2, "TXT2"));
    for (unsigned i = 0; i < 4; ++i) EXPECT_NE(Kind(map, i), "TXT2");
    // A range that runs past the end is clipped, not refused: with 4 rows, rows 0 to 3 are tagged,
    // the result is true and the map does not grow.
    EXPECT_TRUE(map.SetKindRange(0, 14, "TXT2"));
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(Kind(map, i), "TXT2");
    EXPECT_EQ(map.count, 4u);
}

TEST(KindMapCsv, WritesRowsWithCrLfAndUnknownNames) {
    GDATKindMap map(3);
    map.SetKind(0, "ENT1");
    map.SetName(0, "table");
    // SetName fills only the first name, so the second is set on the row directly.
    map.rows[0].secondName = "first";
    map.SetName(1, "lonely");  // no second name: both show "???"
    ZFile out;
    EXPECT_TRUE(map.WriteCsv(&out));
    std::string text(reinterpret_cast<const char*>(out.Data()), out.Size());
    // The index is padded to four digits, every row ends with a comma before its CR LF, and no
    // heading line is written.
    EXPECT_EQ(text,
              "0000,ENT1,NULL,table,first,\r\n"
              "0001,NULL,NULL,???,???,\r\n"
              "0002,NULL,NULL,???,???,\r\n");
    // The stream is back at its start after writing, so WrittenMapLoadsBack can pass its file
    // straight to LoadCsv.
    EXPECT_EQ(out.Tell(), 0u);
}

// The caller owns the returned stream. The text goes in by length, without a terminating zero.
ZFile* TextStream(const std::string& text) {
    ZFile* f = new ZFile();
    f->Write(text.data(), static_cast<uint32_t>(text.size()));
    f->Finish();
    return f;
}

TEST(KindMapCsv, LoadSkipsTheFirstLineAndStopsAt1024Rows) {
    // The first line is dropped even though it is a well-formed row here. The last line stops
    // after its kind, to show what the absent fields become.
    std::unique_ptr<ZFile> in(TextStream("0007,IMG1,NULL,lost,row,\r\n0003,SND6,RAW1,a,b,\r\n0009,TXT2\r\n"));
    GDATKindMap map;
    EXPECT_TRUE(map.LoadCsv(in.get()));
    ASSERT_EQ(map.count, 2u);
    EXPECT_EQ(map.room, 1024u);
    // The index comes from the file, not from the position: the first row kept has index 3.
    EXPECT_EQ(map.rows[0].index, 3u);
    EXPECT_STREQ(map.rows[0].kind, "SND6");
    EXPECT_STREQ(map.rows[0].second, "RAW1");
    EXPECT_EQ(map.rows[0].name.value_or("-"), "a");
    EXPECT_EQ(map.rows[0].secondName.value_or("-"), "b");
    EXPECT_EQ(map.rows[1].index, 9u);
    // A missing second tag reads "xxxx", and missing names stay without a value.
    EXPECT_STREQ(map.rows[1].second, "xxxx");
    EXPECT_FALSE(map.rows[1].name.has_value());

    // Of 1030 rows after the heading, 0 to 1023 are kept and six are dropped. LoadCsv then returns
    // false, yet the rows already read stay in the map. Lines here end in a bare LF, which is
    // accepted as well as CR LF.
    std::string many = "head\n";
    for (int i = 0; i < 1030; ++i) many += std::to_string(i) + ",RAW1,NULL,n,m,\n";
    std::unique_ptr<ZFile> big(TextStream(many));
    GDATKindMap cut;
    EXPECT_FALSE(cut.LoadCsv(big.get()));
    EXPECT_EQ(cut.count, 1024u);
    EXPECT_EQ(cut.rows[1023].index, 1023u);

    std::unique_ptr<ZFile> empty(TextStream(""));
    GDATKindMap none;
    EXPECT_FALSE(none.LoadCsv(empty.get()));
    EXPECT_EQ(none.count, 0u);
}

TEST(KindMapCsv, WrittenMapLoadsBack) {
    GDATKindMap map(2);
    map.SetKind(1, "IMG9");
    map.SetName(1, "pic");
    map.rows[1].secondName = "more";
    ZFile file;
    // WriteCsv writes no heading and LoadCsv discards one line, so without this line row 0 would
    // be lost.
    ZFilePrintf(&file, "index,kind,second,name,second name,\n");
    map.WriteCsv(&file);
    GDATKindMap back;
    EXPECT_TRUE(back.LoadCsv(&file));
    ASSERT_EQ(back.count, 2u);
    EXPECT_STREQ(back.rows[1].kind, "IMG9");
    EXPECT_EQ(back.rows[1].name.value_or("-"), "pic");
    EXPECT_EQ(back.rows[0].name.value_or("-"), "???");
}

}  // namespace
