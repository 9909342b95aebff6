// The Eye of the Beholder level script: header, monsters, decorations and
// the event bytecode decoder (see eob_inf_file.h).
#include "formats/eob_inf_file.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"

namespace {

// Declared apart from its definition because GCC does not accept the attribute on a definition.
// With it the compiler checks the arguments against the format.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* fmt, ...) {
    // Holds the longest message text plus the fixed words around it. Anything longer is cut by
    // vsnprintf, never written past the end.
    char buffer[kEobInfTextMax + 128];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return buffer;
}

// A reader that never passes the end: a byte past it reads 0xFF and marks
// the read short.
class Cursor {
public:
    // A null pointer gives an empty cursor whatever the length, so the first read is already
    // short.
    Cursor(const uint8_t* bytes, uint32_t length) : bytes_(bytes), length_(bytes ? length : 0) {}
    bool AtEnd() const { return pos_ >= length_; }
    bool Short() const { return short_; }
    uint32_t Tell() const { return pos_; }
    // Cannot wrap below zero, because U8 moves the position only while it is less than the length.
    uint32_t Remaining() const { return length_ - pos_; }
    uint8_t U8() {
        if (pos_ < length_) return bytes_[pos_++];
        short_ = true;
        // 0xFF is also a valid byte of the script, so a caller that must tell the end from data
        // has to ask Short(). Once set, the mark stays.
        return 0xFF;
    }
    uint16_t U16() {
        // The low byte is read in a statement of its own, since C++ does not fix which operand of
        // | is evaluated first. The bytes 34 12 give 0x1234.
        const uint8_t lo = U8();
        return static_cast<uint16_t>(lo | U8() << 8);
    }
    // The reverse order, which the two wall instructions 0xFE and 0xFF use for their position: 12
    // 34 gives 0x1234.
    uint16_t U16HighFirst() {
        const uint8_t hi = U8();
        return static_cast<uint16_t>(hi << 8 | U8());
    }

private:
    const uint8_t* bytes_;
    uint32_t length_;
    uint32_t pos_ = 0;
    bool short_ = false;
};

// A position packs x into bits 0 to 4 and y into bits 5 to 9. For 0x0123 (291 = 9 x 32 + 3) X
// gives 3 and Y gives 9; higher bits are ignored.
int X(uint16_t position) { return position & 0x1F; }
int Y(uint16_t position) { return (position >> 5) & 0x1F; }

// One term of a condition, its operands read.
std::string Term(uint8_t b, Cursor& c) {
    if (b == 0) return "false";
    if (b == 1) return "true";
    if (b <= 128) return Format("%02X", b);
    switch (b) {
        case 0xDB: {
            // The operands are read into locals because initialisers in one declaration run from
            // left to right, while the order of calls among function arguments is not fixed. The
            // other cases here and in Instruction do the same.
            const int p = c.U8(), q = c.U8(), r = c.U8();
            return Format("rollDice(%d,%d,%d)", p, q, r);
        }
        case 0xDC:
            return Format("party.containsClass(%d)", c.U8());
        case 0xDD:
            return Format("party.containsRace(%d)", c.U8());
        case 0xE0:
            return "trigger.flags";
        case 0xE7: {
            // The second byte is consumed even when it is not one of the two known values.
            const uint8_t what = c.U8();
            if (what == 0xE1) return "party.pointeritem.type";
            if (what == 0xF6) return "party.pointeritem.value";
            return "???";
        }
        case 0xE9: {
            const int side = c.U8();
            const uint16_t at = c.U16();
            return Format("maze.getWallSide(%d, %d, %d)", side, X(at), Y(at));
        }
        case 0xED:
            return "party.getDirection()";
        case 0xEF:
            return Format("maze.getFlag(%d)", c.U8());
        case 0xF0: {
            const int p = c.U8(), q = c.U8();
            return Format("getFlag(%d, %d)", p, q);
        }
        case 0xF1: {
            const int p = c.U8(), q = c.U8(), r = c.U8(), s = c.U8();
            return Format("party.inventory.count(%d, %d, %d, %d)", p, q, r, s);
        }
        case 0xF5: {
            const int p = c.U8(), q = c.U8();
            const uint16_t at = c.U16();
            return Format("maze.count(%d, %d, %d, %d)", p, q, X(at), Y(at));
        }
        case 0xF7: {
            const uint16_t at = c.U16();
            return Format("maze.getWallNumber(%d, %d)", X(at), Y(at));
        }
        default:
            return "???";
    }
}

