// Saving a dungeon reports a file that could not be written.
#include <gtest/gtest.h>

#include "dungeon/dm1_dungeon.h"
#include "dungeon/dm2_dungeon.h"
#include "support/test_support.h"

namespace {

template <class D>
void ExpectSaveResults() {
    qdltest::TempDir dir;
    D* d = new D();
    ASSERT_TRUE(d->AddMap(4, 4));
    EXPECT_TRUE(d->SaveFile("ok.dat", false));
    EXPECT_TRUE(dir.Exists("ok.dat"));
    // The folder part names a file, so nothing can be saved there: the
    // writing worked, the saving did not.
    qdltest::Capture([&] { EXPECT_FALSE(d->SaveFile("ok.dat/x.dat", false)); });
    delete d;
}

TEST(DungeonSave, FailedSaveIsReportedDm1) { ExpectSaveResults<DM1Dungeon>(); }
TEST(DungeonSave, FailedSaveIsReportedDm2) { ExpectSaveResults<DM2Dungeon>(); }

}  // namespace
