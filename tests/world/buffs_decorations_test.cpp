// Damage records applied once to a creature, a champion, one random living
// champion or a whole party, with the hurt sounds they cause; and the
// decoration's trace lines.
#include <gtest/gtest.h>

#include <string>

#include "effects_fixture.h"
#include "engine/world/resource_registry.h"
#include "support/test_support.h"
#include "world_fixtures.h"

using namespace fxtest;

namespace {

// Adds nothing to its base; the name is the suite under which the tests run.
class Buffs : public CleanDefinitions {};

// Accepts any of three sounds, since the tests do not fix which one is played.
bool IsGenericHurt(const vrkfix::SoundCall& c) {
    return c.sound >= 1553 && c.sound <= 1555 && c.volume == 75 && c.delay == 0;
}

TEST_F(Buffs, ACreatureIsHurtOnceAndStrikesBack) {
    EffectsWorld w;
    vrkfix::RecordingAudio audio;
    auto* c = new VRKCreature();
    c->iMap = 0;
    c->SetPosition({4.0f, 3.0f, 1.0f});
    w.engine.AddObject(c, 0, 4, 3);
    VRKBuffDamage d;
    d.fAmount = 10.0f;
    EXPECT_TRUE(d.SetSource(w.party));
    // A null source is refused, and the record can still be applied afterwards.
    EXPECT_FALSE(d.SetSource(nullptr));
    ASSERT_TRUE(d.ApplyToCreature(c));
    // A new creature has 9 health, so 10 damage leaves -1: health is not stopped at 0.
    EXPECT_EQ(c->fHealth, 9.0f - 10.0f);
    EXPECT_EQ(c->iBehaviour, 4);
    EXPECT_EQ(d.bApplied, 1);
    EXPECT_EQ(d.bMarkedForDestruction, 1);
    ASSERT_EQ(audio.calls.size(), 1u);
    EXPECT_TRUE(IsGenericHurt(audio.calls[0]));
    EXPECT_EQ(audio.calls[0].x, 4);
    EXPECT_EQ(audio.calls[0].y, 3);
    // Reset, so that a second hit that wrongly went through would show as a 4 here again.
    c->iBehaviour = 0;
    EXPECT_FALSE(d.ApplyToCreature(c));
    EXPECT_EQ(c->fHealth, -1.0f);
    EXPECT_EQ(c->iBehaviour, 0);
    EXPECT_FALSE(d.ApplyToDoor(nullptr));

    // Needs a record of its own, because d is used up.
    VRKBuffDamage quiet;
    quiet.fAmount = 1.0f;
    c->iCreatureType = 100;  // no hurt sound from type 100 on
    EXPECT_TRUE(quiet.ApplyToCreature(c));
    EXPECT_EQ(audio.calls.size(), 1u);
}

TEST_F(Buffs, AChampionIsHurtOnceAndASecondTryIsRefusedAloud) {
    VRKChampion champion;
    champion.fHealth = 30.0f;
    VRKBuffDamage d;
    d.fAmount = 35.0f;
    ASSERT_TRUE(d.ApplyToChampion(&champion));
    // 30 - 35 = -5; the record only lowers the health and leaves dying to the champion.
    EXPECT_EQ(champion.fHealth, -5.0f);
    EXPECT_TRUE(champion.IsAlive()) << "its own update lets it die";
    // Starts as true, so that the false can only come from the call.
    bool second = true;
    const qdltest::Captured out = qdltest::Capture([&] { second = d.ApplyToChampion(&champion); });
    EXPECT_FALSE(second);
    EXPECT_NE(out.out.find("No Champion to receive damage\n"), std::string::npos);
    EXPECT_EQ(champion.fHealth, -5.0f);

    VRKBuffDamage none;
    const qdltest::Captured out2 = qdltest::Capture([&] { second = none.ApplyToPlayer(nullptr); });
    EXPECT_FALSE(second);
    EXPECT_NE(out2.out.find("No Player to receive damage\n"), std::string::npos);
}

// A party of one living champion (health 5, a voice with two get-hit
// sounds 300 and 301) and one dead champion takes 10 as a whole: both
// lose 10, only the living one cries out.
TEST_F(Buffs, APartyIsHurtWholeAndOnlyTheLivingCryOut) {
    EffectsWorld w;
    vrkfix::RecordingAudio audio;
    // The living champion finds its voice in steps: iDefIndex 2 leads to this definition, which
    // names man1, the voice registered as number 0 below.
    RegisterChampionDef(2, "master", "Halk", "-", "champions", 0);
    SetChampionDefVoice(2, "man1");
    RegisterVoiceDef(0, "man1", "master", "voices/man1", 0);
    GetVoiceDef(0)->xGetHit = {300, 2, 301, 0};
    auto* living = new VRKChampion();
    living->fHealth = 5.0f;
    living->iDefIndex = 2;
    auto* dead = new VRKChampion();
    dead->fHealth = 0.0f;
    dead->bDead = dead->bKilled = 1;
    // Slots 0 and 3 are not neighbours, so the damage has to get past the slots between them.
    w.party->axChampions[0] = living;
    w.party->axChampions[3] = dead;
    for (VRKChampion* c : {living, dead}) {
        c->iMap = 0;
        c->SetPosition(w.party->f3Position);
    }
    VRKBuffDamage d;
    d.fAmount = 10.0f;
    ASSERT_TRUE(d.ApplyToParty(w.party));
    EXPECT_EQ(living->fHealth, -5.0f);
    EXPECT_EQ(dead->fHealth, -10.0f);
    // Both sounds belong to the living champion: first the voice at volume 150, then the generic
    // hurt, at the party's tile (7, 5).
    ASSERT_EQ(audio.calls.size(), 2u);
    EXPECT_TRUE(audio.calls[0].sound == 300 || audio.calls[0].sound == 301);
    EXPECT_EQ(audio.calls[0].volume, 150);
    EXPECT_EQ(audio.calls[0].x, 7);
    EXPECT_EQ(audio.calls[0].y, 5);
    EXPECT_TRUE(IsGenericHurt(audio.calls[1]));
    EXPECT_FALSE(d.ApplyToParty(w.party));

    // One random living champion: only the one with health above 0 qualifies.
    living->fHealth = 20.0f;
    audio.calls.clear();
    // Several seeds vary the random pick, so a dead champion that qualified would be likely to
    // show. Each turn takes a new record, as one works only once: 8 turns of 1 damage bring 20
    // down to 12, with 2 sounds each.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        VRK_SeedRand(seed);
        VRKBuffDamage one;
        one.fAmount = 1.0f;
        ASSERT_TRUE(one.ApplyToPlayer(w.party));
    }
    EXPECT_EQ(living->fHealth, 12.0f);
    EXPECT_EQ(dead->fHealth, -10.0f);
    EXPECT_EQ(audio.calls.size(), 16u);
    // The slots are emptied before the champions are deleted, so the party never holds pointers to
    // freed objects.
    w.party->axChampions[0] = w.party->axChampions[3] = nullptr;
    delete living;
    delete dead;
}

