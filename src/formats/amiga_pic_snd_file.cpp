// AmigaPicSndFile: bit-plane and chunky pictures, 8SVX sounds (see
// amiga_pic_snd_file.h).
#include "formats/amiga_pic_snd_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "core/byte_reader.h"
#include "core/gimage.h"
#include "core/log.h"
#include "core/wave_sound.h"
#include "core/zmem.h"
#include "formats/converter_output.h"
#include "formats/palette_file.h"

namespace {

constexpr uint32_t kPlanarSize = 40000;
constexpr uint32_t kChunkySize = 64000;
constexpr uint32_t kPlanes = 5;
constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 200;
constexpr uint32_t kFormTypeAt = 18;
constexpr uint32_t kBodyLengthAt = 110;
constexpr uint32_t kMaxBody = 128000;
constexpr uint32_t kSoundRate = 8683;
constexpr uint32_t kVgaPaletteSize = 768;

// One name shared by all instances, with an extra byte for the terminator.
char gPaletteName[AmigaPicSndFile::kPaletteNameLength + 1] = "";

}  // namespace

AmigaPicSndFile::AmigaPicSndFile(const char* path) : GameDataFile(path) {}

AmigaPicSndFile::AmigaPicSndFile(const GDATItem& source) : GameDataFile(source) {}

// The cast selects the base constructor that takes an item. The palette is copied into this
// object, so it does not depend on how long the source lives.
AmigaPicSndFile::AmigaPicSndFile(const GameDataFile& source) : GameDataFile(static_cast<const GDATItem&>(source)) {
    if (ZIsValidPointer(source.palette) && source.paletteSize > 0)
        sourcePalette.assign(source.palette, source.palette + std::min(source.paletteSize, kVgaPaletteSize));
}

void AmigaPicSndFile::SetPaletteName(const char* name) {
    // Emptied first, so a null name clears the earlier one.
    gPaletteName[0] = '\0';
    if (!name) return;
    // strncpy writes no terminator when the name has 63 characters or more, hence the explicit one
    // below.
    std::strncpy(gPaletteName, name, kPaletteNameLength);
    gPaletteName[kPaletteNameLength] = '\0';
}

const char* AmigaPicSndFile::PaletteName() { return gPaletteName; }

bool AmigaPicSndFile::DecodeAs(int variant) {
    // Earlier results are dropped before any check, so a failed decode leaves no old pixels or
    // samples for Export to write. The kind is not reset, but Export also tests that there are
    // pixels.
    width = height = 0;
    pixels.clear();
    samples.clear();
    sampleCount = 0;
    decoded = 0;
    if (!ZIsValidPointer(data) || capacity == 0) {
        LogWarning("PIC: the file holds no bytes.");
        return false;
    }
    // The exact length is tested first; the form type is looked at only for data of other lengths.
    if (capacity == kPlanarSize) {
        width = kWidth;
        height = kHeight;
        pixels.assign(kChunkySize, 0);
        // Each plane adds one bit to the pixel value, plane p adding 1 << p, so values run from 0
        // to 31. For pixel 10 in plane 2 the byte is 2 * 8000 + 1 = 16001 and the mask 0x80 >> 2 =
        // 0x20; a set bit there adds 4.
        const uint32_t planeBytes = kPlanarSize / kPlanes;
        for (uint32_t p = 0; p < kPlanes; ++p)
            for (uint32_t i = 0; i < kChunkySize; ++i)
                if (data[p * planeBytes + i / 8] & (0x80 >> (i % 8)))
                    pixels[i] = static_cast<uint8_t>(pixels[i] + (1 << p));
        kind = GAMEDATA_KIND_PICTURE;
    } else if (capacity == kChunkySize) {
        width = kWidth;
        height = kHeight;
        pixels.assign(data, data + kChunkySize);
        kind = variant == 2 ? GAMEDATA_KIND_VGA_PICTURE : GAMEDATA_KIND_PICTURE;
    } else if (capacity >= kFormTypeAt + 4 && std::memcmp(data + kFormTypeAt, "8SVX", 4) == 0) {
        ByteReader r;
        r.Attach(data, capacity);
        r.Seek(2);
        if (r.ReadU16(0) != 0) {
            LogWarning("8SVX: the word at offset 2 is not 0.");
            return false;
        }
        // The length field ends at byte 114, so that much must exist before it is read.
        if (capacity < kBodyLengthAt + 4) {
            LogWarning("8SVX: %u bytes are too short for the sound's headers.", capacity);
            return false;
        }
        r.Seek(kBodyLengthAt);
        const uint32_t length = r.ReadU32(0);
        // The reader now stands just behind the length field, so Remaining() is exactly what the
        // body can occupy.
        if (length >= kMaxBody || length > r.Remaining()) {
            LogWarning("8SVX: a body of %u bytes is %s.", length,
                       length >= kMaxBody ? "128,000 bytes or more" : "longer than the file holds");
            return false;
        }
        const int8_t* body = reinterpret_cast<const int8_t*>(data + r.Tell());
        samples.assign(body, body + length);
        sampleCount = length;
        kind = GAMEDATA_KIND_SOUND;
        // Bytes after the body make the decode report false, yet the samples stay and Export can
        // still write them. With 1,000 bytes and a body of 880, the body ends at 994 and 6 bytes
        // are left over.
        decoded = r.Tell() + length == capacity ? 1 : 0;
        if (!decoded) LogWarning("8SVX: %u bytes follow the sound's body.", capacity - r.Tell() - length);
        return decoded != 0;
    } else {
        LogWarning("PIC: %u bytes are no picture (40,000 or 64,000 bytes) and no 8SVX sound.", capacity);
        return false;
    }
    decoded = 1;
    return true;
}

