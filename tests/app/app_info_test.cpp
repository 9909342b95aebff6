// Feature levels, library report texts and names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_info.h"
#include "support/test_support.h"

namespace {

// Sets the probed library versions for a test and puts them back after.
class AppInfoTest : public ::testing::Test {
protected:
    // The probes run once per process and fill the probe texts: under a
    // display the OpenGL text is the real one (Mesa's is 87 characters).
    static void SetUpTestSuite() {
        qdltest::Capture([] { App_InitInfo(); });
    }
    // Both tables are shared by the whole process, so versions and levels are saved before the
    // test changes them.
    void SetUp() override {
        for (int i = 0; i < APP_LIB_COUNT; ++i) saved_[i] = App_GetLibraryVersion(i);
        for (int i = 0; i < APP_FEATURE_COUNT; ++i) savedLevels_[i] = App_GetFeatureLevel(i);
        SetLibraries(true, true);
        // The multi-player and MDL levels are derived from this one, so a fixed 0 keeps them at 0
        // in tests that do not set it themselves.
        App_SetFeatureLevel(APP_FEATURE_NETWORK, 0);
    }
    void TearDown() override {
        for (int i = 0; i < APP_LIB_COUNT; ++i) App_SetLibraryVersion(i, saved_[i]);
        for (int i = 0; i < APP_FEATURE_COUNT; ++i) App_SetFeatureLevel(i, savedLevels_[i]);
    }
    // Touches only the two libraries that the feature levels in these tests depend on; a test that
    // needs FMOD, OpenAL or Lua sets them itself.
    static void SetLibraries(bool sdl, bool gl) {
        App_SetLibraryVersion(APP_LIB_SDL, sdl ? 1.2f : 0.0f);
        App_SetLibraryVersion(APP_LIB_OPENGL, gl ? 2.1f : 0.0f);
    }
    // Returns the levels in feature order, so a whole row of the expected table is compared at
    // once.
    static std::vector<int> Levels() {
        std::vector<int> v;
        for (int i = 0; i < APP_FEATURE_COUNT; ++i) v.push_back(App_GetFeatureLevel(i));
        return v;
    }
    float saved_[APP_LIB_COUNT] = {};
    int savedLevels_[APP_FEATURE_COUNT] = {};
};

TEST_F(AppInfoTest, DefaultLevelsByRunningVersion) {
    struct Case {
        int major, minor;
        std::vector<int> levels;
    };
    //                       0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18
    const std::vector<int> full = {3, 3, 3, 3, 0, 3, 3, 2, 3, 2, 2, 2, 2, 2, 2, 2, 3, 0, 0};
    // A level runs from 0, not supported, through 1, disabled, and 2, partial, to 3, supported.
    // Each feature has a minor below which it drops to 1: at 0.94 only feature 16 falls, from 3 to
    // 1, and at 0.93 features 13 to 15 join it. Minor 5 is less than 89, so 0.5 is an older
    // version than 0.89. Features 4, 17 and 18 stay 0 throughout because the network level is 0.
    const Case cases[] = {
        {0, 99, full},
        {1, 99, full},  // above the kernel version counts as 0.99
        {0, 97, full},
        {0, 95, full},  // a 0 level is never raised to disabled
        {0, 94, {3, 3, 3, 3, 0, 3, 3, 2, 3, 2, 2, 2, 2, 2, 2, 2, 1, 0, 0}},
        {0, 93, {3, 3, 3, 3, 0, 3, 3, 2, 3, 2, 2, 2, 2, 1, 1, 1, 1, 0, 0}},
        {0, 92, {3, 3, 3, 3, 0, 3, 3, 2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
        {0, 91, {3, 3, 3, 3, 0, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
        {0, 90, {3, 3, 3, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
        {0, 89, {1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
        {0, 5, {1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        App_SetDefaultFeatureLevels(c.major, c.minor);
        EXPECT_EQ(Levels(), c.levels) << c.major << "." << c.minor;
    }
}

TEST_F(AppInfoTest, MissingLibrariesLowerTheirFeatures) {
    SetLibraries(false, true);
    App_SetDefaultFeatureLevels(0, 99);
    // The map editor needs SDL and the game engine needs OpenGL; losing one library leaves the
    // other feature as it was.
    EXPECT_EQ(App_GetFeatureLevel(APP_FEATURE_MAP_EDITOR), APP_LEVEL_NOT_SUPPORTED);
    EXPECT_EQ(App_GetFeatureLevel(APP_FEATURE_GAME_ENGINE), APP_LEVEL_SUPPORTED);

    SetLibraries(true, false);
    App_SetDefaultFeatureLevels(0, 99);
    // Back to supported although the call before had set it to 0: each call works the levels out
    // anew instead of lowering the previous ones.
    EXPECT_EQ(App_GetFeatureLevel(APP_FEATURE_MAP_EDITOR), APP_LEVEL_SUPPORTED);
    EXPECT_EQ(App_GetFeatureLevel(APP_FEATURE_GAME_ENGINE), APP_LEVEL_NOT_SUPPORTED);

    // An absent library stays "not supported" when the version lowers the rest.
    App_SetDefaultFeatureLevels(0, 80);
    EXPECT_EQ(App_GetFeatureLevel(APP_FEATURE_GAME_ENGINE), APP_LEVEL_NOT_SUPPORTED);
    EXPECT_EQ(App_GetFeatureLevel(APP_FEATURE_MAP_EDITOR), APP_LEVEL_DISABLED);
}

TEST_F(AppInfoTest, MultiPlayerAndMdlFollowTheNetworkLevel) {
    struct Case {
        int network;
        bool gl;
        int expected;
    };
    // Network levels 0 and 1 are passed on as they are, while 2 and 3 both give full support, so
    // partial does not carry over. Without OpenGL the result is 0 whatever the network level.
    const Case cases[] = {
        {0, true, 0}, {1, true, 1}, {2, true, 3}, {3, true, 3}, {3, false, 0}, {1, false, 0},
    };
    for (const Case& c : cases) {
        SetLibraries(true, c.gl);
        // Has to come before the defaults are set, because that call reads the network level and
        // does not correct the two features later.
        App_SetFeatureLevel(APP_FEATURE_NETWORK, c.network);
        App_SetDefaultFeatureLevels(0, 99);
        EXPECT_EQ(App_GetFeatureLevel(APP_FEATURE_MULTI_PLAYER), c.expected) << c.network;
        EXPECT_EQ(App_GetFeatureLevel(APP_FEATURE_MDL_MODE), c.expected) << c.network;
        EXPECT_EQ(App_GetFeatureLevel(APP_FEATURE_NETWORK), c.network) << "defaults never touch it";
    }
    // Version 0.96 keeps multi-player but lowers the MDL mode.
    SetLibraries(true, true);
    App_SetFeatureLevel(APP_FEATURE_NETWORK, 3);
    App_SetDefaultFeatureLevels(0, 96);
    EXPECT_EQ(App_GetFeatureLevel(APP_FEATURE_MULTI_PLAYER), 3);
    EXPECT_EQ(App_GetFeatureLevel(APP_FEATURE_MDL_MODE), 1);
}

TEST_F(AppInfoTest, SetAndDisableFeature) {
    struct Case {
        int level;
        int afterDisable;
    };
    // Disabling lowers 2 and 3 to 1 but leaves 0 alone: 1 ranks above 0, so writing it there would
    // raise a feature that is not supported.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}};
    for (const Case& c : cases) {
        // Both calls report success for level 0 too, although disabling changes nothing there;
        // false is kept for numbers out of range.
        ASSERT_TRUE(App_SetFeatureLevel(APP_FEATURE_DSB, c.level));
        ASSERT_TRUE(App_DisableFeature(APP_FEATURE_DSB));
        EXPECT_EQ(App_GetFeatureLevel(APP_FEATURE_DSB), c.afterDisable) << c.level;
    }
    // Numbers outside the table change nothing.
    App_SetFeatureLevel(APP_FEATURE_DSB, 2);
    EXPECT_FALSE(App_SetFeatureLevel(APP_FEATURE_DSB, 4));
    EXPECT_FALSE(App_SetFeatureLevel(APP_FEATURE_DSB, -1));
    EXPECT_FALSE(App_SetFeatureLevel(APP_FEATURE_COUNT, 3));
    EXPECT_FALSE(App_SetFeatureLevel(-1, 3));
    EXPECT_FALSE(App_DisableFeature(APP_FEATURE_COUNT));
    // Still the 2 set above, so none of the rejected calls wrote to the table. Reading a feature
    // number out of range gives 0, the same answer as for a feature that is not supported.
    EXPECT_EQ(App_GetFeatureLevel(APP_FEATURE_DSB), 2);
    EXPECT_EQ(App_GetFeatureLevel(APP_FEATURE_COUNT), 0);
    EXPECT_EQ(App_GetFeatureLevel(-5), 0);
}

TEST_F(AppInfoTest, LibraryVersionTexts) {
    // FMOD and SDL texts are made from the number with two decimals. OpenAL shows "****" even with
    // a version set, so its text does not tell whether the library is there; App_HasLibrary does.
    App_SetLibraryVersion(APP_LIB_FMOD, 3.75f);
    App_SetLibraryVersion(APP_LIB_OPENAL, 1.1f);
    EXPECT_STREQ(App_LibraryVersionText(APP_LIB_FMOD), "3.75");
    EXPECT_STREQ(App_LibraryVersionText(APP_LIB_SDL), "1.20");
    EXPECT_STREQ(App_LibraryVersionText(APP_LIB_OPENAL), "****");
    // The report keeps at most the first 79 characters of a probe text.
    EXPECT_EQ(std::string(App_LibraryVersionText(APP_LIB_OPENGL)), std::string(App_OpenGLText()).substr(0, 79));
    App_SetLibraryVersion(APP_LIB_LUA, 5.1f);
    EXPECT_EQ(std::string(App_LibraryVersionText(APP_LIB_LUA)), std::string(App_LuaText()).substr(0, 79));

    SetLibraries(false, false);
    App_SetLibraryVersion(APP_LIB_FMOD, 0.0f);
    App_SetLibraryVersion(APP_LIB_OPENAL, 0.0f);
    App_SetLibraryVersion(APP_LIB_LUA, 0.0f);
    // Runs from one below the table to one above it, so a number out of range must read like an
    // absent library.
    for (int i = -1; i <= APP_LIB_COUNT; ++i) {
        EXPECT_STREQ(App_LibraryVersionText(i), "****") << i;
        EXPECT_FALSE(App_HasLibrary(i)) << i;
    }
}

// The version is also the mark of presence: 0 means absent, and there is no separate flag to keep
// in step.
TEST_F(AppInfoTest, HasLibraryFollowsTheVersion) {
    SetLibraries(true, false);
    EXPECT_TRUE(App_HasLibrary(APP_LIB_SDL));
    EXPECT_FALSE(App_HasLibrary(APP_LIB_OPENGL));
    App_SetLibraryVersion(APP_LIB_OPENAL, 1.0f);
    EXPECT_TRUE(App_HasLibrary(APP_LIB_OPENAL));
    App_SetLibraryVersion(APP_LIB_OPENAL, 0.0f);
}

TEST(AppInfoNames, TablesAndOutOfRange) {
    const char* libs[] = {"FMOD", "OpenAL", "OpenGL", "SDL", "Lua"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(App_LibraryName(i), libs[i]);
    // Has to hold one name for each feature, in feature order, since the loop below runs to
    // APP_FEATURE_COUNT. The columns of the expected level rows above follow the same order.
    const char* features[] = {
        "SYS\tScript",
        "SYS\tExtractor",
        "SYS\tConsole",
        "SYS\tMap Editor",
        "SYS\tNetwork",
        "DM\tDungeon Master format",
        "DM/CSB\tChaos Strikes Back",
        "DM/TQ\tTheron Quest",
        "DM/SK\tSkullkeep",
        "EOB\tEye of the Beholder",
        "EOB\tLegend of Darkmoon",
        "EOB\tMyth Drannor",
        "EOB\tThrone of Chaos",
        "RTC\tReturn to Chaos",
        "DSB\tDungeon Strikes Back",
        "LOG\tLegend of Grimrock",
        "VRK\tGame Engine",
        "VRK\tMulti Player",
        "VRK\tMDL Mode",
    };
    for (int i = 0; i < APP_FEATURE_COUNT; ++i) EXPECT_STREQ(App_FeatureName(i), features[i]) << i;
    // The position is the level itself, so "disabled" has to stay at 1 and "supported" at 3.
    const char* levels[] = {"not supported", "disabled", "partial support", "supported"};
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(App_SupportLevelName(i), levels[i]);

    // The names share no slots across tables: out of range gives "".
    EXPECT_STREQ(App_LibraryName(5), "");
    EXPECT_STREQ(App_LibraryName(-1), "");
    EXPECT_STREQ(App_FeatureName(19), "");
    EXPECT_STREQ(App_FeatureName(-1), "");
    EXPECT_STREQ(App_SupportLevelName(4), "");
    EXPECT_STREQ(App_SupportLevelName(-1), "");

    EXPECT_STREQ(App_Prompt(), "VRK:>");
    EXPECT_FALSE(App_ExtensionActive());
}

}  // namespace
