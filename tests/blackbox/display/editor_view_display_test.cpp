// The map editor of the real quandrel binary under xvfb-run: started as
// "quandrel -m qdle -sin open.script" on the demo dungeon, driven with
// xdotool and checked by reading the window's pixels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/test_support.h"
#include "support/x_display_support.h"

namespace {

using qdltest::Picture;
using qdltest::Rgb;
using qdltest::Shell;

// Where the editor Element and its map picture sit in the window.
constexpr int kElementX = 4;
constexpr int kElementY = 4;
constexpr int kMapX = kElementX + 48;
constexpr int kMapY = kElementY + 60;

int Brightness(Rgb c) { return c.r + c.g + c.b; }

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A pixel of a tile of the map picture, away from the thing spots at the
// tile's corners.
Rgb TilePixel(const Picture& p, int tx, int ty) { return p.At(kMapX + 16 * tx + 8, kMapY + 16 * ty + 8); }

// A pixel of a tile that the cursor sprite leaves free while the mouse is
// on the tile's middle: the sprite covers the window's 16-pixel cell of the
// mouse, and the map sits 4 pixels right of that grid, so the tile's last
// four columns stay visible.
Rgb LitPixel(const Picture& p, int tx, int ty) { return p.At(kMapX + 16 * tx + 14, kMapY + 16 * ty + 8); }

// The sprite's (64, 255, 64) as the 16-bit window packs it.
bool IsSpriteGreen(Rgb c) { return c.g > 200 && c.r < 100 && c.b < 100; }

// The sprite fills the whole 16-pixel cell of the window that holds (x, y).
bool SpriteAt(const Picture& p, int x, int y) {
    const int cx = x / 16 * 16, cy = y / 16 * 16;
    return IsSpriteGreen(p.At(cx, cy)) && IsSpriteGreen(p.At(cx + 15, cy + 15)) &&
           !IsSpriteGreen(p.At(cx + 16, cy + 8));
}

bool MapShows(const Picture& p) { return Brightness(TilePixel(p, 1, 1)) > 0; }

class EditorDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!qdltest::HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
        dir_.CopyRuntime();
        dir_.Write("open.script", "open map dm1\n");
        ASSERT_TRUE(program_.Start(dir_.Path(), {"-m", "qdle", "-sin", "open.script"}));
        window_ = qdltest::WaitForWindow(qdltest::kEditorCaption, 30);
        ASSERT_FALSE(window_.empty()) << program_.Output();
        // The first redraws follow the quick load within a few 10 ms passes;
        // wait until the map picture shows.
        qdltest::GrabWhen(window_, MapShows);
    }
    void TearDown() override {
        if (!window_.empty()) {
            qdltest::TapKeyInWindow(window_, 1000, 700, "Escape");
            int code = program_.Wait(20);
            EXPECT_EQ(code, 0) << program_.Output();
        }
    }

    Picture Grab() const { return qdltest::Grab(window_); }
    // Runs xdotool with the window's mouse position, then lets a few
    // redraws pass.
    void Do(const std::string& actions) const {
        Shell("xdotool " + actions);
        usleep(400000);
    }
    std::string MoveTo(int windowX, int windowY) const {
        return "mousemove --window " + window_ + " " + std::to_string(windowX) + " " + std::to_string(windowY);
    }
    std::string MoveToTile(int tx, int ty) const { return MoveTo(kMapX + 16 * tx + 8, kMapY + 16 * ty + 8); }
    void SaveForLooking(const Picture& p, const char* name) const {
        // Kept outside the test's folder, which is removed at the end.
        p.SavePpm(std::string("/tmp/quandrel_editor_display_") + name + ".ppm");
    }

    qdltest::TempDir dir_;
    qdltest::BackgroundQuandrel program_;
    std::string window_;
};