// The condition of 0xEE up to its terminating 0xEE, then the jump. Ends
// with the data: a short read never becomes the terminator.
void Condition(Cursor& c, const std::function<void(const std::string&)>& emit) {
    // Prints the condition as steps of a stack machine: terms push a value, operators pop two and
    // push the result. F0 02 05 01 FF EE 34 12 becomes a push of getFlag(2, 5), a push of true, a
    // comparison of the two, and then the jump to label_1234.
    uint8_t b = c.U8();
    for (;;) {
        // Everything below 0xF8 is a term, except 0xEE, which ends the condition. Short is tested
        // as well because the 0xFF of a short read would otherwise pass for the == operator.
        while (!c.Short() && b < 0xF8 && b != 0xEE) {
            emit("\teob1_push(" + Term(b, c) + ");\n");
            b = c.U8();
        }
        if (c.Short() || b == 0xEE) break;
        if (b == 0xFF)
            emit("\teob1_push(eob1_pop() == eob1_pop());\n");
        else if (b == 0xFE)
            emit("\teob1_push(eob1_pop() != eob1_pop());\n");
        b = c.U8();
        if (!c.Short() && b == 0xF9) {
            emit("\teob1_push(eob1_pop()==0 || eob1_pop()==0);\n");
            b = c.U8();
            if (!c.Short() && b == 0xF8) {
                emit("\teob1_push(eob1_pop()!=0 || eob1_pop()!=0);\n");
                b = c.U8();
            }
        }
    }
    // Without a terminator there is no jump target to read, so no jump is printed.
    if (c.Short()) return;
    // The jump is taken when the condition is false; when it holds, execution falls through to the
    // next instruction.
    emit(Format("\tif(!eob1_pop())\n\t\tthen goto label_%04x;\n", c.U16()));
}

void Triggers(Cursor& c, int count, const std::function<void(const std::string&)>& emit) {
    // One byte between the count and the first trigger is passed over.
    c.U8();
    // A trigger takes five bytes: position (2), flags (1) and label (2). The test on the remaining
    // bytes drops an incomplete last one instead of filling it with 0xFF.
    for (int t = 0; t < count && c.Remaining() >= 5; ++t) {
        const uint16_t at = c.U16();
        const int flags = c.U8();
        const int label = c.U16();
        emit(Format("trigger_%03d(%d, %d)\n{\n\tcondition_flag(%02X);\n\tgoto label_%04x;\n}\n", t, X(at), Y(at), flags,
                    label));
    }
}

