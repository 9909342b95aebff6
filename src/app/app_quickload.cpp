// The quick load of a dungeon into the map editor.
#include "app/app_quickload.h"

#include <atomic>
#include <cstdio>

#include "core/zfile.h"
#include "core/zmem.h"
#include "dungeon/dungeon.h"
#include "dungeon/game_ids.h"
#include "dungeon/open_dungeon.h"
#include "editor/animator_archive.h"
#include "editor/creature_anim_viewer.h"
#include "editor/current_screen.h"
#include "editor/editor_input.h"
#include "editor/editor_view.h"
#include "host/gui.h"
#include "host/server_gfx.h"
#include "host/server_ui.h"
#include "mapview/tileset_collection.h"

namespace {

// Builds editor views and puts them on the editor Screen. App_QuickLoadDungeon opens a dungeon,
// ties it to a tileset collection, stores both as variables of a new Element, retires older map
// views, adds the Element and lastly sees to a large enough window. App_LoadAnimatorProject does
// similar work for a creature animation archive but leaves the window to its caller. Each Element
// gets its variables before it joins the Screen, where the graphics thread can draw it.
const QuickLoadTilesets kDefaultSets = {"master", 1, {"stone"}};

struct GameSets {
    uint32_t gameId;
    QuickLoadTilesets sets;
};

// The slot count may not exceed 16, the size of names. Entries without a name are null, which ends
// the loading loop early: the first row has 16 slots but six names, so slots 6 to 15 get no file.
const GameSets kGameSets[] = {
    {kGameDungeonMaster2, {"skullkeep", 16, {"void", "thicket", "cave", "stone", "stone.roof", "thicket.fog"}}},
    {kGameEyeOfTheBeholder, {"beholder", 5, {"brick", "blue", "green", "drow", "xanatha"}}},
    {kGameLandsOfLore,
     {"lore",
      12,
      {"keep", "forest1", "cave1", "manor", "swamp", "urbish", "mine1", "tower1", "yvel1", "catwalk", "ruin",
       "cimmeria"}}},
    {kGameGrimrock, {"grimrock", 3, {"prison", "dungeon", "temple"}}},
};

std::atomic<Element*> g_lastElement{nullptr};

void LoadTilesetFile(TilesetCollection* project, const char* folder, const char* name, int slot) {
    char path[128];
    // Folder grimrock and name prison give packages/grimrock/prison.tileset.bmp.
    std::snprintf(path, sizeof(path), "packages/%s/%s.tileset.bmp", folder, name);
    ZFile* file = new ZFile();
    file->Open(path, true);
    project->LoadTileset(file, slot);
    delete file;
}

void LoadTilesets(TilesetCollection* project, uint32_t gameId) {
    project->SetTilesetCount(kDefaultSets.slots);
    LoadTilesetFile(project, kDefaultSets.folder, kDefaultSets.names[0], 0);
    const QuickLoadTilesets* sets = QuickLoad_TilesetsOf(gameId);
    // Compared by address: a game without a row keeps the single stone set loaded above. For the
    // others the count is set anew and slot 0 is loaded again from the game's own folder.
    if (sets == &kDefaultSets) return;
    project->SetTilesetCount(sets->slots);
    for (int slot = 0; slot < sets->slots && sets->names[slot] != nullptr; ++slot)
        LoadTilesetFile(project, sets->folder, sets->names[slot], slot);
}

// Earlier editor views on the Screen would draw their cursor panels over
// the new one and paint into a dungeon no longer shown.
void RetireEarlierEditors(Screen* screen) {
    // Must run before the new Element is added, since that one has the same draw callback and
    // would be hidden too. Creature animation viewers draw through another callback and are left
    // alone.
    for (int i = 0; i < kScreenSlots; ++i) {
        Element* element = screen->GetSlot(i);
        if (!ZIsValidPointer(element) || !ZIsValidPointer(element->renderer)) continue;
        if (element->renderer->drawCallback == &DrawEditorView) {
            element->SetHidden(true);
            element->inputCallback.store(nullptr);
        }
    }
}

// The editor Screen, made (and made the current Screen) when there is none.
Screen* EnsureEditorScreen() {
    Screen* screen = EditorScreen();
    if (!ZIsValidPointer(screen)) {
        screen = Screen_Create();
        SetEditorScreen(screen);
        SetCurrentScreen(screen);
    }
    return screen;
}

}  // namespace

const QuickLoadTilesets* QuickLoad_TilesetsOf(uint32_t gameId) {
    for (const GameSets& row : kGameSets)
        if (row.gameId == gameId) return &row.sets;
    return &kDefaultSets;
}

Element* App_LastQuickLoadElement() { return g_lastElement.load(); }

bool App_QuickLoadDungeon(const char* path, uint32_t gameId) {
    // A dungeon read only in part is never shown, edited or reported.
    Dungeon* dungeon = OpenWholeDungeon(path, gameId);
    // No Element exists yet, so a failed load leaves the Screen as it was and
    // App_LastQuickLoadElement still gives the earlier one.
    if (!dungeon) return false;
    TilesetCollection* project = new TilesetCollection();
    project->SetDungeon(dungeon);

    Element* element = Element_Create(&DrawEditorView, &EditorInput);
    element->Move(kQuickLoadX, kQuickLoadY);
    element->Resize(kQuickLoadSize, kQuickLoadSize);
    element->SetVariablePtr("DUNGEON", dungeon);
    element->SetVariable("MAP", 0);
    element->SetVariablePtr("PROJECT", project);
    element->SetVariable("CURSORX", 0);
    element->SetVariable("CURSORY", 0);
    LoadTilesets(project, gameId);

    Screen* screen = EnsureEditorScreen();
    RetireEarlierEditors(screen);
    screen->AddElement(element);
    g_lastElement.store(element);

    if (!ServerGFX_IsRunning()) {
        // The window belongs to the UI loop's thread when one runs.
        ServerUI_InitVideo(kEditorWindowWidth, kEditorWindowHeight, 16, false);
        ServerGFX_SetScreen(CurrentScreen());
        ServerGFX_Start();
    }
    // Matters when the graphics service was already running with a smaller window, as the block
    // above is then skipped.
    ServerUI_GrowVideo(kEditorWindowWidth, kEditorWindowHeight);
    ServerUI_SetScreen(CurrentScreen());
    ServerGFX_Redraw();
    return true;
}

// Relies on the graphics service being started already, as RunApplication does before it calls
// this for anm2. Earlier map views are not retired, and App_LastQuickLoadElement does not learn of
// the viewer.
bool App_LoadAnimatorProject(const char* path) {
    TilesetCollection* project = new TilesetCollection();
    AnimatorArchive* archive = new AnimatorArchive();
    archive->Load(path);

    Element* element = Element_Create(&DrawCreatureAnimViewer, &CreatureAnimViewerInput);
    element->Move(kQuickLoadX, kQuickLoadY);
    element->Resize(kQuickLoadSize, kQuickLoadSize);
    // The variables are set before the Element joins the Screen, so that
    // the graphics thread never draws it half made.
    element->SetVariablePtr("PROJECT", project);
    element->SetVariablePtr("GDAT2", archive);
    EnsureEditorScreen()->AddElement(element);
    ServerGFX_Redraw();
    return false;
}
