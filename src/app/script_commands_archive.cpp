// Script commands of the Dungeon Master II graphics archives and program
// file: the archive words ("fastbuild", "create", "end", "merge",
// "unmerge", "flush", "export" gdat2, "set format", "add entry"), the
// program file's tables ("modify ai", "export csv"), the data extractor
// ("execute", "quickextract") and the object work of "use skull_exe" /
// "end skull_exe". Rows whose work is not in this build are recognised and
// say so.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/app_args.h"
#include "app/dm2_extractor.h"
#include "app/script_command_registry.h"
#include "app/script_runner.h"
#include "core/gimage.h"
#include "core/log.h"
#include "core/wave_sound.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "gdat/creature_anim_tables.h"
#include "gdat/creature_html.h"
#include "gdat/gdat_builder.h"
#include "gdat/gdat_item.h"
#include "gdat/gdat_tools.h"
#include "gdat/log_result.h"
#include "gdat/text_items.h"

// "execute dm2x -fin FILE -dout DIR": the data extractor on words 3 to 6.
bool ScriptRunner::CmdExecute(ScriptCommand* command) {
    if (!ZIsValidPointer(command)) return false;
    LogColor(1, 15, 0, "DM2 Data Extractor.\n");
    LogResetColor();
    // Laid out like a program's argv: slot 0 stays null in place of the program name, and the
    // command's arguments follow from slot 1.
    char* words[9] = {};
    for (int i = 0; i < 8; ++i) words[i + 1] = command->args[i];
    AppArgs args;
    // The count of 5 covers slot 0 and four arguments, so "-fin FILE -dout DIR" is read and
    // anything after it is ignored.
    App_InitArgs(&args, 5, words);
    App_ParseCommandLine(&args);
    LogPrint("Input file = %s\n", args.inputFile ? args.inputFile : "");
    LogPrint("Output dir = %s\n", args.outputDir ? args.outputDir : "");
    bool ok = false;
    // Tested after parsing, so the log shows both paths even for a refused word.
    if (std::strcmp(command->word2, "dm2x") != 0) {
        LogError("Bad arguments.");
        LogError("execute runs only the extractor: execute dm2x -fin <file> -dout <folder>.");
    } else if (DM2Extractor_HasArgs(args.inputFile, args.outputDir)) {
        ok = DM2Extractor_Extract(&args, args.inputFile, args.outputDir);
    }
    // Reached on each path after the parse; an early return above would skip the release of the
    // argument strings.
    App_ReleaseArgStrings(&args);
    return ok;
}

// "quickextract": the creature sequence tables of the PC-9821 archive's
// element 652, dumped to output/0652.txt.
bool ScriptRunner::CmdQuickExtract(ScriptCommand*) {
    LogColor(1, 15, 0, "Quick Extraction.\n");
    LogResetColor();
    GDATItem raw("gamedata/dm2sk/9821/0652.bin");
    if (raw.capacity == 0) {
        LogError("quickextract: gamedata/dm2sk/9821/0652.bin holds no tables; nothing written.\n");
        return false;
    }
    CreatureAnimTables tables(&raw);
    // Export runs only when Decode succeeded, so tables that cannot be decoded write nothing. The
    // name is passed without its extension.
    const bool ok = tables.Decode() && tables.Export("output/0652");
    if (!ok) LogError("quickextract: output/0652.txt was not written.\n");
    return ok;
}

namespace {

// "export gdat2 FILE FOLDER html": the creature pages of the archive.
bool ExportCreaturePages(const char* fileWord, const char* folderWord) {
    char file[256], folder[256];
    // The words are copied because UnquoteUnescape changes its buffer; each is cut at 255
    // characters.
    std::snprintf(file, sizeof file, "%s", fileWord);
    std::snprintf(folder, sizeof folder, "%s", folderWord);
    UnquoteUnescape(file);
    UnquoteUnescape(folder);
    // Tested after unquoting, so a quoted empty word counts as missing too.
    if (file[0] == '\0' || folder[0] == '\0') {
        LogError("export gdat2: an archive file and an output folder are needed.\n");
        return false;
    }
    std::unique_ptr<ZFile> stream(new ZFile());
    if (!stream->Open(file, true)) return false;
    std::unique_ptr<GDAT> archive(new GDAT());
    const bool loaded = archive->Load(stream.get());
    // The stream is released before the pages are made; from here on the work uses the loaded
    // archive alone.
    stream.reset();
    // Stricter than DM2Extractor_Extract, which still extracts what it could read from an
    // incomplete archive.
    if (!loaded) {
        LogError("export gdat2: %s is not a whole archive; no pages written.\n", file);
        return false;
    }
    // Gets a plain pointer to the archive. It is declared after the archive and so is destroyed
    // before it.
    CreatureHtmlExporter exporter(archive.get());
    const std::string base = std::string(folder) + "/";
    return exporter.Generate(base.c_str());
}

}  // namespace

