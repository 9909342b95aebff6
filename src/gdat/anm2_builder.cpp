// The creature animation builder (see anm2_builder.h).
#include "gdat/anm2_builder.h"

#include <string>

#include "core/log.h"

namespace {

// Hundredths to the stored scale: times 0.64, truncated toward zero.
int StoredScale(int hundredths) { return static_cast<int>(static_cast<int64_t>(hundredths) * 64 / 100); }

// Truncates toward zero: 1.5 gives 150, which StoredScale turns into 96, while 0.999 gives 99.
int Hundredths(float factor) { return static_cast<int>(static_cast<double>(factor) * 100.0); }

}  // namespace

// A start of -1 marks a sequence never begun; 0 would not do, as it is the first frame.
ANM2Builder::ANM2Builder() {
    for (int32_t& start : sequenceStart) start = -1;
}

int ANM2Builder::NewScale(int a, int b, int c, int d) {
    // The row the table writes is the one reported, also when "add scale"
    // set rows beyond the ones made here.
    int row = scal.NewRow(StoredScale(a), StoredScale(b), StoredScale(c), StoredScale(d));
    // SetScale leaves currentScale alone; only a row made here moves it. No frame uses the new row
    // until SetScaleIndex or SetFrameScaleIndex names it.
    if (row >= 0) currentScale = row;
    return row;
}

int ANM2Builder::NewScaleFloat(float a, float b, float c, float d) {
    return NewScale(Hundredths(a), Hundredths(b), Hundredths(c), Hundredths(d));
}

int ANM2Builder::SetScale(int row, int a, int b, int c, int d) {
    return scal.SetRow(row, StoredScale(a), StoredScale(b), StoredScale(c), StoredScale(d)) ? row : -1;
}

int ANM2Builder::SetScaleFloat(int row, float a, float b, float c, float d) {
    return SetScale(row, Hundredths(a), Hundredths(b), Hundredths(c), Hundredths(d));
}

// Moves the index only. The tables hear of the frame when one of the setters is called for it, so
// call this before SetImages, SetScaleIndex and EndSequence.
bool ANM2Builder::NewFrame() {
    if (currentFrame + 1 >= kANM2Rows) return false;
    ++currentFrame;
    return true;
}

bool ANM2Builder::SetImages(int a, int b, int c, int d) { return SetFrameImages(currentFrame, a, b, c, d); }

bool ANM2Builder::SetFrameImages(int frame, int a, int b, int c, int d) { return fram.SetImages(frame, a, b, c, d); }

bool ANM2Builder::SetScaleIndex(int row) { return SetFrameScaleIndex(currentFrame, row); }

bool ANM2Builder::SetFrameScaleIndex(int frame, int row) { return fram.SetScaleRow(frame, row); }

bool ANM2Builder::SetFrameSound(int frame, int sound) { return info.SetSound(frame, sound); }

bool ANM2Builder::SetFrameEndSequence(int frame) { return info.SetEndSequence(frame); }

bool ANM2Builder::EndSequence() {
    if (currentFrame < 0) return false;
    return SetFrameEndSequence(currentFrame);
}

bool ANM2Builder::SetFrameAction(int frame) { return info.SetAction(frame); }

bool ANM2Builder::SetFrameStoppable(int frame) { return info.SetStoppable(frame); }

// Replaces the whole byte in which SetFrameAction and SetFrameStoppable set their bits, so it has
// to be called before those two, not after.
bool ANM2Builder::SetFrameFC02(int frame, int value) { return info.SetFlags(frame, value); }

bool ANM2Builder::SetFrameFC03(int frame, int value) { return info.SetByte3(frame, value); }

int ANM2Builder::NewSequence() {
    if (currentSequence + 1 >= kANM2Rows) return -1;
    ++currentSequence;
    // Call NewFrame first: with no frame yet this stores -1, and SetAnimationSequence will refuse
    // the sequence. The start does not move with later frames.
    sequenceStart[currentSequence] = currentFrame;
    return currentSequence;
}

bool ANM2Builder::SetAnimationFrame(int animationId, int frame) { return attr.SetSlot(animationId, frame); }

bool ANM2Builder::SetAnimationSequence(int animationId, int sequence) {
    // The range test must come first, since it guards the array index after it.
    if (!ANM2RowValid(sequence) || sequenceStart[sequence] < 0) return false;
    return SetAnimationFrame(animationId, sequenceStart[sequence]);
}

bool ANM2Builder::Save(const char* folder, const char* name) {
    struct Table {
        GDATItem* item;
        const char* tag;
    };
    const Table tables[4] = {{&attr, "FB"}, {&scal, "FE"}, {&info, "FC"}, {&fram, "FD"}};
    // Folder "out" and name "bat" give "out/bat", then "out/bat.FB.bin" and so on; a null name
    // counts as empty.
    const std::string base = (folder && *folder ? std::string(folder) + "/" : std::string()) + (name ? name : "");
    bool ok = true;
    for (const Table& table : tables) {
        const std::string path = base + "." + table.tag + ".bin";
        // Encode has to run before WriteRaw, because it builds the item's bytes from the rows or
        // slots. A failure does not end the loop, so the other tables are still written.
        if (!table.item->Encode() || !table.item->WriteRaw(path.c_str())) {
            LogError("Can't write the animation table %s\n", path.c_str());
            ok = false;
        }
    }
    return ok;
}
