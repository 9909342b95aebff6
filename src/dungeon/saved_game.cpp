// Saved games of DM1/CSB and DM2.
#include "dungeon/saved_game.h"

#include <new>

#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "dungeon/dm1_dungeon.h"
#include "dungeon/dm2_dungeon.h"

namespace {
// Moves a saved game through the stream as one run of blocks, so the order of the calls is the
// file layout and must match between Read and Write. Read creates the dungeon and the state buffer
// on first use and fills the same ones again later; Write refuses to start until both exist.
// WriteU16 puts the low byte first, so a sum of 0x1234 is written as 34 12.
bool WriteU16(ZFile* stream, uint16_t v) {
    uint8_t b[2] = {uint8_t(v & 0xFF), uint8_t(v >> 8)};
    return stream->Write(b, 2);
}

bool EnsureState(uint8_t*& state, uint32_t bytes) {
    if (state) return true;
    state = static_cast<uint8_t*>(ZRequestMem(int(bytes), 1));
    return state != nullptr;
}
}  // namespace

SaveGameDM1::SaveGameDM1() = default;

SaveGameDM1::~SaveGameDM1() {
    if (state) ZReleaseMem(state);
    delete dungeon;
}

bool SaveGameDM1::Read(ZFile* stream) {
    flag = 0;
    if (!stream) return false;
    stream->Rewind();
    if (!dungeon) dungeon = new (std::nothrow) DM1Dungeon();
    if (!dungeon) return false;
    if (!EnsureState(state, kStateBytes)) return false;
    stream->Read(state, kStateBytes);
    // The dungeon reader takes the trailing sum as its checksum.
    dungeon->Read(stream, true);
    // The blocks must use up the stream exactly: leftover bytes give false, though state and
    // dungeon keep what was read.
    if (stream->AtEnd()) return true;
    LogPrint("File: %d bytes remaining?\n", int(stream->Remaining()));
    return false;
}

bool SaveGameDM1::Write(ZFile* stream) {
    if (!stream || !state || !dungeon) return false;
    stream->Rewind();
    if (!stream->Write(state, kStateBytes)) return false;
    if (!dungeon->Write(stream, true)) return false;
    // Summed before WriteU16 moves the position, so the sum does not cover itself. The state block
    // is left out, and the low 16 bits are kept: 0x12345 is stored as 0x2345.
    uint16_t sum = uint16_t(stream->Checksum(kStateBytes, stream->Tell()) & 0xFFFF);
    if (!WriteU16(stream, sum)) return false;
    stream->Finish();
    return true;
}

SaveGameDM2::SaveGameDM2() = default;

SaveGameDM2::~SaveGameDM2() {
    if (state) ZReleaseMem(state);
    delete dungeon;
}

bool SaveGameDM2::Read(ZFile* stream) {
    flag = 0;
    if (!stream) return false;
    stream->Rewind();
    if (!dungeon) dungeon = new (std::nothrow) DM2Dungeon();
    if (!dungeon) return false;
    stream->Read(header, kHeaderBytes);
    dungeon->Read(stream, true);
    if (!EnsureState(state, kStateAllocation)) return false;
    stream->Read(state, kStateBytes);
    if (stream->AtEnd()) {
        // Remembered so that a later Write produces the same form, without a sum.
        hasChecksum = false;
        return true;
    }
    if (stream->Remaining() == 2) {
        uint16_t sum = 0;
        stream->ReadU16(&sum, 1);
        checksum = sum;
        hasChecksum = true;
        return true;
    }
    LogPrint("File: %d bytes remaining?\n", int(stream->Remaining()));
    return false;
}

bool SaveGameDM2::Write(ZFile* stream) {
    if (!stream || !state || !dungeon) return false;
    stream->Rewind();
    if (!stream->Write(header, kHeaderBytes)) return false;
    if (!dungeon->Write(stream, true)) return false;
    if (!stream->Write(state, kStateBytes)) return false;
    if (hasChecksum) {
        // Unlike the DM1 sum, this one starts at byte 0, so the header and the state block count
        // too; it replaces the value read from the file.
        checksum = uint16_t(stream->Checksum(0, stream->Tell()) & 0xFFFF);
        if (!WriteU16(stream, checksum)) return false;
    }
    stream->Finish();
    return true;
}
