// ShapeFile: reading a shape set and drawing its frames (see shape_file.h).
#include "formats/shape_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/byte_reader.h"
#include "core/gimage.h"
#include "core/log.h"
#include "core/sys_services.h"
#include "core/zmem.h"
#include "formats/converter_output.h"
#include "formats/lcw_codec.h"
#include "formats/palette_file.h"

namespace {

// Decodes a shape set into frames of palette indexes and draws them as BMP pictures. Decode reads
// the count and the offset table, then has ReadFrame check and copy a frame's bytes and
// ExpandFrame turn them into pixels. Export works from the frames and the kind that Decode left,
// so Decode has to run first, and a 32-bit set also needs its two palette names by then. Frames
// without pixels stay in the list and are skipped when drawing, so the others keep their sheet
// cell and picture number.
constexpr uint32_t kFrameHeader = 12;
constexpr uint32_t kLongerHeader = kFrameHeader + 3;
constexpr uint32_t kMaxWidth = 320;
constexpr uint32_t kMaxHeight = 240;
constexpr uint32_t kWhiteMark = 0xFCFCFC;
constexpr uint32_t kMagentaMark = 0xFC00FC;

// The name of frame i's picture: the first 16 frames are the walk, hit and
// attack pictures in the folder named by the path.
std::string FramePictureName(const char* path, uint32_t i) {
    char name[64];
    // The subtractions restart the numbering at 1 in each group: i = 5 gives "/WalkSide2.bmp" and
    // i = 13 "/AttackFront1.bmp". From 16 on the name has no slash, so frame 20 lands beside the
    // folder as "<path>.020.BMP".
    if (i < 4)
        std::snprintf(name, sizeof name, "/WalkFront%u.bmp", i + 1);
    else if (i < 8)
        std::snprintf(name, sizeof name, "/WalkSide%u.bmp", i - 3);
    else if (i < 12)
        std::snprintf(name, sizeof name, "/WalkBack%u.bmp", i - 7);
    else if (i == 12)
        std::snprintf(name, sizeof name, "/HitFront1.bmp");
    else if (i < 16)
        std::snprintf(name, sizeof name, "/AttackFront%u.bmp", i - 12);
    else
        std::snprintf(name, sizeof name, ".%03u.BMP", i);
    return std::string(path) + name;
}

}  // namespace

ShapeFile::ShapeFile(const char* path) : GameDataFile(path) {}

ShapeFile::ShapeFile(const GDATItem& source) : GameDataFile(source) {}

bool ShapeFile::SetPaletteName(int slot, const char* name) {
    if (slot != 0 && slot != 1) return false;
    char* target = paletteNames[slot];
    target[0] = '\0';
    if (name) {
        std::strncpy(target, name, kPaletteNameLength);
        // strncpy writes no terminator when the name has 60 characters or more; the array has one
        // byte extra for this one.
        target[kPaletteNameLength] = '\0';
    }
    return true;
}

bool ShapeFile::Decode() {
    // Everything is reset before the first test, so after a failed Decode no old frames are left
    // for Export to draw.
    frames.clear();
    frameOffsets.clear();
    frameCount = 0;
    endOffset = 0;
    decoded = 0;
    kind = GAMEDATA_KIND_SHAPES32;
    if (!ZIsValidPointer(data) || capacity == 0) {
        LogWarning("SHP: the file holds no bytes.");
        return false;
    }
    ByteReader r;
    r.Attach(data, capacity);
    const uint16_t count = r.ReadU16(1);
    if (count > kMaxFrames) {
        LogWarning("SHP: a shape set holds at most %u frames; this one says %u.", kMaxFrames, count);
        return false;
    }
    frameCount = count;
    // These two words already belong to the offset table and are only peeked at, hence the step
    // back of 4 bytes below. Rising 16-bit offsets such as 8 and 40 give a < b. A first 32-bit
    // offset of 14 reads as the words 14 and 0, its high half being 0, so the table is taken as
    // 32-bit.
    const uint16_t a = r.ReadU16(1);
    const uint16_t b = r.ReadU16(1);
    const bool narrow = a < b;
    if (narrow) kind = GAMEDATA_KIND_SHAPES16;
    r.SeekBack(4);
    frameOffsets.resize(count);
    for (uint32_t i = 0; i < count; ++i) frameOffsets[i] = narrow ? r.ReadU16(1) : r.ReadU32(1);
    endOffset = narrow ? r.ReadU16(1) : r.ReadU32(1);

    uint32_t outside = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // No entry is made here, so frames can be shorter than frameOffsets and later frames move
        // up: frames[i] need not belong to frameOffsets[i].
        if (frameOffsets[i] >= capacity) continue;
        ShapeFrame frame;
        if (!ReadFrame(frameOffsets[i], &frame)) ++outside;
        // An invalid frame keeps an empty pixels vector, which is what Export tests to pass over
        // it.
        if (frame.valid) ExpandFrame(&frame);
        frames.push_back(std::move(frame));
    }
    if (outside > 0) LogWarning("SHP: %u frames run past the end of the file and are not drawn.", outside);
    decoded = 1;
    return true;
}

