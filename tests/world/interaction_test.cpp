// The party working the squares around it on the two-map test world: the
// wall ahead by actuator kind, doors with their locks and the switch faces,
// the two places of a wall niche, floor spots, and the level change.
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/definition_files.h"
#include "engine/world/vrk_click_zones.h"
#include "engine/world/vrk_hands.h"
#include "engine/world/vrk_interaction.h"
#include "engine/world/vrk_interface_zones.h"
#include "engine/world/vrk_rand.h"
#include "engine_fixture.h"

namespace {

using vrkfix::SoundCall;

// The local party of the two-map world at engine cell (x, y) of map 0 with
// a heading; its champions are freed by the world, not by the party.
struct PartyWorld {
    // Members are destroyed in reverse order of declaration, so probes has to stay above w: it is
    // still there when the engine goes and the items report their deletion to it.
    vrkfix::ProbeSet probes;  // outlives the engine, which deletes the probes
    vrkfix::TwoMapWorld w;
    vrkfix::RecordingAudio audio;
    VRKPlayer* party = nullptr;
    std::vector<VRKChampion*> champions;

    // The fixed seed gives the same random party on each run. The heading is in degrees, clockwise
    // from north, and y grows to the south: from (6, 3), heading 0 faces (6, 2), 90 faces (7, 3)
    // and 180 faces (6, 4).
    PartyWorld(int x, int y, float heading) {
        VRK_SeedRand(49);
        party = VRKPlayer_CreateRandomParty(2);
        party->f3HeadRotation.z = heading;
        party->SetPosition({float(x), float(y), 0.5f});
        e().AddObject(party, 0, x, y);
        e().SetPlayer(0, party);
        for (VRKChampion* c : party->axChampions)
            if (c != nullptr) champions.push_back(c);
        // The view flags do not belong to the engine object and outlive it, so they are cleared
        // here and again in the destructor; otherwise an inventory opened by one world would still
        // be open in the next.
        VRK_View().bInventoryShown = VRK_View().bStatsShown = VRK_View().bCandidateMode = VRK_View().bCandidatePending = VRK_View().bActionMenu = 0;
    }
    // This body runs before the members are destroyed, so the engine is still usable when the hand
    // object is freed through it. Many tests arrive here with an empty hand.
    ~PartyWorld() {
        VRK_FreeHandObject(&e(), e().GetHandObject());
        // A mirror's candidate joined after the start: it is freed too.
        std::set<VRKChampion*> all(champions.begin(), champions.end());
        // A starting champion is normally both in the champions vector and in a party slot; the
        // set holds it once, so it is not deleted twice. The slots are nulled because the party is
        // still in the world, which is torn down after this body.
        for (VRKChampion*& slot : party->axChampions) {
            if (slot != nullptr) all.insert(slot);
            slot = nullptr;
        }
        for (VRKChampion* c : all) delete c;
        VRK_View().bInventoryShown = VRK_View().bStatsShown = VRK_View().bCandidateMode = VRK_View().bCandidatePending = VRK_View().bActionMenu = 0;
    }
    VRKEngine& e() { return w.engine; }

