// The ANM2 animation tables and builder: the bytes each table encodes after
// construction, after the static template and after row operations; the
// limits of 256 rows; and the four files Save writes.
#include "gdat/anm2_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Checks that both size fields agree with the encoded length, then returns a copy, so later
// changes to the item cannot alter what a test compares. A table without rows gives an empty
// vector.
Bytes Encoded(GDATItem& item) {
    EXPECT_TRUE(item.Encode());
    EXPECT_EQ(item.size, item.capacity);
    EXPECT_EQ(item.fullSize, item.capacity);
    return Bytes(item.data, item.data + item.capacity);
}

// The attribute and scale tables start with no rows, while info and frame start with one default
// row each, of 4 and 8 bytes.
TEST(ANM2Builder, FreshBuilderEncodesOneDefaultFrame) {
    ANM2Builder b;
    EXPECT_EQ(Encoded(b.attr), Bytes{});
    EXPECT_EQ(Encoded(b.scal), Bytes{});
    EXPECT_EQ(Encoded(b.info), (Bytes{127, 31, 0, 16}));
    EXPECT_EQ(Encoded(b.fram), (Bytes{16, 19, 18, 19, 12, 0, 0, 16}));
}

TEST(ANM2Builder, StaticTemplateSteps) {
    ANM2Builder b;
    const int row = b.NewScaleFloat(1, 1, 1, 1);
    EXPECT_EQ(row, 0);
    for (int animation : {17, 255}) {
        // The order matters: EndSequence refuses to run before there is a frame, and
        // SetAnimationSequence before there is a sequence.
        ASSERT_TRUE(b.NewFrame());
        const int sequence = b.NewSequence();
        b.SetImages(16, 19, 18, 19);
        b.SetScaleIndex(row);
        b.EndSequence();
        EXPECT_TRUE(b.SetAnimationSequence(animation, sequence));
    }
    // Each entry is two little-endian 16-bit values, the animation and its target. Animation 255
    // is stored as 0xFFFF, while 17 stays 17.
    EXPECT_EQ(Encoded(b.attr), (Bytes{17, 0, 0, 0, 0xFF, 0xFF, 1, 0}));
    EXPECT_EQ(Encoded(b.scal), (Bytes{64, 64, 64, 64}));
    // The second byte is 15 here against 31 in a fresh row, the visible result of giving the
    // sequence a scale row.
    EXPECT_EQ(Encoded(b.info), (Bytes{127, 15, 0, 16, 127, 15, 0, 16}));
    EXPECT_EQ(Encoded(b.fram), (Bytes{16, 19, 18, 19, 12, 0, 0, 16, 16, 19, 18, 19, 12, 0, 0, 16}));
}

