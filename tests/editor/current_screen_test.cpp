// The current Screen: variables broadcast to its visible Elements, and the
// hooks that tell its "MAP" Window about the current dungeon and about the
// map a script import changed to.
#include <gtest/gtest.h>

#include "core/zfile.h"
#include "dungeon/dungeon_script_import.h"
#include "dungeon/open_dungeon.h"
#include "editor/current_screen.h"
#include "host/gui.h"
#include "support/test_support.h"

namespace {

class CurrentScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen_ = Screen_Create();
        window_ = new Window();
        window_->SetName("MAP");
        plain_ = Element_Create(nullptr, nullptr);
        hidden_ = Element_Create(nullptr, nullptr);
        hidden_->SetHidden(true);
        screen_->AddElement(plain_);
        screen_->AddElement(window_);
        screen_->AddElement(hidden_);
        CloseDungeon();
    }
    void TearDown() override {
        SetCurrentScreen(nullptr);
        CloseDungeon();
        delete screen_;
        delete window_;
        delete plain_;
        delete hidden_;
    }
    Screen* screen_ = nullptr;
    Window* window_ = nullptr;
    Element* plain_ = nullptr;
    Element* hidden_ = nullptr;
};

TEST_F(CurrentScreenTest, SetVariableReachesVisibleElementsOnly) {
    // Without a current Screen nothing happens.
    SetCurrentScreen(nullptr);
    EXPECT_TRUE(CurrentScreen_SetVariable("MAP", 3, true));
    EXPECT_EQ(plain_->GetVariable("MAP"), 0);

    EXPECT_FALSE(SetCurrentScreen(nullptr));
    EXPECT_TRUE(SetCurrentScreen(screen_));
    EXPECT_EQ(CurrentScreen(), screen_);
    CurrentScreen_SetVariable("MAP", 4, false);
    EXPECT_EQ(plain_->GetVariable("MAP"), 0) << "apply false sets nothing";
    CurrentScreen_SetVariable("MAP", 5, true);
    EXPECT_EQ(plain_->GetVariable("MAP"), 5);
    EXPECT_EQ(window_->GetVariable("MAP"), 5);
    EXPECT_EQ(hidden_->GetVariable("MAP"), 0);
}

TEST_F(CurrentScreenTest, DungeonHooksTellTheMapWindow) {
    CurrentScreen_InstallDungeonHooks();
    SetCurrentScreen(screen_);

    Dungeon* d = NewDungeon();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(window_->GetVariable("DUNGEON"), reinterpret_cast<intptr_t>(d));
    EXPECT_EQ(plain_->GetVariable("DUNGEON"), 0) << "only the Window named MAP";
    CloseDungeon();
    EXPECT_EQ(window_->GetVariable("DUNGEON"), 0);

    // A script import that changes the map shows it.
    NewDungeon();
    ZFile script;
    ZFilePrintf(&script, "CHANGE MAP 2\r\n");
    script.Finish();
    script.Rewind();
    ImportDungeonScript(&script);
    EXPECT_EQ(window_->GetVariable("MAP"), 2);

    // Without a current Screen the hooks do nothing.
    SetCurrentScreen(nullptr);
    NewDungeon();
    EXPECT_NE(window_->GetVariable("DUNGEON"), reinterpret_cast<intptr_t>(CurrentDungeon()));
}

}  // namespace
