// The map info panel, the editor picture tables and the editor screens:
// recorded texts and rectangles, file names of the picture slots, and
// picture files built in the test from the BMP layout.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <string>

#include "core/gimage.h"
#include "core/sys_services.h"
#include "editor/editor_pictures.h"
#include "editor/editor_screens.h"
#include "editor/map_info_panel.h"
#include "editor_fixture.h"
#include "host/gui.h"
#include "support/dungeon/bmp24.h"
#include "support/test_support.h"

namespace {

using editorfix::AddThing;
using editorfix::Call;
using editorfix::MakeDungeon;
using editorfix::Recorder;
using editorfix::TileByte;

// Checks the map info panel, the picture slots and the editor screens mostly through a Recorder,
// which must exist before the draw and then holds its text and rectangle calls in order. Tests
// search those calls by text, position and colour, and leave out pure black ones to skip the
// shadow copies of a text. Picture loading is tested on small BMP files written to a temporary
// folder. The picture tables and the flag that says they are loaded outlive a single test, so a
// test that changes a slot has to put it back.
TEST(MapInfoPanel, MapCursorTileAndThingLines) {
    auto d = MakeDungeon(1, 2, TileByte(kSquareTeleporter));
    d->mapHeaders[0].bytes[6] = 3;
    d->mapHeaders[0].bytes[7] = 4;
    AddThing(d.get(), 0, 0, 0, 5, 2);        // Weapon : Torch
    // The potion type sits in the bits from 8 upwards, so 15 << 8 is type 15, while the weapon
    // above has its type in the low bits.
    AddThing(d.get(), 0, 0, 0, 8, 15 << 8);  // Potion : Water Flask
    AddThing(d.get(), 0, 0, 0, 5, 100);      // weapon type past the table
    AddThing(d.get(), 0, 0, 0, 4, 0, 24);    // creature type 24 of a DM1 dungeon
    AddThing(d.get(), 0, 0, 0, 4, 0, 200);   // creature type past the table
    AddThing(d.get(), 0, 0, 0, 1, 0);        // Teleporter
    Recorder rec;
    EXPECT_TRUE(DrawMapInfoPanel(d.get(), 0, 512));
    // The panel counts maps from 1: index 0 of two maps reads 001 / 002.
    EXPECT_TRUE(rec.Shadowed("MAP 001 / 002"));
    // AX/AY come from bytes 6 and 7 of the map header, set to 3 and 4 above.
    EXPECT_TRUE(rec.Shadowed("X/Y (00/00) AX/AY (03/04)"));
    const Call* name = rec.FindText("Teleporter");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x1, 400);
    EXPECT_EQ(name->y1, 20);
    // The entry is 5 because the tile's type is Teleporter.
    EXPECT_EQ(name->r, PanelTileColors[5][0]);
    std::vector<std::string> lines;
    // The limit y > 20 leaves out the tile name, so only the thing lines remain. They start at 40
    // and lie 20 apart in the order the things were added, which puts the sixth at 40 + 5 * 20 =
    // 140. A type past its table keeps its line and shows nothing after the colon.
    for (const Call& c : rec.calls)
        if (c.text && c.x1 == 400 && c.y1 > 20 && (c.r || c.g || c.b))
            lines.push_back(std::to_string(c.y1) + " " + c.what);
    EXPECT_EQ(lines, (std::vector<std::string>{"40 Weapon : Torch", "60 Potion : Water Flask", "80 Weapon : ",
                                               "100 Creature : Red Dragon", "120 Creature : ", "140 Teleporter"}));
}

TEST(MapInfoPanel, NoThingLinesWithoutTheThingBitAndPlainCreaturesInDM2) {
    auto d = MakeDungeon(1, 1);
    AddThing(d.get(), 0, 0, 0, 5, 2);
    // The thing is still stored in the dungeon; clearing bit 0x10 of the tile byte alone must hide
    // it.
    d->maps[0].tiles[0][0] &= ~0x10;
    Recorder rec;
    DrawMapInfoPanel(d.get(), 0, 512);
    EXPECT_NE(rec.FindText("Floor"), nullptr);
    for (const Call& c : rec.calls) EXPECT_FALSE(c.text && c.y1 > 20 && c.x1 == 400) << c.what;

    // Kind 3 shows the bare word "Creature", where kind 1 adds a name from its table.
    auto dm2 = MakeDungeon(3, 1);
    AddThing(dm2.get(), 0, 0, 0, 4, 0, 5);
    Recorder rec2;
    DrawMapInfoPanel(dm2.get(), 0, 512);
    EXPECT_NE(rec2.FindText("Creature"), nullptr);
}

