// Party movement worked by hand, one players pass at a time, on the two-map
// test world: steps by heading, turns, refused steps, plates, stairs, pits
// and teleporters, and a long random walk that must keep the lists whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/world/resource_registry.h"
#include "engine/world/vrk_click_zones.h"
#include "engine/world/vrk_hands.h"
#include "engine/world/vrk_interface_zones.h"
#include "engine/world/vrk_movement.h"
#include "engine/world/vrk_rand.h"
#include "engine_fixture.h"

namespace {

using vrkfix::TileOf;

// A two-map world with a party of three champions, driven by hand through Pass. It records sounds
// and keeps track of the objects a test adds, so that ExpectAt can check the party and the
// engine's lists together.
struct MoveWorld {
    vrkfix::TwoMapWorld w;
    vrkfix::RecordingAudio audio;
    VRKPlayer* party = nullptr;

    // The fixed seed gives the same random party on every run. The map, the position and the tile
    // passed to AddObject must name the same cell, because ExpectAt compares all of them. Whole
    // coordinates are cell centres.
    explicit MoveWorld(int x = 6, int y = 3, int map = 0) {
        VRK_SeedRand(47);
        party = VRKPlayer_CreateRandomParty(3);
        party->iMap = map;
        party->f3HeadRotation.z = 0.0f;
        party->SetPosition({float(x), float(y), 0.5f});
        w.engine.AddObject(party, map, x, y);
        w.engine.SetPlayer(0, party);
        Pass(1);  // the arrival rules of the service start
        // Sounds from the setup pass are dropped, so a test counts only those it causes itself.
        audio.calls.clear();
        for (int slot = 0; slot < kVRKChampionSlots; ++slot)
            if (VRKChampion* c = party->GetChampion(slot)) champions.push_back(c);
    }
    ~MoveWorld() {
        // The party does not own its champions: it lets go of them first.
        for (VRKChampion*& slot : party->axChampions) slot = nullptr;
        // The list filled by the constructor is what makes this possible once the party's slots
        // are null. The world member is destroyed after this body, when the party no longer points
        // at deleted champions.
        for (VRKChampion* c : champions) delete c;
    }
    std::vector<VRKChampion*> champions;
    VRKEngine& e() { return w.engine; }
    // One pass advances the step and then the turn, and nothing else. Message events are not
    // updated here, so those sent by plates stay in their class list where Actions can read them.
    void Pass(int n) {
        for (int i = 0; i < n; ++i) {
            e().UpdatePlayerStep(party);
            VRK_UpdatePlayerTurn(&e(), party);
        }
    }
    VRKPlayerStep* Step() { return e().GetPlayerStep(party->iPlayerNumber); }
    void SetSquare(int map, int x, int y, uint8_t tile) { e().GetMap(map)->SetFromTileByte(x, y, tile); }
    // The party stands at the centre of (map, x, y), in that tile's list and
    // no other.
    void ExpectAt(int map, int x, int y) {
        EXPECT_EQ(party->iMap, map);
        EXPECT_FLOAT_EQ(party->f3Position.x, float(x));
        EXPECT_FLOAT_EQ(party->f3Position.y, float(y));
        EXPECT_EQ(e().FindPlayerAt(map, x, y), party);
        // CheckLists gets the objects that may appear in the lists: the party, those made through
        // Add and the messages still pending. List slots can be empty, so the loop runs over slots
        // and skips nulls.
        std::set<VRKObject*> alive{party};
        for (VRKObject* o : extra) alive.insert(o);
        VRKObjectList* messages = e().GetObjectManager()->GetClassList(kVRKClassMessageEvent);
        for (int i = 0; messages != nullptr && i < messages->GetSlotCount(); ++i)
            if (VRKObject* o = messages->GetObjectAt(i)) alive.insert(o);
        EXPECT_EQ(vrkfix::CheckLists(e(), alive), "");
    }
    // The actions come out in slot order, which lets a test check the sequence as well as the
    // content.
    std::vector<int> Actions() {
        std::vector<int> out;
        VRKObjectList* list = e().GetObjectManager()->GetClassList(kVRKClassMessageEvent);
        for (int i = 0; list != nullptr && i < list->GetSlotCount(); ++i)
            if (auto* m = dynamic_cast<VRKMessageEvent*>(list->GetObjectAt(i))) out.push_back(m->iAction);
        return out;
    }
    template <class T>
    T* Add(T* o, int map, int x, int y) {
        // As for the party, the map, the position and the tile list have to agree. Nothing in this
        // struct deletes the object; extra only remembers it for the list checks.
        o->iMap = map;
        o->SetPosition({float(x), float(y), 0.5f});
        e().AddObject(o, map, x, y);
        extra.push_back(o);
        return o;
    }
    std::vector<VRKObject*> extra;
};

// Heading 0 faces smaller y, 90 larger x, 180 larger y and 270 smaller x. A progress of 0.60 after
// five passes means 0.12 a pass: 0.48 after four is short of half, 0.96 after eight is short of
// the end, and nine reach 1.08.
TEST(PartyMovement, CommandsByHeadingReachTheirSquaresInNinePasses) {
    using Cmd = bool (*)(VRKEngine*, VRKPlayer*);
    // A shared function pointer type lets one loop run all the movement commands.
    struct Case {
        float heading;
        Cmd command;
        int x, y;
    };
    const Case cases[] = {
        {0, VRK_UI_MoveForward, 6, 2},  {0, VRK_UI_MoveBackward, 6, 4},  {0, VRK_UI_StrafeLeft, 5, 3},
        {0, VRK_UI_StrafeRight, 7, 3},  {90, VRK_UI_MoveForward, 7, 3},  {90, VRK_UI_MoveBackward, 5, 3},
        {90, VRK_UI_StrafeLeft, 6, 2},  {90, VRK_UI_StrafeRight, 6, 4},  {180, VRK_UI_MoveForward, 6, 4},
        {180, VRK_UI_StrafeLeft, 7, 3}, {270, VRK_UI_MoveForward, 5, 3}, {270, VRK_UI_StrafeRight, 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading << " to " << c.x << "," << c.y);
        MoveWorld m;
        m.party->f3HeadRotation.z = c.heading;
        ASSERT_TRUE(c.command(&m.e(), m.party));
        // The refused second command must not disturb the first step, whose timing is checked from
        // here on.
        EXPECT_FALSE(c.command(&m.e(), m.party)) << "a second step while one is under way";
        m.Pass(4);
        EXPECT_EQ(m.Step()->fHalfway, 0.0f);
        m.Pass(1);
        EXPECT_EQ(m.Step()->fHalfway, 1.0f);
        // The halfway mark and the destination check are both done by the fifth pass, the first
        // one beyond half of the way.
        EXPECT_EQ(m.Step()->fChecked, 1.0f);
        EXPECT_NEAR(m.Step()->fProgress, 0.60f, 1e-5);
        m.Pass(3);
        EXPECT_TRUE(m.Step()->bStepping);
        m.Pass(1);
        EXPECT_FALSE(m.Step()->bStepping);
        m.ExpectAt(0, c.x, c.y);
    }
}

// One left turn from 0 must give 270, not -90, and 1000 right turns, 250 full circles, must give
// exactly 0 again.
TEST(PartyMovement, TurnsLandOnExactHeadings) {
    struct Case {
        int rights, lefts;
        float heading;
        int x, y;  // the square ahead reached by a step forward
    };
    const Case cases[] = {{1, 0, 90, 7, 3}, {4, 0, 0, 6, 2}, {0, 1, 270, 5, 3}, {1000, 0, 0, 6, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rights << " right, " << c.lefts << " left");
        MoveWorld m;
        for (int i = 0; i < c.rights; ++i) {
            ASSERT_TRUE(VRK_UI_TurnRight(&m.e(), m.party));
            EXPECT_FALSE(VRK_UI_TurnRight(&m.e(), m.party)) << "a turn is still pending";
            // Nine passes complete a turn, after which the next one is accepted.
            m.Pass(9);
        }
        for (int i = 0; i < c.lefts; ++i) {
            ASSERT_TRUE(VRK_UI_TurnLeft(&m.e(), m.party));
            m.Pass(9);
        }
        // The comparison is exact on purpose: small rounding errors would add up over 1000 turns.
        // The step that follows shows that the heading also selects the right square.
        EXPECT_EQ(m.party->f3HeadRotation.z, c.heading);
        EXPECT_EQ(*m.e().GetPendingTurn(0), 0.0f);
        ASSERT_TRUE(VRK_UI_MoveForward(&m.e(), m.party));
        m.Pass(9);
        m.ExpectAt(0, c.x, c.y);
    }
}

// A blocked step runs five passes forward, is refused at the halfway check and takes five passes
// back. The party ends where it began, with one bump sound and two health points less for each
// champion.
TEST(PartyMovement, RefusedStepsGlideBackBumpAndReplayTheStartPlate) {
    struct Case {
        const char* what;
        int x, y, dx, dy;
        float door;  // openness of a door on the destination, < 0 none
        bool creature, trickWall;
    };
    const Case cases[] = {
        {"wall", 2, 3, -1, 0, -1, false, false},
        {"creature", 6, 3, 0, -1, -1, true, false},
        {"closed trick wall", 3, 4, 0, 1, -1, false, true},
        {"door half open", 6, 3, 0, 1, 0.5f, false, false},
        {"outside the map", 0, 3, -1, 0, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoveWorld m(c.x, c.y);
        if (c.creature) m.Add(new VRKCreature(), 0, c.x + c.dx, c.y + c.dy);
        if (c.door >= 0) m.Add(new VRKDoor(), 0, c.x + c.dx, c.y + c.dy)->fOpenness = c.door;
        // The plate lies under the party's starting cell and is added after the setup pass, so
        // whatever it sends comes from the refused step.
        auto* plate = m.Add(new VRKActuator(), 0, c.x, c.y);
        plate->iObjectType = kVRKTypeFloorActuator;
        plate->bActive = 1;
        plate->iEffectWhenOn = kVRKActionSet;
        plate->iEffectWhenOut = kVRKActionClear;
        plate->iTargetX = 4;
        plate->iTargetY = 4;
        std::vector<float> health;
        for (int s = 0; s < 3; ++s) health.push_back(m.party->GetChampion(s)->fHealth);
        // MovePlayer takes the offset directly, so the party's heading plays no part in these
        // cases.
        ASSERT_TRUE(m.e().MovePlayer(c.dx, c.dy, 0, m.party));
        m.Pass(5);
        EXPECT_TRUE(m.Step()->bBouncing);
        m.Pass(4);
        EXPECT_TRUE(m.Step()->bBouncing) << "as many passes back as forward";
        m.Pass(1);
        EXPECT_FALSE(m.Step()->bBouncing);
        m.ExpectAt(0, c.x, c.y);
        // Footsteps of the three champions, then one bump: nine rounds of
        // footsteps and 1528.
        std::vector<int> sounds = m.audio.Sounds();
        // The bump itself makes 18 footsteps and the final 1528, as BumpTwins shows with its 19
        // calls. The other 6, two for each champion, belong to the step.
        ASSERT_EQ(sounds.size(), 6u + 18u + 1u);
        // The bound i + 1 leaves out the last entry, which is the bump and is checked separately
        // below.
        for (size_t i = 0; i + 1 < sounds.size(); ++i)
            EXPECT_TRUE((sounds[i] >= 1530 && sounds[i] <= 1533) || (sounds[i] >= 1540 && sounds[i] <= 1543));
        EXPECT_EQ(sounds.back(), 1528);
        EXPECT_EQ(m.audio.calls.back().volume, 150);
        for (int s = 0; s < 3; ++s) EXPECT_FLOAT_EQ(m.party->GetChampion(s)->fHealth, health[size_t(s)] - 2.0f);
        // The plate first sends its effect for being left, then its effect for being stepped on as
        // the party comes back.
        EXPECT_EQ(m.Actions(), (std::vector<int>{kVRKActionClear, kVRKActionSet}));
    }
}

// Walking applies its own limit to the door's openness. At 0.8 both IsDoorClosed and CanStep speak
// against the step, yet the party gets through without a bump; at 0.5 it is refused, as the table
// of refused steps shows.
TEST(PartyMovement, DoorPassesAtEightTenthsThoughItCountsAsClosed) {
    MoveWorld m;
    m.Add(new VRKDoor(), 0, 6, 4)->fOpenness = 0.8f;
    EXPECT_TRUE(m.e().IsDoorClosed(6, 4, 0));
    EXPECT_FALSE(m.e().CanStep(m.party, 0, 1));
    ASSERT_TRUE(VRK_UI_MoveBackward(&m.e(), m.party));
    m.Pass(9);
    m.ExpectAt(0, 6, 4);
    const std::vector<int> sounds = m.audio.Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 1528), 0);
}

