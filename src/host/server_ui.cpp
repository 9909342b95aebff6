// UI service and its SDL event loop.
#include "host/server_ui.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "core/current_engine.h"
#include "core/log.h"
#include "core/sys_services.h"
#include "core/zmem.h"
#include "host/gui.h"
#include "host/server_gfx.h"
#include "host/server_gfx_probe.h"

namespace {

// ---- Service state ------------------------------------------------------------

std::atomic<bool> g_running{false};
std::atomic<int> g_periodMs{100};
std::atomic<int*> g_keys{nullptr};
std::atomic<int> g_mouseX{0};
std::atomic<int> g_mouseY{0};
std::atomic<int> g_mapIndex{0};
std::atomic<Screen*> g_screen{nullptr};
std::atomic<UiKeyForwarder> g_keyForwarder{nullptr};
std::atomic<UiWheelHandler> g_wheelHandler{nullptr};
std::atomic<UiCharLoop> g_charLoop{nullptr};
std::atomic<GSurface*> g_guiSurfaces[kUiGuiSurfaces] = {};
std::atomic<bool> g_guiReady{false};
std::atomic<UiEventSource*> g_source{nullptr};

// ---- Calls handed to the loop's thread ------------------------------------------

struct LoopCall {
    void (*fn)(void*) = nullptr;
    void* context = nullptr;
    bool done = false;
    LoopCall* next = nullptr;
};

std::mutex g_callMutex;
std::condition_variable g_callDone;
LoopCall* g_calls = nullptr;  // waiting calls, newest first
bool g_loopActive = false;    // a loop takes calls (under g_callMutex)
std::thread::id g_loopThread;

void RunLoopCalls() {
    std::unique_lock<std::mutex> lock(g_callMutex);
    while (g_calls != nullptr) {
        // Oldest first.
        LoopCall** link = &g_calls;
        while ((*link)->next != nullptr) link = &(*link)->next;
        LoopCall* call = *link;
        *link = nullptr;
        lock.unlock();
        call->fn(call->context);
        lock.lock();
        call->done = true;
        g_callDone.notify_all();
    }
}

void SetLoopActive(bool active) {
    {
        std::lock_guard<std::mutex> lock(g_callMutex);
        g_loopActive = active;
        g_loopThread = active ? std::this_thread::get_id() : std::thread::id();
    }
    if (!active) RunLoopCalls();  // nobody is left to wait for
}

bool LoopCallsWaiting() {
    std::lock_guard<std::mutex> lock(g_callMutex);
    return g_calls != nullptr;
}

// ---- The SDL event source -------------------------------------------------------

class SdlEventSource : public UiEventSource {
public:
    bool Present() override { return ServerGFX_IsSDLPresent(); }

    void EnableKeyEvents() override {
        ServerGFX_LockSDL();
        SDL_EventState(SDL_KEYDOWN, SDL_ENABLE);
        SDL_EventState(SDL_KEYUP, SDL_ENABLE);
        ServerGFX_UnlockSDL();
    }

    // Polls, so that the SDL lock is never held while waiting and calls
    // from other threads are taken between polls. Without a window there
    // are no events: the wait fails after a short sleep.
    bool WaitEvent(SDL_Event* event) override {
        std::memset(event, 0, sizeof(*event));
        for (;;) {
            ServerGFX_LockSDL();
            bool window = SDL_GetVideoSurface() != nullptr;
            int got = window ? SDL_PollEvent(event) : 0;
            ServerGFX_UnlockSDL();
            if (got == 1) return true;
            if (!window || !g_running.load() || wake_.exchange(false) || LoopCallsWaiting()) {
                if (!window) SysSleep(5);
                std::memset(event, 0, sizeof(*event));
                return false;
            }
            SysSleep(2);
        }
    }

    void ReadKeys(uint8_t* keys, int count) override {
        std::memset(keys, 0, static_cast<size_t>(count));
        ServerGFX_LockSDL();
        int n = 0;
        const Uint8* state = SDL_GetKeyState(&n);
        if (state != nullptr) {
            if (n > count) n = count;
            std::memcpy(keys, state, static_cast<size_t>(n));
        }
        ServerGFX_UnlockSDL();
    }

    void ReadMouse(int* x, int* y) override {
        ServerGFX_LockSDL();
        SDL_GetMouseState(x, y);
        ServerGFX_UnlockSDL();
    }

