// Audio service over the sound layer without a device: WAV files built here
// from the RIFF layout are loaded into slots, played, and the mixed samples
// pulled from the layer. Covers the slot and channel refusals, the
// round-robin channels, the ring of delayed sounds and its tick, muting,
// the service thread and the device probe.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/log.h"
#include "host/fsound.h"
#include "host/server_audio.h"
#include "platform/clock.h"
#include "support/test_support.h"

namespace {

// Low byte first; bits above 16 are dropped. -2400 arrives as 0xF6A0 and is stored as A0 F6.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so id must have at least four.
void PutId(std::vector<uint8_t>& b, const char* id) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(id[i]));
}

// The tests fill this by position with short lists such as {1, 44100, 24}, and the fields left out
// keep their defaults. Reordering the fields would silently change those cases.
struct WavSpec {
    int channels = 1;
    int rate = 44100;
    int bits = 16;
    int format = 1;
    const char* riff = "RIFF";
};

// RIFF/WAVE: "fmt " chunk of 16 bytes, an optional "LIST" chunk, then "data".
std::vector<uint8_t> BuildWav(const WavSpec& spec, const std::vector<uint8_t>& data, bool listChunk = false) {
    std::vector<uint8_t> b;
    // Bytes in one frame, all channels together: 2 channels of 16 bits give 4. Multiplied by the
    // rate it gives the bytes per second in the header.
    const uint32_t blockAlign = static_cast<uint32_t>(spec.channels * spec.bits / 8);
    PutId(b, spec.riff);
    Put32(b, 0);  // patched below
    PutId(b, "WAVE");
    PutId(b, "fmt ");
    Put32(b, 16);
    Put16(b, static_cast<uint32_t>(spec.format));
    Put16(b, static_cast<uint32_t>(spec.channels));
    Put32(b, static_cast<uint32_t>(spec.rate));
    Put32(b, static_cast<uint32_t>(spec.rate) * blockAlign);
    Put16(b, blockAlign);
    Put16(b, static_cast<uint32_t>(spec.bits));
    if (listChunk) {
        PutId(b, "LIST");
        // The six bytes are an even count, so no padding byte is needed before the next chunk.
        Put32(b, 6);
        b.insert(b.end(), {'I', 'N', 'F', 'O', 'x', 'y'});
    }
    PutId(b, "data");
    Put32(b, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    // The size leaves out the id and the size field itself, 8 bytes. It is known only once
    // everything is appended: the one-second tone has 44 + 88200 bytes, so 88236 is written.
    const uint32_t riffSize = static_cast<uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
    return b;
}

std::vector<uint8_t> Samples16(int value, int count) {
    std::vector<uint8_t> b;
    // The casts keep a negative level's 16-bit pattern: -3000 is stored as 0xF448.
    for (int i = 0; i < count; ++i) Put16(b, static_cast<uint16_t>(static_cast<int16_t>(value)));
    return b;
}

// The output is interleaved stereo: frame f has its left sample at 2 * f and its right one at 2 *
// f + 1.
std::vector<int16_t> Pull(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 0);
    FSOUND_Mix(out.data(), frames);
    return out;
}

// The slots and channels named by the "Play Sound" trace lines, in order.
std::vector<std::pair<int, int>> PlayedSlotsAndChannels(const std::string& out) {
    std::vector<std::pair<int, int>> played;
    size_t at = 0;
    // The refusal line reads "Can't play Sound", so this key does not match it.
    const std::string key = "SRVAUD> Play Sound ";
    while ((at = out.find(key, at)) != std::string::npos) {
        int slot = 0, channel = -99;
        // Both numbers must be read; a line that has the key but no channel is passed over.
        if (std::sscanf(out.c_str() + at, "SRVAUD> Play Sound %d on channel %d", &slot, &channel) == 2)
            played.push_back({slot, channel});
        // Moves past this match, or the next find would return it again and the loop would not
        // end.
        at += key.size();
    }
    return played;
}

