// SND3 and SND6 built from recordings: the samples resampled to the target
// rate as signed bytes (see sound_items.h). Ratio, step, position and the
// sample count are single-precision values, so the lengths and samples are
// the same on every build (this file is compiled without contraction).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/app_version.h"
#include "core/log.h"
#include "core/wave_sound.h"
#include "core/zmem.h"
#include "gdat/sound_items.h"

namespace {

std::atomic<int> g_snd3Calls{0};
std::atomic<int> g_snd6Calls{0};

void SaveDebugWave(const WaveSound* wave, int call, const char* which) {
    if (!wave) return;
    char path[64];
    snprintf(path, sizeof path, "Debug/sound%04d(%s).wav", call, which);
    wave->SaveFile(path);
}

// 8-bit recordings: linear interpolation between the two samples around
// each position; past the second-last sample the last one is held.
void Resample8(const uint8_t* in, uint32_t n, uint8_t* out, uint32_t m, float step) {
    float p = 0.0f;
    for (uint32_t s = 0; s < m; ++s) {
        const uint32_t k = static_cast<uint32_t>(p);
        if (static_cast<float>(n) > p + 1.0f && static_cast<uint64_t>(k) + 1 < n) {
            const float f = p - static_cast<float>(k);
            const float a = static_cast<float>(in[k] - 128);
            const float b = static_cast<float>(in[k + 1] - 128);
            out[s] = static_cast<uint8_t>(static_cast<int8_t>(static_cast<int>(a * (1.0f - f) + f * b)));
        } else {
            out[s] = static_cast<uint8_t>(in[std::min(k, n - 1)] - 128);
        }
        p += step;
    }
    const int last = out[m - 1];
    const int before = out[m - 2];
    if (last - before > 64 || before - last > 64) out[m - 1] = out[m - 2];
}

// 16-bit recordings: the sample at each position, scaled to 127.
void Resample16(const uint8_t* in, uint32_t n, uint8_t* out, uint32_t m, float step) {
    float p = 0.0f;
    for (uint32_t s = 0; s < m; ++s) {
        const uint32_t k = std::min(static_cast<uint32_t>(p), n - 1);
        const int v = static_cast<int16_t>(in[2 * k] | in[2 * k + 1] << 8);
        out[s] = static_cast<uint8_t>(static_cast<int8_t>(v * 127 / 32768));
        p += step;
    }
}

}  // namespace

bool GDATRecordedSound::ResampleFrom(const WaveSound* wave, uint32_t targetRate, std::atomic<int>& calls) {
    const bool debug = App_IsDebug();
    const int call = ++calls;
    if (!ZIsValidPointer(wave)) return false;
    if (debug) SaveDebugWave(wave, call, "in");

    ReleaseSamples();
    const uint32_t rateIn = wave->sampleRate;
    sampleRate = targetRate;
    const uint32_t width = wave->bitsPerSample / 8;
    uint32_t n = wave->samples ? wave->sampleCount : 0;
    if (width > 0) n = std::min(n, wave->byteLength / width);
    float ratio = 1.0f;
    float step = 1.0f;
    if (rateIn != targetRate && rateIn > 0) {
        ratio = static_cast<float>(targetRate) / static_cast<float>(rateIn);
        step = 1.0f / ratio;
    }
    const float product = static_cast<float>(n) * ratio;
    const uint32_t m = product < 2147483648.0f ? static_cast<uint32_t>(product) : 0;
    // The interpolation reads one sample ahead, and the end check looks at
    // the last two samples: fewer than two on either side is no sound.
    if (rateIn == 0 || n < 2 || m < 2) {
        LogError("Can't resample a sound of %u samples at %u Hz to %u Hz.\n", n, rateIn, targetRate);
        return false;
    }
    if (!AllocSamples(m)) return false;
    if (wave->bitsPerSample == 8)
        Resample8(wave->samples, n, samples, m, step);
    else if (wave->bitsPerSample == 16)
        Resample16(wave->samples, n, samples, m, step);

    SetBuffer(0);  // the bytes no longer hold this sound; Encode rebuilds them
    size = fullSize = 0;
    if (debug) {
        WaveSound* out = ToWave();
        SaveDebugWave(out, call, "out");
        delete out;
    }
    return true;
}

bool SND3::FromWave(const WaveSound* wave, uint32_t targetRate) { return ResampleFrom(wave, targetRate, g_snd3Calls); }

bool SND6::FromWave(const WaveSound* wave, uint32_t targetRate) { return ResampleFrom(wave, targetRate, g_snd6Calls); }
