// CsvTable: parsing rules (skipped empty names, unset cells, trailing
// separators, long lines), lookups and the written form.
#include "core/csv_table.h"

#include <gtest/gtest.h>

#include <string>

#include "core/zfile.h"
#include "support/test_support.h"

namespace {

// A stream holding the text as a file would.
void Text(ZFile& f, const std::string& text) {
    // An empty text writes zero bytes, which is how the refused inputs below get an empty stream.
    f.Write(text.data(), static_cast<uint32_t>(text.size()));
    f.Finish();
}

std::string Contents(const ZFile& f) { return std::string(reinterpret_cast<const char*>(f.Data()), f.Size()); }

// Cell returns null for an unset cell, and building a std::string from null is undefined, so the
// checks pass their result through here first.
const char* Or(const char* p) { return p ? p : "<unset>"; }

TEST(CsvTableParse, HeaderColumnsAndUnsetCells) {
    ZFile f;
    // Only non-empty header names make columns, so name is 0 and count is 1 despite the extra
    // separators. Data cells go by position instead: in "Torch;;3" the empty second cell belongs
    // to count, and the 3 falls past the last column and is dropped. In the last row the empty
    // first cell leaves name unset and x lands in count.
    Text(f, ";name;;count;\r\nTorch;;3\r\nSword;12;\r\n;x;y;z;extra\r\n");
    CsvTable t;
    ASSERT_TRUE(t.Parse(&f, true));
    EXPECT_TRUE(t.IsLoaded());
    EXPECT_EQ(t.RowCount(), 3);
    EXPECT_EQ(t.ColumnIndex("name"), 0);
    EXPECT_EQ(t.ColumnIndex("count"), 1);
    EXPECT_EQ(t.ColumnIndex(""), -1);
    // Column names are compared with regard to case.
    EXPECT_EQ(t.ColumnIndex("Name"), -1);
    EXPECT_STREQ(Or(t.Cell(0, "name")), "Torch");
    EXPECT_STREQ(Or(t.Cell(0, "count")), "<unset>");
    EXPECT_STREQ(Or(t.Cell(1, "count")), "12");
    EXPECT_STREQ(Or(t.Cell(2, "name")), "<unset>");
    EXPECT_STREQ(Or(t.Cell(2, "count")), "x");
    // Row 3 equals RowCount, so it is the first index out of range; such rows give null, just as
    // unset cells do.
    EXPECT_EQ(t.Cell(3, "name"), nullptr);
    EXPECT_EQ(t.Cell(-1, "name"), nullptr);
    EXPECT_EQ(t.CellAt(0, 2), nullptr);
    EXPECT_EQ(t.CellAt(0, -1), nullptr);

    int value = 77;
    // An unset cell or unknown column returns false and leaves the output variable alone, so a
    // default put there beforehand survives.
    EXPECT_FALSE(t.CellInt(0, "count", &value));
    EXPECT_EQ(value, 77);
    EXPECT_TRUE(t.CellInt(1, "count", &value));
    EXPECT_EQ(value, 12);
    float fl = 4.5f;
    EXPECT_FALSE(t.CellFloat(0, "count", &fl));
    EXPECT_EQ(fl, 4.5f);
    EXPECT_FALSE(t.CellFloat(0, "missing", &fl));
    EXPECT_EQ(fl, 4.5f);
    int16_t s = 0;
    uint16_t us = 0;
    EXPECT_TRUE(t.CellShort(1, "count", &s));
    EXPECT_TRUE(t.CellShort(1, "count", &us));
    EXPECT_EQ(s, 12);
    EXPECT_EQ(us, 12);
    EXPECT_EQ(t.CellIntAt(1, 1), 12);
    // CellIntAt has no success flag: an unset cell reads as 0, the same as a stored 0.
    EXPECT_EQ(t.CellIntAt(0, 1), 0);
}

TEST(CsvTableParse, BlankLinesAreRowsAndLongLinesSplit) {
    ZFile f;
    std::string longLine(600, 'L');
    // One line of 600 characters becomes two rows, 511 and then 89 characters, so every later row
    // moves down by one. The text ends without a newline, and its last line must still count as a
    // row.
    Text(f, "a\n\n" + longLine + "\nlast");
    CsvTable t;
    ASSERT_TRUE(t.Parse(&f, true));
    ASSERT_EQ(t.RowCount(), 4);
    EXPECT_EQ(t.Cell(0, "a"), nullptr);
    EXPECT_EQ(std::string(Or(t.Cell(1, "a"))), std::string(511, 'L'));
    EXPECT_EQ(std::string(Or(t.Cell(2, "a"))), std::string(89, 'L'));
    EXPECT_STREQ(Or(t.Cell(3, "a")), "last");
}

TEST(CsvTableParse, WithoutHeaderAndRefusedInputs) {
    ZFile f;
    Text(f, "1;;3;\n4;5;6;7\n");
    CsvTable t;
    // Without a header the first line both sets the column count and stays in the table as row 0.
    ASSERT_TRUE(t.Parse(&f, false));
    EXPECT_EQ(t.RowCount(), 2);
    EXPECT_STREQ(Or(t.CellAt(0, 0)), "1");
    // The first line has two non-empty cells, so the table has two columns.
    EXPECT_STREQ(Or(t.CellAt(0, 1)), "<unset>");
    EXPECT_EQ(t.CellAt(1, 2), nullptr);
    EXPECT_EQ(t.Cell(0, "1"), nullptr);
    EXPECT_STREQ(t.FindByFirstColumn("4", 1), "5");
    // A missing key ("9") and an unset result cell ("1") both give an empty string rather than
    // null, so the caller can't tell them apart.
    EXPECT_STREQ(t.FindByFirstColumn("9", 1), "");
    EXPECT_STREQ(t.FindByFirstColumn("1", 1), "");

    struct Case {
        // In turn: a header without data rows, a header without a single name, an empty stream,
        // and a blank header line.
        const char* text;
        bool header;
    } refused[] = {{"only;header\n", true}, {";;;\n1;2\n", true}, {"", false}, {"\n", true}};
    for (const Case& c : refused) {
        ZFile g;
        Text(g, c.text);
        CsvTable r;
        EXPECT_FALSE(r.Parse(&g, c.header)) << c.text;
        EXPECT_EQ(r.RowCount(), 0);
        EXPECT_FALSE(r.IsLoaded());
    }
    CsvTable none;
    EXPECT_FALSE(none.Parse(nullptr, true));
    // A failed lookup must not touch the buffer, not even to empty it.
    char out[8] = "keep";
    EXPECT_FALSE(none.Lookup("a", out, "b", "c"));
    EXPECT_STREQ(out, "keep");
}

TEST(CsvTableLookup, KeysAndBoundedCopies) {
    ZFile f;
    Text(f, "game;id;name\ndm;1;Torch\nsk;1;Lantern\nsk;2;A very long item name\ndm;3;\n");
    CsvTable t;
    ASSERT_TRUE(t.Parse(&f, true));
    char out[64];
    // Id 1 stands in rows 0 and 1, and the first match wins. Lookup2 needs both keys in the same
    // row, so sk with 1 skips Torch and finds Lantern.
    EXPECT_TRUE(t.Lookup("name", out, "id", "1"));
    EXPECT_STREQ(out, "Torch");
    EXPECT_TRUE(t.Lookup2("name", out, "game", "sk", "id", "1"));
    EXPECT_STREQ(out, "Lantern");
    // Both dm and 2 occur in the table, but in no common row.
    EXPECT_FALSE(t.Lookup2("name", out, "game", "dm", "id", "2"));
    EXPECT_FALSE(t.Lookup("name", out, "id", "3"));  // result cell unset
    EXPECT_FALSE(t.Lookup("nope", out, "id", "1"));
    EXPECT_FALSE(t.Lookup("name", out, "id", "9"));
    EXPECT_EQ(t.FindRow("2", "id"), 2);
    EXPECT_EQ(t.FindRow("2", "game"), -1);

    // Seven bytes hold six characters and the terminator. A value cut to fit still counts as
    // success, so the result does not reveal the cut.
    char small[7];
    EXPECT_TRUE(t.Lookup("name", small, "id", "2"));
    EXPECT_STREQ(small, "A very");
    EXPECT_TRUE(t.CopyCell(2, "name", small));
    EXPECT_STREQ(small, "A very");
    EXPECT_TRUE(t.CopyCellAt(0, 0, small));
    EXPECT_STREQ(small, "dm");
    EXPECT_FALSE(t.CopyCellAt(3, 2, small));

    EXPECT_TRUE(t.MapColumn(3, "name"));
    EXPECT_FALSE(t.MapColumn(16, "name"));
    EXPECT_FALSE(t.MapColumn(-1, "name"));
    EXPECT_FALSE(t.MapColumn(0, "missing"));
}

TEST(CsvTableWrite, ExactBytesAndRoundTrip) {
    ZFile in;
    Text(in, "a;b\n1;2\n");
    CsvTable t;
    ASSERT_TRUE(t.Parse(&in, true));
    ZFile out;
    ASSERT_TRUE(t.Write(&out));
    // Each cell is followed by a separator, the last one included, and lines end in CR LF whatever
    // the input used.
    EXPECT_EQ(Contents(out), "a;b;\r\n1;2;\r\n");
    // Write leaves the stream at its start, which lets Parse read it below without a Seek.
    EXPECT_EQ(out.Tell(), 0u);

    CsvTable back;
    ASSERT_TRUE(back.Parse(&out, true));
    EXPECT_EQ(back.RowCount(), 1);
    EXPECT_STREQ(Or(back.Cell(0, "a")), "1");
    EXPECT_STREQ(Or(back.Cell(0, "b")), "2");
    char v[8];
    EXPECT_TRUE(back.Lookup("b", v, "a", "1"));
    EXPECT_STREQ(v, "2");

    // Unset cells write nothing between their separators.
    ZFile gaps;
    Text(gaps, "x;y;z\n;5;\n");
    CsvTable g;
    ASSERT_TRUE(g.Parse(&gaps, true));
    ZFile gout;
    g.Write(&gout);
    EXPECT_EQ(Contents(gout), "x;y;z;\r\n;5;;\r\n");
    EXPECT_FALSE(g.Write(nullptr));
}

TEST(CsvTableFiles, LoadAndSaveAsText) {
    qdltest::TempDir dir;
    dir.Write("qdl/Table.csv", "k;v\r\nA;1\r\nB;2\r\n");
    // The path differs from the written file in case and in its separator, and must still find it.
    CsvTable t("QDL\\table.csv", true);
    ASSERT_TRUE(t.IsLoaded());
    EXPECT_EQ(t.RowCount(), 2);
    EXPECT_TRUE(t.SaveAsText("out/rows.txt"));
    // The text form uses another separator and leaves out the header row.
    EXPECT_EQ(dir.Read("out/rows.txt"), "A|1|\r\nB|2|\r\n");

    CsvTable missing;
    auto cap = qdltest::Capture([&] { EXPECT_FALSE(missing.Open("qdl/none.csv", true)); });
    EXPECT_NE(cap.err.find("Can't open file qdl/none.csv"), std::string::npos);
    EXPECT_EQ(missing.RowCount(), 0);
    EXPECT_FALSE(missing.IsLoaded());
}

TEST(CsvTableParse, RowsPastTheLimitAreDroppedWithAWarning) {
    std::string text = "n\n";
    // Each row holds its own index, so the last kept row shows where the cut fell: of 65540 rows
    // the first 65535 stay, and the last five go.
    for (int i = 0; i < 65540; ++i) text += std::to_string(i) + "\n";
    ZFile f;
    Text(f, text);
    CsvTable t;
    bool ok = false;
    // The result is carried out of the lambda because ASSERT_TRUE inside it would leave just the
    // lambda, not the test.
    auto cap = qdltest::Capture([&] { ok = t.Parse(&f, true); });
    ASSERT_TRUE(ok);
    EXPECT_EQ(t.RowCount(), 65535);
    EXPECT_STREQ(Or(t.Cell(65534, "n")), "65534");
    EXPECT_NE(cap.err.find("WARNING:"), std::string::npos);
}

}  // namespace