bool ShapeFile::ReadFrame(uint32_t offset, ShapeFrame* frame) const {
    ByteReader r;
    r.Attach(data, capacity);
    r.Seek(offset);
    frame->firstWord = r.ReadU16(1);
    frame->flags = r.ReadByte();
    frame->secondByte = r.ReadByte();
    frame->height = r.ReadByte();
    frame->width = r.ReadU16(1);
    frame->thirdByte = r.ReadByte();
    frame->dataSize = r.ReadU16(1);
    frame->unpackedSize = r.ReadU16(1);
    uint32_t header = kFrameHeader;
    // With width 24 and a data size word of 24, three more bytes are read and the data size
    // becomes 0. The size test below then fails (0 < 24), so such a frame is listed but not drawn.
    if (frame->dataSize == frame->width) {
        r.ReadByte();
        r.ReadU16(1);
        frame->dataSize = 0;
        header = kLongerHeader;
    }
    const bool sized = frame->dataSize >= frame->width && frame->dataSize >= frame->height &&
                       frame->width <= kMaxWidth && frame->height <= kMaxHeight;
    // Header and data must lie inside the file.
    const bool inside = uint64_t(offset) + header + frame->dataSize <= capacity;
    frame->valid = sized && inside;
    if (frame->valid) frame->rawData.assign(data + offset + header, data + offset + header + frame->dataSize);
    // Returns inside, not valid: Decode counts just the frames that run past the end, not those
    // refused for their size.
    return inside;
}

void ShapeFile::ExpandFrame(ShapeFrame* frame) const {
    const uint32_t total = uint32_t(frame->width) * frame->height;
    if (total == 0) return;
    frame->pixels.assign(total, 0);
    uint8_t remap[256];
    for (int k = 0; k < 256; ++k) remap[k] = static_cast<uint8_t>(k);

    const std::vector<uint8_t>& raw = frame->rawData;
    uint32_t at = 0;
    // Both bits 0 and 2 must be set; otherwise remap stays the identity and the bytes are used as
    // palette indexes directly.
    if ((frame->flags & 5) == 5 && !raw.empty()) {
        const uint32_t n = raw[at++];
        // Cut to the bytes that are there. With n = 3 and entries 0, 5, 9, value 1 draws index 5
        // and value 2 index 9; entry 0 is read but never drawn, since 0 is the skip code below.
        const uint32_t entries = std::min<uint32_t>(n, uint32_t(raw.size()) - at);
        bool marked = false;
        for (uint32_t k = 0; k < entries; ++k) {
            remap[k] = raw[at++];
            marked = marked || remap[k] == 0xFF;
        }
        // A long table without its 0xFF mark is followed by up to 8 bytes
        // that end with one.
        if (!marked && n > 16) {
            for (int k = 0; k < 8 && at < raw.size(); ++k)
                if (raw[at++] == 0xFF) break;
        }
    }
    const uint8_t* rest = raw.data() + at;
    const uint32_t restLength = uint32_t(raw.size()) - at;

    std::vector<uint8_t> unpacked;
    const uint8_t* input = rest;
    uint32_t inputLength = std::min<uint32_t>(restLength, frame->unpackedSize);
    if ((frame->flags & 2) == 0) {
        // The buffer has the full unpacked size, and that size is also the limit handed to the
        // decoder.
        unpacked.assign(frame->unpackedSize, 0);
        // A damaged body leaves what it decoded; the rest stays 0 (skipped).
        LcwDecode(unpacked.data(), rest, restLength, frame->unpackedSize);
        input = unpacked.data();
        inputLength = frame->unpackedSize;
    }
    uint32_t p = 0;
    // Rows are not separate here: one run fills the whole frame, and a skip may cross a row end.
    // The bytes 7, 0, 3, 7 set pixel 0, leave pixels 1 to 3 at 0 and set pixel 4.
    for (uint32_t i = 0; i < inputLength && p < total;) {
        const uint8_t v = input[i++];
        if (v != 0) {
            frame->pixels[p++] = remap[v];
            continue;
        }
        if (i >= inputLength) break;
        // Limiting the skip to the pixels left keeps p from passing total.
        p += std::min<uint32_t>(input[i++], total - p);
    }
}