// Firing clears bActive on a plate marked to operate once, so the single arrival leaves one toggle
// message and an inactive plate.
TEST(PartyMovement, PlateOnTheDestinationFiresOnceWhenOperatingOnce) {
    MoveWorld m;
    auto* plate = m.Add(new VRKActuator(), 0, 6, 2);
    plate->iObjectType = kVRKTypeFloorActuator;
    plate->bActive = 1;
    plate->bOperateOnce = 1;
    plate->iEffectWhenOn = kVRKActionToggle;
    plate->iTargetX = 3;
    plate->iTargetY = 3;
    VRK_UI_MoveForward(&m.e(), m.party);
    m.Pass(9);
    m.ExpectAt(0, 6, 2);
    EXPECT_EQ(m.Actions(), (std::vector<int>{kVRKActionToggle}));
    EXPECT_EQ(plate->bActive, 0);
}

TEST(PartyMovement, EmptyPartyTriggersNoPlate) {
    MoveWorld m;
    auto* plate = m.Add(new VRKActuator(), 0, 6, 2);
    plate->iObjectType = kVRKTypeFloorActuator;
    plate->bActive = 1;
    plate->iEffectWhenOn = kVRKActionSet;
    // The flag alone decides: the three champions are still in their slots and the party still
    // walks onto the plate.
    m.party->bPartyEmpty = 1;
    VRK_UI_MoveForward(&m.e(), m.party);
    m.Pass(9);
    EXPECT_TRUE(m.Actions().empty());
}

