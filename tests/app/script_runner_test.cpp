// The script interpreter: line loop, splitting per mode, table and chain
// matching, labels, nesting, child runners, the small binary files and the
// shared text functions. Scripts are written as text into a temporary
// folder and run through ScriptRunner on a ZFile, as the program does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "support/test_support.h"

namespace {

using qdltest::Capture;
using qdltest::CountOf;
using qdltest::TempDir;

// Holds what a test can still check after the run: the runner and its file are gone once the
// captured lambda ends, so the counters and the text from both output streams are copied here
// first.
struct RunOutcome {
    bool result = false;
    int unknown = 0;
    int matched = 0;
    int failed = 0;
    std::string out;
    std::string err;
};

// Opens the script file like the program's start-up and runs it at level 1
// with the quick-load mode bit, as the start-up script runs.
RunOutcome RunFile(const std::string& path, int level = 1) {
    // Declared outside the lambda and captured by reference, so the values written inside it
    // survive the runner. The texts are filled in after the capture has ended.
    RunOutcome r;
    auto cap = Capture([&] {
        // The file is declared before the runner because locals are destroyed in reverse order.
        // The runner holds a pointer to this file through SetStream, and this order keeps that
        // pointer valid for the runner's whole life.
        ZFile file;
        file.Open(path.c_str(), true);
        ScriptRunner runner;
        runner.SetLevel(level);
        runner.SetFlag(RUNNER_QUANDREL_MODE, true);
        runner.SetStream(&file);
        r.result = runner.Run();
        r.unknown = runner.UnknownLines();
        r.matched = runner.MatchedCommands();
        r.failed = runner.FailedLines();
    });
    r.out = cap.out;
    r.err = cap.err;
    return r;
}

// Runs lines the way the console does: appended to the runner's own stream.
RunOutcome RunLines(const std::vector<std::string>& lines) {
    RunOutcome r;
    auto cap = Capture([&] {
        // No level, mode flag or stream is set here. AppendLine supplies the stream, and the
        // banner test below shows that such a runner starts at level 1.
        ScriptRunner runner;
        for (const auto& line : lines) runner.AppendLine(line.c_str());
        r.result = runner.Run();
        r.unknown = runner.UnknownLines();
        r.matched = runner.MatchedCommands();
        r.failed = runner.FailedLines();
    });
    r.out = cap.out;
    r.err = cap.err;
    return r;
}

// A script and the number of breakpoints its run reaches.
struct BreakpointCase {
    const char* name;
    const char* script;
    // Each executed breakpoint line prints one message, so this number tells how many of the
    // script's breakpoint lines were really executed and not skipped by a goto or a comment.
    size_t breakpoints;
};

// Runs each script from a file of the working folder: the run succeeds,
// meets no unknown line and reaches the case's breakpoints.
void ExpectBreakpoints(const TempDir& dir, const std::vector<BreakpointCase>& cases) {
    for (const BreakpointCase& c : cases) {
        // Every case overwrites the same file. The bare name opens because the TempDir is the
        // working folder while it lives, so the caller must keep it alive during this call.
        dir.Write("case.script", c.script);
        RunOutcome r = RunFile("case.script");
        EXPECT_TRUE(r.result) << c.name;
        // The whole captured output is added on failure, since a wrong count alone does not tell
        // which line ran or was skipped.
        EXPECT_EQ(CountOf(r.out, "Script: Breakpoint intercepted"), c.breakpoints) << c.name << "\n" << r.out;
        EXPECT_EQ(r.unknown, 0) << c.name;
    }
}

// Takes int so that lists such as {0x34, 0x12} need no casts. The cast keeps the low 8 bits, so a
// value above 255 would silently change: keep the entries within 0 to 255.
std::vector<unsigned char> Bytes(std::initializer_list<int> list) {
    std::vector<unsigned char> v;
    for (int b : list) v.push_back(static_cast<unsigned char>(b));
    return v;
}

// ---- Text functions ------------------------------------------------------

TEST(ScriptText, ParseNumberTable) {
    // The parser accepts whatever it can and gives an int for every text. Worked rows: "0x1g" is 1
    // * 16 + 0 = 16, "0xg1" is 0 * 16 + 1 = 1, "0X1F" reads as decimal and stops at the X with 0,
    // and 4294967297 is 2^32 + 1, which wraps to 1.
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"0x1F", 31},
        {"0x1f", 31},
        {"0x1g", 16},  // a non-hex character is digit 0 and keeps its place
        {"0xg1", 1},
        {"0X1F", 0},  // capital X is not hexadecimal
        {"0x", 0},
        {"-5", -5},
        {"+7", 7},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"  42", 42},
        {"0x1234", 0x1234},
        {"0xFFFFFFFF", -1},
        {"0x100000001", 1},  // more than eight digits wrap modulo 2^32
        {"4294967297", 1},   // decimal overflow wraps too
        {"-2147483648", static_cast<int>(0x80000000u)},
        {"2147483648", static_cast<int>(0x80000000u)},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text), c.expected) << c.text;
    // Null reads as 0, the same as an empty text or one without leading digits, so a caller cannot
    // tell these from a real zero by the result.
    EXPECT_EQ(ParseNumber(nullptr), 0);
}