// Prints one instruction whose opcode has already been read. The next opcode is expected right
// after the operands, so each case must consume its exact length; one byte too many or too few
// garbles all that follows. Several codes also occur in Term with another meaning, such as 0xED
// and 0xF7, and the two switches are independent.
void Instruction(uint8_t op, Cursor& c, const std::function<void(const std::string&)>& emit) {
    switch (op) {
        case 0xE6:
            emit(Format("\teob1_encounters(%d);\n", c.U8()));
            break;
        case 0xEA: {
            // The operands are read in file order, word, position, byte, but printed as position,
            // byte, word.
            const int w = c.U16();
            const uint16_t at = c.U16();
            const int v = c.U8();
            emit(Format("\teob1_item_new(%d, %d, %d, %04X);\n", X(at), Y(at), v, w));
            break;
        }
        case 0xEB: {
            const int a = c.U8();
            const int b = c.U16();
            emit(Format("\teob1_give_xp(%d,%d);\n", a, b));
            break;
        }
        case 0xEC: {
            const int level = c.U8();
            const uint16_t at = c.U16();
            const int p = c.U8(), q = c.U8();
            emit(Format("\teob1_change_to_map(%d, %d, %d, %d, %d);\n", level, X(at), Y(at), p, q));
            break;
        }
        case 0xED: {
            const int t = c.U8();
            // 0xFF takes the item from the mouse and has no position behind it; with any other
            // value a position follows.
            if (t == 0xFF) {
                emit("\teob1_item_consume_mouse();\n");
            } else {
                const uint16_t at = c.U16();
                emit(Format("\teob1_item_consume(%d, %d, %d);\n", X(at), Y(at), t));
            }
            break;
        }
        case 0xEE:
            Condition(c, emit);
            break;
        case 0xF1:
            emit("\teob1_abort;\n");
            emit("*************\n");
            break;
        case 0xF2:
            emit(Format("\tgoto label_%04X;\n", c.U16()));
            break;
        case 0xF6: {
            const int a = c.U8(), b = c.U8(), d = c.U8();
            emit(Format("\teob1_sound(%d,%d,%d);\n", a, b, d));
            break;
        }
        case 0xF7: {
            const int a = c.U8(), b = c.U8();
            emit(Format("\teob1_setflag(%d,%d);\n", a, b));
            break;
        }
        case 0xF8: {
            std::string text;
            uint8_t ch = c.U8();
            // The text runs up to the first byte outside 0x20 to 0x7A, and that byte is consumed
            // with it. Then come the printed value and one byte that is skipped: 48 69 00 05 00
            // gives eob1_send_message("Hi",5).
            while (!c.Short() && ch >= 0x20 && ch <= 0x7A) {
                // Characters beyond the limit are dropped but still read, so the instruction after
                // a long text is found at the right place.
                if (text.size() < kEobInfTextMax) text += static_cast<char>(ch);
                ch = c.U8();
            }
            const int v = c.U8();
            c.U8();
            emit(Format("\teob1_send_message(\"%s\",%d);\n", text.c_str(), v));
            break;
        }
        case 0xFA: {
            const int t = c.U8();
            const uint16_t from = c.U16(), to = c.U16();
            emit(Format("\teob1_teleport(%02X, %d, %d, %d, %d)\n", t, X(from), Y(from), X(to), Y(to)));
            break;
        }
        case 0xFC: {
            const uint16_t at = c.U16();
            emit(Format("\teob1_close_door(%d, %d)\n", X(at), Y(at)));
            break;
        }
        case 0xFD: {
            const uint16_t at = c.U16();
            emit(Format("\teob1_open_door(%d, %d)\n", X(at), Y(at)));
            break;
        }
        case 0xFE: {
            const int t = c.U8();
            const uint16_t at = c.U16HighFirst();
            int a = 0, b = 0;
            // With 0xEA the instruction ends after the position, and the last two numbers are
            // printed as 0.
            if (t != 0xEA) {
                a = c.U8();
                b = c.U8();
            }
            emit(Format("\teob1_change_wall(%d, %d, %d, %d, %d)\n", t, X(at), Y(at), a, b));
            break;
        }
        case 0xFF: {
            const int t = c.U8();
            const uint16_t at = c.U16HighFirst();
            // The length depends on the kind: 0xF7 has one byte after the position, 0xEA has none
            // and prints nothing but its label, and all others have two.
            if (t == 0xF7) {
                emit(Format("\teob1_set_wallsides(%02X, %d, %d, %d)\n", 0xF7, X(at), Y(at), c.U8()));
            } else if (t != 0xEA) {
                const int a = c.U8(), b = c.U8();
                emit(Format("\teob1_set_wallface(%02X, %d, %d, %d, %d)\n", t, X(at), Y(at), a, b));
            }
            break;
        }
        // No operands are consumed, so the byte after an unknown opcode is taken as the next
        // opcode.
        default:
            break;  // only its label
    }
}

// The names in the file need not end in a zero, so one is added; out must have room for n + 1
// bytes.
void CopyName(char* out, const uint8_t* from, size_t n) {
    std::memcpy(out, from, n);
    out[n] = '\0';
}

}  // namespace

// Instructions run until a byte below 0xE0, which is the trigger count; the triggers are the last
// part, and whatever follows them is not decoded. With base 0x100, F7 01 02 F1 00 00 gives
// label_0100 with eob1_setflag(1,2), label_0103 with eob1_abort and no triggers.
void EobInfDecodeEvents(const uint8_t* bytes, uint32_t length, uint32_t base,
                        const std::function<void(const std::string&)>& emit) {
    Cursor c(bytes, length);
    while (!c.AtEnd()) {
        const uint32_t i = c.Tell();
        const uint8_t op = c.U8();
        if (op < 0xE0) {
            Triggers(c, op, emit);
            return;
        }
        // The base is added so that labels count from the start of the file and not of the event
        // block.
        emit(Format("label_%04X:\n", base + i));
        Instruction(op, c, emit);
    }
}

