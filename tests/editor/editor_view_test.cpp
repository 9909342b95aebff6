// The map editor's draw callback, checked through the recorded text and
// rectangle calls and the editor map picture, on dungeons built through
// the model.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstring>

#include "core/gimage.h"
#include "core/zfile.h"
#include "editor/editor_view.h"
#include "editor_fixture.h"
#include "host/gui.h"
#include "mapview/dungeon_map_view.h"
#include "mapview/tileset_collection.h"
#include "support/dungeon/bmp24.h"
#include "support/test_support.h"

namespace {

using editorfix::AddThing;
using editorfix::Call;
using editorfix::MakeDungeon;
using editorfix::Recorder;
using editorfix::TileByte;

// Draws the map editor from an Element whose variables name the dungeon, the map and the cursor,
// then checks the result in two ways. Texts and rectangles are read from a Recorder that was
// created before the draw, and map colours are read as pixels of the picture that
// EditorView_MapPicture returns. The one-time report flag, that picture and the imported creature
// names outlive a single draw, so tests must allow for earlier draws or restore what they set. The
// last test calls the name lookups without drawing.
struct ViewElement {
    Element element;
    explicit ViewElement(Dungeon* d, int map = 0, int cx = 0, int cy = 0) {
        element.Move(4, 4);
        element.Resize(600, 600);
        element.SetVariablePtr("DUNGEON", d);
        element.SetVariable("MAP", map);
        element.SetVariable("CURSORX", cx);
        element.SetVariable("CURSORY", cy);
    }
};

// Every draw runs in a folder with an output folder, where the one-time
// map report may land.
class EditorView : public ::testing::Test {
protected:
    void SetUp() override { mkdir((dir_.Path() + "/output").c_str(), 0755); }
    // Members are constructed before SetUp runs, so the folder already exists when mkdir adds to
    // it.
    qdltest::TempDir dir_;
};

TEST_F(EditorView, MapReportIsWrittenByTheFirstDrawWithADungeonOnly) {
    auto d = MakeDungeon();
    ViewElement none(nullptr);
    DrawEditorView(&none.element);  // no dungeon: no report
    // The flag holds for the whole process. If an earlier test has already drawn a dungeon, the
    // report went to that test's folder, and the file is not looked for here.
    const bool before = EditorView_ReportWritten();
    ViewElement view(d.get());
    DrawEditorView(&view.element);
    EXPECT_TRUE(EditorView_ReportWritten());
    if (!before) {
        EXPECT_TRUE(dir_.Exists("output/pcdm_master.rep"));
    }
    // A fresh folder shows that a later draw writes no second report.
    qdltest::TempDir other;
    mkdir((other.Path() + "/output").c_str(), 0755);
    DrawEditorView(&view.element);
    EXPECT_FALSE(other.Exists("output/pcdm_master.rep"));
}

TEST_F(EditorView, WithoutDungeonShowsNoMapOnly) {
    Recorder rec;
    Element element;
    DrawEditorView(&element);
    // One text makes two calls, the shadow and the text itself.
    ASSERT_EQ(rec.calls.size(), 2u);
    EXPECT_TRUE(rec.Shadowed("NO MAP"));
    const Call& c = *rec.FindText("NO MAP");
    EXPECT_EQ(c.x1, 0);
    EXPECT_EQ(c.y1, 0);
    EXPECT_EQ(std::vector<int>({c.r, c.g, c.b}), std::vector<int>({255, 255, 0}));
}

TEST_F(EditorView, TitleOffsetMapListAndCursorPanel) {
    auto d = MakeDungeon(1, 3);
    d->mapHeaders[1].bytes[6] = 7;
    d->mapHeaders[1].bytes[7] = 12;
    d->maps[1].tiles[3][4] = TileByte(kSquareStairs, 0x0C);  // up, north/south
    ViewElement view(d.get(), 1, 3, 4);
    Recorder rec;
    DrawEditorView(&view.element);

    // The title counts from 0, so map 1 of three reads 01 / 02: the second number is the last
    // index and not the count.
    EXPECT_TRUE(rec.Shadowed("DUNGEON 01 / 02 MAPS"));
    EXPECT_TRUE(rec.Shadowed("OFFSET 07 / 12"));
    const Call* offset = rec.FindText("OFFSET 07 / 12");
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(offset->y1, 20);
    // Map list: the current map bright, the others grey, 18 apart.
    for (int i = 0; i < 3; ++i) {
        char number[4];
        std::snprintf(number, sizeof(number), "%02d", i);
        const Call* c = rec.FindText(number);
        ASSERT_NE(c, nullptr) << number;
        EXPECT_EQ(c->x1, 2);
        EXPECT_EQ(c->y1, 40 + 18 * i);
        EXPECT_EQ(c->r, i == 1 ? 220 : 96);
    }
    // The low nibble 0x0C is shown as FUNC 12, and its two set bits give "Up" and "North/South".
    EXPECT_EQ(rec.TextsAt(610),
              (std::vector<std::string>{"CURSOR : 03 04", "TILE : (3) Stairs", "ITEM : 0", "FUNC : 12", "LEADING : Up",
                                        "DIRECTION : North/South", "--------"}));
    const Call* tile = rec.FindText("TILE : (3) Stairs");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->y1, 30);
    // (192, 128, 64) times 1.5, as handed to the text call.
    EXPECT_EQ(std::vector<int>({tile->r, tile->g, tile->b}), std::vector<int>({288, 192, 96}));
    // The cursor panel's text is drawn without the shadow that the title has.
    EXPECT_FALSE(rec.Shadowed("TILE : (3) Stairs"));
}