// "export gdat2 FILE FOLDER": the archive extracted into the folder; with
// "html" after them, its creature pages. The run ends here with the result.
bool ScriptRunner::ExportGdat2(ScriptRunState& run) {
    std::string file = run.Word(3), folder = run.Word(4);
    bool ok = false;
    if (std::strcmp(run.Word(5), "html") == 0) {
        // Both working branches pair this call with one of -1 afterwards. A return placed between
        // the two would leave this limit set for the commands that follow.
        ZSetMaxAlloc(64000000);
        ok = ExportCreaturePages(run.Word(3), run.Word(4));
        ZSetMaxAlloc(-1);
    } else if (file.empty() || folder.empty()) {
        LogError("export gdat2: an archive file and an output folder are needed.\n");
    } else {
        ZSetMaxAlloc(64000000);
        ok = DM2Extractor_Extract(nullptr, file.c_str(), folder.c_str());
        ZSetMaxAlloc(-1);
    }
    // Printed after the work, so that Done or Failed follows it directly and not the extractor's
    // own log lines.
    LogPrint("Exporting %s into %s ... ", file.c_str(), folder.c_str());
    LogDoneOrFailed(ok);
    run.endRun = true;
    run.endResult = ok;
    return ok;
}

// ---- Building archives ----------------------------------------------------

namespace {

// The rune syllables of text entries, in code order from 0x60.
const char* const kRuneNames[24] = {"LO",  "UM", "ON",   "EE", "PAL", "MON", "YA", "VI",  "OH",   "FUL",  "DES", "ZO",
                                    "VEN", "EW", "KATH", "IR", "BRO", "GOR", "KU", "ROS", "DAIN", "NETA", "RA",  "SAR"};

// A text with its rune escapes ({LO} ... {SAR}) turned into their codes,
// cut to size - 1 bytes. Never reads past the end of the text.
void ConvertRunes(const char* in, char* out, size_t size) {
    size_t n = 0;
    // Keeps one byte free for the terminator. Once out is full further characters are dropped
    // while the input is still walked to its end. The size must be at least 1.
    auto put = [&](char c) {
        if (n + 1 < size) out[n++] = c;
    };
    for (size_t i = 0; in[i] != '\0';) {
        if (in[i] == '{') {
            // The code is 0x60 plus the table index, so the order of kRuneNames must not change:
            // {LO} gives 0x60, {MON} at index 5 gives 0x65 and {SAR} at index 23 gives 0x77. No
            // name is the beginning of another, so at most one can match.
            int match = -1;
            for (int k = 0; k < 24 && match < 0; ++k) {
                if (std::strncmp(in + i + 1, kRuneNames[k], std::strlen(kRuneNames[k])) == 0) match = k;
            }
            if (match >= 0) {
                put(static_cast<char>(0x60 + match));
                i += 1 + std::strlen(kRuneNames[match]);
                if (in[i] != '\0') ++i;  // the closing brace
            } else {
                // An unknown escape loses its brace and first letter and the rest stays as text:
                // {Xyz} becomes yz, its closing brace being dropped below.
                ++i;                     // the brace
                if (in[i] != '\0') ++i;  // and the first letter
            }
            continue;
        }
        if (in[i] != '}') put(in[i]);
        ++i;
    }
    out[n] = '\0';
}

int IndexByte(const char* word, int current) {
    if (std::strcmp(word, "??") == 0 || std::strcmp(word, "..") == 0) return current;
    if (std::strcmp(word, "++") == 0) return current + 1;
    return ParseNumber(word);
}

// A type word of "add entry" and its type code. "c16" and "imgoffset" are two words for the same
// code 12.
struct EntryType {
    const char* word;
    uint8_t code;
};
const EntryType kEntryTypes[] = {{"image", 1}, {"sound", 2},      {"text", 5}, {"b16", 11},
                                 {"c16", 12},  {"imgoffset", 12}, {"raw7", 7}, {"raw8", 8}};

uint8_t TypeCode(const char* word) {
    for (const EntryType& t : kEntryTypes)
        if (std::strcmp(word, t.word) == 0) return t.code;
    // An unknown word is treated as "raw8", so its value is taken as the name of a .bin file.
    return 8;
}

// A file of the script's folder, opened with its failure reported.
bool OpenScriptFile(const ScriptRunner& runner, ZFile* file, const char* name, const char* extension) {
    char path[512];
    // Fails when the path does not fit the buffer, which keeps a cut name from opening some other
    // file.
    if (!runner.ScriptFilePath(path, sizeof path, name, extension)) {
        LogError("add entry: the file name %s is too long.\n", name);
        return false;
    }
    return file->Open(path, true);
}

// For "add entry", which works on the runner's own archive. The merge commands use the separate
// archive held in the run and report its absence through NoMergeArchive.
bool NoArchive(const char* words) {
    LogWarning("%s: no archive is being built here; nothing done.", words);
    return false;
}

bool NoMergeArchive(const char* words) {
    LogWarning("%s: no archive was started with create gdat2; nothing done.", words);
    LogDoneOrFailed(false);
    return false;
}

// Cuts a word that is too long to size - 1 characters and still terminates it.
void CopyWord(char* out, size_t size, const char* word) { std::snprintf(out, size, "%s", word); }

}  // namespace

