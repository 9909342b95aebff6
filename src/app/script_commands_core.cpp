// The script commands that need nothing beyond the runner itself: child
// scripts, goto, the version and user lines, breakpoints, the mode words,
// the no-op words and the small binary files of "file create" /
// "file append" / "file end".
#include <cstdio>
#include <cstring>

#include "app/app_info.h"
#include "app/script_command_registry.h"
#include "app/script_runner.h"
#include "core/app_version.h"
#include "core/log.h"
#include "core/sys_init.h"
#include "core/zfile.h"
#include "core/zmem.h"

// ---- Command table -------------------------------------------------------

namespace {

// Runs the script file one level deeper; false when it cannot be opened or
// one of its lines failed.
bool RunScriptFile(const char* path, int level) {
    ZFile* file = new ZFile();
    // A file that won't open ends here, before a runner exists, so only the stream has to be
    // freed.
    if (!file->Open(path, true)) {
        delete file;
        return false;
    }
    ScriptRunner* child = new ScriptRunner();
    // The child counts as one level below its caller: a script started from level 0 runs at level
    // 1, and one that it starts runs at level 2.
    child->SetLevel(level + 1);
    child->SetFlag(RUNNER_QUANDREL_MODE, true);
    child->RunStream(file);
    // Success is read from the child's counters after the run, so a single unknown line makes the
    // whole script count as failed, just as a failing one does.
    const bool ok = child->FailedLines() == 0 && child->UnknownLines() == 0;
    // The runner goes before the stream it was reading from; the file has to outlive it.
    delete child;
    delete file;
    return ok;
}

// "script <file>", the word the console's help names: the file runs as
// after "run script". The name is taken whole from the line, as the
// command's second word is kept to 31 characters.
bool ScriptWord(ScriptRunner& runner, ScriptRunState& run) {
    char path[256] = {};
    // The null target skips the command word itself, yet that word still counts, so a line with a
    // name gives 2 and a bare "script" gives less.
    const ScanTarget targets[2] = {{nullptr, 0}, {path, sizeof path}};
    if (ScanWords(run.line, "%s %s", targets, 2) < 2) {
        LogWarning("Usage: script <scriptname>");
        return false;
    }
    return RunScriptFile(path, runner.level);
}

}  // namespace

bool ScriptRunner::CmdRunScript(ScriptCommand* command) {
    if (!ZIsValidPointer(command)) return false;
    // The depth comes from the command here, while ScriptWord takes it from the runner.
    return RunScriptFile(command->value, command->level);
}

bool ScriptRunner::CmdGoto(ScriptCommand* command) {
    if (!ZIsValidPointer(command)) return false;
    // Nothing jumps here; the handler only records the label. The label of an earlier goto is
    // released first, because the next line overwrites the pointer with a new copy.
    ReleaseGotoLabel();
    gotoLabel = ZStrDup(command->word2);
    return true;
}

bool ScriptRunner::CmdVersion(ScriptCommand*) {
    AppVersionInfo info;
    App_GetVersionInfo(&info);
    LogColor(1, 15, 0, "%s", App_Prompt());
    LogColor(1, 7, 0, "Quandrel ");
    // The pieces form one line, and only the last one ends it. Numbers are padded with zeros:
    // minor 5 prints as "05" and build 42 as "0042".
    LogColor(1, 11, 0, "%d.%02d.%s (Build %04d)", info.kernelMajor, info.kernelMinor, info.buildTag, info.buildNumber);
    LogColor(1, 7, 0, " on ");
    LogColor(1, 10, 0, "%s\n", SysOsVersionText());
    return true;
}

bool ScriptRunner::CmdUser(ScriptCommand*) {
    LogColor(1, 15, 0, "%s", App_Prompt());
    LogColor(1, 7, 0, "You are ");
    LogColor(1, 14, 0, "%s\n", App_UserName());
    return true;
}

bool ScriptRunner::CmdBreakpoint(ScriptCommand*) {
    // Prints the message and reports success; the handler itself does not wait or stop the run.
    LogColor(1, 15, 2, "Script: Breakpoint intercepted\n");
    return true;
}

