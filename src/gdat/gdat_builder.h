// GDAT: a graphics archive under construction. A table of elements by
// number, each a block of bytes (ZMEM, owned), and the ENT1 entry table
// that names them. Archives are loaded or merged in, pictures, sounds and
// raw data are added under entry keys, whole categories removed; Finalize
// stores the version text (element 2) and the sorted table (element 0),
// and Write gives the GDAT2 form (magic 0x8005, little-endian) that the
// pack reader reads back.
//
// Element numbers: 0 the encoded entry table, 1 never assigned here
// (loaded and merged archives bring their own, the IMGD table), 2 the
// version text; new data takes the lowest free number from 3 up.
//
// Key bytes (category, index, type, e1, e2, e3) are taken as int and must
// be 0 to 255; the adders refuse other values with an error line.
#pragma once

#include <cstdint>
#include <vector>

#include "core/sys_init.h"

class ENT1;
class GDATPack;
class GImage;
class WaveSound;
class ZFile;
struct GDATEntry;

// What GetEntry finds.
struct GDATEntryInfo {
    uint32_t found = 0;
    uint32_t size = 0;
    const uint8_t* data = nullptr;  // the element's bytes, not owned
    uint32_t key = 0;               // category | index << 8 | type << 16 | e1 << 24
    uint32_t rest = 0;              // e2 | e3 << 8 | value << 16
};

// The date Finalize writes into the version text. Null restores the
// system's date (SysGetDate); tests set a fixed one.
using GDATDateSource = SysDate (*)();
void GDAT_SetDateSource(GDATDateSource source);

class GDAT {
public:
    // Element numbers and the written count are 16-bit.
    static constexpr int MaxCapacity = 65535;
    // Largest element 1 and up that the 16-bit size field of the file
    // holds (0xFFFF would be read back as 65,535 bytes whatever follows).
    static constexpr uint32_t MaxElementSize = 0xFFFE;
    // Entries the table has room for (30,000 after a replacing merge).
    static constexpr int EntryRoom = 40000;
    static constexpr int MergeEntryRoom = 30000;
    static constexpr int LoadCapacity = 20000;
    static constexpr int MergeCapacity = 30000;
    static constexpr int PlatformPCDOS = 3;
    static constexpr int PlatformPC9821 = 9;

    // Platform 3, no room for elements (capacity 0), an empty entry table.
    GDAT();
    ~GDAT();
    GDAT(const GDAT&) = delete;
    GDAT& operator=(const GDAT&) = delete;

    // Empty tables of capacity numbers (at most MaxCapacity), lastID 3 and
    // a fresh entry table; the old elements are released.
    bool Init(int capacity);
    // Larger tables keeping the elements; nothing when not larger.
    bool Grow(int capacity);
    // Reads an archive from the stream (GDATPack, automatic kind map) and
    // loads it. False for a null stream, and for an archive that is not
    // whole (the elements read in full are still loaded).
    bool Load(ZFile* stream);
    // Copies of the pack's non-empty elements under their own numbers (the
    // tables are made large enough for all of them) and the entry table of
    // element 0. False for a null or empty pack, or when element 0 is no
    // entry table.
    bool LoadFromPack(GDATPack* pack);

    // 3 or 9; false for any other value.
    bool SetPlatform(int value);

    // The lowest number from 3 up that holds nothing; 0, with the line
    // "No free ID? What do I do?", when none is free.
    int FindFreeID();
    // Stores a copy of the bytes as element id. False for null bytes, size
    // 0, an id outside the tables, and (with an error line) for elements 1
    // and up larger than MaxElementSize.
    bool AddElement(int id, const void* bytes, int size);
    // The text with its NUL as element 2; without force only while element
    // 2 is empty.
    bool SetVersionText(const char* text, bool force);

    // Stores the bytes under a free number and appends the entry naming it.
    // False, storing nothing, for null bytes, no free number, a refused
    // element or a full entry table.
    bool AddDataNeutral(const void* bytes, int size, int category, int index, int type, int e1, int e2, int e3);
    // As AddDataNeutral; when the key exists the bytes go under a new number
    // and the entry is pointed at it (the old element stays). Null bytes do
    // nothing (true).
    bool AddOrReplaceDataNeutral(const void* bytes, int size, int category, int index, int type, int e1, int e2,
                                 int e3);
    // Sets the value of the entry of that key, or appends it; no bytes.
    bool AddOrReplaceEntry(unsigned value, int category, int index, int type, int e1, int e2, int e3);
    // Encodes the sound (SND3 at 6,000 Hz on platform 9, SND6 at 11,127 Hz
    // otherwise) under a free number with a type-2 entry.
    bool AddSound(const WaveSound* sound, int category, int index, int e1, int e2, int e3);
    // Encodes the picture (IMG3 for item pictures and, unless preferIMG9,
    // on platform 9; IMG9 otherwise) under a free number with a type-1
    // entry. For IMG3 the caller's picture is recoloured and keyed first.
    bool AddImage(GImage* image, int category, int index, int e1, int e2, int e3, bool preferIMG9);
    // The bytes of a music file under a free number with the entry
    // {4, index, 3, 0, 2, 0}.
    bool AddMusic(const void* bytes, int size, int index);

