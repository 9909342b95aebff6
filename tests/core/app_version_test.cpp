// The built-in version record.
#include <gtest/gtest.h>

#include <string>

#include "core/app_version.h"

namespace {

// Library versions sit in state shared by the whole process, so the test sets them first and then
// reads them back through the record.
TEST(AppVersion, RecordHoldsTheBuiltInValuesAndProbedVersions) {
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
    // The call hands back the pointer it was given, so a null argument gives null.
    EXPECT_EQ(App_GetVersionInfo(nullptr), nullptr);
    // The slots outlive this test; without the reset, later tests in the process would see 1.2 and
    // 5.1.
    App_SetLibraryVersion(APP_LIB_SDL, 0.0f);
    App_SetLibraryVersion(APP_LIB_LUA, 0.0f);
}

TEST(AppVersion, LibrarySlotsOutsideTheTableAreRefused) {
    EXPECT_FALSE(App_SetLibraryVersion(-1, 1.0f));
    EXPECT_FALSE(App_SetLibraryVersion(APP_LIB_COUNT, 1.0f));
    // A read outside the table gives 0.0, the same value as a slot set to zero.
    EXPECT_FLOAT_EQ(App_GetLibraryVersion(-1), 0.0f);
    EXPECT_FLOAT_EQ(App_GetLibraryVersion(APP_LIB_COUNT), 0.0f);
}

}  // namespace
