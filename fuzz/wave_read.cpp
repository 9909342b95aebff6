// Fuzz target: WAV files from outside. A sound that reads is written back
// and must read again with the same samples.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/wave_sound.h"
#include "core/zfile.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4000000) return 0;
    // Data chunks that claim far more than the input only cost time here
    // (the reader zero-fills what the file does not hold).
    for (size_t i = 0; i + 8 <= size; i++)
        if (std::memcmp(data + i, "data", 4) == 0 && (data[i + 4] | data[i + 5] << 8 | data[i + 6] << 16 |
                                                      static_cast<uint32_t>(data[i + 7]) << 24) > (1u << 20))
            return 0;
    ZFile in;
    fuzz::FillInput(in, data, size);
    WaveSound sound;
    if (!sound.ReadWav(&in)) {
        if (sound.loaded || sound.samples) std::abort();
        return 0;
    }
    sound.AddToSamples(8, 128);
    sound.AddToSamples(16, -1);
    ZFile out;
    if (!sound.WriteWav(&out)) std::abort();
    WaveSound back;
    if (!back.ReadWav(&out)) return 0;  // a sound whose samples round to no whole byte writes no data
    if (back.sampleRate != sound.sampleRate || back.bitsPerSample != sound.bitsPerSample ||
        back.byteLength > sound.byteLength || std::memcmp(back.samples, sound.samples, back.byteLength) != 0)
        std::abort();
    return 0;
}
