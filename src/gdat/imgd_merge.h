// IMGD: the table of picture pairs of a Dungeon Master II archive. Some
// pictures are stored incomplete, to be laid over another one: each 4-byte
// record {target element, source element} (16-bit words in the archive's
// byte order) says that every transparent pixel of the target takes the
// source's pixel. A source may itself be the target of another pair, so a
// merge completes the chain below it first.
//
// Also here: the second pass of an extraction, which merges every pair of
// a decoded pack's table and exports the merged targets again.
#pragma once

#include <cstdint>
#include <functional>

#include "gdat/gdat_item.h"

class GDATKindMap;
class GDATPack;

class IMGD : public GDATItem {
public:
    // A copy of the raw item (kind code, sizes, byte order, bytes); no
    // pairs until Decode.
    IMGD(const GDATItem& raw, GDATKindMap* map);
    ~IMGD() override;
    IMGD(const IMGD&) = delete;
    IMGD& operator=(const IMGD&) = delete;

    // Reads the pairs (one per whole record); the kind code and the decoded
    // flag stay as they were. True.
    bool Decode() override;
    bool Encode() override { return true; }
    bool Export(const char*) override { return true; }

    // False when index is not below the pair count; else stores both
    // pictures (not owned; null for none).
    bool SetPair(uint32_t index, GDATItem* target, GDATItem* source);
    // Merges the first pair whose target is targetId, after the chain of
    // pairs below its source. Logs "passed (not found) ... " (false),
    // "already merged ... " (true), "merging ... " then, on failure, the
    // size line and "wrong images ... " (false). A chain that leads back to
    // a target on it ends there with a warning.
    bool Merge(int sourceId, int targetId);

    // Set once Decode ran.
    bool PairsRead() const { return pairsRead; }
    // The first pair whose target is id, or -1.
    int FindPair(int id) const;

    GDATKindMap* kindMap = nullptr;  // not owned
    uint32_t pairCount = 0;
    uint16_t* firstIds = nullptr;  // ZMEM blocks of pairCount values
    uint16_t* secondIds = nullptr;
    GDATItem** targets = nullptr;
    GDATItem** sources = nullptr;
    uint8_t* merged = nullptr;

private:
    void ReleasePairs();
    // Steps after the chain: the merge of pair q.
    bool MergePair(int q);
    bool pairsRead = false;
};

// Item factory maker of IMGD (see item_factory.h).
GDATItem* MakeIMGDItem(const GDATItem& raw, GDATKindMap* map);

// The merge table of a decoded pack: element 1 when it is an IMGD object
// whose Decode ran (the archives whose kind map names one); else null.
IMGD* FindImageMergeTable(const GDATPack& pack);
// The second pass of an extraction: every pair is given its two items
// (null for ids beyond the element count), then each pair is merged when
// both items are pictures, and a target that is a picture is exported again
// through exportPicture(target element), which applies the pack's picture
// options and writes the element's files like the first pass. Each pair
// logs "Merging image (p/n) target over source ... " and "done." or
// "failed." by the export. False, doing nothing, without a merge table.
bool MergeIntermediateImages(GDATPack& pack, const std::function<bool(uint32_t element)>& exportPicture);
