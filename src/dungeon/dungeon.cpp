// Dungeon: construction, storage of the record blocks and arrays, the base
// virtual operations, and record lookup and allocation.
#include "dungeon/dungeon.h"

#include <cstdlib>
#include <cstring>

#include "core/zfile.h"
#include "core/zmem.h"

namespace {

const int kRecordSizes[kThingCategories] = {4, 6, 4, 8, 16, 4, 4, 4, 4, 8, 4, 2, 2, 2, 8, 4};

// Handed out for a null id so that callers reading "the next link" of it see
// 0xFFFF. Refreshed on every hand-out in case a caller wrote into it, and one
// per thread, so that a write on one thread never shows on another.
uint8_t* NullRecord() {
    thread_local uint8_t record[16];
    std::memset(record, 0xFF, sizeof record);
    return record;
}

}  // namespace

ThingId ThingEnd() { return kThingEnd; }
ThingId ThingNone() { return kThingNone; }

const int* Dungeon_GetRecordSizeTable() { return kRecordSizes; }

Dungeon::Dungeon() {
    kind = 0;
    littleEndian = 1;
    std::memset(&header, 0, sizeof header);
    std::memset(mapHeaders, 0, sizeof mapHeaders);
    std::memset(dm2MapHeaders, 0, sizeof dm2MapHeaders);
    std::memset(maps, 0, sizeof maps);
    header.mapCount = 1;
    header.startPosition = 0;
    for (int m = 0; m < kMaxMaps; ++m) {
        // A 5 x 5 map: width and height fields 4, the word's other bits kept.
        uint16_t word = mapHeaders[m].SizeWord();
        word = static_cast<uint16_t>((word & ~0xFFC0u) | (4u << 6) | (4u << 11));
        mapHeaders[m].SetSizeWord(word);
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y) maps[m].firstThings[x][y] = kThingEnd;
    }
    extendedMaps = nullptr;
    extendedMapCount = 0;
    markers = nullptr;
    columnIndex = nullptr;
    columnIndexLength = 0;
    objectList = nullptr;
    objectListLength = 0;
    textSize = 0;
    textData = nullptr;
    textDataLength = 0;
    std::memset(databases, 0, sizeof databases);
    checksum = 0;
}

Dungeon::~Dungeon() {
    // Releases whatever is still held; the helpers clear their pointers, so a
    // subclass that released its blocks first causes no second release.
    if (markers) ZReleaseMem(markers);
    markers = nullptr;
    for (int c = 0; c < kThingCategories; ++c) FreeDatabase(c);
    FreeArrays();
    FreeExtendedMaps();
}

bool Dungeon::DumpToFile(const char*) { return false; }

bool Dungeon::LoadFile(const char* path, bool) {
    ZFile file;
    file.Open(path, true);
    return false;
}

bool Dungeon::Read(ZFile*, bool) { return false; }
bool Dungeon::SaveFile(const char*, bool) { return false; }
bool Dungeon::Dump(ZFile*) { return false; }
bool Dungeon::ExportScript(ZFile*) { return false; }

// ------------------------------------------------------------------ storage

bool Dungeon::AllocDatabase(int category, int recordSize, unsigned capacity) {
    if (!AllocDatabaseFilled(category, recordSize, capacity)) return false;
    ThingDatabase& db = databases[category];
    std::memset(db.records, 0, size_t(capacity) * size_t(recordSize));
    for (unsigned i = 0; i < capacity; ++i) WriteLE16(db.records + size_t(i) * recordSize, 0xFFFF);
    return true;
}

bool Dungeon::AllocDatabaseFilled(int category, int recordSize, unsigned capacity) {
    if (category < 0 || category >= kThingCategories) return false;
    if (recordSize < 2 || recordSize > 64 || capacity == 0 || capacity > kDatabaseCapacity) return false;
    uint8_t* block = static_cast<uint8_t*>(ZRequestMem(int(capacity), recordSize));
    if (!block) return false;
    std::memset(block, 0xFF, size_t(capacity) * size_t(recordSize));
    FreeDatabase(category);
    ThingDatabase& db = databases[category];
    db.records = block;
    db.recordSize = recordSize;
    db.capacity = capacity;
    db.used = 0;
    return true;
}

