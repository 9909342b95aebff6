// The creature animator of the real quandrel binary under xvfb-run:
// "quandrel -m anm2 -fin t/out.dat" on an archive built by "fastbuild
// gdat2" from a creature folder. The window's pixels show creature 0's
// views where the viewer blits them, the front view steps through the
// frames of the sequence, and SDL's disk audio driver records the
// creature's sound. ESC ends the run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "support/gdat/creature_archive_fixture.h"
#include "support/test_support.h"
#include "support/x_display_support.h"

namespace {

using qdltest::Picture;
using qdltest::Rgb;
namespace cf = creaturefixture;

// The middle of view v's picture (48 x 40) at the viewer's blit corners.
constexpr int kViewX[4] = {400, 320, 400, 480};
constexpr int kViewY[4] = {25, 200, 375, 200};
int MidX(int v) { return kViewX[v] + 24; }
int MidY(int v) { return kViewY[v] + 20; }

bool IsRed(Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; }
bool IsGreen(Rgb c) { return c.g > 200 && c.r < 60 && c.b < 60; }
bool IsBlue(Rgb c) { return c.b > 200 && c.r < 60 && c.g < 60; }
bool IsYellow(Rgb c) { return c.r > 200 && c.g > 200 && c.b < 60; }

// Whether a pixel of the rectangle has the pink of the CREATURE line.
bool PinkIn(const Picture& p, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Rgb c = p.At(x, y);
            if (c.r > 200 && c.b > 200 && c.g > 80 && c.g < 180) return true;
        }
    return false;
}

// Whether line k of the sequence list (at (10, 40 + 20 k) in the Element
// at (4, 4)) is drawn in the selected line's (192, 255, 192) rather than
// the others' (128, 192, 128).
bool BrightRow(const Picture& p, int k) {
    int best = 0;
    for (int y = 44 + 20 * k; y < 62 + 20 * k; ++y)
        for (int x = 14; x < 240; ++x) best = std::max(best, p.At(x, y).r);
    return best > 170;
}

// Whether the raw signed 16-bit samples hold a sample away from silence.
bool HasSound(const std::string& raw) {
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        const int16_t s =
            static_cast<int16_t>(static_cast<unsigned char>(raw[i]) | static_cast<unsigned char>(raw[i + 1]) << 8);
        if (s > 1000 || s < -1000) return true;
    }
    return false;
}

