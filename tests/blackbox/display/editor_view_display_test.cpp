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

int Brightness(Rgb c)
{
    return c.r + c.g + c.b;
}

bool Near(Rgb a, Rgb b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// A pixel of a tile of the map picture, away from the thing spots at the
// tile's corners.
Rgb TilePixel(const Picture& p, int tx, int ty)
{
    return p.At(kMapX + 16 * tx + 8, kMapY + 16 * ty + 8);
}

bool MapShows(const Picture& p)
{
    return Brightness(TilePixel(p, 1, 1)) > 0;
}

class EditorDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!qdltest::HaveXdotool())
            GTEST_SKIP() << "xdotool is not installed";
        dir_.CopyRuntime();
        dir_.Write("open.script", "open map dm1\n");
        ASSERT_TRUE(program_.Start(dir_.Path(), {"-m", "qdle", "-sin", "open.script"}));
        window_ = qdltest::WaitForWindow(qdltest::kEditorCaption, 30);
        ASSERT_FALSE(window_.empty()) << program_.Output();
        // The first redraws follow the quick load within a few 10 ms passes;
        // wait until the map picture shows.
        qdltest::GrabWhen(window_, MapShows);
    }
    void TearDown() override
    {
        if (!window_.empty()) {
            qdltest::TapKeyInWindow(window_, 1000, 700, "Escape");
            int code = program_.Wait(20);
            EXPECT_EQ(code, 0) << program_.Output();
        }
    }

    Picture Grab() const { return qdltest::Grab(window_); }
    // Runs xdotool with the window's mouse position, then lets a few
    // redraws pass.
    void Do(const std::string& actions) const
    {
        Shell("xdotool " + actions);
        usleep(400000);
    }
    std::string MoveTo(int windowX, int windowY) const
    {
        return "mousemove --window " + window_ + " " + std::to_string(windowX) + " " +
               std::to_string(windowY);
    }
    std::string MoveToTile(int tx, int ty) const
    {
        return MoveTo(kMapX + 16 * tx + 8, kMapY + 16 * ty + 8);
    }
    void SaveForLooking(const Picture& p, const char* name) const
    {
        // Kept outside the test's folder, which is removed at the end.
        p.SavePpm(std::string("/tmp/quandrel_editor_display_") + name + ".ppm");
    }

    qdltest::TempDir dir_;
    qdltest::BackgroundQuandrel program_;
    std::string window_;
};

TEST_F(EditorDisplay, ShowsTheMapWithCursorSpriteAndHighlightedCursorTile)
{
    // Mouse outside the editor Element: the cursor stays on tile (0, 0).
    Do(MoveTo(1000, 700));
    Picture before = Grab();
    ASSERT_TRUE(before.ok) << before.problem;

    // The cursor sprite of the redraw sits at the window's top-left corner
    // in (64, 255, 64) as the 16-bit window packs it: green well above red
    // and blue.
    Rgb sprite = before.At(2, 2);
    EXPECT_GT(sprite.g, 150) << Text(sprite);
    EXPECT_LT(sprite.r, 100) << Text(sprite);
    EXPECT_LT(sprite.b, 100) << Text(sprite);

    // Floor tiles (1, 1) and (2, 1) of the entry level look the same while
    // neither is under the cursor.
    Rgb floorA = TilePixel(before, 2, 1);
    Rgb floorB = TilePixel(before, 1, 2);
    EXPECT_TRUE(Near(floorA, floorB, 8)) << Text(floorA) << " " << Text(floorB);

    // The mouse on tile (2, 1) makes it the cursor tile, brightened with
    // most of the gain in green.
    Do(MoveToTile(2, 1));
    // On a busy machine the redraw can come late: wait for the change.
    Picture after = qdltest::GrabWhen(window_, [&](const Picture& p) {
        return TilePixel(p, 2, 1).g - floorA.g >= 64;
    }, 50);
    ASSERT_TRUE(after.ok) << after.problem;
    Rgb lit = TilePixel(after, 2, 1);
    if (lit.g - floorA.g < 64)
        SaveForLooking(after, "highlight");
    EXPECT_GE(lit.g - floorA.g, 64) << Text(floorA) << " -> " << Text(lit);
    EXPECT_GE(lit.g - floorA.g, lit.r - floorA.r);
    // The tile it left returns to its own colour.
    EXPECT_TRUE(Near(TilePixel(after, 1, 2), floorB, 8));
}