bool ShapeFile::Export(const char* path) {
    if (!path || !*path) return false;
    if (frames.empty()) {
        LogWarning("SHP: the set holds no frame inside the file; nothing to draw.");
        return false;
    }
    std::unique_ptr<PaletteFile> palette;
    if (kind == GAMEDATA_KIND_SHAPES16) {
        palette = PaletteFile::ReadFile("IBM.PAL");
    } else {
        std::unique_ptr<PaletteFile> marks = PaletteFile::ReadFile(paletteNames[1]);
        palette = PaletteFile::ReadFile(paletteNames[0]);
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t rgb = 0, replacement = 0;
            // Just the two exact mark colours are replaced, each by the colour at the same index
            // in the slot-1 palette; an index that palette lacks keeps its mark.
            if (!palette->ColorAt(i, &rgb) || (rgb != kWhiteMark && rgb != kMagentaMark)) continue;
            if (marks->ColorAt(i, &replacement)) palette->SetColor(i, replacement);
        }
    }

    uint32_t cellWidth = 0, cellHeight = 0;
    bool inFolder = false;
    for (uint32_t i = 0; i < frames.size(); ++i) {
        if (frames[i].pixels.empty()) continue;
        // The cell takes the largest width and height of all drawn frames, so each frame fits at
        // its cell's top left corner.
        cellWidth = std::max<uint32_t>(cellWidth, frames[i].width);
        cellHeight = std::max<uint32_t>(cellHeight, frames[i].height);
        inFolder = inFolder || i < 16;
    }
    if (cellWidth == 0) return false;
    GImage sheet;
    // The added row takes the remainder of the division: 20 frames need 20 / 8 + 1 = 3 rows. The
    // count includes frames that are not drawn, as cells go by index.
    bool saved = sheet.Create(8 * cellWidth, (uint32_t(frames.size()) / 8 + 1) * cellHeight);
    sheet.Fill(0);
    if (inFolder) SysMakeDir(path);

    for (uint32_t i = 0; i < frames.size(); ++i) {
        const ShapeFrame& frame = frames[i];
        if (frame.pixels.empty()) continue;
        GImage picture;
        if (!picture.Create(frame.width, frame.height)) {
            saved = false;
            continue;
        }
        picture.Fill(0);
        if (palette->HasColors()) {
            // Frame 10 goes to column 2, row 1.
            const uint32_t x0 = cellWidth * (i % 8), y0 = cellHeight * (i / 8);
            for (uint32_t y = 0; y < frame.height; ++y)
                for (uint32_t x = 0; x < frame.width; ++x) {
                    uint32_t rgb = 0;
                    if (!palette->ColorAt(frame.pixels[y * frame.width + x], &rgb)) continue;
                    picture.SetPixel(x, y, rgb);
                    sheet.SetPixel(x0 + x, y0 + y, rgb);
                }
        }
        // The save stands before "&& saved", so an earlier failure does not stop the remaining
        // pictures from being written.
        saved = SavePictureReplacing(picture, FramePictureName(path, i)) && saved;
    }
    if (sheet.IsValid()) saved = SavePictureReplacing(sheet, std::string(path) + ".BMP") && saved;
    return saved;
}
