// Test-side writers of LCW bodies and CPS files, written from the command
// table and the container layout: each call appends one command's bytes,
// and the positions where commands end are kept for truncation tests.
#pragma once

#include <cstdint>
#include <vector>

namespace lcwtest {

using Bytes = std::vector<uint8_t>;

class LcwWriter {
public:
    // 0x00-0x7F: count 3-10 bytes from `back` bytes behind the write position.
    LcwWriter& RelativeCopy(int count, int back) {
        return Command({static_cast<uint8_t>(((count - 3) << 4) | (back >> 8)), static_cast<uint8_t>(back)});
    }
    // 0x80-0xBF: up to 63 bytes as they stand (none gives the byte 0x80).
    LcwWriter& Literal(const Bytes& run) {
        Bytes b{static_cast<uint8_t>(0x80 + run.size())};
        b.insert(b.end(), run.begin(), run.end());
        return Command(b);
    }
    // 0xC0-0xFD: count 3-64 bytes from absolute position pos.
    LcwWriter& ShortCopy(int count, int pos) {
        return Command({static_cast<uint8_t>(0xC0 + count - 3), Lo(pos), Hi(pos)});
    }
    // 0xFE: count copies of value.
    LcwWriter& Fill(int count, uint8_t value) { return Command({0xFE, Lo(count), Hi(count), value}); }
    // 0xFF: count bytes from absolute position pos.
    LcwWriter& LongCopy(int count, int pos) { return Command({0xFF, Lo(count), Hi(count), Lo(pos), Hi(pos)}); }
    // Bytes that are no whole command.
    LcwWriter& Raw(const Bytes& b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }

    Bytes bytes;
    std::vector<size_t> ends;  // body length after each command

private:
    static uint8_t Lo(int v) { return static_cast<uint8_t>(v); }
    static uint8_t Hi(int v) { return static_cast<uint8_t>(v >> 8); }
    LcwWriter& Command(const Bytes& b) {
        Raw(b);
        ends.push_back(bytes.size());
        return *this;
    }
};

inline void PutU16(Bytes& f, size_t at, uint32_t v) {
    f[at] = static_cast<uint8_t>(v);
    f[at + 1] = static_cast<uint8_t>(v >> 8);
}

// A CPS file: header, palette, body. The file size field is the length
// minus 2 unless sizeField is given; the palette size field is the
// palette's length unless paletteField is given.
inline Bytes CpsFile(uint32_t method, uint32_t unpacked, const Bytes& palette, const Bytes& body, long sizeField = -1,
                     long paletteField = -1) {
    Bytes f(10);
    f.insert(f.end(), palette.begin(), palette.end());
    f.insert(f.end(), body.begin(), body.end());
    PutU16(f, 0, sizeField >= 0 ? static_cast<uint32_t>(sizeField) : static_cast<uint32_t>(f.size() - 2));
    PutU16(f, 2, method);
    PutU16(f, 4, unpacked & 0xFFFF);
    PutU16(f, 6, unpacked >> 16);
    PutU16(f, 8, paletteField >= 0 ? static_cast<uint32_t>(paletteField) : static_cast<uint32_t>(palette.size()));
    return f;
}

// n bytes of a pattern that repeats only every 251 bytes.
inline Bytes Pattern(size_t n, int seed = 0) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i % 251) * 7 + seed);
    return b;
}

}  // namespace lcwtest