TEST_F(EditorDisplay, RightClickPaintsWallAndMarkerKeyThenLeftClickTints)
{
    // The cursor tile stays lit after the mouse leaves the Element, so the
    // mouse rests on the corner wall (15, 15) between the steps.
    const std::string park = MoveToTile(15, 15);
    Do(park);
    Picture before = Grab();
    ASSERT_TRUE(before.ok) << before.problem;
    const Rgb wall = TilePixel(before, 7, 3);     // '#' of the entry level
    const Rgb floor = TilePixel(before, 5, 3);    // '.' of the entry level
    ASSERT_FALSE(Near(wall, floor, 8)) << Text(wall) << " " << Text(floor);

    // A right click on the floor tile (5, 3) paints a wall.
    Do(MoveToTile(5, 3) + " click 3");
    Do(park);
    Picture painted = qdltest::GrabWhen(window_, [&](const Picture& p) {
        return Near(TilePixel(p, 5, 3), wall, 8);
    }, 50);
    ASSERT_TRUE(painted.ok);
    if (!Near(TilePixel(painted, 5, 3), wall, 8))
        SaveForLooking(painted, "wall");
    EXPECT_TRUE(Near(TilePixel(painted, 5, 3), wall, 8))
        << Text(TilePixel(painted, 5, 3)) << " wall " << Text(wall);

    // A click on the side panel, outside the map picture, paints nothing.
    Do(MoveTo(kElementX + 700, kElementY + 300) + " click 3");
    Do(park);
    Picture panelClick = Grab();
    for (int ty = 0; ty < 16; ++ty)
        for (int tx = 0; tx < 16; ++tx)
            if (tx != 15 || ty != 15) {   // the parking tile was lit before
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
    Picture marked = qdltest::GrabWhen(window_, [&](const Picture& p) {
        return !Near(TilePixel(p, 13, 2), floorTile, 8);
    }, 50);
    ASSERT_TRUE(marked.ok);
    const Rgb tinted = TilePixel(marked, 13, 2);
    if (Near(tinted, floorTile, 8))
        SaveForLooking(marked, "marker");
    EXPECT_FALSE(Near(tinted, floorTile, 8)) << Text(floorTile) << " -> " << Text(tinted);
    EXPECT_FALSE(Near(TilePixel(marked, 13, 1), TilePixel(before, 13, 1), 8));
    EXPECT_FALSE(Near(TilePixel(marked, 12, 2), TilePixel(before, 12, 2), 8));
    EXPECT_TRUE(Near(TilePixel(marked, 15, 2), wallRight, 8));
    // Once a marker is chosen the left button paints markers, not floor:
    // the wall painted before stays a wall.
    EXPECT_TRUE(Near(TilePixel(marked, 5, 3), wall, 8));
}

// At the console, "open map dm1" opens the 600 x 400 window of "use
// quandrel" (the quick load keeps that size) with the map drawn in it.
TEST(EditorConsoleWindow, OpenMapOpensThe600x400WindowWithTheMap)
{
    if (!qdltest::HaveXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    qdltest::TempDir dir;
    dir.CopyRuntime();
    qdltest::BackgroundQuandrel program;
    ASSERT_TRUE(program.Start(dir.Path(), {}));
    program.Type("open map dm1\n");
    const std::string window = qdltest::WaitForWindow(qdltest::kEditorCaption, 30);
    ASSERT_FALSE(window.empty()) << program.Output();
    EXPECT_EQ(qdltest::Geometry(window), "600x400");
    Picture p = qdltest::GrabWhen(window, MapShows);
    ASSERT_TRUE(p.ok) << p.problem;
    EXPECT_EQ(p.width, 600);
    EXPECT_GT(Brightness(TilePixel(p, 1, 1)), 0);
    program.Type("quit\n");
    EXPECT_EQ(program.Wait(20), 0) << program.Output();
    EXPECT_NE(program.Output().find("Quick loading gamedata/dm1/pc/pcdm_master.dat as dungeon."),
              std::string::npos);
}

} // namespace

namespace {

// The console road under a display: the window opens with the map drawn,
// the dump and the map report are written, and the session ends.
TEST(EditorConsoleDisplay, OpenMapThenDumpAtTheConsole)
{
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

} // namespace
