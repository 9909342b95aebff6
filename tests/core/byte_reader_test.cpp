// ByteReader: byte orders, nibbles, and 0xFF past the end of the block.
#include "core/byte_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

TEST(ByteReader, WordsInBothOrdersAndUnknownOrder) {
    const uint8_t data[] = {0x12, 0x34, 0x12, 0x34, 0x12, 0x34, 0x11, 0x22, 0x33, 0x44, 0x11, 0x22, 0x33, 0x44};
    ByteReader r;
    r.Attach(data, sizeof data);
    // Order 0 puts the first byte highest, so 12 34 reads as 0x1234; order 1 puts it lowest and
    // gives 0x3412.
    EXPECT_EQ(r.ReadU16(0), 0x1234);
    EXPECT_EQ(r.ReadU16(1), 0x3412);
    // An unknown order yields 0 but still consumes its two bytes, which is why the position is 6
    // after three words.
    EXPECT_EQ(r.ReadU16(2), 0);
    EXPECT_EQ(r.Tell(), 6u);
    EXPECT_EQ(r.ReadU32(0), 0x11223344u);
    EXPECT_EQ(r.ReadU32(1), 0x44332211u);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(r.ReadByte(), 0xFF);
    EXPECT_EQ(r.Tell(), sizeof data);
}

TEST(ByteReader, PastTheEndReadsOnes) {
    const uint8_t one[] = {0x01};
    ByteReader r;
    r.Attach(one, 1);
    // One real byte is followed by three filled in as 0xFF: order 0 leaves the 01 on top, order 1
    // at the bottom.
    EXPECT_EQ(r.ReadU32(0), 0x01FFFFFFu);
    r.Reset();
    EXPECT_EQ(r.ReadU32(1), 0xFFFFFF01u);

    uint8_t block[4];
    r.Reset();
    // The result is true although one of the three bytes exists, so it does not tell a caller
    // about a short block.
    EXPECT_TRUE(r.ReadBlock(block, 3));
    EXPECT_EQ(block[0], 0x01);
    EXPECT_EQ(block[1], 0xFF);
    EXPECT_EQ(block[2], 0xFF);

    ByteReader none;
    EXPECT_EQ(none.ReadByte(), 0xFF);
    // Past the end a nibble is the full 0xFF, which no real nibble (0 to 0xF) can equal.
    EXPECT_EQ(none.ReadNibble(), 0xFF);
    EXPECT_EQ(none.ReadU16(1), 0xFFFF);
}

TEST(ByteReader, NibblesHighHalfFirst) {
    const uint8_t data[] = {0xAB, 0xCD};
    ByteReader r;
    r.Attach(data, 2);
    const uint8_t want[] = {0xA, 0xB, 0xC, 0xD, 0xFF};
    for (uint8_t w : want) EXPECT_EQ(r.ReadNibble(), w);

    // A byte read between the halves returns the same byte, the phase stays.
    r.Reset();
    EXPECT_EQ(r.ReadNibble(), 0xA);
    // The byte read moves on to 0xCD while the low half is still due, so the next nibble is D and
    // C is passed over.
    EXPECT_EQ(r.ReadByte(), 0xAB);
    EXPECT_EQ(r.ReadNibble(), 0xD);
    EXPECT_TRUE(r.AtEnd());
}

TEST(ByteReader, MovesClampAndSaturate) {
    const uint8_t data[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    ByteReader r;
    r.Attach(data, 8);
    EXPECT_FALSE(r.Seek(13));
    EXPECT_EQ(r.Tell(), 8u);
    EXPECT_TRUE(r.Seek(2));
    EXPECT_TRUE(r.SeekBack(1));
    EXPECT_EQ(r.ReadByte(), 1);
    // The position is 2 here, so going back 5 would pass the start; the reader then lands at the
    // end, 8, not at 0.
    EXPECT_FALSE(r.SeekBack(5));
    EXPECT_EQ(r.Tell(), 8u);
    r.Seek(4);
    // 4 + 0xFFFFFFFE would wrap to 2 in 32 bits and land inside the block; the position saturates
    // instead.
    EXPECT_FALSE(r.Skip(0xFFFFFFFEu));
    EXPECT_EQ(r.Tell(), 0xFFFFFFFFu);
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_EQ(r.ReadByte(), 0xFF);

    // Skip and Seek reset the nibble phase.
    r.Seek(0);
    r.ReadNibble();
    r.Skip(1);
    EXPECT_EQ(r.ReadNibble(), 0x0);
    EXPECT_EQ(r.ReadNibble(), 0x1);
}

TEST(ByteReader, AttachKeepsThePosition) {
    const uint8_t a[] = {1, 2, 3};
    const uint8_t b[] = {9, 8, 7, 6};
    ByteReader r;
    r.Attach(a, 3);
    r.ReadByte();
    r.ReadByte();
    // The position 2 carries over to the new block, so the next byte is b[2]; reading from its
    // start takes a Reset.
    r.Attach(b, 4);
    EXPECT_EQ(r.ReadByte(), 7);
    EXPECT_EQ(r.Remaining(), 1u);
    char text[3];
    r.Reset();
    r.ReadChars(text, 3);
    EXPECT_EQ(std::memcmp(text, "\x09\x08\x07", 3), 0);
}

}  // namespace