std::vector<int> PlayedChannels(const std::string& out) {
    std::vector<int> channels;
    for (const auto& p : PlayedSlotsAndChannels(out)) channels.push_back(p.second);
    return channels;
}

int PlayingCount() {
    int n = 0;
    for (int c = 0; c < 32; ++c) n += FSOUND_IsPlaying(c) ? 1 : 0;
    return n;
}

class AudioService : public ::testing::Test {
protected:
    // The order matters. Stop first closes whatever an earlier test left open, then the output
    // without a device is chosen, and only then does Enable open the layer with it.
    void SetUp() override {
        qdltest::Capture([] {
            ServerAudio_Stop();
            ServerAudio_SetTrace(false);
        });
        ServerAudio_SetVolumeOn(true);
        ASSERT_TRUE(FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND));
        ASSERT_TRUE(ServerAudio_Enable(true));
        // One second of a constant level. The tests pull at most 1000 frames at a time, so the
        // tone doesn't run out under them and the expected samples don't depend on the position.
        dir_.Write("tone.wav", BuildWav(WavSpec(), Samples16(8000, 44100)));
    }
    void TearDown() override {
        qdltest::Capture([] {
            ServerAudio_Stop();
            ServerAudio_SetTrace(false);
        });
        ServerAudio_SetVolumeOn(true);
        // Puts the SDL output back for tests outside this fixture; the device probe below relies
        // on it.
        FSOUND_SetOutput(FSOUND_OUTPUT_SDL);
    }
    bool Load(int slot, const char* path = "tone.wav") {
        bool ok = false;
        qdltest::Capture([&] { ok = ServerAudio_LoadSample(slot, path); });
        return ok;
    }
    qdltest::TempDir dir_;
};

TEST_F(AudioService, InitialisesOnceAtTheServiceRate) {
    EXPECT_TRUE(ServerAudio_IsInitialised());
    EXPECT_TRUE(FSOUND_IsInitialised());
    EXPECT_EQ(FSOUND_GetMixRate(), 44100);
    EXPECT_EQ(FSOUND_GetMaxChannels(), 32);
    EXPECT_EQ(ServerAudio_GetTick(), 50);
    // Both calls must succeed again on a service that is already open.
    EXPECT_TRUE(ServerAudio_Init());
    EXPECT_TRUE(ServerAudio_Enable(true));
}

TEST_F(AudioService, LoadsWavFilesOfEveryPcmShape) {
    struct Case {
        const char* what;
        WavSpec spec;
        std::vector<uint8_t> data;
        bool list;
        int left, right;
    } cases[] = {
        {"16-bit mono 44100", {1, 44100, 16}, Samples16(8000, 4410), false, 8000, 8000},
        {"16-bit mono 11025 with a LIST chunk", {1, 11025, 16}, Samples16(-6000, 1000), true, -6000, -6000},
        {"8-bit mono 22050", {1, 22050, 8}, std::vector<uint8_t>(2000, 0xC0), false, 16384, 16384},
        {"16-bit stereo 32000",
         {2, 32000, 16},
         [] {
             std::vector<uint8_t> b;
             // One sample for the left and one for the right in each frame; the different levels
             // would show swapped or merged channels.
             for (int i = 0; i < 1000; ++i) {
                 Put16(b, 1200);
                 Put16(b, static_cast<uint16_t>(-2400));
             }
             return b;
         }(),
         false,
         1200,
         -2400},
        {"8-bit stereo 8000",
         {2, 8000, 8},
         [] {
             std::vector<uint8_t> b;
             // 8-bit samples are unsigned with 0x80 as silence: (0x40 - 0x80) * 256 = -16384 and
             // (0xA0 - 0x80) * 256 = 8192.
             for (int i = 0; i < 500; ++i) b.insert(b.end(), {0x40, 0xA0});
             return b;
         }(),
         false,
         -16384,
         8192},
    };
    int slot = 100;
    for (const Case& c : cases) {
        const std::string name = "shape" + std::to_string(slot) + ".wav";
        dir_.Write(name, BuildWav(c.spec, c.data, c.list));
        ASSERT_TRUE(Load(slot, name.c_str())) << c.what;
        EXPECT_TRUE(ServerAudio_IsSampleLoaded(slot)) << c.what;
        ASSERT_TRUE(ServerAudio_PlaySound(slot, 7)) << c.what;
        // Each channel's data is constant, so converting the rate doesn't change the level and
        // exact values can be compared. Even at 8000 Hz, 64 frames out use only about 12 of the
        // 500 in the file.
        std::vector<int16_t> out = Pull(64);
        EXPECT_EQ(out[2 * 10], c.left) << c.what;
        EXPECT_EQ(out[2 * 10 + 1], c.right) << c.what;
        FSOUND_StopSound(7);
        ++slot;
    }
}