std::string EobInfEventText(const uint8_t* bytes, uint32_t length, uint32_t base) {
    std::string text;
    EobInfDecodeEvents(bytes, length, base, [&](const std::string& line) { text += line; });
    return text;
}

// The file byte of a monster record picks one of the two names in the header, so ReadHeader must
// have filled them first.
const char* EobInfFile::MonsterName(uint8_t file) const {
    if (file == 0) return monster1;
    if (file == 1) return monster2;
    return "unrecognized ?";
}

// Fills the names, monsters, decorations and the raw event bytes, logging each part with its file
// offset. Results of an earlier call are cleared first, so a file that is too short leaves no old
// decorations or events.
bool EobInfFile::ReadHeader(int nameColour) {
    decorations.clear();
    events.clear();
    eventOffset = 0;
    // The reads at fixed offsets below are not checked one by one; they rely on this test. From
    // the decorations on, lengths vary and each step checks for itself.
    if (!ZIsValidPointer(data) || capacity < kEobInfDecorations) {
        LogWarning("EOBINF: the file of %u bytes is shorter than the level header.", capacity);
        return false;
    }
    CopyName(maze, data + 2, 12);
    CopyName(wallset, data + 14, 12);
    CopyName(paletteName, data + 26, 12);
    CopyName(monster1, data + 48, 13);
    CopyName(monster2, data + 61, 13);
    LogColor(1, nameColour, 0, "[%04X] MAZE = %s\n", 2, LogSafeText(maze).c_str());
    LogColor(1, nameColour, 0, "[%04X] WALLSET = %s\n", 14, LogSafeText(wallset).c_str());
    LogColor(1, nameColour, 0, "[%04X] PALETTE = %s\n", 26, LogSafeText(paletteName).c_str());
    LogColor(1, nameColour, 0, "[%04X] MONSTER1 = %s\n", 48, LogSafeText(monster1).c_str());
    LogColor(1, nameColour, 0, "[%04X] MONSTER2 = %s\n", 61, LogSafeText(monster2).c_str());
    LogResetColor();

    for (uint32_t m = 0; m < kEobInfMonsterCount; ++m) {
        const uint32_t at = kEobInfMonsters + m * kEobInfMonsterBytes;
        std::memcpy(monsters[m], data + at, kEobInfMonsterBytes);
        // Names come straight from the file, so they pass through LogSafeText before they reach
        // the log.
        std::string line =
            Format("[%04X] MON %02d / T=%d (%.16s) ", at, monsters[m][0], monsters[m][1],
                   LogSafeText(MonsterName(monsters[m][1])).c_str());
        for (uint32_t k = 2; k < kEobInfMonsterBytes; ++k) line += Format(" %02X", monsters[m][k]);
        LogPrint("%s\n", line.c_str());
    }

    decorationCount = data[kEobInfDecorationCount];
    LogPrint("[%04X] Decoration Instructions; #CMD = %d\n", kEobInfDecorationCount, decorationCount);
    uint32_t pos = kEobInfDecorations;
    LogRepeats badCommands;
    // Ends at the stated count or at the end of the data, whichever comes first. A command is one
    // code byte plus 24 bytes for 0xEC, 5 for 0xFB and none for other codes, which are still kept
    // in the list.
    for (int k = 0; k < decorationCount && pos < capacity; ++k) {
        Decoration d;
        d.code = data[pos++];
        if (d.code == 0xEC) {
            if (capacity - pos < 24) {
                LogWarning("EOBINF: decoration command %d runs past the end of the file.", k);
                // Moves to the end so that the rest of a cut-off command is not decoded as events;
                // the event block is empty then.
                pos = capacity;
                break;
            }
            CopyName(d.name1, data + pos, 12);
            CopyName(d.name2, data + pos + 12, 12);
            pos += 24;
            LogPrint("DCMD %02d %02X %s %s\n", k, d.code, LogSafeText(d.name1).c_str(), LogSafeText(d.name2).c_str());
        } else if (d.code == 0xFB) {
            if (capacity - pos < 5) {
                LogWarning("EOBINF: decoration command %d runs past the end of the file.", k);
                pos = capacity;
                break;
            }
            std::memcpy(d.bytes, data + pos, 5);
            pos += 5;
            LogPrint("DCMD %02d %02X [%02X %02X %02X %02X %02X]\n", k, d.code, d.bytes[0], d.bytes[1], d.bytes[2],
                     d.bytes[3], d.bytes[4]);
        } else if (badCommands.Take()) {
            LogError("Bad decoration command");
        }
        decorations.push_back(d);
    }

    badCommands.Flush();
    // The events have no offset of their own in the header: they begin where the last decoration
    // command ended and run to the end of the file.
    eventOffset = pos;
    LogPrint("[%04X] Event Instructions\n", eventOffset);
    events.assign(data + pos, data + capacity);
    return true;
}