TEST_F(EditorDisplay, ShowsTheMapWithCursorSpriteAndHighlightedCursorTile) {
    // Mouse outside the editor Element: the cursor stays on tile (0, 0).
    Do(MoveTo(1000, 700));
    Picture before = qdltest::GrabWhen(
        window_, [](const Picture& p) { return SpriteAt(p, 1000, 700); }, 50);
    ASSERT_TRUE(before.ok) << before.problem;

    // The cursor sprite follows the mouse: it covers the mouse's 16-pixel
    // cell of the window, and no longer the title's first letter.
    EXPECT_TRUE(SpriteAt(before, 1000, 700)) << Text(before.At(1000, 700));
    EXPECT_FALSE(IsSpriteGreen(before.At(2, 2))) << Text(before.At(2, 2));
    EXPECT_FALSE(IsSpriteGreen(before.At(12, 12))) << Text(before.At(12, 12));

    // Floor tiles (2, 1) and (1, 2) of the entry level look the same while
    // neither is under the cursor.
    Rgb floorA = LitPixel(before, 2, 1);
    Rgb floorB = LitPixel(before, 1, 2);
    EXPECT_TRUE(Near(floorA, floorB, 8)) << Text(floorA) << " " << Text(floorB);

    // The mouse on tile (2, 1) makes it the cursor tile, brightened with
    // most of the gain in green, and takes the sprite along.
    Do(MoveToTile(2, 1));
    // On a busy machine the redraw can come late: wait for the change.
    Picture after = qdltest::GrabWhen(
        window_, [&](const Picture& p) { return LitPixel(p, 2, 1).g - floorA.g >= 64; }, 50);
    ASSERT_TRUE(after.ok) << after.problem;
    Rgb lit = LitPixel(after, 2, 1);
    if (lit.g - floorA.g < 64) SaveForLooking(after, "highlight");
    EXPECT_GE(lit.g - floorA.g, 64) << Text(floorA) << " -> " << Text(lit);
    EXPECT_GE(lit.g - floorA.g, lit.r - floorA.r);
    // The tile it left returns to its own colour.
    EXPECT_TRUE(Near(LitPixel(after, 1, 2), floorB, 8));
    EXPECT_TRUE(SpriteAt(after, kMapX + 16 * 2 + 8, kMapY + 16 + 8));
    EXPECT_FALSE(SpriteAt(after, 1000, 700)) << Text(after.At(1000, 700));
}

TEST_F(EditorDisplay, RightClickPaintsWallAndMarkerKeyThenLeftClickTints) {
    // The cursor tile stays lit after the mouse leaves the Element, so the
    // mouse rests on the corner wall (15, 15) between the steps.
    const std::string park = MoveToTile(15, 15);
    Do(park);
    Picture before = Grab();
    ASSERT_TRUE(before.ok) << before.problem;
    const Rgb wall = TilePixel(before, 7, 3);   // '#' of the entry level
    const Rgb floor = TilePixel(before, 5, 3);  // '.' of the entry level
    ASSERT_FALSE(Near(wall, floor, 8)) << Text(wall) << " " << Text(floor);

    // A right click on the floor tile (5, 3) paints a wall.
    Do(MoveToTile(5, 3) + " click 3");
    Do(park);
    Picture painted = qdltest::GrabWhen(
        window_, [&](const Picture& p) { return Near(TilePixel(p, 5, 3), wall, 8); }, 50);
    ASSERT_TRUE(painted.ok);
    if (!Near(TilePixel(painted, 5, 3), wall, 8)) SaveForLooking(painted, "wall");
    EXPECT_TRUE(Near(TilePixel(painted, 5, 3), wall, 8)) << Text(TilePixel(painted, 5, 3)) << " wall " << Text(wall);

    // A click on the side panel, outside the map picture, paints nothing.
    Do(MoveTo(kElementX + 700, kElementY + 300) + " click 3");
    Do(park);
    Picture panelClick = Grab();
    for (int ty = 0; ty < 16; ++ty)
        for (int tx = 0; tx < 16; ++tx)
            if (tx != 15 || ty != 15) {  // the parking tile was lit before
                ASSERT_TRUE(Near(TilePixel(panelClick, tx, ty), TilePixel(painted, tx, ty), 8))
                    << "tile " << tx << "," << ty;
            }

    // Key 1 chooses marker 1; a left click on floor tile (13, 2) then tints
    // it and its floor neighbours, and leaves the wall to its right alone.
    const Rgb floorTile = TilePixel(before, 13, 2);
    const Rgb wallRight = TilePixel(before, 15, 2);
    Do(MoveToTile(12, 5) + " keydown 1");
    Do("keyup 1");
    Do(MoveToTile(13, 2) + " click 1");
    Do(park);
    Picture marked = qdltest::GrabWhen(
        window_, [&](const Picture& p) { return !Near(TilePixel(p, 13, 2), floorTile, 8); }, 50);
    ASSERT_TRUE(marked.ok);
    const Rgb tinted = TilePixel(marked, 13, 2);
    if (Near(tinted, floorTile, 8)) SaveForLooking(marked, "marker");
    EXPECT_FALSE(Near(tinted, floorTile, 8)) << Text(floorTile) << " -> " << Text(tinted);
    EXPECT_FALSE(Near(TilePixel(marked, 13, 1), TilePixel(before, 13, 1), 8));
    EXPECT_FALSE(Near(TilePixel(marked, 12, 2), TilePixel(before, 12, 2), 8));
    EXPECT_TRUE(Near(TilePixel(marked, 15, 2), wallRight, 8));
    // Once a marker is chosen the left button paints markers, not floor:
    // the wall painted before stays a wall.
    EXPECT_TRUE(Near(TilePixel(marked, 5, 3), wall, 8));
}