TEST(MapInfoPanel, PictureIndexesFromTheFileBytesAreBounded) {
    // Tables filled with pictures, so every index that gets through would
    // be read; bytes far beyond every table must only skip their picture.
    auto d = MakeDungeon(1, 1);
    d->mapHeaders[0].bytes[15] = 0xFF;  // door types 15 and 15 (table of 4)
    d->mapHeaders[0].bytes[12] = 0xFF;  // 15 creature types, 15 door ornaments
    // The DM2 headers get the same extreme bytes, because the dungeon is drawn a second time as
    // kind 3 below.
    d->dm2MapHeaders[0].bytes[15] = 0xFF;
    d->dm2MapHeaders[0].bytes[12] = 0xFF;
    d->dm2MapHeaders[0].bytes[11] = 0xFF;  // 255 floor ornaments, list of 16
    for (int i = 0; i < 16; ++i) {
        d->maps[0].creatureTypes[i] = 250;
        d->maps[0].doorOrnaments[i] = 250;
        d->maps[0].floorOrnaments[i] = 250;
    }
    Recorder rec;
    EXPECT_TRUE(DrawMapInfoPanel(d.get(), 0, 512));
    // Only the kind changes, so the same map data now goes through the DM2 path.
    d->kind = 3;
    EXPECT_TRUE(DrawMapInfoPanel(d.get(), 0, 512));
    EXPECT_TRUE(DrawMapInfoPanel(d.get(), 300, 512));
    EXPECT_TRUE(DrawMapInfoPanel(nullptr, 0, 512));
    // A map index outside the dungeon still returns true but must not produce a title line.
    EXPECT_EQ(rec.FindText("MAP 301 / 001"), nullptr);
}

