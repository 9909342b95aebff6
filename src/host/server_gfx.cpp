// Graphics service: window, font, colour bars, drawing thread and the
// drawing primitives.
#include "host/server_gfx.h"

#include <SDL_ttf.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "core/app_version.h"
#include "core/gimage.h"
#include "core/log.h"
#include "core/sys_services.h"
#include "core/zmem.h"
#include "host/gui.h"
#include "host/x_display.h"
#include "platform/native_path.h"

namespace {

// Opens the editor window, draws on it and runs the thread that redraws it at a set interval. Init
// must succeed before Start; each pass of the loop then calls Redraw, which clears the surface,
// draws the Screen and the cursor, and shows the result. The SDL lock covers the surface, the font
// and the draw offset, and it is recursive because Redraw holds it while the drawing calls inside
// take it again. g_lifeMutex separately orders Start, Stop and the end of the loop.
std::recursive_mutex& SdlMutex() {
    // Made on the first call, so the mutex exists even if a lock is taken while other globals are
    // still being built.
    static std::recursive_mutex m;
    return m;
}

// Service state. Everything the SDL lock does not cover is atomic.
SDL_Surface* g_surface = nullptr;           // under the SDL lock
TTF_Font* g_font = nullptr;                 // under the SDL lock
GSurface* g_colorBars[kGfxColorBars] = {};  // written once by Init
std::atomic<int> g_width{0};
std::atomic<int> g_height{0};
std::atomic<bool> g_initialised{false};
std::atomic<bool> g_running{false};
std::atomic<bool> g_paused{true};
std::atomic<int> g_periodMs{100};
std::atomic<Screen*> g_screen{nullptr};
std::atomic<GfxRecorder*> g_recorder{nullptr};
int g_offsetX = 0;  // under the SDL lock
int g_offsetY = 0;
int g_bpp = 0;  // of the window, under the SDL lock
Uint32 g_videoFlags = 0;
std::atomic<int> g_cursorCell[2] = {0, 0};

// Life of the drawing thread: Stop waits on loopActive.
std::mutex g_lifeMutex;
// Used in both directions: it wakes the loop early on a stop, and it tells waiting callers that
// the loop has ended.
std::condition_variable g_lifeSignal;
// Set by Start before the thread exists and cleared by the loop as it leaves, both under
// g_lifeMutex.
bool g_loopActive = false;
std::thread::id g_loopThread;
// Every loop has a number; Stop waits for the end of the loop it stopped,
// not for one that another thread started after it.
uint64_t g_loopNumber = 0;
uint64_t g_endedLoop = 0;

const uint8_t kColorBars[kGfxColorBars][3] = {
    {192, 192, 144}, {32, 192, 255}, {96, 96, 96},   {128, 128, 128}, {255, 32, 32},   {255, 255, 255},
    {196, 144, 0},   {0, 128, 255},  {192, 192, 96}, {255, 255, 0},   {192, 192, 192}, {255, 0, 0},
    {0, 255, 0},     {0, 0, 255},    {255, 255, 0},  {0, 255, 0},
};

// True when SDL may open a window: with no driver chosen in the
// environment, an X display must be reachable (otherwise SDL would fall
// back to drivers that draw on the terminal).
bool DisplayReachable() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // An empty SDL_VIDEODRIVER counts as not set.
    if (driver != nullptr && driver[0] != '\0') return true;
    return XDisplay_Reachable();
}

// Fails the way a refused video mode fails.
bool VideoModeFailed(int width, int height, int bpp, const char* why) {
    LogError("SRVGFX: Can't change video mode to %dx%dx%d: %s\n", width, height, bpp, why);
    g_running.store(false);
    // With this flag false, Start refuses and a later Init may try again.
    g_initialised.store(false);
    LogError("SRVGFX: Can't initialize video mode :(\n");
    return false;
}

int Clamp255(int c) { return c < 0 ? 0 : (c > 255 ? 255 : c); }

// Blits with SDL's 16-bit rectangle: a position it cannot hold lies far
// outside any window, so nothing is drawn.
bool BlitAt(SDL_Surface* source, int x, int y) {
    if (source == nullptr || g_surface == nullptr) return false;
    // Without this test the cast would wrap: 40000 would become -25536.
    if (x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX) return false;
    SDL_Rect to;
    to.x = static_cast<Sint16>(x);
    to.y = static_cast<Sint16>(y);
    // SDL ignores the size in a destination rectangle and takes it from the source.
    to.w = 0;
    to.h = 0;
    SDL_BlitSurface(source, nullptr, g_surface, &to);
    return true;
}

