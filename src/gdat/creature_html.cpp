// Creature pages of a graphics archive (see creature_html.h).
#include "gdat/creature_html.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/log.h"
#include "core/sys_init.h"
#include "core/sys_services.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "gdat/ent1.h"
#include "gdat/gdat_builder.h"
#include "gdat/img9_codec.h"
#include "gdat/sound_items.h"
#include "gdat/text_items.h"

namespace {

// Writes a small web site about the creatures of an archive: an index, a creature list, a shared
// block of links and one page per creature that has entries. Generate stores the output folder and
// runs the steps; WriteCreatures collects the creatures present, saves the link block and then
// calls WriteCreaturePage for each, which appends that saved block, so the order matters. A page
// first exports its pictures and sounds and remembers their element numbers, then links only those
// while it prints the sequence, frame and scale tables. Save failures are carried up as false
// without stopping the remaining pages.
constexpr int kCreatureCategory = 15;
constexpr int kCreatureCount = 255;  // creatures 0..254
constexpr int kResourceCount = 254;  // pictures and sounds 0..253
constexpr int kDefaultsCreature = 254;
const char* const kDefaultName = "DEFAULT ATTRIBUTES FOR CREATURES/OBJECTS";

// One row of a lookup table. Codes may have gaps and need no order, because Lookup compares the
// code itself and does not index by it.
struct NamedCode {
    int code;
    const char* name;
};

// Used for two things that share the numbering: the sound numbers of a creature, and the low 7
// bits of a frame's sound byte.
const NamedCode kAICommandNames[] = {
    {0, "Move"},
    {1, "Turn"},
    {2, "Shoot / Slash ?"},
    {3, "Special (Init Jump) / Reflector (Dragoth)"},
    {4, "Jump"},
    {5, "Swing / (End Jump Rocky)"},
    {6, "War Cry? / Dragoth Death"},
    {7, "Attack 1"},
    {8, "Pick / Steal / Put (Merchant)"},
    {9, "Attack 3"},
    {10, "Push Trigger (Giggler)"},
    {11, "Think (Merchant)"},
    {12, "Accept (Merchant)"},
    {13, "Refuse (Merchant)"},
    {14, "Yell / Summon (Dragoth)"},
    {15, "Growl"},
    {16, "Spawn"},
    {17, "Death"},
    {18, "Attack 2"},
    {132, "Default"},
    {141, "Get hit"},
};

// Names for the codes of the sequence sets. Codes without a row, such as 18 or 20, are shown as
// "unnamed" by CreatureHtml_AnimSequenceName.
const NamedCode kSequenceNames[] = {
    {0, "Stand"},
    {1, "Move 1a"},
    {2, "Move 1b"},
    {3, "Turn right + Move 2a"},
    {4, "Turn? + Move 2b"},
    {5, "Jump"},
    {6, "Turn? + Stand 2a"},
    {7, "Turn? + Stand 2b"},
    {8, "Attack 1"},
    {9, "Move 3"},
    {10, "Steal"},
    {11, "Attack 1b"},
    {12, "Pick Item 1"},
    {13, "Pick Item 2"},
    {14, "Shoot/Throw missile 1"},
    {15, "Shoot/Throw missile 2"},
    {16, "Attack 1c"},
    {17, "Still / Apparition / Spawn"},
    {19, "Death"},
    {23, "Merchant put item on table"},
    {24, "Merchant take item from table"},
    {25, "Take arrow from quiver?"},
    {26, "Pick arrow from ?"},
    {27, "State 0 (no hurt) / Merchant refuse"},
    {28, "State 1 / Yell call? / Merchant Accept"},
    {29, "State 2 / Merchant Blink"},
    {30, "State 3 (before death) / Merchant Sorry"},
    {31, "Merchant Sorry"},
    {32, "Merchant think"},
    {35, "Go to sleep"},
    {36, "Sleep"},
    {37, "Return from sleep (Awake)"},
    {38, "Attack 1?"},
    {39, "Cast spell 1 (push/poison/zo ...)"},
    {40, "Cast spell 2 (push/poison/zo ...)"},
    {41, "Take bone?"},
    {42, "Put bone?"},
    {43, "Pick Item 3 and move"},
    {44, "Pick Item 4 and move"},
    {47, "Switch button?"},
    {48, "Switch button? 2 (giggler)"},
    {49, "Switch button? 3 (giggler)"},
    {53, "Going up"},
    {54, "Coming from up"},
    {55, "Going up (all)"},
    {56, "Coming from up (all)"},
    {57, "Going up (all) 2"},
    {58, "Coming from up (all) 2"},
    {59, "Transform?/Unsummon"},
    {61, "Prepare to explode? / Summoning"},
    {66, "Hello 1"},
    {82, "Hello 2"},
    {85, "Cast reflector field"},
};

template <size_t N>
const char* Lookup(const NamedCode (&table)[N], int code) {
    // A linear search in which the first row with the code wins. The array is taken by reference
    // so that its length comes from its type and a longer table needs no count changed.
    for (const NamedCode& row : table)
        if (row.code == code) return row.name;
    return nullptr;
}

// The attribute lets the compiler check the arguments against the format string, which is argument
// 1, with the values starting at argument 2.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    // Text longer than 1023 characters is cut, since vsnprintf keeps within the buffer and ends it
    // with a zero. The return copies the buffer into a string, so nothing points at the local
    // array afterwards.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return buffer;
}

