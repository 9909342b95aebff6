// The engine audio front end over a recording service: positional plays
// by distance and map and their channels, music channels, stop-all and the
// fade on the service's channels only, the next-slot rules and counters,
// the start-up and its backend, the sound table's load and the audio-load
// thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/runtime/vrk_audio_load.h"
#include "engine/runtime/vrk_engine_audio.h"
#include "engine/runtime/vrk_input.h"
#include "engine/world/vrk_audio_seam.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_object.h"
#include "engine/world/vrk_objects.h"
#include "recording_service.h"
#include "support/test_support.h"

namespace {

using rtfix::RecordingService;

// Builds the text the recorder is expected to hold for one scheduled play. The delay is fixed at
// 0, so a play recorded with another delay fails the comparison: Schedule(1502, 5, 80) gives
// "schedule 1502 ch 5 delay 0 vol 80".
std::string Schedule(int slot, int channel, int volume) {
    return "schedule " + std::to_string(slot) + " ch " + std::to_string(channel) + " delay 0 vol " +
           std::to_string(volume);
}

// The audio channels of the recorded schedules, in order.
std::vector<int> ScheduledChannels(RecordingService& s) {
    std::vector<int> channels;
    for (const std::string& c : s.Calls("schedule ")) {
        // The slot is parsed just to reach the channel behind it. %d takes a sign too, so a
        // channel of -1 comes through as it was recorded.
        int slot = 0, channel = 0;
        std::sscanf(c.c_str(), "schedule %d ch %d", &slot, &channel);
        channels.push_back(channel);
    }
    return channels;
}

// The caller owns the object. Tests take it back with AudioSystem_SetListener(nullptr) before they
// delete it, so the front end is not left with a dead listener.
VRKObject* Listener(int map, float x, float y) {
    auto* o = new VRKObject();
    o->iMap = map;
    o->f3Position = {x, y, 0.5f};
    return o;
}

// Volume falls with the straight-line distance between the listener's tile and the sound's. From
// (5, 5) to (7, 6) it is the root of 5, about 2.24, and the volume must be that of 2 whole
// squares: 100 becomes 90. Volume 200 at 15 squares still gives 6, while 16 squares gives no play
// at all, though the answer stays true.
TEST(EngineAudio, PositionalPlaysByDistanceAndMap) {
    struct Case {
        const char* what;
        bool listener;
        int map, x, y, volume;
        bool result;
        int played;  // volume played, -1 for none
    } cases[] = {
        {"distance 0: volume x 1.5, at most 100", true, 0, 5, 5, 100, true, 100},
        {"distance 0 at 40", true, 0, 5, 5, 40, true, 60},
        {"3 squares off", true, 0, 8, 5, 100, true, 80},
        {"2.24 squares: the gain of 2", true, 0, 7, 6, 100, true, 90},
        {"15 squares: still heard", true, 0, 5, 20, 200, true, 6},
        {"16 squares: nothing", true, 0, 5, 21, 100, true, -1},
        {"another map: nothing but true", true, 1, 5, 5, 100, true, -1},
        {"no listener", false, 0, 5, 5, 100, false, -1},
    };
    for (const Case& c : cases) {
        // Each audible case expects audio channel 5, the first of the rotation, so the rotation
        // has to be back at its start for every case.
        RecordingService service;
        // The position is rounded to a tile, not cut: 4.6 counts as row 5. Cutting it would give
        // (5, 4) and shift the distances below.
        VRKObject* listener = Listener(0, 5.2f, 4.6f);  // tile (5, 5)
        if (c.listener) AudioSystem_SetListener(listener);
        // The last argument is 250 while the expected schedule says delay 0, so handing that
        // number on as the delay would fail here.
        EXPECT_EQ(AudioSystem_PlaySoundFrom(1502, c.map, c.x, c.y, c.volume, 250), c.result) << c.what;
        // The whole record must be empty, not just the schedules: a sound that is not heard may
        // not pan a channel either.
        if (c.played < 0) {
            EXPECT_TRUE(service.Calls().empty()) << c.what;
        } else {
            // The first positional play goes to engine channel 3: audio 5,
            // panned to the centre first, with no delay.
            const std::vector<std::string> want = {"pan 5 128", Schedule(1502, 5, c.played)};
            EXPECT_EQ(service.Calls(), want) << c.what;
        }
        AudioSystem_SetListener(nullptr);
        delete listener;
    }
}

TEST(EngineAudio, PositionalPlaysTurnOverEngineChannels2To29) {
    RecordingService service;
    VRKObject* listener = Listener(0, 1, 1);
    AudioSystem_SetListener(listener);
    // Thirty plays are more than one round: 27 fill engine channels 3 to 29 and the last three
    // show where the rotation starts again.
    for (int i = 0; i < 30; ++i) AudioSystem_PlaySoundFrom(1, 0, 1, 1, 50, 0);
    std::vector<int> engine;
    // An audio channel is the engine channel plus 2, so taking 2 off gives the engine's numbering.
    for (int audio : ScheduledChannels(service)) engine.push_back(audio - 2);
    std::vector<int> want;
    for (int c = 3; c <= 29; ++c) want.push_back(c);
    // The rotation wraps to 2, not 0. Engine channels 0 and 1 stay out of it, as
    // AudioSystem_PlaySoundAsMusic uses those two in turn.
    want.insert(want.end(), {2, 3, 4});
    EXPECT_EQ(engine, want);
    // No audio channel past the service's 31 is ever asked for.
    for (const std::string& c : service.Calls("pan ")) EXPECT_LE(std::stoi(c.substr(4)), 31) << c;
    AudioSystem_SetListener(nullptr);
    delete listener;
}

TEST(EngineAudio, TheWorldsPositionalPlayReachesTheFrontEndOnceInstalled) {
    RecordingService service;
    VRKAudioBackend* before = VRK_GetAudioBackend();
    // Started with false, the front end tells the service to stay disabled and does not initialise
    // or start it, yet it still installs itself as the world's audio backend.
    qdltest::Capture([] { AudioSystem_Init(false); });
    EXPECT_EQ(service.Calls(), std::vector<std::string>{"enable 0"});
    EXPECT_NE(VRK_GetAudioBackend(), before);
    VRKObject* listener = Listener(2, 3, 3);
    AudioSystem_SetListener(listener);
    // Drops the start-up call, so what follows holds just the calls of the play.
    service.Clear();
    // The sound is one square from the listener at (3, 3), where 100 still comes out as 100.
    EXPECT_TRUE(AudioSystem_PlaySoundAt(1528, 2, 3, 4, 100, 0));  // the world's entry
    EXPECT_EQ(service.Calls("schedule "), std::vector<std::string>{Schedule(1528, 5, 100)});
    // Its loads come here too: the next slot and the load.
    EXPECT_EQ(VRK_GetAudioBackend()->GetNextSlot(), 501);
    EXPECT_TRUE(VRK_GetAudioBackend()->LoadSound(501, "a.wav"));
    EXPECT_EQ(AudioSystem_GetLoadedCount(), 1);
    // A champion's gender cry goes to engine channel 28 (audio channel 30).
    service.Clear();
    // Gender M plays slot 1012 and F plays 1002. Both are recorded at volume 200, so this path
    // does not cut the volume to 100 as the positional one does.
    VRKChampion man, woman;
    man.SetGender('M');
    woman.SetGender('F');
    EXPECT_TRUE(man.PlayGenderSound());
    EXPECT_TRUE(woman.PlayGenderSound());
    EXPECT_EQ(service.Calls("schedule "), (std::vector<std::string>{Schedule(1012, 30, 200), Schedule(1002, 30, 200)}));
    service.Clear();
    qdltest::Capture([] { AudioSystem_Init(true); });
    // The order counts: the service is enabled first, then initialised, then started.
    EXPECT_EQ(service.Calls(), (std::vector<std::string>{"enable 1", "init", "start"}));
    AudioSystem_SetListener(nullptr);
    delete listener;
    // The backend is shared by the whole process. Clearing it keeps the world sounds of later
    // tests away from the front end.
    VRK_SetAudioBackend(nullptr);
}

// The arguments are slot, channel and volume. The channel is the C++ remainder by 2, which keeps
// the sign of the left side: 5 gives 1 and -3 gives -1. Music goes to that audio channel directly,
// without the 2 that plain plays add.
TEST(EngineAudio, MusicGoesToChannelMod2WithTheSignKept) {
    RecordingService service;
    std::string out = qdltest::Capture([] {
                          AudioSystem_PlayMusic(2, 0, 100);
                          AudioSystem_PlayMusic(1, 5, 80);
                          AudioSystem_PlayMusic(3, -3, 60);
                      }).out;
    EXPECT_EQ(service.Calls(),
              (std::vector<std::string>{Schedule(2, 0, 100), Schedule(1, 1, 80), Schedule(3, -1, 60)}));
    EXPECT_NE(out.find("Play music 2 @100\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Play music 3 @60\n"), std::string::npos) << out;
    // Plain plays: engine channel + 2; as music, engine channels 0 and 1 in turn.
    service.Clear();
    AudioSystem_PlayOnChannel(7, 10, 90);
    AudioSystem_PlaySoundAsMusic(8);
    AudioSystem_PlaySoundAsMusic(8);
    AudioSystem_PlaySoundAsMusic(8);
    // Engine channel 10 becomes audio 12; the three plays as music take engine channels 0, 1, 0,
    // which are audio 2, 3, 2.
    EXPECT_EQ(ScheduledChannels(service), (std::vector<int>{12, 2, 3, 2}));
}

TEST(EngineAudio, StopAllAndTheFadeSetTheServicesChannelsOnly) {
    RecordingService service;
    EXPECT_TRUE(AudioSystem_StopAll());
    EXPECT_TRUE(AudioSystem_IsStopped());
    std::vector<std::string> zero;
    for (int c = 0; c < 32; ++c) zero.push_back("volume " + std::to_string(c) + " 0");
    EXPECT_EQ(service.Calls(), zero);
    // A play clears the stop flag.
    AudioSystem_PlayOnChannel(1, 0, 100);
    EXPECT_FALSE(AudioSystem_IsStopped());

    service.Clear();
    std::string out = qdltest::Capture([] { AudioSystem_FadeOutNow(50); }).out;
    EXPECT_NE(out.find("Executing audio channels fading out for 50 millis ...\n"), std::string::npos);
    std::vector<std::string> want;
    // A fade of 50 ms makes five steps, one per 10 ms, each 51 lower than the last. It begins at
    // full volume and its last step is 51, so the fade itself sends no 0. Each step sets all 32
    // channels before the next begins, which makes 160 calls in order.
    for (int v : {255, 204, 153, 102, 51})
        for (int c = 0; c < 32; ++c) want.push_back("volume " + std::to_string(c) + " " + std::to_string(v));
    EXPECT_EQ(service.Calls(), want);
}

TEST(EngineAudio, StopAllEndsARunningFadeThread) {
    RecordingService service;
    qdltest::Capture([&] {
        // 5000 ms would be 500 steps, long enough for the fade to be still running when it is
        // stopped.
        AudioSystem_StartChannelsFadeOut(5000);
        // Two whole steps of 32 calls prove that the thread is at work. A failed ASSERT here
        // leaves the lambda only, and the checks after the capture still run.
        ASSERT_TRUE(qdltest::WaitFor([&] { return service.Calls("volume ").size() >= 64; }));
        AudioSystem_StopAll();
        // Counted after the stop, so the 32 zero volumes that AudioSystem_StopAll sends are
        // already included.
        const size_t after = service.Calls().size();
        // The condition is never true, so this is a plain pause in which a thread still running
        // would add several more steps.
        qdltest::WaitFor([] { return false; }, 100);
        // At most the step that was under way finishes.
        EXPECT_LE(service.Calls().size(), after + 32);
    });
    const std::vector<std::string> calls = service.Calls("volume ");
    EXPECT_EQ(calls.front(), "volume 0 255");
    EXPECT_LT(calls.size(), 500u * 32u);
}

TEST(EngineAudio, NextSlotsAndCounters) {
    RecordingService service;
    EXPECT_EQ(AudioSystem_GetNextSlot(), 501);
    // A fixed low slot (the splash music) does not pull the next slot down.
    EXPECT_TRUE(AudioSystem_LoadSound(2, "vrkdata/master/musics/intro2.wav"));
    EXPECT_EQ(AudioSystem_GetNextSlot(), 501);
    EXPECT_EQ(AudioSystem_GetLoadedCount(), 1);
    EXPECT_EQ(AudioSystem_GetLoadTotal(), 1);
    EXPECT_TRUE(AudioSystem_IsSlotLoaded(2));

    // A failed load into the next slot still advances it.
    service.failText = "missing";
    int slot = 0;
    EXPECT_FALSE(AudioSystem_LoadSoundNextSlot("missing.wav", &slot));
    EXPECT_EQ(slot, 501);
    EXPECT_EQ(AudioSystem_GetNextSlot(), 502);
    EXPECT_EQ(AudioSystem_GetLoadedCount(), 1);
    char name[1024];
    // The last file name is noted for failed loads too.
    EXPECT_STREQ(AudioSystem_GetLastFileName(name, sizeof name), "missing.wav");
    // A plain failed load leaves the slot where it is.
    EXPECT_FALSE(AudioSystem_LoadSound(600, "missing2.wav"));
    EXPECT_EQ(AudioSystem_GetNextSlot(), 502);
    // Without a place to return the slot the call fails before it reaches the service: the last
    // recorded load is still the one for slot 600.
    EXPECT_FALSE(AudioSystem_LoadSoundNextSlot("a.wav", nullptr));
    EXPECT_EQ(service.Calls("load ").back(), "load 600 missing2.wav");

    // The table's slots and the creature attack sounds are skipped.
    struct Skip {
        int loaded, next;
    } skips[] = {{699, 707}, {1501, 1529}, {1529, 1534}, {1549, 1557}, {3248, 3281}};
    // After a load the next slot is the one behind it, moved past any reserved range. Loading 699
    // would give 700, but 700 to 706 belong to the table, so the answer is 707. The rows rise,
    // because a lower slot does not pull the next slot back.
    for (const Skip& s : skips) {
        EXPECT_TRUE(AudioSystem_LoadSound(s.loaded, "b.wav"));
        EXPECT_EQ(AudioSystem_GetNextSlot(), s.next) << s.loaded;
    }
    EXPECT_TRUE(AudioSystem_LoadSoundNextSlot("c.wav", &slot));
    EXPECT_EQ(slot, 3281);
    // Slot 2, the five rows above and slot 3281 make seven; failed loads are not counted.
    EXPECT_EQ(AudioSystem_GetLoadedCount(), 7);
    EXPECT_EQ(AudioSystem_GetLoadTotal(), 7);

    // The file name is cut to 1023 characters.
    const std::string longPath(1500, 'x');
    AudioSystem_LoadSound(4000, longPath.c_str());
    EXPECT_EQ(std::string(AudioSystem_GetLastFileName(name, sizeof name)), longPath.substr(0, 1023));
}

TEST(EngineAudio, ToggleVolumeFlipsTheServicesFlag) {
    RecordingService service;
    // The flag starts on, so the first call turns it off. The second turns it on again, which also
    // leaves it as it was for other tests.
    AudioSystem_ToggleVolume();
    AudioSystem_ToggleVolume();
    EXPECT_EQ(service.Calls(), (std::vector<std::string>{"volume-on 0", "volume-on 1"}));
}

TEST(EngineAudio, LoadSoundsLoadsTheWholeTableInItsOrder) {
    RecordingService service;
    VRKEngine engine;
    VRK_InstallEngineHooks(&engine);  // as the launch wires it
    const std::string out = qdltest::Capture([&] { EXPECT_TRUE(engine.LoadSounds()); }).out;
    // Exactly three dots in the whole output also means that no file name is printed, since each
    // would bring a dot of its own.
    EXPECT_EQ(qdltest::CountOf(out, "."), 3u) << out;
    const std::vector<std::string> loads = service.Calls("load ");
    const auto table = VRK_EngineSoundTable();
    // Must hold before the loop, which uses the table's index on the recorded loads.
    ASSERT_EQ(loads.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(loads[i], "load " + std::to_string(table[i].first) + " " + table[i].second);
    // The table may name a slot more than once. Loads run in table order, so the last row is the
    // one that stays; a slot without a row gives an empty path.
    auto loadOf = [&](int slot) {
        std::string last;
        for (const auto& [s, path] : table)
            if (s == slot) last = path;
        return last;
    };
    EXPECT_EQ(loads.front(), "load 9 VRKdata/sounds/bumping.wav");
    EXPECT_EQ(loadOf(1528), "VRKdata/sounds/bumping.wav");
    EXPECT_EQ(loadOf(98), "VRKdata/Sounds/Weapons/Standard/Knock01.wav");  // replaces Knock.wav
    EXPECT_EQ(loadOf(94), "VRKdata/Sounds/Weapons/Standard/Knock05.wav");
    EXPECT_EQ(loadOf(706), "VRKdata/sounds/slime - move.wav");
    EXPECT_EQ(loadOf(1524), "VRKdata/master/tilesets/classic/hit.wav");
    EXPECT_EQ(loadOf(1556), "VRKdata/master/sounds/Locked.wav");
    // Every slot of 9..1556 the table names, and no other.
    std::vector<int> slots;
    for (const auto& row : table) slots.push_back(row.first);
    // std::unique drops only neighbouring duplicates, so the slots are sorted first.
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    // The sum is 81 different slots.
    EXPECT_EQ(slots.size(), 2u + 7u + 5u + 3u + 2u + 6u + 6u + 8u + 8u + 26u + 1u + 3u + 4u);
    for (int s : slots) EXPECT_TRUE(AudioSystem_IsTableSlot(s)) << s;
    // 501 and 1529 are slots that AudioSystem_GetNextSlot hands out, so neither may belong to the
    // table.
    EXPECT_FALSE(AudioSystem_IsTableSlot(501));
    EXPECT_FALSE(AudioSystem_IsTableSlot(1529));
}

TEST(AudioLoadThread, LoadsOnItsOwnThreadAndSaysHowItWent) {
    RecordingService service;
    service.failText = "missing";
    std::string out = qdltest::Capture([] {
                          VRKController_LoadAudioFileNow(2, "vrkdata/master/musics/intro2.wav");
                          VRKController_LoadAudioFileNow(4, "missing.wav");
                      }).out;
    EXPECT_NE(out.find("Loading sound/music vrkdata/master/musics/intro2.wav ... "
                       "(snd/aud:vrkdata/master/musics/intro2.wav) done.\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Loading sound/music missing.wav ... (snd/aud:missing.wav) failed.\n"), std::string::npos)
        << out;

    // On a thread of its own, the path cut to 511 characters.
    const std::string longPath = std::string(600, 'p') + ".wav";
    out = qdltest::Capture([&] {
              EXPECT_TRUE(VRKController_StartLoadAudioFile(1, longPath.c_str()));
              EXPECT_TRUE(qdltest::WaitFor([] { return AudioSystem_IsSlotLoaded(1); }));
              // The slot can count as loaded before the thread has printed its last words; the
              // pause lets them fall inside the capture.
              qdltest::WaitFor([] { return false; }, 50);
          }).out;
    EXPECT_NE(out.find("Starting new thread for function (Thread_LoadAudioFile)"), std::string::npos) << out;
    EXPECT_EQ(service.Calls("load 1 ").back(), "load 1 " + longPath.substr(0, 511));
    Thread_LoadAudioFile(nullptr);  // an invalid record: nothing
}

}  // namespace
