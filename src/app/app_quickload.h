// The loaders that put an editor view on the editor Screen. Quick load: opens a dungeon file by game id into a new map
// editor Element on the editor Screen, with the tileset pictures of the game, and opens the editor window when none is
// there yet. The script command "quickload dungeon" (and so "open map") comes here.
#pragma once

#include <cstdint>

class Element;

// Element position and size of the editor view.
constexpr int kQuickLoadX = 4;
constexpr int kQuickLoadY = 4;
constexpr int kQuickLoadSize = 600;
// The window the editor needs, with its cursor panel and usage bars.
constexpr int kEditorWindowWidth = 1152;
constexpr int kEditorWindowHeight = 832;

// The tilesets of a game id: the folder under "packages" and the set names
// by slot (slots past the names stay empty). Every game id without a row
// of its own gets one slot, master: stone.
struct QuickLoadTilesets {
    const char* folder;
    int slots;
    const char* names[16];
};
const QuickLoadTilesets* QuickLoad_TilesetsOf(uint32_t gameId);

// Opens the dungeon (OpenWholeDungeon), sets the Element's variables
// DUNGEON, MAP 0, PROJECT, CURSORX 0 and CURSORY 0 and loads the tilesets
// before the Element joins the Screen, so that the graphics thread never
// sees it half made. An earlier editor Element of the Screen is hidden and
// no longer takes input. A window smaller than the editor's (the 600 x 400
// of "use quandrel") grows to 1152 x 832, and the UI service takes its
// input to the editor's Screen, however the window was opened. True; false,
// with no Element, no window and no map report, for a dungeon that could
// not be opened or read whole.
bool App_QuickLoadDungeon(const char* path, uint32_t gameId);

// The Element the last quick load made (null before the first).
Element* App_LastQuickLoadElement();

// The animator project of "anm2 -fin": the archive and its creature sounds
// (AnimatorArchive::Load), then the creature animation viewer at (4, 4),
// 600 x 600, on the editor Screen with the variables PROJECT and GDAT2.
// False (the caller does not use the result).
bool App_LoadAnimatorProject(const char* path);
