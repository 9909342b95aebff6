// The creature animation viewer (see creature_anim_viewer.h).
#include "editor/creature_anim_viewer.h"

#include <cstdio>
#include <memory>
#include <set>
#include <tuple>

#include "core/gimage.h"
#include "core/log.h"
#include "core/zmem.h"
#include "editor/animator_archive.h"
#include "gdat/creature_html.h"
#include "gdat/gdat_builder.h"
#include "gdat/gdat_item.h"
#include "gdat/img9_codec.h"
#include "host/server_audio.h"
#include "host/server_gfx.h"

namespace {

// Draws one creature's animation and advances its playback by one step per draw. Each draw
// rebuilds the sequence and frame slots from the archive, plays the frame's sound, prints the
// sequence list, blits four views and then counts down to the next frame. Between draws g_play
// keeps the position and g_reported the problems already logged. The input callback touches
// neither; it changes element variables that the next draw reads.
constexpr int kCategory = 15;
constexpr int kTableSlots = 256;
constexpr int kFrameDraws = 15;  // countdown start: 16 draws per frame
constexpr int kKeypadMinus = 269;
constexpr int kKeypadPlus = 270;

struct SequenceSlot {
    bool present = false;
    int code = 0;
    int start = 0;
};

// The defaults matter for a frame without an info record: it is silent, and last = true ends the
// sequence there.
struct FrameSlot {
    int index = 0;
    int views[4] = {};
    bool hasSound = false;
    int sound = -1;
    bool last = true;
};

CreatureAnimPlayback g_play;

// Problems already reported: (archive, creature, what, number).
using Problem = std::tuple<const void*, int, int, int>;
// The tables are read again on each draw, so without this set a damaged one would log a line every
// time. The archive pointer is part of the key, so the same problem in another archive is reported
// separately.
std::set<Problem> g_reported;

enum ProblemKind { kBadSequences, kBadFrames, kBadFrameInfo, kBadStart, kBadPicture };

// True the first time the problem is seen.
bool FirstTime(const void* archive, int creature, int what, int number) {
    return g_reported.insert(Problem(archive, creature, what, number)).second;
}

// A creature table: its bytes, or none.
struct Table {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
};

// The result points at the bytes GetEntry returned and owns nothing. A missing entry gives null
// data with size 0.
Table ReadTable(GDAT* archive, int creature, int type, int e1) {
    GDATEntryInfo info;
    archive->GetEntry(&info, kCategory, creature, type, e1, 0, 0);
    Table t;
    if (info.found && info.data != nullptr) {
        t.data = info.data;
        t.size = info.size;
    }
    return t;
}

// True when the table is a whole number of records; otherwise reports it
// once.
bool Whole(const Table& t, uint32_t record, GDAT* archive, int creature, int what, const char* label) {
    // A missing table has size 0 and passes as zero records, so callers' loops do not run and no
    // error is logged.
    if (t.size % record == 0) return true;
    if (FirstTime(archive, creature, what, 0))
        LogError(
            "Animator: creature %d: the %s table holds %u bytes, not a whole number of %u-byte records; "
            "not used.\n",
            creature, label, t.size, record);
    return false;
}

void Shadowed(const char* text, int r, int g, int b, int x, int y) {
    // The black copy, one pixel right and down, goes first so that the coloured text lies on top
    // of it.
    GfxText(text, 0, 0, 0, x + 1, y + 1);
    GfxText(text, r, g, b, x, y);
}

// Decodes and blits one view picture; a picture that does not decode is
// reported once and then no longer tried.
void DrawView(GDAT* archive, int creature, int view, int picture) {
    // Checking here skips both the lookup and the decoding for a picture already known to fail.
    if (g_reported.count(Problem(archive, creature, kBadPicture, picture))) return;
    GDATEntryInfo info;
    archive->GetEntry(&info, kCategory, creature, 1, picture, 8, 0);
    if (!info.found || info.data == nullptr || info.size == 0) return;
    std::unique_ptr<GDATItem> raw(new GDATItem(info.data, info.size));
    std::unique_ptr<IMG9> item(new IMG9(*raw));
    std::unique_ptr<GImage> image;
    if (LooksLikeIMG9(*item) && item->Decode()) image.reset(item->ToImage());
    if (!image) {
        if (FirstTime(archive, creature, kBadPicture, picture))
            LogError("Animator: creature %d: picture %d does not decode; not drawn.", creature, picture);
        return;
    }
    // The image was decoded for this call alone, so mirroring it in place does not affect another
    // view that uses the same picture.
    if (view == 3) image->MirrorHorizontal();
    GfxBlitImage(image.get(), kAnimViewX[view], kAnimViewY[view]);
}

}  // namespace

