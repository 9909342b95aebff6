// The engine audio front end on the real audio service and sound layer,
// without a device (the mixed samples are pulled here), in the built
// runtime folder: the engine sound table and the definition tables' sounds
// load from the files qdl_assetgen wrote, a positional play mixes to sound
// and stop-all to silence.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/vrk_engine_audio.h"
#include "engine/runtime/vrk_input.h"
#include "engine/world/definition_files.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_audio_seam.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_object.h"
#include "host/fsound.h"
#include "host/server_audio.h"
#include "support/test_support.h"

namespace {

class EngineAudioMix : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(qdltest::RuntimeDir());
        qdltest::Capture([] { ServerAudio_Stop(); });
        ASSERT_TRUE(FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND));
        VRK_SetAudioService(nullptr);
        AudioSystem_Reset();
        ResetAllResourceDefs();
        qdltest::Capture([] { AudioSystem_Init(true); });
        ASSERT_TRUE(ServerAudio_IsInitialised());
    }
    void TearDown() override {
        qdltest::Capture([] { ServerAudio_Stop(); });
        FSOUND_SetOutput(FSOUND_OUTPUT_SDL);
        AudioSystem_Reset();
        VRK_SetAudioBackend(nullptr);
        ResetAllResourceDefs();
        std::filesystem::current_path(old_);
    }
    // The largest sample value mixed over the next frames.
    static int Loudest(int frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        FSOUND_Mix(out.data(), frames);
        int most = 0;
        for (int16_t v : out) most = std::max(most, std::abs(int(v)));
        return most;
    }
    std::filesystem::path old_;
};

TEST_F(EngineAudioMix, LoadSoundsFillsEverySlotOfTheTable) {
    VRKEngine engine;
    VRK_InstallEngineHooks(&engine);  // as the launch wires it
    qdltest::Capture([&] { engine.LoadSounds(); });
    const auto table = VRK_EngineSoundTable();
    for (const auto& [slot, path] : table) EXPECT_TRUE(ServerAudio_IsSampleLoaded(slot)) << slot << " " << path;
    EXPECT_TRUE(ServerAudio_IsSampleLoaded(1528));
    EXPECT_EQ(AudioSystem_GetLoadedCount(), int(table.size()));  // every load worked
}

TEST_F(EngineAudioMix, TheDefinitionTablesSoundsGoFrom501OnAfterTheSplashMusic) {
    qdltest::Capture([] {
        EXPECT_TRUE(AudioSystem_LoadSound(2, "vrkdata/master/musics/intro2.wav"));
        EXPECT_TRUE(AudioSystem_LoadSound(1, "vrkdata/master/musics/intro1.wav"));
        LoadDefinitionFiles(kVRKDataSetIniDungeon);
        LoadSpellSounds();
        LoadCreatureSounds();
    });
    std::set<int> used;
    int first = 1 << 30, rows = 0;
    auto check = [&](int slot, const std::string& what) {
        EXPECT_TRUE(ServerAudio_IsSampleLoaded(slot)) << what << " in " << slot;
        EXPECT_TRUE(used.insert(slot).second) << what << " shares slot " << slot;
        EXPECT_FALSE(AudioSystem_IsTableSlot(slot)) << what << " in the table's slot " << slot;
        first = std::min(first, slot);
    };
    for (int n = 0; n < kVRKSpellRows; ++n) {
        const VRKSpellDef* s = GetSpellDef(n);
        if (!s->szSetName || !s->szFolder) continue;
        ++rows;
        check(s->iLaunchShootSound, std::string("shoot of ") + s->szFolder);
        check(s->iLaunchExplosionSound, std::string("explosion of ") + s->szFolder);
    }
    for (int n = 0; n < 32; ++n) {
        const VRKCreatureDef* c = GetCreatureDef(n, 0);
        if (!c->szSetName || !c->szFolder) continue;
        ++rows;
        check(c->iMoveSound, std::string("move of ") + c->szFolder);
        check(c->iGrowlSound, std::string("growl of ") + c->szFolder);
        check(c->iAttackSound, std::string("attack of ") + c->szFolder);
    }
    EXPECT_GT(rows, 20);
    EXPECT_EQ(first, 501);
}

TEST_F(EngineAudioMix, APlayMixesToSoundAndStopAllToSilence) {
    VRKEngine engine;
    VRK_InstallEngineHooks(&engine);  // as the launch wires it
    qdltest::Capture([&] { engine.LoadSounds(); });
    VRKObject listener;
    listener.iMap = 0;
    listener.f3Position = {4, 4, 0.5f};
    AudioSystem_SetListener(&listener);
    EXPECT_EQ(Loudest(256), 0);
    ASSERT_TRUE(AudioSystem_PlaySoundAt(1528, 0, 5, 4, 100, 0));  // through the world's seam
    ServerAudio_RunTick();                                        // the service thread's next tick
    EXPECT_TRUE(FSOUND_IsPlaying(5));                             // engine channel 3
    EXPECT_GT(Loudest(256), 1000);
    AudioSystem_StopAll();
    EXPECT_EQ(Loudest(256), 0);
    AudioSystem_SetListener(nullptr);
}

}  // namespace
