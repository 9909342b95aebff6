// Graphics service: the editor window (one SDL 1.2 software video surface
// of 16 bits per pixel), the UI font "qdl/font/century.ttf" at 16 points,
// and the drawing thread "ServerGFX_RunLoop" that repaints the GFX Screen
// every 10 ms. It offers the drawing primitives every view uses: pixel,
// rectangle, picture blits and text. Messages carry the tag "SRVGFX: " or
// name the "GFX Service". The start-up probes live in server_gfx_probe.h.
//
// Coordinates: pixel, rectangle and text positions are relative to the draw
// offset (Element::Draw sets it to the Element's position); blits take
// window coordinates and SDL clips them. Rectangles include both corners.
// Pixels are packed as (r / 16) * 4096 + (g / 32) * 256 + (b / 8), so white
// is 0xF71F. Drawing calls before a window exists do nothing.
//
// Threads: every SDL video, TTF and event call of the program goes through
// one recursive lock (ServerGFX_LockSDL / ServerGFX_UnlockSDL, or GfxSdlLock).
// A redraw holds it from start to end, so redraws never overlap and the draw
// offset stays consistent. Never call ServerGFX_Stop while holding the lock:
// Stop waits for the drawing thread to leave its loop.
//
// The first successful ServerGFX_Init of the process opens the window;
// later calls return false. Only ServerGFX_GrowWindow makes it larger.
// SDL 1.2 delivers a window's events to the thread that set its video mode,
// so while the UI loop runs, other threads ask for the window through the
// UI service (ServerUI_InitVideo, ServerUI_GrowVideo).
#pragma once

#include <SDL.h>

class GImage;
class GSurface;
class Screen;

constexpr int kGfxColorBars = 16;

// Sets the video mode, caption "Quandrel v0.99.lambda", TTF and font, the 16
// colour bars; clears the pause flag. False when already initialised or on
// failure (logged).
bool ServerGFX_Init(int width, int height, int bpp, bool fullscreen);
// Starts the drawing thread (never a second one). Not initialised:
// "GFX Service can't start." and false.
bool ServerGFX_Start();
// Clears the run flag and waits until the drawing thread has left its loop;
// "GFX Service stopped.". The window, the font and the initialised flag stay.
bool ServerGFX_Stop();
bool ServerGFX_IsRunning();
bool ServerGFX_IsInitialised();
bool ServerGFX_SetPause(bool on);
bool ServerGFX_IsPaused();
// An invalid Screen is refused (false); otherwise it is the one drawn.
bool ServerGFX_SetScreen(Screen* screen);
Screen* ServerGFX_GetScreen();
// One repaint: clear, the Screen's Elements, the cursor sprite, update.
bool ServerGFX_Redraw();
// Fills the window with pixel value 0; false when there is no window.
bool ServerGFX_Clear();
// The drawing thread's procedure (parameter unused).
void ServerGFX_RunLoop(void* unused);

// The window surface (null before a successful init) and its size.
SDL_Surface* ServerGFX_GetSurface();
int ServerGFX_GetWidth();
int ServerGFX_GetHeight();
// Whether the UI font opened.
bool ServerGFX_HasFont();
// Colour bar 0..15 (8 x 1); null before init or for another index.
GSurface* ServerGFX_ColorBar(int index);
// The cursor cell pair handed to the cursor sprite: the 16 x 16 cell of the
// window under the mouse, set by the UI loop at every event.
void ServerGFX_GetCursorCell(int cell[2]);
void ServerGFX_SetCursorCell(int x, int y);

// Makes the window at least width x height (each side keeps its size when
// it is already as large), keeping its depth; the drawing goes on in the
// new surface. False before a window exists or when SDL refuses the size
// (logged; the old size is then set again). Like ServerGFX_Init it must run
// on the thread of the window's events (ServerUI_GrowVideo).
bool ServerGFX_GrowWindow(int width, int height);

// The lock of every SDL video, TTF and event call (recursive).
void ServerGFX_LockSDL();
void ServerGFX_UnlockSDL();
class GfxSdlLock {
public:
    GfxSdlLock() { ServerGFX_LockSDL(); }
    ~GfxSdlLock() { ServerGFX_UnlockSDL(); }
    GfxSdlLock(const GfxSdlLock&) = delete;
    GfxSdlLock& operator=(const GfxSdlLock&) = delete;
};

bool GfxSetOffset(int x, int y);
bool GfxResetOffset();
void GfxGetOffset(int* x, int* y);
// Writes one packed pixel at (x, y) + offset; false outside the window.
bool GfxPutPixel(int x, int y, int r, int g, int b);
// Inclusive corners; filled or outline, pixel by pixel through the offset
// and the bounds test. True.
bool GfxRect(int x1, int y1, int x2, int y2, int r, int g, int b, bool filled);
// Blits at window position (x, y), ignoring the offset. True.
bool GfxBlitSurface(GSurface* surface, int x, int y);
// False when the picture is not valid; otherwise blitted through a
// temporary GSurface at window position (x, y).
bool GfxBlitImage(GImage* image, int x, int y);
bool GfxBlitRaw(SDL_Surface* surface, int x, int y);
// Anti-aliased text in the UI font at (x, y) + offset; components above 255
// count as 255. Nothing without a font. True.
bool GfxText(const char* text, int r, int g, int b, int x, int y);

// Test seam: while a recorder is set, every rectangle and text call is
// reported to it (with the arguments as given and the draw offset in force)
// before it is drawn. Null removes it.
class GfxRecorder {
public:
    virtual ~GfxRecorder();
    virtual void Rect(int x1, int y1, int x2, int y2, int r, int g, int b, bool filled, int offsetX, int offsetY);
    virtual void Text(const char* text, int r, int g, int b, int x, int y, int offsetX, int offsetY);
};
void ServerGFX_SetRecorder(GfxRecorder* recorder);

// The mouse-cursor sprite of the redraw: a 16 x 16 surface of (64, 255, 64)
// made on first use, blitted at (16 * cell[0], 16 * cell[1]). True.
bool DrawCursorSprite(int cell[2]);
