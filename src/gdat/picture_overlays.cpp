// The overlay chain table (see picture_overlays.h).
#include "gdat/picture_overlays.h"

#include "core/log.h"
#include "gdat/ent1.h"
#include "gdat/gdat_item.h"
#include "gdat/img3_codec.h"

// Reads records of overlay and underlay elements and decodes each deferred overlay after the
// picture beneath it. Load fills underlayOf_ first; DecodeDeferred then walks that map, and
// DecodeOne recurses down each chain while state_ keeps an element from being decoded twice. The
// map holds indices into the items vector, so DecodeDeferred needs the same items in the same
// order as Load saw.
bool PictureOverlays::Load(ENT1* table, const std::vector<GDATItem*>& items, int byteOrder) {
    underlayOf_.clear();
    state_.assign(items.size(), 0);
    if (!table) return false;
    const GDATEntry* entry = table->Find(0, 0, 8, 0, 0, 0);
    if (!entry || entry->value >= items.size() || !items[entry->value]) return false;
    const GDATItem* chain = items[entry->value];
    const uint32_t n = chain->data ? (chain->size < chain->capacity ? chain->size : chain->capacity) : 0;
    for (uint32_t at = 0; at + 4 <= n; at += 4) {
        const uint8_t* r = chain->data + at;
        uint32_t over = byteOrder == 0 ? (r[0] << 8 | r[1]) : (r[1] << 8 | r[0]);
        uint32_t under = byteOrder == 0 ? (r[2] << 8 | r[3]) : (r[3] << 8 | r[2]);
        // Bounds are checked once here, which lets the later steps index items with ids from the
        // map directly.
        if (over >= items.size() || under >= items.size() || over == under) continue;
        underlayOf_.emplace(over, under);  // the first record of an overlay holds
    }
    return !underlayOf_.empty();
}

int32_t PictureOverlays::UnderlayOf(uint32_t element) const {
    auto it = underlayOf_.find(element);
    return it == underlayOf_.end() ? -1 : static_cast<int32_t>(it->second);
}

bool PictureOverlays::Defers(uint32_t element, GDATItem* item) const {
    return UnderlayOf(element) >= 0 && dynamic_cast<IMG3*>(item) != nullptr;
}

void PictureOverlays::DecodeDeferred(const std::vector<GDATItem*>& items, const std::function<bool(uint32_t)>& decode) {
    if (state_.size() != items.size()) state_.assign(items.size(), 0);
    for (const auto& record : underlayOf_)
        if (Defers(record.first, items[record.first]) && items[record.first]->capacity > 0)
            DecodeOne(record.first, items, decode, 0);
}

bool PictureOverlays::DecodeOne(uint32_t element, const std::vector<GDATItem*>& items,
                                const std::function<bool(uint32_t)>& decode, int depth) {
    // An element may have been finished already as the underlay of an earlier one; its decoded
    // flag then stands for the result.
    if (state_[element] == 2) return items[element]->decoded != 0;
    IMG3* overlay = dynamic_cast<IMG3*>(items[element]);
    uint32_t under = static_cast<uint32_t>(UnderlayOf(element));
    // Marked before the recursion so that a loop shows: with 3 over 4 and 4 over 3, decoding 3
    // goes on to 4, which finds 3 at state 1 and stops there.
    state_[element] = 1;
    // Underlays that are overlays too go first; the chain is bounded by the
    // number of records and a loop back to an element under way ends it.
    if (Defers(under, items[under]) && items[under]->capacity > 0 && state_[under] != 2) {
        if (state_[under] == 1 || depth >= static_cast<int>(underlayOf_.size()))
            LogError("GDAT overlay chain of element %u loops back to element %u\n", element, under);
        else
            DecodeOne(under, items, decode, depth + 1);
    }
    const GDATImage* picture = dynamic_cast<const GDATImage*>(items[under]);
    if (!picture || !picture->decoded || !picture->pixels) {
        LogError("GDAT overlay %u: its underlay %u is no decoded picture\n", element, under);
        picture = nullptr;
    }
    overlay->MarkOverlay(true);
    overlay->SetUnderlay(picture);
    bool ok = decode(element);
    // The underlay is lent for this one decode; clearing it leaves no pointer to another item
    // behind.
    overlay->SetUnderlay(nullptr);
    state_[element] = 2;
    return ok;
}
