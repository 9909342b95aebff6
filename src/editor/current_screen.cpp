// The current and the editor Screen, and the "MAP" window hooks.
#include "editor/current_screen.h"

#include <atomic>

#include "core/zmem.h"
#include "dungeon/dungeon_script_import.h"
#include "dungeon/open_dungeon.h"
#include "host/gui.h"

namespace {

// Holds the current and the editor screen as atomic pointers and passes dungeon and map changes on
// to the "MAP" window of the current one. The atomics protect the pointers, not the screens they
// point to. Since the setters store invalid pointers as well, the functions here that use a screen
// check it first.
std::atomic<Screen*> g_current{nullptr};
std::atomic<Screen*> g_editor{nullptr};

Element* MapWindow() {
    Screen* screen = g_current.load();
    if (!ZIsValidPointer(screen)) return nullptr;
    Element* window = screen->FindWindow("MAP");
    return ZIsValidPointer(window) ? window : nullptr;
}

void TellDungeon(Dungeon* dungeon) {
    if (Element* window = MapWindow()) window->SetVariablePtr("DUNGEON", dungeon);
}

void TellMap(int map) {
    if (Element* window = MapWindow()) window->SetVariable("MAP", map);
}

}  // namespace

Screen* CurrentScreen() { return g_current.load(); }

bool SetCurrentScreen(Screen* screen) {
    g_current.store(screen);
    return ZIsValidPointer(screen);
}

Screen* EditorScreen() { return g_editor.load(); }

bool SetEditorScreen(Screen* screen) {
    g_editor.store(screen);
    return ZIsValidPointer(screen);
}

bool CurrentScreen_SetVariable(const char* name, intptr_t value, bool apply) {
    Screen* screen = g_current.load();
    if (ZIsValidPointer(screen)) screen->BroadcastVariable(name, value, apply);
    return true;
}

void CurrentScreen_InstallDungeonHooks() {
    // The hooks look the window up on each call, so the current screen may be set or replaced
    // after they are installed.
    SetDungeonWindowHook(&TellDungeon);
    SetScriptImportMapHook(&TellMap);
}
