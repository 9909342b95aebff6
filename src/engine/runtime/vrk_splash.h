// The splash's timed stages: the copyright picture fading in and out with
// the first intro music, the splash picture with its longer hold, and the
// entrance waiting for the player's space. They run only while the
// intro-skip switch is off; it starts on and nothing in the program turns
// it off, so the launch shows the bare splash.
//
// A stage polls every 25 ms with its stopwatch's elapsed milliseconds t:
// the fade level is t / 1000 while t <= 1000; once t passes the hold mark
// the fading flag is set and the level falls as (fade time - (t - mark)) /
// 1000, at least 0 (fade time 1000 ms); the stage ends when t >= mark +
// 1000 or the fade has reached 0. A skip request sets the fading flag,
// clears the request and fades from the current level at once (fade time =
// level x 1000, mark = t).
#pragma once

#include <cstdint>

// The time source of the stages: the stopwatch and the pause between
// polls. The launch uses the system's; tests drive their own.
class VRKSplashClock {
public:
    virtual ~VRKSplashClock() = default;
    virtual void Restart() = 0;
    virtual int64_t Elapsed() = 0;  // ms since Restart
    virtual void Sleep(int milliseconds) = 0;
};
// The system's: the process's stopwatch and sleep. Each engine has one
// (VRK_SystemSplashClock() is the current engine's).
class VRKSystemSplashClock : public VRKSplashClock {
public:
    void Restart() override;
    int64_t Elapsed() override;
    void Sleep(int milliseconds) override;
};
VRKSplashClock* VRK_SystemSplashClock();

struct VRKSplashStage {
    int holdMark = 2000;  // ms
    // A music loaded into this slot unless already loaded and queued on
    // channel 0 at volume 100 once loaded and past the mark; -1 none.
    int musicSlot = -1;
    const char* musicPath = nullptr;
    // AudioSystem_StartChannelsFadeOut(1000) once, when the fade begins.
    bool fadeOutChannels = false;
};

constexpr int kSplashPollMs = 25;
constexpr int kSplashFadeMs = 1000;
constexpr int kSplashCopyrightHold = 2000;
constexpr int kSplashPictureHold = 10000;
constexpr const char* kSplashCopyrightPicture = "vrkdata/system/graphics/interface/copyright.bmp";
constexpr const char* kSplashFirstMusic = "vrkdata/master/musics/intro1.wav";
constexpr const char* kSplashSecondMusic = "vrkdata/master/musics/intro2.wav";

// One timed stage on the clock (restarted by the caller).
void VRK_RunSplashStage(const VRKSplashStage& stage, VRKSplashClock* clock);
// Polls every 25 ms until a skip request, then fades the channels out over
// 1000 ms, sets the fading flag and clears the request.
void VRK_WaitForSplashSkip(VRKSplashClock* clock);

// The intro-skip switch (starts on).
bool VRK_IntroSkipSwitch();
void VRK_SetIntroSkipSwitch(bool on);

// The splash with its timed stages: the splash screen, the copyright
// picture (texture 2) and stage 1 with the first music in slot 1, then the
// second music loading into slot 2 and stage 2 (hold 10000 ms, channels
// faded out), a 250 ms pause, the entrance screen and stage 3.
void VRKController_PlayTimedSplash(VRKSplashClock* clock);
