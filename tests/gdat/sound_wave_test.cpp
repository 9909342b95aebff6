// SND3 and SND6 built from recordings: the resampled length in single
// precision, interpolated and scaled samples, the hold at the end, the
// round trip through the stored bytes, refusals and the debug files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>

#include "core/app_version.h"
#include "core/wave_sound.h"
#include "gdat/sound_items.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::unique_ptr<WaveSound> Recording(const Bytes& bytes, uint32_t rate, uint32_t bits) {
    std::unique_ptr<WaveSound> w(new WaveSound());
    EXPECT_TRUE(w->SetSamples(bytes.data(), static_cast<uint32_t>(bytes.size()), rate, bits, 1));
    return w;
}

// n samples of a slow sine, 8-bit unsigned or 16-bit signed little-endian.
Bytes Sine(uint32_t n, uint32_t bits) {
    Bytes out;
    for (uint32_t i = 0; i < n; ++i) {
        const double v = std::sin(i * 2 * M_PI / 300.0);
        if (bits == 8) {
            out.push_back(static_cast<uint8_t>(128 + std::lround(100 * v)));
        } else {
            const int16_t s = static_cast<int16_t>(std::lround(30000 * v));
            out.push_back(static_cast<uint8_t>(s));
            out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
        }
    }
    return out;
}

Bytes WaveBytes(const WaveSound& w) { return Bytes(w.samples, w.samples + w.byteLength); }

// The input sample i as a value on the 8-bit scale (-128..127).
double InputValue(const Bytes& in, uint32_t bits, uint32_t i) {
    if (bits == 8) return in[i] - 128.0;
    const int16_t v = static_cast<int16_t>(in[2 * i] | in[2 * i + 1] << 8);
    return v * 127.0 / 32768.0;
}

TEST(SoundFromWave, LengthsRatesAndSamplesSurviveTheStoredBytes) {
    struct Case {
        uint32_t bits, rateIn, n, target;
    } cases[] = {
        {8, 11127, 11127, 11127},  {8, 22050, 22050, 11127}, {8, 8000, 8000, 11127},
        {16, 44100, 44100, 11127}, {16, 11127, 5000, 11127}, {8, 11025, 5000, 11127},
        {8, 48000, 1000, 11127},   {16, 22050, 22050, 6000}, {8, 3000, 700, 6000},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.bits) + "-bit " + std::to_string(c.n) + " at " +
                                 std::to_string(c.rateIn) + " to " + std::to_string(c.target);
        const Bytes in = Sine(c.n, c.bits);
        std::unique_ptr<WaveSound> rec = Recording(in, c.rateIn, c.bits);
        const uint32_t expected = static_cast<uint32_t>(uint64_t{c.n} * c.target / c.rateIn);

        SND6 item;
        ASSERT_TRUE(item.FromWave(rec.get(), c.target)) << what;
        EXPECT_EQ(item.GetSampleCount(), expected) << what;
        EXPECT_EQ(item.sampleRate, c.target) << what;
        std::unique_ptr<WaveSound> out(item.ToWave());
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->sampleCount, expected) << what;
        EXPECT_EQ(out->sampleRate, c.target) << what;
        EXPECT_EQ(out->bitsPerSample, 8u) << what;

        // Every output lies within one step of the input around its time.
        // The position is a single-precision sum of steps, which drifts up
        // to nearly 3 input samples over 44100 of them: the window is 3 wide.
        const Bytes got = WaveBytes(*out);
        int worst = 0;
        for (uint32_t s = 0; s < expected; ++s) {
            const uint32_t k = static_cast<uint32_t>(uint64_t{s} * c.rateIn / c.target);
            double lo = 1e9, hi = -1e9;
            for (uint32_t j = k > 3 ? k - 3 : 0; j <= std::min(k + 3, c.n - 1); ++j) {
                lo = std::min(lo, InputValue(in, c.bits, j));
                hi = std::max(hi, InputValue(in, c.bits, j));
            }
            const double v = got[s] - 128.0;
            if (v < lo - 1 || v > hi + 1) ++worst;
        }
        EXPECT_EQ(worst, 0) << what << ": samples outside the step of their neighbours";

        // Stored as SND6 and read back, the sound is the same.
        ASSERT_TRUE(item.Encode());
        SND6 back(&item);
        ASSERT_TRUE(back.Decode()) << what;
        EXPECT_EQ(back.sampleRate, c.target) << what;
        std::unique_ptr<WaveSound> decoded(back.NewWave());
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(WaveBytes(*decoded), got) << what;
    }
}

TEST(SoundFromWave, LengthIsTheSinglePrecisionProduct) {
    // 10937 x (11127 / 8000) is 15211.04 exactly, and in single precision
    // 15212.0; the product of the same values in double precision, 15211.
    struct Case {
        uint32_t n, rateIn, expected;
    } cases[] = {{10937, 8000, 15212}, {13874, 8000, 19297}, {8000, 8000, 11127}};
    for (const Case& c : cases) {
        std::unique_ptr<WaveSound> rec = Recording(Bytes(c.n, 0x80), c.rateIn, 8);
        SND6 item;
        ASSERT_TRUE(item.FromWave(rec.get(), 11127));
        EXPECT_EQ(item.GetSampleCount(), c.expected) << c.n;
    }
}

