// VocFile: reading a Creative Voice file and writing it as WAV (see voc_file.h).
#include "formats/voc_file.h"

#include <cstring>
#include <string>

#include "core/log.h"
#include "core/wave_sound.h"
#include "core/zmem.h"
#include "formats/converter_output.h"

namespace {

// Takes the samples of one sound block out of a Creative Voice file and writes them as a WAV.
// Decode tests the size first, because the signature, length and rate are read from fixed places
// in the header. Export needs only the samples and the rate, so it also works after a Decode that
// failed just for the bytes behind the samples.
constexpr char kSignature[] = "Creative Voice File";
constexpr uint32_t kSignatureLength = 19;
constexpr uint32_t kLengthAt = 27;
constexpr uint32_t kTimeConstantAt = 30;
constexpr uint32_t kSamplesAt = 32;

}  // namespace

VocFile::VocFile(const char* path) : GameDataFile(path) {}

VocFile::VocFile(const GDATItem& source) : GameDataFile(source) {}

bool VocFile::Decode() {
    samples.clear();
    sampleCount = 0;
    decoded = 0;
    if (!ZIsValidPointer(data) || capacity < kSamplesAt) {
        LogWarning("VOC: %u bytes are too short for a Creative Voice header of %u.",
                   ZIsValidPointer(data) ? capacity : 0, kSamplesAt);
        return false;
    }
    if (std::memcmp(data, kSignature, kSignatureLength) != 0) {
        LogWarning("VOC: the file does not start with \"%s\".", kSignature);
        return false;
    }
    const uint32_t length = data[kLengthAt] | data[kLengthAt + 1] << 8 | data[kLengthAt + 2] << 16;
    // Without this test the subtraction below would wrap to a huge count for lengths 0 and 1.
    if (length < 2) {
        LogWarning("VOC: the sound block's length %u leaves no room for its rate bytes.", length);
        return false;
    }
    const uint32_t count = length - 2;
    // Compared with the bytes left, which cannot go below 0 after the size test at the top.
    if (count > capacity - kSamplesAt) {
        LogWarning("VOC: the sound block's %u samples run past the end of the file (%u bytes after the header).", count,
                   capacity - kSamplesAt);
        return false;
    }
    // The divisor runs from 1 to 256, so it is never zero. A time constant of 166 gives 1000000 /
    // 90 = 11111.
    rateValue = 1000000 / (256 - data[kTimeConstantAt]);
    samples.assign(data + kSamplesAt, data + kSamplesAt + count);
    sampleCount = count;
    // Only a terminator block may follow the samples.
    const uint32_t left = capacity - kSamplesAt - count;
    decoded = left == 0 || (left == 1 && data[capacity - 1] == 0) ? 1 : 0;
    if (!decoded) LogWarning("VOC: %u bytes follow the samples; only a terminator block may.", left);
    return decoded != 0;
}

bool VocFile::Export(const char* path) {
    if (!path || !*path) return false;
    if (samples.empty()) {
        LogWarning("VOC: the sound holds no samples; no WAV is written.");
        return false;
    }
    WaveSound sound;
    if (!sound.SetSamples(samples.data(), sampleCount, rateValue, 8, 1)) return false;
    return SaveSoundReplacing(sound, std::string(path) + ".wav");
}
