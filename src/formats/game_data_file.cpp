// GameDataFile: a whole game file in memory and its CPS container (see
// game_data_file.h).
#include "formats/game_data_file.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "core/byte_reader.h"
#include "core/log.h"
#include "core/sys_services.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "formats/converter_output.h"
#include "formats/lcw_codec.h"

namespace {

// Gives null for 0 as well as for sizes the int argument of ZRequestMem can't carry, so a CPS
// header with an unpacked size of 0 makes DecodeCps fail.
uint8_t* NewBlock(uint64_t n) {
    if (n == 0 || n > INT_MAX) return nullptr;
    return static_cast<uint8_t*>(ZRequestMem(static_cast<int>(n), 1));
}

struct CpsHeader {
    uint32_t fileSize = 0;
    uint32_t method = 0;
    uint32_t unpacked = 0;
    uint32_t paletteSize = 0;
};

// The header of a CPS file of n bytes, or false when the bytes are no CPS.
bool ReadCpsHeader(const uint8_t* bytes, uint32_t n, CpsHeader* h) {
    // This floor also keeps capacity - 10 in DecodeCps from wrapping.
    if (n < 10) return false;
    ByteReader r;
    r.Attach(bytes, n);
    h->fileSize = r.ReadU16(1);
    h->method = r.ReadU16(1);
    h->unpacked = r.ReadU32(1);
    h->paletteSize = r.ReadU16(1);
    // A 1,000-byte file must hold 998 in its first word. The sum is 32 bits wide, so a stored
    // 65535 matches a file of 65,537 bytes.
    return h->method < 5 && h->fileSize + 2 == n;
}

}  // namespace

GameDataFile::GameDataFile(const char* path) {
    ZFile file;
    if (file.Open(path, true)) Hold(file.Data(), file.Size());
}

GameDataFile::GameDataFile(ZFile* stream) {
    if (!stream) return;
    uint32_t from = stream->Tell();
    // The clamp keeps the source pointer within the stream's block when the position lies past the
    // end.
    Hold(stream->Data() + std::min(from, stream->Size()), stream->Remaining());
    stream->Seek(stream->Size());
}

GameDataFile::GameDataFile(const GDATItem& source) : GDATItem(source) {
    // After unpacking, size is the packed file's length, above the bytes held.
    if (CopiedFrom(source, "GameDataFile")) size = source.size;
}

// Goes through the GDATItem constructor because a memberwise copy would share the palette pointer,
// and both destructors would release it.
GameDataFile::GameDataFile(const GameDataFile& source) : GameDataFile(static_cast<const GDATItem&>(source)) {}

GameDataFile::~GameDataFile() { ReleasePalette(); }

void GameDataFile::Hold(const uint8_t* bytes, uint32_t n) {
    if (n > 0) {
        if (!SetBuffer(n)) {
            LogError("EOBDATA: Can't copy data!?\n");
            return;
        }
        std::memcpy(data, bytes, n);
    }
    size = fullSize = capacity;
}

void GameDataFile::ReleasePalette() {
    if (palette) ZReleaseMem(palette);
    palette = nullptr;
    paletteSize = 0;
}

bool GameDataFile::Encode() { return true; }

bool GameDataFile::Export(const char* path) {
    if (!ZIsValidPointer(data) || capacity == 0 || !path || !*path) return false;
    return SaveBytesReplacing(data, capacity, path);
}

// Builds the body and the palette in new blocks and swaps them in only once the body has decoded;
// each failure path releases just those new blocks.
bool GameDataFile::DecodeCps() {
    if (!ZIsValidPointer(data) || capacity == 0) return false;
    CpsHeader h;
    if (!ReadCpsHeader(data, capacity, &h)) {
        isCps = 0;
        return true;
    }
    // A palette size past the end takes what the file holds.
    const uint32_t paletteBytes = std::min(h.paletteSize, capacity - 10);
    // With a palette size of 768, a 1,000-byte file has its body at 778, 222 bytes long. A size of
    // 2,000 in a 500-byte file gives 490 palette bytes and an empty body.
    const uint8_t* body = data + 10 + paletteBytes;
    const uint32_t bodyLength = capacity - 10 - paletteBytes;

    uint8_t* out = NewBlock(h.unpacked);
    uint8_t* newPalette = paletteBytes > 0 ? NewBlock(paletteBytes) : nullptr;
    if (!out || (paletteBytes > 0 && !newPalette)) {
        LogError("EOBDATA: Can't get %u bytes to unpack the CPS file.", h.unpacked);
        if (out) ZReleaseMem(out);
        if (newPalette) ZReleaseMem(newPalette);
        return false;
    }
    bool intact = true;
    if (h.method == 0) {
        // The shorter length wins, so a stored body that is too short or too long doesn't count as
        // damage.
        std::memcpy(out, body, std::min(bodyLength, h.unpacked));
    } else {
        intact = LcwDecodeBody(out, h.unpacked, body, bodyLength, LcwSources::WholeBlock) == LcwEnd::Complete;
    }
    if (!intact) {
        LogWarning("EOBDATA: Damaged CPS body, the file is kept packed.");
        ZReleaseMem(out);
        if (newPalette) ZReleaseMem(newPalette);
        return false;
    }
    // Must run before data is released, as the palette bytes lie in the old block.
    if (newPalette) std::memcpy(newPalette, data + 10, paletteBytes);
    ReleasePalette();
    palette = newPalette;
    paletteSize = paletteBytes;
    if (h.unpacked == 40000)
        kind = GAMEDATA_KIND_PICTURE;
    else if (h.unpacked == 64000)
        kind = GAMEDATA_KIND_VGA_PICTURE;
    isCps = 1;
    ZReleaseMem(data);
    data = out;
    // Capacity still holds the packed length here; the next line overwrites it.
    size = capacity;
    capacity = fullSize = h.unpacked;
    return true;
}

bool GameDataFile::PackCps() {
    if (!ZIsValidPointer(data) || capacity == 0) return false;
    const uint64_t scaled = static_cast<uint64_t>((static_cast<double>(capacity) + 1.0) * 1.1);
    // Takes the larger of two sizes. For 40,000 bytes the scaled one wins with 44,001 against
    // 40,645; for 1 byte the literal size wins with 12 against 2.
    uint8_t* work = NewBlock(std::max(scaled, LcwPackLiteralSize(capacity)));
    if (!work) return false;
    const uint32_t packed = LcwPackLiteral(work, data, capacity, nullptr);
    if (packed == 0) {
        // A refused pack drops the packed length that DecodeCps may have left in size.
        size = capacity;
        ZReleaseMem(work);
        return false;
    }
    ZReleaseMem(data);
    uint8_t* shrunk = static_cast<uint8_t*>(ZResizeMem(work, packed));
    // If the trim gives no block, the larger work block is kept and only its packed bytes are
    // counted.
    data = shrunk ? shrunk : work;
    capacity = size = packed;
    return true;
}
