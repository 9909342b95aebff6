// Block readers and writers shared by the DM1/CSB and DM2 dungeon files.
#include "dungeon/dungeon_blocks.h"

#include "core/log.h"

#include <cstring>
#include <vector>

#include "core/zfile.h"

namespace dungeon_blocks {

// Moves a dungeon between its file form and the in-memory model, one block at a time: header, map
// headers, column index, object list, texts, databases, map data, checksum. ReadHeaderBlock
// settles the byte order first, and later readers convert to the model's little-endian form. Map
// headers must be in place before ReadIndexBlocks, and tiles and object list before
// AssignFirstThings. Several readers drop the result of single reads, so ReadWhole asks the stream
// afterwards whether it ran short. For writing, counts, offsets and object list are prepared
// first, then WriteDungeonBody puts out the blocks in little-endian order.
bool ReadBytes(ZFile* stream, void* destination, uint32_t n) {
    if (n == 0) return true;
    return stream->Read(destination, n);
}

uint16_t Get16(const uint8_t* p, bool bigEndian) {
    return bigEndian ? uint16_t((p[0] << 8) | p[1]) : uint16_t(p[0] | (p[1] << 8));
}

void Swap16InPlace(uint8_t* p) {
    uint8_t t = p[0];
    p[0] = p[1];
    p[1] = t;
}

// Decodes field by field from raw bytes, so neither struct padding nor the machine's byte order
// matters. The sixteen thing counts start at byte 12 and end at byte 43.
void DecodeHeader(const uint8_t* raw, bool big, DungeonHeader* h) {
    h->randomSeed = Get16(raw + 0, big);
    h->mapDataSize = Get16(raw + 2, big);
    h->mapCount = raw[4];
    h->filler = raw[5];
    h->textDataSize = Get16(raw + 6, big);
    h->startPosition = Get16(raw + 8, big);
    h->objectListSize = Get16(raw + 10, big);
    for (int c = 0; c < kThingCategories; ++c) h->thingCounts[c] = Get16(raw + 12 + 2 * c, big);
}

// Guesses the order from the thing counts, since a database never holds more than 1022 records. A
// count of 4 stored high byte first (00 04) reads as 1024 in little-endian order and gives the
// file away; a count of 3 reads as 768 and decides nothing by itself.
bool HeaderLooksBigEndian(const uint8_t* raw) {
    for (int c = 0; c < kThingCategories; ++c)
        if (Get16(raw + 12 + 2 * c, false) > kDatabaseCapacity) return true;
    return false;
}

// Returns the first category whose count is over the limit, or -1 when all sixteen fit.
int OversizedDatabase(const DungeonHeader& h) {
    for (int c = 0; c < kThingCategories; ++c)
        if (h.thingCounts[c] > kDatabaseCapacity) return c;
    return -1;
}

// Brings a map header into the little-endian form that the MapHeader accessors expect, whichever
// order the file used.
void DecodeMapHeader(const uint8_t* raw, bool big, MapHeader* out) {
    std::memcpy(out->bytes, raw, kMapHeaderBytes);
    if (!big) return;
    // Words at 0, 8, 10, 12 and 14; bytes 2 to 7 are kept as stored.
    static const int words[] = {0, 8, 10, 12, 14};
    for (int o : words) Swap16InPlace(out->bytes + o);
}

// The column index has one entry for each x of each map, so its length is the sum of the widths:
// maps 10 and 32 wide need 42 entries.
unsigned ColumnCount(const MapHeader* headers, int mapCount) {
    unsigned n = 0;
    for (int m = 0; m < mapCount; ++m) n += unsigned(headers[m].Width());
    return n;
}

// Bytes one map takes in the map data block: its tiles, then four lists of one byte per entry. A
// 32 x 32 map with 3 creature types and 2 wall ornaments takes 1024 + 5 = 1029. ReadMaps and
// WriteMaps must move exactly these bytes, or the offsets from LayOutMapData go wrong.
unsigned MapDataBytes(const MapHeader& h) {
    return unsigned(h.Width() * h.Height()) + unsigned(h.CreatureTypeCount()) + unsigned(h.WallOrnamentCount()) +
           unsigned(h.FloorOrnamentCount()) + unsigned(h.DoorOrnamentCount());
}

bool ReadWordArray(ZFile* stream, uint16_t* words, unsigned count, bool big) {
    if (count == 0) return true;
    // Zeroed first, because the words are decoded even after a failed read; what the stream did
    // not deliver then comes out as 0.
    std::vector<uint8_t> raw(size_t(count) * 2, 0);
    bool ok = ReadBytes(stream, raw.data(), uint32_t(raw.size()));
    for (unsigned i = 0; i < count; ++i) words[i] = Get16(raw.data() + 2 * i, big);
    return ok;
}

// Turns records into little-endian form by swapping each 16-bit word. The caller passes only the
// records read from the file, since the rest of the block is already in model form.
void SwapRecordsFromBigEndian(int category, uint8_t* records, unsigned count, int recordSize) {
    bool bytesAt4 = category == 4 || category == 14;
    for (unsigned r = 0; r < count; ++r) {
        uint8_t* rec = records + size_t(r) * size_t(recordSize);
        for (int o = 0; o + 1 < recordSize; o += 2) {
            // In categories 4 and 14 the bytes at 4 and 5 are two separate byte values, not one
            // word, so they keep their places.
            if (bytesAt4 && o == 4) continue;
            Swap16InPlace(rec + o);
        }
    }
}

// The counts are widened to int before the addition, so the sum cannot wrap at 16 bits.
bool SpareDatabasesUsed(const DungeonHeader& h) {
    return h.thingCounts[11] + h.thingCounts[12] + h.thingCounts[13] > 0;
}

// Only categories 11 to 13 depend on wideSpare: they take 8 bytes per record when it is set and
// the table's size otherwise.
int RecordSizeOf(bool wideSpare, int category) {
    constexpr int kWideRecordSize = 8;
    return (wideSpare && category >= 11 && category <= 13) ? kWideRecordSize : Dungeon_GetRecordSizeTable()[category];
}

// One used record in any of the databases 11, 12 and 13 makes all three wide. The signature fits
// the recordSize callback of CheckDatabasesForWrite.
int WrittenRecordSize(Dungeon* d, int category) {
    bool wide = d->databases[11].used + d->databases[12].used + d->databases[13].used > 0;
    return RecordSizeOf(wide, category);
}

// Fills tiles and lists from the stream, taking dimensions and list counts from sizes. The maps
// follow each other without gaps, so a wrong size in one header shifts all maps after it. The data
// offsets in the headers are not used here.
void ReadMaps(ZFile* stream, Dungeon* d, const MapHeader* sizes) {
    int mapCount = d->header.mapCount;
    std::vector<uint8_t> column(32);
    for (int m = 0; m < mapCount; ++m) {
        DungeonMap& map = d->maps[m];
        const MapHeader& h = sizes[m];
        int w = h.Width(), ht = h.Height();
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y)
                if (x >= w || y >= ht) map.tiles[x][y] = 0;
        std::vector<uint8_t> tiles(size_t(w * ht), 0);
        ReadBytes(stream, tiles.data(), uint32_t(tiles.size()));
        // The file stores tiles column by column, y running fastest: in a map 3 wide and 5 high,
        // tile (2,1) is byte 2 * 5 + 1 = 11.
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < ht; ++y) map.tiles[x][y] = tiles[size_t(x * ht + y)];
        // The list counts come from 4-bit fields, so at most 15 bytes go into each 16-byte list. A
        // count of 0 reads nothing.
        ReadBytes(stream, map.creatureTypes, uint32_t(h.CreatureTypeCount()));
        ReadBytes(stream, map.wallOrnaments, uint32_t(h.WallOrnamentCount()));
        ReadBytes(stream, map.floorOrnaments, uint32_t(h.FloorOrnamentCount()));
        ReadBytes(stream, map.doorOrnaments, uint32_t(h.DoorOrnamentCount()));
    }
}

