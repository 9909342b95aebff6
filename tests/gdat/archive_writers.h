// Test-side writers of the archive forms and of entry tables, written from
// the file layouts (never through the reader under test). Used by the gdat
// tests; the seeds of the archive fuzz targets were made with them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gdattest {

using Bytes = std::vector<uint8_t>;

struct Element {
    Bytes bytes;
    uint16_t fullSize = 0;  // the second size of the forms that have one
};

inline void Put16(Bytes* out, uint32_t v, bool bigEndian) {
    if (bigEndian) {
        out->push_back(static_cast<uint8_t>(v >> 8));
        out->push_back(static_cast<uint8_t>(v));
    } else {
        out->push_back(static_cast<uint8_t>(v));
        out->push_back(static_cast<uint8_t>(v >> 8));
    }
}

inline void Put32(Bytes* out, uint32_t v, bool bigEndian) {
    if (bigEndian) {
        Put16(out, v >> 16, true);
        Put16(out, v & 0xFFFF, true);
    } else {
        Put16(out, v & 0xFFFF, false);
        Put16(out, v >> 16, false);
    }
}

inline void PutBytes(Bytes* out, const std::vector<Element>& elements) {
    for (const Element& e : elements) out->insert(out->end(), e.bytes.begin(), e.bytes.end());
}

// Old graphics file: magic 0x8001, n, n stored sizes, n second sizes, four
// skipped bytes per element, then the bytes.
inline Bytes OldFile(const std::vector<Element>& elements, bool bigEndian) {
    Bytes out;
    Put16(&out, 0x8001, bigEndian);
    Put16(&out, static_cast<uint32_t>(elements.size()), bigEndian);
    for (const Element& e : elements) Put16(&out, static_cast<uint32_t>(e.bytes.size()), bigEndian);
    for (const Element& e : elements) Put16(&out, e.fullSize, bigEndian);
    for (size_t i = 0; i < elements.size(); ++i) {
        for (uint8_t b : {uint8_t{0xDE}, uint8_t{0xAD}, uint8_t{0xBE}, static_cast<uint8_t>(i)}) out.push_back(b);
    }
    PutBytes(&out, elements);
    return out;
}

// Headerless graphics file, big-endian: n, stored sizes, second sizes, bytes.
inline Bytes HeaderlessFile(const std::vector<Element>& elements) {
    Bytes out;
    Put16(&out, static_cast<uint32_t>(elements.size()), true);
    for (const Element& e : elements) Put16(&out, static_cast<uint32_t>(e.bytes.size()), true);
    for (const Element& e : elements) Put16(&out, e.fullSize, true);
    PutBytes(&out, elements);
    return out;
}

// GDAT2 archive: magic (0x8004 or 0x8005), n, u32 size of element 0, u16
// sizes of the others, then the bytes.
inline Bytes Gdat2File(const std::vector<Element>& elements, uint16_t magic, bool bigEndian) {
    Bytes out;
    Put16(&out, magic, bigEndian);
    Put16(&out, static_cast<uint32_t>(elements.size()), bigEndian);
    for (size_t i = 0; i < elements.size(); ++i) {
        uint32_t n = static_cast<uint32_t>(elements[i].bytes.size());
        if (i == 0)
            Put32(&out, n, bigEndian);
        else
            Put16(&out, n, bigEndian);
    }
    PutBytes(&out, elements);
    return out;
}

// CSBwin graphics file, little-endian: "CSBg", a header value, n, 36-byte
// records (five u32 and a 16-byte name), then the bytes.
inline Bytes CsbwinFile(const std::vector<Element>& elements, const std::vector<std::string>& names,
                        uint32_t headerValue = 7) {
    Bytes out{'C', 'S', 'B', 'g'};
    Put32(&out, headerValue, false);
    Put32(&out, static_cast<uint32_t>(elements.size()), false);
    for (size_t i = 0; i < elements.size(); ++i) {
        Put32(&out, 100 + static_cast<uint32_t>(i), false);
        Put32(&out, 200, false);
        Put32(&out, static_cast<uint32_t>(elements[i].bytes.size()), false);
        Put32(&out, elements[i].fullSize, false);
        Put32(&out, 5, false);
        std::string name = i < names.size() ? names[i] : std::string();
        name.resize(16, '\0');
        out.insert(out.end(), name.begin(), name.end());
    }
    PutBytes(&out, elements);
    return out;
}

struct Entry {
    uint8_t category, index, type, e1, e2, e3;
    uint16_t value;
};

inline const Bytes& FixedEntryHeader() {
    static const Bytes header{0x00, 0x07, 0x54, 0x01, 0x49, 0x01, 0x44, 0x01,
                              0x53, 0x01, 0x46, 0x01, 0x47, 0x01, 0x50, 0x02};
    return header;
}

// Entry table, big-endian: magic, count, 16 header bytes, 8-byte entries.
// count < 0 writes the number of entries given.
inline Bytes EntryTable(const std::vector<Entry>& entries, uint16_t magic = 0x8001, int count = -1,
                        const Bytes& header = FixedEntryHeader()) {
    Bytes out;
    Put16(&out, magic, true);
    Put16(&out, count < 0 ? static_cast<uint32_t>(entries.size()) : static_cast<uint32_t>(count), true);
    out.insert(out.end(), header.begin(), header.end());
    for (const Entry& e : entries) {
        for (uint8_t b : {e.category, e.index, e.type, e.e1, e.e2, e.e3}) out.push_back(b);
        Put16(&out, e.value, true);
    }
    return out;
}

// A game text (TXT3) as the archive stores it: every byte t at position i
// as (~t - i) mod 256, zero-terminated.
inline Bytes GameText(const std::string& text) {
    Bytes out;
    for (size_t i = 0; i <= text.size(); ++i) {
        const uint8_t t = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
        out.push_back(static_cast<uint8_t>(~t - i));
    }
    return out;
}

}  // namespace gdattest
