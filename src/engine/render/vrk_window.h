// The engine's one GLUT window and what GLUT calls back: window creation
// (full-screen game mode or a 4:3 window), the screens (a title, a display
// callback and input callbacks for the splash, the entrance, the
// introduction and the game), the reshape with its perspective and the
// click-zone layout from the window size, the idle callbacks that turn
// queued pictures into textures, and the frame-counter thread.
//
// Every GL and GLUT call runs on the GLUT thread (the one in VRK_MainLoop).
// Screen installs and texture loads asked from another thread are posted to
// the window's mailbox, which the idle callbacks drain.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

class VRKEngine;
class VRKWorld;

// The renderer's switches and counters: the window's size and scale, the
// frame counters and the screens' switches; each engine keeps its own
// (vrk_render_state.h), VRKRenderer() is the current engine's.
struct VRKRendererState {
    std::atomic<int> windowWidth{1024};
    std::atomic<int> windowHeight{768};
    std::atomic<float> windowScale{1.0f};
    std::atomic<uint8_t> fullScreen{0};
    // Frames drawn and elements drawn since the frame-counter thread last
    // reset them; every sprite and 3D-view element adds to renderObjects.
    // In a cache line of their own: the drawing changes them while other
    // threads read the state around them.
    alignas(64) std::atomic<int> frameCounter{0};
    std::atomic<int> renderObjects{0};
    // Written once a second by the frame-counter thread.
    alignas(64) std::atomic<int> framesPerSecond{0};
    std::atomic<int> framesPerSecondMaximum{0};
    std::atomic<float> framesPerSecondAverage{0.0f};
    std::atomic<int> renderObjectsPerFrame{0};
    // The frame-counter thread prints only while set (never in window mode).
    std::atomic<uint8_t> statisticsPrint{0};
    std::atomic<uint8_t> lighting{0};        // GL_LIGHTING of every game idle
    std::atomic<uint8_t> screenLighting{1};  // the game screen enables lighting once
    std::atomic<uint8_t> bumpTest{0};        // the frame draws the bump test scene
    std::atomic<uint8_t> loaderThread{0};    // a loader thread in place of five loads per idle
    std::atomic<uint8_t> firstIdle{0};       // set by the first game idle
    std::atomic<int> idleCounter{0};
    std::atomic<uint8_t> screenIdlePause{1};  // the other screens' idle sleeps 1 ms
    std::atomic<int> bandHeight{0};           // the top band's height
    // Last valid world pointer (the frame-counter thread's repair).
    std::atomic<VRKWorld*> savedWorld{nullptr};
};
VRKRendererState& VRKRenderer();

// ---- window and screens
// Creates the window and installs the base callbacks. False (nothing made)
// when GLUT cannot be initialised, as without an X display.
bool CreateEngineWindow();
// Starts "VKRRenderer_FPSCounter"; true.
bool StartFPSCounterThread();
// glutMainLoop on the calling thread; returns when the window was closed.
void VRK_MainLoop();
// True once CreateEngineWindow made the window.
bool VRKWindow_Exists();

void SetupSplashScreen();
void SetupEntranceScreen();
void SetupIntroScreen();
void SetupGameScreen(VRKEngine* engine);
// The game screen's title: "Force Dungeon Master View : %s (%d) LST=%05d
// <=X=> SND=%05d" with the role word, the client number and the ports.
void FormatGameTitle(const VRKEngine* engine, char* out, int size);

// Ignores a height of 0; else takes the size, sets viewport, projection
// and model-view, and lays the click zones out.
void OnReshape(int width, int height);
// Defines the click zones from the window size (under the world mutex of
// the running engine, when there is one).
void LayoutInteractionZones();
void OnSpecialKey(int key, int x, int y);

void OnGameIdle();  // the game display is OnGameDisplay (vrk_frame.h)
void OnSplashDisplay();
void OnEntranceDisplay();
void OnIntroDisplay();
void OnBlankDisplay();
void OnScreenIdle();

// Flips the lighting switch of the game idle; returns the new value.
uint8_t ToggleSceneLighting();

// ---- pictures
// Posts a picture for loading into the texture id by the next screen idle;
// dropped (still true) while an earlier request waits.
bool RequestTextureLoad(const char* path, int id);
// Loads one picture into the texture id at once through the graphics
// queue; from another thread than the GLUT thread it waits until the GLUT
// thread has loaded it. False when the request could not be queued; the
// load itself says in the log whether the picture came.
bool ResourceManager_LoadTexture(const char* path, int id);
// Starts "VRK_LoadGFXThreadLoop" (ten loads per pass, for ever).
void StartLoadGFXThread();

// The first game idle calls this hook to queue the whole graphics set; no
// hook, nothing is queued.
using VRKGraphicsSetHook = void (*)();
void VRKWindow_SetGraphicsSetHook(VRKGraphicsSetHook hook);

// The window size asked of GLUT for the size globals and the scale: the
// globals become trunc(size x scale), the window trunc(height x 4/3) by
// that height.
void EngineWindowRequestSize(int* width, int* height);

// ---- frame-counter thread
// One second of the frame-counter thread: fps, maximum, average, render
// objects per frame; the statistics line and the world-pointer repair
// while the print switch is set; then the counters are reset.
void VRKRenderer_FPSSecond();

// ---- mailbox
// Runs work on the GLUT thread: at once when called there or when no
// window exists, else at the next idle callback.
void VRKWindow_Post(std::function<void()> work);
// Posts work and waits until the GLUT thread has run it (at once when
// called there or when no window exists).
void VRKWindow_RunAndWait(std::function<void()> work);
// Runs everything posted so far (the idle callbacks call it).
void VRKWindow_DrainMailbox();

// Fills the launch's window hooks with this window (the application calls
// it once at start).
void VRKRender_InstallWindowHooks();
