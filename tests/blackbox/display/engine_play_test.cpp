// The engine window of the real quandrel binary ("-m vrkg -noaudio" in a
// copy of the runtime folder, under xvfb-run), played as a player would
// with xdotool: the view of the demo dungeon's start, the interface over
// it, a click on an arrow, the camera key and ESC; and the first minute of
// the demo: the champion from the mirror, the first door, the creature
// behind it. Colours are judged by their dominant channel, as the data
// set's flat pictures differ by hue.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "support/x_display_support.h"

namespace {

using qdltest::Picture;
using qdltest::Rgb;
using qdltest::TempDir;
using qdltest::Cyan;
using qdltest::Dominant;
using qdltest::Text;

constexpr int kParkX = 1000, kParkY = 740;  // the mouse, out of every test point's way

bool Black(Rgb p) { return p.r < 24 && p.g < 24 && p.b < 24; }

// The engine's game window, found by the start of its title.
std::string WaitForGameWindow(int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        const std::string ids = qdltest::Shell("xdotool search --name '^Force Dungeon Master View' 2>/dev/null");
        if (!ids.empty()) return ids.substr(0, ids.find('\n'));
        qdltest::Shell("sleep 0.1");
    }
    return "";
}

class EnginePlay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!qdltest::HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
        dir_.CopyRuntime();
    }
    void TearDown() override {
        if (program_.Running() && program_.StillRunning()) program_.Wait(0);
    }

    // Starts the engine and waits (at most 20 s) until the view shows its
    // pictures: the wall ahead in the view's centre.
    void Start() {
        ASSERT_TRUE(program_.Start(dir_.Path(), {"-m", "vrkg", "-noaudio"}));
        window_ = WaitForGameWindow(30);
        ASSERT_FALSE(window_.empty()) << program_.Output();
        // GLUT leaves the window at (-1, -1) where no window manager places
        // it; a window reaching past the screen's edge cannot be read.
        qdltest::Shell("xdotool windowmove " + window_ + " 0 0");
        qdltest::MoveMouseInWindow(window_, kParkX, kParkY);
        view_ = qdltest::GrabWhen(window_, [](const Picture& p) { return ViewShown(p); }, 200);
        ASSERT_TRUE(view_.ok) << view_.problem;
        if (!ViewShown(view_)) view_.SavePpm(dir_.Path() + "/../engine_view.ppm");
        ASSERT_TRUE(ViewShown(view_)) << "centre " << Text(view_.At(358, 384)) << "\n" << program_.Output();
    }

    static bool ViewShown(const Picture& p) {
        return Dominant(p.At(358, 384)) == kWall && Dominant(p.At(358, 500)) == kFloor &&
               Dominant(p.At(358, 140)) == kCeiling;
    }

    // The data set's flat pictures: walls red, floors green, ceilings blue.
    static const char kWall, kFloor, kCeiling;

    TempDir dir_;
    qdltest::BackgroundQuandrel program_;
    std::string window_;
    Picture view_;
};

const char EnginePlay::kWall = 'r';
const char EnginePlay::kFloor = 'g';
const char EnginePlay::kCeiling = 'b';

