// ZFile: growth steps, reads at the end of the data, text lines and
// printf output, path parts, and whole-file open/save through the platform
// path rules.
#include "core/zfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>
#include <unistd.h>

#include "support/test_support.h"

namespace {

// A stream holding exactly the given bytes, built by raw writes.
void FillWith(ZFile& f, const std::vector<uint8_t>& bytes) {
    // Finish cuts the buffer to the bytes written and returns the position to 0, so a test can
    // read from the start straight away.
    f.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    f.Finish();
}

// Gives exactly the written text only after Finish; before that, Size is the capacity of the
// buffer and the spare bytes would be included.
std::string Contents(const ZFile& f) { return std::string(reinterpret_cast<const char*>(f.Data()), f.Size()); }

TEST(ZFileGrowth, FirstStepsFollowTheFixedSizes) {
    ZFile a;
    std::vector<uint8_t> ten(10, 7);
    ASSERT_TRUE(a.Write(ten.data(), 10));
    // Until Finish, Size reports the allocated 1024 bytes, while Tell gives the 10 that were
    // written.
    EXPECT_EQ(a.Size(), 1024u);
    EXPECT_EQ(a.Tell(), 10u);
    a.Finish();
    EXPECT_EQ(a.Size(), 10u);
    EXPECT_EQ(a.Tell(), 0u);
    // The position is 0 now, so a second call that shortened again would throw the data away.
    a.Finish();
    EXPECT_EQ(a.Size(), 10u);

    ZFile b;
    std::vector<uint8_t> block(1024, 1);
    b.Write(block.data(), 1023);
    EXPECT_EQ(b.Size(), 1024u);
    // This byte brings the position to 1024, equal to the capacity, and that is already enough to
    // trigger growth: the buffer grows when it becomes full, not when it overflows.
    b.Write(block.data(), 1);
    EXPECT_EQ(b.Size(), 16384u);

    ZFile c;
    // Filling 1024 bytes in a single write takes a different step from arriving there in two: 2048
    // instead of 16384.
    c.Write(block.data(), 1024);
    EXPECT_EQ(c.Size(), 2048u);
}

TEST(ZFileGrowth, ByteByByteSteps1024Then16384ThenGeometric) {
    ZFile f;
    std::vector<uint32_t> capacities;
    const uint32_t total = 10 * 1024 * 1024;
    for (uint32_t i = 0; i < total; ++i) {
        uint8_t b = static_cast<uint8_t>(i);
        ASSERT_TRUE(f.Write(&b, 1));
        // Records a capacity only when it changes, so the list holds one entry per growth step.
        if (capacities.empty() || capacities.back() != f.Size()) capacities.push_back(f.Size());
    }
    ASSERT_GE(capacities.size(), 3u);
    EXPECT_EQ(capacities[0], 1024u);
    EXPECT_EQ(capacities[1], 16384u);
    EXPECT_EQ(capacities[2], 32768u);
    // Starts at index 1, because the first step of 1024 is not a multiple of 16384.
    for (size_t i = 1; i < capacities.size(); ++i) {
        EXPECT_EQ(capacities[i] % 16384u, 0u);
        EXPECT_GT(capacities[i], capacities[i - 1]);
    }
    // Below 1 MiB the steps are 16384 bytes; beyond, the buffer grows by half
    // of itself, so 10 MB take a few dozen copies, not hundreds.
    EXPECT_EQ(capacities[64], 64u * 16384u);
    EXPECT_LT(capacities.size(), 100u);
    // Every byte survived the copies.
    f.Finish();
    ASSERT_EQ(f.Size(), total);
    // Checking about 160 places is enough. The stride is 241 modulo 256, so neighbouring probes
    // expect different values and a misplaced block would be noticed.
    for (uint32_t i = 0; i < total; i += 65521) ASSERT_EQ(f.Data()[i], static_cast<uint8_t>(i));
}

TEST(ZFileGrowth, FinishShortensOnlyOnce) {
    ZFile f;
    FillWith(f, std::vector<uint8_t>(10, 3));
    ASSERT_EQ(f.Size(), 10u);
    // Finish has rewound the stream, so these five bytes overwrite the start. The Finish after
    // them must not cut at position 5, or the last five old bytes would be lost.
    f.Write("abcde", 5);
    f.Finish();
    EXPECT_EQ(f.Size(), 10u);
    EXPECT_EQ(Contents(f), std::string("abcde") + std::string(5, '\3'));
}

TEST(ZFileWrite, InvalidSourceZeroFillsAndFails) {
    ZFile f;
    // Fills the stream with FF bytes so that the zeros written by the failing call stand out, and
    // the two bytes after them show where it stopped.
    f.Write("\xff\xff\xff\xff\xff\xff", 6);
    f.Rewind();
    bool ok = true;
    // Address 0x20 is not a usable source. The write has to detect this without crashing, put four
    // zeros in place and still advance the position.
    qdltest::Capture([&] { ok = f.Write(reinterpret_cast<const void*>(0x20), 4); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(f.Tell(), 4u);
    EXPECT_EQ(std::memcmp(f.Data(), "\0\0\0\0\xff\xff", 6), 0);
    // With a length of zero the source pointer does not matter, so null is accepted.
    EXPECT_TRUE(f.Write(nullptr, 0));
}

TEST(ZFileWrite, FillAndAppendAtPosition) {
    ZFile f;
    // Fill writes at the position and moves it, so the text that follows lands behind the three
    // bytes.
    f.Fill(0xAB, 3);
    f.Write("xy", 2);
    f.Finish();
    EXPECT_EQ(Contents(f), "\xab\xab\xabxy");
}

// order is the argument of the read and streamOrder the setting of the stream. An order of -1
// takes the stream's setting, 1 reads the low byte first, and 0 or 2 reads the high byte first
// whatever the stream says.
struct OrderCase {
    int order;
    int streamOrder;
    uint16_t want16;
    uint32_t want32;
};

TEST(ZFileRead, TypedReadsHonourTheByteOrder) {
    const OrderCase cases[] = {
        {0, 1, 0x1234, 0x12345678},  {1, 1, 0x3412, 0x78563412}, {-1, 1, 0x3412, 0x78563412},
        {-1, 0, 0x1234, 0x12345678}, {2, 1, 0x1234, 0x12345678}, {1, 0, 0x3412, 0x78563412},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.order << " stream " << c.streamOrder);
        ZFile f;
        // Two bytes for the 16-bit read, then four for the 32-bit one, so after both the stream
        // must stand exactly at its end.
        FillWith(f, {0x12, 0x34, 0x12, 0x34, 0x56, 0x78});
        f.SetByteOrder(c.streamOrder);
        uint16_t v16 = 0;
        uint32_t v32 = 0;
        EXPECT_TRUE(f.ReadU16(&v16, c.order));
        EXPECT_TRUE(f.ReadU32(&v32, c.order));
        EXPECT_EQ(v16, c.want16);
        EXPECT_EQ(v32, c.want32);
        EXPECT_TRUE(f.AtEnd());
    }
}

TEST(ZFileRead, ShortTailGivesZeroFilledValueAndFailure) {
    // Missing bytes count as zero in file order, before the byte order is applied. 01 02 03 thus
    // gives 0x00030201 with the low byte first and 0x01020300 with the high byte first.
    struct Case {
        std::vector<uint8_t> bytes;
        int order;
        bool wide;
        uint32_t want;
    } cases[] = {
        {{0xAA}, 1, false, 0x00AA},
        {{0xAA}, 0, false, 0xAA00},
        {{0x01, 0x02, 0x03}, 1, true, 0x00030201},
        {{0x01, 0x02, 0x03}, 0, true, 0x01020300},
    };
    for (const Case& c : cases) {
        ZFile f;
        FillWith(f, c.bytes);
        bool ok = true;
        // A pattern without zero bytes shows whether the short read really overwrote the whole
        // value.
        uint32_t value = 0xDEADBEEF;
        qdltest::Capture([&] {
            if (c.wide) {
                ok = f.ReadU32(&value, c.order);
            } else {
                uint16_t v = 0xBEEF;
                ok = f.ReadU16(&v, c.order);
                value = v;
            }
        });
        EXPECT_FALSE(ok);
        EXPECT_EQ(value, c.want) << std::hex << value;
    }
    // With nothing left the destination is left alone.
    ZFile f;
    FillWith(f, {0x01, 0x02});
    uint16_t v = 0;
    ASSERT_TRUE(f.ReadU16(&v));
    uint16_t untouched = 0x5555;
    qdltest::Capture([&] { EXPECT_FALSE(f.ReadU16(&untouched)); });
    EXPECT_EQ(untouched, 0x5555);
    ZFile g;
    FillWith(g, {0x01, 0x02, 0x03, 0x04});
    // Nothing is left at position 4, unlike the short tails above, so the destination must keep
    // its pattern.
    g.Seek(4);
    uint32_t untouched32 = 0x55555555;
    qdltest::Capture([&] { EXPECT_FALSE(g.ReadU32(&untouched32, 0)); });
    EXPECT_EQ(untouched32, 0x55555555u);
    // The end-of-file bounce leaves the position on the last byte.
    EXPECT_EQ(g.Tell(), 3u);
}

TEST(ZFileRead, OverLongReadThenEndOfFileBounce) {
    ZFile f;
    FillWith(f, {1, 2, 3, 4, 5, 6});
    f.SetPath("dir/name.ext");
    f.Seek(4);
    uint8_t out[4] = {9, 9, 9, 9};
    // Two of the four requested bytes exist. The read still succeeds, leaves the rest of the
    // buffer alone and moves the position by the full four, past the end to 8.
    EXPECT_TRUE(f.Read(out, 4));
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[1], 6);
    EXPECT_EQ(out[2], 9);
    EXPECT_EQ(f.Tell(), 8u);
    bool ok = true;
    // Starting beyond the end fails. The message gives the overshoot, 8 - 6 = 2, and the position
    // goes back to the last byte, 5.
    auto cap = qdltest::Capture([&] { ok = f.Read(out, 2); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(f.Tell(), 5u);
    EXPECT_NE(cap.out.find("(dir/name.ext) EOF! (+2)"), std::string::npos) << cap.out;

    ZFile empty;
    // With no data there is no last byte to return to, so an empty stream has a message of its
    // own.
    cap = qdltest::Capture([&] { ok = empty.Read(out, 1); });
    EXPECT_FALSE(ok);
    EXPECT_NE(cap.out.find("Can't read from an empty file!"), std::string::npos);
}

TEST(ZFileRead, LinesDropCarriageReturnsAndSplitLongLines) {
    // max includes the closing NUL, so 4 leaves room for three characters. In "abc\nd" the first
    // line fills up before its line feed is read, and that line feed then yields an empty line of
    // its own.
    struct Case {
        std::string data;
        int max;
        std::vector<std::string> lines;
    } cases[] = {
        {"ab\r\ncd", 64, {"ab", "cd"}},  {"a\rb\n", 64, {"ab"}},
        {"\n\nx", 64, {"", "", "x"}},    {"abcdefg\nh", 4, {"abc", "def", "g", "h"}},
        {"abc\nd", 4, {"abc", "", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        ZFile f;
        // Goes through a byte vector rather than a formatted print, so the carriage returns and
        // line feeds reach the stream unchanged.
        FillWith(f, std::vector<uint8_t>(c.data.begin(), c.data.end()));
        std::vector<std::string> got;
        char buf[64];
        while (f.ReadLine(buf, c.max)) got.push_back(buf);
        EXPECT_EQ(got, c.lines);
    }
}

TEST(ZFileRead, StringsAreAlwaysTerminated) {
    ZFile f;
    FillWith(f, {'a', 'b', 0, 'c', 'd', 'e', 'f', 'g'});
    char buf[4];
    // Fills the buffer with a visible letter, so that a missing terminator could not pass
    // unnoticed.
    std::memset(buf, 'Z', sizeof buf);
    ASSERT_TRUE(f.ReadString(buf, 4));
    EXPECT_STREQ(buf, "ab");
    // The NUL is consumed along with the text: two letters and the terminator move the position to
    // 3.
    EXPECT_EQ(f.Tell(), 3u);
    // No NUL within 4 bytes: four bytes consumed, the buffer still ends in NUL.
    ASSERT_TRUE(f.ReadString(buf, 4));
    EXPECT_STREQ(buf, "cde");
    EXPECT_EQ(f.Tell(), 7u);
    // The tail without a NUL.
    ASSERT_TRUE(f.ReadString(buf, 4));
    EXPECT_STREQ(buf, "g");
    // At the end of the data the read fails but still empties the buffer, so a caller that ignores
    // the result does not see the previous string.
    qdltest::Capture([&] { EXPECT_FALSE(f.ReadString(buf, 4)); });
    EXPECT_STREQ(buf, "");
}

TEST(ZFilePrintf, LineEndsBecomeCrLfAndLongTextIsWhole) {
    ZFile f;
    ASSERT_TRUE(ZFilePrintf(&f, "x\n"));
    // The line feed is expanded even though a carriage return stands before it, which gives CR CR
    // LF. The raw variant below leaves its line feed alone.
    ASSERT_TRUE(ZFilePrintf(&f, "%s|%d\r\n", "a", 42));
    ASSERT_TRUE(ZFilePrintfRaw(&f, "r\n"));
    f.Finish();
    EXPECT_EQ(Contents(f), "x\r\na|42\r\r\nr\n");

    ZFile big;
    // Two such lines make over 10000 characters, to show that output is not cut at some fixed
    // buffer size.
    std::string line(5000, 'q');
    ASSERT_TRUE(ZFilePrintf(&big, "%s\n%s", line.c_str(), line.c_str()));
    big.Finish();
    EXPECT_EQ(Contents(big), line + "\r\n" + line);
}

// The stream formats common conversions itself: each must give what the C
// library gives.
TEST(ZFilePrintf, ConversionsMatchTheCLibrary) {
    struct Case {
        const char* format;
        long long number;
        const char* text;
    };
    const Case cases[] = {
        {"%d|%i|%5d|%-5d|%05d|%.3d|%.0d", 0, ""},
        {"%d|%i|%5d|%-5d|%05d|%.3d|%.0d", -42, ""},
        {"%d|%i|%5d|%-5d|%05d|%.3d|%.0d", 2147483647, ""},
        {"%d|%i|%5d|%-5d|%05d|%.3d|%.0d", -2147483647 - 1, ""},
        {"%u|%x|%X|%o|%08X|%-6x|%.4x", 0, ""},
        {"%u|%x|%X|%o|%08X|%-6x|%.4x", 0xBEEF, ""},
        {"%u|%x|%X|%o|%08X|%-6x|%.4x", -1, ""},
        {"Map %03u Tile (%02u,%02u) Thing %04X Type %d\n", 7, ""},
    };
    for (const Case& c : cases) {
        char expected[256];
        const int v = static_cast<int>(c.number);
        // Seven arguments are passed for all formats. The last format uses five, and printf
        // ignores the surplus.
        snprintf(expected, sizeof expected, c.format, v, v, v, v, v, v, v);
        ZFile f;
        ASSERT_TRUE(ZFilePrintfRaw(&f, c.format, v, v, v, v, v, v, v));
        f.Finish();
        EXPECT_EQ(Contents(f), expected) << c.format;
    }
    // long long values get a table of their own, since reading a variable argument with the wrong
    // width is undefined and could shift the ones after it.
    struct Wide {
        const char* format;
        long long value;
    };
    // Both numbers need more than 32 bits, so a conversion that dropped the upper half would
    // differ from the library's text.
    for (const Wide& w : {Wide{"%lld|%llx", -9000000000000LL}, Wide{"%lld|%llX", 123456789012345LL}}) {
        char expected[128];
        snprintf(expected, sizeof expected, w.format, w.value, w.value);
        ZFile f;
        ASSERT_TRUE(ZFilePrintfRaw(&f, w.format, w.value, w.value));
        f.Finish();
        EXPECT_EQ(Contents(f), expected) << w.format;
    }
    // Texts and characters, null text, precision, percent, and what the
    // library formats (floats, '+', '#').
    char expected[256];
    // The library's own output serves as the expected text, so the same format and arguments must
    // be kept in step in both calls.
    snprintf(expected, sizeof expected, "[%s][%8s][%-8s][%.2s][%c][%%][%.3f][%+d][%#x]", "abc", "abc", "abc", "abc",
             'Z', 1.5, 3, 255);
    ZFile f;
    ASSERT_TRUE(ZFilePrintfRaw(&f, "[%s][%8s][%-8s][%.2s][%c][%%][%.3f][%+d][%#x]", "abc", "abc", "abc", "abc", 'Z',
                               1.5, 3, 255));
    f.Finish();
    EXPECT_EQ(Contents(f), expected);
    // Line ends inside a text argument become CR LF as well.
    ZFile g;
    ASSERT_TRUE(ZFilePrintf(&g, "%s|%ld\n", "a\nb", 5L));
    g.Finish();
    EXPECT_EQ(Contents(g), "a\r\nb|5\r\n");
}

// A format is taken apart once and kept by its text: a buffer that holds
// one format, then another, then the first with other line ends, gives each
// its own output, and more formats than are kept still come out right.
TEST(ZFilePrintf, FormatsBuiltInOneBufferEachGiveTheirOwnText) {
    // All formats are built at the same address, so a store that looked them up by pointer would
    // print with an earlier one.
    char format[64];
    ZFile f;
    snprintf(format, sizeof format, "%s", "<%d>\n");
    ASSERT_TRUE(ZFilePrintf(&f, format, 1));
    snprintf(format, sizeof format, "%s", "[%x]\n");
    ASSERT_TRUE(ZFilePrintf(&f, format, 255));
    // The same text was just used with line ends expanded. The raw call must come out with a bare
    // line feed, so the two modes may not share one prepared result.
    ASSERT_TRUE(ZFilePrintfRaw(&f, format, 255));
    snprintf(format, sizeof format, "%s", "<%5d|%.3f>");
    ASSERT_TRUE(ZFilePrintfRaw(&f, format, 2, 0.5));
    std::string expected = "<1>\r\n[ff]\r\n[ff]\n<    2|0.500>";
    for (int i = 0; i < 40; ++i) {
        // Builds the zero-padded widths 1 to 20, from "%01d;" up to "%020d;". Forty rounds use
        // each twice, so the second pass asks for formats that may have been dropped meanwhile.
        snprintf(format, sizeof format, "%%0%dd;", i % 20 + 1);
        ASSERT_TRUE(ZFilePrintfRaw(&f, format, i));
        char one[32];
        snprintf(one, sizeof one, format, i);
        expected += one;
    }
    f.Finish();
    EXPECT_EQ(Contents(f), expected);
}

TEST(ZFileSums, ChecksumStaysInsideTheData) {
    ZFile f;
    f.Write("\x01\x02\x03\xff", 4);
    // The arguments are a start and an end that is not included. An end of 0 stands for the
    // current position, here 4.
    EXPECT_EQ(f.Checksum(0, 0), 1u + 2 + 3 + 255);
    EXPECT_EQ(f.ChecksumAll(), 261u);
    f.Seek(2);
    EXPECT_EQ(f.Checksum(0, 0), 3u);
    // Covers bytes 1 and 2, so 2 + 3 = 5; were the second argument a length, 255 would be added
    // too.
    EXPECT_EQ(f.Checksum(1, 3), 5u);
    // Finish cuts at the position, so it has to return to 4 first or the last two bytes would be
    // lost.
    f.Seek(4);
    f.Finish();
    // A range beyond the data sums only what exists.
    EXPECT_EQ(f.Checksum(2, 100000), 258u);
    // A start beyond the data gives an empty range with sum 0 instead of reading outside the
    // buffer.
    EXPECT_EQ(f.Checksum(5, 9), 0u);

    ZFile a, b, c;
    FillWith(a, {1, 2, 3});
    FillWith(b, {1, 2, 3});
    FillWith(c, {1, 2, 4});
    EXPECT_TRUE(ZFile::Compare(&a, &b));
    EXPECT_FALSE(ZFile::Compare(&a, &c));
}

TEST(ZFilePosition, SkipsNeverGoBelowZero) {
    ZFile f;
    FillWith(f, std::vector<uint8_t>(8, 0));
    f.Skip(5);
    EXPECT_EQ(f.Tell(), 5u);
    EXPECT_EQ(f.Remaining(), 3u);
    // 5 - 9 would be negative, and an unsigned position would wrap to a huge value; it stops at 0
    // instead.
    f.Skip(-9);
    EXPECT_EQ(f.Tell(), 0u);
    // Seeking past the end is allowed. Remaining must then answer 0 and not the wrapped result of
    // 8 - 12.
    f.Seek(12);
    EXPECT_EQ(f.Remaining(), 0u);
    EXPECT_TRUE(f.AtEnd());
    // A negative distance is ignored and does not turn into a skip forward.
    f.SkipBack(-3);
    EXPECT_EQ(f.Tell(), 12u);
    f.SkipBack(20);
    EXPECT_EQ(f.Tell(), 0u);
}

// Turns a null part into a visible word, so the table can tell a part that was never set from one
// that is set but empty.
auto Part = [](const char* p) { return std::string(p ? p : "<unset>"); };

TEST(ZFilePath, SplitsIntoDirectoryNameAndExtension) {
    // The last dot splits off the extension even when a slash follows it, so "a.b/c" has the
    // extension "b/c" and no name. A dot at the very start belongs to the name, and a closing
    // slash leaves an empty name.
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
    } cases[] = {
        {"dir/sub/file.txt", "dir/sub", "file", "txt"},
        {"file", "<unset>", "file", "<unset>"},
        {"gamedata\\dm1\\DUNGEON.DAT", "gamedata\\dm1", "DUNGEON", "DAT"},
        {".hidden", "<unset>", ".hidden", "<unset>"},
        {"a.b/c", "a.b", "<unset>", "b/c"},
        {"dir/", "dir", "", "<unset>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ZFile f;
        f.SetPath(c.path);
        EXPECT_EQ(Part(f.GetDirectory()), c.dir);
        EXPECT_EQ(Part(f.GetName()), c.name);
        EXPECT_EQ(Part(f.GetExtension()), c.ext);
    }
    ZFile f;
    f.SetPath("x/base.bmp");
    f.SetExtension("png");
    EXPECT_STREQ(f.GetFileName(), "base.png");
}

TEST(ZFilePath, PathExtensionIsFreshEveryCall) {
    EXPECT_STREQ(GetPathExtension("a/b.wav"), "wav");
    // Asked right after a path that has an extension: the answer must be an empty string, not the
    // "wav" of the call before.
    EXPECT_STREQ(GetPathExtension("a/noext"), "");
    EXPECT_STREQ(GetPathExtension(".rc"), "");
}

TEST(ZFileFiles, OpenSaveAndCaseInsensitivePaths) {
    qdltest::TempDir dir;
    dir.Write("sub/file.bin", std::vector<unsigned char>{0x10, 0x20, 0x30});

    ZFile f;
    ASSERT_TRUE(f.Open("SUB\\File.BIN", false));
    EXPECT_TRUE(f.IsOpen());
    ASSERT_EQ(f.Size(), 3u);
    EXPECT_EQ(f.Data()[2], 0x30);
    // The name keeps the spelling passed to Open, although the file on disk is written in lower
    // case.
    EXPECT_STREQ(f.GetName(), "File");
    EXPECT_TRUE(ZFileExists("sub\\FILE.bin"));

    // Save creates the missing folder once and replaces existing files.
    ZFile out;
    ZFilePrintf(&out, "hello\n");
    // Save comes after Finish, so that the file holds the 7 bytes of text and not the unused rest
    // of the buffer.
    out.Finish();
    ASSERT_TRUE(out.Save("output\\deep\\a.txt"));
    EXPECT_EQ(dir.Read("output/deep/a.txt"), "hello\r\n");
    ASSERT_TRUE(out.Save("output/deep/a.txt"));
    EXPECT_EQ(dir.Read("output/deep/a.txt"), "hello\r\n");

    // AppendFile writes a whole file at the position.
    ZFile both;
    both.Write("<", 1);
    ASSERT_TRUE(both.AppendFile("output/deep/a.txt"));
    both.Write(">", 1);
    both.Finish();
    EXPECT_EQ(Contents(both), "<hello\r\n>");
    qdltest::Capture([&] { EXPECT_FALSE(both.AppendFile("nothing.here")); });

    // An empty file opens with no data.
    dir.Write("empty.dat", "");
    ZFile e;
    // An empty file is a successful open, so callers must look at the result and not at the size
    // to find a failure.
    EXPECT_TRUE(e.Open("empty.dat", true));
    EXPECT_EQ(e.Size(), 0u);
}

TEST(ZFileFiles, RefusedOpens) {
    qdltest::TempDir dir;
    dir.Write("folder/x.txt", "x");
    ZFile f;
    // The second argument decides whether a failure is reported: with false nothing is printed at
    // all, with true the path appears in an error.
    auto quiet = qdltest::Capture([&] { EXPECT_FALSE(f.Open("missing.dat", false)); });
    EXPECT_EQ(quiet.out + quiet.err, "");
    auto loud = qdltest::Capture([&] { EXPECT_FALSE(f.Open("missing.dat", true)); });
    EXPECT_NE(loud.err.find("Can't open file missing.dat"), std::string::npos) << loud.err;

    // Folders are not files.
    qdltest::Capture([&] { EXPECT_FALSE(f.Open("folder", true)); });
    EXPECT_FALSE(ZFileExists("folder"));
    EXPECT_FALSE(ZFileExists(""));
    EXPECT_FALSE(f.Open("", true));

    // A file of 100,000,000 bytes is refused (sparse, so it costs no disk).
    FILE* big = fopen("big.bin", "wb");
    ASSERT_NE(big, nullptr);
    // Sets the length without writing data, so the size check is reached with hardly any disk
    // space used.
    ASSERT_EQ(ftruncate(fileno(big), 100000000), 0);
    fclose(big);
    auto sized = qdltest::Capture([&] { EXPECT_FALSE(f.Open("big.bin", true)); });
    EXPECT_NE(sized.err.find("Size does not seem correct: 100000000. Can't read file"), std::string::npos) << sized.err;
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(f.Size(), 0u);

    // Over-long paths are not opened.
    std::string longPath(1100, 'a');
    EXPECT_FALSE(f.Open(longPath.c_str(), false));
    EXPECT_FALSE(ZFileExists(longPath.c_str()));

    // A failed open drops earlier content.
    dir.Write("ok.bin", "1234");
    ASSERT_TRUE(f.Open("ok.bin"));
    EXPECT_FALSE(f.Open("missing.dat", false));
    EXPECT_EQ(f.Data(), nullptr);
    EXPECT_EQ(f.Size(), 0u);
}

// A failed save leaves the file that was there exactly as it was, leaves no
// file of its own behind, and says why with the system's words.
TEST(ZFileFiles, FailedSavesKeepTheOldFileAndSayWhy) {
    qdltest::TempDir dir;
    dir.Write("keep.dat", "precious");
    dir.Write("folder/x.txt", "x");
    dir.Write("locked.dat", "locked");
    // Replacing a file by renaming needs write access to its folder and not to the file, so the
    // refusal has to take the file's own mode into account.
    ASSERT_EQ(chmod("locked.dat", 0444), 0);
    ZFile out;
    ZFilePrintfRaw(&out, "new content");
    out.Finish();
    struct Case {
        const char* path;
        const char* reason;
    };
    // The failures happen at different stages: a target that is a folder, a parent that is a file,
    // a read-only target, and a device that opens normally but fails on writing.
    const Case cases[] = {
        {"folder", "Is a directory"},
        {"keep.dat/inside.dat", "Not a directory"},
        {"locked.dat", "Permission denied"},
        {"/dev/full", "No space left on device"},
    };
    for (const Case& c : cases) {
        auto said = qdltest::Capture([&] { EXPECT_FALSE(out.Save(c.path)) << c.path; });
        EXPECT_NE(said.err.find(std::string("Can't save file ") + c.path + ": " + c.reason), std::string::npos)
            << c.path << ": " << said.err;
    }
    EXPECT_EQ(dir.Read("keep.dat"), "precious");
    EXPECT_EQ(dir.Read("locked.dat"), "locked");
    EXPECT_EQ(dir.Read("folder/x.txt"), "x");
    // Nothing but the files made above stands in the folder.
    std::string listing = qdltest::Capture([&] { std::system("ls -A"); }).out;
    // ls -A lists names starting with a dot too, so a hidden temporary file left by a failed save
    // would show up here.
    EXPECT_EQ(listing, "folder\nkeep.dat\nlocked.dat\n");

    // A save that works replaces the file and keeps its permissions.
    ASSERT_EQ(chmod("keep.dat", 0640), 0);
    ASSERT_TRUE(out.Save("keep.dat"));
    EXPECT_EQ(dir.Read("keep.dat"), "new content");
    struct stat st;
    ASSERT_EQ(stat("keep.dat", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Through a link, the file linked to is replaced and the link stays.
    ASSERT_EQ(symlink("keep.dat", "link.dat"), 0);
    ZFile other;
    ZFilePrintfRaw(&other, "via link");
    other.Finish();
    ASSERT_TRUE(other.Save("link.dat"));
    EXPECT_EQ(dir.Read("keep.dat"), "via link");
    struct stat lst;
    // lstat looks at the link itself; stat would follow it and could not tell whether it had been
    // replaced by a regular file.
    ASSERT_EQ(lstat("link.dat", &lst), 0);
    EXPECT_TRUE(S_ISLNK(lst.st_mode));
}

// A write that fails part way (here: past the file size limit) leaves no
// new file behind and keeps the bytes of a file it would have replaced.
TEST(ZFileFiles, WritesThatFailPartWayLeaveNoNewFileAndKeepTheOld) {
    qdltest::TempDir dir;
    dir.Write("keep.dat", "precious");
    ZFile out;
    // 64 KiB against the 16 KiB limit set below, so part of the data fits before the write fails.
    const std::string big(64 * 1024, 'z');
    ZFilePrintfRaw(&out, "%s", big.c_str());
    out.Finish();
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the limit raises SIGXFSZ, which ends the process by default. With the signal ignored
    // the write returns an error that Save can report.
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    // Covers a new file, an existing one, and the existing one under another spelling, which must
    // resolve to the same file and not create a second.
    for (const char* path : {"fresh.dat", "keep.dat", "KEEP.DAT"}) {
        auto said = qdltest::Capture([&] {
            struct rlimit small = saved;
            // Lowers just the soft limit. The hard limit stays, so the process may raise the soft
            // one again afterwards.
            small.rlim_cur = 16 * 1024;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
            EXPECT_FALSE(out.Save(path)) << path;
            // The limit applies to any file the process writes, so it is put back as soon as the
            // save has returned.
            setrlimit(RLIMIT_FSIZE, &saved);
        });
        EXPECT_NE(said.err.find(std::string("Can't save file ") + path + ": File too large"), std::string::npos)
            << path << ": " << said.err;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(dir.Exists("fresh.dat"));
    EXPECT_EQ(dir.Read("keep.dat"), "precious");
    // The listing must show keep.dat alone: no partial fresh.dat, no temporary file and no second
    // file named KEEP.DAT.
    std::string listing = qdltest::Capture([&] { std::system("ls -A"); }).out;
    EXPECT_EQ(listing, "keep.dat\n");
    // Without the limit the same saves work, the new file in place.
    ASSERT_TRUE(out.Save("fresh.dat"));
    EXPECT_EQ(dir.Read("fresh.dat"), big);
    ASSERT_TRUE(out.Save("keep.dat"));
    EXPECT_EQ(dir.Read("keep.dat"), big);
}

TEST(ZFileTrace, DumpsEveryReadWhenSwitchedOn) {
    qdltest::TempDir dir;
    // Writing this file creates the trace folder, where the log is expected further down.
    dir.Write("trace/keep.txt", "");
    dir.Write("data/maps.bin",
              std::vector<unsigned char>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0xAB});
    EXPECT_FALSE(ZFileTraceOpen());  // off unless switched on
    ZFileTraceEnable(true);
    ASSERT_TRUE(ZFileTraceOpen());
    ZFile f;
    ASSERT_TRUE(f.Open("data/maps.bin", true));
    uint8_t buf[17];
    // Seventeen bytes are one more than a dump row holds, so the log needs a second row at offset
    // 00000010 with the single value 10.
    f.Read(buf, 17);
    // A read of one byte is logged on one line with its value and the singular "octet", without an
    // offset row.
    f.ReadU8(buf);
    // Closing writes the total at the end of the log, so it has to come before the file is read
    // back.
    ZFileTraceClose();
    ZFileTraceEnable(false);
    std::string log = dir.Read("trace/zfile.log");
    // Position 0 is required, so the log must begin with the first read; opening the file adds no
    // entry before it. The prefix is the file's name without folder and extension.
    EXPECT_EQ(log.find("[maps]:Reading 0017 octets:\n"
                       "[maps]:00000000: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F \n"
                       "[maps]:00000010: 10 \n"
                       "[maps]:Reading 0001 octet: AB\n"),
              0u)
        << log;
    EXPECT_NE(log.find("\n\nTotal bytes read: "), std::string::npos);
}

}  // namespace
