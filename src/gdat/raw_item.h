// RAW1: bytes of a graphics archive without a known structure; and the
// empty item, which holds no bytes at all.
#pragma once

#include <cstdint>

#include "gdat/gdat_item.h"

class GDATKindMap;

class RAW1 : public GDATItem {
public:
    RAW1();
    // A copy of the plain item; logs "Can't create RAW1 from copy." when
    // its bytes cannot be had.
    explicit RAW1(const GDATItem* raw);
    // Nothing to parse: kind 2 and the decoded flag.
    bool Decode() override;
    // The sizes become the number of bytes held.
    bool Encode() override;
    // The bytes held as "<baseName>.bin"; false when it cannot be saved.
    bool Export(const char* baseName) override;
};

class GDATEmptyItem : public GDATItem {
public:
    GDATEmptyItem() = default;
    // Nothing to decode or encode; the kind stays as it is.
    bool Decode() override { return true; }
    bool Encode() override { return true; }
    // There is nothing to write.
    bool Export(const char*) override { return false; }

    uint32_t first = 0;
    uint32_t second = 0;
};

// Item factory maker (see item_factory.h).
GDATItem* MakeRAW1Item(const GDATItem& raw, GDATKindMap* map);
