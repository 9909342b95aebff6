// The one window of a test process: the graphics service initialises only
// once per process, so every test that reads window pixels shares it. It is
// made on SDL's dummy video driver in the built runtime folder (so the UI
// font opens); when another test made it first, its size is whatever that
// test asked for.
#pragma once

#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/server_gfx.h"
#include "support/test_support.h"

namespace gfxtest {

constexpr int kWidth = 640;
constexpr int kHeight = 640;

// 1 when sizes of zero or less were refused before the window opened, 0
// when one was taken, -1 when another test opened the window first.
inline int& BadSizesRefused() {
    static int refused = -1;
    return refused;
}

// The window surface, made on first call; null when it cannot be made.
inline SDL_Surface* Window() {
    static bool tried = false;
    if (!tried) {
        tried = true;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!ServerGFX_IsInitialised()) {
            bool taken = false;
            qdltest::Capture([&] {
                taken = ServerGFX_Init(0, kHeight, 16, false) || ServerGFX_Init(kWidth, -1, 16, false) ||
                        ServerGFX_IsInitialised();
            });
            BadSizesRefused() = taken ? 0 : 1;
        }
        char old[4096];
        bool haveOld = getcwd(old, sizeof old) != nullptr;
        if (chdir(qdltest::RuntimeDir().c_str()) == 0) {
            qdltest::Capture([] { ServerGFX_Init(kWidth, kHeight, 16, false); });
            if (haveOld && chdir(old) != 0) std::abort();
        }
    }
    return ServerGFX_GetSurface();
}

// The 16-bit word of a window pixel, low byte first.
inline uint16_t Pixel(int x, int y) {
    SDL_Surface* s = ServerGFX_GetSurface();
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 2;
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// The window's own encoding of a colour (what SDL blits write).
inline uint16_t Mapped(int r, int g, int b) {
    return static_cast<uint16_t>(SDL_MapRGB(ServerGFX_GetSurface()->format, r, g, b));
}

}  // namespace gfxtest

// Skips a test whose window is missing or smaller than it needs.
#define GFX_NEED_WINDOW(minW, minH)                                     \
    do {                                                                \
        SDL_Surface* s_ = gfxtest::Window();                            \
        if (s_ == nullptr || s_->w < (minW) || s_->h < (minH))          \
            GTEST_SKIP() << "no window of " << (minW) << "x" << (minH); \
    } while (0)
