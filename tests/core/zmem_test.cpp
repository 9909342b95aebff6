/*
 * Pins down the behaviour and the exact text output of the ZMEM allocator. Several tests set a
 * checkpoint, run one call under Capture and then read the counters through DiffLine, so the
 * expected line shows what that call alone changed. The ceiling, the trace switch, the tracking
 * and the counters are shared by all the tests here, so a test that changes the ceiling or
 * switches tracing on puts it back, and tests on the running total compare with a value taken at
 * their start.
 */
#include "core/zmem.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using qdltest::Capture;
using qdltest::MatchesShape;

// The checkpoint difference line, for comparing counters around a call.
std::string DiffLine(bool* balanced = nullptr) {
    bool ok = false;
    // One call gives both answers: the printed line comes back from the capture, and the result,
    // true when the counters balance, goes out through the optional pointer.
    auto got = Capture([&] { ok = ZCheckpointDiff(); });
    if (balanced) *balanced = ok;
    return got.out;
}

// Reads the size from the four bytes just before the block, without ZBlockSize, so that the layout
// itself is tested. The pointer must come from ZMEM, as these bytes are read unchecked.
int32_t SizeField(const void* p) {
    int32_t s;
    memcpy(&s, static_cast<const unsigned char*>(p) - 4, 4);
    return s;
}

TEST(ZMem, RefusesAtTheCeilingWithTheErrorLine) {
    // Starts as a non-null value, so the null expected below can only come from the call.
    void* p = reinterpret_cast<void*>(1);
    auto got = Capture([&] { p = ZRequestMem(1, 0x4000000); });
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(got.err, "ERROR:Refuse to allocate 67108864 bytes (max = 67108864)\n\n");
    EXPECT_EQ(got.out, "");

    // The ceiling itself is already refused: 0x4000000 is 67108864, while one byte less,
    // 0x3FFFFFF, is granted without a message.
    void* below = nullptr;
    got = Capture([&] { below = ZRequestMem(1, 0x3FFFFFF); });
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(got.err, "");
    ZReleaseMem(below);
}

// The product has to be formed in more than 32 bits. 0x10000 times 0x10000 is 2^32, which would
// wrap to 0 and look like an empty request, and the message must print the full product. The last
// case, 0x10000 times 0x400, lands exactly on the ceiling.
TEST(ZMem, CountTimesSizeCannotOverflowPastTheCeiling) {
    struct Case {
        int count, size;
        const char* line;
    } cases[] = {
        {0x10000, 0x10000, "ERROR:Refuse to allocate 4294967296 bytes (max = 67108864)\n\n"},
        {0x7FFFFFFF, 0x7FFFFFFF, "ERROR:Refuse to allocate 4611686014132420609 bytes (max = 67108864)\n\n"},
        {0x10000, 0x400, "ERROR:Refuse to allocate 67108864 bytes (max = 67108864)\n\n"},
    };
    for (const Case& c : cases) {
        void* p = nullptr;
        auto got = Capture([&] { p = ZRequestMem(c.count, c.size); });
        EXPECT_EQ(p, nullptr);
        EXPECT_EQ(got.err, c.line);
    }
}

TEST(ZMem, EmptyAndNegativeRequestsGiveNullSilently) {
    // Each factor is judged by its own sign: -1 times -4 is a plausible 4, and -0x10000 squared
    // lies above the ceiling, yet both give null without the refusal line.
    const int cases[][2] = {{0, 4}, {-1, 4}, {4, -1}, {-1, -4}, {0, 0}, {-0x10000, -0x10000}};
    ZCheckpoint();
    for (const auto& c : cases) {
        void* p = reinterpret_cast<void*>(1);
        auto got = Capture([&] { p = ZRequestMem(c[0], c[1]); });
        EXPECT_EQ(p, nullptr) << c[0] << "x" << c[1];
        EXPECT_EQ(got.out + got.err, "") << c[0] << "x" << c[1];
    }
    // A request that yields no block is not counted as an allocation either.
    EXPECT_EQ(DiffLine(), "ZMEM: DA/DF 000000/000000 DTA: +0000000 DAB: +0000000 DFB: +0000000\n");
}

TEST(ZMem, CeilingRulesOfSetMaxAlloc) {
    // The default ceiling, 0x4000000 or 67108864, is also the lowest one: 64000000 is below it and
    // is raised to it. Above that the ceiling can go up and down again, as 0x8000000 followed by
    // 0x5000000 shows.
    ZSetMaxAlloc(64000000);
    EXPECT_EQ(ZGetMaxAlloc(), 0x4000000);
    ZSetMaxAlloc(0x8000000);
    EXPECT_EQ(ZGetMaxAlloc(), 0x8000000);
    ZSetMaxAlloc(0x5000000);
    EXPECT_EQ(ZGetMaxAlloc(), 0x5000000);
    // A value of -1 brings the default back, which the exact refusal lines of other tests depend
    // on.
    EXPECT_TRUE(ZSetMaxAlloc(-1));
    EXPECT_EQ(ZGetMaxAlloc(), 0x4000000);
}

