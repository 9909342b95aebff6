// The party's hands: clicks on inventory slots, floor drops and pick-ups,
// throws, eating and drinking, the champions' hand actions and the champion
// mirrors. After every operation each item must be in exactly one place
// (a tile list, an inventory slot, the hand or a flying missile) and the
// engine's lists must agree with the objects' records.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/world/resource_registry.h"
#include "engine/world/vrk_hands.h"
#include "engine/world/vrk_interface_zones.h"
#include "engine/world/vrk_inventory.h"
#include "trigger_fixture.h"

using namespace vrkfix;

namespace {

// A party world with item definition rows and an empty hand.
struct HandsWorld : PartyWorld {
    // Sets up two champions of 100 health unless told otherwise. The hand icon and the view flags
    // are reached without going through an engine, so they are reset here; a menu or candidate
    // mode left on by an earlier test would otherwise change what the clicks do.
    explicit HandsWorld(std::vector<float> health = {100.0f, 100.0f}) : PartyWorld(health) {
        VRK_ClearHandIcon();
        VRK_View().bActionMenu = VRK_View().bCandidateMode = VRK_View().bInventoryShown = VRK_View().bStatsShown = 0;
        // Misc 1 (icons 51/52, take 1610, put down 1611) and weapon 2
        // (icons 61/62, throw 1612).
        RegisterItemDef(10, 1, "master", "apple", "apple", "apple", 1);
        GetItemDef(10, 1)->iIconImageId = 51;
        GetItemDef(10, 1)->iIconMaskId = 52;
        GetItemDef(10, 1)->xSounds[kItemSoundTake].iSoundId = 1610;
        GetItemDef(10, 1)->xSounds[kItemSoundPutDown].iSoundId = 1611;
        RegisterItemDef(5, 2, "master", "axe", "axe", "axe", 1);
        // Weapon 2 gets a throw sound but no take or put-down sound, and the apple the reverse, so
        // a test can tell from the sound number which row was used.
        GetItemDef(5, 2)->iIconImageId = 61;
        GetItemDef(5, 2)->iIconMaskId = 62;
        GetItemDef(5, 2)->xSounds[kItemSoundThrow].iSoundId = 1612;
    }

    // The champions go before the engine: what they hold leaves them first,
    // and the party lets go of them.
    ~HandsWorld() { ReleaseAll(); }
    // Takes each held item out of its grid, then clears the party's slot; the champion itself is
    // not deleted. A second call finds only null slots and does nothing, which MirrorWorld relies
    // on because its own destructor calls this before the base destructor does.
    void ReleaseAll() {
        for (VRKChampion*& c : party->axChampions) {
            // The null test sits in the loop condition, so an empty slot skips all three loops and
            // goes straight to the assignment below.
            for (int g = 0; c != nullptr && g < kVRKSetCount; ++g)
                for (int x = 0; x < kVRKInventoryGrid; ++x)
                    for (int y = 0; y < kVRKInventoryGrid; ++y)
                        if (VRKObject* o = c->GetInventorySet()->Get(g)->GetItemAt(x, y))
                            c->GetInventorySet()->Get(g)->RemoveItemAt(o, x, y);
            // The loop variable is a reference to the pointer, so this clears the party's own slot
            // and not a local copy.
            c = nullptr;
        }
    }

    // Gives null for an empty slot, and the index is not checked. Grid() dereferences the result,
    // so it needs a slot with a champion in it.
    VRKChampion* Champion(int slot) { return party->axChampions[slot]; }
    // In a class list (the pointer is compared only: it may be gone).
    bool Listed(const VRKObject* o) {
        for (int c = 0; c < kVRKClassCount; ++c)
            if (engine.GetObjectManager()->GetClassList(c)->Contains(o)) return true;
        return false;
    }
    VRKInventory* Grid(int slot, int grid) { return Champion(slot)->GetInventorySet()->Get(grid); }

    // Puts a new item on map 0. The type and subtype pair selects the definition row:
    // miscellaneous 1 finds the apple's row, while miscellaneous 300 has none, which is how tests
    // get an item without a definition.
    VRKItem* FloorItem(int type, int subType, int x, int y) {
        auto* item = Place(engine, new VRKItem(), 0, x, y);
        item->iObjectType = type;
        item->iDMNativeSubType = subType;
        item->bLockFreeMove = 1;
        return item;
    }
    VRKItem* Apple(int x = 2, int y = 2) { return FloorItem(kVRKTypeMiscellaneous, 1, x, y); }
    VRKItem* Axe(int x = 2, int y = 2) { return FloorItem(kVRKTypeWeapon, 2, x, y); }
    // Returns its argument so that making an item and taking it can be one expression. A failed
    // take is reported but does not stop the test.
    VRKItem* InHand(VRKItem* item) {
        EXPECT_TRUE(VRK_TakeIntoHand(&engine, item));
        return item;
    }
    // Here x is the column and y the row, while VRK_UI_InventoryClick takes the row first.
    // InSlot(item, 0, kVRKSetBackpack, 3, 1) therefore fills the slot that a click with row 1,
    // column 3 reaches.
    VRKItem* InSlot(VRKItem* item, int slot, int grid, int x, int y) {
        EXPECT_TRUE(Grid(slot, grid)->PutItemAt(item, x, y));
        return item;
    }