TEST(PartyMovement, PitDropsThePartyAboveTheSamePlace) {
    MoveWorld m(3, 3);
    // The step onto the pit and the fall both fit into the nine passes of a normal step.
    ASSERT_TRUE(m.e().MovePlayer(1, 0, 0, m.party));  // the pit at (4, 3)
    m.Pass(9);
    // Map 1 lies at offset (2, 1): (4, 3) on map 0 is (2, 2) on map 1.
    m.ExpectAt(1, 2, 2);
}

// The pit opens under a party already standing on map 1. With no map below to fall to, the party
// keeps its cell.
TEST(PartyMovement, PitOnTheLowestMapKeepsTheParty) {
    MoveWorld m(3, 3, 1);
    m.SetSquare(1, 3, 3, TileOf(2, 0x08));
    m.Pass(3);
    m.ExpectAt(1, 3, 3);
}

TEST(PartyMovement, StairsBothWaysAndReversedForDataSetFive) {
    {
        SCOPED_TRACE("down");
        MoveWorld m(5, 3);
        // Stairs without the 0x04 flag lead down, and with it they lead up. Map 1 lies at offset
        // (2, 1), so (5, 4) here lands on (5 - 2, 4 - 1) = (3, 3) there.
        m.SetSquare(0, 5, 4, TileOf(3));
        // Dungeon coordinates leave out the border, so (2, 1) is engine cell (3, 2), just north of
        // the landing. With north closed, the party turns to 90.
        m.w.dungeon->SetTileByte(1, 2, 1, TileOf(0));  // north of the landing: wall
        VRK_UI_MoveBackward(&m.e(), m.party);
        m.Pass(9);
        m.ExpectAt(1, 3, 3);
        EXPECT_EQ(m.party->f3HeadRotation.z, 90.0f) << "faces the first open side";
    }
    {
        SCOPED_TRACE("up");
        MoveWorld m(3, 4, 1);
        // The same offset is added on the way up: (3 + 2, 3 + 1) = (5, 4) on map 0.
        m.SetSquare(1, 3, 3, TileOf(3, 0x04));
        VRK_UI_MoveForward(&m.e(), m.party);
        m.Pass(9);
        m.ExpectAt(0, 5, 4);
    }
    {
        SCOPED_TRACE("down stairs on data set 5 lead up: the first map stays, two rows on by the exit");
        MoveWorld m(5, 3);
        // Under data set 5 the plain stairs byte means up. There is no map above map 0, so the
        // party stays on it and comes out at (5, 2), two rows north of the stairs at (5, 4).
        m.e().SetDataSet(5);
        m.SetSquare(0, 5, 4, TileOf(3));
        VRK_UI_MoveBackward(&m.e(), m.party);
        m.Pass(9);
        m.ExpectAt(0, 5, 2);
    }
}