// The file's own palette wins over the copied one. The pointer returned belongs to this object and
// must not be freed by the caller.
const uint8_t* AmigaPicSndFile::EmbeddedPalette(uint32_t* length) const {
    if (ZIsValidPointer(palette) && paletteSize > 0) {
        *length = paletteSize;
        return palette;
    }
    *length = uint32_t(sourcePalette.size());
    return sourcePalette.empty() ? nullptr : sourcePalette.data();
}

bool AmigaPicSndFile::ExportPicture(const char* path) {
    uint32_t embeddedLength = 0;
    const uint8_t* embedded = EmbeddedPalette(&embeddedLength);
    // With an embedded palette no palette file is read; the empty object is then never asked for a
    // colour.
    std::unique_ptr<PaletteFile> file =
        embedded ? std::make_unique<PaletteFile>() : PaletteFile::ReadFile(gPaletteName);
    GImage picture;
    if (!picture.Create(kWidth, kHeight)) return false;
    picture.Fill(0);
    for (uint32_t i = 0; i < pixels.size() && i < kChunkySize; ++i) {
        const uint32_t v = pixels[i];
        uint32_t rgb = 0;
        if (embedded) {
            // A picture that carries its palette is drawn with it, whatever
            // its kind: 4 times each 6-bit component.
            if (v * 3 + 2 < embeddedLength) {
                // The whole triple must lie inside the palette: with 96 bytes, value 31 uses bytes
                // 93 to 95, while value 32 finds none and stays black. Components above 63 would
                // pass 255 after the scaling and are capped.
                const uint8_t* c = embedded + v * 3;
                rgb = PaletteRgb(std::min(4u * c[0], 255u), std::min(4u * c[1], 255u), std::min(4u * c[2], 255u));
            }
        } else if (kind == GAMEDATA_KIND_PICTURE) {
            // Without colours the grey steps by 8, so value 31 becomes 248 and values from 32 up
            // are all 255.
            if (file->HasColors())
                file->ColorAt(v, &rgb);
            else
                rgb = PaletteRgb(std::min(8 * v, 255u), std::min(8 * v, 255u), std::min(8 * v, 255u));
        } else if (file->HasColors()) {
            file->ColorAt(v % file->colorCount, &rgb);
        }
        // Black needs no write, as the picture was filled with 0 above.
        if (rgb != 0) picture.SetPixel(i % kWidth, i / kWidth, rgb);
    }
    return SavePictureReplacing(picture, std::string(path) + ".BMP");
}

bool AmigaPicSndFile::ExportSound(const char* path) const {
    std::vector<uint8_t> unsignedSamples(samples.size());
    // 8-bit WAV samples are unsigned with silence at 128, so the signed range is shifted: -128
    // becomes 0, 0 becomes 128 and 127 becomes 255.
    for (size_t i = 0; i < samples.size(); ++i) unsignedSamples[i] = static_cast<uint8_t>(samples[i] + 128);
    WaveSound sound;
    if (!sound.SetSamples(unsignedSamples.data(), uint32_t(unsignedSamples.size()), kSoundRate, 8, 1)) return false;
    return SaveSoundReplacing(sound, std::string(path) + ".WAV");
}

bool AmigaPicSndFile::Export(const char* path) {
    if (!path || !*path) return false;
    // Two flags keep "nothing to write" apart from "a save failed"; both make the result false,
    // but only the first is warned about here.
    bool wrote = false, saved = true;
    const bool picture = kind == GAMEDATA_KIND_PICTURE || kind == GAMEDATA_KIND_VGA_PICTURE;
    if (picture && !pixels.empty()) {
        // The export stands left of the && so that it runs whatever the flag holds.
        saved = ExportPicture(path) && saved;
        wrote = true;
    }
    if (!samples.empty()) {
        saved = ExportSound(path) && saved;
        wrote = true;
    }
    if (!wrote) LogWarning("PIC: the file holds no picture and no samples; nothing is written.");
    return wrote && saved;
}