    // Faults of the one-place rule for every item the world knows of.
    std::string Places() {
        // Works by tallying: each place an item is found in adds one to its count, and places with
        // a container also note which one. The class lists only add to the set of known items,
        // without counting as a place, so an item that is registered but lies nowhere still gets
        // looked at.
        std::map<const VRKObject*, int> count;
        std::map<const VRKObject*, const void*> holder;
        std::set<const VRKObject*> items;
        VRKObjectManager* mgr = engine.GetObjectManager();
        for (int c = 0; c < kVRKClassCount; ++c) {
            const VRKObjectList* list = mgr->GetClassList(c);
            for (int i = 0; list != nullptr && i < list->GetSlotCount(); ++i)
                if (const VRKObject* o = list->GetObjectAt(i); o != nullptr && o->IsItem()) items.insert(o);
        }
        // Maps 0 and 1 are walked tile by tile. An item found here is added to the set as well, so
        // one that is on a tile but missing from the class lists is not overlooked.
        for (int m = 0; m < 2; ++m)
            for (int x = 0; x < mgr->GetGridWidth(m); ++x)
                for (int y = 0; y < mgr->GetGridHeight(m); ++y)
                    if (const VRKObjectList* list = mgr->GetTileList(m, x, y))
                        for (int i = 0; i < list->GetSlotCount(); ++i)
                            if (const VRKObject* o = list->GetObjectAt(i); o != nullptr && o->IsItem()) {
                                ++count[o];
                                items.insert(o);
                            }
        for (const VRKChampion* c : party->axChampions) {
            if (c == nullptr) continue;
            for (int g = 0; g < kVRKSetCount; ++g) {
                const VRKInventory* inv = c->GetInventorySet()->Get(g);
                for (int x = 0; x < kVRKInventoryGrid; ++x)
                    for (int y = 0; y < kVRKInventoryGrid; ++y)
                        if (const VRKObject* o = inv->GetItemAt(x, y)) {
                            ++count[o];
                            // The holder is the single grid, not the champion or the whole set,
                            // because that is what the item's GetContainer() is compared with.
                            holder[o] = inv;
                            items.insert(o);
                        }
            }
        }
        // The hand counts as a place but notes no holder, so an item in the hand must name no
        // container.
        if (const VRKObject* h = engine.GetHandObject()) {
            ++count[h];
            items.insert(h);
        }
        const VRKObjectList* missiles = mgr->GetClassList(kVRKClassSpellMissile);
        for (int i = 0; missiles != nullptr && i < missiles->GetSlotCount(); ++i)
            if (const auto* m = dynamic_cast<const VRKMissile*>(missiles->GetObjectAt(i)); m && m->xCarriedItem) {
                // A carried item is counted through its missile, and the missile is its container.
                // An item still left on a tile or in the hand after a throw would reach a count of
                // 2 here.
                ++count[m->xCarriedItem];
                holder[m->xCarriedItem] = m;
                items.insert(m->xCarriedItem);
            }
        std::string faults;
        for (const VRKObject* o : items) {
            // Looking up an item that was never counted creates a zero, so a lost item is reported
            // as "in 0 places", and one both on a tile and in a grid as "in 2 places".
            if (count[o] != 1)
                faults += "item " + std::to_string(o->iInternalID) + " in " + std::to_string(count[o]) + " places\n";
            const auto* item = dynamic_cast<const VRKItem*>(o);
            // For items on a tile or in the hand the lookup gives null, so a container left over
            // from an earlier place is a fault just as a wrong one is.
            if (item != nullptr && item->GetContainer() != holder[o])
                faults += "item " + std::to_string(o->iInternalID) + " names another container\n";
        }
        return faults;
    }
    // The one-place rule and the lists' agreement with the records.
    std::string Consistency() {
        // Gathers objects of every class, not only items, since the list check also covers
        // actuators, doors, creatures and missiles.
        std::set<VRKObject*> alive;
        VRKObjectManager* mgr = engine.GetObjectManager();
        for (int c = 0; c < kVRKClassCount; ++c) {
            const VRKObjectList* list = mgr->GetClassList(c);
            for (int i = 0; list != nullptr && i < list->GetSlotCount(); ++i)
                if (VRKObject* o = list->GetObjectAt(i)) alive.insert(o);
        }
        // An empty string means no faults; otherwise the text names each one, so comparing with ""
        // prints the reasons when a test fails.
        return Places() + CheckLists(engine, alive);
    }
};

}  // namespace

// Runs one click per case in a fresh world and then checks the hand, the party's copy of the hand
// pointer, the slot, the icon and the sounds. The refused clicks matter as much as the others:
// they must leave the item in the hand and the slot as it was.
TEST(Hands, InventoryClicksPutTakeOrSwapAndKeepEachItemInOnePlace) {
    enum Hand { kEmpty, kFull };
    enum Slot { kSlotEmpty, kSlotFull, kSlotDisabled, kSlotUndefinedItem };
    // Backpack (0, 0) is a closed slot; (3, 1) an open one.
    const struct Case {
        Hand hand;
        Slot slot;
        // The row comes before the column, in the order the click function takes them. The open
        // slot (3, 1) is thus written as 1, 3 in the table.
        int champion, inventory, row, column;
        const char* inHand;  // "apple", "axe", "other" or "" afterwards
        const char* inSlot;
    } cases[] = {
        {kEmpty, kSlotEmpty, 0, 0, 1, 3, "", ""},
        {kEmpty, kSlotFull, 0, 0, 1, 3, "axe", ""},
        {kEmpty, kSlotDisabled, 0, 0, 0, 0, "", ""},
        {kEmpty, kSlotUndefinedItem, 0, 0, 1, 3, "other", ""},  // no definition: taken all the same
        {kFull, kSlotEmpty, 0, 0, 1, 3, "", "apple"},
        {kFull, kSlotFull, 0, 0, 1, 3, "axe", "apple"},
        {kFull, kSlotDisabled, 0, 0, 0, 0, "apple", ""},
        {kFull, kSlotEmpty, -1, 0, 1, 3, "", "apple"},  // the current champion
        {kFull, kSlotEmpty, 6, 0, 1, 3, "", "apple"},   // an empty slot: the current champion
        {kFull, kSlotEmpty, 42, 0, 1, 3, "", "apple"},  // no such slot: the current champion
        {kFull, kSlotEmpty, 0, 10, 1, 3, "apple", ""},  // no such inventory
        {kFull, kSlotEmpty, 0, 3, 0, 1, "apple", ""},   // beyond the 1 x 1 head grid
        {kFull, kSlotEmpty, 0, 0, -1, 3, "apple", ""},
    };
    for (const Case& c : cases) {
        HandsWorld w;
        const std::string what = std::to_string(c.hand) + "/" + std::to_string(c.slot) + " champion " +
                                 std::to_string(c.champion) + " inventory " + std::to_string(c.inventory) + " (" +
                                 std::to_string(c.column) + "," + std::to_string(c.row) + ")";
        // Champion numbers -1, 6 and 42 fall back on the current champion, so with 0 set here
        // their apple must turn up in champion 0's backpack.
        w.party->iCurrentChampion = 0;
        VRKItem* apple = c.hand == kFull ? w.InHand(w.Apple()) : nullptr;
        VRKItem* axe = nullptr;
        VRKItem* other = nullptr;
        if (c.slot == kSlotFull) axe = w.InSlot(w.Axe(), 0, kVRKSetBackpack, 3, 1);
        if (c.slot == kSlotUndefinedItem)
            other = w.InSlot(w.FloorItem(kVRKTypeMiscellaneous, 300, 2, 2), 0, kVRKSetBackpack, 3, 1);
        // Making the setup may have recorded sounds; clearing them leaves just those of the click.
        w.audio.calls.clear();
        VRK_UI_InventoryClick(&w.engine, w.party, c.champion, c.inventory, c.row, c.column);

        // Turns a name from the table into this world's object. The empty name gives null, which
        // is what an empty hand or slot returns, so one comparison serves both outcomes.
        auto named = [&](const char* n) -> VRKObject* {
            const std::string s = n;
            return s == "apple" ? apple : s == "axe" ? axe : s == "other" ? other : nullptr;
        };
        EXPECT_EQ(w.engine.GetHandObject(), named(c.inHand)) << what;
        EXPECT_EQ(w.party->xHandItem, named(c.inHand)) << what;
        // The slot looked at is in champion 0's backpack whatever the click named. For the clicks
        // on inventory 10, on the head grid and on row -1 it must therefore still be empty, which
        // shows that a bad address is not turned into a valid one.
        const int column = c.slot == kSlotDisabled ? 0 : 3, row = c.slot == kSlotDisabled ? 0 : 1;
        EXPECT_EQ(w.Grid(0, kVRKSetBackpack)->GetItemAt(column, row), named(c.inSlot)) << what;
        const std::string h = c.inHand;
        // The item without a definition has no images, so while it is held the icon must be -1,
        // the same as for an empty hand.
        EXPECT_EQ(w.engine.iHandIconImage, h == "apple" ? 51 : h == "axe" ? 61 : -1) << what;
        EXPECT_EQ(w.engine.iHandIconMask, h == "apple" ? 52 : h == "axe" ? 62 : -1) << what;
        // Clicks on inventory slots are silent, even for the apple, whose row has both a take and
        // a put-down sound.
        EXPECT_TRUE(w.audio.calls.empty()) << what;
        EXPECT_EQ(w.Consistency(), "") << what;
    }
}