TEST_F(EnginePlay, ShowsTheStartTurnsOnAClickAndEndsOnEscapeWithoutDebugFiles) {
    Start();
    if (HasFatalFailure()) return;
    // The view: wall ahead at the centre, floor below, ceiling above.
    EXPECT_EQ(Dominant(view_.At(358, 384)), kWall) << Text(view_.At(358, 384));
    EXPECT_EQ(Dominant(view_.At(358, 500)), kFloor) << Text(view_.At(358, 500));
    EXPECT_EQ(Dominant(view_.At(358, 140)), kCeiling) << Text(view_.At(358, 140));
    // The forward arrow in zone 12, multiplied by the interface colour (0, 1, 1).
    // (The forward arrow's picture is cyan, so the product stays cyan.)
    EXPECT_TRUE(Cyan(view_.At(875, 526))) << Text(view_.At(875, 526));
    // No colour key shows anywhere.
    int magenta = 0;
    for (const Rgb& p : view_.pixels)
        if (std::abs(p.r - 255) <= 16 && p.g <= 16 && std::abs(p.b - 255) <= 16) ++magenta;
    EXPECT_EQ(magenta, 0);

    // Zone 13 turns right: once the turn ends, the wall beside the start
    // fills the lower view.
    qdltest::ClickInWindow(window_, 967, 526);
    qdltest::MoveMouseInWindow(window_, kParkX, kParkY);
    const Picture turned =
        qdltest::GrabWhen(window_, [](const Picture& p) { return Dominant(p.At(358, 500)) == kWall; }, 100);
    EXPECT_EQ(Dominant(turned.At(358, 500)), kWall) << Text(turned.At(358, 500));

    qdltest::TapKeyInWindow(window_, kParkX, kParkY, "Escape");
    const int code = program_.Wait(20);
    EXPECT_EQ(code, 1) << program_.Output();
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() + "/3D_init.txt"));
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
        EXPECT_NE(entry.path().filename().string().rfind("vrk.debug.", 0), 0u) << entry.path();
}

TEST_F(EnginePlay, TheCameraKeyDrawsTheTopBandAndWritesTheViewLine) {
    Start();
    if (HasFatalFailure()) return;
    auto line = [](const Picture& p) {
        std::vector<Rgb> pixels;
        for (int y = 670; y <= 693; ++y)
            for (int x = 10; x < 700; ++x) pixels.push_back(p.At(x, y));
        return pixels;
    };
    const std::vector<Rgb> before = line(view_);
    EXPECT_FALSE(Black(view_.At(358, 130))) << Text(view_.At(358, 130));
    qdltest::TapKeyInWindow(window_, kParkX, kParkY, "v");
    const Picture after = qdltest::GrabWhen(window_, [](const Picture& p) { return Black(p.At(358, 130)); }, 100);
    EXPECT_TRUE(Black(after.At(358, 130))) << Text(after.At(358, 130));
    const std::vector<Rgb> now = line(after);
    int changed = 0, cyan = 0;
    for (size_t i = 0; i < now.size(); ++i) {
        if (std::abs(now[i].r - before[i].r) + std::abs(now[i].g - before[i].g) + std::abs(now[i].b - before[i].b) >
            48)
            ++changed;
        if (Cyan(now[i])) ++cyan;
    }
    EXPECT_GT(changed, 50);
    EXPECT_GT(cyan, 50);
    qdltest::TapKeyInWindow(window_, kParkX, kParkY, "Escape");
    const int code = program_.Wait(20);
    EXPECT_NE(code, 134);
    EXPECT_NE(code, 139);
    EXPECT_EQ(code, 1) << program_.Output();
}

// The buttons of the movement panel and the zones of the view (window of
// 1024 x 768).
constexpr int kTurnLeftX = 783, kTurnRightX = 967, kForwardX = 875, kMoveY = 526;
constexpr int kWallAheadX = 358, kWallAheadY = 326;  // zone 8
constexpr int kAcceptX = 385, kAcceptY = 435;        // zone 96
constexpr int kDoorButtonX = 551, kDoorButtonY = 292;  // zone 10

bool PortraitColour(Rgb p) { return p.r >= 200 && p.g >= 150 && p.b >= 110; }

// The green rows of the first champion's health bar, right of its portrait.
int HealthBarRows(const Picture& p) {
    int rows = 0;
    for (int y = 0; y < 96; ++y) rows += Dominant(p.At(99, y)) == 'g' ? 1 : 0;
    return rows;
}