TEST_F(EditorView, MapListStaysInsideTheElementWithManyMaps) {
    // 600 pixels hold 31 rows of 18 from y 40; with more maps the column
    // shows the 31 around the current one.
    struct Case {
        int maps, current, first, rows;
    };
    // The current map is kept 15 rows below the top where possible: map 16 gives first 1 and map
    // 200 gives 185. Near the end the window stops at maps - 31, so map 254 of 255 gives 224 and
    // not 239. A dungeon without maps has no rows.
    const Case rows[] = {
        {1, 0, 0, 1},     {31, 30, 0, 31},  {32, 0, 0, 31},      {32, 31, 1, 31},     {255, 0, 0, 31},
        {255, 15, 0, 31}, {255, 16, 1, 31}, {255, 200, 185, 31}, {255, 254, 224, 31}, {0, 0, 0, 0},
    };
    for (const Case& c : rows) {
        EditorMapListRows list = EditorView_MapListRows(c.maps, c.current, 600);
        EXPECT_EQ(list.first, c.first) << c.maps << " maps, map " << c.current;
        EXPECT_EQ(list.count, c.rows) << c.maps << " maps, map " << c.current;
    }
    // A height of 10 ends above the list's start at y 40, yet a row is still given while there are
    // maps.
    EXPECT_EQ(EditorView_MapListRows(255, 100, 10).count, 1) << "one row at least";

    auto d = MakeDungeon(1, 255);
    // The top, the middle and the end of the list, where first is 0, 185 and 224.
    for (int current : {0, 200, 254}) {
        SCOPED_TRACE(current);
        ViewElement view(d.get(), current);
        Recorder rec;
        DrawEditorView(&view.element);
        // These pointers lead into rec.calls, so nothing may be drawn while they are in use: a
        // growing vector would move the calls.
        std::vector<const Call*> list;
        for (const Call& call : rec.calls)
            if (call.text && call.x1 == 2 && (call.r || call.g || call.b)) list.push_back(&call);
        ASSERT_EQ(list.size(), 31u);
        const EditorMapListRows expected = EditorView_MapListRows(255, current, 600);
        for (size_t row = 0; row < list.size(); ++row) {
            char number[8];
            std::snprintf(number, sizeof(number), "%02d", expected.first + static_cast<int>(row));
            EXPECT_EQ(list[row]->what, number);
            EXPECT_EQ(list[row]->y1, 40 + 18 * static_cast<int>(row));
            // The last row starts at 40 + 18 * 30 = 580 and ends at 598.
            EXPECT_LE(list[row]->y1 + 18, 600) << "inside the Element's frame";
            EXPECT_EQ(list[row]->r, expected.first + static_cast<int>(row) == current ? 220 : 96);
        }
    }
}