// Repeats the drop for each of the four spots of a square. One drop has to empty the hand, place
// the item, play the sound and trigger the floor plate exactly once.
TEST(Hands, DropGoesToItsSpotOnceAndWorksTheFloorActuators) {
    for (int side = 0; side < 4; ++side) {
        HandsWorld w;
        VRKItem* apple = w.InHand(w.Apple(2, 2));
        apple->bItemFlagA = 1;  // it came from a wall niche
        auto* plate = Place(w.engine, new VRKActuator(), 0, 3, 2);
        plate->iObjectType = kVRKTypeFloorActuator;
        plate->bActive = 1;
        plate->bOperateOnce = 1;
        plate->iEffectWhenOn = 2;
        // The delay of 3 is checked below as 30 cycles in the message, so one unit of an
        // actuator's delay is ten cycles.
        plate->iTargetX = 6, plate->iTargetY = 4, plate->iTargetMap = 0, plate->iTargetSide = 1, plate->iDelay = 3;
        w.audio.calls.clear();
        EXPECT_TRUE(VRK_UI_DropHandObject(&w.engine, 3, 2, side));
        EXPECT_EQ(w.engine.GetHandObject(), nullptr);
        EXPECT_EQ(w.party->xHandItem, nullptr);
        EXPECT_EQ(w.engine.iHandIconImage, -1);
        EXPECT_EQ(apple->iDMSidePosition, side);
        // The height is set by the drop too: a dropped item lies just above the floor.
        EXPECT_FLOAT_EQ(apple->f3Position.z, 0.05f);
        EXPECT_EQ(apple->bItemFlagA, 0);
        EXPECT_TRUE(w.engine.GetTileList(0, 3, 2)->Contains(apple));
        // The item lands on (3, 2), yet the sound is placed at (2, 2), where the party stands.
        EXPECT_EQ(w.audio.calls, (std::vector<SoundCall>{{1611, 0, 2, 2, 255, 0}}));  // heard at the party
        const auto messages = w.Messages();
        // Stops the test here on a wrong count, because the lines below read element 0.
        ASSERT_EQ(messages.size(), 1u) << side;
        // The effect number 2 given to the plate has to arrive as the clear action.
        EXPECT_EQ(messages[0]->iAction, kVRKActionClear);
        EXPECT_EQ(messages[0]->xSender, plate);
        EXPECT_EQ(messages[0]->iValue, 1);
        EXPECT_EQ(messages[0]->iDelayCycles, 30);
        EXPECT_EQ(plate->bActive, 0);  // operated once
        EXPECT_EQ(w.Consistency(), "");

        // Picking up from any spot takes the first item of the square; a
        // second drop there no longer works the plate.
        VRKItem* axe = w.Axe(3, 2);
        EXPECT_TRUE(VRK_UI_PickUpFromFloor(&w.engine, w.party, 3, 2, (side + 1) % 4));
        EXPECT_EQ(w.engine.GetHandObject(), apple);
        EXPECT_EQ(w.audio.calls.back(), (SoundCall{1610, 0, 2, 2, 255, 0}));
        EXPECT_FALSE(VRK_UI_PickUpFromFloor(&w.engine, w.party, 3, 2, 0));  // the hand is full
        EXPECT_TRUE(w.engine.GetTileList(0, 3, 2)->Contains(axe));
        EXPECT_TRUE(VRK_UI_DropHandObject(&w.engine, 3, 2, side));
        // The one message is still that of the first drop, since no tick has run to deliver it.
        // The second drop adds none because bOperateOnce has left the plate inactive.
        EXPECT_EQ(w.Messages().size(), 1u);
        EXPECT_EQ(w.Consistency(), "");
    }
}

// Covers objects that start in the hand without ever having been on a tile: the engine must
// register them, free them when another takes their place, and be able to put them on the floor
// like other items.
TEST(Hands, AnObjectMadeForTheHandIsTheEnginesOnNoTileAndFreedWhenReplaced) {
    HandsWorld w;
    w.engine.CreateHandObject(kVRKTypePotion, 4);
    VRKObject* first = w.engine.GetHandObject();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(w.engine.IsRegistered(first));
    // A map of -1 in the record means that the object is on no tile. The list check below has to
    // accept such a record.
    EXPECT_EQ(first->xRegistration.iTileMap, -1);
    EXPECT_EQ(w.Consistency(), "");
    const int deleted = w.engine.GetDeletedCount();
    w.engine.CreateHandObject(kVRKTypePotion, 5);
    // The old potion is deleted during the call itself, so from here on its pointer may only be
    // compared, not followed.
    EXPECT_EQ(w.engine.GetDeletedCount(), deleted + 1);
    EXPECT_FALSE(w.Listed(first));
    VRKObject* potion = w.engine.GetHandObject();
    EXPECT_EQ(potion->iDMNativeSubType, 5);
    EXPECT_EQ(w.party->xHandItem, potion);
    EXPECT_TRUE(VRK_UI_DropHandObject(&w.engine, 4, 4, 3));
    EXPECT_TRUE(w.engine.GetTileList(0, 4, 4)->Contains(potion));
    EXPECT_EQ(w.Consistency(), "");
    // Nothing to drop: nothing happens.
    EXPECT_FALSE(VRK_UI_DropHandObject(&w.engine, 4, 4, 0));
    // No floor outside the map: the hand keeps what it holds.
    w.engine.CreateHandObject(kVRKTypePotion, 6);
    VRKObject* kept = w.engine.GetHandObject();
    // x 40 lies beyond the map and x -1 before it. The drop has to refuse before it takes the
    // object out of the hand, or the potion would end up nowhere.
    EXPECT_FALSE(VRK_UI_DropHandObject(&w.engine, 40, 3, 0));
    EXPECT_FALSE(VRK_UI_DropHandObject(&w.engine, -1, 3, 0));
    EXPECT_EQ(w.engine.GetHandObject(), kept);
    EXPECT_EQ(w.Consistency(), "");
    // The engine frees what is still in the hand when it goes (ASan).
    w.engine.CreateEmptyHandItem();
}