// A word that is wholly a number, or nothing: the checks of "modify ai".
TEST(ScriptText, ParseWholeNumberTakesOnlyWholeNumbers) {
    // The strict counterpart of ParseNumber: a leading blank, a trailing letter, a bare sign or a
    // bare "0x" refuses the whole word. "12a" is refused here but gives 12 there, and " 5" is
    // refused although ParseNumber skips leading blanks.
    struct Case {
        const char* text;
        bool number;
        long long value;
    };
    const Case cases[] = {
        {"120", true, 120},         {"-7", true, -7},       {"+3", true, 3},     {"0x1234", true, 0x1234},
        {"0xFf", true, 255},        {"99999", true, 99999}, {"abc", false, 0},   {"12a", false, 0},
        {"", false, 0},             {"-", false, 0},        {"0x", false, 0},    {"0x1G", false, 0},
        {" 5", false, 0},           {"1.5", false, 0},
    };
    for (const Case& c : cases) {
        long long v = 0;
        EXPECT_EQ(ParseWholeNumber(c.text, &v), c.number) << c.text;
        // The value is compared for accepted words alone, so what the function leaves in v after a
        // refusal is not fixed by this test.
        if (c.number) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    // Far beyond the int range it saturates, never wraps.
    long long v = 0;
    EXPECT_TRUE(ParseWholeNumber("99999999999999999999999", &v));
    // The number has more digits than 64 bits can hold. The check asks just for a value beyond 32
    // bits, so a later range check by the caller still sees it as too large, and the exact
    // saturation limit stays open.
    EXPECT_GT(v, 0xFFFFFFFFLL);
    EXPECT_TRUE(ParseWholeNumber("-99999999999999999999999", &v));
    EXPECT_LT(v, -0xFFFFFFFFLL);
    EXPECT_FALSE(ParseWholeNumber(nullptr, &v));
}

// Each end is handled separately: a quote at one end goes even when the other end has none. Three
// quotes leave the middle one, and a single quote leaves an empty text without being taken off
// twice.
TEST(ScriptText, UnquoteTable) {
    struct Case {
        const char* in;
        bool underscores;
        const char* out;
    };
    const Case cases[] = {
        {"\"a_b\"", false, "a_b"},
        {"\"a_b\"", true, "a b"},
        {"a_b", true, "a b"},
        {"\"abc", false, "abc"},
        {"abc\"", false, "abc"},
        {"\"", false, ""},
        {"\"\"", false, ""},
        {"\"\"\"", false, "\""},  // only one quote at each end goes
        {"", true, ""},
        {"a\"b", false, "a\"b"},
    };
    for (const Case& c : cases) {
        // The function edits its argument, so each literal is copied to a writable array first. A
        // new row must fit in 64 characters, terminator included, because strcpy does not check.
        char buffer[64];
        std::strcpy(buffer, c.in);
        char* result = Unquote(buffer, c.underscores);
        EXPECT_STREQ(result, c.out) << c.in;
        // Checking the buffer as well as the returned pointer shows that the result starts at the
        // front of the buffer: when a leading quote goes, the remaining text must appear there
        // too.
        EXPECT_STREQ(buffer, c.out) << "the text is changed in place: " << c.in;
    }
    EXPECT_EQ(Unquote(nullptr, true), nullptr);
}

// The literals are themselves escaped, so "a\\\\b" in the source is a text with two backslashes,
// and one remains. With three, the first two collapse to one and the last stands alone, which
// gives two.
TEST(ScriptText, UnquoteUnescapeTable) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"a\\\\b", "a\\b"}, {"\\\\\\\\", "\\\\"},                      // four become two
        {"\\\\\\", "\\\\"},                                            // three become two
        {"\\", "\\"},       {"\"c:\\\\dir\\\\f_x\"", "c:\\dir\\f_x"},  // underscores stay
        {"", ""},
    };
    for (const Case& c : cases) {
        char buffer[64];
        std::strcpy(buffer, c.in);
        EXPECT_STREQ(UnquoteUnescape(buffer), c.out) << c.in;
    }
}

