// Editor hotkey commands on the current dungeon and the UI map index.
#include "editor/editor_hotkeys.h"

#include <cstdint>

#include "core/app_version.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "dungeon/dm2_dungeon.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_script_import.h"
#include "dungeon/game_registry.h"
#include "dungeon/open_dungeon.h"
#include "editor/current_screen.h"
#include "host/gui.h"
#include "host/server_ui.h"

namespace {

// Carries out the editor's key commands on the current dungeon and on the map index held by the UI
// service. Commands that page or load change that index first and then copy it to the "MAP"
// window, so the service holds the state and the window mirrors it. Commands that edit a map check
// the dungeon and the index themselves, because the index can be out of step with the dungeon.
constexpr int kDm2Kind = 3;

Element* MapWindow() {
    Screen* screen = CurrentScreen();
    if (!ZIsValidPointer(screen)) return nullptr;
    Element* window = screen->FindWindow("MAP");
    return ZIsValidPointer(window) ? window : nullptr;
}

void ShowMapIndex() {
    // The index is read back from the service, so the window shows what is stored there and not a
    // caller's own value.
    if (Element* window = MapWindow()) window->SetVariable("MAP", ServerUI_MapIndex());
}

void SetIndexAndShow(int index) {
    ServerUI_SetMapIndex(index);
    ShowMapIndex();
}

Dungeon* Current() {
    Dungeon* dungeon = CurrentDungeon();
    return ZIsValidPointer(dungeon) ? dungeon : nullptr;
}

// The highest index the current dungeon allows; 0 when it has no maps.
int LastIndex(const Dungeon* dungeon) {
    int count = dungeon->MapCount();
    return count > 0 ? count - 1 : 0;
}

void LoadDm2AndShow(const char* path, bool savedGame) {
    LoadDungeonDM2(path, savedGame);
    // The old index may lie beyond the maps of the newly loaded dungeon, so paging starts again at
    // map 0.
    SetIndexAndShow(0);
}

}  // namespace

bool EditorCmd_NewDm2Dungeon() {
    DM2Dungeon* dungeon = new DM2Dungeon();
    // Adding a map before the dungeon becomes current means that index 0, shown below, refers to a
    // real map.
    dungeon->AddMap(32, 32);
    SetCurrentDungeon(dungeon);
    SetIndexAndShow(0);
    if (Element* window = MapWindow()) window->SetVariablePtr("DUNGEON", dungeon);
    SetCurrentDungeon(dungeon);
    return true;
}

bool EditorCmd_CycleMapSet() {
    Dungeon* dungeon = Current();
    int index = ServerUI_MapIndex();
    if (dungeon == nullptr || dungeon->kind != kDm2Kind || index < 0 || index >= kMaxMaps) return true;
    uint8_t& byte = dungeon->dm2MapHeaders[index].bytes[14];
    // The set is the high nibble and runs from 0 to 5; the low nibble is kept. Byte 0x23 becomes
    // 0x33, and 0x53 wraps to 0x03.
    int set = ((byte >> 4) + 1) % 6;
    byte = static_cast<uint8_t>((set << 4) | (byte & 0x0F));
    return true;
}

bool EditorCmd_ClampMap() {
    int index = ServerUI_MapIndex();
    if (index < 0) index = 0;
    // Without a dungeon there is no upper limit to apply, and just the negative case is corrected.
    if (Dungeon* dungeon = Current()) {
        if (index > LastIndex(dungeon)) index = LastIndex(dungeon);
    }
    SetIndexAndShow(index);
    return true;
}

bool EditorCmd_PreviousMap() {
    int index = ServerUI_MapIndex() - 1;
    SetIndexAndShow(index < 0 ? 0 : index);
    return true;
}

bool EditorCmd_NextMap() {
    int index = ServerUI_MapIndex() + 1;
    // This cap matters when no dungeon is loaded; otherwise the last map is the limit as well.
    // With 3 maps, index 2 becomes 3 and is brought back to 2.
    if (index > 255) index = 255;
    if (Dungeon* dungeon = Current()) {
        if (index > LastIndex(dungeon)) index = LastIndex(dungeon);
    }
    SetIndexAndShow(index);
    return true;
}

bool EditorCmd_FirstMap() {
    SetIndexAndShow(0);
    return true;
}

bool EditorCmd_LastMap() {
    // Without a dungeon the index stays as it was and is still shown.
    if (Dungeon* dungeon = Current()) ServerUI_SetMapIndex(LastIndex(dungeon));
    ShowMapIndex();
    return true;
}

bool EditorCmd_OpenStandardDm2() {
    LoadDm2AndShow(StandardDungeonPath(4), false);
    return true;
}

bool EditorCmd_SaveWorkDungeon() {
    Dungeon* dungeon = Current();
    // The kind test is what allows the cast to DM2Dungeon below.
    if (dungeon == nullptr || dungeon->kind != kDm2Kind) return true;
    ZFile* stream = new ZFile();
    static_cast<DM2Dungeon*>(dungeon)->Write(stream, false);
    stream->Finish();
    stream->Save("work\\dungeon.dat");
    delete stream;
    return true;
}

bool EditorCmd_LoadWorkDungeon() {
    LoadDm2AndShow("work\\dungeon.dat", false);
    return true;
}

bool EditorCmd_LoadMasterX() {
    LoadDm2AndShow("data\\dm2\\pc\\pcsk_masterx.dat", false);
    return true;
}

bool EditorCmd_LoadBeta() {
    LoadDm2AndShow("data\\dm2\\pc\\pcsk_beta.dat", false);
    return true;
}

bool EditorCmd_LoadSave9() {
    LoadDm2AndShow("data\\dm2\\pc\\sksave9.dat", true);
    return true;
}

bool EditorCmd_ImportMasterScript() {
    // The new dungeon is made before the script is opened, so a script that cannot be opened still
    // replaces the previous dungeon.
    NewDungeon();
    ZFile* stream = new ZFile();
    if (stream->Open("qdl\\master.script", true)) ImportDungeonScript(stream);
    delete stream;
    return true;
}

bool EditorCmd_ClearMap() {
    Dungeon* dungeon = Current();
    int index = ServerUI_MapIndex();
    if (dungeon != nullptr && index >= 0 && index < kMaxMaps) dungeon->ClearMap(index, true);
    return true;
}

bool EditorCmd_AddMap() {
    // The map index does not move, so the new map has to be paged to.
    if (Dungeon* dungeon = Current()) dungeon->AddMap(32, 32);
    return true;
}

namespace {

void PageMapsByWheel(int step) {
    // A negative step is wheel up; zero counts as a step forward.
    if (step < 0)
        EditorCmd_PreviousMap();
    else
        EditorCmd_NextMap();
}

}  // namespace

void EditorHotkeys_InstallWheelPaging() { ServerUI_SetWheelHandler(&PageMapsByWheel); }
