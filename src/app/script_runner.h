// ScriptRunner: the interpreter of the command language. Console lines, the
// start-up script, script files started by other scripts and the scripts
// the interpreter writes for itself all run through it. A runner reads its
// script from a ZFile line by line; each line is split into a
// ScriptCommand, tried against the command table (first matching row
// wins) and then against the whole built-in chain (every matching item
// runs). Scripts nest up to 63 levels.
//
// The table and the chain are filled by the topic files
// (script_commands_*.cpp, see script_command_registry.h): a command is
// added by its handler and one registration line in its topic file. The
// handler members below are the ones the rows name; those of subsystems
// not in this build are declared with their rows and not defined yet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ZFile;
class GDAT;
class SkullExeData;
class Dungeon;
class ANM2Builder;
class WestwoodPak;
class ScriptRunner;

// Requirement and mode bits of ScriptRunner::flags.
constexpr uint32_t RUNNER_NEEDS_ARCHIVE = 0x1000;
constexpr uint32_t RUNNER_NEEDS_IMAGE = 0x2000;
constexpr uint32_t RUNNER_QUANDREL_MODE = 0x4000;
constexpr uint32_t RUNNER_NEEDS_DUNGEON = 0x10000;

// A runner at this level or deeper refuses to run.
constexpr int kScriptMaxLevel = 64;
// Line buffer of the line loop: a line holds at most 1019 characters.
constexpr int kScriptLineBuffer = 1020;

// The record the table handlers receive; one per run, refilled per line.
struct ScriptCommand {
    int level = 0;
    ScriptRunner* child = nullptr;
    char word1[32] = {};
    char word2[32] = {};
    char value[128] = {};
    char args[8][256] = {};  // words 3 to 9 in slots 0-6; slot 7 stays empty
};

// The 8-byte archive entry key that "add entry" lines build.
struct ScriptEntryKey {
    uint8_t category = 0;
    uint8_t index = 0;
    uint8_t type = 0;
    uint8_t e1 = 0;
    uint8_t e2 = 0;
    uint8_t e3 = 0;
    uint16_t value = 0;
};

// The archive mode of one run ("use gdat2" ... "end gdat2"): the words of
// its line split, the entry that "add entry" builds, the index that "add
// entry" and "modify ai" share, and the archive a merge writes.
struct ScriptArchiveRun {
    bool on = false;
    char categoryWord[8] = {};
    char indexWord[8] = {};
    char typeWord[32] = {};
    char e1Word[8] = {};
    char e2Word[8] = {};
    char e3Word[8] = {};
    char optionWord[64] = {};
    char* entryValue = nullptr;  // 128-byte ZMEM buffer of "add entry"
    ScriptEntryKey entryKey;
    int currentIndex = -1;
    int currentCategory = -1;
    GDAT* mergeArchive = nullptr;
    char mergePath[256] = {};
};

// The program-image mode of one run ("use skull_exe" ... "end skull_exe")
// and the image options of the line.
struct ScriptImageRun {
    bool on = false;
    bool allCreatures = false;  // "modify ai"
    uint8_t options[4] = {};    // [1] mirror left-right, [3] copy of img9
};

// Everything one call of ScriptRunner::Run keeps for its lines and for no
// other run.
struct ScriptRunState {
    ScriptCommand command;
    char line[kScriptLineBuffer] = {};  // the raw line, for commands that split it again
    char* value = nullptr;              // 128-byte ZMEM buffer: the value word of the line's mode

    ScriptArchiveRun archive;
    ScriptImageRun image;

    // The other modes.
    bool quandrelMode = false;
    bool dng2Mode = false;
    bool anm2Mode = false;
    bool eobMode = false;

    Dungeon* runDungeon = nullptr;
    char runDungeonPath[256] = {};
    Dungeon* useDungeon = nullptr;  // read by "use dng2"; the run owns it
    ZFile* fileStream = nullptr;    // "file create" / "file append" / "file end"
    // Program images the run made ("use skull_exe", the first "modify ai"
    // of an archive build); deleted at the end of the run.
    std::vector<SkullExeData*> madeImages;
    bool madeAnm2 = false;  // `anm2` came from "create anm2" of this run

    // A command that ends the run at once sets these ("export gdat2").
    bool endRun = false;
    bool endResult = false;

    int matched = 0;     // commands the current line matched (table row and chain items)
    int lineNumber = 0;  // of the current line, from 1

    // Word n of the line (1 and 2 the command words, 3 to 9 the argument
    // slots); the empty text for any other n.
    const char* Word(int n) const;
};

