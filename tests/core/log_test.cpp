/*
 * Checks the logging calls by the bytes they put on stdout, on stderr and in logfile.txt. Quick
 * cases run in the test process through Capture, cases about the log file run in a forked child
 * and are judged by the files it leaves in a TempDir, and cases about colour sequences run on a
 * pseudo-terminal. The trace and warning switches and the current colour outlast a call, so tests
 * that change them in the test process put them back. The capture tests make the same calls
 * directly and through a replay, then compare the bytes.
 */
#include "core/log.h"

#include "platform/console.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <functional>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using qdltest::Capture;

// The log file is opened at most once per process, so every case that
// looks at "logfile.txt" runs in a child process of its own, in the
// current (temporary) folder. Its console output goes to child.out/child.err.
int RunInChild(const std::function<void()>& fn) {
    // Text still waiting in the stdio buffers would be copied into the child by fork and could
    // come out a second time in child.out.
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        int out = open("child.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open("child.err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        fn();
        // _exit skips the stdio flush and the exit handlers, so pending log text must be pushed
        // out first. Skipping the handlers keeps the parent's test framework from shutting down a
        // second time in the child.
        LogFlushAll();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A failed EXPECT inside fn would be recorded in the child's memory and lost, so callbacks
    // report trouble by calling _exit with a code such as 2 or 3. A child ended by a signal gives
    // -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs fn with stdout and stderr on a raw pseudo-terminal; returns what
// the terminal received.
std::string OnTerminal(const std::function<void()>& fn) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return "<no pty>";
    int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    termios tio;
    tcgetattr(slave, &tio);
    // Raw mode stops the terminal from turning a line feed into carriage return and line feed, so
    // callers can compare the result byte for byte.
    cfmakeraw(&tio);
    tcsetattr(slave, TCSANOW, &tio);
    // Whatever was printed earlier has to reach the old streams before descriptors 1 and 2 are
    // pointed at the terminal; the flush after fn does the same in the other direction.
    fflush(stdout);
    fflush(stderr);
    int savedOut = dup(1), savedErr = dup(2);
    dup2(slave, 1);
    dup2(slave, 2);
    // Nothing reads the master side until fn has returned, so its output has to fit the terminal's
    // buffer or the write would block.
    fn();
    fflush(stdout);
    fflush(stderr);
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    close(savedOut);
    close(savedErr);
    std::string got;
    char buf[4096];
    pollfd p{master, POLLIN, 0};
    // The slave is still open here, so there is no end of file to wait for; 100 ms without new
    // data ends the loop.
    while (poll(&p, 1, 100) > 0) {
        ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
    }
    close(slave);
    close(master);
    return got;
}

// One call with the text expected on each stream. A null out stands for the 5000 letters q of the
// long text case, which checks that long output is not cut.
struct PrintCase {
    const char* what;
    std::function<void()> call;
    const char* out;
    const char* err;
};

TEST(Log, EachCallWritesItsPiecesToItsStream) {
    const PrintCase cases[] = {
        {"print", [] { LogPrint("a %d %s", 5, "b"); }, "a 5 b", ""},
        {"color", [] { LogColor(1, 10, 0, "green\n"); }, "green\n", ""},
        {"prefixed", [] { LogPrefixed("TAG", 1, 3, 0, "text %d\n", 7); }, "TAG>text 7\n", ""},
        {"trace", [] { LogTrace("tr %s", "x"); }, "tr x", ""},
        {"warning", [] { LogWarning("x"); }, "", "WARNING:x\n"},
        {"warning with line end", [] { LogWarning("x\n"); }, "", "WARNING:x\n\n"},
        {"error", [] { LogError("bad %d", 3); }, "", "ERROR:bad 3\n"},
        {"file only", [] { LogFileOnly("never on the console"); }, "", ""},
        {"color null", [] { LogColorNull(1, 10, 0, "%s", "x"); }, "", ""},
        {"prefixed null", [] { LogPrefixedNull("T", 1, 10, 0, "%s", "x"); }, "", ""},
        {"long text", [] { LogPrint("%s", std::string(5000, 'q').c_str()); }, nullptr, ""},
        // Control bytes of a text (an ESC sequence from a damaged file's
        // name) are written escaped; tab, line feed and carriage return stay.
        {"control bytes", [] { LogPrint("MAZE = %s\n", "\x1b[2Jx\ty\r\x7f\x07"); }, "MAZE = \\x1B[2Jx\ty\r\\x7F\\x07\n", ""},
        {"control bytes of a warning", [] { LogWarning("%s", "a\x1b]0;title\x07"); }, "", "WARNING:a\\x1B]0;title\\x07\n"},
    };
    for (const PrintCase& c : cases) {
        auto got = Capture(c.call);
        if (c.out)
            EXPECT_EQ(got.out, c.out) << c.what;
        else
            EXPECT_EQ(got.out, std::string(5000, 'q')) << c.what;
        EXPECT_EQ(got.err, c.err) << c.what;
    }
    LogResetColor();
}

TEST(Log, SafeTextEscapesEveryByteOutsidePrintableAscii) {
    // The tilde, 0x7E, is the last printable character and stays as it is, while 0x80 and 0xFF
    // become a backslash, an x and two upper-case hex digits.
    EXPECT_EQ(LogSafeText("level1 \x1b\xff\x80~"), "level1 \\x1B\\xFF\\x80~");
    EXPECT_EQ(LogSafeText(nullptr), "");
}

TEST(Log, SwitchesSilenceTheirCalls) {
    LogSetTrace(false);
    auto trace = Capture([] { LogTrace("hidden"); });
    LogSetTrace(true);
    // Joining both streams checks in one step that neither received anything.
    EXPECT_EQ(trace.out + trace.err, "");

    // This one switch silences errors as well as warnings, but leaves LogPrint alone.
    LogSetWarnings(false);
    auto quiet = Capture([] {
        LogWarning("w");
        LogError("e");
        LogPrint("shown");
    });
    LogSetWarnings(true);
    EXPECT_EQ(quiet.out, "shown");
    EXPECT_EQ(quiet.err, "");
}

TEST(Log, CurrentDirLineKeepsItsColour) {
    qdltest::TempDir dir;
    auto got = Capture([] { LogCurrentDir(); });
    EXPECT_EQ(got.out, "Current dir is " + dir.Path() + "\n");
    // The background is the high hex digit and the text colour the low one: 2 * 16 + 14 = 0x2E.
    EXPECT_EQ(ConsoleCurrentColor(), 0x2E);
    LogResetColor();
}

TEST(Log, ColourStaysSetAfterLogColorAndIsResetByWarnings) {
    Capture([] { LogColor(1, 10, 0, "x"); });
    EXPECT_EQ(ConsoleCurrentColor(), 0x0A);
    // Text colour 3 on background 5 gives 5 * 16 + 3 = 0x53, which shows the order of the two
    // arguments.
    Capture([] { LogSetColor(1, 3, 5); });
    EXPECT_EQ(ConsoleCurrentColor(), 0x53);
    Capture([] { LogWarning("w"); });
    EXPECT_EQ(ConsoleCurrentColor(), 0x07);
    Capture([] {
        // Sets 0x4E first, so the 0x07 found afterwards must come from LogError and not from the
        // warning before it.
        LogColor(1, 14, 4, "x");
        LogError("e");
    });
    EXPECT_EQ(ConsoleCurrentColor(), 0x07);
}

TEST(Log, TerminalGetsColoursPipesDoNot) {
    // Colour 10 on 0 is sent as 92;40. LogColor sends no reset after its text, whereas LogWarning
    // ends with one, after its line end.
    std::string term = OnTerminal([] {
        LogColor(1, 10, 0, "green");
        LogWarning("x");
    });
    // stdout and stderr are the same terminal here: each sequence comes once.
    EXPECT_EQ(term,
              "\x1b[0;92;40m"
              "green"
              "\x1b[0;93;43m"
              "WARNING:x\n"
              "\x1b[0m");
    auto piped = Capture([] {
        LogColor(1, 10, 0, "green");
        LogWarning("x");
    });
    EXPECT_EQ(piped.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(piped.err.find('\x1b'), std::string::npos);
    LogResetColor();
}

// One extraction step's calls of every kind: pieces of a line in colours,
// errors and warnings between them, file-only and trace lines.
void MixedCalls(int n) {
    for (int i = 0; i < n; ++i) {
        LogPrint("Extracting item ");
        LogColor(1, 15, 0, "%05d", i);
        LogResetColor();
        LogPrint(" ... ");
        // Steps 0, 12 and 24 log both an error and a warning. Step 29 logs neither and is odd, so
        // its console line stays in one piece and ends in "done."; the replay test searches for
        // that line.
        if (i % 3 == 0) LogError("Can't save file f%d: Permission denied", i);
        if (i % 4 == 0) LogWarning("w%d\n", i);
        LogPrefixed("TAG", 1, 2, 0, "p%d ", i);
        LogFileOnly("file %d\n", i);
        LogTrace("t%d", i);
        LogColor(1, i % 2 ? 10 : 12, 0, "%s\n", i % 2 ? "done." : "failed.");
        LogResetColor();
    }
}

// The same calls made on another thread under a capture, which writes
// nothing until it is replayed here.
bool CapturedThenReplayed(int n) {
    LogCapture capture;
    std::thread worker([&] {
        // The scope is opened on the worker thread because it takes the calls of the thread it
        // lives on. It closes before the join, and the capture outlives it for the replay.
        LogCaptureScope scope(&capture);
        MixedCalls(n);
    });
    worker.join();
    // Brings any bytes held by stdio into the files, so that the size check below would notice
    // them.
    fflush(stdout);
    fflush(stderr);
    struct stat out, err;
    // A regular file must still be empty at this point, which holds in RunInChild because it
    // truncates both files. A terminal is not a regular file and passes, so there the result says
    // nothing.
    const bool silent = fstat(1, &out) == 0 && fstat(2, &err) == 0 &&
                        (!S_ISREG(out.st_mode) || out.st_size == 0) && (!S_ISREG(err.st_mode) || err.st_size == 0);
    capture.Replay();
    return silent;
}

TEST(LogCapture, ReplayWritesTheBytesTheCallsWould) {
    // To files (stdout and stderr apart, then both into one) with the log
    // file on: the same bytes in each, in the same order.
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "one file" : "two files");
        std::string got[2][3];
        for (int replayed = 0; replayed < 2; ++replayed) {
            qdltest::TempDir dir;
            const int rc = RunInChild([&] {
                // Both descriptors now share child.out and its write position, so the order
                // between the two streams is compared too; child.err stays empty in both passes.
                if (shared) dup2(1, 2);
                LogToFile(true);
                if (!replayed)
                    MixedCalls(30);
                else if (!CapturedThenReplayed(30))
                    _exit(3);
            });
            EXPECT_EQ(rc, 0) << "the capture wrote before its replay";
            got[replayed][0] = dir.Read("child.out");
            got[replayed][1] = dir.Read("child.err");
            got[replayed][2] = dir.Read("logfile.txt");
        }
        // Guards against two empty results comparing equal: the direct run must really have
        // reached its last step, in the console text and in the log file.
        EXPECT_NE(got[0][0].find("Extracting item 00029 ... TAG>p29 t29done.\n"), std::string::npos) << got[0][0];
        EXPECT_NE(got[0][2].find("file 29\n"), std::string::npos);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(got[1][k], got[0][k]) << "stream " << k;
    }
    // On a terminal: the colour sequences too, where the calls put them.
    const std::string direct = OnTerminal([] { MixedCalls(12); });
    const std::string replayed = OnTerminal([] { CapturedThenReplayed(12); });
    EXPECT_NE(direct.find("\x1b[0;97;40m00011"), std::string::npos) << direct;
    EXPECT_EQ(replayed, direct);
    // Captures nest: the inner one takes the calls while it lives.
    LogCapture outer, inner;
    auto got = Capture([&] {
        {
            LogCaptureScope a(&outer);
            LogPrint("outer\n");
            {
                LogCaptureScope b(&inner);
                LogPrint("inner\n");
            }
            LogPrint("outer again\n");
        }
        LogPrint("direct\n");
        // The inner capture is replayed first, so its line comes out before "outer", although it
        // was logged later.
        inner.Replay();
        outer.Replay();
    });
    EXPECT_EQ(got.out, "direct\ninner\nouter\nouter again\n");
    // A capture replayed while another holds the thread's calls joins that
    // one, in its place, and is written only with it.
    LogCapture held, early;
    got = Capture([&] {
        {
            LogCaptureScope e(&early);
            LogError("raw");
        }
        {
            LogCaptureScope h(&held);
            LogError("before");
            // The scope of held is still open, so this replay writes nothing yet and puts "raw"
            // between "before" and "after".
            early.Replay();
            LogError("after");
        }
        LogPrint("direct\n");
        held.Replay();
    });
    EXPECT_EQ(got.out, "direct\n");
    EXPECT_EQ(got.err, "ERROR:before\nERROR:raw\nERROR:after\n");
    LogResetColor();
}

