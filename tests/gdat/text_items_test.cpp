// Text items: the TXT3 byte transform on its examples, encode and decode of
// a table of texts with rune codes, line breaks and lower-case letters, the
// rune syllables spelled out, the string lists of TXT2, the text export, and
// the text setters.
#include "gdat/text_items.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::string_literals;

// The size is passed apart from the pointer, so zero bytes inside the data count and an empty
// vector gives an item of length 0.
std::unique_ptr<GDATItem> Raw(const Bytes& bytes) {
    return std::unique_ptr<GDATItem>(new GDATItem(bytes.data(), static_cast<uint32_t>(bytes.size())));
}

// Stored form of a text and its zero byte: byte i is (~t - i) mod 256.
Bytes Stored(const std::string& text, bool withZero = true) {
    // The string may hold zero bytes of its own, and the position i runs on across them instead of
    // starting again for each text. For "abc" the bytes are 0x9E, 0x9D - 1 = 0x9C, 0x9C - 2 =
    // 0x9A, and 0xFF - 3 = 0xFC for the closing zero.
    Bytes out;
    std::string t = text;
    if (withZero) t.push_back('\0');
    // The subtraction is done in size_t and may wrap; the outer cast keeps the low eight bits,
    // which is the mod 256.
    for (size_t i = 0; i < t.size(); ++i) out.push_back(static_cast<uint8_t>(~static_cast<uint8_t>(t[i]) - i));
    return out;
}

// Reads by index up to GetCount(), so each entry must be a real string: building a std::string
// from a null pointer is not allowed.
std::vector<std::string> Strings(const GDATTextItem& item) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < item.GetCount(); ++i) out.push_back(item.GetString(i));
    return out;
}

// The rows fix the transform with literal bytes, so an error shared by Stored() and the decoder
// would still show. A zero byte ends a string, and bytes left after the last zero form one more
// string.
TEST(TextTxt3, ByteTransformExamples) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::vector<std::string> strings;
    } cases[] = {
        {"B6 is I at position 0, B5 at position 1", {0xB6, 0xB5}, {"II"}},
        {"FF FE are two zero bytes", {0xFF, 0xFE}, {"", ""}},
        {"abc and its zero", {0x9E, 0x9C, 0x9A, 0xFC}, {"abc"}},
        {"a tail without zero is a string", Stored("AB\0CD"s, false), {"AB", "CD"}},
        {"empty item", {}, {}},
    };
    // The item is built from raw bytes and decoded in place of being set, so the count comes from
    // the zeros found. An index equal to the count must give null from both getters, also for the
    // empty item, where that index is 0.
    for (const Case& c : cases) {
        std::unique_ptr<GDATItem> raw = Raw(c.bytes);
        TXT3 t(raw.get());
        ASSERT_TRUE(t.Decode()) << c.what;
        EXPECT_EQ(t.kind, 38u);
        EXPECT_EQ(t.decoded, 1);
        EXPECT_EQ(Strings(t), c.strings) << c.what;
        EXPECT_EQ(t.GetString(t.GetCount()), nullptr) << c.what;
        EXPECT_EQ(t.GetExpandedString(t.GetCount()), nullptr) << c.what;
    }
}

// Each letter from the backquote to w stands for one syllable, with or without braces: "na{}w" is
// KATH + UM + SAR. Braces vanish from the expanded text, while x, y, z, capitals, digits, spaces,
// line breaks and the bar pass through unchanged.
TEST(TextTxt3, TextsRoundTripAndExpandOnlyTheRuneCodes) {
    struct Case {
        std::string text;
        std::string expanded;
    } cases[] = {
        {"abc", "UMONEE"},
        {"na{}w", "KATHUMSAR"},
        {"`abcdefghijklmnopqrstuvw", "LOUMONEEPALMONYAVIOHFULDESZOVENEWKATHIRBROGORKUROSDAINNETARASAR"},
        {"xyz", "xyz"},
        {"{x}y{z}", "xyz"},
        {"THE GATE\nOF LORD\nCHAOS", "THE GATE\nOF LORD\nCHAOS"},
        {"Mixed vow", "MFULxMONPAL RAIRSAR"},
        {"5 OF {dk}|ab", "5 OF PALZO|UMON"},
        {"", ""},
    };
    for (const Case& c : cases) {
        TXT3 t;
        ASSERT_TRUE(t.SetText(c.text.c_str())) << c.text;
        ASSERT_TRUE(t.Encode()) << c.text;
        // The buffer must hold the text and one zero byte, no more: the empty text gives the
        // single byte 0xFF.
        EXPECT_EQ(Bytes(t.data, t.data + t.capacity), Stored(c.text)) << c.text;
        EXPECT_EQ(t.size, c.text.size() + 1);
        EXPECT_EQ(t.fullSize, c.text.size() + 1);

        // The second item is built from the encoded one, so Decode works on the bytes just written
        // and not on the string that was set. The plain string must come back with its braces;
        // only GetExpandedString changes it.
        TXT3 back(&t);
        ASSERT_TRUE(back.Decode()) << c.text;
        EXPECT_EQ(Strings(back), std::vector<std::string>{c.text});
        EXPECT_STREQ(back.GetExpandedString(0), c.expanded.c_str()) << c.text;
    }
}