// Packs and stores one pixel already moved by the offset and inside the
// window. The word is stored low byte first.
void StorePixel(int x, int y, int r, int g, int b) {
    uint16_t word = static_cast<uint16_t>((r / 16) * 4096 + (g / 32) * 256 + (b / 8));
    // Rows are found through the pitch, as a row may take more than w * 2 bytes. With a pitch of
    // 1280, the pixel 3,2 starts at byte 2 * 1280 + 3 * 2 = 2566.
    uint8_t* p = static_cast<uint8_t*>(g_surface->pixels) + static_cast<size_t>(y) * g_surface->pitch +
                 static_cast<size_t>(x) * 2;
    p[0] = static_cast<uint8_t>(word & 0xFF);
    p[1] = static_cast<uint8_t>(word >> 8);
}

// Takes 64-bit values because a coordinate plus the offset may not fit an int. The caller has
// already checked that there is a surface.
bool PixelInside(int64_t x, int64_t y) { return x >= 0 && y >= 0 && x < g_surface->w && y < g_surface->h; }

}  // namespace

GfxRecorder::~GfxRecorder() = default;
void GfxRecorder::Rect(int, int, int, int, int, int, int, bool, int, int) {}
void GfxRecorder::Text(const char*, int, int, int, int, int, int, int) {}

// Null ends the recording. GfxRect and GfxText call the recorder with the SDL lock held, so a
// recorder that waits for another drawing thread would block both.
void ServerGFX_SetRecorder(GfxRecorder* recorder) { g_recorder.store(recorder); }

void ServerGFX_LockSDL() { SdlMutex().lock(); }

void ServerGFX_UnlockSDL() { SdlMutex().unlock(); }

bool ServerGFX_Init(int width, int height, int bpp, bool fullscreen) {
    GfxSdlLock lock;
    // A second Init changes nothing and returns false, although the window is there.
    if (g_initialised.load()) return false;
    g_periodMs.store(10);
    LogTrace("SRVGFX: Initializing ...\n");

    // Xlib must know about threads before SDL opens the display.
    XDisplay_InitThreads();
    if (width <= 0 || height <= 0) return VideoModeFailed(width, height, bpp, "invalid window size");
    if (!DisplayReachable()) return VideoModeFailed(width, height, bpp, "No X display");
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return VideoModeFailed(width, height, bpp, SDL_GetError());
    Uint32 flags = SDL_SWSURFACE | (fullscreen ? SDL_FULLSCREEN : 0);
    SDL_Surface* surface = SDL_SetVideoMode(width, height, bpp, flags);
    if (surface == nullptr) return VideoModeFailed(width, height, bpp, SDL_GetError());
    // The pixel writes assume two bytes per pixel.
    if (surface->format == nullptr || surface->format->BytesPerPixel != 2)
        return VideoModeFailed(width, height, bpp, "not a 16-bit surface");
    // Assigned only after the format check, which StorePixel relies on.
    g_surface = surface;
    g_width.store(width);
    g_height.store(height);
    g_bpp = bpp;
    g_videoFlags = flags;

    AppVersionInfo info;
    App_GetVersionInfo(&info);
    char caption[96];
    std::snprintf(caption, sizeof caption, "Quandrel v%d.%02d.%s", info.kernelMajor, info.kernelMinor, info.buildTag);
    SDL_WM_SetCaption(caption, caption);
    LogTrace("SRVGFX: Set video mode to %dx%dx%d\n", width, height, bpp);

    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        LogPrint("SRVGFX: Error initializing TTF : %s\n", SDL_GetError());
        // The initialised flag is still false here, so Start refuses and a later Init runs through
        // all the steps again.
        return false;
    }
    // A font that does not open leaves g_font null. Init still succeeds, and GfxText then draws
    // nothing.
    if (g_font == nullptr) g_font = TTF_OpenFont(NativePath("qdl/font/century.ttf").c_str(), 16);

    for (int i = 0; i < kGfxColorBars; ++i) {
        // Bars made by an earlier Init that failed later on are kept.
        if (g_colorBars[i] == nullptr)
            g_colorBars[i] = new GSurface(8, 1, kColorBars[i][0], kColorBars[i][1], kColorBars[i][2]);
    }

    // Set after the bars are made, because ServerGFX_ColorBar reads them without a lock once it
    // sees this flag.
    g_initialised.store(true);
    g_paused.store(false);
    LogTrace("SRVGFX: Init done.\n");
    return true;
}

