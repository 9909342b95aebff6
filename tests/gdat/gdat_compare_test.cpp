// The comparison report of two archives (its lines, element by element and
// entry by entry, with the missing side marked) and the merge of the
// entries whose category or index matches.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/zfile.h"
#include "gdat/ent1.h"
#include "gdat/gdat_builder.h"

namespace {

std::vector<std::string> Lines(const ZFile& f) {
    std::string text(reinterpret_cast<const char*>(f.Data()), f.Tell());
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Pointer(const void* p) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", p);
    return text;
}

// The archive's entries as "category/index/type/e1/e2/e3=value" texts.
std::vector<std::string> EntriesOf(const GDAT& g) {
    std::vector<std::string> out(g.entries->count);
    for (size_t i = 0; i < out.size(); ++i) {
        const GDATEntry& e = g.entries->entries[i];
        char text[48];
        std::snprintf(text, sizeof text, "%d/%d/%d/%d/%d/%d=%d", e.category, e.index, e.type, e.e1, e.e2, e.e3,
                      e.value);
        out[i] = text;
    }
    return out;
}

TEST(GDATComparison, ReportsCountsLooseElementsAndBothTablesSideBySide) {
    GDAT master, other;
    ASSERT_TRUE(master.Init(16));
    ASSERT_TRUE(other.Init(16));
    // Master: two pictures (3, 4) and a loose element 6 of 5 bytes.
    ASSERT_TRUE(master.AddDataNeutral("aaaa", 4, 1, 2, 1, 0, 0, 0));      // element 3
    ASSERT_TRUE(master.AddDataNeutral("bbbbbbbb", 8, 7, 0, 1, 0, 0, 0));  // element 4
    ASSERT_TRUE(master.AddElement(6, "loose", 5));
    // Other: the first picture's key with another size, a value-only entry
    // and a key the master lacks; element 5 loose.
    ASSERT_TRUE(other.AddDataNeutral("cc", 2, 1, 2, 1, 0, 0, 0));  // element 3
    ASSERT_TRUE(other.AddOrReplaceEntry(0x1234, 1, 2, 6, 0, 0, 0));
    ASSERT_TRUE(other.AddElement(5, "xyz", 3));
    ASSERT_TRUE(other.AddDataNeutral("dddddd", 6, 0, 9, 2, 1, 0, 0));  // element 4

    ZFile out;
    ASSERT_TRUE(master.WriteComparison(&other, &out));
    const std::vector<std::string> want = {
        "GDAT COMPARISON",
        "GDAT1 : " + Pointer(&master) + " (master)",
        "GDAT2 : " + Pointer(&other),
        "",
        "#DATA\t00007 | 00006",
        "#00005 -- CNT: 000 | 000 -- SZ: 00000 | 00003",
        "#00006 -- CNT: 000 | 000 -- SZ: 00005 | 00000",
        "# C00 I09 T(snd) E01-00-00 ---- | V0004 || ---- | S00006",
        "# C01 I02 T(img) E00-00-00 V0003 | V0003 || S00004 | S00002",
        "# C01 I02 T(t06) E00-00-00 ---- | V1234 || ---- | S00000",
        "# C07 I00 T(img) E00-00-00 V0004 | ---- || S00008 | ----",
    };
    EXPECT_EQ(Lines(out), want);
    EXPECT_FALSE(master.WriteComparison(nullptr, &out));
    EXPECT_FALSE(master.WriteComparison(&other, nullptr));
}

TEST(GDATComparison, MergeByCategoryOrIndexWithTheType) {
    GDAT source;
    ASSERT_TRUE(source.Init(32));
    ASSERT_TRUE(source.AddDataNeutral("c5i1", 4, 5, 1, 1, 0, 0, 0));   // category matches
    ASSERT_TRUE(source.AddDataNeutral("c6i9", 4, 6, 9, 1, 0, 0, 0));   // index matches
    ASSERT_TRUE(source.AddDataNeutral("c6i9s", 5, 6, 9, 2, 0, 0, 0));  // index matches, a sound
    ASSERT_TRUE(source.AddDataNeutral("none", 4, 6, 1, 1, 0, 0, 0));   // neither
    ASSERT_TRUE(source.AddOrReplaceEntry(77, 5, 3, 6, 0, 0, 0));       // category, value-only

    struct Case {
        int category, index, type;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {5, 9, -1, {"5/1/1/0/0/0=3", "6/9/1/0/0/0=4", "6/9/2/0/0/0=5", "5/3/6/0/0/0=77"}},
        {5, 9, 1, {"5/1/1/0/0/0=3", "6/9/1/0/0/0=4"}},
        {-1, 9, 2, {"6/9/2/0/0/0=3"}},
        {5, -1, 6, {"5/3/6/0/0/0=77"}},
        {-1, -1, -1, {}},
    };
    for (const Case& c : cases) {
        GDAT target;
        ASSERT_TRUE(target.MergeCategoryIndex(&source, c.category, c.index, c.type));
        EXPECT_EQ(EntriesOf(target), c.want) << c.category << " " << c.index << " " << c.type;
    }
    // The bytes come along under the target's numbers.
    GDAT target;
    ASSERT_TRUE(target.MergeCategoryIndex(&source, -1, 9, 2));
    ASSERT_EQ(target.ElementSize(3), 5u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(target.ElementBytes(3)), 5), "c6i9s");
    EXPECT_FALSE(target.MergeCategoryIndex(nullptr, 5, 9, -1));
}

}  // namespace
