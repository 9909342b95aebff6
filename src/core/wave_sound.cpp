// WaveSound: PCM buffer, RIFF/WAVE reader and mono writer.
#include "core/wave_sound.h"

#include <cstring>

#include "core/zfile.h"
#include "core/zmem.h"

namespace {

constexpr uint32_t kFmtBlockSize = 36;  // RIFF header and a 16-byte "fmt " chunk
constexpr int kChunksToPass = 4;

uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void PutU32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

void PutU16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Reads exactly n bytes, or nothing and false when fewer remain.
bool ReadExact(ZFile* stream, uint8_t* dest, uint32_t n) {
    if (stream->Remaining() < n) return false;
    return stream->Read(dest, n);
}

}  // namespace

WaveSound::WaveSound() = default;

WaveSound::~WaveSound() { Release(); }

void WaveSound::Release() {
    if (samples) ZReleaseMem(samples);
    samples = nullptr;
    sampleCount = 0;
    byteLength = 0;
    loaded = false;
}

bool WaveSound::SetSamples(const void* bytes, uint32_t length, uint32_t rate, uint32_t bits, uint32_t flag) {
    Release();
    sampleRate = rate;
    bitsPerSample = bits;
    formatFlag = flag;
    if (bits < 8 || !ZIsValidPointer(bytes) || length == 0 || length > 0x7FFFFFFFu) return false;
    uint8_t* copy = static_cast<uint8_t*>(ZRequestMem(1, static_cast<int>(length)));
    if (!ZIsValidPointer(copy)) return false;
    std::memcpy(copy, bytes, length);
    samples = copy;
    byteLength = length;
    sampleCount = length / (bits / 8);
    loaded = true;
    return true;
}

bool WaveSound::AddToSamples(int bits, int delta) {
    if (bits != 8 && bits != 16) return false;
    if (!samples) return true;
    if (bits == 8) {
        for (uint32_t i = 0; i < byteLength; i++) samples[i] = static_cast<uint8_t>(samples[i] + delta);
    } else {
        for (uint32_t i = 0; i + 1 < byteLength; i += 2) {
            const uint16_t v = static_cast<uint16_t>((samples[i] | samples[i + 1] << 8) + delta);
            samples[i] = static_cast<uint8_t>(v);
            samples[i + 1] = static_cast<uint8_t>(v >> 8);
        }
    }
    return true;
}

bool WaveSound::ReadWav(ZFile* stream) {
    if (!ZIsValidPointer(stream)) return false;
    Release();

    uint8_t block[kFmtBlockSize];
    if (!ReadExact(stream, block, kFmtBlockSize)) return false;
    const uint32_t rate = GetU32(block + 24);
    const uint32_t bits = static_cast<uint32_t>(block[34] | block[35] << 8);
    if (bits < 8) return false;  // no whole byte per sample
    sampleRate = rate;
    bitsPerSample = bits;

    // Chunks up to "data". Two zero bytes where an identifier should be are
    // the tail of an 18-byte "fmt " chunk: step over them two at a time.
    // Every step moves forward, and a header that does not fit ends the walk.
    uint8_t head[8];
    if (!ReadExact(stream, head, 8)) return false;
    int allowance = kChunksToPass;
    while (std::memcmp(head, "data", 4) != 0 && allowance > 0) {
        if (head[0] == 0 && head[1] == 0) {
            stream->SkipBack(6);
        } else {
            uint64_t size = GetU32(head + 4);
            size += size & 1;  // chunks are padded to an even size
            if (size > stream->Remaining()) return false;
            stream->Skip(static_cast<int32_t>(size));
            allowance--;
        }
        if (!ReadExact(stream, head, 8)) return false;
    }
    if (allowance == 0) return false;

    const uint32_t length = GetU32(head + 4);
    formatFlag = 1;
    if (length == 0 || length > 0x7FFFFFFFu) return false;
    uint8_t* block2 = static_cast<uint8_t*>(ZRequestMem(1, static_cast<int>(length)));
    if (!ZIsValidPointer(block2)) return false;
    uint32_t avail = stream->Remaining();
    uint32_t n = length < avail ? length : avail;
    if (n > 0) stream->Read(block2, n);  // a short file leaves the rest zero
    samples = block2;
    byteLength = length;
    sampleCount = static_cast<uint32_t>(length / (bits / 8.0));
    loaded = true;
    return true;
}

bool WaveSound::WriteWav(ZFile* stream) const {
    if (!loaded || !samples || !ZIsValidPointer(stream)) return false;
    const uint32_t bytesPerSample = bitsPerSample / 8;
    uint32_t dataSize = bytesPerSample * sampleCount;
    uint8_t header[44];
    std::memcpy(header, "RIFF", 4);
    PutU32(header + 4, dataSize + 36);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    PutU32(header + 16, 16);
    PutU16(header + 20, 1);
    PutU16(header + 22, 1);
    PutU32(header + 24, sampleRate);
    PutU32(header + 28, bytesPerSample * sampleRate);
    PutU16(header + 32, bytesPerSample);
    PutU16(header + 34, bitsPerSample);
    std::memcpy(header + 36, "data", 4);
    PutU32(header + 40, dataSize);
    bool ok = stream->Write(header, sizeof header);
    const uint32_t fromSamples = dataSize < byteLength ? dataSize : byteLength;
    if (ok) ok = stream->Write(samples, fromSamples);
    if (ok && dataSize > fromSamples) ok = stream->Fill(0, dataSize - fromSamples);
    stream->Finish();
    return ok;
}

bool WaveSound::SaveFile(const char* path) const {
    ZFile file;
    // A sound that cannot be written whole is not saved over the file.
    const bool written = WriteWav(&file);
    file.Finish();
    return written && file.Save(path);
}
