// A scripted event source for the UI service's loop: the steps it plays,
// and the SDL events of the mouse and the keyboard they are made of.
#pragma once

#include <SDL.h>

#include <cstring>
#include <deque>
#include <vector>

#include "host/server_ui.h"

namespace qdltest {

// One event of the script with the keys down and the mouse position that
// SDL would report after it.
struct Step {
    SDL_Event event;
    std::vector<int> keysDown;
    int mouseX = 0;
    int mouseY = 0;
};

inline SDL_Event Motion(Uint8 buttonMask = 0) {
    SDL_Event e;
    std::memset(&e, 0, sizeof(e));
    e.type = SDL_MOUSEMOTION;
    e.motion.state = buttonMask;
    return e;
}

inline SDL_Event Button(bool down, Uint8 button) {
    SDL_Event e;
    std::memset(&e, 0, sizeof(e));
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

inline SDL_Event Key(bool down, int key) {
    SDL_Event e;
    std::memset(&e, 0, sizeof(e));
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = static_cast<SDLKey>(key);
    return e;
}

// Plays its steps, then stops the loop (the empty event after the last
// step has the mouse far outside every Element).
class ScriptedSource : public UiEventSource {
public:
    bool Present() override { return true; }
    void EnableKeyEvents() override {}
    bool WaitEvent(SDL_Event* event) override {
        std::memset(event, 0, sizeof(*event));
        if (steps.empty()) {
            ServerUI_Stop();
            current = Step();
            current.mouseX = current.mouseY = -10000;
            return false;
        }
        current = steps.front();
        steps.pop_front();
        *event = current.event;
        return true;
    }
    void ReadKeys(uint8_t* keys, int count) override {
        std::memset(keys, 0, static_cast<size_t>(count));
        for (int k : current.keysDown)
            if (k >= 0 && k < count) keys[k] = 1;
    }
    void ReadMouse(int* x, int* y) override {
        *x = current.mouseX;
        *y = current.mouseY;
    }
    void Wake() override {}

    std::deque<Step> steps;
    Step current;
};

// Plays the given steps on the UI loop of this thread with the source in
// place, then restores the SDL source.
inline void RunScriptedLoop(ScriptedSource& source, const std::deque<Step>& steps) {
    source.steps = steps;
    ServerUI_SetEventSource(&source);
    ServerUI_Run();
    ServerUI_SetEventSource(nullptr);
}

}  // namespace qdltest