TEST(ZMem, BlocksAreZeroedAlignedAndCarryTheirSize) {
    std::vector<void*> blocks;
    for (int n : {1, 3, 15, 16, 17, 100, 4096}) {
        unsigned char* p = static_cast<unsigned char*>(ZRequestMem(1, n));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << n;
        EXPECT_EQ(SizeField(p), n);
        EXPECT_EQ(ZBlockSize(p), n);
        for (int i = 0; i < n; ++i) ASSERT_EQ(p[i], 0) << n << " at " << i;
        // The blocks stay held and filled, so a later block that overlapped an earlier one would
        // show 0xAA in its zero check.
        memset(p, 0xAA, static_cast<size_t>(n));
        blocks.push_back(p);
    }
    // The stored size is the product, 3 times 5 = 15, not the element size or a rounded-up length.
    unsigned char* p = static_cast<unsigned char*>(ZRequestMem(3, 5));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(SizeField(p), 15);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(p[i], 0);
    blocks.push_back(p);
    for (void* b : blocks) ZReleaseMem(b);
}

TEST(ZMem, CheckpointDiffAfterOneBlock) {
    ZCheckpoint();
    void* p = ZRequestMem(3, 5);
    ASSERT_NE(p, nullptr);
    ZReleaseMem(p);
    bool balanced = false;
    // DA/DF counts the allocations and frees since the checkpoint, DAB and DFB the bytes behind
    // them, and DTA is their difference: 15 allocated and 15 released leave +0.
    EXPECT_EQ(DiffLine(&balanced), "ZMEM: DA/DF 000001/000001 DTA: +0000000 DAB: +0000015 DFB: +0000015\n");
    EXPECT_TRUE(balanced);

    ZCheckpoint();
    p = ZRequestMem(1, 7);
    // A new checkpoint restarts the differences, so the earlier 15 bytes are gone. With the 7-byte
    // block still live, DTA equals DAB and the result is unbalanced.
    EXPECT_EQ(DiffLine(&balanced), "ZMEM: DA/DF 000001/000000 DTA: +0000007 DAB: +0000007 DFB: +0000000\n");
    EXPECT_FALSE(balanced);
    ZReleaseMem(p);
}

TEST(ZMem, ReleaseOfNullOrBadPointersCountsAFreeOfNothing) {
    ZCheckpoint();
    auto got = Capture([] { ZReleaseMem(nullptr); });
    EXPECT_EQ(got.out + got.err, "");
    bool balanced = true;
    // Releasing null is silent but still raises the free count, with no bytes. That alone makes
    // the result unbalanced, so the balance looks at the counts and not just at the bytes.
    EXPECT_EQ(DiffLine(&balanced), "ZMEM: DA/DF 000000/000001 DTA: +0000000 DAB: +0000000 DFB: +0000000\n");
    EXPECT_FALSE(balanced);

    ZCheckpoint();
    // This value is refused for its bit pattern, with the line ZIsValidPointer prints for it, and
    // is counted like null.
    got = Capture([] { ZReleaseMem(reinterpret_cast<void*>(uintptr_t{0xCDCDCDCD})); });
    EXPECT_EQ(got.err, "ERROR:ZMEM: Bad pointer adress @0xcdcdcdcd (bypass clean debug unallocated memory (heap))\n\n");
    EXPECT_EQ(DiffLine(), "ZMEM: DA/DF 000000/000001 DTA: +0000000 DAB: +0000000 DFB: +0000000\n");
}

TEST(ZMem, SecondReleaseIsRefusedAndChangesNothing) {
    // Small blocks and blocks large enough to be mapped apart from the heap.
    for (int n : {24, 1 << 20}) {
        void* p = ZRequestMem(1, n);
        ASSERT_NE(p, nullptr);
        ZReleaseMem(p);
        // Taken after the first release, so the all-zero line below belongs to the second one.
        // Unlike null or a bad pattern, a refused block is not counted as a free.
        ZCheckpoint();
        auto got = Capture([&] { ZReleaseMem(p); });
        char expected[128];
        // The -1 is the size ZBlockSize reports for a block that is no longer live.
        snprintf(expected, sizeof expected, "ZMEM: Failed to free %p (size = -1 ?)\n", p);
        EXPECT_EQ(got.out, expected);
        EXPECT_EQ(got.err, "");
        EXPECT_EQ(DiffLine(), "ZMEM: DA/DF 000000/000000 DTA: +0000000 DAB: +0000000 DFB: +0000000\n");
    }
    // A pointer that never came from ZMEM is refused the same way.
    int* foreign = new int[4];
    auto got = Capture([&] { ZReleaseMem(foreign); });
    EXPECT_NE(got.out.find("ZMEM: Failed to free"), std::string::npos);
    // The refusal must have left the array with its owner, since it is freed here in the normal
    // way.
    delete[] foreign;
}

