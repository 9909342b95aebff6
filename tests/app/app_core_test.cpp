// The application core: start report, version lowering and run-mode dispatch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_args.h"
#include "app/app_core.h"
#include "app/app_info.h"
#include "core/gimage.h"
#include "dungeon/dm1_dungeon.h"
#include "engine/runtime/vrk_engine_service.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_objects.h"
#include "host/server_ui.h"
#include "mapview/dungeon_map_view.h"
#include "support/core/media_fixtures.h"
#include "engine/runtime/vrk_window_hooks.h"
#include "support/test_support.h"

namespace {

using qdltest::Capture;
using qdltest::FindFrom;

// Runs the core on a command line (or a preset mode, as the Java entry
// does) with chosen library versions, and returns what it printed.
class AppCoreTest : public ::testing::Test {
protected:
    // Comes before the first SetUp, so the probes have already run when the library versions are
    // saved there.
    static void SetUpTestSuite() {
        // The probes run once per process; quieten them here.
        Capture([] { App_InitInfo(); });
    }
    void SetUp() override {
        // Library versions are shared by the whole process, so what a test sets would reach the
        // next one if TearDown did not put the saved values back.
        for (int i = 0; i < APP_LIB_COUNT; ++i) saved_[i] = App_GetLibraryVersion(i);
        SetLibraries(true, true);
    }
    void TearDown() override {
        for (int i = 0; i < APP_LIB_COUNT; ++i) App_SetLibraryVersion(i, saved_[i]);
    }
    // A version of 0 stands for an absent library, which the report prints as "****"; 1.2 is
    // printed as "1.20". FMOD is absent in both settings, so its line in the report is the same on
    // each machine.
    static void SetLibraries(bool sdl, bool gl) {
        App_SetLibraryVersion(APP_LIB_FMOD, 0.0f);
        App_SetLibraryVersion(APP_LIB_SDL, sdl ? 1.2f : 0.0f);
        App_SetLibraryVersion(APP_LIB_OPENGL, gl ? 2.1f : 0.0f);
    }
    // The words and argv live only as long as this call. Afterwards a test may look at the flags
    // and strings of args_, but no longer at its command line.
    std::string Run(std::vector<std::string> words, const char* presetMode = nullptr) {
        words.insert(words.begin(), "quandrel");
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        App_InitArgs(&args_, static_cast<unsigned int>(argv.size()), argv.data());
        // Has to be in the record before the core runs, since the core leaves the command line
        // alone when it finds a mode there.
        if (presetMode != nullptr) App_SetArgString(&args_.mode, presetMode);
        auto c = Capture([&] { RunApplicationCore(&args_); });
        return c.out;
    }
    // A member rather than a local of Run, so that tests can check what the core left in the
    // record.
    AppArgs args_;
    float saved_[APP_LIB_COUNT] = {};
};

TEST_F(AppCoreTest, ReportComesInOrderAndUnknownModeIsNamed) {
    std::string out = Run({"-m", "abc"});
    // The search for each piece starts where the piece before it was found, so a piece that is
    // printed too early counts as missing. The pieces stop short of texts that differ between
    // machines, such as the operating system's name and the OpenGL and Lua versions.
    size_t at = 0;
    const char* order[] = {
        "Application Core 11 (",
        ") Kernel 0.99.lambda\n",
        "Build 0.99.0030 - Sun Oct 28 10:00:53 2018\n",
        "Operating System : ",
        "\nLibraries check:\nFMOD\t****\nOpenAL\t****\nOpenGL\t",
        "\nSDL\t1.20\nLua\t",
        "\nFeatures check:\n",
        "SYS\tScript                      \tsupported\n",
        "VRK\tMDL Mode                    \tnot supported\n",
        "\nRunning QDL as version 0.99.lambda.\n",
        "The demanded mode is not existing.\n",
    };
    for (const char* piece : order) {
        size_t next = FindFrom(out, piece, at);
        ASSERT_NE(next, std::string::npos) << "missing or out of order: " << piece << "\n" << out;
        at = next;
    }
    EXPECT_EQ(out.find("\x1b["), std::string::npos) << "no escape codes into a pipe";
    // All strings of the record are released when the mode returns.
    EXPECT_EQ(args_.mode, nullptr);
}

TEST_F(AppCoreTest, FeaturesCheckListsAllNineteenRowsWithPaddedNames) {
    std::string out = Run({"-m", "abc"});
    size_t begin = out.find("\nFeatures check:\n");
    size_t end = out.find("\nRunning QDL");
    ASSERT_NE(begin, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    // 17 is the length of the heading: 15 characters and a newline on either side. What remains is
    // the rows, each with its own newline, the last one included.
    std::string rows = out.substr(begin + 17, end - begin - 17);
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < rows.size()) {
        size_t nl = rows.find('\n', pos);
        lines.push_back(rows.substr(pos, nl - pos));
        pos = nl + 1;
    }
    ASSERT_EQ(lines.size(), 19u) << rows;
    for (int i = 0; i < 19; ++i) {
        std::string name = App_FeatureName(i);
        // A name is padded to 32 characters, with the tab inside it counted as one, and a tab
        // follows, which makes 33. "SYS\tScript" has 10 characters and so gets 22 spaces.
        EXPECT_EQ(lines[i].substr(0, 33), name + std::string(32 - name.size(), ' ') + "\t") << i;
    }
    EXPECT_EQ(lines[7], "DM/TQ\tTheron Quest" + std::string(14, ' ') + "\tpartial support");
    EXPECT_EQ(lines[4], "SYS\tNetwork" + std::string(21, ' ') + "\tnot supported");
}

TEST_F(AppCoreTest, VersionOptionLowersComponentByComponent) {
    struct Case {
        const char* value;
        const char* line;
        const char* engineRow;
        bool consoleRefused;
    };
    // Major and minor are each limited to the built-in 0.99 on their own. "1.50" therefore runs as
    // 0.50, although 1.50 as a whole is above 0.99, and "5.0" runs as 0.0. In "0.5" the minor is
    // 5, not 50. There is no lower limit: the smallest int passes through unchanged. At 0.93 the
    // engine is already disabled while the console still starts.
    const Case cases[] = {
        {"0.93", "version 0.93.lambda.", "disabled", false},
        {"1.50", "version 0.50.lambda.", "disabled", true},
        {"0.5", "version 0.5.lambda.", "disabled", true},
        {"1.99", "version 0.99.lambda.", "supported", false},
        {"7", "version 0.99.lambda.", "supported", false},
        {"5.0", "version 0.0.lambda.", "disabled", true},
        {"junk", "version 0.99.lambda.", "supported", false},
        {"-2147483648.5", "version -2147483648.5.lambda.", "disabled", true},
    };
    for (const Case& c : cases) {
        std::string out = Run({"-v", c.value, "-m", "cnsl"});
        EXPECT_NE(out.find(std::string("Running QDL as ") + c.line), std::string::npos) << c.value << out;
        EXPECT_NE(out.find(std::string("VRK\tGame Engine                 \t") + c.engineRow + "\n"), std::string::npos)
            << c.value;
        bool refused = out.find("Quandrel is unable to start Console.\n") != std::string::npos;
        // Compared in both directions, so a console that should start must not print the refusal
        // either.
        EXPECT_EQ(refused, c.consoleRefused) << c.value;
        // The row count follows the built-in version, not the requested one.
        EXPECT_NE(out.find("VRK\tMDL Mode"), std::string::npos) << c.value;
    }
}

TEST_F(AppCoreTest, GatedModesAreRefusedWithTheirTexts) {
    struct Case {
        const char* mode;
        bool sdl;
        bool gl;
        const char* refusal;
    };
    // "mrdl" is refused with and without OpenGL, so having both libraries is not enough for it;
    // the other modes here each lack one library.
    const Case cases[] = {
        {"qdle", false, true, "Quandrel is unable to start QDL Editor.\n"},
        {"anm2", false, true, "Quandrel is unable to start DM2 Animator.\n"},
        {"vrkg", true, false, "Quandrel is unable to start Vekran.\n"},
        {"mrdl", true, true, "Quandrel is unable to start Morvath Duel.\n"},
        {"mrdl", true, false, "Quandrel is unable to start Morvath Duel.\n"},
    };
    for (const Case& c : cases) {
        SetLibraries(c.sdl, c.gl);
        std::string out = Run({"-m", c.mode});
        // A refused mode is still a known one, so its own text must appear and the text for
        // unknown modes must not.
        EXPECT_NE(out.find(c.refusal), std::string::npos) << c.mode << out;
        EXPECT_EQ(out.find("not available in this build"), std::string::npos) << c.mode;
        EXPECT_EQ(out.find("The demanded mode is not existing."), std::string::npos) << c.mode;
    }
}

TEST_F(AppCoreTest, AllowedModesReachTheirEntries) {
    struct Case {
        std::vector<std::string> words;
        const char* before;
        const char* entry;
    };
    // before is a text that must come between the version line and entry; null means that entry
    // alone is looked for. Both data extractor modes print the same title, so the title does not
    // tell them apart.
    const Case cases[] = {
        // The interactive modes reach the application run ("-soff": no UI
        // loop, so the run shuts down at once).
        {{"-soff"}, nullptr, "VRK:>Cleaning up ... \n"},
        {{"-soff", "-m", "cnsl"}, nullptr, "VRK:>Cleaning up ... \n"},
        {{"-soff", "-m", "qdle"}, nullptr, "VRK:>Cleaning up ... \n"},
        {{"-soff", "-m", "anm2"}, nullptr, "VRK:>Cleaning up ... \n"},
        // The data extractor, which says what is missing.
        {{"-m", "dm1x"}, "DM2 Data Extractor.\n", "Input file = \nOutput dir = \n"},
        {{"-m", "dm2x", "-fin", "a.dat"}, "DM2 Data Extractor.\n", "Input file = a.dat\nOutput dir = \n"},
        // The extractors go to work on their folder.
        {{"-m", "eobx", "-din", "x"}, nullptr, "VRK:>Running EOB Extractor ...\nChanging dir to x\n"},
        {{"-m", "lolx", "-din", "y"}, nullptr, "VRK:>Running EOB+LOL Extractor ...\nChanging dir to y\n"},
        // "-m" last: parsing stops, the mode stays none and the console runs.
        {{"-soff", "-m"}, nullptr, "VRK:>Cleaning up ... \n"},
    };
    for (const Case& c : cases) {
        std::string out = Run(c.words);
        size_t at = out.find("Running QDL as version");
        ASSERT_NE(at, std::string::npos);
        // Moving at on to the title makes the search for entry start there, which checks the order
        // as well as the presence.
        if (c.before != nullptr) {
            at = FindFrom(out, c.before, at);
            EXPECT_NE(at, std::string::npos) << out;
        }
        EXPECT_NE(FindFrom(out, c.entry, at), std::string::npos) << out;
        EXPECT_EQ(out.find("unable to start"), std::string::npos) << out;
    }
}

// The engine's window hooks in place of the renderer's: no window opens.
bool g_askedFullScreen = false;
int g_windowAsks = 0;
// Notes what was asked for and refuses, which ends the engine's start at the window. The notes are
// globals because a plain function has no object to keep them in.
bool NoWindow(bool fullScreen) {
    g_askedFullScreen = fullScreen;
    ++g_windowAsks;
    return false;
}

TEST_F(AppCoreTest, EngineModeWithoutAWindowSaysSoAndFails) {
    VRKWindowHooks hooks;
    hooks.openWindow = &NoWindow;
    // Returns at once, so a start that got as far as the loop would fail the test instead of
    // hanging it.
    hooks.mainLoop = [] {};
    VRK_SetWindowHooks(hooks);
    struct Case {
        std::vector<std::string> words;
        bool fullScreen;
    };
    for (const Case& c : std::vector<Case>{{{"-m", "vrkg"}, false}, {{"-m", "vrkg", "-noaudio", "-fs"}, true}}) {
        // With a display the dungeon is read before the window is asked
        // for: the runtime folder's is there.
        qdltest::TempDir dir;
        dir.CopyRuntime();
        // Reset for each case, so that 1 means exactly one request in this run and a retry after
        // the refusal would show.
        g_windowAsks = 0;
        std::string out = Run(c.words);
        EXPECT_EQ(g_windowAsks, 1);
        EXPECT_EQ(g_askedFullScreen, c.fullScreen);
        EXPECT_TRUE(qdltest::InOrder(out, {"Running QDL as version", "Quandrel is unable to start Vekran.\n"})) << out;
        EXPECT_EQ(out.find("not available in this build"), std::string::npos) << out;
        // The window comes before the service: once it is refused, the service must not even
        // announce its start. The exit code then carries the failure out of the process.
        EXPECT_EQ(out.find("Game Engine Service starting"), std::string::npos) << out;
        EXPECT_EQ(App_ExitCode(), 1) << out;
    }
}

TEST_F(AppCoreTest, ModesCompareExactly) {
    // Covers a change of case, a trailing space, a shortened name, an empty word and a longer
    // name. The empty word counts as a mode that does not exist, whereas a command line without
    // any mode runs the console.
    for (const char* mode : {"CNSL", "cnsl ", "vrk", "", "qdlex"}) {
        std::string out = Run({"-m", mode});
        EXPECT_NE(out.find("The demanded mode is not existing.\n"), std::string::npos) << mode;
    }
}

TEST_F(AppCoreTest, PresetModeSkipsTheCommandLine) {
    // A record that arrives with a mode (the Java road) is not parsed.
    std::string out = Run({"-v", "0.5", "-m", "mrdl", "-soff"}, "abc");
    EXPECT_NE(out.find("Running QDL as version 0.99.lambda."), std::string::npos) << out;
    EXPECT_NE(out.find("The demanded mode is not existing."), std::string::npos);
    EXPECT_EQ(out.find("Morvath Duel"), std::string::npos);
    // "-soff" is among the words, so a true flag here would mean that they were parsed after all;
    // the version above would likewise read 0.5.
    EXPECT_FALSE(args_.skipUiLoop);
    EXPECT_EQ(args_.mode, nullptr);
}

TEST_F(AppCoreTest, FeatureRowCountFollowsTheKernelMinor) {
    struct Case {
        int minor;
        int rows;
    };
    // The count falls with the minor and stays at 5 from 90 down. Rows follow the feature numbers,
    // so 13 rows at 0.93 means features 0 to 12.
    const Case cases[] = {
        {99, 19}, {97, 19}, {96, 18}, {95, 17}, {94, 16}, {93, 13}, {92, 9}, {91, 7}, {90, 5}, {10, 5}, {0, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(App_FeatureRowCount(c.minor), c.rows) << c.minor;
}

TEST_F(AppCoreTest, DebugOptionSetsTheDebugFlag) {
    // The mode is unknown on purpose: the flag is set even when no mode runs.
    Run({"-m", "abc", "-debug"});
    EXPECT_TRUE(App_IsDebug());
}

// The map view the application sets up shows the party of the engine the UI
// service is attached to, wherever the service start placed it, and nothing
// while no engine is attached.
TEST(AppMapViewHooks, TheMapViewShowsThePartyOfTheAttachedEngine) {
    qdltest::TempDir dir;
    auto owned = std::make_unique<DM1Dungeon>();
    DM1Dungeon& dungeon = *owned;
    dungeon.SetMapHeader(0, 8, 6, 0, 0, 0, 0, 0);
    // Leaves the outer ring of the 8 by 6 map as it was and fills the 6 by 4 tiles inside it.
    for (int x = 1; x < 7; ++x)
        for (int y = 1; y < 5; ++y) dungeon.SetTileByte(0, x, y, uint8_t(1 << 5));
    // The service start reads its dungeon from this file, so the engine and the drawn map share
    // one layout.
    ASSERT_TRUE(dungeon.SaveFile("play.dat", false));
    static VRKEngine* engine = new VRKEngine();  // a started engine lives on
    qdltest::Capture([] { EXPECT_TRUE(VRKEngine_StartService(engine, 3, 2, 0, -1, "play.dat")); });
    ASSERT_NE(engine->GetPlayer(0), nullptr);

    App_InstallMapViewHooks();
    // Each picture starts from the same fill and the same options, so a difference between two of
    // them can only come from the attached engine.
    auto draw = [&] {
        auto image = std::make_unique<GImage>();
        image->Create(256, 256);
        image->Fill(PackColor(10, 20, 30, 0));
        MapDrawOptions o;
        MapDrawOptions_Init(&o);
        DrawDungeonMap(image.get(), &dungeon, o);
        return image;
    };
    ServerUI_SetEngine(nullptr);
    auto without = draw();
    ServerUI_SetEngine(engine);
    auto with = draw();
    // The attached engine and the hooks outlast this test, so both are taken away before later
    // tests draw a map.
    ServerUI_SetEngine(nullptr);
    MapView_SetEngineHooks(nullptr, nullptr);

    // Only the party's tile changes.
    const VRKVector3 at = engine->GetPlayer(0)->GetPosition();
    // The position is in tiles and may have a fraction, which the cast cuts off: 3.5 lies in tile
    // 3.
    const int tx = int(at.x), ty = int(at.y);
    int changed = 0, outside = 0;
    for (uint32_t y = 0; y < with->GetHeight(); ++y)
        for (uint32_t x = 0; x < with->GetWidth(); ++x) {
            if (media::At(*without, x, y) == media::At(*with, x, y)) continue;
            ++changed;
            // A tile is 16 pixels wide and high, so pixel column 50 belongs to tile 3, as 50 / 16
            // is 3.
            if (int(x) / 16 != tx || int(y) / 16 != ty) ++outside;
        }
    // Without this the test would also pass if neither picture showed a party.
    EXPECT_GT(changed, 0);
    EXPECT_EQ(outside, 0);
}

}  // namespace