TEST_F(AudioService, RefusesSlotsFilesAndChannelsItCannotUse) {
    // Files the layer cannot play.
    struct Bad {
        const char* what;
        std::vector<uint8_t> bytes;
    } bad[] = {
        {"float samples", BuildWav({1, 44100, 32, 3}, Samples16(1, 100))},
        {"24 bits", BuildWav({1, 44100, 24}, Samples16(1, 99))},
        {"four channels", BuildWav({4, 44100, 16}, Samples16(1, 100))},
        {"not RIFF", BuildWav({1, 44100, 16, 1, "RIFX"}, Samples16(1, 100))},
        {"rate 0", BuildWav({1, 0, 16}, Samples16(1, 100))},
        {"cut in the header",
         [] {
             std::vector<uint8_t> b = BuildWav(WavSpec(), Samples16(1, 100));
             // The format chunk's body runs from byte 20 to byte 36, so the cut at 30 falls inside
             // it.
             b.resize(30);
             return b;
         }()},
    };
    for (const Bad& b : bad) {
        dir_.Write("bad.wav", b.bytes);
        EXPECT_FALSE(Load(9, "bad.wav")) << b.what;
        // A failed load must leave the slot empty as well as return false.
        EXPECT_FALSE(ServerAudio_IsSampleLoaded(9)) << b.what;
    }
    EXPECT_FALSE(Load(9, "missing.wav"));

    // -1 and 8192 lie just outside the valid range; slots 0 and 8191, its ends, must load below.
    for (int slot : {-1, 8192, 100000}) {
        EXPECT_FALSE(Load(slot)) << slot;
        EXPECT_FALSE(ServerAudio_IsSampleLoaded(slot)) << slot;
        EXPECT_FALSE(ServerAudio_PlaySound(slot, 0)) << slot;
        EXPECT_FALSE(ServerAudio_ScheduleSound(slot, 0, 0, 255)) << slot;
    }
    EXPECT_TRUE(Load(8191));
    EXPECT_TRUE(Load(0));

    // -1 is not in this list because it is a valid request for the next channel in turn.
    for (int channel : {-2, 32, 33, 63}) {
        EXPECT_FALSE(ServerAudio_PlaySound(0, channel)) << channel;
        EXPECT_FALSE(ServerAudio_SetVolume(channel, 10)) << channel;
        EXPECT_FALSE(ServerAudio_SetPan(channel, 10)) << channel;
        EXPECT_FALSE(ServerAudio_ScheduleSound(0, channel, 0, 255)) << channel;
    }
    // A refused schedule must not take up a ring entry.
    EXPECT_EQ(ServerAudio_PendingCount(), 0);
    EXPECT_EQ(PlayingCount(), 0);

    // A slot with no sample plays nothing, and says yes.
    EXPECT_TRUE(ServerAudio_PlaySound(500, 4));
    EXPECT_FALSE(FSOUND_IsPlaying(4));
}

