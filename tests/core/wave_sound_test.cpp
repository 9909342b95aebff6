// WaveSound: the written WAV layout, lenient reading of other tools' files,
// and refusal of files that would loop, divide by zero or overrun.
#include "core/wave_sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/zfile.h"
#include "support/core/media_fixtures.h"
#include "support/test_support.h"

using media::Bytes;

namespace {

// The stream ends with this call, so the samples that the tests inspect afterwards must belong to
// the WaveSound and not point into the stream.
bool ReadBytes(WaveSound& s, const Bytes& bytes) {
    ZFile f;
    media::Fill(f, bytes);
    return s.ReadWav(&f);
}

// Multiplying by 7 and keeping the low byte gives 256 different values before repeating, so
// shifted or swapped bytes show up. Index 37, for example, gives 259, stored as 3.
Bytes Ramp(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; i++) b[i] = static_cast<uint8_t>(i * 7);
    return b;
}

}  // namespace

TEST(WaveWrite, EightBitMonoHeader) {
    Bytes data = Ramp(1000);
    WaveSound s;
    ASSERT_TRUE(s.SetSamples(data.data(), 1000, 11025, 8, 1));
    EXPECT_EQ(s.sampleCount, 1000u);
    ZFile f;
    ASSERT_TRUE(s.WriteWav(&f));
    Bytes b = media::Contents(f);
    ASSERT_EQ(b.size(), 1044u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    // Each entry is offset, width and little-endian value. The RIFF size at offset 4 is the file
    // size less the 8 bytes before its content: 1044 - 8 = 1036.
    const std::vector<std::tuple<int, int, uint32_t>> fields = {{4, 4, 1036}, {16, 4, 16},    {20, 2, 1},
                                                                {22, 2, 1},   {24, 4, 11025}, {28, 4, 11025},
                                                                {32, 2, 1},   {34, 2, 8},     {40, 4, 1000}};
    for (auto [offset, size, value] : fields) EXPECT_EQ(media::GetLE(&b[offset], size), value) << "offset " << offset;
    EXPECT_EQ(Bytes(b.begin() + 44, b.end()), data);
}

TEST(WaveWrite, SixteenBitAndFailures) {
    Bytes data = Ramp(2000);
    WaveSound s;
    ASSERT_TRUE(s.SetSamples(data.data(), 2000, 22050, 16, 1));
    // The length is given in bytes: 2000 bytes at 2 bytes per sample are 1000 samples.
    EXPECT_EQ(s.sampleCount, 1000u);
    ZFile f;
    ASSERT_TRUE(s.WriteWav(&f));
    Bytes b = media::Contents(f);
    ASSERT_EQ(b.size(), 2044u);
    EXPECT_EQ(media::GetLE(&b[40], 4), 2000u);
    // Bytes per second are 22050 x 2 = 44100, and the block size below is 2 bytes for one 16-bit
    // channel.
    EXPECT_EQ(media::GetLE(&b[28], 4), 44100u);
    EXPECT_EQ(media::GetLE(&b[32], 2), 2u);

    WaveSound fresh;
    ZFile g;
    // An object that never received samples has nothing to write and must refuse.
    EXPECT_FALSE(fresh.WriteWav(&g));
    EXPECT_FALSE(s.WriteWav(nullptr));
    // Fewer than 8 bits per sample cannot be counted in bytes.
    WaveSound bad;
    EXPECT_FALSE(bad.SetSamples(data.data(), 10, 8000, 4, 1));
    EXPECT_FALSE(bad.loaded);
    EXPECT_FALSE(bad.SetSamples(nullptr, 10, 8000, 8, 1));
}

TEST(WaveWrite, SaveFileReportsTheRealResult) {
    qdltest::TempDir dir;
    Bytes data = Ramp(10);
    WaveSound s;
    ASSERT_TRUE(s.SetSamples(data.data(), 10, 8000, 8, 1));
    // The folder out does not exist yet, so saving has to create it. The size below is the 44-byte
    // header plus 10 samples.
    EXPECT_TRUE(s.SaveFile("out/snd.wav"));
    EXPECT_EQ(dir.ReadBytes("out/snd.wav").size(), 54u);

    WaveSound empty;
    EXPECT_FALSE(empty.SaveFile("empty.wav"));
    dir.Write("blocker", std::string("x"));
    // blocker is a regular file and cannot serve as a folder, so the save must report failure.
    // Capture keeps the error text out of the test output.
    qdltest::Capture([&] { EXPECT_FALSE(s.SaveFile("blocker/snd.wav")); });
}

TEST(WaveWrite, AddToSamplesWraps) {
    WaveSound s;
    Bytes bytes = {0x00, 0x80, 0xFF, 0x7F};
    ASSERT_TRUE(s.SetSamples(bytes.data(), 4, 8000, 8, 1));
    // 8-bit sums drop the carry: 0x80 + 0x80 is 0x100 and is stored as 0x00.
    EXPECT_TRUE(s.AddToSamples(8, 128));
    EXPECT_EQ(Bytes(s.samples, s.samples + 4), (Bytes{0x80, 0x00, 0x7F, 0xFF}));
    // Words are little-endian, so 0x0080 + 1 gives bytes 81 00, and 0xFF7F + 1 = 0xFF80 gives 80
    // FF.
    EXPECT_TRUE(s.AddToSamples(16, 1));  // words 0x0080 and 0xFF7F
    EXPECT_EQ(Bytes(s.samples, s.samples + 4), (Bytes{0x81, 0x00, 0x80, 0xFF}));
    // The amount is 0xFF7F; added to the first word, 0x0081, it makes 0x10000, which wraps to
    // zero.
    EXPECT_TRUE(s.AddToSamples(16, 0x10000 - 0x81));
    EXPECT_EQ(Bytes(s.samples, s.samples + 2), (Bytes{0x00, 0x00}));
    EXPECT_FALSE(s.AddToSamples(12, 1));
}

TEST(WaveRead, AcceptedLayouts) {
    // An odd length on purpose: the loaded length must be 9, without counting a pad byte.
    const Bytes pcm = Ramp(9);
    struct Case {
        const char* name;
        Bytes file;
    };
    // Puts the given number of LIST chunks before the data. With oddFirst the first has 5 bytes
    // plus a pad byte, and a reader that did not skip the pad would look for the next chunk one
    // byte too early.
    auto withChunks = [&](int others, bool oddFirst) {
        Bytes b = media::WavHead(11025, 8);
        for (int i = 0; i < others; i++) media::AddRiffChunk(b, "LIST", Bytes(oddFirst && i == 0 ? 5 : 6, 'x'));
        media::AddRiffChunk(b, "data", pcm);
        return b;
    };
    // The longer fmt chunk moves the data chunk 2 bytes on, so the reader must go by the stated
    // chunk size and not by a fixed offset.
    Bytes fmt18 = media::WavHead(11025, 8, 1, 18);
    media::AddRiffChunk(fmt18, "data", pcm);
    const std::vector<Case> cases = {
        {"plain", withChunks(0, false)},
        {"one other chunk", withChunks(1, false)},
        {"three other chunks", withChunks(3, false)},
        {"odd-sized chunk with its pad byte", withChunks(2, true)},
        {"18-byte fmt chunk", fmt18},
    };
    for (const auto& c : cases) {
        WaveSound s;
        ASSERT_TRUE(ReadBytes(s, c.file)) << c.name;
        EXPECT_TRUE(s.loaded) << c.name;
        EXPECT_EQ(s.sampleRate, 11025u) << c.name;
        EXPECT_EQ(s.bitsPerSample, 8u) << c.name;
        EXPECT_EQ(s.formatFlag, 1u) << c.name;
        EXPECT_EQ(s.byteLength, 9u) << c.name;
        EXPECT_EQ(s.sampleCount, 9u) << c.name;
        EXPECT_EQ(Bytes(s.samples, s.samples + 9), pcm) << c.name;
    }
}

TEST(WaveRead, StereoAndShortData) {
    // Stereo 16-bit stays interleaved: 12 bytes are 6 samples.
    Bytes b = media::WavHead(44100, 16, 2);
    media::AddRiffChunk(b, "data", Ramp(12));
    WaveSound s;
    ASSERT_TRUE(ReadBytes(s, b));
    EXPECT_EQ(s.sampleCount, 6u);

    // A data chunk longer than the file: the missing bytes read as zero.
    Bytes cut = media::WavHead(8000, 8);
    media::PutText(cut, "data");
    media::PutLE(cut, 8, 4);
    cut.insert(cut.end(), {5, 6, 7});
    // Reuses the object that already holds the stereo sound: a second read must replace both
    // length and samples.
    ASSERT_TRUE(ReadBytes(s, cut));
    EXPECT_EQ(s.byteLength, 8u);
    EXPECT_EQ(Bytes(s.samples, s.samples + 8), (Bytes{5, 6, 7, 0, 0, 0, 0, 0}));
}

TEST(WaveRead, RefusedFiles) {
    struct Case {
        const char* name;
        Bytes file;
    };
    // One more than the three other chunks accepted above, which fixes the limit on how many are
    // skipped.
    Bytes four = media::WavHead(11025, 8);
    for (int i = 0; i < 4; i++) media::AddRiffChunk(four, "LIST", Bytes(4, 'x'));
    media::AddRiffChunk(four, "data", Ramp(4));

    // Zeros look like chunks of size 0, and following them would mean thousands of tiny steps; the
    // reader has to give up instead.
    Bytes zeros = media::WavHead(11025, 8);
    zeros.resize(zeros.size() + 100000, 0);  // a file padded with zeros to its end

    Bytes noData = media::WavHead(11025, 8);
    media::AddRiffChunk(noData, "LIST", Bytes(4, 'x'));

    Bytes hugeChunk = media::WavHead(11025, 8);
    media::PutText(hugeChunk, "junk");
    // In 32-bit arithmetic this size plus the 8-byte chunk header wraps to 7, so a careless skip
    // could land back inside the file.
    media::PutLE(hugeChunk, 0xFFFFFFFFu, 4);
    media::AddRiffChunk(hugeChunk, "data", Ramp(4));

    Bytes hugeData = media::WavHead(11025, 8);
    media::PutText(hugeData, "data");
    // Claims nearly 4 GiB with no data behind it; the read must fail cleanly when that much cannot
    // be had.
    media::PutLE(hugeData, 0xFFFFFFF0u, 4);

    Bytes emptyData = media::WavHead(11025, 8);
    media::AddRiffChunk(emptyData, "data", {});

    const std::vector<Case> cases = {
        {"four other chunks", four},
        {"zeros to the end", zeros},
        {"no data chunk", noData},
        {"chunk larger than the file", hugeChunk},
        {"data larger than memory allows", hugeData},
        {"empty data", emptyData},
        {"shorter than the fmt block", Bytes(20, 'R')},
        {"empty stream", {}},
    };
    for (const auto& c : cases) {
        WaveSound s;
        bool ok = true;
        qdltest::Capture([&] { ok = ReadBytes(s, c.file); });
        EXPECT_FALSE(ok) << c.name;
        // A refused file must leave the object empty: not loaded, length 0 and no sample pointer.
        EXPECT_FALSE(s.loaded) << c.name;
        EXPECT_EQ(s.byteLength, 0u) << c.name;
        EXPECT_EQ(s.samples, nullptr) << c.name;
    }

    for (uint16_t bits : {0, 1, 4, 7}) {
        Bytes b = media::WavHead(8000, 8);
        // Offset 34 is the low byte of the bits-per-sample field. Values below 8 make zero whole
        // bytes per sample, which would become a divisor when samples are counted.
        b[34] = static_cast<uint8_t>(bits);
        media::AddRiffChunk(b, "data", Ramp(4));
        WaveSound s;
        EXPECT_FALSE(ReadBytes(s, b)) << bits << " bits";
    }
    WaveSound s;
    EXPECT_FALSE(s.ReadWav(nullptr));
}

TEST(WaveRead, RoundTripThroughTheWriter) {
    Bytes b = media::WavHead(6000, 8);
    media::AddRiffChunk(b, "data", Ramp(33));
    WaveSound s;
    ASSERT_TRUE(ReadBytes(s, b));
    ZFile out;
    ASSERT_TRUE(s.WriteWav(&out));
    Bytes written = media::Contents(out);
    ASSERT_EQ(written.size(), 44u + 33);
    b[4] = b[5] = b[6] = b[7] = 0;
    written[4] = written[5] = written[6] = written[7] = 0;  // the builder leaves the RIFF size 0
    // The builder pads the 33-byte data chunk to an even length, while the writer adds no pad
    // byte, so the comparison stops at 44 + 33 = 77 bytes.
    Bytes expected(b.begin(), b.begin() + 44 + 33);
    EXPECT_EQ(written, expected);
}