TEST_F(EditorView, TypeLinesOfEverySquareType) {
    struct Case {
        uint8_t tile;
        std::vector<std::string> lines;
    };
    // The low nibble carries the attributes. For the pit, 0x0D sets bits 8, 4 and 1 and turns all
    // three lines to 1, while 0x02 sets a bit that none of them shows. The random seed is printed
    // in decimal, so 0x0B reads 11. Type Extern has no lines even with all four bits set.
    const Case cases[] = {
        {TileByte(kSquareWall, 0x05), {"RANDOM SEED : 05"}},
        {TileByte(kSquareFloor, 0x0B), {"RANDOM SEED : 11"}},
        {TileByte(kSquarePit, 0x0D), {"OPEN : 1", "HIDDEN : 1", "IMAGINARY : 1"}},
        {TileByte(kSquarePit, 0x02), {"OPEN : 0", "HIDDEN : 0", "IMAGINARY : 0"}},
        {TileByte(kSquareStairs, 0x00), {"LEADING : Down", "DIRECTION : West/East"}},
        {TileByte(kSquareDoor, 0x0C), {"CLOSED : 1", "DIRECTION : North/South"}},
        {TileByte(kSquareTeleporter, 0x08), {"OPEN : 1", "HAZE : 0"}},
        {TileByte(kSquareTrickWall, 0x05), {"OPEN : 1", "IMAGINARY : 1"}},
        {TileByte(kSquareExtern, 0x0F), {}},
    };
    for (const Case& c : cases) {
        auto d = MakeDungeon(1, 1, c.tile);
        ViewElement view(d.get(), 0, 2, 2);
        Recorder rec;
        DrawEditorView(&view.element);
        // The range from y 90 up to 150 takes in just the lines that depend on the type, between
        // FUNC and the separator.
        std::vector<std::string> got;
        for (const Call& call : rec.calls)
            if (call.text && call.x1 == 610 && call.y1 >= 90 && call.y1 < 150) got.push_back(call.what);
        EXPECT_EQ(got, c.lines) << "tile " << int(c.tile);
        // The top three bits of the tile byte are the type, which also picks the colour of the
        // panel's lines.
        const int type = c.tile >> 5;
        const Call* func = rec.FindText("FUNC : " + std::to_string(c.tile & 0x0F));
        ASSERT_NE(func, nullptr);
        EXPECT_EQ(func->r, TileTypeColors[type][0]);
        EXPECT_EQ(func->b, TileTypeColors[type][2]);
    }
}

