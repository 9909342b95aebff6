// DUNGEON.DAT of Dungeon Master and Chaos Strikes Back: reader (either byte
// order) and little-endian writer.
#include "dungeon/dm1_dungeon.h"

#include <cstring>
#include <vector>

#include "core/zfile.h"
#include "dungeon/dungeon_blocks.h"
#include "dungeon/game_ids.h"

using namespace dungeon_blocks;

DM1Dungeon::DM1Dungeon() {
    kind = kDungeonKindDungeonMaster;
    ClearForFile(this);
}

DM1Dungeon::~DM1Dungeon() { ReleaseFileBlocks(this); }

bool DM1Dungeon::Read(ZFile* stream, bool embedded) {
    littleEndian = 1;
    if (!stream) return false;
    if (!embedded) stream->Rewind();

    DungeonHeader h;
    bool big = false;
    if (!ReadHeaderBlock(stream, true, &h, &big)) return false;
    if (big) littleEndian = 0;
    header = h;

    // One release of the game carries this start position; it means map 10.
    if (header.mapCount == 11 && header.startPosition == ((12u << 12) | 10u)) header.startPosition = 0xA000;

    for (int m = 0; m < header.mapCount; ++m) {
        uint8_t mh[kMapHeaderBytes] = {};
        ReadBytes(stream, mh, kMapHeaderBytes);
        DecodeMapHeader(mh, big, &mapHeaders[m]);
    }

    if (!ReadIndexBlocks(stream, this, big)) return false;
    int sizes[kThingCategories];
    for (int c = 0; c < kThingCategories; ++c) sizes[c] = RecordSizeOf(SpareDatabasesUsed(header), c);
    if (!ReadDatabases(stream, this, sizes, big)) return false;
    ReadMaps(stream, this, mapHeaders);

    unsigned consumed = 0;
    bool ok = AssignFirstThings(this, &consumed);
    spareObjectEntries = objectListLength - consumed;

    // The checksum is taken even from a file whose object list ran out, so
    // that a saved game around it still ends where it should.
    const bool checksumBad = ChecksumDiffers(stream, !embedded && !big);
    ReadChecksum(stream, this);
    if (!ok || !ReadWhole(stream)) return false;
    ReportDamage(this, mapHeaders, checksumBad);
    return AtFileEnd(stream);
}

namespace {
int Dm1RecordSize(Dungeon* d, int category) { return WrittenRecordSize(d, category); }
}  // namespace

bool DM1Dungeon::Write(ZFile* stream, bool embedded) {
    if (!stream) return false;
    if (!embedded) stream->Rewind();

    if (!CheckDatabasesForWrite(this, Dm1RecordSize)) return false;
    CountThings(this);

    // Map data offsets and size, from what is written below.
    if (!LayOutMapData(this, mapHeaders)) return false;

    // Object list: the first things of the tiles in tile order, then the
    // spare entries the file carried after them.
    unsigned prefix = CollectFirstThings(this, mapHeaders, nullptr, 0);
    unsigned spare = spareObjectEntries <= objectListLength ? spareObjectEntries : objectListLength;
    if (!ObjectListFits(prefix + spare)) return false;
    std::vector<uint16_t> list(prefix + spare);
    CollectFirstThings(this, mapHeaders, list.data(), prefix);
    for (unsigned i = 0; i < spare; ++i) list[prefix + i] = objectList[objectListLength - spare + i];
    if (!AllocObjectList(unsigned(list.size()))) return false;
    if (!list.empty()) std::memcpy(objectList, list.data(), list.size() * sizeof(uint16_t));
    header.objectListSize = uint16_t(list.size());

    return WriteDungeonBody(stream, this, mapHeaders, embedded);
}

bool DM1Dungeon::SaveFile(const char* path, bool embedded) { return SaveDungeonFile(this, path, embedded); }
