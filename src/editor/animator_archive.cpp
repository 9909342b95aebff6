// The animator's archive and the creature sounds it loads.
#include "editor/animator_archive.h"

#include <memory>

#include "core/log.h"
#include "core/zfile.h"
#include "gdat/gdat_builder.h"
#include "gdat/gdat_item.h"
#include "gdat/sound_items.h"
#include "host/server_audio.h"

namespace {

// Reads a graphics archive and then passes its creature sounds one by one through a temporary wave
// file into the audio service. The archive pointer is set before the sound loop, which looks up
// each entry through it. A sound that fails to decode or export is logged and skipped, and the
// loop goes on.
constexpr int kCreatureCategory = 15;
constexpr int kSoundCreatures = 128;
constexpr int kSoundsPerCreature = 32;

}  // namespace

AnimatorArchive::AnimatorArchive() = default;

AnimatorArchive::~AnimatorArchive() = default;

bool AnimatorArchive::Load(const char* path) {
    std::unique_ptr<ZFile> stream(new ZFile());
    GDAT* loaded = new GDAT();
    if (path != nullptr && stream->Open(path, true)) loaded->Load(stream.get());
    stream.reset();
    archive = loaded;

    ServerAudio_Init();
    ServerAudio_SetTrace(true);
    for (int c = 0; c < kSoundCreatures; ++c) {
        for (int s = 0; s < kSoundsPerCreature; ++s) {
            GDATEntryInfo info;
            archive->GetEntry(&info, kCreatureCategory, c, 2, s, 0, 0);
            if (!info.found || info.data == nullptr || info.size == 0) continue;
            // The upper 16 bits of rest hold the entry's value, so 0x00250000 gives sample slot
            // 37.
            const int value = static_cast<int>(info.rest >> 16);
            LogColor(1, 14, 0, "Acquiring sound %d (v %d) for creature %d ...\n", s, value, c);
            GDATItem raw(info.data, info.size);
            SND6 sound(&raw);
            if (!sound.Decode() || !sound.Export("temp")) {
                LogError("Animator: sound %d of creature %d does not decode; not loaded.", s, c);
                continue;
            }
            // The same temporary file serves each sound, so it must be loaded before the next
            // Export replaces it.
            if (ServerAudio_LoadSample(value, "temp.wav")) ServerAudio_PlaySound(value, -1);
        }
    }
    return false;
}
