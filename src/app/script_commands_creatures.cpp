// Script commands of the Dungeon Master II program tables: the program
// file of "use skull_exe" / "end skull_exe", the creature edits of
// "modify ai", the CSV export of "export csv", and the end-of-run creature
// dump that turns the records of an archive build into archive entries.
//
// The program images a run makes (the loaded file, or the 256 records that
// the first "modify ai" of an archive build creates) belong to the run and
// are deleted at its end.
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/script_command_registry.h"
#include "app/script_runner.h"
#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "gdat/log_result.h"
#include "gdat/skull_exe_data.h"

namespace {

// The image holds tables to work on: a program file that "use skull_exe"
// read, or the records of an archive build.
bool HasTables(const SkullExeData* image) {
    return ZIsValidPointer(image) && (image->IsLoaded() || image->ownsTables);
}

bool NoProgramFile(const char* words) {
    LogError("%s: no program file is in use; nothing changed.", words);
    return false;
}

// The first n - 1 characters of a word.
std::string Cut(const char* text, size_t n) {
    std::string word(text ? text : "");
    if (word.size() > n - 1) word.resize(n - 1);
    return word;
}

bool Is(const std::string& a, const char* b) { return a == b; }

// Walks creature `start`, or creatures 0 to 61 with `all`; a creature
// without a record ends the walk with false (those before keep their edit).
template <typename Edit>
bool WalkCreatures(SkullExeData* image, int start, bool all, Edit edit) {
    if (!ZIsValidPointer(image)) return false;
    const int first = all ? 0 : start;
    const int last = all ? kSkullCreatureCount - 1 : start;
    for (int c = first; c <= last; ++c) {
        uint8_t* record = image->GetCreature(c);
        if (!record) {
            LogError("modify ai: there is no creature record %d.", c);
            return false;
        }
        edit(record);
    }
    return true;
}

// "binchar" and one or two digits: the byte number, or -1.
int BincharByte(const std::string& name) {
    if (name.compare(0, 7, "binchar") != 0) return -1;
    const std::string digits = name.substr(7);
    if (digits.empty() || digits.size() > 2) return -1;
    for (char ch : digits)
        if (ch < '0' || ch > '9') return -1;
    const int n = std::stoi(digits);
    return n < kSkullCreatureBytes ? n : -1;
}

int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

struct BitName {
    const char* name;
    uint8_t byte;
    uint8_t bit;
};

constexpr BitName kFlags[] = {
    {"ghost", 0, 5}, {"flying", 9, 2}, {"invisible", 9, 6}, {"splash_attack", 9, 0}, {"passable", 1, 7},
};
constexpr BitName kAttacks[] = {
    {"attack1", 14, 0}, {"attack2", 14, 3}, {"push", 14, 1}, {"knock", 14, 1}, {"steal", 14, 2},
};
constexpr BitName kSpells[] = {
    {"fireball", 14, 4},    {"anti_ghost", 14, 5},  {"lightning", 14, 6}, {"poison_cloud", 14, 7},
    {"poison_bolt", 15, 0}, {"poison_blob", 15, 1}, {"push", 15, 2},      {"pull", 15, 3},
};

template <size_t N>
const BitName* FindBit(const BitName (&table)[N], const char* name) {
    for (const BitName& row : table)
        if (name && std::strcmp(row.name, name) == 0) return &row;
    return nullptr;
}

// The names of a bit table, for a warning.
template <size_t N>
std::string NamesOf(const BitName (&table)[N]) {
    std::string names;
    for (const BitName& row : table) names += std::string(names.empty() ? "" : ", ") + row.name;
    return names;
}

template <size_t N>
bool KnownBit(const BitName (&table)[N], const char* kind, const char* name) {
    if (FindBit(table, name)) return true;
    LogWarning("modify ai: \"%s\" is no %s name (%s); nothing changed.", name, kind, NamesOf(table).c_str());
    return false;
}

// The checks of a "modify ai" line before it changes anything: a known
// flag, attack or spell name, or a known field with a number that it
// holds (hp and armor keep their floors: below 1 and below 10 store 1 and
// 10). The number is given back in *number.
bool CheckAiEdit(const std::string& attribute, const char* word, int* number) {
    if (Is(attribute, "flag")) return KnownBit(kFlags, "flag", word);
    if (Is(attribute, "attack")) return KnownBit(kAttacks, "attack", word);
    if (Is(attribute, "spell")) return KnownBit(kSpells, "spell", word);
    long long low = 0, high = 255;
    const char* range = "from 0 to 255";
    if (Is(attribute, "hp")) {
        low = LLONG_MIN;
        high = 0xFFFF;
        range = "up to 65535 (below 1 stores 1)";
    } else if (Is(attribute, "armor")) {
        low = LLONG_MIN;
        range = "up to 255 (below 10 stores 10)";
    } else if (BincharByte(attribute) < 0 && !Is(attribute, "str") && !Is(attribute, "poison")) {
        LogWarning(
            "modify ai: \"%s\" is no creature field (hp, armor, str, poison, binchar00 to binchar35, flag, attack, "
            "spell); nothing changed.",
            attribute.c_str());
        return false;
    }
    long long value = 0;
    if (!ParseWholeNumber(word, &value) || value < low || value > high) {
        LogWarning("modify ai: %s takes a number %s; \"%s\" is refused, nothing changed.", attribute.c_str(), range,
                   word);
        return false;
    }
    *number = static_cast<int>(value < INT_MIN ? INT_MIN : value);
    return true;
}

}  // namespace

