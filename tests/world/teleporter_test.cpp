// Teleporters: switched by messages, moving what is in their scope to
// their target (registered there and nowhere else), their sound, and
// targets that lie outside the target map.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "trigger_fixture.h"

using namespace vrkfix;

namespace {

// A teleporter on map 0 at (3, 3) aimed at (4, 5) of map 1.
VRKTeleporter* AddTeleporter(PartyWorld& w, bool active, bool audible = true) {
    auto* t = Place(w.engine, new VRKTeleporter(), 0, 3, 3);
    t->bActive = active ? 1 : 0;
    t->bAudible = audible ? 1 : 0;
    t->iTargetX = 4;
    t->iTargetY = 5;
    t->iTargetMap = 1;
    return t;
}

// CreateMessageEvent leaves the message waiting and the tick handles it, so the tick is part of
// sending. The message goes to (3, 3), the square AddTeleporter uses, with the party passed along.
void Send(PartyWorld& w, int action) {
    w.engine.CreateMessageEvent(w.party, action, 3, 3, 0, 0, 0);
    w.Ticks(1);
}

TEST(Teleporter, AMessageMovesACreatureToTheTargetMapAndSquare) {
    PartyWorld w;
    // Starts inactive, so the move below also shows that the set message switches the teleporter
    // on before it looks for something to move.
    VRKTeleporter* t = AddTeleporter(w, false);
    t->bScopeCreatures = 1;
    auto* creature = Place(w.engine, new VRKCreature(), 0, 3, 3);
    auto* item = Place(w.engine, new VRKItem(), 0, 3, 3);
    // Five ticks first give iActivationTime a value that differs from zero: the message is handled
    // in the sixth tick, while the clock still reads 5.
    w.Ticks(5);
    Send(w, kVRKActionSet);
    EXPECT_EQ(t->bActive, 1);
    EXPECT_EQ(t->iActivationTime, 5);
    EXPECT_EQ(creature->iMap, 1);
    EXPECT_EQ(creature->GetTileX(), 4);
    EXPECT_EQ(creature->GetTileY(), 5);
    // Position alone is not enough. The square lookup and the map list must agree as well, on the
    // target map and on the one left behind.
    EXPECT_EQ(w.engine.FindCreatureAt(1, 4, 5), creature);
    EXPECT_EQ(w.engine.FindCreatureAt(0, 3, 3), nullptr);
    EXPECT_TRUE(w.engine.GetMapList(1)->Contains(creature));
    EXPECT_FALSE(w.engine.GetMapList(0)->Contains(creature));
    EXPECT_EQ(item->iMap, 0) << "items are out of scope";
    // The sound comes from (3, 3), where the teleporter stands, not from the target square (4, 5).
    EXPECT_EQ(w.audio.calls, (std::vector<SoundCall>{{1502, 0, 3, 3, 255, 0}}));
    EXPECT_EQ(CheckLists(w.engine, {w.party, t, creature, item}), "");
}

TEST(Teleporter, ScopesDecideWhatGoesAndThePartyOnlyCounts) {
    struct Case {
        const char* what;
        // A pointer to member picks the one scope byte that the row sets, so the same loop body
        // serves the four scopes.
        uint8_t VRKTeleporter::*scope;
        bool creatureGoes, itemGoes, sound;
    };
    const Case cases[] = {
        {"items", &VRKTeleporter::bScopeItems, false, true, true},
        {"creatures", &VRKTeleporter::bScopeCreatures, true, false, true},
        {"anything", &VRKTeleporter::bScopeAnything, true, true, true},
        {"party", &VRKTeleporter::bScopeParty, false, false, true},
    };
    // In the party row neither creature nor item goes, yet the sound is expected: a party in scope
    // counts as something to teleport although it stays where it is.
    for (const Case& c : cases) {
        PartyWorld w;
        VRKTeleporter* t = AddTeleporter(w, true);
        t->*c.scope = 1;
        // The fixture places the party at (2, 2). It must stand on the teleporter's square for the
        // party scope to find it, and SetPosition keeps its coordinates in step with that square.
        w.engine.Relocate(w.party, 0, 3, 3);
        w.party->SetPosition({3.0f, 3.0f, 0.5f});
        auto* creature = Place(w.engine, new VRKCreature(), 0, 3, 3);
        auto* weapon = Place(w.engine, new VRKItem(), 0, 3, 3);
        weapon->iObjectType = kVRKTypeWeapon;
        Send(w, kVRKActionSet);
        EXPECT_EQ(creature->iMap == 1, c.creatureGoes) << c.what;
        EXPECT_EQ(weapon->iMap == 1, c.itemGoes) << c.what;
        EXPECT_EQ(w.party->iMap, 0) << c.what << ": the party is never moved by a message";
        EXPECT_EQ(!w.audio.calls.empty(), c.sound) << c.what;
        EXPECT_EQ(CheckLists(w.engine, {w.party, t, creature, weapon}), "") << c.what;
    }
}

TEST(Teleporter, MessagesSwitchItAndOnlyAnActiveOneMoves) {
    struct Case {
        bool activeBefore;
        int action;
        bool activeAfter, moved;
    };
    // The new state decides about the move: a toggle from off switches on and moves within the
    // same message, a toggle from on moves nothing. A set on an active teleporter moves again.
    const Case cases[] = {
        {true, kVRKActionToggle, false, false}, {false, kVRKActionToggle, true, true},
        {true, kVRKActionClear, false, false},  {false, kVRKActionSet, true, true},
        {true, kVRKActionSet, true, true},
    };
    for (const Case& c : cases) {
        PartyWorld w;
        VRKTeleporter* t = AddTeleporter(w, c.activeBefore, false);
        t->bScopeAnything = 1;
        auto* creature = Place(w.engine, new VRKCreature(), 0, 3, 3);
        Send(w, c.action);
        EXPECT_EQ(t->bActive == 1, c.activeAfter) << c.action;
        EXPECT_EQ(creature->iMap == 1, c.moved) << c.action;
        EXPECT_TRUE(w.audio.calls.empty()) << "not audible";
    }
}

TEST(Teleporter, TargetsOutsideTheTargetMapMoveNothing) {
    struct Case {
        int map, x, y;
    };
    // Since (4, 5) is a valid target on map 1, x 7 and y 9 each fail by one coordinate alone. Maps
    // 5 and -2 do not exist in a two-map world.
    for (const Case c : {Case{1, 7, 5}, Case{1, 4, 9}, Case{1, -1, 2}, Case{5, 2, 2}, Case{-2, 2, 2}}) {
        PartyWorld w;
        VRKTeleporter* t = AddTeleporter(w, true);
        t->bScopeCreatures = 1;
        t->iTargetMap = c.map;
        t->iTargetX = c.x;
        t->iTargetY = c.y;
        auto* creature = Place(w.engine, new VRKCreature(), 0, 3, 3);
        Send(w, kVRKActionSet);
        EXPECT_EQ(creature->iMap, 0) << c.map << " " << c.x << "," << c.y;
        // A refused target must leave the creature registered where it was, not lost between the
        // maps.
        EXPECT_EQ(w.engine.FindCreatureAt(0, 3, 3), creature);
        EXPECT_EQ(CheckLists(w.engine, {w.party, t, creature}), "");
    }
}

TEST(Teleporter, SparklesChangeFromTheSeededSource) {
    PartyWorld w;
    VRKTeleporter* t = AddTeleporter(w, true);
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) {
        w.Ticks(1);
        EXPECT_LE(t->iSparkleTimer, 7);
        // Packs the two bytes into a number from 0 to 3, so a set of size 4 means that the four
        // combinations have appeared. The fixture seeds the random source, which makes the 100
        // ticks repeatable.
        seen.insert(t->bSparkleA * 2 + t->bSparkleB);
    }
    EXPECT_EQ(seen.size(), 4u);
}

}  // namespace
