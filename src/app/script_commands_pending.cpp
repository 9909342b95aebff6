// Script commands whose subsystems (dungeon files, archives, the editor
// window, the engine, the other games' tools) are not linked into the
// interpreter yet. Each one is recognised and does nothing; when its
// subsystem is built, its definition moves from here into the topic file
// of that subsystem, and the table and chain stay as they are.
#include "app/script_runner.h"

#include "core/log.h"

namespace {

// The line matched a command whose work is not built: said, and failed.
bool NotBuilt(const char* word1, const char* word2)
{
    LogWarning("%s %s: not available in this build.", word1, word2);
    return false;
}

} // namespace

// ---- Command table rows --------------------------------------------------

bool ScriptRunner::CmdStartEngine(ScriptCommand* command) { return NotBuilt(command->word1, command->word2); }
bool ScriptRunner::CmdExtractPack(ScriptCommand* command) { return NotBuilt(command->word1, command->word2); }
bool ScriptRunner::CmdCreatePack(ScriptCommand* command) { return NotBuilt(command->word1, command->word2); }
bool ScriptRunner::CmdAddFile(ScriptCommand* command) { return NotBuilt(command->word1, command->word2); }
bool ScriptRunner::CmdExecute(ScriptCommand* command) { return NotBuilt(command->word1, command->word2); }
bool ScriptRunner::CmdQuickExtract(ScriptCommand* command) { return NotBuilt(command->word1, command->word2); }

// ---- Chain items ---------------------------------------------------------

bool ScriptRunner::CreateAnm2(ScriptRunState& run) { return NotBuilt(run.Word(1), run.Word(2)); }
bool ScriptRunner::SaveAnm2(ScriptRunState& run) { return NotBuilt(run.Word(1), run.Word(2)); }
bool ScriptRunner::TemplateAnm2(ScriptRunState& run) { return NotBuilt(run.Word(1), run.Word(2)); }
bool ScriptRunner::AddScale(ScriptRunState& run) { return NotBuilt(run.Word(1), run.Word(2)); }
bool ScriptRunner::AddFrame(ScriptRunState& run) { return NotBuilt(run.Word(1), run.Word(2)); }
bool ScriptRunner::AddAnimation(ScriptRunState& run) { return NotBuilt(run.Word(1), run.Word(2)); }
bool ScriptRunner::ModifyAi(ScriptRunState& run) { return NotBuilt(run.Word(1), run.Word(2)); }
bool ScriptRunner::ExportCsv(ScriptRunState& run) { return NotBuilt(run.Word(1), run.Word(2)); }
bool ScriptRunner::AddEntry(ScriptRunState& run) { return NotBuilt(run.Word(1), run.Word(2)); }
bool ScriptRunner::FastbuildGdat2(ScriptRunState& run) { return NotBuilt(run.Word(1), run.Word(2)); }
bool ScriptRunner::CreateGdat2(ScriptRunState& run) { return NotBuilt(run.Word(1), run.Word(2)); }
bool ScriptRunner::EndGdat2(ScriptRunState& run)
{
    // Writing the merge archive comes with the archive builder; the mode
    // switch holds already.
    run.archiveMode = false;
    return NotBuilt(run.Word(1), run.Word(2));
}
bool ScriptRunner::MergeGdat2(ScriptRunState& run) { return NotBuilt(run.Word(1), run.Word(2)); }
bool ScriptRunner::UnmergeGdat2(ScriptRunState& run) { return NotBuilt(run.Word(1), run.Word(2)); }
bool ScriptRunner::FlushGdat2(ScriptRunState& run) { return NotBuilt(run.Word(1), run.Word(2)); }
bool ScriptRunner::SetFormat(ScriptRunState& run) { return NotBuilt(run.Word(1), run.Word(2)); }
bool ScriptRunner::ExportGdat2(ScriptRunState& run) { return NotBuilt(run.Word(1), run.Word(2)); }

// ---- Object work of the mode words and the end of a run -------------------

bool ScriptRunner::LoadProgramImage(ScriptRunState&) { return false; }
bool ScriptRunner::SaveProgramImage(ScriptRunState&) { return false; }
bool ScriptRunner::WritePack(ScriptRunState&) { return false; }
bool ScriptRunner::DumpCreatureTables(ScriptRunState&) { return false; }
