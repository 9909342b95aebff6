// MUS1 music items (see music_item.h).
#include "gdat/music_item.h"

#include <algorithm>
#include <string>

#include "core/zfile.h"
#include "gdat/item_maker.h"

// Keeps a music item's bytes whole, marks them decoded without parsing, and writes them through a
// ZFile to a .midi name.
MUS1::MUS1(const GDATItem* raw) : GDATItem(raw ? *raw : GDATItem::Empty()) {
    CopiedFrom(raw ? *raw : GDATItem::Empty(), "MUS1");
}

bool MUS1::Decode() {
    kind = GDAT_KIND_MUS1;
    decoded = 1;
    return true;
}

bool MUS1::Export(const char* baseName) {
    if (!baseName) return false;
    ZFile out;
    // With no bytes held, n is 0 and the stream is finished and saved without a write.
    const uint32_t n = data ? std::min(size, capacity) : 0;
    if (n > 0) out.Write(data, n);
    out.Finish();
    return out.Save((std::string(baseName) + ".midi").c_str());
}

GDATItem* MakeMUS1Item(const GDATItem& raw, GDATKindMap* map) { return MakeCopiedItem<MUS1>(raw, map); }