TEST(TextTxt3, ExpansionStopsAt1023Characters) {
    TXT3 t;
    // 400 times KATH would be 1600 characters. The cut at 1023 falls inside a syllable: 254 whole
    // ones take 1016 characters, and the last 7 are KATHKAT.
    ASSERT_TRUE(t.SetText(std::string(400, 'n').c_str()));
    std::string expanded = t.GetExpandedString(0);
    EXPECT_EQ(expanded.size(), 1023u);
    EXPECT_EQ(expanded.substr(1016), "KATHKAT");
}

// SetText fills an empty item but leaves an existing first string alone and still returns true, so
// callers can't read true as "text replaced". AppendText needs a first string to extend.
TEST(TextTxt3, SetAppendAndEncodeOfTheFirstString) {
    TXT3 t;
    qdltest::Captured log = qdltest::Capture([&] {
        EXPECT_FALSE(t.Encode()) << "nothing to write";
        EXPECT_FALSE(t.SetText(nullptr));
        EXPECT_FALSE(t.AppendText("X")) << "no first string";
        EXPECT_TRUE(t.SetText("MAGICAL BOX"));
        EXPECT_TRUE(t.SetText("OTHER")) << "an item with a string keeps it";
        EXPECT_FALSE(t.AppendText(nullptr));
        EXPECT_TRUE(t.Encode());
    });
    // Four calls above return false but the message is expected twice, so a refusal does not
    // always print it.
    EXPECT_EQ(qdltest::CountOf(log.out, "Intercept!\n"), 2u) << log.out;
    EXPECT_EQ(Strings(t), std::vector<std::string>{"MAGICAL BOX"});
    EXPECT_TRUE(t.AppendText(" OF ZO"));
    EXPECT_EQ(Strings(t), std::vector<std::string>{"MAGICAL BOX OF ZO"});

    // Only the first string is written.
    std::unique_ptr<GDATItem> raw = Raw(Stored("ONE\0TWO"s));
    TXT3 two(raw.get());
    ASSERT_TRUE(two.Decode());
    ASSERT_EQ(two.GetCount(), 2u);
    // After this the item's bytes hold "ONE" and its zero, four in all; "TWO" is not carried into
    // the encoded form.
    ASSERT_TRUE(two.Encode());
    EXPECT_EQ(Bytes(two.data, two.data + two.capacity), Stored("ONE"));
}

// TXT2 bytes are plain characters with no transform. Unlike TXT3, a string counts here only once
// its zero byte is met, so "XY" alone yields no strings.
TEST(TextTxt2, StringsEndAtZeroBytesAndATailIsDropped) {
    struct Case {
        Bytes bytes;
        std::vector<std::string> strings;
    } cases[] = {
        {{'A', 'B', 0, 'C'}, {"AB"}},
        {{'A', 0, 0, 'B', 0}, {"A", "", "B"}},
        {{'X', 'Y'}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GDATItem> raw = Raw(c.bytes);
        TXT2 t(raw.get());
        ASSERT_TRUE(t.Decode());
        EXPECT_EQ(t.kind, 37u);
        EXPECT_EQ(Strings(t), c.strings);
        // Encode succeeds even when Decode dropped a tail, and the tail is still in the data: the
        // first row keeps its 'C'.
        EXPECT_TRUE(t.Encode());
        EXPECT_EQ(Bytes(t.data, t.data + t.capacity), c.bytes) << "Encode keeps the bytes";
    }
}

TEST(TextExport, OneLinePerString) {
    qdltest::TempDir dir;
    // Two zeros in a row make an empty string, exported as an empty line; the 'D' has no zero and
    // so gets no line.
    std::unique_ptr<GDATItem> raw2 = Raw({'A', 'B', 0, 0, 'C', 0, 'D'});
    TXT2 two(raw2.get());
    ASSERT_TRUE(two.Decode());
    // The name is given without an extension; ".txt" is added, and each string ends with CR LF,
    // the last one too.
    ASSERT_TRUE(two.Export("texts/two"));
    EXPECT_EQ(dir.Read("texts/two.txt"), "AB\r\n\r\nC\r\n");

    // Stored without a closing zero, "ka" is still the second string. Export writes it as it is,
    // not as ZOUM.
    std::unique_ptr<GDATItem> raw3 = Raw(Stored("FIRST\0ka"s, false));
    TXT3 three(raw3.get());
    ASSERT_TRUE(three.Decode());
    ASSERT_TRUE(three.Export("three"));
    EXPECT_EQ(dir.Read("three.txt"), "FIRST\r\nka\r\n") << "the codes as stored";
}

}  // namespace