// Three results are possible: a full path, a path with "..." in place of a name, and an empty
// string for a slot or table that has none. In table 3 the number in front is the slot in
// hexadecimal, so 27 gives 1B and 87 gives 57, while tables 4 and 5 write it in decimal.
// EXPECT_STREQ tells a null pointer from "", so a missing path must be an empty string.
TEST(EditorPictures, SlotFileNames) {
    struct Case {
        int table, slot;
        const char* path;
    };
    const Case cases[] = {
        {0, 0, "packages\\master\\doors\\Iron Grate D1.bmp"},
        {0, 3, "packages\\master\\doors\\Force Field D1.bmp"},
        {1, 11, "packages\\skullkeep\\doors\\Iron Grate D1.bmp"},
        {1, 12, ""},
        {2, 26, "packages\\master\\creatures\\Grey Lord - Front.bmp"},
        {3, 0, "packages\\skullkeep\\creatures\\Thorn Demon - Front.bmp"},
        {3, 27, "qdl\\dm2\\creatures\\1B - Evil Attack Minion.bmp"},
        {3, 30, "packages\\skullkeep\\creatures\\... - Front.bmp"},
        {3, 78, "qdl\\dm2\\creatures\\4E - Door Ghost.bmp"},
        {3, 86, "packages\\skullkeep\\creatures\\... - Front.bmp"},
        {3, 87, "qdl\\dm2\\creatures\\57 - Evil Attack Minion.bmp"},
        {4, 0, "qdl\\dm2\\door ornates\\00 - .bmp"},
        {4, 15, "qdl\\dm2\\door ornates\\15 - Copper Circle.bmp"},
        {5, 18, "qdl\\dm2\\floor ornates\\18 - ..bmp"},
        {5, 66, "qdl\\dm2\\floor ornates\\66 - Lightning Rod Engine.bmp"},
        {5, 69, "qdl\\dm2\\floor ornates\\69 - .bmp"},
        {5, 70, ""},
        {5, 79, ""},
        {5, 80, "qdl\\dm2\\floor ornates\\80 - Floorspikes.bmp"},
        {6, 0, ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(EditorPicturePath(c.table, c.slot), c.path) << c.table << "/" << c.slot;
}

TEST(EditorPictures, LoadsPresentFilesAtHalfSizeAndLeavesEmptySlotsForMissingOnes) {
    qdltest::TempDir dir;
    // The slot paths use backslashes and this one uses slashes, so finding the file also depends
    // on the loader converting the separators.
    dir.Write("packages/master/doors/Wooden D1.bmp", bmpfix::Build(8, 6, [](int x, int) {
                  return bmpfix::Rgb{x * 30, 10, 200};
              }));
    dir.Write("qdl/dm2/floor ornates/80 - Floorspikes.bmp", bmpfix::Build(4, 4, [](int, int) {
                  return bmpfix::Rgb{1, 2, 3};
              }));
    qdltest::Captured out = qdltest::Capture([] { LoadEditorPictures(); });
    // Two of the 218 files exist, which leaves 216.
    EXPECT_EQ(EditorPicturesMissing(), 216);
    EXPECT_NE(out.err.find("216 of 218"), std::string::npos) << out.err;

    ASSERT_NE(DM1DoorPictures[1], nullptr);
    ASSERT_TRUE(DM1DoorPictures[1]->IsValid());
    EXPECT_EQ(DM1DoorPictures[1]->GetWidth(), 4u);
    EXPECT_EQ(DM1DoorPictures[1]->GetHeight(), 3u);
    // Red is x * 30, so old column 2 gives 60. Averaging columns 2 and 3 would give 75, so halving
    // must take every second pixel.
    EXPECT_EQ(DM1DoorPictures[1]->GetRed(1, 0), 60);  // old pixel (2, 0)
    ASSERT_NE(DM1DoorPictures[0], nullptr);
    // A missing file leaves an image object that is not valid, while a slot without a path stays
    // null. Code that uses the tables has to check for both.
    EXPECT_FALSE(DM1DoorPictures[0]->IsValid());
    for (int i = 0; i < 12; ++i) EXPECT_NE(DM2DoorPictures[i], nullptr);
    for (int i = 12; i < 16; ++i) EXPECT_EQ(DM2DoorPictures[i], nullptr);
    for (int i = 0; i < kDM2CreaturePictures; ++i) EXPECT_NE(DM2CreaturePictures[i], nullptr);
    for (int i = 70; i < 80; ++i) EXPECT_EQ(DM2FloorOrnatePictures[i], nullptr) << i;
    ASSERT_NE(DM2FloorOrnatePictures[80], nullptr);
    EXPECT_EQ(DM2FloorOrnatePictures[80]->GetWidth(), 2u);
    ASSERT_NE(DM2FloorOrnatePictures[69], nullptr);
    EXPECT_FALSE(DM2FloorOrnatePictures[69]->IsValid());
}

struct SizedElement {
    Element element;
    SizedElement(int w, int h) { element.Resize(w, h); }
};

TEST(EditorScreens, FileDirectoryListsTheDatFilesWithoutChangingTheWorkingDirectory) {
    qdltest::TempDir dir;
    dir.Write("gamedata/dm1/pc/alpha.dat", "a");
    dir.Write("gamedata/dm1/pc/beta.DAT", "b");
    dir.Write("gamedata/dm1/pc/notes.txt", "c");
    dir.Write("top.dat", "d");
    // Kept as a string, so that the comparison uses the text from before the draw.
    const std::string before = SysCurrentDir();
    SizedElement e(600, 400);
    Recorder rec;
    // Lists alpha.dat and beta.DAT, so the extension is matched without regard to case; notes.txt
    // and the file outside the folder stay out.
    DrawFileDirectoryScreen(&e.element);
    EXPECT_EQ(std::string(SysCurrentDir()), before);
    EXPECT_TRUE(rec.Shadowed("File Directory:"));
    std::vector<std::string> entries;
    for (const Call& c : rec.calls)
        if (c.text && c.x1 == 20 && c.y1 >= 40 && (c.r || c.g || c.b))
            entries.push_back(std::to_string(c.y1) + " " + c.what + " " + std::to_string(c.r));
    std::sort(entries.begin(), entries.end());
    // Two files and the "Close" line. Close stands one empty row below the list: 40 + 2 * 20 + 20
    // = 100.
    EXPECT_EQ(entries.size(), 3u);
    EXPECT_NE(std::find(entries.begin(), entries.end(), "100 Close 255"), entries.end());
    // The first two entries differ in colour, with red 255 for entry 0 and 192 for entry 1, so
    // each can be found by its row and its red value.
    const Call* second = nullptr;
    for (const Call& c : rec.calls)
        if (c.text && c.y1 == 60 && c.r == 192) second = &c;
    ASSERT_NE(second, nullptr);  // entry 1 in (192, 192, 255)
    EXPECT_EQ(second->what.substr(0, 4), "01: ");
    const Call* first = nullptr;
    for (const Call& c : rec.calls)
        if (c.text && c.y1 == 40 && c.r == 255) first = &c;
    ASSERT_NE(first, nullptr);
    // The four characters "00: " or "01: " are cut off. The names are sorted because the order in
    // which a folder lists its files is not fixed.
    std::vector<std::string> names{first->what.substr(4), second->what.substr(4)};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"alpha.dat", "beta.DAT"}));
    EXPECT_EQ(rec.calls.front().filled, true);
    EXPECT_EQ(rec.calls.front().x2, 600);
}

