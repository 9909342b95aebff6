// The engine window, its screens and callbacks, the idle loads and the
// frame-counter thread.
#include "engine/render/vrk_window.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "core/log.h"
#include "core/sys_services.h"
#include "core/zmem.h"
#include "engine/render/gl_api.h"
#include "engine/render/graphics_queue.h"
#include "engine/render/textures.h"
#include "engine/render/vrk_draw2d.h"
#include "engine/render/vrk_frame.h"
#include "engine/render/vrk_graphics_set.h"
#include "engine/render/vrk_render_state.h"
#include "engine/render/vrk_sprites.h"
#include "engine/render/vrk_window_input.h"
#include "engine/runtime/network_transport.h"
#include "engine/runtime/vrk_camera.h"
#include "engine/runtime/vrk_launch.h"
#include "engine/runtime/vrk_window_hooks.h"
#include "engine/world/vrk_click_zones.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_usable.h"
#include "host/glut_init.h"
#include "platform/clock.h"

namespace {

// Work for the GLUT thread, run first in, first out. posted numbers the entries and finished
// counts those done, so entry n has run once finished reaches n. lock guards the queue and both
// counters.
struct Mailbox {
    std::mutex lock;
    std::condition_variable done;
    std::deque<std::function<void()>> work;
    uint64_t posted = 0;
    uint64_t finished = 0;
};

// The one-slot texture request of the screens' idle.
struct TextureRequest {
    // Hands the other fields over: while it is 0 the requester may write them, while it is 1 they
    // belong to the GLUT thread, which frees path.
    std::atomic<uint8_t> pending{0};
    char* path = nullptr;
    int length = 0;
    int id = 0;
};

// What ties the process's one GLUT window to the threads around it, kept
// process-wide because GLUT is: whether the window exists, the GLUT
// thread, the mailbox its idle callbacks drain, the screens' idle texture
// request and the hook the first game idle calls.
struct GlutBridge {
    std::atomic<bool> exists{false};
    std::atomic<std::thread::id> glutThread{};
    std::atomic<VRKGraphicsSetHook> graphicsSetHook{nullptr};
    Mailbox mailbox;
    TextureRequest request;
};
GlutBridge g_processGlutBridge;

bool OnGlutThread() { return g_processGlutBridge.glutThread.load() == std::this_thread::get_id(); }
// GLUT calls that only make sense with the window (freeglut ends the
// process when called before its initialisation).
void PostRedisplay() {
    if (g_processGlutBridge.exists) glutPostRedisplay();
}
void SwapBuffers() {
    if (g_processGlutBridge.exists) glutSwapBuffers();
}

// The state every screen sets.
void CommonState() {
    const VRKGLApi& gl = VRKGL();
    gl.Enable(GL_TEXTURE_2D);
    gl.Enable(GL_DEPTH_TEST);
    if (!g_processGlutBridge.exists) return;
    // Set-up calls of the real context only.
    glShadeModel(GL_SMOOTH);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

void SetLighting(bool on) {
    if (on)
        VRKGL().Enable(GL_LIGHTING);
    else
        VRKGL().Disable(GL_LIGHTING);
}

struct Screen {
    // A copy and not a pointer, because the screen may be installed after the caller's title
    // buffer has gone.
    char title[128];
    void (*display)();
    void (*idle)();
    void (*keyboard)(unsigned char, int, int);
    bool lighting;
};

void InstallNow(const Screen& s) {
    if (!g_processGlutBridge.exists) return;
    glutSetWindowTitle(s.title);
    glutDisplayFunc(s.display);
    glutReshapeFunc(&OnReshape);
    glutIdleFunc(s.idle);
    glutSpecialFunc(&OnSpecialKey);
    glutKeyboardFunc(s.keyboard);
    CommonState();
    SetLighting(s.lighting);
}

void Install(const char* title, void (*display)(), void (*idle)(), void (*keyboard)(unsigned char, int, int),
             bool lighting) {
    Screen s{};
    std::snprintf(s.title, sizeof s.title, "%s", title);
    s.display = display;
    s.idle = idle;
    s.keyboard = keyboard;
    s.lighting = lighting;
    VRKWindow_Post([s] { InstallNow(s); });
}

// The intro screens' projection: the window in pixels, no depth test.
void IntroProjection() {
    const VRKGLApi& gl = VRKGL();
    const int w = VRKRenderer().windowWidth, h = VRKRenderer().windowHeight;
    gl.ClearColor(0, 0, 0, 0);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.Viewport(0, 0, w, h);
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    // One unit is one pixel with the origin at the lower left, so y grows upward in the intro
    // drawing.
    gl.Ortho(0, w, 0, h, -1, 1);
    gl.Disable(GL_DEPTH_TEST);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
}

void EndOfFrame() {
    VRKGL().Flush();
    SwapBuffers();
    // Asks for the next frame at once, so a screen that ends its display with this draws
    // continuously.
    PostRedisplay();
    ++VRKRenderer().frameCounter;
}

void FPSCounterThread(void*) {
    for (;;) {
        VRKRenderer_FPSSecond();
        PlatformSleepMs(1000);
    }
}

void LoadGFXThread(void*) {
    for (;;) GraphicsQueue_Load(10);
}

bool OpenWindowHook(bool fullScreen) {
    // Set first, because CreateEngineWindow reads it to choose between game mode and a window.
    VRKRenderer().fullScreen = fullScreen ? 1 : 0;
    if (!CreateEngineWindow()) return false;
    return StartFPSCounterThread();
}

// Size helpers of the layout: a product of an int with a fraction,
// truncated toward zero.
int T(double v) { return int(v); }
int Of(int n, double fraction) { return T(double(n) * fraction); }
// The float is widened before the product, so the result can differ from Of: Of(100, 0.35) is 35,
// but 0.35f is slightly below 0.35 and OfF(100, 0.35f) is 34.
int OfF(int n, float fraction) { return T(double(n) * double(fraction)); }

void Define(int n, int x, int y, int w, int h, int priority = 0) {
    ClickZone_Define(n, x, y, w, h, priority, 1);
    LogColorNull(0, 7, 0, "ZONE %d > %d * %d @ (%d , %d)\n", n, w, h, x, y);
}

void LayoutZones(int W, int H) {
    LogColorNull(0, 7, 0, "ADJUSTING INTERACTION ZONES\n");
    // The 3D view.
    const int VW = Of(W, 0.7), VH = Of(H, 0.7), VY = Of(H, 0.15);
    // At 1024 x 768 VW is 716, VH 537 and VY 115, so the centre used here is (358, 326) and zone 8
    // covers 308..408 by 276..376.
    const int CX = VW / 2, CY = (VH + VY) / 2;
    Define(8, CX - 50, CY - 50, 100, 100, 5);
    Define(105, CX - 150, CY - 170, 300, 340, 3);
    Define(107, CX - 125, CY - 35, 250, 70, 3);
    Define(106, CX - 125, Of(CY, 1.25) - 35, 250, 70, 3);
    // At 1024 x 768 y2 is 598 - 50 = 548: the constant taken off is half the zone's height, so the
    // zone is centred on the fraction. The same holds for the x offsets and for y4 and y6.
    const int y2 = T(VY + VH * double(0.9f)) - 50;
    Define(2, OfF(VW, 0.25f) - 125, y2, 250, 100);
    Define(3, OfF(VW, 0.75f) - 125, y2, 250, 100);
    const int y4 = T(VY + VH * double(0.75f)) - 40;
    Define(4, OfF(VW, 0.35f) - 100, y4, 200, 80);
    Define(5, OfF(VW, 0.65f) - 100, y4, 200, 80);
    const int y6 = T(VY + VH * double(0.3f)) - 125;
    Define(6, OfF(VW, 0.35f) - 100, y6, 200, 250);
    Define(7, OfF(VW, 0.65f) - 100, y6, 200, 250);
    const int dw = Of(VW, 0.03), dh = Of(VH, 0.075);
    Define(10, Of(VW, 0.77) - dw / 2, VY + Of(VH, 0.33) - dh / 2, dw, dh, 5);

    // The right-hand panels.
    const int A = Of(W, 0.72), M = Of(W, 0.09), R = Of(H, 0.11), S = Of(W, 0.06), L = Of(H, 0.17);
    // The two rows are placed from their lower edge: at a height of 768, R is 84 and moveTop 652 -
    // 168 = 484, so zones 11 to 13 start at 484, 14 to 16 at 568, and the block ends at 652.
    const int moveTop = Of(H, 0.85) - 2 * R;
    for (int k = 0; k < 3; ++k) {
        Define(11 + k, A + k * M, moveTop, M, R);
        Define(14 + k, A + k * M, moveTop + R, M, R);
    }
    const int handsY = Of(H, 0.43);
    for (int k = 0; k < 4; ++k) Define(49 + k, A + k * (S + 10), handsY, S, L);
    // The row step stays a fraction until after the multiplication: with L 130 the offsets are 0,
    // 40 and 81, where a step cut to 40 first would give 80 for the last.
    for (int k = 0; k < 3; ++k) Define(57 + k, A, handsY + 25 + T(k * (L / 3.2)), Of(S, 4.5), T(L / 3.5));
    const int O = T(S / 1.25), P = Of(O, 0.8), Q = T(O * 0.9 + 2.5), Tr = T((L / 3.5) * 0.9);
    const int runeY = Of(H, 0.25) + 4;
    for (int k = 0; k < 6; ++k) Define(97 + k, A + 6 + k * Q, runeY, P, Tr);
    Define(104, A + 6 + 5 * Q, runeY + Of(O, 0.7), P, Tr);
    Define(103, A, Of(H, 0.3), Of(S, 3.8), T(L / 3.5));
    Define(108, 914, 330, 85, 25);

    // The champions along the top edge.
    const int D = Of(T(W / 8.533), 0.8), E = T(D / 1.7647), F = T(D / 2.4);
    for (int j = 0; j < 8; ++j) {
        const int G = j * (D + D / 4);
        Define(17 + j, G, 0, D, D);
        ClickZone_SetButton(17 + j, 2);
        Define(25 + j, G + D, 0, D / 4, D);
        Define(33 + j, G + D / 24, D, F, F);
        Define(41 + j, G + E, D, F, F);
    }

    // The inventory panel and its slots.
    const int Z = T(W / 8.533);
    Define(61, 0, Z, 660, 400);
    ClickZone_Disable(61);
    // Comes to 46 and 48, which leaves two pixels between neighbouring slots.
    const int slot = T(660 * 0.071212), step = T(slot * 1.06383);
    for (int j = 0; j < 2; ++j) {
        for (int k = 0; k < 9; ++k) Define(62 + 9 * j + k, 194 + step * k, Z + 46 + step * j, slot, slot);
        for (int k = 0; k < 2; ++k) Define(90 + 2 * j + k, 183 + step * k, Z + 215 + step * j, slot, slot);
        Define(88 + j, 18, Z + 215 + step * j, slot, slot);
    }
    static const int kFixed[][3] = {{80, 100, 196}, {82, 18, 217},  {83, 100, 255}, {84, 100, 314}, {85, 100, 369},
                                    {86, 18, 276},  {87, 182, 276}, {94, 165, 158}, {95, 35, 158}};
    for (const auto& f : kFixed) Define(f[0], f[1], f[2], slot, slot);
    Define(96, 300, 350, 170, 170, 1);
    Define(110, 554, 129, 50, 25);
    Define(109, 619, 129, 25, 25);
}

}  // namespace

VRKRendererState& VRKRenderer() { return VRK_Render().xRenderer; }

bool VRKWindow_Exists() { return g_processGlutBridge.exists; }

// Scales the stored size in place, so a second call would scale it again. The returned width comes
// from the scaled height at 4:3, not from the stored width: 768 gives 1024.
void EngineWindowRequestSize(int* width, int* height) {
    VRKRendererState& s = VRKRenderer();
    const float scale = s.windowScale;
    s.windowWidth = int(float(s.windowWidth) * scale);
    s.windowHeight = int(float(s.windowHeight) * scale);
    *height = s.windowHeight;
    *width = int(double(*height) * 1.3333333333333333);
}

// Returns true at once when the window exists. The thread that creates the window becomes the GLUT
// thread, and has to be the one that runs VRK_MainLoop afterwards.
bool CreateEngineWindow() {
    if (g_processGlutBridge.exists) return true;
    if (!EnsureGlutInit()) return false;
    char title[64];
    std::snprintf(title, sizeof title, "Vekran");
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_ALPHA | GLUT_DEPTH);
    TextureWidths.Clear();
    TextureHeights.Clear();
    bool gameMode = false;
    if (VRKRenderer().fullScreen) {
        glutGameModeString("1440x900:32");
        if (glutGameModeGet(GLUT_GAME_MODE_POSSIBLE)) {
            gameMode = glutEnterGameMode() > 0;
        }
        if (!gameMode) LogPrint("The full-screen mode 1440x900:32 is not available; a window opens instead.\n");
    }
    if (!gameMode) {
        int w = 0, h = 0;
        EngineWindowRequestSize(&w, &h);
        glutInitWindowSize(w, h);
        if (glutCreateWindow(title) <= 0) return false;
        glutSetCursor(GLUT_CURSOR_LEFT_ARROW);
    }
    // A closed window ends the main loop rather than the process.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    g_processGlutBridge.glutThread = std::this_thread::get_id();
    // Set before CommonState, which leaves out the real context's set-up calls while this is
    // false, and after the thread id, so a thread that sees the window also sees whose it is.
    g_processGlutBridge.exists = true;
    CommonState();
    glutDisplayFunc(&OnBlankDisplay);
    glutReshapeFunc(&OnReshape);
    glutIdleFunc(&OnScreenIdle);
    glutSpecialFunc(&OnSpecialKey);
    VRKWindowInput_InstallBase();
    glutSetCursor(GLUT_CURSOR_NONE);
    SetLighting(false);
    return true;
}

