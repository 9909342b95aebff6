// TileStack: one tile's thing chain taken apart into four position lists and
// written back in position order.
#include <cstring>

#include "core/zmem.h"
#include "dungeon/dungeon.h"

namespace {

// Takes a tile's linked chain of things apart into four lists by position, lets callers edit those
// lists, and joins them into one chain again. The constructor walks the chain through FillVisit,
// where the seen bits stop a loop, and edits then stay in memory until Relink writes the links
// into the dungeon's records. Relink leaves the new chain head in first and does not store it in
// the tile itself.
struct StackFill {
    TileStack* stack;
    uint8_t seen[kThingCategories * 1024 / 8];
};

// Adds each thing of the chain; a thing met a second time closes a loop in
// a damaged chain, and the walk ends there.
bool FillVisit(ThingId id, void* ctx) {
    StackFill& f = *static_cast<StackFill*>(ctx);
    // The low 14 bits identify the thing and the bits above them are left out, so one thing met
    // with two positions still counts as a repeat. Key 0x0C05 uses bit 5 of byte 0x180.
    unsigned key = id & 0x3FFFu;
    uint8_t bit = static_cast<uint8_t>(1u << (key & 7));
    if (f.seen[key >> 3] & bit) return false;
    f.seen[key >> 3] |= bit;
    f.stack->Add(id, ThingPosition(id));
    return true;
}

}  // namespace

TileStack::TileStack(Dungeon* d, ThingId firstThing) : dungeon(d), first(firstThing) {
    for (int p = 0; p < 4; ++p) {
        for (int i = 0; i < kTileStackListSize; ++i) {
            lists[p][i] = kThingEnd;
            removed[p][i] = false;
        }
        counts[p] = 0;
    }
    modified = false;
    if (ZIsValidPointer(dungeon)) {
        StackFill fill;
        fill.stack = this;
        std::memset(fill.seen, 0, sizeof fill.seen);
        dungeon->WalkChain(first, FillVisit, &fill);
    }
    // Add set the flag for the things just read. Clearing it makes Relink return false until a
    // later Add or InsertAfter.
    modified = false;
}

TileStack::~TileStack() = default;

bool TileStack::Add(ThingId id, int position) {
    if (!ZIsValidPointer(dungeon) || position < 0 || position > 3 || IsNullThing(id)) return false;
    if (counts[position] >= unsigned(kTileStackListSize)) return false;
    lists[position][counts[position]] = id;
    removed[position][counts[position]] = false;
    ++counts[position];
    modified = true;
    return true;
}

bool TileStack::InsertAfter(ThingId newId, ThingId existingId, int position) {
    if (position < 0 || position > 3) return false;
    unsigned n = counts[position];
    for (unsigned i = 0; i < n; ++i) {
        if ((lists[position][i] & 0x3FFF) != (existingId & 0x3FFF)) continue;
        if (n >= unsigned(kTileStackListSize)) return false;
        // Entries move from the end down so that none is overwritten before it is copied, and
        // their removed flags move with them. With n = 3 and i = 0, slots 2 and 1 go to 3 and 2,
        // which frees slot 1.
        for (unsigned j = n; j > i + 1; --j) {
            lists[position][j] = lists[position][j - 1];
            removed[position][j] = removed[position][j - 1];
        }
        lists[position][i + 1] = newId;
        removed[position][i + 1] = false;
        ++counts[position];
        modified = true;
        return true;
    }
    return true;
}

void TileStack::MarkRemoved(unsigned index, int position) {
    if (position < 0 || position > 3 || index >= counts[position]) return;
    // The entry keeps its slot, so other indexes stay valid. Count and Get still include it, and
    // Relink leaves it out.
    removed[position][index] = true;
}

ThingId TileStack::Get(unsigned index, int position) const {
    if (position < 0 || position > 3 || index >= counts[position]) return kThingEnd;
    if (!ZIsValidPointer(dungeon)) return kThingEnd;
    return lists[position][index];
}

unsigned TileStack::Count(int position) const {
    if (position < 0 || position > 3) return 0;
    return counts[position];
}

bool TileStack::Relink() {
    if (!modified || !ZIsValidPointer(dungeon)) return false;
    bool any = false;
    ThingId previous = kThingEnd;
    for (int p = 0; p < 4; ++p) {
        for (unsigned i = 0; i < counts[p]; ++i) {
            if (removed[p][i] || IsNullThing(lists[p][i])) continue;
            // The list a thing stands in decides its position, replacing whatever position its id
            // carried.
            ThingId id = ThingWithPosition(lists[p][i], p);
            if (!any) {
                first = id;
                any = true;
            } else if (uint8_t* r = dungeon->GetRecordUnchecked(ThingCategory(previous), ThingIndex(previous))) {
                // A record's first word links to the next thing, so each id goes into its
                // predecessor's record. Lists {a}, {}, {b, c}, {} give first = a, then a to b and
                // b to c.
                WriteLE16(r, id);
            }
            previous = id;
        }
    }
    if (!any) {
        first = kThingEnd;
        return true;
    }
    // The last record may still hold its old link, which could lead back into the chain or on to a
    // removed thing.
    if (uint8_t* r = dungeon->GetRecordUnchecked(ThingCategory(previous), ThingIndex(previous)))
        WriteLE16(r, kThingEnd);
    return true;
}
