// A GDAT2 archive of 4,630 elements that keeps an extraction busy: 425
// pictures of 16 colours in four categories (several in each item folder,
// every seventh damaged so that it fails to decode), elements the kind map
// gives no class (their decoding fails, their bytes are still written),
// empty elements, and unreferenced elements of the picture range (raw data
// to the kind map) exported into the output folder itself. Written from the file layouts.
#pragma once

#include <cstdint>
#include <vector>

#include "gdat/archive_writers.h"
#include "gdat/picture_fixtures.h"

namespace gdattest {

constexpr uint32_t kBusyElements = 4630;
constexpr uint32_t kBusyFirstPicture = 246, kBusyLastPicture = 670;  // the kind map's IMG3 range

// The folder (category, index) of picture element i, or category 0 when it
// is unreferenced.
inline uint8_t BusyCategory(uint32_t i) {
    static const uint8_t kCategories[] = {9, 10, 15, 16};
    return i % 13 == 5 ? 0 : kCategories[i % 4];
}
inline uint8_t BusyIndex(uint32_t i) { return static_cast<uint8_t>((i / 4) % 30); }
inline bool BusyDamaged(uint32_t i) { return i % 7 == 0; }

inline Bytes BusyPicture(uint32_t i) {
    if (BusyDamaged(i)) return Bytes{0xFF, 0xFF, 0xFF, static_cast<uint8_t>(i)};
    const uint32_t w = 2 + i % 5, h = 1 + i % 3;
    pictest::Nibbles n(pictest::SizeWords(w, h, false));
    n.Put({0, 0, 0, 0, 0, 0});
    for (uint32_t p = 0; p < w * h; ++p) n.Put({7, static_cast<int>((i + p) % 16)});
    if (!n.OnByte()) n.PutOne(0);
    Bytes map(16);
    for (int k = 0; k < 16; ++k) map[k] = static_cast<uint8_t>(16 * k + i % 16);
    return n.Raw(map).Done();
}

inline Bytes BusyArchive() {
    std::vector<Element> elements(kBusyElements);
    std::vector<Entry> entries;
    for (uint32_t i = kBusyFirstPicture; i <= kBusyLastPicture; ++i) {
        elements[i].bytes = BusyPicture(i);
        if (BusyCategory(i) != 0)
            entries.push_back({BusyCategory(i), BusyIndex(i), 1, 0, static_cast<uint8_t>(i % 200), 0,
                               static_cast<uint16_t>(i)});
    }
    for (uint32_t i = 1000; i < 1400; ++i)
        if (i % 3) elements[i].bytes = Bytes(10 + i % 50, static_cast<uint8_t>(i));
    elements[0].bytes = EntryTable(entries);
    return Gdat2File(elements, 0x8005, false);
}

}  // namespace gdattest
