// A game file in memory: its constructors, the CPS container (detection,
// palette, stored and LCW bodies, kinds, damaged files), the literal packer
// and the packed round trip.
#include "formats/game_data_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/zfile.h"
#include "core/zmem.h"
#include "formats/lcw_codec.h"
#include "gdat/gdat_item.h"
#include "lcw_test_writer.h"
#include "support/test_support.h"

namespace {

using lcwtest::Bytes;
using lcwtest::CpsFile;
using lcwtest::LcwWriter;
using lcwtest::Pattern;
using qdltest::Capture;
using qdltest::TempDir;

// Both raw and, in calls that pass a temporary, bytes are gone by the time the object is used, so
// the tests rely on GameDataFile holding bytes of its own.
std::unique_ptr<GameDataFile> FileOf(const Bytes& bytes) {
    GDATItem raw(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return std::make_unique<GameDataFile>(raw);
}

// Takes capacity, not size, as the length: after DecodeCps, size still counts the packed file
// (64010) while capacity counts the bytes now held (64000). An object without data gives an empty
// vector.
Bytes Held(const GameDataFile& f) { return f.data ? Bytes(f.data, f.data + f.capacity) : Bytes(); }

// Little-endian reads without a bounds check, so the caller must know the bytes are there. {110,
// 0} gives 110.
uint32_t U16(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8; }
// U16 returns an unsigned value, so shifting the high half by 16 cannot run into a sign bit.
uint32_t U32(const Bytes& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

// Each way of building the object must leave the bytes packed: the file is a well-formed CPS, yet
// kind, decoded and isCps stay 0 until DecodeCps is called.
TEST(GameDataFileConstruct, PathStreamAndCopy) {
    TempDir dir;
    Bytes bytes = CpsFile(4, 3, {}, LcwWriter().Literal({1, 2, 3}).bytes);
    dir.Write("a.cps", bytes);

    // The bare name has to reach the file that dir wrote, so the test relies on TempDir's folder
    // being the working directory.
    GameDataFile fromPath("a.cps");
    EXPECT_EQ(Held(fromPath), bytes);
    EXPECT_EQ(fromPath.size, bytes.size());
    EXPECT_EQ(fromPath.fullSize, bytes.size());
    EXPECT_EQ(fromPath.kind, 0u);
    EXPECT_EQ(fromPath.decoded, 0);
    EXPECT_EQ(fromPath.isCps, 0);
    EXPECT_EQ(fromPath.palette, nullptr);

    ZFile stream;
    stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Finish();
    // The stream constructor reads from the current position to the end. After the 10-byte header,
    // the 4 bytes of the literal command are left, and those are what the object must hold.
    stream.Seek(10);
    GameDataFile fromStream(&stream);
    EXPECT_EQ(Held(fromStream), Bytes(bytes.begin() + 10, bytes.end()));
    EXPECT_EQ(fromStream.size, bytes.size() - 10);
    EXPECT_TRUE(stream.AtEnd());

    // A copy keeps kind, sizes and bytes, but is no unpacked CPS and has no palette.
    auto decoded = FileOf(CpsFile(4, 2, {10, 20, 30}, LcwWriter().Literal({7, 8}).bytes));
    // Decoding leaves this 9 alone because 2 unpacked bytes match neither picture size (40000 or
    // 64000), so the copy has a non-zero kind to carry over.
    decoded->kind = 9;
    ASSERT_TRUE(decoded->DecodeCps());
    // The source must really have a palette, or the null palette expected of the copy would prove
    // nothing.
    ASSERT_NE(decoded->palette, nullptr);
    GameDataFile copy(*decoded);
    EXPECT_EQ(Held(copy), (Bytes{7, 8}));
    EXPECT_EQ(copy.kind, 9u);
    // size is copied as the packed length, 10 + 3 + 3 = 16 bytes, and so differs from the copy's
    // fullSize of 2.
    EXPECT_EQ(copy.size, decoded->size);
    EXPECT_EQ(copy.fullSize, 2u);
    EXPECT_EQ(copy.isCps, 0);
    EXPECT_EQ(copy.palette, nullptr);
    // The copy needs a block of its own, since both objects release their data when they are
    // destroyed.
    EXPECT_NE(copy.data, decoded->data);
}

TEST(GameDataFileConstruct, UnreadableFileGivesAnEmptyObjectWhoseOperationsFail) {
    TempDir dir;
    // A raw pointer lets the object be built inside the lambda, where its error text is captured,
    // and still be used afterwards. The delete at the end pairs with it.
    GameDataFile* f = nullptr;
    qdltest::Captured c = Capture([&] { f = new GameDataFile("missing.cps"); });
    EXPECT_NE(c.err.find("Can't open file missing.cps"), std::string::npos) << c.err;
    EXPECT_EQ(f->data, nullptr);
    EXPECT_EQ(f->capacity, 0u);
    EXPECT_FALSE(f->DecodeCps());
    EXPECT_FALSE(f->PackCps());
    EXPECT_FALSE(f->Export("out.bin"));
    // A failed export must not leave an empty file behind.
    EXPECT_FALSE(dir.Exists("out.bin"));
    delete f;
}

// On a plain GameDataFile, Decode reports false and Encode true without touching the bytes, as the
// export below shows. DecodeCps and PackCps are separate calls.
TEST(GameDataFileSlots, DecodeIsFalseEncodeTrueExportWritesTheBytes) {
    TempDir dir;
    auto f = FileOf({1, 2, 3, 0, 255});
    EXPECT_FALSE(f->Decode());
    EXPECT_TRUE(f->Encode());
    // The old file is longer than the 5 new bytes, so writing over it without cutting it would
    // leave a tail that the comparison catches.
    dir.Write("out.bin", std::string("an older, longer file"));
    EXPECT_TRUE(f->Export("out.bin"));
    EXPECT_EQ(dir.ReadBytes("out.bin"), (Bytes{1, 2, 3, 0, 255}));
    EXPECT_FALSE(dir.Exists("out.bin.tmp"));
    // A target that cannot be written is reported and an existing file kept.
    dir.Write("sub/keep.bin", std::string("kept"));
    EXPECT_FALSE(f->Export("sub"));  // a folder, not a file
    EXPECT_EQ(dir.Read("sub/keep.bin"), "kept");
    EXPECT_FALSE(dir.Exists("sub.tmp"));
}

// One file and whether DecodeCps should treat it as a CPS container. Cases marked true must
// declare 2 unpacked bytes, because the loop checks that capacity.
struct DetectCase {
    const char* name;
    Bytes file;
    bool isCps;
};

TEST(CpsDetect, OnlyAFileOfTenBytesOrMoreWithMethodBelowFiveAndAMatchingSizeIsUnpacked) {
    // Three bytes, a command and two values, so the whole file is 13 bytes. The size field leaves
    // out its own two bytes and must read 11; the cases with 10, 12 and 13 are near misses.
    const Bytes body = LcwWriter().Literal({4, 5}).bytes;
    const DetectCase cases[] = {
        {"well formed", CpsFile(4, 2, {}, body), true},
        {"size field one short", CpsFile(4, 2, {}, body, 10), false},
        {"size field one long", CpsFile(4, 2, {}, body, 12), false},
        {"size field of the whole length", CpsFile(4, 2, {}, body, 13), false},
        {"method 5", CpsFile(5, 2, {}, body), false},
        {"method 0x104 (high byte set)", CpsFile(0x104, 2, {}, body), false},
        {"exactly the header", CpsFile(4, 2, {}, {}), true},
        {"under 10 bytes with a matching size field",
         [] {
             // Cut to 9 bytes with the size field set to 9 - 2 = 7, so the size test passes and
             // the minimum length is what rejects it.
             Bytes b = CpsFile(4, 2, {}, {});
             b.resize(9);
             lcwtest::PutU16(b, 0, 7);
             return b;
         }(),
         false},
    };
    for (const DetectCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = FileOf(c.file);
        // A preset kind shows whether a file that is no CPS is left alone.
        f->kind = 12;
        // True does not mean that something was unpacked: a file that is not recognised is also a
        // success, kept byte for byte. isCps tells the two apart.
        EXPECT_TRUE(f->DecodeCps());
        EXPECT_EQ(f->isCps, c.isCps ? 1 : 0);
        if (!c.isCps) {
            EXPECT_EQ(Held(*f), c.file);
            EXPECT_EQ(f->size, c.file.size());
            EXPECT_EQ(f->kind, 12u);
        } else {
            EXPECT_EQ(f->capacity, 2u);
        }
    }
}

TEST(CpsUnpack, A64010ByteFileOfAFilledPictureGivesKind4AndNoPalette) {
    // 999 literal runs of 63, a fill of 1004 and a run of 59: a body of
    // 64,000 bytes that fills 64,000.
    LcwWriter body;
    // Built next to the body as plain bytes, so the decoder is compared with data that did not
    // come from another decoder.
    Bytes expected;
    for (int i = 0; i < 999; ++i) {
        Bytes run = Pattern(63, i);
        body.Literal(run);
        expected.insert(expected.end(), run.begin(), run.end());
    }
    // The fill command takes 4 bytes: 999 * 64 + 4 + 60 = 64000 packed bytes, and 999 * 63 + 1004
    // + 59 = 64000 unpacked ones. The equal lengths mean that size alone cannot show that
    // unpacking took place.
    body.Fill(1004, 0x2A);
    expected.insert(expected.end(), 1004, 0x2A);
    body.Literal(Pattern(59, 3));
    Bytes tail = Pattern(59, 3);
    expected.insert(expected.end(), tail.begin(), tail.end());
    Bytes file = CpsFile(4, 64000, {}, body.bytes);
    ASSERT_EQ(file.size(), 64010u);

    auto f = FileOf(file);
    ASSERT_TRUE(f->DecodeCps());
    EXPECT_EQ(f->kind, 4u);
    EXPECT_EQ(f->isCps, 1);
    EXPECT_EQ(f->capacity, 64000u);
    EXPECT_EQ(f->fullSize, 64000u);
    EXPECT_EQ(f->size, 64010u);
    EXPECT_EQ(f->palette, nullptr);
    EXPECT_EQ(f->paletteSize, 0u);
    EXPECT_EQ(Held(*f), expected);
}

TEST(CpsUnpack, KindFollowsTheUnpackedSize) {
    // 40000 and 64000 set kinds 3 and 4. One byte less or more keeps the kind set before decoding,
    // here 11.
    const struct {
        uint32_t unpacked;
        uint32_t kind;
    } cases[] = {{40000, 3}, {64000, 4}, {39999, 11}, {64001, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unpacked);
        // The fill count of 65535 exceeds all four unpacked sizes, so one short body serves each
        // case and is cut at the output length.
        auto f = FileOf(CpsFile(4, c.unpacked, {}, LcwWriter().Fill(0xFFFF, 1).bytes));
        f->kind = 11;
        ASSERT_TRUE(f->DecodeCps());
        EXPECT_EQ(f->kind, c.kind);
        EXPECT_EQ(f->capacity, c.unpacked);
    }
}

TEST(CpsUnpack, PaletteIsReadIntoItsOwnBlockAndASizePastTheEndIsClamped) {
    Bytes vga = Pattern(768, 5);
    auto f = FileOf(CpsFile(4, 3, vga, LcwWriter().Literal({1, 2, 3}).bytes));
    ASSERT_TRUE(f->DecodeCps());
    ASSERT_NE(f->palette, nullptr);
    EXPECT_EQ(f->paletteSize, 768u);
    EXPECT_EQ(Bytes(f->palette, f->palette + 768), vga);
    EXPECT_EQ(Held(*f), (Bytes{1, 2, 3}));
    // Header, palette and a 4-byte literal command make 782, although capacity is now 3.
    EXPECT_EQ(f->size, 10u + 768u + 4u);

    // The field claims 1,000 bytes; the file holds 5 after the header.
    auto clamped = FileOf(CpsFile(4, 4, {9, 8, 7, 6, 5}, {}, -1, 1000));
    ASSERT_TRUE(clamped->DecodeCps());
    EXPECT_EQ(clamped->paletteSize, 5u);
    EXPECT_EQ(Bytes(clamped->palette, clamped->palette + 5), (Bytes{9, 8, 7, 6, 5}));
    // The clamped palette takes all 5 remaining bytes, so the body is empty and the output stays
    // as the zeros it started with.
    EXPECT_EQ(Held(*clamped), Bytes(4, 0));
}

TEST(CpsUnpack, StoredBodyOfMethod0IsCopiedAsItIsAndMethods1To3AreLcw) {
    // As LCW these bytes would be a long copy and a fill.
    const Bytes stored = {0xFF, 0x10, 0x00, 0x00, 0x00, 0xFE, 0x03};
    // name labels the case, method and unpacked go into the header, and expected has exactly
    // unpacked bytes: a longer stored body is cut, a shorter one is followed by zeros. In the
    // method 3 case the copy would make 4 bytes and is cut at 3.
    const struct {
        const char* name;
        uint32_t method;
        uint32_t unpacked;
        Bytes body;
        Bytes expected;
    } cases[] = {
        {"stored", 0, 7, stored, stored},
        {"stored, longer than the unpacked size", 0, 4, stored, {0xFF, 0x10, 0x00, 0x00}},
        {"stored, shorter than the unpacked size", 0, 9, stored, {0xFF, 0x10, 0, 0, 0, 0xFE, 0x03, 0, 0}},
        {"method 1", 1, 3, LcwWriter().Fill(3, 8).bytes, {8, 8, 8}},
        {"method 3", 3, 3, LcwWriter().Literal({1}).RelativeCopy(3, 1).bytes, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A 3-byte palette lies between header and body, so a body read from offset 10 would start
        // with 1, 2, 3 and fail the comparison.
        auto f = FileOf(CpsFile(c.method, c.unpacked, {1, 2, 3}, c.body));
        ASSERT_TRUE(f->DecodeCps());
        EXPECT_EQ(f->isCps, 1);
        EXPECT_EQ(Held(*f), c.expected);
        EXPECT_EQ(f->paletteSize, 3u);
    }
}

TEST(CpsUnpack, DamagedOrUnallocatableFileIsKeptAsItWas) {
    // The first copy reaches 2 back with 1 byte written. The fill lacks half its count and its
    // value. The last asks for almost 4 GB, so the allocation is what fails.
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"copy from before the start", CpsFile(4, 8, {1, 2}, LcwWriter().Literal({1}).RelativeCopy(3, 2).bytes)},
        {"input ends inside a fill", CpsFile(4, 8, {}, LcwWriter().Literal({1}).Raw({0xFE, 4}).bytes)},
        {"unpacked size too large for a block", CpsFile(4, 0xFFFFFFFFu, {}, LcwWriter().Literal({1}).bytes)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = FileOf(c.file);
        f->kind = 6;
        bool ok = true;
        qdltest::Captured out = Capture([&] { ok = f->DecodeCps(); });
        EXPECT_FALSE(ok);
        EXPECT_NE(out.err.find("EOBDATA: "), std::string::npos) << out.err;
        EXPECT_EQ(Held(*f), c.file);
        EXPECT_EQ(f->size, c.file.size());
        EXPECT_EQ(f->fullSize, c.file.size());
        EXPECT_EQ(f->kind, 6u);
        EXPECT_EQ(f->isCps, 0);
        // The first case carries a palette, so a failed body must also leave no palette on the
        // object.
        EXPECT_EQ(f->palette, nullptr);
    }
}

TEST(CpsUnpack, ObjectReleasesItsBytesAndPalette) {
    // Taken before any object exists. The inner scope destroys both objects before the second
    // reading, so a raw, unpacked, palette or packed block left over shows as a difference.
    const int64_t before = ZCurrentAlloc();
    {
        auto f = FileOf(CpsFile(4, 5, Pattern(768), LcwWriter().Fill(5, 1).bytes));
        ASSERT_TRUE(f->DecodeCps());
        ASSERT_NE(f->palette, nullptr);
        GameDataFile copy(*f);
        // Packing replaces the copy's data block, which adds the release of the replaced block to
        // what is measured.
        ASSERT_TRUE(copy.PackCps());
    }
    EXPECT_EQ(ZCurrentAlloc(), before);
}

TEST(LcwPackLiteral, HundredBytesGiveTheHeaderAndTwoRuns) {
    Bytes in = Pattern(100);
    // The 0xEE prefill makes a header byte the packer leaves unwritten show up in the comparison.
    Bytes out(LcwPackLiteralSize(100), 0xEE);
    uint32_t stored = 0;
    ASSERT_EQ(LcwPackLiteral(out.data(), in.data(), 100, &stored), 112u);
    EXPECT_EQ(stored, 112u);
    ASSERT_EQ(out.size(), 112u);
    // Size field 112 - 2 = 110, method 4, unpacked size 100 in four bytes, palette size 0, then
    // 0xBF = 0x80 + 63 for the first run. The second run holds the other 37 bytes, hence 0xA5 =
    // 0x80 + 37.
    Bytes expected = {110, 0, 4, 0, 100, 0, 0, 0, 0, 0, 0xBF};
    expected.insert(expected.end(), in.begin(), in.begin() + 63);
    expected.push_back(0xA5);
    expected.insert(expected.end(), in.begin() + 63, in.end());
    EXPECT_EQ(out, expected);
}

TEST(LcwPackLiteral, RefusesMissingBlocksNoBytesAndMoreThanTheSizeFieldHolds) {
    Bytes in = Pattern(kLcwPackLiteralMax + 1);
    Bytes out(LcwPackLiteralSize(kLcwPackLiteralMax + 1));
    // Starts non-zero to show that a refused call resets it to 0. The later calls pass null, so
    // the result pointer is optional.
    uint32_t stored = 99;
    EXPECT_EQ(LcwPackLiteral(nullptr, in.data(), 5, &stored), 0u);
    EXPECT_EQ(stored, 0u);
    EXPECT_EQ(LcwPackLiteral(out.data(), nullptr, 5, nullptr), 0u);
    EXPECT_EQ(LcwPackLiteral(out.data(), in.data(), 0, nullptr), 0u);
    EXPECT_EQ(LcwPackLiteral(out.data(), in.data(), kLcwPackLiteralMax + 1, nullptr), 0u);
    // 65537 is the longest file a 16-bit size field can describe, 65535 plus its own two bytes.
    // One more input byte would need 65536 in that field.
    EXPECT_EQ(LcwPackLiteral(out.data(), in.data(), kLcwPackLiteralMax, nullptr), 65537u);

    auto f = FileOf(in);
    // The refusal must come before the held bytes are replaced, so the object keeps its input.
    EXPECT_FALSE(f->PackCps());
    EXPECT_EQ(Held(*f), in);
    EXPECT_EQ(f->size, in.size());
}

TEST(PackCps, RoundTripThroughDecodeCps) {
    // 63 and 64 lie on either side of a full literal run, 40000 is a length that sets a kind, and
    // the last is the largest input the packer takes.
    for (uint32_t n : {1u, 63u, 64u, 40000u, kLcwPackLiteralMax}) {
        SCOPED_TRACE(n);
        Bytes in = Pattern(n, static_cast<int>(n));
        auto f = FileOf(in);
        ASSERT_TRUE(f->PackCps());
        // Header, data and one command byte per run, with the run count rounded up: 63 bytes give
        // (63 + 62) / 63 = 1 run, 64 give 2.
        const uint32_t packed = 10 + n + (n + 62) / 63;
        EXPECT_EQ(f->capacity, packed);
        EXPECT_EQ(f->size, packed);
        Bytes file = Held(*f);
        EXPECT_EQ(U16(file, 0), packed - 2);
        EXPECT_EQ(U16(file, 2), 4u);
        EXPECT_EQ(U32(file, 4), n);
        EXPECT_EQ(U16(file, 8), 0u);

        ASSERT_TRUE(f->DecodeCps());
        EXPECT_EQ(f->isCps, 1);
        EXPECT_EQ(Held(*f), in);
        // Decoding changes capacity back to n but leaves size at the packed length.
        EXPECT_EQ(f->size, packed);
        EXPECT_EQ(f->kind, n == 40000 ? 3u : 0u);
    }
}

}  // namespace
