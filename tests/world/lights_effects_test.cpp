// Lights, explosions, particles and spell lights on the tick: decay to
// black and the end of a light, lights kept without decay, riding lights,
// clamped diffuse and signed ambient colours, a light of base power 0; the
// flash's size and flicker, particle lifetimes, the spell light's envelope;
// and a thousand random spawns and ends that leave the lists clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects_fixture.h"
#include "support/test_support.h"

using namespace fxtest;

namespace {

VRKLight* AddLight(EffectsWorld& w, float power, float basePower, float decay, uint8_t dieWhenDark) {
    auto* l = new VRKLight();
    l->fPower = power;
    l->fBasePower = basePower;
    l->fDecay = decay;
    l->bDieWhenDark = dieWhenDark;
    l->f3BaseDiffuseColor = {0.5f, 1.0f, 2.0f};
    l->f3BaseAmbientColor = {-0.25f, -0.25f, -0.25f};
    l->iMap = 0;
    l->SetPosition({3.0f, 3.0f, 0.5f});
    w.engine.AddObject(l, 0, 3, 3);
    return l;
}

void ExpectColour(const VRKVector3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-5);
    EXPECT_NEAR(v.y, y, 1e-5);
    EXPECT_NEAR(v.z, z, 1e-5);
}

TEST(Lights, DecayToBlackThenTheLightEnds) {
    EffectsWorld w;
    VRKLight* l = AddLight(w, 1.5f, 1.5f, 0.1f, 1);
    w.Ticks(3);
    EXPECT_NEAR(l->fPower, 1.2f, 1e-5);
    ExpectColour(l->f3DiffuseColor, 0.6f, 1.2f, 2.4f);
    ExpectColour(l->f3AmbientColor, -0.2f, -0.2f, -0.2f);  // k = 1.2 / 1.5
    w.Ticks(12);                                           // 15 updates: at or below 0, still listed
    EXPECT_LE(l->fPower, 0.0f);
    EXPECT_EQ(l->bMarkedForDestruction, 0);
    ExpectColour(l->f3DiffuseColor, 0.0f, 0.0f, 0.0f);  // clamped, not negative
    EXPECT_GE(l->f3AmbientColor.x, 0.0f);               // the ambient colour keeps the sign
    w.engine.UpdateClassList(kVRKClassLight);           // the 16th update
    EXPECT_EQ(l->bMarkedForDestruction, 1);
    ExpectColour(l->f3DiffuseColor, 0, 0, 0);
    ExpectColour(l->f3AmbientColor, 0, 0, 0);
    w.engine.SweepMap(0);
    EXPECT_TRUE(ClassObjects(w.engine, kVRKClassLight).empty());
}

TEST(Lights, NegativePowerClampsDiffuseButFlipsAmbient) {
    EffectsWorld w;
    VRKLight* l = AddLight(w, 1.0f, 1.0f, 0.3f, 1);
    w.Ticks(4);  // power 1 - 1.2 = -0.2
    EXPECT_NEAR(l->fPower, -0.2f, 1e-5);
    EXPECT_EQ(l->bMarkedForDestruction, 0);
    ExpectColour(l->f3DiffuseColor, 0, 0, 0);
    ExpectColour(l->f3AmbientColor, 0.05f, 0.05f, 0.05f);
}