// The rotation counts quarter turns, so 1 gives heading 90. The sound 1502 is reported at the
// target cell on map 1, not at the square the party left.
TEST(PartyMovement, TeleporterSquareMovesTurnsAndSounds) {
    MoveWorld m;
    m.SetSquare(0, 7, 3, TileOf(5));
    auto* t = m.Add(new VRKTeleporter(), 0, 7, 3);
    t->bActive = t->bScopeParty = t->bAudible = 1;
    t->iTargetMap = 1;
    t->iTargetX = 3;
    t->iTargetY = 4;
    t->iRotation = 1;
    VRK_UI_StrafeRight(&m.e(), m.party);
    m.Pass(9);
    m.extra.clear();
    m.extra.push_back(t);
    m.ExpectAt(1, 3, 4);
    EXPECT_EQ(m.party->f3HeadRotation.z, 90.0f);
    ASSERT_FALSE(m.audio.calls.empty());
    EXPECT_EQ(m.audio.calls.back(), (vrkfix::SoundCall{1502, 1, 3, 4, 255, 0}));
}

TEST(PartyMovement, TeleporterTargetOutsideItsMapLeavesTheParty) {
    MoveWorld m;
    m.SetSquare(0, 7, 3, TileOf(5));
    auto* t = m.Add(new VRKTeleporter(), 0, 7, 3);
    t->bActive = t->bScopeParty = 1;
    t->iTargetMap = 1;
    // Column 40 lies beyond the target map. The party still completes its step onto the square and
    // stays there, and the three passes after the ninth show that no later pass moves it.
    t->iTargetX = 40;
    t->iTargetY = 4;
    VRK_UI_StrafeRight(&m.e(), m.party);
    m.Pass(12);
    m.ExpectAt(0, 7, 3);
}