// Whether some pixel of the rectangle (x0, y0)-(x1, y1), inclusive, has
// red and green above the level (drawn text in a light colour).
bool LightPixelIn(const Picture& p, int x0, int y0, int x1, int y1, int level) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            Rgb c = p.At(x, y);
            if (c.r > level && c.g > level) return true;
        }
    return false;
}

// Row k of the map list ("%02d" at (2, 40 + 18 k) in the Element) is
// drawn in the current map's light colour rather than the others' grey.
bool MapRowIsCurrent(const Picture& p, int row) {
    const int y = kElementY + 40 + 18 * row;
    return LightPixelIn(p, kElementX + 2, y + 2, kElementX + 26, y + 16, 180);
}

// The console road: "open map dm1" typed at the console gives the whole
// editor in a 1152 x 832 window, whose mouse and keys reach the editor;
// ESC in it ends the program.
class EditorConsoleRoad : public qdltest::ConsoleOnDisplay {};

TEST_F(EditorConsoleRoad, OpenMapGivesTheWholeEditorWithItsInputAndEscEnds) {
    qdltest::BackgroundQuandrel& program = program_;
    program.Type("open map dm1\n");
    const std::string window = qdltest::WaitForWindow(qdltest::kEditorCaption, 30);
    ASSERT_FALSE(window.empty()) << program.Output();

    // "use quandrel" opens 600 x 400; the editor's quick load makes it grow.
    std::string size;
    for (int i = 0; i < 100 && (size = qdltest::Geometry(window)) != "1152x832"; ++i) usleep(100000);
    EXPECT_EQ(size, "1152x832");

    auto move = [&](int x, int y) {
        Shell("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
        usleep(400000);
    };
    auto tileX = [](int tx) { return kMapX + 16 * tx + 8; };
    auto tileY = [](int ty) { return kMapY + 16 * ty + 8; };

    move(1000, 700);  // outside the Element: the cursor stays on (0, 0)
    Picture before = qdltest::GrabWhen(window, [](const Picture& p) {
        return MapShows(p) && LightPixelIn(p, kElementX + 610, kElementY + 10, kElementX + 760, kElementY + 28, 150);
    });
    ASSERT_TRUE(before.ok) << before.problem;
    ASSERT_EQ(before.width, 1152);
    // The cursor panel right of the map ("CURSOR : 00 00" at (610, 10)).
    EXPECT_TRUE(LightPixelIn(before, kElementX + 610, kElementY + 10, kElementX + 760, kElementY + 28, 150));
    // The usage bars below it: bar 0 runs from x 620 to 630 with its white
    // frame from y 440 down to 590 and its grey half mark at y 515.
    const Rgb frame = before.At(kElementX + 620, kElementY + 460);
    const Rgb halfMark = before.At(kElementX + 625, kElementY + 515);
    EXPECT_TRUE(frame.r > 200 && frame.g > 200 && frame.b > 200) << Text(frame);
    EXPECT_TRUE(Near(halfMark, Rgb{128, 128, 128}, 16)) << Text(halfMark);
    EXPECT_TRUE(Near(before.At(kElementX + 625, kElementY + 540), Rgb{0, 0, 0}, 8));
    EXPECT_TRUE(MapRowIsCurrent(before, 0));
    EXPECT_FALSE(MapRowIsCurrent(before, 1));

    // Hovering floor tile (5, 3) of the entry level lights it.
    const Rgb floor = LitPixel(before, 5, 3);
    const Rgb wall = TilePixel(before, 7, 3);
    ASSERT_FALSE(Near(wall, floor, 8)) << Text(wall) << " " << Text(floor);
    move(tileX(5), tileY(3));
    Picture hovered = qdltest::GrabWhen(
        window, [&](const Picture& p) { return LitPixel(p, 5, 3).g - floor.g >= 64; }, 50);
    EXPECT_GE(LitPixel(hovered, 5, 3).g - floor.g, 64) << Text(floor) << " -> " << Text(LitPixel(hovered, 5, 3));

    // A right click turns it into wall; seen once the cursor has moved on.
    Shell("xdotool click 3");
    usleep(400000);
    move(tileX(15), tileY(15));
    Picture painted = qdltest::GrabWhen(
        window, [&](const Picture& p) { return Near(TilePixel(p, 5, 3), wall, 8); }, 50);
    EXPECT_TRUE(Near(TilePixel(painted, 5, 3), wall, 8)) << Text(TilePixel(painted, 5, 3)) << " wall " << Text(wall);

    // PageDown shows map 01.
    qdltest::TapKeyInWindow(window, tileX(15), tileY(15), "Next");
    Picture paged = qdltest::GrabWhen(
        window, [](const Picture& p) { return MapRowIsCurrent(p, 1); }, 50);
    EXPECT_TRUE(MapRowIsCurrent(paged, 1));
    EXPECT_FALSE(MapRowIsCurrent(paged, 0));
    if (!MapRowIsCurrent(paged, 1)) paged.SavePpm("/tmp/quandrel_editor_display_paged.ppm");

    qdltest::TapKeyInWindow(window, 1000, 700, "Escape");
    const int code = program.Wait(20);
    const std::string out = program.Output();
    EXPECT_EQ(code, 0) << out;
    EXPECT_TRUE(qdltest::InOrder(out, {"Quick loading gamedata/dm1/pc/pcdm_master.dat as dungeon.\n",
                                       "VRK:>Cleaning up ... \n", "done.\n", "Goodbye!\n"}))
        << out;
}

// A start-up script of the console mode opens the editor; its window
// takes the mouse too.
TEST(EditorStartupScriptRoad, HoverLightsATileAndEscEnds) {
    if (!qdltest::HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    qdltest::TempDir dir;
    dir.CopyRuntime();
    dir.Write("open.script", "open map dm1\n");
    qdltest::BackgroundQuandrel program;
    ASSERT_TRUE(program.Start(dir.Path(), {"-sin", "open.script"}));
    const std::string window = qdltest::WaitForWindow(qdltest::kEditorCaption, 30);
    ASSERT_FALSE(window.empty()) << program.Output();
    Shell("xdotool mousemove --window " + window + " 1000 700");
    Picture before = qdltest::GrabWhen(window, MapShows);
    ASSERT_TRUE(before.ok) << before.problem;
    const Rgb floor = LitPixel(before, 5, 3);
    Shell("xdotool mousemove --window " + window + " " + std::to_string(kMapX + 16 * 5 + 8) + " " +
          std::to_string(kMapY + 16 * 3 + 8));
    Picture hovered = qdltest::GrabWhen(
        window, [&](const Picture& p) { return LitPixel(p, 5, 3).g - floor.g >= 64; }, 50);
    EXPECT_GE(LitPixel(hovered, 5, 3).g - floor.g, 64) << Text(floor) << " -> " << Text(LitPixel(hovered, 5, 3));
    qdltest::TapKeyInWindow(window, 1000, 700, "Escape");
    EXPECT_EQ(program.Wait(20), 0) << program.Output();
}

// The rightmost x in rows y0..y1 (window coordinates, from x0 on) of a
// pixel that passes the test, or -1.
template <class Test>
int RightmostPixel(const Picture& p, int x0, int y0, int y1, Test test) {
    int right = -1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x < p.width; ++x)
            if (test(p.At(x, y)) && x > right) right = x;
    return right;
}

// "open map eob1" and "open map lol" on the demo levels of the runtime
// folder: the editor draws the imported level, and the thing list of a
// tile with an imported creature names it from the importer's table.
TEST(ImportedDungeonDisplay, EobAndLolLevelsShowAndTheCreatureIsNamed) {
    if (!qdltest::HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    for (const char* game : {"eob1", "lol"}) {
        qdltest::TempDir dir;
        dir.CopyRuntime();
        dir.Write("open.script", std::string("open map ") + game + "\n");
        qdltest::BackgroundQuandrel program;
        ASSERT_TRUE(program.Start(dir.Path(), {"-m", "qdle", "-sin", "open.script"})) << game;
        const std::string window = qdltest::WaitForWindow(qdltest::kEditorCaption, 30);
        ASSERT_FALSE(window.empty()) << game << program.Output();
        Shell("xdotool mousemove --window " + window + " 1000 700");
        Picture shown = qdltest::GrabWhen(window, MapShows);
        ASSERT_TRUE(shown.ok) << game << shown.problem;
        // The demo plan: wall at (0, 0), floor at (1, 1) and (4, 1).
        const Rgb wall = TilePixel(shown, 0, 0);
        EXPECT_FALSE(Near(wall, TilePixel(shown, 1, 1), 8)) << game << Text(wall);
        EXPECT_TRUE(Near(LitPixel(shown, 1, 1), LitPixel(shown, 4, 1), 8)) << game;

        if (std::string(game) == "eob1") {
            // The kobold at (2, 1): its red thing line reaches about as far
            // as "CURSOR : 02 01" does, far beyond a bare "4:000 ".
            Shell("xdotool mousemove --window " + window + " " + std::to_string(kMapX + 16 * 2 + 8) + " " +
                  std::to_string(kMapY + 16 * 1 + 8));
            auto red = [](Rgb c) { return c.r > 150 && c.g < 80 && c.b < 80; };
            auto light = [](Rgb c) { return c.r > 150 && c.g > 150; };
            Picture hovered = qdltest::GrabWhen(
                window,
                [&](const Picture& p) {
                    return RightmostPixel(p, kElementX + 610, kElementY + 182, kElementY + 196, red) > 0;
                },
                50);
            ASSERT_TRUE(hovered.ok) << hovered.problem;
            const int start = kElementX + 610;
            const int creature = RightmostPixel(hovered, start, kElementY + 182, kElementY + 196, red) - start;
            const int cursor = RightmostPixel(hovered, start, kElementY + 12, kElementY + 26, light) - start;
            ASSERT_GT(cursor, 40);
            EXPECT_GT(creature * 10, cursor * 6) << "creature line " << creature << " px, cursor line " << cursor;
            if (creature * 10 <= cursor * 6) hovered.SavePpm("/tmp/quandrel_imported_creature.ppm");
        }
        qdltest::TapKeyInWindow(window, 1000, 700, "Escape");
        EXPECT_EQ(program.Wait(20), 0) << game << program.Output();
    }
}

}  // namespace

namespace {

// The console road under a display: the window opens with the map drawn,
// the dump and the map report are written, and the session ends.
TEST(EditorConsoleDisplay, OpenMapThenDumpAtTheConsole) {
    qdltest::TempDir dir;
    dir.CopyRuntime();
    auto r = qdltest::RunQuandrel({}, "open map dm1\ndump dungeon gamedata/dm1/pc/pcdm_master.dat dm\nquit\n",
                                  dir.Path(), true);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(qdltest::InOrder(r.out, {"Quick loading gamedata/dm1/pc/pcdm_master.dat as dungeon.\n",
                                         "GFX Service started.\n", "... done.", "Cleaning up ... ", "done.\n"}));
    EXPECT_EQ(r.err.find("GFX Service can't start."), std::string::npos);
    EXPECT_TRUE(dir.Exists("output/debug_pcdm_master.dump"));
    EXPECT_TRUE(dir.Exists("output/pcdm_master.rep"));
}

}  // namespace
