// A decoded archive sound plays through the audio service: its recording is
// loaded from memory into a slot and mixed (without a device, the mixed
// samples are pulled from the sound layer).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/wave_sound.h"
#include "gdat/sound_items.h"
#include "host/fsound.h"
#include "host/server_audio.h"
#include "host/wave_play.h"
#include "support/test_support.h"

namespace {

TEST(SoundItemPlay, DecodedItemPlaysThroughTheAudioService) {
    qdltest::Capture([] { ServerAudio_Stop(); });
    ASSERT_TRUE(FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND));
    ASSERT_TRUE(ServerAudio_Enable(true));

    // SND2: 3000 signed samples of 0x40, which decode to unsigned 0xC0.
    std::vector<uint8_t> bytes = {0x0B, 0xB8};
    bytes.resize(2 + 3000, 0x40);
    GDATItem raw(bytes.data(), static_cast<uint32_t>(bytes.size()));
    SND2 item(&raw);
    ASSERT_TRUE(item.Decode());
    std::unique_ptr<WaveSound> wave(item.NewWave());
    ASSERT_NE(wave, nullptr);
    ASSERT_TRUE(ServerAudio_PlayWave(300, 5, wave.get()));
    EXPECT_TRUE(ServerAudio_IsSampleLoaded(300));
    EXPECT_TRUE(FSOUND_IsPlaying(5));
    std::vector<int16_t> out(2 * 64, 0);
    FSOUND_Mix(out.data(), 64);
    EXPECT_EQ(out[2 * 10], 16384);
    EXPECT_EQ(out[2 * 10 + 1], 16384);

    WaveSound none;
    EXPECT_FALSE(ServerAudio_PlayWave(301, 5, &none));
    EXPECT_FALSE(ServerAudio_PlayWave(301, 5, nullptr));
    EXPECT_FALSE(ServerAudio_PlayWave(8192, 5, wave.get()));

    qdltest::Capture([] { ServerAudio_Stop(); });
    FSOUND_SetOutput(FSOUND_OUTPUT_SDL);
}

}  // namespace