TEST(ScriptText, ClearImageOptions) {
    // All four bytes start out non-zero, so a byte that is left untouched shows up in the combined
    // OR below.
    uint8_t options[4] = {1, 2, 3, 4};
    EXPECT_TRUE(ClearImageOptions(options));
    EXPECT_EQ(options[0] | options[1] | options[2] | options[3], 0);
    EXPECT_FALSE(ClearImageOptions(nullptr));
}

TEST(ScriptText, ScanWordsCutsLongWordsWithoutSpilling) {
    // Eight bytes hold seven characters and the terminator. The twelve letters of the first word
    // are cut to "abcdefg", and the other five are dropped, so the next target still receives "xy"
    // and not the remainder.
    char a[8], b[8], c[8];
    const ScanTarget t[3] = {{a, sizeof a}, {b, sizeof b}, {c, sizeof c}};
    EXPECT_EQ(ScanWords("abcdefghijkl xy z", "%s %s %s", t, 3), 3);
    EXPECT_STREQ(a, "abcdefg");
    EXPECT_STREQ(b, "xy");
    EXPECT_STREQ(c, "z");

    // A literal that does not match stops the scan after the words before it.
    a[0] = b[0] = c[0] = '\0';
    // The scan fills the first two targets, then meets "kind" where the format demands "category".
    // The return value counts the words taken up to that point, here 2.
    EXPECT_EQ(ScanWords("add entry kind 3", "%s %s category %s", t, 3), 2);
    EXPECT_STREQ(a, "add");
    EXPECT_STREQ(b, "entry");
    // The arrays were emptied before this scan, so an empty c proves that nothing was written
    // after the mismatch. Without that reset it would still hold "z".
    EXPECT_STREQ(c, "");

    // Blanks of any kind and length separate words; a null target skips one.
    const ScanTarget skip[2] = {{nullptr, 0}, {a, sizeof a}};
    // The word passed over by the null target counts in the return value: "one" is skipped and
    // "two" stored, yet the result is 2.
    EXPECT_EQ(ScanWords("  one\t\ttwo ", "%s %s", skip, 2), 2);
    EXPECT_STREQ(a, "two");

    // More words in the format than targets: the scan stops, nothing overruns.
    EXPECT_EQ(ScanWords("p q r s", "%s %s %s %s", t, 1), 1);
}

// ---- Scripts -------------------------------------------------------------