TEST_F(AudioService, LoadLineGoesToTheLogFileOnly) {
    // The log file opens once per process: the loads run in a child of their
    // own, in this test's folder.
    PlatformSleepMs(60);  // a service thread of an earlier test has ended
    // fork copies unwritten stdio text into the child, where a later flush would write it a second
    // time, into child.out.
    std::fflush(stdout);
    std::fflush(stderr);
    // Only the calling thread exists in the child. A lock that another thread held at this moment
    // would stay locked there, hence the wait above.
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open("child.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Standard output and error both go to the file, so the parent can check that the load
        // line did not appear on either.
        dup2(out, 1);
        dup2(out, 2);
        LogToFile(true);
        ServerAudio_LoadSample(12, "tone.wav");
        ServerAudio_LoadSample(13, "nothing.wav");
        // _exit doesn't flush stdio buffers, so the log has to be written out first. Leaving with
        // _exit also keeps the child from going on with the test program.
        LogFlushAll();
        _exit(0);
    }
    int status = -1;
    // The child must have ended before its files are read, or the log could still be incomplete.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(dir_.Read("child.out").find("Loaded sound"), std::string::npos);
    const std::string log = dir_.Read("logfile.txt");
    EXPECT_NE(log.find("Loaded sound tone.wav to slot 12 (success)\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Loaded sound nothing.wav to slot 13 (failed)\n"), std::string::npos) << log;
}

TEST_F(AudioService, LoadsFromMemory) {
    const std::vector<uint8_t> wav = BuildWav({1, 44100, 16}, Samples16(-3000, 200));
    EXPECT_TRUE(ServerAudio_LoadSampleFromMemory(40, wav.data(), static_cast<int>(wav.size())));
    ASSERT_TRUE(ServerAudio_PlaySound(40, 0));
    // Index 2 is the left sample of the second frame.
    EXPECT_EQ(Pull(4)[2], -3000);
    // 20 bytes end just before the body of the format chunk, so there is nothing to tell how to
    // read the samples.
    EXPECT_FALSE(ServerAudio_LoadSampleFromMemory(41, wav.data(), 20));
    EXPECT_FALSE(ServerAudio_LoadSampleFromMemory(41, nullptr, 100));
    EXPECT_FALSE(ServerAudio_LoadSampleFromMemory(8192, wav.data(), static_cast<int>(wav.size())));
    EXPECT_FALSE(ServerAudio_IsSampleLoaded(41));

    ServerAudio_SetTrace(true);
    // The size in the trace is the one passed in, 64, not the 444 bytes of the whole WAV. Slot 41
    // is used again here, so the check that it is empty comes first. Whether this load succeeds is
    // not tested.
    qdltest::Captured c = qdltest::Capture([&] { ServerAudio_LoadSampleFromMemory(41, wav.data(), 64); });
    EXPECT_NE(c.out.find("SRVAUD> Loading data "), std::string::npos) << c.out;
    EXPECT_NE(c.out.find(" (64) as sample ...\n"), std::string::npos) << c.out;
}

TEST_F(AudioService, ConstantToneMixesAtItsLevelAndVolume) {
    ASSERT_TRUE(Load(3));
    ASSERT_TRUE(ServerAudio_PlaySound(3, 2));
    std::vector<int16_t> out = Pull(1000);
    for (int f = 0; f < 1000; ++f) {
        ASSERT_EQ(out[2 * f], 8000) << f;
        ASSERT_EQ(out[2 * f + 1], 8000) << f;
    }
    // Volume goes up to 255, so 51 is a fifth: 8000 * 51 / 255 = 1600. Pan 0 puts all of it on the
    // left and leaves the right at 0.
    ASSERT_TRUE(ServerAudio_SetVolume(2, 51));
    ASSERT_TRUE(ServerAudio_SetPan(2, 0));
    out = Pull(10);
    EXPECT_EQ(out[0], 1600);
    EXPECT_EQ(out[1], 0);
}