bool StartFPSCounterThread() {
    delete StartNamedThread(&FPSCounterThread, nullptr, "VKRRenderer_FPSCounter");
    return true;
}

void VRK_MainLoop() {
    if (g_processGlutBridge.exists) glutMainLoop();
}

void SetupSplashScreen() {
    Install("Copyright", &OnSplashDisplay, &OnScreenIdle, VRKWindowInput_IntroKeyboard(), false);
}
void SetupEntranceScreen() {
    Install("The Entrance", &OnEntranceDisplay, &OnScreenIdle, VRKWindowInput_IntroKeyboard(), false);
}
void SetupIntroScreen() {
    Install("Master Introduction", &OnIntroDisplay, &OnScreenIdle, VRKWindowInput_IntroKeyboard(), false);
}

void FormatGameTitle(const VRKEngine* engine, char* out, int size) {
    const char* role = "---";
    int client = -1;
    if (Usable(engine)) {
        if (engine->bHost == 1) role = "HOST";
        // Tested second, so an engine with both flags set shows as CLIENT. An unusable engine
        // gives --- and -1.
        if (engine->bClient == 1) role = "CLIENT";
        client = engine->iClientNumber;
    }
    const VRKNetworkState& net = Network_State();
    std::snprintf(out, size_t(size), "Force Dungeon Master View : %s (%d) LST=%05d <=X=> SND=%05d", role, client,
                  int(net.iServerPort), int(net.iClientPort));
}