TEST(Lights, KeptLightsAndALightOfBasePowerZero) {
    EffectsWorld w;
    // Power 0 without bDieWhenDark: stays with its colours.
    VRKLight* dark = AddLight(w, 0.0f, 1.0f, 0.1f, 0);
    // Decay 0: a lasting light.
    VRKLight* lasting = AddLight(w, 0.8f, 1.0f, 0.0f, 1);
    // Base power 0: it fades and ends like any other light.
    AddLight(w, 1.0f, 0.0f, 0.1f, 1);
    w.Ticks(20);
    EXPECT_EQ(dark->bMarkedForDestruction, 0);
    EXPECT_EQ(dark->fPower, 0.0f);
    ExpectColour(dark->f3DiffuseColor, 1, 1, 1);
    ExpectColour(dark->f3AmbientColor, 0.1f, 0.1f, 0.1f);
    EXPECT_EQ(lasting->fPower, 0.8f);
    ExpectColour(lasting->f3DiffuseColor, 1, 1, 1);
    EXPECT_EQ(ClassObjects(w.engine, kVRKClassLight).size(), 2u) << "the base-power-0 light went dark";

    // Its ambient colour is left as it was rather than divided by 0.

    VRKLight* again = AddLight(w, 1.0f, 0.0f, 0.1f, 1);
    w.engine.UpdateClassList(kVRKClassLight);
    EXPECT_NEAR(again->fPower, 0.9f, 1e-6);
    EXPECT_TRUE(std::isfinite(again->f3AmbientColor.x) && std::isfinite(again->f3AmbientColor.y) &&
                std::isfinite(again->f3AmbientColor.z));
    ExpectColour(again->f3AmbientColor, 0.1f, 0.1f, 0.1f);
    ExpectColour(again->f3DiffuseColor, 0.45f, 0.9f, 1.8f);
}

TEST(Lights, ARidingLightFollowsItsObjectAcrossTilesAndMapsAndEndsWithIt) {
    EffectsWorld w;
    auto* carrier = new VRKObject();  // not ticked: the test moves it
    carrier->iMap = 0;
    carrier->SetPosition({2.0f, 2.0f, 0.6f});
    w.engine.AddObject(carrier, 0, 2, 2);
    VRKLight* l = AddLight(w, 1.0f, 1.0f, 0.0f, 1);
    ASSERT_TRUE(l->LinkUpper(carrier));

    carrier->Move(VRKVector3{2.0f, 1.0f, 0.0f});
    w.Ticks(1);
    EXPECT_EQ(l->GetTileX(), 4);
    EXPECT_EQ(l->GetTileY(), 3);
    EXPECT_EQ(CheckAll(w.engine), "");
    w.engine.SetObjectMap(carrier, 1);
    carrier->SetPosition({3.0f, 4.0f, 0.6f});
    w.Ticks(1);
    EXPECT_EQ(l->iMap, 1);
    const VRKObjectList* there = w.engine.GetTileList(1, 3, 4);
    ASSERT_NE(there, nullptr);
    EXPECT_TRUE(there->Contains(l));
    EXPECT_EQ(CheckAll(w.engine), "");

    carrier->MarkForDestruction();
    w.engine.UpdateClassList(kVRKClassLight);
    EXPECT_EQ(l->bMarkedForDestruction, 1);
    EXPECT_EQ(l->xLinkedObjectUpper, nullptr);
    EXPECT_EQ(carrier->xLinkedObjectLower, nullptr);
    EXPECT_EQ(CheckAll(w.engine), "");
}

TEST(Explosions, ShrinkToNothingByThe202ndUpdateAndFlickerFromTheFirst) {
    EffectsWorld w;
    VRK_SeedRand(7);
    auto* e = new VRKExplosion();
    EXPECT_EQ(e->iAutoDestructionTimer, 200);
    EXPECT_EQ(e->bUseAutoTimer, 0);
    e->iMap = 1;
    e->SetPosition({2.0f, 2.0f, 0.5f});
    w.engine.AddObject(e, 1, 2, 2);
    VRKObjectList* explosions = w.engine.GetObjectManager()->GetClassList(kVRKClassExplosion);
    w.Ticks(1);
    EXPECT_GE(e->iFlickerTimer, 6);
    EXPECT_LE(e->iFlickerTimer, 11);
    EXPECT_FLOAT_EQ(e->fSize, 0.995f);
    w.Ticks(200);
    EXPECT_EQ(e->bMarkedForDestruction, 0);
    EXPECT_LE(e->fSize, 0.0f);
    ASSERT_TRUE(explosions->Contains(e));
    // The 202nd update marks it; the same tick's sweep (every map) deletes it.
    w.Ticks(1);
    EXPECT_FALSE(explosions->Contains(e));
}