// A jump releases the vertical hold and gives an upward speed with a downward acceleration. The
// second call is refused and so can't add to the motion.
TEST(PartyMovement, JumpSetsTheVerticalMotionOnce) {
    MoveWorld m;
    EXPECT_TRUE(VRK_UI_Jump(&m.e()));
    EXPECT_EQ(m.party->bHoldVertical, 0);
    EXPECT_FLOAT_EQ(m.party->f3Speed.z, 0.02f);
    EXPECT_FLOAT_EQ(m.party->f3Acceleration.z, -0.0015f);
    EXPECT_FALSE(VRK_UI_Jump(&m.e())) << "already moving up";
}

// The stairs, the teleporter and a door too narrow to pass let the walk change maps, jump and
// bounce. The return values are ignored because refused commands are part of the test.
TEST(PartyMovement, RandomCommandsKeepTheListsConsistent) {
    MoveWorld m;
    m.SetSquare(0, 7, 2, TileOf(3));
    m.SetSquare(0, 2, 5, TileOf(5));
    auto* t = m.Add(new VRKTeleporter(), 0, 2, 5);
    t->bActive = t->bScopeParty = t->bAudible = 1;
    t->iTargetMap = 0;
    t->iTargetX = 6;
    t->iTargetY = 3;
    m.Add(new VRKDoor(), 0, 6, 4)->fOpenness = 0.3f;
    m.SetSquare(1, 4, 6, TileOf(3, 0x04));
    using Cmd = bool (*)(VRKEngine*, VRKPlayer*);
    const Cmd commands[] = {VRK_UI_MoveForward, VRK_UI_MoveBackward, VRK_UI_StrafeLeft,
                            VRK_UI_StrafeRight, VRK_UI_TurnLeft,     VRK_UI_TurnRight};
    // Seeding again here makes the walk independent of how many random numbers the setup drew.
    VRK_SeedRand(1000);
    for (int i = 0; i < 1000; ++i) {
        commands[VRK_RandBelow(6)](&m.e(), m.party);
        // One to twelve passes against the nine of a step means that some commands arrive in the
        // middle of a movement and others after it.
        m.Pass(1 + VRK_RandBelow(12));
        if (i % 50 == 0) {
            // extra[1] is the door, the second object added after the teleporter. No plate is
            // placed, so no message events are expected in the lists.
            std::set<VRKObject*> alive{m.party, t, m.extra[1]};
            ASSERT_EQ(vrkfix::CheckLists(m.e(), alive), "") << "after command " << i;
        }
    }
    // Twenty passes are enough to finish a step, turn or bounce still under way, so the party's
    // tile and its tile list can be compared at rest.
    m.Pass(20);
    EXPECT_EQ(m.e().FindPlayerAt(m.party->iMap, m.party->GetTileX(), m.party->GetTileY()), m.party);
}

