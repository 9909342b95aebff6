// LCW commands through both decoders: the bounds-testing LcwDecode and the
// CPS unpacker (whose copies may read the zeroed block ahead of the write
// position); bad references and truncated input end cleanly with false.
#include "formats/lcw_codec.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/game_data_file.h"
#include "gdat/gdat_item.h"
#include "lcw_test_writer.h"
#include "support/test_support.h"

namespace {

using lcwtest::Bytes;
using lcwtest::CpsFile;
using lcwtest::LcwWriter;

// What one decoder run gave. For Unpacked, out stays empty when ok is false; for Strict it holds
// whatever was written before the failure.
struct Decoded {
    bool ok = false;
    Bytes out;
};

// LcwDecode into a zeroed block of n bytes.
Decoded Strict(const Bytes& body, uint32_t n) {
    Decoded d;
    // LcwDecode does not have to clear its output, so the zeros expected after a short or failed
    // body come from here.
    d.out.assign(n, 0);
    d.ok = LcwDecode(d.out.data(), body.data(), static_cast<uint32_t>(body.size()), n);
    return d;
}

std::unique_ptr<GameDataFile> FileOf(const Bytes& bytes) {
    GDATItem raw(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return std::make_unique<GameDataFile>(raw);
}

Bytes Held(const GameDataFile& f) { return f.data ? Bytes(f.data, f.data + f.capacity) : Bytes(); }

// The body as an LCW CPS file of n unpacked bytes through DecodeCps. A
// failed decode must leave the file exactly as it was.
Decoded Unpacked(const Bytes& body, uint32_t n) {
    // Method 4 and no palette, so the body starts right after the 10-byte header.
    Bytes file = CpsFile(4, n, {}, body);
    auto f = FileOf(file);
    // An arbitrary mark that must survive a failed decode. It is not checked on success, where the
    // unpacked size may set the kind.
    f->kind = 77;
    Decoded d;
    // Capture keeps the error text of the expected failures out of the test output.
    qdltest::Capture([&] { d.ok = f->DecodeCps(); });
    if (d.ok) {
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_EQ(f->isCps, 1);
        EXPECT_EQ(f->capacity, n);
        EXPECT_EQ(f->size, file.size());
        d.out = Held(*f);
    } else {
        EXPECT_EQ(Held(*f), file);
        EXPECT_EQ(f->isCps, 0);
        EXPECT_EQ(f->kind, 77u);
        EXPECT_EQ(f->size, file.size());
        EXPECT_EQ(f->palette, nullptr);
    }
    return d;
}

// expected must have outLength entries, since both decoders are compared over the whole output
// block, zeros at the end included.
struct CommandCase {
    const char* name;
    LcwWriter body;
    uint32_t outLength;
    Bytes expected;
};

TEST(LcwCommands, EveryKindDecodesToTheHandWrittenBytesInBothDecoders) {
    // The overlapping copies need a byte-by-byte forward copy: 5 bytes from 2 back after 7, 8 read
    // bytes that the same copy has just written, giving 7, 8, 7, 8, 7. A block move would pick up
    // zeros instead. Running out of output is a success, and the broken command placed after a
    // full output must go unread.
    const CommandCase cases[] = {
        {"literal", LcwWriter().Literal({1, 2, 3}), 3, {1, 2, 3}},
        {"relative copy", LcwWriter().Literal({1, 2, 3, 4}).RelativeCopy(3, 4), 7, {1, 2, 3, 4, 1, 2, 3}},
        {"relative copy overlapping repeats", LcwWriter().Literal({7, 8}).RelativeCopy(5, 2), 7, {7, 8, 7, 8, 7, 8, 7}},
        {"relative copy of 10 from 1 back", LcwWriter().Literal({4}).RelativeCopy(10, 1), 11, Bytes(11, 4)},
        {"relative copy far back (12-bit distance)", LcwWriter().Fill(300, 0).Literal({5, 6, 7}).RelativeCopy(3, 0x103),
         306,
         [] {
             // The copy starts at 303 - 0x103 = 44, inside the zero fill, so the last three bytes
             // are 0. A distance reduced to its low byte would be 3 and would repeat 5, 6, 7.
             Bytes b(306, 0);
             b[300] = 5;
             b[301] = 6;
             b[302] = 7;
             return b;
         }()},
        {"short copy", LcwWriter().Literal({5, 6, 7, 8}).ShortCopy(3, 1), 7, {5, 6, 7, 8, 6, 7, 8}},
        {"short copy overlapping repeats", LcwWriter().Literal({9}).ShortCopy(4, 0), 5, {9, 9, 9, 9, 9}},
        {"long copy", LcwWriter().Literal({1, 2, 3}).LongCopy(6, 0), 9, {1, 2, 3, 1, 2, 3, 1, 2, 3}},
        {"long copy of 0 goes on", LcwWriter().Literal({1}).LongCopy(0, 0).Literal({2}), 2, {1, 2}},
        {"fill", LcwWriter().Fill(4, 0xAA), 4, {0xAA, 0xAA, 0xAA, 0xAA}},
        {"fill reaching the last byte writes it", LcwWriter().Literal({1}).Fill(3, 0x55), 4, {1, 0x55, 0x55, 0x55}},
        {"fill of 0 goes on", LcwWriter().Fill(0, 9).Literal({3}), 1, {3}},
        {"0x80 copies nothing and decoding goes on",
         LcwWriter().Literal({1}).Literal({}).Literal({2}).Fill(2, 6),
         4,
         {1, 2, 6, 6}},
        {"literal cut at the output length", LcwWriter().Literal({1, 2, 3, 4, 5}), 3, {1, 2, 3}},
        {"fill cut at the output length", LcwWriter().Literal({1}).Fill(100, 7), 4, {1, 7, 7, 7}},
        {"copy cut at the output length", LcwWriter().Literal({1, 2}).LongCopy(50, 0), 5, {1, 2, 1, 2, 1}},
        {"commands after a full output are not read", LcwWriter().Literal({1, 2}).Fill(3, 9).Raw({0xFE}), 2, {1, 2}},
        {"a body shorter than the output leaves the rest zero", LcwWriter().Literal({1}), 3, {1, 0, 0}},
        {"empty body", LcwWriter(), 2, {0, 0}},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded s = Strict(c.body.bytes, c.outLength);
        EXPECT_TRUE(s.ok);
        EXPECT_EQ(s.out, c.expected);
        Decoded u = Unpacked(c.body.bytes, c.outLength);
        EXPECT_TRUE(u.ok);
        EXPECT_EQ(u.out, c.expected);
    }
}

TEST(LcwCommands, CopyFromAPositionNotYetWrittenReadsZerosWhenUnpackingAndFailsLcwDecode) {
    // Bytes 2..4 are read before anything is written there.
    LcwWriter body = LcwWriter().Literal({1, 2}).LongCopy(3, 2).Literal({9}).ShortCopy(3, 6);
    // The long copy at position 2 reads from 2 and yields three zeros, 9 lands at 5, and the short
    // copy at 6 reads from 6 and yields three more.
    Decoded u = Unpacked(body.bytes, 9);
    EXPECT_TRUE(u.ok);
    EXPECT_EQ(u.out, (Bytes{1, 2, 0, 0, 0, 9, 0, 0, 0}));

    // LcwDecode accepts a source only below the write position, so it stops at the first copy and
    // the 9 is not written.
    Decoded s = Strict(body.bytes, 9);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.out, (Bytes{1, 2, 0, 0, 0, 0, 0, 0, 0}));  // what came before the bad copy stays
}

// A body that LcwDecode refuses. unpackOk is separate because the CPS unpacker accepts unwritten
// sources as long as they lie inside the block.
struct RefusedCase {
    const char* name;
    LcwWriter body;
    uint32_t outLength;
    bool unpackOk;    // DecodeCps
    Bytes strictOut;  // what LcwDecode leaves (it always fails here)
};

TEST(LcwCommands, BadReferencesAndTruncatedCommandsEndWithFalse) {
    // The cases with true read from the write position itself, within the block. The long copy
    // from 6 covers 6 to 9 of an 8-byte block, so both decoders refuse it. The Raw bytes are
    // commands cut short: 0x85, for instance, announces 5 literals and 2 follow.
    const RefusedCase cases[] = {
        {"relative copy before the start",
         LcwWriter().Literal({1, 2}).RelativeCopy(3, 3),
         8,
         false,
         {1, 2, 0, 0, 0, 0, 0, 0}},
        {"relative copy from the write position",
         LcwWriter().Literal({1, 2}).RelativeCopy(3, 0),
         5,
         true,
         {1, 2, 0, 0, 0}},
        {"short copy from the write position", LcwWriter().Literal({1}).ShortCopy(3, 1), 4, true, {1, 0, 0, 0}},
        {"long copy whose source leaves the block",
         LcwWriter().Literal({1, 2}).LongCopy(4, 6),
         8,
         false,
         {1, 2, 0, 0, 0, 0, 0, 0}},
        {"short copy from past the block",
         LcwWriter().Literal({1}).ShortCopy(3, 40),
         8,
         false,
         {1, 0, 0, 0, 0, 0, 0, 0}},
        {"relative copy without its distance byte", LcwWriter().Literal({1}).Raw({0x30}), 4, false, {1, 0, 0, 0}},
        {"literal longer than the input",
         LcwWriter().Literal({1}).Raw({0x85, 1, 2}),
         8,
         false,
         {1, 0, 0, 0, 0, 0, 0, 0}},
        {"short copy without its position", LcwWriter().Literal({1}).Raw({0xC1, 0}), 4, false, {1, 0, 0, 0}},
        {"fill without its value", LcwWriter().Literal({1}).Raw({0xFE, 2, 0}), 4, false, {1, 0, 0, 0}},
        {"long copy without its position", LcwWriter().Literal({1}).Raw({0xFF, 2, 0, 0}), 4, false, {1, 0, 0, 0}},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded s = Strict(c.body.bytes, c.outLength);
        EXPECT_FALSE(s.ok);
        // The failing command must write nothing at all, not even the literals that were present.
        EXPECT_EQ(s.out, c.strictOut);
        // On a refusal Unpacked also checks that the object still holds the original file.
        EXPECT_EQ(Unpacked(c.body.bytes, c.outLength).ok, c.unpackOk);
    }
}

TEST(LcwCommands, EveryTruncationOfABodyEndsCleanlyAndFailsInsideACommand) {
    // Uses each kind of command once or more, with an empty literal and a distance of 0x100, whose
    // low byte is 0, among them.
    LcwWriter body = LcwWriter()
                         .Literal({1, 2, 3, 4, 5})
                         .RelativeCopy(6, 5)
                         .Fill(20, 0x33)
                         .ShortCopy(10, 2)
                         .Literal({})
                         .LongCopy(300, 0)
                         .RelativeCopy(3, 0x100)
                         .Literal({9, 8, 7});
    // The whole body gives 5 + 6 + 20 + 10 + 0 + 300 + 3 + 3 = 347 bytes. The output must be
    // larger than that, because decoding stops without error once it is full and a truncated
    // command would then go unnoticed.
    const uint32_t n = 400;
    // Runs up to and including the full length, so the uncut body is tested too.
    for (size_t cut = 0; cut <= body.bytes.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        Bytes prefix(body.bytes.begin(), body.bytes.begin() + static_cast<long>(cut));
        bool atBoundary = cut == 0;
        // body.ends holds the offset just past each command. A cut there leaves whole commands and
        // must succeed, as must the empty prefix; any other cut falls inside a command.
        for (size_t end : body.ends) atBoundary = atBoundary || end == cut;
        Decoded s = Strict(prefix, n);
        EXPECT_EQ(s.ok, atBoundary);
        Decoded u = Unpacked(prefix, n);
        EXPECT_EQ(u.ok, atBoundary);
        // Compared only after success: on failure Strict keeps partial output while Unpacked
        // returns none.
        if (s.ok && u.ok) {
            EXPECT_EQ(s.out, u.out);
        }
    }
}

TEST(LcwDecodeArguments, MissingBlocksAndEmptyInput) {
    uint8_t out[4] = {5, 5, 5, 5};
    // A valid literal of one byte, so the refusals below are due to the null pointers and not to
    // the input.
    const uint8_t in[2] = {0x81, 1};
    EXPECT_FALSE(LcwDecode(nullptr, in, 2, 4));
    EXPECT_FALSE(LcwDecode(out, nullptr, 2, 4));
    EXPECT_TRUE(LcwDecode(out, in, 0, 4));  // nothing to decode
    EXPECT_TRUE(LcwDecode(out, in, 2, 0));  // nowhere to write: nothing read
    // None of the calls may write, and a stray byte would replace one of the 5s.
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{5, 5, 5, 5}));
}

}  // namespace
