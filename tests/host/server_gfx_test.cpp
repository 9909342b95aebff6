// Graphics service on SDL's dummy video driver: the pixels the primitives
// write into the window surface, the one-time initialisation, and the life
// of the drawing thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/gimage.h"
#include "gfx_window_fixture.h"
#include "host/gui.h"
#include "host/server_gfx.h"
#include "support/test_support.h"

namespace {

using gfxtest::Mapped;
using gfxtest::Pixel;

class GfxTest : public ::testing::Test {
protected:
    void SetUp() override {
        GFX_NEED_WINDOW(64, 64);
        GfxResetOffset();
        ServerGFX_Clear();
    }
    void TearDown() override {
        ServerGFX_SetRecorder(nullptr);
        GfxResetOffset();
    }
    static int CountPixels(uint16_t value) {
        SDL_Surface* s = ServerGFX_GetSurface();
        int n = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) n += Pixel(x, y) == value;
        return n;
    }
};

TEST_F(GfxTest, PixelsArePackedWithReducedRedAndGreen) {
    struct Case {
        int r, g, b;
        uint16_t word;
    };
    const Case cases[] = {
        {255, 255, 255, 0xF71F}, {0, 0, 0, 0x0000},      {255, 0, 0, 0xF000},
        {0, 255, 0, 0x0700},     {0, 0, 255, 0x001F},    {15, 31, 7, 0x0000},
        {16, 32, 8, 0x1101},     {128, 64, 200, 0x8219}, {64, 255, 64, 0x4708},
    };
    int x = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(GfxPutPixel(x, 1, c.r, c.g, c.b));
        EXPECT_EQ(Pixel(x, 1), c.word) << c.r << "," << c.g << "," << c.b;
        // Little-endian word at y * pitch + 2x.
        const uint8_t* row =
            static_cast<const uint8_t*>(ServerGFX_GetSurface()->pixels) + ServerGFX_GetSurface()->pitch;
        EXPECT_EQ(row[2 * x], c.word & 0xFF);
        EXPECT_EQ(row[2 * x + 1], c.word >> 8);
        ++x;
    }
}

TEST_F(GfxTest, PixelPositionsFollowTheOffsetAndStayInsideTheWindow) {
    SDL_Surface* s = ServerGFX_GetSurface();
    EXPECT_FALSE(GfxPutPixel(-1, 0, 255, 255, 255));
    EXPECT_FALSE(GfxPutPixel(0, -1, 255, 255, 255));
    EXPECT_FALSE(GfxPutPixel(s->w, 0, 255, 255, 255));
    EXPECT_FALSE(GfxPutPixel(0, s->h, 255, 255, 255));
    EXPECT_FALSE(GfxPutPixel(INT_MAX, INT_MAX, 255, 255, 255));
    EXPECT_EQ(CountPixels(0xF71F), 0);
    EXPECT_TRUE(GfxPutPixel(s->w - 1, s->h - 1, 255, 255, 255));
    EXPECT_EQ(Pixel(s->w - 1, s->h - 1), 0xF71F);

    GfxSetOffset(4, 4);
    EXPECT_TRUE(GfxPutPixel(-1, 0, 255, 255, 255));
    EXPECT_EQ(Pixel(3, 4), 0xF71F);
    EXPECT_FALSE(GfxPutPixel(-5, 0, 255, 255, 255));
    // An offset near the integer limit does not wrap around into the window.
    GfxSetOffset(INT_MAX, 0);
    EXPECT_FALSE(GfxPutPixel(INT_MAX, 0, 255, 255, 255));
    GfxResetOffset();
    int ox = 7, oy = 7;
    GfxGetOffset(&ox, &oy);
    EXPECT_EQ(ox, 0);
    EXPECT_EQ(oy, 0);
}

