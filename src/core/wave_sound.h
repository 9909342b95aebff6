// WaveSound: one PCM sound in memory (its sample bytes, bits per sample and
// sample rate) with RIFF/WAVE reading and writing. Reading is lenient: up to
// three chunks of other kinds may stand between "fmt " and "data". Writing
// always gives a mono PCM file with the 44-byte header.
#pragma once

#include <cstdint>

class ZFile;

class WaveSound {
public:
    WaveSound();
    virtual ~WaveSound();
    WaveSound(const WaveSound&) = delete;
    WaveSound& operator=(const WaveSound&) = delete;

    // Takes a ZMEM copy of the bytes; false (and no samples) when the copy
    // cannot be had or bits per sample is below 8.
    bool SetSamples(const void* bytes, uint32_t byteLength, uint32_t rate, uint32_t bits, uint32_t formatFlag);
    // Adds delta to every byte (8) or every little-endian 16-bit word (16),
    // wrapping; false for any other size.
    bool AddToSamples(int bits, int delta);
    // Reads a WAV file from the stream's position.
    bool ReadWav(ZFile* stream);
    // Appends the header and the samples at the stream's position, then
    // finishes the stream.
    bool WriteWav(ZFile* stream) const;
    // WriteWav into a new stream saved to the path; false when either fails.
    bool SaveFile(const char* path) const;

    uint8_t* samples = nullptr;  // ZMEM block of byteLength bytes
    uint32_t sampleCount = 0;
    uint32_t byteLength = 0;
    uint32_t bitsPerSample = 0;
    uint32_t sampleRate = 0;
    uint32_t formatFlag = 0;
    bool loaded = false;

private:
    void Release();
};