TEST(Particles, LiveTheirTimerAndRestAboveTheFloorWhenLocked) {
    EffectsWorld w;
    VRK_SeedRand(99);
    int shortest = 1000, longest = 0;
    for (int i = 0; i < 200; ++i) {
        VRKParticle p;
        shortest = std::min(shortest, p.iAutoDestructionTimer);
        longest = std::max(longest, p.iAutoDestructionTimer);
        EXPECT_EQ(p.bUseAutoTimer, 1);
    }
    EXPECT_GE(shortest, 200);
    EXPECT_LE(longest, 349);

    VRKParticle p;
    p.iAutoDestructionTimer = 3;
    p.bLockFreeMove = 1;
    p.f3Position.z = -0.1f;
    p.UpdateCycle(true);
    EXPECT_EQ(p.f3Position.z, 0.0f);
    p.UpdateCycle(true);
    EXPECT_EQ(p.bMarkedForDestruction, 0);
    p.UpdateCycle(true);
    EXPECT_EQ(p.bMarkedForDestruction, 1) << "a timer of 3 ends on the third update";
}

TEST(Particles, ABurstMakesColouredParticlesThatStayWhereTheyWereMade) {
    EffectsWorld w;
    VRK_SeedRand(5);
    auto* e = new VRKExplosion();
    e->iMap = 0;
    e->SetPosition({4.0f, 3.0f, 0.5f});
    w.engine.AddObject(e, 0, 4, 3);
    ASSERT_TRUE(e->EmitParticles());
    std::vector<VRKObject*> ps = ClassObjects(w.engine, kVRKClassParticule);
    ASSERT_EQ(ps.size(), 256u);
    auto* first = static_cast<VRKParticle*>(ps[0]);
    EXPECT_GE(first->f3Color.x, 0.9f);
    EXPECT_LT(first->f3Color.x, 1.0f);
    EXPECT_EQ(first->bUseGravity, 1);
    EXPECT_EQ(first->bFallingOver, 1);
    w.Ticks(10);
    for (VRKObject* o : ClassObjects(w.engine, kVRKClassParticule)) {
        EXPECT_EQ(o->f3Position.x, 4.0f);  // bActiveUpdate stays 0
        EXPECT_EQ(o->f3Position.y, 3.0f);
    }
    w.Ticks(400);
    EXPECT_TRUE(ClassObjects(w.engine, kVRKClassParticule).empty());
    EXPECT_EQ(CheckAll(w.engine), "");
}

TEST(SpellLights, AttackHoldAndReleaseThenTheEnd) {
    VRKSpellLight s;
    s.SetColor({0.5f, 1.0f, 2.0f});
    VRKVector3 c;
    const float attack[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.2f};
    for (float k : attack) {
        ASSERT_TRUE(s.StepEnvelope());
        s.GetColor(&c);
        EXPECT_NEAR(c.y, k, 1e-5);
    }
    EXPECT_EQ(s.iEnvelopePhase, 2);
    int hold = 0;
    while (s.iEnvelopePhase == 2 && hold < 10000) {
        s.StepEnvelope();
        s.GetColor(&c);
        EXPECT_EQ(c.z, 2.0f);
        ++hold;
    }
    EXPECT_EQ(hold, 2502);
    int release = 0;
    float last = 2.0f;
    while (!s.bMarkedForDestruction && release < 10000) {
        s.StepEnvelope();
        s.GetColor(&c);
        EXPECT_LE(c.z, last);
        last = c.z;
        ++release;
    }
    EXPECT_EQ(release, 502);
    EXPECT_EQ(s.fIntensity, 0.0f);
    EXPECT_FALSE(s.StepEnvelope());
}

// The creature of map 0 that is not dying; a new one at (6, 2) when there
// is none. A creature the tick has swept is never reached again.
VRKCreature* LivingCreature(EffectsWorld& w) {
    for (VRKObject* o : ClassObjects(w.engine, kVRKClassCreature))
        if (auto* c = dynamic_cast<VRKCreature*>(o); c != nullptr && !c->bMarkedForDestruction) return c;
    auto* c = new VRKCreature();
    c->iMap = 0;
    c->SetPosition({6.0f, 2.0f, 1.0f});
    w.engine.AddObject(c, 0, 6, 2);
    return c;
}