TEST_F(GfxTest, RectanglesIncludeBothCorners) {
    // One pixel, drawn as an outline.
    GfxRect(0, 0, 0, 0, 255, 255, 255, false);
    EXPECT_EQ(CountPixels(0xF71F), 1);
    EXPECT_EQ(Pixel(0, 0), 0xF71F);
    ServerGFX_Clear();

    // Outline (10,20)-(15,24): the border only.
    GfxRect(10, 20, 15, 24, 255, 0, 0, false);
    EXPECT_EQ(CountPixels(0xF000), 2 * 6 + 2 * 3);
    for (int x = 10; x <= 15; ++x) {
        EXPECT_EQ(Pixel(x, 20), 0xF000);
        EXPECT_EQ(Pixel(x, 24), 0xF000);
    }
    for (int y = 20; y <= 24; ++y) {
        EXPECT_EQ(Pixel(10, y), 0xF000);
        EXPECT_EQ(Pixel(15, y), 0xF000);
    }
    EXPECT_EQ(Pixel(11, 21), 0);
    EXPECT_EQ(Pixel(16, 20), 0);
    EXPECT_EQ(Pixel(10, 25), 0);

    // Filled, moved by the offset.
    ServerGFX_Clear();
    GfxSetOffset(2, 3);
    GfxRect(0, 0, 3, 1, 0, 0, 255, true);
    EXPECT_EQ(CountPixels(0x001F), 8);
    EXPECT_EQ(Pixel(2, 3), 0x001F);
    EXPECT_EQ(Pixel(5, 4), 0x001F);
    EXPECT_EQ(Pixel(6, 4), 0);

    // Reversed corners: a filled rectangle draws nothing; an outline still
    // draws its two rows for x from x1 to x2, and no columns.
    ServerGFX_Clear();
    GfxResetOffset();
    GfxRect(5, 5, 4, 9, 255, 255, 255, true);
    EXPECT_EQ(CountPixels(0xF71F), 0);
    GfxRect(5, 5, 9, 4, 255, 255, 255, false);
    EXPECT_EQ(CountPixels(0xF71F), 10);
    EXPECT_EQ(Pixel(5, 4), 0xF71F);
    EXPECT_EQ(Pixel(9, 5), 0xF71F);
    ServerGFX_Clear();
    GfxRect(9, 5, 5, 9, 255, 255, 255, false);
    EXPECT_EQ(CountPixels(0xF71F), 10);
    EXPECT_EQ(Pixel(9, 7), 0xF71F);
    EXPECT_EQ(Pixel(7, 5), 0);
}

TEST_F(GfxTest, RectanglesPastTheEdgesAreClippedPixelByPixel) {
    SDL_Surface* s = ServerGFX_GetSurface();
    // Only the visible part of the outline: its top and left edges lie
    // outside, its right edge at x = 2 and bottom edge at y = 2 inside.
    GfxRect(-5, -5, 2, 2, 255, 255, 255, false);
    EXPECT_EQ(CountPixels(0xF71F), 3 + 3 - 1);
    EXPECT_EQ(Pixel(2, 0), 0xF71F);
    EXPECT_EQ(Pixel(0, 2), 0xF71F);
    EXPECT_EQ(Pixel(1, 1), 0);

    // The whole integer range: every window pixel, and it ends.
    ServerGFX_Clear();
    GfxRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 255, 0, true);
    EXPECT_EQ(CountPixels(0x0700), s->w * s->h);
    ServerGFX_Clear();
    GfxRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 255, 0, false);
    EXPECT_EQ(CountPixels(0x0700), 0);
}

TEST_F(GfxTest, ASecondInitKeepsTheFirstWindow) {
    SDL_Surface* before = ServerGFX_GetSurface();
    int w = ServerGFX_GetWidth(), h = ServerGFX_GetHeight();
    bool again = true;
    qdltest::Capture([&] { again = ServerGFX_Init(320, 200, 16, false); });
    EXPECT_FALSE(again);
    EXPECT_EQ(ServerGFX_GetSurface(), before);
    EXPECT_EQ(ServerGFX_GetWidth(), w);
    EXPECT_EQ(ServerGFX_GetHeight(), h);
    EXPECT_EQ(before->w, w);
    EXPECT_EQ(before->h, h);
    EXPECT_TRUE(ServerGFX_IsInitialised());
    // The 16-bit window this test process asked for first.
    EXPECT_EQ(before->format->BytesPerPixel, 2);
}

