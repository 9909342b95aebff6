// ByteReader: reads a memory block that belongs to the caller: bytes,
// 4-bit nibbles (high half first) and 16/32-bit values in an explicit byte
// order (0 = big-endian, 1 = little-endian). Past the end of the block every
// byte reads as 0xFF, so decoders run to completion on truncated data.
#pragma once

#include <cstdint>

class ByteReader {
public:
    ByteReader() = default;
    virtual ~ByteReader() = default;

    // Reads from this block from now on; position and phases stay as they are.
    bool Attach(const void* data, uint32_t size);
    bool Reset();
    // Clamped to the size; true while the position is inside the block.
    bool Seek(uint32_t pos);
    // Moves forward; saturates at the largest position instead of wrapping.
    bool Skip(uint32_t n);
    // Moves back; more than the position puts the reader at its end.
    bool SeekBack(uint32_t n);
    uint32_t Tell() const { return position_; }
    uint32_t Remaining() const { return position_ < size_ ? size_ - position_ : 0; }
    bool AtEnd() const { return position_ >= size_; }

    uint8_t ReadByte();
    uint8_t ReadNibble();
    uint16_t ReadU16(int order);
    uint32_t ReadU32(int order);
    bool ReadBlock(void* destination, uint32_t n);
    bool ReadChars(char* buffer, uint32_t n);

private:
    uint32_t position_ = 0;
    int nibblePhase_ = 0;
    int bitPhase_ = 0;
    const uint8_t* data_ = nullptr;
    uint32_t size_ = 0;
};