    void Wake() override {
        wake_.store(true);
        // An event that carries no input, as a second way to end the wait.
        SDL_Event event;
        std::memset(&event, 0, sizeof(event));
        event.type = SDL_USEREVENT;
        ServerGFX_LockSDL();
        if (SDL_GetVideoSurface() != nullptr) SDL_PushEvent(&event);
        ServerGFX_UnlockSDL();
    }

    bool WindowOpen() override { return Present() && ServerGFX_GetSurface() != nullptr; }

private:
    std::atomic<bool> wake_{false};
};

UiEventSource* Source() {
    UiEventSource* source = g_source.load();
    return source != nullptr ? source : ServerUI_SdlEventSource();
}

void GuiInitThread(void*) {
    LogTrace("SRVUI: Loading GUI.\n");
    for (std::atomic<GSurface*>& surface : g_guiSurfaces) surface.store(nullptr);
    LogTrace("SRVUI: GUI Init.\n");
    g_guiReady.store(true);
}

void RunLoopThread(void*) { ServerUI_EventLoop(); }

// ---- One event --------------------------------------------------------------------

// Mouse flags of one event; held and right carry over from event to event.
struct MouseFlags {
    bool pressed = false;
    bool released = false;
    bool left = false;
    bool extra = false;
    bool wheelUp = false;
    bool wheelDown = false;
};

// The buttons come from the event's own button number for button events
// and from the button mask for motion; key and other events set none.
// The right button counts from its press to its release, and a wheel step
// counts once, on its press.
void ReadButtons(const SDL_Event& event, MouseFlags& flags, bool& held, bool& right) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (down) {
                flags.pressed = true;
                held = true;
            } else {
                flags.released = true;
                held = false;
            }
            switch (event.button.button) {
                case SDL_BUTTON_LEFT:
                    flags.left = true;
                    break;
                case SDL_BUTTON_MIDDLE:
                    if (!right) flags.extra = true;
                    break;
                case SDL_BUTTON_RIGHT:
                    right = down;
                    break;
                case SDL_BUTTON_WHEELUP:
                    if (down) {
                        flags.extra = true;
                        flags.wheelUp = true;
                    }
                    break;
                case SDL_BUTTON_WHEELDOWN:
                    if (down) {
                        flags.extra = true;
                        flags.wheelDown = true;
                    }
                    break;
                default:
                    break;
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            Uint8 mask = event.motion.state;
            if (mask & SDL_BUTTON(SDL_BUTTON_LEFT)) flags.left = true;
            right = (mask & SDL_BUTTON(SDL_BUTTON_RIGHT)) != 0;
            if ((mask & SDL_BUTTON(SDL_BUTTON_MIDDLE)) && !right) flags.extra = true;
            break;
        }
        default:
            break;
    }
}

// The 16-pixel cell of a window coordinate (rounded down, also left of
// or above the window).
int CellOf(int position) { return position >= 0 ? position / 16 : -((15 - position) / 16); }

// Advances every key one state; true when ESC has just been pressed.
bool AdvanceKeys(int* table, const uint8_t* down) {
    for (int k = 0; k < kUiKeyCount; ++k) {
        int old = table[k];
        int now;
        if (down[k])
            now = (old == UI_KEY_PRESSED || old == UI_KEY_HELD) ? UI_KEY_HELD : UI_KEY_PRESSED;
        else
            now = (old == UI_KEY_PRESSED || old == UI_KEY_HELD) ? UI_KEY_RELEASED : UI_KEY_UP;
        table[k] = now;
        if (now == UI_KEY_PRESSED && k >= 'a' && k <= 'z') {
            LogPrint("%c", k);
            VRKEngine* engine = ServerUI_GetEngine();
            UiKeyForwarder forward = g_keyForwarder.load();
            if (engine != nullptr && forward != nullptr) forward(engine, k, g_mouseX.load(), g_mouseY.load());
        }
    }
    return table[SDLK_ESCAPE] == UI_KEY_PRESSED;
}

