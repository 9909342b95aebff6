// Objects that keep pointers to other objects outlive what they point at:
// once the sweep has deleted the target, the holder's own code runs again
// (a dangling pointer shows under AddressSanitizer) and the pointer is
// gone. And a container the engine deletes lets go of what it held.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "effects_fixture.h"
#include "engine/world/vrk_inventory.h"
#include "support/test_support.h"

using namespace fxtest;

namespace {

class DestroyedReferences : public CleanDefinitions {};

// Puts an object on map 0 and hands back the same typed pointer, so that a case can create, place
// and keep it in one line. Afterwards the engine's sweep may delete the object.
template <class T>
T* Place(EffectsWorld& w, T* o, float x, float y, float z = 0.5f) {
    o->iMap = 0;
    // The position must be set before AddObject, because the tile passed to it is worked out from
    // the position. In the other order the object would be listed under the wrong tile.
    o->SetPosition({x, y, z});
    w.engine.AddObject(o, 0, o->GetTileX(), o->GetTileY());
    return o;
}

// What a case builds: the object the sweep deletes, the holder's code that
// reads the pointer afterwards, and the check that it is no longer held.
struct Built {
    // Valid until the sweep. After that only its address may be compared, never what it points at.
    VRKObject* target;
    // Runs after the sweep, so it may capture the holder or the world but must not read through
    // the target.
    std::function<void()> use;
    std::function<void()> expectGone;
};

// Each case builds one holder and one target. The shared loop at the end then sweeps the target,
// runs the holder's code and checks the pointer.
TEST_F(DestroyedReferences, NoHolderKeepsAPointerToASweptObject) {
    struct Case {
        const char* holder;
        // The returned functions capture the world by reference, so a Built must not outlive the
        // world it was built in.
        std::function<Built(EffectsWorld&)> build;
    };
    const Case cases[] = {
        {"damage record's source",
         [](EffectsWorld& w) {
             auto* source = Place(w, new VRKCreature(), 4, 4);
             auto* d = Place(w, new VRKBuffDamage(), 3, 3);
             d->fAmount = 1.0f;
             d->SetSource(source);
             auto* victim = Place(w, new VRKCreature(), 5, 2);
             // A damage record whose source is gone must still work: applying it to the victim
             // returns true.
             return Built{source, [d, victim] { EXPECT_TRUE(d->ApplyToCreature(victim)); },
                          [d] { EXPECT_EQ(d->xSource, nullptr); }};
         }},
        {"missile's carried item",
         [](EffectsWorld& w) {
             auto* item = Place(w, new VRKItem(), 3, 3, 0.6f);
             auto* m = Place(w, new VRKMissile(), 3, 3, 0.6f);
             EXPECT_TRUE(m->SetCarriedItem(item));
             m->SetSpellName("SUNKNOWN");
             m->SetFlyingOver(1);
             m->f3Direction = {1.0f, 0.0f, 0.0f};
             m->f3Speed = {0.075f, 0.075f, 0.075f};
             // The missile itself must survive the 40 ticks, since the check reads its field
             // afterwards.
             return Built{item, [&w] { w.Ticks(40); }, [m] { EXPECT_EQ(m->xCarriedItem, nullptr); }};
         }},
        {"actuator's decoration",
         [](EffectsWorld& w) {
             auto* decoration = Place(w, new VRKDecoration(), 2, 2);
             auto* a = Place(w, new VRKActuator(), 2, 2);
             // The link is written straight into the field with no setter, so clearing it cannot
             // rely on anything a setter would have recorded.
             a->xLinkedDecoration = decoration;
             return Built{decoration, [a] { a->TracePrint(); }, [a] { EXPECT_EQ(a->xLinkedDecoration, nullptr); }};
         }},
        {"party's champion",
         [](EffectsWorld& w) {
             auto* c = Place(w, new VRKChampion(), 7, 5);
             EXPECT_TRUE(w.party->AddChampion(c));
             return Built{c,
                          [&w] {
                              w.party->UpdateCycle(true);
                              w.party->NotifyHit();
                          },
                          [&w] {
                              // This is the party's one champion, so losing it must empty the
                              // slot, leave no leader and set the empty flag together.
                              EXPECT_EQ(w.party->axChampions[0], nullptr);
                              EXPECT_EQ(w.party->GetLeader(), nullptr);
                              EXPECT_EQ(w.party->bPartyEmpty, 1);
                          }};
         }},
        {"party's hand item",
         [](EffectsWorld& w) {
             auto* torch = Place(w, new VRKItem(), 7, 5);
             torch->iObjectType = kVRKTypeWeapon;
             torch->iDMNativeSubType = 2;
             w.party->SetHandItem(torch);
             return Built{torch, [&w] { w.party->UpdateCycle(true); },
                          [&w] {
                              EXPECT_EQ(w.party->xHandItem, nullptr);
                              // The light the torch gave must go with it; a cleared pointer with
                              // the old light left over would fail here.
                              EXPECT_EQ(w.party->f3TorchLight.x, 0.0f);
                          }};
         }},
        {"party's spell light",
         [](EffectsWorld& w) {
             auto* light = Place(w, new VRKSpellLight(), 7, 5);
             light->fIntensity = 1.0f;
             EXPECT_TRUE(w.party->AddSpellLight(light));
             return Built{light,
                          [&w] {
                              w.party->UpdateCycle(true);
                              VRKVector3 c;
                              w.party->GetLightColor(&c);
                              // 0.1 is the red part that remains once the spell light, with its
                              // intensity of 1, no longer counts.
                              EXPECT_FLOAT_EQ(c.x, 0.1f);
                          },
                          [&w, light] { EXPECT_FALSE(w.party->xSpellLights->Contains(light)); }};
         }},
        {"champion's hand slot",
         [](EffectsWorld& w) {
             auto* c = Place(w, new VRKChampion(), 7, 5);
             EXPECT_TRUE(w.party->AddChampion(c));
             auto* sword = Place(w, new VRKItem(), 7, 5);
             EXPECT_TRUE(c->GetInventorySet()->Get(kVRKSetHandRight)->PutItemAt(sword, 0, 0));
             // Confirms that the slot really held the sword, so the null found after the sweep
             // means it was cleared and not that it was never filled.
             EXPECT_EQ(c->GetRightHandItem(), sword);
             return Built{sword, [&w] { w.party->UpdateCycle(true); },
                          [c] { EXPECT_EQ(c->GetRightHandItem(), nullptr); }};
         }},
        {"engine's player slot",
         [](EffectsWorld& w) {
             // The party itself is the target, so the functions here go through the engine and do
             // not touch w.party again.
             return Built{w.party, [&w] { w.Ticks(2); },
                          [&w] {
                              EXPECT_EQ(w.engine.GetPlayer(0), nullptr);
                              EXPECT_EQ(w.engine.CountPlayers(), 0);
                          }};
         }},
        {"riding light's rider",
         [](EffectsWorld& w) {
             auto* rider = Place(w, new VRKObject(), 4, 3, 0.6f);
             rider->bDeleteCascade = 0;  // else the light ends in the same sweep
             auto* light = Place(w, new VRKLight(), 4, 3);
             EXPECT_TRUE(light->LinkUpper(rider));
             return Built{rider, [&w] { w.engine.UpdateClassList(kVRKClassLight); },
                          [&w, light] {
                              EXPECT_EQ(light->xLinkedObjectUpper, nullptr);
                              // The light must still be registered: it has lost its rider but was
                              // not deleted along with it.
                              EXPECT_EQ(AllRegistered(w.engine).count(light), 1u);
                          }};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        EffectsWorld w;
        vrkfix::RecordingAudio audio;
        // The same seed for each case keeps a result from depending on how many random numbers the
        // cases before it drew.
        VRK_SeedRand(17);
        Built b = c.build(w);
        // The world must be consistent before the sweep, or a problem from the build would be
        // blamed on the deletion.
        ASSERT_EQ(CheckAll(w.engine), "");
        b.target->MarkForDestruction();
        // Marking comes first and the sweep then deletes what is marked. Map 0 is where Place puts
        // its objects.
        w.engine.SweepMap(0);
        // Stops the test if the target is still there, since running the holder's code against a
        // living object would prove nothing.
        ASSERT_EQ(AllRegistered(w.engine).count(b.target), 0u) << "the target was swept";
        // The holder's code runs before the check, so a pointer that the holder drops during its
        // own update passes as well.
        b.use();
        b.expectGone();
        EXPECT_EQ(CheckAll(w.engine), "");
    }
}

// A missile the engine deletes in flight puts its item back on the tile
// list of its position: the item is held by nothing and can be taken again.
TEST_F(DestroyedReferences, ASweptMissileLetsGoOfItsCarriedItem) {
    EffectsWorld w;
    auto* item = Place(w, new VRKItem(), 3, 3, 0.6f);
    auto* m = Place(w, new VRKMissile(), 3, 3, 0.6f);
    ASSERT_TRUE(m->SetCarriedItem(item));
    // While it is carried, the item is off the tile list. Finding it there after the sweep
    // therefore means it was put back.
    ASSERT_FALSE(w.engine.GetTileList(0, 3, 3)->Contains(item));
    m->MarkForDestruction();
    w.engine.SweepMap(0);
    EXPECT_EQ(AllRegistered(w.engine).count(m), 0u);
    EXPECT_EQ(item->GetContainer(), nullptr);
    EXPECT_TRUE(w.engine.GetTileList(0, 3, 3)->Contains(item));
    EXPECT_EQ(CheckAll(w.engine), "");
    // A plain int will do, because its address is all that is needed to name a holder.
    int chest = 0;
    EXPECT_TRUE(item->EnterContainer(&chest));
    // Leaving again keeps the item from holding the address of a local variable that ends before
    // the world does.
    EXPECT_TRUE(item->LeaveContainer(&chest));
}

}  // namespace
