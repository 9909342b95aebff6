// Mazes: a grid of tiles with a fixed number of bytes per tile.
// MazeDataBase holds one; CmzMazeFile unpacks a Lands of Lore ".cmz" file
// (a CPS container around a maze) and writes it as the unpacked "%s.maz"
// file that the Lands of Lore importer reads.
//
// Unpacked maze, numbers u16 little-endian:
//   0  width (tiles)
//   2  height (tiles)
//   4  bytes per tile
//   6  width x height x bytes per tile bytes, tile after tile row by row
#pragma once

#include <cstdint>

#include "formats/game_data_file.h"

class MazeDataBase : public GameDataFile {
public:
    MazeDataBase() = default;
    // A copy of another item's kind, sizes and bytes; no maze yet.
    explicit MazeDataBase(const GDATItem& source);
    ~MazeDataBase() override;
    MazeDataBase(const MazeDataBase&) = delete;
    MazeDataBase& operator=(const MazeDataBase&) = delete;

    bool Decode() override { return false; }
    bool Encode() override { return true; }
    bool Export(const char*) override { return false; }

    uint16_t Width() const { return width_; }
    uint16_t Height() const { return height_; }
    uint16_t BytesPerTile() const { return bytesPerTile_; }
    // width x height x bytes per tile bytes (a ZMEM block), null when none.
    const uint8_t* Maze() const { return maze_; }
    uint32_t MazeBytes() const;

protected:
    void ReleaseMaze();

    uint16_t width_ = 0;
    uint16_t height_ = 0;
    uint16_t bytesPerTile_ = 0;
    uint8_t* maze_ = nullptr;
};

class CmzMazeFile : public MazeDataBase {
public:
    CmzMazeFile() = default;
    explicit CmzMazeFile(const GDATItem& source) : MazeDataBase(source) {}

    // Reads the CPS header; with compression 4 unpacks the LCW body and
    // takes the maze from it. True (and the decoded flag) when a maze was
    // read; false for another compression, a damaged body, or a maze that
    // cannot be held. Tiles are copied only from inside the unpacked block;
    // a maze larger than the block keeps 0 in the rest (with a warning).
    bool Decode() override;
    // Writes width, height, bytes per tile and the maze's own bytes to
    // "<path>.maz". False when there is no maze or the save fails.
    bool Export(const char* path) override;

    uint16_t fileSize = 0;
    uint16_t compression = 0;
    uint32_t unpackedSize = 0;
};