// Despite the function's name, one call moves a single item: of the three on the party's square,
// the one placed last goes into the hand and the other two stay. Unlike a normal pick-up it plays
// no sound, although the apple has one for being taken.
TEST(Hands, TakingAllFromTheSquareTakesOnlyTheLastItem) {
    HandsWorld w;
    VRKItem* a = w.Apple();
    VRKItem* b = w.Axe();
    VRKItem* c = w.Apple();
    w.audio.calls.clear();
    EXPECT_TRUE(VRK_UI_TakeAllFromSquare(&w.engine, w.party));
    EXPECT_EQ(w.engine.GetHandObject(), c);
    EXPECT_TRUE(w.engine.GetTileList(0, 2, 2)->Contains(a));
    EXPECT_TRUE(w.engine.GetTileList(0, 2, 2)->Contains(b));
    EXPECT_TRUE(w.audio.calls.empty());
    EXPECT_EQ(w.Consistency(), "");
}

// Each throw is made once with an item that has a row and once with one that has none, to check
// the start point, direction, speed and sound of the missile.
TEST(Hands, HandThrowsStartHalfLeftOrRightOrAheadAndFlyNorth) {
    const struct {
        int kind;  // 0 left, 1 right, 2 ahead
        // The side throws start 0.2121 off the centre of the tile on both axes, a distance of 0.3.
        // With the party on tile (5, 5), left gives x = 5 - 0.2121 = 4.7879 and right 5 + 0.2121 =
        // 5.2121; y grows southwards, so both start slightly behind the centre.
        float x, y, speed;
    } cases[] = {{0, 4.7879f, 5.2121f, 0.075f}, {1, 5.2121f, 5.2121f, 0.075f}, {2, 5.0f, 5.0f, 0.2f}};
    for (const auto& c : cases) {
        for (bool axe : {false, true}) {
            HandsWorld w;
            // An off-centre position shows that the start point is measured from the tile and not
            // from the party's exact place: 5.3 - 0.2121 would give 5.0879 for the left throw.
            w.party->SetPosition({5.3f, 5.1f, 0.5f});
            w.party->f3HeadRotation.z = 0.0f;  // north
            VRKItem* item = w.InHand(axe ? w.Axe(4, 4) : w.FloorItem(kVRKTypeMiscellaneous, 300, 4, 4));
            w.audio.calls.clear();
            if (c.kind == 2)
                EXPECT_TRUE(VRK_UI_ThrowHandObjectAhead(&w.engine));
            else
                EXPECT_TRUE(VRK_UI_ThrowHandObject(&w.engine, c.kind));
            EXPECT_EQ(w.engine.GetHandObject(), nullptr);
            EXPECT_EQ(w.party->xHandItem, nullptr);
            EXPECT_EQ(w.engine.iHandIconImage, -1);
            const VRKObjectList* list = w.engine.GetObjectManager()->GetClassList(kVRKClassSpellMissile);
            // There must be exactly one missile before slot 0 is read and cast without a check.
            ASSERT_EQ(list->GetUseCount(), 1);
            const auto* m = static_cast<const VRKMissile*>(list->GetObjectAt(0));
            EXPECT_EQ(m->xCarriedItem, item);
            EXPECT_NEAR(m->f3Position.x, c.x, 1e-4) << c.kind;
            EXPECT_NEAR(m->f3Position.y, c.y, 1e-4) << c.kind;
            EXPECT_FLOAT_EQ(m->f3Direction.x, 0.0f);
            EXPECT_FLOAT_EQ(m->f3Direction.y, -1.0f);
            EXPECT_FLOAT_EQ(m->f3Speed.x, c.speed);
            // The axe uses its own throw sound, and the item without a row falls back on 1505.
            // Both are heard at (4, 4), where the item was picked up, not at the party's tile.
            EXPECT_EQ(w.audio.calls, (std::vector<SoundCall>{{axe ? 1612 : 1505, 0, 4, 4, 100, 0}}));
            EXPECT_EQ(w.Consistency(), "");
        }
    }
    // An empty hand throws nothing.
    HandsWorld w;
    EXPECT_FALSE(VRK_UI_ThrowHandObject(&w.engine, 0));
    EXPECT_EQ(w.engine.GetObjectManager()->GetClassList(kVRKClassSpellMissile)->GetUseCount(), 0);
}

// Checks the whole effect of consuming: one sound, chosen by whether the item is a potion, and the
// end of the object. Health and stamina are compared before and after because they must not move.
TEST(Hands, EatingOrDrinkingFreesTheHandObjectAndChangesNoStatistic) {
    for (bool potion : {false, true}) {
        HandsWorld w;
        VRKItem* item = w.InHand(potion ? w.FloorItem(kVRKTypePotion, 6, 2, 2) : w.Apple());
        const float health = w.Champion(0)->fHealth, stamina = w.Champion(0)->fStamina;
        // The count is taken after the setup, so the difference of one below belongs to the
        // consumed item alone.
        const int deleted = w.engine.GetDeletedCount();
        w.audio.calls.clear();
        EXPECT_TRUE(VRK_UI_ConsumeHandObject(&w.engine, w.party));
        EXPECT_EQ(w.audio.calls, (std::vector<SoundCall>{{potion ? 1518 : 1517, 0, 2, 2, 100, 0}}));
        EXPECT_EQ(w.engine.GetDeletedCount(), deleted + 1);  // freed at once, not left marked
        EXPECT_FALSE(w.Listed(item));                        // gone
        EXPECT_EQ(w.engine.GetHandObject(), nullptr);
        EXPECT_EQ(w.party->xHandItem, nullptr);
        EXPECT_EQ(w.engine.iHandIconImage, -1);
        EXPECT_FLOAT_EQ(w.Champion(0)->fHealth, health);
        EXPECT_FLOAT_EQ(w.Champion(0)->fStamina, stamina);
        EXPECT_EQ(w.Consistency(), "");
    }
}