class AnimatorDisplay : public ::testing::Test {
protected:
    // Builds t/out.dat and starts the animator on it with the disk audio
    // driver writing audio.raw in the test folder.
    void StartOn(const cf::Options& options) {
        if (!qdltest::HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
        dir_.CopyRuntime();
        cf::WriteCreatureFolder(dir_, "t", options);
        dir_.Write("b.script", "fastbuild gdat2 t/build.script t/out.dat\n");
        auto built = qdltest::RunQuandrel({"-sin", "b.script", "-soff"}, "", dir_.Path());
        ASSERT_EQ(built.exitCode, 0) << built.out << built.err;
        Launch("t/out.dat");
    }
    void Launch(const std::string& archive) {
        qdltest::BackgroundQuandrel::Options run;
        run.audioDriver = "disk";
        setenv("SDL_DISKAUDIOFILE", (dir_.Path() + "/audio.raw").c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "20", 1);
        const bool started = program_.Start(dir_.Path(), {"-m", "anm2", "-fin", archive}, run);
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
        ASSERT_TRUE(started);
        window_ = qdltest::WaitForWindow(qdltest::kEditorCaption, 30);
        ASSERT_FALSE(window_.empty()) << program_.Output();
    }
    void TearDown() override {
        if (window_.empty()) return;
        qdltest::TapKeyInWindow(window_, 1000, 700, "Escape");
        const int code = program_.Wait(20);
        EXPECT_EQ(code, 0) << program_.Output();
        EXPECT_TRUE(qdltest::InOrder(program_.Output(), {"Cleaning up ... \n", "done.\n"})) << program_.Output();
    }
    Picture WaitFor(const std::function<bool(const Picture&)>& ready) const {
        return qdltest::GrabWhen(window_, ready, 100);
    }

    qdltest::TempDir dir_;
    qdltest::BackgroundQuandrel program_;
    std::string window_;
};

TEST_F(AnimatorDisplay, DrawsStepsAndSoundsCreatureZero) {
    StartOn(cf::Options());
    // Frame 0: red back view, green side views, blue front view.
    Picture first = WaitFor([](const Picture& p) { return IsRed(p.At(MidX(0), MidY(0))); });
    ASSERT_TRUE(first.ok) << first.problem;
    if (!IsRed(first.At(MidX(0), MidY(0)))) first.SavePpm("/tmp/quandrel_animator_first.ppm");
    EXPECT_TRUE(IsRed(first.At(MidX(0), MidY(0)))) << Text(first.At(MidX(0), MidY(0)));
    EXPECT_TRUE(IsGreen(first.At(MidX(1), MidY(1)))) << Text(first.At(MidX(1), MidY(1)));
    EXPECT_TRUE(IsGreen(first.At(MidX(3), MidY(3)))) << Text(first.At(MidX(3), MidY(3)));
    // The picture's corner sits where the viewer puts it.
    EXPECT_TRUE(IsRed(first.At(kViewX[0] + 1, kViewY[0] + 1)));
    EXPECT_FALSE(IsRed(first.At(kViewX[0] - 2, kViewY[0] + 10)));
    // The CREATURE line in the Element's corner.
    EXPECT_TRUE(PinkIn(first, 4, 4, 160, 22));

    // The front view steps: blue on frame 0, yellow on frame 1, and back.
    Picture blue = WaitFor([](const Picture& p) { return IsBlue(p.At(MidX(2), MidY(2))); });
    EXPECT_TRUE(IsBlue(blue.At(MidX(2), MidY(2)))) << Text(blue.At(MidX(2), MidY(2)));
    Picture yellow = WaitFor([](const Picture& p) { return IsYellow(p.At(MidX(2), MidY(2))); });
    EXPECT_TRUE(IsYellow(yellow.At(MidX(2), MidY(2)))) << Text(yellow.At(MidX(2), MidY(2)));
    Picture again = WaitFor([](const Picture& p) { return IsBlue(p.At(MidX(2), MidY(2))); });
    EXPECT_TRUE(IsBlue(again.At(MidX(2), MidY(2))));
    // The sequence stays in frames 0-1: the back view never turns yellow
    // (frame 2) while it plays.
    EXPECT_TRUE(IsRed(yellow.At(MidX(0), MidY(0))));

    // The sound was acquired at load and plays on frame 1: the disk driver
    // has written non-silent samples.
    EXPECT_NE(program_.Output().find("Acquiring sound 0 (v "), std::string::npos) << program_.Output();
    // Once at load, then each time frame 1 begins.
    EXPECT_TRUE(qdltest::WaitFor([&] { return qdltest::CountOf(program_.Output(), "SRVAUD> Play Sound ") >= 3; }, 5000))
        << program_.Output();
    EXPECT_TRUE(qdltest::WaitFor([&] { return HasSound(qdltest::ReadWholeFile(dir_.Path() + "/audio.raw")); }, 5000))
        << qdltest::ReadWholeFile(dir_.Path() + "/audio.raw").size() << " bytes of audio";
}

TEST_F(AnimatorDisplay, DamagedTablesAreReportedOnceAndTheRestIsDrawn) {
    cf::Options o;
    o.sequences.push_back(0x99);  // 9 bytes: not whole 4-byte sets
    o.frameInfo.pop_back();       // 15 bytes: not whole 4-byte records
    StartOn(o);
    // The frames are drawn all the same (without the frame info every
    // frame is the last of its sequence: frame 0 stays).
    Picture p = WaitFor([](const Picture& q) { return IsRed(q.At(MidX(0), MidY(0))); });
    EXPECT_TRUE(IsRed(p.At(MidX(0), MidY(0))));
    EXPECT_TRUE(IsBlue(p.At(MidX(2), MidY(2))));
    // Many redraws later each damaged table has one error line.
    usleep(1500000);
    Picture later = qdltest::Grab(window_);
    EXPECT_TRUE(IsBlue(later.At(MidX(2), MidY(2))));
    const std::string out = program_.Output();
    EXPECT_EQ(qdltest::CountOf(out, "sequence (FB 00 00) table holds 9 bytes"), 1u) << out;
    EXPECT_EQ(qdltest::CountOf(out, "frame info (FC 00 00) table holds 15 bytes"), 1u) << out;
    EXPECT_EQ(qdltest::CountOf(out, "frame (FD 00 00) table"), 0u) << out;
}

// The demo archive of the runtime folder, as the README shows it: the
// rat's back view (a white frame) where view 0 is drawn.
TEST_F(AnimatorDisplay, DemoArchiveShowsTheRat) {
    if (!qdltest::HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    dir_.CopyRuntime();
    Launch("gamedata/dm2sk/pc/graphics.dat");
    auto white = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    Picture p = WaitFor([&](const Picture& q) { return white(q.At(kViewX[0] + 5, kViewY[0])); });
    EXPECT_TRUE(white(p.At(kViewX[0] + 5, kViewY[0]))) << Text(p.At(kViewX[0] + 5, kViewY[0]));
    EXPECT_NE(program_.Output().find("Acquiring sound 0 (v 4) for creature 0 ...\n"), std::string::npos)
        << program_.Output();

    // The wheel selects the second sequence: its line turns bright, the
    // first one dim.
    EXPECT_TRUE(BrightRow(p, 0));
    EXPECT_FALSE(BrightRow(p, 1));
    qdltest::Shell("xdotool mousemove --window " + window_ + " 300 300 click 5");
    Picture wheeled = WaitFor([](const Picture& q) { return BrightRow(q, 1); });
    EXPECT_TRUE(BrightRow(wheeled, 1));
    EXPECT_FALSE(BrightRow(wheeled, 0));
}

}  // namespace
