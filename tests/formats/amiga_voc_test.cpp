// Amiga pictures (bit-planes and chunky bytes, with the palette file, the
// CPS palette or none), 8SVX sounds and Creative Voice files, on files built
// here from their layouts; the WAV files are read back, and by sox.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/gimage.h"
#include "core/wave_sound.h"
#include "core/zfile.h"
#include "eob_media_writers.h"
#include "formats/amiga_pic_snd_file.h"
#include "formats/game_data_file.h"
#include "formats/voc_file.h"
#include "gdat/gdat_item.h"
#include "lcw_test_writer.h"
#include "support/test_support.h"

namespace {

using lcwtest::Bytes;
using mediatest::Rgb;
using qdltest::Capture;
using qdltest::TempDir;

// Builds a T from raw bytes in the way the tests need most often. The GDATItem is a local and is
// gone on return, so the converter handed back must not depend on it afterwards.
template <class T>
std::unique_ptr<T> Converter(const Bytes& bytes) {
    GDATItem raw(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return std::make_unique<T>(raw);
}

// The pixel at column x, row y is (7x + y) mod modulo, so index 320 (x 0, y 1) holds 1. 7 has no
// common factor with 32 or 40, so the first row alone runs through all the values, and
// neighbouring rows differ, which shows up a wrong row length or order.
Bytes Chunky(int modulo) {
    Bytes b(64000);
    for (int i = 0; i < 64000; ++i) b[i] = static_cast<uint8_t>(((i % 320) * 7 + i / 320) % modulo);
    return b;
}

// The && keeps ReadWav from running on a file that did not open, so a missing export gives false
// here rather than a read on a closed stream.
bool ReadWave(const char* path, WaveSound* sound) {
    ZFile f;
    return f.Open(path, true) && sound->ReadWav(&f);
}

// What `sox --i <option>` says of the file, or "" when sox is not there.
std::string SoxInfo(const char* option, const std::string& path) {
    std::string command = std::string("sox --i ") + option + " '" + path + "' 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return "";
    std::string out;
    // fgets takes at most 255 characters at a time, so longer output is put together over several
    // rounds. The line end is then stripped, so the answer can be compared with plain text such as
    // "11111".
    char buffer[256];
    while (fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// The palette file of the pictures: colour v is ((v + k x 9) mod 64) x 4.
Bytes AmigaPalette() {
    return mediatest::VgaPalette([](int i, int k) { return (i + 9 * k) % 64; });
}
// The expected 0xRRGGBB of a planar pixel. Value 1 gives 4, 40 and 76, which is 0x04284C. Value 0
// does not come from the palette file, whose first colour would be 0x002448: the picture shows the
// fixed 0x875819 instead.
uint32_t AmigaColor(uint32_t v) {
    if (v == 0) return 0x875819;
    return (v % 64 * 4) << 16 | ((v + 9) % 64 * 4) << 8 | ((v + 18) % 64 * 4);
}

TEST(AmigaPicture, PlanesDecodeToTheirPixelValuesAndTakeThePaletteFile) {
    TempDir dir;
    dir.Write("eobpal.col", AmigaPalette());
    AmigaPicSndFile::SetPaletteName("eobpal.col");
    // Modulo 32 keeps each value within 0 to 31, the five bits that five planes can hold. A larger
    // modulo would lose its top bits in the planar form, and the comparison with chunky below
    // would fail.
    const Bytes chunky = Chunky(32);
    auto a = Converter<AmigaPicSndFile>(mediatest::Planar(chunky));
    ASSERT_TRUE(a->DecodeAs(0));
    EXPECT_EQ(a->kind, uint32_t(GAMEDATA_KIND_PICTURE));
    EXPECT_EQ(a->width, 320);
    EXPECT_EQ(a->height, 200);
    EXPECT_EQ(a->pixels, chunky);
    ASSERT_TRUE(a->Export("P"));
    GImage g("P.BMP", GImage::FormatBMP);
    ASSERT_TRUE(g.IsValid());
    ASSERT_EQ(g.GetWidth(), 320u);
    ASSERT_EQ(g.GetHeight(), 200u);
    // The samples take in both ends of the first row, the start of the second and the last pixel,
    // so a shifted or flipped bitmap is noticed. Pixels 0 and 63999 both have value 0 and check
    // the fixed colour.
    for (uint32_t i : {0u, 1u, 319u, 320u, 12345u, 63999u})
        EXPECT_EQ(Rgb(g, i % 320, i / 320), AmigaColor(chunky[i])) << i;

    // Without colours, a value v is grey 8v and 0 stays black.
    AmigaPicSndFile::SetPaletteName("missing.col");
    // ASSERT_TRUE contains a plain return, so it compiles only in a function without a result. The
    // lambda must stay void, and a failing assert leaves the lambda, not the test.
    Capture([&] { ASSERT_TRUE(a->Export("Q")); });
    GImage q("Q.BMP", GImage::FormatBMP);
    // The multiplication sets all three components at once: value 7 gives 0x383838. The largest
    // value, 31, gives 248 per byte, so nothing carries into the next component.
    for (uint32_t i : {0u, 1u, 2u, 12345u}) EXPECT_EQ(Rgb(q, i % 320, i / 320), 0x080808u * chunky[i]) << i;

    // One plane is 320 x 200 / 8 = 8000 bytes, and the fifth starts at 32000. With only that plane
    // set, each pixel has just bit 4 on, which is value 16 and, without colours, grey 16 x 8 =
    // 0x80. This pins down which plane holds the highest bit.
    Bytes plane4(40000, 0);
    std::fill(plane4.begin() + 32000, plane4.end(), 0xFF);
    auto b = Converter<AmigaPicSndFile>(plane4);
    ASSERT_TRUE(b->DecodeAs(0));
    EXPECT_EQ(b->pixels, Bytes(64000, 16));
    Capture([&] { ASSERT_TRUE(b->Export("R")); });
    GImage r("R.BMP", GImage::FormatBMP);
    EXPECT_EQ(Rgb(r, 0, 0), 0x808080u);
    EXPECT_EQ(Rgb(r, 319, 199), 0x808080u);
    // The palette name belongs to the class and outlives the objects of this test. Setting it
    // again keeps missing.col from reaching tests that run later in the same process.
    AmigaPicSndFile::SetPaletteName("");
}

TEST(AmigaPicture, ChunkyPicturesByVariant) {
    TempDir dir;
    const Bytes chunky = Chunky(40);
    auto eob = Converter<AmigaPicSndFile>(chunky);
    ASSERT_TRUE(eob->DecodeAs(0));
    EXPECT_EQ(eob->kind, uint32_t(GAMEDATA_KIND_PICTURE));
    auto lol = Converter<AmigaPicSndFile>(chunky);
    // The bytes are the same as for eob; only the argument differs. So the variant, not the
    // content, decides between the two picture kinds.
    ASSERT_TRUE(lol->DecodeAs(2));
    EXPECT_EQ(lol->kind, uint32_t(GAMEDATA_KIND_VGA_PICTURE));
    EXPECT_EQ(lol->pixels, chunky);

    // No CPS palette: the palette file's colour v mod its count (16 here).
    Bytes sixteen;
    // Two bytes per colour, one component per nibble: red i, green 3, blue 5. Colour 7 is stored
    // as 07 35.
    for (int i = 0; i < 16; ++i) sixteen.insert(sixteen.end(), {static_cast<uint8_t>(i), 0x35});
    dir.Write("small.pal", sixteen);
    AmigaPicSndFile::SetPaletteName("small.pal");
    ASSERT_TRUE(lol->Export("L"));
    GImage g("L.BMP", GImage::FormatBMP);
    for (uint32_t i : {0u, 5u, 17u, 700u}) {
        // Pixel 17 holds 119 mod 40 = 39, and 39 mod 16 = 7, so 0x070305 is expected. The nibbles
        // reach the bitmap as they are, not scaled up to the full range.
        const uint32_t v = chunky[i] % 16;
        EXPECT_EQ(Rgb(g, i % 320, i / 320), v << 16 | 3 << 8 | 5) << i;
    }
    // No palette at all: black.
    AmigaPicSndFile::SetPaletteName("missing.pal");
    Capture([&] { ASSERT_TRUE(lol->Export("M")); });
    GImage m("M.BMP", GImage::FormatBMP);
    for (uint32_t i : {0u, 5u, 17u, 700u}) EXPECT_EQ(Rgb(m, i % 320, i / 320), 0u);
    AmigaPicSndFile::SetPaletteName("");
}

TEST(AmigaPicture, VgaPictureTakesTheCpsPaletteWhereverItCameFrom) {
    TempDir dir;
    const Bytes chunky = Chunky(40);
    const Bytes palette = mediatest::VgaPalette([](int i, int k) { return (i * 2 + k) % 64; });
    const Bytes cps = lcwtest::CpsFile(0, 64000, palette, chunky);
    // The palette holds 6-bit components and the bitmap shows them times 4. Colour 1 is stored as
    // 2, 3, 4 and expected as 0x080C10.
    auto expected = [&](uint32_t v) {
        return uint32_t(palette[v * 3] * 4) << 16 | palette[v * 3 + 1] * 4 << 8 | palette[v * 3 + 2] * 4;
    };

    // Unpacked first, then copied into the converter ...
    GDATItem raw(cps.data(), static_cast<uint32_t>(cps.size()));
    GameDataFile unpacked(raw);
    ASSERT_TRUE(unpacked.DecodeCps());
    ASSERT_EQ(unpacked.paletteSize, 768u);
    // This object never calls DecodeCps, so both the pixels and the palette can only come from the
    // unpacked file it is built from.
    AmigaPicSndFile copied(unpacked);
    // ... or unpacked by the converter itself.
    AmigaPicSndFile own(raw);
    ASSERT_TRUE(own.DecodeCps());
    // Both objects export to the same V.BMP. The image is opened inside the loop, after the
    // export, so each round checks the file its own object wrote.
    for (AmigaPicSndFile* a : {&copied, &own}) {
        ASSERT_TRUE(a->DecodeAs(2));
        ASSERT_TRUE(a->Export("V"));
        GImage g("V.BMP", GImage::FormatBMP);
        ASSERT_TRUE(g.IsValid());
        for (uint32_t i : {1u, 39u, 320u, 63999u}) EXPECT_EQ(Rgb(g, i % 320, i / 320), expected(chunky[i])) << i;
    }

    // A palette of 10 colours leaves the values past it black.
    const Bytes shortPalette(palette.begin(), palette.begin() + 30);
    // The size is the 10-byte header, 30 palette bytes and 64,000 pixels. It is spelled out
    // because the file is an unnamed temporary, which lives only until the end of this
    // declaration; the item must have taken over the bytes by then.
    GDATItem shortRaw(lcwtest::CpsFile(0, 64000, shortPalette, chunky).data(), 64000 + 10 + 30);
    GameDataFile shortFile(shortRaw);
    ASSERT_TRUE(shortFile.DecodeCps());
    AmigaPicSndFile s(shortFile);
    ASSERT_TRUE(s.DecodeAs(2));
    ASSERT_TRUE(s.Export("S"));
    GImage g("S.BMP", GImage::FormatBMP);
    // The whole row is compared, since its 320 pixels hold all the values 0 to 39, including the
    // edge: 9 is the last with a colour and 10 the first black one.
    for (uint32_t i = 0; i < 320; ++i) {
        const uint32_t v = chunky[i];
        EXPECT_EQ(Rgb(g, i, 0), v < 10 ? expected(v) : 0u) << i;
    }
}

TEST(AmigaSound, BodyBecomesUnsignedSamplesAt8683Hz) {
    TempDir dir;
    std::vector<int8_t> samples;
    // The cast wraps past 127, so both signs occur: i = 4 gives 148, stored as -108.
    for (int i = 0; i < 300; ++i) samples.push_back(static_cast<int8_t>(i * 37));
    auto a = Converter<AmigaPicSndFile>(mediatest::EightSvx(samples));
    ASSERT_TRUE(a->DecodeAs(0));
    EXPECT_EQ(a->kind, uint32_t(GAMEDATA_KIND_SOUND));
    EXPECT_EQ(a->sampleCount, 300u);
    ASSERT_TRUE(a->Export("S"));
    EXPECT_FALSE(dir.Exists("S.BMP"));
    WaveSound w;
    // The extension is in capitals here and in small letters for VocFile, which matters where file
    // names are case-sensitive.
    ASSERT_TRUE(ReadWave("S.WAV", &w));
    EXPECT_EQ(w.sampleRate, 8683u);
    EXPECT_EQ(w.bitsPerSample, 8u);
    ASSERT_EQ(w.byteLength, 300u);
    // Eight-bit WAV samples are unsigned with silence at 128, so each signed sample is raised by
    // 128: -108 becomes 20.
    for (int i = 0; i < 300; ++i) EXPECT_EQ(w.samples[i], static_cast<uint8_t>(samples[i] + 128)) << i;
}

TEST(AmigaSound, DamagedSoundsFail) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const std::vector<int8_t> samples(50, 3);
    Bytes trailing = mediatest::EightSvx(samples);
    trailing.push_back(0);
    Bytes cutHeader = mediatest::EightSvx(samples);
    cutHeader.resize(60);
    const std::vector<Case> cases = {
        {"word at offset 2", mediatest::EightSvx(samples, 1)},
        {"body of 128,000 bytes", mediatest::EightSvx(samples, 0, 128000)},
        {"body past the end", mediatest::EightSvx(samples, 0, 51)},
        {"header cut", cutHeader},
        {"a byte after the body", trailing},
        {"no known form", Bytes(500, 0x41)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = Converter<AmigaPicSndFile>(c.bytes);
        EXPECT_FALSE(a->DecodeAs(0));
        EXPECT_EQ(a->decoded, 0);
        // A failed decode is not required to leave the samples empty, but it must not hold more
        // than the 50 the file really has, even when the body claims 51 or 128,000.
        EXPECT_LE(a->samples.size(), 50u);
    }
    AmigaPicSndFile empty;
    EXPECT_FALSE(empty.DecodeAs(0));
    EXPECT_FALSE(empty.Export("nothing"));
}

// The values climb by 5 and wrap at 256, so Ramp(100) has a 0 at index 51. A zero among the
// samples must not be taken for the block's terminator.
Bytes Ramp(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 5 + 1);
    return b;
}

TEST(VocFile, OneBlockWithItsTerminatorBecomesAWaveOfItsRate) {
    TempDir dir;
    const Bytes samples = Ramp(100);
    auto v = Converter<VocFile>(mediatest::Voc(samples, 0xA6, {0}));
    // 11025 is the rate before decoding. Decode replaces it from the time constant: 0xA6 is 166,
    // and 1,000,000 / (256 - 166) = 11111.
    EXPECT_EQ(v->rateValue, 11025u);
    ASSERT_TRUE(v->Decode());
    EXPECT_EQ(v->decoded, 1);
    EXPECT_EQ(v->sampleCount, 100u);
    EXPECT_EQ(v->rateValue, 11111u);
    ASSERT_TRUE(v->Export("V"));
    WaveSound w;
    ASSERT_TRUE(ReadWave("V.wav", &w));
    EXPECT_EQ(w.sampleRate, 11111u);
    EXPECT_EQ(w.bitsPerSample, 8u);
    EXPECT_EQ(Bytes(w.samples, w.samples + w.byteLength), samples);

    const std::string path = dir.Path() + "/V.wav";
    if (SoxInfo("-r", "/dev/null").empty()) GTEST_SKIP() << "sox is not installed";
    EXPECT_EQ(SoxInfo("-r", path), "11111");
    EXPECT_EQ(SoxInfo("-s", path), "100");
    EXPECT_EQ(SoxInfo("-c", path), "1");
    EXPECT_EQ(SoxInfo("-b", path), "8");
}

TEST(VocFile, RatesAndWhatMayFollowTheSamples) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool ok;
        uint32_t count;
        uint32_t rate;
    };
    Bytes badSignature = mediatest::Voc(Ramp(10), 0xA6, {0});
    badSignature[8] = 'v';
    Bytes beyond = mediatest::Voc(Ramp(10), 0xA6, {});
    // Byte 27 is the low byte of the block length, which counts two bytes ahead of the samples.
    // Ten samples give 12, so 13 claims an eleventh, and the 1 used for tiny cannot even cover
    // those two.
    beyond[27] = 13;  // one sample more than the file holds
    Bytes tiny = mediatest::Voc(Ramp(10), 0xA6, {});
    tiny[27] = 1;
    Bytes cut = mediatest::Voc({}, 0xA6, {});
    cut.resize(31);
    // Rates are cut to whole numbers: 1,000,000 / 256 gives 3906 and 1,000,000 / 45 gives 22222.
    // The failing rows fall into two groups: bad bytes after the samples are found late, so count
    // and rate are already set, while the other faults stop the decode with 0 samples and the rate
    // still 11025.
    const std::vector<Case> cases = {
        {"no terminator", mediatest::Voc(Ramp(10), 0xA6, {}), true, 10, 11111},
        {"time constant 0", mediatest::Voc(Ramp(10), 0x00, {0}), true, 10, 3906},
        {"time constant 0xD3", mediatest::Voc(Ramp(10), 0xD3, {0}), true, 10, 22222},
        {"a non-zero byte for the terminator", mediatest::Voc(Ramp(100), 0xA6, {5}), false, 100, 11111},
        {"two bytes after the samples", mediatest::Voc(Ramp(10), 0xA6, {0, 0}), false, 10, 11111},
        {"signature differs", badSignature, false, 0, 11025},
        {"samples past the end", beyond, false, 0, 11025},
        {"block length below 2", tiny, false, 0, 11025},
        {"header cut", cut, false, 0, 11025},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto v = Converter<VocFile>(c.bytes);
        EXPECT_EQ(v->Decode(), c.ok);
        EXPECT_EQ(v->decoded, c.ok ? 1 : 0);
        EXPECT_EQ(v->sampleCount, c.count);
        EXPECT_EQ(v->samples.size(), c.count);
        EXPECT_EQ(v->rateValue, c.rate);
    }
    VocFile empty;
    EXPECT_FALSE(empty.Decode());
    EXPECT_FALSE(empty.Export("nothing"));
}

}  // namespace
