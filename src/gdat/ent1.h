// ENT1: the entry table that is element 0 of every GDAT2 archive. Each
// 8-byte entry names a resource by a six-byte key (category, index, type
// and three extra bytes) and gives either the element that holds its bytes
// or the resource's value itself. The table decodes, sorts, searches and
// re-encodes itself; while decoding it refines a kind map from the types of
// the entries that reference each element.
#pragma once

#include <cstdint>

#include "gdat/gdat_item.h"

class GDATKindMap;

struct GDATEntry {
    uint8_t category = 0;  // 255 marks a removed entry
    uint8_t index = 0;
    uint8_t type = 0;
    uint8_t e1 = 0;
    uint8_t e2 = 0;
    uint8_t e3 = 0;
    uint16_t value = 0;  // host order here, big-endian in the table
};

// Short name of an entry type ("cop", "img", "snd" ... "rwF"); "???" above 15.
const char* EntryTypeName(unsigned type);
// The table's sort order: category, index, e1, type, e2, e3.
bool EntryKeyLess(const GDATEntry& a, const GDATEntry& b);
// True when an entry of this type and value names an element of an archive
// of elementCount elements: types 1 to 9, 13 and 14 with a value below the
// count (real archives keep records, palettes and large tables in types 4,
// 6, 9, 13 and 14 as element numbers).
bool EntryNamesElement(unsigned type, unsigned value, unsigned elementCount);
// True when the item's bytes hold a whole entry table: at least 20 bytes,
// a first big-endian word of 0x8001 or 0x8005, and room for its count of
// entries.
bool LooksLikeEntryTable(const GDATItem& item);
// Key order of every sort: category, index, e1, type, e2, e3.
bool EntryKeyLess(const GDATEntry& a, const GDATEntry& b);

class ENT1 : public GDATItem {
public:
    static constexpr uint32_t HeaderSize = 20;
    static constexpr uint32_t EntrySize = 8;

    // An empty table: magic 0x8005, no entries.
    ENT1();
    // A copy of a plain item's bytes (see GDATItem), to be decoded with the
    // map refined; on a failed copy logs "Can't create ENT1 from copy.".
    ENT1(const GDATItem* raw, GDATKindMap* map);
    ~ENT1() override;
    ENT1(const ENT1&) = delete;
    ENT1& operator=(const ENT1&) = delete;

    // Reads `size` bytes (big-endian): magic, count, 16 header bytes, then
    // the entries; entries the bytes do not cover stay zero. Refines the kind
    // map; always true.
    bool Decode() override;
    // Rebuilds the bytes: magic 0x8001, the count, the fixed header, entries.
    bool Encode() override;
    // "<baseName>.ent1": one line per entry; false when the save fails.
    bool Export(const char* baseName) override;

    // Count 0 and a new zeroed array of n entries (at most 65,535; none for
    // n <= 0).
    void SetRoom(int n);
    // A larger array with the current entries when room is below n.
    void Reserve(int n);
    // False, adding nothing, when the table is full.
    bool Append(const GDATEntry& entry);
    GDATEntry* Find(uint8_t category, uint8_t index, uint8_t type, uint8_t e1, uint8_t e2, uint8_t e3);
    // First entry whose six key bytes are each at least the arguments.
    GDATEntry* FindAtLeast(uint8_t category, uint8_t index, uint8_t type, uint8_t e1, uint8_t e2, uint8_t e3,
                           unsigned* position = nullptr);
    bool Exists(uint8_t category, uint8_t index, uint8_t type, uint8_t e1, uint8_t e2, uint8_t e3);
    // A new table (the caller's) of copies of the entries of that category
    // and index, in table order.
    ENT1* Select(uint8_t category, uint8_t index) const;
    void Sort();
    // Sorts and drops every entry of category 255.
    void SortAndTrim();

    uint16_t magic = 0x8005;
    uint16_t count = 0;
    uint16_t room = 0;
    uint8_t header[16] = {};
    GDATKindMap* kindMap = nullptr;  // not owned
    GDATEntry* entries = nullptr;    // ZMEM block of room entries

private:
    void ReleaseEntries();
    void RefineKindMap();
};

// Item factory maker of ENT1 (see item_factory.h).
GDATItem* MakeENT1Item(const GDATItem& raw, GDATKindMap* map);