    // Writes the map and position into the object before registering it, so its own fields agree
    // with the tile it is listed on. The fixture never deletes what it adds here. The typed
    // pointer is returned so that callers can set more fields after registration.
    template <class T>
    T* Add(T* o, int x, int y, int map = 0) {
        o->iMap = map;
        o->SetPosition({float(x), float(y), 0.5f});
        e().AddObject(o, map, x, y);
        return o;
    }
    // A weapon item of a sub-type that reports its deletion.
    vrkfix::Probe<VRKItem>* Item(int subType) {
        // The probe reports to the probes set, so a test can ask whether an item was deleted by
        // looking for its address there. The item is on no square until it goes through Add.
        auto* item = new vrkfix::Probe<VRKItem>(&probes);
        item->iObjectType = kVRKTypeWeapon;
        item->iClassType = kVRKClassGeneralItem;
        item->iDMNativeSubType = subType;
        return item;
    }
    // An item registered on the party's square, then taken into the hand.
    vrkfix::Probe<VRKItem>* InHand(int subType) {
        auto* item = Add(Item(subType), party->GetTileX(), party->GetTileY());
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a function that returns a pointer.
        EXPECT_TRUE(VRK_TakeIntoHand(&e(), item));
        return item;
    }
    // Builds an active actuator that sends SET, so a test changes just the fields it is about.
    // Repeated calls for one square register in call order, which the rotation test relies on.
    VRKActuator* Actuator(int dmType, int x, int y) {
        auto* a = new VRKActuator();
        a->iObjectType = kVRKTypeWallActuator;
        a->iDMType = dmType;
        a->iValue = 1;
        a->bActive = 1;
        a->iEffectWhenOn = kVRKActionSet;
        return Add(a, x, y);
    }
    std::vector<VRKMessageEvent*> Messages() {
        std::vector<VRKMessageEvent*> out;
        VRKObjectList* list = e().GetObjectManager()->GetClassList(kVRKClassMessageEvent);
        // A missing class list gives an empty result. The dynamic_cast turns a null slot into
        // null, so gaps in the list are skipped as well.
        for (int i = 0; list != nullptr && i < list->GetSlotCount(); ++i)
            if (auto* m = dynamic_cast<VRKMessageEvent*>(list->GetObjectAt(i))) out.push_back(m);
        return out;
    }
    // A square without a tile list counts as not holding the object.
    bool InTileList(const VRKObject* o, int x, int y, int map = 0) {
        VRKObjectList* list = e().GetTileList(map, x, y);
        return list != nullptr && list->Contains(o);
    }
};

// ------------------------------------------------------------ the wall ahead
// The party at (6, 2) faces north: the wall ahead is cell (6, 1).
constexpr int kWallX = 6, kWallY = 1;

// Kinds 3 and 4 act when the hand holds something: 3 leaves the item there, 4 deletes it. Kind 1
// acts with or without an item. Ornament 17 changes the sound of kinds 3 and 4 to 1526, and a
// linked decoration with graphics 44 or 45 changes that of kind 1 from 1508 to 1509.
TEST(WallAhead, ActuatorKindsGiveTheirSoundMessageAndHand) {
    struct Case {
        const char* what;
        int dmType, ornament;
        int lever;  // graphics number of a linked decoration, -1 none
        bool holding;
        std::vector<int> sounds;
        bool message;
        // Read just for rows that hold an item; the empty-hand rows carry false as a filler.
        bool handAfter;  // the hand still holds the item
        bool itemFreed;
    };
    const Case cases[] = {
        {"coin slot", 3, 17, -1, true, {1526}, true, true, false},
        {"coin slot, empty hand", 3, 17, -1, false, {}, false, false, false},
        {"item slot of another ornament", 3, 5, -1, true, {1508}, true, true, false},
        {"item eater", 4, -1, -1, true, {1507}, true, false, true},
        {"item eater with the coin ornament", 4, 17, -1, true, {1526}, true, false, true},
        {"item eater, empty hand", 4, -1, -1, false, {}, false, false, false},
        {"wall switch on a lever", 1, -1, 44, false, {1509}, true, false, false},
        {"wall switch on the other lever", 1, -1, 45, true, {1509}, true, true, false},
        {"wall switch on a button", 1, -1, 12, false, {1508}, true, false, false},
        {"wall switch without a decoration", 1, -1, -1, false, {1508}, true, false, false},
        {"another actuator", 6, -1, -1, true, {}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each row, so no sound, message or held item carries over to the next.
        PartyWorld pw(6, 2, 0.0f);
        VRKActuator* a = pw.Actuator(c.dmType, kWallX, kWallY);
        a->iOrnament = c.ornament;
        a->iDelay = 2;
        if (c.lever >= 0) {
            auto* deco = pw.Add(new VRKDecoration(), kWallX, kWallY);
            deco->iObjectType = kVRKTypeWallElement;
            deco->iGraphicsNumber = c.lever;
            a->xLinkedDecoration = deco;
        }
        VRKItem* item = c.holding ? pw.InHand(7) : nullptr;
        // Drops whatever the setup may have recorded, so the comparison below covers the click
        // alone.
        pw.audio.calls.clear();
        // True is expected even in the rows that give no sound and no message, so the result does
        // not tell whether an actuator fired.
        EXPECT_TRUE(VRK_UI_TryWallActuatorFrontThing(&pw.e(), pw.party));

        std::vector<SoundCall> want;
        // These sounds are placed on the wall square with 100 as the fifth value; the door sounds
        // further down are placed on the party's square with 255.
        for (int s : c.sounds) want.push_back({s, 0, kWallX, kWallY, 100, 0});
        EXPECT_EQ(pw.audio.calls, want);
        const auto messages = pw.Messages();
        // ASSERT, because messages[0] below must not be read from an empty vector. A failure ends
        // the whole test, not just this row.
        ASSERT_EQ(messages.size(), c.message ? 1u : 0u);
        if (c.message) {
            const VRKMessageEvent* m = messages[0];
            EXPECT_EQ(m->iAction, kVRKActionSet);
            EXPECT_EQ(m->iTargetMap, 0);
            EXPECT_FLOAT_EQ(m->fTargetX, float(kWallX));
            EXPECT_FLOAT_EQ(m->fTargetY, float(kWallY));
            // The actuator's own iValue is 1, so a 0 here shows that the message carries the
            // party's heading and not that field.
            EXPECT_EQ(m->iValue, 0) << "the look direction";
            EXPECT_EQ(m->iSenderKind, kVRKSenderParty);
            // The actuator's iDelay of 2 arrives as 20 cycles, ten for each unit.
            EXPECT_EQ(m->iDelayCycles, 20);
            EXPECT_TRUE(pw.InTileList(m, kWallX, kWallY));
        }
        if (c.holding) {
            EXPECT_EQ(pw.e().GetHandObject() == item, c.handAfter);
            // The lookup compares addresses and never dereferences item, so it also works once the
            // item is deleted.
            EXPECT_EQ(pw.probes.alive.count(item) == 0, c.itemFreed);
        }
        // The hand is recorded in three places: the engine, the party and the icon number. They
        // have to be cleared together, or the party would keep a pointer to a deleted item.
        if (c.itemFreed) {
            EXPECT_EQ(pw.e().GetHandObject(), nullptr);
            EXPECT_EQ(pw.party->xHandItem, nullptr);
            EXPECT_EQ(pw.e().iHandIconImage, -1);
        }
    }
}

TEST(WallAhead, InactiveSwitchesAndSlotsDoNothing) {
    PartyWorld pw(6, 2, 0.0f);
    for (int kind : {1, 3, 4}) pw.Actuator(kind, kWallX, kWallY)->bActive = 0;
    // Kinds 3 and 4 do nothing for an empty hand anyway, so an item is held to make bActive the
    // reason that nothing happens.
    VRKItem* item = pw.InHand(7);
    VRK_UI_TryWallActuatorFrontThing(&pw.e(), pw.party);
    EXPECT_TRUE(pw.audio.calls.empty());
    EXPECT_TRUE(pw.Messages().empty());
    EXPECT_EQ(pw.e().GetHandObject(), item);
}

// A torch is an item that is both a weapon and of sub-type 2. The last two rows each break one
// half of that: sub-type 5 as a weapon, then sub-type 2 as another type.
TEST(WallAhead, TorchHolderGivesTakesAndRefuses) {
    struct Case {
        const char* what;
        bool torchInHolder;
        int handSubType;  // -1 empty hand; 2 a torch
        int handType;
        bool holderHasAfter;  // a torch stands in the holder afterwards
        bool handHasTorch;
    };
    const Case cases[] = {
        {"take into an empty hand", true, -1, 0, false, true},
        {"a full hand takes nothing", true, 5, kVRKTypeWeapon, true, false},
        {"put a torch", false, 2, kVRKTypeWeapon, true, false},
        {"an empty holder refuses another weapon", false, 5, kVRKTypeWeapon, false, false},
        {"an empty holder refuses a non-weapon of sub-type 2", false, 2, kVRKTypeMiscellaneous, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PartyWorld pw(6, 2, 0.0f);
        pw.Actuator(13, kWallX, kWallY);
        VRKItem* torch = nullptr;
        // The holder has no pointer to its torch: the torch is simply an item in the wall square's
        // tile list, which is why FindLastItem can answer for the holder below.
        if (c.torchInHolder) torch = pw.Add(pw.Item(2), kWallX, kWallY);
        VRKItem* hand = nullptr;
        if (c.handSubType >= 0) {
            hand = pw.InHand(c.handSubType);
            // Item() always makes a weapon, so the row's type is written over it once the item is
            // in the hand.
            hand->iObjectType = c.handType;
            // When a torch is put, torch and hand are the same object, and the checks below tell
            // the rows apart by that. The non-weapon row sets it too, but its holder stays empty,
            // so it ends in the last branch.
            if (!c.torchInHolder && c.handSubType == 2) torch = hand;
        }
        VRK_UI_TryWallActuatorFrontThing(&pw.e(), pw.party);
        VRKObjectList* list = pw.e().GetTileList(0, kWallX, kWallY);
        EXPECT_EQ(list->FindLastItem() != nullptr, c.holderHasAfter);
        if (c.holderHasAfter) {
            EXPECT_EQ(list->FindLastItem(), torch);
        }
        if (c.handHasTorch) {
            EXPECT_EQ(pw.e().GetHandObject(), torch);
            EXPECT_EQ(pw.party->xHandItem, torch);
        } else if (c.holderHasAfter && hand == torch) {
            EXPECT_EQ(pw.e().GetHandObject(), nullptr);
        } else {
            EXPECT_EQ(pw.e().GetHandObject(), hand) << "the hand keeps what it held";
        }
        // The actuator is not a probe, so the probes set does not know it. The wall square is
        // walked to add it, along with anything the click left there.
        std::set<VRKObject*> alive{pw.party};
        for (VRKObject* o : pw.probes.alive) alive.insert(o);
        for (int i = 0; i < list->GetSlotCount(); ++i)
            if (VRKObject* o = list->GetObjectAt(i)) alive.insert(o);
        EXPECT_EQ(vrkfix::CheckLists(pw.e(), alive), "");
    }
}

TEST(WallAhead, TorchHolderAndRotatingSwitchRotateTwice) {
    // The holder asks for one rotation; a clear rotating switch asks for
    // another: both run, so the two actuators end where they started.
    for (bool rotatingSwitch : {false, true}) {
        SCOPED_TRACE(rotatingSwitch ? "holder and rotating switch" : "holder alone");
        PartyWorld pw(6, 2, 0.0f);
        VRKActuator* holder = pw.Actuator(13, kWallX, kWallY);
        // The list starts as holder, other. One rotation gives other, holder; a second restores
        // the first order. Kind 6 asks for no rotation of its own even with bRotate set, so it
        // serves as the plain partner.
        VRKActuator* other = pw.Actuator(rotatingSwitch ? 1 : 6, kWallX, kWallY);
        other->bActive = 0;
        other->bRotate = 1;
        auto* first = pw.Add(new VRKDecoration(), kWallX, kWallY);
        auto* second = pw.Add(new VRKDecoration(), kWallX, kWallY);
        first->iObjectType = second->iObjectType = kVRKTypeWallElement;
        // With a torch in the holder and an empty hand the click takes the torch, and that is what
        // makes the holder ask for its rotation.
        pw.Add(pw.Item(2), kWallX, kWallY);
        VRK_UI_TryWallActuatorFrontThing(&pw.e(), pw.party);
        VRKObjectList* list = pw.e().GetTileList(0, kWallX, kWallY);
        EXPECT_EQ(list->GetObjectAt(0), rotatingSwitch ? holder : other);
        EXPECT_EQ(list->GetObjectAt(1), rotatingSwitch ? other : holder);
        // The wall elements swap with the actuators; the one in the later
        // slot is shown.
        VRKDecoration* shown = rotatingSwitch ? second : first;
        // After one rotation the decorations stand as second, first, so first is in the later slot
        // and shown. After two they stand as first, second, and second is shown.
        VRKDecoration* hidden = rotatingSwitch ? first : second;
        EXPECT_EQ(shown->bShown, 1);
        EXPECT_EQ(hidden->bShown, 0);
    }
}

TEST(WallAhead, ChampionMirrorOpensTheCandidateOffer) {
    PartyWorld pw(6, 2, 0.0f);
    pw.Actuator(127, kWallX, kWallY);
    VRK_UI_TryWallActuatorFrontThing(&pw.e(), pw.party);
    EXPECT_EQ(VRK_View().bCandidateMode, 1);
    EXPECT_EQ(VRK_View().bInventoryShown, 1);
    EXPECT_EQ(VRK_View().bCandidatePending, 1);
    EXPECT_TRUE(ClickZone_IsEnabled(96)) << "the zones were refreshed for the offer";
    // The click zones are shared state that the PartyWorld destructor does not touch, so they are
    // reset here before the next test.
    ClickZone_ResetAll();
}

// ------------------------------------------------------------------- doors
// The party at (6, 3) faces south: the door square (6, 4) is ahead.
TEST(DoorAhead, LockKeysToggleAndSounds) {
    struct Case {
        const char* what;
        bool locked;
        int handSubType;  // kEmpty: nothing in the hand
        std::vector<int> sounds;
        bool unlocked, toggled, keyGone;
    };
    // It cannot be -1, since the last row really holds an item of sub-type -1.
    constexpr int kEmpty = -100;
    const Case cases[] = {
        {"locked, the right key", true, 5, {1556, 1504}, true, true, true},
        {"locked, a wrong key", true, 6, {1556}, false, false, false},
        {"locked, empty hand", true, kEmpty, {1556}, false, false, false},
        {"not locked", false, 5, {1504}, true, true, false},
        {"not locked, an item of the no-key sub-type -1 stays", false, -1, {1504}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PartyWorld pw(6, 3, 180.0f);
        auto* door = pw.Add(new VRKDoor(), 6, 4);
        door->bKeyLock = c.locked ? 1 : 0;
        // An unlocked door has key -1, which equals the sub-type held in the last row. The lock
        // therefore has to be looked at before the key is compared, or that item would be used up.
        door->iKeyItem = c.locked ? 5 : -1;
        VRKItem* key = c.handSubType != kEmpty ? pw.InHand(c.handSubType) : nullptr;
        VRK_UI_UnlockDoor(&pw.e(), pw.party);
        std::vector<SoundCall> want;
        for (int s : c.sounds) want.push_back({s, 0, 6, 3, 255, 0});
        // The calls are not cleared after InHand, so this also requires that taking an item into
        // the hand is silent. A locked door gives 1556 first, and the right key adds 1504 after
        // it.
        EXPECT_EQ(pw.audio.calls, want);
        EXPECT_EQ(door->bKeyLock == 0, c.unlocked);
        // No tick has run, so the command is still waiting in the door and can be read here.
        EXPECT_EQ(door->iDoorCommand == kVRKDoorToggle, c.toggled);
        EXPECT_TRUE(pw.Messages().empty()) << "the toggle went straight to the door";
        if (key != nullptr) {
            EXPECT_EQ(pw.probes.alive.count(key) == 0, c.keyGone);
            EXPECT_EQ(pw.e().GetHandObject() == nullptr, c.keyGone);
        }
    }
}

TEST(DoorAhead, PushDoorButtonTogglesTheFirstDoorAhead) {
    PartyWorld pw(6, 3, 180.0f);
    auto* door = pw.Add(new VRKDoor(), 6, 4);
    EXPECT_TRUE(VRK_UI_PushDoorButton(&pw.e(), pw.party));
    EXPECT_EQ(door->iDoorCommand, kVRKDoorToggle);
    EXPECT_EQ(pw.audio.calls, (std::vector<SoundCall>{{1504, 0, 6, 3, 255, 0}}));
    // Facing north from the same square there is no door ahead: the push reports false and stays
    // silent.
    PartyWorld none(6, 3, 0.0f);
    EXPECT_FALSE(VRK_UI_PushDoorButton(&none.e(), none.party));
    EXPECT_TRUE(none.audio.calls.empty());
}

TEST(SwitchFaces, TurnBetweenThreeAndFourWithOrWithoutADoor) {
    for (bool withDoor : {false, true}) {
        SCOPED_TRACE(withDoor ? "a door ahead" : "a wall ahead");
        PartyWorld pw(6, 2, 0.0f);
        VRKMap* map = pw.e().GetMap(0);
        if (withDoor) pw.Add(new VRKDoor(), kWallX, kWallY);
        const VRKTilePos front = pw.party->GetFrontTilePos();  // side 2, the face toward the party
        // Starting from kind 4, the first click gives 3 and the second gives 4 again.
        map->SetWallSideAt(front, 4);
        std::vector<int> kinds;
        for (int click = 0; click < 2; ++click) {
            pw.audio.calls.clear();
            VRK_UI_UnlockDoor(&pw.e(), pw.party);
            kinds.push_back(map->GetWallSideAt(front));
            // Just the last call is compared, because a door ahead makes sounds of its own during
            // the same click.
            EXPECT_EQ(pw.audio.calls.back(), (SoundCall{1551, 0, 6, 2, 255, 0}));
        }
        EXPECT_EQ(kinds, (std::vector<int>{3, 4}));
        // Kind 2 goes straight to 4; the party's own face turns as well.
        map->SetWallSideAt(front, 2);
        // The faces ahead and on the party's own square start from different kinds, 2 and 3, and a
        // single click brings both to 4.
        map->SetWallSideAt(pw.party->GetTilePos(), 3);
        VRK_UI_UnlockDoor(&pw.e(), pw.party);
        EXPECT_EQ(map->GetWallSideAt(front), 4);
        EXPECT_EQ(map->GetWallSideAt(pw.party->GetTilePos()), 4);
    }
}

// ------------------------------------------------------------------ niches
TEST(WallNiche, UpperPlaceKeepsWhatTheLowerCannotFind) {
    PartyWorld pw(6, 2, 0.0f);
    VRKItem* item = pw.InHand(3);
    // Zone 107 is the upper place and 106 the lower. One function does both jobs: with an item in
    // the hand it puts it down, with an empty hand it takes one.
    EXPECT_TRUE(VRK_UI_AlcoveClick(&pw.e(), pw.party, 0, 0, 107));
    EXPECT_EQ(pw.e().GetHandObject(), nullptr);
    EXPECT_EQ(pw.party->xHandItem, nullptr);
    EXPECT_TRUE(pw.InTileList(item, kWallX, kWallY));
    // Flag A is set while the item lies in the niche and cleared when it is taken. Flag B is 1 for
    // the upper place and 0 for the lower. Direction 2 is the wall face toward a party looking
    // north.
    EXPECT_EQ(item->bItemFlagA, 1);
    EXPECT_EQ(item->bItemFlagB, 1);
    EXPECT_EQ(item->iDirection, 2);
    EXPECT_TRUE(pw.audio.calls.empty());

    EXPECT_FALSE(VRK_UI_AlcoveClick(&pw.e(), pw.party, 0, 0, 106)) << "the lower place is empty";
    EXPECT_TRUE(pw.InTileList(item, kWallX, kWallY));
    EXPECT_EQ(pw.e().GetHandObject(), nullptr);

    EXPECT_TRUE(VRK_UI_AlcoveClick(&pw.e(), pw.party, 0, 0, 107));
    EXPECT_EQ(pw.e().GetHandObject(), item);
    EXPECT_EQ(item->bItemFlagA, 0);
    EXPECT_FALSE(pw.InTileList(item, kWallX, kWallY));
    std::set<VRKObject*> alive{pw.party, item};
    EXPECT_EQ(vrkfix::CheckLists(pw.e(), alive), "");
}

TEST(WallNiche, LowerPlaceTakesTheFirstLowerItem) {
    PartyWorld pw(6, 2, 0.0f);
    VRKItem* upper = pw.InHand(3);
    VRK_UI_AlcoveClick(&pw.e(), pw.party, 0, 0, 107);
    // The first click emptied the hand, so a second item can be taken. Both items end up in the
    // tile list of the same wall square, with the upper one put there first; a search that ignored
    // flag B could return the wrong one.
    VRKItem* lower = pw.InHand(4);
    VRK_UI_AlcoveClick(&pw.e(), pw.party, 0, 0, 106);
    EXPECT_EQ(lower->bItemFlagB, 0);
    EXPECT_TRUE(VRK_UI_AlcoveClick(&pw.e(), pw.party, 0, 0, 106));
    EXPECT_EQ(pw.e().GetHandObject(), lower);
    EXPECT_TRUE(pw.InTileList(upper, kWallX, kWallY));
}

// -------------------------------------------------------------- floor spots
TEST(FloorSpots, DropsAndPickUpsByFacingAndZone) {
    // The party at (6, 3); zones 2 and 3 are its own square, 4 and 5 the
    // square ahead.
    struct Case {
        float heading;
        // Sides number the quarters of a square clockwise: 0 north-west, 1 north-east, 2
        // south-east, 3 south-west. Facing north, zones 2 to 5 give 0, 1, 3, 2, and each quarter
        // turn adds 1 modulo 4: zone 5 at heading 270 gives (2 + 3) mod 4 = 1.
        int zone, x, y, side;
    };
    const Case cases[] = {
        {0, 2, 6, 3, 0},   {0, 3, 6, 3, 1},   {0, 4, 6, 2, 3},   {0, 5, 6, 2, 2},
        {90, 2, 6, 3, 1},  {90, 3, 6, 3, 2},  {90, 4, 7, 3, 0},  {90, 5, 7, 3, 3},
        {180, 2, 6, 3, 2}, {180, 3, 6, 3, 3}, {180, 4, 6, 4, 1}, {180, 5, 6, 4, 0},
        {270, 2, 6, 3, 3}, {270, 3, 6, 3, 0}, {270, 4, 5, 3, 2}, {270, 5, 5, 3, 1},
        {45, 3, 6, 3, 0},  // not a quarter turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading << " zone " << c.zone);
        PartyWorld pw(6, 3, c.heading);
        VRKItem* item = pw.InHand(3);
        EXPECT_TRUE(VRK_UI_FloorClick(&pw.e(), 0, 0, c.zone));
        EXPECT_EQ(pw.e().GetHandObject(), nullptr);
        EXPECT_TRUE(pw.InTileList(item, c.x, c.y));
        EXPECT_EQ(item->iDMSidePosition, c.side);
        // The empty hand picks it up again from the same square.
        EXPECT_TRUE(VRK_UI_FloorClick(&pw.e(), 0, 0, c.zone));
        EXPECT_EQ(pw.e().GetHandObject(), item);
        EXPECT_FALSE(pw.InTileList(item, c.x, c.y));
        EXPECT_EQ(vrkfix::CheckLists(pw.e(), {pw.party, item}), "");
    }
}

TEST(FloorSpots, AnEmptySpotWithAnEmptyHandDoesNothing) {
    PartyWorld pw(6, 3, 0.0f);
    EXPECT_FALSE(VRK_UI_FloorClick(&pw.e(), 0, 0, 4));
    EXPECT_FALSE(VRK_UI_FloorClick(&pw.e(), 0, 0, 9)) << "not a floor zone";
    EXPECT_EQ(pw.e().GetHandObject(), nullptr);
    EXPECT_TRUE(pw.audio.calls.empty());
}

// ------------------------------------------------------------- level change
TEST(LevelChange, StaysWithinTheMapsAndMovesThroughTheLists) {
    struct Case {
        const char* what;
        int dataSet, startMap, x, delta, wantMap;
    };
    // A step that leads to no map, or to a square the target map lacks, leaves the party where it
    // was. Bloodwych reverses the sign: from map 1, +1 leads to map 0.
    const Case cases[] = {
        {"+1 to the map below", 0, 0, 4, 1, 1},
        {"past the last map", 0, 1, 4, 1, 1},
        {"below map 0", 0, 0, 4, -1, 0},
        {"Bloodwych: +1 goes down a map number", kVRKDataSetBloodwych, 1, 4, 1, 0},
        {"Bloodwych: -1 goes up", kVRKDataSetBloodwych, 0, 4, -1, 1},
        {"a square the other map does not have", 0, 0, 8, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PartyWorld pw(c.x, 3, 0.0f);
        pw.e().SetDataSet(c.dataSet);
        // PartyWorld always registers the party on map 0, so a row that starts elsewhere is moved
        // there first.
        if (c.startMap != 0) pw.party->TeleportTo(c.startMap, float(c.x), 3.0f);
        VRK_UI_ChangeLevel(&pw.e(), pw.party, c.delta);
        EXPECT_EQ(pw.party->iMap, c.wantMap);
        // Finding the party through the target square shows that the lists moved with it, not just
        // its iMap field.
        EXPECT_EQ(pw.e().FindPlayerAt(c.wantMap, c.x, 3), pw.party);
        EXPECT_EQ(vrkfix::CheckLists(pw.e(), {pw.party}), "");
    }
}

TEST(WorldCommands, EyeHeightHeadingAndFrontSquare) {
    PartyWorld pw(6, 3, 135.0f);
    // Cleared first, so that the 1 checked below must come from the eye height command.
    pw.party->bHoldVertical = 0;
    const float eye = pw.party->f3EyePosition.z;
    VRK_UI_AdjustEyeHeight(pw.party, 0.1f);
    EXPECT_FLOAT_EQ(pw.party->f3EyePosition.z, eye + 0.1f);
    EXPECT_EQ(pw.party->bHoldVertical, 1);
    // Turning from 135 to 0 also makes (6, 2) the front square that the next commands work on.
    VRK_UI_ResetHeading(pw.party);
    EXPECT_FLOAT_EQ(pw.party->f3HeadRotation.z, 0.0f);
    VRKMap* map = pw.e().GetMap(0);
    EXPECT_TRUE(VRK_UI_WallFrontSquare(&pw.e(), pw.party, 0));
    EXPECT_EQ(map->GetSquareType(6, 2), kVRKSquareWall);
    EXPECT_TRUE(VRK_UI_OpenFrontSquare(&pw.e(), pw.party, 0));
    EXPECT_EQ(map->GetSquareType(6, 2), kVRKSquareFloor);
    // The last argument is a map number, and this world has just maps 0 and 1.
    EXPECT_FALSE(VRK_UI_OpenFrontSquare(&pw.e(), pw.party, 9)) << "no map 9";
}

TEST(WorldCommands, BroadcastReachesTheNineSquaresOfAnExistingMapOnly) {
    PartyWorld pw(6, 3, 0.0f);
    auto* near = pw.Add(new VRKDoor(), 7, 4);
    // The nine squares around (6, 3) span x 5 to 7 and y 2 to 4. The door at (7, 4) is on a corner
    // and is reached; x 4 is one column too far.
    auto* far = pw.Add(new VRKDoor(), 4, 4);
    VRKObject source;
    source.iObjectType = 0;  // the map number rides in this field
    EXPECT_TRUE(VRK_UI_BroadcastAround(&pw.e(), pw.party, &source, kVRKActionToggle));
    EXPECT_EQ(near->iDoorCommand, kVRKDoorToggle);
    EXPECT_EQ(far->iDoorCommand, kVRKDoorNone);
    // Reset, so that a toggle from the refused second call would show up.
    near->iDoorCommand = kVRKDoorNone;
    source.iObjectType = 40;
    EXPECT_FALSE(VRK_UI_BroadcastAround(&pw.e(), pw.party, &source, kVRKActionToggle));
    EXPECT_EQ(near->iDoorCommand, kVRKDoorNone);
}

TEST(WorldCommands, LadderToAMissingMapLeavesTheParty) {
    PartyWorld pw(6, 3, 0.0f);
    auto* ladder = pw.Add(new VRKLadderActuator(), 6, 2);
    ladder->iObjectType = kVRKTypeWallActuator;
    // True although the party does not change level: the activation still sends its TOGGLE to the
    // front square (6, 2).
    EXPECT_TRUE(VRK_UI_ActivateFront(&pw.e(), pw.party));
    EXPECT_EQ(pw.party->iMap, 0);
    EXPECT_EQ(pw.e().FindPlayerAt(0, 6, 3), pw.party);
    const auto messages = pw.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->iAction, kVRKActionToggle);
    EXPECT_FLOAT_EQ(messages[0]->fTargetY, 2.0f);
}

}  // namespace