TEST_F(EnginePlay, AChampionFromTheMirrorMeetsTheCreatureBehindTheFirstDoor) {
    Start();
    if (HasFatalFailure()) return;
    EXPECT_FALSE(PortraitColour(view_.At(48, 48))) << "no champion yet: " << Text(view_.At(48, 48));
    auto click = [&](int x, int y) {
        qdltest::ClickInWindow(window_, x, y);
        qdltest::MoveMouseInWindow(window_, kParkX, kParkY);
    };
    auto lowerView = [](char kind) { return [kind](const Picture& p) { return Dominant(p.At(358, 500)) == kind; }; };

    // One turn to the left faces the mirror's wall.
    click(kTurnLeftX, kMoveY);
    Picture p = qdltest::GrabWhen(window_, lowerView(kWall), 100);
    ASSERT_EQ(Dominant(p.At(358, 500)), kWall) << Text(p.At(358, 500));
    // A click on it offers its champion; accepting puts the portrait, the
    // hands and the bars in the top band and shows the attack panel.
    click(kWallAheadX, kWallAheadY);
    p = qdltest::GrabWhen(window_, [](const Picture& q) { return PortraitColour(q.At(48, 48)); }, 100);
    ASSERT_TRUE(PortraitColour(p.At(48, 48))) << Text(p.At(48, 48)) << "\n" << program_.Output();
    click(kAcceptX, kAcceptY);
    p = qdltest::GrabWhen(window_, [](const Picture& q) { return Dominant(q.At(750, 360)) == 'g'; }, 100);
    EXPECT_TRUE(PortraitColour(p.At(48, 48))) << Text(p.At(48, 48));
    EXPECT_FALSE(Black(p.At(25, 115))) << "a hand: " << Text(p.At(25, 115));
    const int fullBar = HealthBarRows(p);
    EXPECT_GT(fullBar, 80);
    EXPECT_EQ(Dominant(p.At(750, 360)), 'g') << "the attack panel: " << Text(p.At(750, 360));

    // Back north, one step, east: the first door two squares ahead; a step
    // more and it fills the view's centre with its picture.
    click(kTurnRightX, kMoveY);
    p = qdltest::GrabWhen(window_, lowerView(kFloor), 100);
    ASSERT_EQ(Dominant(p.At(358, 500)), kFloor) << Text(p.At(358, 500));
    click(kForwardX, kMoveY);
    p = qdltest::GrabWhen(window_, lowerView(kWall), 100);
    ASSERT_EQ(Dominant(p.At(358, 500)), kWall) << Text(p.At(358, 500));
    click(kTurnRightX, kMoveY);
    p = qdltest::GrabWhen(window_, lowerView(kFloor), 100);
    ASSERT_EQ(Dominant(p.At(358, 500)), kFloor) << Text(p.At(358, 500));
    qdltest::Shell("sleep 0.5");
    click(kForwardX, kMoveY);
    p = qdltest::GrabWhen(window_, [](const Picture& q) { return Cyan(q.At(358, 384)); }, 100);
    ASSERT_TRUE(Cyan(p.At(358, 384))) << "the door's picture: " << Text(p.At(358, 384));
    EXPECT_FALSE(Dominant(p.At(358, 384)) == kWall);

    // Its button opens it.
    click(kDoorButtonX, kDoorButtonY);
    p = qdltest::GrabWhen(window_, [](const Picture& q) { return !Cyan(q.At(358, 384)); }, 100);
    EXPECT_FALSE(Cyan(p.At(358, 384))) << "open: " << Text(p.At(358, 384));

    // The creature of the closet behind it strikes within a minute.
    p = qdltest::GrabWhen(window_, [&](const Picture& q) { return HealthBarRows(q) < fullBar - 2; }, 600);
    EXPECT_LT(HealthBarRows(p), fullBar - 2) << program_.Output();

    qdltest::TapKeyInWindow(window_, kParkX, kParkY, "Escape");
    const int code = program_.Wait(20);
    // Escape ends the run with 1; a party killed meanwhile ends it too.
    EXPECT_EQ(code, 1) << program_.Output();
}

}  // namespace
