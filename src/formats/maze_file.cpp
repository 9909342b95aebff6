// Mazes and the Lands of Lore CMZ file (see maze_file.h).
#include "formats/maze_file.h"

#include <cstring>
#include <string>

#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "formats/lcw_codec.h"

namespace {

// Unpacks a CPS container into a grid of tiles and writes that grid out as a plain little-endian
// file. Decode checks the ten-byte header, expands the LCW body into a temporary block, then
// copies the tiles behind the block's own six-byte header into maze_. Export works from maze_ and
// the three dimensions, so it needs a successful Decode first. ReleaseMaze resets those four
// members together.
uint16_t U16At(const uint8_t* b, uint32_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

void PutU16(ZFile* s, uint16_t v) {
    const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    s->Write(b, 2);
}

// Refused above this: a ZMEM block is counted in int.
constexpr uint64_t kBlockMax = 0x7FFFFFFF;

}  // namespace

MazeDataBase::MazeDataBase(const GDATItem& source) : GameDataFile(source) {}

MazeDataBase::~MazeDataBase() { ReleaseMaze(); }

void MazeDataBase::ReleaseMaze() {
    if (maze_) ZReleaseMem(maze_);
    maze_ = nullptr;
    width_ = height_ = bytesPerTile_ = 0;
}

// The 32-bit product can't wrap, because Decode refuses a maze of more than kBlockMax bytes.
uint32_t MazeDataBase::MazeBytes() const { return maze_ ? static_cast<uint32_t>(width_) * height_ * bytesPerTile_ : 0; }

bool CmzMazeFile::Decode() {
    // Cleared before the first check, so a failed Decode never leaves an earlier maze behind.
    decoded = 0;
    ReleaseMaze();
    if (!ZIsValidPointer(data) || capacity < 10) return false;
    fileSize = U16At(data, 0);
    compression = U16At(data, 2);
    unpackedSize = static_cast<uint32_t>(U16At(data, 4)) | static_cast<uint32_t>(U16At(data, 6)) << 16;
    if (compression != 4) return false;
    if (unpackedSize < 6 || unpackedSize > kBlockMax) {
        LogWarning("CMZ: an unpacked size of %u bytes holds no maze.", unpackedSize);
        return false;
    }
    // The body follows the palette the container may carry.
    const uint32_t palette = U16At(data, 8);
    // A palette length past the data leaves an empty body instead of a wrapped length. With a
    // capacity of 100, a palette of 20 puts the body at 30, while one of 91 gives 100.
    const uint32_t bodyAt = palette <= capacity - 10 ? 10 + palette : capacity;
    uint8_t* block = static_cast<uint8_t*>(ZRequestMem(static_cast<int>(unpackedSize), 1));
    if (!block) return false;
    if (!LcwDecode(block, data + bodyAt, capacity - bodyAt, unpackedSize)) {
        LogWarning("CMZ: damaged LCW body; no maze read.");
        ZReleaseMem(block);
        return false;
    }
    const uint16_t w = U16At(block, 0), h = U16At(block, 2), bpt = U16At(block, 4);
    const uint64_t bytes = static_cast<uint64_t>(w) * h * bpt;
    if (bytes == 0 || bytes > kBlockMax) {
        LogWarning("CMZ: a maze of %u x %u tiles of %u bytes can't be held.", w, h, bpt);
        ZReleaseMem(block);
        return false;
    }
    maze_ = static_cast<uint8_t*>(ZRequestMem(static_cast<int>(bytes), 1));
    if (!maze_) {
        ZReleaseMem(block);
        return false;
    }
    const uint64_t available = unpackedSize - 6;
    if (bytes > available) {
        LogWarning("CMZ: the maze needs %llu tile bytes, the file holds %llu; the rest stays 0.",
                   static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(available));
    }
    // A 32 x 32 maze of 4 bytes per tile needs 4096 bytes; an unpacked size of 4000 supplies 3994,
    // so the last 102 stay 0.
    std::memcpy(maze_, block + 6, bytes < available ? bytes : available);
    ZReleaseMem(block);
    width_ = w;
    height_ = h;
    bytesPerTile_ = bpt;
    decoded = 1;
    return true;
}

bool CmzMazeFile::Export(const char* path) {
    if (!maze_ || !ZIsValidPointer(path)) return false;
    ZFile out;
    PutU16(&out, width_);
    PutU16(&out, height_);
    PutU16(&out, bytesPerTile_);
    out.Write(maze_, MazeBytes());
    out.Finish();
    const std::string target = std::string(path) + ".maz";
    if (out.Save(target.c_str())) return true;
    LogWarning("CMZ: can't write %s.", target.c_str());
    return false;
}