TEST(LogFile, NotCreatedWhileFileLoggingIsOff) {
    qdltest::TempDir dir;
    RunInChild([] {
        for (int i = 0; i < 100; ++i) LogPrint("line %d\n", i);
        LogWarning("w");
        LogFileOnly("f");
    });
    EXPECT_FALSE(dir.Exists("logfile.txt"));
    // The warning proves that the child ran its calls, so the missing log file is not merely the
    // result of a child that died early.
    EXPECT_EQ(dir.Read("child.err"), "WARNING:w\n");
}

TEST(LogFile, CreatedByFirstLineTruncatedOnceThenAppended) {
    qdltest::TempDir dir;
    dir.Write("logfile.txt", "old contents\n");
    int rc = RunInChild([&] {
        LogToFile(true);
        // Switching on does not touch the file yet.
        FILE* f = fopen("logfile.txt", "r");
        // The zeroed buffer leaves an empty string when the file cannot be opened or read, which
        // then fails the comparison and ends the child with code 2.
        char buf[32] = {};
        if (f) {
            (void)!fgets(buf, sizeof buf, f);
            fclose(f);
        }
        if (std::string(buf) != "old contents\n") _exit(2);
        LogPrint("a\n");
        // Switching off and on again must not truncate the file a second time: "a" has to survive
        // in front of "b".
        LogToFile(false);
        LogPrint("not in file\n");
        LogToFile(true);
        LogPrint("b\n");
        LogColor(1, 12, 0, "c\n");
        LogPrefixed("TAG", 1, 2, 0, "d\n");
        LogWarning("e");
        LogError("f\n");
        LogFileOnly("only in file %d\n", 1);
        LogSetTrace(false);
        LogTrace("no trace\n");
        LogSetTrace(true);
        LogTrace("trace\n");
    });
    EXPECT_EQ(rc, 0) << "switching file logging on touched the file";
    // The file collects both streams in call order. The error text brings its own line end and
    // gets another, hence the blank line after "ERROR:f".
    EXPECT_EQ(dir.Read("logfile.txt"), "a\nb\nc\nTAG>d\nWARNING:e\nERROR:f\n\nonly in file 1\ntrace\n");
    EXPECT_EQ(dir.Read("child.out"), "a\nnot in file\nb\nc\nTAG>d\ntrace\n");
    EXPECT_EQ(dir.Read("child.err"), "WARNING:e\nERROR:f\n\n");
}