void ServerGFX_RunLoop(void*) {
    std::unique_lock<std::mutex> life(g_lifeMutex);
    g_loopThread = std::this_thread::get_id();
    // Start cannot raise the number while g_loopActive is set, so this copy belongs to this loop
    // alone.
    const uint64_t number = g_loopNumber;
    while (g_running.load()) {
        // A timed wait instead of a sleep, so Stop ends it at once. The mutex is free while
        // waiting, and the test filters out wake-ups without a stop.
        g_lifeSignal.wait_for(life, std::chrono::milliseconds(g_periodMs.load()), [] { return !g_running.load(); });
        if (!g_running.load()) break;
        // A paused loop goes back to the timed wait, so it neither draws nor spins.
        if (g_paused.load()) continue;
        // Released because Redraw may take long and runs callbacks. Start and Stop would otherwise
        // block for a whole frame, and a callback calling Stop would lock this non-recursive mutex
        // twice on one thread.
        life.unlock();
        ServerGFX_Redraw();
        life.lock();
    }
    g_loopActive = false;
    g_loopThread = std::thread::id();
    // Written in the same locked section as g_loopActive and before the signal, so a woken Stop
    // finds it up to date.
    g_endedLoop = number;
    g_lifeSignal.notify_all();
}

bool ServerGFX_Start() {
    if (!g_initialised.load()) {
        LogColor(1, 12, 0, "GFX Service can't start.\n");
        return false;
    }
    std::unique_lock<std::mutex> life(g_lifeMutex);
    // The second case is a Start from a draw callback after a Stop. Waiting there for the loop to
    // end would be the thread waiting for itself, so setting the flag again simply lets the loop
    // go on.
    if (g_loopActive && (g_running.load() || g_loopThread == std::this_thread::get_id())) {
        g_running.store(true);
        LogColor(1, 10, 0, "GFX Service started.\n");
        return true;  // the thread runs: no second one
    }
    // A loop that is still leaving after a stop finishes first.
    g_lifeSignal.wait(life, [] { return !g_loopActive; });
    // Everything the loop reads is set before the thread exists: it leaves at once if the run flag
    // is false, and it copies the number as it begins.
    g_running.store(true);
    g_loopActive = true;
    ++g_loopNumber;
    life.unlock();
    ThreadStarter starter;
    if (!starter.StartNamed(&ServerGFX_RunLoop, nullptr, "ServerGFX_RunLoop")) {
        life.lock();
        g_running.store(false);
        g_loopActive = false;
        // The loop that never ran counts as ended, so a Stop already waiting for this number
        // returns.
        g_endedLoop = g_loopNumber;
        g_lifeSignal.notify_all();
        return false;
    }
    LogColor(1, 10, 0, "GFX Service started.\n");
    return true;
}

bool ServerGFX_Stop() {
    std::unique_lock<std::mutex> life(g_lifeMutex);
    g_running.store(false);
    g_lifeSignal.notify_all();
    // The drawing thread itself cannot wait for its own end.
    if (g_loopActive && g_loopThread != std::this_thread::get_id()) {
        const uint64_t stopped = g_loopNumber;
        // A stop of loop 3 returns once 3 has ended, even if loop 4 already runs. The test is >=
        // because loop 4 may have ended too before this thread wakes.
        g_lifeSignal.wait(life, [stopped] { return g_endedLoop >= stopped; });
    }
    life.unlock();
    LogColor(1, 14, 0, "GFX Service stopped.\n");
    return true;
}

bool ServerGFX_IsRunning() { return g_running.load(); }

bool ServerGFX_IsInitialised() { return g_initialised.load(); }

bool ServerGFX_SetPause(bool on) {
    g_paused.store(on);
    return true;
}

bool ServerGFX_IsPaused() { return g_paused.load(); }

bool ServerGFX_SetScreen(Screen* screen) {
    // An invalid Screen is refused and the one set before stays in use.
    if (!ZIsValidPointer(screen)) return false;
    g_screen.store(screen);
    return true;
}

Screen* ServerGFX_GetScreen() { return g_screen.load(); }

bool ServerGFX_Redraw() {
    // Held from the clearing to the update, so drawing from another thread cannot land in a
    // half-built frame.
    GfxSdlLock lock;
    ServerGFX_Clear();
    Screen* screen = g_screen.load();
    if (ZIsValidPointer(screen)) screen->DrawAll();
    int cell[2] = {g_cursorCell[0].load(), g_cursorCell[1].load()};
    // Drawn after the Screen, so the cursor lies on top of the Elements.
    DrawCursorSprite(cell);
    // Four zeros make SDL update the whole surface.
    if (g_surface != nullptr) SDL_UpdateRect(g_surface, 0, 0, 0, 0);
    return true;
}

