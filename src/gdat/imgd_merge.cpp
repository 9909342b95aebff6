// IMGD: the picture pair table and its merges (see imgd_merge.h).
#include "gdat/imgd_merge.h"

#include <algorithm>
#include <vector>

#include "core/log.h"
#include "core/zmem.h"
#include "gdat/gdat_pack.h"
#include "gdat/img3_codec.h"
#include "gdat/log_result.h"

namespace {

// Reads a table of picture pairs from an item's bytes and fills the transparent pixels of each
// target from its source. Decode has to fill the id arrays first, then SetPair supplies the item
// pointers, and only then can Merge work, because MergePair casts those pointers. The merged flags
// are shared by all merges, so a target already completed through another pair's chain is not
// blended again at its own turn. MergeIntermediateImages runs this order over a whole pack and
// exports the targets.
template <class T>
T* NewArray(uint32_t n) {
    // An empty table gives null without asking for memory, so null means failure only when n is
    // above zero.
    return n > 0 ? static_cast<T*>(ZRequestMem(static_cast<int>(n), static_cast<int>(sizeof(T)))) : nullptr;
}

template <class T>
void Release(T*& p) {
    if (p) ZReleaseMem(p);
    p = nullptr;
}

void LogStep(int color, const char* text) {
    LogColor(1, color, 0, "%s", text);
    LogResetColor();
}

}  // namespace

IMGD::IMGD(const GDATItem& raw, GDATKindMap* map) : GDATItem(raw), kindMap(map) {}

IMGD::~IMGD() { ReleasePairs(); }

void IMGD::ReleasePairs() {
    Release(firstIds);
    Release(secondIds);
    Release(targets);
    Release(sources);
    Release(merged);
    // The count drops to zero together with the arrays, so the loops and index tests bounded by it
    // never reach a released block.
    pairCount = 0;
}

bool IMGD::Decode() {
    ReleasePairs();
    // Only bytes inside both the declared size and the held capacity are read, and a partial
    // record at the end is dropped: 10 bytes give 2 pairs.
    const uint32_t n = data ? std::min(size, capacity) / 4 : 0;
    firstIds = NewArray<uint16_t>(n);
    secondIds = NewArray<uint16_t>(n);
    targets = NewArray<GDATItem*>(n);
    sources = NewArray<GDATItem*>(n);
    merged = NewArray<uint8_t>(n);
    // If one array is missing, all five go. The table then counts as read but empty, so FindPair
    // answers -1 instead of touching a null array.
    if (n > 0 && (!firstIds || !secondIds || !targets || !sources || !merged)) {
        LogError(" IMGD: can't hold %u picture pairs", n);
        ReleasePairs();
        pairsRead = true;
        return true;
    }
    // Byte order 0 puts the high byte first: bytes 01 02 00 05 give target 258 and source 5, while
    // the other order gives 513 and 1280.
    const bool big = byteOrder == 0;
    for (uint32_t p = 0; p < n; ++p) {
        const uint8_t* r = data + 4 * p;
        firstIds[p] = static_cast<uint16_t>(big ? (r[0] << 8 | r[1]) : (r[1] << 8 | r[0]));
        secondIds[p] = static_cast<uint16_t>(big ? (r[2] << 8 | r[3]) : (r[3] << 8 | r[2]));
    }
    pairCount = n;
    pairsRead = true;
    return true;
}

bool IMGD::SetPair(uint32_t index, GDATItem* target, GDATItem* source) {
    if (index >= pairCount) return false;
    targets[index] = target;
    sources[index] = source;
    return true;
}

int IMGD::FindPair(int id) const {
    for (uint32_t p = 0; p < pairCount; ++p)
        if (firstIds[p] == id) return static_cast<int>(p);
    return -1;
}

