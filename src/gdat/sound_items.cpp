// Sound items: decoders, encoders and the WAV export (see sound_items.h).
// The resampling of recordings is in sound_resample.cpp.
#include "gdat/sound_items.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/byte_reader.h"
#include "core/log.h"
#include "core/wave_sound.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "gdat/item_maker.h"

namespace {

// Passed to ReadU16 for a big-endian word, and the value byteOrder is compared with in
// SND6::Decode; SND6::Encode stores 1 for the other order.
constexpr int kBigEndian = 0;
constexpr uint32_t kDefaultRate = 6000;
constexpr uint32_t kCW02Header = 58;
// A run of SND1 at least this long is taken for damage.
constexpr uint32_t kRepeatLimit = 65000;

// The outer cast drops the bits that integer promotion leaves above bit 15: 0x1770 becomes 0x7017.
uint16_t Swap16(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }

}  // namespace

// ---- GDATSound ---------------------------------------------------------------

GDATSound::GDATSound(const GDATItem* raw, const char* tag) : GDATItem(raw ? *raw : GDATItem::Empty()) {
    CopiedFrom(raw ? *raw : GDATItem::Empty(), tag);
}

GDATSound::~GDATSound() { ReleaseSamples(); }

uint32_t GDATSound::Length() const { return data ? std::min(size, capacity) : 0; }

// Pointer and count are cleared together, so a second call does nothing and no count outlives its
// block. sampleRate is left alone.
void GDATSound::ReleaseSamples() {
    if (samples) ZReleaseMem(samples);
    samples = nullptr;
    sampleCount = 0;
}

bool GDATSound::AllocSamples(uint32_t m) {
    ReleaseSamples();
    // The allocator takes an int, so a count above 0x7FFFFFFF would turn negative. Such a count,
    // like 0, leaves samples null and ends in the failure branch.
    if (m > 0 && m <= 0x7FFFFFFFu) samples = static_cast<uint8_t*>(ZRequestMem(static_cast<int>(m), 1));
    if (!samples) {
        LogError("Can't alloc SOUND DATA :(\n");
        return false;
    }
    sampleCount = m;
    return true;
}

bool GDATSound::StartCounted(ByteReader& reader) {
    // Cleared before anything can fail, so an item whose decoding stops early does not still pass
    // for decoded.
    decoded = 0;
    reader.Attach(data, Length());
    // An item too short for the count word gets m 0, which AllocSamples refuses. On success the
    // reader stands just past the word, where the callers go on reading.
    const uint32_t m = Length() >= 2 ? reader.ReadU16(kBigEndian) : 0;
    sampleRate = kDefaultRate;
    return AllocSamples(m);
}

bool GDATSound::Decoded(uint32_t kindCode) {
    kind = kindCode;
    decoded = 1;
    return true;
}

void GDATSound::ShiftSamples(int delta) {
    // The cast wraps modulo 256, so -128 turns signed bytes into unsigned ones: 0 becomes 128,
    // 0x80 becomes 0 and 127 becomes 255.
    for (uint32_t i = 0; i < sampleCount; ++i) samples[i] = static_cast<uint8_t>(samples[i] + delta);
}

// A nibble from 1 to 15 is a sample; 0 starts a run that repeats the last sample. The nibbles 5,
// 0, 2 give one 5 and then 2 + 3 = 5 more, six samples that end as 5 * 17 - 8 = 77. With 0, 9, 2
// the length takes two nibbles: 1 * 8 + 2 = 10, a run of 13.
void GDATSound::DecodeNibbles(ByteReader& reader, uint32_t m, bool repeatLimit) {
    // A run that comes before any sample nibble repeats 0.
    uint8_t current = 0;
    uint32_t c = 0;
    while (!reader.AtEnd() && c < m) {
        uint8_t v = reader.ReadNibble();
        if (v != 0) {
            samples[c++] = v;
            current = v;
            continue;
        }
        // A run: 3 bits of its length per nibble, most significant first,
        // while bit 3 says another follows. A stream that ends inside the
        // length has no run to give.
        uint64_t n = 0;
        bool more = true;
        while (more && !reader.AtEnd()) {
            uint8_t g = reader.ReadNibble();
            // The cap keeps n + 3 within 32 bits however many length nibbles follow.
            n = std::min<uint64_t>(n * 8 + (g & 7), 0xFFFFFFF0u);
            more = (g & 8) != 0;
        }
        if (more) break;
        const uint32_t run = static_cast<uint32_t>(n) + 3;
        if (repeatLimit && run >= kRepeatLimit) {
            LogError("SND1: Repeat = %u ... aborting.\n", run);
            // Only the loop ends here: the samples decoded so far are kept, the scaling below
            // still runs and the caller still reports success.
            break;
        }
        // A run may end exactly on the last sample.
        if (static_cast<uint64_t>(c) + run > m) {
            LogError("SND1: [%05d] M=%05u C=%05u A=%05u : Out of bounds ...\n", id, m, c, run);
            break;
        }
        memset(samples + c, current, run);
        c += run;
    }
    // Maps 1 to 9 and 15 to 247. Samples the stream did not reach are still 0 and become 248.
    for (uint32_t i = 0; i < m; ++i) samples[i] = static_cast<uint8_t>(samples[i] * 17 - 8);
}

