// Command-line parsing into AppArgs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_args.h"
#include "core/zmem.h"

namespace {

// Owns the words of one command line and the record parsed from them.
struct Parsed {
    // argv points into these strings, so this vector must not change once argv is filled.
    std::vector<std::string> words;
    std::vector<char*> argv;
    AppArgs args;
    bool result = false;

    // Puts a program name in front, so the given words start at argv[1]. withNull slips a null
    // entry in at index 1, ahead of the options, which the parser has to step over to reach them.
    explicit Parsed(std::vector<std::string> w, bool withNull = false) : words(std::move(w)) {
        words.insert(words.begin(), "quandrel");
        for (auto& s : words) argv.push_back(s.data());
        if (withNull) argv.insert(argv.begin() + 1, nullptr);
        App_InitArgs(&args, static_cast<unsigned int>(argv.size()), argv.data());
        result = App_ParseCommandLine(&args);
    }
    // Also runs after a test that released the strings itself, so a release has to accept a record
    // that is already cleared.
    ~Parsed() { App_ReleaseArgStrings(&args); }
};

// Building a std::string from null is undefined, so an option that was not set shows up as a
// readable mismatch instead.
std::string Str(const char* s) { return s ? s : "<none>"; }

TEST(AppArgs, DefaultsWithoutOptions) {
    Parsed p({});
    EXPECT_TRUE(p.result);
    EXPECT_EQ(p.args.mode, nullptr);
    EXPECT_EQ(p.args.inputFile, nullptr);
    EXPECT_EQ(p.args.outputDir, nullptr);
    EXPECT_EQ(p.args.inputDir, nullptr);
    EXPECT_EQ(p.args.scriptFile, nullptr);
    EXPECT_FALSE(p.args.skipUiLoop);
    EXPECT_FALSE(p.args.debug);
    EXPECT_FALSE(p.args.dsbFlag);
    EXPECT_EQ(p.args.exportScale, 1);
    EXPECT_EQ(p.args.backgroundColour, 0u);
    EXPECT_FALSE(p.args.hasBackgroundColour);
    EXPECT_EQ(p.args.versionMajor, 0);
    EXPECT_EQ(p.args.versionMinor, 0);
}

TEST(AppArgs, StringOptionsAreCopiedIntoZmemBlocks) {
    Parsed p({"-m", "qdle", "-din", "in dir", "-dout", "out", "-fin", "a.dat", "-sin", "s.script"});
    EXPECT_TRUE(p.result);
    EXPECT_EQ(Str(p.args.mode), "qdle");
    EXPECT_EQ(Str(p.args.inputDir), "in dir");
    EXPECT_EQ(Str(p.args.outputDir), "out");
    EXPECT_EQ(Str(p.args.inputFile), "a.dat");
    EXPECT_EQ(Str(p.args.scriptFile), "s.script");
    // Copies, not the argv words themselves, sized length + 1.
    EXPECT_NE(p.args.mode, p.argv[2]);
    // "qdle" is 4 characters plus the terminator, so 5; "s.script" is 8 plus 1, so 9.
    EXPECT_EQ(ZBlockSize(p.args.mode), 5);
    EXPECT_EQ(ZBlockSize(p.args.scriptFile), 9);
}

TEST(AppArgs, SecondOccurrenceReplacesTheFirst) {
    Parsed p({"-fin", "first.dat", "-fin", "second.dat"});
    EXPECT_EQ(Str(p.args.inputFile), "second.dat");
}

TEST(AppArgs, FlagOptions) {
    Parsed p({"-soff", "-dsb", "-debug"});
    EXPECT_TRUE(p.result);
    EXPECT_TRUE(p.args.skipUiLoop);
    EXPECT_TRUE(p.args.dsbFlag);
    EXPECT_TRUE(p.args.debug);
}

TEST(AppArgs, ValueOptionLastReturnsFalseAndKeepsEarlierOptions) {
    // Each of these options needs a value and finds none. For "-fin" this also checks that a
    // second use without a value leaves the first x.dat in place.
    for (const char* opt : {"-m", "-din", "-dout", "-fin", "-sin", "-v", "-bg"}) {
        Parsed p({"-soff", "-fin", "x.dat", opt});
        EXPECT_FALSE(p.result) << opt;
        EXPECT_TRUE(p.args.skipUiLoop) << opt;
        EXPECT_EQ(Str(p.args.inputFile), "x.dat") << opt;
        EXPECT_FALSE(p.args.hasBackgroundColour) << opt;
    }
    // With nothing before it, the option leaves its string null rather than empty.
    Parsed m({"-m"});
    EXPECT_FALSE(m.result);
    EXPECT_EQ(m.args.mode, nullptr);
}

TEST(AppArgs, ValueIsTakenEvenWhenItLooksLikeAnOption) {
    // The word after a value option is its value; parsing goes on two words on.
    Parsed p({"-m", "-soff", "-dsb"});
    EXPECT_TRUE(p.result);
    EXPECT_EQ(Str(p.args.mode), "-soff");
    EXPECT_FALSE(p.args.skipUiLoop);
    EXPECT_TRUE(p.args.dsbFlag);
}

TEST(AppArgs, UnknownWordsNullEntriesAndCaseAreSkipped) {
    // Words match whole and by case: "-M" and "--m" are not "-m", and "-dsbx" is not "-dsb". As
    // "-M" is unknown it takes no value, so "cnsl" is one more stray word. The last "-dsb" shows
    // that parsing went on to the end.
    Parsed p({"hello", "-M", "cnsl", "-SOFF", "--m", "-dsbx", "-dsb"}, true);
    EXPECT_TRUE(p.result);
    EXPECT_EQ(p.args.mode, nullptr);
    EXPECT_FALSE(p.args.skipUiLoop);
    EXPECT_TRUE(p.args.dsbFlag);
}

TEST(AppArgs, ExportScale) {
    struct Case {
        const char* word;
        int scale;
    };
    // One digit from 1 to 9 after "-x" is the scale. The other forms end at 1, which is also the
    // default, and the parse still returns true.
    const Case cases[] = {
        {"-x1", 1}, {"-x5", 5}, {"-x9", 9}, {"-x0", 1}, {"-x10", 1}, {"-x12", 1}, {"-x", 1}, {"-xa", 1}, {"-X5", 1},
    };
    for (const Case& c : cases) {
        Parsed p({c.word});
        EXPECT_TRUE(p.result) << c.word;
        EXPECT_EQ(p.args.exportScale, c.scale) << c.word;
    }
    Parsed last({"-x3", "-x7"});
    EXPECT_EQ(last.args.exportScale, 7);
}

TEST(AppArgs, VersionScansEachPartThatScans) {
    struct Case {
        const char* value;
        int major;
        int minor;
    };
    // The record starts at 0.99, as the application core sets it.
    const Case cases[] = {
        {"0.93", 0, 93}, {"7", 7, 99}, {"1.50", 1, 50}, {"abc", 0, 99}, {"2.x", 2, 99}, {".5", 0, 99}, {"3.4.5", 3, 4},
    };
    // A part that does not scan keeps its starting value. "7" sets only the major and leaves 99;
    // ".5" already fails at the major, so its 5 is not reached; "3.4.5" stops after 3 and 4.
    for (const Case& c : cases) {
        std::vector<std::string> w = {"quandrel", "-v", c.value};
        std::vector<char*> argv;
        for (auto& s : w) argv.push_back(s.data());
        // Parsed does not fit here: its constructor initialises and parses in one go, and the
        // starting version has to be set between the two.
        AppArgs a;
        App_InitArgs(&a, 3, argv.data());
        a.versionMajor = 0;
        a.versionMinor = 99;
        EXPECT_TRUE(App_ParseCommandLine(&a)) << c.value;
        EXPECT_EQ(a.versionMajor, c.major) << c.value;
        EXPECT_EQ(a.versionMinor, c.minor) << c.value;
    }
}

TEST(AppArgs, BackgroundColour) {
    struct Case {
        const char* value;
        uint32_t colour;
    };
    // Six hex digits of either case count and further ones are dropped, so "#FF80001234" gives
    // FF8000. A value that is no colour gives 0 yet still sets hasBackgroundColour, so the flag
    // and not the number tells whether "-bg" was given.
    const Case cases[] = {
        {"#FF8000", 0x00FF8000u}, {"#ff8000", 0x00FF8000u},     {"#000001", 1u}, {"red", 0u},
        {"FF8000", 0u},           {"#FF80001234", 0x00FF8000u},
    };
    for (const Case& c : cases) {
        Parsed p({"-bg", c.value});
        EXPECT_TRUE(p.result) << c.value;
        EXPECT_TRUE(p.args.hasBackgroundColour) << c.value;
        EXPECT_EQ(p.args.backgroundColour, c.colour) << c.value;
    }
}

TEST(AppArgs, ReleaseClearsEveryString) {
    Parsed p({"-m", "a", "-din", "b", "-dout", "c", "-fin", "d", "-sin", "e"});
    App_ReleaseArgStrings(&p.args);
    EXPECT_EQ(p.args.mode, nullptr);
    EXPECT_EQ(p.args.inputDir, nullptr);
    EXPECT_EQ(p.args.outputDir, nullptr);
    EXPECT_EQ(p.args.inputFile, nullptr);
    EXPECT_EQ(p.args.scriptFile, nullptr);
    App_ReleaseArgStrings(&p.args);  // a second release is harmless
}

TEST(AppArgs, RecordWithoutWordsParsesNothing) {
    AppArgs a;
    // A null argv overrides the count of 5, which is stored as 0, so the parse has no words to
    // walk through.
    App_InitArgs(&a, 5, nullptr);
    EXPECT_EQ(a.argc, 0u);
    EXPECT_TRUE(App_ParseCommandLine(&a));
    App_ParseCommandLine(nullptr);  // no record: nothing to read, no crash
}

}  // namespace