// A table entry of the creature: its bytes (size 0 when missing or empty).
struct Resource {
    // Kept apart from the size because an entry can exist without bytes: the page prints a
    // section's headings when the entry is found, and its rows only as far as the size allows.
    bool found = false;
    uint32_t size = 0;
    const uint8_t* data = nullptr;
    unsigned element = 0;
};

// Looks up one entry of the creature category by type and two further numbers. The bytes are not
// copied here, so the result is usable only while the archive's data stays in place.
Resource Find(GDAT* archive, int creature, int type, int e1, int e2) {
    GDATEntryInfo info;
    archive->GetEntry(&info, kCreatureCategory, creature, type, e1, e2, 0);
    Resource r;
    r.found = info.found != 0;
    // A null data pointer forces the size to 0. Callers divide the size into rows and read only
    // below that count, so this keeps them from touching a null pointer.
    r.size = info.data ? info.size : 0;
    r.data = info.data;
    // The element number is the upper 16 bits: a value of 0x01230004 gives 0x0123 = 291, which
    // names the exported files as 00291.
    r.element = info.rest >> 16;
    return r;
}

// Percentage of a scale byte: 64 is 100%.
int Percent(unsigned scale) { return static_cast<int>(scale * 100 / 64); }

// The table start shared by the sequence, frame and scale tables.
void TableStart(ZFile* page) {
    // Only opens the table. The caller writes the rows and the closing tag, which is why the frame
    // loop has to track whether a table is open.
    ZFilePrintf(page,
                "<table align=\"center\" style=\"background-color:white\" border=\"1\" cellpadding=\"2\" "
                "cellspacing=\"0\">\n");
}

std::string FlagWords(unsigned flags) {
    // Words follow the order of these tests, not the order of the bits: 0xC1 gives "(Stoppable?)
    // (b1) (Action done) ". Bits 0x08, 0x10 and 0x20 add no word, and no flags give an empty
    // string.
    std::string words;
    if (flags & 0x40) words += "(Stoppable?) ";
    if (flags & 0x01) words += "(b1) ";
    if (flags & 0x02) words += "(b2) ";
    if (flags & 0x04) words += "(b4) ";
    if (flags & 0x80) words += "(Action done) ";
    return words;
}

bool SaveText(ZFile* file, const std::string& path) {
    // The file is finished before it is saved, and callers must not print to it after this call. A
    // failed save is logged with its path, then reported so the caller can carry on with other
    // files.
    file->Finish();
    if (file->Save(path.c_str())) return true;
    LogError("Creature pages: %s could not be written.\n", path.c_str());
    return false;
}

}  // namespace