namespace {
// A world for the actions: the party at (3, 3) facing north, so that (3, 2)
// is the square ahead; walls lie north of row 2.
struct ActionWorld : HandsWorld {
    ActionWorld() {
        party->SetPosition({3.0f, 3.0f, 0.5f});
        party->f3HeadRotation.z = 0.0f;
        // A weapon whose row names Chop, Throw and Freeze Life; one named
        // Eat, Drink and Swing; one without names.
        RegisterItemDef(5, 7, "master", "falchion", "falchion", "falchion", 1);
        // The order of the names is the order of the action numbers: for the falchion 0 is Chop, 1
        // is Throw and 2 is Freeze Life.
        SetItemDefActions(GetItemDef(5, 7), "Chop", "Throw", "Freeze Life");
        GetItemDef(5, 7)->xSounds[kItemSoundThrow].iSoundId = 1613;
        RegisterItemDef(10, 8, "master", "bread", "bread", "bread", 1);
        SetItemDefActions(GetItemDef(10, 8), "Eat", "Drink", "Swing");
        // No SetItemDefActions call follows for the stone, which makes it the case of a held item
        // that offers no action at all.
        RegisterItemDef(10, 9, "master", "stone", "stone", "stone", 1);
        Champion(0)->iDefIndex = -1;  // no champion row: the war cry is 1519
    }
    // Puts a new item into champion 0's right-hand grid, whose single cell used here is (0, 0).
    // The item is made on (3, 3), and that tile is later where the sound of throwing it comes
    // from.
    VRKItem* Wield(int type, int subType) { return InSlot(FloorItem(type, subType, 3, 3), 0, kVRKSetHandRight, 0, 0); }
};
}  // namespace

// Drives one action per case and compares the list of sounds, the status message, the hand and the
// missiles. The name of the action decides what happens, so the same number 0 is a punch with a
// bare hand, a chop with the falchion and a meal with the bread.
TEST(Hands, ActionsSoundStrikeAndUseTheWeaponHandByTheirNames) {
    enum Weapon { kBare, kFalchion, kBread, kStone };
    enum Ahead { kNothing, kWall, kCreature };
    const struct Case {
        Weapon weapon;
        int action;
        Ahead ahead;
        // Zero is a real sound number here, not silence: Throw plays sound 0, and only -1 means
        // that no call is expected.
        int actionSound;  // -1: none
        int hitSound;     // -1: none
        // Set even with nothing ahead, as in the first case: a blow that meets empty air still
        // posts its damage message.
        bool strikes;     // the damage message appears
        bool usedUp, thrown;
    } cases[] = {
        {kBare, 0, kNothing, 1520, -1, true, false, false},  // Punch
        {kBare, 1, kWall, 1521, 1524, true, false, false},   // Kick
        {kBare, 2, kWall, 1519, -1, false, false, false},    // War Cry
        {kBare, 0, kCreature, 1520, 1801, true, false, false},
        {kFalchion, 0, kWall, 1523, 1524, true, false, false},   // Chop
        {kFalchion, 1, kWall, 0, -1, true, false, true},         // Throw: slot 0, strikes, no hit sound
        {kFalchion, 2, kNothing, 1525, -1, false, true, false},  // Freeze Life is used up
        {kBread, 0, kNothing, 1517, -1, false, true, false},     // Eat
        {kBread, 1, kNothing, 1518, -1, false, true, false},     // Drink
        {kBread, 2, kWall, 1522, 1524, true, false, false},      // any other name
        {kStone, 0, kWall, -1, -1, false, false, false},         // no names: nothing
        {kBare, 3, kWall, -1, -1, false, false, false},          // no such action
    };
    for (const Case& c : cases) {
        ActionWorld w;
        const std::string what = std::to_string(c.weapon) + " action " + std::to_string(c.action);
        VRKItem* weapon = nullptr;
        if (c.weapon == kFalchion) weapon = w.Wield(kVRKTypeWeapon, 7);
        if (c.weapon == kBread) weapon = w.Wield(kVRKTypeMiscellaneous, 8);
        if (c.weapon == kStone) weapon = w.Wield(kVRKTypeMiscellaneous, 9);
        // Moving forward puts the wall square directly ahead. The weapon was already made on (3,
        // 3), so in the throw case its sound comes from there while the action's sound comes from
        // (3, 2).
        if (c.ahead == kWall) w.party->SetPosition({3.0f, 2.0f, 0.5f});  // (3, 1) is wall
        VRKCreature* creature = nullptr;
        if (c.ahead == kCreature) {
            creature = Place(w.engine, new VRKCreature(), 0, 3, 2);
            creature->iCreatureType = 5;
            // More than the highest damage of 8, so the creature outlives the blow and its health
            // can be read afterwards.
            creature->fHealth = 50.0f;
            GetCreatureDef(5, 0)->iGetHitSound = 1801;
        }
        // The status text is cleared so that an action that does not strike can be recognised by
        // the message still being empty.
        VRK_PostStatusMessage("");
        VRK_View().bActionMenu = 1;
        // With no champion selected the action goes to champion 0, and the selection must be back
        // at -1 afterwards.
        w.engine.iSelectedChampion = -1;  // becomes champion 0
        w.audio.calls.clear();
        VRK_UI_EngageAction(&w.engine, w.party, c.action);
        EXPECT_EQ(VRK_View().bActionMenu, 0) << what;
        EXPECT_EQ(w.engine.iSelectedChampion, -1) << what;
        // The wait is charged in every case, even for the stone and for action 3, which do nothing
        // else.
        EXPECT_FLOAT_EQ(w.Champion(0)->fActionCooldown, 100.0f) << what;

        const int tx = w.party->GetTileX(), ty = w.party->GetTileY();
        // Built in the order the calls have to arrive: the throw, then the action, then the hit.
        // The comparison is on the whole list, so an extra or misplaced sound fails too.
        std::vector<SoundCall> want;
        if (c.thrown) want.push_back({1613, 0, 3, 3, 100, 0});  // from where the item lay
        if (c.actionSound != -1) want.push_back({c.actionSound, 0, tx, ty, 125, 0});
        // The hit is heard one square north of the party and with a delay of 150, unlike the
        // action's own sound, which has none.
        if (c.hitSound != -1) want.push_back({c.hitSound, 0, tx, ty - 1, 100, 150});
        if (creature != nullptr) {  // the creature's own hurt sound comes first
            ASSERT_FALSE(w.audio.calls.empty());
            // The hurt sound is removed without being compared, since the table does not list it.
            // The assertion before it keeps the erase off an empty list.
            w.audio.calls.erase(w.audio.calls.begin());
        }
        EXPECT_EQ(w.audio.calls, want) << what;

        const std::string message = VRK_GetPostedStatusMessage();
        if (c.strikes) {
            int amount = 0;
            ASSERT_EQ(std::sscanf(message.c_str(), "Champion hits for %d damage !", &amount), 1) << what;
            EXPECT_GE(amount, 4);
            EXPECT_LE(amount, 8);
            // Rebuilding the text from the number read catches anything after the exclamation
            // mark, which sscanf would let pass.
            EXPECT_EQ(message, "Champion hits for " + std::to_string(amount) + " damage !");
            if (creature != nullptr) {
                // The number shown must be the health taken: a message of 6 has to leave the
                // creature with 44.
                EXPECT_FLOAT_EQ(creature->fHealth, 50.0f - float(amount));
            }
        } else {
            EXPECT_EQ(message, "") << what;
        }
        // For the bare-handed cases the weapon is null, so the comparison below then checks that
        // the hand has stayed empty.
        VRKObject* inHand = w.Champion(0)->GetRightHandItem();
        if (c.usedUp || c.thrown)
            EXPECT_EQ(inHand, nullptr) << what;
        else
            EXPECT_EQ(inHand, weapon) << what;
        if (c.usedUp) {
            EXPECT_FALSE(w.Listed(weapon)) << what;
        }
        const VRKObjectList* missiles = w.engine.GetObjectManager()->GetClassList(kVRKClassSpellMissile);
        ASSERT_EQ(missiles->GetUseCount(), c.thrown ? 1 : 0) << what;
        if (c.thrown) {
            const auto* m = static_cast<const VRKMissile*>(missiles->GetObjectAt(0));
            EXPECT_EQ(m->xCarriedItem, weapon);
            // A throw by action has the slower speed of the left and right throws, but it starts
            // at the centre of the party's tile, (3, 2), without their sideways offset.
            EXPECT_FLOAT_EQ(m->f3Speed.x, 0.075f);
            EXPECT_FLOAT_EQ(m->f3Position.x, 3.0f);
            EXPECT_FLOAT_EQ(m->f3Position.y, 2.0f);
        }
        EXPECT_EQ(w.Consistency(), "") << what;
    }
}

