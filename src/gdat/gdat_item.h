// GDATItem: one element of a graphics archive held as a block of bytes, and
// the base of every item class that decodes such a block (pictures, sounds,
// texts, the entry table, animation tables). It also serves as a whole file
// held in memory: the converters of other games' files derive from it.
//
// An item owns its bytes (a ZMEM block of `capacity` bytes). `size` is the
// element's stored size in its archive and `fullSize` the second size some
// archive forms record; neither is interpreted here. `byteOrder` is the
// order of the archive the item came from (1 little-endian, 0 big-endian,
// the orders of ByteReader), set by the pack reader so codecs read words in
// the archive's order.
#pragma once

#include <cstdint>

class ZFile;

// Kind codes that the item classes set in `kind`.
enum GDATItemKind : uint32_t {
    GDAT_KIND_PLAIN = 0,
    GDAT_KIND_RAW1 = 2,
    GDAT_KIND_ENT1 = 5,
    GDAT_KIND_IMG1 = 7,
    GDAT_KIND_IMG3 = 9,
    GDAT_KIND_IMG7 = 13,
    GDAT_KIND_IMG9 = 15,
    GDAT_KIND_CREATURE_TABLES = 21,
    GDAT_KIND_MUS1 = 22,
    GDAT_KIND_SND1 = 26,
    GDAT_KIND_SND2 = 27,
    GDAT_KIND_SND3 = 28,
    GDAT_KIND_SND5 = 30,
    GDAT_KIND_SND6 = 31,
    GDAT_KIND_TXT2 = 37,
    GDAT_KIND_TXT3 = 38,
    GDAT_KIND_CW02 = 41,
    GDAT_KIND_ANM2_ATTR = 45,
    GDAT_KIND_ANM2_INFO = 46,
    GDAT_KIND_ANM2_FRAM = 47,
    GDAT_KIND_ANM2_SCAL = 48,
};

class GDATItem {
public:
    // Empty item: no bytes, kind 0, sizes 0, not decoded.
    GDATItem();
    // Copy of another item's kind, sizes, byte order and bytes (a fresh
    // block of the source's `capacity` bytes); `id` and `decoded` are not
    // copied. A stored size above the capacity is cut to the capacity.
    // When the block cannot be had the copy is empty (see CopiedFrom).
    GDATItem(const GDATItem& source);
    // The whole file (errors of the open are reported); an unreadable file
    // gives an empty item. capacity, size and fullSize equal the file size.
    explicit GDATItem(const char* path);
    // The stream's bytes from its position to its end; the stream is left
    // at its end. A null stream gives an empty item.
    explicit GDATItem(ZFile* stream);
    // A zeroed block of n bytes (none for n <= 0); size and fullSize 0.
    explicit GDATItem(int n);
    // A copy of n bytes; capacity, size and fullSize n.
    GDATItem(const void* bytes, uint32_t n);
    GDATItem& operator=(const GDATItem&) = delete;

    virtual ~GDATItem();
    // Parses the bytes into the class's decoded form; sets `kind` and
    // `decoded`. The plain item has no form: clears `decoded`, false.
    virtual bool Decode();
    // Rebuilds `data`, `capacity` and `size` from the decoded form.
    virtual bool Encode();
    // Writes the decoded form to files named from baseName.
    virtual bool Export(const char* baseName);

    bool SetID(int n);
    // A new zeroed block of n bytes; capacity n (0 and no block for n 0).
    // False, keeping the old block, when the new one cannot be had.
    bool SetBuffer(uint32_t n);
    // Writes the `capacity` bytes to the path; false when the save fails.
    bool WriteRaw(const char* path) const;
    // True for the picture kinds, 7 to 15.
    bool IsImage() const;

    // An empty item, for classes handed a null plain item.
    static const GDATItem& Empty();

    int32_t id = 0;
    uint32_t kind = GDAT_KIND_PLAIN;
    uint32_t capacity = 0;
    uint8_t* data = nullptr;
    uint32_t size = 0;
    uint32_t fullSize = 0;
    uint8_t decoded = 0;
    int byteOrder = 1;

protected:
    // For the copy constructors of item classes: true when this item holds
    // the source's bytes; otherwise logs "Can't create <tag> from copy."
    // as an error and returns false.
    bool CopiedFrom(const GDATItem& source, const char* tag) const;

private:
    void TakeBytes(const uint8_t* bytes, uint32_t n);
};
