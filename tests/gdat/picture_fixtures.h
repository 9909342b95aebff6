// Test-side builders of picture items, written from the item layouts: size
// words in either byte order with their offset bits, nibble streams high
// half first, IMG9 headers; and readers of what a picture decoded to.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/gimage.h"
#include "gdat/gdat_item.h"

namespace pictest {

using Bytes = std::vector<uint8_t>;

inline void PutWord(Bytes* out, uint32_t v, bool bigEndian) {
    if (bigEndian) {
        out->push_back(static_cast<uint8_t>(v >> 8));
        out->push_back(static_cast<uint8_t>(v));
    } else {
        out->push_back(static_cast<uint8_t>(v));
        out->push_back(static_cast<uint8_t>(v >> 8));
    }
}

// Width and height words of a 16-colour picture: the size in bits 0-9,
// the signed 6-bit offset in bits 10-15.
inline Bytes SizeWords(uint32_t w, uint32_t h, bool bigEndian, int xOffset = 0, int yOffset = 0) {
    Bytes out;
    PutWord(&out, w | (static_cast<uint32_t>(xOffset) & 63) << 10, bigEndian);
    PutWord(&out, h | (static_cast<uint32_t>(yOffset) & 63) << 10, bigEndian);
    return out;
}

// Appends nibbles high half first; Bytes() pads a last half byte with 0.
class Nibbles {
public:
    explicit Nibbles(Bytes start = {}) : bytes_(std::move(start)) {}
    Nibbles& Put(std::initializer_list<int> nibbles) {
        for (int n : nibbles) PutOne(n);
        return *this;
    }
    Nibbles& PutOne(int n) {
        if (!half_)
            bytes_.push_back(static_cast<uint8_t>((n & 15) << 4));
        else
            bytes_.back() = static_cast<uint8_t>(bytes_.back() | (n & 15));
        half_ = !half_;
        return *this;
    }
    // Whole bytes after the nibbles (the stream must be on a byte).
    Nibbles& Raw(const Bytes& b) {
        bytes_.insert(bytes_.end(), b.begin(), b.end());
        return *this;
    }
    bool OnByte() const { return !half_; }
    Bytes Done() const { return bytes_; }

private:
    Bytes bytes_;
    bool half_ = false;
};

inline GDATItem Raw(const Bytes& b) { return GDATItem(b.data(), static_cast<uint32_t>(b.size())); }

inline Bytes Take(const uint8_t* p, uint32_t n) { return p ? Bytes(p, p + n) : Bytes(); }

inline Bytes Repeat(uint8_t v, size_t n) { return Bytes(n, v); }

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The RGB bytes of a picture, rows top first.
inline Bytes RGB(const GImage& image) { return Take(image.pixels, image.width * image.height * 3); }

}  // namespace pictest