// Checks which sound wins when several things could answer a punch. A closed door gives its own
// sound, or the wall's 1524 if its row has none; an open door gives none; and a creature on the
// door's square comes before the closed door.
TEST(Hands, HitSoundIsTheWallsThenTheClosedDoorsThenTheCreatures) {
    // The door square is (6, 4); the party stands south of it facing north.
    const struct {
        float openness;
        bool creature;
        int hitSound;  // -1: none
        bool doorSoundKnown;
    } cases[] = {
        {0.0f, false, 1700, true},
        {0.0f, false, 1524, false},
        {1.0f, false, -1, true},
        {0.0f, true, 1801, true},
    };
    for (const auto& c : cases) {
        ActionWorld w;
        w.party->SetPosition({6.0f, 5.0f, 0.5f});
        auto* door = Place(w.engine, new VRKDoor(), 0, 6, 4);
        door->iDoorType = 2;
        door->fOpenness = c.openness;
        if (c.doorSoundKnown) {
            RegisterDoorDef(2, "master", "wooden", "wooden", "wooden", 1);
            GetDoorDef(0, 2)->iHitSound = 1700;
        } else {
            // The door's row is reached without the engine and an earlier pass of the loop set it
            // to 1700, so the missing sound is written in explicitly.
            GetDoorDef(0, 2)->iHitSound = -1;
        }
        if (c.creature) {
            auto* cr = Place(w.engine, new VRKCreature(), 0, 6, 4);
            cr->iCreatureType = 5;
            GetCreatureDef(5, 0)->iGetHitSound = 1801;
        }
        w.audio.calls.clear();
        VRK_UI_EngageAction(&w.engine, w.party, 0);  // Punch
        std::vector<int> hits;
        for (const SoundCall& s : w.audio.calls)
            if (s.delay == 150) {
                hits.push_back(s.sound);
                EXPECT_EQ(s.x, 6);
                EXPECT_EQ(s.y, 4);
            }
        // The whole list is compared, so a door and a creature on one square must not both sound:
        // the last case allows 1801 alone, without 1700.
        EXPECT_EQ(hits, c.hitSound == -1 ? std::vector<int>{} : std::vector<int>{c.hitSound}) << c.openness;
    }
}

// The voice's sound is used if there is one, then that of the champion's row, then the default
// 1519. With 901 in the row and 950 in the voice the result is 950; without a voice it is 901.
TEST(Hands, WarCryComesFromTheVoiceThenTheChampionRow) {
    const struct {
        int rowSound, voiceSound, want;
    } cases[] = {{-1, -1, 1519}, {901, -1, 901}, {901, 950, 950}, {-1, 950, 950}};
    for (const auto& c : cases) {
        ActionWorld w;
        // Replaces the -1 that ActionWorld set, so that the champion has a row in which a war cry
        // can be looked up.
        w.Champion(0)->iDefIndex = 4;
        RegisterChampionDef(4, "master", "Hawk", "", "champions", 1);
        GetChampionDef(4)->iWarCrySound = c.rowSound;
        if (c.voiceSound != -1) {
            RegisterVoiceDef(2, "deep", "master", "voices", 1);
            GetVoiceDef(2)->xWarCry.iFirstSound = c.voiceSound;
            // The link is made by name, so the text must match the one the voice row was
            // registered under just above.
            SetChampionDefVoice(4, "deep");
        }
        w.audio.calls.clear();
        VRK_UI_EngageAction(&w.engine, w.party, 2);
        // Only the sound numbers are compared, and the list must hold exactly one: the fallbacks
        // replace each other and do not add up.
        EXPECT_EQ(w.audio.Sounds(), std::vector<int>{c.want}) << c.rowSound << " " << c.voiceSound;
    }
}

TEST(Hands, ActionListOpensOnlyAfterTheChampionHasRecovered) {
    ActionWorld w;
    EXPECT_TRUE(VRK_UI_SwitchToHandAction(&w.engine, w.party, 1));
    EXPECT_EQ(VRK_View().bActionMenu, 1);
    EXPECT_EQ(w.engine.iSelectedChampion, 1);
    // The action goes to the selected champion 1, and only that champion has to wait, as the two
    // cooldown checks show.
    VRK_UI_EngageAction(&w.engine, w.party, 0);
    EXPECT_FLOAT_EQ(w.Champion(1)->fActionCooldown, 100.0f);
    EXPECT_FLOAT_EQ(w.Champion(0)->fActionCooldown, 0.0f);
    // A wait of 100 lasts exactly 100 cycles: after 99 the list must still refuse to open, and the
    // single cycle further down makes it open.
    for (int i = 0; i < 99; ++i) w.Champion(1)->UpdateCycle(true);
    EXPECT_FALSE(VRK_UI_SwitchToHandAction(&w.engine, w.party, 1));
    // The refusal also finds the menu closed, so the request must not leave it half open.
    EXPECT_EQ(VRK_View().bActionMenu, 0);
    EXPECT_EQ(w.engine.iSelectedChampion, 1);  // kept even so
    w.Champion(1)->UpdateCycle(true);
    EXPECT_TRUE(VRK_UI_SwitchToHandAction(&w.engine, w.party, 1));
    EXPECT_EQ(VRK_View().bActionMenu, 1);
    // No champion in the slot, or no such slot: the list stays closed.
    VRK_View().bActionMenu = 0;
    EXPECT_FALSE(VRK_UI_SwitchToHandAction(&w.engine, w.party, 5));
    EXPECT_FALSE(VRK_UI_SwitchToHandAction(&w.engine, w.party, 12));
    EXPECT_EQ(VRK_View().bActionMenu, 0);
}