TEST_F(GfxTest, GrowWindowOnlyEverEnlargesAndDrawingFollows) {
    const int w = ServerGFX_GetWidth(), h = ServerGFX_GetHeight();
    bool grown = false;
    // As large already, or smaller: nothing changes.
    qdltest::Capture([&] { grown = ServerGFX_GrowWindow(w - 10, h); });
    EXPECT_TRUE(grown);
    EXPECT_EQ(ServerGFX_GetWidth(), w);
    EXPECT_EQ(ServerGFX_GetHeight(), h);

    // Wider only: the height stays, the new columns take pixels.
    std::string trace = qdltest::Capture([&] { grown = ServerGFX_GrowWindow(w + 16, h - 100); }).out;
    ASSERT_TRUE(grown) << trace;
    EXPECT_EQ(ServerGFX_GetWidth(), w + 16);
    EXPECT_EQ(ServerGFX_GetHeight(), h);
    SDL_Surface* s = ServerGFX_GetSurface();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, w + 16);
    EXPECT_EQ(s->h, h);
    EXPECT_EQ(s->format->BytesPerPixel, 2);
    EXPECT_TRUE(GfxPutPixel(w + 15, h - 1, 255, 255, 255));
    EXPECT_EQ(Pixel(w + 15, h - 1), 0xF71F);
    EXPECT_FALSE(GfxPutPixel(w + 16, 0, 255, 255, 255));
}

TEST_F(GfxTest, SizesOfZeroOrLessAreRefusedBeforeAWindowOpens) {
    if (gfxtest::BadSizesRefused() < 0) GTEST_SKIP() << "another test opened the window";
    EXPECT_EQ(gfxtest::BadSizesRefused(), 1);
}

TEST_F(GfxTest, ColourBarsHoldTheirColours) {
    struct Bar {
        int index, r, g, b;
    };
    const Bar bars[] = {{0, 192, 192, 144}, {1, 32, 192, 255}, {4, 255, 32, 32},
                        {6, 196, 144, 0},   {13, 0, 0, 255},   {15, 0, 255, 0}};
    for (const Bar& bar : bars) {
        GSurface* s = ServerGFX_ColorBar(bar.index);
        ASSERT_NE(s, nullptr) << bar.index;
        ASSERT_NE(s->Surface(), nullptr);
        EXPECT_EQ(s->Surface()->w, 8);
        EXPECT_EQ(s->Surface()->h, 1);
        GfxBlitSurface(s, 20, 30);
        EXPECT_EQ(Pixel(20, 30), Mapped(bar.r, bar.g, bar.b)) << bar.index;
        EXPECT_EQ(Pixel(27, 30), Mapped(bar.r, bar.g, bar.b)) << bar.index;
        EXPECT_EQ(Pixel(28, 30), 0);
    }
    EXPECT_EQ(ServerGFX_ColorBar(-1), nullptr);
    EXPECT_EQ(ServerGFX_ColorBar(16), nullptr);
}

// A 3 x 2 picture whose every pixel differs, so a swapped channel order or
// a flipped row shows.
GImage* SamplePicture() {
    GImage* image = new GImage();
    image->Create(3, 2);
    const uint8_t px[6][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {128, 64, 32}};
    for (int i = 0; i < 6; ++i) image->SetPixel(i % 3, i / 3, PackColor(px[i][0], px[i][1], px[i][2], 0));
    return image;
}