void SetupGameScreen(VRKEngine* engine) {
    char title[128];
    FormatGameTitle(engine, title, sizeof title);
    VRKRenderer().framesPerSecondMaximum = 0;
    Install(title, &OnGameDisplay, &OnGameIdle, VRKWindowInput_GameKeyboard(), VRKRenderer().screenLighting != 0);
}

void OnReshape(int width, int height) {
    if (height == 0) return;
    VRKRendererState& s = VRKRenderer();
    s.windowWidth = width;
    s.windowHeight = height;
    const VRKGLApi& gl = VRKGL();
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.Viewport(0, 0, width, height);
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    gl.Perspective(45.0, 1.0, 1.0, 9999.0);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    LayoutInteractionZones();
    PostRedisplay();
}

// The lock is recursive, so a thread that already holds the world may call this. Without a usable
// engine there is no world to lock, yet the zones are still defined.
void LayoutInteractionZones() {
    const int W = VRKRenderer().windowWidth, H = VRKRenderer().windowHeight;
    VRKEngine* engine = VRK_GetEngine();
    if (Usable(engine)) {
        // The zone refresh of the gameplay holds it too.
        std::lock_guard<std::recursive_mutex> hold(engine->WorldMutex());
        LayoutZones(W, H);
    } else {
        LayoutZones(W, H);
    }
}

