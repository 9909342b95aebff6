// The splash's timed stages on a clock of the test: the fade in, the hold,
// the fade out, a skip fading from the level reached, the first music
// queued past the hold mark, the channels' fade-out of the second stage,
// the entrance waiting for the skip, and the whole timed splash in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/runtime/vrk_engine_audio.h"
#include "engine/runtime/vrk_input.h"
#include "engine/runtime/vrk_runtime_state.h"
#include "engine/runtime/vrk_splash.h"
#include "engine/runtime/vrk_window_hooks.h"
#include "recording_service.h"
#include "support/test_support.h"

namespace {

using rtfix::RecordingService;

// Time moves only when the stage sleeps; each sleep notes the level the
// stage set and may act (a key press) at that time.
struct TestClock : VRKSplashClock {
    int64_t now = 0;
    std::map<int64_t, float> levels;  // at each poll
    std::function<void(int64_t)> atPoll;
    void Restart() override { now = 0; }
    int64_t Elapsed() override { return now; }
    void Sleep(int ms) override {
        levels[now] = VRKController_FadeLevel();
        if (atPoll) atPoll(now);
        now += ms;
    }
};

// The player presses space while the clock shows t.
void SkipAt(TestClock& clock, int64_t t) {
    clock.atPoll = [t](int64_t now) {
        if (now == t) VRK_Runtime().bIntroSkipRequest = 1;
    };
}

void ResetIntro() {
    VRK_Runtime().bIntroWait = 0;
    VRK_Runtime().bIntroFading = 0;
    VRK_Runtime().bIntroSkipRequest = 0;
    VRKController_SetFadeLevel(0.001f);
}

// The fade thread of the channels ends before the service goes.
void EndFades(RecordingService&) {
    qdltest::Capture([] {
        qdltest::WaitFor([] { return false; }, 50);
        AudioSystem_StopAll();
        qdltest::WaitFor([] { return false; }, 100);
    });
}

TEST(SplashStage, FadesInHoldsFadesOutAndQueuesTheMusicPastTheMark) {
    RecordingService service;
    ResetIntro();
    AudioSystem_LoadSound(1, "intro1.wav");  // the music is there already: no new load
    service.Clear();
    TestClock clock;
    size_t scheduledBefore2025 = 0;
    clock.atPoll = [&](int64_t t) {
        if (t <= 2000) scheduledBefore2025 = service.Calls("schedule ").size();
    };
    clock.now = 250;  // the copyright picture's pause
    VRKSplashStage stage;
    stage.holdMark = 2000;
    stage.musicSlot = 1;
    stage.musicPath = "intro1.wav";
    qdltest::Capture([&] { VRK_RunSplashStage(stage, &clock); });
    EXPECT_EQ(clock.now, 3000);  // mark + the fade time
    EXPECT_FLOAT_EQ(clock.levels.at(250), 0.25f);
    EXPECT_FLOAT_EQ(clock.levels.at(500), 0.5f);
    EXPECT_FLOAT_EQ(clock.levels.at(1500), 1.0f);  // held
    EXPECT_FLOAT_EQ(clock.levels.at(2000), 1.0f);
    EXPECT_FLOAT_EQ(clock.levels.at(2500), 0.5f);
    EXPECT_FLOAT_EQ(VRKController_FadeLevel(), 0.0f);
    EXPECT_EQ(VRK_Runtime().bIntroFading.load(), 1);
    EXPECT_EQ(scheduledBefore2025, 0u);
    EXPECT_EQ(service.Calls("schedule "), std::vector<std::string>{"schedule 1 ch 0 delay 0 vol 100"});
    EXPECT_TRUE(service.Calls("load ").empty());
}

TEST(SplashStage, ASkipFadesFromTheLevelReachedAndTheSecondStageFadesTheChannelsOnce) {
    RecordingService service;
    ResetIntro();
    TestClock clock;
    SkipAt(clock, 500);
    VRKSplashStage stage;
    stage.holdMark = 10000;
    stage.fadeOutChannels = true;
    const std::string out = qdltest::Capture([&] { VRK_RunSplashStage(stage, &clock); }).out;
    // Skipped at 525 with the level at 0.5: gone 500 ms later, long before
    // the hold mark.
    EXPECT_EQ(clock.now, 1025);
    EXPECT_FLOAT_EQ(clock.levels.at(525), 0.5f);
    EXPECT_FLOAT_EQ(clock.levels.at(775), 0.25f);
    EXPECT_EQ(VRK_Runtime().bIntroSkipRequest.load(), 0);
    EXPECT_EQ(VRK_Runtime().bIntroFading.load(), 1);
    size_t fades = 0;
    for (size_t at = out.find("(AudioSystem_ExecuteChannelsFadeOut)"); at != std::string::npos;
         at = out.find("(AudioSystem_ExecuteChannelsFadeOut)", at + 1))
        ++fades;
    EXPECT_EQ(fades, 1u) << out;
    EndFades(service);
}

TEST(SplashStage, TheEntranceWaitsForTheSkip) {
    RecordingService service;
    ResetIntro();
    TestClock clock;
    SkipAt(clock, 5000);
    const std::string out = qdltest::Capture([&] { VRK_WaitForSplashSkip(&clock); }).out;
    EXPECT_EQ(clock.now, 5025);
    EXPECT_EQ(VRK_Runtime().bIntroFading.load(), 1);
    EXPECT_EQ(VRK_Runtime().bIntroSkipRequest.load(), 0);
    EXPECT_NE(out.find("(AudioSystem_ExecuteChannelsFadeOut)"), std::string::npos);
    EndFades(service);
}

std::vector<std::string>* g_screens = nullptr;

TEST(SplashStage, TheTimedSplashRunsItsStagesInOrder) {
    RecordingService service;
    ResetIntro();
    const VRKWindowHooks saved = VRK_WindowHooks();
    std::vector<std::string> screens;
    g_screens = &screens;
    VRKWindowHooks hooks;
    hooks.setupSplashScreen = [] { g_screens->push_back("splash"); };
    hooks.setupEntranceScreen = [] { g_screens->push_back("entrance"); };
    hooks.loadTexture = [](const char* path, int id) {
        g_screens->push_back(std::string(path) + " " + std::to_string(id));
        return true;
    };
    VRK_SetWindowHooks(hooks);
    TestClock clock;
    bool entered = false;
    clock.atPoll = [&](int64_t) {
        if (!entered && screens.size() == 3) {
            entered = true;
            VRK_Runtime().bIntroSkipRequest = 1;
        }
    };
    qdltest::Capture([&] {
        VRKController_PlayTimedSplash(&clock);
        EXPECT_TRUE(qdltest::WaitFor([&] { return service.Calls("load ").size() >= 2; }));
    });
    VRK_SetWindowHooks(saved);
    EXPECT_EQ(screens, (std::vector<std::string>{"splash", std::string(kSplashCopyrightPicture) + " 2", "entrance"}));
    // Stage 2 ran its whole hold (clock restarted at 0): 11000 ms, then the
    // entrance's 250 ms pause and one poll before the skip was seen.
    EXPECT_EQ(clock.now, 11000 + 250 + 25);
    auto loads = service.Calls("load ");
    std::sort(loads.begin(), loads.end());
    EXPECT_EQ(loads, (std::vector<std::string>{std::string("load 1 ") + kSplashFirstMusic,
                                               std::string("load 2 ") + kSplashSecondMusic}));
    EXPECT_EQ(VRK_Runtime().bIntroWait.load(), 1);
    EndFades(service);
    ResetIntro();
}

}  // namespace
