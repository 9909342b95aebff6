// Dungeon file of Dungeon Master II: reader and writer (little-endian).
#include "dungeon/dm2_dungeon.h"

#include <cstring>

#include "core/zfile.h"
#include "dungeon/dungeon_blocks.h"
#include "dungeon/game_ids.h"

using namespace dungeon_blocks;

namespace {
void SyncDataFields(const MapHeader& from, MapHeader* to) {
    uint16_t word = uint16_t((to->SizeWord() & 0x003F) | (from.SizeWord() & 0xFFC0));
    to->SetSizeWord(word);
    to->bytes[10] = uint8_t((to->bytes[10] & 0xF0) | (from.bytes[10] & 0x0F));
    to->bytes[11] = uint8_t((to->bytes[11] & 0xF0) | (from.bytes[11] & 0x0F));
    to->bytes[12] = from.bytes[12];
}
}  // namespace

DM2Dungeon::DM2Dungeon() {
    kind = kDungeonKindDungeonMaster2;
    ClearForFile(this);
    std::memset(dm2MapHeaders, 0, sizeof dm2MapHeaders);
}

DM2Dungeon::~DM2Dungeon() { ReleaseFileBlocks(this); }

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

    DungeonHeader h;
    bool big = false;
    if (!ReadHeaderBlock(stream, false, &h, &big)) return false;
    header = h;

    for (int m = 0; m < header.mapCount; ++m) {
        uint8_t mh[kMapHeaderBytes] = {};
        ReadBytes(stream, mh, kMapHeaderBytes);
        std::memcpy(dm2MapHeaders[m].bytes, mh, kMapHeaderBytes);
        std::memcpy(mapHeaders[m].bytes, mh, kMapHeaderBytes);
    }

    if (!ReadIndexBlocks(stream, this, false)) return false;

    // Record sizes come from this file alone: the table's, with 8-byte
    // records in databases 11 to 13 when any of them holds things.
    bool wide = SpareDatabasesUsed(header);
    int sizes[kThingCategories];
    for (int c = 0; c < kThingCategories; ++c) sizes[c] = RecordSizeOf(wide, c);
    if (!ReadDatabases(stream, this, sizes, false)) return false;

    ReadMaps(stream, this, mapHeaders);

    if (!AssignFirstThings(this, nullptr) || !ReadWhole(stream)) return false;

    const bool checksumBad = ChecksumDiffers(stream, !embedded);
    ReportDamage(this, mapHeaders, checksumBad);
    if (embedded) return true;
    ReadChecksum(stream, this);
    return AtFileEnd(stream);
}

namespace {
int Dm2RecordSize(Dungeon* d, int category) { return WrittenRecordSize(d, category); }
}  // namespace

bool DM2Dungeon::Write(ZFile* stream, bool embedded) {
    if (!stream) return false;
    if (!embedded) stream->Rewind();

    if (!CheckDatabasesForWrite(this, Dm2RecordSize)) return false;

    // The fields that size a map's data (width, height, list counts) are
    // taken from mapHeaders, which sizes the tiles and lists written below,
    // so the written map headers always describe the written data; so are
    // the map data offsets and size.
    for (int m = 0; m < header.mapCount; ++m) SyncDataFields(mapHeaders[m], &dm2MapHeaders[m]);
    if (!LayOutMapData(this, dm2MapHeaders)) return false;

    unsigned count = CollectFirstThings(this, mapHeaders, nullptr, 0);
    if (!ObjectListFits(count)) return false;
    if (!AllocObjectList(count)) return false;
    CollectFirstThings(this, mapHeaders, objectList, count);
    header.objectListSize = uint16_t(count);

    CountThings(this);
    return WriteDungeonBody(stream, this, dm2MapHeaders, embedded);
}

bool DM2Dungeon::SaveFile(const char* path, bool embedded) { return SaveDungeonFile(this, path, embedded); }