// Each line reads category, index and name. The category is one hexadecimal digit, so 10 shows as
// A, and the index counts within the category, so the second potion is 8:001. An unknown type
// leaves the name empty but keeps the line, and the list follows the order in which the things
// were added.
TEST_F(EditorView, ThingListNamesByCategoryWithBoundedTables) {
    auto d = MakeDungeon(1, 1);
    AddThing(d.get(), 0, 5, 5, 5, 2);        // weapon 2: Torch
    AddThing(d.get(), 0, 5, 5, 8, 21 << 8);  // potion 21: "null"
    AddThing(d.get(), 0, 5, 5, 8, 31 << 8);  // potion 31: past the table
    AddThing(d.get(), 0, 5, 5, 6, 57);       // clothing 57: Halter
    AddThing(d.get(), 0, 5, 5, 10, 100);     // misc 100: past the table
    AddThing(d.get(), 0, 5, 5, 9, 0);        // container: Chest
    AddThing(d.get(), 0, 5, 5, 3, 6);        // floor actuator 6
    AddThing(d.get(), 0, 5, 5, 4, 0, 3);     // creature, no importer names
    AddThing(d.get(), 0, 5, 5, 2, 0);        // text: no name
    ViewElement view(d.get(), 0, 5, 5);
    Recorder rec;
    DrawEditorView(&view.element);
    std::vector<std::string> lines;
    std::vector<int> ys;
    // On this column the thing list starts at y 180; the cursor panel's other lines lie above it.
    for (const Call& c : rec.calls)
        if (c.text && c.x1 == 610 && c.y1 >= 180) {
            lines.push_back(c.what);
            ys.push_back(c.y1);
        }
    EXPECT_EQ(lines, (std::vector<std::string>{"5:000 Torch", "8:000 null", "8:001 ", "6:000 Halter", "A:000 ",
                                               "9:000 Chest", "3:000 Creature Generator", "4:000 ", "2:000 "}));
    for (size_t i = 0; i < ys.size(); ++i) EXPECT_EQ(ys[i], 180 + 20 * int(i));
    const Call* weapon = rec.FindText("5:000 Torch");
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->g, ThingCategoryColors[5][1]);

    // On a wall the actuator is named from the wall table; the importer's
    // creature names appear once installed, and a sub-type it does not know
    // stays empty.
    d->maps[0].tiles[5][5] = TileByte(kSquareWall) | 0x10;
    EditorView_SetImportedCreatureNames([](int subtype) -> const char* { return subtype == 3 ? "Kenku" : nullptr; });
    // Starts empty, so the names found below can come only from the second draw.
    Recorder again;
    DrawEditorView(&view.element);
    // The name function is global, so it is removed before the checks and cannot reach later
    // tests.
    EditorView_SetImportedCreatureNames(nullptr);
    // The same actuator type 6 read "Creature Generator" on the floor.
    EXPECT_NE(again.FindText("3:000 Counter"), nullptr);
    EXPECT_NE(again.FindText("4:000 Kenku"), nullptr);
}

// A full bar is 150 pixels high and stands on y 590. The capacity is 1022, so 511 things reach 590
// - 75 = 515, and an empty category gives a bar of no height at 590.
TEST_F(EditorView, UsageBarsScaleToTheDatabaseCapacity) {
    auto d = MakeDungeon(1, 1);
    d->header.thingCounts[5] = 1022;
    d->header.thingCounts[6] = 511;
    ViewElement view(d.get());
    Recorder rec;
    DrawEditorView(&view.element);
    std::vector<Call> rects;
    for (const Call& c : rec.calls)
        if (!c.text) rects.push_back(c);
    // Five rectangles for each of the 16 categories. The assertion comes first because the loop
    // below indexes them in groups of five.
    ASSERT_EQ(rects.size(), 16u * 5u);
    for (int i = 0; i < 16; ++i) {
        const int x0 = 620 + 10 * i;
        // The order in a group is fixed: the marks at a half, a quarter and three quarters of the
        // height, then the filled bar, then the frame at full height. The quarter marks are whole
        // pixels, with 553 and 478 standing for 552.5 and 477.5.
        const Call* bar = &rects[5 * i];
        EXPECT_EQ(bar[0].x1, x0);
        EXPECT_EQ(bar[0].x2, x0 + 10);
        EXPECT_EQ(bar[0].y1, 515);
        EXPECT_FALSE(bar[0].filled);
        EXPECT_EQ(bar[1].y1, 553);
        EXPECT_EQ(bar[2].y1, 478);
        EXPECT_TRUE(bar[3].filled);
        EXPECT_EQ(bar[3].y2, 590);
        EXPECT_EQ(bar[3].r, ThingCategoryColors[i][0]);
        EXPECT_EQ(bar[4].y1, 440);
        EXPECT_EQ(bar[4].r, 255);
    }
    EXPECT_EQ(rects[5 * 5 + 3].y1, 590 - 150);
    EXPECT_EQ(rects[5 * 6 + 3].y1, 590 - 75);
    EXPECT_EQ(rects[5 * 0 + 3].y1, 590);
}

