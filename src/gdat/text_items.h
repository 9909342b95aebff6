// Text items of a graphics archive. TXT2 items are lists of zero-terminated
// strings. TXT3 items are the game's texts: every byte is stored as
// (~t - i) mod 256, t the text byte and i its position in the item, and the
// spell rune syllables are written as one-letter codes (` and a to w) that
// GetExpandedString spells out.
#pragma once

#include <cstdint>
#include <vector>

#include "gdat/gdat_item.h"

class GDATKindMap;

// The syllables of the rune codes ` (LO), a (UM) ... w (SAR), in code order.
extern const char* const DM2RuneSyllables[24];

// What both text kinds hold: a list of strings owned by the item.
class GDATTextItem : public GDATItem {
public:
    ~GDATTextItem() override;
    GDATTextItem(const GDATTextItem&) = delete;
    GDATTextItem& operator=(const GDATTextItem&) = delete;

    bool Encode() override { return true; }
    // "<baseName>.txt": every string and a line end; false when it cannot
    // be saved.
    bool Export(const char* baseName) override;

    unsigned GetCount() const { return static_cast<unsigned>(strings.size()); }
    // Null when index is not below the count.
    const char* GetString(unsigned index) const;

    std::vector<char*> strings;  // ZMEM strings

protected:
    GDATTextItem() = default;
    GDATTextItem(const GDATItem* raw, const char* tag);
    // The bytes Decode may read: the stored size, never past the block.
    uint32_t Length() const;
    void ReleaseStrings();
    // Appends a copy of n bytes as a string; false when it cannot be had.
    bool AddString(const uint8_t* bytes, uint32_t n);
    // Splits the bytes into strings at each zero byte; bytes after the last
    // zero form one more string when keepTail is set and are dropped when
    // not. False when a string cannot be had.
    bool Split(const uint8_t* bytes, uint32_t n, bool keepTail);
};

class TXT2 : public GDATTextItem {
public:
    explicit TXT2(const GDATItem* raw);
    // The zero-terminated strings; a tail without a zero is dropped. Kind 37.
    bool Decode() override;
};

class TXT3 : public GDATTextItem {
public:
    TXT3();
    explicit TXT3(const GDATItem* raw);
    // Transforms a copy of the bytes and splits it at the zero bytes; a tail
    // without a zero is one more string. Kind 38.
    bool Decode() override;
    // The first string and a zero byte, transformed; false when there is no
    // string or the bytes cannot be had.
    bool Encode() override;

    // The string with the rune codes spelled out and { } dropped, in a
    // 1024-byte buffer of the thread that the next call overwrites (at most
    // 1023 characters); null when index is not below the count.
    const char* GetExpandedString(unsigned index) const;
    // The text becomes the only string of an item that has none; an item
    // with strings stays as it is (true). False for a null text.
    bool SetText(const char* text);
    // The first string becomes first string + text; false for a null text
    // or when there is no string.
    bool AppendText(const char* text);
};

// Item factory makers (see item_factory.h).
GDATItem* MakeTXT2Item(const GDATItem& raw, GDATKindMap* map);
GDATItem* MakeTXT3Item(const GDATItem& raw, GDATKindMap* map);
