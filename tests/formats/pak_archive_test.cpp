// Westwood PAK archives: the written layout, reading back, the ways a
// directory can end, long names, the entry limit, the extraction folder
// (traversal names refused) and the AESOP directory dump with its chain
// of table parts.
#include "formats/pak_archive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/zfile.h"
#include "formats/aesop_directory.h"
#include "gdat/gdat_item.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;
using qdltest::Capture;
using qdltest::TempDir;

// Appends the value with its low byte first, the order of every 32-bit field built here.
void PutU32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Overwrites four bytes in place and does not grow the vector, so at + 4 must not exceed its size.
void SetU32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
// Consecutive values, so that data taken from a wrong offset differs from what is expected. They
// wrap to 0 after 255.
Bytes Seq(size_t n, uint8_t first) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(first + i);
    return b;
}

// A PAK from the layout: per entry its offset and name with a NUL, then
// `tail` (normally the end offset), then the entries' bytes. A tail word
// of kFileLength stands for the length of the whole file.
constexpr uint32_t kFileLength = 0xFFFFFFFF;
struct PakEntry {
    std::string name;
    Bytes bytes;
};
Bytes BuildPak(const std::vector<PakEntry>& entries, const std::vector<uint32_t>& tailWords,
               const Bytes& tailBytes = {}) {
    // The directory is measured first, because the first entry's data begins right behind it and
    // each stored offset depends on its length. Names ONE.CPS and TWO.VOC with one tail word give
    // 12 + 12 + 4 = 28, so the offsets are 28 and 38.
    uint32_t dir = 0;
    for (const PakEntry& e : entries) dir += 4 + static_cast<uint32_t>(e.name.size()) + 1;
    dir += 4 * static_cast<uint32_t>(tailWords.size()) + static_cast<uint32_t>(tailBytes.size());
    uint32_t total = dir;
    for (const PakEntry& e : entries) total += static_cast<uint32_t>(e.bytes.size());
    Bytes out;
    uint32_t offset = dir;
    for (const PakEntry& e : entries) {
        // The stored offset is that of this entry's data; it moves on by the entry's size only
        // after being written.
        PutU32(out, offset);
        out.insert(out.end(), e.name.begin(), e.name.end());
        out.push_back(0);
        offset += static_cast<uint32_t>(e.bytes.size());
    }
    for (uint32_t w : tailWords) PutU32(out, w == kFileLength ? total : w);
    out.insert(out.end(), tailBytes.begin(), tailBytes.end());
    for (const PakEntry& e : entries) out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    return out;
}

// The stream ends with this function while the tests read entries afterwards, so a loaded pak must
// not depend on it.
bool LoadBytes(WestwoodPak& pak, const Bytes& b) {
    ZFile s;
    s.Write(b.data(), static_cast<uint32_t>(b.size()));
    s.Finish();
    return pak.Load(&s);
}

Bytes WriteBytes(const WestwoodPak& pak) {
    ZFile s;
    EXPECT_TRUE(pak.Write(&s));
    return Bytes(s.Data(), s.Data() + s.Size());
}

// A null item and an item without data both give an empty vector, so a test that has to tell them
// apart must ask EntryItem itself.
Bytes ItemBytes(const WestwoodPak& pak, int i) {
    const GDATItem* item = pak.EntryItem(i);
    return item && item->data ? Bytes(item->data, item->data + item->capacity) : Bytes();
}

