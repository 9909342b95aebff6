// Saving the converters' files whole or not at all (see converter_output.h).
#include "formats/converter_output.h"

#include "core/gimage.h"
#include "core/log.h"
#include "core/wave_sound.h"
#include "core/zfile.h"

bool SaveStreamReplacing(ZFile& stream, const char* path) {
    if (!path || !*path) return false;
    // The stream's save writes beside the target and replaces it only
    // once the whole file is written.
    if (stream.Save(path)) return true;
    LogWarning("Can't save %s", path);
    return false;
}

bool SaveBytesReplacing(const uint8_t* bytes, uint32_t n, const char* path) {
    ZFile out;
    if (n > 0 && !out.Write(bytes, n)) return false;
    out.Finish();
    return SaveStreamReplacing(out, path);
}

bool SavePictureReplacing(GImage& picture, const std::string& path) {
    if (!picture.IsValid()) return false;
    ZFile out;
    // One block for the whole file, so a large picture is not copied over
    // and over while the stream grows.
    const uint64_t rowBytes = (uint64_t(picture.GetWidth()) * 3 + 3) / 4 * 4;
    const uint64_t fileBytes = 54 + rowBytes * picture.GetHeight();
    if (fileBytes < 0x7FFFFFFFu) out.Grow(static_cast<uint32_t>(fileBytes));
    if (!picture.Save(&out, GImage::FormatBMP)) return false;
    out.Finish();
    return SaveStreamReplacing(out, path.c_str());
}

bool SaveSoundReplacing(const WaveSound& sound, const std::string& path) {
    ZFile out;
    if (!sound.WriteWav(&out)) return false;
    out.Finish();
    return SaveStreamReplacing(out, path.c_str());
}