// Hands out the object list in order, one entry to each tile whose things bit is set, going by
// map, then x, then y. Needs the tiles and the object list loaded. *consumed receives the number
// of entries used, which may be less than the list's length.
bool AssignFirstThings(Dungeon* d, unsigned* consumed) {
    unsigned k = 0;
    bool ok = true;
    int mapCount = d->header.mapCount;
    for (int m = 0; m < mapCount; ++m) {
        DungeonMap& map = d->maps[m];
        for (int x = 0; x < 32; ++x) {
            for (int y = 0; y < 32; ++y) {
                map.firstThings[x][y] = kThingEnd;
                if (!TileHasThings(map.tiles[x][y])) continue;
                if (k >= d->objectListLength) {
                    // With the list used up, the scan goes on so that the remaining flagged tiles
                    // get kThingEnd instead of an old id; the result is then false.
                    ok = false;
                    continue;
                }
                map.firstThings[x][y] = d->objectList[k++];
            }
        }
    }
    if (consumed) *consumed = k;
    return ok;
}

// The reverse of AssignFirstThings: gathers the first things in the same map, x, y order. The
// return value counts all flagged tiles, even beyond capacity, so a call with a null out gives the
// size to allocate.
unsigned CollectFirstThings(Dungeon* d, const MapHeader* sizes, uint16_t* out, unsigned capacity) {
    unsigned n = 0;
    int mapCount = d->header.mapCount;
    for (int m = 0; m < mapCount; ++m) {
        const DungeonMap& map = d->maps[m];
        int w = sizes[m].Width(), ht = sizes[m].Height();
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < ht; ++y)
                if (TileHasThings(map.tiles[x][y])) {
                    if (out && n < capacity) out[n] = map.firstThings[x][y];
                    ++n;
                }
    }
    return n;
}

