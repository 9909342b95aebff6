// Fuzz target: sound items from outside. Every decoder takes the input in
// both archive byte orders; an SND6 written back reads back with its rate,
// its count and its samples; a recording made of the input resamples to a
// sound of the length its rate gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/wave_sound.h"
#include "fuzz_support.h"
#include "gdat/sound_items.h"

namespace {

template <class Sound>
void Decode(const GDATItem& raw) {
    Sound s(&raw);
    if (!s.Decode()) return;
    if (!s.samples || s.sampleCount == 0 || s.sampleCount > raw.capacity + 65535u) std::abort();
    std::unique_ptr<WaveSound> wave(s.NewWave());
    if (!wave || wave->sampleCount != s.sampleCount) std::abort();
}

void Snd6RoundTrip(const GDATItem& raw) {
    SND6 s(&raw);
    if (!s.Decode()) return;
    if (!s.Encode()) std::abort();
    SND6 back(&s);
    if (!back.Decode() || back.sampleRate != s.sampleRate || back.sampleCount != s.sampleCount) std::abort();
    for (uint32_t i = 0; i < s.sampleCount; ++i)
        if (back.samples[i] != static_cast<uint8_t>(s.samples[i] - 128)) std::abort();
}

void Resample(const uint8_t* data, size_t size) {
    if (size < 3 || size > 40000) return;
    const uint32_t bits = (data[0] & 1) ? 16 : 8;
    const uint32_t rate = 1000u + static_cast<uint32_t>(data[1]) * 200u + data[2];
    WaveSound wave;
    if (!wave.SetSamples(data + 3, static_cast<uint32_t>(size - 3), rate, bits, 1)) return;
    SND6 s;
    if (!s.FromWave(&wave, 11127)) return;
    const uint64_t exact = uint64_t{wave.sampleCount} * 11127 / rate;
    if (s.sampleCount + 2 < exact || s.sampleCount > exact + 2) std::abort();
    if (!s.Encode()) std::abort();
}

const int kQuiet = fuzz::QuietWarnings();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)kQuiet;
    if (size > 200000) return 0;
    for (int order : {0, 1}) {
        GDATItem raw(data, static_cast<uint32_t>(size));
        raw.byteOrder = order;
        Decode<SND1>(raw);
        Decode<CW02>(raw);
        Decode<SND2>(raw);
        Decode<SND3>(raw);
        Decode<SND5>(raw);
        Decode<SND6>(raw);
        Snd6RoundTrip(raw);
    }
    Resample(data, size);
    return 0;
}