// AddFile drops the folder, and the written directory holds the names in upper case.
TEST(WestwoodPak, TwoAddedFilesWriteTheLayoutAndReadBack) {
    TempDir dir;
    const Bytes a = Seq(10, 0x10), b = Seq(20, 0x40);
    dir.Write("fx/a.cps", a);
    dir.Write("fx/b.voc", b);
    WestwoodPak pak;
    ASSERT_TRUE(pak.AddFile("fx/a.cps"));
    ASSERT_TRUE(pak.AddFile("fx/b.voc"));

    Bytes expected;
    // Each entry takes 4 + 5 + 1 = 10 directory bytes and the end offset 4 more, so the data
    // starts at 24. The second file follows at 24 + 10 = 34, and 34 + 20 = 54 is both the end
    // offset and the file length.
    PutU32(expected, 24);
    for (char c : std::string("A.CPS")) expected.push_back(static_cast<uint8_t>(c));
    expected.push_back(0);
    PutU32(expected, 34);
    for (char c : std::string("B.VOC")) expected.push_back(static_cast<uint8_t>(c));
    expected.push_back(0);
    PutU32(expected, 54);
    expected.insert(expected.end(), a.begin(), a.end());
    expected.insert(expected.end(), b.begin(), b.end());
    const Bytes written = WriteBytes(pak);
    EXPECT_EQ(written, expected);

    WestwoodPak back;
    ASSERT_TRUE(LoadBytes(back, written));
    ASSERT_EQ(back.EntryCount(), 2);
    EXPECT_STREQ(back.EntryName(0), "A.CPS");
    EXPECT_STREQ(back.EntryName(1), "B.VOC");
    EXPECT_EQ(back.EntryOffset(1), 34u);
    EXPECT_EQ(ItemBytes(back, 0), a);
    EXPECT_EQ(ItemBytes(back, 1), b);
    // Loading and writing again must give the same bytes, so nothing of the layout is lost on the
    // way.
    EXPECT_EQ(WriteBytes(back), expected);

    // Unpacked into a folder: the header lists index, name and offset.
    ASSERT_TRUE(back.Extract("out/"));
    EXPECT_EQ(dir.Read("out/_header.csv"), "00000,A.CPS,24\r\n00001,B.VOC,34\r\n");
    EXPECT_EQ(dir.ReadBytes("out/A.CPS"), a);
    EXPECT_EQ(dir.ReadBytes("out/B.VOC"), b);
}

