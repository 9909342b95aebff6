// UI service: turns SDL input into calls on the GUI Elements. Its loop runs
// on the thread that calls ServerUI_Run (the application's main thread): it
// waits for the next event, keeps a four-state table of every key, hit-tests
// the Elements of its Screen and calls the input callback of each Element
// under the mouse with the key table and a MouseState. It starts the console
// line reader when it begins and stops everything on ESC or when the window
// manager closes the window (SDL's quit event). At every event the cursor
// cell of the graphics service (the cursor sprite) moves to the mouse.
// Messages carry the tag "SRVUI: " or name the "UI Service".
//
// SDL 1.2 delivers the events of a window only to the thread that set its
// video mode, so a video mode another thread wants is set by the loop
// (ServerUI_CallOnLoopThread).
//
// Where the events come from is a seam (UiEventSource): the SDL source by
// default, a scripted one in tests.
#pragma once

#include <SDL.h>

#include <cstdint>

class Screen;
class GSurface;
class VRKEngine;

// Key codes 0 to 322, one state each.
constexpr int kUiKeyCount = 323;

// Key states of the table.
enum UiKeyState {
    UI_KEY_UP = 0,
    UI_KEY_PRESSED = 1,  // went down since the last event
    UI_KEY_HELD = 2,
    UI_KEY_RELEASED = 3,  // went up since the last event
};

constexpr int kUiGuiSurfaces = 8;

// Source of the loop's events.
class UiEventSource {
public:
    virtual ~UiEventSource();
    // False when no SDL library is there: the loop then only sleeps.
    virtual bool Present() = 0;
    // Turns on the key-down and key-up events.
    virtual void EnableKeyEvents() = 0;
    // Waits for the next event and stores it; false with *event zeroed when
    // the wait failed or was woken without an event (an empty event).
    virtual bool WaitEvent(SDL_Event* event) = 0;
    // After an event: keys[k] != 0 while key k is down, for k below count.
    virtual void ReadKeys(uint8_t* keys, int count) = 0;
    virtual void ReadMouse(int* x, int* y) = 0;
    // Makes a waiting WaitEvent return (any thread).
    virtual void Wake() = 0;
    // Whether a window is open whose events the loop waits for. False unless
    // a source says otherwise.
    virtual bool WindowOpen();
};

// The events of SDL 1.2 (the default source).
UiEventSource* ServerUI_SdlEventSource();
// Replaces the source; null restores the SDL source.
void ServerUI_SetEventSource(UiEventSource* source);

// Trace "SRVUI: Initializing ...", period 5 ms, mouse, map index and UI
// Screen cleared, a zeroed key table, the GUI-init thread started, trace
// "SRVUI: Init done.". True.
bool ServerUI_Init();
// Run flag set, then the event loop on this thread until it ends. True.
bool ServerUI_Run();
// Run flag set and the loop on a new thread "ServerUI_RunLoop".
bool ServerUI_Start();
// Clears the run flag. True.
bool ServerUI_Stop();
bool ServerUI_IsRunning();
// An invalid pointer is refused (false); otherwise stored.
bool ServerUI_SetScreen(Screen* screen);
Screen* ServerUI_GetScreen();

// The engine that receives each letter key that has just been pressed: the
// program's current engine (core/current_engine.h), the same pointer the
// engine world reads as its current engine. The launch attaches its engine
// and installs the forwarder.
using UiKeyForwarder = void (*)(VRKEngine* engine, int letter, int mouseX, int mouseY);
bool ServerUI_SetEngine(VRKEngine* engine);
VRKEngine* ServerUI_GetEngine();
void ServerUI_SetKeyForwarder(UiKeyForwarder forwarder);

// Starts the one-shot thread "__QuandrelGUI_Init". True.
bool ServerUI_StartGuiInit();
// Null until the GUI is ready; then slot index, where every index above 6
// reads slot 7 (null for a negative index).
GSurface* ServerUI_GuiSurface(int index);
bool ServerUI_GuiReady();
// An integer of the module that nothing sets; 0.
int ServerUI_GetReserved();

// The loop; returns false when it ends.
bool ServerUI_EventLoop();
// True while a thread is inside ServerUI_EventLoop.
bool ServerUI_LoopActive();

// What a wheel step with a button down does: the handler gets -1 for up and
// +1 for down (the editor pages its maps with it). Null, the default, does
// nothing. Kept across ServerUI_Init.
using UiWheelHandler = void (*)(int step);
void ServerUI_SetWheelHandler(UiWheelHandler handler);

// The map index the editor commands page through.
int ServerUI_MapIndex();
void ServerUI_SetMapIndex(int index);

// State of key k (UI_KEY_UP outside 0-322 or before ServerUI_Init).
int ServerUI_KeyState(int key);
// Last mouse position in window coordinates.
void ServerUI_MousePosition(int* x, int* y);

// The thread procedure the loop starts as "ServerUI_CharLoop" when it
// begins (the console line reader); null starts none.
using UiCharLoop = void (*)(void* unused);
void ServerUI_SetCharLoop(UiCharLoop procedure);

// Whether the loop's event source has an open window (the editor window).
bool ServerUI_HasWindow();

// Makes a loop that waits for an event look again (the console reader calls
// it when it ends, so that the loop sees the cleared run flag).
void ServerUI_WakeLoop();

// Runs fn(context) on the loop's thread and returns when it has run: at
// once when called on that thread or while no loop runs, otherwise at the
// loop's next pass. Video modes go through here.
void ServerUI_CallOnLoopThread(void (*fn)(void* context), void* context);
// ServerGFX_Init(width, height, bpp, fullscreen) on the loop's thread.
bool ServerUI_InitVideo(int width, int height, int bpp, bool fullscreen);
// ServerGFX_GrowWindow(width, height) on the loop's thread.
bool ServerUI_GrowVideo(int width, int height);
