// ENT1: the archive entry table (see ent1.h).
#include "gdat/ent1.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/byte_reader.h"
#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "gdat/kind_map.h"

namespace {

// Converts the entry table between its big-endian bytes and an array of GDATEntry, and searches,
// sorts and extends that array. Decode fills the array from the bytes, edits then touch the array
// alone, and Encode has to run before the bytes show them. The methods share the array, its room
// and its count, with count never above room. Find and FindAtLeast hand out pointers into the
// array, so Decode, SetRoom and Reserve make them stale and a sort moves other entries under them.
constexpr int kBigEndian = 0;
constexpr uint8_t kFixedHeader[16] = {0x00, 0x07, 0x54, 0x01, 0x49, 0x01, 0x44, 0x01,
                                      0x53, 0x01, 0x46, 0x01, 0x47, 0x01, 0x50, 0x02};

GDATEntry* NewEntries(int n) {
    if (n <= 0) return nullptr;
    return static_cast<GDATEntry*>(ZRequestMem(n, static_cast<int>(sizeof(GDATEntry))));
}

bool KeyEquals(const GDATEntry& e, uint8_t category, uint8_t index, uint8_t type, uint8_t e1, uint8_t e2, uint8_t e3) {
    return e.category == category && e.index == index && e.type == type && e.e1 == e1 && e.e2 == e2 && e.e3 == e3;
}

// High byte first: 0x8001 is stored as 80 01.
void PutU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}

}  // namespace

const char* EntryTypeName(unsigned type) {
    static const char* const names[16] = {"cop", "img", "snd", "mus", "rec", "txt", "t06", "rw7",
                                          "rw8", "pal", "rwA", "wrd", "rwC", "p16", "rwE", "rwF"};
    return type < 16 ? names[type] : "???";
}

bool EntryNamesElement(unsigned type, unsigned value, unsigned elementCount) {
    bool names = (type >= 1 && type <= 9) || type == 13 || type == 14;
    return names && value < elementCount;
}

bool LooksLikeEntryTable(const GDATItem& item) {
    // The stated size may exceed the buffer, so the smaller of the two bounds the reads.
    uint32_t length = std::min(item.size, item.capacity);
    if (!item.data || length < ENT1::HeaderSize) return false;
    uint16_t magic = static_cast<uint16_t>(item.data[0] << 8 | item.data[1]);
    uint32_t n = static_cast<uint32_t>(item.data[2] << 8 | item.data[3]);
    // Two entries need 20 + 2 * 8 = 36 bytes. The count has 16 bits, so the product cannot
    // overflow.
    return (magic == 0x8001 || magic == 0x8005) && ENT1::HeaderSize + ENT1::EntrySize * n <= length;
}

bool EntryKeyLess(const GDATEntry& a, const GDATEntry& b) {
    // e1 is compared before type, unlike the order in the entry's bytes. memcmp compares unsigned
    // bytes, so category 255 sorts last, which SortAndTrim relies on.
    const uint8_t ka[6] = {a.category, a.index, a.e1, a.type, a.e2, a.e3};
    const uint8_t kb[6] = {b.category, b.index, b.e1, b.type, b.e2, b.e3};
    return memcmp(ka, kb, 6) < 0;
}

ENT1::ENT1() { kind = GDAT_KIND_ENT1; }

ENT1::ENT1(const GDATItem* raw, GDATKindMap* map) : GDATItem(raw ? *raw : GDATItem::Empty()), kindMap(map) {
    CopiedFrom(raw ? *raw : GDATItem::Empty(), "ENT1");
}

ENT1::~ENT1() { ReleaseEntries(); }

// Also clears count, so a caller that wants to keep the entries must save it first, as Reserve
// does.
void ENT1::ReleaseEntries() {
    if (entries) ZReleaseMem(entries);
    entries = nullptr;
    room = 0;
    count = 0;
}

bool ENT1::Decode() {
    ReleaseEntries();
    ByteReader reader;
    uint32_t length = std::min(size, capacity);
    reader.Attach(data, data ? length : 0);
    magic = reader.ReadU16(kBigEndian);
    uint16_t n = reader.ReadU16(kBigEndian);
    reader.ReadBlock(header, sizeof header);
    if (n == 0) {
        LogWarning("The ENT1 header has 0 item.");
    } else {
        entries = NewEntries(n);
        if (!entries) {
            LogError("Can't hold %d ENT1 entries\n", n);
            return false;
        }
        room = n;
    }
    while (count < room && !reader.AtEnd()) {
        GDATEntry& e = entries[count++];
        e.category = reader.ReadByte();
        e.index = reader.ReadByte();
        e.type = reader.ReadByte();
        e.e1 = reader.ReadByte();
        e.e2 = reader.ReadByte();
        e.e3 = reader.ReadByte();
        e.value = reader.ReadU16(kBigEndian);
    }
    // A table that declares 10 entries but has bytes for 7 still gets count 10, the last three
    // being zero entries.
    count = room;
    RefineKindMap();
    kind = GDAT_KIND_ENT1;
    decoded = 1;
    return true;
}

void ENT1::RefineKindMap() {
    if (!kindMap) return;
    for (uint32_t i = 0; i < count; ++i) {
        const GDATEntry& e = entries[i];
        const char* tag = kindMap->GetKind(e.value);
        // Only elements still tagged RAW1 are refined, so the first entry that gives an element a
        // specific kind decides it.
        if (!tag || strcmp(tag, "RAW1") != 0) continue;
        const char* refined = "RAW1";
        switch (e.type) {
            case 1:
                refined = "IMG3";
                break;
            case 2:
                refined = kindMap->variant == 2 ? "SND5" : "SND6";
                break;
            case 3:
                refined = "MUS1";
                break;
            case 5:
                refined = "TXT3";
                break;
            default:
                break;
        }
        kindMap->SetKind(e.value, refined);
    }
}

