#include "platform/console.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(Console, AttributesBecomeAnsiSequences) {
    struct Case {
        int attribute;
        const char* sequence;
    } cases[] = {
        {0x07, "\x1b[0m"},         // 7 on 0 is the plain reset
        {0x0A, "\x1b[0;92;40m"},   // light green on black
        {0x4C, "\x1b[0;91;41m"},   // light red on red (errors)
        {0x6E, "\x1b[0;93;43m"},   // yellow on brown (warnings)
        {0x01, "\x1b[0;34;40m"},   // blue: console bit 1 is ANSI blue
        {0x70, "\x1b[0;30;47m"},   // black on light grey
        {0x1F, "\x1b[0;97;44m"},   // white on blue
        {0x83, "\x1b[0;36;100m"},  // cyan on dark grey
        {0x107, "\x1b[0m"},        // only the attribute byte counts
    };
    for (const auto& c : cases) EXPECT_EQ(ConsoleAnsiSequence(c.attribute), c.sequence) << c.attribute;
}

TEST(Console, NoEscapeCodesIntoPipesOrFiles) {
    auto got = qdltest::Capture([] {
        ConsoleSetColor(0x0A);
        fputs("text", stdout);
        ConsoleSetColor(0x07);
    });
    EXPECT_EQ(got.out, "text");
    EXPECT_EQ(got.err, "");
    EXPECT_EQ(ConsoleCurrentColor(), 0x07);
    ConsoleSetColor(0x5E);
    EXPECT_EQ(ConsoleCurrentColor(), 0x5E);
    ConsoleSetColor(0x07);
}

}  // namespace