TEST(WestwoodPak, EveryDirectoryEndReadsTheSameEntries) {
    const std::vector<PakEntry> entries = {{"ONE.CPS", Seq(10, 1)}, {"TWO.VOC", Seq(20, 100)}};
    struct Case {
        const char* what;
        std::vector<uint32_t> tail;
        Bytes tailBytes;
    };
    // The offsets are 28 and 38 in a file of 58 bytes, so a tail of 0 or 5 lies below the current
    // offset and 100000 lies past the end. In the last row the tail grows by 5 bytes and the
    // offsets shift to 33 and 43. Whatever ends the directory, the last entry must run to the end
    // of the file and keep its 20 bytes.
    const std::vector<Case> cases = {
        {"end offset equal to the file length", {kFileLength}, {}},
        {"a trailing 0", {0}, {}},
        {"an offset below the current one", {5}, {}},
        {"an offset beyond the file", {100000}, {}},
        {"an empty name after the end offset", {kFileLength}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WestwoodPak pak;
        ASSERT_TRUE(LoadBytes(pak, BuildPak(entries, c.tail, c.tailBytes)));
        ASSERT_EQ(pak.EntryCount(), 2);
        EXPECT_STREQ(pak.EntryName(0), "ONE.CPS");
        EXPECT_STREQ(pak.EntryName(1), "TWO.VOC");
        EXPECT_EQ(pak.EntrySize(0), 10u);
        EXPECT_EQ(pak.EntrySize(1), 20u);
        EXPECT_EQ(ItemBytes(pak, 1), entries[1].bytes);
    }
}

// The first argument is taken by value, so the caller's vector stays as it was.
Bytes Cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(WestwoodPak, DamagedOffsetsMarkTheirEntriesAndTheOthersKeepTheirBytes) {
    // A, B and C of 4, 6 and 8 bytes: the directory is 3 x 6 + 4 = 22 bytes,
    // the data lie at 22, 26 and 32, the file is 40 bytes long.
    const Bytes a = Seq(4, 1), b = Seq(6, 20), c = Seq(8, 40);
    const Bytes whole = BuildPak({{"A", a}, {"B", b}, {"C", c}}, {kFileLength});
    ASSERT_EQ(whole.size(), 40u);
    // A one-letter name takes 4 + 1 + 1 = 6 bytes, so the offsets are 6 apart.
    const size_t offsetAt[3] = {0, 6, 12};  // where each entry's offset is stored
    struct Case {
        const char* what;
        int entry;  // whose offset is damaged
        uint32_t offset;
        const char* reason;
        // The slot of the damaged entry itself is left empty and is not compared.
        Bytes others[3];  // the bytes of the other entries
    };
    // With B damaged, A runs from 22 to C's offset 32 and so holds a and b, 10 bytes. With C set
    // to 23, which lies in the data but below B's 26, B runs from 26 to the file's end at 40, 14
    // bytes. With A damaged no entry stands before it, so B and C keep just their own bytes.
    const std::vector<Case> cases = {
        // The entry before a damaged one runs to the next sound offset.
        {"second offset far past the file", 1, 0x7FFFFFF0, "past the end of the file of 40 bytes", {Cat(a, b), {}, c}},
        {"second offset inside the directory", 1, 9, "inside the directory, which ends at 22", {Cat(a, b), {}, c}},
        {"second offset of 0", 1, 0, "inside the directory", {Cat(a, b), {}, c}},
        {"third offset below the second", 2, 23, "below the previous entry's offset 26", {a, Cat(b, c), {}}},
        // The names are read on past a first offset inside the directory.
        {"first offset inside the directory", 0, 8, "inside the directory, which ends at 22", {{}, b, c}},
        {"first offset where the first name is", 0, 4, "inside the directory", {{}, b, c}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Bytes file = whole;
        SetU32(file, offsetAt[k.entry], k.offset);
        WestwoodPak pak;
        bool loaded = false;
        qdltest::Captured log = Capture([&] { loaded = LoadBytes(pak, file); });
        // Damage to one entry does not fail the load: it returns true and the count stays 3, with
        // the fault kept per entry in EntryDamage.
        ASSERT_TRUE(loaded);
        ASSERT_EQ(pak.EntryCount(), 3) << log.err;
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_STREQ(pak.EntryName(i), std::string(1, static_cast<char>('A' + i)).c_str());
            if (i == k.entry) {
                EXPECT_EQ(pak.EntryItem(i), nullptr);
                EXPECT_NE(std::string(pak.EntryDamage(i)).find(k.reason), std::string::npos) << pak.EntryDamage(i);
            } else {
                EXPECT_STREQ(pak.EntryDamage(i), "");
                EXPECT_EQ(ItemBytes(pak, i), k.others[i]);
            }
        }

        // Unpacked: nothing for the damaged entry, the others in full.
        TempDir dir;
        // The result is false as soon as one entry could not be written, although the sound ones
        // are still unpacked.
        log = Capture([&] { EXPECT_FALSE(pak.Extract("out/")); });
        EXPECT_NE(log.err.find(std::string("entry ") + std::to_string(k.entry) + " (" +
                               static_cast<char>('A' + k.entry) + ") is damaged: "),
                  std::string::npos)
            << log.err;
        // The reason goes to the error output, while the progress line on standard output only
        // says failed.
        EXPECT_NE(log.out.find(std::string("Unpacking ") + static_cast<char>('A' + k.entry) + " ... failed.\n"),
                  std::string::npos)
            << log.out;
        // The folder is new for every case, so a file found here cannot be left over from an
        // earlier one.
        for (int i = 0; i < 3; ++i) {
            const std::string name = std::string("out/") + static_cast<char>('A' + i);
            if (i == k.entry)
                EXPECT_FALSE(dir.Exists(name)) << name;
            else
                EXPECT_EQ(dir.ReadBytes(name), k.others[i]) << name;
        }
    }
}

TEST(WestwoodPak, NamesHoldThirtyTwoCharactersAndLongerOnesAreCut) {
    const std::string name32(32, 'N');
    // 32 + 8 characters. The eight that are cut off must still be skipped up to the NUL, or the
    // end offset behind the name would be read from the wrong place and the size of 5 below would
    // not come out.
    const std::string name40 = std::string(32, 'L') + "ONGER.XX";
    WestwoodPak pak;
    ASSERT_TRUE(LoadBytes(pak, BuildPak({{name32, Seq(3, 1)}, {name40, Seq(5, 9)}}, {kFileLength})));
    ASSERT_EQ(pak.EntryCount(), 2);
    EXPECT_EQ(std::string(pak.EntryName(0)), name32);
    EXPECT_EQ(std::string(pak.EntryName(1)), std::string(32, 'L'));
    EXPECT_EQ(pak.EntrySize(0), 3u);
    EXPECT_EQ(pak.EntrySize(1), 5u);

    // Written back with the 32-character names, and read the same again.
    WestwoodPak again;
    // The shorter name shrinks the directory from 37 + 45 + 4 = 86 bytes to 37 + 37 + 4 = 78, so
    // the written offsets have to be worked out anew instead of being carried over from the loaded
    // file.
    ASSERT_TRUE(LoadBytes(again, WriteBytes(pak)));
    EXPECT_EQ(std::string(again.EntryName(0)), name32);
    EXPECT_EQ(ItemBytes(again, 1), Seq(5, 9));
}

TEST(WestwoodPak, DamagedOrShortFilesGiveNoEntries) {
    const std::vector<Bytes> damaged = {
        {},
        {1, 0, 0},
        {0, 0, 0, 0},
        {50, 0, 0, 0, 'A', 0},   // first offset past the end
        {6, 0, 0, 0, 'A', 'B'},  // a name without its NUL
    };
    for (const Bytes& b : damaged) {
        WestwoodPak pak;
        // The result of the load is left open here; what counts is that no half-read entry
        // remains.
        qdltest::Capture([&] { LoadBytes(pak, b); });
        EXPECT_EQ(pak.EntryCount(), 0) << b.size();
    }
    WestwoodPak empty;
    // A first offset of 4 equal to the file length is a sound archive without entries, so it
    // loads, unlike the four zero bytes above. Extracting it still returns false, as there is
    // nothing to unpack.
    EXPECT_TRUE(LoadBytes(empty, {4, 0, 0, 0}));
    EXPECT_EQ(empty.EntryCount(), 0);
    EXPECT_FALSE(empty.Extract("out/"));
}

TEST(WestwoodPak, TheThousandAndTwentyFifthFileIsRefused) {
    TempDir dir;
    dir.Write("x.bin", Bytes{7});
    WestwoodPak pak;
    // The same file is added each time, which also shows that equal names are not merged or
    // refused: each call makes a new entry.
    for (int i = 0; i < kPakMaxEntries; ++i) ASSERT_TRUE(pak.AddFile("x.bin"));
    bool added = true;
    qdltest::Captured c = Capture([&] { added = pak.AddFile("x.bin"); });
    EXPECT_FALSE(added);
    // The refused file must leave the full archive as it was.
    EXPECT_EQ(pak.EntryCount(), kPakMaxEntries);
    EXPECT_NE(c.err.find("at most 1024 entries"), std::string::npos) << c.err;

    // A missing file adds nothing and says so.
    WestwoodPak other;
    c = Capture([&] { added = other.AddFile("missing.bin"); });
    EXPECT_FALSE(added);
    EXPECT_EQ(other.EntryCount(), 0);
    EXPECT_NE(c.err.find("Can't open file missing.bin"), std::string::npos) << c.err;
}

TEST(WestwoodPak, TraversalNamesAreRefusedAndNothingLeavesTheFolder) {
    TempDir dir;
    WestwoodPak pak;
    // The plain name stands last on purpose: it comes out only if extraction goes on after the
    // refused ones. Both kinds of slash are covered, as is a name that is only "..".
    ASSERT_TRUE(LoadBytes(pak, BuildPak({{"../../EVIL.TXT", Seq(3, 1)},
                                         {"SUB/X.BIN", Seq(3, 1)},
                                         {"A\\B.BIN", Seq(3, 1)},
                                         {"..", Seq(3, 1)},
                                         {"OK.BIN", Seq(4, 5)}},
                                        {kFileLength})));
    bool ok = true;
    qdltest::Captured c = Capture([&] { ok = pak.Extract("out/PAK/T/"); });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(qdltest::InOrder(c.out, {"Unpacking ", "../../EVIL.TXT", " ... ", "failed.\n", "SUB/X.BIN", "failed.\n",
                                         "A\\B.BIN", "failed.\n", "..", "failed.\n", "OK.BIN", "done.\n"}));
    EXPECT_EQ(dir.ReadBytes("out/PAK/T/OK.BIN"), Seq(4, 5));
    // From out/PAK/T/ the two steps up lead to out/EVIL.TXT; the folder above that is checked as
    // well.
    EXPECT_FALSE(dir.Exists("EVIL.TXT"));
    EXPECT_FALSE(dir.Exists("out/EVIL.TXT"));
    EXPECT_FALSE(dir.Exists("out/PAK/T/SUB/X.BIN"));
    // A refused name must not even create its subfolder.
    EXPECT_FALSE(dir.Exists("out/PAK/T/SUB"));
}

TEST(WestwoodPak, ListFindAndTheDeletedMark) {
    TempDir dir;
    dir.Write("c.bin", Seq(3, 0));
    WestwoodPak pak;
    ASSERT_TRUE(LoadBytes(pak, BuildPak({{"A.CPS", Seq(2, 0)}, {"B.VOC", Seq(5, 0)}}, {kFileLength})));
    ASSERT_TRUE(pak.AddFile("c.bin"));
    EXPECT_EQ(pak.Find("B.VOC"), 1);
    // Find compares names with their case.
    EXPECT_EQ(pak.Find("b.voc"), -1);
    EXPECT_TRUE(pak.MarkDeleted("A.CPS"));
    // Marking a name that no entry has returns false.
    EXPECT_FALSE(pak.MarkDeleted("NONE"));
    ZFile list;
    ASSERT_TRUE(pak.List(&list));
    // The third column is present only for entries with a state to report. The added file is
    // listed as c.bin, the way it was given, and turns into C.BIN only when the archive is
    // written.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(list.Data()), list.Size()),
              "A.CPS,2,deleted\r\nB.VOC,5\r\nc.bin,3,added\r\n");
    // The mark does not leave the entry out of a written archive.
    WestwoodPak back;
    ASSERT_TRUE(LoadBytes(back, WriteBytes(pak)));
    EXPECT_EQ(back.EntryCount(), 3);
    EXPECT_STREQ(back.EntryName(2), "C.BIN");
}