TEST_F(AudioService, NextChannelRotatesAndWrapsAt32) {
    ASSERT_TRUE(Load(1));
    ServerAudio_SetTrace(true);
    qdltest::Captured c = qdltest::Capture([] {
        // One sound more than there are channels, so the last must land where the first did. The
        // starting channel is not assumed; only the step from one to the next is checked.
        for (int i = 0; i < 33; ++i) ServerAudio_PlaySound(1, -1);
    });
    std::vector<int> ch = PlayedChannels(c.out);
    ASSERT_EQ(ch.size(), 33u) << c.out;
    for (size_t i = 1; i < ch.size(); ++i) EXPECT_EQ(ch[i], (ch[i - 1] + 1) % 32) << i;
    EXPECT_EQ(ch[32], ch[0]);
    const int first = ch[0];
    // The 33rd sound took over the first one's channel, so 32 are playing, not 33.
    EXPECT_EQ(PlayingCount(), 32);
    // An explicit channel leaves the counter alone.
    c = qdltest::Capture([] {
        ServerAudio_PlaySound(1, 9);
        ServerAudio_PlaySound(1, -1);
    });
    ch = PlayedChannels(c.out);
    ASSERT_EQ(ch.size(), 2u);
    EXPECT_EQ(ch[0], 9);
    // The 33rd sound ran on channel first, so the next in turn is first + 1, whatever was played
    // on channel 9 in between.
    EXPECT_EQ(ch[1], (first + 1) % 32);
}

TEST_F(AudioService, DelayedSoundPlaysOnTheThirdTick) {
    ASSERT_TRUE(Load(5));
    // The service thread isn't started in this test, so the delay runs down only through the
    // RunTick calls, 50 ms each.
    ASSERT_TRUE(ServerAudio_ScheduleSound(5, 6, 120, 255));
    EXPECT_EQ(ServerAudio_PendingCount(), 1);
    ServerAudio_RunTick();  // 70 ms left
    ServerAudio_RunTick();  // 20 ms left
    EXPECT_FALSE(FSOUND_IsPlaying(6));
    EXPECT_EQ(ServerAudio_PendingCount(), 1);
    ServerAudio_RunTick();  // 150 ms
    EXPECT_TRUE(FSOUND_IsPlaying(6));
    EXPECT_EQ(ServerAudio_PendingCount(), 0);
    EXPECT_EQ(Pull(2)[0], 8000);

    // Delays of 0 or below play on the next tick.
    ASSERT_TRUE(ServerAudio_ScheduleSound(5, 8, -40, 255));
    ServerAudio_RunTick();
    EXPECT_TRUE(FSOUND_IsPlaying(8));
}

TEST_F(AudioService, DelayedVolumeLandsOnTheChannelUsed) {
    ASSERT_TRUE(Load(5));
    ASSERT_TRUE(Load(6));
    ServerAudio_SetTrace(true);
    // With channel -1 the channel is known only once the sound starts, so the volume has to be set
    // on the channel picked then. Both sounds fall due in one tick, which would show volumes that
    // were mixed up.
    qdltest::Captured c = qdltest::Capture([] {
        ServerAudio_ScheduleSound(5, -1, 0, 102);
        ServerAudio_ScheduleSound(6, -1, 0, 51);
        ServerAudio_RunTick();
    });
    std::vector<std::pair<int, int>> played = PlayedSlotsAndChannels(c.out);
    ASSERT_EQ(played.size(), 2u) << c.out;
    EXPECT_NE(played[0].second, played[1].second);
    // Matched by slot, so the test doesn't depend on which of the two is played first.
    for (const auto& p : played) EXPECT_EQ(FSOUND_GetVolume(p.second), p.first == 5 ? 102 : 51) << c.out;
    // Both slots hold the same tone, so the mix is the sum 3200 + 1600 = 4800.
    EXPECT_EQ(Pull(2)[0], 8000 * 102 / 255 + 8000 * 51 / 255);

    qdltest::Capture([] {
        ServerAudio_ScheduleSound(5, 20, 0, 77);
        ServerAudio_RunTick();
    });
    EXPECT_EQ(FSOUND_GetVolume(20), 77);
}

