// Champions, their inventories and parties: the regeneration rotation,
// states, skill levels and titles, definition rows, the slot words of
// AddItem, items kept in exactly one place across inventories and tile
// lists, and the party's slots, leader, damage, candidates and torch light.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/world/resource_registry.h"
#include "engine/world/vrk_inventory.h"
#include "engine/world/vrk_object_list.h"
#include "engine/world/vrk_rand.h"
#include "engine_fixture.h"
#include "world_fixtures.h"

namespace {

using vrkfix::SoundCall;

// The tests build champions, inventories and parties by hand, drive them through their public
// calls and compare the state left behind. Items go from NewItem through AddItem or PutItemAt into
// a grid slot, and Places recounts where each one ended up. The definition tables and the random
// source are shared by the whole process, so a test that registers rows or relies on a seed keeps
// a Defs on its stack, which empties the tables at both ends and seeds the source. Rows are
// registered before the champion or item that reads them is made.
struct Defs {
    Defs() {
        worldtest::ResetAllDefinitions();
        VRK_SeedRand(126);
    }
    ~Defs() { worldtest::ResetAllDefinitions(); }
};

// The new item is in no grid and no tile list, and the caller owns it. Type and native subtype
// together are the key by which its definition row is found.
VRKItem* NewItem(int type, int subType) {
    auto* item = new VRKItem();
    item->iObjectType = type;
    item->iDMNativeSubType = subType;
    return item;
}

// Category of items_def.csv rows by object type (17 weapon .. 22 misc).
void SlotWord(int type, int subType, const char* word) {
    // The row's category is the object type less 12, so a weapon (17) goes to category 5 and a
    // miscellaneous item (22) to category 10. The row must exist before the next line looks it up
    // to set its slot word.
    RegisterItemDef(type - 12, subType, "master", "test item", "test", "items", 1);
    SetItemDefSlot(GetItemDef(type - 12, subType), word);
}

// Where each item is: every slot of every grid of every champion, and the
// tile lists of the engine. An item must be in exactly one of them, and the
// container it names must be the grid holding it.
std::string Places(VRKEngine& engine, const std::vector<VRKChampion*>& champions, const std::vector<VRKItem*>& items) {
    std::map<const VRKObject*, int> count;
    // A floor item never gets an entry here, so the lookup below yields null for it and its own
    // container must be null too.
    std::map<const VRKObject*, const void*> holder;
    for (const VRKChampion* c : champions)
        for (int g = 0; g < kVRKSetCount; ++g) {
            const VRKInventory* inv = c->GetInventorySet()->Get(g);
            // The walk covers the whole square of slots, not just iWidth by iHeight, so an item
            // reported outside the grid's set size is counted as well.
            for (int x = 0; x < kVRKInventoryGrid; ++x)
                for (int y = 0; y < kVRKInventoryGrid; ++y)
                    if (const VRKObject* o = inv->GetItemAt(x, y)) {
                        ++count[o];
                        holder[o] = inv;
                    }
        }
    VRKObjectManager* mgr = engine.GetObjectManager();
    for (int m = 0; m < 2; ++m)
        for (int x = 0; x < mgr->GetGridWidth(m); ++x)
            for (int y = 0; y < mgr->GetGridHeight(m); ++y)
                if (VRKObjectList* list = mgr->GetTileList(m, x, y))
                    for (int i = 0; i < list->GetSlotCount(); ++i)
                        if (VRKObject* o = list->GetObjectAt(i); o != nullptr && o->IsItem()) ++count[o];
    std::string faults;
    for (const VRKItem* item : items) {
        // An item found nowhere gets a fresh count of 0 from the map and is reported as "in 0
        // places"; one left both in a grid and on a tile is reported with 2.
        if (count[item] != 1)
            faults += "item " + std::to_string(item->iInternalID) + " in " + std::to_string(count[item]) + " places\n";
        if (item->GetContainer() != holder[item])
            faults += "item " + std::to_string(item->iInternalID) + " names another container\n";
    }
    // Empty means no fault. Callers compare the text with "" so that a failure prints which items
    // are misplaced.
    return faults;
}

TEST(Inventory, SetHasElevenGridsOfTheirSizesAndTheBackpackCornerIsClosed) {
    Defs d;
    VRKInventorySet* set = VRKInventorySet_Create();
    const struct {
        const char* name;
        int w, h;
    } want[kVRKSetCount] = {{"backpack", 10, 2}, {"scabbard", 2, 2}, {"pouch", 1, 2}, {"head", 1, 1},
                            {"neck", 1, 1},      {"back", 1, 1},     {"torso", 1, 1}, {"handleft", 1, 1},
                            {"handright", 1, 1}, {"legs", 1, 1},     {"foot", 1, 1}};
    for (int g = 0; g < kVRKSetCount; ++g) {
        EXPECT_STREQ(set->Get(g)->GetName(), want[g].name);
        EXPECT_EQ(set->Get(g)->iWidth, want[g].w);
        EXPECT_EQ(set->Get(g)->iHeight, want[g].h);
    }
    // Numbers past either end give null rather than a neighbouring grid.
    EXPECT_EQ(set->Get(kVRKSetCount), nullptr);
    EXPECT_EQ(set->Get(-1), nullptr);

    std::vector<VRKItem*> items;
    int stored = 0;
    // The 10 by 2 backpack has 20 slots, and its closed corner leaves 19. Of the 21 items offered,
    // the last two, items[19] and items[20], are refused and stay without a slot.
    for (int i = 0; i < 21; ++i) {
        items.push_back(NewItem(kVRKTypeMiscellaneous, 1));
        stored += set->GetBackpack()->AddItem(items.back()) ? 1 : 0;
    }
    EXPECT_EQ(stored, 19);
    EXPECT_EQ(set->GetBackpack()->GetItemAt(0, 0), nullptr);
    EXPECT_EQ(set->GetBackpack()->GetItemAt(1, 0), items[0]);  // rows outermost
    // With (0, 0) closed, items[0] lands at x = 1, so the first row ends with items[8] at x = 9
    // and the second row starts with items[9] at x = 0.
    EXPECT_EQ(set->GetBackpack()->GetItemAt(9, 0), items[8]);
    EXPECT_EQ(set->GetBackpack()->GetItemAt(0, 1), items[9]);
    EXPECT_FALSE(set->AddToBackpack(items[20]));  // false whatever happens
    // The set does not free what lies in its slots: the items outlive it and are deleted by the
    // test afterwards.
    delete set;
    for (VRKItem* i : items) delete i;
}

TEST(Inventory, PutRemoveAndGetRefuseWhatIsNotTheirs) {
    Defs d;
    VRKInventory inv("pouch");
    inv.SetSize(1, 2);
    VRKItem* a = NewItem(kVRKTypeMiscellaneous, 1);
    VRKItem* b = NewItem(kVRKTypeMiscellaneous, 2);
    // The item goes into the second slot so that (0, 0) stays free. When it is refused there
    // below, the only reason left is that it already has a slot.
    EXPECT_TRUE(inv.PutItemAt(a, 0, 1));
    EXPECT_FALSE(inv.PutItemAt(b, 0, 1)) << "the slot is taken";
    EXPECT_FALSE(inv.PutItemAt(a, 0, 0)) << "one item, one slot";
    EXPECT_FALSE(inv.RemoveItemAt(b, 0, 1)) << "another object than the one in the slot";
    EXPECT_EQ(inv.GetItemAt(0, 1), a);
    // The slot is empty and b is held by nothing, so the refusal that follows can come only from
    // the disabled state.
    EXPECT_TRUE(inv.DisableSlot(0, 0));
    EXPECT_FALSE(inv.PutItemAt(b, 0, 0)) << "disabled";
    // Each pair has one bad coordinate, on either axis and at either end. Item a still lies at (0,
    // 1), so its removal fails because of the coordinates and not because it is gone.
    for (auto [x, y] : {std::pair{-1, 0}, {0, 32}, {32, 0}, {0, -5}}) {
        EXPECT_FALSE(inv.PutItemAt(b, x, y));
        EXPECT_FALSE(inv.RemoveItemAt(a, x, y));
        EXPECT_EQ(inv.GetItemAt(x, y), nullptr);
        EXPECT_FALSE(inv.EnableSlot(x, y));
        EXPECT_FALSE(inv.DisableSlot(x, y));
    }
    VRKInventory other("head");
    other.SetSize(1, 1);
    EXPECT_FALSE(other.AddItem(a)) << "held by the pouch";
    // An item has to leave its old grid before another will take it. Removal also clears its
    // container, which is what lets the second AddItem succeed.
    EXPECT_TRUE(inv.RemoveItemAt(a, 0, 1));
    EXPECT_EQ(a->GetContainer(), nullptr);
    EXPECT_TRUE(other.AddItem(a));
    EXPECT_FALSE(other.AddItem(b)) << "full";
    // The grid outlives the item, so the slot is emptied first; otherwise it would keep a pointer
    // to a deleted object.
    EXPECT_TRUE(other.RemoveItemAt(a, 0, 0));
    delete a;
    delete b;
}

TEST(Champion, AddItemFollowsTheSlotWordWithoutFallback) {
    Defs d;
    SlotWord(kVRKTypeClothing, 3, "Head");
    SlotWord(kVRKTypeClothing, 4, "Torso");
    SlotWord(kVRKTypeClothing, 5, "Leg");
    SlotWord(kVRKTypeClothing, 6, "Foot");
    SlotWord(kVRKTypeWeapon, 7, "Shield");
    SlotWord(kVRKTypeWeapon, 8, "SmallWeapon");
    SlotWord(kVRKTypeWeapon, 9, "Weapon");
    SlotWord(kVRKTypeMiscellaneous, 10, "Necklace");
    SlotWord(kVRKTypeClothing, 11, "Back");
    SlotWord(kVRKTypeMiscellaneous, 12, "Pocket");  // a word of no slot: the backpack
    VRKChampion c;
    std::vector<VRKItem*> items;
    auto add = [&](int type, int sub) {
        // The item is recorded before it is offered, so items.back() is the last one tried even
        // when AddItem refuses it, and refused items are deleted at the end too.
        items.push_back(NewItem(type, sub));
        return c.AddItem(items.back());
    };
    const struct {
        int type, sub, grid;
    } cases[] = {{kVRKTypeClothing, 3, kVRKSetHead},          {kVRKTypeClothing, 4, kVRKSetTorso},
                 {kVRKTypeClothing, 5, kVRKSetLegs},          {kVRKTypeClothing, 6, kVRKSetFoot},
                 {kVRKTypeWeapon, 7, kVRKSetHandLeft},        {kVRKTypeMiscellaneous, 10, kVRKSetNeck},
                 {kVRKTypeClothing, 11, kVRKSetBack},         {kVRKTypeMiscellaneous, 12, kVRKSetBackpack},
                 {kVRKTypeMiscellaneous, 99, kVRKSetBackpack}};
    // Subtype 99 has no row at all and ends in the backpack, just like subtype 12, whose word
    // names no slot. The other cases each fill a different grid, so none blocks the next.
    for (const auto& k : cases) {
        ASSERT_TRUE(add(k.type, k.sub)) << k.type << "/" << k.sub;
        EXPECT_EQ(items.back()->GetContainer(), c.GetInventorySet()->Get(k.grid)) << k.type << "/" << k.sub;
    }
    EXPECT_FALSE(add(kVRKTypeClothing, 3)) << "a second head item while the head is taken";
    EXPECT_EQ(items.back()->GetContainer(), nullptr) << "no fallback to the backpack";

    ASSERT_TRUE(add(kVRKTypeWeapon, 8));  // small weapon, right hand empty
    EXPECT_EQ(c.GetRightHandItem(), items.back());
    // Only the small weapon has a second choice. The plain weapon below is refused outright once
    // the right hand is full, even though the scabbard still has room.
    ASSERT_TRUE(add(kVRKTypeWeapon, 8));  // right hand taken: the scabbard
    EXPECT_EQ(c.GetInventoryItem(kVRKInvScabbard, 0, 0), items.back());
    EXPECT_FALSE(add(kVRKTypeWeapon, 9)) << "a weapon while the right hand is taken";

    VRKObject* taken = c.TakeRightHandItem();
    // The last three items tried are the small weapon in the hand, the one in the scabbard and the
    // refused weapon, so the third from the end, items[10], is the one taken.
    EXPECT_EQ(taken, items[items.size() - 3]);
    EXPECT_EQ(c.GetRightHandItem(), nullptr);
    EXPECT_EQ(c.TakeRightHandItem(), nullptr);
    EXPECT_TRUE(add(kVRKTypeWeapon, 9));
    EXPECT_EQ(c.GetRightHandItem(), items.back());

    // Inventory numbers outside 0..9 and slots outside the grid give nothing.
    for (auto [n, x, y] : {std::tuple{-1, 0, 0}, {10, 0, 0}, {3, 40, 0}, {3, 0, -1}})
        EXPECT_EQ(c.GetInventoryItem(n, x, y), nullptr);
    // GetInventoryItem takes the kVRKInv numbers, which run from 0 to 9, while the set's Get takes
    // kVRKSet numbers for eleven grids. The two kinds of constant should not be exchanged.
    EXPECT_EQ(c.GetInventoryItem(kVRKInvHead, 0, 0), items[0]);
    for (VRKItem* i : items) delete i;
}

TEST(Champion, RandomPartyItemsStayInExactlyOnePlace) {
    Defs d;
    vrkfix::TwoMapWorld w;
    vrkfix::RecordingAudio audio;
    SlotWord(kVRKTypeMiscellaneous, 16, "Necklace");
    VRKPlayer* party = VRKPlayer_CreateRandomParty(3);
    // Map, position and the tile passed to AddObject must agree, since the party is entered in the
    // list of that tile.
    party->iMap = 0;
    party->SetPosition({3, 3, 0.5f});
    w.engine.AddObject(party, 0, 3, 3);
    std::vector<VRKChampion*> champions;
    std::vector<VRKItem*> items;
    for (int slot = 0; slot < 8; ++slot) {
        VRKChampion* c = party->GetChampion(slot);
        if (c == nullptr) continue;
        champions.push_back(c);
        static const int kLast[4] = {51, 61, 50, 48};
        // Only id 16 has a row here, so it goes to the neck and the other four to the backpack.
        // Three champions with five items each make the 15 expected below.
        for (int id : {1, 2, 10, 16, kLast[VRK_Rand() % 4]}) {
            VRKItem* item = NewItem(kVRKTypeMiscellaneous, id);
            item->SetPosition({3, 3, 0.0f});
            w.engine.AddObject(item, 0, 3, 3);  // made on the party's tile, then given
            items.push_back(item);
            // AddItem must also take the item off its tile. If it stayed listed there, Places
            // would count it in 2 places.
            EXPECT_TRUE(c->AddItem(item));
        }
    }
    ASSERT_EQ(champions.size(), 3u);
    EXPECT_EQ(items.size(), 15u);
    EXPECT_EQ(Places(w.engine, champions, items), "");
    // items[3] is the first champion's id 16, the one with the slot word; items[0] sits at x = 1
    // because the backpack's corner is closed.
    EXPECT_EQ(champions[0]->GetInventorySet()->Get(kVRKSetNeck)->GetItemAt(0, 0), items[3]);
    EXPECT_EQ(champions[0]->GetInventorySet()->GetBackpack()->GetItemAt(1, 0), items[0]);

    // Random moves between the champions' grids and the floor.
    VRK_SeedRand(5);
    for (int step = 0; step < 400; ++step) {
        VRKItem* item = items[size_t(VRK_Rand() % int(items.size()))];
        VRKChampion* c = champions[size_t(VRK_Rand() % 3)];
        VRKInventory* inv = c->GetInventorySet()->Get(VRK_Rand() % kVRKSetCount);
        // x runs from -1 to 9 and y from 0 to 2, so many moves aim outside the chosen grid. A
        // refused move must leave the item exactly where it was.
        const int x = VRK_Rand() % 11 - 1, y = VRK_Rand() % 3;
        switch (VRK_Rand() % 3) {
            case 0:
                // The item may be on the floor, in another champion's grid or already in this one.
                // Success or refusal does not matter here, only the recount after the step.
                inv->PutItemAt(item, x, y);
                break;
            case 1:
                // An item that leaves its slot has to turn up in a tile list at once, or the
                // recount finds it in 0 places.
                inv->RemoveItemAt(item, x, y);
                break;
            default:
                inv->AddItem(item);
                break;
        }
        ASSERT_EQ(Places(w.engine, champions, items), "") << "step " << step;
    }
    std::set<VRKObject*> live(items.begin(), items.end());
    // The party stands in a tile list as well as the items, so it belongs to the objects the lists
    // may name.
    live.insert(party);
    EXPECT_EQ(vrkfix::CheckLists(w.engine, live), "");
    // The loop variable is a reference so that the slots themselves are cleared. The party stays
    // in the world after the champions are deleted and must not keep pointers to them.
    for (VRKChampion*& c : party->axChampions) c = nullptr;  // the party does not own them
    for (VRKChampion* c : champions) delete c;
}

TEST(Champion, RegenerationRotationAndStates) {
    Defs d;
    VRKChampion c;
    c.fMaxHealth = 50;
    c.fHealth = 10;
    c.fMaxStamina = 200;
    c.fStamina = 100;
    c.fMaxMana = 40;
    c.fMana = 40;
    c.iRegenPhase = 3;
    c.iRegenCountdown = 0;
    // With the countdown at 0 phase 3 takes its turn: health rises by 3, from 10 to 13, and
    // stamina pays the same 3, from 100 to 97. The countdown then starts again.
    c.UpdateCycle(true);
    EXPECT_FLOAT_EQ(c.fHealth, 13);
    EXPECT_FLOAT_EQ(c.fStamina, 97);
    EXPECT_EQ(c.iRegenPhase, 1);
    EXPECT_EQ(c.iNextRegenPhase, 2);
    EXPECT_EQ(c.iRegenCountdown, 99);

    // These 99 calls only bring the countdown from 99 to 0. The call after them is the one that
    // acts, taking stamina from 97 to 99.
    for (int i = 0; i < 99; ++i) c.UpdateCycle(true);  // countdown runs out
    c.UpdateCycle(true);                               // phase 1: stamina + 2, on to phase 2
    EXPECT_FLOAT_EQ(c.fStamina, 99);
    EXPECT_EQ(c.iRegenPhase, 2);
    // Phase 1 comes between the other two, and iNextRegenPhase remembers which of them follows it.
    // Mana is 40 of 40, so phase 2 has nothing to add and hands over to phase 1, with phase 3
    // next.
    for (int i = 0; i < 100; ++i) c.UpdateCycle(true);
    EXPECT_EQ(c.iRegenPhase, 1) << "full mana passes its turn at once";
    EXPECT_EQ(c.iNextRegenPhase, 3);
    EXPECT_FLOAT_EQ(c.fStamina, 99);

    VRKChampion near;
    near.fMaxHealth = 50;
    near.fHealth = 49;
    near.fStamina = near.fMaxStamina = 100;
    near.iRegenPhase = 3;
    near.iRegenCountdown = 0;
    // The gain is limited to the missing health and the price follows the gain: 49 of 50 leaves
    // room for 1, so stamina falls by 1 and not by 3.
    near.UpdateCycle(true);
    EXPECT_FLOAT_EQ(near.fHealth, 50);
    EXPECT_FLOAT_EQ(near.fStamina, 99);

    // Stamina of 40 out of 200, a fifth, still gives state 4, while 41 gives 2. Health of 6 out of
    // 50 gives state 5 and 6.3 does not. In the last row both are low, and health decides.
    const struct {
        float stamina, maxStamina, health, maxHealth;
        int state;
    } states[] = {{15, 200, 50, 50, 4}, {40, 200, 50, 50, 4},    {41, 200, 50, 50, 2}, {100, 200, 50, 50, 2},
                  {100, 200, 6, 50, 5}, {100, 200, 6.3f, 50, 2}, {10, 200, 6, 50, 5}};
    for (const auto& s : states) {
        VRKChampion k;
        k.fStamina = s.stamina, k.fMaxStamina = s.maxStamina;
        k.fHealth = s.health, k.fMaxHealth = s.maxHealth;
        // A running countdown keeps regeneration from changing health or stamina before the state
        // is judged.
        k.iRegenCountdown = 50;
        k.UpdateCycle(true);
        EXPECT_EQ(k.iState, s.state) << s.stamina << " " << s.health;
    }

    VRKChampion over;
    over.fHealth = 90, over.fMaxHealth = 60, over.fMana = -3, over.fActionCooldown = 100;
    over.iRegenCountdown = 50;
    // One update pulls health down to its maximum, lifts negative mana to 0 and takes 1 off the
    // cooldown, even while the regeneration countdown is running.
    over.UpdateCycle(true);
    EXPECT_FLOAT_EQ(over.fHealth, 60);
    EXPECT_FLOAT_EQ(over.fMana, 0);
    EXPECT_FLOAT_EQ(over.fActionCooldown, 99);
}

TEST(Champion, DefinitionRowGivesNameStatsAndSkills) {
    Defs d;
    vrkfix::RecordingAudio audio;
    RegisterChampionDef(4, "master", "Halk", "text", "champions", 1);
    SetChampionDefTitle(4, "the Barbarian");
    SetChampionDefStat(4, "health", 70);
    // A negative stat is taken as 0, for the maximum as well as for the current value.
    SetChampionDefStat(4, "mana", -5);
    SetChampionDefStat(4, "strength", 60);
    SetChampionDefStat(4, "load", 120);
    // Skill stats are named too: "swing" fills the first of the sixteen skills and "water" the
    // last. A skill the row does not mention stays at 0.
    SetChampionDefStat(4, "swing", 1);
    SetChampionDefStat(4, "water", 3);
    VRKChampion c(4);
    EXPECT_STREQ(c.szName, "Halk the Barbarian");
    EXPECT_FLOAT_EQ(c.fHealth, 70);
    EXPECT_FLOAT_EQ(c.fMaxHealth, 70);
    EXPECT_FLOAT_EQ(c.fMaxMana, 0);
    EXPECT_FLOAT_EQ(c.fMana, 0);
    EXPECT_FLOAT_EQ(c.fStrength, 60);
    EXPECT_FLOAT_EQ(c.fMaxLoad, 120);
    // The "load" stat is the limit a champion can carry; the current load starts at 0.
    EXPECT_FLOAT_EQ(c.fLoad, 0);
    EXPECT_FLOAT_EQ(c.afSkills[0], 1);
    EXPECT_FLOAT_EQ(c.afSkills[15], 3);
    EXPECT_FLOAT_EQ(c.afSkills[1], 0);
    EXPECT_EQ(c.GetDefIndex(), 4);

    RegisterChampionDef(5, "master", "AVeryLongChampionNameOfTwentyNine", "t", "champions", 1);
    SetChampionDefTitle(5, "the Long");
    // Name, space and title as registered come to 42 characters. The field keeps 31 and the
    // terminating zero.
    VRKChampion longName(5);
    EXPECT_EQ(std::strlen(longName.szName), 31u) << "cut to the field";

    RegisterChampionDef(6, "master", "Nobody", "t", "champions", 1);  // no health stat
    VRKChampion frail(6);
    EXPECT_FLOAT_EQ(frail.fMaxHealth, 0);
    // Without a health stat the champion starts with no health, so its first update finds it dead
    // and sets both flags.
    frail.UpdateCycle(true);
    EXPECT_TRUE(frail.bDead);
    EXPECT_TRUE(frail.bKilled);
    EXPECT_FALSE(frail.UpdateCycle(true)) << "a dead champion is not updated";

    VRKChampion outside(900);  // an index beyond the table: a random champion with no row
    EXPECT_STREQ(outside.szName, "");
    EXPECT_GT(outside.fMaxHealth, 19.0f);
    // With no row there is no voice to play. The call still reports success and asks nothing of
    // the audio.
    EXPECT_TRUE(outside.PlayDeathSound());
    EXPECT_TRUE(audio.calls.empty());
}

TEST(Champion, VoiceSoundsOfTheRow) {
    Defs d;
    vrkfix::RecordingAudio audio;
    RegisterVoiceDef(2, "deep", "master", "voices", 1);
    VRKVoiceDef* voice = GetVoiceDef(2);
    voice->xDeath.iFirstSound = 700;
    voice->xGetHit.iFirstSound = 710;
    voice->xGetHit.iCount = 3;
    RegisterChampionDef(1, "master", "Syra", "t", "champions", 1);
    // The champion's row refers to the voice by its name, not by its number 2.
    SetChampionDefVoice(1, "deep");
    SetChampionDefStat(1, "health", 40);
    VRKChampion c(1);
    c.iMap = 0;
    c.SetPosition({4, 5, 0.5f});
    c.PlayDeathSound();
    c.PlayHurtSound();
    // One call comes from the death and two from the hurt: a voice sound from 710 to 712, which is
    // the first sound and a count of 3, then one from 1553 to 1555 at half the volume.
    ASSERT_EQ(audio.calls.size(), 3u);
    EXPECT_EQ(audio.calls[0], (SoundCall{700, 0, 4, 5, 200, 0}));
    EXPECT_GE(audio.calls[1].sound, 710);
    EXPECT_LE(audio.calls[1].sound, 712);
    EXPECT_EQ(audio.calls[1].volume, 150);
    EXPECT_GE(audio.calls[2].sound, 1553);
    EXPECT_LE(audio.calls[2].sound, 1555);
    EXPECT_EQ(audio.calls[2].volume, 75);
    // The flag is raised first so that its clearing by Die can be seen. Die plays the same death
    // sound as PlayDeathSound but at volume 150 instead of 200.
    c.bStatusFlag = 1;
    c.Die();
    EXPECT_EQ(audio.calls.back(), (SoundCall{700, 0, 4, 5, 150, 0}));
    EXPECT_FALSE(c.IsAlive());
    EXPECT_EQ(c.bStatusFlag, 0);
    c.Revive();
    EXPECT_TRUE(c.IsAlive());
    EXPECT_FLOAT_EQ(c.fHealth, 1);
}

TEST(Champion, SkillLevelsAndClassTitles) {
    EXPECT_FLOAT_EQ(VRKChampion::ComputeSkillLevel(1, 1, 1, 1), 2);
    EXPECT_FLOAT_EQ(VRKChampion::ComputeSkillLevel(0, 0, 0, 0), 0);
    // Negative and not-a-number skills count as none instead of spoiling the result.
    EXPECT_FLOAT_EQ(VRKChampion::ComputeSkillLevel(-3, 0, 0, 0), 0);
    // Enormous or endless skills end: the powers are capped.
    const float huge = VRKChampion::ComputeSkillLevel(1e30f, INFINITY, 5, 5);
    EXPECT_GT(huge, 15.0f);
    EXPECT_FLOAT_EQ(VRKChampion::ComputeSkillLevel(NAN, 0, 0, 0), 0);

    const struct {
        const char* cls;
        int first;
        float skill;
        const char* title;
    } cases[] = {{"fighter", 0, 1, "novice fighter"},
                 {"ninja", 4, 0.5f, "neophyte ninja"},
                 {"priest", 8, 3, "journeyman priest"},
                 {"wizard", 12, 8, "\xA4lo\xA4 master wizard"},
                 {"wizard", 12, 14, "archmaster wizard"}};
    for (const auto& k : cases) {
        VRKChampion c;
        // Each class reads its own block of four skills, starting at 0, 4, 8 or 12. For the
        // fighter all four are 1, which is level 2 by the first check above, and that gives
        // "novice".
        for (int i = 0; i < 4; ++i) c.afSkills[k.first + i] = k.skill;
        char out[32] = "unchanged";
        EXPECT_TRUE(c.GetClassTitle(out, sizeof(out), k.cls));
        EXPECT_STREQ(out, k.title) << k.cls << " " << k.skill;
    }
    VRKChampion none;
    char out[8] = "keep";
    // Success does not mean that a title was written. With no skill in the class, or with an
    // unknown class, the call returns true and leaves the buffer alone, so callers must fill it
    // beforehand.
    EXPECT_TRUE(none.GetClassTitle(out, sizeof(out), "fighter"));
    EXPECT_STREQ(out, "keep");
    EXPECT_TRUE(none.GetClassTitle(out, sizeof(out), "bard"));
    EXPECT_STREQ(out, "keep");
    EXPECT_FALSE(none.GetClassTitle(nullptr, 8, "fighter"));
    EXPECT_FALSE(none.GetClassTitle(out, sizeof(out), nullptr));
    for (float& s : none.afSkills) s = 1;
    EXPECT_TRUE(none.GetClassTitle(out, sizeof(out), "fighter"));
    // The buffer of 8 holds 7 characters and the terminating zero, so "novice fighter" ends after
    // the space.
    EXPECT_STREQ(out, "novice ") << "cut to the buffer";
}

TEST(Party, SlotsLeaderAndCandidates) {
    VRKPlayer p;
    std::vector<VRKChampion*> all;
    for (int i = 0; i < 9; ++i) all.push_back(new VRKChampion());
    // AddChampion fills only slots 0 to 7. The array has one more, index 8, which is reached
    // through SetChampion.
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(p.AddChampion(all[size_t(i)]));
    EXPECT_FALSE(p.AddChampion(all[8])) << "a ninth";
    EXPECT_EQ(p.GetLeaderIndex(), 0);
    EXPECT_TRUE(all[0]->bLeader);
    EXPECT_FALSE(all[1]->bLeader);
    EXPECT_EQ(p.GetChampionSlot(all[5]), 5);
    EXPECT_EQ(p.GetChampionSlot(all[8]), -1);
    // Slot numbers that are too high are brought down to 8, here 12 and below 20, whereas a
    // negative one finds nobody.
    EXPECT_TRUE(p.SetChampion(12, all[8]));
    EXPECT_EQ(p.axChampions[8], all[8]);
    EXPECT_EQ(p.GetChampion(20), all[8]);
    EXPECT_EQ(p.GetChampion(-1), nullptr);
    p.iCurrentChampion = 11;
    // Reading the current champion also writes the corrected index back, so 11 becomes 8.
    EXPECT_EQ(p.GetCurrentChampion(), all[8]);
    EXPECT_EQ(p.iCurrentChampion, 8);
    // The leader is the one at the leader index. Since SetLeader raises a flag without lowering
    // the old one, bLeader can be set on several champions and does not tell who leads.
    p.SetLeader(3);
    EXPECT_EQ(p.GetLeader(), all[3]);
    EXPECT_TRUE(all[3]->bLeader);
    EXPECT_TRUE(all[0]->bLeader) << "other flags are left";

    for (int i = 0; i < 9; ++i) p.axChampions[i] = nullptr;
    // Clearing the slots directly does not touch this flag, so it is set by hand to match.
    p.bPartyEmpty = 1;
    EXPECT_FALSE(p.AddChampion(nullptr));
    EXPECT_EQ(p.bPartyEmpty, 1) << "nothing joined";
    auto* candidate = new VRKChampion();
    candidate->bCandidate = 1;
    EXPECT_TRUE(p.AddChampion(candidate));
    EXPECT_EQ(p.bPartyEmpty, 0);
    p.iCandidateSlot = 0;
    p.RemoveCandidates();
    EXPECT_EQ(p.axChampions[0], nullptr);
    EXPECT_EQ(p.bPartyEmpty, 1);
    EXPECT_EQ(p.iCandidateSlot, -1);
    p.UpdateCycle(true);
    EXPECT_EQ(p.bAllDead, 0) << "an empty party is never all dead";

    all[1]->bCandidate = 1;
    p.AddChampion(all[1]);
    // Confirming clears the candidate mark, so the RemoveCandidates that follows leaves the
    // champion in slot 0.
    p.ConfirmCandidates();
    EXPECT_EQ(all[1]->bCandidate, 0);
    p.RemoveCandidates();
    EXPECT_EQ(p.axChampions[0], all[1]);
    for (VRKChampion* c : all) delete c;
}

TEST(Party, DamageDeathsAndLeadership) {
    Defs d;
    vrkfix::RecordingAudio audio;
    VRKPlayer p;
    VRKChampion a, b, c;
    a.fHealth = 30, b.fHealth = 50, c.fHealth = 10;
    // Champion c still has health 10 but is flagged dead, which shows that ApplyDamage goes by the
    // flags and not by the health.
    c.bDead = c.bKilled = 1;
    p.AddChampion(&a);
    p.AddChampion(&b);
    p.AddChampion(&c);
    VRKBuffDamage damage;
    damage.fAmount = 35;
    // The full 35 goes to each living champion and is not shared out: a falls from 30 to 0 and
    // dies at once, b goes from 50 to 15.
    EXPECT_TRUE(p.ApplyDamage(&damage));
    EXPECT_FLOAT_EQ(a.fHealth, 0);
    EXPECT_TRUE(a.bDead && a.bKilled);
    EXPECT_FLOAT_EQ(b.fHealth, 15);
    EXPECT_FLOAT_EQ(c.fHealth, 10) << "the dead are spared here";
    EXPECT_FALSE(p.ApplyDamage(nullptr));

    p.NotifyHit();  // the leader (slot 0) is dead: the first living one after it leads
    EXPECT_EQ(p.GetLeaderIndex(), 1);

    b.fHealth = 1;
    // Unlike ApplyDamage, the bump lets health fall below 0, from 1 to -1, and leaves the champion
    // unflagged until the next update.
    p.ApplyBumpDamage();
    EXPECT_FLOAT_EQ(b.fHealth, -1);
    EXPECT_FALSE(b.bDead) << "the champion's own update sees to death";
    p.UpdateCycle(true);
    EXPECT_TRUE(b.bDead);
    EXPECT_EQ(p.bAllDead, 1);
    // The champions are declared after the party and so are destroyed before it. Emptying the
    // slots keeps the party from holding pointers to them by then.
    for (int i = 0; i < 3; ++i) p.axChampions[i] = nullptr;
}

TEST(Party, RandomLivingChampionPicksOnlyTheLivingWhileThereAreAny) {
    Defs d;
    VRKPlayer p;
    VRKChampion alive, dead;
    alive.fHealth = 20;
    // No death flag is set here, so health of 0 alone must keep this champion from being picked as
    // living.
    dead.fHealth = 0;
    p.SetChampion(2, &dead);
    p.SetChampion(6, &alive);
    for (uint64_t seed = 1; seed < 30; ++seed) {
        VRK_SeedRand(seed);
        EXPECT_EQ(p.GetRandomLivingChampion(), &alive);
        EXPECT_NE(p.GetRandomChampion(), nullptr);
    }
    p.SetChampion(6, nullptr);
    VRK_SeedRand(3);
    VRKChampion* last = p.GetRandomLivingChampion();  // none alive: the last slot tried
    EXPECT_TRUE(last == nullptr || last == &dead);
    p.SetChampion(2, nullptr);
}

TEST(Party, TorchLightAndLightColour) {
    Defs d;
    VRKPlayer p;
    VRKChampion holder, corpse;
    holder.fHealth = 40;
    p.AddChampion(&holder);
    p.AddChampion(&corpse);
    VRKItem* torches[3] = {NewItem(kVRKTypeWeapon, 2), NewItem(kVRKTypeWeapon, 2), NewItem(kVRKTypeWeapon, 2)};
    VRKItem* sword = NewItem(kVRKTypeWeapon, 9);
    // The torches are put straight into the hands. They have no definition row, and AddItem would
    // send such items to the backpack.
    holder.GetInventorySet()->Get(kVRKSetHandRight)->PutItemAt(torches[0], 0, 0);
    holder.GetInventorySet()->Get(kVRKSetHandLeft)->PutItemAt(torches[1], 0, 0);
    corpse.GetInventorySet()->Get(kVRKSetHandRight)->PutItemAt(torches[2], 0, 0);
    corpse.Die();
    p.SetHandItem(sword);
    // The torch light is worked out during the update. By now two torches are in living hands, one
    // is held by a dead champion and the party's own hand has a sword.
    p.UpdateCycle(true);
    EXPECT_NEAR(p.f3TorchLight.x, 1.0f, 0.04f);
    EXPECT_NEAR(p.f3TorchLight.y, 0.8f, 0.04f);
    EXPECT_NEAR(p.f3TorchLight.z, 0.2f, 0.03f);
    EXPECT_GE(p.f3TorchLight.x, 1.0f);

    VRKVector3 colour;
    EXPECT_TRUE(p.GetLightColor(&colour));
    // Without spell lights the colour is a base of 0.1 in each channel checked. The torch light
    // just computed is kept apart and is not added in.
    EXPECT_FLOAT_EQ(colour.x, 0.1f);
    EXPECT_FLOAT_EQ(colour.z, 0.1f);
    auto* light = new VRKSpellLight();
    light->f3Color = {0.5f, 0.25f, 0};
    light->fIntensity = 1.0f;
    VRKVector3 lightColour;
    light->GetColor(&lightColour);
    EXPECT_TRUE(p.AddSpellLight(light));
    p.GetLightColor(&colour);
    EXPECT_FLOAT_EQ(colour.x, 0.1f + lightColour.x);
    EXPECT_FLOAT_EQ(colour.y, 0.1f + lightColour.y);
    // The light is taken off the party's list before it is deleted, so that the list does not keep
    // a dead pointer.
    p.xSpellLights->RemoveObject(light);
    delete light;
    for (int i = 0; i < 2; ++i) p.axChampions[i] = nullptr;
    for (VRKItem* t : torches) delete t;
    delete sword;
}

TEST(Party, RandomPartyAndTheAutomaticWalk) {
    Defs d;
    VRK_SeedRand(9);
    VRKPlayer* p = VRKPlayer_CreateRandomParty(3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(p->GetChampion(i), nullptr);
        EXPECT_GE(p->GetChampion(i)->iDefIndex, 0);
        EXPECT_LT(p->GetChampion(i)->iDefIndex, 16);
        // AddChampion makes the first member leader, but a random party starts with nobody
        // flagged.
        EXPECT_FALSE(p->GetChampion(i)->bLeader);
    }
    EXPECT_EQ(p->GetChampion(3), nullptr);
    EXPECT_EQ(p->bPartyEmpty, 0);
    EXPECT_FLOAT_EQ(p->f3EyePosition.z, 0.7f);
    EXPECT_FLOAT_EQ(p->f3HeadRotation.x, -80.0f);
    for (int i = 0; i < 3; ++i) delete p->GetChampion(i);
    delete p;

    VRKPlayer* big = VRKPlayer_CreateRandomParty(20);  // slots end at the overflow slot
    for (int i = 0; i < 9; ++i) {
        ASSERT_NE(big->axChampions[i], nullptr);
        delete big->axChampions[i];
    }
    delete big;

    // Steps start in the party's own record and then stay under way.
    vrkfix::TwoMapWorld w;
    auto* walker = new VRKPlayer();
    walker->iMap = 0;
    walker->SetPosition({4, 4, 0.5f});
    w.engine.AddObject(walker, 0, 4, 4);
    walker->bAutoWalk = 1;
    VRKChampion member;
    member.fStamina = 10;
    walker->AddChampion(&member);
    // The automatic walk need not begin in the first cycle, so it gets up to 30 to do so.
    for (int i = 0; i < 30 && !walker->xStep.bStepping; ++i) walker->UpdateCycle(true);
    EXPECT_TRUE(walker->xStep.bStepping);
    EXPECT_EQ(walker->xStep.iFromX, 4);
    // A step covers one tile along one axis, never a diagonal.
    EXPECT_EQ(std::abs(walker->xStep.iStepX) + std::abs(walker->xStep.iStepY), 1);
    EXPECT_EQ(walker->xStep.iToX, 4 + walker->xStep.iStepX);
    const VRKPlayerStep before = walker->xStep;
    walker->BeginStep(1, 0, 1);
    EXPECT_EQ(walker->xStep.iStepX, before.iStepX) << "a step under way is kept";
    // The member lies on the stack and goes before the world, where the walker still stands, so
    // its slot is emptied first.
    walker->axChampions[0] = nullptr;
}

}  // namespace
