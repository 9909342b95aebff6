// Camera presets, the view line, and the switch bank: each switch flips its
// byte (and what it steers) and prints its line where it has one.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/world/vrk_hands.h"
#include "engine/world/vrk_movement.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_view_switches.h"
#include "engine_fixture.h"
#include "support/test_support.h"
#include "switch_cases.h"

namespace {

// The status sink is a plain function pointer and its lambda cannot capture anything, so the text
// has to land in a global. It keeps its value from one test to the next.
std::string g_status;

// The two-map world with a party at (3, 3) as the local player and the status text caught in
// g_status. The sink is global, so the destructor puts the former one back.
struct ViewWorld {
    vrkfix::TwoMapWorld w;
    // Handed to the engine by AddObject in the constructor, so the destructor here does not delete
    // it.
    VRKPlayer* party = new VRKPlayer();
    VRKStatusSink before = nullptr;
    ViewWorld() {
        party->iMap = 0;
        w.engine.AddObject(party, 0, 3, 3);
        w.engine.SetPlayer(0, party);
        before = VRK_SetStatusSink([](const char* text) { g_status = text; });
    }
    ~ViewWorld() { VRK_SetStatusSink(before); }
};

TEST(ViewSettings, PresetsCycleThroughFourAndReportTheView) {
    ViewWorld v;
    VRKEngine& e = v.w.engine;
    // The steps below count from preset 0, so another start would make the rest meaningless.
    ASSERT_EQ(e.View().iCameraPreset, 0);
    EXPECT_EQ(VRK_CyclePreset(), 1);
    // The line mixes two sources: ALT is the height of the party and H its head pitch, while the
    // preset, FOVy and TCROP come from the view settings.
    EXPECT_EQ(g_status, "V=1 FOVy=50.0\n H=-90.0 ALT=0.6 TCROP=50");
    EXPECT_FLOAT_EQ(v.party->f3Position.z, 0.6f);
    // Three more steps lead from 1 over 2 and 3 back to 0. The preset then writes its values anew,
    // including the party's pitch and height.
    for (int i = 0; i < 3; ++i) VRK_CyclePreset();
    EXPECT_EQ(e.View().iCameraPreset, 0);
    EXPECT_EQ(g_status, "V=0 FOVy=45.0\n H=-80.0 ALT=0.7 TCROP=0");
    EXPECT_FLOAT_EQ(v.party->f3HeadRotation.x, -80.0f);
    EXPECT_EQ(e.View().dFieldOfViewY, 45.0);
    EXPECT_EQ(e.View().iTopCrop, 0);
    // No bound on the field of view: it goes through 0 to negative values.
    for (int i = 0; i < 10; ++i) VRK_AdjustFieldOfView(v.party, -5);
    // Ten steps of -5 from 45 make -5. The +50 that follows restores 45, so the next status line
    // differs from preset 0 by the pitch alone: -80 + 2.5 = -77.5.
    EXPECT_EQ(e.View().dFieldOfViewY, -5.0);
    VRK_AdjustFieldOfView(v.party, 50);
    VRK_AdjustPitch(v.party, 2.5f);
    EXPECT_EQ(g_status, "V=0 FOVy=45.0\n H=-77.5 ALT=0.7 TCROP=0");
    VRK_AdjustPitch(v.party, -2.5f);
}

TEST(ViewSettings, NoPartyNoViewLine) {
    // A marker text shows that the sink was not called; an empty string could not tell that from
    // an empty line. No ViewWorld is set up here, so there is no party to report on.
    g_status = "untouched";
    EXPECT_EQ(VRK_ShowViewInfo(), 0);
    EXPECT_EQ(g_status, "untouched");
}

TEST(ViewSettings, EverySwitchFlipsItsByteAndSaysItsLine) {
    ViewWorld v;
    VRKEngine& e = v.w.engine;
    // The helper calls each switch twice, so a byte ends as it began and the rows do not disturb
    // each other. A null line demands that the switch prints nothing at all.
    vrkfix::ExpectEverySwitchFlips(
        e, {
               {VRK_SwitchTeleporters, &e.bTeleporters, nullptr},
               {VRK_SwitchVertexLighting, &e.View().bVertexLighting, "SWITCH INTERTILE LIGHTS: %d\n"},
               {VRK_SwitchPermanentLight, &e.View().bPermanentLight, "SWITCH PERMANENT LIGHT: %d\n"},
               {VRK_SwitchLightCalculation, &e.View().bLightCalculation, "SWITCH LIGHT CALCULATION: %d\n"},
               {VRK_SwitchSkyLight, &e.View().bSkyLight, "SWITCH SKY LIGHT: %d\n"},
               {VRK_SwitchCreatureUpdates, &e.bCreatureUpdates, "SWITCH UPDATE CREATURES: %d\n"},
               {VRK_SwitchNoClip, &e.bNoClip, nullptr},
               {VRK_SwitchTorchLight, &e.View().bTorchLight, nullptr},
               {VRK_SwitchStatistics, &e.View().bStatisticsPrint, nullptr},
           });
}

TEST(ViewSettings, RateSwitchesSetStepAndTimeFactor) {
    ViewWorld v;
    VRKEngine& e = v.w.engine;
    EXPECT_FLOAT_EQ(VRK_StepIncrement(&e), 0.12f);
    // On gives 0.02 and 0.06, off gives 0.5 and 1.5; the turn step is three times the move step in
    // both states.
    VRK_SwitchFineSteps();
    EXPECT_FLOAT_EQ(e.fMoveStep, 0.02f);
    EXPECT_FLOAT_EQ(e.fTurnStep, 0.06f);
    VRK_SwitchFineSteps();
    EXPECT_FLOAT_EQ(e.fMoveStep, 0.5f);
    EXPECT_FLOAT_EQ(e.fTurnStep, 1.5f);
    VRK_SwitchSlowMotion();
    EXPECT_FLOAT_EQ(e.fTimeFactor, 0.1f);
    // The second switch replaces the factor and does not multiply it: 0.025, not 0.1 * 0.025.
    // Switching it off writes 1.0 whatever the other switch says.
    VRK_SwitchVerySlowMotion();
    EXPECT_FLOAT_EQ(e.fTimeFactor, 0.025f);
    VRK_SwitchVerySlowMotion();
    EXPECT_FLOAT_EQ(e.fTimeFactor, 1.0f) << "slow motion is still on, but the factor is shared";
    VRK_SwitchSlowMotion();
    EXPECT_FLOAT_EQ(e.fTimeFactor, 1.0f);
}

TEST(ViewSettings, CountersWrap) {
    VRKEngine e;  // current: the counters are its
    EXPECT_EQ(VRK_CycleChampionOrder(), 1);
    EXPECT_EQ(VRK_CycleChampionOrder(), 2);
    EXPECT_EQ(VRK_CycleChampionOrder(), 3);
    // The return value is the count before the wrap, the stored rotation the one after it: the
    // fourth call returns 4 and leaves 0. The spare counter below returns the wrapped value
    // itself, 1, 2, 0.
    EXPECT_EQ(VRK_CycleChampionOrder(), 4) << "the call that wraps";
    EXPECT_EQ(e.View().iChampionRotation, 0);
    EXPECT_EQ(VRK_CycleSpareCounter(), 1);
    EXPECT_EQ(VRK_CycleSpareCounter(), 2);
    EXPECT_EQ(VRK_CycleSpareCounter(), 0);
}

}  // namespace