bool IMGD::Merge(int sourceId, int targetId) {
    // The chain of merges below this one: while the source of the last is
    // the target of a pair not merged yet, that pair goes first. A target
    // met twice closes a loop; the chain stops there.
    std::vector<int> chain{targetId};
    int source = sourceId;
    while (chain.size() <= pairCount) {
        const int p = FindPair(source);
        // A source that is no target, or whose pair is merged, already has its final pixels, so
        // nothing below it needs work.
        if (p < 0 || merged[p]) break;
        if (std::find(chain.begin(), chain.end(), source) != chain.end()) {
            LogWarning(" IMGD: the merge chain of element %d leads back to element %d; it ends there", targetId,
                       source);
            break;
        }
        chain.push_back(source);
        source = secondIds[p];
    }
    bool ok = false;
    // Runs from the deepest target back to targetId. With pairs 5 over 7 and 7 over 9, Merge(7, 5)
    // builds the chain {5, 7}, completes 7 from 9, then 5 from 7. The last round is targetId
    // itself, so ok ends as its own result.
    for (size_t k = chain.size(); k-- > 0;) {
        const int q = FindPair(chain[k]);
        if (q < 0) {
            LogStep(11, "passed (not found) ... ");
            ok = false;
        } else if (merged[q]) {
            LogStep(10, "already merged ... ");
            ok = true;
        } else {
            LogStep(14, "merging ... ");
            ok = MergePair(q);
        }
    }
    return ok;
}

bool IMGD::MergePair(int q) {
    IMG3* target = dynamic_cast<IMG3*>(targets[q]);
    const GDATImage* source = dynamic_cast<const GDATImage*>(sources[q]);
    if (target && target->overUnderlay) {
        // Already drawn over its underlay when it was decoded.
        LogStep(10, "already drawn over its underlay ... ");
        merged[q] = 1;
        return true;
    }
    if (target && source && target->IsValid() && source->IsValid()) {
        if (target->width == source->width && target->height == source->height) {
            // When the pixels are stored mapped, transparent index 13 appears as colorMap[13], so
            // the comparison has to use that value.
            const uint8_t clear = target->pixelForm == IMG3::PixelsMapped ? target->colorMap[13] : 13;
            const uint32_t total = target->width * target->height;
            for (uint32_t i = 0; i < total; ++i)
                if (target->pixels[i] == clear) target->pixels[i] = source->pixels[i];
            target->SetItemPicture(false);
            merged[q] = 1;
            return true;
        }
        LogColor(1, 12, 0, "TARGET DIMS = %d x %d | SOURCE DIMS = %d x %d ... ", static_cast<int>(target->width),
                 static_cast<int>(target->height), static_cast<int>(source->width), static_cast<int>(source->height));
        LogResetColor();
    }
    LogStep(12, "wrong images ... ");
    return false;
}

GDATItem* MakeIMGDItem(const GDATItem& raw, GDATKindMap* map) {
    IMGD* item = new IMGD(raw, map);
    // Raw bytes without bytes in the new object mean that the copy failed.
    if (raw.data && raw.capacity > 0 && !item->data) {
        LogError(" Can't create IMGD from copy.");
        delete item;
        return nullptr;
    }
    return item;
}

IMGD* FindImageMergeTable(const GDATPack& pack) {
    if (pack.items.size() < 2) return nullptr;
    IMGD* table = dynamic_cast<IMGD*>(pack.items[1]);
    return table && table->PairsRead() ? table : nullptr;
}

bool MergeIntermediateImages(GDATPack& pack, const std::function<bool(uint32_t element)>& exportPicture) {
    IMGD* table = FindImageMergeTable(pack);
    if (!table) return false;
    LogStep(15, "Second pass for merging intermediate images ...\n");
    const uint32_t n = std::min<uint32_t>(pack.count, static_cast<uint32_t>(pack.items.size()));
    auto itemAt = [&](uint32_t id) -> GDATItem* { return id < n ? pack.items[id] : nullptr; };
    // All pairs get their items before the first merge, since merging one pair may reach down to
    // pairs later in the table.
    for (uint32_t p = 0; p < table->pairCount; ++p)
        table->SetPair(p, itemAt(table->firstIds[p]), itemAt(table->secondIds[p]));
    for (uint32_t p = 0; p < table->pairCount; ++p) {
        const uint32_t first = table->firstIds[p], second = table->secondIds[p];
        GDATItem* target = table->targets[p];
        GDATItem* source = table->sources[p];
        LogPrint("Merging image ");
        LogColor(1, 15, 0, "(%05d/%05d) %05d over %05d", static_cast<int>(p), static_cast<int>(table->pairCount),
                 static_cast<int>(first), static_cast<int>(second));
        LogResetColor();
        LogPrint(" ... ");
        // Merge takes the source id first and the target id second, the reverse of the record's
        // order.
        if (target && source && target->IsImage() && source->IsImage())
            table->Merge(static_cast<int>(second), static_cast<int>(first));
        bool ok = target && target->IsImage() && exportPicture && exportPicture(first);
        LogDoneOrFailed(ok);
    }
    return true;
}