CreatureAnimPlayback CreatureAnimViewer_Playback() { return g_play; }

void CreatureAnimViewer_Reset() {
    g_play = CreatureAnimPlayback();
    g_reported.clear();
}

bool DrawCreatureAnimViewer(Element* element) {
    if (!ZIsValidPointer(element)) return true;
    g_play.creature = static_cast<int>(element->GetVariable("CREATURE"));
    g_play.anim = static_cast<int>(element->GetVariable("ANIM"));
    SequenceSlot sequences[kTableSlots];
    FrameSlot frames[kTableSlots];
    for (int i = 0; i < kTableSlots; ++i) frames[i].index = i;

    AnimatorArchive* holder = reinterpret_cast<AnimatorArchive*>(element->GetVariable("GDAT2"));
    // Returning here leaves the countdown untouched, so playback stands still while there is no
    // archive.
    if (!ZIsValidPointer(holder) || !ZIsValidPointer(holder->archive)) return true;
    GDAT* archive = holder->archive;
    // The low byte selects the tables while g_play.creature keeps the full value for the caption.
    // Stepping down from 0 gives -1, which reads creature 255.
    const int creature = g_play.creature & 0xFF;

    // Frames.
    const Table fd = ReadTable(archive, creature, 7, 253);
    // Without a usable frame table the limit is the slot count, which still keeps every accepted
    // start inside frames.
    int frameCount = kTableSlots;  // what a start frame must stay below
    if (Whole(fd, 8, archive, creature, kBadFrames, "frame (FD 00 00)")) {
        const uint32_t n = fd.size / 8 < kTableSlots ? fd.size / 8 : kTableSlots;
        for (uint32_t i = 0; i < n; ++i)
            for (int v = 0; v < 4; ++v) frames[i].views[v] = fd.data[8 * i + v];
        // A table that is present narrows the limit: 24 bytes make 3 frames, so a sequence
        // starting at frame 3 is refused.
        if (fd.data != nullptr) frameCount = static_cast<int>(n);
    }

    // Sequences; a start frame beyond the frame table makes the table unusable.
    const Table fb = ReadTable(archive, creature, 8, 251);
    if (Whole(fb, 4, archive, creature, kBadSequences, "sequence (FB 00 00)")) {
        const uint32_t pairs = fb.size / 4;
        bool startsOk = true;
        for (uint32_t k = 0; k < pairs && startsOk; ++k) {
            // The start is a little-endian word and can exceed the 256 slots: bytes 05 01 give
            // 261, which is refused even without a frame table.
            const int start = fb.data[4 * k + 2] | fb.data[4 * k + 3] << 8;
            if (start >= frameCount) {
                startsOk = false;
                if (FirstTime(archive, creature, kBadStart, 0))
                    LogError(
                        "Animator: creature %d: sequence set %u starts at frame %d, beyond the %d frames of the "
                        "frame table; the sequence table is not used.",
                        creature, k, start, frameCount);
            }
        }
        // Slots are filled in a second pass, after all starts have been checked, so one bad start
        // leaves no sequence present rather than a part of them.
        for (uint32_t k = 0; k < pairs && startsOk; ++k) {
            const int code = fb.data[4 * k];
            // Indexing by code lists the sequences in code order, whatever their order in the
            // table. A repeated code replaces the earlier record.
            sequences[code] = {true, code, fb.data[4 * k + 2] | fb.data[4 * k + 3] << 8};
        }
    }

    // Frame info.
    const Table fc = ReadTable(archive, creature, 7, 252);
    if (Whole(fc, 4, archive, creature, kBadFrameInfo, "frame info (FC 00 00)")) {
        const uint32_t n = fc.size / 4 < kTableSlots ? fc.size / 4 : kTableSlots;
        for (uint32_t i = 0; i < n; ++i) {
            if (fc.data[4 * i] != 127) {
                frames[i].hasSound = true;
                frames[i].sound = fc.data[4 * i];
            }
            // The first byte is the sound and the second the end mark, so a record beginning 04 0F
            // plays sound 4 and ends the sequence.
            frames[i].last = fc.data[4 * i + 1] == 15;
        }
    }

    if (g_play.currentFrame < 0 || g_play.currentFrame >= kTableSlots) g_play.currentFrame = 0;
    const FrameSlot& current = frames[g_play.currentFrame];

    // The frame's sound, as the frame begins.
    if (current.hasSound && g_play.countdown == kFrameDraws) {
        GDATEntryInfo info;
        archive->GetEntry(&info, kCategory, creature, 2, current.sound, 0, 0);
        if (info.found) ServerAudio_PlaySound(static_cast<int>(info.rest >> 16), -1);
    }

    char line[128];
    std::snprintf(line, sizeof line, "CREATURE %02X (%02d)", g_play.creature, g_play.creature);
    Shadowed(line, 255, 128, 255, 0, 0);
    std::snprintf(line, sizeof line, "FRAME %02d", g_play.frameCounter);
    if (current.hasSound)
        Shadowed(line, 192, 255, 192, 0, 20);
    else
        Shadowed(line, 255, 128, 255, 0, 20);

    // The sequence list; the ANIM-th present sequence is the selected one.
    const SequenceSlot* selected = &sequences[0];
    int ordinal = 0, y = 40;
    for (const SequenceSlot& s : sequences) {
        if (!s.present) continue;
        std::snprintf(line, sizeof line, "Anim %02x : S@%02x [%s]", s.code, s.start,
                      CreatureHtml_AnimSequenceName(s.code));
        if (ordinal == g_play.anim) {
            selected = &s;
            Shadowed(line, 192, 255, 192, 10, y);
        } else {
            Shadowed(line, 128, 192, 128, 10, y);
        }
        ++ordinal;
        y += 20;
    }

    for (int v = 0; v < 4; ++v) DrawView(archive, creature, v, current.views[v]);

    // Pacing: 16 draws per frame.
    if (--g_play.countdown < 0) {
        g_play.countdown = kFrameDraws;
        // The selected start is read only when the running sequence ends, so a change of ANIM
        // takes effect after the last frame has been shown. The slot limit also ends a sequence
        // that has no end mark.
        if (current.last || g_play.currentFrame + 1 >= kTableSlots) {
            g_play.currentFrame = selected->start;
            g_play.frameCounter = 0;
        } else {
            ++g_play.currentFrame;
            ++g_play.frameCounter;
        }
    }
    return true;
}

bool CreatureAnimViewerInput(Element* element, int* keys, MouseState mouse) {
    if (!ZIsValidPointer(element)) return true;
    if (keys != nullptr && keys[kKeypadPlus] == 1)
        element->SetVariable("CREATURE", element->GetVariable("CREATURE") + 1);
    else if (keys != nullptr && keys[kKeypadMinus] == 1)
        element->SetVariable("CREATURE", element->GetVariable("CREATURE") - 1);
    // The wheel is tested apart from the keys, so one call can change both CREATURE and ANIM.
    // Wheel up moves to an earlier line of the list.
    if (mouse.wheelUp && mouse.pressed)
        element->SetVariable("ANIM", element->GetVariable("ANIM") - 1);
    else if (mouse.wheelDown && mouse.pressed)
        element->SetVariable("ANIM", element->GetVariable("ANIM") + 1);
    return true;
}
