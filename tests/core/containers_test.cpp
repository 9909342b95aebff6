// NamedValueTable, PointerList, MessageQueue and the self-test registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/message_queue.h"
#include "core/named_value_table.h"
#include "core/pointer_list.h"
#include "core/self_test.h"
#include "core/zmem.h"
#include "support/test_support.h"

namespace {

TEST(NamedValueTable, LookupAndCapacity) {
    NamedValueTable t;
    // An unknown name gives 0.0, so the value alone cannot tell a missing entry from a stored
    // zero.
    EXPECT_EQ(t.GetValue("speed"), 0.0f);
    EXPECT_EQ(t.GetValue("?"), 0.0f);
    EXPECT_TRUE(t.Add("speed", 1.5f));
    EXPECT_TRUE(t.Add("Speed", 2.5f));
    // Adding a name again reports success, yet the lookup keeps returning the first value, 1.5,
    // not 9.0.
    EXPECT_TRUE(t.Add("speed", 9.0f));
    EXPECT_EQ(t.GetValue("speed"), 1.5f);
    EXPECT_EQ(t.GetValue("Speed"), 2.5f);
    EXPECT_EQ(t.GetValue("spee"), 0.0f);
    // Starting at Count() fills just the free places, whatever the adds above used, and makes n63
    // the last name.
    for (int i = t.Count(); i < NamedValueTable::kCapacity; ++i)
        EXPECT_TRUE(t.Add(("n" + std::to_string(i)).c_str(), static_cast<float>(i)));
    EXPECT_FALSE(t.Add("over", 1.0f));
    EXPECT_EQ(t.Count(), 64);
    EXPECT_EQ(t.GetValue("n63"), 63.0f);
    EXPECT_EQ(t.GetValue("over"), 0.0f);
}

TEST(PointerList, HoldsTenAndPicksAtRandom) {
    PointerList l;
    EXPECT_TRUE(l.IsEmpty());
    EXPECT_EQ(l.GetRandom(), nullptr);
    int items[12];
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(l.Add(&items[i]));
    EXPECT_FALSE(l.Add(&items[10]));
    EXPECT_FALSE(l.AddString("full"));
    EXPECT_EQ(l.Count(), 10);
    EXPECT_EQ(l.Get(0), &items[0]);
    EXPECT_EQ(l.Get(9), &items[9]);
    EXPECT_EQ(l.Get(10), nullptr);
    EXPECT_EQ(l.Get(-1), nullptr);
    // The draws check that a pick stays within the ten stored items; they say nothing about how
    // evenly it picks.
    for (int k = 0; k < 50; ++k) {
        void* p = l.GetRandom();
        EXPECT_GE(p, static_cast<void*>(&items[0]));
        EXPECT_LE(p, static_cast<void*>(&items[9]));
    }
}

TEST(PointerList, StringCopiesAreOwnedAndReleased) {
    // The checkpoint comes before the list exists, and the inner block destroys the list before
    // the comparison; a string copy still held at that point would count as a leak.
    ZCheckpoint();
    {
        PointerList l;
        char text[] = "torch";
        EXPECT_TRUE(l.AddString(text));
        // Changing the source after the add shows that the list holds its own copy and not the
        // caller's pointer.
        text[0] = 'p';
        EXPECT_STREQ(static_cast<const char*>(l.Get(0)), "torch");
        EXPECT_FALSE(l.AddString(nullptr));
        EXPECT_EQ(l.Count(), 1);
    }
    bool balanced = false;
    qdltest::Capture([&] { balanced = ZCheckpointDiff(); });
    EXPECT_TRUE(balanced);
}

TEST(MessageQueue, FirstInFirstOutOverARing) {
    MessageQueue q;
    EXPECT_EQ(q.Pop(), nullptr);
    EXPECT_EQ(q.Count(), 0);
    // Pop returns null for an empty queue, so a queued null could not be told from no message.
    EXPECT_FALSE(q.Push(nullptr));
    std::vector<int> items(3);
    EXPECT_TRUE(q.Push(&items[0]));
    EXPECT_TRUE(q.Push(&items[1]));
    EXPECT_EQ(q.Pop(), &items[0]);
    EXPECT_EQ(q.Pop(), &items[1]);
    EXPECT_EQ(q.Pop(), nullptr);

    // The ring refuses when full and takes items again once popped, also
    // across its end.
    int one = 0;
    for (int i = 0; i < MessageQueue::kCapacity; ++i) ASSERT_TRUE(q.Push(&one));
    EXPECT_FALSE(q.Push(&items[2]));
    EXPECT_EQ(q.Count(), MessageQueue::kCapacity);
    // One pop frees one place. The item pushed into it must come out last, after the kCapacity - 1
    // older ones.
    EXPECT_EQ(q.Pop(), &one);
    EXPECT_TRUE(q.Push(&items[2]));
    for (int i = 0; i < MessageQueue::kCapacity - 1; ++i) ASSERT_EQ(q.Pop(), &one);
    EXPECT_EQ(q.Pop(), &items[2]);
    EXPECT_EQ(q.Count(), 0);
    // With at most one item queued, this many pairs carry both ends of the ring past its last
    // place several times.
    for (int round = 0; round < 3 * MessageQueue::kCapacity; ++round) {
        ASSERT_TRUE(q.Push(&items[round % 3]));
        ASSERT_EQ(q.Pop(), &items[round % 3]);
    }
}

bool PassingTest(SelfTestRegistry*) { return true; }
bool FailingTest(SelfTestRegistry*) { return false; }
// It returns true when the request succeeds and does not release the memory, so the registry has
// to notice the leak itself to count this test as failed.
bool LeakingTest(SelfTestRegistry*) { return ZRequestMem(1, 16) != nullptr; }

TEST(SelfTestRegistry, CountsFailuresBySeverity) {
    SelfTestRegistry r;
    // The last argument is the severity a failure is counted under: 1 warning, 2 severe, 3 fatal.
    // Here "warn" and "leak" fail, giving one warning and one severe, while the passing test of
    // severity 3 adds to neither.
    r.Add(PassingTest, "pass", 3);
    r.Add(FailingTest, "warn", 1);
    r.Add(LeakingTest, "leak", 2);
    r.Add(PassingTest, "pass2", 1);
    auto run = qdltest::Capture([&] { r.Run(false); });
    EXPECT_NE(run.out.find("pass ... "), std::string::npos);
    EXPECT_NE(run.out.find("Failed"), std::string::npos);
    EXPECT_EQ(r.Passed(), 2);
    EXPECT_EQ(r.Failed(), 2);
    EXPECT_EQ(r.Warnings(), 1);
    EXPECT_EQ(r.Severe(), 1);
    EXPECT_FALSE(r.PerfectlyFunctional());
    auto rep = qdltest::Capture([&] { r.Report(); });
    // Two of four tests passed, hence 050% on both lines. The severities add up to the failed
    // count: 1 + 1 + 0 = 2.
    EXPECT_NE(rep.out.find("#TESTS: 004\n- Passed: 002 (050%)\n- Failed: 002 (050%)\n"
                           "WARNG: 001\nSEVER: 001\nFATAL: 000\n"
                           "GLOBALLY  FUNCTIONAL: 0\nPERFECTLY FUNCTIONAL: 0\n"),
              std::string::npos)
        << rep.out;

    SelfTestRegistry halting;
    halting.Add(FailingTest, "first", 3);
    halting.Add(PassingTest, "never", 1);
    // With true, Run stops at the first failure, so the second test is not started and its name
    // stays out of the output.
    auto h = qdltest::Capture([&] { halting.Run(true); });
    EXPECT_EQ(h.out.find("never"), std::string::npos);
    EXPECT_NE(h.out.find("\nHALTED TESTS ON FAILURE!\n"), std::string::npos);
    EXPECT_EQ(halting.Fatal(), 1);
}

TEST(SelfTestRegistry, EmptyRunReportsZero) {
    SelfTestRegistry r;
    qdltest::Capture([&] { r.Run(false); });
    auto rep = qdltest::Capture([&] { r.Report(); });
    // With no tests the percentages are 000 and do not come from a division by the zero total; no
    // failures also means perfectly functional.
    EXPECT_NE(rep.out.find("- Passed: 000 (000%)\n- Failed: 000 (000%)\n"), std::string::npos) << rep.out;
    EXPECT_NE(rep.out.find("PERFECTLY FUNCTIONAL: 1"), std::string::npos);
}

}  // namespace
