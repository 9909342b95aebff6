// The creature sequence tables item: test-built elements of three sized
// tables, their row counts (sizes that claim more than is there included)
// and the text dump with its group breaks and names.
#include "gdat/creature_anim_tables.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Low byte first; PutU32 builds on this by writing the low word before the high one.
void PutU16(Bytes& out, unsigned v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void PutU32(Bytes& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// One table: its byte size (as given, or the size of its words) and its words.
Bytes Table(std::initializer_list<unsigned> words, long claimedSize = -1) {
    Bytes out;
    // The size field counts bytes, two per word, and not rows. A negative claimedSize means the
    // true size; any other value is written as it is, so a test can make the field disagree with
    // the words that follow.
    PutU32(out, claimedSize >= 0 ? static_cast<uint32_t>(claimedSize) : static_cast<uint32_t>(2 * words.size()));
    for (unsigned w : words) PutU16(out, w);
    return out;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::string Dump(const Bytes& element, CreatureAnimTables* keep = nullptr) {
    qdltest::TempDir dir;
    // For an empty element data() may be null, passed with a size of 0.
    GDATItem raw(element.data(), static_cast<uint32_t>(element.size()));
    CreatureAnimTables tables(&raw);
    EXPECT_TRUE(tables.Decode());
    EXPECT_EQ(tables.kind, 21u);
    EXPECT_TRUE(tables.Export("dump"));
    // The decoded tables end with this function, so only the plain numbers are copied out for the
    // caller.
    if (keep) {
        for (int t = 0; t < 3; ++t) {
            keep->rowCount[t] = tables.rowCount[t];
            keep->offset[t] = tables.offset[t];
        }
    }
    return dir.Read("dump.txt");
}

TEST(CreatureAnimTables, EmptyTablesDumpOnlyTheirHeaders) {
    CreatureAnimTables t;
    EXPECT_EQ(Dump(Join({Table({}), Table({}), Table({})}), &t),
              "Table 1\r\nElements : 0\r\nTable 2\r\nElements : 0\r\nTable 3\r\nElements : 0\r\n");
    // An offset points at a table's words, just past its 4-byte size. With no words in between,
    // the three follow each other at 4, 8 and 12.
    EXPECT_EQ(t.offset[0], 4u);
    EXPECT_EQ(t.offset[1], 8u);
    EXPECT_EQ(t.offset[2], 12u);
}

TEST(CreatureAnimTables, RowsGroupsAndNames) {
    // Table 1: 14 bytes, two whole rows and one word more; table 2: a group
    // ended by code -1; table 3: one value.
    const Bytes element = Join({Table({0x0001, 0x0002, 0xFF05, 0x8001, 0x0010, 0x8D07, 0x9999}),
                                Table({0x012F, 0x0003, 0xFFFF, 0x0000}), Table({0x00AB})});
    CreatureAnimTables t;
    const std::string text = Dump(element, &t);
    // Rows take 6, 4 and 2 bytes in tables 1, 2 and 3. The 14 bytes of table 1 give two rows, and
    // the spare word 0x9999 is not shown.
    EXPECT_EQ(t.rowCount[0], 2u);
    EXPECT_EQ(t.rowCount[1], 2u);
    EXPECT_EQ(t.rowCount[2], 1u);
    // The spare word still counts for the position: 4 size bytes + 14 bytes of words + 4 size
    // bytes = 22.
    EXPECT_EQ(t.offset[1], 22u);
    // The third word of a table 1 row is split into bytes: 0x8D07 gives o = 7 from the low byte
    // and snd = 0x8D = 141 from the high one. The first word prints unsigned in table 1 (0x8001 is
    // 32769) but signed in table 2 (0xFFFF is -1).
    EXPECT_EQ(text,
              "Table 1\r\nElements : 2\r\n"
              "1] 000 (00): 0001 0002 ff05 / 00001 00002 o=005, snd=255 (---)\r\n"
              "\r\n"
              "1] 001 (01): 8001 0010 8d07 / 32769 00016 o=007, snd=141 (Knocked)\r\n"
              "Table 2\r\nElements : 2\r\n"
              "2] 000 (00): 012f 0003 / 00303 00003 // seq:??Switch Button??\r\n"
              "2] 001 (01): ffff 0000 / -0001 00000 // seq:---\r\n"
              "\r\n"
              "Table 3\r\nElements : 1\r\n"
              "3] 00 (00): 00ab 00171\r\n");
}

TEST(CreatureAnimTables, SizesBeyondTheElementAreCut) {
    struct Case {
        const char* what;
        Bytes element;
        uint32_t rows[3];
    };
    // Rows are counted from the bytes present: 12 bytes make two 6-byte rows whatever the claim of
    // 600, and 8 bytes make two 4-byte rows. Tables that the element does not reach have no rows.
    const Case cases[] = {
        {"table 1 claims 600 bytes, 12 there", Join({Table({1, 2, 3, 4, 5, 6}, 600)}), {2, 0, 0}},
        {"table 2 claims 0xFFFFFFFF", Join({Table({}), Table({1, 2, 3, 4}, 0xFFFFFFFF)}), {0, 2, 0}},
        {"the element ends inside a size", Bytes{6, 0}, {0, 0, 0}},
        {"no bytes at all", Bytes{}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        CreatureAnimTables t;
        // The text is ignored, but Dump itself still expects Decode and Export to succeed on each
        // cut element.
        Dump(c.element, &t);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(t.rowCount[i], c.rows[i]) << c.what << " table " << i + 1;
            // An offset may equal the element size, which is where a table with no bytes left
            // begins, but must not pass it. For the empty element that leaves only 0.
            EXPECT_LE(t.offset[i], c.element.size()) << c.what << " table " << i + 1;
        }
    }
}

}  // namespace