bool ScriptRunner::AddEntryImage(const ScriptEntryKey& key, const char* name, const uint8_t* options) {
    // Tried in this order, and the first file that opens decides: with both a .bmp and a .png
    // present the .png is not looked at, even when the .bmp cannot be read.
    static const struct {
        const char* extension;
        int format;
    } kPictureFiles[] = {{"bmp", GImage::FormatBMP}, {"png", GImage::FormatPNG}, {"jpeg", 7}, {"jpg", 7}};
    bool found = false;
    for (const auto& f : kPictureFiles) {
        ZFile file;
        if (!OpenScriptFile(*this, &file, name, f.extension)) continue;
        found = true;
        std::unique_ptr<GImage> image(new GImage());
        // Format 7 marks the JPEG names. They are listed so that such a file is found and reported
        // as unreadable; the test on 7 comes first, so Load is never asked for that format.
        if (f.format == 7 || !image->Load(&file, f.format) || !image->IsValid()) {
            LogError("add entry: can't read the picture %s.%s (pictures are read from BMP and PNG files).\n", name,
                     f.extension);
            break;
        }
        // Mirroring comes before AddImage, so the archive receives the picture already flipped.
        // Options 1 and 0 choose the horizontal and vertical flip, and option 3 is handed on to
        // AddImage.
        if (options[1]) image->MirrorHorizontal();
        if (options[0]) image->MirrorVertical();
        return archive->AddImage(image.get(), key.category, key.index, key.e1, key.e2, key.e3, options[3] != 0);
    }
    if (!found) LogError("add entry: no picture file %s (bmp, png, jpeg or jpg) in the script's folder.\n", name);
    // Reached only on failure, either without a file or after the break on an unreadable one; a
    // picture that was read returns from inside the loop.
    LogPrint("Encoding image %s ... ", name);
    LogDoneOrFailed(false);
    return false;
}

bool ScriptRunner::AddEntrySound(const ScriptEntryKey& key, const char* name) {
    ZFile file;
    if (!OpenScriptFile(*this, &file, name, "wav")) return false;
    std::unique_ptr<WaveSound> sound(new WaveSound());
    if (!sound->ReadWav(&file)) {
        LogError("add entry: can't read the sound %s.wav.\n", name);
        return false;
    }
    return archive->AddSound(sound.get(), key.category, key.index, key.e1, key.e2, key.e3);
}

