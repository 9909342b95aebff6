// WestwoodPak: the PAK archives of Eye of the Beholder and Lands of Lore
// (also their TLK archives): read, built from files, listed and unpacked.
// In mode 1 a load prints the directory of an AESOP resource file instead
// (aesop_directory.h).
//
// PAK layout, numbers u32 little-endian:
//   directory  per entry: offset of its bytes from the start of the file,
//              then its name (at most 32 characters) and a NUL; after the
//              last entry the end offset (the file length)
//   data       the entries' bytes one after another; the first offset is
//              therefore the directory's length
// A reader ends the directory where the first offset points or at an empty
// name; an end offset of 0 stands for the file's length. When the first
// offset lies inside the directory, the names are read on to an empty name
// or to an offset equal to the file's length. An entry whose offset lies
// inside the directory, past the file or below the previous sound offset is
// damaged: its bytes are not read, and the entry before it runs to the next
// sound offset.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZFile;
class GDATItem;

// Capacity of an archive: a further entry is refused.
constexpr int kPakMaxEntries = 1024;
// Longest entry name kept; its block holds the NUL too.
constexpr int kPakNameMax = 32;

class WestwoodPak {
public:
    enum Mode : int32_t { MODE_PAK = 0, MODE_AESOP = 1 };

    explicit WestwoodPak(int32_t mode = MODE_PAK);
    virtual ~WestwoodPak();
    WestwoodPak(const WestwoodPak&) = delete;
    WestwoodPak& operator=(const WestwoodPak&) = delete;

    // The output file name (a ZMEM copy; replaces an earlier one). False
    // when the copy cannot be made.
    bool SetName(const char* path);
    const char* GetName() const { return outputName_; }

    // Mode 1: prints the AESOP directory of the stream (true when the file
    // holds its first table part). Otherwise reads a PAK archive, replacing
    // the entries held: true when a directory was read (also one of no
    // entries), false for a stream too short for one.
    bool Load(ZFile* stream);
    // Writes the archive from the stream's start: names upper-cased, the
    // offsets from the entries' sizes; the stream is finished. False for an
    // invalid stream or an archive past 4 GiB.
    bool Write(ZFile* stream) const;
    // Appends a file (its open is reported) as an entry named by its name
    // and extension, cut to 32 characters. False when it cannot be read or
    // the archive is full.
    bool AddFile(const char* path);
    // Writes "<prefix>_header.csv" and every entry to "<prefix><name>"
    // (a decoded entry also through its Export to "<prefix><name>.decomp").
    // A name holding "..", "/" or "\" would leave the folder and is refused;
    // a damaged entry is reported with its reason and nothing is written
    // for it. False when there are no entries or any entry failed.
    bool Extract(const char* prefix) const;
    // "name,size[,deleted][,added]" per entry into the stream (finished),
    // or to the console when none is given.
    bool List(ZFile* stream) const;
    // Index of the entry with exactly this name, or -1.
    int Find(const char* name) const;
    // Marks the entry deleted (Write ignores the mark); false when not found.
    bool MarkDeleted(const char* name);

    int32_t Mode() const { return mode_; }
    int EntryCount() const { return static_cast<int>(entries_.size()); }
    // Entry fields; null / 0 for an index out of range.
    const char* EntryName(int i) const;
    uint32_t EntryOffset(int i) const;
    uint32_t EntrySize(int i) const;
    const GDATItem* EntryItem(int i) const;
    // Why the entry is damaged (its bytes are then not read); "" for a
    // sound entry, null for an index out of range.
    const char* EntryDamage(int i) const;

    // True for a name that would reach outside an extraction folder.
    static bool IsUnsafeName(const char* name);

private:
    struct Entry {
        uint32_t offset = 0;
        uint32_t size = 0;
        char name[kPakNameMax + 1] = {};
        bool deleted = false;
        bool added = false;
        // Why the directory's offset of this entry cannot be its own (its
        // bytes are then not read); empty for a sound entry.
        std::string damage;
        std::unique_ptr<GDATItem> item;
    };
    const Entry* At(int i) const;
    bool ReadPak(const uint8_t* bytes, uint32_t n);

    int32_t mode_;
    char* outputName_ = nullptr;
    std::vector<Entry> entries_;
    int lastIndex_ = -1;
};