// Each entry holds the number of flagged tiles in all columns before it, across maps, which is
// where that column's first things start in the object list. Columns with 2, 0 and 3 such tiles
// give 0, 2, 2. The old index is replaced.
bool RebuildColumnIndex(Dungeon* d, const MapHeader* sizes) {
    int mapCount = d->header.mapCount;
    if (!d->AllocColumnIndex(ColumnCount(sizes, mapCount))) return false;
    unsigned i = 0;
    uint16_t running = 0;
    for (int m = 0; m < mapCount; ++m) {
        const DungeonMap& map = d->maps[m];
        int w = sizes[m].Width(), ht = sizes[m].Height();
        for (int x = 0; x < w; ++x) {
            // Stored before the column's own tiles are counted, so the entry is a start position
            // and not an end.
            d->columnIndex[i++] = running;
            for (int y = 0; y < ht; ++y)
                if (TileHasThings(map.tiles[x][y])) ++running;
        }
    }
    return true;
}

// Empties the model before a file is read into it. Only the 32 x 32 corner of each tile plane is
// cleared, the part that file maps can reach; markers and extended maps are left alone.
void ClearForFile(Dungeon* d) {
    std::memset(&d->header, 0, sizeof d->header);
    std::memset(d->mapHeaders, 0, sizeof d->mapHeaders);
    for (int m = 0; m < kMaxMaps; ++m) {
        DungeonMap& map = d->maps[m];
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
    d->FreeArrays();
    d->checksum = 0;
    const int* sizes = Dungeon_GetRecordSizeTable();
    // Databases start with the table's record sizes; ReadDatabases replaces a block when the file
    // needs another size.
    for (int c = 0; c < kThingCategories; ++c) d->AllocDatabase(c, sizes[c]);
}

// Gives back the databases and word arrays but leaves header, maps and tiles as they are.
void ReleaseFileBlocks(Dungeon* d) {
    for (int c = 0; c < kThingCategories; ++c) d->FreeDatabase(c);
    d->FreeArrays();
}

// Reads the header and settles the byte order for the blocks after it. Fails on a short read or an
// oversized database. *bigEndian is set only on success, while *header may already be overwritten
// on failure.
bool ReadHeaderBlock(ZFile* stream, bool allowBigEndian, DungeonHeader* header, bool* bigEndian) {
    uint8_t raw[kDungeonHeaderBytes] = {};
    if (!stream->Read(raw, kDungeonHeaderBytes)) return false;
    bool big = allowBigEndian && HeaderLooksBigEndian(raw);
    DecodeHeader(raw, big, header);
    int oversized = OversizedDatabase(*header);
    if (big && oversized >= 0) {
        // Too full in either byte order: name the database as the file's
        // own (little-endian) order counts it.
        big = false;
        DecodeHeader(raw, false, header);
        oversized = OversizedDatabase(*header);
    }
    if (oversized >= 0) {
        // A database holds at most 1022 records: the file is damaged.
        LogError("Database %d holds %d things (at most %u): can't read file\n", oversized,
                 header->thingCounts[oversized], kDatabaseCapacity);
        return false;
    }
    *bigEndian = big;
    return true;
}

// Reads the three word blocks that follow the map headers. d->header and d->mapHeaders must be
// filled, as they give the lengths. False means an allocation failed; a short read is not reported
// here.
bool ReadIndexBlocks(ZFile* stream, Dungeon* d, bool big) {
    unsigned columns = ColumnCount(d->mapHeaders, d->header.mapCount);
    if (!d->AllocColumnIndex(columns)) return false;
    ReadWordArray(stream, d->columnIndex, columns, big);
    if (!d->AllocObjectList(d->header.objectListSize)) return false;
    ReadWordArray(stream, d->objectList, d->header.objectListSize, big);
    // Texts are words like every other block: a big-endian file's text comes
    // to the model in little-endian order.
    if (!d->AllocTextData(d->header.textDataSize)) return false;
    ReadWordArray(stream, d->textData, d->header.textDataSize, big);
    return true;
}

// Loads the records in category order. The counts must have passed ReadHeaderBlock: a block of
// 1022 records then has room for whatever the header announces.
bool ReadDatabases(ZFile* stream, Dungeon* d, const int* recordSizes, bool big) {
    for (int c = 0; c < kThingCategories; ++c) {
        int size = recordSizes[c];
        ThingDatabase& db = d->databases[c];
        // An existing block is kept if it has the right record size and full capacity. Otherwise a
        // new one is made with every byte 0xFF, so records beyond the count begin with a null
        // link.
        if (!db.records || db.recordSize != size || db.capacity < kDatabaseCapacity) {
            if (!d->AllocDatabaseFilled(c, size)) return false;
        }
        unsigned count = d->header.thingCounts[c];
        db.used = count;
        ReadBytes(stream, db.records, uint32_t(count) * uint32_t(size));
        if (big) SwapRecordsFromBigEndian(c, db.records, count, size);
    }
    return true;
}

// Compares the sum of the bytes before the current position with the two bytes at it. It looks at
// the data directly and does not read from the stream, so call it once the map data is read and
// before ReadChecksum. With check off, or fewer than two bytes left, it reports no difference.
bool ChecksumDiffers(ZFile* stream, bool check) {
    const uint32_t at = stream->Tell();
    if (!check || at == 0 || stream->Remaining() < 2) return false;
    const uint8_t* bytes = stream->Data() + at;
    const uint16_t stored = uint16_t(bytes[0] | (bytes[1] << 8));
    return stored != uint16_t(stream->Checksum(0, at) & 0xFFFF);
}

// When the two bytes cannot be read, d->checksum keeps its earlier value.
void ReadChecksum(ZFile* stream, Dungeon* d) {
    uint16_t sum = 0;
    if (stream->ReadU16(&sum, 1)) d->checksum = sum;
}

// Bytes left over are only logged; the caller decides from the result whether they matter.
bool AtFileEnd(ZFile* stream) {
    if (stream->AtEnd()) return true;
    LogPrint("File: %d bytes remaining?\n", int(stream->Remaining()));
    return false;
}

bool ReadWhole(ZFile* stream) {
    if (!stream->ReadPastEnd()) return true;
    LogWarning("The file of %u bytes ends before the dungeon does.", stream->Size());
    return false;
}

// Places the maps one after another and stores the offsets in written, the sizes coming from
// d->mapHeaders. If map 0 takes 1029 bytes, map 1 starts at 1029. On failure some offsets are
// already set, but mapDataSize is unchanged.
bool LayOutMapData(Dungeon* d, MapHeader* written) {
    uint32_t total = 0;
    for (int m = 0; m < d->header.mapCount; ++m) {
        // Stops before an offset too large for its 16-bit field would be cut off.
        if (total > 0xFFFF) break;
        written[m].SetDataOffset(uint16_t(total));
        total += MapDataBytes(d->mapHeaders[m]);
    }
    if (total > 0xFFFF) {
        LogError("Map data of %u bytes does not fit the file\n", total);
        return false;
    }
    d->header.mapDataSize = uint16_t(total);
    return true;
}

// The header keeps the length in 16 bits, so 65535 entries is the most a file can state.
bool ObjectListFits(unsigned count) {
    if (count <= 0xFFFF) return true;
    LogError("Object list of %u entries does not fit the file\n", count);
    return false;
}

// Copies the counts into the header. Run it before WriteDungeonBody, which writes the header first
// and would otherwise store old counts.
void CountThings(Dungeon* d) {
    for (int c = 0; c < kThingCategories; ++c) d->header.thingCounts[c] = uint16_t(d->databases[c].used);
}

namespace {
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t(v >> 8));
}
bool WriteBuffer(ZFile* stream, const std::vector<uint8_t>& bytes) {
    // Nothing to write counts as success, and the stream is not handed the pointer of an empty
    // vector, which may be null.
    if (bytes.empty()) return true;
    return stream->Write(bytes.data(), uint32_t(bytes.size()));
}
}  // namespace