bool GDATSound::WriteBytes(const uint8_t* header, uint32_t headerLength, uint32_t n, uint32_t kindCode) {
    const uint32_t total = headerLength + n;
    if (!SetBuffer(total)) {
        decoded = 0;
        return false;
    }
    memcpy(data, header, headerLength);
    // n may be smaller than sampleCount, as when SND3::Encode cuts a long sound, and the copy
    // never reads past the samples.
    if (samples) memcpy(data + headerLength, samples, std::min(n, sampleCount));
    size = fullSize = total;
    kind = kindCode;
    return true;
}

WaveSound* GDATSound::NewWave() const {
    if (!samples || sampleCount == 0) return nullptr;
    WaveSound* wave = new WaveSound();
    // 8 bits, one channel. If the recording refuses the samples it is deleted here, since the
    // caller gets only null.
    if (!wave->SetSamples(samples, sampleCount, sampleRate, 8, 1)) {
        delete wave;
        return nullptr;
    }
    return wave;
}

bool GDATSound::Export(const char* baseName) {
    if (!baseName) return false;
    WaveSound* wave = NewWave();
    if (!wave) return false;
    ZFile out;
    bool ok = wave->WriteWav(&out);
    delete wave;
    std::string path = std::string(baseName) + ".wav";
    // When WriteWav fails, Save is not called and no file is written.
    return ok && out.Save(path.c_str());
}

WaveSound* GDATRecordedSound::ToWave() const {
    WaveSound* wave = NewWave();
    // Meant for the signed samples FromWave leaves: -128 becomes 0 and silence goes from 0 to 128.
    if (wave) wave->AddToSamples(8, 128);
    return wave;
}

// ---- SND1 and CW02 -------------------------------------------------------------

SND1::SND1(const GDATItem* raw) : GDATSound(raw, "SND1") {}

bool SND1::Decode() {
    ByteReader reader;
    if (!StartCounted(reader)) return false;
    DecodeNibbles(reader, sampleCount, true);
    return Decoded(GDAT_KIND_SND1);
}

CW02::CW02(const GDATItem* raw) : GDATSound(raw, "CW02") {}

bool CW02::Decode() {
    decoded = 0;
    ByteReader reader;
    reader.Attach(data, Length());
    // The sample count comes from the item's size: 158 bytes give 100 samples. With no byte past
    // the header it is 0 and AllocSamples fails.
    const uint32_t m = Length() > kCW02Header ? Length() - kCW02Header : 0;
    sampleRate = kDefaultRate;
    if (!AllocSamples(m)) return false;
    // DecodeNibbles starts at the reader's position, so the header must be skipped first.
    reader.Seek(kCW02Header);
    DecodeNibbles(reader, m, false);
    return Decoded(GDAT_KIND_CW02);
}

// ---- SND2, SND3 and SND5 -------------------------------------------------------

namespace {

// Reads up to m bytes after the header into the samples (fewer when the
// item ends); the rest stay 0.
void ReadSampleBytes(ByteReader& reader, uint8_t* samples, uint32_t m) {
    reader.ReadBlock(samples, std::min(m, reader.Remaining()));
}

}  // namespace

SND2::SND2(const GDATItem* raw) : GDATSound(raw, "SND2") {}

bool SND2::Decode() {
    ByteReader reader;
    if (!StartCounted(reader)) return false;
    ReadSampleBytes(reader, samples, sampleCount);
    ShiftSamples(-128);
    return Decoded(GDAT_KIND_SND2);
}

SND3::SND3() : GDATRecordedSound() {}

SND3::SND3(const GDATItem* raw) : GDATRecordedSound(raw, "SND3") {}

bool SND3::Decode() {
    ByteReader reader;
    if (!StartCounted(reader)) return false;
    ReadSampleBytes(reader, samples, sampleCount);
    return Decoded(GDAT_KIND_SND3);
}

bool SND3::Encode() {
    // The count is written little-endian with 2 added; Decode reads the
    // same word big-endian without it.
    const uint32_t n = std::min<uint32_t>(sampleCount, 0xFFFD);
    // The cap at 65533 lets n + 2 fit the 16-bit word. 1000 samples give 1002, 0x03EA, written as
    // EA 03.
    const uint8_t header[2] = {static_cast<uint8_t>((n + 2) & 0xFF), static_cast<uint8_t>((n + 2) >> 8)};
    return WriteBytes(header, 2, n, GDAT_KIND_SND3);
}

