// RtcDungeon: reading the Return to Chaos dungeon description.
//
// Every scan stops at a line that starts a section ('[') and leaves it to
// the next section's search, so a short key block cannot swallow the
// "[Layout]" line after it. Values that do not fit the model (entrances of
// more than one digit, offsets outside a byte, sizes beyond the tile grid,
// level numbers the map count cannot hold, items off the grid) are
// reported and left out.
#include "formats/rtc_dungeon.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"

namespace {

// Lines of the description are at most this long; a longer one comes back
// in pieces.
constexpr int kLineBuffer = 2047;
// Key lines of the "Main Data" section that are read.
constexpr int kMainDataLines = 13;
// The map count is a byte: the highest level it can count is 254.
constexpr int kHighestLevel = kMaxMaps - 2;
// Largest SIZE value accepted in either direction; item coordinates must stay below it, so they
// end at 255.
constexpr int kGrid = 256;

// The non-empty pieces of text between any of the separators.
std::vector<std::string> Split(const char* text, const char* separators) {
    std::vector<std::string> pieces;
    std::string piece;
    for (const char* p = text; *p != '\0'; ++p) {
        // A run of separators yields no empty piece, so callers can count on token positions
        // however many tabs or brackets stand between.
        if (std::strchr(separators, *p) != nullptr) {
            if (!piece.empty()) pieces.push_back(piece);
            piece.clear();
        } else {
            piece.push_back(*p);
        }
    }
    if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

// One decimal number (blanks before it, an optional sign) within int range.
bool ScanInt(const char** text, int* out) {
    const char* p = *text;
    while (*p == ' ' || *p == '\t') ++p;
    // A digit is required up front because strtol returns 0 for text without a number, which would
    // look like a real 0. On failure neither *text nor *out changes, so the caller's position
    // stays valid.
    if (!std::isdigit(static_cast<unsigned char>(p[0])) &&
        !((p[0] == '-' || p[0] == '+') && std::isdigit(static_cast<unsigned char>(p[1]))))
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const long v = std::strtol(p, &end, 10);
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    *out = static_cast<int>(v);
    *text = end;
    return true;
}

// A whole token that is one number.
bool TokenInt(const std::string& token, int* out) {
    const char* p = token.c_str();
    // The scan must end at the token's end: "12" passes, "12a" does not.
    return ScanInt(&p, out) && *p == '\0';
}

// "(a,b" of a pair value such as "(3,4)".
bool ScanPair(const std::string& value, int* a, int* b) {
    const char* p = value.c_str();
    if (*p != '(') return false;
    ++p;
    if (!ScanInt(&p, a) || *p != ',') return false;
    ++p;
    // The closing bracket is not asked for, and whatever follows the second number is ignored. *a
    // may already be set when the second number fails, so the outputs count only on true.
    return ScanInt(&p, b);
}

bool StartsSection(const std::string& line) { return !line.empty() && line[0] == '['; }

bool IsBlankStart(const std::string& line) { return line.empty() || line[0] == ' ' || line[0] == '\t'; }

// Judged by the first character alone, which is enough to tell a row from the key lines, as those
// start with a letter.
bool IsGridRow(const std::string& line) { return !line.empty() && (line[0] == '0' || line[0] == '1'); }

}  // namespace

bool RtcIsLevelLine(const char* line, int* level) {
    if (line == nullptr || line[0] != ';') return false;
    const char* p = line + 1;
    while (*p == ' ' || *p == '\t') ++p;
    if (std::strncmp(p, "Level", 5) != 0) return false;
    p += 5;
    // A blank must follow the word, so "; Level 3" gives 3 while "; Level3" and "; Levels 3" are
    // ordinary comments. *level is written only on success; ReadLayout relies on this for its -1.
    if (*p != ' ' && *p != '\t') return false;
    int n = 0;
    if (!ScanInt(&p, &n) || n < 0 || n > 255) return false;
    *level = n;
    return true;
}

RtcDungeon::RtcDungeon() : stream(nullptr) { kind = 9; }

RtcDungeon::~RtcDungeon() = default;

bool RtcDungeon::SaveFile(const char*, bool) { return false; }

bool RtcDungeon::NextLine(std::string* line) {
    // Taken before the read, so it marks the start of the line returned. Only one position is
    // kept: UnreadLine can hand back the latest line but not the one before it.
    lineStart_ = stream->Tell();
    char buffer[kLineBuffer];
    if (!stream->ReadLine(buffer, kLineBuffer)) return false;
    line->assign(buffer);
    return true;
}

void RtcDungeon::UnreadLine() { stream->Seek(lineStart_); }

bool RtcDungeon::FindSection(const char* name) {
    // The search runs forward only. Restoring the start after a miss lets Read look for the next
    // section over the same lines, but a section standing before the current position is not
    // found.
    const uint32_t start = stream->Tell();
    std::string line;
    while (NextLine(&line)) {
        const std::vector<std::string> tokens = Split(line.c_str(), "[]\n");
        if (!tokens.empty() && tokens[0] == name) return true;
    }
    stream->Seek(start);
    return false;
}

bool RtcDungeon::ParseKeyValue(const char* line, std::string* key, std::string* value) {
    // "ENTRANCE=(3,4)" splits into "ENTRANCE" and "(3,4)"; dropping the first character and
    // cutting at the bracket leaves "3,4". A dot separates too, so a value ends at its first dot.
    const std::vector<std::string> tokens = Split(line, ".=\n");
    if (tokens.empty()) return false;
    *key = tokens[0];
    value->clear();
    if (tokens.size() > 1 && tokens[1].size() > 1) {
        *value = tokens[1].substr(1);
        const size_t close = value->rfind(')');
        if (close != std::string::npos) value->erase(close);
    }
    LogColor(1, 13, 0, "RTC [%s] = [%s]\n", key->c_str(), value->c_str());
    return true;
}

void RtcDungeon::ReadMainData() {
    std::string line, key, value;
    // Comments and blank lines count towards the limit as well, so an ENTRANCE line further down
    // than that is not seen.
    for (int i = 0; i < kMainDataLines && NextLine(&line); ++i) {
        if (StartsSection(line)) {
            UnreadLine();
            return;
        }
        if (!ParseKeyValue(line.c_str(), &key, &value) || key != "ENTRANCE") continue;
        // Single digits only: "x,y" with nothing numeric after y.
        const bool digits = value.size() >= 3 && std::isdigit(static_cast<unsigned char>(value[0])) &&
                            value[1] == ',' && std::isdigit(static_cast<unsigned char>(value[2])) &&
                            (value.size() == 3 || !std::isdigit(static_cast<unsigned char>(value[3])));
        if (!digits) {
            ++badEntrance_;
            continue;
        }
        const unsigned x = unsigned(value[0] - '0');
        const unsigned y = unsigned(value[2] - '0');
        // x takes bits 0 to 4 and y bits 5 to 9; the bits above are kept. The entrance "3,4"
        // becomes 3 | 4 << 5 = 131.
        header.startPosition = static_cast<uint16_t>((header.startPosition & ~0x03FFu) | x | (y << 5));
    }
}

// Works in two steps: key lines up to the first grid row, then the grid with the size those keys
// gave. SIZE must therefore come before the rows. With store false, level may lie outside the
// arrays and must not be used as an index.
void RtcDungeon::ReadLevel(int level, bool store) {
    int width = 0, height = 0;
    std::string line;
    bool grid = false;
    while (NextLine(&line)) {
        int other = 0;
        if (StartsSection(line) || RtcIsLevelLine(line.c_str(), &other)) {
            // Handed back so that ReadLayout sees the line and decides whether another level
            // follows.
            UnreadLine();
            break;
        }
        if (IsGridRow(line)) {
            // This row is already in line, which is why the grid loop below reads a new line only
            // from y = 1 on.
            grid = true;
            break;
        }
        const std::vector<std::string> tokens = Split(line.c_str(), "=.");
        if (tokens.size() < 2) continue;
        int a = 0, b = 0;
        if (tokens[0] == "OFFSET") {
            if (!ScanPair(tokens[1], &a, &b) || a < 0 || a > 255 || b < 0 || b > 255) {
                ++badValues_;
                continue;
            }
            if (store) {
                mapHeaders[level].bytes[6] = static_cast<uint8_t>(a);
                mapHeaders[level].bytes[7] = static_cast<uint8_t>(b);
            }
        } else if (tokens[0] == "SIZE") {
            if (!ScanPair(tokens[1], &a, &b) || a < 1 || a > kGrid || b < 1 || b > kGrid) {
                ++badValues_;
                continue;
            }
            width = a;
            height = b;
        }
        // WALLSET and the three LIGHT_ keys are read and not used.
    }
    // width and height are set together, so testing one is enough. Without a valid SIZE the header
    // and map keep the sizes they had.
    if (store && width > 0) {
        MapHeader& mh = mapHeaders[level];
        uint16_t word = mh.SizeWord() & 0x003Fu;
        // Sizes are stored less one: width in bits 6 to 10, height in bits 11 to 15, the low six
        // bits kept. 32 x 20 gives 31 << 6 | 19 << 11. Five bits hold at most 31, so a 64 wide map
        // has 31 here and its full 63 in maps[level].
        word |= static_cast<uint16_t>(std::min(width - 1, 31) << 6);
        word |= static_cast<uint16_t>(std::min(height - 1, 31) << 11);
        mh.SetSizeWord(word);
        maps[level].width = width - 1;
        maps[level].height = height - 1;
    }
    // The maximum keeps the count right when levels come out of order: level 3 followed by level 1
    // leaves 4.
    if (store) header.mapCount = static_cast<uint8_t>(std::max(int(header.mapCount), level + 1));
    if (!grid) return;
    for (int y = 0; y < height; ++y) {
        if (y > 0) {
            int other = 0;
            if (!NextLine(&line)) break;
            // A grid cut short by the next level or section: the rest is wall.
            if (StartsSection(line) || RtcIsLevelLine(line.c_str(), &other)) {
                UnreadLine();
                break;
            }
        }
        // The row has been consumed by now, so a level that is not stored still moves the stream
        // past its grid.
        if (!store) continue;
        for (int x = 0; x < width; ++x) {
            // Characters beyond the end of a short row, and those other than '1', count as wall.
            const bool floor = x < int(line.size()) && line[x] == '1';
            // The square type sits in the top three bits; the low five are cleared.
            maps[level].tiles[x][y] = static_cast<uint8_t>((floor ? kSquareFloor : kSquareWall) << 5);
        }
    }
}

void RtcDungeon::ReadLayout() {
    std::string line;
    bool any = false;
    for (;;) {
        int level = -1;
        while (NextLine(&line)) {
            if (RtcIsLevelLine(line.c_str(), &level)) break;
            // Before the first level, unknown lines are skipped. After one, a line that is neither
            // blank nor a level line ends the layout and is handed back.
            if (StartsSection(line) || (any && !IsBlankStart(line))) {
                UnreadLine();
                return;
            }
        }
        // Still -1 means the stream ended without another level line.
        if (level < 0) return;
        any = true;
        // Level 255 would need a count of 256, which wraps to 0 in the byte that holds it.
        const bool store = level <= kHighestLevel;
        if (!store) ++badLevels_;
        ReadLevel(level, store);
    }
}

void RtcDungeon::ReadItems() {
    std::string line;
    // Runs to the end of the stream. Section lines are no stop here; they drop out for having too
    // few tokens.
    while (NextLine(&line)) {
        if (line.empty() || line[0] == ';') continue;
        const std::vector<std::string> tokens = Split(line.c_str(), " \t");
        if (tokens.size() < 5) continue;
        // Only stairs are taken over. A line "1000 FLOORITEM_STAIRSUP 5 7 2 ..." marks tile (5, 7)
        // of level 2; text after the level is ignored.
        const bool up = tokens[1] == "FLOORITEM_STAIRSUP";
        if (!up && tokens[1] != "FLOORITEM_STAIRSDOWN") continue;
        int x = 0, y = 0, level = 0;
        // The level is checked against the map count, which ReadLayout raises, so the layout has
        // to be read before the items.
        if (!TokenInt(tokens[2], &x) || !TokenInt(tokens[3], &y) || !TokenInt(tokens[4], &level) || x < 0 ||
            x >= kGrid || y < 0 || y >= kGrid || level < 0 || level >= header.mapCount) {
            ++badItems_;
            continue;
        }
        // Replaces the type that the grid gave this tile; bit 2 then tells up from down, the bit
        // RtcDungeonWriter tests as 0x04.
        SetTileType(level, x, y, kSquareStairs);
        SetTileBit2(level, x, y, up);
    }
}

bool RtcDungeon::Read(ZFile* file, bool embedded) {
    if (!ZIsValidPointer(file)) return false;
    stream = file;
    // Reset so that a second read does not report the first one's values again.
    badEntrance_ = badLevels_ = badValues_ = badItems_ = 0;
    // An embedded description starts at the stream's current position, which must not be lost.
    if (!embedded) file->Rewind();
    LogColor(1, 15, 0, "\nReading RTC dungeon description ...\n");
    bool complete = true;
    // Missing sections are noted here and reported after the others have been read, so one gap
    // does not stop the rest.
    const char* missing[3] = {nullptr, nullptr, nullptr};
    if (FindSection("Main Data")) {
        ReadMainData();
    } else {
        missing[0] = "Main Data";
    }
    if (FindSection("Layout")) {
        ReadLayout();
    } else {
        missing[1] = "Layout";
    }
    LogPrint("Read maps = %d\n", int(header.mapCount));
    if (FindSection("Items")) {
        ReadItems();
    } else {
        missing[2] = "Items";
    }
    for (const char* name : missing) {
        if (name == nullptr) continue;
        LogError("RTC dungeon description has no [%s] section.", name);
        complete = false;
    }
    // Values left out only give warnings; the result turns false for a missing section alone.
    if (badEntrance_ > 0) LogWarning("RTC ENTRANCE is not two single digits x,y; the start stays as it was.");
    if (badLevels_ > 0) LogWarning("RTC layout: %d levels numbered above %d were skipped.", badLevels_, kHighestLevel);
    if (badValues_ > 0) LogWarning("RTC layout: %d OFFSET or SIZE values out of range were skipped.", badValues_);
    if (badItems_ > 0) LogWarning("RTC items: %d stairs outside the levels read were skipped.", badItems_);
    // The stream belongs to the caller and may be gone after this call, so no pointer to it is
    // kept.
    stream = nullptr;
    return complete;
}