bool ScriptRunner::AddEntryRaw(const ScriptEntryKey& key, const char* name) {
    ZFile file;
    if (!OpenScriptFile(*this, &file, name, "bin")) return false;
    // An empty file is refused here, so no entry without data is made.
    if (file.Size() == 0) {
        LogError("add entry: %s.bin is empty; nothing added.\n", name);
        return false;
    }
    // The type is passed on from the key, because this one method serves both raw types, 7 and 8.
    return archive->AddDataNeutral(file.Data(), static_cast<int>(file.Size()), key.category, key.index, key.type,
                                   key.e1, key.e2, key.e3);
}

bool ScriptRunner::AddEntryValue(const ScriptEntryKey& key) {
    // Types 11 and 12 have no data block: the 16-bit number itself is stored in the entry.
    return archive->AddOrReplaceEntry(key.value, key.category, key.index, key.type, key.e1, key.e2, key.e3);
}

bool ScriptRunner::AddEntryText(const ScriptEntryKey& key, const char* text) {
    LogColor(1, 14, 0, "Importing text = (%s)\n", text);
    LogResetColor();
    // AddEntry passes at most 127 characters and a rune escape shrinks to one byte, so its texts
    // are not cut here.
    char converted[1024];
    ConvertRunes(text, converted, sizeof converted);
    std::unique_ptr<TXT3> item(new TXT3());
    if (!item->SetText(converted) || !item->Encode()) return false;
    return archive->AddDataNeutral(item->data, static_cast<int>(item->size), key.category, key.index, 5, key.e1, key.e2,
                                   key.e3);
}

bool ScriptRunner::AddEntry(ScriptRunState& run) {
    // Needs both the archive mode of the run and an archive in the runner, as FastbuildGdat2 gives
    // its child. The key's category is not set in this method and must already be there.
    if (!run.archive.on || !ZIsValidPointer(archive)) return NoArchive("add entry");
    ScriptArchiveRun& a = run.archive;
    CopyWord(a.entryValue, 128, run.value);
    Unquote(a.entryValue, false);
    ScriptEntryKey& key = a.entryKey;
    // The index and the three key numbers are cut to one byte: 256 becomes 0 and 257 becomes 1.
    key.index = static_cast<uint8_t>(IndexByte(a.indexWord, a.currentIndex) & 0xFF);
    key.e1 = static_cast<uint8_t>(ParseNumber(a.e1Word) & 0xFF);
    key.e2 = static_cast<uint8_t>(ParseNumber(a.e2Word) & 0xFF);
    key.e3 = static_cast<uint8_t>(ParseNumber(a.e3Word) & 0xFF);
    // The key lives in the run from one line to the next, so the value of an earlier entry must be
    // cleared.
    key.value = 0;
    key.type = TypeCode(a.typeWord);
    // "fliph" and "flipx" mean the same and count for pictures only.
    if (key.type == 1 && (std::strcmp(a.optionWord, "fliph") == 0 || std::strcmp(a.optionWord, "flipx") == 0))
        run.image.options[1] = 1;

    bool ok = false;
    switch (key.type) {
        case 1:
            ok = AddEntryImage(key, a.entryValue, run.image.options);
            break;
        case 2:
            ok = AddEntrySound(key, a.entryValue);
            break;
        case 5:
            // Copied afresh from the run, because the buffer was already unquoted above with the
            // other setting and a text needs the second one.
            CopyWord(a.entryValue, 128, run.value);
            ok = AddEntryText(key, Unquote(a.entryValue, true));
            break;
        case 7:
        case 8:
            ok = AddEntryRaw(key, a.entryValue);
            break;
        default: {  // 11, 12
            // "x=10,y=5" packs into (10 << 8) | 5 = 2565. Each part keeps its low 8 bits, so -1
            // becomes 255, and a missing y stays 0. A plain number keeps its low 16 bits.
            if (a.entryValue[0] == 'x') {
                int x = 0, y = 0;
                std::sscanf(a.entryValue, "x=%d,y=%d", &x, &y);
                key.value = static_cast<uint16_t>(((x & 255) << 8) | (y & 255));
            } else {
                key.value = static_cast<uint16_t>(ParseNumber(a.entryValue) & 0xFFFF);
            }
            ok = AddEntryValue(key);
            break;
        }
    }
    a.currentIndex = key.index;
    a.currentCategory = key.category;
    return ok;
}

