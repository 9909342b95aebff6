// ByteReader: see byte_reader.h.
#include "core/byte_reader.h"

#include "core/zmem.h"

bool ByteReader::Attach(const void* data, uint32_t size) {
    data_ = static_cast<const uint8_t*>(data);
    size_ = size;
    return true;
}

bool ByteReader::Reset() {
    position_ = 0;
    nibblePhase_ = bitPhase_ = 0;
    return true;
}

bool ByteReader::Seek(uint32_t pos) {
    position_ = pos > size_ ? size_ : pos;
    nibblePhase_ = bitPhase_ = 0;
    return position_ < size_;
}

bool ByteReader::Skip(uint32_t n) {
    position_ = n > 0xFFFFFFFFu - position_ ? 0xFFFFFFFFu : position_ + n;
    nibblePhase_ = bitPhase_ = 0;
    return position_ < size_;
}

bool ByteReader::SeekBack(uint32_t n) {
    position_ = n > position_ ? size_ : position_ - n;
    nibblePhase_ = bitPhase_ = 0;
    return position_ < size_;
}

uint8_t ByteReader::ReadByte() {
    if (position_ >= size_ || !ZIsValidPointer(data_)) return 0xFF;
    return data_[position_++];
}

uint8_t ByteReader::ReadNibble() {
    if (position_ >= size_ || !ZIsValidPointer(data_)) return 0xFF;
    uint8_t byte = data_[position_];
    if (nibblePhase_ == 0) {
        nibblePhase_ = 1;
        return static_cast<uint8_t>(byte >> 4);
    }
    nibblePhase_ = 0;
    ++position_;
    return static_cast<uint8_t>(byte & 0x0F);
}

uint16_t ByteReader::ReadU16(int order) {
    uint32_t a = ReadByte();
    uint32_t b = ReadByte();
    if (order == 0) return static_cast<uint16_t>((a << 8) | b);
    if (order == 1) return static_cast<uint16_t>((b << 8) | a);
    return 0;
}

uint32_t ByteReader::ReadU32(int order) {
    uint32_t a = ReadByte();
    uint32_t b = ReadByte();
    uint32_t c = ReadByte();
    uint32_t d = ReadByte();
    if (order == 0) return (a << 24) | (b << 16) | (c << 8) | d;
    if (order == 1) return (d << 24) | (c << 16) | (b << 8) | a;
    return 0;
}

bool ByteReader::ReadBlock(void* destination, uint32_t n) {
    if (n == 0) return true;
    if (!ZIsValidPointer(destination)) return false;
    uint8_t* out = static_cast<uint8_t*>(destination);
    for (uint32_t i = 0; i < n; ++i) out[i] = ReadByte();
    return true;
}

bool ByteReader::ReadChars(char* buffer, uint32_t n) { return ReadBlock(buffer, n); }
