// Script commands of the creature animation builder: "create anm2", "save
// anm2" name, "template anm2 static", "add scale" row a b c d, "add frame"
// n words..., "add animation" name frame|sequence n. The builder a run
// creates belongs to the run and is deleted at its end.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/script_command_registry.h"
#include "app/script_runner.h"
#include "core/log.h"
#include "core/zmem.h"
#include "gdat/anm2_builder.h"
#include "gdat/log_result.h"

namespace {

// Returns false so that a handler can return it directly or pass it to LogDoneOrFailed to finish a
// line already begun.
bool NoBuilder(const ScriptRunState& run) {
    LogError("%s %s: no animation builder (create anm2 first).", run.Word(1), run.Word(2));
    return false;
}


// Word n of the line, unquoted, in a buffer of its own.
std::string Unquoted(const ScriptRunState& run, int n) {
    // Unquote works in place, so it gets a copy; a word longer than 255 characters is cut.
    char text[256];
    std::snprintf(text, sizeof(text), "%s", run.Word(n));
    return Unquote(text, false);
}

// Names must match exactly, case included. Some share an id: "static" and "idle" are both 255,
// "spell" and "spell1" both 39. A name not in the table gives 0, the id of "stand".
int AnimationId(const std::string& name) {
    struct Row {
        const char* name;
        int id;
    };
    static const Row kIds[] = {
        {"static", 255}, {"idle", 255}, {"stand", 0},  {"spawn", 17}, {"attack1", 8}, {"attack2", 11}, {"attack3", 16},
        {"attack4", 38}, {"move1", 1},  {"death", 19}, {"spell", 39}, {"spell1", 39}, {"spell2", 40},
    };
    for (const Row& row : kIds)
        if (name == row.name) return row.id;
    return 0;
}

// The line split at single spaces (empty pieces kept, as between two spaces).
std::vector<std::string> Pieces(const char* line) {
    // "add frame 3  action" with two spaces gives "add", "frame", "3", "", "action". The last
    // piece is pushed after the loop, so even an empty line yields one empty piece.
    std::vector<std::string> pieces;
    std::string piece;
    for (const char* p = line; *p; ++p) {
        if (*p == ' ') {
            pieces.push_back(piece);
            piece.clear();
        } else if (*p != '\r' && *p != '\n') {
            piece += *p;
        }
    }
    pieces.push_back(piece);
    return pieces;
}

}  // namespace

bool ScriptRunner::CreateAnm2(ScriptRunState& run) {
    LogPrint("Creating animation tables ... ");
    // Only a builder made by this run is deleted; a pointer that came from elsewhere is replaced
    // without being freed.
    if (run.madeAnm2) delete anm2;
    anm2 = new ANM2Builder();
    run.madeAnm2 = true;
    return LogDoneOrFailed(true);
}

// Clearing both the pointer and the flag makes a second call do nothing and lets later commands
// report the missing builder through NoBuilder.
void ScriptRunner::ReleaseRunAnimation(ScriptRunState& run) {
    if (!run.madeAnm2) return;
    delete anm2;
    anm2 = nullptr;
    run.madeAnm2 = false;
}

bool ScriptRunner::SaveAnm2(ScriptRunState& run) {
    char name[256];
    std::snprintf(name, sizeof(name), "%s", run.Word(3));
    UnquoteUnescape(name);
    // Begins a log line that each return below finishes through LogDoneOrFailed; a new return must
    // do the same.
    LogPrint("Saving animation tables %s ... ", name);
    if (!ZIsValidPointer(anm2)) return LogDoneOrFailed(NoBuilder(run));
    if (name[0] == '\0') {
        LogError("save anm2: a name is needed.");
        return LogDoneOrFailed(false);
    }
    return LogDoneOrFailed(anm2->Save(scriptDir, name));
}

bool ScriptRunner::TemplateAnm2(ScriptRunState& run) {
    const std::string kind = Unquoted(run, 3);
    LogPrint("Animation template %s ... ", kind.c_str());
    if (!ZIsValidPointer(anm2)) return LogDoneOrFailed(NoBuilder(run));
    // Tested before the builder is touched, so a refused template leaves the tables as they were.
    if (kind != "static") {
        LogWarning("template anm2: the only template is static; nothing changed.");
        return LogDoneOrFailed(false);
    }
    // One scale row with all four values at 1, shared by both animations below.
    const int row = anm2->NewScaleFloat(1, 1, 1, 1);
    // In AnimationId 17 is "spawn" and 255 is "static" and "idle". Each gets a frame and a
    // sequence of its own. SetImages and SetScaleIndex take no frame number, unlike the setters in
    // AddFrame, so they must stay between NewSequence and EndSequence.
    for (int animation : {17, 255}) {
        anm2->NewFrame();
        const int sequence = anm2->NewSequence();
        anm2->SetImages(16, 19, 18, 19);
        anm2->SetScaleIndex(row);
        anm2->EndSequence();
        anm2->SetAnimationSequence(animation, sequence);
    }
    return LogDoneOrFailed(true);
}