TEST_F(GfxTest, BlitsTakeWindowCoordinatesAndAreClipped) {
    GImage* image = SamplePicture();
    GfxSetOffset(100, 100);  // blits ignore it
    EXPECT_TRUE(GfxBlitImage(image, 10, 20));
    EXPECT_EQ(Pixel(10, 20), Mapped(255, 0, 0));
    EXPECT_EQ(Pixel(11, 20), Mapped(0, 255, 0));
    EXPECT_EQ(Pixel(12, 20), Mapped(0, 0, 255));
    EXPECT_EQ(Pixel(10, 21), Mapped(255, 255, 0));
    EXPECT_EQ(Pixel(12, 21), Mapped(128, 64, 32));
    EXPECT_EQ(Pixel(13, 20), 0);
    EXPECT_EQ(Pixel(110, 120), 0);
    GfxResetOffset();

    // Partly outside: SDL clips, the visible corner is the picture's (1, 1).
    ServerGFX_Clear();
    EXPECT_TRUE(GfxBlitImage(image, -1, -1));
    EXPECT_EQ(Pixel(0, 0), Mapped(0, 255, 255));
    EXPECT_EQ(Pixel(1, 0), Mapped(128, 64, 32));
    EXPECT_EQ(Pixel(0, 1), 0);

    // Positions SDL's 16-bit rectangle cannot hold draw nothing.
    ServerGFX_Clear();
    EXPECT_TRUE(GfxBlitImage(image, 65536 + 5, 5));
    EXPECT_TRUE(GfxBlitImage(image, 5, -65536 + 5));
    EXPECT_EQ(CountPixels(0), ServerGFX_GetSurface()->w * ServerGFX_GetSurface()->h);

    GImage empty;
    EXPECT_FALSE(GfxBlitImage(&empty, 0, 0));
    EXPECT_FALSE(GfxBlitImage(nullptr, 0, 0));
    EXPECT_TRUE(GfxBlitSurface(nullptr, 0, 0));
    EXPECT_TRUE(GfxBlitRaw(nullptr, 0, 0));
    delete image;
}

// Window pixels of a rectangle, for comparing two drawings.
std::vector<uint16_t> Region(int x0, int y0, int w, int h) {
    std::vector<uint16_t> v;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) v.push_back(Pixel(x, y));
    return v;
}

TEST_F(GfxTest, TextIsDrawnRelativeToTheOffsetWithComponentsLimitedTo255) {
    GFX_NEED_WINDOW(200, 100);
    if (!ServerGFX_HasFont()) GTEST_SKIP() << "the UI font did not open";
    EXPECT_TRUE(GfxText("MW", 255, 0, 0, 10, 10));
    std::vector<uint16_t> plain = Region(10, 10, 40, 24);
    int lit = 0;
    for (uint16_t p : plain) lit += p != 0;
    EXPECT_GT(lit, 10);

    // Red 300 draws as red 255, the same pixels.
    EXPECT_TRUE(GfxText("MW", 300, 0, 0, 60, 10));
    EXPECT_EQ(Region(60, 10, 40, 24), plain);

    // The offset moves the text: (0, 50) + (110, 0) is (110, 50).
    GfxSetOffset(110, 0);
    EXPECT_TRUE(GfxText("MW", 255, 0, 0, 0, 50));
    GfxResetOffset();
    EXPECT_EQ(Region(110, 50, 40, 24), plain);

    // Nothing to draw: no text, empty text.
    ServerGFX_Clear();
    EXPECT_TRUE(GfxText(nullptr, 255, 255, 255, 0, 0));
    EXPECT_TRUE(GfxText("", 255, 255, 255, 0, 0));
    EXPECT_EQ(CountPixels(0), ServerGFX_GetSurface()->w * ServerGFX_GetSurface()->h);
}

struct RecordedCall {
    std::string what;
    int a, b, c, d, ox, oy;
};

class Recorder : public GfxRecorder {
public:
    void Rect(int x1, int y1, int x2, int y2, int, int, int, bool filled, int ox, int oy) override {
        calls.push_back({filled ? "fill" : "rect", x1, y1, x2, y2, ox, oy});
    }
    void Text(const char* text, int r, int, int, int x, int y, int ox, int oy) override {
        calls.push_back({std::string("text:") + (text ? text : "(null)"), r, x, y, 0, ox, oy});
    }
    std::vector<RecordedCall> calls;
};