const char* CreatureHtml_AICommandName(int code) {
    // An unknown code gives an empty string, never null, so callers can print the result or test
    // its first character directly.
    const char* name = Lookup(kAICommandNames, code);
    return name ? name : "";
}

const char* CreatureHtml_AnimSequenceName(int code) {
    // Covers -1, which the page makes from a stored FFFF, as well as 255 and above. Codes inside
    // the range but missing from the table fall through to "unnamed".
    if (code < 0 || code > 254) return "Static Idle";
    const char* name = Lookup(kSequenceNames, code);
    return name ? name : "unnamed";
}

std::string HtmlEscape(const char* text) {
    std::string out;
    if (!text) return out;
    // A single pass over the source, so the ampersands of the entities written here are not
    // escaped again. Escaping text that was already escaped would show the entities themselves on
    // the page, so call this once per text.
    for (const char* p = text; *p; ++p) {
        switch (*p) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += *p;
        }
    }
    return out;
}

// The exporter keeps the pointer and its destructor does not release it, so the archive must
// outlive the exporter.
CreatureHtmlExporter::CreatureHtmlExporter(GDAT* source) : archive(source) {}

CreatureHtmlExporter::~CreatureHtmlExporter() = default;

bool CreatureHtmlExporter::Generate(const char* folderText) {
    if (!ZIsValidPointer(archive) || !ZIsValidPointer(archive->entries)) return false;
    // Later paths are made by putting the folder directly before a name, so it must end with a
    // separator: "out/" gives "out/images" but "out" gives "outimages". Null becomes an empty
    // prefix, and a text too long for the member is cut.
    std::snprintf(folder, sizeof(folder), "%s", folderText ? folderText : "");
    SysMakeDir(folder);
    // Both results are stored before they are combined, so a failed index does not keep the
    // creature pages from being written.
    const bool index = WriteIndex();
    const bool creatures = WriteCreatures();
    return index && creatures;
}

bool CreatureHtmlExporter::WriteIndex() {
    ZFile file;
    ZFilePrintf(&file, "<html>\n");
    ZFilePrintf(&file, "<body>\n");
    ZFilePrintf(&file, "</body>\n");
    ZFilePrintf(&file, "</html>\n");
    return SaveText(&file, Format("%s%s", folder, "index.html"));
}

std::string CreatureHtmlExporter::CreatureName(int creature) {
    // The name is the first string of a text entry. A missing or empty entry, a text that does not
    // decode and a null string all end in the default name.
    const Resource text = Find(archive, creature, 5, 0, 240);
    if (text.size == 0) return kDefaultName;
    GDATItem raw(text.data, text.size);
    TXT3 item(&raw);
    const char* name = item.Decode() ? item.GetString(0) : nullptr;
    // The returned string is built before the local text item is destroyed, so it does not depend
    // on the item's storage.
    return name ? name : kDefaultName;
}