// The chain item of the same words does the conversion.
bool ScriptRunner::CmdConvertDungeon(ScriptCommand*) { return true; }

// "add item" with a kind other than teleporter, clothe and misc.
bool ScriptRunner::CmdAddItem(ScriptCommand*) { return true; }

bool ScriptRunner::CmdRemoveItem(ScriptCommand*) { return false; }

bool ScriptRunner::CmdNone(ScriptCommand*) { return false; }

// ---- Mode words ----------------------------------------------------------

bool ScriptRunner::UseSkullExe(ScriptRunState& run) {
    // The modes are switched before the optional file is read, so they stay switched when loading
    // fails. LoadProgramImage then still installs an image, but one without tables, which later
    // commands refuse.
    run.image.on = true;
    run.archive.on = false;
    run.quandrelMode = false;
    if (run.Word(3)[0] != '\0') return LoadProgramImage(run);
    return true;
}

bool ScriptRunner::UseDng2(ScriptRunState& run) {
    // Turns off the image, archive and quandrel modes. The reverse does not hold: "use skull_exe"
    // leaves dng2Mode on, and "end dng2" clears it.
    run.dng2Mode = true;
    run.image.on = false;
    run.archive.on = false;
    run.quandrelMode = false;
    if (run.Word(3)[0] != '\0') return ReadDng2File(run);
    return true;
}

bool ScriptRunner::UseGdat2(ScriptRunState& run) {
    run.archive.on = true;
    // Any other third word, or none, leaves the runner's format as it was.
    if (std::strcmp(run.Word(3), "pc9821") == 0) format = 9;
    return true;
}

bool ScriptRunner::UseImg9(ScriptRunState&) {
    img9 = true;
    return true;
}

bool ScriptRunner::UseAnm2(ScriptRunState& run) {
    run.anm2Mode = true;
    return true;
}

bool ScriptRunner::UseEob(ScriptRunState& run) {
    run.eobMode = true;
    return true;
}

bool ScriptRunner::UseQuandrel(ScriptRunState& run) {
    run.quandrelMode = true;
    run.archive.on = false;
    run.image.on = false;
    OpenQuandrelWindow(run);
    return true;
}

bool ScriptRunner::EndSkullExe(ScriptRunState& run) {
    // Only the mode ends here. SaveProgramImage works from programImage and not from this flag,
    // and the image lives until ReleaseRunImages. "export csv" does test the flag, so it has to
    // come before this command.
    run.image.on = false;
    if (run.Word(3)[0] != '\0') return SaveProgramImage(run);
    return true;
}

bool ScriptRunner::EndDng2(ScriptRunState& run) {
    // Cleared before writing, so the mode is over even if the file cannot be written.
    run.dng2Mode = false;
    if (run.Word(3)[0] != '\0') return WriteDng2File(run);
    return true;
}

bool ScriptRunner::EndAnm2(ScriptRunState& run) {
    run.anm2Mode = false;
    return true;
}

bool ScriptRunner::EndEob(ScriptRunState& run) {
    // The pack is written only while the mode is on; as the flag is cleared afterwards, a second
    // "end eob" writes nothing.
    if (run.eobMode && ZIsValidPointer(pack)) WritePack(run);
    run.eobMode = false;
    return true;
}

bool ScriptRunner::EndQuandrel(ScriptRunState& run) {
    run.quandrelMode = false;
    return true;
}

// ---- Words that do nothing -----------------------------------------------

bool ScriptRunner::SetVariable(ScriptRunState&) { return true; }

bool ScriptRunner::SetMap(ScriptRunState&) { return true; }

// ---- Small binary files --------------------------------------------------

bool ScriptRunner::FileCreate(ScriptRunState& run) {
    // The three file commands share run.fileStream in the order create, append, end. A second
    // create drops whatever was appended but not yet ended; on the first one the pointer is null
    // and the delete does nothing.
    delete run.fileStream;
    run.fileStream = new ZFile();
    return true;
}