TEST(EditorScreens, FileDirectoryWithoutTheFolderShowsTitleAndClose) {
    qdltest::TempDir dir;
    // This file lies in the working directory and would show up if the screen listed that in place
    // of the missing folder.
    dir.Write("top.dat", "d");
    SizedElement e(300, 300);
    Recorder rec;
    DrawFileDirectoryScreen(&e.element);
    const Call* close = rec.FindText("Close");
    ASSERT_NE(close, nullptr);
    // With no entries the same spacing gives 40 + 20 = 60.
    EXPECT_EQ(close->y1, 60);
    EXPECT_EQ(rec.FindText("00: top.dat"), nullptr);
}

TEST(EditorScreens, MenuLoadsPicturesOnceAndDrawsColumnsAndPanel) {
    qdltest::TempDir dir;
    auto d = MakeDungeon(1, 1);
    SizedElement e(600, 600);
    e.element.SetVariablePtr("DUNGEON", d.get());
    Recorder rec;
    qdltest::Capture([&] { DrawMenuScreen(&e.element); });
    EXPECT_TRUE(EditorScreens_PicturesLoaded());
    // A loading pass would put another pointer into slot 0, so finding this one there after the
    // second draw proves that none took place.
    GImage* marker = new GImage();
    GImage* old = DM1DoorPictures[0];
    DM1DoorPictures[0] = marker;
    DrawMenuScreen(&e.element);
    EXPECT_EQ(DM1DoorPictures[0], marker);  // not loaded again
    // The table is global, so the old picture goes back in before the marker is deleted.
    DM1DoorPictures[0] = old;
    delete marker;

    EXPECT_TRUE(rec.Shadowed("PROJECT"));
    const Call* about = rec.FindText("About ...");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->x1, 416);
    EXPECT_EQ(about->y1, 34);
    const Call* clouds = rec.FindText("Clouds");
    ASSERT_NE(clouds, nullptr);
    EXPECT_EQ(clouds->x1, 316);
    // Rows are 18 apart from y 16: "Clouds" is in row 12 at 232, and "About ..." above is in row 1
    // at 34.
    EXPECT_EQ(clouds->y1, 16 + 18 * 12);
    EXPECT_TRUE(rec.Shadowed("MAP 001 / 001"));
}

TEST(EditorScreens, PanelsAndFrames) {
    SizedElement e(200, 100);
    {
        Recorder rec;
        DrawFramedPanel(&e.element);
        ASSERT_EQ(rec.calls.size(), 2u);
        // The inner rectangle ends 20 pixels before the right and bottom edges of the 200 by 100
        // Element.
        EXPECT_EQ(rec.calls[1].x2, 180);
        EXPECT_EQ(rec.calls[1].y2, 80);
        EXPECT_EQ(rec.calls[1].r, 144);
    }
    {
        Recorder rec;
        DrawWelcomeScreen(&e.element);
        EXPECT_EQ(rec.calls.size(), 10u + 8u);
        EXPECT_TRUE(rec.Shadowed("Welcome to Quandrel !"));
        const Call* version = rec.FindText("v 0.99.lambda");
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(version->x1, 120);
    }
    {
        Recorder rec;
        DrawAboutScreen(&e.element);
        const Call* close = rec.FindText("Close");
        ASSERT_NE(close, nullptr);
        // This gives 400, although the Element is only 100 high: the height does not limit where
        // the text goes.
        EXPECT_EQ(close->y1, 160 + 20 * 10 + 40);
        EXPECT_NE(rec.FindText("Quandrel v 0.9.x"), nullptr);
    }
    // For these four calls only the return value is checked.
    EXPECT_TRUE(DrawWelcomePanel());
    EXPECT_TRUE(ReadDungeonVariable(&e.element));
    EXPECT_TRUE(FormatVersionText());
    EXPECT_TRUE(FormatTestText());
}

}  // namespace
