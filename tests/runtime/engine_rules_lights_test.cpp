// Engine rules evaluated in their order, the torch flicker and the sky
// light sequences, the name tables loaded from the data's own files, and
// the main loop on a thread of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "engine/runtime/vrk_engine_rule.h"
#include "engine/runtime/vrk_launch_variants.h"
#include "engine/runtime/vrk_light_generators.h"
#include "engine/runtime/vrk_window_hooks.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_rand.h"
#include "engine/world/vrk_std_names.h"
#include "support/test_support.h"
#include "world/std_name_of.h"

namespace {

std::vector<std::string> g_runs;

struct Noting : VRKRuleOperation {
    explicit Noting(std::string n) : name(std::move(n)) {}
    ~Noting() override { g_runs.push_back("~" + name); }
    bool Run() override {
        g_runs.push_back(name);
        return false;
    }
    std::string name;
};

TEST(EngineRule, EvaluatesTheSecondListThenTheFirstInOrderAndOwnsItsOperations) {
    g_runs.clear();
    {
        VRKEngineRule* rule = VRKEngineRule_Create();
        EXPECT_TRUE(rule->AddToFirstList(new Noting("first a")));
        EXPECT_TRUE(rule->AddToSecondList(new Noting("second a")));
        EXPECT_TRUE(rule->AddToFirstList(new Noting("first b")));
        EXPECT_TRUE(rule->AddToSecondList(new Noting("second b")));
        EXPECT_FALSE(rule->AddToFirstList(nullptr));
        EXPECT_TRUE(rule->Evaluate());  // the operations' false answers do not count
        EXPECT_EQ(g_runs, (std::vector<std::string>{"second a", "second b", "first a", "first b"}));
        g_runs.clear();
        delete rule;
        EXPECT_EQ(g_runs.size(), 4u);  // every operation went with the rule
    }
    // A full list refuses the next one.
    VRKEngineRule rule;
    for (int i = 0; i < PointerList::kCapacity; ++i) ASSERT_TRUE(rule.AddToSecondList(new VRKRuleOperation()));
    VRKRuleOperation extra;
    EXPECT_FALSE(rule.AddToSecondList(&extra));

    VRKEngineRule* sample = VRKEngineRule_CreateSample();
    EXPECT_EQ(sample->xSecondList.Count(), 2);
    EXPECT_EQ(sample->xFirstList.Count(), 1);
    EXPECT_TRUE(sample->Evaluate());
    delete sample;
}

TEST(TorchFlicker, StepsEvenlyToTargetsPickedEvery5To29Calls) {
    VRK_SeedRand(7);
    VRK_ResetTorchFlicker();
    VRK_SetTorchDecay(false);
    float before = 0.0f, step = 0.0f;
    int run = 0;
    std::vector<int> runs;
    for (int i = 0; i < 2000; ++i) {
        const float level = VRK_TorchFlicker();
        const float d = level - before;
        // A new step starts a new run; within a run every step is the same.
        if (i == 0 || std::fabs(d - step) > 1e-6f) {
            if (i > 0) runs.push_back(run);
            step = d;
            run = 0;
        }
        ++run;
        EXPECT_GE(level, -1e-6f);
        EXPECT_LE(level, 0.0625f + 1e-6f);
        before = level;
    }
    ASSERT_GT(runs.size(), 40u);
    // Two targets in a row may give the same step and join their runs.
    for (size_t i = 0; i + 1 < runs.size(); ++i) EXPECT_GE(runs[i], 5) << i;
}

TEST(TorchFlicker, TheDecayPullsTheLevelDownToZero) {
    VRK_SeedRand(3);
    VRK_ResetTorchFlicker();
    VRK_SetTorchDecay(true);
    float level = 1.0f;
    for (int i = 0; i < 20; ++i) level = VRK_TorchFlicker();
    VRK_SetTorchDecay(false);
    EXPECT_FLOAT_EQ(level, 0.0f);
}

TEST(SkyLight, TwoSinesAdvancingAHundredthARadianAndWrapping) {
    VRK_ResetSkyLight();
    VRK_SetSkyLightSwitch(false);
    EXPECT_EQ(VRK_SkyLight(), 0.0f);
    VRK_SetSkyLightSwitch(true);
    // The switch off kept the angle at 0.
    EXPECT_NEAR(VRK_SkyLight(), std::sin(0.0) + std::sin(0.35) + 0.4, 1e-5);
    EXPECT_NEAR(VRK_SkyLight(), std::sin(0.01) + std::sin(0.36) + 0.4, 1e-5);
    // Around a = 4.3 the two sines pass -1.4 together: clamped at 0.
    VRK_ResetSkyLight();
    float lowest = 1.0f, last = 0.0f;
    for (int i = 0; i < 629; ++i) lowest = std::min(lowest, last = VRK_SkyLight());
    EXPECT_EQ(lowest, 0.0f);
    // 629 calls passed 6.283 once: the angle is back near 0.007.
    EXPECT_NEAR(VRK_SkyLight(), std::sin(0.007) + std::sin(0.357) + 0.4, 1e-3);
    VRK_SetSkyLightSwitch(false);
}

// The working folder is the runtime folder while fn runs.
template <class F>
void InFolder(const std::string& folder, F fn) {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    fn();
    ASSERT_EQ(chdir(here), 0);
}

TEST(DsbNameTables, TheDatasOwnTablesNameWeaponsClothesPotionsAndMiscItems) {
    qdltest::Capture([] { InFolder(QDL_RUNTIME_DIR, [] { VRKController_LoadDsbNameTables(); }); });
    EXPECT_EQ(vrkfix::StdNameOf(17, 0), "Eye of Time");
    EXPECT_EQ(vrkfix::StdNameOf(18, 0), "Cape");
    EXPECT_EQ(vrkfix::StdNameOf(20, 0), "Mon Potion");
    EXPECT_EQ(vrkfix::StdNameOf(22, 0), "Compass");
    // A folder with the weapons alone: the others fall back to numbers.
    qdltest::TempDir dir;
    dir.Write("qdl/DSB_Weapons.csv", std::string("#ID;STD NAME\n0;Sword\n"));
    qdltest::Captured c = qdltest::Capture([&] { InFolder(dir.Path(), [] { VRKController_LoadDsbNameTables(); }); });
    EXPECT_EQ(vrkfix::StdNameOf(17, 0), "Sword");
    EXPECT_EQ(vrkfix::StdNameOf(20, 0), "0");
    EXPECT_NE((c.out + c.err).find("DSB_Potions.csv"), std::string::npos) << c.out << c.err;
    for (int type : {17, 18, 20, 22}) VRK_SetStdNameTable(type, nullptr);
}

std::atomic<int> g_loops{0};

TEST(MainLoopThread, RunsTheWindowsMainLoopOnItsOwnThread) {
    const VRKWindowHooks saved = VRK_WindowHooks();
    VRK_SetWindowHooks(VRKWindowHooks{});
    EXPECT_FALSE(VRK_StartMainLoopThread());
    VRKWindowHooks hooks;
    hooks.mainLoop = [] { ++g_loops; };
    VRK_SetWindowHooks(hooks);
    const std::string out = qdltest::Capture([] {
                                EXPECT_TRUE(VRK_StartMainLoopThread());
                                EXPECT_TRUE(qdltest::WaitFor([] { return g_loops.load() == 1; }));
                            }).out;
    VRK_SetWindowHooks(saved);
    EXPECT_NE(out.find("Starting new thread for function (VRK_MainLoop)"), std::string::npos) << out;
}

}  // namespace