void OnSpecialKey(int key, int x, int y) {
    // GLUT numbers left, up, right, down, page up and page down in a row, so one range covers
    // them; Home, End and Insert come after and are dropped.
    const bool arrows = key >= GLUT_KEY_LEFT && key <= GLUT_KEY_PAGE_DOWN;
    const bool functions = key >= GLUT_KEY_F1 && key <= GLUT_KEY_F12;
    if (!arrows && !functions) return;
    VRKWindowInput_SpecialKey(key, x, y);
}

void OnGameIdle() {
    VRKWindow_DrainMailbox();
    VRKRendererState& s = VRKRenderer();
    ++s.idleCounter;
    VRKEngine* engine = VRK_GetEngine();
    if (Usable(engine)) {
        std::lock_guard<std::recursive_mutex> hold(engine->WorldMutex());
        VRKPlayer* player = engine->GetPlayer(0);
        if (Usable(player)) VRK_SetCameraVectors(player->GetEyePosition(), player->GetHeadRotation());
    }
    const bool first = s.firstIdle == 0;
    // Done on the first game idle only. firstIdle is set below even without a hook, so the hook
    // has to be in place before the game screen first idles.
    if (first) {
        VRKGraphicsSetHook hook = g_processGlutBridge.graphicsSetHook;
        if (hook != nullptr) hook();
    }
    // Without the loader thread each idle loads a share itself; with it, the first idle starts the
    // thread and later ones leave the queue to it.
    if (s.loaderThread == 0)
        GraphicsQueue_Load(5);
    else if (first)
        StartLoadGFXThread();
    s.firstIdle = 1;
    // ToggleSceneLighting only flips the flag, from whatever thread; this line carries it into GL.
    SetLighting(s.lighting != 0);
}

