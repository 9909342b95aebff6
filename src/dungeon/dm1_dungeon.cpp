// DUNGEON.DAT of Dungeon Master and Chaos Strikes Back: reader (either byte
// order) and little-endian writer.
#include "dungeon/dm1_dungeon.h"

#include <cstring>
#include <vector>

#include "core/log.h"
#include "core/zfile.h"
#include "dungeon/dungeon_blocks.h"

using namespace dungeon_blocks;

DM1Dungeon::DM1Dungeon() {
    kind = 1;
    std::memset(&header, 0, sizeof header);
    std::memset(mapHeaders, 0, sizeof mapHeaders);
    for (int m = 0; m < kMaxMaps; ++m) {
        DungeonMap& map = maps[m];
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y) {
                map.tiles[x][y] = 0;
                map.firstThings[x][y] = kThingEnd;
            }
        std::memset(map.creatureTypes, 0, sizeof map.creatureTypes);
        std::memset(map.wallOrnaments, 0, sizeof map.wallOrnaments);
        std::memset(map.floorOrnaments, 0, sizeof map.floorOrnaments);
        std::memset(map.doorOrnaments, 0, sizeof map.doorOrnaments);
    }
    FreeArrays();
    checksum = 0;
    const int* sizes = Dungeon_GetRecordSizeTable();
    for (int c = 0; c < kThingCategories; ++c) AllocDatabase(c, sizes[c]);
}

DM1Dungeon::~DM1Dungeon() {
    for (int c = 0; c < kThingCategories; ++c) FreeDatabase(c);
    FreeArrays();
}

bool DM1Dungeon::Read(ZFile* stream, bool embedded) {
    littleEndian = 1;
    if (!stream) return false;
    if (!embedded) stream->Rewind();

    uint8_t raw[kDungeonHeaderBytes] = {};
    if (!stream->Read(raw, kDungeonHeaderBytes)) return false;
    bool big = HeaderLooksBigEndian(raw);
    DungeonHeader h;
    DecodeHeader(raw, big, &h);
    int oversized = OversizedDatabase(h);
    if (oversized >= 0) {
        // A database holds at most 1022 records: the file is damaged.
        LogError("Database %d holds %d things (at most %u): can't read file\n", oversized,
                 h.thingCounts[oversized], kDatabaseCapacity);
        return false;
    }
    if (big) littleEndian = 0;
    header = h;

    // One release of the game carries this start position; it means map 10.
    if (header.mapCount == 11 && header.startPosition == ((12u << 12) | 10u)) header.startPosition = 0xA000;

    for (int m = 0; m < header.mapCount; ++m) {
        uint8_t mh[kMapHeaderBytes] = {};
        ReadBytes(stream, mh, kMapHeaderBytes);
        DecodeMapHeader(mh, big, &mapHeaders[m]);
    }

    unsigned columns = ColumnCount(mapHeaders, header.mapCount);
    if (!AllocColumnIndex(columns)) return false;
    ReadWordArray(stream, columnIndex, columns, big);

    if (!AllocObjectList(header.objectListSize)) return false;
    ReadWordArray(stream, objectList, header.objectListSize, big);

    // Texts are words like every other block: a big-endian file's text comes
    // to the model in little-endian order.
    if (!AllocTextData(header.textDataSize)) return false;
    ReadWordArray(stream, textData, header.textDataSize, big);

    const int* sizes = Dungeon_GetRecordSizeTable();
    for (int c = 0; c < kThingCategories; ++c) {
        ThingDatabase& db = databases[c];
        if (!db.records || db.recordSize != sizes[c] || db.capacity < kDatabaseCapacity) {
            if (!AllocDatabaseFilled(c, sizes[c])) return false;
        }
        unsigned count = header.thingCounts[c];
        db.used = count;
        uint32_t bytes = uint32_t(count) * uint32_t(sizes[c]);
        ReadBytes(stream, db.records, bytes);
        if (big) SwapRecordsFromBigEndian(c, db.records, count, sizes[c]);
    }

    ReadMaps(stream, this, mapHeaders);

    unsigned consumed = 0;
    bool ok = AssignFirstThings(this, &consumed);
    spareObjectEntries = objectListLength - consumed;

    // The checksum is taken even from a file whose object list ran out, so
    // that a saved game around it still ends where it should.
    uint16_t sum = 0;
    if (stream->ReadU16(&sum, 1)) checksum = sum;
    if (!ok) return false;

    if (stream->AtEnd()) return true;
    LogPrint("File: %d bytes remaining?\n", int(stream->Remaining()));
    return false;
}

namespace {
int Dm1RecordSize(Dungeon*, int category) { return Dungeon_GetRecordSizeTable()[category]; }
}  // namespace

bool DM1Dungeon::Write(ZFile* stream, bool embedded) {
    if (!stream) return false;
    if (!embedded) stream->Rewind();

    if (!CheckDatabasesForWrite(this, Dm1RecordSize)) return false;
    for (int c = 0; c < kThingCategories; ++c) header.thingCounts[c] = uint16_t(databases[c].used);

    // Map data offsets and size, from what is written below.
    uint32_t total = 0;
    for (int m = 0; m < header.mapCount; ++m) {
        if (total > 0xFFFF) break;
        mapHeaders[m].SetDataOffset(uint16_t(total));
        total += MapDataBytes(mapHeaders[m]);
    }
    if (total > 0xFFFF) {
        LogError("Map data of %u bytes does not fit the file\n", total);
        return false;
    }
    header.mapDataSize = uint16_t(total);

    // Object list: the first things of the tiles in tile order, then the
    // spare entries the file carried after them.
    unsigned prefix = CollectFirstThings(this, mapHeaders, nullptr, 0);
    unsigned spare = spareObjectEntries <= objectListLength ? spareObjectEntries : objectListLength;
    if (prefix + spare > 0xFFFF) {
        LogError("Object list of %u entries does not fit the file\n", prefix + spare);
        return false;
    }
    std::vector<uint16_t> list(prefix + spare);
    CollectFirstThings(this, mapHeaders, list.data(), prefix);
    for (unsigned i = 0; i < spare; ++i) list[prefix + i] = objectList[objectListLength - spare + i];
    if (!AllocObjectList(unsigned(list.size()))) return false;
    if (!list.empty()) std::memcpy(objectList, list.data(), list.size() * sizeof(uint16_t));
    header.objectListSize = uint16_t(list.size());

    return WriteDungeonBody(stream, this, mapHeaders, embedded);
}

bool DM1Dungeon::SaveFile(const char* path, bool embedded) { return SaveDungeonFile(this, path, embedded); }
