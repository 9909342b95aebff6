// Fuzz target: the creature animation tables. The input is taken as the
// bytes of the four ANM2 items, and as a stream of builder operations with
// arbitrary numbers, after which every table encodes to exactly the rows in
// use.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "gdat/anm2_builder.h"

namespace {

// Takes two bytes, high byte first, and reads missing ones as 0: 01 05 gives 261 - 256 = 5, and an
// exhausted input gives -256. The position only moves over bytes that exist, so it never passes
// size.
int Number(const uint8_t* data, size_t size, size_t& at) {
    int value = 0;
    for (int i = 0; i < 2; ++i) value = value * 256 + (at < size ? data[at++] : 0);
    return value - 0x100;  // -256 to 65279: below, inside and beyond the tables
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::QuietWarnings(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 100000) return 0;
    GDATItem raw(data, static_cast<uint32_t>(size));

    ANM2_FRAM fram(&raw);
    ANM2_INFO info(&raw);
    ANM2_SCAL scal(&raw);
    ANM2_ATTR attr(&raw);
    // All four tables are built from the same bytes, and both steps must succeed on each, whatever
    // the length or content. The casts give the list a single element type.
    for (GDATItem* item : {static_cast<GDATItem*>(&fram), static_cast<GDATItem*>(&info), static_cast<GDATItem*>(&scal),
                           static_cast<GDATItem*>(&attr)})
        if (!item->Decode() || !item->Encode()) std::abort();

    ANM2Builder b;
    size_t at = 0;
    // Every turn uses up at least the operation byte, so the loop ends; a full operation takes
    // five bytes.
    while (at < size) {
        const uint8_t op = data[at++];
        // Two declarators are evaluated in order, so n1 is always read before n2; as two arguments
        // of one call their order would be open.
        const int n1 = Number(data, size, at), n2 = Number(data, size, at);
        switch (op % 12) {
            case 0:
                // The two numbers are used for several arguments, here and below, which keeps
                // every operation the same length in the input.
                b.NewScale(n1, n2, n1, n2);
                break;
            case 1:
                b.SetScale(n1, n2, n2, n1, n2);
                break;
            case 2:
                b.NewFrame();
                break;
            case 3:
                b.SetFrameImages(n1, n2, n2, n2, n2);
                break;
            case 4:
                b.SetFrameScaleIndex(n1, n2);
                break;
            case 5:
                b.SetFrameSound(n1, n2);
                break;
            case 6:
                b.EndSequence();
                break;
            case 7:
                b.SetFrameAction(n1);
                b.SetFrameStoppable(n2);
                break;
            case 8:
                b.SetFrameFC02(n1, n2);
                b.SetFrameFC03(n2, n1);
                break;
            case 9:
                b.NewSequence();
                break;
            case 10:
                b.SetAnimationFrame(n1, n2);
                break;
            default:
                b.SetAnimationSequence(n1, n2);
                break;
        }
    }
    int used = 0;
    // A negative slot is one not in use.
    for (int32_t slot : b.attr.slots) used += slot >= 0;
    // The size follows from the last row, so gaps before it count too: lastRow = 2 means 24 bytes
    // here.
    if (!b.fram.Encode() || b.fram.size != 8u * static_cast<uint32_t>(b.fram.lastRow + 1)) std::abort();
    if (!b.info.Encode() || b.info.size != 4u * static_cast<uint32_t>(b.info.lastRow + 1)) std::abort();
    if (!b.scal.Encode() || b.scal.size != 4u * static_cast<uint32_t>(b.scal.lastRow + 1)) std::abort();
    // Only used slots are written to this table, so its size comes from their count and not from
    // the highest one: three used slots make 12 bytes.
    if (!b.attr.Encode() || b.attr.size != 4u * static_cast<uint32_t>(used)) std::abort();
    if (b.currentFrame > 255 || b.currentSequence > 255 || b.currentScale > 255) std::abort();
    return 0;
}