void OnScreenIdle() {
    VRKWindow_DrainMailbox();
    if (g_processGlutBridge.request.pending) {
        LoadTextureFile(g_processGlutBridge.request.path, g_processGlutBridge.request.id, false);
        ZReleaseMem(g_processGlutBridge.request.path);
        g_processGlutBridge.request.path = nullptr;
        g_processGlutBridge.request.length = 0;
        // Cleared last: once it is 0, RequestTextureLoad may write a new path, which the lines
        // above would otherwise free or erase.
        g_processGlutBridge.request.pending = 0;
    }
    if (VRKRenderer().screenIdlePause) PlatformSleepMs(1);
}

void OnBlankDisplay() { EndOfFrame(); }

void OnSplashDisplay() {
    IntroProjection();
    const float W = float(VRKRenderer().windowWidth), H = float(VRKRenderer().windowHeight);
    const float w = W * 512.0f / 1200.0f * 1.25f, h = w / 4.0f;
    const float b = VRKController_FadeLevel();
    DrawQuad2D(2, (W - w) / 2, (H - h) / 2, w, h, b, b, b, false);
    EndOfFrame();
}

void OnEntranceDisplay() {
    IntroProjection();
    const float W = float(VRKRenderer().windowWidth), H = float(VRKRenderer().windowHeight);
    const float w = W * 0.75f, h = H * 0.75f;
    DrawQuad2D(24, (W - w) / 2, (H - h) / 2, w, h, 1, 1, 1, false);
    EndOfFrame();
}

