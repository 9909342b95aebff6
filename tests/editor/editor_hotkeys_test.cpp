// Editor hotkey commands: map paging and clamping with and without a
// current dungeon, the graphics-set cycle, the "MAP" Window, and the
// dungeon commands, and the paging by the UI loop's mouse wheel.
#include <gtest/gtest.h>

#include <string>

#include "dungeon/dm1_dungeon.h"
#include "dungeon/dm2_dungeon.h"
#include "dungeon/open_dungeon.h"
#include "editor/current_screen.h"
#include "editor/editor_hotkeys.h"
#include "host/gui.h"
#include "host/server_ui.h"
#include "host/ui_scripted_source.h"
#include "support/test_support.h"

namespace {

using qdltest::Capture;
using qdltest::TempDir;

// Calls the editor's hotkey commands directly and checks what they leave in the state they share:
// the current dungeon, the UI's map index and the variables of the "MAP" Window on the current
// Screen. A test sets that state up, runs a command and reads the state back; the last test
// reaches paging through the scripted UI loop instead. SetUp and TearDown clear the dungeon and
// the Screen, because both are global and would reach the next test. Load and import commands
// replace the current dungeon without freeing it, so tests that run them over a dungeon delete the
// old one themselves.
class EditorHotkeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        Capture([] { ServerUI_Init(); });
        CloseDungeon();
        SetCurrentScreen(nullptr);
    }
    void TearDown() override {
        // Unset first, so that the global pointer never refers to the Screen deleted on the next
        // line.
        SetCurrentScreen(nullptr);
        // Both members are still null in tests that never call MapWindow, and delete then does
        // nothing. The Window is deleted separately because the Screen is taken not to own the
        // elements added to it.
        delete screen_;
        delete window_;
        CloseDungeon();
    }
    // A current DM2 dungeon with the given number of maps.
    Dungeon* Dm2WithMaps(int maps) {
        DM2Dungeon* d = new DM2Dungeon();
        // With maps at 0 the loop adds nothing, and the dungeon becomes current with an empty map
        // list, which the zero-map paging cases need.
        for (int i = 0; i < maps; ++i) d->AddMap(32, 32);
        SetCurrentDungeon(d);
        return d;
    }
    // A current Screen holding the Window "MAP".
    Element* MapWindow() {
        // Call this once per test: a second call would overwrite both members, and TearDown
        // deletes only what they hold at the end.
        screen_ = Screen_Create();
        window_ = new Window();
        window_->SetName("MAP");
        screen_->AddElement(window_);
        SetCurrentScreen(screen_);
        return window_;
    }
    Screen* screen_ = nullptr;
    Window* window_ = nullptr;
};

using Command = bool (*)();

struct Step {
    Command command;
    int start;     // index before the command
    int expected;  // index after it
};

// Without a dungeon there is no map count, so 255 is the limit for NextMap, LastMap leaves 40 as
// it is, and ClampMap raises -5 to 0 but lets 300 stand.
TEST_F(EditorHotkeysTest, PagingWithoutADungeonStopsAt0And255) {
    const Step steps[] = {
        {&EditorCmd_PreviousMap, 0, 0}, {&EditorCmd_PreviousMap, 7, 6},  {&EditorCmd_NextMap, 0, 1},
        {&EditorCmd_NextMap, 254, 255}, {&EditorCmd_NextMap, 255, 255},  {&EditorCmd_FirstMap, 40, 0},
        {&EditorCmd_LastMap, 40, 40},  // nothing to go by
        {&EditorCmd_ClampMap, -5, 0},   {&EditorCmd_ClampMap, 300, 300},
    };
    for (const Step& s : steps) {
        ServerUI_SetMapIndex(s.start);
        s.command();
        EXPECT_EQ(ServerUI_MapIndex(), s.expected) << s.start;
    }
}

// With 3 maps the last index is 2. NextMap from 9 gives 2 and not 10, so a step also brings an
// index that was out of range back to the last map.
TEST_F(EditorHotkeysTest, PagingFollowsTheMapCount) {
    struct Case {
        int maps;
        Step step;
    };
    const Case cases[] = {
        {3, {&EditorCmd_NextMap, 1, 2}},
        {3, {&EditorCmd_NextMap, 2, 2}},
        {3, {&EditorCmd_NextMap, 9, 2}},
        {3, {&EditorCmd_LastMap, 0, 2}},
        {3, {&EditorCmd_ClampMap, 7, 2}},
        {3, {&EditorCmd_ClampMap, -1, 0}},
        {3, {&EditorCmd_ClampMap, 1, 1}},
        // No maps: 0, never -1.
        {0, {&EditorCmd_NextMap, 0, 0}},
        {0, {&EditorCmd_LastMap, 5, 0}},
        {0, {&EditorCmd_ClampMap, 5, 0}},
        {0, {&EditorCmd_PreviousMap, 0, 0}},
    };
    for (const Case& c : cases) {
        Dm2WithMaps(c.maps);
        // Asserted first, so that a wrong map count is not mistaken for a paging error.
        ASSERT_EQ(CurrentDungeon()->MapCount(), c.maps);
        ServerUI_SetMapIndex(c.step.start);
        c.step.command();
        EXPECT_EQ(ServerUI_MapIndex(), c.step.expected) << c.maps << " maps from " << c.step.start;
        // Closed in each round, so that the next case starts without a dungeon.
        CloseDungeon();
    }
}