void DeliverToElements(int* table, const MouseFlags& flags, bool held, bool right) {
    Screen* screen = g_screen.load();
    if (!ZIsValidPointer(screen)) return;
    int mx = g_mouseX.load();
    int my = g_mouseY.load();
    for (int slot = 0; slot < kScreenSlots; ++slot) {
        Element* element = screen->GetSlot(slot);
        if (!ZIsValidPointer(element)) continue;
        bool hit =
            (mx >= element->x && mx <= element->x + element->w && my >= element->y && my <= element->y + element->h) ||
            element->dragging;
        if (hit) {
            if (table[SDLK_SPACE] == UI_KEY_PRESSED) {
                element->dragging = !element->dragging;
                if (element->dragging) {
                    element->dragDx = mx - element->x;
                    element->dragDy = my - element->y;
                }
            }
            if (held && element->draggable) {
                element->dragging = true;
                if (flags.pressed) {
                    element->dragDx = mx - element->x;
                    element->dragDy = my - element->y;
                }
            } else {
                element->dragging = false;
            }
            if (element->dragging) element->Move(mx - element->dragDx, my - element->dragDy);
        }
        element->SetHover(hit);
        if (hit) {
            MouseState state;
            state.x = mx - element->x;
            state.y = my - element->y;
            state.wheelDown = flags.wheelDown;
            state.wheelUp = flags.wheelUp;
            state.pressed = flags.pressed;
            state.held = held;
            state.released = flags.released;
            state.left = flags.left;
            state.right = right;
            state.extra = flags.extra;
            element->CallInput(table, state);
        }
    }
}

}  // namespace

UiEventSource::~UiEventSource() = default;

bool UiEventSource::WindowOpen() { return false; }

UiEventSource* ServerUI_SdlEventSource() {
    // Never destroyed: the console reader may still ask it while the
    // process ends.
    static SdlEventSource* source = new SdlEventSource();
    return source;
}

void ServerUI_SetEventSource(UiEventSource* source) { g_source.store(source); }

bool ServerUI_Init() {
    LogTrace("SRVUI: Initializing ...\n");
    g_periodMs.store(5);
    g_mouseX.store(0);
    g_mouseY.store(0);
    g_mapIndex.store(0);
    g_screen.store(nullptr);
    // A table of an earlier Init may still be read by a loop; it is zeroed
    // and kept rather than released under it.
    int* table = g_keys.load();
    if (ZIsValidPointer(table))
        std::memset(table, 0, sizeof(int) * kUiKeyCount);
    else
        g_keys.store(static_cast<int*>(ZRequestMem(kUiKeyCount, sizeof(int))));
    ServerUI_StartGuiInit();
    LogTrace("SRVUI: Init done.\n");
    return true;
}

bool ServerUI_Run() {
    g_running.store(true);
    ServerUI_EventLoop();
    return true;
}

bool ServerUI_Start() {
    g_running.store(true);
    delete StartNamedThread(&RunLoopThread, nullptr, "ServerUI_RunLoop");
    return true;
}

bool ServerUI_Stop() {
    g_running.store(false);
    return true;
}

bool ServerUI_IsRunning() { return g_running.load(); }

bool ServerUI_SetScreen(Screen* screen) {
    if (!ZIsValidPointer(screen)) return false;
    g_screen.store(screen);
    return true;
}

Screen* ServerUI_GetScreen() { return g_screen.load(); }

// The engine is the program's current engine (core/current_engine.h): the
// one the launch made current is the one the keys reach.
bool ServerUI_SetEngine(VRKEngine* engine) {
    SetCurrentEngineSlot(engine);
    return true;
}

VRKEngine* ServerUI_GetEngine() { return static_cast<VRKEngine*>(CurrentEngineSlot()); }

void ServerUI_SetWheelHandler(UiWheelHandler handler) { g_wheelHandler.store(handler); }

void ServerUI_SetKeyForwarder(UiKeyForwarder forwarder) { g_keyForwarder.store(forwarder); }

bool ServerUI_StartGuiInit() {
    delete StartNamedThread(&GuiInitThread, nullptr, "__QuandrelGUI_Init");
    return true;
}

GSurface* ServerUI_GuiSurface(int index) {
    if (!g_guiReady.load() || index < 0) return nullptr;
    return g_guiSurfaces[index > 6 ? 7 : index].load();
}

bool ServerUI_GuiReady() { return g_guiReady.load(); }

int ServerUI_GetReserved() { return 0; }

int ServerUI_MapIndex() { return g_mapIndex.load(); }

void ServerUI_SetMapIndex(int index) { g_mapIndex.store(index); }

int ServerUI_KeyState(int key) {
    int* table = g_keys.load();
    if (key < 0 || key >= kUiKeyCount || !ZIsValidPointer(table)) return UI_KEY_UP;
    return table[key];
}