TEST_F(Buffs, ARandomLivingChampionIsNullForAnEmptyParty) {
    VRKPlayer party;
    VRK_SeedRand(3);
    EXPECT_EQ(party.GetRandomLivingChampion(), nullptr);
    VRKBuffDamage d;
    // Unlike a null party, which is refused, an empty one counts as a successful use, and the
    // record is spent.
    EXPECT_TRUE(d.ApplyToPlayer(&party)) << "applied to nobody, yet used up";
    EXPECT_EQ(d.bApplied, 1);
}

TEST(Decorations, TracePrintNamesPlaceAndGraphic) {
    VRKDecoration deco;
    deco.iMap = 2;
    // The trace cuts the position down to whole tiles and puts the map first: 5.7 and 3.2 on map 2
    // print as (2,5,3).
    deco.f3Position = {5.7f, 3.2f, 0.5f};
    deco.iGraphicsNumber = 7;
    EXPECT_EQ(deco.iObjectType, kVRKTypeFloorElement);
    EXPECT_EQ(deco.bShown, 1);
    const qdltest::Captured out = qdltest::Capture([&] { deco.TracePrint(); });
    EXPECT_NE(out.out.find(" @(2,5,3) / T: 7\n"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("--------------------------\n"), std::string::npos);
}

}  // namespace