void Dungeon::FreeDatabase(int category) {
    if (category < 0 || category >= kThingCategories) return;
    ThingDatabase& db = databases[category];
    if (db.records) ZReleaseMem(db.records);
    db.records = nullptr;
    db.used = 0;
    db.capacity = 0;
}

namespace {
bool AllocWords(uint16_t*& array, unsigned& length, unsigned count) {
    if (array) ZReleaseMem(array);
    array = nullptr;
    length = 0;
    if (count == 0) return true;
    array = static_cast<uint16_t*>(ZRequestMem(int(count), 2));
    if (!array) return false;
    length = count;
    return true;
}
}  // namespace

bool Dungeon::AllocColumnIndex(unsigned count) { return AllocWords(columnIndex, columnIndexLength, count); }
bool Dungeon::AllocObjectList(unsigned count) { return AllocWords(objectList, objectListLength, count); }
bool Dungeon::AllocTextData(unsigned count) { return AllocWords(textData, textDataLength, count); }

void Dungeon::FreeArrays() {
    AllocColumnIndex(0);
    AllocObjectList(0);
    AllocTextData(0);
}

bool Dungeon::AllocExtendedMaps(int mapCount) {
    if (mapCount < 1 || mapCount > kMaxMaps) return false;
    // Up to 128 MB: too large for the ZMEM ceiling, so from the plain heap.
    auto* planes = static_cast<ExtendedMap*>(std::calloc(size_t(mapCount), sizeof(ExtendedMap)));
    if (!planes) return false;
    FreeExtendedMaps();
    extendedMaps = planes;
    extendedMapCount = mapCount;
    return true;
}

void Dungeon::FreeExtendedMaps() {
    std::free(extendedMaps);
    extendedMaps = nullptr;
    extendedMapCount = 0;
}

ExtendedMap* Dungeon::GetExtendedMap(int map) {
    if (!extendedMaps || map < 0 || map >= extendedMapCount) return nullptr;
    return &extendedMaps[map];
}

// ------------------------------------------------------------------ records

uint8_t* Dungeon::GetRecordUnchecked(int category, unsigned index) {
    // Kept as the cheap accessor of the link code, but never past the block:
    // a database without records or an index beyond it gives null.
    return GetRecord(category, index);
}

uint8_t* Dungeon::GetThingRecord(ThingId id) {
    if (IsNullThing(id)) return NullRecord();
    return GetRecord(ThingCategory(id), ThingIndex(id));
}

ThingId Dungeon::GetNextThing(ThingId id) {
    if (IsNullThing(id)) return kThingNone;
    const uint8_t* record = GetRecord(ThingCategory(id), ThingIndex(id));
    if (!record) return kThingNone;
    return ReadLE16(record);
}

int Dungeon::GetThingSubtype(ThingId id) {
    if (IsNullThing(id)) return 0;
    const uint8_t* r = GetRecord(ThingCategory(id), ThingIndex(id));
    if (!r) return 0;
    switch (ThingCategory(id)) {
        case 3:
        case 5:
        case 6:
        case 10:
            return ReadLE16(r + 2) & 0x7F;
        case 4:
            return static_cast<int8_t>(r[4]);
        case 8:
            return (ReadLE16(r + 2) >> 8) & 0x1F;
        default:
            return 0;
    }
}

ThingId Dungeon::AllocRecord(int category) {
    if (category < 0 || category >= kThingCategories) return kThingEnd;
    ThingDatabase& db = databases[category];
    // The id can only name indices below 1022, and a record must exist.
    unsigned limit = db.capacity < kDatabaseCapacity ? db.capacity : kDatabaseCapacity;
    if (db.used >= limit) return kThingEnd;
    ThingId id = MakeThingId(category, db.used, 0);
    ++db.used;
    return id;
}

ThingId Dungeon::CreateRecord(int category) {
    if (category < 0 || category >= kThingCategories || !databases[category].records) return kThingEnd;
    return AllocRecord(category);
}

int Dungeon::WalkChain(ThingId first, bool (*visit)(ThingId id, void* ctx), void* ctx) {
    int visited = 0;
    ThingId id = first;
    while (visited < kMaxChainLength && !IsNullThing(id)) {
        if (!GetRecord(ThingCategory(id), ThingIndex(id))) break;
        ++visited;
        if (visit && !visit(id, ctx)) break;
        id = GetNextThing(id);
    }
    return visited;
}