TEST_F(EditorHotkeysTest, IndexIsShownInTheMapWindow) {
    Element* window = MapWindow();
    Dm2WithMaps(4);
    ServerUI_SetMapIndex(1);
    EditorCmd_NextMap();
    EXPECT_EQ(window->GetVariable("MAP"), 2);
    EditorCmd_LastMap();
    EXPECT_EQ(window->GetVariable("MAP"), 3);
    EditorCmd_FirstMap();
    EXPECT_EQ(window->GetVariable("MAP"), 0);

    // A plain Element named "MAP" is not the Window.
    Element* plain = Element_Create(nullptr, nullptr);
    plain->SetName("MAP");
    Screen* other = Screen_Create();
    other->AddElement(plain);
    SetCurrentScreen(other);
    // The index stood at 0 after EditorCmd_FirstMap, so this step makes it 1. The Element's "MAP"
    // staying at 0 shows that paging works even when no Window takes the value.
    EditorCmd_NextMap();
    EXPECT_EQ(plain->GetVariable("MAP"), 0);
    EXPECT_EQ(ServerUI_MapIndex(), 1);
    // Unset before the delete, since TearDown would otherwise run with a freed Screen still
    // current.
    SetCurrentScreen(nullptr);
    delete other;
    delete plain;
}

// The upper nibble steps through 0 to 5 and the lower one is kept: 0x53 becomes 0x03. A nibble
// above 5 goes through the same step and remainder, so 0xF7 gives (15 + 1) % 6 = 4, that is 0x47.
TEST_F(EditorHotkeysTest, CycleMapSetTurnsTheUpperNibbleOfByte14) {
    struct Case {
        uint8_t before;
        uint8_t after;
    };
    const Case cases[] = {{0x53, 0x03}, {0x21, 0x31}, {0x00, 0x10}, {0x4F, 0x5F}, {0xF7, 0x47}};
    Dungeon* d = Dm2WithMaps(2);
    ServerUI_SetMapIndex(1);
    for (const Case& c : cases) {
        d->dm2MapHeaders[1].bytes[14] = c.before;
        d->dm2MapHeaders[0].bytes[14] = 0x77;
        EditorCmd_CycleMapSet();
        EXPECT_EQ(d->dm2MapHeaders[1].bytes[14], c.after) << int(c.before);
        EXPECT_EQ(d->dm2MapHeaders[0].bytes[14], 0x77) << "other maps stay";
    }
}

TEST_F(EditorHotkeysTest, CycleMapSetLeavesOtherDungeonsAlone) {
    DM1Dungeon* d = new DM1Dungeon();
    d->AddMap(32, 32);
    SetCurrentDungeon(d);
    ServerUI_SetMapIndex(0);
    // In a DM2 dungeon this byte would turn into 0x31.
    d->dm2MapHeaders[0].bytes[14] = 0x21;
    EditorCmd_CycleMapSet();
    EXPECT_EQ(d->dm2MapHeaders[0].bytes[14], 0x21);
    // Out of every map's range: nothing happens.
    ServerUI_SetMapIndex(-1);
    EditorCmd_CycleMapSet();
    CloseDungeon();
    // Nothing is expected here beyond a normal return without a current dungeon.
    EditorCmd_CycleMapSet();
}

TEST_F(EditorHotkeysTest, NewDm2DungeonIsCurrentAndShown) {
    Element* window = MapWindow();
    // Any index other than 0 would do; it makes the reset to 0 visible below.
    ServerUI_SetMapIndex(6);
    EditorCmd_NewDm2Dungeon();
    Dungeon* d = CurrentDungeon();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, 3);
    EXPECT_EQ(d->MapCount(), 1);
    EXPECT_EQ(ServerUI_MapIndex(), 0);
    // Element variables are integers, so the dungeon's address is compared as an intptr_t.
    EXPECT_EQ(window->GetVariable("DUNGEON"), reinterpret_cast<intptr_t>(d));
    EXPECT_EQ(window->GetVariable("MAP"), 0);
}

TEST_F(EditorHotkeysTest, AddAndClearMapNeedACurrentDungeon) {
    EditorCmd_AddMap();
    EditorCmd_ClearMap();
    EXPECT_EQ(CurrentDungeon(), nullptr);

    Dungeon* d = Dm2WithMaps(1);
    EditorCmd_AddMap();
    EXPECT_EQ(d->MapCount(), 2);
    // SetTileByte takes the map first and GetTile takes it last; both calls mean tile (3, 4) of
    // map 1.
    d->SetTileByte(1, 3, 4, 0x20);
    ServerUI_SetMapIndex(1);
    EditorCmd_ClearMap();
    EXPECT_EQ(d->GetTile(3, 4, 1), 0);
}

