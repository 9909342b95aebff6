// Script commands whose subsystems (dungeon files, archives, the editor
// window, the engine, the other games' tools) are not linked into the
// interpreter yet. Each one is recognised and does nothing; when its
// subsystem is built, its definition moves from here into the topic file
// of that subsystem, and the table and chain stay as they are.
#include "app/script_runner.h"

// ---- Command table rows --------------------------------------------------

bool ScriptRunner::CmdStartEngine(ScriptCommand*) { return false; }
bool ScriptRunner::CmdExtractPack(ScriptCommand*) { return false; }
bool ScriptRunner::CmdExecute(ScriptCommand*) { return false; }
bool ScriptRunner::CmdQuickExtract(ScriptCommand*) { return false; }

// ---- Chain items ---------------------------------------------------------

bool ScriptRunner::CreateAnm2(ScriptRunState&) { return false; }
bool ScriptRunner::SaveAnm2(ScriptRunState&) { return false; }
bool ScriptRunner::TemplateAnm2(ScriptRunState&) { return false; }
bool ScriptRunner::AddScale(ScriptRunState&) { return false; }
bool ScriptRunner::AddFrame(ScriptRunState&) { return false; }
bool ScriptRunner::AddAnimation(ScriptRunState&) { return false; }
bool ScriptRunner::ModifyAi(ScriptRunState&) { return false; }
bool ScriptRunner::ExportCsv(ScriptRunState&) { return false; }
bool ScriptRunner::AddEntry(ScriptRunState&) { return false; }
bool ScriptRunner::FastbuildGdat2(ScriptRunState&) { return false; }
bool ScriptRunner::CreateGdat2(ScriptRunState&) { return false; }
bool ScriptRunner::EndGdat2(ScriptRunState& run)
{
    // Writing the merge archive comes with the archive builder; the mode
    // switch holds already.
    run.archiveMode = false;
    return false;
}
bool ScriptRunner::MergeGdat2(ScriptRunState&) { return false; }
bool ScriptRunner::UnmergeGdat2(ScriptRunState&) { return false; }
bool ScriptRunner::FlushGdat2(ScriptRunState&) { return false; }
bool ScriptRunner::SetFormat(ScriptRunState&) { return false; }
bool ScriptRunner::ExportGdat2(ScriptRunState&) { return false; }

// ---- Object work of the mode words and the end of a run -------------------

bool ScriptRunner::LoadProgramImage(ScriptRunState&) { return false; }
bool ScriptRunner::SaveProgramImage(ScriptRunState&) { return false; }
bool ScriptRunner::DumpCreatureTables(ScriptRunState&) { return false; }