// The zones enabled after a refresh from an all-off table.
std::set<int> ZonesAfter(MoveWorld& m, bool moving) {
    // Starting with all zones off makes the result show just what this refresh turns on.
    ClickZone_ResetAll();
    m.e().RefreshInterfaceZones(m.party, moving);
    std::set<int> on;
    for (int n = 0; n < kClickZoneCount; ++n)
        if (ClickZone_IsEnabled(n)) on.insert(n);
    // The view flags are global and would carry over into the next case, so they are cleared once
    // the zones have been read.
    VRK_View().bInventoryShown = VRK_View().bCandidateMode = VRK_View().bActionMenu = 0;
    return on;
}

// Both ends of a range are included: {2, 7} adds six zones and {8, 8} adds one.
std::set<int> Zones(std::initializer_list<std::pair<int, int>> ranges) {
    std::set<int> out;
    for (auto [a, b] : ranges)
        for (int n = a; n <= b; ++n) out.insert(n);
    return out;
}

TEST(InterfaceZones, RefreshFollowsModeAheadAndMotion) {
    // Three champions: the hand zone of slot 3 (52) stays off everywhere.
    struct Case {
        const char* what;
        int x, y;
        float heading;
        uint8_t inventory, candidate, actionMenu;
        bool doorButton, moving;
        std::set<int> want;
    };
    // The hand zones start at 49 for slot 0, so three champions give 49 to 51. The cases vary this
    // set: a wall ahead swaps 6 and 7 for 8, motion removes the hands, and the action menu puts 57
    // to 60 in their place.
    const std::set<int> view = Zones({{2, 7}, {11, 16}, {49, 51}, {97, 104}});
    const Case cases[] = {
        {"3D view, floor ahead", 6, 3, 0, 0, 0, 0, false, false, view},
        {"3D view, wall ahead", 6, 2, 0, 0, 0, 0, false, false, Zones({{2, 5}, {8, 8}, {11, 16}, {49, 51}, {97, 104}})},
        {"3D view, moving", 6, 3, 0, 0, 0, 0, false, true, Zones({{2, 7}, {11, 16}, {97, 104}})},
        {"3D view, door with a button ahead", 6, 3, 180, 0, 0, 0, true, false,
         Zones({{2, 7}, {10, 11}, {12, 16}, {49, 51}, {97, 105}})},
        {"action menu", 6, 3, 0, 0, 0, 1, false, false, Zones({{2, 7}, {11, 16}, {57, 60}, {97, 104}})},
        {"inventory", 6, 3, 0, 1, 0, 0, false, false, Zones({{49, 51}, {62, 95}, {97, 104}, {109, 110}})},
        {"candidate offer", 6, 3, 0, 1, 1, 0, false, false, Zones({{62, 96}, {109, 110}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoveWorld m(c.x, c.y);
        m.party->f3HeadRotation.z = c.heading;
        // With heading 180 the party at (6, 3) faces (6, 4), where the door with the button is
        // put.
        if (c.doorButton) m.Add(new VRKDoor(), 0, 6, 4)->bButton = 1;
        VRK_View().bInventoryShown = c.inventory;
        VRK_View().bCandidateMode = c.candidate;
        VRK_View().bActionMenu = c.actionMenu;
        EXPECT_EQ(ZonesAfter(m, c.moving), c.want);
    }
}

TEST(InterfaceZones, DeadChampionsHandStaysOff) {
    MoveWorld m;
    // Slot 1 has hand zone 49 + 1 = 50, the only one of the three that must go off.
    m.party->GetChampion(1)->Die();
    const std::set<int> on = ZonesAfter(m, false);
    EXPECT_EQ(on.count(49), 1u);
    EXPECT_EQ(on.count(50), 0u);
    EXPECT_EQ(on.count(51), 1u);
}

// The command itself refreshes the zones as moving, before any pass runs, and the end of the turn
// or step refreshes them as still. Zone 49, the first champion's hand, shows the change.
TEST(InterfaceZones, StepsAndTurnsRefreshMovingThenNormal) {
    MoveWorld m;
    ClickZone_ResetAll();
    VRK_UI_TurnRight(&m.e(), m.party);
    EXPECT_FALSE(ClickZone_IsEnabled(49)) << "moving: the hands go off";
    m.Pass(9);
    EXPECT_TRUE(ClickZone_IsEnabled(49)) << "the turn ended";
    VRK_UI_MoveForward(&m.e(), m.party);
    EXPECT_FALSE(ClickZone_IsEnabled(49));
    m.Pass(9);
    EXPECT_TRUE(ClickZone_IsEnabled(49));
    // The zone table is shared by the whole program, so it is left all off for the tests that
    // follow.
    ClickZone_ResetAll();
}

// The command is refused during a step. On a still party it uses the teleporter even though that
// is inactive, while merely arriving on the square leaves the party there. Rotation 3 gives
// heading 3 * 90 = 270.
TEST(PartyMovement, TryTeleportCommandMovesAStillPartyOnATeleporterSquare) {
    MoveWorld m(7, 3);
    m.SetSquare(0, 7, 3, TileOf(5));
    auto* t = m.Add(new VRKTeleporter(), 0, 7, 3);
    t->iTargetMap = 1;
    t->iTargetX = 3;
    t->iTargetY = 4;
    t->iRotation = 3;
    VRK_UI_MoveForward(&m.e(), m.party);
    EXPECT_FALSE(VRK_UI_TryTeleport(m.party, m.e().GetMap(0))) << "a step is under way";
    m.Pass(9);
    m.ExpectAt(0, 7, 2);
    VRK_UI_MoveBackward(&m.e(), m.party);
    t->bActive = 0;  // the square itself takes no inactive teleporter
    m.Pass(9);
    m.ExpectAt(0, 7, 3);
    // Earlier footsteps are dropped so that the teleport sound can be compared as the only call.
    m.audio.calls.clear();
    EXPECT_TRUE(VRK_UI_TryTeleport(m.party, m.e().GetMap(0)));
    m.ExpectAt(1, 3, 4);
    EXPECT_EQ(m.party->f3HeadRotation.z, 270.0f);
    EXPECT_EQ(m.audio.calls, (std::vector<vrkfix::SoundCall>{{1502, 1, 3, 4, 255, 0}}));
}

TEST(PartyMovement, TakeAllOnFloorKeepsWhatTheBackpackRefuses) {
    MoveWorld m;
    RegisterItemDef(10, 47, "master", "take-all", "take-all", "take-all", 1);
    GetItemDef(10, 47)->iIconImageId = 4200;
    GetItemDef(10, 47)->iIconMaskId = 4201;
    // With 19 free slots, items 0 to 18 are taken and 2 of the 21 remain. Only item 18 gets the
    // subtype with the known icons, so finding 4200 and 4201 proves that the last item taken sets
    // them.
    for (int i = 0; i < 21; ++i) {
        VRKItem* item = m.Add(new VRKItem(), 0, 6, 3);
        if (i == 18) {  // the last one the backpack takes
            item->iObjectType = kVRKTypeMiscellaneous;
            item->iDMNativeSubType = 47;
        }
    }
    // Clearing first ensures that the icons read below come from this call.
    VRK_ClearHandIcon();
    EXPECT_EQ(VRK_UI_TakeAllOnFloor(&m.e(), m.party), 19) << "the backpack has 19 slots";
    EXPECT_EQ(m.e().iHandIconImage, 4200) << "the icons follow the last item taken";
    EXPECT_EQ(m.e().iHandIconMask, 4201);
    VRK_ClearHandIcon();
    int onFloor = 0;
    VRKObjectList* list = m.e().GetTileList(0, 6, 3);
    // Empty slots are skipped and only items are counted, because the tile list also holds the
    // party.
    for (int i = 0; i < list->GetSlotCount(); ++i)
        if (VRKObject* o = list->GetObjectAt(i); o != nullptr && o->IsItem()) ++onFloor;
    EXPECT_EQ(onFloor, 2);
    m.ExpectAt(0, 6, 3);
}

// The first call costs 2 health and plays 19 sounds, the second costs 35 and is silent here. The
// expected total is thus 37 below the starting value, stopping at zero: a champion with 30 would
// end at 0, not -7.
TEST(PartyMovement, BumpTwins) {
    MoveWorld m;
    std::vector<float> health;
    for (int s = 0; s < 3; ++s) health.push_back(m.party->GetChampion(s)->fHealth);
    EXPECT_TRUE(m.e().BumpFootstepsOnly(m.party));
    EXPECT_EQ(m.audio.calls.size(), 19u);
    EXPECT_EQ(m.audio.Sounds().back(), 1528);
    for (int s = 0; s < 3; ++s) EXPECT_FLOAT_EQ(m.party->GetChampion(s)->fHealth, health[size_t(s)] - 2.0f);
    m.audio.calls.clear();
    EXPECT_TRUE(m.e().BumpVoicesAndHurt(m.party));
    EXPECT_TRUE(m.audio.calls.empty()) << "no voices defined here";
    for (int s = 0; s < 3; ++s)
        EXPECT_FLOAT_EQ(m.party->GetChampion(s)->fHealth, std::max(0.0f, health[size_t(s)] - 37.0f));
}

}  // namespace

namespace {
// Stirring draws one number, or two with bStirTwiceB set. After the same seed, the next draw is
// therefore the second or the third of the sequence recorded at the start.
TEST(DebugCommands, StirRandomDrawsOnceOrTwiceAndTheTraceNeedsAParty) {
    VRK_SeedRand(5);
    // The initialisers run from left to right, so the names match the order of the draws. The
    // first value is needed only to move the sequence on.
    const int first = VRK_Rand(), second = VRK_Rand(), third = VRK_Rand();
    (void)first;
    VRK_SeedRand(5);
    VRK_StirRandom();
    EXPECT_EQ(VRK_Rand(), second);
    VRK_SeedRand(5);
    VRK_Engine().bStirTwiceB = 1;
    VRK_StirRandom();
    // The flag belongs to the global engine, so it is put back at once and can't affect later
    // tests.
    VRK_Engine().bStirTwiceB = 0;
    EXPECT_EQ(VRK_Rand(), third);

    MoveWorld m;
    EXPECT_TRUE(m.e().TraceTilesAhead(m.party));
    EXPECT_FALSE(m.e().TraceTilesAhead(nullptr));
}
}  // namespace