// ---- "use skull_exe" / "end skull_exe" -----------------------------------

bool ScriptRunner::LoadProgramImage(ScriptRunState& run) {
    LogPrint("Loading program file %s ... ", run.Word(3));
    SkullExeData* image = new SkullExeData();
    run.madeImages.push_back(image);
    ZFile file;
    bool ok = file.Open(run.Word(3), true) && image->Load(&file);
    // A file that could not be read still becomes the image, one without
    // tables: the commands on it then say so and change and write nothing.
    SetProgramImage(image);
    return LogDoneOrFailed(ok);
}

bool ScriptRunner::SaveProgramImage(ScriptRunState& run) {
    LogPrint("Writing program file %s ... ", run.Word(3));
    ZFile out;
    if (!HasTables(programImage) || !programImage->Save(&out)) {
        LogError("end skull_exe: no program file is in use; %s not written.", run.Word(3));
        return LogDoneOrFailed(false);
    }
    return LogDoneOrFailed(out.Save(run.Word(3)));
}

void ScriptRunner::ReleaseRunImages(ScriptRunState& run) {
    for (SkullExeData* image : run.madeImages) {
        if (programImage == image) programImage = nullptr;
        delete image;
    }
    run.madeImages.clear();
}

// ---- "modify ai" -----------------------------------------------------------

bool ScriptRunner::ModifyAi(ScriptRunState& run) {
    const std::string who = Cut(run.Word(3), 8);
    const std::string attribute = Cut(run.Word(4), 32);
    // A refused line changes nothing, the current creature included.
    const bool buildsOwnRecords = !ZIsValidPointer(programImage) && ZIsValidPointer(archive);
    if (!HasTables(programImage) && !buildsOwnRecords) return NoProgramFile("modify ai");
    int number = 0;
    if (!CheckAiEdit(attribute, run.Word(5), &number)) return false;

    int& index = run.archive.currentIndex;
    bool& all = run.image.allCreatures;
    if (Is(who, "..")) {
    } else if (Is(who, "**")) {
        all = true;
    } else if (Is(who, "++")) {
        all = false;
        ++index;
    } else {
        all = false;
        index = ParseNumber(who.c_str());
    }
    if (Is(attribute, "spell")) return ModifyAiSpell(index, run.Word(5), all);
    if (Is(attribute, "flag")) return ModifyAiFlag(index, run.Word(5), run.Word(6), all);
    if (Is(attribute, "attack")) return ModifyAiAttack(index, run.Word(5), all);
    return ModifyAiAttribute(index, attribute.c_str(), number, all, run);
}

bool ScriptRunner::ModifyAiAttribute(int start, const char* name, int value, bool all, ScriptRunState& run) {
    if (!ZIsValidPointer(programImage)) {
        if (!ZIsValidPointer(archive)) return NoProgramFile("modify ai");
        // An archive build edits creature records of its own, which the
        // end of the run turns into archive entries; this line already
        // edits them.
        SkullExeData* image = new SkullExeData(256, 256);
        run.madeImages.push_back(image);
        SetProgramImage(image);
    }
    const std::string attribute(name ? name : "");
    const int byte = BincharByte(attribute);
    return WalkCreatures(programImage, start, all, [&](uint8_t* record) {
        if (byte >= 0) {
            record[byte] = static_cast<uint8_t>(value & 0xFF);
        } else if (Is(attribute, "hp")) {
            const int hp = Clamp(value, 1, 0xFFFF);
            record[4] = static_cast<uint8_t>(hp & 0xFF);
            record[5] = static_cast<uint8_t>(hp >> 8);
        } else if (Is(attribute, "armor")) {
            record[2] = static_cast<uint8_t>(Clamp(value, 10, 255));
        } else if (Is(attribute, "str")) {
            record[6] = static_cast<uint8_t>(value & 0xFF);
        } else if (Is(attribute, "poison")) {
            record[7] = static_cast<uint8_t>(value & 0xFF);
        }
    });
}