// A thousand random steps: particles, flashes (some with a burst), riding
// and decaying lights and damage records spawn and end; the lists stay
// consistent, and once every one has ended none is left in a list. The
// creature that takes the damage walks and dies (two hits) and is swept
// while damage records made by it are still open: those lose their source.
TEST(EffectsChurn, AThousandRandomSpawnsAndEndsLeaveNothingListed) {
    EffectsWorld w;
    vrkfix::RecordingAudio audio;
    VRK_SeedRand(20261231);
    LivingCreature(w);
    std::vector<VRKBuffDamage*> open;
    int deaths = 0, sourceless = 0;  // sourceless: open records without a source, per step
    for (int step = 0; step < 1000; ++step) {
        const int map = VRK_RandBelow(4) == 0 ? 1 : 0;
        const float x = float(2 + VRK_RandBelow(5)), y = float(2 + VRK_RandBelow(4));
        VRKObject* o = nullptr;
        switch (VRK_RandBelow(5)) {
            case 0:
                o = new VRKParticle();
                break;
            case 1: {
                auto* e = new VRKExplosion();
                e->fSize = 0.05f;
                o = e;
                break;
            }
            case 2: {
                auto* l = new VRKLight();
                l->fDecay = 0.25f;
                o = l;
                break;
            }
            case 3: {
                auto* d = new VRKBuffDamage();
                d->fAmount = 0.5f;
                d->SetSource(LivingCreature(w));
                open.push_back(d);
                o = d;
                break;
            }
            default:
                break;
        }
        if (o != nullptr) {
            o->iMap = map;
            o->SetPosition({x, y, 0.5f});
            w.engine.AddObject(o, map, int(x), int(y));
            if (o->iClassType == kVRKClassExplosion && VRK_RandBelow(25) == 0)
                static_cast<VRKExplosion*>(o)->EmitParticles();
        }
        if (!open.empty() && VRK_RandBelow(3) == 0) {
            VRKBuffDamage* d = open.back();
            open.pop_back();
            VRKCreature* target = LivingCreature(w);
            EXPECT_TRUE(d->ApplyToCreature(target));
            EXPECT_FALSE(d->ApplyToCreature(target));
            deaths += target->fHealth > 0.0f ? 0 : 1;
        }
        // The party walks between the two maps, so both get swept.
        if (step % 50 == 0) w.engine.SetObjectMap(w.party, (step / 50) % 2);
        w.engine.Tick();
        // An open record's source is a listed creature or none.
        const std::vector<VRKObject*> creatures = ClassObjects(w.engine, kVRKClassCreature);
        for (const VRKBuffDamage* d : open) {
            const bool listed = std::find(creatures.begin(), creatures.end(), d->xSource) != creatures.end();
            ASSERT_TRUE(d->xSource == nullptr || listed) << "step " << step;
            sourceless += d->xSource == nullptr ? 1 : 0;
        }
        if (step % 25 == 0) {
            ASSERT_EQ(CheckAll(w.engine), "") << "step " << step;
        }
    }
    EXPECT_GT(deaths, 10);
    EXPECT_GT(sourceless, 0);  // records outlived the creature that made them
    for (VRKBuffDamage* d : open) EXPECT_TRUE(d->ApplyToCreature(LivingCreature(w)));
    for (int map : {0, 1}) {
        w.engine.SetObjectMap(w.party, map);
        w.Ticks(400);
    }
    for (int c : {kVRKClassParticule, kVRKClassExplosion, kVRKClassLight, kVRKClassBuffDamage})
        EXPECT_TRUE(ClassObjects(w.engine, c).empty()) << VRK_ClassTypeName(c);
    EXPECT_EQ(CheckAll(w.engine), "");
    EXPECT_FALSE(audio.calls.empty());
}

}  // namespace
