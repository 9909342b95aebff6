// RAW1 raw items and the empty item (see raw_item.h).
#include "gdat/raw_item.h"

#include <string>

#include "gdat/item_maker.h"

// Carries bytes without interpreting them: Decode sets only the kind and the flag, and Export
// passes the held bytes to WriteRaw.
RAW1::RAW1() = default;

RAW1::RAW1(const GDATItem* raw) : GDATItem(raw ? *raw : GDATItem::Empty()) {
    CopiedFrom(raw ? *raw : GDATItem::Empty(), "RAW1");
}

bool RAW1::Decode() {
    kind = GDAT_KIND_RAW1;
    decoded = 1;
    return true;
}

bool RAW1::Encode() {
    // Nothing is packed, so both sizes equal the number of bytes held.
    size = fullSize = capacity;
    return true;
}

bool RAW1::Export(const char* baseName) {
    if (!baseName) return false;
    return WriteRaw((std::string(baseName) + ".bin").c_str());
}

GDATItem* MakeRAW1Item(const GDATItem& raw, GDATKindMap* map) { return MakeCopiedItem<RAW1>(raw, map); }