bool ScriptRunner::FastbuildGdat2(ScriptRunState& run) {
    char scriptPath[256], outputPath[256];
    CopyWord(scriptPath, sizeof scriptPath, run.Word(3));
    CopyWord(outputPath, sizeof outputPath, run.Word(4));
    UnquoteUnescape(scriptPath);
    UnquoteUnescape(outputPath);
    if (scriptPath[0] == '\0' || outputPath[0] == '\0') {
        LogError("fastbuild gdat2: a script file and an output file are needed.");
        return LogDoneOrFailed(false);
    }
    std::unique_ptr<ZFile> script(new ZFile());
    if (!script->Open(scriptPath, true)) return LogDoneOrFailed(false);
    // Owned here and only lent to the child runner. It is declared before the child and so
    // outlives it.
    std::unique_ptr<GDAT> built(new GDAT());
    built->Init(4096);
    built->SetPlatform(format);
    std::unique_ptr<ScriptRunner> child(new ScriptRunner());
    child->SetLevel(level + 1);
    child->SetFlag(RUNNER_NEEDS_ARCHIVE, true);
    child->SetArchive(built.get());
    // The child is a new runner, so the settings of this one are handed over by hand before the
    // script runs.
    child->format = format;
    child->img9 = img9;
    child->RunStream(script.get());
    // Counts commands that failed as well as lines that matched no command; one of either stops
    // the save.
    const int badLines = child->FailedLines() + child->UnknownLines();
    LogPrint("Building %s from %s ... ", outputPath, scriptPath);
    // A build with a failed line writes nothing: the old file stays.
    if (badLines > 0) {
        LogError("fastbuild gdat2: %d line(s) of %s failed; %s is not written.", badLines, scriptPath, outputPath);
        return LogDoneOrFailed(false);
    }
    // Save runs only after Finalize succeeded, so an archive that cannot be completed does not
    // reach the output file.
    return LogDoneOrFailed(built->Finalize() && built->Save(outputPath));
}

bool ScriptRunner::CreateGdat2(ScriptRunState& run) {
    // A second create without "end gdat2" discards the first archive unsaved. The pointer is
    // cleared before the name is checked, so after a refused create the merge commands find no
    // archive instead of a deleted one.
    delete run.archive.mergeArchive;
    run.archive.mergeArchive = nullptr;
    CopyWord(run.archive.mergePath, sizeof run.archive.mergePath, run.Word(3));
    UnquoteUnescape(run.archive.mergePath);
    LogPrint("Creating archive %s ... ", run.archive.mergePath);
    if (run.archive.mergePath[0] == '\0') {
        LogError("create gdat2: the file the archive goes to is needed.");
        return LogDoneOrFailed(false);
    }
    run.archive.mergeArchive = new GDAT();
    return LogDoneOrFailed(true);
}

bool ScriptRunner::MergeGdat2(ScriptRunState& run) {
    if (!run.archive.mergeArchive) return NoMergeArchive("merge gdat2");
    char path[256], option[256];
    CopyWord(path, sizeof path, run.Word(3));
    CopyWord(option, sizeof option, run.Word(4));
    // Only the word "static" asks for replacement; another word or none gives false.
    const bool replace = std::strcmp(Unquote(option, false), "static") == 0;
    return run.archive.mergeArchive->AddMerge(UnquoteUnescape(path), replace);
}

bool ScriptRunner::FlushGdat2(ScriptRunState& run) {
    if (!run.archive.mergeArchive) return NoMergeArchive("flush gdat2");
    if (std::strcmp(run.Word(3), "category") != 0) {
        LogError("flush gdat2: the word category and a category number are needed.");
        return LogDoneOrFailed(false);
    }
    const int category = ParseNumber(run.Word(4));
    LogPrint("Flushing category %d ... ", category);
    return LogDoneOrFailed(run.archive.mergeArchive->RemoveCategory(category));
}