// Writes the fields in the order and at the offsets DecodeHeader reads; a change to one must be
// made in both.
bool WriteHeader(ZFile* stream, const DungeonHeader& h) {
    std::vector<uint8_t> out;
    out.reserve(kDungeonHeaderBytes);
    Put16(out, h.randomSeed);
    Put16(out, h.mapDataSize);
    out.push_back(h.mapCount);
    out.push_back(h.filler);
    Put16(out, h.textDataSize);
    Put16(out, h.startPosition);
    Put16(out, h.objectListSize);
    for (int c = 0; c < kThingCategories; ++c) Put16(out, h.thingCounts[c]);
    return WriteBuffer(stream, out);
}

bool WriteMapHeader(ZFile* stream, const MapHeader& h) {
    // The model keeps map headers in the little-endian file form.
    std::vector<uint8_t> out(h.bytes, h.bytes + kMapHeaderBytes);
    return WriteBuffer(stream, out);
}

bool WriteWords(ZFile* stream, const uint16_t* words, unsigned count) {
    std::vector<uint8_t> out;
    out.reserve(size_t(count) * 2);
    for (unsigned i = 0; i < count; ++i) Put16(out, words[i]);
    return WriteBuffer(stream, out);
}

// Writes the layout ReadMaps reads: tiles column by column, then creature types, wall, floor and
// door ornaments.
bool WriteMaps(ZFile* stream, Dungeon* d, const MapHeader* sizes) {
    int mapCount = d->header.mapCount;
    for (int m = 0; m < mapCount; ++m) {
        const DungeonMap& map = d->maps[m];
        const MapHeader& h = sizes[m];
        int w = h.Width(), ht = h.Height();
        std::vector<uint8_t> out;
        // Room for the four lists at their longest, 4 * 15 = 60 bytes.
        out.reserve(size_t(w * ht) + 60);
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < ht; ++y) out.push_back(map.tiles[x][y]);
        out.insert(out.end(), map.creatureTypes, map.creatureTypes + h.CreatureTypeCount());
        out.insert(out.end(), map.wallOrnaments, map.wallOrnaments + h.WallOrnamentCount());
        out.insert(out.end(), map.floorOrnaments, map.floorOrnaments + h.FloorOrnamentCount());
        out.insert(out.end(), map.doorOrnaments, map.doorOrnaments + h.DoorOrnamentCount());
        if (!WriteBuffer(stream, out)) return false;
    }
    return true;
}

