// The script interpreter's runner: object set-up, the run with its line
// loop, the word splitting of each mode, the matching against the command
// table and built-in chain (script_command_registry.h), labels, nesting, child runners and the shared text functions.
#include "app/script_runner.h"

#include <strings.h>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/script_command_registry.h"
#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "gdat/gdat_builder.h"
#include "gdat/skull_exe_data.h"

namespace {

// Copies text into a buffer of size bytes, cut to size - 1 characters.
void CopyCut(char* out, size_t size, const char* text) {
    // A zero size leaves no room even for the terminator, so nothing is written. A null text gives
    // the empty string.
    if (size == 0) return;
    size_t n = 0;
    if (text) {
        while (n + 1 < size && text[n] != '\0') {
            out[n] = text[n];
            ++n;
        }
    }
    out[n] = '\0';
}

// The cast matters: isspace is undefined for a negative char, which any byte above 127 is where
// char is signed.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Case counts here, unlike in SameWord: goto labels and the category words ".." and "++" are
// compared with this one.
bool Same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// Command words match without regard to case ("VERSION" as the help writes it).
bool SameWord(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

}  // namespace

// Walks the format and the line side by side. Targets the scan does not reach keep their old
// contents, so a caller that needs them empty clears them first, as SplitLine does. With the "add
// entry" format, the line "add entry category 5 index 2" fills four targets and stops at "type",
// because the line has ended.
int ScanWords(const char* line, const char* format, const ScanTarget* targets, int count) {
    if (!line || !format) return 0;
    const char* in = line;
    int taken = 0;
    int next = 0;
    for (const char* f = format; *f != '\0'; ++f) {
        if (IsBlank(*f)) {
            while (IsBlank(*in)) ++in;
            continue;
        }
        if (f[0] == '%' && f[1] == 's') {
            ++f;
            while (IsBlank(*in)) ++in;
            // Tested before the target is taken, so a missing word is neither stored nor counted.
            if (*in == '\0' || next >= count) break;
            const ScanTarget& target = targets[next++];
            size_t n = 0;
            // The loop runs to the end of the word even when the target is full or null. A
            // 40-character word in a 32-byte target keeps 31 characters, and the scan goes on
            // behind the whole word.
            while (*in != '\0' && !IsBlank(*in)) {
                if (target.text && n + 1 < target.size) target.text[n++] = *in;
                ++in;
            }
            if (target.text && target.size > 0) target.text[n] = '\0';
            ++taken;
            continue;
        }
        // At the end of the line the terminator differs from every format character, so this also
        // keeps the scan from running past it.
        if (*in != *f) break;
        ++in;
    }
    return taken;
}

char* Unquote(char* text, bool underscores) {
    if (!text) return text;
    // The length before the shift equals the remaining characters plus the terminator, so the
    // moved text stays terminated.
    if (text[0] == '"') std::memmove(text, text + 1, std::strlen(text));
    size_t n = std::strlen(text);
    // The length is measured again after the shift: a text that is a single quote is empty by now,
    // and the zero test avoids reading before the buffer.
    if (n > 0 && text[n - 1] == '"') text[n - 1] = '\0';
    if (underscores) {
        for (char* p = text; *p != '\0'; ++p) {
            if (*p == '_') *p = ' ';
        }
    }
    return text;
}

char* UnquoteUnescape(char* text) {
    if (!text) return text;
    Unquote(text, false);
    char* out = text;
    // The write position never overtakes the read position, so the text can shrink in place. Four
    // backslashes in a row become two, and three also become two, the last having no partner.
    for (const char* in = text; *in != '\0'; ++in) {
        *out++ = *in;
        if (in[0] == '\\' && in[1] == '\\') ++in;
    }
    *out = '\0';
    return text;
}

// Never reports an error: "12ab" gives 12 and a word without digits gives 0. ParseWholeNumber is
// the one that rejects such words. The prefix must be a lower-case "0x"; "0X10" is read as decimal
// and gives 0.
int ParseNumber(const char* text) {
    if (!text) return 0;
    uint32_t v = 0;
    if (text[0] == '0' && text[1] == 'x') {
        for (const char* p = text + 2; *p != '\0'; ++p) {
            uint32_t digit = 0;
            if (*p >= '0' && *p <= '9')
                digit = static_cast<uint32_t>(*p - '0');
            else if (*p >= 'a' && *p <= 'f')
                digit = static_cast<uint32_t>(*p - 'a' + 10);
            else if (*p >= 'A' && *p <= 'F')
                digit = static_cast<uint32_t>(*p - 'A' + 10);
            // A character that is no hex digit still shifts the value, so "0x1G" gives 16.
            // Unsigned arithmetic makes long input wrap, and "0xFFFFFFFF" comes back as -1.
            v = v * 16u + digit;
        }
        return static_cast<int>(v);
    }
    const char* p = text;
    while (IsBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    while (*p >= '0' && *p <= '9') {
        v = v * 10u + static_cast<uint32_t>(*p - '0');
        ++p;
    }
    // Negating while still unsigned lets "-2147483648" through without signed overflow.
    if (negative) v = 0u - v;
    return static_cast<int>(v);
}

bool ParseWholeNumber(const char* text, long long* out) {
    if (!text || !out) return false;
    // Once the value reaches this limit no more digits are added, but the loops still check the
    // remaining characters. Fourteen nines stop at 9999999999999, thirteen digits, which is far
    // from overflowing a long long.
    constexpr long long kLimit = 1000000000000LL;
    const char* p = text;
    long long v = 0;
    if (p[0] == '0' && p[1] == 'x') {
        p += 2;
        // A bare "0x" is not a number. A sign before the prefix is refused too, since "-0x10" goes
        // to the decimal branch and fails at the x.
        if (*p == '\0') return false;
        for (; *p != '\0'; ++p) {
            // Setting bit 0x20 turns an upper-case letter into lower case, so 'F' and 'f' both
            // give 15.
            const int digit = std::isxdigit(static_cast<unsigned char>(*p))
                                  ? (std::isdigit(static_cast<unsigned char>(*p)) ? *p - '0' : (*p | 0x20) - 'a' + 10)
                                  : -1;
            if (digit < 0) return false;
            if (v < kLimit) v = v * 16 + digit;
        }
        *out = v;
        return true;
    }
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    // A sign without digits and the empty word both end here.
    if (*p == '\0') return false;
    for (; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return false;
        if (v < kLimit) v = v * 10 + (*p - '0');
    }
    *out = negative ? -v : v;
    return true;
}

bool ClearImageOptions(uint8_t* options) {
    if (!ZIsValidPointer(options)) return false;
    std::memset(options, 0, 4);
    return true;
}

// The returned pointer leads into the command record, which SplitLine overwrites for the next
// line; copy the text to keep it longer. Word(3) is args[0] and Word(9) is args[6].
const char* ScriptRunState::Word(int n) const {
    if (n == 1) return command.word1;
    if (n == 2) return command.word2;
    if (n >= 3 && n <= 9) return command.args[n - 3];
    return "";
}

ScriptRunner::ScriptRunner() = default;

ScriptRunner::~ScriptRunner() {
    ReleaseGotoLabel();
    ZReleaseMem(scriptDir);
    scriptDir = nullptr;
    // Cleared before the delete so that stream does not dangle. A stream set from outside is left
    // to its owner.
    if (stream == ownStream_) stream = nullptr;
    delete ownStream_;
    ownStream_ = nullptr;
    // These four are dropped without a delete. Objects that a run made itself were already
    // released at the end of Run; the pack, in contrast, belongs to the runner and is deleted
    // below.
    archive = nullptr;
    programImage = nullptr;
    dungeon = nullptr;
    anm2 = nullptr;
    ReleasePack();
    flags = 0;
}

void ScriptRunner::ReleaseGotoLabel() {
    if (gotoLabel) ZReleaseMem(gotoLabel);
    gotoLabel = nullptr;
}

bool ScriptRunner::SetFlag(uint32_t mask, bool set) {
    if (set)
        flags |= mask;
    else
        flags &= ~mask;
    return true;
}

bool ScriptRunner::SetLevel(int n) {
    level = n;
    return true;
}

// The pointer is stored even when it is invalid; false reports that and does not mean the old
// archive was kept. The setters for the image, dungeon and stream work the same way.
bool ScriptRunner::SetArchive(GDAT* value) {
    archive = value;
    return ZIsValidPointer(value);
}

bool ScriptRunner::SetProgramImage(SkullExeData* value) {
    programImage = value;
    return ZIsValidPointer(value);
}

bool ScriptRunner::SetDungeon(Dungeon* value) {
    dungeon = value;
    return ZIsValidPointer(value);
}

bool ScriptRunner::SetStream(ZFile* value) {
    stream = value;
    return ZIsValidPointer(value);
}

bool ScriptRunner::RewindStream() {
    if (ZIsValidPointer(stream)) stream->Rewind();
    return true;
}

void ScriptRunner::SetQuiet(bool value) { quiet = value; }

bool ScriptRunner::AppendLine(const char* text) {
    if (!ZIsValidPointer(text)) return false;
    if (!stream) {
        ownStream_ = new ZFile();
        appendEnd_ = 0;
        stream = ownStream_;
    }
    // Running the script moves the position of the stream, so each append first returns to the
    // recorded end. A stream set from outside is written at its current position.
    if (stream == ownStream_) stream->Seek(appendEnd_);
    ZFilePrintf(stream, "%s\n", text);
    if (stream == ownStream_) appendEnd_ = stream->Tell();
    return true;
}

// The result of Run is not passed on; the line counters tell how the run went. The stream stays
// set afterwards.
bool ScriptRunner::RunStream(ZFile* value) {
    SetStream(value);
    Run();
    return true;
}

bool ScriptRunner::DumpChildScript(ScriptCommand* command) {
    if (!ZIsValidPointer(command)) return true;
    ScriptRunner* child = command->child;
    if (ZIsValidPointer(child) && ZIsValidPointer(child->stream))
        return child->stream->Save("output/dump_last.script");
    return true;
}

bool ScriptRunner::RunChild(ScriptCommand* command) {
    if (!ZIsValidPointer(command)) return false;
    ScriptRunner* child = command->child;
    if (!ZIsValidPointer(child)) return false;
    // The record's level is the parent's, put there by SplitLine, so each nesting step adds one
    // until Run refuses. The child shares the archive, program image, flags and img9; its dungeon,
    // pack and quiet setting remain its own.
    child->level = command->level + 1;
    child->archive = archive;
    child->programImage = programImage;
    child->flags = flags;
    child->img9 = img9;
    child->Run();
    return true;
}

bool ScriptRunner::ScriptFilePath(char* out, size_t size, const char* name, const char* extension) const {
    if (!out || size == 0) return false;
    const char* n = name ? name : "";
    const char* e = extension ? extension : "";
    int written;
    if (scriptDir)
        written = std::snprintf(out, size, "%s/%s.%s", scriptDir, n, e);
    else
        written = std::snprintf(out, size, "%s.%s", n, e);
    // snprintf returns the length the full path needs, so a value equal to size already means the
    // last character was cut. On false the buffer can hold a cut path and must not be used.
    return written >= 0 && static_cast<size_t>(written) < size;
}

void ScriptRunner::PrintRunLine(const char* what) const {
    LogColor(1, 11, 1, "%s L%d script ", what, level);
    if (scriptDir) LogColor(1, 11, 1, "%s\\", scriptDir);
    LogColor(1, 11, 1, "%s ...\n", fileName_);
    LogResetColor();
}

// Splits the line twice: first into nine plain words for the table handlers, then by the mode of
// the run for the value word and the archive words. Needs the two 128-byte buffers that Run
// allocates.
void ScriptRunner::SplitLine(ScriptRunState& run) {
    ScriptCommand& cmd = run.command;
    const char* line = run.line;

    // Every word buffer of the line starts empty.
    std::memset(cmd.word1, 0, sizeof(cmd.word1));
    std::memset(cmd.word2, 0, sizeof(cmd.word2));
    std::memset(cmd.value, 0, sizeof(cmd.value));
    std::memset(cmd.args, 0, sizeof(cmd.args));
    std::memset(run.value, 0, 128);
    std::memset(run.archive.entryValue, 0, 128);
    run.archive.categoryWord[0] = run.archive.indexWord[0] = run.archive.typeWord[0] = '\0';
    run.archive.e1Word[0] = run.archive.e2Word[0] = run.archive.e3Word[0] = run.archive.optionWord[0] = '\0';
    cmd.child = nullptr;

    const ScanTarget nine[9] = {
        {cmd.word1, sizeof(cmd.word1)},
        {cmd.word2, sizeof(cmd.word2)},
        {cmd.args[0], 256},
        {cmd.args[1], 256},
        {cmd.args[2], 256},
        {cmd.args[3], 256},
        {cmd.args[4], 256},
        {cmd.args[5], 256},
        {cmd.args[6], 256},
    };
    // This scan is independent of the mode, so args are filled even in archive mode, where args[0]
    // of an "add entry" line is the literal word "category".
    ScanWords(line, "%s %s %s %s %s %s %s %s %s", nine, 9);

    if (run.archive.on) {
        const ScanTarget entry[10] = {
            {cmd.word1, sizeof(cmd.word1)},
            {cmd.word2, sizeof(cmd.word2)},
            {run.archive.categoryWord, sizeof(run.archive.categoryWord)},
            {run.archive.indexWord, sizeof(run.archive.indexWord)},
            {run.archive.typeWord, sizeof(run.archive.typeWord)},
            {run.archive.e1Word, sizeof(run.archive.e1Word)},
            {run.archive.e2Word, sizeof(run.archive.e2Word)},
            {run.archive.e3Word, sizeof(run.archive.e3Word)},
            {run.value, 128},
            {run.archive.optionWord, sizeof(run.archive.optionWord)},
        };
        // A line of another form stops at the first literal that differs and leaves the later
        // words empty. For such a line run.value is empty too, and its command has to use args.
        ScanWords(line, "%s %s category %s index %s type %s internal %s %s %s value %s %s", entry, 10);
    } else if (run.image.on) {
        // In image mode the value is the fifth word of the line, cut to 127 characters.
        if (cmd.args[2][0] != '\0') CopyCut(run.value, 128, cmd.args[2]);
    } else {
        const ScanTarget three[3] = {
            {cmd.word1, sizeof(cmd.word1)},
            {cmd.word2, sizeof(cmd.word2)},
            {run.value, 128},
        };
        ScanWords(line, "%s %s %s\n", three, 3);
    }

    // Without a category word the key keeps the category of an earlier line. The current category
    // starts at -1, so before any change ".." gives 255 and "++" gives 0 after the mask.
    if (run.archive.categoryWord[0] != '\0') {
        int category;
        if (Same(run.archive.categoryWord, ".."))
            category = run.archive.currentCategory;
        else if (Same(run.archive.categoryWord, "++"))
            category = run.archive.currentCategory + 1;
        else
            category = ParseNumber(run.archive.categoryWord);
        run.archive.entryKey.category = static_cast<uint8_t>(category & 0xFF);
    }

    cmd.level = level;
    CopyCut(cmd.value, sizeof(cmd.value), run.value);
}

// Runs one line in a fixed order: comment test, split, pending goto, first matching table row,
// then all matching chain items.
void ScriptRunner::RunLine(ScriptRunState& run) {
    ClearImageOptions(run.image.options);
    run.image.options[3] = img9 ? 1 : 0;
    if (run.line[0] == '-' && run.line[1] == '-') return;  // comment

    SplitLine(run);
    ScriptCommand& cmd = run.command;

    // While a goto is pending, lines are split but not run, so jumps lead forward only. The label
    // line ends the skipping and is itself not run.
    if (gotoLabel) {
        if (cmd.word1[0] == '_' && Same(cmd.word1 + 1, gotoLabel)) ReleaseGotoLabel();
        return;
    }

    run.matched = 0;
    bool failed = false;
    const ScriptCommandRegistry& commands = ScriptCommands();
    for (const ScriptCommandRegistry::TableRow& row : commands.TableRows()) {
        if (!SameWord(cmd.word1, row.word1)) continue;
        if (row.word2 && !SameWord(cmd.word2, row.word2)) continue;
        // A row's third word counts only when the row also has a second one.
        if (row.word2 && row.word3 && !SameWord(cmd.args[0], row.word3)) continue;
        ++run.matched;
        if (!ScriptCommandRegistry::Call(row, *this, &cmd)) failed = true;
        break;
    }
    for (const ScriptCommandRegistry::ChainItem& item : commands.ChainItems()) {
        // Tested before each item, so once a command has ended the run, the later items are not
        // called for this line.
        if (run.endRun) break;
        if (!SameWord(cmd.word1, item.word1)) continue;
        if (item.word2 && !SameWord(cmd.word2, item.word2)) continue;
        ++run.matched;
        if (!ScriptCommandRegistry::Call(item, *this, run)) failed = true;
    }

    matchedCommands_ += run.matched;
    // A line counts once here, however many of its commands failed.
    if (failed) ++failedLines_;
    // Blank lines and labels are not commands; everything else must match one.
    if (run.matched == 0 && cmd.word1[0] != '\0' && cmd.word1[0] != '_') {
        ++unknownLines_;
        // A console line gets its message from the console.
        if (stream != ownStream_)
            LogColor(1, 11, 0, "%s line %d: Unknown command or variable.\n", fileName_, run.lineNumber);
    }
}

bool ScriptRunner::Run() {
    // Reset before the first early return, so a refused run does not show the counts of the run
    // before.
    matchedCommands_ = 0;
    unknownLines_ = 0;
    failedLines_ = 0;
    if (!ZIsValidPointer(stream)) return false;

    // A stream this runner wrote itself ends at what was appended.
    if (stream == ownStream_) {
        stream->Seek(appendEnd_);
        stream->Finish();
    }
    stream->Rewind();
    // The folder is taken anew for every run, because the runner may have been given another
    // stream. ScriptFilePath builds its paths from it.
    ZReleaseMem(scriptDir);
    scriptDir = nullptr;
    const char* dir = stream->GetDirectory();
    if (dir) scriptDir = ZStrDup(dir);
    const char* name = stream->GetName();
    const char* extension = stream->GetExtension();
    if (name || extension) {
        std::snprintf(fileName_, sizeof(fileName_), "%s.%s", name ? name : "", extension ? extension : "");
    } else {
        fileName_[0] = '\0';
    }
    // A label left over from before would make this run skip its lines until that label turned up.
    ReleaseGotoLabel();

    if (!quiet) PrintRunLine("Running");
    if (level >= kScriptMaxLevel) {
        LogColor(1, 11, 2, "Won't run nested script over %d levels.\n", kScriptMaxLevel);
        return false;
    }
    if ((flags & RUNNER_NEEDS_ARCHIVE) && !ZIsValidPointer(archive)) return false;
    if ((flags & RUNNER_NEEDS_IMAGE) && !ZIsValidPointer(programImage)) return false;
    if ((flags & RUNNER_NEEDS_DUNGEON) && !ZIsValidPointer(dungeon)) return false;

    // The state takes several kilobytes, and nested scripts each hold their own while the child
    // runs; on the heap it does not burden the stack.
    std::unique_ptr<ScriptRunState> run(new ScriptRunState());
    // A runner that already has an archive, such as a child started by RunChild, begins in archive
    // mode without a "use gdat2" line.
    run->archive.on = ZIsValidPointer(archive);
    run->quandrelMode = (flags & RUNNER_QUANDREL_MODE) != 0;
    // SplitLine clears and fills both buffers with a fixed 128; change the sizes together.
    run->value = static_cast<char*>(ZRequestMem(128, 1));
    run->archive.entryValue = static_cast<char*>(ZRequestMem(128, 1));
    // One of the two requests may have succeeded, so both pointers are released.
    if (!run->value || !run->archive.entryValue) {
        ZReleaseMem(run->value);
        ZReleaseMem(run->archive.entryValue);
        return false;
    }

    while (!run->endRun && stream->ReadLine(run->line, kScriptLineBuffer)) {
        ++run->lineNumber;
        RunLine(*run);
    }
    if (gotoLabel && !run->endRun) {
        LogWarning("goto: no label _%s after the goto in %s; the lines after it did not run.", gotoLabel, fileName_);
        ++failedLines_;
        ReleaseGotoLabel();
    }

    ZReleaseMem(run->value);
    ZReleaseMem(run->archive.entryValue);
    run->value = nullptr;
    run->archive.entryValue = nullptr;
    delete run->fileStream;
    run->fileStream = nullptr;
    ReleaseRunDungeons(*run);
    // A merge archive that no "end gdat2" wrote is not kept.
    delete run->archive.mergeArchive;
    run->archive.mergeArchive = nullptr;
    ReleaseRunAnimation(*run);
    // Has to come before ReleaseRunImages, which can delete the program image and clear the
    // pointer. A run ended early by a command skips the dump, and a failed dump does not change
    // the result of the run.
    if (!run->endRun && ZIsValidPointer(archive) && ZIsValidPointer(programImage) && programImage->ownsTables)
        DumpCreatureTables(*run);
    ReleaseRunImages(*run);
    // Placed after the releases, so a run that a command ended frees the same objects as one that
    // reached the last line.
    if (run->endRun) return run->endResult;

    if (!quiet) PrintRunLine("Ending");
    return true;
}