// ---- AESOP directory ------------------------------------------------------

// An AESOP file: 36 bytes, then table parts of kAesopPartBytes at the
// offsets given, each with its link and its entries.
struct AesopPart {
    // Absolute position of the part in the file; its link is stored in the first four bytes there.
    uint32_t at;
    uint32_t link;
    std::vector<uint32_t> entries;  // the first ones; the rest 0
};
// Entries begin 132 bytes into a part: 4 for the link and 128 that stay 0. SetU32 does not check
// its position, so length must reach past the last entry written.
Bytes BuildAesop(const std::vector<AesopPart>& parts, size_t length) {
    Bytes b(length, 0);
    for (const AesopPart& p : parts) {
        SetU32(b, p.at, p.link);
        for (size_t i = 0; i < p.entries.size(); ++i) SetU32(b, p.at + 132 + 4 * i, p.entries[i]);
    }
    return b;
}

// Only standard output is returned; a test that needs the warnings has to capture the call itself.
std::string Dump(const Bytes& b, bool* result = nullptr) {
    bool ok = false;
    qdltest::Captured c = Capture([&] { ok = AesopDirectoryDump(b.data(), static_cast<uint32_t>(b.size())); });
    if (result) *result = ok;
    return c.out;
}

// The dump is followed from the table entry to the tag and on to the name, with positions printed
// in hex: 1000 is 0x3E8 and the name at 1032 is 0x408.
TEST(AesopDirectory, TagsAndTheNamesOfAUTag) {
    // One part at 36; entry 0 points at a 'u' tag at 1000 whose value 1 is
    // 20: the name lies at 1000 + 20 + 12.
    Bytes b = BuildAesop({{36, 0, {1000}}}, 4000);
    b[1000] = 'u';
    b[1001] = 'R';
    b[1002] = 'E';
    b[1003] = 'S';
    // The tag's values are 4 bytes each from 1014 on, so value 1 is at 1018.
    SetU32(b, 1014 + 4, 20);
    // The name starts with its length as a 16-bit word, low byte first, followed by that many
    // characters without a NUL.
    b[1032] = 3;
    b[1033] = 0;
    b[1034] = 'A';
    b[1035] = 'B';
    b[1036] = 'C';
    bool ok = false;
    const std::string out = Dump(b, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(qdltest::InOrder(
        out, {"Reading AESOP\n", "1st table : 128 elements\n", "2nd table : 512 elements\n",
              "\nTABLE PART : 00000024\n\n", "<0000> [000003E8]\n", "<0128> [00000000]\n",
              "0x000003E8 => TAG: 75 52 45 53\n", "<0001> [00000014]\n", "0x00000408: <00001> [03](ABC)\n"}));
}

TEST(AesopDirectory, TheChainOfPartsEnds) {
    // The second part follows directly on the first, and the file ends exactly where the second
    // part does.
    const uint32_t second = 36 + kAesopPartBytes;
    const size_t length = second + kAesopPartBytes;
    struct Case {
        const char* what;
        uint32_t secondLink;
        size_t parts;
    };
    // Each row must print both parts once and then stop. The two links backwards would loop for
    // ever if visited parts were not noticed, and in the last row the link itself lies in the file
    // but only 10 bytes are left there for a whole part.
    const std::vector<Case> cases = {
        {"a zero link", 0, 2},
        {"a link back to the first part", 36, 2},
        {"a link to itself", second, 2},
        {"a link outside the file", 0x7FFFFFF0, 2},
        {"a link whose part runs past the end", static_cast<uint32_t>(length - 10), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = Dump(BuildAesop({{36, second, {}}, {second, c.secondLink, {}}}, length));
        EXPECT_EQ(qdltest::CountOf(out, "TABLE PART"), c.parts);
    }
    // A file of 100 bytes has no room for the first part at 36, so the dump returns false.
    bool ok = true;
    Dump(Bytes(100, 0), &ok);
    EXPECT_FALSE(ok);
}

TEST(AesopDirectory, EntriesAndNamesOutsideTheFileAreSkipped) {
    // The first entry lies outside the file and is not printed as a tag. The second, at 700
    // (0x2BC), is inside and its tag is printed, but its values would start at 714 and run past
    // 800.
    Bytes b = BuildAesop({{36, 0, {0xFFFFFFF0, 700}}}, 800);
    b[700] = 'u';  // its 512 values do not fit in the file
    qdltest::Captured c = Capture([&] { AesopDirectoryDump(b.data(), static_cast<uint32_t>(b.size())); });
    EXPECT_EQ(c.out.find("0xFFFFFFF0 =>"), std::string::npos);
    EXPECT_NE(c.out.find("0x000002BC => TAG: 75 00 00 00\n"), std::string::npos);
    // The count takes in both kinds: the offset outside the file and the tag whose values do not
    // fit.
    EXPECT_NE(c.err.find("2 entries point outside the file"), std::string::npos) << c.err;
}

TEST(AesopDirectory, PakInAesopModeDumps) {
    // In this mode Load prints the directory dump instead of collecting entries, so success goes
    // together with a count of 0.
    WestwoodPak pak(WestwoodPak::MODE_AESOP);
    bool ok = false;
    qdltest::Captured c = Capture([&] { ok = LoadBytes(pak, BuildAesop({{36, 0, {}}}, 36 + kAesopPartBytes)); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(pak.EntryCount(), 0);
    EXPECT_NE(c.out.find("TABLE PART : 00000024"), std::string::npos);
}

}  // namespace