namespace {
// A mirror on the wall north of the party at (2, 2), offering champion row
// 3 with two items on its square.
struct MirrorWorld : HandsWorld {
    VRKActuator* mirror = nullptr;
    VRKItem* sword = nullptr;
    VRKItem* apple = nullptr;
    // Starts with a single champion, so slot 1 is the first free one and the place where the
    // offered champion is expected.
    MirrorWorld() : HandsWorld({100.0f}) {
        party->f3HeadRotation.z = 0.0f;
        RegisterChampionDef(3, "master", "Hawk", "", "champions", 1);
        mirror = Place(engine, new VRKCellActuator(), 0, 2, 1);
        mirror->iObjectType = kVRKTypeWallActuator;
        mirror->iDMType = 127;
        // For the mirror this value is the champion row on offer, the row 3 registered above.
        mirror->iValue = 3;
        mirror->bActive = 1;
        // Both items lie on the mirror's square, (2, 1). Weapon 2 is the row registered for the
        // axe, so this item shares the axe's icons and sounds.
        sword = FloorItem(kVRKTypeWeapon, 2, 2, 1);
        apple = FloorItem(kVRKTypeMiscellaneous, 1, 2, 1);
    }
    // Champions that joined from the mirror are the test's to delete, after
    // what they hold has left them.
    ~MirrorWorld() {
        // The pointers are collected first because ReleaseAll() clears the slots. Slot 0 is left
        // out: that champion comes with the world and did not join from the mirror.
        std::vector<VRKChampion*> joined;
        for (int slot = 1; slot < kVRKChampionSlots; ++slot)
            if (party->axChampions[slot] != nullptr) joined.push_back(party->axChampions[slot]);
        ReleaseAll();
        for (VRKChampion* c : joined) delete c;
    }
    // Searches every grid, since the tests do not depend on which slot the champion puts an item
    // in.
    bool Holds(const VRKChampion* c, const VRKObject* item) {
        for (int g = 0; g < kVRKSetCount; ++g)
            for (int x = 0; x < kVRKInventoryGrid; ++x)
                for (int y = 0; y < kVRKInventoryGrid; ++y)
                    if (c->GetInventorySet()->Get(g)->GetItemAt(x, y) == item) return true;
        return false;
    }
};
}  // namespace

// Follows a champion from offer to membership through one function: the last argument 1 makes the
// offer and 0 accepts it. During the offer the champion already sits in the party with the items
// of the square, marked as a candidate.
TEST(Hands, MirrorOfferThenAcceptKeepsTheChampionAndTurnsTheMirrorOff) {
    MirrorWorld w;
    EXPECT_TRUE(VRK_UI_AcceptChampion(&w.engine, w.party, 1));
    EXPECT_EQ(VRK_View().bCandidateMode, 1);
    EXPECT_EQ(VRK_View().bInventoryShown, 1);
    EXPECT_EQ(VRK_View().bStatsShown, 0);
    VRKChampion* hawk = w.party->GetChampion(1);
    ASSERT_NE(hawk, nullptr);
    EXPECT_EQ(hawk->GetDefIndex(), 3);
    EXPECT_EQ(hawk->bCandidate, 1);
    EXPECT_EQ(w.party->iCandidateSlot, 1);
    EXPECT_TRUE(w.Holds(hawk, w.sword));
    EXPECT_TRUE(w.Holds(hawk, w.apple));
    EXPECT_FALSE(w.engine.GetTileList(0, 2, 1)->Contains(w.sword));  // a niche click cannot take it again
    EXPECT_TRUE(w.audio.calls.empty());
    EXPECT_EQ(w.Consistency(), "");
    // A second offer while the candidate waits adds nobody.
    VRK_UI_AcceptChampion(&w.engine, w.party, 1);
    EXPECT_EQ(w.party->GetChampion(2), nullptr);

    // Turned on so that all three view flags are set before accepting, and the sum of zero below
    // shows that each was cleared.
    VRK_View().bStatsShown = 1;
    EXPECT_TRUE(VRK_UI_AcceptChampion(&w.engine, w.party, 0));
    EXPECT_EQ(w.party->GetChampion(1), hawk);
    EXPECT_EQ(hawk->bCandidate, 0);
    EXPECT_EQ(w.mirror->bActive, 0);
    EXPECT_EQ(VRK_View().bCandidateMode + VRK_View().bInventoryShown + VRK_View().bStatsShown, 0);
    // The offer was silent, as checked above, so the one sound in the list belongs to the
    // acceptance.
    EXPECT_EQ(w.audio.calls, (std::vector<SoundCall>{{1527, 0, 2, 2, 100, 0}}));
    w.party->RemoveCandidates();  // an accepted champion is no candidate
    EXPECT_EQ(w.party->GetChampion(1), hawk);
    EXPECT_EQ(w.Consistency(), "");
}

// The other way out of an offer: removing the candidate empties the slot and gives up everything
// the champion held. Nothing may go with the champion, so each item has to be found on a tile
// again.
TEST(Hands, RemovedCandidateGivesTheItemsBackToTheMirrorsSquare) {
    MirrorWorld w;
    VRK_UI_AcceptChampion(&w.engine, w.party, 1);
    ASSERT_NE(w.party->GetChampion(1), nullptr);
    // An item from the hand put on the candidate comes back too.
    w.engine.CreateHandObject(kVRKTypePotion, 3);
    VRKObject* potion = w.engine.GetHandObject();
    // Puts the potion into column 4, row 1 of the candidate's backpack. The empty hand below
    // proves that the slot was free, since a taken one would have led to a swap.
    VRK_UI_InventoryClick(&w.engine, w.party, 1, 0, 1, 4);
    EXPECT_EQ(w.engine.GetHandObject(), nullptr);
    w.party->RemoveCandidates();
    EXPECT_EQ(w.party->GetChampion(1), nullptr);
    EXPECT_TRUE(w.engine.GetTileList(0, 2, 1)->Contains(w.sword));
    EXPECT_TRUE(w.engine.GetTileList(0, 2, 1)->Contains(w.apple));
    // The potion came from the hand and not from the mirror, so it lands on the party's own
    // square, (2, 2), while the other two return to (2, 1).
    EXPECT_TRUE(w.engine.GetTileList(0, 2, 2)->Contains(potion));
    EXPECT_EQ(w.sword->GetContainer(), nullptr);
    EXPECT_EQ(w.Consistency(), "");
}

