// The comparison report of two archives and the merge by category or
// index: GDAT operations kept apart from the builder's main file.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/zfile.h"
#include "gdat/ent1.h"
#include "gdat/gdat_builder.h"

namespace {

// Works on a copy, so the archive's own table keeps its order. A missing table gives an empty
// list, and the comparison then shows the other side's entries alone. The sort is stable: entries
// with equal keys stay in table order, which fixes how duplicates are paired.
std::vector<GDATEntry> SortedEntries(const ENT1* table) {
    std::vector<GDATEntry> list;
    if (table == nullptr || table->entries == nullptr) return list;
    list.assign(table->entries, table->entries + table->count);
    std::stable_sort(list.begin(), list.end(), EntryKeyLess);
    return list;
}

}  // namespace

bool GDAT::MergeCategoryIndex(GDAT* source, int category, int index, int type) {
    if (!source || !source->entries) return false;
    Grow(std::max(MergeCapacity, source->count));
    source->BuildUsage();
    bool ok = true;
    for (uint32_t i = 0; i < source->entries->count; ++i) {
        const GDATEntry& e = source->entries->entries[i];
        // Either side is enough: category 16 with index 5 takes all of category 16 and also index
        // 5 of the other categories. To take one category only, pass -1 as index, which no entry
        // byte equals.
        const bool matches = e.category == category || e.index == index;
        // MergeEntry stands before ok, so one failed entry makes the result false but does not
        // stop the later ones.
        if (matches && (type == -1 || e.type == type)) ok = MergeEntry(source, e) && ok;
    }
    return ok;
}

bool GDAT::WriteComparison(GDAT* other, ZFile* out) {
    if (!other || !out) return false;
    ZFilePrintfRaw(out, "GDAT COMPARISON\n");
    ZFilePrintfRaw(out, "GDAT1 : %p (master)\n", static_cast<void*>(this));
    ZFilePrintfRaw(out, "GDAT2 : %p\n\n", static_cast<void*>(other));
    ZFilePrintfRaw(out, "#DATA\t%05d | %05d\n", count, other->count);
    const std::vector<uint32_t> mine = CountReferences(), theirs = other->CountReferences();
    // The loop runs to the larger of the two counts, so a number past the shorter archive must
    // read as zero references.
    auto uses = [](const std::vector<uint32_t>& refs, int i) { return size_t(i) < refs.size() ? refs[size_t(i)] : 0u; };
    const int n = std::max(count, other->count);
    for (int i = 0; i < n; ++i) {
        const bool looseHere = ElementSize(i) > 0 && uses(mine, i) == 0;
        const bool looseThere = other->ElementSize(i) > 0 && uses(theirs, i) == 0;
        if (!looseHere && !looseThere) continue;
        ZFilePrintfRaw(out, "#%05d -- CNT: %03u | %03u -- SZ: %05u | %05u\n", i, uses(mine, i), uses(theirs, i),
                       ElementSize(i), other->ElementSize(i));
    }
    const std::vector<GDATEntry> a = SortedEntries(entries), b = SortedEntries(other->entries);
    // An entry whose value is its own and names no element shows size 0, not the size of an
    // unrelated element of that number.
    auto sizeOf = [](GDAT* g, const GDATEntry& e) { return g->EntryCarriesElement(e) ? g->ElementSize(e.value) : 0u; };
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        // One step of a merge of two sorted lists. Equal keys set both flags and share a row;
        // otherwise only the smaller key is taken. With keys 1, 3 here and 1, 2 there the rows are
        // 1 on both sides, 2 right only, 3 left only. A key held twice here and once there gives a
        // shared row, then a left-only one.
        const bool left = i < a.size() && (j >= b.size() || !EntryKeyLess(b[j], a[i]));
        const bool right = j < b.size() && (i >= a.size() || !EntryKeyLess(a[i], b[j]));
        const GDATEntry& k = left ? a[i] : b[j];
        char leftValue[16] = "----", rightValue[16] = "----", leftSize[16] = "----", rightSize[16] = "----";
        if (left) {
            std::snprintf(leftValue, sizeof(leftValue), "V%04X", unsigned(a[i].value));
            std::snprintf(leftSize, sizeof(leftSize), "S%05u", sizeOf(this, a[i]));
        }
        if (right) {
            std::snprintf(rightValue, sizeof(rightValue), "V%04X", unsigned(b[j].value));
            std::snprintf(rightSize, sizeof(rightSize), "S%05u", sizeOf(other, b[j]));
        }
        ZFilePrintfRaw(out, "# C%02X I%02X T(%s) E%02X-%02X-%02X %s | %s || %s | %s\n", unsigned(k.category),
                       unsigned(k.index), EntryTypeName(k.type), unsigned(k.e1), unsigned(k.e2), unsigned(k.e3),
                       leftValue, rightValue, leftSize, rightSize);
        if (left) ++i;
        if (right) ++j;
    }
    return true;
}