TEST_F(GfxTest, TheRecorderSeesRectanglesAndTextsAsGiven) {
    Recorder rec;
    ServerGFX_SetRecorder(&rec);
    GfxSetOffset(4, 5);
    GfxRect(1, 2, 3, 4, 0, 0, 0, true);
    GfxText("CURSOR", 300, 0, 0, 7, 8);
    GfxResetOffset();
    GfxRect(-1, -1, 9, 9, 0, 0, 0, false);
    ServerGFX_SetRecorder(nullptr);
    GfxRect(0, 0, 1, 1, 0, 0, 0, false);
    ASSERT_EQ(rec.calls.size(), 3u);
    EXPECT_EQ(rec.calls[0].what, "fill");
    EXPECT_EQ(rec.calls[0].a, 1);
    EXPECT_EQ(rec.calls[0].d, 4);
    EXPECT_EQ(rec.calls[0].ox, 4);
    EXPECT_EQ(rec.calls[0].oy, 5);
    EXPECT_EQ(rec.calls[1].what, "text:CURSOR");
    EXPECT_EQ(rec.calls[1].a, 300);
    EXPECT_EQ(rec.calls[1].b, 7);
    EXPECT_EQ(rec.calls[1].c, 8);
    EXPECT_EQ(rec.calls[2].what, "rect");
    EXPECT_EQ(rec.calls[2].ox, 0);
}

// Counts the draws of an Element and notices two draws at once.
std::atomic<int> g_draws{0};
std::atomic<int> g_inside{0};
std::atomic<bool> g_overlap{false};

bool CountingDraw(Element*) {
    if (g_inside.fetch_add(1) != 0) g_overlap = true;
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    g_draws.fetch_add(1);
    g_inside.fetch_sub(1);
    return true;
}

// A Screen with one counting Element. The service keeps pointing at the
// Screen it was given, so it stays alive for the whole process.
Screen* CountingScreen() {
    static Screen* screen = [] {
        Screen* s = Screen_Create();
        Element* e = Element_Create(&CountingDraw, nullptr);
        e->Move(40, 40);
        e->Resize(8, 8);
        s->AddElement(e);
        return s;
    }();
    return screen;
}

TEST_F(GfxTest, RedrawClearsDrawsTheScreenAndTheCursorSprite) {
    EXPECT_FALSE(ServerGFX_SetScreen(nullptr));
    ASSERT_TRUE(ServerGFX_SetScreen(CountingScreen()));
    EXPECT_EQ(ServerGFX_GetScreen(), CountingScreen());
    GfxPutPixel(60, 60, 255, 255, 255);  // cleared by the redraw
    int before = g_draws.load();
    EXPECT_TRUE(ServerGFX_Redraw());
    EXPECT_EQ(g_draws.load(), before + 1);
    EXPECT_EQ(Pixel(60, 60), 0);
    // The Element's outline from (39, 39) to (49, 49) in yellow.
    EXPECT_EQ(Pixel(39, 39), 0xF700);
    EXPECT_EQ(Pixel(49, 49), 0xF700);
    // The cursor sprite at the cursor cell: 16 x 16 of (64, 255, 64).
    ServerGFX_SetCursorCell(2, 1);
    int cell[2] = {9, 9};
    ServerGFX_GetCursorCell(cell);
    EXPECT_EQ(cell[0], 2);
    EXPECT_EQ(cell[1], 1);
    ServerGFX_Redraw();
    EXPECT_EQ(Pixel(32, 16), Mapped(64, 255, 64));
    EXPECT_EQ(Pixel(47, 31), Mapped(64, 255, 64));
    EXPECT_EQ(Pixel(48, 31), 0);
    EXPECT_EQ(Pixel(47, 32), 0);
    EXPECT_EQ(Pixel(31, 16), 0);
    EXPECT_EQ(Pixel(0, 0), 0) << "nothing is left where it was";
    ServerGFX_SetCursorCell(0, 0);
}