bool ScriptRunner::FileAppend(ScriptRunState& run) {
    if (!run.fileStream) return false;
    // The value is the fourth word and is cut to 16 bits, then stored low byte first: 0x12345
    // becomes 0x2345 and is written as 45 23.
    const uint32_t v = static_cast<uint32_t>(ParseNumber(run.Word(4))) & 0xFFFFu;
    const uint8_t bytes[2] = {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8)};
    return run.fileStream->Write(bytes, 2);
}

bool ScriptRunner::FileEnd(ScriptRunState& run) {
    if (!run.fileStream) return false;
    char name[256];
    std::snprintf(name, sizeof(name), "%s", run.Word(3));
    Unquote(name, false);
    char path[1024];
    bool saved = false;
    if (ScriptFilePath(path, sizeof(path), name, "bin")) {
        // The stream is finished before it is saved, once no more bytes can be appended.
        run.fileStream->Finish();
        saved = run.fileStream->Save(path);
    } else {
        LogError("Can't save file %s\n", name);
    }
    // The stream is dropped even if the path or the save failed, so its bytes cannot be saved by
    // another "file end". The null pointer makes later appends and ends return false until the
    // next create.
    delete run.fileStream;
    run.fileStream = nullptr;
    return saved;
}

// ---- Registration --------------------------------------------------------

void RegisterCoreScriptCommands(ScriptCommandRegistry& commands) {
    // Table handlers receive a parsed ScriptCommand, while Chain handlers receive the run state
    // and pick their own words from the line.
    commands.Table(10, "run", "script", nullptr, &ScriptRunner::CmdRunScript);
    commands.Table(20, "goto", nullptr, nullptr, &ScriptRunner::CmdGoto);
    commands.Table(40, "version", nullptr, nullptr, &ScriptRunner::CmdVersion);
    commands.Table(50, "user", nullptr, nullptr, &ScriptRunner::CmdUser);
    commands.Table(60, "breakpoint", nullptr, nullptr, &ScriptRunner::CmdBreakpoint);
    commands.Table(70, "convert", "dungeon", nullptr, &ScriptRunner::CmdConvertDungeon);
    commands.Table(150, "add", "item", nullptr, &ScriptRunner::CmdAddItem);
    commands.Table(160, "remove", "item", nullptr, &ScriptRunner::CmdRemoveItem);

    // No second word is given, since that place in the line holds the script's name.
    commands.Chain(5, "script", nullptr, &ScriptWord);
    commands.Chain(20, "use", "skull_exe", &ScriptRunner::UseSkullExe);
    commands.Chain(30, "use", "dng2", &ScriptRunner::UseDng2);
    commands.Chain(40, "use", "gdat2", &ScriptRunner::UseGdat2);
    commands.Chain(50, "use", "img9", &ScriptRunner::UseImg9);
    commands.Chain(60, "use", "anm2", &ScriptRunner::UseAnm2);
    commands.Chain(70, "use", "eob", &ScriptRunner::UseEob);
    commands.Chain(80, "use", "quandrel", &ScriptRunner::UseQuandrel);
    // Of the "use" words above, gdat2 and img9 get no "end" counterpart here; archive.on is
    // cleared by "use" with skull_exe, dng2 or quandrel.
    commands.Chain(90, "end", "skull_exe", &ScriptRunner::EndSkullExe);
    commands.Chain(100, "end", "dng2", &ScriptRunner::EndDng2);
    commands.Chain(110, "end", "anm2", &ScriptRunner::EndAnm2);
    commands.Chain(120, "end", "eob", &ScriptRunner::EndEob);
    commands.Chain(130, "end", "quandrel", &ScriptRunner::EndQuandrel);
    commands.Chain(140, "set", "variable", &ScriptRunner::SetVariable);
    commands.Chain(270, "set", "map", &ScriptRunner::SetMap);
    commands.Chain(300, "file", "create", &ScriptRunner::FileCreate);
    commands.Chain(310, "file", "append", &ScriptRunner::FileAppend);
    commands.Chain(320, "file", "end", &ScriptRunner::FileEnd);
}
