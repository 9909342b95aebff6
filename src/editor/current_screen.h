// The current Screen: the one the graphics and UI services are given, the
// editor commands look for their "MAP" Window on, and the engine publishes
// Element variables to. Beside it the editor Screen, which receives the
// editor and animator Elements; the application run sets both together.
#pragma once

#include <cstdint>

class Screen;

Screen* CurrentScreen();
// Stores the pointer (also an invalid one); returns whether it is valid.
bool SetCurrentScreen(Screen* screen);

Screen* EditorScreen();
bool SetEditorScreen(Screen* screen);

// When a current Screen exists: Screen::BroadcastVariable(name, value,
// apply). True.
bool CurrentScreen_SetVariable(const char* name, intptr_t value, bool apply);

// Installs the hooks through which the dungeon library tells the window
// "MAP" of the current Screen about a new current dungeon ("DUNGEON") and
// about the map a dungeon script import changed to ("MAP").
void CurrentScreen_InstallDungeonHooks();
