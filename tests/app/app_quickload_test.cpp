// The quick load of a dungeon into the map editor, without a window: the
// Element it adds, its variables, the tilesets of each game and the
// retiring of an earlier editor Element.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_quickload.h"
#include "dungeon/dungeon.h"
#include "editor/animator_archive.h"
#include "editor/creature_anim_viewer.h"
#include "editor/current_screen.h"
#include "editor/editor_input.h"
#include "editor/editor_view.h"
#include "formats/dungeon_readers.h"
#include "gdat/gdat_builder.h"
#include "host/gui.h"
#include "mapview/tileset_collection.h"
#include "support/test_support.h"

namespace {

// Every test starts with a Screen that SetUp registers both as the editor Screen and as the
// current one, so whatever a load adds can be found again through screen_. Most tests then go
// through Load and read the outcome back from the Screen's slots, the Element's atomic fields and
// the editor's own accessors for its Dungeon and tilesets. Both registrations live outside the
// fixture, which is why they are set again for each test and why one test can clear them to see
// what the loader does alone.
class QuickLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // With DISPLAY unset an X client has no display to connect to, so the tests behave alike
        // on a desktop and on a build machine.
        unsetenv("DISPLAY");
        dir_.CopyRuntime();
        screen_ = Screen_Create();
        SetEditorScreen(screen_);
        SetCurrentScreen(screen_);
    }
    // Drops the loader's printed text and its bool result; the Element comes from
    // App_LastQuickLoadElement. A test that cares about the result calls App_QuickLoadDungeon
    // itself.
    Element* Load(const char* path, uint32_t game) {
        qdltest::Capture([&] { App_QuickLoadDungeon(path, game); });
        return App_LastQuickLoadElement();
    }
    qdltest::TempDir dir_;
    Screen* screen_ = nullptr;  // stays alive: the services may hold it
};

TEST_F(QuickLoad, AddsAnEditorElementWithItsVariables) {
    Element* e = Load("gamedata/dm1/pc/pcdm_master.dat", 10);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(screen_->GetSlot(0), e);
    EXPECT_EQ(e->x.load(), 4);
    EXPECT_EQ(e->y.load(), 4);
    EXPECT_EQ(e->w.load(), 600);
    EXPECT_EQ(e->h.load(), 600);
    EXPECT_EQ(e->renderer->drawCallback, &DrawEditorView);
    EXPECT_EQ(e->inputCallback.load(), &EditorInput);
    Dungeon* d = EditorView_Dungeon(e);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, 1);
    EXPECT_GT(d->MapCount(), 1);
    EXPECT_EQ(e->GetVariable("MAP"), 0);
    EXPECT_EQ(e->GetVariable("CURSORX"), 0);
    EXPECT_EQ(e->GetVariable("CURSORY"), 0);
    TilesetCollection* p = EditorView_Tilesets(e);
    ASSERT_NE(p, nullptr);
    // Compares pointers: the tilesets must refer to the very Dungeon the Element edits, not to an
    // equal one.
    EXPECT_EQ(p->dungeon, d);
    EXPECT_EQ(p->tilesetCount, 1);
    EXPECT_NE(p->GetTileset(0), nullptr);  // packages/master/stone.tileset.bmp
}

TEST_F(QuickLoad, TilesetSlotsByGame) {
    Formats_RegisterDungeonReaders();
    // slots is the size of the collection, loaded the slots that must hold a tileset. The two
    // differ: game 34 has 12 slots, of which 0, 5 and 11 are checked.
    struct Case {
        const char* path;
        uint32_t game;
        int slots;
        std::vector<int> loaded;
    };
    const Case cases[] = {
        {"gamedata/dm1/pc/pcdm_master.dat", 10, 1, {0}},
        {"vrkdata/bloodwych/dungeon/Bloodwych_Main.dat", 20, 1, {0}},
        {"gamedata/dm2sk/pc/pcsk_skullkeep.dat", 13, 16, {0, 1, 2, 3, 4, 5}},
        {"gamedata/eob1/am/level1.maz", 31, 5, {0, 1, 2, 3, 4}},
        {"gamedata/lol1toc/pc/level1.cmz.maz", 34, 12, {0, 5, 11}},
    };
    for (const Case& c : cases) {
        Element* e = Load(c.path, c.game);
        ASSERT_NE(e, nullptr);
        TilesetCollection* p = EditorView_Tilesets(e);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->tilesetCount, c.slots) << c.game;
        for (int slot : c.loaded) EXPECT_NE(p->GetTileset(slot), nullptr) << c.game << " slot " << slot;
        // Only the game 13 row has 16 slots. Its list ends at slot 5, so slot 6 is the first one
        // that must stay empty.
        if (c.slots == 16) {
            EXPECT_EQ(p->GetTileset(6), nullptr);
        }
    }
    // These read the table of names directly, without a load. Index 11 for game 34 is the last of
    // the 12 slots expected above.
    EXPECT_EQ(QuickLoad_TilesetsOf(100)->slots, 3);
    EXPECT_STREQ(QuickLoad_TilesetsOf(100)->names[2], "temple");
    EXPECT_STREQ(QuickLoad_TilesetsOf(34)->names[11], "cimmeria");
    EXPECT_STREQ(QuickLoad_TilesetsOf(7)->folder, "master");
}

