// Sound items of a graphics archive: SND1 (4-bit samples with run-length
// escapes), SND2, SND3, SND5 and SND6 (8-bit samples behind different
// headers) and CW02 (the CSBwin graphics file's sounds: a 58-byte header and
// SND1's sample coding). Each decodes its bytes into 8-bit mono samples with
// a sample rate and exports them as a WAV file. SND3 and SND6 also encode,
// and are built from recordings resampled to a target rate.
//
// Samples after Decode are unsigned 8-bit PCM (128 is silence), except
// SND3's, which stay as stored. After FromWave they are signed (0 is
// silence), which is what SND6 stores; ToWave turns them back.
#pragma once

#include <atomic>
#include <cstdint>

#include "gdat/gdat_item.h"

class ByteReader;
class GDATKindMap;
class WaveSound;

// What every sound item adds to the item: its decoded samples.
class GDATSound : public GDATItem {
public:
    ~GDATSound() override;
    GDATSound(const GDATSound&) = delete;
    GDATSound& operator=(const GDATSound&) = delete;

    // Classes without an encoder keep their bytes.
    bool Encode() override { return true; }
    // "<baseName>.wav" with the samples as they are, 8 bits at the item's
    // rate; false when there are no samples or the file cannot be saved.
    bool Export(const char* baseName) override;

    uint32_t GetSampleCount() const { return sampleCount; }
    // A new recording (the caller's) of the samples as Export writes them;
    // null when there are none.
    WaveSound* NewWave() const;

    uint32_t sampleCount = 0;
    uint32_t sampleRate = 0;
    uint8_t* samples = nullptr;  // ZMEM block of sampleCount bytes

protected:
    GDATSound() = default;
    GDATSound(const GDATItem* raw, const char* tag);

    // The bytes Decode may read: the stored size, never past the block.
    uint32_t Length() const;
    // A new zeroed block of m samples (the old one released); logs
    // "Can't alloc SOUND DATA :(" and gives false when there is none (m 0).
    bool AllocSamples(uint32_t m);
    void ReleaseSamples();
    // Start of the SND1, SND2 and SND3 decoders: the reader on the bytes,
    // the u16 big-endian sample count read, rate 6000, the samples zeroed.
    bool StartCounted(ByteReader& reader);
    // Sets the kind code and the decoded flag; true.
    bool Decoded(uint32_t kindCode);
    // Every sample + delta (mod 256).
    void ShiftSamples(int delta);
    // Decodes the 4-bit sample stream of SND1 and CW02 from the reader's
    // position into the m samples, then turns each into s * 17 - 8.
    void DecodeNibbles(ByteReader& reader, uint32_t m, bool repeatLimit);
    // Replaces the bytes by header + samples (zeros where there are none);
    // false, clearing the decoded flag, when the block cannot be had.
    bool WriteBytes(const uint8_t* header, uint32_t headerLength, uint32_t n, uint32_t kindCode);
};

// Sounds built from recordings: SND3 and SND6.
class GDATRecordedSound : public GDATSound {
public:
    // The samples with 128 added to each, 8 bits at the item's rate, as a
    // new recording (the caller's); null when there are none.
    WaveSound* ToWave() const;

protected:
    using GDATSound::GDATSound;
    // Samples resampled from the recording to the target rate, as signed
    // bytes. calls counts the calls of the class (named in the debug files).
    bool ResampleFrom(const WaveSound* wave, uint32_t targetRate, std::atomic<int>& calls);
};

class SND1 : public GDATSound {
public:
    explicit SND1(const GDATItem* raw);
    // u16 big-endian count, the nibble stream; 6000 Hz. Kind 26.
    bool Decode() override;
};

class CW02 : public GDATSound {
public:
    explicit CW02(const GDATItem* raw);
    // 58 bytes skipped, SND1's nibble stream over the rest; 6000 Hz. Kind 41.
    bool Decode() override;
};

class SND2 : public GDATSound {
public:
    explicit SND2(const GDATItem* raw);
    // u16 big-endian count, signed bytes; 6000 Hz. Kind 27.
    bool Decode() override;
};

class SND3 : public GDATRecordedSound {
public:
    SND3();
    explicit SND3(const GDATItem* raw);
    // u16 big-endian count, bytes taken as they are; 6000 Hz. Kind 28.
    bool Decode() override;
    // u16 little-endian count + 2, then at most 65533 samples. Kind 28.
    bool Encode() override;
    bool FromWave(const WaveSound* wave, uint32_t targetRate);
};

class SND5 : public GDATSound {
public:
    explicit SND5(const GDATItem* raw);
    // u16 big-endian rate, 2 bytes, signed bytes. Kind 30.
    bool Decode() override;
    // Rate big-endian, 8, 1, the samples. Kind 30.
    bool Encode() override;
};

class SND6 : public GDATRecordedSound {
public:
    SND6();
    explicit SND6(const GDATItem* raw);
    // Size form (a u16 equal to the item size in either order; 6000 Hz) or
    // rate form (the rate in the archive's byte order, 2 bytes); signed
    // bytes. Kind 31.
    bool Decode() override;
    // Rate little-endian, 8, 1, the samples. Kind 31.
    bool Encode() override;
    bool FromWave(const WaveSound* wave, uint32_t targetRate);
};

// Item factory makers (see item_factory.h).
GDATItem* MakeSND1Item(const GDATItem& raw, GDATKindMap* map);
GDATItem* MakeCW02Item(const GDATItem& raw, GDATKindMap* map);
GDATItem* MakeSND2Item(const GDATItem& raw, GDATKindMap* map);
GDATItem* MakeSND3Item(const GDATItem& raw, GDATKindMap* map);
GDATItem* MakeSND5Item(const GDATItem& raw, GDATKindMap* map);
GDATItem* MakeSND6Item(const GDATItem& raw, GDATKindMap* map);