TEST_F(GfxTest, RedrawsFromSeveralThreadsNeverOverlap) {
    ASSERT_TRUE(ServerGFX_SetScreen(CountingScreen()));
    g_overlap = false;
    qdltest::Capture([] { ServerGFX_Start(); });
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 30; ++i) ServerGFX_Redraw();
        });
    for (auto& t : threads) t.join();
    qdltest::Capture([] { ServerGFX_Stop(); });
    EXPECT_FALSE(g_overlap.load());
}

TEST_F(GfxTest, TheDrawingThreadStartsOnceAndStopsBeforeStopReturns) {
    ASSERT_TRUE(ServerGFX_SetScreen(CountingScreen()));
    ServerGFX_SetPause(false);
    auto first = qdltest::Capture([] {
        EXPECT_TRUE(ServerGFX_Start());
        EXPECT_TRUE(ServerGFX_Start());  // no second thread
    });
    EXPECT_TRUE(ServerGFX_IsRunning());
    size_t threadsStarted = 0;
    for (size_t at = first.out.find("ServerGFX_RunLoop"); at != std::string::npos;
         at = first.out.find("ServerGFX_RunLoop", at + 1))
        ++threadsStarted;
    EXPECT_EQ(threadsStarted, 1u) << first.out;
    EXPECT_NE(first.out.find("GFX Service started.\n"), std::string::npos);

    // It repaints about every 10 ms.
    int base = g_draws.load();
    EXPECT_TRUE(qdltest::WaitFor([&] { return g_draws.load() >= base + 3; }));

    // Paused: no repaint.
    ServerGFX_SetPause(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    int paused = g_draws.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(g_draws.load(), paused);
    ServerGFX_SetPause(false);
    EXPECT_TRUE(qdltest::WaitFor([&] { return g_draws.load() > paused; }));

    // After Stop returns the thread has left: nothing draws any more.
    auto stopped = qdltest::Capture([] { EXPECT_TRUE(ServerGFX_Stop()); });
    EXPECT_NE(stopped.out.find("GFX Service stopped.\n"), std::string::npos);
    EXPECT_FALSE(ServerGFX_IsRunning());
    int atStop = g_draws.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(g_draws.load(), atStop);

    // The window and the initialised flag stay: it starts again.
    EXPECT_TRUE(ServerGFX_IsInitialised());
    auto again = qdltest::Capture([] { EXPECT_TRUE(ServerGFX_Start()); });
    EXPECT_NE(again.out.find("ServerGFX_RunLoop"), std::string::npos);
    EXPECT_TRUE(qdltest::WaitFor([&] { return g_draws.load() > atStop; }));
    qdltest::Capture([] { ServerGFX_Stop(); });
    // A stop without a running thread only reports.
    auto idle = qdltest::Capture([] { EXPECT_TRUE(ServerGFX_Stop()); });
    EXPECT_NE(idle.out.find("GFX Service stopped.\n"), std::string::npos);
}

// Start and stop in quick turns from two threads: one loop at most, and
// every stop leaves no loop behind.
TEST_F(GfxTest, QuickStartsAndStopsLeaveNoLoopBehind) {
    ASSERT_TRUE(ServerGFX_SetScreen(CountingScreen()));
    qdltest::Capture([] {
        std::thread other([] {
            for (int i = 0; i < 20; ++i) {
                ServerGFX_Start();
                ServerGFX_Stop();
            }
        });
        for (int i = 0; i < 20; ++i) {
            ServerGFX_Start();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        other.join();
        ServerGFX_Stop();
    });
    EXPECT_FALSE(ServerGFX_IsRunning());
    int atStop = g_draws.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(g_draws.load(), atStop);
}

}  // namespace
