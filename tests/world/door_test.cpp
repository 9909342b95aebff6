// Doors: opening and closing over the ticks with their sounds, toggles,
// the push-back on a party under a closing door, and a pressure plate
// worked by the party that opens a door through two messages.
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/resource_registry.h"
#include "trigger_fixture.h"

using namespace vrkfix;

namespace {

constexpr int kDoorX = 6, kDoorY = 4;  // the door square of map 0

VRKDoor* AddDoor(PartyWorld& w, int type = 7) {
    auto* door = Place(w.engine, new VRKDoor(), 0, kDoorX, kDoorY);
    door->iDoorType = type;
    return door;
}

// The tick on which each sound played, with the sound.
struct Heard {
    int tick, sound, volume;
    bool operator==(const Heard&) const = default;
};

std::vector<Heard> RunRecording(PartyWorld& w, int ticks) {
    std::vector<Heard> heard;
    for (int t = 1; t <= ticks; ++t) {
        const size_t before = w.audio.calls.size();
        w.Ticks(1);
        for (size_t i = before; i < w.audio.calls.size(); ++i)
            heard.push_back({t, w.audio.calls[i].sound, w.audio.calls[i].volume});
    }
    return heard;
}

TEST(Door, APressurePlateThePartyStepsOnOpensTheDoorInFortyTicks) {
    PartyWorld w;
    VRKDoor* door = AddDoor(w);
    auto* plate = Place(w.engine, new VRKActuator(), 0, 3, 3);
    plate->iObjectType = kVRKTypeFloorActuator;
    plate->bActive = 1;
    plate->bByParty = 1;
    plate->iTargetX = kDoorX;
    plate->iTargetY = kDoorY;
    plate->iTargetMap = 0;
    w.engine.CreateMessageEvent(w.party, kVRKActionSet, 3, 3, 0, 0, 0);

    // Tick 1 resolves the party's message and the plate's (both in the
    // message pass, after the doors); the door moves from tick 2.
    const std::vector<Heard> heard = RunRecording(w, 45);
    const std::vector<Heard> expected = {{13, 998, 180}, {25, 998, 180}, {37, 998, 180}, {41, 997, 180}};
    EXPECT_EQ(heard, expected);
    EXPECT_FLOAT_EQ(door->fOpenness, 1.0f);
    EXPECT_EQ(door->iDoorMotion, kVRKDoorStill);
    EXPECT_EQ(door->iDoorCommand, kVRKDoorNone);
    EXPECT_TRUE(door->IsPassable());
    EXPECT_FALSE(w.engine.IsDoorClosed(kDoorX, kDoorY, 0));
    EXPECT_EQ(w.Count(kVRKClassMessageEvent), 0);
    for (const SoundCall& c : w.audio.calls)
        EXPECT_EQ((std::vector<int>{c.map, c.x, c.y}), (std::vector<int>{0, kDoorX, kDoorY}));
}

TEST(Door, OpensAndClosesInFortyCyclesWithTheDefinitionsSounds) {
    PartyWorld w;
    RegisterDoorDef(2, "master", "Wooden", "doors/wood", "WOOD", 1);
    VRKDoorDef* def = GetDoorDef(0, 2);
    ASSERT_NE(def, nullptr);
    def->iStepSound = 601;
    def->iCloseSound = 602;
    def->iOpenUpSound = 603;
    VRKDoor* door = AddDoor(w, 2);
    door->SetCommand(kVRKDoorOpen);
    std::vector<Heard> heard = RunRecording(w, 40);
    EXPECT_EQ(heard, (std::vector<Heard>{{12, 601, 180}, {24, 601, 180}, {36, 601, 180}, {40, 603, 180}}));
    EXPECT_FLOAT_EQ(door->fOpenness, 1.0f);
    door->SetCommand(kVRKDoorClose);
    heard = RunRecording(w, 41);
    // The step count goes on from 40: steps 48, 60 and 72.
    EXPECT_EQ(heard, (std::vector<Heard>{{8, 601, 180}, {20, 601, 180}, {32, 601, 180}, {40, 602, 150}}));
    EXPECT_FLOAT_EQ(door->fOpenness, 0.0f);
    EXPECT_TRUE(w.engine.IsDoorClosed(kDoorX, kDoorY, 0));
}

TEST(Door, TogglesReverseAMovingDoorWhereItIs) {
    PartyWorld w;
    VRKDoor* door = AddDoor(w);
    door->SetCommand(kVRKDoorOpen);
    w.Ticks(10);
    const float at = door->fOpenness;
    VRKMessageEvent toggle;
    toggle.iAction = kVRKActionToggle;
    EXPECT_TRUE(door->ProcessImmediate(&toggle));
    w.Ticks(1);  // the toggle cycle turns the command round
    EXPECT_EQ(door->iDoorCommand, kVRKDoorClose);
    EXPECT_FLOAT_EQ(door->fOpenness, at);
    w.Ticks(1);
    EXPECT_LT(door->fOpenness, at);
    EXPECT_EQ(door->iDoorMotion, kVRKDoorClosing);
    w.Ticks(20);
    EXPECT_FLOAT_EQ(door->fOpenness, 0.0f);

    // Still and closed, a toggle opens; still and open, it closes.
    door->ProcessImmediate(&toggle);
    w.Ticks(1);
    EXPECT_EQ(door->iDoorCommand, kVRKDoorOpen);
    door->SetOpen(true);
    door->iDoorCommand = kVRKDoorToggle;
    w.Ticks(1);
    EXPECT_EQ(door->iDoorCommand, kVRKDoorClose);
}

TEST(Door, MessagesCommandItAndADestroyedDoorRefusesThem) {
    struct Case {
        int action, command;
    };
    for (const Case c : {Case{kVRKActionSet, kVRKDoorOpen}, Case{kVRKActionClear, kVRKDoorClose},
                         Case{kVRKActionToggle, kVRKDoorToggle}, Case{kVRKActionNone, kVRKDoorNone}}) {
        VRKDoor door;
        VRKMessageEvent m;
        m.iAction = c.action;
        EXPECT_TRUE(door.ProcessImmediate(&m));
        EXPECT_EQ(door.iDoorCommand, c.command) << c.action;
        door.iDoorCommand = kVRKDoorNone;
        door.bDestroyed = 1;
        EXPECT_FALSE(door.ProcessImmediate(&m));
        EXPECT_EQ(door.iDoorCommand, kVRKDoorNone);
        EXPECT_TRUE(door.IsPassable());
    }
    VRKDoor door;
    door.fOpenness = 0.6f;
    EXPECT_TRUE(door.IsPassable());
    door.fOpenness = 0.59f;
    EXPECT_FALSE(door.IsPassable());
}

TEST(Door, AClosingDoorPushesBackFromAPartyUnderItAndHurtsEveryLivingChampion) {
    PartyWorld w({100.0f, 30.0f});
    VRKDoor* door = AddDoor(w);
    door->SetOpen(true);
    door->iStepCount = 0;
    w.engine.Relocate(w.party, 0, kDoorX, kDoorY);
    w.party->SetPosition({float(kDoorX), float(kDoorY), 0.5f});
    door->SetCommand(kVRKDoorClose);
    w.Ticks(12);
    // 12 steps down to 0.7, pushed back by 0.3.
    EXPECT_NEAR(door->fOpenness, 1.0f, 1e-4);
    EXPECT_EQ(door->iStepCount, 0);
    EXPECT_FLOAT_EQ(w.champions[0]->fHealth, 65.0f);
    EXPECT_FLOAT_EQ(w.champions[1]->fHealth, 0.0f);
    EXPECT_TRUE(w.champions[1]->bDead && w.champions[1]->bKilled);
    w.Ticks(12);
    EXPECT_FLOAT_EQ(w.champions[0]->fHealth, 30.0f) << "hurt again every 12 steps";
    EXPECT_FLOAT_EQ(w.champions[1]->fHealth, 0.0f) << "the dead are not hurt";

    // A party in the middle of a step is not hit; an opening door hurts no one.
    w.engine.GetPlayerStep(w.party->iPlayerNumber)->bStepping = 1;
    w.Ticks(12);
    EXPECT_FLOAT_EQ(w.champions[0]->fHealth, 30.0f);
    w.engine.GetPlayerStep(w.party->iPlayerNumber)->bStepping = 0;
    door->SetCommand(kVRKDoorOpen);
    door->fOpenness = 0.0f;
    door->iStepCount = 0;
    w.Ticks(12);
    EXPECT_FLOAT_EQ(w.champions[0]->fHealth, 30.0f);
}

TEST(Door, DamagedRecordsRunOnTheFixedSounds) {
    // Door types outside the table, a flickering door, and a door standing
    // off every grid.
    for (int type : {-5, 3, 16, 1 << 30}) {
        PartyWorld w;
        VRKDoor* door = AddDoor(w, type);
        door->SetCommand(kVRKDoorOpen);
        w.Ticks(40);
        EXPECT_FLOAT_EQ(door->fOpenness, 1.0f) << type;
        EXPECT_EQ(w.audio.Sounds(), (std::vector<int>{998, 998, 998, 997})) << type;
    }
    PartyWorld w;
    auto* lost = new VRKDoor();
    lost->iMap = 0;
    lost->SetPosition({500.0f, -20.0f, 0.5f});
    w.engine.AddObject(lost, 0, 500, -20);
    lost->SetCommand(kVRKDoorClose);
    lost->fOpenness = 0.5f;
    w.Ticks(30);
    EXPECT_FLOAT_EQ(lost->fOpenness, 0.0f);
}

TEST(Door, AFlickeringDoorChangesItsFlagsFromTheSeededSource) {
    PartyWorld w;
    VRKDoor* door = AddDoor(w, 3);
    int changes = 0;
    uint8_t a = door->bFlickerA, b = door->bFlickerB;
    for (int t = 0; t < 200; ++t) {
        w.Ticks(1);
        EXPECT_GE(door->iFlickerTimer, 0);
        EXPECT_LE(door->iFlickerTimer, 7);
        changes += (door->bFlickerA != a) + (door->bFlickerB != b);
        a = door->bFlickerA;
        b = door->bFlickerB;
    }
    EXPECT_GT(changes, 10);
}

}  // namespace
