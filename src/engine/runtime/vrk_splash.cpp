/*
 * Plays the timed intro by polling a clock and writing the fade level that the intro screens read.
 * The input callback and these loops talk through the runtime's atomic intro flags, so a stage
 * must be entered with its flags and stopwatch already reset.
 */
#include "engine/runtime/vrk_splash.h"

#include <algorithm>
#include <atomic>

#include "core/sys_services.h"
#include "engine/runtime/vrk_audio_load.h"
#include "engine/runtime/vrk_engine_audio.h"
#include "engine/runtime/vrk_input.h"
#include "engine/runtime/vrk_runtime_state.h"
#include "engine/runtime/vrk_window_hooks.h"
#include "platform/clock.h"

void VRKSystemSplashClock::Restart() { SysStopwatchStart(); }
int64_t VRKSystemSplashClock::Elapsed() { return SysStopwatchElapsed(); }
void VRKSystemSplashClock::Sleep(int milliseconds) { PlatformSleepMs(milliseconds); }

VRKSplashClock* VRK_SystemSplashClock() { return &VRK_Runtime().xSplashClock; }

bool VRK_IntroSkipSwitch() { return VRK_Runtime().bIntroSkip; }
void VRK_SetIntroSkipSwitch(bool on) { VRK_Runtime().bIntroSkip = on; }

void VRK_RunSplashStage(const VRKSplashStage& stage, VRKSplashClock* clock) {
    if (clock == nullptr) return;
    int64_t mark = stage.holdMark;
    float fadeTime = float(kSplashFadeMs);
    float level = VRKController_FadeLevel();
    bool fading = false, queued = false;
    // The load may finish during the stage, so the loop keeps asking whether the slot is loaded.
    if (stage.musicSlot >= 0 && !AudioSystem_IsSlotLoaded(stage.musicSlot) && stage.musicPath != nullptr)
        VRKController_StartLoadAudioFile(stage.musicSlot, stage.musicPath);
    // Runs its body once per stage, whether a skip or the hold mark comes first.
    auto beginFade = [&] {
        if (fading) return;
        fading = true;
        VRK_Runtime().bIntroFading = 1;
        if (stage.fadeOutChannels) AudioSystem_StartChannelsFadeOut(kSplashFadeMs);
    };
    for (;;) {
        const int64_t t = clock->Elapsed();
        if (VRK_Runtime().bIntroSkipRequest) {
            beginFade();
            VRK_Runtime().bIntroSkipRequest = 0;
            // A skip at level 0.4 leaves 400 ms of fade, so the slope stays the same as in a full
            // fade.
            fadeTime = level * float(kSplashFadeMs);
            mark = t;
        }
        if (stage.musicSlot >= 0 && !queued && t > mark && AudioSystem_IsSlotLoaded(stage.musicSlot)) {
            AudioSystem_QueueSound(stage.musicSlot, 0, 0, 100);
            queued = true;
        }
        if (!fading && t <= kSplashFadeMs) level = float(t) / float(kSplashFadeMs);
        if (t > mark) {
            beginFade();
            // With mark 2000 and a full fade, t = 2500 gives (1000 - 500) / 1000 = 0.5.
            level = std::max(0.0f, (fadeTime - float(t - mark)) / float(kSplashFadeMs));
        }
        VRKController_SetFadeLevel(level);
        // The level is stored before this test, so a finished stage leaves the screen at 0.
        if (t >= mark + kSplashFadeMs || (fading && level <= 0.0f)) return;
        clock->Sleep(kSplashPollMs);
    }
}

void VRK_WaitForSplashSkip(VRKSplashClock* clock) {
    if (clock == nullptr) return;
    while (!VRK_Runtime().bIntroSkipRequest) clock->Sleep(kSplashPollMs);
    AudioSystem_StartChannelsFadeOut(kSplashFadeMs);
    VRK_Runtime().bIntroFading = 1;
    VRK_Runtime().bIntroSkipRequest = 0;
}

void VRKController_PlayTimedSplash(VRKSplashClock* clock) {
    if (clock == nullptr) return;
    const VRKWindowHooks window = VRK_WindowHooks();
    if (window.setupSplashScreen != nullptr) window.setupSplashScreen();
    // The first poll starts from this stored level if t is already past the fade-in.
    VRKController_SetFadeLevel(0.001f);
    SysReseedRandom();
    (void)RandomInt(1000);
    clock->Restart();
    // Stage 1: the copyright picture with the first music.
    if (window.loadTexture != nullptr) window.loadTexture(kSplashCopyrightPicture, 2);
    // The stopwatch is already running, so the first poll comes at about t = 250 and the picture
    // starts near level 0.25.
    clock->Sleep(250);
    VRKSplashStage copyright;
    copyright.holdMark = kSplashCopyrightHold;
    copyright.musicSlot = 1;
    copyright.musicPath = kSplashFirstMusic;
    VRK_RunSplashStage(copyright, clock);
    // Stage 2: the splash picture while the second music loads.
    VRK_Runtime().bIntroFading = 0;
    // A request left over from stage 1 would end this stage at its first poll.
    VRK_Runtime().bIntroSkipRequest = 0;
    VRKController_StartLoadAudioFile(2, kSplashSecondMusic);
    VRK_Runtime().bIntroWait = 1;
    // Hold marks count from the restart, so each timed stage needs its own.
    clock->Restart();
    VRKSplashStage picture;
    picture.holdMark = kSplashPictureHold;
    picture.fadeOutChannels = true;
    VRK_RunSplashStage(picture, clock);
    // Stage 3: the entrance until the player's space.
    AudioSystem_StopAll();
    VRK_Runtime().bIntroWait = 1;
    VRK_Runtime().bIntroFading = 0;
    VRK_Runtime().bIntroSkipRequest = 0;
    clock->Sleep(250);
    if (window.setupEntranceScreen != nullptr) window.setupEntranceScreen();
    VRK_WaitForSplashSkip(clock);
}
