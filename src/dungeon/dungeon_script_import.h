// Dungeon script import: rebuilds a dungeon from the lines of a dungeon
// script (the format DM1Dungeon::ExportDungeonScript writes). The import is
// partial: map lists, square types and map sizes, and one default thing of
// each ITEM line's category on its square; attribute lines are skipped.
// It works on the current dungeon.
#pragma once

class ZFile;

// Reads the stream's lines from its position to its end and applies them to
// the current dungeon; when none is current, to a new empty DM1Dungeon that
// becomes the current dungeon. True in every case; nothing is logged.
bool ImportDungeonScript(ZFile* stream);

// Told the map number of every CHANGE MAP line the import applies, so that
// the editor can set the "MAP" variable of its window "MAP" on the current
// Screen. The application installs it; null removes it.
using ScriptImportMapHook = void (*)(int map);
void SetScriptImportMapHook(ScriptImportMapHook hook);
