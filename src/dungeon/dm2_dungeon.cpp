// Dungeon file of Dungeon Master II: reader and writer (little-endian).
#include "dungeon/dm2_dungeon.h"

#include <cstring>
#include <vector>

#include "core/log.h"
#include "core/zfile.h"
#include "dungeon/dungeon_blocks.h"

using namespace dungeon_blocks;

namespace {
constexpr int kWideRecordSize = 8;

bool SpareDatabasesUsed(const DungeonHeader& h) {
    return h.thingCounts[11] + h.thingCounts[12] + h.thingCounts[13] > 0;
}

void SyncDataFields(const MapHeader& from, MapHeader* to) {
    uint16_t word = uint16_t((to->SizeWord() & 0x003F) | (from.SizeWord() & 0xFFC0));
    to->SetSizeWord(word);
    to->bytes[10] = uint8_t((to->bytes[10] & 0xF0) | (from.bytes[10] & 0x0F));
    to->bytes[11] = uint8_t((to->bytes[11] & 0xF0) | (from.bytes[11] & 0x0F));
    to->bytes[12] = from.bytes[12];
}
}  // namespace

DM2Dungeon::DM2Dungeon() {
    kind = 3;
    std::memset(&header, 0, sizeof header);
    std::memset(mapHeaders, 0, sizeof mapHeaders);
    std::memset(dm2MapHeaders, 0, sizeof dm2MapHeaders);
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

DM2Dungeon::~DM2Dungeon() {
    for (int c = 0; c < kThingCategories; ++c) FreeDatabase(c);
    FreeArrays();
}

bool DM2Dungeon::LoadFile(const char* path, bool embedded) {
    ZFile* stream = new ZFile();
    stream->Open(path, true);
    bool ok = Read(stream, embedded);
    delete stream;
    return ok;
}

bool DM2Dungeon::Read(ZFile* stream, bool embedded) {
    if (!stream) return false;
    if (!embedded) stream->Rewind();

    uint8_t raw[kDungeonHeaderBytes] = {};
    if (!stream->Read(raw, kDungeonHeaderBytes)) return false;
    DungeonHeader h;
    DecodeHeader(raw, false, &h);
    int oversized = OversizedDatabase(h);
    if (oversized >= 0) {
        LogError("Database %d holds %d things (at most %u): can't read file\n", oversized,
                 h.thingCounts[oversized], kDatabaseCapacity);
        return false;
    }
    header = h;

    for (int m = 0; m < header.mapCount; ++m) {
        uint8_t mh[kMapHeaderBytes] = {};
        ReadBytes(stream, mh, kMapHeaderBytes);
        std::memcpy(dm2MapHeaders[m].bytes, mh, kMapHeaderBytes);
        std::memcpy(mapHeaders[m].bytes, mh, kMapHeaderBytes);
    }

    unsigned columns = ColumnCount(mapHeaders, header.mapCount);
    if (!AllocColumnIndex(columns)) return false;
    ReadWordArray(stream, columnIndex, columns, false);
    if (!AllocObjectList(header.objectListSize)) return false;
    ReadWordArray(stream, objectList, header.objectListSize, false);
    if (!AllocTextData(header.textDataSize)) return false;
    ReadWordArray(stream, textData, header.textDataSize, false);

    // Record sizes come from this file alone: the table's, with 8-byte
    // records in databases 11 to 13 when any of them holds things.
    const int* sizes = Dungeon_GetRecordSizeTable();
    bool wide = SpareDatabasesUsed(header);
    for (int c = 0; c < kThingCategories; ++c) {
        int size = (wide && c >= 11 && c <= 13) ? kWideRecordSize : sizes[c];
        ThingDatabase& db = databases[c];
        if (!db.records || db.recordSize != size || db.capacity < kDatabaseCapacity) {
            if (!AllocDatabaseFilled(c, size)) return false;
        }
        unsigned count = header.thingCounts[c];
        db.used = count;
        ReadBytes(stream, db.records, uint32_t(count) * uint32_t(size));
    }

    ReadMaps(stream, this, mapHeaders);

    if (!AssignFirstThings(this, nullptr)) return false;

    if (embedded) return true;
    uint16_t sum = 0;
    if (stream->ReadU16(&sum, 1)) checksum = sum;
    if (stream->AtEnd()) return true;
    LogPrint("File: %d bytes remaining?\n", int(stream->Remaining()));
    return false;
}

namespace {
// Databases 11 to 13 take the wide record size once any of them is in use.
int Dm2RecordSize(Dungeon* d, int category) {
    bool wide = d->databases[11].used + d->databases[12].used + d->databases[13].used > 0;
    return (wide && category >= 11 && category <= 13) ? kWideRecordSize : Dungeon_GetRecordSizeTable()[category];
}
}  // namespace

bool DM2Dungeon::Write(ZFile* stream, bool embedded) {
    if (!stream) return false;
    if (!embedded) stream->Rewind();

    if (!CheckDatabasesForWrite(this, Dm2RecordSize)) return false;

    // The fields that size a map's data (width, height, list counts) are
    // taken from mapHeaders, which sizes the tiles and lists written below,
    // so the written map headers always describe the written data; so are
    // the map data offsets and size.
    uint32_t total = 0;
    for (int m = 0; m < header.mapCount; ++m) {
        if (total > 0xFFFF) break;
        SyncDataFields(mapHeaders[m], &dm2MapHeaders[m]);
        dm2MapHeaders[m].SetDataOffset(uint16_t(total));
        total += MapDataBytes(mapHeaders[m]);
    }
    if (total > 0xFFFF) {
        LogError("Map data of %u bytes does not fit the file\n", total);
        return false;
    }
    header.mapDataSize = uint16_t(total);

    unsigned count = CollectFirstThings(this, mapHeaders, nullptr, 0);
    if (count > 0xFFFF) {
        LogError("Object list of %u entries does not fit the file\n", count);
        return false;
    }
    if (!AllocObjectList(count)) return false;
    CollectFirstThings(this, mapHeaders, objectList, count);
    header.objectListSize = uint16_t(count);

    for (int c = 0; c < kThingCategories; ++c) header.thingCounts[c] = uint16_t(databases[c].used);
    return WriteDungeonBody(stream, this, dm2MapHeaders, embedded);
}

bool DM2Dungeon::SaveFile(const char* path, bool embedded) { return SaveDungeonFile(this, path, embedded); }