bool ServerGFX_Clear() {
    GfxSdlLock lock;
    if (g_surface == nullptr) return false;
    SDL_FillRect(g_surface, nullptr, 0);
    return true;
}

SDL_Surface* ServerGFX_GetSurface() {
    GfxSdlLock lock;
    return g_surface;
}

int ServerGFX_GetWidth() { return g_width.load(); }

int ServerGFX_GetHeight() { return g_height.load(); }

bool ServerGFX_HasFont() {
    GfxSdlLock lock;
    return g_font != nullptr;
}

GSurface* ServerGFX_ColorBar(int index) {
    if (index < 0 || index >= kGfxColorBars || !g_initialised.load()) return nullptr;
    return g_colorBars[index];
}

void ServerGFX_GetCursorCell(int cell[2]) {
    if (cell == nullptr) return;
    cell[0] = g_cursorCell[0].load();
    cell[1] = g_cursorCell[1].load();
}

void ServerGFX_SetCursorCell(int x, int y) {
    g_cursorCell[0].store(x);
    g_cursorCell[1].store(y);
}

bool ServerGFX_GrowWindow(int width, int height) {
    GfxSdlLock lock;
    if (!g_initialised.load() || g_surface == nullptr) return false;
    const int oldWidth = g_width.load(), oldHeight = g_height.load();
    // Each side takes the larger value, so the window never shrinks: 800x300 asked of a 640x480
    // window gives 800x480.
    const int newWidth = width > oldWidth ? width : oldWidth;
    const int newHeight = height > oldHeight ? height : oldHeight;
    if (newWidth == oldWidth && newHeight == oldHeight) return true;
    SDL_Surface* surface = SDL_SetVideoMode(newWidth, newHeight, g_bpp, g_videoFlags);
    if (surface == nullptr || surface->format == nullptr || surface->format->BytesPerPixel != 2) {
        LogError("SRVGFX: Can't change video mode to %dx%dx%d: %s\n", newWidth, newHeight, g_bpp,
                 surface == nullptr ? SDL_GetError() : "not a 16-bit surface");
        // Back to the window that worked; without one, drawing does nothing.
        surface = SDL_SetVideoMode(oldWidth, oldHeight, g_bpp, g_videoFlags);
        g_surface =
            surface != nullptr && surface->format != nullptr && surface->format->BytesPerPixel == 2 ? surface : nullptr;
        // g_width and g_height were not touched and still hold the old size.
        return false;
    }
    // A pointer fetched earlier with ServerGFX_GetSurface must be fetched again after the mode has
    // changed.
    g_surface = surface;
    g_width.store(newWidth);
    g_height.store(newHeight);
    LogTrace("SRVGFX: Set video mode to %dx%dx%d\n", newWidth, newHeight, g_bpp);
    return true;
}

bool GfxSetOffset(int x, int y) {
    GfxSdlLock lock;
    g_offsetX = x;
    g_offsetY = y;
    return true;
}

bool GfxResetOffset() { return GfxSetOffset(0, 0); }

void GfxGetOffset(int* x, int* y) {
    GfxSdlLock lock;
    if (x != nullptr) *x = g_offsetX;
    if (y != nullptr) *y = g_offsetY;
}

bool GfxPutPixel(int x, int y, int r, int g, int b) {
    GfxSdlLock lock;
    if (g_surface == nullptr) return false;
    int64_t px = static_cast<int64_t>(x) + g_offsetX;
    int64_t py = static_cast<int64_t>(y) + g_offsetY;
    if (!PixelInside(px, py)) return false;
    if (SDL_MUSTLOCK(g_surface)) SDL_LockSurface(g_surface);
    StorePixel(static_cast<int>(px), static_cast<int>(py), r, g, b);
    if (SDL_MUSTLOCK(g_surface)) SDL_UnlockSurface(g_surface);
    return true;
}

