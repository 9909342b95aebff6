// The map editor's input callback: cursor from the mouse, map paging,
// marker keys and painting, on dungeons built through the model.
#include <gtest/gtest.h>

#include <vector>

#include "editor/editor_input.h"
#include "editor_fixture.h"
#include "host/gui.h"

namespace {

using editorfix::MakeDungeon;
using editorfix::TileByte;

struct Editor {
    Element element;
    std::vector<int> keys = std::vector<int>(323, 0);
    explicit Editor(Dungeon* d, int map = 0) {
        element.SetVariablePtr("DUNGEON", d);
        element.SetVariable("MAP", map);
    }
    intptr_t Var(const char* name) const { return element.GetVariable(name); }
    void Input(MouseState mouse) { EditorInput(&element, keys.data(), mouse); }
};

MouseState At(int x, int y) {
    MouseState m;
    m.x = x;
    m.y = y;
    return m;
}

MouseState OnTile(int tx, int ty) { return At(48 + 16 * tx + 8, 60 + 16 * ty + 8); }

MouseState Click(MouseState m, bool left, bool pressed = true) {
    m.pressed = pressed;
    m.held = true;
    m.left = left;
    m.right = !left;
    return m;
}

TEST(EditorInput, CursorFollowsTheMouseClampedToTheGrid) {
    struct Case {
        int x, y, cx, cy;
    };
    const Case cases[] = {
        {47, 59, 0, 0},
        {48, 60, 0, 0},
        {63, 75, 0, 0},
        {64, 76, 1, 1},
        {48 + 16 * 40, 60, 31, 0},
        {-500, -500, 0, 0},
        {48 + 16 * 3 + 15, 60 + 16 * 4, 3, 4},
        {48 + 16 * 31 + 15, 60 + 16 * 31 + 15, 31, 31},
    };
    auto d = MakeDungeon();
    Editor e(d.get());
    for (const Case& c : cases) {
        e.Input(At(c.x, c.y));
        EXPECT_EQ(e.Var("CURSORX"), c.cx) << c.x << "," << c.y;
        EXPECT_EQ(e.Var("CURSORY"), c.cy) << c.x << "," << c.y;
    }
}

TEST(EditorInput, PagingClampsToTheMapsAndWinsOverMarkerKeys) {
    auto d = MakeDungeon(1, 3);
    Editor e(d.get());
    MouseState wheelUp = At(0, 0);
    wheelUp.wheelUp = wheelUp.pressed = true;
    MouseState wheelDown = At(0, 0);
    wheelDown.wheelDown = wheelDown.pressed = true;

    e.Input(wheelUp);
    EXPECT_EQ(e.Var("MAP"), 0);
    e.Input(wheelDown);
    e.Input(wheelDown);
    EXPECT_EQ(e.Var("MAP"), 2);
    e.keys[kEditorKeyPageDown] = 1;
    e.Input(At(0, 0));
    EXPECT_EQ(e.Var("MAP"), 2);      // the last map stays
    e.keys[kEditorKeyPageDown] = 2;  // held, not just pressed: no paging
    e.Input(At(0, 0));
    EXPECT_EQ(e.Var("MAP"), 2);

    // PageUp together with key 2: the map changes, the marker does not.
    e.keys[kEditorKeyPageUp] = 1;
    e.keys['2'] = 1;
    e.Input(At(0, 0));
    EXPECT_EQ(e.Var("MAP"), 1);
    EXPECT_EQ(e.Var("MARKER"), 0);
    e.keys[kEditorKeyPageUp] = 0;
    e.keys['3'] = 1;  // 2 and 3 at once: the first in order wins
    e.Input(At(0, 0));
    EXPECT_EQ(e.Var("MARKER"), 2);

    // A wheel step without a button event does not page.
    MouseState idleWheel = At(0, 0);
    idleWheel.wheelDown = true;
    e.Input(idleWheel);
    EXPECT_EQ(e.Var("MAP"), 1);
}

TEST(EditorInput, PagingWithoutDungeonOrMaps) {
    Editor none(nullptr, 254);
    none.keys[kEditorKeyPageDown] = 1;
    none.Input(At(0, 0));
    none.Input(At(0, 0));
    EXPECT_EQ(none.Var("MAP"), 255);

    auto empty = MakeDungeon(1, 0);
    Editor e(empty.get());
    e.keys[kEditorKeyPageDown] = 1;
    e.Input(At(0, 0));
    EXPECT_EQ(e.Var("MAP"), 0);
}

TEST(EditorInput, ButtonsPaintFloorAndWallOnlyOverTheMapPicture) {
    auto d = MakeDungeon(1, 2, TileByte(kSquarePit, 0x0B));
    Editor e(d.get());
    e.Input(Click(OnTile(3, 4), false));
    EXPECT_EQ(d->maps[0].tiles[3][4], TileByte(kSquareWall, 0x0B));  // attributes kept
    e.Input(Click(OnTile(3, 4), true));
    EXPECT_EQ(d->maps[0].tiles[3][4], TileByte(kSquareFloor, 0x0B));

    // Held while moving paints every tile passed over, one per event.
    for (int x = 5; x <= 8; ++x) e.Input(Click(OnTile(x, 1), false, x == 5));
    for (int x = 5; x <= 8; ++x) EXPECT_EQ(d->maps[0].tiles[x][1] >> 5, kSquareWall) << x;

    // No button down: nothing; outside the picture (map list, side panel):
    // nothing, though the cursor still moves.
    const uint8_t pit = TileByte(kSquarePit, 0x0B);
    e.Input(OnTile(10, 10));
    EXPECT_EQ(d->maps[0].tiles[10][10], pit);
    for (MouseState m : {At(20, 100), At(700, 100), At(48 + 16 * 40, 60 + 16 * 2), At(100, 20)}) {
        e.Input(Click(m, false));
        e.Input(Click(m, true));
    }
    for (int x = 0; x < 32; ++x)
        for (int y : {0, 2, 5}) EXPECT_EQ(d->maps[0].tiles[x][y], pit) << x << "," << y;

    // On the second map the paint goes there.
    e.element.SetVariable("MAP", 1);
    e.Input(Click(OnTile(2, 2), true));
    EXPECT_EQ(d->maps[1].tiles[2][2] >> 5, kSquareFloor);
}

TEST(EditorInput, MarkerBrushIsAPlusClippedToTheGrid) {
    auto d = MakeDungeon();
    d->maps[0].tiles[6][5] = TileByte(kSquareWall);  // markers refuse walls
    Editor e(d.get());
    e.keys['3'] = 1;
    e.Input(At(0, 0));
    e.keys['3'] = 0;
    ASSERT_EQ(e.Var("MARKER"), 3);

    e.Input(Click(OnTile(0, 0), true));
    std::vector<std::pair<int, int>> marked;
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y)
            if (d->GetMarker(0, x, y) != 0) marked.push_back({x, y});
    EXPECT_EQ(marked, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}}));

    e.Input(Click(OnTile(5, 5), true));
    for (auto [x, y] : std::vector<std::pair<int, int>>{{5, 5}, {4, 5}, {5, 4}, {5, 6}})
        EXPECT_EQ(d->GetMarker(0, x, y), 3) << x << "," << y;
    EXPECT_EQ(d->GetMarker(0, 6, 5), 0);
    EXPECT_EQ(d->GetMarker(0, 6, 6), 0);

    // With a marker chosen the buttons no longer paint tiles, and the right
    // button paints nothing.
    e.Input(Click(OnTile(20, 20), false));
    EXPECT_EQ(d->maps[0].tiles[20][20] >> 5, kSquareFloor);
    EXPECT_EQ(d->GetMarker(0, 20, 20), 0);
    EXPECT_EQ(d->maps[0].tiles[5][5] >> 5, kSquareFloor);
}

TEST(EditorInput, NullKeyTableAndNullElementAreHarmless) {
    auto d = MakeDungeon();
    Element element;
    element.SetVariablePtr("DUNGEON", d.get());
    EXPECT_TRUE(EditorInput(&element, nullptr, Click(OnTile(1, 1), false)));
    EXPECT_EQ(d->maps[0].tiles[1][1] >> 5, kSquareWall);
    EXPECT_TRUE(EditorInput(nullptr, nullptr, MouseState()));
}

}  // namespace