TEST(LogFile, SilencedCallsDoNotCreateTheFile) {
    qdltest::TempDir dir;
    RunInChild([] {
        LogToFile(true);
        LogSetTrace(false);
        LogTrace("x\n");
        LogSetWarnings(false);
        LogError("x");
        // With tracing and warnings both off, this call stays silent too; the test above shows it
        // writing with both on. The switches need no restoring, since they end with the child.
        LogFileOnly("x");
        LogColorNull(1, 2, 3, "x");
    });
    EXPECT_FALSE(dir.Exists("logfile.txt"));
}

TEST(LogFile, UncreatableFileIsTriedAgainByTheNextLine) {
    qdltest::TempDir dir;
    mkdir("logfile.txt", 0755);  // a folder in the way
    RunInChild([] {
        LogToFile(true);
        LogPrint("first\n");
        // Clears the way between two lines. "first" reached the console but is not kept for the
        // file, so the file starts with "second".
        rmdir("logfile.txt");
        LogPrint("second\n");
    });
    EXPECT_EQ(dir.Read("child.out"), "first\nsecond\n");
    EXPECT_EQ(dir.Read("logfile.txt"), "second\n");
}

TEST(LogFile, NeverHoldsEscapeCodesEvenOnATerminal) {
    qdltest::TempDir dir;
    fflush(stdout);
    fflush(stderr);
    // Forks by hand because RunInChild would send stdout to a plain file, where no colour codes
    // are written, and OnTerminal would open the log file in the test process itself.
    pid_t pid = fork();
    if (pid == 0) {
        int master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master);
        unlockpt(master);
        int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
        dup2(slave, 1);
        dup2(slave, 2);
        LogToFile(true);
        LogColor(1, 10, 0, "green\n");
        LogWarning("warn");
        LogResetColor();
        LogFlushAll();
        // Code 3 reports that stdout was not a terminal, in which case a log file without escape
        // codes would prove nothing.
        _exit(isatty(1) ? 0 : 3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(dir.Read("logfile.txt"), "green\nWARNING:warn\n");
}

TEST(LogFile, EightThreadsNeverTearLines) {
    qdltest::TempDir dir;
    constexpr int kThreads = 8;
    constexpr int kLines = 400;
    RunInChild([] {
        LogToFile(true);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // The thread number is captured by value, since the loop changes t while the threads
            // run.
            threads.emplace_back([t] {
                for (int i = 0; i < kLines; ++i) {
                    // Odd lines go through LogPrint and even ones through LogColor, so whole lines
                    // must hold across both kinds of call.
                    if (i % 2)
                        LogPrint("T%d L%d %s\n", t, i, "payload-payload-payload-payload");
                    else
                        LogColor(1, t + 1, 0, "T%d L%d %s\n", t, i, "payload-payload-payload-payload");
                }
            });
        }
        for (auto& th : threads) th.join();
    });
    for (const char* name : {"logfile.txt", "child.out"}) {
        std::istringstream in(dir.Read(name));
        std::string line;
        std::map<int, int> perThread;
        int bad = 0;
        while (std::getline(in, line)) {
            int t = -1, i = -1;
            char payload[64] = {};
            // The width 63 leaves room for the terminator in the 64-byte buffer. A torn or merged
            // line fails the field count, the payload comparison or the thread range.
            if (sscanf(line.c_str(), "T%d L%d %63s", &t, &i, payload) != 3 ||
                std::string(payload) != "payload-payload-payload-payload" || t < 0 || t >= kThreads)
                ++bad;
            else
                ++perThread[t];
        }
        EXPECT_EQ(bad, 0) << name;
        // Also catches lost lines, which the check for bad ones cannot see: 8 threads with 400
        // lines each make 3200. A thread that never appears counts as 0.
        for (int t = 0; t < kThreads; ++t) EXPECT_EQ(perThread[t], kLines) << name << " thread " << t;
    }
}

}  // namespace