// To be run before anything is written. The callback gives the record size the target format
// wants; an empty database may have any size, since none of its records reach the file.
bool CheckDatabasesForWrite(Dungeon* d, int (*recordSize)(Dungeon* d, int category)) {
    for (int c = 0; c < kThingCategories; ++c) {
        const ThingDatabase& db = d->databases[c];
        if (db.used > kDatabaseCapacity) {
            LogError("Database %d holds %u things (at most %u): can't write file\n", c, db.used, kDatabaseCapacity);
            return false;
        }
        int need = recordSize(d, c);
        if (db.records && db.used > 0 && db.recordSize != need) {
            LogError("Database %d holds %d-byte records; the file needs %d\n", c, db.recordSize, need);
            return false;
        }
    }
    return true;
}

// Writes the whole dungeon in file order. The caller must first have set header counts and sizes,
// the offsets in writtenMapHeaders and the object list, whose length has to agree with
// header.objectListSize. A failure can leave a partly written stream.
bool WriteDungeonBody(ZFile* stream, Dungeon* d, const MapHeader* writtenMapHeaders, bool embedded) {
    DungeonHeader& header = d->header;
    // The text block is written with the header's length, so the array must hold at least that
    // many words or the write would run past its end.
    if (header.textDataSize > 0 && (!d->textData || d->textDataLength < header.textDataSize)) return false;

    if (!WriteHeader(stream, header)) return false;
    for (int m = 0; m < header.mapCount; ++m)
        if (!WriteMapHeader(stream, writtenMapHeaders[m])) return false;

    // Made anew from the current tiles, since edits to things bits leave the stored index out of
    // date.
    if (!RebuildColumnIndex(d, d->mapHeaders)) return false;
    if (!WriteWords(stream, d->columnIndex, d->columnIndexLength)) return false;
    if (!WriteWords(stream, d->objectList, d->objectListLength)) return false;
    if (!WriteWords(stream, d->textData, header.textDataSize)) return false;

    for (int c = 0; c < kThingCategories; ++c) {
        const ThingDatabase& db = d->databases[c];
        // A database without a block fails the write even when its count is 0.
        if (!db.records) return false;
        uint32_t bytes = db.used * uint32_t(db.recordSize);
        if (bytes > 0 && !stream->Write(db.records, bytes)) return false;
    }

    if (!WriteMaps(stream, d, d->mapHeaders)) return false;

    if (!embedded) {
        // The sum covers what has been written so far, so it must be taken before its own two
        // bytes go out. An embedded dungeon gets neither checksum nor Finish.
        d->checksum = uint16_t(stream->ChecksumAll() & 0xFFFF);
        uint8_t sum[2] = {uint8_t(d->checksum & 0xFF), uint8_t(d->checksum >> 8)};
        if (!stream->Write(sum, 2)) return false;
        stream->Finish();
    }
    return true;
}

