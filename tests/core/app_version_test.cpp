// The built-in version record and the shared program lookups.
#include <gtest/gtest.h>

#include <string>

#include "core/app_version.h"

namespace {

TEST(AppVersion, RecordHoldsTheBuiltInValuesAndProbedVersions)
{
    App_SetLibraryVersion(APP_LIB_SDL, 1.2f);
    App_SetLibraryVersion(APP_LIB_LUA, 5.1f);
    App_SetLibraryVersion(APP_LIB_FMOD, 0.0f);
    AppVersionInfo info;
    ASSERT_EQ(App_GetVersionInfo(&info), &info);
    EXPECT_EQ(info.coreNumber, 11);
    EXPECT_GT(std::string(info.releaseName).size(), 0u);
    EXPECT_EQ(info.kernelMajor, 0);
    EXPECT_EQ(info.kernelMinor, 99);
    EXPECT_STREQ(info.buildTag, "lambda");
    EXPECT_EQ(info.buildNumber, 30);
    EXPECT_STREQ(info.buildDate, "Sun Oct 28 10:00:53 2018");
    EXPECT_STREQ(info.author, "Halvek");
    EXPECT_FLOAT_EQ(info.libraryVersions[APP_LIB_SDL], 1.2f);
    EXPECT_FLOAT_EQ(info.libraryVersions[APP_LIB_LUA], 5.1f);
    EXPECT_FLOAT_EQ(info.libraryVersions[APP_LIB_FMOD], 0.0f);
    EXPECT_EQ(App_GetVersionInfo(nullptr), nullptr);
    App_SetLibraryVersion(APP_LIB_SDL, 0.0f);
    App_SetLibraryVersion(APP_LIB_LUA, 0.0f);
}

TEST(AppVersion, LibrarySlotsOutsideTheTableAreRefused)
{
    EXPECT_FALSE(App_SetLibraryVersion(-1, 1.0f));
    EXPECT_FALSE(App_SetLibraryVersion(APP_LIB_COUNT, 1.0f));
    EXPECT_FLOAT_EQ(App_GetLibraryVersion(-1), 0.0f);
    EXPECT_FLOAT_EQ(App_GetLibraryVersion(APP_LIB_COUNT), 0.0f);
}

TEST(AppVersion, ThingCategoryNames)
{
    const char* expected[16] = {
        "Door", "Teleporter", "Text/Actuator", "Actuator", "Creature/Object", "Weapon",
        "Clothing", "Scroll", "Potion", "Chest/Container", "Miscellaneous", "Database11",
        "Database12", "Database13", "Missile", "Cloud",
    };
    for (int i = 0; i < 16; ++i)
        EXPECT_STREQ(ThingCategoryName(i), expected[i]) << i;
    EXPECT_STREQ(ThingCategoryName(16), "Invalid");
    EXPECT_STREQ(ThingCategoryName(-1), "Invalid");
}

TEST(AppVersion, StandardDungeonPaths)
{
    struct Case { int which; const char* path; };
    const Case cases[] = {
        {1, "gamedata\\dm1\\pc\\pcdm_master.dat"},
        {2, "gamedata\\dm1csb\\pc\\pcdm_prison.dat"},
        {3, "gamedata\\dm1csb\\pc\\pcdm_chaos.dat"},
        {4, "gamedata\\dm2sk\\pc\\pcsk_skullkeep.dat"},
        {0, ""},
        {5, ""},
        {-3, ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(StandardDungeonPath(c.which), c.path) << c.which;
    // An unknown number after a known one yields the cleared buffer.
    StandardDungeonPath(4);
    EXPECT_STREQ(StandardDungeonPath(9), "");
}

TEST(AppVersion, GameTypeFromName)
{
    struct Case { const char* word; int id; };
    const Case cases[] = {
        {"dm", 10}, {"sk", 13}, {"eob", 31}, {"lol", 34}, {"bw", 20},
        {"DM", 10}, {"SK", 10}, {"eob1", 10}, {"", 10}, {"rtc", 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameTypeFromName(c.word), c.id) << c.word;
    EXPECT_EQ(GameTypeFromName(nullptr), 10);
}

} // namespace