void OnIntroDisplay() {
    VRKRenderState& state = VRK_Render();
    int& n = state.iIntroFrame;
    float& scroll = state.fIntroScroll;
    constexpr float kScrollSpeed = 0.0f;
    ++n;
    IntroProjection();
    const float b = VRKController_FadeLevel();
    const float W = float(VRKRenderer().windowWidth), H = float(VRKRenderer().windowHeight);
    float w = W, h = H;
    if (n < 625) {
        // Grows fast, then slowly: frame 1 gives about 0.07 of the window, frame 62 about 0.67,
        // and 625 would give 1, which is where the full size takes over. The max keeps the
        // logarithm from going below 0.
        const double t = std::log10(std::max(1.0, n / 625.0 * 1000.0)) / std::log10(1000.0);
        w = float(W * t);
        h = float(H * t);
    }
    const float x = (W - w) / 2, y = (H - h) / 2;
    if (n < 50000) DrawQuad2D(23, x, y, w, h, b, b, b, false);
    if (n > 500) {
        for (int k = 0; k < 5; ++k) DrawQuad2D(5000 + k, x, (k + 1) * H + scroll * H, w, h * 1.5f, b, b, b, false);
        scroll += kScrollSpeed;
    }
    // Drains the mailbox and serves the texture request within the frame as well; work drained
    // here may already install the next screen.
    OnScreenIdle();
    EndOfFrame();
}

uint8_t ToggleSceneLighting() {
    std::atomic<uint8_t>& on = VRKRenderer().lighting;
    uint8_t was = on.load();
    // A failed exchange reloads was, so two threads toggling at once flip the flag twice and
    // neither is lost. The result is the new state.
    while (!on.compare_exchange_weak(was, was != 0 ? 0 : 1)) {
    }
    return was != 0 ? 0 : 1;
}

// True does not mean the request was taken: it is also returned when one is still pending, the
// path is null or no memory is left, and then this path is not loaded.
bool RequestTextureLoad(const char* path, int id) {
    if (g_processGlutBridge.request.pending || path == nullptr) return true;
    const int length = int(std::strlen(path));
    char* copy = static_cast<char*>(ZRequestMem(1, length + 1));
    if (copy == nullptr) return true;
    std::memcpy(copy, path, size_t(length) + 1);
    g_processGlutBridge.request.path = copy;
    g_processGlutBridge.request.length = length;
    g_processGlutBridge.request.id = id;
    g_processGlutBridge.request.pending = 1;  // last: the GL thread sees path and id with it
    return true;
}

// Blocks until the GLUT thread has run the work, which is why the lambda may refer to the locals.
bool ResourceManager_LoadTexture(const char* path, int id) {
    if (path == nullptr) return false;
    int loaded = 0;
    VRKWindow_RunAndWait([&] {
        if (GraphicsQueue_Add(path, id, 0, 1, false)) loaded = GraphicsQueue_LoadAll();
    });
    return loaded > 0;
}

void StartLoadGFXThread() { delete StartNamedThread(&LoadGFXThread, nullptr, "VRK_LoadGFXThreadLoop"); }

void VRKWindow_SetGraphicsSetHook(VRKGraphicsSetHook hook) { g_processGlutBridge.graphicsSetHook = hook; }