bool GfxRect(int x1, int y1, int x2, int y2, int r, int g, int b, bool filled) {
    GfxSdlLock lock;
    // Recorded before the surface test, so calls are seen even without a window. The offset is
    // passed separately and not added to the corners.
    if (GfxRecorder* rec = g_recorder.load()) rec->Rect(x1, y1, x2, y2, r, g, b, filled, g_offsetX, g_offsetY);
    if (g_surface == nullptr) return true;
    // Pixel by pixel as GfxPutPixel would, with the loops limited to the
    // window so that huge rectangles cost only what they cover.
    const int64_t ox = g_offsetX, oy = g_offsetY;
    // The limits are in the caller's coordinates: with an offset of 100 and a window 640 wide, x
    // runs from -100 to 539, which lands on columns 0 to 639.
    const int64_t minX = -ox, maxX = g_surface->w - 1 - ox;
    const int64_t minY = -oy, maxY = g_surface->h - 1 - oy;
    auto lo = [](int64_t a, int64_t bound) { return a < bound ? bound : a; };
    auto hi = [](int64_t a, int64_t bound) { return a > bound ? bound : a; };
    if (SDL_MUSTLOCK(g_surface)) SDL_LockSurface(g_surface);
    if (filled) {
        // Both corners are included, so 0 to 3 covers four pixels. When the first corner lies
        // right of or below the second, nothing is filled.
        for (int64_t y = lo(y1, minY); y <= hi(y2, maxY); ++y)
            for (int64_t x = lo(x1, minX); x <= hi(x2, maxX); ++x)
                StorePixel(static_cast<int>(x + ox), static_cast<int>(y + oy), r, g, b);
    } else {
        for (int64_t x = lo(x1, minX); x <= hi(x2, maxX); ++x) {
            // The loop limits only x. Either fixed row may lie outside the window, so each is
            // tested on its own and the other edge is still drawn.
            if (PixelInside(x + ox, y1 + oy)) StorePixel(static_cast<int>(x + ox), static_cast<int>(y1 + oy), r, g, b);
            if (PixelInside(x + ox, y2 + oy)) StorePixel(static_cast<int>(x + ox), static_cast<int>(y2 + oy), r, g, b);
        }
        for (int64_t y = lo(y1, minY); y <= hi(y2, maxY); ++y) {
            if (PixelInside(x1 + ox, y + oy)) StorePixel(static_cast<int>(x1 + ox), static_cast<int>(y + oy), r, g, b);
            if (PixelInside(x2 + ox, y + oy)) StorePixel(static_cast<int>(x2 + ox), static_cast<int>(y + oy), r, g, b);
        }
    }
    if (SDL_MUSTLOCK(g_surface)) SDL_UnlockSurface(g_surface);
    return true;
}

bool GfxBlitSurface(GSurface* surface, int x, int y) {
    if (!ZIsValidPointer(surface)) return true;
    GfxSdlLock lock;
    BlitAt(surface->Surface(), x, y);
    return true;
}

bool GfxBlitImage(GImage* image, int x, int y) {
    if (!ZIsValidPointer(image) || !image->IsValid()) return false;
    // Made and deleted on every call, so a picture drawn each frame costs less as a kept GSurface
    // passed to GfxBlitSurface.
    GSurface* surface = new GSurface(image);
    GfxBlitSurface(surface, x, y);
    delete surface;
    return true;
}

bool GfxBlitRaw(SDL_Surface* surface, int x, int y) {
    GfxSdlLock lock;
    BlitAt(surface, x, y);
    return true;
}

bool GfxText(const char* text, int r, int g, int b, int x, int y) {
    GfxSdlLock lock;
    // The recorder comes before the checks and can therefore receive a null or empty text.
    if (GfxRecorder* rec = g_recorder.load()) rec->Text(text, r, g, b, x, y, g_offsetX, g_offsetY);
    if (text == nullptr || text[0] == '\0' || g_font == nullptr || g_surface == nullptr) return true;
    SDL_Color colour;
    colour.r = static_cast<Uint8>(Clamp255(r));
    colour.g = static_cast<Uint8>(Clamp255(g));
    colour.b = static_cast<Uint8>(Clamp255(b));
    colour.unused = 0;
    SDL_Surface* rendered = TTF_RenderText_Blended(g_font, text, colour);
    if (rendered == nullptr) return true;
    // GfxBlitRaw takes window coordinates, so the offset is added here, in 64 bits to avoid an
    // overflow.
    int64_t px = static_cast<int64_t>(x) + g_offsetX;
    int64_t py = static_cast<int64_t>(y) + g_offsetY;
    if (px >= INT32_MIN && px <= INT32_MAX && py >= INT32_MIN && py <= INT32_MAX)
        GfxBlitRaw(rendered, static_cast<int>(px), static_cast<int>(py));
    // SDL_ttf makes a new surface for each text, which the caller has to free.
    SDL_FreeSurface(rendered);
    return true;
}

bool DrawCursorSprite(int cell[2]) {
    static GSurface* sprite = nullptr;  // made on first use, under the SDL lock
    if (cell == nullptr) return true;
    GfxSdlLock lock;
    if (sprite == nullptr) sprite = new GSurface(16, 16, 64, 255, 64);
    // Cells are 16 pixels wide and high: cell 3,2 puts the sprite at 48,32, whatever the draw
    // offset is.
    GfxBlitSurface(sprite, 16 * cell[0], 16 * cell[1]);
    return true;
}