TEST_F(AudioService, FullRingDropsTheSixtyFifthSound) {
    ASSERT_TRUE(Load(5));
    ASSERT_TRUE(Load(6));
    for (int i = 0; i < 64; ++i) ASSERT_TRUE(ServerAudio_ScheduleSound(5, i % 32, 1000, 255));
    EXPECT_EQ(ServerAudio_PendingCount(), 64);
    // The result is true although the ring is full and the sound is dropped; only the unchanged
    // count shows it. Its delay of 0 would make it play on the very next tick had it been stored.
    EXPECT_TRUE(ServerAudio_ScheduleSound(6, 31, 0, 255));
    EXPECT_EQ(ServerAudio_PendingCount(), 64);
    ServerAudio_RunTick();
    EXPECT_EQ(PlayingCount(), 0) << "the dropped sound must not play";
    // With the tick above this makes 20, and 20 * 50 ms is exactly the 1000 ms delay, so an entry
    // that reaches 0 plays in that same tick. The 64 sounds share 32 channels, two on each.
    for (int t = 0; t < 19; ++t) ServerAudio_RunTick();
    EXPECT_EQ(ServerAudio_PendingCount(), 0);
    EXPECT_EQ(PlayingCount(), 32);
}

TEST_F(AudioService, FreeEntriesAreFoundWhereverTheyAre) {
    ASSERT_TRUE(Load(5));
    // Every third entry runs out after one tick; the rest wait long.
    for (int i = 0; i < 64; ++i) ASSERT_TRUE(ServerAudio_ScheduleSound(5, 0, i % 3 == 0 ? 10 : 5000, 255));
    ServerAudio_RunTick();
    const int waiting = ServerAudio_PendingCount();
    // The multiples of 3 from 0 to 63 are 22 entries. They played and left holes spread over the
    // ring, with 42 still waiting.
    EXPECT_EQ(waiting, 64 - 22);
    // These 22 must fill all the holes; the sound after them finds no room and is dropped, so the
    // count stays at 64.
    for (int i = 0; i < 22; ++i) ASSERT_TRUE(ServerAudio_ScheduleSound(5, 1, 5000, 255));
    EXPECT_EQ(ServerAudio_PendingCount(), 64);
    ASSERT_TRUE(ServerAudio_ScheduleSound(5, 1, 0, 255));
    EXPECT_EQ(ServerAudio_PendingCount(), 64);
    // With 63 waiting, the one free entry is found, whichever it is.
    for (int t = 0; t < 101; ++t) ServerAudio_RunTick();  // all run out
    EXPECT_EQ(ServerAudio_PendingCount(), 0);
    // These wait 2000 ticks, so 63 entries stay taken. If the search missed the free one, channel
    // 3 would stay silent after the tick below.
    for (int i = 0; i < 63; ++i) ASSERT_TRUE(ServerAudio_ScheduleSound(5, 2, 100000, 255));
    ASSERT_TRUE(ServerAudio_ScheduleSound(5, 3, 0, 255));
    EXPECT_EQ(ServerAudio_PendingCount(), 64);
    ServerAudio_RunTick();
    EXPECT_TRUE(FSOUND_IsPlaying(3));
}