namespace {

// A reference that names a record the database does not hold.
bool BeyondCount(const Dungeon* d, ThingId id) {
    // The null test comes first because end markers carry an index above any count and would look
    // like damage. With 5 records in use, index 5 is the first one beyond.
    return !IsNullThing(id) && ThingIndex(id) >= d->databases[ThingCategory(id)].used;
}

// Walks a chain from first over records in use, at most kMaxChainLength
// things; true when it comes back to a thing it passed. *holds is set when
// the chain reaches the record `self`.
bool ChainLoops(Dungeon* d, ThingId first, ThingId self, bool* holds) {
    // One mark for each of the 1024 values a 10-bit index can take, in each category. The position
    // bits are left out, so the same record met at another position still counts as a repeat.
    std::vector<uint8_t> seen(size_t(kThingCategories) * 1024, 0);
    ThingId id = first;
    // The chain also ends at a reference beyond the count, so GetNextThing is asked only about
    // records in use. A chain of over 512 different things is not called a loop.
    for (int n = 0; n < kMaxChainLength && !IsNullThing(id) && !BeyondCount(d, id); ++n) {
        if ((id & 0x3FFF) == (self & 0x3FFF) && holds) *holds = true;
        uint8_t& mark = seen[size_t(ThingCategory(id)) * 1024 + ThingIndex(id)];
        if (mark) return true;
        mark = 1;
        id = d->GetNextThing(id);
    }
    return false;
}

}  // namespace