SND5::SND5(const GDATItem* raw) : GDATSound(raw, "SND5") {}

bool SND5::Decode() {
    decoded = 0;
    ByteReader reader;
    reader.Attach(data, Length());
    sampleRate = reader.ReadU16(kBigEndian);
    const uint32_t m = Length() > 4 ? Length() - 4 : 0;
    if (!AllocSamples(m)) return false;
    // Skips the two bytes after the rate word; the samples start at byte 4.
    reader.Seek(4);
    ReadSampleBytes(reader, samples, m);
    ShiftSamples(-128);
    return Decoded(GDAT_KIND_SND5);
}

bool SND5::Encode() {
    // Only the low 16 bits of the rate are kept: 11025, 0x2B11, is written as 2B 11.
    const uint8_t header[4] = {static_cast<uint8_t>(sampleRate >> 8), static_cast<uint8_t>(sampleRate), 8, 1};
    return WriteBytes(header, 4, sampleCount, GDAT_KIND_SND5);
}

// ---- SND6 ----------------------------------------------------------------------

SND6::SND6() : GDATRecordedSound() {}

SND6::SND6(const GDATItem* raw) : GDATRecordedSound(raw, "SND6") {}

bool SND6::Decode() {
    decoded = 0;
    ByteReader reader;
    const uint32_t length = Length();
    reader.Attach(data, length);
    const uint16_t h = length >= 2 ? reader.ReadU16(kBigEndian) : 0;
    uint32_t m = 0;
    // A 1002-byte item starting with 03 EA or EA 03 is the size form and holds 1000 samples. Any
    // other first word is a rate.
    if (length >= 2 && (h == length || Swap16(h) == length)) {
        sampleRate = kDefaultRate;
        m = length - 2;
    } else {
        // The rate word stands in the archive's byte order.
        sampleRate = byteOrder == kBigEndian ? h : Swap16(h);
        m = length > 4 ? length - 4 : 0;
        reader.Seek(4);
    }
    if (!AllocSamples(m)) return false;
    ReadSampleBytes(reader, samples, m);
    ShiftSamples(-128);
    return Decoded(GDAT_KIND_SND6);
}

bool SND6::Encode() {
    // A rate word equal to the item size in either order would read back as
    // the size form: one more copy of the last sample changes the size.
    const uint16_t word = static_cast<uint16_t>(sampleRate);
    const uint64_t total = static_cast<uint64_t>(sampleCount) + 4;
    // 5996 samples at 6000 Hz would make a 6000-byte item, which Decode would take for the size
    // form; one more sample makes it 6001. One is enough, because the two byte orders of a word
    // differ by a multiple of 255, so the new size cannot match the other order.
    if (total == word || total == Swap16(word)) {
        uint8_t* longer = static_cast<uint8_t*>(ZRequestMem(static_cast<int>(sampleCount + 1), 1));
        if (!longer) {
            decoded = 0;
            return false;
        }
        if (samples && sampleCount > 0) {
            memcpy(longer, samples, sampleCount);
            longer[sampleCount] = samples[sampleCount - 1];
        }
        // Taken before ReleaseSamples, which sets sampleCount to 0. The copy above must also come
        // first, as the old block is freed there.
        const uint32_t n = sampleCount + 1;
        ReleaseSamples();
        samples = longer;
        sampleCount = n;
    }
    const uint8_t header[4] = {static_cast<uint8_t>(sampleRate), static_cast<uint8_t>(sampleRate >> 8), 8, 1};
    if (!WriteBytes(header, 4, sampleCount, GDAT_KIND_SND6)) return false;
    byteOrder = 1;  // written little-endian, whatever archive it came from
    return true;
}

// ---- Factory makers ------------------------------------------------------------

GDATItem* MakeSND1Item(const GDATItem& raw, GDATKindMap* map) { return MakeCopiedItem<SND1>(raw, map); }
GDATItem* MakeCW02Item(const GDATItem& raw, GDATKindMap* map) { return MakeCopiedItem<CW02>(raw, map); }
GDATItem* MakeSND2Item(const GDATItem& raw, GDATKindMap* map) { return MakeCopiedItem<SND2>(raw, map); }
GDATItem* MakeSND3Item(const GDATItem& raw, GDATKindMap* map) { return MakeCopiedItem<SND3>(raw, map); }
GDATItem* MakeSND5Item(const GDATItem& raw, GDATKindMap* map) { return MakeCopiedItem<SND5>(raw, map); }
GDATItem* MakeSND6Item(const GDATItem& raw, GDATKindMap* map) { return MakeCopiedItem<SND6>(raw, map); }