bool CreatureHtmlExporter::WriteCreatures() {
    if (!ZIsValidPointer(archive) || !ZIsValidPointer(archive->entries)) return false;
    // These folders are made before any page is written, because the page step exports pictures
    // and sounds into them.
    SysMakeDir(Format("%simages", folder).c_str());
    SysMakeDir(Format("%ssounds", folder).c_str());
    SysMakeDir(Format("%screatures", folder).c_str());

    // Collected in full before any output, since each page needs to know its neighbours. The
    // numbers are ascending and have gaps where a creature has no entries.
    std::vector<int> present;
    for (int n = 0; n < kCreatureCount; ++n) {
        std::unique_ptr<ENT1> selection(archive->entries->Select(kCreatureCategory, static_cast<uint8_t>(n)));
        if (selection && selection->count > 0) present.push_back(n);
    }

    bool ok = true;
    ZFile list;
    ZFilePrintf(&list, "<html>\n");
    ZFilePrintf(&list, "<body>\n");
    // Links with '/', which browsers on every system follow.
    for (int n : present) ZFilePrintf(&list, "<a href=\"creatures/creature%03d.html\">Creature %03d</a><br>\n", n, n);
    ZFilePrintf(&list, "</body>\n");
    ZFilePrintf(&list, "</html>\n");
    // The save stands before "&& ok" so that it runs even after an earlier failure; the other
    // order would skip it.
    ok = SaveText(&list, Format("%s%s", folder, "creatures.html")) && ok;

    // A fragment without html or body tags, as it is placed inside the creature pages. Its links
    // have no folder part because those pages lie beside each other in "creatures".
    ZFile links;
    ZFilePrintf(&links, "<div id=\"linksInternal\">\n");
    ZFilePrintf(&links, "<div id=\"linksInternal2\">\n");
    ZFilePrintf(&links, "<h3 class=\"creatureslist\"><span>Creatures list</span></h3>\n");
    ZFilePrintf(&links, "<ul>\n");
    for (int n : present) {
        // Number 254 is listed under the default name without looking at its text entry.
        const std::string name = n == kDefaultsCreature ? kDefaultName : CreatureName(n);
        ZFilePrintf(&links, "<li id=\"c%03d\"><a href=\"creature%03d.html\">C%03d %s</a></li>\n", n, n, n,
                    HtmlEscape(name.c_str()).c_str());
    }
    ZFilePrintf(&links, "</ul></div></div>\n");
    // Must be saved before the loop below: each page reads this file back and appends it.
    ok = SaveText(&links, Format("%s%s", folder, "clink.html")) && ok;

    for (size_t k = 0; k < present.size(); ++k) {
        // The neighbour is the nearest creature present, not n - 1 or n + 1. With 0, 3 and 7
        // present, the page of 3 links to 0 and 7; -1 stands for no neighbour and leaves the link
        // out.
        const int previous = k > 0 ? present[k - 1] : -1;
        const int next = k + 1 < present.size() ? present[k + 1] : -1;
        ok = WriteCreaturePage(present[k], previous, next) && ok;
    }
    return ok;
}