bool ScriptRunner::EndGdat2(ScriptRunState& run) {
    // Switched off before the check for an archive, so "end gdat2" also closes the archive mode
    // when nothing was created; that case counts as success.
    run.archive.on = false;
    GDAT* merged = run.archive.mergeArchive;
    if (!merged) {
        LogPrint("Archive mode off; no archive was started with create gdat2, none written ... ");
        return LogDoneOrFailed(true);
    }
    LogPrint("Writing archive %s ... ", run.archive.mergePath);
    // Finalize and Save are kept apart so that the log can tell an archive with nothing in it from
    // a file that could not be written.
    const bool finalized = merged->Finalize();
    if (!finalized) LogError("end gdat2: nothing was merged into the archive; %s not written.", run.archive.mergePath);
    const bool ok = finalized && merged->Save(run.archive.mergePath);
    if (finalized && !ok) LogError("end gdat2: the archive %s was not written.", run.archive.mergePath);
    // Freed whether or not the save worked. After a failed end the merging has to start again from
    // "create gdat2".
    delete merged;
    run.archive.mergeArchive = nullptr;
    run.archive.mergePath[0] = '\0';
    return LogDoneOrFailed(ok);
}

bool ScriptRunner::SetFormat(ScriptRunState& run) {
    // 0 stands for no match, which relies on both platform constants being non-zero.
    int platform = 0;
    if (std::strcmp(run.Word(3), "pcdos") == 0)
        platform = GDAT::PlatformPCDOS;
    else if (std::strcmp(run.Word(3), "pc9821") == 0)
        platform = GDAT::PlatformPC9821;
    if (platform == 0) {
        LogWarning("set format: %s is no archive platform (pcdos or pc9821); nothing changed.", run.Word(3));
        return false;
    }
    // The run's merge archive and the runner's own are separate objects, and either may be absent;
    // the platform goes to each one that exists.
    if (run.archive.mergeArchive) run.archive.mergeArchive->SetPlatform(platform);
    if (ZIsValidPointer(archive)) archive->SetPlatform(platform);
    return true;
}

bool ScriptRunner::UnmergeGdat2(ScriptRunState& run) {
    if (run.Word(3)[0] == '\0' || run.Word(4)[0] == '\0') {
        LogWarning("Usage: unmerge gdat2 <source> <output> [static|dynamic] [catN|cat?|text]");
        return LogDoneOrFailed(false);
    }
    bool flag = false;
    // -1 means no restriction to one category or type.
    int category = -1, type = -1;
    const char* selector = run.Word(6);
    const char* option = run.Word(5);
    // Word 5 may be left out: when it is neither "static" nor "dynamic" it is taken as the
    // selector itself and word 6 is ignored. "unmerge gdat2 a b cat7" gives category 7 with the
    // flag false, and "static text" gives type 5 with the flag true.
    if (std::strcmp(option, "static") == 0)
        flag = true;
    else if (std::strcmp(option, "dynamic") != 0)
        selector = option;
    // "cat?" keeps -1, while "cat" without a number gives category 0, because atoi returns 0 for
    // empty text.
    if (std::strncmp(selector, "cat", 3) == 0)
        category = selector[3] == '?' ? -1 : std::atoi(selector + 3);
    else if (std::strcmp(selector, "text") == 0)
        type = 5;
    return LogDoneOrFailed(GDATTool_Unmerge(run.Word(3), run.Word(4), category, type, flag));
}

// ---- Registration --------------------------------------------------------

void RegisterArchiveScriptCommands(ScriptCommandRegistry& commands) {
    // The null words match anything, so CmdExecute itself checks that the second word is "dm2x".
    // These two places belong to the table and do not compete with the chain places below.
    commands.Table(200, "execute", nullptr, nullptr, &ScriptRunner::CmdExecute);
    commands.Table(220, "quickextract", nullptr, nullptr, &ScriptRunner::CmdQuickExtract);

    commands.Chain(290, "add", "entry", &ScriptRunner::AddEntry);
    commands.Chain(330, "fastbuild", "gdat2", &ScriptRunner::FastbuildGdat2);
    commands.Chain(340, "create", "gdat2", &ScriptRunner::CreateGdat2);
    commands.Chain(350, "end", "gdat2", &ScriptRunner::EndGdat2);
    commands.Chain(360, "merge", "gdat2", &ScriptRunner::MergeGdat2);
    commands.Chain(370, "unmerge", "gdat2", &ScriptRunner::UnmergeGdat2);
    commands.Chain(380, "flush", "gdat2", &ScriptRunner::FlushGdat2);
    commands.Chain(390, "set", "format", &ScriptRunner::SetFormat);
    // ExportGdat2 sets endRun, so a chain item meant to act on the same line has to take a place
    // before 400.
    commands.Chain(400, "export", "gdat2", &ScriptRunner::ExportGdat2);
}