class ScriptRunner {
public:
    ScriptRunner();
    virtual ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    bool SetFlag(uint32_t mask, bool set);
    bool SetLevel(int n);
    bool SetArchive(GDAT* value);
    bool SetProgramImage(SkullExeData* value);
    bool SetDungeon(Dungeon* value);
    bool SetStream(ZFile* value);
    bool RewindStream();
    void SetQuiet(bool value);
    // Appends the text and a CR LF line end to the runner's own stream,
    // created empty on first use. False for an invalid text.
    bool AppendLine(const char* text);

    // Runs the whole stream. False for a missing stream, a level of 64 or
    // more, a missing required object, or the result of a command that ends
    // the run; true otherwise.
    bool Run();
    bool RunStream(ZFile* value);
    // Saves the script of the record's child as "output/dump_last.script";
    // false only when that save failed.
    bool DumpChildScript(ScriptCommand* command);
    bool RunChild(ScriptCommand* command);

    // What the last run's lines matched: the console prints its unknown-
    // command line for a line that was neither blank, a comment, a label,
    // skipped by a goto, nor matched by any command.
    int MatchedCommands() const { return matchedCommands_; }
    int UnknownLines() const { return unknownLines_; }
    // Lines whose command reported a failure (and a goto whose label never came).
    int FailedLines() const { return failedLines_; }

    // "<scriptDir>/<name>.<extension>", or "<name>.<extension>" in the
    // working directory when the script has no folder (a console line).
    // False when it does not fit.
    bool ScriptFilePath(char* out, size_t size, const char* name, const char* extension) const;

    // Command table handlers, in table order.
    bool CmdRunScript(ScriptCommand* command);       // 0
    bool CmdGoto(ScriptCommand* command);            // 1
    bool CmdStartEngine(ScriptCommand* command);     // 2
    bool CmdVersion(ScriptCommand* command);         // 3
    bool CmdUser(ScriptCommand* command);            // 4
    bool CmdBreakpoint(ScriptCommand* command);      // 5
    bool CmdConvertDungeon(ScriptCommand* command);  // 6
    bool CmdTranscodeAct(ScriptCommand* command);    // 7
    bool CmdModifyHeader(ScriptCommand* command);    // 8
    bool CmdSelectMap(ScriptCommand* command);       // 9
    bool CmdSetTile(ScriptCommand* command);         // 10
    bool CmdAddTeleporter(ScriptCommand* command);   // 11
    bool CmdAddClothing(ScriptCommand* command);     // 12
    bool CmdAddMisc(ScriptCommand* command);         // 13
    bool CmdAddItem(ScriptCommand* command);         // 14
    bool CmdRemoveItem(ScriptCommand* command);      // 15
    bool CmdExtractPack(ScriptCommand* command);     // 16
    bool CmdCreatePack(ScriptCommand* command);      // 17
    bool CmdAddFile(ScriptCommand* command);         // 18
    bool CmdExecute(ScriptCommand* command);         // 19
    bool CmdDumpDungeon(ScriptCommand* command);     // 20
    bool CmdQuickExtract(ScriptCommand* command);    // 21
    bool CmdNone(ScriptCommand* command);            // in no row

    // Built-in chain, in chain order.
    bool OpenMap(ScriptRunState& run);
    bool UseSkullExe(ScriptRunState& run);
    bool UseDng2(ScriptRunState& run);
    bool UseGdat2(ScriptRunState& run);
    bool UseImg9(ScriptRunState& run);
    bool UseAnm2(ScriptRunState& run);
    bool UseEob(ScriptRunState& run);
    bool UseQuandrel(ScriptRunState& run);
    bool EndSkullExe(ScriptRunState& run);
    bool EndDng2(ScriptRunState& run);
    bool EndAnm2(ScriptRunState& run);
    bool EndEob(ScriptRunState& run);
    bool EndQuandrel(ScriptRunState& run);
    bool SetVariable(ScriptRunState& run);
    bool QuickloadDungeon(ScriptRunState& run);
    bool CreateAnm2(ScriptRunState& run);
    bool SaveAnm2(ScriptRunState& run);
    bool TemplateAnm2(ScriptRunState& run);
    bool AddScale(ScriptRunState& run);
    bool AddFrame(ScriptRunState& run);
    bool AddAnimation(ScriptRunState& run);
    bool ModifyAi(ScriptRunState& run);
    bool ExportCsv(ScriptRunState& run);
    bool CreateDng2(ScriptRunState& run);
    bool LoadDng2(ScriptRunState& run);
    bool SaveDng2(ScriptRunState& run);
    bool SetMap(ScriptRunState& run);
    bool ModifyMap(ScriptRunState& run);
    bool AddEntry(ScriptRunState& run);
    bool FileCreate(ScriptRunState& run);
    bool FileAppend(ScriptRunState& run);
    bool FileEnd(ScriptRunState& run);
    bool FastbuildGdat2(ScriptRunState& run);
    bool CreateGdat2(ScriptRunState& run);
    bool EndGdat2(ScriptRunState& run);
    bool MergeGdat2(ScriptRunState& run);
    bool UnmergeGdat2(ScriptRunState& run);
    bool FlushGdat2(ScriptRunState& run);
    bool SetFormat(ScriptRunState& run);
    bool ExportGdat2(ScriptRunState& run);
    bool ConvertDungeon(ScriptRunState& run);

