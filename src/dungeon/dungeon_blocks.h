// The blocks that the DM1/CSB and DM2 dungeon files share: the 44-byte
// header, map headers, column index, object list, text, the sixteen record
// databases and the per-map tiles and lists. Each block is read as bytes and
// decoded field by field in the file's byte order, and written field by
// field little-endian. Readers of both formats and the saved games use them.
#pragma once

#include <cstdint>

#include "core/zfile.h"
#include "dungeon/dungeon.h"

class ZFile;

namespace dungeon_blocks {

// Reads n bytes of a block (a short stream copies what it has and logs its
// own line); n == 0 reads nothing. The result is that of the stream read.
bool ReadBytes(ZFile* stream, void* destination, uint32_t n);

uint16_t Get16(const uint8_t* p, bool bigEndian);
void Swap16InPlace(uint8_t* p);

// Decodes the 44 header bytes in the given byte order (the map count and
// filler bytes are single bytes in either order).
void DecodeHeader(const uint8_t* raw, bool bigEndian, DungeonHeader* header);
// The 16 thing counts of the raw header read as little-endian words: a file
// is big-endian when any of them is above the capacity of a database.
bool HeaderLooksBigEndian(const uint8_t* raw);
// Index of the first database whose count is above the capacity, or -1.
int OversizedDatabase(const DungeonHeader& header);

// Decodes one map header; a big-endian file has its words (offsets 0, 8,
// 10, 12 and 14) swapped, bytes 2 to 7 are single bytes.
void DecodeMapHeader(const uint8_t* raw, bool bigEndian, MapHeader* out);

// Sum over the first mapCount maps of their widths (the column index length).
unsigned ColumnCount(const MapHeader* headers, int mapCount);

// Bytes of one map's data block: its tiles and its four lists, with the
// counts of that map header.
unsigned MapDataBytes(const MapHeader& header);

// Reads count words into a new block (swapping a big-endian file).
bool ReadWordArray(ZFile* stream, uint16_t* words, unsigned count, bool bigEndian);

// Swaps the 16-bit words of records read from a big-endian file; the
// single-byte fields (a creature group's type and cells, a missile's kinetic
// energy and attack, bytes 4 and 5 of categories 4 and 14) stay as they are.
void SwapRecordsFromBigEndian(int category, uint8_t* records, unsigned count, int recordSize);

// Databases 11 to 13 are spare: they hold 8-byte records once any of them
// is in use (as when a game's actuators are moved there), the table's size
// otherwise. Both dungeon files follow this rule.
bool SpareDatabasesUsed(const DungeonHeader& header);
int RecordSizeOf(bool wideSpare, int category);
// The record size the file gets for a database of the dungeon.
int WrittenRecordSize(Dungeon* d, int category);

// Reads the tiles (column by column) and four lists of the first mapCount
// maps. Tiles of the 32 x 32 area outside a map's size become 0, so a map
// holds only what its file gave it.
void ReadMaps(ZFile* stream, Dungeon* d, const MapHeader* sizes);

// Gives each tile with bit 4 the next object list entry, in tile order
// (maps in order, x outer, y inner, over the 32 x 32 area); every other
// tile gets ThingEnd. False when the object list runs out. *consumed is the
// number of entries taken.
bool AssignFirstThings(Dungeon* d, unsigned* consumed);

// The first things of the tiles with bit 4 within each map's size, in tile
// order: the object list entries a reader of the written file will take.
// Writes at most capacity entries to out (out may be null) and returns how
// many there are.
unsigned CollectFirstThings(Dungeon* d, const MapHeader* sizes, uint16_t* out, unsigned capacity);

// Rebuilds columnIndex: per map and column, the number of tiles with bit 4
// in all earlier columns. False when the block cannot be had.
bool RebuildColumnIndex(Dungeon* d, const MapHeader* sizes);

// Empties a dungeon for a file's reader: header, map headers, tiles (0),
// first things (ThingEnd) and map lists cleared, no column index, object
// list or text, checksum 0, and an empty database of the table's record
// size in each category.
void ClearForFile(Dungeon* d);
// Releases the databases and the column index, object list and text.
void ReleaseFileBlocks(Dungeon* d);

// Reads the 44 header bytes into *header, in big-endian order when
// allowBigEndian and the thing counts say so (*bigEndian tells which).
// False when the stream is short or a database count is above the
// capacity (a damaged file; logged).
bool ReadHeaderBlock(ZFile* stream, bool allowBigEndian, DungeonHeader* header, bool* bigEndian);

// Reads the column index (its length from d->mapHeaders), object list and
// text, each into a new block of the size d->header gives. False only when
// a block cannot be had.
bool ReadIndexBlocks(ZFile* stream, Dungeon* d, bool bigEndian);

// Reads the sixteen databases, d->header.thingCounts[c] records of
// recordSizes[c] bytes each (a block of another size or capacity is
// replaced). False only when a block cannot be had.
bool ReadDatabases(ZFile* stream, Dungeon* d, const int* recordSizes, bool bigEndian);

// After a read: one warning line, with its count, per kind of damage the
// dungeon shows (references beyond a database's count, chains that loop,
// containers holding themselves, a checksum that does not match, map data
// past the map data size). Returns how many damaged places it found.
int ReportDamage(Dungeon* d, const MapHeader* sizes, bool checksumBad);

// With check set and the two checksum bytes at the stream's position: true
// when they differ from the sum of every byte before them (as the writers
// make it). The position does not move.
bool ChecksumDiffers(ZFile* stream, bool check);

// Takes the two checksum bytes into d->checksum when the stream has them.
void ReadChecksum(ZFile* stream, Dungeon* d);
// True at the end of the stream; else logs how much remains.
bool AtFileEnd(ZFile* stream);
// False, with a warning, when a read of the dungeon ran past the end of the
// stream (a cut file: its last blocks were made up of nothing).
bool ReadWhole(ZFile* stream);

// Sets the data offsets of the written map headers and d->header.mapDataSize
// from the sizes of d->mapHeaders (which size what WriteMaps writes). False
// (logged) when the map data does not fit the file.
bool LayOutMapData(Dungeon* d, MapHeader* writtenMapHeaders);
// False (logged) when an object list of count entries does not fit the file.
bool ObjectListFits(unsigned count);
// The header's thing counts from the databases.
void CountThings(Dungeon* d);

bool WriteHeader(ZFile* stream, const DungeonHeader& header);
bool WriteMapHeader(ZFile* stream, const MapHeader& header);
bool WriteWords(ZFile* stream, const uint16_t* words, unsigned count);
bool WriteMaps(ZFile* stream, Dungeon* d, const MapHeader* sizes);

// Refuses to write a database holding more than the file can index or whose
// records are not of the size recordSize(category) gives.
bool CheckDatabasesForWrite(Dungeon* d, int (*recordSize)(Dungeon* d, int category));

// Everything of the file after the header counts are settled: the header,
// the written map headers, column index, object list, texts, databases,
// tiles and (unless embedded) the checksum. Map sizes come from
// d->mapHeaders.
bool WriteDungeonBody(ZFile* stream, Dungeon* d, const MapHeader* writtenMapHeaders, bool embedded);

// Writes the dungeon into a new stream and saves it to path; true only when
// both the writing and the saving worked. A dungeon that cannot be written
// whole is not saved at all, so the file at path stays as it was.
template <class FileDungeon>
bool SaveDungeonFile(FileDungeon* d, const char* path, bool embedded) {
    ZFile* stream = new ZFile();
    bool saved = d->Write(stream, embedded) && stream->Save(path);
    delete stream;
    return saved;
}

}  // namespace dungeon_blocks