// Motion and light decay must read the same time factor; if one ignored it, slow motion would let
// lights burn down too fast beside the objects, or the reverse.
TEST(ViewSettings, SlowMotionSlowsObjectMotionAndLightDecayByTheSameFactor) {
    struct Case {
        const char* what;
        uint8_t (*sw)(VRKEngine*);
        float factor;
    };
    // A null switch stands for normal speed, so the loop tests the pointer before both calls.
    const Case cases[] = {{"normal", nullptr, 1.0f},
                          {"slow motion", &VRK_SwitchSlowMotion, 0.1f},
                          {"very slow motion", &VRK_SwitchVerySlowMotion, 0.025f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewWorld v;
        VRKEngine& e = v.w.engine;
        if (c.sw != nullptr) c.sw(&e);
        EXPECT_FLOAT_EQ(e.fTimeFactor, c.factor);
        auto* stone = new VRKItem();
        stone->iMap = 0;
        stone->SetPosition({3.0f, 3.0f, 0.5f});
        e.AddObject(stone, 0, 3, 3);
        stone->bActiveUpdate = 1;
        // Gravity and acceleration are off, so the speed alone moves the stone. One update takes x
        // from 3 to 3.2, 3.02 or 3.005 for the factors 1, 0.1 and 0.025.
        stone->bUseGravity = 0;
        stone->f3Direction = {1.0f, 0.0f, 0.0f};
        stone->f3Speed = {0.2f, 0.0f, 0.0f};
        stone->f3Acceleration = {0.0f, 0.0f, 0.0f};
        stone->UpdateMove();
        EXPECT_NEAR(stone->f3Position.x, 3.0f + 0.2f * c.factor, 1e-5);
        auto* light = new VRKLight();
        light->iMap = 0;
        e.AddObject(light, 0, 3, 3);
        light->fPower = 1.0f;
        light->fDecay = 0.2f;
        light->UpdateCycle(true);
        // One update takes 0.2 times the factor from the power, which leaves 0.8, 0.98 or 0.995.
        EXPECT_NEAR(light->fPower, 1.0f - 0.2f * c.factor, 1e-5);
        if (c.sw != nullptr) c.sw(&e);  // off again
        EXPECT_FLOAT_EQ(e.fTimeFactor, 1.0f);
    }
}
