// Sound items on bytes written here from their layouts: the decoders of
// every kind on tables of cases (runs that end on the last sample, runs out
// of bounds, short items, both SND6 forms and the rate's byte order, also
// read through a whole big-endian archive), the encoders' bytes and what
// Decode makes of them, the WAV export as sox reads it, and damaged items.
#include "gdat/sound_items.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "archive_writers.h"
#include "core/wave_sound.h"
#include "core/zfile.h"
#include "gdat/gdat_pack.h"
#include "gdat/kind_map.h"
#include "support/test_support.h"

namespace {

using gdattest::Bytes;

// Values of GDATItem::byteOrder. They matter here for SND6's rate word; the counts of SND1, SND2
// and SND3 are read high byte first even in the kLittle cases below.
constexpr int kBig = 0;
constexpr int kLittle = 1;

// Callers may pass a temporary vector that is gone before Decode runs, so the tests rely on the
// item not pointing into these bytes.
std::unique_ptr<GDATItem> Raw(const Bytes& bytes, int byteOrder = kLittle) {
    std::unique_ptr<GDATItem> raw(new GDATItem(bytes.data(), static_cast<uint32_t>(bytes.size())));
    raw->byteOrder = byteOrder;
    return raw;
}

// Null samples, as after a failed Decode, give an empty vector, so the result can be compared
// without a check first.
Bytes Samples(const GDATSound& s) {
    if (!s.samples) return {};
    return Bytes(s.samples, s.samples + s.sampleCount);
}

// Goes by capacity, the number of bytes held, and not by size. FromWave drops the old bytes, so
// until Encode runs there may be nothing to read.
Bytes ItemBytes(const GDATItem& item) {
    if (!item.data) return {};
    return Bytes(item.data, item.data + item.capacity);
}

Bytes Cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The decoder of a kind tag, built from the raw item as the pack builds it.
std::unique_ptr<GDATSound> Sound(const char* tag, const GDATItem& raw) {
    // As a std::string the tag is compared by its text; comparing the char pointers with == would
    // compare addresses.
    const std::string t = tag;
    // Stays null for a tag that is not listed. The callers use the result without a check, so a
    // new tag in a table needs its line here first.
    GDATSound* s = nullptr;
    if (t == "SND1") s = new SND1(&raw);
    if (t == "CW02") s = new CW02(&raw);
    if (t == "SND2") s = new SND2(&raw);
    if (t == "SND3") s = new SND3(&raw);
    if (t == "SND5") s = new SND5(&raw);
    if (t == "SND6") s = new SND6(&raw);
    return std::unique_ptr<GDATSound>(s);
}

// One item and everything Decode should make of it. The samples are the unsigned 8-bit values
// after conversion, with 128 as silence, except for SND3, whose bytes are taken as stored.
struct DecodeCase {
    const char* what;
    const char* tag;
    Bytes bytes;
    int byteOrder;
    uint32_t rate;
    Bytes samples;
    const char* error;  // a line the decoder logs, or "" for none
    uint32_t kind;
};

// The filler value is arbitrary: samples start after these 58 bytes, and a decoder that read into
// the header would show it in the expected samples.
const Bytes kCW02Header(58, 0xAA);

TEST(SoundDecode, EveryKindOnItsByteExamples) {
    const Bytes b248(3, 248);
    // In SND1 and CW02 a nibble n other than 0 gives the sample n * 17 - 8, so 1 is 9, 7 is 111
    // and 8 is 128. Nibble 0 starts a run of the last sample. Each length nibble adds three bits,
    // its top bit saying that another follows, and 3 is added at the end: 17 00 is 9, 111, then
    // three more 111. Places never filled hold 0, which the same formula wraps to 248. The nibbles
    // 0 F F F F F 0 make a run of 262139.
    DecodeCase cases[] = {
        // SND1: nibbles 3, 5, then a run of 2*8+0+3 = 19 that cannot fit.
        {"SND1 run past the end",
         "SND1",
         {0x00, 0x05, 0x35, 0x0A, 0x00},
         kLittle,
         6000,
         {43, 77, 248, 248, 248},
         "SND1: [00007] M=00005 C=00002 A=00019 : Out of bounds ...",
         26},
        // A run of 3 that ends exactly on the last sample is taken.
        {"SND1 run ending on the last sample",
         "SND1",
         {0x00, 0x05, 0x17, 0x00},
         kLittle,
         6000,
         {9, 111, 111, 111, 111},
         "",
         26},
        {"SND1 samples, run, sample",
         "SND1",
         {0x00, 0x06, 0x17, 0x00, 0x30},
         kLittle,
         6000,
         {9, 111, 111, 111, 111, 43},
         "",
         26},
        // A run before any sample repeats 0; the item ends before its count.
        {"SND1 run of 0 first, short item",
         "SND1",
         {0x00, 0x06, 0x00, 0x18},
         kLittle,
         6000,
         {248, 248, 248, 9, 128, 248},
         "",
         26},
        {"SND1 stream ending inside a run length",
         "SND1",
         {0x00, 0x04, 0xF0},
         kLittle,
         6000,
         {247, 248, 248, 248},
         "",
         26},
        {"SND1 run of 65000 or more",
         "SND1",
         {0x00, 0x05, 0x10, 0xFF, 0xFF, 0xF0},
         kLittle,
         6000,
         {9, 248, 248, 248, 248},
         "SND1: Repeat = ",
         26},
        // CW02: the count is the item size - 58; no limit on the run.
        {"CW02 samples", "CW02", Cat(kCW02Header, {0x17, 0x00}), kLittle, 6000, {9, 111}, "", 41},
        {"CW02 long run is out of bounds", "CW02", Cat(kCW02Header, {0x10, 0xFF, 0xFF, 0xF0, 0, 0}), kLittle, 6000,
         Cat({9}, Bytes(5, 248)), "Out of bounds", 41},
        // SND2: signed bytes, those past the item 0 (128 after conversion).
        {"SND2", "SND2", {0x00, 0x04, 0x80, 0x00, 0x7F}, kLittle, 6000, {0x00, 0x80, 0xFF, 0x80}, "", 27},
        // SND3: the bytes as stored; those past the item stay 0.
        {"SND3", "SND3", {0x00, 0x04, 0x80, 0x00, 0x7F}, kLittle, 6000, {0x80, 0x00, 0x7F, 0x00}, "", 28},
        {"SND5", "SND5", {0x2B, 0x77, 0x08, 0x01, 0x80, 0x00, 0x10}, kBig, 11127, {0x00, 0x80, 0x90}, "", 30},
        // SND6 size form: the first word is the item size, either order.
        {"SND6 size form 00 07",
         "SND6",
         {0x00, 0x07, 0x80, 0x00, 0x10, 0x7F, 0x81},
         kLittle,
         6000,
         {0x00, 0x80, 0x90, 0xFF, 0x01},
         "",
         31},
        {"SND6 size form 07 00",
         "SND6",
         {0x07, 0x00, 0x80, 0x00, 0x10, 0x7F, 0x81},
         kBig,
         6000,
         {0x00, 0x80, 0x90, 0xFF, 0x01},
         "",
         31},
        // SND6 rate form: the rate in the archive's byte order.
        {"SND6 rate form, little-endian archive",
         "SND6",
         {0x77, 0x2B, 0x08, 0x01, 0x80, 0x00},
         kLittle,
         11127,
         {0x00, 0x80},
         "",
         31},
        {"SND6 rate form, big-endian archive",
         "SND6",
         {0x2B, 0x77, 0x08, 0x01, 0x80, 0x00},
         kBig,
         11127,
         {0x00, 0x80},
         "",
         31},
        {"SND6 big-endian rate word in a little-endian item",
         "SND6",
         {0x2B, 0x77, 0x08, 0x01, 0x80, 0x00},
         kLittle,
         30507,
         {0x00, 0x80},
         "",
         31},
    };
    for (const DecodeCase& c : cases) {
        std::unique_ptr<GDATItem> raw = Raw(c.bytes, c.byteOrder);
        std::unique_ptr<GDATSound> s = Sound(c.tag, *raw);
        // The out of bounds message prints this number, so it must agree with the [00007] in the
        // first case.
        s->SetID(7);
        bool ok = false;
        qdltest::Captured log = qdltest::Capture([&] { ok = s->Decode(); });
        // A run that does not fit and a short item still count as success: the samples decoded so
        // far are kept and the rest is filled.
        ASSERT_TRUE(ok) << c.what << log.err;
        EXPECT_EQ(s->kind, c.kind) << c.what;
        EXPECT_EQ(s->decoded, 1) << c.what;
        EXPECT_EQ(s->sampleRate, c.rate) << c.what;
        EXPECT_EQ(s->GetSampleCount(), c.samples.size()) << c.what;
        EXPECT_EQ(Samples(*s), c.samples) << c.what;
        // A non-empty text need only appear somewhere in the log, but an empty one demands that
        // nothing at all was logged.
        if (*c.error) {
            EXPECT_NE(log.err.find(c.error), std::string::npos) << c.what << ": " << log.err;
        } else {
            EXPECT_EQ(log.err, "") << c.what;
        }
        EXPECT_EQ(ItemBytes(*s), c.bytes) << c.what << ": Decode keeps the bytes";
    }
}

// Each item is 1002 bytes long, which is 0x03EA. A first word equal to that in either byte order
// selects the size form with a 2-byte head and 1000 samples; otherwise the head is 4 bytes and 998
// samples remain.
TEST(SoundDecode, Snd6FormsOfAThousandSamples) {
    struct Case {
        Bytes head;
        int order;
        uint32_t rate;
        uint32_t count;
    } cases[] = {
        {{0x03, 0xEA}, kLittle, 6000, 1000},
        {{0xEA, 0x03}, kLittle, 6000, 1000},
        {{0xEA, 0x03}, kBig, 6000, 1000},
        {{0x77, 0x2B, 0x08, 0x01}, kLittle, 11127, 998},
        {{0x2B, 0x77, 0x08, 0x01}, kBig, 11127, 998},
    };
    for (const Case& c : cases) {
        Bytes bytes = c.head;
        // Pads behind the head, so the total is 1002 whatever the head's length.
        bytes.resize(1002, 0x90);
        std::unique_ptr<GDATItem> raw = Raw(bytes, c.order);
        SND6 s(raw.get());
        ASSERT_TRUE(s.Decode());
        EXPECT_EQ(s.sampleRate, c.rate) << int(c.head[0]);
        EXPECT_EQ(s.GetSampleCount(), c.count) << int(c.head[0]);
        // 0x90 plus 128 wraps to 0x10. Checking the last sample shows that the conversion reaches
        // the end of the item.
        EXPECT_EQ(s.samples[c.count - 1], 0x10);
    }
}

TEST(SoundDecode, Snd6RateFormInABigEndianArchiveReads11127Hz) {
    // Element 1 is named by a sound entry, so the entry table makes it SND6.
    const Bytes sound = {0x2B, 0x77, 0x08, 0x01, 0x80, 0x81, 0x7F, 0x00};
    std::vector<gdattest::Element> elements = {
        {gdattest::EntryTable({{2, 4, 2, 0, 0, 0, 1}}), 0},
        {sound, 0},
    };
    for (bool big : {true, false}) {
        Bytes file = gdattest::Gdat2File(elements, 0x8005, big);
        // The sound is the last element and ends the file, so its 8 bytes begin at size - 8 and
        // the rate word is the first two of them.
        if (!big) std::swap(file[file.size() - 8], file[file.size() - 7]);  // 77 2B: the word little-endian
        ZFile in;
        in.Write(file.data(), static_cast<uint32_t>(file.size()));
        in.Finish();
        GDATPack pack;
        pack.SetAutoKindMap(true);
        bool read = false;
        qdltest::Capture([&] {
            read = pack.Read(&in);
            pack.DecodeAll();
        });
        ASSERT_TRUE(read);
        // The cast gives null if the entry table led to any other kind, so this also checks the
        // kind before the fields are read.
        SND6* s = dynamic_cast<SND6*>(pack.items[1]);
        ASSERT_NE(s, nullptr) << big;
        EXPECT_EQ(s->decoded, 1);
        EXPECT_EQ(s->sampleRate, 11127u) << (big ? "big-endian" : "little-endian");
        EXPECT_EQ(Samples(*s), (Bytes{0x00, 0x01, 0xFF, 0x80}));
    }
}

// The cases are a count of zero, a header with nothing behind it, and items too short for their
// header. For SND6, 00 02 is the size form of a 2-byte item, which leaves no samples.
TEST(SoundDecode, ItemsWithoutSamplesFail) {
    struct Case {
        const char* tag;
        Bytes bytes;
    } cases[] = {
        {"SND1", {0x00, 0x00, 0x12}},
        {"SND1", {0x05}},
        {"SND1", {}},
        {"CW02", Bytes(58, 1)},
        {"CW02", {1, 2}},
        {"SND2", {0x00, 0x00}},
        {"SND3", {0x00}},
        {"SND5", {0x17, 0x70, 8, 1}},
        {"SND5", {0x17}},
        {"SND6", {0x00, 0x02}},
        {"SND6", {0x77, 0x2B, 0x08, 0x01}},
        {"SND6", {0x01}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GDATItem> raw = Raw(c.bytes);
        std::unique_ptr<GDATSound> s = Sound(c.tag, *raw);
        // Starts as true so that the check below can pass only if Decode returned false.
        bool ok = true;
        qdltest::Captured log = qdltest::Capture([&] { ok = s->Decode(); });
        EXPECT_FALSE(ok) << c.tag << " of " << c.bytes.size() << " bytes";
        EXPECT_EQ(s->decoded, 0) << c.tag;
        EXPECT_EQ(s->samples, nullptr) << c.tag;
        EXPECT_NE(log.err.find("Can't alloc SOUND DATA :("), std::string::npos) << c.tag << log.err;
        // Export gets a relative name and the check looks inside dir, so the directory has to be
        // in place before Export is called.
        qdltest::TempDir dir;
        EXPECT_FALSE(s->Export("none")) << c.tag << ": nothing to export";
        EXPECT_FALSE(dir.Exists("none.wav"));
    }
}

// The second Decode must start from the stored bytes again. Converting the samples in place twice
// would give back 90 70, and appending would give four samples.
TEST(SoundDecode, DecodingAgainReplacesTheSamples) {
    std::unique_ptr<GDATItem> raw = Raw({0x00, 0x02, 0x90, 0x70});
    SND2 s(raw.get());
    ASSERT_TRUE(s.Decode());
    ASSERT_TRUE(s.Decode());
    EXPECT_EQ(Samples(s), (Bytes{0x10, 0xF0}));
}

// ---- Encoders ----------------------------------------------------------------------

TEST(SoundEncode, Snd3WritesItsCountLittleEndianThatDecodeReadsBigEndian) {
    Bytes signedSamples(1000);
    // The values wrap through the whole byte range. The last two are 74 and 81, close together on
    // purpose of the comparison below: FromWave replaces a last sample that jumps far from the one
    // before it.
    for (size_t i = 0; i < signedSamples.size(); ++i) signedSamples[i] = static_cast<uint8_t>(i * 7);
    WaveSound wave;
    Bytes unsignedSamples = signedSamples;
    // Adding 128 modulo 256 flips the top bit, which turns signed samples into the unsigned ones
    // an 8-bit wave holds. FromWave turns them back.
    for (uint8_t& b : unsignedSamples) b = static_cast<uint8_t>(b + 128);
    ASSERT_TRUE(wave.SetSamples(unsignedSamples.data(), 1000, 6000, 8, 1));
    SND3 s;
    ASSERT_TRUE(s.FromWave(&wave, 6000));
    ASSERT_TRUE(s.Encode());
    EXPECT_EQ(s.kind, 28u);
    EXPECT_EQ(s.size, 1002u);
    EXPECT_EQ(s.capacity, 1002u);
    EXPECT_EQ(s.fullSize, 1002u);
    Bytes bytes = ItemBytes(s);
    // The word counts itself as well: 2 + 1000 = 1002 = 0x03EA, low byte first.
    EXPECT_EQ(bytes[0], 0xEA);
    EXPECT_EQ(bytes[1], 0x03);
    EXPECT_EQ(Bytes(bytes.begin() + 2, bytes.end()), signedSamples);

    // Read back, the word is the count 0xEA03: the item holds far fewer.
    SND3 back(&s);
    ASSERT_TRUE(back.Decode());
    EXPECT_EQ(back.GetSampleCount(), 59907u);
    EXPECT_EQ(Bytes(back.samples, back.samples + 1000), signedSamples);
    // Past the 1000 stored samples the buffer is filled with 0, up to the count of 59907.
    EXPECT_EQ(back.samples[1000], 0);
}

TEST(SoundEncode, Snd3EmptyAndLongestSounds) {
    SND3 empty;
    ASSERT_TRUE(empty.Encode());
    // A sound without samples still encodes, to a size word of 2 that covers only itself.
    EXPECT_EQ(ItemBytes(empty), (Bytes{0x02, 0x00}));

    Bytes loud(70000, 0xC0);
    WaveSound wave;
    ASSERT_TRUE(wave.SetSamples(loud.data(), 70000, 6000, 8, 1));
    SND3 s;
    ASSERT_TRUE(s.FromWave(&wave, 6000));
    ASSERT_TRUE(s.Encode());
    // The size word cannot exceed 65535, so of the 70000 samples only the first 65535 - 2 are
    // written.
    EXPECT_EQ(s.size, 65535u);  // 65533 samples
    EXPECT_EQ(s.data[0], 0xFF);
    EXPECT_EQ(s.data[1], 0xFF);
    // The last byte written is a real sample: 0xC0 - 128 = 0x40.
    EXPECT_EQ(s.data[65534], 0x40);
}

TEST(SoundEncode, Snd5AndSnd6HeadersAndTheirDecoding) {
    const Bytes signedSamples = {0x00, 0x7F, 0x80, 0x10, 0x18};
    std::unique_ptr<GDATItem> source = Raw(Cat({0x2B, 0x77, 0x08, 0x01}, Bytes{0x80, 0xFF, 0x00, 0x7F, 0x90}), kBig);
    SND5 five(source.get());
    ASSERT_TRUE(five.Decode());
    ASSERT_TRUE(five.Encode());
    // Decode leaves unsigned samples in memory and Encode does not convert them, so every stored
    // byte comes out with its top bit flipped, such as 90 as 10. After FromWave the samples are
    // signed, and the SND6 below writes those unchanged.
    EXPECT_EQ(ItemBytes(five), Cat({0x2B, 0x77, 0x08, 0x01}, Bytes{0x00, 0x7F, 0x80, 0xFF, 0x10}))
        << "the samples are written as they are";
    EXPECT_EQ(five.size, 9u);
    EXPECT_EQ(five.fullSize, 9u);

    SND6 six;
    WaveSound wave;
    Bytes unsignedSamples = signedSamples;
    for (uint8_t& b : unsignedSamples) b = static_cast<uint8_t>(b + 128);
    ASSERT_TRUE(wave.SetSamples(unsignedSamples.data(), 5, 11127, 8, 1));
    ASSERT_TRUE(six.FromWave(&wave, 11127));
    six.byteOrder = kBig;  // an item from a big-endian archive is written little-endian
    ASSERT_TRUE(six.Encode());
    EXPECT_EQ(six.kind, 31u);
    EXPECT_EQ(ItemBytes(six), Cat({0x77, 0x2B, 0x08, 0x01}, signedSamples));
    // The stored rate is now 77 2B, so back finds 11127 only if it reads the word little-endian,
    // in spite of the kBig set above.
    SND6 back(&six);
    ASSERT_TRUE(back.Decode());
    EXPECT_EQ(back.sampleRate, 11127u);
    EXPECT_EQ(Samples(back), unsignedSamples);
}

TEST(SoundEncode, Snd6WhoseSizeWouldReadAsTheSizeFormGetsOneMoreSample) {
    // Rate 6000 is written 70 17: read back as a size, that is 0x7017 =
    // 28695 one way and 6000 the other, so items of 6000 and 28695 bytes
    // (5996 and 28691 samples) would read as the size form at 6000 Hz with
    // the bytes 08 01 as samples. 11127 (77 2B) the same for 11127 bytes.
    struct Case {
        uint32_t rate;
        uint32_t samples;
        bool extra;
    } cases[] = {
        {6000, 5996, true}, {6000, 28691, true}, {6000, 5995, false}, {11127, 11123, true}, {11127, 11127, false},
    };
    // The size that matters includes the 4 header bytes: 11123 samples make 11127 bytes and clash
    // with the rate, while 11127 samples make 11131 and do not.
    for (const Case& c : cases) {
        Bytes in(c.samples);
        // Keeps neighbouring samples at most 49 apart, so FromWave leaves the last one as it is.
        for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<uint8_t>(128 + (i % 50));
        WaveSound wave;
        ASSERT_TRUE(wave.SetSamples(in.data(), c.samples, c.rate, 8, 1));
        SND6 s;
        ASSERT_TRUE(s.FromWave(&wave, c.rate));
        ASSERT_TRUE(s.Encode());
        const uint32_t n = c.samples + (c.extra ? 1 : 0);
        EXPECT_EQ(s.size, n + 4) << c.rate << " " << c.samples;
        // The added sample is part of the encoding item's own sound too, not only of its bytes.
        EXPECT_EQ(s.GetSampleCount(), n);
        if (c.extra) {
            EXPECT_EQ(s.data[n + 3], s.data[n + 2]) << "the last sample repeated";
        }
        SND6 back(&s);
        ASSERT_TRUE(back.Decode());
        EXPECT_EQ(back.sampleRate, c.rate) << c.rate << " " << c.samples;
        // At 6000 Hz the rate alone cannot tell the forms apart, as the size form also gives 6000.
        // The count can: 6000 bytes read as the size form would hold 5998 samples, while the item
        // with its extra sample gives 5997.
        EXPECT_EQ(back.GetSampleCount(), n);
    }
}

TEST(SoundEncode, KindsWithoutAnEncoderKeepTheirBytes) {
    const Bytes bytes = {0x00, 0x03, 0x12, 0x34};
    for (const char* tag : {"SND1", "SND2", "CW02"}) {
        std::unique_ptr<GDATItem> raw = Raw(bytes);
        std::unique_ptr<GDATSound> s = Sound(tag, *raw);
        // The result is ignored because it differs by kind: four bytes are too few for CW02's
        // 58-byte header, so its Decode fails, and Encode must still return true and keep the
        // bytes.
        qdltest::Capture([&] { s->Decode(); });
        EXPECT_TRUE(s->Encode()) << tag;
        EXPECT_EQ(ItemBytes(*s), bytes) << tag;
    }
}

// ---- WAV export ---------------------------------------------------------------------

std::string Sox(const std::string& args) {
    std::string out;
    // Errors are joined to the output, so when sox is absent or rejects the file its message lands
    // in the failed comparison.
    FILE* p = popen(("sox --i " + args + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, p)) out += buffer;
    // The text keeps sox's final newline, which is why the expected strings below end in one.
    pclose(p);
    return out;
}

TEST(SoundExport, WavFilesHoldTheRateAndSamplesSoxReads) {
    qdltest::TempDir dir;
    Bytes snd6 = {0x77, 0x2B, 0x08, 0x01};
    for (int i = 0; i < 3000; ++i) snd6.push_back(static_cast<uint8_t>(i));
    Bytes snd2 = {0x01, 0xF4};  // 500 samples, 490 present
    for (int i = 0; i < 490; ++i) snd2.push_back(static_cast<uint8_t>(i * 3));
    // The SND1 item has ten nibbles, 1 to A, for a count of 9. None is 0, so there is no run, and
    // the tenth is left over.
    struct Case {
        const char* tag;
        Bytes bytes;
        uint32_t rate;
        uint32_t count;
    } cases[] = {
        {"SND6", snd6, 11127, 3000},
        {"SND2", snd2, 6000, 500},
        {"SND1", {0x00, 0x09, 0x12, 0x34, 0x56, 0x78, 0x9A}, 6000, 9},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GDATItem> raw = Raw(c.bytes);
        std::unique_ptr<GDATSound> s = Sound(c.tag, *raw);
        ASSERT_TRUE(s->Decode()) << c.tag;
        // Nothing in this test creates the folder out, so Export has to.
        const std::string base = std::string("out/") + c.tag;
        ASSERT_TRUE(s->Export(base.c_str())) << c.tag;
        const std::string path = base + ".wav";
        ASSERT_TRUE(dir.Exists(path));
        EXPECT_EQ(Sox("-r " + path), std::to_string(c.rate) + "\n") << c.tag;
        EXPECT_EQ(Sox("-s " + path), std::to_string(c.count) + "\n") << c.tag;
        EXPECT_EQ(Sox("-b " + path), "8\n") << c.tag;
        EXPECT_EQ(Sox("-c " + path), "1\n") << c.tag;
        std::vector<unsigned char> file = dir.ReadBytes(path);
        // A plain PCM header takes 44 bytes and one byte per sample follows, with nothing after
        // them, also for the odd count of 9.
        ASSERT_EQ(file.size(), 44u + c.count) << c.tag;
        // 8-bit WAV data is unsigned, as the decoded samples are, so they go into the file without
        // conversion.
        EXPECT_EQ(Bytes(file.begin() + 44, file.end()), Samples(*s)) << c.tag;
    }
}

}  // namespace
