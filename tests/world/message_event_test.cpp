// Message events: when they resolve, what the squares under them do, who
// on the tile receives them, and the messages that are dropped.
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/vrk_map.h"
#include "trigger_fixture.h"

using namespace vrkfix;

namespace {

// Engine cells of map 0: open pit (4, 3), door square (6, 4), closed trick
// wall (3, 5); floor elsewhere inside the border.
constexpr int kPitX = 4, kPitY = 3, kTrickX = 3, kTrickY = 5;

// A teleporter that counts the messages handed to it.
class CountingTeleporter : public VRKTeleporter {
public:
    // The action is noted before the base class runs, so a message counts even if the base does
    // nothing with it, and the teleporter still behaves as usual.
    bool ProcessImmediate(VRKMessageEvent* m) override {
        actions.push_back(m->iAction);
        return VRKTeleporter::ProcessImmediate(m);
    }
    std::vector<int> actions;
};

// A delay of d resolves on tick 10 * d + 1: delay 0 on tick 1, delay 1 on tick 11, delay 2 on tick
// 21.
TEST(MessageEvent, ResolvesAfterTenUpdatesPerDelayStepThenIsSwept) {
    struct Case {
        int delay, resolvesOnTick;
    };
    for (const Case c : {Case{0, 1}, Case{1, 11}, Case{2, 21}}) {
        PartyWorld w;
        w.engine.CreateMessageEvent(w.party, kVRKActionClear, kPitX, kPitY, 0, 0, c.delay);
        // This stops one tick short, where the pit must still be open and the event still listed.
        // For delay 0 that is no tick at all, so the state right after creation is checked.
        w.Ticks(c.resolvesOnTick - 1);
        EXPECT_EQ(w.TileByte(0, kPitX, kPitY) & 0x08, 0x08) << "delay " << c.delay;
        EXPECT_EQ(w.Count(kVRKClassMessageEvent), 1);
        w.Ticks(1);
        EXPECT_EQ(w.TileByte(0, kPitX, kPitY) & 0x08, 0) << "delay " << c.delay;
        EXPECT_EQ(w.Count(kVRKClassMessageEvent), 0) << "resolved messages go in the same tick's sweep";
        // Clearing the open pit plays 1514 exactly once, on map 0 at the pit's cell and at volume
        // 100.
        EXPECT_EQ(w.audio.calls, (std::vector<SoundCall>{{1514, 0, kPitX, kPitY, 100, 0}}));
        EXPECT_EQ(CheckLists(w.engine, {w.party}), "");
    }
}

// Toggle flips the bit, while set and clear force it. A sound belongs to a real change: setting an
// open pit or clearing a closed one leaves both the tile and the sound list as they were.
TEST(MessageEvent, PitsAndTrickWallsFollowTheActionWithTheirSounds) {
    struct Case {
        int x, y, startByte, action, bit;
        bool setAfter;
        std::vector<int> sounds;
    };
    // The square type sits in the top three bits of the tile byte, and the open state is a flag
    // below it: 0x08 for a pit, 0x04 for a trick wall.
    const int pitClosed = TileOf(kVRKSquarePit), pitOpen = TileOf(kVRKSquarePit, 0x08);
    const int wallClosed = TileOf(kVRKSquareTrickWall), wallOpen = TileOf(kVRKSquareTrickWall, 0x04);
    const Case cases[] = {
        {kPitX, kPitY, pitClosed, kVRKActionToggle, 0x08, true, {1513}},
        {kPitX, kPitY, pitOpen, kVRKActionToggle, 0x08, false, {1514}},
        {kPitX, kPitY, pitOpen, kVRKActionSet, 0x08, true, {}},
        {kPitX, kPitY, pitClosed, kVRKActionClear, 0x08, false, {}},
        {kTrickX, kTrickY, wallClosed, kVRKActionSet, 0x04, true, {1511}},
        {kTrickX, kTrickY, wallOpen, kVRKActionToggle, 0x04, false, {1512}},
        {kTrickX, kTrickY, wallOpen, kVRKActionSet, 0x04, true, {}},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps the tile and the recorded sounds of one case out of the
        // next.
        PartyWorld w;
        w.engine.GetMap(0)->SetFromTileByte(c.x, c.y, c.startByte);
        w.engine.CreateMessageEvent(w.party, c.action, c.x, c.y, 0, 0, 0);
        w.Ticks(1);
        const int byte = w.TileByte(0, c.x, c.y);
        EXPECT_EQ((byte & c.bit) != 0, c.setAfter) << c.x << "," << c.y << " action " << c.action;
        // Masking the tested bit out of both bytes leaves the type and the other flags, which must
        // come through unchanged.
        EXPECT_EQ(byte & ~c.bit, c.startByte & ~c.bit) << "only the one bit changes";
        EXPECT_EQ(w.audio.Sounds(), c.sounds) << c.x << "," << c.y << " action " << c.action;
        for (const SoundCall& s : w.audio.calls) EXPECT_EQ(s.volume, c.x == kPitX ? 100 : 50);
    }
}

// The heard lists hold raw action values, so {1, 1} is one set message delivered twice and {2} is
// one clear delivered once.
TEST(MessageEvent, ATeleporterOnATeleporterSquareHearsASetTwiceAndAClearOnce) {
    struct Case {
        int action;
        std::vector<int> heard;
        bool squareOpen;
    };
    for (const Case& c : {Case{kVRKActionSet, {1, 1}, true}, Case{kVRKActionClear, {2}, false}}) {
        PartyWorld w;
        // The square starts in the opposite state to the expected one, closed for a set and open
        // for a clear, so the final check sees a real change.
        w.engine.GetMap(0)->SetFromTileByte(5, 2, TileOf(kVRKSquareTeleporter, c.action == kVRKActionSet ? 0 : 0x08));
        auto* t = Place(w.engine, new CountingTeleporter(), 0, 5, 2);
        w.engine.CreateMessageEvent(w.party, c.action, 5, 2, 0, 0, 0);
        w.Ticks(1);
        EXPECT_EQ(t->actions, c.heard);
        EXPECT_EQ((w.TileByte(0, 5, 2) & 0x08) != 0, c.squareOpen);
    }
}

// The two teleporters that must stay silent each differ from the target in one respect: one is a
// row further down, the other has the same x and y on map 1.
TEST(MessageEvent, OnlyDoorsActuatorsAndTeleportersOnTheTargetTileReceiveIt) {
    PartyWorld w;
    auto* here = Place(w.engine, new CountingTeleporter(), 0, 3, 3);
    auto* elsewhere = Place(w.engine, new CountingTeleporter(), 0, 3, 4);
    auto* door = Place(w.engine, new VRKDoor(), 0, 3, 3);
    auto* onOtherMap = Place(w.engine, new CountingTeleporter(), 1, 3, 3);
    w.engine.CreateMessageEvent(w.party, kVRKActionToggle, 3, 3, 0, 2, 0);
    w.Ticks(1);
    EXPECT_EQ(here->actions, std::vector<int>{kVRKActionToggle});
    EXPECT_TRUE(elsewhere->actions.empty());
    EXPECT_TRUE(onOtherMap->actions.empty());
    // The door shows that it got the message through its stored command, the toggle action having
    // become a door toggle.
    EXPECT_EQ(door->iDoorCommand, kVRKDoorToggle);
    EXPECT_EQ(w.TileByte(0, 3, 3), TileOf(kVRKSquareFloor)) << "a floor square is left as it was";
}

// The square is looked up on map 63, but the sound still carries the map number of the message,
// 70.
TEST(MessageEvent, MapsFrom63OnShareMap63ForTheSquare) {
    PartyWorld w;
    auto* world = w.engine.GetWorld();
    world->Init(64);  // maps 0..63; the party's map 0 stays empty of cells
    auto* m63 = new VRKMap(4, 4);
    m63->SetValid(true);
    m63->SetFromTileByte(2, 2, TileOf(kVRKSquarePit));
    world->SetMap(m63, 63);
    w.engine.CreateMessageEvent(w.party, kVRKActionSet, 2, 2, 70, 0, 0);
    // Only the message list is updated, once. With delay 0 that single update is enough to resolve
    // the event.
    w.engine.UpdateClassList(kVRKClassMessageEvent);
    EXPECT_EQ(m63->GetTileByte(2, 2), TileOf(kVRKSquarePit, 0x08));
    EXPECT_EQ(w.audio.calls, (std::vector<SoundCall>{{1513, 70, 2, 2, 100, 0}}));
}

// Set and toggle turn a wall or block into floor, and clear turns floor into wall. The last two
// cases each break one condition, the sender or the data set, and the wall stays.
TEST(MessageEvent, BloodwychBlocksOpenAndCloseOnlyForActuators) {
    struct Case {
        int dataSet, startType, action;
        bool fromActuator;
        int endType;
    };
    const Case cases[] = {
        {5, kVRKSquareWall, kVRKActionSet, true, kVRKSquareFloor},
        {5, kVRKSquareBlock, kVRKActionToggle, true, kVRKSquareFloor},
        {5, kVRKSquareFloor, kVRKActionClear, true, kVRKSquareWall},
        {5, kVRKSquareFloor, kVRKActionSet, true, kVRKSquareFloor},
        {5, kVRKSquareWall, kVRKActionSet, false, kVRKSquareWall},
        {0, kVRKSquareWall, kVRKActionSet, true, kVRKSquareWall},
    };
    for (const Case& c : cases) {
        PartyWorld w;
        w.engine.SetDataSet(c.dataSet);
        VRKMap* map = w.engine.GetMap(0);
        map->SetSquareType(4, 4, c.startType);
        if (c.startType != kVRKSquareBlock) map->SetFromTileByte(4, 4, TileOf(c.startType));
        // The actuator stands at (2, 4), away from the target, so it can't receive its own
        // message.
        auto* sender = Place(w.engine, new VRKActuator(), 0, 2, 4);
        // The cast gives both branches of the conditional a common pointer type, as the two
        // senders are of different classes.
        VRKMessageEvent* m = w.engine.CreateMessageEvent(c.fromActuator ? static_cast<VRKObject*>(sender) : w.party,
                                                         c.action, 4, 4, 0, 0, 0);
        ASSERT_NE(m, nullptr);
        w.Ticks(1);
        EXPECT_EQ(map->GetSquareType(4, 4), c.endType)
            << "set " << c.dataSet << " type " << c.startType << " action " << c.action;
    }
}

TEST(MessageEvent, MessagesThatCannotResolveAreDroppedCleanly) {
    PartyWorld w;
    // The sender goes before its message resolves.
    auto* item = Place(w.engine, new VRKItem(), 0, 3, 2);
    // Delay 1 puts the resolution on tick 11, which leaves time to destroy the sender first.
    VRKMessageEvent* orphan = w.engine.CreateMessageEvent(item, kVRKActionToggle, kPitX, kPitY, 0, 0, 1);
    ASSERT_NE(orphan, nullptr);
    w.engine.DestroyObject(item);
    // Targets outside the grid of their map, and a map that does not exist.
    w.engine.CreateMessageEvent(w.party, kVRKActionToggle, 40, 2, 0, 0, 0);
    w.engine.CreateMessageEvent(w.party, kVRKActionToggle, -3, -9, 0, 0, 0);
    EXPECT_EQ(w.engine.CreateMessageEvent(w.party, kVRKActionToggle, 2, 2, 9, 0, 0), nullptr) << "no map 9: never made";
    EXPECT_EQ(w.engine.CreateMessageEvent(w.party, kVRKActionToggle, 2, 2, -1, 0, 0), nullptr);
    // Twelve ticks run past tick 11, when the orphan would have toggled the pit and cleared its
    // 0x08 bit.
    w.Ticks(12);
    EXPECT_EQ(w.TileByte(0, kPitX, kPitY), TileOf(kVRKSquarePit, 0x08)) << "the orphan never toggled the pit";
    EXPECT_TRUE(w.audio.calls.empty());
    EXPECT_TRUE(w.Messages().empty());
    EXPECT_EQ(CheckLists(w.engine, {w.party}), "");
}

}  // namespace