TEST_F(EditorView, CursorTileIsBrightenedWithoutAccumulating) {
    auto d = MakeDungeon(1, 1);
    // Cursor (-1, -1) is off the grid, so no tile is lit and the plain colours can be read.
    ViewElement view(d.get(), 0, -1, -1);
    DrawEditorView(&view.element);
    // The pointer is kept over the later draws, so the test relies on the view drawing into the
    // same GImage again.
    GImage* picture = EditorView_MapPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), 512u);
    EXPECT_EQ(picture->GetHeight(), 512u);
    // The middle of tile (6, 7), as tiles are 16 pixels wide and high.
    const int plainG = picture->GetGreen(16 * 6 + 8, 16 * 7 + 8);
    const int plainR = picture->GetRed(16 * 6 + 8, 16 * 7 + 8);

    view.element.SetVariable("CURSORX", 6);
    view.element.SetVariable("CURSORY", 7);
    DrawEditorView(&view.element);
    // Drawn twice on purpose: if the light were added to an already lit picture, red would rise by
    // 64 and not by 32.
    DrawEditorView(&view.element);
    const int litG = picture->GetGreen(16 * 6 + 8, 16 * 7 + 8);
    const int litR = picture->GetRed(16 * 6 + 8, 16 * 7 + 8);
    EXPECT_EQ(litG, std::min(plainG + 128, 255));
    EXPECT_EQ(litR, std::min(plainR + 32, 255));
    // The neighbour keeps its colour.
    EXPECT_EQ(picture->GetGreen(16 * 7 + 8, 16 * 7 + 8), plainG);
}

TEST_F(EditorView, MapNumberOutsideTheModelShowsTheTitleOnly) {
    auto d = MakeDungeon(1, 1);
    // The low 32 bits of 1 << 40 are 0, a valid map number, so the range has to be checked before
    // the value is narrowed to an int.
    for (intptr_t map : {intptr_t(-3), intptr_t(256), intptr_t(1) << 40}) {
        ViewElement view(d.get());
        view.element.SetVariable("MAP", map);
        Recorder rec;
        DrawEditorView(&view.element);
        // The two calls are the title and its shadow; the map list, the cursor panel and the usage
        // bars must all be left out.
        EXPECT_EQ(rec.calls.size(), 2u) << map;
    }
}

TEST_F(EditorView, SideBytesLineOnlyWithExtendedMaps) {
    auto d = MakeDungeon(1, 1);
    ViewElement view(d.get(), 0, 2, 3);
    {
        Recorder rec;
        DrawEditorView(&view.element);
        for (const Call& c : rec.calls) EXPECT_NE(c.what.substr(0, 2), "F:") << c.what;
    }
    ASSERT_TRUE(d->AllocExtendedMaps(1));
    // Gives 1A, 2B, 3C and 4D. Four different values make a wrong order of the sides visible in
    // the text.
    for (int side = 0; side < 4; ++side) d->SetSideGfx(0, 2, 3, side, 0x1A + side * 0x11);
    Recorder rec;
    DrawEditorView(&view.element);
    const Call* sides = rec.FindText("F: 1A 2B 3C 4D");
    ASSERT_NE(sides, nullptr);
    EXPECT_EQ(sides->x1, 610);
    EXPECT_EQ(sides->y1, 120);
    EXPECT_EQ(sides->g, 255);
}