bool ENT1::Encode() {
    uint32_t length = HeaderSize + EntrySize * count;
    if (!SetBuffer(length)) return false;
    PutU16(data, 0x8001);
    PutU16(data + 2, count);
    // The 16 header bytes read by Decode are not kept: the field and the bytes both take the fixed
    // header.
    memcpy(header, kFixedHeader, sizeof header);
    memcpy(data + 4, kFixedHeader, sizeof kFixedHeader);
    uint8_t* p = data + HeaderSize;
    for (uint32_t i = 0; i < count; ++i, p += EntrySize) {
        const GDATEntry& e = entries[i];
        p[0] = e.category;
        p[1] = e.index;
        p[2] = e.type;
        p[3] = e.e1;
        p[4] = e.e2;
        p[5] = e.e3;
        PutU16(p + 6, e.value);
    }
    size = length;
    return true;
}

bool ENT1::Export(const char* baseName) {
    if (!baseName) return false;
    ZFile out;
    for (uint32_t i = 0; i < count; ++i) {
        const GDATEntry& e = entries[i];
        // Row number and value are decimal, the key bytes hexadecimal:
        // "000002;0f;03;01;00;08;00;000042" is row 2, category 15, index 3, type 1, value 42.
        ZFilePrintf(&out, "%06d;%02x;%02x;%02x;%02x;%02x;%02x;%06d\n", static_cast<int>(i), e.category, e.index, e.type,
                    e.e1, e.e2, e.e3, e.value);
    }
    out.Finish();
    std::string path = std::string(baseName) + ".ent1";
    return out.Save(path.c_str());
}

void ENT1::SetRoom(int n) {
    ReleaseEntries();
    if (n <= 0) return;
    // room has 16 bits: without the cap 65536 would be stored as 0.
    if (n > 65535) n = 65535;
    entries = NewEntries(n);
    if (entries) room = static_cast<uint16_t>(n);
}

void ENT1::Reserve(int n) {
    if (n > 65535) n = 65535;
    if (n <= room) return;
    // The new block is requested before the old one is released, so a failed request leaves the
    // table as it was.
    GDATEntry* bigger = NewEntries(n);
    if (!bigger) return;
    if (entries && count > 0) memcpy(bigger, entries, sizeof(GDATEntry) * count);
    uint16_t kept = count;
    ReleaseEntries();
    entries = bigger;
    room = static_cast<uint16_t>(n);
    count = kept;
}

bool ENT1::Append(const GDATEntry& entry) {
    if (count >= room || !entries) return false;
    entries[count++] = entry;
    return true;
}

// Linear search; among duplicate keys the first in table order wins.
GDATEntry* ENT1::Find(uint8_t category, uint8_t index, uint8_t type, uint8_t e1, uint8_t e2, uint8_t e3) {
    for (uint32_t i = 0; i < count; ++i)
        if (KeyEquals(entries[i], category, index, type, e1, e2, e3)) return &entries[i];
    return nullptr;
}

GDATEntry* ENT1::FindAtLeast(uint8_t category, uint8_t index, uint8_t type, uint8_t e1, uint8_t e2, uint8_t e3,
                             unsigned* position) {
    for (uint32_t i = 0; i < count; ++i) {
        const GDATEntry& e = entries[i];
        // Each byte is tested by itself, not as one combined key: a search for category 15, index
        // 3 passes over an entry with category 16, index 0.
        if (e.category >= category && e.index >= index && e.type >= type && e.e1 >= e1 && e.e2 >= e2 && e.e3 >= e3) {
            if (position) *position = i;
            return &entries[i];
        }
    }
    return nullptr;
}

bool ENT1::Exists(uint8_t category, uint8_t index, uint8_t type, uint8_t e1, uint8_t e2, uint8_t e3) {
    return Find(category, index, type, e1, e2, e3) != nullptr;
}

ENT1* ENT1::Select(uint8_t category, uint8_t index) const {
    // Counting first gives the new table exactly the room it needs, since Append does not grow it.
    // No match yields an empty table, not null.
    int n = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (entries[i].category == category && entries[i].index == index) ++n;
    ENT1* picked = new ENT1();
    picked->SetRoom(n);
    for (uint32_t i = 0; i < count; ++i)
        if (entries[i].category == category && entries[i].index == index) picked->Append(entries[i]);
    return picked;
}

void ENT1::Sort() {
    // A stable sort keeps duplicates in their order, so Find still returns the same one of them
    // afterwards.
    if (entries && count > 1) std::stable_sort(entries, entries + count, EntryKeyLess);
}

void ENT1::SortAndTrim() {
    Sort();
    unsigned p = 0;
    // After the sort the removed entries form the tail. With 10 entries, 3 of them removed, p is 7
    // and count becomes 7; room stays, so Append can use the cleared places.
    if (FindAtLeast(255, 0, 0, 0, 0, 0, &p)) {
        std::fill(entries + p, entries + count, GDATEntry());
        count = static_cast<uint16_t>(p);
    }
}

GDATItem* MakeENT1Item(const GDATItem& raw, GDATKindMap* map) {
    ENT1* table = new ENT1(&raw, map);
    // Raw bytes without a copy mean that the copy failed. An item that had no bytes still gives an
    // empty table.
    if (raw.data && raw.capacity > 0 && !table->data) {
        delete table;
        return nullptr;
    }
    return table;
}