bool ScriptRunner::AddScale(ScriptRunState& run) {
    if (!ZIsValidPointer(anm2)) return NoBuilder(run);
    const int row = ParseNumber(run.Word(3));
    // A negative result means that the row was refused.
    if (anm2->SetScale(row, ParseNumber(run.Word(4)), ParseNumber(run.Word(5)), ParseNumber(run.Word(6)),
                       ParseNumber(run.Word(7))) < 0) {
        LogError("add scale: row %d is outside 0 to 255.\n", row);
        return false;
    }
    return true;
}

bool ScriptRunner::AddFrame(ScriptRunState& run) {
    if (!ZIsValidPointer(anm2)) return NoBuilder(run);
    // Works on the raw line, since the number of option words is open. Pieces 0 and 1 are "add"
    // and "frame", piece 2 is the frame number and the options start at 3, so exactly one space
    // must stand between these.
    const std::vector<std::string> pieces = Pieces(run.line);
    const size_t count = pieces.size();
    // The piece after i, or the empty text past the end of the line.
    auto next = [&](size_t& i) -> int { return ++i < count ? ParseNumber(pieces[i].c_str()) : 0; };
    const int frame = count > 2 ? ParseNumber(pieces[2].c_str()) : 0;
    // Checked before the first setter runs, so a bad frame number changes nothing.
    if (!ANM2RowValid(frame)) {
        LogError("add frame: frame %d is outside 0 to 255.\n", frame);
        return false;
    }
    bool images = false, hasSound = false, hasScale = false;
    bool endSequence = false, action = false, stoppable = false;
    // 127 is the value written for a frame without sound.
    int picture[4] = {}, sound = 127, scale = 0;
    // next() advances this same i, so numbers are not taken for option words: with "images" at 3
    // and four numbers, i ends at 7 and the loop goes on at 8. Empty pieces and unknown words are
    // skipped.
    for (size_t i = 3; i < count; ++i) {
        const std::string& word = pieces[i];
        if (word == "images") {
            images = true;
            for (int& p : picture) p = next(i);
        } else if (word == "sound") {
            hasSound = true;
            sound = next(i);
        } else if (word == "nosound") {
            hasSound = false;
        } else if (word == "endsequence") {
            endSequence = true;
        } else if (word == "action") {
            action = true;
        } else if (word == "stoppable") {
            stoppable = true;
        } else if (word == "scale") {
            hasScale = true;
            scale = next(i);
        } else if (word == "fc02") {
            // Written at once, while the other options are collected and applied after the loop.
            anm2->SetFrameFC02(frame, next(i));
        } else if (word == "fc03") {
            anm2->SetFrameFC03(frame, next(i));
        }
    }
    // Images and scale are written only when the line names them, so a second "add frame" for the
    // same frame can change one and leave the other.
    if (images) anm2->SetFrameImages(frame, picture[0], picture[1], picture[2], picture[3]);
    if (hasScale) anm2->SetFrameScaleIndex(frame, scale);
    // Written for each line, so leaving out "sound" resets the frame to 127. Of "sound" and
    // "nosound" the later word wins.
    anm2->SetFrameSound(frame, hasSound ? sound : 127);
    // These three flags are only ever set here; a later line without the word does not clear them.
    if (action) anm2->SetFrameAction(frame);
    if (stoppable) anm2->SetFrameStoppable(frame);
    if (endSequence) anm2->SetFrameEndSequence(frame);
    return true;
}

bool ScriptRunner::AddAnimation(ScriptRunState& run) {
    if (!ZIsValidPointer(anm2)) return NoBuilder(run);
    const int id = AnimationId(Unquoted(run, 3));
    const std::string kind = Unquoted(run, 4);
    const int n = ParseNumber(run.Word(5));
    bool ok = true;
    if (kind == "frame")
        ok = anm2->SetAnimationFrame(id, n);
    else if (kind == "sequence")
        ok = anm2->SetAnimationSequence(id, n);
    if (!ok) LogError("add animation: no %s %d.\n", kind.c_str(), n);
    return ok;
}

void RegisterAnimationScriptCommands(ScriptCommandRegistry& commands) {
    // The steps of ten leave free places for new rows. Other topics use the same first words, as
    // in "create gdat2", so the second word tells the items apart.
    commands.Chain(160, "create", "anm2", &ScriptRunner::CreateAnm2);
    commands.Chain(170, "save", "anm2", &ScriptRunner::SaveAnm2);
    commands.Chain(180, "template", "anm2", &ScriptRunner::TemplateAnm2);
    commands.Chain(190, "add", "scale", &ScriptRunner::AddScale);
    commands.Chain(200, "add", "frame", &ScriptRunner::AddFrame);
    commands.Chain(210, "add", "animation", &ScriptRunner::AddAnimation);
}