TEST_F(AudioService, MutedChannelsStaySilent) {
    ASSERT_TRUE(Load(5));
    // SetVolumeOn returns the new state, so false here is the expected answer, not a failure.
    EXPECT_FALSE(ServerAudio_SetVolumeOn(false));
    qdltest::Captured c = qdltest::Capture([] {
        EXPECT_TRUE(ServerAudio_PlaySound(5, 3));
        EXPECT_TRUE(ServerAudio_PlaySound(5, -1));
        // The delayed sound brings its own volume of 200, which must not make the channel audible
        // while muted.
        ServerAudio_ScheduleSound(5, 10, 0, 200);
        ServerAudio_ScheduleSound(5, -1, 0, 200);
        ServerAudio_RunTick();
    });
    EXPECT_NE(c.out.find("no volume"), std::string::npos);
    // Muted sounds still run. Channels 3 and 10 are certain, but the two picked in turn may fall
    // on them, so only a minimum of 2 can be checked.
    EXPECT_GE(PlayingCount(), 2);
    std::vector<int16_t> out = Pull(100);
    for (int16_t v : out) ASSERT_EQ(v, 0);

    EXPECT_TRUE(ServerAudio_SetVolumeOn(true));
    qdltest::Captured d = qdltest::Capture([] { ServerAudio_PlaySound(5, 3); });
    EXPECT_EQ(d.out.find("no volume"), std::string::npos);
    // Exactly 8000: only the sound started after unmuting is heard, and the ones started while
    // muted stay at volume 0.
    EXPECT_EQ(Pull(2)[0], 8000);
}

TEST_F(AudioService, DisabledServiceRefusesAndSaysSo) {
    ASSERT_TRUE(Load(5));
    ServerAudio_Enable(false);
    EXPECT_FALSE(ServerAudio_IsEnabled());
    ServerAudio_SetTrace(true);
    // Set to true so that the false checked below can only come from the calls.
    bool played = true, started = true;
    qdltest::Captured c = qdltest::Capture([&] {
        played = ServerAudio_PlaySound(5, 2);
        started = ServerAudio_Start();
    });
    EXPECT_FALSE(played);
    EXPECT_FALSE(started);
    EXPECT_FALSE(ServerAudio_IsRunning());
    EXPECT_NE(c.out.find("SRVAUD> Can't play Sound 5 on channel 2 : System not enabled!\n"), std::string::npos)
        << c.out;
    EXPECT_NE(c.out.find("Audio system not enabled: Audio Service can't start.\n"), std::string::npos) << c.out;
    EXPECT_FALSE(Load(6));
    EXPECT_FALSE(FSOUND_IsPlaying(2));
}

TEST_F(AudioService, ThreadStartsOncePlaysDelayedSoundsAndStops) {
    ASSERT_TRUE(Load(5));
    bool a = false, b = false;
    qdltest::Captured c = qdltest::Capture([&] {
        a = ServerAudio_Start();
        // The second Start reports success because the service already runs, but it must not make
        // another thread; the search from first + 1 looks for a second start line.
        b = ServerAudio_Start();
    });
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    EXPECT_TRUE(ServerAudio_IsRunning());
    const std::string starting = "Starting new thread for function (ServerAudio_RunLoop)";
    const size_t first = c.out.find(starting);
    ASSERT_NE(first, std::string::npos) << c.out;
    EXPECT_EQ(c.out.find(starting, first + 1), std::string::npos) << "one thread only";
    EXPECT_NE(c.out.find("Audio Service started.\n"), std::string::npos);

    ASSERT_TRUE(ServerAudio_ScheduleSound(5, 11, 60, 90));
    // Polls for about a second at most, as the moment at which the thread's tick comes is not
    // fixed.
    for (int i = 0; i < 200 && !FSOUND_IsPlaying(11); ++i) PlatformSleepMs(5);
    EXPECT_TRUE(FSOUND_IsPlaying(11));
    // Waited for separately: the channel can already be playing while its volume is not yet set.
    for (int i = 0; i < 200 && FSOUND_GetVolume(11) != 90; ++i) PlatformSleepMs(5);
    EXPECT_EQ(FSOUND_GetVolume(11), 90);

    qdltest::Captured s = qdltest::Capture([] { EXPECT_TRUE(ServerAudio_Stop()); });
    EXPECT_NE(s.out.find("Audio Service stopped.\n"), std::string::npos);
    EXPECT_FALSE(ServerAudio_IsRunning());
    // The layer is closed: slots are empty and nothing waits.
    EXPECT_FALSE(ServerAudio_IsSampleLoaded(5));
    EXPECT_EQ(ServerAudio_PendingCount(), 0);
    EXPECT_FALSE(FSOUND_IsInitialised());
    EXPECT_FALSE(ServerAudio_PlaySound(5, 0) && FSOUND_IsPlaying(0));

    // Enabled again, it opens the layer anew.
    ASSERT_TRUE(ServerAudio_Enable(true));
    // Stop emptied the slots, so the sample has to be loaded again before it can be played.
    EXPECT_TRUE(Load(5));
}

