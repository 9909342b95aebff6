// The graphics service on a real X display (run under xvfb-run): the
// window carries the caption and the first size asked for, and what the
// primitives write reaches the window's pixels in the service's packing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "host/gui.h"
#include "host/server_gfx.h"
#include "support/test_support.h"
#include "x_window_reader.h"

namespace {

const char* const kCaption = "Quandrel v0.99.lambda";

// Opens the window once for this program, on the X display.
unsigned long TheWindow() {
    static unsigned long window = [] {
        unsetenv("SDL_VIDEODRIVER");
        bool ok = false;
        qdltest::Capture([&] { ok = ServerGFX_Init(320, 240, 16, false); });
        if (!ok) return 0ul;
        // The X server names the window a moment after SDL returns; on a
        // busy machine that moment can be long.
        for (int tries = 0; tries < 100; ++tries) {
            if (unsigned long w = xreader::FindWindowByName(kCaption)) return w;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 0ul;
    }();
    return window;
}

class GfxDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
        ASSERT_NE(TheWindow(), 0ul) << "no window captioned " << kCaption;
    }
};

TEST_F(GfxDisplay, TheWindowKeepsTheFirstSize) {
    int w = 0, h = 0;
    ASSERT_TRUE(xreader::WindowSize(TheWindow(), &w, &h));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    bool again = true;
    qdltest::Capture([&] { again = ServerGFX_Init(640, 480, 16, false); });
    EXPECT_FALSE(again);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(xreader::FindWindowByName(kCaption), TheWindow());
    ASSERT_TRUE(xreader::WindowSize(TheWindow(), &w, &h));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
}

bool FillWhite(Element*) {
    GfxRect(0, 0, 9, 9, 255, 255, 255, true);
    return true;
}

TEST_F(GfxDisplay, ARedrawShowsTheElementAndTheCursorSprite) {
    static Screen* screen = [] {
        Screen* s = Screen_Create();
        Element* e = Element_Create(&FillWhite, nullptr);
        e->Move(40, 40);
        e->Resize(20, 20);
        s->AddElement(e);
        return s;
    }();
    ASSERT_TRUE(ServerGFX_SetScreen(screen));
    ASSERT_TRUE(ServerGFX_Redraw());

    int r = 0, g = 0, b = 0;
    // White through the service's packing: green keeps only its top three
    // bits, so it shows clearly darker than red and blue.
    ASSERT_TRUE(xreader::ReadPixel(TheWindow(), 45, 45, &r, &g, &b));
    EXPECT_GE(r, 230);
    EXPECT_GE(b, 240);
    EXPECT_GE(g, 200);
    EXPECT_LE(g, 235);
    // The yellow outline at (39, 39).
    ASSERT_TRUE(xreader::ReadPixel(TheWindow(), 39, 39, &r, &g, &b));
    EXPECT_GE(r, 230);
    EXPECT_GE(g, 200);
    EXPECT_LE(b, 10);
    // Outside the Element: cleared to black.
    ASSERT_TRUE(xreader::ReadPixel(TheWindow(), 100, 100, &r, &g, &b));
    EXPECT_EQ(r + g + b, 0);
    // The cursor sprite at (0, 0), blitted in SDL's own conversion.
    ASSERT_TRUE(xreader::ReadPixel(TheWindow(), 8, 8, &r, &g, &b));
    EXPECT_NEAR(r, 64, 8);
    EXPECT_GE(g, 245);
    EXPECT_NEAR(b, 64, 8);
    ASSERT_TRUE(xreader::ReadPixel(TheWindow(), 16, 16, &r, &g, &b));
    EXPECT_EQ(r + g + b, 0);
}

}  // namespace