TEST(SoundFromWave, InterpolationScalingAndTheEnd) {
    struct Case {
        const char* what;
        Bytes in;
        uint32_t bits, rateIn, target;
        Bytes out;  // signed output bytes
    } cases[] = {
        // Four steps between 0 and -11, truncated toward zero, then the last
        // sample held (not a full-scale 128).
        {"8-bit, four times the rate", {0x80, 0x75}, 8, 1500, 6000, {0x00, 0xFE, 0xFB, 0xF8, 0xF5, 0xF5, 0xF5, 0xF5}},
        {"8-bit, same rate", {0x00, 0x80, 0xFF, 0xE0}, 8, 6000, 6000, {0x80, 0x00, 0x7F, 0x60}},
        // The last two differ by more than 64 as unsigned bytes (F6, 0A).
        {"8-bit end jump", {0x80, 0x76, 0x8A}, 8, 6000, 6000, {0x00, 0xF6, 0xF6}},
        {"8-bit end jump of 90", {0x80, 0x8A, 0xE4}, 8, 6000, 6000, {0x00, 0x0A, 0x0A}},
        // v * 127 / 32768 truncated toward zero; no interpolation.
        {"16-bit scale",
         {0xFF, 0x7F, 0x00, 0x80, 0x02, 0x01, 0x03, 0x01, 0xFD, 0xFE, 0x00, 0x00},
         16,
         6000,
         6000,
         {126, 0x81, 0, 1, 0xFF, 0}},
        {"16-bit, twice the rate", {0x00, 0x40, 0x00, 0xC0}, 16, 3000, 6000, {63, 63, 0xC1, 0xC1}},
        {"24-bit stays silent", Bytes(9, 0x40), 24, 6000, 6000, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<WaveSound> rec = Recording(c.in, c.rateIn, c.bits);
        SND3 item;
        ASSERT_TRUE(item.FromWave(rec.get(), c.target)) << c.what;
        ASSERT_EQ(item.GetSampleCount(), c.out.size()) << c.what;
        EXPECT_EQ(Bytes(item.samples, item.samples + item.sampleCount), c.out) << c.what;
        EXPECT_EQ(item.capacity, 0u) << c.what << ": the old bytes are gone until Encode";
    }
}

TEST(SoundFromWave, ConstantRecordingHasNoClickAtItsEnd) {
    std::unique_ptr<WaveSound> rec = Recording(Bytes(8000, 200), 8000, 8);
    SND6 item;
    ASSERT_TRUE(item.FromWave(rec.get(), 11127));
    std::unique_ptr<WaveSound> out(item.ToWave());
    EXPECT_EQ(WaveBytes(*out), Bytes(11127, 200));
}

TEST(SoundFromWave, RecordingsThatGiveNoSoundAreRefused) {
    struct Case {
        const char* what;
        Bytes in;
        uint32_t rate, bits, target;
    } cases[] = {
        {"one sample", {0x90}, 11127, 8, 11127},
        {"three samples at 44100 Hz to 6000 Hz", {1, 2, 3}, 44100, 8, 6000},
        {"rate 0", Bytes(100, 0x80), 0, 8, 11127},
        {"target 0", Bytes(100, 0x80), 11025, 8, 0},
        {"one 16-bit sample", {0x00, 0x10}, 6000, 16, 6000},
    };
    for (const Case& c : cases) {
        std::unique_ptr<WaveSound> rec = Recording(c.in, c.rate, c.bits);
        SND6 item;
        bool ok = true;
        qdltest::Captured log = qdltest::Capture([&] { ok = item.FromWave(rec.get(), c.target); });
        EXPECT_FALSE(ok) << c.what;
        EXPECT_NE(log.err.find("Can't resample a sound of"), std::string::npos) << c.what << log.err;
        EXPECT_EQ(item.samples, nullptr) << c.what;
        EXPECT_EQ(item.ToWave(), nullptr) << c.what;
    }
    WaveSound empty;
    SND3 item;
    qdltest::Capture([&] {
        EXPECT_FALSE(item.FromWave(&empty, 6000));
        EXPECT_FALSE(item.FromWave(nullptr, 6000));
    });
}

std::vector<std::string> Files(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SoundFromWave, DebugFlagSavesWhatGoesInAndComesOut) {
    qdltest::TempDir dir;
    // The flag cannot be cleared: set it in a child process.
    EXPECT_EXIT(
        {
            App_SetDebug();
            std::unique_ptr<WaveSound> rec = Recording(Bytes(100, 0x90), 11127, 8);
            SND6 item;
            bool ok = item.FromWave(rec.get(), 11127);
            qdltest::Capture([&] { ok = !item.FromWave(nullptr, 11127) && ok; });
            ok = item.FromWave(rec.get(), 11127) && ok;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    std::vector<std::string> names = Files("Debug");
    ASSERT_EQ(names.size(), 4u) << ::testing::PrintToString(names);
    // Two calls saved their files; the failed one between them was counted.
    const int first = std::atoi(names[0].c_str() + 5);
    char expected[4][32];
    snprintf(expected[0], 32, "sound%04d(in).wav", first);
    snprintf(expected[1], 32, "sound%04d(out).wav", first);
    snprintf(expected[2], 32, "sound%04d(in).wav", first + 2);
    snprintf(expected[3], 32, "sound%04d(out).wav", first + 2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(names[i], expected[i]);
    // "(out)" holds the samples as they were put in: ToWave of the result.
    std::vector<unsigned char> out = dir.ReadBytes(std::string("Debug/") + expected[1]);
    ASSERT_EQ(out.size(), 144u);
    EXPECT_EQ(out[44], 0x90);
    EXPECT_EQ(dir.ReadBytes(std::string("Debug/") + expected[0]), out);
}

}  // namespace