// Counts and logs damage without repairing anything, and returns the total, 0 for none. It counts
// references, not causes: one ring of records reached from three tiles adds three to loops.
int ReportDamage(Dungeon* d, const MapHeader* sizes, bool checksumBad) {
    unsigned beyond = 0, loops = 0, selfHolding = 0, offsets = 0;
    // References: the first things of the tiles, every record's next link,
    // and the possessions of creatures and contents of containers.
    for (int m = 0; m < d->header.mapCount; ++m) {
        int w = sizes[m].Width(), ht = sizes[m].Height();
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < ht; ++y) {
                if (!TileHasThings(d->maps[m].tiles[x][y])) continue;
                ThingId first = d->maps[m].firstThings[x][y];
                if (BeyondCount(d, first))
                    ++beyond;
                else if (ChainLoops(d, first, kThingNone, nullptr))
                    ++loops;
            }
    }
    for (int c = 0; c < kThingCategories; ++c) {
        const ThingDatabase& db = d->databases[c];
        // The next link fills the first two bytes of a record, so smaller records have none to
        // check.
        if (!db.records || db.recordSize < 2) continue;
        for (unsigned i = 0; i < db.used && i < db.capacity; ++i) {
            const uint8_t* r = db.records + size_t(i) * size_t(db.recordSize);
            if (BeyondCount(d, ReadLE16(r))) ++beyond;
            // Records of categories 4 and 9 hold a second reference at byte 2, the start of the
            // chain of things inside them.
            if ((c == 4 || c == 9) && db.recordSize >= 4) {
                ThingId inside = ReadLE16(r + 2);
                if (BeyondCount(d, inside)) {
                    ++beyond;
                    continue;
                }
                bool holds = false;
                // Position 0 will do for the record's own id, as ChainLoops compares without
                // position bits. A container in its own contents chain is counted in selfHolding
                // even if that chain ends normally.
                if (ChainLoops(d, inside, MakeThingId(c, i, 0), &holds)) ++loops;
                if (holds && c == 9) ++selfHolding;
            }
        }
    }
    for (int m = 0; m < d->header.mapCount; ++m)
        if (unsigned(sizes[m].DataOffset()) + MapDataBytes(sizes[m]) > d->header.mapDataSize) ++offsets;
    if (beyond) LogWarning("Damaged dungeon: %u references to records beyond their database's count.", beyond);
    if (loops) LogWarning("Damaged dungeon: %u chains of things loop back on themselves.", loops);
    if (selfHolding) LogWarning("Damaged dungeon: %u containers hold themselves.", selfHolding);
    if (checksumBad) LogWarning("Damaged dungeon: the checksum does not match the data.");
    if (offsets) LogWarning("Damaged dungeon: %u maps have their data past the map data.", offsets);
    return int(beyond + loops + selfHolding + offsets + (checksumBad ? 1 : 0));
}

}  // namespace dungeon_blocks