bool EobInfFile::Decode() {
    // Reset before anything can fail, so that a failed second decode does not leave the object
    // marked as decoded.
    decoded = 0;
    script.clear();
    LogColor(1, 13, 0, "Decoding EOB INF file ...\n");
    LogResetColor();
    if (!ReadHeader(7)) return false;
    // Each piece of text goes to the log and into script at once; Export later writes script
    // without decoding again.
    EobInfDecodeEvents(events.data(), static_cast<uint32_t>(events.size()), eventOffset,
                       [this](const std::string& line) {
                           // Passed through "%s" because message texts come from the file and may
                           // hold a percent sign.
                           LogColor(1, 11, 1, "%s", line.c_str());
                           script += line;
                       });
    LogResetColor();
    decoded = 1;
    return true;
}

bool EobInfFile::Export(const char* path) {
    if (!ZIsValidPointer(path)) return false;
    // Decodes on demand, so a caller may export without calling Decode first.
    if (!decoded && !Decode()) return false;
    const std::string dec = std::string(path) + ".dec";
    // The raw bytes go to "<path>.dec". If that fails the text file is still written, but the
    // result is false.
    bool ok = WriteRaw(dec.c_str());
    if (!ok) LogWarning("EOBINF: can't write %s.", dec.c_str());

    ZFile out;
    ZFilePrintf(&out, "[GENERAL]\n");
    ZFilePrintf(&out, "Maze=%s\n", maze);
    ZFilePrintf(&out, "Wallset=%s\n", wallset);
    ZFilePrintf(&out, "Palette=%s\n", paletteName);
    ZFilePrintf(&out, "Creature1=%s\n", monster1);
    ZFilePrintf(&out, "Creature2=%s\n", monster2);
    ZFilePrintf(&out, "[CREATURES]\n");
    for (uint32_t m = 0; m < kEobInfMonsterCount; ++m) {
        const uint8_t* r = monsters[m];
        ZFilePrintf(&out, "%02d=%02d ", m, r[0]);
        // A record whose first byte is 0 gets only its number and that zero, as in "05=00".
        if (r[0] != 0) {
            // Unlike the position in the wall instructions, this one has its low byte first: 23 01
            // is 0x0123, printed as @(03,09).
            const uint16_t at = static_cast<uint16_t>(r[2] | r[3] << 8);
            ZFilePrintf(&out, "@(%02d,%02d)  ", X(at), Y(at));
            // Pads or cuts the name to 16 characters, so the columns after it line up.
            ZFilePrintf(&out, "[%16.16s] ", MonsterName(r[1]));
            ZFilePrintf(&out, "weapon = %d possession = %d", r[10] | r[11] << 8, r[12] | r[13] << 8);
        }
        ZFilePrintf(&out, "\n");
    }
    ZFilePrintf(&out, "[DECORATIONS]\n");
    ZFilePrintf(&out, "[COMMANDS]\n");
    ZFilePrintf(&out, "%s", script.c_str());
    ZFilePrintf(&out, "\n");
    out.Finish();
    // The text is gathered in out and reaches the path only here, so a failure up to this point
    // leaves an existing file there untouched.
    if (!out.Save(path)) {
        LogWarning("EOBINF: can't write %s.", path);
        ok = false;
    }
    return ok;
}