namespace {

// Sets (or clears) the named bit in the walked records; an unknown name
// changes nothing, the records are still walked.
template <size_t N>
bool EditBit(SkullExeData* image, int start, bool all, const BitName (&table)[N], const char* name, bool set) {
    const BitName* bit = FindBit(table, name);
    return WalkCreatures(image, start, all, [&](uint8_t* record) {
        if (!bit) return;
        if (set)
            record[bit->byte] |= static_cast<uint8_t>(1u << bit->bit);
        else
            record[bit->byte] &= static_cast<uint8_t>(~(1u << bit->bit));
    });
}

}  // namespace

bool ScriptRunner::ModifyAiFlag(int start, const char* name, const char* state, bool all) {
    const bool set = !(state && std::strcmp(state, "false") == 0);
    return EditBit(programImage, start, all, kFlags, name, set);
}

bool ScriptRunner::ModifyAiAttack(int start, const char* name, bool all) {
    return EditBit(programImage, start, all, kAttacks, name, true);
}

bool ScriptRunner::ModifyAiSpell(int start, const char* name, bool all) {
    return EditBit(programImage, start, all, kSpells, name, true);
}

// ---- "export csv" ------------------------------------------------------------

bool ScriptRunner::ExportCsv(ScriptRunState& run) {
    if (!run.image.on) {
        LogError("export csv: only after use skull_exe.");
        return false;
    }
    struct Kind {
        const char* word;
        int kind;
        const char* table;
    };
    static const Kind kKinds[] = {{"ai", SKULL_CSV_CREATURES, "creature"},
                                  {"rune", SKULL_CSV_RUNES, "rune"},
                                  {"spell", SKULL_CSV_SPELLS, "spell"}};
    // Any other word writes the creature table.
    const Kind* kind = &kKinds[0];
    bool known = false;
    for (const Kind& k : kKinds)
        if (std::strcmp(run.Word(3), k.word) == 0) {
            kind = &k;
            known = true;
        }
    char output[128];
    std::snprintf(output, sizeof(output), "%s", run.Word(4));
    Unquote(output, false);
    char namesPath[256];
    std::snprintf(namesPath, sizeof(namesPath), "%s", run.Word(5));
    Unquote(namesPath, false);
    ZFile names;
    if (namesPath[0] != '\0') names.Open(namesPath, false);

    LogPrint("Exporting the %s table to %s ... ", kind->table, output);
    if (!HasTables(programImage)) {
        NoProgramFile("export csv");
        return LogDoneOrFailed(false);
    }
    if (output[0] == '\0') {
        LogError("export csv: the file the table goes to is needed.");
        return LogDoneOrFailed(false);
    }
    ZFile out;
    if (!programImage->ExportCsv(&out, kind->kind, &names)) {
        LogError("Can't export %s: the program image has no %s table.", output, kind->table);
        return LogDoneOrFailed(false);
    }
    const bool saved = out.Save(output);
    if (saved && !known)
        LogWarning("export csv: \"%s\" is no table name (ai, rune, spell); the creature table was written.",
                   run.Word(3));
    return LogDoneOrFailed(saved);
}

// ---- The end of a run ------------------------------------------------------

bool ScriptRunner::DumpCreatureTables(ScriptRunState& run) {
    std::unique_ptr<ScriptRunner> child(new ScriptRunner());
    char line[160];
    int lines = 0;
    for (int c = 0; c <= 253; ++c) {
        const uint8_t* record = programImage->GetCreature(c);
        if (!record) continue;
        for (int p = 0; p < kSkullCreatureBytes; ++p) {
            std::snprintf(line, sizeof(line), "add entry category %d index %d type b16 internal %d 0x00 0x00 value %d",
                          25, c, p, record[p]);
            LogColor(1, 11, 1, "%s\n", line);
            child->AppendLine(line);
            ++lines;
        }
    }
    LogResetColor();
    SkullExeData* kept = programImage;
    programImage = nullptr;
    run.command.child = child.get();
    if (ZIsValidPointer(child->stream)) child->stream->Finish();
    if (DumpChildScript(&run.command)) {
        LogColor(1, 15, 0, "%d creature entries of this build are listed in output/dump_last.script.\n", lines);
        LogResetColor();
    } else {
        LogError("The %d creature entries of this build could not be listed in output/dump_last.script.", lines);
    }
    RunChild(&run.command);
    run.command.child = nullptr;
    programImage = kept;
    return true;
}

// ---- Registration ------------------------------------------------------------

void RegisterCreatureScriptCommands(ScriptCommandRegistry& commands) {
    commands.Chain(220, "modify", "ai", &ScriptRunner::ModifyAi);
    commands.Chain(230, "export", "csv", &ScriptRunner::ExportCsv);
}