TEST(Hands, MirrorMakesNoOfferToAFullPartyOrFromARowOutsideTheTable) {
    // Row 3 is valid and fails only because the party is full; 24 and -1 lie outside the table and
    // are tried with free slots.
    for (int row : {3, 24, -1}) {
        MirrorWorld w;
        w.mirror->iValue = row;
        // Owns the extra champions. It is declared after the world and so destroyed before it,
        // which is why the party must not still point at them at the end of the pass.
        std::vector<std::unique_ptr<VRKChampion>> others;
        if (row == 3)  // a full party
            for (int slot = 1; slot < 8; ++slot) {
                others.push_back(std::make_unique<VRKChampion>());
                w.party->axChampions[slot] = others.back().get();
            }
        VRK_UI_AcceptChampion(&w.engine, w.party, 1);
        EXPECT_EQ(w.party->iCandidateSlot, -1) << row;
        EXPECT_TRUE(w.engine.GetTileList(0, 2, 1)->Contains(w.sword)) << row;
        // Without this the world's destructor would delete these champions as if they had joined
        // from the mirror, although the vector owns them.
        for (int slot = 1; slot < 8; ++slot)
            if (row == 3) w.party->axChampions[slot] = nullptr;
    }
}

// Mixes valid and invalid operations at random and runs the full consistency check after each, to
// find faults that show only in certain sequences.
TEST(Hands, AThousandRandomHandOperationsKeepEveryObjectInOnePlace) {
    HandsWorld w;
    // A fixed seed repeats the walk from run to run, though calls with several random arguments
    // draw them in an order C++ leaves to the compiler.
    VRK_SeedRand(20261231);
    RegisterItemDef(5, 7, "master", "falchion", "falchion", "falchion", 1);
    // Throw and Freeze Life come first here, so two of the three action numbers take the weapon
    // out of the champion's hand.
    SetItemDefActions(GetItemDef(5, 7), "Throw", "Freeze Life", "Chop");
    w.party->SetPosition({3.0f, 3.0f, 0.5f});
    for (int i = 0; i < 6; ++i) w.Apple(2 + i % 4, 2 + i % 3);
    for (int i = 0; i < 4; ++i) w.FloorItem(kVRKTypeWeapon, i % 2 == 0 ? 7 : 2, 3, 3);
    w.InSlot(w.Axe(3, 3), 1, kVRKSetHandRight, 0, 0);
    // Gives 0 to n - 1, so pick(3) - 1 below ranges from -1 to 1.
    auto pick = [](int n) { return VRK_RandBelow(n); };
    std::string faults;
    std::map<std::string, int> worked;  // operations that changed something
    // Stops at the first fault, because later steps would only pile up consequences of it.
    for (int step = 0; step < 1000 && faults.empty(); ++step) {
        const int x = w.party->GetTileX(), y = w.party->GetTileY();
        const int fx = w.party->GetFrontTileX(), fy = w.party->GetFrontTileY();
        const int op = pick(12);
        std::string what;
        switch (op) {
            case 0:
                what = "pick up";
                // The result counts as 0 or 1, so the tally holds successes and not attempts.
                // Facing north the front tile differs only in y, so choosing x and y separately
                // still gives one of the two tiles.
                worked[what] += VRK_UI_PickUpFromFloor(&w.engine, w.party, pick(2) ? x : fx, pick(2) ? y : fy, pick(4));
                break;
            case 1:
                what = "drop";
                worked[what] += VRK_UI_DropHandObject(&w.engine, pick(2) ? x : fx, pick(2) ? y : fy, pick(4));
                break;
            case 2:
                what = "inventory";
                // Stays mostly on slots that exist, with champion -1 standing for the current one,
                // so that many of these clicks really move something.
                worked[what] += VRK_UI_InventoryClick(&w.engine, w.party, pick(3) - 1, pick(3), pick(2), pick(4));
                break;
            case 3:
                what = "any inventory slot";
                // Goes past both ends on purpose: champions -2 to 9, inventories -1 to 10, rows -1
                // to 2 and columns -1 to 10.
                worked[what] +=
                    VRK_UI_InventoryClick(&w.engine, w.party, pick(12) - 2, pick(12) - 1, pick(4) - 1, pick(12) - 1);
                break;
            case 4:
                what = "throw";
                if (pick(3) == 0)
                    worked[what] += VRK_UI_ThrowHandObjectAhead(&w.engine);
                else
                    worked[what] += VRK_UI_ThrowHandObject(&w.engine, pick(2));
                break;
            case 5:
                // Creating is not tallied. It also replaces whatever is in the hand, so it tests
                // that a held object is freed without leaving a trace in the lists.
                what = pick(2) ? "consume" : "create";
                if (what == "consume")
                    worked[what] += VRK_UI_ConsumeHandObject(&w.engine, w.party);
                else
                    w.engine.CreateHandObject(kVRKTypePotion, pick(15));
                break;
            case 6:
                what = "take all";
                worked[what] += VRK_UI_TakeAllFromSquare(&w.engine, w.party);
                break;
            case 7:
            case 8:
                what = "ticks";
                // Twenty ticks let thrown items fly and land between the other operations. With
                // two of the twelve numbers, this comes up twice as often as the others.
                for (int t = 0; t < 20; ++t) w.engine.Tick();
                break;
            case 9:
                what = "turn";
                w.party->f3HeadRotation.z = float(90 * pick(4));
                break;
            case 10:
                what = "action";
                // Recovery is granted to one champion and the list asked for by a second draw, so
                // the request is sometimes refused. The action is engaged either way, as the
                // selection is kept after a refusal.
                w.Champion(pick(2))->fActionCooldown = 0.0f;
                VRK_UI_SwitchToHandAction(&w.engine, w.party, pick(2));
                worked[what] += VRK_UI_EngageAction(&w.engine, w.party, pick(3));
                break;
            default:
                what = "swap champions' hands";
                worked[what] += VRK_UI_InventoryClick(&w.engine, w.party, pick(2), 9, 0, 0);
                break;
        }
        faults = w.Consistency();
        // Adds the step and the operation, which is what is needed to find the same point again
        // under the fixed seed.
        if (!faults.empty()) faults = "step " + std::to_string(step) + " (" + what + "): " + faults;
    }
    EXPECT_EQ(faults, "");
    // The walk took, put, threw and used up things indeed.
    for (const char* op : {"pick up", "drop", "inventory", "throw", "consume", "action"})
        EXPECT_GE(worked[op], 5) << op;
    for (int t = 0; t < 2000; ++t) w.engine.Tick();  // every missile comes down
    EXPECT_EQ(w.engine.GetObjectManager()->GetClassList(kVRKClassSpellMissile)->GetUseCount(), 0);
    // With no missile left, every item that was thrown must have come to rest in a single place;
    // one lost on landing would show as being in 0 places.
    EXPECT_EQ(w.Consistency(), "");
}