bool CreatureHtmlExporter::WriteCreaturePage(int n, int previous, int next) {
    if (!ZIsValidPointer(archive) || !ZIsValidPointer(archive->entries) || n < 0 || n >= kCreatureCount) return false;
    {
        // A creature without entries gets no page and the call returns false. The inner block
        // releases the selection before the longer export work begins.
        std::unique_ptr<ENT1> selection(archive->entries->Select(kCreatureCategory, static_cast<uint8_t>(n)));
        if (!selection || selection->count == 0) return false;
    }
    LogPrint("Generating HTML file for creature %03d ...\n", n);

    // Pictures and sounds, exported under their element numbers; only
    // those that decoded are linked.
    unsigned pictures[kResourceCount] = {};
    // 0 marks a sound that was not exported, and the picture array follows the same rule. Other
    // values are element numbers that also form the file name.
    unsigned sounds[kResourceCount] = {};
    bool soundFound[kResourceCount] = {};
    for (int i = 0; i < kResourceCount; ++i) {
        Resource r = Find(archive, n, 1, i, 8);
        // The entry with last number 0 is tried only when the one with 8 does not exist. An entry
        // with 8 that exists but is empty ends the search for this picture, as the next line skips
        // it.
        if (!r.found) r = Find(archive, n, 1, i, 0);
        if (!r.found || r.size == 0) continue;
        GDATItem raw(r.data, r.size);
        IMG9 image(raw);
        if (image.Decode() && image.Export(Format("%simages\\%05u", folder, r.element).c_str()))
            pictures[i] = r.element;
    }
    for (int i = 0; i < kResourceCount; ++i) {
        const Resource r = Find(archive, n, 2, i, 0);
        if (!r.found) continue;
        soundFound[i] = true;
        if (r.size == 0) continue;
        GDATItem raw(r.data, r.size);
        SND6 sound(&raw);
        // Decoding has to succeed before the export is tried, and the element number is stored
        // only after both, so a broken sound leaves no link to a file that is not there.
        if (sound.Decode() && sound.Export(Format("%ssounds\\%05u", folder, r.element).c_str())) sounds[i] = r.element;
    }
    // Frame rows store a picture number in a full byte, so 254 and 255 can occur although the
    // array ends at 253. Those read as 0, no picture.
    auto picture = [&](unsigned i) { return i < kResourceCount ? pictures[i] : 0u; };

    ZFile page;
    ZFile* p = &page;
    ZFilePrintf(p, "<html>\n");
    ZFilePrintf(p, "<head>\n");
    ZFilePrintf(p, "<link rel=\"stylesheet\" type=\"text/css\" media=\"screen\" href=\"../style.css\" >\n");
    ZFilePrintf(p, "</head>\n");
    ZFilePrintf(p, "<body>\n");
    ZFilePrintf(p, "<div id=\"title\">\n");
    ZFilePrintf(p, "<img src=\"../style/title.png\" align=\"center\" alt=\"GDAT2 :: VIEWER\"/>\n");
    ZFilePrintf(p, "<br><br><img src=\"../style/bar_1024.jpg\" align=\"center\" />\n");
    ZFilePrintf(p, "</div>\n");
    ZFilePrintf(p, "<div id=\"container\">\n");

    // Escaped once here, ready to be printed into the heading.
    const std::string name = HtmlEscape(CreatureName(n).c_str());
    ZFilePrintf(p, "<br><br>\n");
    if (previous >= 0) ZFilePrintf(p, "<a href=\"creature%03d.html\">PREVIOUS</a>\n", previous);
    if (next >= 0) ZFilePrintf(p, "<a href=\"creature%03d.html\">NEXT</a>\n", next);
    ZFilePrintf(p, "<br><h2>CREATURE %03d (%02Xh) : %s</h2><br>\n", n, n, name.c_str());
    // Every picture and sound linked is one this export wrote.
    if (pictures[18] != 0)
        ZFilePrintf(p, "<img src=\"../images/%05u.bmp\" alt=\"%05u\"><br>\n", pictures[18], pictures[18]);
    ZFilePrintf(p, "<br><br><img src=\"../style/bar_512.jpg\" align=\"center\" />\n");

    // Sounds.
    ZFilePrintf(p, "<br><h2>SOUNDS</h2><br>\n<table align=\"center\">\n");
    for (int i = 0; i < kResourceCount; ++i) {
        if (!soundFound[i] || sounds[i] == 0) continue;
        ZFilePrintf(p,
                    "<tr><td>SOUND %03d (%02Xh)</td><td><audio src=\"../sounds/%05u.wav\" "
                    "controls=\"controls\">Sound</audio></td>",
                    i, i, sounds[i]);
        // The sound's own number is looked up as a command code. Numbers without a name get a row
        // with one cell less.
        const char* command = CreatureHtml_AICommandName(i);
        if (command[0] != '\0') ZFilePrintf(p, "<td>%s</td>", command);
        ZFilePrintf(p, "</tr><br>\n");
    }
    ZFilePrintf(p, "</table><br>\n");

    // Sequence sets.
    const Resource fb = Find(archive, n, 8, 251, 0);
    // Whole sets only: 10 bytes give 2 sets and the last 2 bytes are not read. The two helpers
    // below do no range check, so k must stay under this count.
    const uint32_t sets = fb.size / 4;
    auto setCode = [&](uint32_t k) {
        // Both fields are little-endian. The set 08 00 14 00 has code 8, "Attack 1", and starts at
        // frame 20.
        const int code = fb.data[4 * k] | fb.data[4 * k + 1] << 8;
        return code == 0xFFFF ? -1 : code;
    };
    auto setStart = [&](uint32_t k) { return fb.data[4 * k + 2] | fb.data[4 * k + 3] << 8; };
    if (fb.found) {
        ZFilePrintf(p, "<br><br><img src=\"../style/bar_512.jpg\" align=\"center\" />\n");
        ZFilePrintf(p, "<br><br>\n");
        ZFilePrintf(p, "<h2>SEQUENCE DEFINITION (File FB 00 00)</h2><br>\n");
        ZFilePrintf(p, "<br>FB 00 00: Size : %u = 4 * %u sequence sets<br><br>\n", fb.size, sets);
        TableStart(p);
        ZFilePrintf(p, "<tr>\n");
        ZFilePrintf(p, "<td>INDEX</td>\n");
        ZFilePrintf(p, "<td>DATA</td>\n");
        ZFilePrintf(p, "<td>SEQUENCE</td>\n");
        ZFilePrintf(p, "<td>DESCRIPTION</td>\n");
        ZFilePrintf(p, "<td>STARTS AT FRAME</td>\n");
        ZFilePrintf(p, "</tr>\n");
        // Without bytes there are 0 sets, so an empty entry prints only the column headings and
        // never reaches the data.
        for (uint32_t k = 0; k < sets; ++k) {
            const uint8_t* b = fb.data + 4 * k;
            const int code = setCode(k), start = setStart(k);
            ZFilePrintf(p, "<tr>\n");
            ZFilePrintf(p, "<td>%02u</td>", k);
            ZFilePrintf(p, "<td>");
            ZFilePrintf(p, "<span style=\"color:#FF0000\">");
            ZFilePrintf(p, "%02X %02X  ", b[0], b[1]);
            ZFilePrintf(p, "</span><span style=\"color:#0066FF\">");
            ZFilePrintf(p, "%02X %02X", b[2], b[3]);
            ZFilePrintf(p, "</span>");
            ZFilePrintf(p, "</td>");
            ZFilePrintf(p, "<td style=\"color:#FF0000\">%02d (%02X)</td>", code, code);
            ZFilePrintf(p, "<td>%s</td>", CreatureHtml_AnimSequenceName(code));
            ZFilePrintf(p, "<td style=\"color:#0066FF\">%02d (%02X)</td>", start, start);
            ZFilePrintf(p, "</tr>\n");
        }
        ZFilePrintf(p, "</table>\n");
        ZFilePrintf(p, "<br><br><br><br>\n");
    }

    // Frames. Frames past the end of the frame actions have none: their
    // sound and flag cells stay empty and they never end a sequence.
    const Resource fd = Find(archive, n, 7, 253, 0);
    const Resource fc = Find(archive, n, 7, 252, 0);
    const Resource fe = Find(archive, n, 7, 254, 0);
    // Worked out even when the entry is missing; the size is then 0 and there are no groups.
    const uint32_t groups = fe.size / 4;
    // The group number comes from a frame byte and may lie past the table. Such a group reads as
    // scale 0 and prints as 0%, where a direct read would run past the entry's bytes.
    auto scale = [&](uint32_t group, int view) -> unsigned { return group < groups ? fe.data[4 * group + view] : 0u; };
    if (fd.found) {
        const uint32_t frames = fd.size / 8;
        // Frames and their actions are separate entries and may differ in length, so the loop runs
        // over the frames and checks this count for each one.
        const uint32_t actions = fc.size / 4;
        ZFilePrintf(p, "<br><br><img src=\"../style/bar_512.jpg\" align=\"center\" />\n");
        ZFilePrintf(p, "<br><br>\n");
        ZFilePrintf(p, "<h2>FRAMES AND ANIMATIONS (Files FC 00 00 / FD 00 00)</h2><br>\n");
        ZFilePrintf(p, "<br>FD 00 00: Size : %u = 8 * %u frames\n", fd.size, frames);
        if (fc.found) ZFilePrintf(p, "<br>FC 00 00: Size : %u = 4 * %u frames<br>\n", fc.size, actions);
        int sequence = 0;
        // True while no table is open. It opens a table for the next frame, and a frame whose
        // action byte 1 is 15 sets it again. If frames 0 to 4 have that byte only at frame 1,
        // sequence 0 holds frames 0 and 1 and sequence 1 holds frames 2 to 4.
        bool sequenceStarts = true;
        for (uint32_t v = 0; v < frames; ++v) {
            const uint8_t* d = fd.data + 8 * v;
            const bool hasActions = v < actions;
            // Null for a frame without actions, so each read through it below has to stay behind
            // hasActions.
            const uint8_t* a = hasActions ? fc.data + 4 * v : nullptr;
            const char* colour = (v & 1) ? "D0D0FF" : "C0C0D0";
            if (sequenceStarts) {
                ZFilePrintf(p, "<br>SEQUENCE : %d<br>\n", sequence);
                // Lists the name of each set that starts at this frame; several sets can share one
                // start. The comparison is made only where a new table opens.
                for (uint32_t k = 0; k < sets; ++k)
                    if (static_cast<uint32_t>(setStart(k)) == v)
                        ZFilePrintf(p, "<span style=\"color:#0066FF\">%s</span><br>\n",
                                    CreatureHtml_AnimSequenceName(setCode(k)));
                ZFilePrintf(p, "<br><br>\n");
                TableStart(p);
                ZFilePrintf(p,
                            "<tr><td>FRAME</td><td>DATA (FD 00 00)</td><td>BACK</td><td>SIDE</td><td>FRONT</"
                            "td><td>SIDE</td><td>DATA (FC 00 00)</td></tr>\n");
                sequenceStarts = false;
            }
            // Row 1: the frame's bytes, its four views and its actions.
            ZFilePrintf(p, "<tr style=\"background:#%s\">", colour);
            ZFilePrintf(p, "<td rowspan=\"3\">%03u (%02X)</td>", v, v);
            ZFilePrintf(p, "<td rowspan=\"3\">");
            ZFilePrintf(p, "<span style=\"color:#0044CC\">");
            ZFilePrintf(p, "%02X %02X %02X %02X\n", d[0], d[1], d[2], d[3]);
            ZFilePrintf(p, "</span>");
            ZFilePrintf(p, "%02X <span style=\"color:#CC22CC\">%02X</span> %02X %02X\n", d[4], d[5], d[6], d[7]);
            ZFilePrintf(p, "</td>");
            // The four view pictures are bytes 0 to 3, in the column order back, side, front,
            // side. A picture that was not exported leaves an empty cell, which keeps the columns
            // in line.
            for (int j = 0; j < 4; ++j) {
                if (picture(d[j]) != 0)
                    ZFilePrintf(p, "<td><img src=\"../images/%05u.bmp\" alt=\"%05u\"></td>\n", picture(d[j]),
                                picture(d[j]));
                else
                    ZFilePrintf(p, "<td></td>\n");
            }
            ZFilePrintf(p, "<td>");
            if (hasActions)
                ZFilePrintf(p,
                            "<span style=\"color:#008800\">%02X </span> \t\t\t\t\t\t<span "
                            "style=\"color:#CC2200\">%02X</span> \t\t\t\t\t\t<span "
                            "style=\"color:#EE8800\">%02X</span>  %02X\n",
                            a[0], a[1], a[2], a[3]);
            ZFilePrintf(p, "</td>");
            ZFilePrintf(p, "</tr>\n");
            // Row 2: the view pictures' numbers and scales.
            ZFilePrintf(p, "<tr style=\"background:#%s\">", colour);
            // Byte 5 picks the scale group and the view picks the byte in it. Group 2 and view 1
            // read byte 4 * 2 + 1 = 9; a value of 48 prints as 75%.
            for (int j = 0; j < 4; ++j)
                ZFilePrintf(p,
                            "<td><span style=\"color:#0044CC\">%02X</span> <span "
                            "style=\"color:#CC22CC\">%03d%%</span></td>\n",
                            d[j], Percent(scale(d[5], j)));
            ZFilePrintf(p, "<td></td></tr>\n");
            // Row 3: the sound and the end of sequence.
            ZFilePrintf(p, "<tr style=\"background:#%s\">", colour);
            ZFilePrintf(p, "<td colspan=\"3\">");
            // Bit 7 is masked off, so both 7F and FF mean no sound. The result is at most 127,
            // which stays inside the sound array of 254 entries.
            const unsigned s = hasActions ? (a[0] & 0x7F) : 127u;
            if (s != 127) {
                ZFilePrintf(p, "Sound = <span style=\"color:#008800\">%02X </span> : %s", s,
                            CreatureHtml_AICommandName(static_cast<int>(s)));
                if (sounds[s] != 0)
                    ZFilePrintf(p, "<audio src=\"../sounds/%05u.wav\" controls=\"controls\">Sound</audio>", sounds[s]);
            }
            ZFilePrintf(p, "</td>");
            // Decided once for both the cell text and the closing of the table below. The
            // hasActions test comes first because the pointer is null without it.
            const bool ends = hasActions && a[1] == 15;
            if (hasActions)
                ZFilePrintf(p, "<td colspan=\"2\"><span style=\"color:#CC2200\">%02X</span> %s</td>", a[1],
                            ends ? "End of sequence" : "");
            else
                ZFilePrintf(p, "<td colspan=\"2\"></td>");
            ZFilePrintf(p, "</tr>\n");
            // Row 4: the flags.
            ZFilePrintf(p, "<tr style=\"background:#%s\">", colour);
            ZFilePrintf(p, "<td colspan=\"4\">");
            if (hasActions)
                ZFilePrintf(p, "<td colspan=\"3\"><span style=\"color:#EE8800\">%02X </span> %s  </td>", a[2],
                            FlagWords(a[2]).c_str());
            else
                ZFilePrintf(p, "<td colspan=\"3\"></td>");
            ZFilePrintf(p, "</td></tr>\n");
            if (ends) {
                ZFilePrintf(p, "</table>\n");
                ++sequence;
                sequenceStarts = true;
            }
        }
        // Closes the table still open when the last frame does not end its sequence, as when the
        // actions run out before the frames.
        if (!sequenceStarts || frames == 0) ZFilePrintf(p, "</table>\n");
    }

    // Scale groups.
    if (fe.found) {
        ZFilePrintf(p, "<br><br><img src=\"../style/bar_512.jpg\" align=\"center\" />\n");
        ZFilePrintf(p, "<br><br>\n");
        ZFilePrintf(p, "<h2>SCALE GROUPS (File FE 00 00)</h2><br>\n");
        ZFilePrintf(p, "<br>FE 00 00: Size : %u = 4 * %u groups\n", fe.size, groups);
        ZFilePrintf(p, "<br><br>\n");
        TableStart(p);
        ZFilePrintf(p, "<tr><td>INDEX</td><td>BACK</td><td>SIDE</td><td>FRONT</td><td>SIDE</td></tr>\n");
        for (uint32_t g = 0; g < groups; ++g) {
            ZFilePrintf(p, "<tr><td style=\"color:#CC22CC\">%02u (%02X)</td>\n", g, g);
            // The same helper as in the frame table, so a group shows the percentages its frames
            // show.
            for (int j = 0; j < 4; ++j) ZFilePrintf(p, "<td>%02X (%03d%%)</td>", scale(g, j), Percent(scale(g, j)));
        }
        ZFilePrintf(p, "</table>\n");
        ZFilePrintf(p, "<br><br>\n");
        ZFilePrintf(p, "<br><br>\n");
    }

    // Puts the saved creature list inside the container division, which the next line closes.
    // WriteCreatures has to have written the file by now.
    p->AppendFile(Format("%sclink.html", folder).c_str());
    ZFilePrintf(p, "</div>\n");

    SysDate date;
    // The date is that of the export run, so pages made from the same archive on different days
    // differ in this line.
    SysGetDate(&date);
    ZFilePrintf(p, "<div id=\"footer\"><br><br><br><br>\n");
    ZFilePrintf(p, "<img src=\"../style/bar_1024.jpg\" />\n");
    ZFilePrintf(p, "<p class=\"update\">Last update : %04d-%02d-%02d</p><br></div>\n", date.year, date.month, date.day);
    ZFilePrintf(p, "</body>\n");
    ZFilePrintf(p, "</html>\n");
    // Only this save decides the result once the creature has been found. Pictures or sounds that
    // failed to export are simply not linked and do not make the page count as failed.
    return SaveText(p, Format("%screatures\\creature%03d.html", folder, n));
}
