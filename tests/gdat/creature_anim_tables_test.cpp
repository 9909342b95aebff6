// The creature sequence tables element: finding the three tables behind
// their sizes, rows the element does not hold, and the text dump.
#include "gdat/creature_anim_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "archive_writers.h"
#include "support/test_support.h"

namespace {

using gdattest::Bytes;
using gdattest::Put16;
using gdattest::Put32;

char* SoundName(int code, char* out, size_t size) {
    snprintf(out, size, "sound%d", code);
    return out;
}
char* SequenceName(int code, char* out, size_t size) {
    snprintf(out, size, "seq%d", code);
    return out;
}

std::string Dump(const Bytes& bytes) {
    qdltest::TempDir dir;
    CreatureAnimTables::SetNameFunctions(&SoundName, &SequenceName);
    CreatureAnimTables tables(GDATItem(bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_TRUE(tables.Decode());
    EXPECT_EQ(tables.kind, 21u);
    EXPECT_TRUE(tables.Export("t"));
    return dir.Read("t.txt");
}

TEST(CreatureAnimTables, EmptyTablesDumpOnlyTheirHeaders) {
    EXPECT_EQ(Dump(Bytes(12, 0)), "Table 1\r\nElements : 0\r\nTable 2\r\nElements : 0\r\nTable 3\r\nElements : 0\r\n");
}

TEST(CreatureAnimTables, RowsGroupsAndNames) {
    Bytes b;
    Put32(&b, 14, false);  // two rows and two spare bytes
    for (unsigned v : {0x0001u, 0x0002u, 0x0310u, 0x8001u, 0x0004u, 0xFF05u}) Put16(&b, v, false);
    Put16(&b, 0xEEEE, false);
    Put32(&b, 8, false);
    for (unsigned v : {0x0007u, 0x0009u, 0xFFFFu, 0x0000u}) Put16(&b, v, false);
    Put32(&b, 2, false);
    Put16(&b, 0x0102, false);
    EXPECT_EQ(Dump(b),
              "Table 1\r\nElements : 2\r\n"
              "1] 000 (00): 0001 0002 0310 / 00001 00002 o=016, snd=003 (sound3)\r\n"
              "\r\n"
              "1] 001 (01): 8001 0004 ff05 / 32769 00004 o=005, snd=255 (sound255)\r\n"
              "Table 2\r\nElements : 2\r\n"
              "2] 000 (00): 0007 0009 / 00007 00009 // seq:seq7\r\n"
              "2] 001 (01): ffff 0000 / -0001 00000 // seq:seq-1\r\n"
              "\r\n"
              "Table 3\r\nElements : 1\r\n"
              "3] 00 (00): 0102 00258\r\n");
}

// Sizes that claim more than the element holds show only the whole rows
// there are; nothing past the bytes is read.
TEST(CreatureAnimTables, SizesPastTheEndAreCut) {
    Bytes b;
    Put32(&b, 600, false);
    for (int i = 0; i < 4; ++i) Put16(&b, 0x1111, false);
    CreatureAnimTables tables(GDATItem(b.data(), static_cast<uint32_t>(b.size())));
    tables.Decode();
    EXPECT_EQ(tables.rows[0], 1u);
    EXPECT_EQ(tables.rows[1], 0u);
    EXPECT_EQ(tables.rows[2], 0u);
    CreatureAnimTables short3(GDATItem(b.data(), 3));
    short3.Decode();
    EXPECT_EQ(short3.rows[0] + short3.rows[1] + short3.rows[2], 0u);
}

} // namespace
