// The four tables of a Dungeon Master II creature animation, each an item
// class: ANM2_FRAM (the four pictures and the scale row of each frame),
// ANM2_INFO (sound, sequence end and flags of each frame), ANM2_SCAL (the
// scale rows) and ANM2_ATTR (the first frame of each animation id).
//
// Every table keeps 256 rows in memory, starting at their defaults, and
// encodes only the rows in use (up to `lastRow`, or the used slots of
// ATTR), multi-byte values little-endian. Rows outside 0 to 255 are refused.
// Decode only marks the item decoded: the rows keep their defaults.
#pragma once

#include <cstdint>

#include "gdat/gdat_item.h"

constexpr int kANM2Rows = 256;

// A row number the tables have room for.
inline bool ANM2RowValid(int row) { return row >= 0 && row < kANM2Rows; }

// The shared form of the row tables: `RowBytes` bytes a row, rows up to
// `lastRow` in use (none while it is -1).
template <int RowBytes, uint32_t Kind>
class ANM2RowTable : public GDATItem {
public:
    bool Decode() override {
        kind = Kind;
        decoded = 1;
        return true;
    }
    // The rows in use become the item's bytes.
    bool Encode() override;
    // There is nothing to export.
    bool Export(const char*) override { return true; }

    int32_t lastRow;
    uint8_t rows[kANM2Rows][RowBytes];

protected:
    // Every row holds the default row; `firstLast` is the initial lastRow.
    ANM2RowTable(const GDATItem* raw, const char* tag, const uint8_t (&defaults)[RowBytes], int32_t firstLast);
    // Raises lastRow to the row; false for a row outside 0 to 255.
    bool Use(int row) {
        if (!ANM2RowValid(row)) return false;
        if (row > lastRow) lastRow = row;
        return true;
    }
};

// Frames: 8 bytes a row; default 16, 19, 18, 19, 12, 0, 0, 16.
class ANM2_FRAM : public ANM2RowTable<8, GDAT_KIND_ANM2_FRAM> {
public:
    ANM2_FRAM();
    explicit ANM2_FRAM(const GDATItem* raw);

    // Bytes 0-3: the frame's four picture numbers.
    bool SetImages(int row, int a, int b, int c, int d);
    // Byte 5: the frame's scale row.
    bool SetScaleRow(int row, int value);
};

// Frame information: 4 bytes a row; default 127 (no sound), 31, 0, 16.
class ANM2_INFO : public ANM2RowTable<4, GDAT_KIND_ANM2_INFO> {
public:
    ANM2_INFO();
    explicit ANM2_INFO(const GDATItem* raw);

    bool SetSound(int row, int value);  // byte 0
    bool ClearSound(int row);           // byte 0 := 127
    bool SetEndSequence(int row);       // byte 1 := 15
    bool SetAction(int row);            // byte 2 bit 7
    bool SetStoppable(int row);         // byte 2 bit 6
    bool SetFlags(int row, int value);  // byte 2
    bool SetByte3(int row, int value);  // byte 3
};

// Scale rows: 4 bytes a row, default 0; no row in use at the start.
class ANM2_SCAL : public ANM2RowTable<4, GDAT_KIND_ANM2_SCAL> {
public:
    ANM2_SCAL();
    explicit ANM2_SCAL(const GDATItem* raw);

    // The row after the last one in use, set from the values; the row
    // written, or -1 when the table is full.
    int NewRow(int a, int b, int c, int d);
    // Stores the values in the byte order a, c, b, d; false for a row
    // outside 0 to 255.
    bool SetRow(int row, int a, int b, int c, int d);
};

// Animation attributes: the first frame of each animation id (-1 empty).
class ANM2_ATTR : public GDATItem {
public:
    ANM2_ATTR();
    explicit ANM2_ATTR(const GDATItem* raw);
    bool Decode() override;
    bool Encode() override;
    bool Export(const char* baseName) override;

    // False for an id outside 0 to 255.
    bool SetSlot(int animationId, int firstFrame);

    int32_t slots[kANM2Rows];
};