// A tileset strip of 16 tiles of one colour, as the project reads it.
void LoadPlainTileset(TilesetCollection* project, int slot, bmpfix::Rgb colour) {
    // 256 by 16 pixels make a row of 16 tiles, each 16 pixels square.
    const std::vector<uint8_t> bytes = bmpfix::Build(256, 16, [colour](int, int) { return colour; });
    ZFile file;
    // A failed ASSERT in a helper returns from the helper only, and the calling test goes on.
    ASSERT_TRUE(file.Write(bytes.data(), static_cast<uint32_t>(bytes.size())));
    // Writing leaves the position at the end of the data, and LoadTileset has to read from the
    // start.
    file.Rewind();
    ASSERT_TRUE(project->LoadTileset(&file, slot));
}

TEST_F(EditorView, ProjectTilesetByKindAndGraphicsSet) {
    TilesetCollection project;
    // Slot 1 is counted but never loaded, which the case of kind 3 with set 1 needs.
    project.SetTilesetCount(3);
    LoadPlainTileset(&project, 0, {200, 0, 0});
    LoadPlainTileset(&project, 2, {0, 0, 200});
    struct Case {
        int kind;
        int graphicsSet;  // high nibble of byte 14 of the DM2 map header
        bmpfix::Rgb expected;
        // When this is false, expected is not compared; the pixel just must not have the red of
        // slot 0.
        bool fromTileset;
    };
    const Case cases[] = {
        {1, 2, {200, 0, 0}, true},                             // Dungeon Master: set 0 whatever the header says
        {2, 0, {200, 0, 0}, true}, {3, 2, {0, 0, 200}, true},  // Dungeon Master II: the map's set
        {7, 2, {0, 0, 200}, true}, {3, 1, {0, 0, 0}, false},   // a slot never loaded: built-in pictures
        {0, 0, {0, 0, 0}, false},                              // other kinds: built-in pictures
    };
    for (const Case& c : cases) {
        auto d = MakeDungeon(c.kind, 1);
        d->dm2MapHeaders[0].bytes[14] = static_cast<uint8_t>(c.graphicsSet << 4);
        // The cursor is kept off the grid so that its light cannot change the pixel that is read.
        ViewElement view(d.get(), 0, -1, -1);
        view.element.SetVariablePtr("PROJECT", &project);
        DrawEditorView(&view.element);
        GImage* picture = EditorView_MapPicture();
        ASSERT_NE(picture, nullptr);
        // The middle of tile (5, 5); each loaded strip has one colour, so which of its tiles was
        // used does not matter.
        const bmpfix::Rgb got{picture->GetRed(5 * 16 + 8, 5 * 16 + 8), picture->GetGreen(5 * 16 + 8, 5 * 16 + 8),
                              picture->GetBlue(5 * 16 + 8, 5 * 16 + 8)};
        if (c.fromTileset)
            EXPECT_EQ(bmpfix::Text(got), bmpfix::Text(c.expected)) << "kind " << c.kind;
        else
            EXPECT_NE(bmpfix::Text(got), "(200, 0, 0)") << "kind " << c.kind;
    }
}

// Outside its table a lookup returns an empty string and never a null pointer, so callers can
// print the result directly. The index after the last entry, -1 and 127 cover both ends of the
// range.
TEST(EditorNames, LookupsEndAtTheirTables) {
    struct Case {
        const char* (*lookup)(int);
        int last;
        const char* lastName;
    };
    const Case cases[] = {
        {EditorWeaponName, 45, "The Firestaff Powered"},
        {EditorCreatureName, 26, "Grey Lord"},
        {EditorClothingName, 57, "Halter"},
        {EditorMiscName, 52, "Bones"},
        {EditorPotionName, 22, "null"},
        {EditorWallActuatorName, 18, "The End"},
        {EditorFloorActuatorName, 8, "Carried Item"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.lookup(c.last), c.lastName);
        EXPECT_STREQ(c.lookup(c.last + 1), "");
        EXPECT_STREQ(c.lookup(-1), "");
        EXPECT_STREQ(c.lookup(127), "");
    }
    // Here "null" is the text of a table entry, which the thing list prints like any other name.
    EXPECT_STREQ(EditorPotionName(21), "null");
    EXPECT_STREQ(TileTypeNames[6], "Fake wall");
}

}  // namespace