TEST_F(AudioService, ThreadsShareTheRingAndTheCounter) {
    ASSERT_TRUE(Load(5));
    // Players and schedulers on four threads while the tick runs on another;
    // every scheduled sound either waits, plays, or is dropped, never more.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&go, t] {
            while (!go) std::this_thread::yield();
            // Odd steps play at once and even ones schedule. Adding t makes the threads ask for
            // channel -1 at different steps.
            for (int i = 0; i < 2000; ++i) {
                if (i % 2)
                    ServerAudio_PlaySound(5, -1);
                else
                    ServerAudio_ScheduleSound(5, (i + t) % 3 == 0 ? -1 : i % 32, i % 200, 128);
            }
        });
    threads.emplace_back([&go] {
        while (!go) std::this_thread::yield();
        for (int i = 0; i < 500; ++i) {
            ServerAudio_RunTick();
            // Read while the other threads add entries, so only the bounds of 0 to 64 can be
            // checked, not an exact number.
            const int n = ServerAudio_PendingCount();
            if (n < 0 || n > 64) ADD_FAILURE() << n;
        }
    });
    go = true;
    for (std::thread& th : threads) th.join();
    // Delays are below 200 ms, so 4 ticks would empty the ring; 10 leave a margin.
    for (int i = 0; i < 10; ++i) ServerAudio_RunTick();
    EXPECT_EQ(ServerAudio_PendingCount(), 0);
    // The counter still walks channel by channel.
    ServerAudio_SetTrace(true);
    qdltest::Captured c = qdltest::Capture([] {
        // No other thread plays now, so two sounds in a row must get neighbouring channels. The
        // start depends on the race and is not checked.
        ServerAudio_PlaySound(5, -1);
        ServerAudio_PlaySound(5, -1);
    });
    std::vector<int> ch = PlayedChannels(c.out);
    ASSERT_EQ(ch.size(), 2u);
    EXPECT_EQ(ch[1], (ch[0] + 1) % 32);
}

TEST(AudioServiceProbe, ProbeOpensTheDeviceOrReportsAbsent) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // setenv may invalidate the pointer from getenv, so the text is copied first. Afterwards old
    // only tells whether the variable was set at all.
    const std::string saved = old ? old : "";
    // Closes the layer so that the probe has to open it with the driver named below.
    qdltest::Capture([] { ServerAudio_Stop(); });

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    float v = 0;
    qdltest::Captured c = qdltest::Capture([&] { v = ServerAudio_ProbeFmod(); });
    // The probe returns the layer's version when the device opens and 0 when it doesn't, and turns
    // the service on or off to match.
    EXPECT_FLOAT_EQ(v, FSOUND_GetVersion());
    EXPECT_TRUE(ServerAudio_IsEnabled());
    EXPECT_NE(c.out.find("Dynamically loading libfmod.so ...\n"), std::string::npos) << c.out;

    // SDL knows no driver of this name, so opening the device fails. The service was enabled by
    // the probe before, so this one must also switch it off.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    qdltest::Capture([&] { v = ServerAudio_ProbeFmod(); });
    EXPECT_EQ(v, 0.0f);
    EXPECT_FALSE(ServerAudio_IsEnabled());
    bool started = true;
    c = qdltest::Capture([&] { started = ServerAudio_Start(); });
    EXPECT_FALSE(started);
    EXPECT_NE(c.out.find("Audio system not enabled: Audio Service can't start.\n"), std::string::npos);

    // A variable that was not set is removed again rather than left empty, because later tests in
    // this process see the same environment.
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
