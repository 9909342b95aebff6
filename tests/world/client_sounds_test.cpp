// The creature sound table (ids, names, counts and the loads it asks of the
// engine audio) and the client interface singleton.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/world/vrk_client_interface.h"
#include "engine/world/vrk_creature_sounds.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_rand.h"
#include "recording_audio.h"

namespace {

// The sound table turns a creature kind and an event into a sound id, and Fill asks the engine
// audio to load the matching files under those same ids. The first test draws ids and the second
// reads the load requests kept by the recording audio, so together they show that what is drawn
// has been loaded. The last test covers the single client interface object, which lasts beyond the
// test that uses it.
TEST(CreatureSoundTable, SoundIdsByCreatureAndEvent) {
    VRKCreatureSoundTable table;
    VRK_SeedRand(106);
    const struct {
        int kind;
        bool growl;
        int low, high;
    } cases[] = {
        {0, false, 2400, 2400},  {0, true, 2420, 2420},   {1, false, 2500, 2502},  {1, true, 2520, 2520},
        {9, false, 3300, 3308},  {17, false, 4100, 4104}, {20, false, 4400, 4402}, {24, true, 4820, 4820},
        {30, false, 5400, 5400}, {31, false, 5500, 5500}, {45, false, 5500, 5500}, {200, true, 5520, 5520},
    };
    // Each kind has a block of 100 ids from 2400, with its growl 20 above the start: kind 9 moves
    // from 3300 and kind 24 growls at 4820. Kinds past the table, such as 45 and 200, use the
    // block of kind 31.
    for (const auto& k : cases) {
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) seen.insert(k.growl ? table.GetGrowlSound(k.kind) : table.GetMoveSound(k.kind));
        EXPECT_EQ(*seen.begin(), k.low) << k.kind << (k.growl ? " growl" : " move");
        EXPECT_EQ(*seen.rbegin(), k.high) << k.kind << (k.growl ? " growl" : " move");
        EXPECT_EQ(int(seen.size()), k.high - k.low + 1) << "every sound of the kind is drawn";
    }
    EXPECT_STREQ(table.GetEntry(0).szName, "Scorpion");
    EXPECT_STREQ(table.GetEntry(24).szName, "RedDragon");
    EXPECT_STREQ(table.GetEntry(25).szName, "Default");
    EXPECT_STREQ(table.GetEntry(99).szName, "Default");
}

TEST(CreatureSoundTable, FillLoadsMoveAndGrowlFilesIntoTheirIds) {
    vrkfix::RecordingAudio audio;
    VRKCreatureSoundTable table;
    EXPECT_TRUE(table.Fill());
    // 32 growls, and moves: 3 + 9 + 5 + 3 for kinds 1, 9, 17, 20, one for the other 28.
    EXPECT_EQ(audio.loads.size(), 32u + 20u + 28u);
    // Each request reads as an id, a space and a path. File numbers start at 1, so id 3308 belongs
    // to Move9.
    const std::set<std::string> loads(audio.loads.begin(), audio.loads.end());
    for (const char* want :
         {"2400 vrkdata/master/creatures/Scorpion/Move1.wav", "2420 vrkdata/master/creatures/Scorpion/Growl1.wav",
          "2502 vrkdata/master/creatures/SwampSlime/Move3.wav", "3308 vrkdata/master/creatures/StoneGolem/Move9.wav",
          "4820 vrkdata/master/creatures/RedDragon/Growl1.wav", "5500 vrkdata/master/creatures/Default/Move1.wav"})
        EXPECT_EQ(loads.count(want), 1u) << want;
    // Kind 0 has a single move sound, so the next id must stay unloaded.
    EXPECT_EQ(loads.count("2401 vrkdata/master/creatures/Scorpion/Move2.wav"), 0u);
}

TEST(ClientInterface, OneInstanceKeepsTheEngineAndTheViewedParty) {
    VRKClientInterface* a = VRKClientInterface::GetInstance();
    EXPECT_EQ(a, VRKClientInterface::GetInstance());
    VRKEngine engine;
    VRKPlayer party;
    a->SetEngine(&engine);
    a->SetPlayer(&party);
    EXPECT_EQ(VRKClientInterface::GetInstance()->GetEngine(), &engine);
    EXPECT_EQ(VRKClientInterface::GetInstance()->GetPlayer(), &party);
    EXPECT_EQ(a->iTickPeriod, 20);
    EXPECT_FALSE(a->IsRunning());
    // The instance outlives the local engine and party, so both pointers are cleared before those
    // are destroyed.
    a->SetEngine(nullptr);
    a->SetPlayer(nullptr);
}

}  // namespace
