// The launch's way to the engine window, which lives in the renderer above
// this library: a table of the window operations the launch calls, filled
// by the renderer at program start. With no table (a build or test without
// the renderer) the window cannot open.
#pragma once

class VRKEngine;

struct VRKWindowHooks {
    // Creates the window and starts the frame-counter thread; false when no
    // window can be opened (no display).
    bool (*openWindow)(bool fullScreen) = nullptr;
    // Runs the GLUT main loop on the calling thread; returns when the
    // window was closed.
    void (*mainLoop)() = nullptr;
    void (*setupSplashScreen)() = nullptr;
    void (*setupEntranceScreen)() = nullptr;
    void (*setupGameScreen)(VRKEngine* engine) = nullptr;
    void (*setupIntroScreen)() = nullptr;
    // A picture into a texture id at once, and one posted for the next
    // screen idle.
    bool (*loadTexture)(const char* path, int id) = nullptr;
    bool (*requestTextureLoad)(const char* path, int id) = nullptr;
    // The base name of the tileset pictures the graphics set loads.
    void (*setTilesetBaseName)(const char* name) = nullptr;
};

void VRK_SetWindowHooks(const VRKWindowHooks& hooks);
VRKWindowHooks VRK_WindowHooks();

// The intro screens' fade brightness (0..1), written by the launch's
// splash, read by the intro display callbacks (the current engine's).
float VRKController_FadeLevel();
void VRKController_SetFadeLevel(float level);