TEST_F(EditorHotkeysTest, WorkDungeonSavesAndLoadsBack) {
    TempDir dir;
    // The empty file is there so that a work folder exists for the save to write into.
    dir.Write("work/readme.txt", "");
    Dungeon* d = Dm2WithMaps(3);
    d->SetTileByte(2, 5, 6, 0x20);
    EditorCmd_SaveWorkDungeon();
    ASSERT_TRUE(dir.Exists("work/dungeon.dat"));

    ServerUI_SetMapIndex(2);
    Capture([] { EditorCmd_LoadWorkDungeon(); });
    Dungeon* loaded = CurrentDungeon();
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, d);
    EXPECT_EQ(loaded->kind, 3);
    EXPECT_EQ(loaded->MapCount(), 3);
    // Reads the old dungeon as well, which is possible because loading did not free it.
    EXPECT_EQ(loaded->GetTile(5, 6, 2), d->GetTile(5, 6, 2));
    EXPECT_EQ(ServerUI_MapIndex(), 0);
    delete d;
}

TEST_F(EditorHotkeysTest, SaveWorkDungeonWritesOnlyDm2Dungeons) {
    TempDir dir;
    dir.Write("work/readme.txt", "");
    DM1Dungeon* d = new DM1Dungeon();
    d->AddMap(32, 32);
    SetCurrentDungeon(d);
    EditorCmd_SaveWorkDungeon();
    EXPECT_FALSE(dir.Exists("work/dungeon.dat"));
}

TEST_F(EditorHotkeysTest, LoadCommandsMakeADm2DungeonCurrentAtMap0) {
    // The files are absent here: the loaders still give an empty current
    // DM2 dungeon, and the index goes back to 0.
    TempDir dir;
    for (Command command : {&EditorCmd_OpenStandardDm2, &EditorCmd_LoadMasterX, &EditorCmd_LoadBeta,
                            &EditorCmd_LoadSave9, &EditorCmd_LoadWorkDungeon}) {
        Dungeon* before = Dm2WithMaps(1);
        // Index 4 is outside the one-map dungeon, and the loaders must bring it back to 0.
        ServerUI_SetMapIndex(4);
        Capture([command] { command(); });
        ASSERT_NE(CurrentDungeon(), nullptr);
        EXPECT_NE(CurrentDungeon(), before);
        EXPECT_EQ(CurrentDungeon()->kind, 3);
        EXPECT_EQ(ServerUI_MapIndex(), 0);
        delete before;
    }
}

TEST_F(EditorHotkeysTest, ImportMasterScriptStartsANewDungeon) {
    TempDir dir;
    Dungeon* before = Dm2WithMaps(2);
    Capture([] { EditorCmd_ImportMasterScript(); });
    ASSERT_NE(CurrentDungeon(), nullptr);
    EXPECT_NE(CurrentDungeon(), before);
    // Kind 1 here, whereas the load commands above give kind 3.
    EXPECT_EQ(CurrentDungeon()->kind, 1);
    delete before;
}

TEST_F(EditorHotkeysTest, WheelPagesOneMapPerStep) {
    EditorHotkeys_InstallWheelPaging();
    ServerUI_SetCharLoop(nullptr);
    qdltest::ScriptedSource source;
    auto wheel = [](Uint8 button) {
        // One wheel step arrives as a press followed by a release of the wheel button.
        return std::deque<qdltest::Step>{{qdltest::Button(true, button), {}, 0, 0},
                                         {qdltest::Button(false, button), {}, 0, 0}};
    };
    auto run = [&](std::deque<qdltest::Step> steps) { Capture([&] { qdltest::RunScriptedLoop(source, steps); }); };

    // Without a current dungeon the index runs from 0 up to 255.
    std::deque<qdltest::Step> steps = wheel(SDL_BUTTON_WHEELDOWN);
    for (const auto& s : wheel(SDL_BUTTON_WHEELDOWN)) steps.push_back(s);
    for (const auto& s : wheel(SDL_BUTTON_WHEELUP)) steps.push_back(s);
    run(steps);
    // Two steps down and one up: 0, 1, 2, 1. If releases paged too, the result would be 2.
    EXPECT_EQ(ServerUI_MapIndex(), 1);

    // Paging needs no Screen; up at map 0 stays at 0.
    Capture([] { ServerUI_Init(); });
    EXPECT_EQ(ServerUI_GetScreen(), nullptr);
    run(wheel(SDL_BUTTON_WHEELUP));
    EXPECT_EQ(ServerUI_MapIndex(), 0);
    // The handler belongs to the UI and not to the fixture, and TearDown does not remove it.
    ServerUI_SetWheelHandler(nullptr);
}

}  // namespace