    // The entry handlers of "add entry", on the runner's archive.
    bool AddEntryImage(const ScriptEntryKey& key, const char* name, const uint8_t* options);
    bool AddEntrySound(const ScriptEntryKey& key, const char* name);
    bool AddEntryRaw(const ScriptEntryKey& key, const char* name);
    bool AddEntryValue(const ScriptEntryKey& key);
    bool AddEntryText(const ScriptEntryKey& key, const char* text);

    // The object work of the mode words, after their mode switches.
    bool LoadProgramImage(ScriptRunState& run);    // "use skull_exe" file
    bool ReadDng2File(ScriptRunState& run);        // "use dng2" file
    bool OpenQuandrelWindow(ScriptRunState& run);  // "use quandrel"
    bool SaveProgramImage(ScriptRunState& run);    // "end skull_exe" file
    bool WriteDng2File(ScriptRunState& run);       // "end dng2" file
    bool WritePack(ScriptRunState& run);           // "end eob" with eob mode on
    // Deletes the pack of "create eobpack" (a new one, or the runner's end).
    void ReleasePack();
    // End of a run whose archive and program image are both valid and
    // whose image has tables of its own.
    bool DumpCreatureTables(ScriptRunState& run);
    // End of every run: the program images and the animation builder the
    // run made are deleted (and the runner's pointers cleared).
    void ReleaseRunImages(ScriptRunState& run);
    void ReleaseRunAnimation(ScriptRunState& run);

    // The edits of "modify ai" on creature `start`, or creatures 0 to 61
    // with `all`; false when a creature has no record.
    bool ModifyAiAttribute(int start, const char* name, int value, bool all, ScriptRunState& run);
    bool ModifyAiFlag(int start, const char* name, const char* state, bool all);
    bool ModifyAiAttack(int start, const char* name, bool all);
    bool ModifyAiSpell(int start, const char* name, bool all);
    // End of every run: the dungeons the run made are deleted, and the
    // runner's dungeon is cleared when it was one of them.
    void ReleaseRunDungeons(ScriptRunState& run);

    // Fields.
    GDAT* archive = nullptr;
    ZFile* stream = nullptr;
    SkullExeData* programImage = nullptr;
    Dungeon* dungeon = nullptr;
    ANM2Builder* anm2 = nullptr;
    WestwoodPak* pack = nullptr;
    int format = 3;             // 3 "pcdos", 9 "pc9821"
    char* gotoLabel = nullptr;  // ZMEM text of a pending goto
    uint32_t flags = 0;
    char* scriptDir = nullptr;  // ZMEM copy of the script's folder, or null
    int level = 1;
    bool quiet = false;
    bool img9 = false;
    int selectedMap = -1;

private:
    void RunLine(ScriptRunState& run);
    void SplitLine(ScriptRunState& run);
    void PrintRunLine(const char* what) const;
    void ReleaseGotoLabel();

    ZFile* ownStream_ = nullptr;  // the stream AppendLine created
    uint32_t appendEnd_ = 0;      // written length of ownStream_
    char fileName_[256] = {};     // "name.extension" of the running stream
    int matchedCommands_ = 0;
    int unknownLines_ = 0;
    int failedLines_ = 0;
};

// In place: one leading double quote skipped, one trailing double quote
// cut; with underscores, every '_' becomes a space. Returns the text.
char* Unquote(char* text, bool underscores);
// Unquote without underscores, then every pair of backslashes becomes one.
char* UnquoteUnescape(char* text);
// "0x" + hexadecimal digits (any other character is digit 0); otherwise
// decimal like atoi. Wraps modulo 2^32.
int ParseNumber(const char* text);
// A word that is wholly a number: an optional sign and decimal digits, or
// "0x" and hexadecimal digits. The value saturates far beyond the int
// range. False (and *out unchanged) for anything else, the empty word too.
bool ParseWholeNumber(const char* text, long long* out);
// Zeroes the 4-byte image options; false for an invalid pointer.
bool ClearImageOptions(uint8_t* options);

// A bounded scanf of words: the format holds "%s" (one blank-separated
// word), blanks (any run of white space, also none) and literal
// characters that must match. Each "%s" fills the next target with at most
// size - 1 characters; the rest of an over-long word is dropped, never
// carried into the next target. A target with a null text skips its word.
// Stops at the first literal that does not match or at the end of the
// line; returns the number of words taken.
struct ScanTarget {
    char* text;
    size_t size;
};
int ScanWords(const char* line, const char* format, const ScanTarget* targets, int count);