TEST(ANM2Builder, ScaleValues) {
    struct Case {
        const char* what;
        int row;
        int a, b, c, d;
        Bytes expected;  // a, c, b, d
    };
    // Worked values: 100, 50, 25, 10 become 64, 32, 16 and 6.4 cut to 6, then b and c swap places.
    // -10 gives -6.4, cut to -6 and not -7. 1000 gives 640, whose low byte is 128; 400 gives 256,
    // whose low byte is 0.
    const Case cases[] = {
        {"x 0.64, stored a c b d", 3, 100, 50, 25, 10, {64, 16, 32, 6}},
        {"truncated toward zero", 0, 99, 1, 2, -10, {63, 1, 0, static_cast<unsigned char>(-6)}},
        {"low byte of large values", 1, 1000, 400, 0, 0, {128, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        ANM2Builder b;
        EXPECT_EQ(b.SetScale(c.row, c.a, c.b, c.c, c.d), c.row) << c.what;
        EXPECT_EQ(Bytes(b.scal.rows[c.row], b.scal.rows[c.row] + 4), c.expected) << c.what;
        EXPECT_EQ(b.scal.lastRow, c.row) << c.what;
    }
    ANM2Builder b;
    // Floats count 1.0 as 64, so 2.0 is stored as 128, in the same a, c, b, d order.
    EXPECT_EQ(b.NewScaleFloat(0.5f, 2.0f, 0.25f, 1.0f), 0);
    EXPECT_EQ(Bytes(b.scal.rows[0], b.scal.rows[0] + 4), (Bytes{32, 16, 128, 64}));
    EXPECT_EQ(b.SetScale(256, 1, 1, 1, 1), -1);
    EXPECT_EQ(b.SetScale(-1, 1, 1, 1, 1), -1);
}

TEST(ANM2Builder, NewScaleReportsTheRowWritten) {
    // A row set by number first: the next new row goes after it, and that
    // is the row the frame must point at.
    ANM2Builder b;
    // Rows 0 to 3 stay unset; NewScale goes on from the last row and does not look for a gap.
    b.SetScale(4, 100, 100, 100, 100);
    EXPECT_EQ(b.NewScale(50, 50, 50, 50), 5);
    EXPECT_EQ(b.currentScale, 5);
    EXPECT_EQ(b.scal.rows[5][0], 32);
}

TEST(ANM2Builder, InfoFlags) {
    ANM2_INFO info;
    EXPECT_TRUE(info.SetAction(2));
    // The repeated call shows that the flag is set, not toggled or added: the byte stays 0x80, and
    // SetStoppable then adds 0x40.
    EXPECT_TRUE(info.SetAction(2));
    EXPECT_EQ(info.rows[2][2], 0x80);
    EXPECT_TRUE(info.SetStoppable(2));
    EXPECT_EQ(info.rows[2][2], 0xC0);
    EXPECT_EQ(info.lastRow, 2);
    // Writing rows 1 and 0 after row 2 must not lower lastRow, or the encoded table would lose its
    // third row.
    info.SetFlags(1, 0x12);
    info.SetByte3(1, 7);
    info.SetSound(0, 9);
    info.ClearSound(1);
    EXPECT_EQ(Encoded(info), (Bytes{9, 31, 0, 16, 127, 31, 0x12, 7, 127, 31, 0xC0, 16}));
}

TEST(ANM2Builder, RowsOutsideTheTablesAreRefused) {
    ANM2Builder b;
    EXPECT_FALSE(b.SetFrameImages(256, 1, 2, 3, 4));
    EXPECT_FALSE(b.SetFrameSound(-1, 3));
    EXPECT_FALSE(b.SetAnimationFrame(256, 0));
    EXPECT_FALSE(b.EndSequence());               // no frame yet
    EXPECT_FALSE(b.SetAnimationSequence(0, 0));  // no sequence yet
    // Refused calls leave both tables at their single default row.
    EXPECT_EQ(b.fram.lastRow, 0);
    EXPECT_EQ(b.info.lastRow, 0);
    // Row 0 exists from the start, so 256 calls fit only because the first one takes that row over
    // instead of adding another.
    for (int i = 0; i < 256; ++i) ASSERT_TRUE(b.NewFrame());
    EXPECT_FALSE(b.NewFrame());
    EXPECT_EQ(b.currentFrame, 255);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(b.NewSequence(), i);
    EXPECT_EQ(b.NewSequence(), -1);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(b.scal.NewRow(1, 1, 1, 1), i);
    EXPECT_EQ(b.scal.NewRow(1, 1, 1, 1), -1);
    EXPECT_EQ(Encoded(b.scal).size(), 1024u);
}

TEST(ANM2Builder, SaveWritesTheFourFiles) {
    qdltest::TempDir dir;
    ANM2Builder b;
    // Setting a frame directly needs no sequence, and 0x1234 is accepted though the frame table
    // has one row. Its bytes come out low byte first.
    b.SetAnimationFrame(0, 0x1234);
    ASSERT_TRUE(b.Save(dir.Path().c_str(), "bat"));
    EXPECT_EQ(dir.ReadBytes("bat.FB.bin"), (Bytes{0, 0, 0x34, 0x12}));
    EXPECT_EQ(dir.ReadBytes("bat.FE.bin"), Bytes{});
    EXPECT_EQ(dir.ReadBytes("bat.FC.bin"), (Bytes{127, 31, 0, 16}));
    EXPECT_EQ(dir.ReadBytes("bat.FD.bin"), (Bytes{16, 19, 18, 19, 12, 0, 0, 16}));
    dir.Write("plain", "a file, not a folder");
    EXPECT_FALSE(b.Save((dir.Path() + "/plain").c_str(), "bat"));
}

TEST(ANM2Items, CopiesOfPlainItemsDecodeWithDefaults) {
    // Three bytes are less than one row of any of these tables, so the rows checked at the end can
    // only be defaults.
    const unsigned char bytes[3] = {1, 2, 3};
    GDATItem raw(bytes, 3);
    ANM2_FRAM fram(&raw);
    ANM2_INFO info(&raw);
    ANM2_SCAL scal(&raw);
    ANM2_ATTR attr(&raw);
    struct Row {
        GDATItem* item;
        uint32_t kind;
    };
    for (Row r : {Row{&fram, 47}, Row{&info, 46}, Row{&scal, 48}, Row{&attr, 45}}) {
        EXPECT_EQ(r.item->capacity, 3u);
        EXPECT_TRUE(r.item->Decode());
        EXPECT_EQ(r.item->kind, r.kind);
        EXPECT_EQ(r.item->decoded, 1);
        EXPECT_TRUE(r.item->Export("unused"));
    }
    EXPECT_EQ(fram.rows[0][0], 16);
    EXPECT_EQ(scal.lastRow, -1);
    // -1 marks an animation slot with nothing assigned.
    EXPECT_EQ(attr.slots[0], -1);
}

}  // namespace