void VRKRenderer_FPSSecond() {
    VRKRendererState& s = VRKRenderer();
    const int fps = s.frameCounter;
    s.framesPerSecond = fps;
    if (fps > s.framesPerSecondMaximum) s.framesPerSecondMaximum = fps;
    // Half the new count and half the old average: from 60, seconds of 30 give 45, then 37.5.
    // Older seconds fade without a history being kept.
    const float average = (float(fps) + s.framesPerSecondAverage) / 2.0f;
    s.framesPerSecondAverage = average;
    // No frames yet: no per-frame figure (rather than a division by zero).
    s.renderObjectsPerFrame = average > 0.0f ? int(float(s.renderObjects) / average) : 0;
    if (s.statisticsPrint) {
        LogLineHold whole;
        LogResetColor();
        LogColor(0, 7, 0, "FPS = ");
        LogColor(0, float(fps) < average ? 12 : 10, 0, "%d ", fps);
        LogColor(0, 14, 0, "/ %2.1f", average);
        LogColor(0, 11, 0, " (%d) | ", int(s.framesPerSecondMaximum));
        LogColor(0, 14, 0, "RO=%06d\n", int(s.renderObjectsPerFrame));
        LogResetColor();
        VRKEngine* engine = VRK_GetEngine();
        VRKWorld* world = Usable(engine) ? engine->GetWorld() : nullptr;
        if (Usable(world)) s.savedWorld = world;
    }
    s.frameCounter = 0;
    s.renderObjects = 0;
}

// Queued work runs at the GLUT thread's next drain, so it must not refer to the caller's locals.
// Work posted on the GLUT thread runs at once, ahead of what is queued.
void VRKWindow_Post(std::function<void()> work) {
    if (!g_processGlutBridge.exists || OnGlutThread()) {
        work();
        return;
    }
    Mailbox& box = g_processGlutBridge.mailbox;
    std::lock_guard<std::mutex> hold(box.lock);
    box.work.push_back(std::move(work));
    // Counted though nobody waits for it: with one entry queued here, a following
    // VRKWindow_RunAndWait gets number 2 and does not wake when the first is done.
    ++box.posted;
}

// The caller must not hold a lock that the GLUT thread takes between drains, such as the world
// mutex in OnGameIdle, or both wait for ever.
void VRKWindow_RunAndWait(std::function<void()> work) {
    if (!g_processGlutBridge.exists || OnGlutThread()) {
        work();
        return;
    }
    Mailbox& box = g_processGlutBridge.mailbox;
    std::unique_lock<std::mutex> hold(box.lock);
    box.work.push_back(std::move(work));
    const uint64_t mine = ++box.posted;
    box.done.wait(hold, [&] { return box.finished >= mine; });
}

// Must run on the GLUT thread alone, because finished matches the numbers handed out only while
// entries are run one after another. It goes on until the queue is empty, including work added
// meanwhile.
void VRKWindow_DrainMailbox() {
    Mailbox& box = g_processGlutBridge.mailbox;
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard<std::mutex> hold(box.lock);
            if (box.work.empty()) return;
            work = std::move(box.work.front());
            box.work.pop_front();
        }
        work();
        {
            std::lock_guard<std::mutex> hold(box.lock);
            ++box.finished;
        }
        // All waiters are woken as each waits for its own number; waking one could pick a thread
        // whose entry is still queued.
        box.done.notify_all();
    }
}

// Must run before the runtime opens the window, as CreateEngineWindow is reached through the
// openWindow entry.
void VRKRender_InstallWindowHooks() {
    VRKWindowHooks hooks;
    hooks.openWindow = &OpenWindowHook;
    hooks.mainLoop = &VRK_MainLoop;
    hooks.setupSplashScreen = &SetupSplashScreen;
    hooks.setupEntranceScreen = &SetupEntranceScreen;
    hooks.setupGameScreen = &SetupGameScreen;
    hooks.setupIntroScreen = &SetupIntroScreen;
    hooks.loadTexture = &ResourceManager_LoadTexture;
    hooks.requestTextureLoad = &RequestTextureLoad;
    hooks.setTilesetBaseName = &SetTilesetBaseName;
    VRK_SetWindowHooks(hooks);
    // The 3D view's tile drawer draws objects through the sprite routines.
    VRK_InstallSpriteHooks();
}