    // Version text (first time only), sorted and trimmed entry table as
    // element 0, trailing empty elements dropped. False without tables.
    bool Finalize();
    // Reference counts of the elements from the entry table (see
    // NamesElement), at most 65,000; entries of types 1, 2, 3, 5, 7 and 8
    // that name numbers at or beyond the count get an error line.
    bool BuildUsage();
    // The GDAT2 form into the stream (ended with ZFile::Finish). False, the
    // stream untouched, without tables, without elements, or when an
    // element above MaxElementSize would be cut.
    bool Write(ZFile* stream);
    // Write, then ZFile::Save to the path (a temporary file renamed over the
    // target; a failed write or save leaves the old file).
    bool Save(const char* path);

    // The entry of that key and, when it names an element, its bytes.
    GDATEntryInfo* GetEntry(GDATEntryInfo* out, int category, int index, int type, int e1, int e2, int e3);

    // Reads the archive at path and merges it (see AddMerge below); false
    // when it cannot be opened or read whole, or the merge fails.
    bool AddMerge(const char* path, bool replace);
    // Without replace: the source's unreferenced elements under their own
    // numbers (never over elements this archive's entries name), then every
    // source entry, its element under a new number. With replace: every
    // source element under its own number and the source's entry table.
    bool AddMerge(GDAT* source, bool replace);
    // The source entries of that category or that type (-1: any), merged as
    // AddMerge does; with both -1 the source's unreferenced elements.
    bool MergeCategoryType(GDAT* source, int category, int type);
    // The source entries whose category or index is the one given (-1
    // matches no entry on that side) and whose type is the one given (-1:
    // any), merged as AddMerge does.
    bool MergeCategoryIndex(GDAT* source, int category, int index, int type);
    // The comparison report of this archive (the master) and the other,
    // appended to the stream: the element counts, the elements that one of
    // them holds but none of its entries names, and both sorted entry tables
    // side by side. False for a null archive or stream.
    bool WriteComparison(GDAT* other, ZFile* out);
    // Every entry of the category becomes a removed entry (category 255,
    // e1, e2, e3 and value 0); Finalize drops them.
    bool RemoveCategory(int category);

    // The element's bytes and size (null and 0 outside the tables).
    const uint8_t* ElementBytes(int id) const;
    uint32_t ElementSize(int id) const;

    int32_t platform = PlatformPCDOS;
    int32_t capacity = 0;
    int32_t lastID = 0;
    int32_t count = 0;
    std::vector<uint32_t> sizes;
    std::vector<uint8_t*> elements;  // ZMEM blocks, owned
    std::vector<uint16_t> usage;
    ENT1* entries = nullptr;  // owned

private:
    void ReleaseElements();
    void NewEntryTable(int room);
    // Stores a copy under id without the size limit (loads keep what the
    // archive holds; Write refuses what it cannot write).
    bool StoreElement(int id, const void* bytes, uint32_t size);
    void DropElement(int id);
    // Stores the bytes under id and appends the entry; undoes the store
    // when the entry does not fit.
    bool StoreWithEntry(int id, const void* bytes, int size, const GDATEntry& entry);
    // True when the entry names an element of this archive: the picture,
    // sound, music, text and data types (1, 2, 3, 5, 7, 8) by a value below
    // the count; the types that may also carry a value of their own (4, 6,
    // 9, 13, 14) by a value from 1 to below the count (0 is the entry
    // table itself).
    bool NamesElement(const GDATEntry& entry) const;
    // True when a merge copies the entry with an element: always for the
    // types 1, 2, 3, 5, 7 and 8; for the others when they name an element
    // that holds bytes (else their value is their own).
    bool EntryCarriesElement(const GDATEntry& entry) const;
    // Per element: how many entries name it (by EntryNamesElement).
    std::vector<uint32_t> CountReferences() const;
    // One source entry into this archive (its element under a new number).
    bool MergeEntry(GDAT* source, const GDATEntry& entry);
    // The source's unreferenced elements (all with everything) under their
    // own numbers; never over elements this archive's entries name.
    void CopyElementsOf(GDAT* source, bool everything);
};
