#include "platform/console.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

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

// The answer to "is it a terminal" follows the descriptor: stdout moved
// onto a terminal, onto a pipe and back gets colour codes only while it is
// on the terminal.
TEST(Console, ColourCodesFollowWhereStdoutIsRedirected) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(0, grantpt(master));
    ASSERT_EQ(0, unlockpt(master));
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    struct termios raw;
    ASSERT_EQ(0, tcgetattr(terminal, &raw));
    cfmakeraw(&raw);
    ASSERT_EQ(0, tcsetattr(terminal, TCSANOW, &raw));
    int pipeEnds[2];
    ASSERT_EQ(0, pipe(pipeEnds));
    fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    fcntl(master, F_SETFL, O_NONBLOCK);
    const auto drain = [](int fd) {
        std::string got;
        char buf[256];
        for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
        return got;
    };
    fflush(stdout);
    const int saved = dup(1);
    const struct {
        int target;
        int readFrom;
        bool coloured;
    } steps[] = {{terminal, master, true}, {pipeEnds[1], pipeEnds[0], false}, {terminal, master, true}};
    for (const auto& step : steps) {
        dup2(step.target, 1);
        ConsoleSetColor(0x0A);
        fputs("text", stdout);
        ConsoleSetColor(0x07);
        fflush(stdout);
        usleep(20000);
        const std::string got = drain(step.readFrom);
        if (step.coloured)
            EXPECT_EQ(got, "\x1b[0;92;40mtext\x1b[0m");
        else
            EXPECT_EQ(got, "text");
    }
    dup2(saved, 1);
    close(saved);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    close(terminal);
    close(master);
}

}  // namespace
