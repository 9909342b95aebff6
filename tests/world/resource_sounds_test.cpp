// The launch sounds of the spell and creature rows: which files are asked
// for, in which order, and which slot each row keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/resource_registry.h"
#include "engine/world/vrk_audio_seam.h"
#include "recording_audio.h"
#include "world_fixtures.h"

namespace {

// Runs the spell and creature sound loaders against a recording backend that logs each request as
// a slot number and a path. The tests register rows, call one loader, then compare the whole log,
// so order and count matter too, and check the slots stored in the rows. The last test does
// without the fixture, and so without the recorder.
class ResourceSounds : public ::testing::Test {
protected:
    void SetUp() override {
        worldtest::ResetAllDefinitions();
        audio.failText = "Explosion";
    }
    void TearDown() override { worldtest::ResetAllDefinitions(); }
    vrkfix::RecordingAudio audio;
};

// A slot number is used up only by a load that succeeds. Fireball's Shoot1 takes 501 and its
// Explosion1 fails at 502, so Lightning's Shoot1 is offered 502 again, and its Explosion1 gets
// 503.
TEST_F(ResourceSounds, SpellRowsKeepTheirSlotWhetherOrNotTheFileLoaded) {
    RegisterSpellDef(0, "master", "Fireball", "spells/fireball", "SFIRBALL", 1);
    // A row without a folder is skipped: it adds nothing to the log and its slot stays 0.
    RegisterSpellDef(1, "master", "No folder", nullptr, "SZO", 1);
    RegisterSpellDef(5, "master", "Lightning", "spells/lightning", "SLGHTNNG", 1);
    LoadSpellSounds();
    const std::vector<std::string> expected = {
        "501 vrkdata/master/spells/fireball/Shoot1.wav", "502 vrkdata/master/spells/fireball/Explosion1.wav",
        "502 vrkdata/master/spells/lightning/Shoot1.wav", "503 vrkdata/master/spells/lightning/Explosion1.wav"};
    EXPECT_EQ(audio.loads, expected);
    EXPECT_EQ(GetSpellDef(0)->iLaunchShootSound, 501);
    // Kept although the load failed, so this row and Lightning's shoot sound name the same slot.
    EXPECT_EQ(GetSpellDef(0)->iLaunchExplosionSound, 502);
    EXPECT_EQ(GetSpellDef(5)->iLaunchShootSound, 502);
    EXPECT_EQ(GetSpellDef(1)->iLaunchShootSound, 0);
}

TEST_F(ResourceSounds, CreatureRowsLoadMoveGrowlAttackForTheFirst32RowsOfEachSet) {
    RegisterCreatureDef(3, "master", "Ruster", "Ruster", "creatures", 0);
    // Row 31 is the last one loaded and row 32 the first left out. Numbering runs on across sets:
    // 501 to 503 for set 0, 504 to 506 for set 1.
    RegisterCreatureDef(31, "skullkeep", "Ghost", "Ghost", "creatures", 0);
    RegisterCreatureDef(32, "master", "Beyond", "Beyond", "creatures", 0);
    LoadCreatureSounds();
    const std::vector<std::string> expected = {
        "501 vrkdata/master/creatures/Ruster/Move1.wav",    "502 vrkdata/master/creatures/Ruster/Growl1.wav",
        "503 vrkdata/master/creatures/Ruster/Attack1.wav",  "504 vrkdata/skullkeep/creatures/Ghost/Move1.wav",
        "505 vrkdata/skullkeep/creatures/Ghost/Growl1.wav", "506 vrkdata/skullkeep/creatures/Ghost/Attack1.wav"};
    EXPECT_EQ(audio.loads, expected);
    EXPECT_EQ(GetCreatureMoveSound(3, 0), 501);
    EXPECT_EQ(GetCreatureGrowlSound(3, 0), 502);
    EXPECT_EQ(GetCreatureAttackSound(31, 1), 506);
    EXPECT_EQ(GetCreatureMoveSound(32, 0), 0);
}

TEST(ResourceSoundsSilent, WithoutABackendNothingLoadsOrPlays) {
    // No fixture here, so the test resets the tables itself at both ends.
    worldtest::ResetAllDefinitions();
    RegisterSpellDef(0, "master", "Fireball", "spells/fireball", "SFIRBALL", 1);
    LoadSpellSounds();
    EXPECT_EQ(GetSpellDef(0)->iLaunchShootSound, 0);
    EXPECT_FALSE(VRK_GetAudioBackend()->LoadSound(1, "vrkdata/x.wav"));
    EXPECT_FALSE(AudioSystem_PlaySoundAt(1502, 0, 1, 1, 255, 0)) << "nothing plays without a backend";
    worldtest::ResetAllDefinitions();
}

}  // namespace