// The flagship script: goto over a child script, a small binary file next
// to the script, a child at level 2 and a breakpoint.
TEST(ScriptRunnerScripts, GotoFileAndChild) {
    TempDir dir;
    // This script would write never.bin if it ran. The test looks for both the file and the word
    // in the output, so running or even announcing the skipped script is noticed.
    dir.Write("s/never.script", "file create type u16\nfile append u16 0x7777\nfile end never\n");
    dir.Write("s/child.script", "file create type u16\nfile append u16 7\nfile end child\n");
    // The path after "run script" is taken from the working folder, hence the "s/" prefix, while
    // "file end data" puts its file next to the running script, as s/data.bin.
    dir.Write("s/main.script",
              "goto skip\n"
              "run script s/never.script\n"
              "_skip\n"
              "file create type u16\n"
              "file append u16 0x1234\n"
              "file append u16 -2\n"
              "file end data\n"
              "run script s/child.script\n"
              "breakpoint\n");
    RunOutcome r = RunFile("s/main.script");
    EXPECT_TRUE(r.result);
    // Each number takes two bytes with the low one first: 0x1234 becomes 34 12, and -2 is 0xFFFE
    // in 16 bits, so FE FF.
    EXPECT_EQ(dir.ReadBytes("s/data.bin"), Bytes({0x34, 0x12, 0xFE, 0xFF}));
    EXPECT_FALSE(dir.Exists("s/never.bin"));
    EXPECT_EQ(dir.ReadBytes("s/child.bin"), Bytes({7, 0}));
    EXPECT_NE(r.out.find("Running L1 script s\\main.script ...\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Running L2 script s\\child.script ...\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Ending L2 script s\\child.script ...\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("never"), std::string::npos) << r.out;
    EXPECT_EQ(CountOf(r.out, "Script: Breakpoint intercepted\n"), 1u);
    // The search for the breakpoint message starts at the child's ending banner. This shows that
    // the parent waits for the child to finish before it reads its next line.
    size_t end = qdltest::FindFrom(r.out, "Ending L2");
    EXPECT_NE(qdltest::FindFrom(r.out, "Script: Breakpoint intercepted", end), std::string::npos)
        << "the breakpoint comes after the child";
    EXPECT_EQ(r.unknown, 0);
}

// The file starts at level 1 and every child runs one level deeper. Level 64 prints its opening
// banner and then refuses, which explains 64 openings but 63 endings.
TEST(ScriptRunnerScripts, SelfRunningScriptStopsAtLevel64) {
    TempDir dir;
    dir.Write("self.script", "run script self.script\n");
    RunOutcome r = RunFile("self.script");
    // The refusal at the deepest level does not spread upward: the outermost run still succeeds.
    EXPECT_TRUE(r.result);
    EXPECT_EQ(CountOf(r.out, "Running L"), 64u);
    EXPECT_EQ(CountOf(r.out, "Won't run nested script over 64 levels.\n"), 1u);
    EXPECT_EQ(CountOf(r.out, "Ending L"), 63u);
    EXPECT_NE(r.out.find("Running L64 script self.script ...\n"), std::string::npos);
    EXPECT_EQ(r.out.find("Ending L64"), std::string::npos);
}

// Pins both sides of the limit. Level 63 still reads its lines and prints the ending banner, while
// level 64 returns false straight from Run.
TEST(ScriptRunnerScripts, LevelLimit) {
    TempDir dir;
    dir.Write("b.script", "breakpoint\n");
    RunOutcome at63 = RunFile("b.script", 63);
    EXPECT_TRUE(at63.result);
    EXPECT_EQ(CountOf(at63.out, "Script: Breakpoint intercepted"), 1u);
    EXPECT_NE(at63.out.find("Ending L63 script b.script ...\n"), std::string::npos);

    RunOutcome at64 = RunFile("b.script", 64);
    EXPECT_FALSE(at64.result);
    EXPECT_NE(at64.out.find("Won't run nested script over 64 levels.\n"), std::string::npos);
    EXPECT_EQ(at64.out.find("Breakpoint"), std::string::npos) << "no line is read";
    EXPECT_EQ(at64.out.find("Ending"), std::string::npos);
}

// Over-long lines, words and word counts must stay inside their buffers
// (the sanitizer build catches any overrun).
TEST(ScriptRunnerScripts, OverlongLinesAndWords) {
    TempDir dir;
    // 1030 characters: the loop takes 1019, then the remaining 11.
    std::string longLine = "breakpoint" + std::string(1009, ' ') + " breakpoint";
    // The split depends on this exact length. The first 1019 characters are "breakpoint" plus 1009
    // blanks, and the other 11 are a blank and the second "breakpoint", so this single line yields
    // two hits.
    ASSERT_EQ(longLine.size(), 1030u);
    std::string longWord(300, 'w');
    std::string twenty = "breakpoint";
    // Adds 19 words of 40 letters each, which makes 20 words in the line. The first is still
    // "breakpoint", so the surplus words must not stop the command from matching.
    for (int i = 0; i < 19; ++i) twenty += " " + std::string(40, static_cast<char>('a' + i));
    // The goto line comes last because its label does not exist: placed earlier, it would skip the
    // lines after it. The three expected breakpoints are two from the split line and one from the
    // twenty-word line.
    dir.Write("long.script", longLine + "\n" + longWord + " " + longWord + " " + longWord + "\n" + "run script " +
                                 longWord + "\n" + twenty + "\n" + "goto " + longWord + "\n");
    RunOutcome r = RunFile("long.script");
    EXPECT_TRUE(r.result);
    EXPECT_EQ(CountOf(r.out, "Script: Breakpoint intercepted"), 3u);
    // The value word keeps 127 characters of the 300.
    EXPECT_NE(r.err.find("Can't open file " + std::string(127, 'w') + "\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.unknown, 1);  // the line of 300-character words
}

// Two rows need tracing. While "goto a" waits, "goto b" is passed over, so both later breakpoints
// run. In the one-word row, "goto" has an empty target and lands on the bare "_". Had the "x" of
// the line before survived, it would wait for "_x" and the count would be 1, not 2.
TEST(ScriptRunnerScripts, GotoAndLabels) {
    TempDir dir;
    ExpectBreakpoints(
        dir,
        {
            {"label line itself is skipped, the next runs", "goto end\nbreakpoint\n_end breakpoint\nbreakpoint\n", 1},
            {"no matching label skips the rest", "goto nowhere\nbreakpoint\nbreakpoint\n", 0},
            {"labels compare case-sensitively", "goto End\n_end\nbreakpoint\n_End\nbreakpoint\n", 1},
            {"labels compare whole", "goto en\n_end\nbreakpoint\n_en\nbreakpoint\n", 1},
            {"goto only jumps forward", "_back\nbreakpoint\ngoto back\nbreakpoint\n", 1},
            {"a goto while one waits is skipped too", "goto a\ngoto b\n_a\nbreakpoint\n_b\nbreakpoint\n", 2},
            {"a second goto after the first landed", "goto a\n_a\ngoto b\nbreakpoint\n_b\nbreakpoint\n", 1},
            {"a one-word line drops the earlier second word", "breakpoint x\ngoto\nbreakpoint\n_\nbreakpoint\n", 2},
            {"two hyphens at the start make a comment", "--breakpoint\n-- breakpoint\nbreakpoint\n", 1},
            {"a label line without a goto does nothing", "_free\nbreakpoint\n", 1},
        });
}

TEST(ScriptRunnerScripts, RunsReleaseWhatTheyTake) {
    TempDir dir;
    dir.Write("g.script",
              "goto a\n_a\ngoto b\n_b\ngoto c\n"             // the last goto stays pending
              "file create type u16\nfile append u16 1\n");  // a file never ended
    // Read before the run and again after RunFile has destroyed its runner and file, so memory
    // released by their destructors counts as returned. The two equal readings cover a script that
    // ends while a goto still waits.
    int64_t before = ZCurrentAlloc();
    RunOutcome r = RunFile("g.script");
    EXPECT_TRUE(r.result);
    EXPECT_EQ(ZCurrentAlloc(), before);
}

// The matched counter counts matches, not lines: the single convert line gives 2. Blank lines and
// comments change neither counter, and a line that matches nothing raises just the unknown one.
TEST(ScriptRunnerScripts, UnknownLinesAndMatches) {
    TempDir dir;  // the convert line writes its target file
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int unknown;
        int matched;
    };
    const Case cases[] = {
        {"known word", {"breakpoint"}, 0, 1},
        {"unknown word", {"frobnicate now"}, 1, 0},
        {"blank and white space lines", {"", "   \t"}, 0, 0},
        {"comment", {"-- anything here"}, 0, 0},
        {"hyphens after a blank are words", {" -- breakpoint"}, 1, 0},
        {"a line matching row and chain counts both", {"convert dungeon a b dm1 dm2"}, 0, 2},
        {"command words match in any case", {"VERSION", "Breakpoint", "Dump Dungeon"}, 0, 3},
        {"mode and no-op words", {"use img9", "use anm2", "end anm2", "set variable a 1", "set map"}, 0, 5},
        {"a first word alone is not a two-word command", {"file", "use"}, 2, 0},
    };
    for (const Case& c : cases) {
        RunOutcome r = RunLines(c.lines);
        // Unknown lines are counted but do not make the run fail.
        EXPECT_TRUE(r.result) << c.name;
        EXPECT_EQ(r.unknown, c.unknown) << c.name;
        EXPECT_EQ(r.matched, c.matched) << c.name;
    }
}

TEST(ScriptRunnerScripts, ConsoleLineBanner) {
    TempDir dir;
    RunOutcome r = RunLines({"breakpoint"});
    // A console line has no folder and no file: both print as empty texts.
    EXPECT_EQ(r.out,
              "Running L1 script  ...\n"
              "Script: Breakpoint intercepted\n"
              "Ending L1 script  ...\n");
    EXPECT_EQ(r.out.find("null"), std::string::npos);
}

TEST(ScriptRunnerScripts, VersionAndUserLines) {
    RunOutcome r = RunLines({"version", "user"});
    std::string version = "VRK:>Quandrel 0.99.lambda (Build 0030) on ";
    size_t at = r.out.find(version);
    // An assertion that ends the test, because the positions computed below start from this one
    // and mean nothing if the text was not found.
    ASSERT_NE(at, std::string::npos) << r.out;
    size_t eol = r.out.find('\n', at);
    EXPECT_GT(eol, at + version.size()) << "the system text follows";
    // The expected position is the character right after the version line's newline, so no other
    // output may come between the two commands.
    EXPECT_EQ(qdltest::FindFrom(r.out, "VRK:>You are ", eol), eol + 1) << r.out;
    EXPECT_EQ(r.matched, 2);
}

// Quiet mode drops the opening and ending banners but keeps what the commands print themselves.
TEST(ScriptRunnerScripts, QuietRunPrintsNoBanner) {
    auto cap = Capture([] {
        ScriptRunner runner;
        runner.SetQuiet(true);
        runner.AppendLine("breakpoint");
        EXPECT_TRUE(runner.Run());
    });
    EXPECT_EQ(cap.out, "Script: Breakpoint intercepted\n");
}

// The value is the word a command works on, here the child's path, and the mode decides where it
// is read. In image mode "run script x y child.script" takes word 5. Where the value is empty the
// child does not run, yet the line counts as known and the run succeeds.
TEST(ScriptRunnerScripts, ValueWordFollowsTheMode) {
    TempDir dir;
    dir.Write("child.script", "breakpoint\n");
    ExpectBreakpoints(
        dir, {
                 {"plain mode: word 3", "run script child.script\n", 1},
                 {"archive mode: the entry value, empty on other lines", "use gdat2\nrun script child.script\n", 0},
                 {"archive mode ends with end gdat2", "use gdat2\nend gdat2\nrun script child.script\n", 1},
                 {"image mode: word 5", "use skull_exe\nrun script x y child.script\n", 1},
                 {"image mode: no word 5 leaves the value empty", "use skull_exe\nrun script child.script\n", 0},
                 {"image mode ends with end skull_exe", "use skull_exe\nend skull_exe\nrun script child.script\n", 1},
                 {"use quandrel ends image mode", "use skull_exe\nuse quandrel\nrun script child.script\n", 1},
                 {"use skull_exe ends archive mode", "use gdat2\nuse skull_exe\nrun script a b child.script\n", 1},
             });
}

TEST(ScriptRunnerScripts, SmallBinaryFiles) {
    struct Case {
        const char* name;
        const char* script;
        const char* file;  // relative to the temporary folder
        bool exists;
        std::vector<unsigned char> bytes;
    };
    // Values are cut to 16 bits and stored low byte first: 0x12345 keeps 0x2345 and becomes 45 23,
    // while 65535 and -1 both give FF FF. Creating, appending and ending form one sequence, and
    // nothing is written for an end without an open file.
    const Case cases[] = {
        {"hex, negative and low 16 bits",
         "file create\nfile append u16 0x12345\nfile append u16 65535\nfile append u16 -1\nfile end a\n", "f/a.bin",
         true, Bytes({0x45, 0x23, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"kind words are not read", "file create type anything\nfile append zz 3\nfile end b\n", "f/b.bin", true,
         Bytes({3, 0})},
        {"quoted name", "file create\nfile append u16 1\nfile end \"c\"\n", "f/c.bin", true, Bytes({1, 0})},
        {"a second create drops the first file's bytes",
         "file create\nfile append u16 9\nfile create\nfile append u16 2\nfile end d\n", "f/d.bin", true,
         Bytes({2, 0})},
        {"append without create writes nothing", "file append u16 5\nfile end e\n", "f/e.bin", false, {}},
        {"end closes the file",
         "file create\nfile append u16 1\nfile end g\nfile append u16 2\nfile end h\n",
         "f/h.bin",
         false,
         {}},
        {"an empty file", "file create\nfile end k\n", "f/k.bin", true, {}},
        {"a missing number appends zero", "file create\nfile append u16\nfile end m\n", "f/m.bin", true, Bytes({0, 0})},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that a file written by an earlier row cannot satisfy or
        // spoil the existence check.
        TempDir dir;
        dir.Write("f/w.script", c.script);
        RunOutcome r = RunFile("f/w.script");
        // Lines that come without an open file are still recognized commands, so even the rows
        // that write nothing expect no unknown line.
        EXPECT_EQ(r.unknown, 0) << c.name;
        // Stops the test when the file's presence is not as expected, before its bytes are read.
        // For rows that expect no file, the bytes column is ignored.
        ASSERT_EQ(dir.Exists(c.file), c.exists) << c.name;
        if (c.exists) {
            EXPECT_EQ(dir.ReadBytes(c.file), c.bytes) << c.name;
        }
    }
}

// Console lines belong to no script file, so there is no script folder to write to and the plain
// name lands in the working folder.
TEST(ScriptRunnerScripts, ConsoleFileLandsInWorkingDirectory) {
    TempDir dir;
    RunOutcome r = RunLines({"file create", "file append u16 0x0102", "file end out"});
    EXPECT_TRUE(r.result);
    EXPECT_EQ(dir.ReadBytes("out.bin"), Bytes({0x02, 0x01}));
}

TEST(ScriptRunnerScripts, UnwritableFileIsReported) {
    TempDir dir;
    dir.Write("blocker", "x");  // a file where the folder would have to be
    RunOutcome r = RunLines({"file create", "file append u16 1", "file end blocker/sub/x"});
    EXPECT_NE(r.err.find("Can't save file"), std::string::npos) << r.err;
}

// A child that cannot be opened fails just its own line. The failure comes before any level 2
// banner, the next line still runs, and the parent's result stays true.
TEST(ScriptRunnerScripts, MissingScriptFileFailsTheLine) {
    TempDir dir;
    RunOutcome r = RunLines({"run script missing.script", "breakpoint"});
    EXPECT_TRUE(r.result);
    EXPECT_EQ(r.failed, 1);
    EXPECT_NE(r.err.find("Can't open file missing.script"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("Running L2 script"), std::string::npos);
    EXPECT_EQ(CountOf(r.out, "Script: Breakpoint intercepted"), 1u);
}

// ---- Runner object -------------------------------------------------------

TEST(ScriptRunnerObject, RequirementsAndFlags) {
    ScriptRunner runner;
    EXPECT_FALSE(runner.Run()) << "no stream";

    // A runner that needs an archive refuses to run without one, silently.
    runner.AppendLine("breakpoint");
    // The line appended above stays in the stream through the refused run. The same runner
    // executes it later, once the requirement has been cleared.
    runner.SetFlag(RUNNER_NEEDS_ARCHIVE | RUNNER_QUANDREL_MODE, true);
    bool result = true;
    auto cap = Capture([&] { result = runner.Run(); });
    EXPECT_FALSE(result);
    EXPECT_EQ(cap.out.find("Breakpoint"), std::string::npos);

    // Clearing a flag clears it, also when asked twice.
    runner.SetFlag(RUNNER_NEEDS_ARCHIVE, false);
    runner.SetFlag(RUNNER_NEEDS_ARCHIVE, false);
    // Comparing the whole flag word shows that clearing touches one bit and leaves the mode bit
    // alone. An implementation that toggled the bit would have set it again on the second call.
    EXPECT_EQ(runner.flags, RUNNER_QUANDREL_MODE);
    cap = Capture([&] { result = runner.Run(); });
    EXPECT_TRUE(result);
    EXPECT_EQ(CountOf(cap.out, "Breakpoint"), 1u);

    // Tests each remaining requirement by itself, with a fresh runner, so that a refusal can be
    // traced to that one flag.
    for (uint32_t need : {RUNNER_NEEDS_IMAGE, RUNNER_NEEDS_DUNGEON}) {
        ScriptRunner r2;
        r2.AppendLine("breakpoint");
        r2.SetFlag(need, true);
        EXPECT_FALSE(r2.Run());
    }
}

// Lines appended one after another form a single script whose open file carries over from line to
// line. A repeated append would add bytes to x.bin, and a repeated command would raise the match
// count above 3.
TEST(ScriptRunnerObject, AppendedLinesRunOnceEach) {
    TempDir dir;
    auto cap = Capture([] {
        ScriptRunner runner;
        runner.AppendLine("file create");
        runner.AppendLine("file append u16 1");
        runner.AppendLine("file end x");
        EXPECT_TRUE(runner.Run());
        EXPECT_EQ(runner.MatchedCommands(), 3);
        EXPECT_EQ(runner.UnknownLines(), 0);
    });
    EXPECT_EQ(dir.ReadBytes("x.bin"), Bytes({1, 0}));
}

TEST(ScriptRunnerObject, ChildInheritsAndDumps) {
    TempDir dir;
    ScriptRunner parent;
    parent.SetFlag(RUNNER_QUANDREL_MODE, true);
    parent.img9 = true;
    // Declared before the record that points to it, so the pointer stays valid for as long as the
    // record exists.
    ScriptRunner child;
    child.AppendLine("breakpoint");
    ScriptCommand record;
    record.level = 5;
    record.child = &child;

    EXPECT_FALSE(parent.RunChild(nullptr));
    auto cap = Capture([&] { EXPECT_TRUE(parent.RunChild(&record)); });
    // The child's level is the record's level plus one, 5 + 1 = 6, and does not come from the
    // parent runner, whose level was not set here. The flags and img9 do come from the parent.
    EXPECT_EQ(child.level, 6);
    EXPECT_EQ(child.flags, RUNNER_QUANDREL_MODE);
    EXPECT_TRUE(child.img9);
    EXPECT_NE(cap.out.find("Running L6 script"), std::string::npos);
    EXPECT_EQ(CountOf(cap.out, "Breakpoint"), 1u);

    EXPECT_TRUE(parent.DumpChildScript(&record));
    // The dump follows the run and still holds the whole line, so running a child does not use up
    // its text. The line is stored with a CR LF ending although it was appended without one.
    EXPECT_EQ(dir.Read("output/dump_last.script"), "breakpoint\r\n");

    ScriptCommand empty;
    // A record without a child is accepted and reported as success, unlike the null record that
    // RunChild refuses above.
    EXPECT_TRUE(parent.DumpChildScript(&empty));
}

}  // namespace