TEST(ZMem, DamagedSizeFieldIsRefusedAndTheBlockLeftAlone) {
    unsigned char* p = static_cast<unsigned char*>(ZRequestMem(1, 32));
    ASSERT_NE(p, nullptr);
    // The message quotes the damaged value, so -5 and not -1 is expected in it.
    int32_t bad = -5;
    memcpy(p - 4, &bad, 4);
    ZCheckpoint();
    auto got = Capture([&] { ZReleaseMem(p); });
    char expected[128];
    snprintf(expected, sizeof expected, "ZMEM: Failed to free %p (size = -5 ?)\n", static_cast<void*>(p));
    EXPECT_EQ(got.out, expected);
    EXPECT_EQ(DiffLine(), "ZMEM: DA/DF 000000/000000 DTA: +0000000 DAB: +0000000 DFB: +0000000\n");
    // With the true size back in place the same block can be released, which shows that the
    // refused call neither freed nor changed it.
    int32_t good = 32;
    memcpy(p - 4, &good, 4);
    ZReleaseMem(p);
    EXPECT_EQ(ZBlockSize(p), -1);
}

TEST(ZMem, ResizeKeepsThePrefixAndZeroFillsGrowth) {
    // The total may include blocks from elsewhere, so the test works with differences from this
    // value.
    const int64_t before = ZCurrentAlloc();
    unsigned char* p = static_cast<unsigned char*>(ZRequestMem(1, 10));
    ASSERT_NE(p, nullptr);
    // No byte is 0, so copied bytes can be told from the zero fill behind them.
    for (int i = 0; i < 10; ++i) p[i] = static_cast<unsigned char>(i + 1);

    // After a successful resize only the returned pointer may be used; the old one is given up.
    unsigned char* grown = static_cast<unsigned char*>(ZResizeMem(p, 20));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(ZBlockSize(grown), 20);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(grown[i], i + 1);
    for (int i = 10; i < 20; ++i) EXPECT_EQ(grown[i], 0);
    EXPECT_EQ(ZCurrentAlloc() - before, 20) << "the resized block counts once, at its new size";

    unsigned char* shrunk = static_cast<unsigned char*>(ZResizeMem(grown, 4));
    ASSERT_NE(shrunk, nullptr);
    EXPECT_EQ(ZBlockSize(shrunk), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(shrunk[i], i + 1);

    // Unlike realloc, a resize to 0 does not release the block, which is still checked and
    // released below, and a resize of null does not allocate.
    EXPECT_EQ(ZResizeMem(shrunk, 0), nullptr);
    EXPECT_EQ(ZResizeMem(nullptr, 8), nullptr);
    // A refused request leaves the old block as it was.
    void* refused = reinterpret_cast<void*>(1);
    // The size is taken as unsigned: 0x80000000 would be negative in 32 signed bits, but it must
    // be refused as 2147483648.
    auto got = Capture([&] { refused = ZResizeMem(shrunk, 0x80000000u); });
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(got.err, "ERROR:Refuse to allocate 2147483648 bytes (max = 67108864)\n\n");
    EXPECT_EQ(ZBlockSize(shrunk), 4);
    EXPECT_EQ(shrunk[3], 4);
    ZReleaseMem(shrunk);
    EXPECT_EQ(ZCurrentAlloc(), before);
}

TEST(ZMem, StrDupCopiesTextAndItsTerminator) {
    char* copy = ZStrDup("dungeon");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "dungeon");
    // Seven characters and the terminator make 8.
    EXPECT_EQ(ZBlockSize(copy), 8);
    ZReleaseMem(copy);
    // An empty text still needs one byte for its terminator, so it gives a real block that has to
    // be released, whereas null gives null.
    char* empty = ZStrDup("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(ZBlockSize(empty), 1);
    ZReleaseMem(empty);
    EXPECT_EQ(ZStrDup(nullptr), nullptr);
}

TEST(ZMem, PointerTestOrderAndReasons) {
    // The table probes the edges of the ranges and the order of the tests. 0xFFFF and 0x10000 get
    // different reasons, and 0x100000 passes. 0xCCCCCCCCCCCCCCCC also lies in system space but
    // reports its fill pattern, so the patterns have to be tested before that range.
    struct Case {
        uintptr_t value;
        const char* reason;  // null: passes
    } cases[] = {
        {0xFFFF, "low pages"},
        {0x10000, "HVK test low pages"},
        {0xFFFFF, "HVK test low pages"},
        {0x100000, nullptr},
        {0x3F800000, "overrided with 1.0 float value :("},
        {0xABABABAB, "no man's land"},
        {0xABADCAFE, "bypass uninitialized memory"},
        {0xBAADF00D, "bypass unallocated memory (heap)"},
        {0xCCCCCCCC, "bypass debug uninitialized memory (stack)"},
        {0xCDCDCDCD, "bypass clean debug unallocated memory (heap)"},
        {0xDDDDDDDD, "bypass dead debug deallocated memory"},
        {0xE5000000, "reserved video memory"},
        {0xEEFEEEFE, "???"},
        {0xFDFDFDFD, "malloc border values"},
        {0xFEEEFEEA, "???"},
        {0xFEEEFEEE, nullptr},
        {0xFFFFFFFF, "obviously something unset"},
        // The same fill patterns as full 64-bit words.
        {0xCCCCCCCCCCCCCCCCull, "bypass debug uninitialized memory (stack)"},
        {0xCDCDCDCDCDCDCDCDull, "bypass clean debug unallocated memory (heap)"},
        {0xDDDDDDDDDDDDDDDDull, "bypass dead debug deallocated memory"},
        {0xFFFFFFFFFFFFFFFFull, "obviously something unset"},
        {0x3F8000003F800000ull, "overrided with 1.0 float value :("},
        // Ordinary 64-bit user addresses pass up to the canonical boundary.
        {0x7FFEFFFF, nullptr},
        {0x7FFF0000, nullptr},
        {0x100000000ull, nullptr},
        {0x7FFFFFFFFFFFull, nullptr},
        {0x800000000000ull, "protected area + system space"},
        {0xFFFF800000000000ull, "protected area + system space"},
    };
    for (const Case& c : cases) {
        // The values are made-up addresses, which the check may judge by their bits but must never
        // read through.
        const void* p = reinterpret_cast<const void*>(c.value);
        bool valid = true;
        auto got = Capture([&] { valid = ZIsValidPointer(p); });
        // A pointer that passes must also leave the error stream empty.
        if (!c.reason) {
            EXPECT_TRUE(valid) << std::hex << c.value;
            EXPECT_EQ(got.err, "") << std::hex << c.value;
            continue;
        }
        EXPECT_FALSE(valid) << std::hex << c.value;
        char expected[160];
        snprintf(expected, sizeof expected, "ERROR:ZMEM: Bad pointer adress @%p (%s)\n\n", p, c.reason);
        EXPECT_EQ(got.err, expected);
        EXPECT_EQ(got.out, "");
    }
    // Null is the one refused value here that prints nothing.
    auto quiet = Capture([] { EXPECT_FALSE(ZIsValidPointer(nullptr)); });
    EXPECT_EQ(quiet.out + quiet.err, "");
}

TEST(ZMem, HeapStackAndZmemPointersPass) {
    int* fromNew = new int(3);
    int local = 0;
    void* block = ZRequestMem(1, 8);
    EXPECT_TRUE(ZIsValidPointer(fromNew));
    EXPECT_TRUE(ZIsValidPointer(&local));
    EXPECT_TRUE(ZIsValidPointer(block));
    // Code addresses pass as well, so a true result says nothing about whether ZMEM owns the
    // memory.
    EXPECT_TRUE(ZIsValidPointer(reinterpret_cast<const void*>(&ZRequestMem)));
    delete fromNew;
    ZReleaseMem(block);
}

TEST(ZMem, StatisticsAndTraceLines) {
    // Only the shape of the line is compared, because the totals depend on what ran before.
    auto got = Capture([] { ZPrintStats(); });
    EXPECT_TRUE(MatchesShape(got.out, "ZMEM: TA: ######### MAX: ######### TF: ######### CA: ######### A/F ######/######\n"))
        << got.out;

    int64_t before = ZCurrentAlloc();
    ZTraceMem(true);
    void* p = nullptr;
    auto traced = Capture([&] {
        p = ZRequestMem(1, 15);
        ZReleaseMem(p);
    });
    // Switched off before the checks, as trace lines would otherwise turn up in output that other
    // tests compare exactly.
    ZTraceMem(false);
    EXPECT_TRUE(MatchesShape(traced.out,
                             "ZMEM: TA: ######### (+000000015) TF: ######### CA: ######### A/F ######/######\n"
                             "ZMEM: TA: ######### (-000000015) TF: ######### CA: ######### A/F ######/######\n"))
        << traced.out;
    EXPECT_EQ(ZCurrentAlloc(), before);

    auto silent = Capture([] { ZReleaseMem(ZRequestMem(1, 4)); });
    EXPECT_EQ(silent.out, "");
}

TEST(ZMem, TrackingRingReportsAndFreesLiveBlocks) {
    // With tracking off there is nothing to report or free, and both calls say so by returning
    // false.
    EXPECT_FALSE(ZTrackStart(false));
    EXPECT_FALSE(ZTrackReport());
    EXPECT_FALSE(ZTrackFreeAll());

    int64_t before = ZCurrentAlloc();
    ASSERT_TRUE(ZTrackStart(true));
    void* a = ZRequestMem(1, 11);
    void* b = ZRequestMem(1, 22);
    void* c = ZRequestMem(1, 33);
    // Releasing the middle block empties its slot without moving the others: the report goes from
    // 00000 to 00002 and counts two blocks.
    ZReleaseMem(b);
    bool ok = false;
    auto report = Capture([&] { ok = ZTrackReport(); });
    EXPECT_TRUE(ok);
    char expected[256];
    snprintf(expected, sizeof expected,
             "ZMEM: PCT (00000) (p=%p) S = 11\nZMEM: PCT (00002) (p=%p) S = 33\nZMEM: PCT NF: 000002\n", a, c);
    EXPECT_EQ(report.out, expected);

    // This releases a and c themselves, so neither may be released again below; the total returns
    // to its starting value.
    auto freed = Capture([&] { ok = ZTrackFreeAll(); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(freed.out, "ZMEM: FREEALL: 000002\n");
    EXPECT_EQ(ZCurrentAlloc(), before);
    EXPECT_EQ(ZBlockSize(a), -1);
    EXPECT_FALSE(ZTrackReport());
}

TEST(ZMem, RawFreeRefusesZmemBlocks) {
    void* raw = malloc(16);
    ZFreeRaw(raw);  // freed with the plain heap
    void* block = ZRequestMem(1, 16);
    // A ZMEM block has its size field in front of the pointer and belongs to ZReleaseMem. The
    // refusal must leave it live, as its size and the release below confirm.
    auto got = Capture([&] { ZFreeRaw(block); });
    EXPECT_NE(got.out.find("ZMEM: Failed to free"), std::string::npos);
    EXPECT_EQ(ZBlockSize(block), 16);
    ZReleaseMem(block);
}

TEST(ZMem, EightThreadsAllocateAndReleaseConsistently) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 5000;
    ZCheckpoint();
    std::vector<std::thread> threads;
    std::atomic<int> corrupt{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &corrupt] {
            std::vector<unsigned char*> held;
            for (int i = 0; i < kRounds; ++i) {
                // Sizes run from 1 to 300 and differ between threads: thread 2 in round 10 gets 1
                // + (370 + 22) % 300 = 93.
                int n = 1 + (i * 37 + t * 11) % 300;
                unsigned char* p = static_cast<unsigned char*>(ZRequestMem(1, n));
                if (!p) {
                    ++corrupt;
                    continue;
                }
                // The mark is t + 1, so it is never 0 and is different for each thread; another
                // thread's write or a fresh zero fill would show.
                memset(p, t + 1, static_cast<size_t>(n));
                held.push_back(p);
                // Blocks go back in batches of 17. As 5000 is 294 times 17 plus 2, the last round
                // has to empty the list, or two blocks per thread would stay allocated.
                if (held.size() > 16 || i == kRounds - 1) {
                    for (unsigned char* q : held) {
                        int size = ZBlockSize(q);
                        for (int k = 0; k < size; ++k)
                            if (q[k] != t + 1) {
                                ++corrupt;
                                break;
                            }
                        ZReleaseMem(q);
                    }
                    held.clear();
                }
            }
        });
    }
    // The counters are read only after every thread has ended.
    for (auto& th : threads) th.join();
    EXPECT_EQ(corrupt.load(), 0);
    bool balanced = false;
    std::string line = DiffLine(&balanced);
    EXPECT_TRUE(balanced) << line;
    // Eight threads of 5000 rounds make exactly 40000 allocations and 40000 frees; a lost counter
    // update would show here.
    EXPECT_NE(line.find("DA/DF 040000/040000 DTA: +0000000"), std::string::npos) << line;
}

}  // namespace