// A file that is missing, or read only in part, gives no editor: no
// Element joins the Screen.
TEST_F(QuickLoad, ADungeonNotReadWholeMakesNoEditor) {
    // Forty bytes let the file open but end too early, while the other path does not exist at all.
    dir_.Write("gamedata/short.dat", std::string(40, '\x01'));
    for (const char* path : {"no/such/file.dat", "gamedata/short.dat"}) {
        // Starts as true, so the false expected below can only come from the loader.
        bool loaded = true;
        qdltest::Capture([&] { loaded = App_QuickLoadDungeon(path, 10); });
        EXPECT_FALSE(loaded) << path;
        // Both paths use the same Screen, so the second pass also shows that the first left
        // nothing behind.
        EXPECT_EQ(screen_->GetSlot(0), nullptr) << path;
    }
}

TEST_F(QuickLoad, ASecondLoadRetiresTheFirstEditor) {
    Element* first = Load("gamedata/dm1/pc/pcdm_master.dat", 10);
    Element* second = Load("gamedata/dm2sk/pc/pcsk_skullkeep.dat", 13);
    ASSERT_NE(first, second);
    // Retiring does not free the slot: the first Element stays in slot 0 and can still be read,
    // and the new one goes to slot 1.
    EXPECT_EQ(screen_->GetSlot(0), first);
    EXPECT_EQ(screen_->GetSlot(1), second);
    EXPECT_TRUE(first->hidden.load());
    EXPECT_EQ(first->inputCallback.load(), nullptr);
    EXPECT_FALSE(second->hidden.load());
    EXPECT_EQ(second->inputCallback.load(), &EditorInput);
    Dungeon* d = EditorView_Dungeon(second);
    ASSERT_NE(d, nullptr);
    // The game 10 file gives kind 1, so kind 3 shows that the second editor holds the second
    // dungeon.
    EXPECT_EQ(d->kind, 3);
}

TEST_F(QuickLoad, WithoutAnEditorScreenOneIsMadeCurrent) {
    // Undoes the registration made by SetUp, so screen_ is no longer on offer and the loader has
    // to make a Screen.
    SetEditorScreen(nullptr);
    SetCurrentScreen(nullptr);
    Element* e = Load("gamedata/dm1/pc/pcdm_master.dat", 10);
    Screen* made = EditorScreen();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(CurrentScreen(), made);
    EXPECT_EQ(made->GetSlot(0), e);
}

// "anm2 -fin": the animator project puts the animation viewer on the
// editor Screen with the archive of the demo runtime folder.
TEST_F(QuickLoad, AnimatorProjectAddsTheViewer) {
    // The call returns false although the viewer is added, so the result says nothing about
    // success here; slot 0 does.
    qdltest::Captured out =
        qdltest::Capture([] { EXPECT_FALSE(App_LoadAnimatorProject("gamedata/dm2sk/pc/graphics.dat")); });
    Element* e = screen_->GetSlot(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(std::vector<int>({e->x.load(), e->y.load(), e->w.load(), e->h.load()}),
              std::vector<int>({4, 4, 600, 600}));
    EXPECT_EQ(e->renderer->drawCallback, &DrawCreatureAnimViewer);
    EXPECT_EQ(e->inputCallback.load(), &CreatureAnimViewerInput);
    EXPECT_NE(e->GetVariable("PROJECT"), 0);
    // The Element variable carries the archive's address as an integer, hence the cast back to a
    // pointer.
    auto* archive = reinterpret_cast<AnimatorArchive*>(e->GetVariable("GDAT2"));
    ASSERT_NE(archive, nullptr);
    ASSERT_NE(archive->archive, nullptr);
    GDATEntryInfo info;
    EXPECT_NE(archive->archive->GetEntry(&info, 15, 0, 7, 253, 0, 0)->size, 0u);  // the rat's frames
    // Matches only the start of the message and leaves open the value that follows "(v ".
    EXPECT_NE(out.out.find("Acquiring sound 0 (v "), std::string::npos) << out.out;
}

}  // namespace