void ServerUI_MousePosition(int* x, int* y) {
    if (x != nullptr) *x = g_mouseX.load();
    if (y != nullptr) *y = g_mouseY.load();
}

void ServerUI_SetCharLoop(UiCharLoop procedure) { g_charLoop.store(procedure); }

bool ServerUI_HasWindow() { return Source()->WindowOpen(); }

void ServerUI_WakeLoop() {
    if (Source()->Present()) Source()->Wake();
}

void ServerUI_CallOnLoopThread(void (*fn)(void* context), void* context) {
    if (fn == nullptr) return;
    std::unique_lock<std::mutex> lock(g_callMutex);
    if (!g_loopActive || g_loopThread == std::this_thread::get_id()) {
        lock.unlock();
        fn(context);
        return;
    }
    LoopCall call;
    call.fn = fn;
    call.context = context;
    call.next = g_calls;
    g_calls = &call;
    lock.unlock();
    Source()->Wake();
    lock.lock();
    g_callDone.wait(lock, [&call] { return call.done; });
}

namespace {
struct VideoRequest {
    int width, height, bpp;
    bool fullscreen;
    bool result;
};
void InitVideoCall(void* context) {
    VideoRequest* request = static_cast<VideoRequest*>(context);
    request->result = ServerGFX_Init(request->width, request->height, request->bpp, request->fullscreen);
}
}  // namespace

bool ServerUI_InitVideo(int width, int height, int bpp, bool fullscreen) {
    VideoRequest request{width, height, bpp, fullscreen, false};
    ServerUI_CallOnLoopThread(&InitVideoCall, &request);
    return request.result;
}

namespace {
void GrowVideoCall(void* context) {
    VideoRequest* request = static_cast<VideoRequest*>(context);
    request->result = ServerGFX_GrowWindow(request->width, request->height);
}
}  // namespace

bool ServerUI_GrowVideo(int width, int height) {
    VideoRequest request{width, height, 0, false, false};
    ServerUI_CallOnLoopThread(&GrowVideoCall, &request);
    return request.result;
}

bool ServerUI_LoopActive() {
    std::lock_guard<std::mutex> lock(g_callMutex);
    return g_loopActive;
}

bool ServerUI_EventLoop() {
    LogColor(1, 10, 0, "UI Service started.\n");
    UiCharLoop reader = g_charLoop.load();
    if (reader != nullptr) delete StartNamedThread(reader, nullptr, "ServerUI_CharLoop");

    UiEventSource* source = Source();
    bool present = source->Present();
    if (present) source->EnableKeyEvents();

    SetLoopActive(true);
    int* table = g_keys.load();
    if (!ZIsValidPointer(table)) {
        table = static_cast<int*>(ZRequestMem(kUiKeyCount, sizeof(int)));
        g_keys.store(table);
    }

    bool held = false;
    bool right = false;
    uint8_t down[kUiKeyCount];
    while (g_running.load()) {
        ServerGFX_SetPause(false);
        RunLoopCalls();
        MouseFlags flags;
        if (present && ZIsValidPointer(table)) {
            SDL_Event event;
            source->WaitEvent(&event);
            ServerGFX_SetPause(false);
            source->ReadKeys(down, kUiKeyCount);
            // SDL's key state already holds every event it has queued, so a
            // quick tap may read as up at its own key-down event; the event
            // itself says what happened to its key.
            if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
                int key = event.key.keysym.sym;
                if (key >= 0 && key < kUiKeyCount) down[key] = event.type == SDL_KEYDOWN ? 1 : 0;
            }
            // The window manager's close does what ESC does.
            if (event.type == SDL_QUIT) {
                ServerUI_Stop();
                break;
            }
            int mx = 0, my = 0;
            source->ReadMouse(&mx, &my);
            g_mouseX.store(mx);
            g_mouseY.store(my);
            // The cursor sprite of the redraw follows the mouse, cell by cell.
            ServerGFX_SetCursorCell(CellOf(mx), CellOf(my));

            ReadButtons(event, flags, held, right);
            if (AdvanceKeys(table, down)) {
                ServerUI_Stop();
                break;
            }
            DeliverToElements(table, flags, held, right);
        }
        if (flags.extra && (flags.wheelUp || flags.wheelDown)) {
            UiWheelHandler wheel = g_wheelHandler.load();
            if (wheel != nullptr) wheel(flags.wheelUp ? -1 : 1);
        }
        SysSleep(g_periodMs.load());
    }
    SetLoopActive(false);
    return false;
}
