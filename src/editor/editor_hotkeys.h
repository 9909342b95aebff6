// Editor commands without arguments, made to be bound to keys of the editor
// window: new, open and save a dungeon, page through its maps, add or clear
// a map, change a map's graphics set. They work on the current dungeon and
// on the UI service's map index. EditorHotkeys_InstallWheelPaging binds two
// of them to the UI loop's mouse wheel (up: previous map, down: next map).
//
// A command that changes the map index shows it in the variable "MAP" of
// the Window named "MAP" on the current Screen, when there is one. With no
// maps, the index commands leave 0, never a negative index.
#pragma once

bool EditorCmd_NewDm2Dungeon();
bool EditorCmd_CycleMapSet();
bool EditorCmd_ClampMap();
bool EditorCmd_PreviousMap();
bool EditorCmd_NextMap();
bool EditorCmd_FirstMap();
bool EditorCmd_LastMap();
bool EditorCmd_OpenStandardDm2();
bool EditorCmd_SaveWorkDungeon();
bool EditorCmd_LoadWorkDungeon();
bool EditorCmd_LoadMasterX();
bool EditorCmd_LoadBeta();
bool EditorCmd_LoadSave9();
bool EditorCmd_ImportMasterScript();
bool EditorCmd_ClearMap();
bool EditorCmd_AddMap();

// Registers the wheel paging with the UI service.
void EditorHotkeys_InstallWheelPaging();
