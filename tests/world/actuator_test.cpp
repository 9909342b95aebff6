// Actuators: who may work them, and which messages each kind sends on
// which event; the counter, the bit-field trigger, locks, cells, creature
// generators and spell shooters; the effect decoding and the trace.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "recording_shooter.h"
#include "support/test_support.h"
#include "trigger_fixture.h"

using namespace vrkfix;

namespace {

// What a sent message says: action, target x, y, map, value, delay cycles,
// sender kind.
using Sent = std::tuple<int, int, int, int, int, int, int>;

// Kept as int, so that they fit the int fields of Sent and Incoming without a cast.
constexpr int kSet = kVRKActionSet, kClear = kVRKActionClear, kToggle = kVRKActionToggle;

// Filters the world's queue by sender and keeps its order, so a test can also check which message
// was sent first. It sees only what has not been worked off yet: call it before any tick.
std::vector<Sent> SentBy(PartyWorld& w, const VRKObject* sender) {
    std::vector<Sent> out;
    for (VRKMessageEvent* m : w.Messages())
        if (m->xSender == sender)
            out.emplace_back(m->iAction, int(m->fTargetX), int(m->fTargetY), m->iTargetMap, m->iValue, m->iDelayCycles,
                             m->iSenderKind);
    return out;
}

// The part of a message that Deliver fills in; the rest keeps the defaults of VRKMessageEvent.
struct Incoming {
    int action, value, senderKind;
};

// An actuator on map 0 at (3, 3) aimed at (5, 4) of map 1, side 2, delay 1.
template <class T = VRKActuator>
T* MakeActuator(PartyWorld& w) {
    // The values set here come back in To: side 2 as the message value and delay 1 as 10 delay
    // cycles. No bBy flag is set, so each caller chooses who may work the actuator.
    auto* a = Place(w.engine, new T(), 0, 3, 3);
    a->bActive = 1;
    a->iTargetX = 5;
    a->iTargetY = 4;
    a->iTargetMap = 1;
    a->iTargetSide = 2;
    a->iDelay = 1;
    return a;
}

// Hands the messages straight to ProcessImmediate, with no tick in between. They all go to the
// same actuator, so counters, bits and the operate-once state carry over from one to the next.
std::vector<bool> Deliver(VRKActuator* a, const std::vector<Incoming>& in) {
    std::vector<bool> results;
    for (const Incoming& i : in) {
        VRKMessageEvent m;
        m.iAction = i.action;
        m.iValue = i.value;
        m.iSenderKind = i.senderKind;
        results.push_back(a->ProcessImmediate(&m));
    }
    return results;
}

// The message expected from an actuator of MakeActuator; target and defaults must change together
// with the values set there.
Sent To(int action, int value = 2, int delayCycles = 10, int kind = kVRKSenderActuator) {
    return Sent{action, 5, 4, 1, value, delayCycles, kind};
}

// Each row builds an actuator, delivers its messages in turn and compares two things: the return
// values and the messages queued. The two are independent, since true says that the sender was
// accepted, not that anything was sent.
TEST(Actuator, EachKindSendsItsMessagesOnItsEvents) {
    struct Case {
        const char* what;
        std::function<VRKActuator*(PartyWorld&)> make;
        std::vector<Incoming> in;
        std::vector<bool> accepted;
        std::vector<Sent> sent;
    };
    const int party = kVRKSenderParty, item = kVRKSenderItem;
    // Returns a maker that runs only later, in the loop below, so effect and by are captured by
    // value; references to them would dangle by then.
    auto plain = [](int effect, int by = 1) {
        return [=](PartyWorld& w) -> VRKActuator* {
            auto* a = MakeActuator(w);
            a->iEffect = effect;
            a->bByParty = by;
            return a;
        };
    };
    // Effect 2 or 1 adds a TOGGLE or CLEAR after the relayed message, and only SET is relayed
    // itself: with effect 2 a SET sends SET then TOGGLE, while a CLEAR sends just the TOGGLE.
    const std::vector<Case> cases = {
        {"plain, SET", plain(0), {{kSet, 0, party}}, {true}, {To(kSet)}},
        {"plain, TOGGLE sends nothing", plain(0), {{kToggle, 0, party}}, {true}, {}},
        {"effect toggle, SET", plain(2), {{kSet, 0, party}}, {true}, {To(kSet), To(kToggle)}},
        {"effect toggle, CLEAR", plain(2), {{kClear, 0, party}}, {true}, {To(kToggle)}},
        {"effect clear, SET", plain(1), {{kSet, 0, party}}, {true}, {To(kSet), To(kClear)}},
        {"not by party", plain(0, 0), {{kSet, 0, party}}, {false}, {}},
        {"ladder relays as plain",
         [](PartyWorld& w) -> VRKActuator* {
             auto* a = MakeActuator<VRKLadderActuator>(w);
             a->bByItem = 1;
             return a;
         },
         {{kSet, 0, item}},
         {true},
         {To(kSet)}},
        {"counter at 2 sends its on-effect at 0 and again below",
         [](PartyWorld& w) -> VRKActuator* {
             // The count starts at 1: SET raises it to 2, and the three CLEARs take it to 1, to 0
             // and below. The last two send iEffectWhenOn, hence two TOGGLEs from four messages.
             auto* a = MakeActuator(w);
             a->iDMType = 6;
             a->bCounter = 1;
             a->iCounterValue = 1;
             a->iEffectWhenOn = kToggle;
             a->bByAny = 1;
             return a;
         },
         {{kSet, 0, party}, {kClear, 0, party}, {kClear, 0, party}, {kClear, 0, party}},
         {true, true, true, true},
         {To(kToggle), To(kToggle)}},
        {"bit field 0101 fires on the second SET",
         [](PartyWorld& w) -> VRKActuator* {
             // Value 0 flips bit 0 (bits 0x1, no match) and value 2 flips bit 2 (bits 0x5, a
             // match). Each SET is relayed as well, so the CLEAR of iEffectWhenOut comes third.
             auto* a = MakeActuator(w);
             a->bBitField = 1;
             a->iTargetBits = 0x5;
             a->iEffectWhenOut = kClear;
             a->bByActuator = 1;
             return a;
         },
         {{kSet, 0, kVRKSenderActuator}, {kSet, 2, kVRKSenderActuator}},
         {true, true},
         {To(kSet), To(kSet), To(kClear)}},
        {"bit field with effect hold fires SET",
         [](PartyWorld& w) -> VRKActuator* {
             // Value 1 flips bit 1, which gives 0x2 and matches at once. With effect 3 the match
             // sends SET in spite of the CLEAR in iEffectWhenOut, and the incoming TOGGLE is not
             // relayed.
             auto* a = MakeActuator(w);
             a->bBitField = 1;
             a->iTargetBits = 0x2;
             a->iEffect = 3;
             a->iEffectWhenOut = kClear;
             a->bByCreature = 1;
             return a;
         },
         {{kToggle, 1, kVRKSenderCreature}},
         {true},
         {To(kSet)}},
        {"operate once acts once",
         [](PartyWorld& w) -> VRKActuator* {
             // The second SET is still accepted, but sends nothing.
             auto* a = MakeActuator(w);
             a->bOperateOnce = 1;
             a->bByParty = 1;
             return a;
         },
         {{kSet, 0, party}, {kSet, 0, party}},
         {true, true},
         {To(kSet)}},
        {"inactive accepts and does nothing",
         [](PartyWorld& w) -> VRKActuator* {
             auto* a = MakeActuator(w);
             a->bActive = 0;
             a->bByParty = 1;
             return a;
         },
         {{kSet, 0, party}},
         {true},
         {}},
        {"lock sends its on-effect with its facing, no delay, to anyone",
         [](PartyWorld& w) -> VRKActuator* {
             // No bBy flag is set and the sender kind is none, yet the lock accepts. The incoming
             // action does not matter either: CLEAR goes in, TOGGLE comes out, with facing 3 in
             // place of side 2.
             auto* a = MakeActuator<VRKLockActuator>(w);
             a->iEffectWhenOn = kToggle;
             a->iFacing = 3;
             return a;
         },
         {{kClear, 0, kVRKSenderNone}},
         {true},
         {To(kToggle, 3, 0)}},
        {"lock with its on-effect unset is silent",
         [](PartyWorld& w) -> VRKActuator* { return MakeActuator<VRKLockActuator>(w); },
         {{kSet, 0, party}},
         {true},
         {}},
        {"cell does nothing",
         [](PartyWorld& w) -> VRKActuator* {
             // The sender is let in, so the empty list shows the cell's own behaviour and not a
             // refusal.
             auto* a = MakeActuator<VRKCellActuator>(w);
             a->bByAny = 1;
             return a;
         },
         {{kSet, 0, party}},
         {true},
         {}},
    };
    // A new world for each row keeps one row's messages and state out of the next.
    for (const Case& c : cases) {
        PartyWorld w;
        VRKActuator* a = c.make(w);
        EXPECT_EQ(Deliver(a, c.in), c.accepted) << c.what;
        EXPECT_EQ(SentBy(w, a), c.sent) << c.what;
    }
}

TEST(Actuator, SenderKindsAreCheckedAgainstWhoMayWorkIt) {
    // flag set on the actuator -> the kinds it accepts (kind 0 never).
    struct Case {
        // A pointer to member, so that one loop can set a different flag for each row.
        uint8_t VRKActuator::*flag;
        std::vector<int> accepts;
    };
    // The facing and moves flags admit no sender kind by themselves.
    const Case cases[] = {
        {&VRKActuator::bByAny, {1, 2, 3, 4}}, {&VRKActuator::bByParty, {1}},    {&VRKActuator::bByCreature, {2}},
        {&VRKActuator::bByItem, {3}},         {&VRKActuator::bByActuator, {4}}, {&VRKActuator::bByPartyFacing, {}},
        {&VRKActuator::bByPartyMoves, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> accepts;
        // Runs one past the kinds 1 to 4 at both ends, which shows that even bByAny refuses 0 and
        // 5.
        for (int kind = 0; kind <= 5; ++kind) {
            VRKActuator a;
            // An inactive actuator still checks the sender but sends nothing, so this one needs no
            // world around it.
            a.bActive = 0;
            a.*c.flag = 1;
            VRKMessageEvent m;
            m.iAction = kSet;
            m.iSenderKind = kind;
            if (a.ProcessImmediate(&m)) accepts.push_back(kind);
        }
        EXPECT_EQ(accepts, c.accepts);
    }
    VRKActuator a;
    a.bByAny = 1;
    // A missing message is refused even where any sender may work the actuator.
    EXPECT_FALSE(a.ProcessImmediate(nullptr));
}

TEST(Actuator, BitsFlipOnSetAndToggleAndClearOnClear) {
    VRKActuator a;
    a.bActive = 1;
    a.bByAny = 1;
    struct Step {
        int action, value, bits;
    };
    // The value is a bit number: TOGGLE with 3 gives 1 << 3 = 0x8. One actuator takes all steps,
    // so each row builds on the bits of the row before. Clearing a bit that is not set, the values
    // 99 and -1, and the action none leave the bits as they are.
    const Step steps[] = {{kSet, 0, 0x1},   {kSet, 0, 0x0},  {kToggle, 3, 0x8}, {kClear, 3, 0x0},
                          {kClear, 1, 0x0}, {kSet, 99, 0x0}, {kSet, -1, 0x0},   {kVRKActionNone, 2, 0x0}};
    for (const Step& s : steps) {
        VRKMessageEvent m;
        m.iAction = s.action;
        m.iValue = s.value;
        m.iSenderKind = kVRKSenderParty;
        EXPECT_TRUE(a.ProcessImmediate(&m));
        EXPECT_EQ(a.iCurrentBits, s.bits) << s.action << " " << s.value;
    }
}

// Covers the whole path, from the party's message through the plate to the pit, where the table
// above stops at the queue.
TEST(Actuator, APartyOnAPlateSendsThroughTheTickToTheTarget) {
    PartyWorld w;
    auto* plate = MakeActuator(w);
    plate->bByParty = 1;
    plate->iEffect = 2;
    // Without a delay the plate's own messages are worked off in the same tick, so one tick is
    // enough.
    plate->iDelay = 0;
    plate->iTargetMap = 0;
    plate->iTargetX = 4;  // the open pit
    plate->iTargetY = 3;
    w.engine.CreateMessageEvent(w.party, kSet, 3, 3, 0, 0, 0);
    w.Ticks(1);
    // SET leaves the pit open, the TOGGLE after it closes it.
    EXPECT_EQ(w.TileByte(0, 4, 3) & 0x08, 0);
    // Two messages reach the pit but only one sound is heard.
    EXPECT_EQ(w.audio.Sounds(), std::vector<int>{1514});
    EXPECT_EQ(w.Count(kVRKClassMessageEvent), 0);
}

TEST(Actuator, DamagedRecordsSendIntoNothingAndEndCleanly) {
    // Targets off every map and grid, sides and effects out of range.
    struct Case {
        int map, x, y, side, effectOn, dmType;
    };
    // The fourth row aims at the relay's tile with side 77, and the fifth at the open pit itself
    // with side -9 and an unknown on-effect.
    const Case cases[] = {{-3, 2, 2, 0, kSet, 0}, {500, 2, 2, 1, kSet, 0}, {0, 900, -7, 2, kSet, 0},
                          {1, 3, 3, 77, kSet, 0}, {0, 4, 3, -9, 99, 6},    {9, 1, 1, 3, -1, 300}};
    for (const Case& c : cases) {
        PartyWorld w;
        auto* a = MakeActuator(w);
        a->iTargetMap = c.map;
        a->iTargetX = c.x;
        a->iTargetY = c.y;
        a->iTargetSide = c.side;
        a->iEffectWhenOn = c.effectOn;
        a->iDMType = c.dmType;
        a->iEffect = 2;
        a->bByAny = 1;
        a->iDelay = 0;
        // A listener at the far end hears the damaged side value.
        auto* relay = Place(w.engine, new VRKActuator(), 1, 3, 3);
        relay->bActive = 1;
        relay->bByActuator = 1;
        const int pitBefore = w.TileByte(0, 4, 3);
        w.engine.CreateMessageEvent(w.party, kSet, 3, 3, 0, 0, 0);
        w.engine.CreateMessageEvent(w.party, kClear, 3, 3, 0, 0, 0);
        w.Ticks(3);
        // Rows on map 0 are left out because the fifth one aims at this very pit and may change
        // it.
        if (c.map != 0) {
            EXPECT_EQ(w.TileByte(0, 4, 3), pitBefore) << c.map;
        }
        // The side travels as the message value, which the relay takes as a bit number; 77 is out
        // of range and must flip nothing.
        EXPECT_EQ(relay->iCurrentBits, 0) << "side " << c.side << " names no bit";
        // Events may still be in the world after the ticks, but none may be left waiting to be
        // delivered.
        for (VRKMessageEvent* m : w.Messages()) EXPECT_TRUE(m->bMarkedForDestruction) << c.map;
    }
}

TEST(Actuator, DecodeEffectSetsTheOnAndOutEffects) {
    // Pairs of on-effect and out-effect, indexed by code; -1 is unset.
    const std::pair<int, int> expected[8] = {{kSet, -1}, {kClear, -1}, {kToggle, -1}, {kSet, kClear},
                                             {-1, kSet}, {-1, kClear}, {-1, kToggle}, {kClear, kSet}};
    for (int code = 0; code < 8; ++code) {
        VRKActuator a;
        // The code sits in bits 3 to 5, and 0xFFC7 sets all the other bits to prove that they are
        // ignored: code 4 gives 0xFFE7 and must decode to (-1, SET).
        EXPECT_EQ(a.DecodeEffect(uint16_t((code << 3) | 0xFFC7)), 1);
        EXPECT_EQ(std::make_pair(a.iEffectWhenOn, a.iEffectWhenOut), expected[code]) << code;
    }
    // Effects outside the known actions, here -1 and 4, become 0.
    EXPECT_EQ(VRKActuator::EffectToAction(-1), 0);
    EXPECT_EQ(VRKActuator::EffectToAction(3), 3);
    EXPECT_EQ(VRKActuator::EffectToAction(4), 0);
}

TEST(Actuator, SpellShootersFireOnEveryMessageAlongTheirDirection) {
    struct Case {
        int direction;
        float dx, dy;
    };
    // Direction 0 points to smaller y. The out-of-range 5 shoots the same way as 2.
    for (const Case c : {Case{0, 0, -1}, Case{1, 1, 0}, Case{2, 0, 1}, Case{3, -1, 0}, Case{5, 0, 1}}) {
        PartyWorld w;
        RecordingShooter shooter;
        w.engine.SetSpellShooter(&shooter);
        auto* a = Place(w.engine, new VRKActuatorSpellShooter("TEST", c.direction, 100), 0, 4, 2);
        // Only the first eight characters of the name are kept.
        a->SetSpellName("SFIRBALLXYZ");
        a->f3Position.x = 4.7f;                     // the start counts from the tile
        EXPECT_TRUE(a->ProcessImmediate(nullptr));  // inactive, no sender: it still fires
        ASSERT_EQ(shooter.shots.size(), 1u);
        const auto& s = shooter.shots[0];
        EXPECT_TRUE(s.broadcast);
        EXPECT_EQ(s.spell, "SFIRBALL");
        // The shot starts 0.6 of a tile from the tile's whole coordinates: direction 1 gives x = 4
        // + 0.6 = 4.6, where the 4.7 set above would have given 5.3.
        EXPECT_FLOAT_EQ(s.x, 4.0f + 0.6f * c.dx) << c.direction;
        EXPECT_FLOAT_EQ(s.y, 2.0f + 0.6f * c.dy) << c.direction;
        EXPECT_EQ(s.map, 0);
        EXPECT_FLOAT_EQ(s.dx, c.dx);
        EXPECT_FLOAT_EQ(s.dy, c.dy);
        EXPECT_FLOAT_EQ(s.speed, 0.1f);
        EXPECT_EQ(s.power, 100);
        // The shooter is declared after the world and so destroyed before it; the engine must let
        // go of it first.
        w.engine.SetSpellShooter(nullptr);
    }
}

TEST(Actuator, CreatureGeneratorsMakeACreatureOnSetAndClear) {
    PartyWorld w;
    auto* gen = Place(w.engine, new VRKCreatureGenerator(), 1, 3, 4);
    gen->iCreatureType = 12;
    // The number of creatures in the world after the step, not the number that the step adds.
    struct Step {
        int action, creatures;
    };
    // All four actions are accepted, but only SET and CLEAR add a creature.
    for (const Step s : {Step{kSet, 1}, Step{kToggle, 1}, Step{kClear, 2}, Step{kVRKActionNone, 2}}) {
        VRKMessageEvent m;
        m.iAction = s.action;
        EXPECT_TRUE(gen->ProcessImmediate(&m));
        EXPECT_EQ(w.Count(kVRKClassCreature), s.creatures) << s.action;
    }
    // The creature stands on the generator's own tile and has the generator's type.
    VRKObject* c = w.engine.FindCreatureAt(1, 3, 4);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(static_cast<VRKCreature*>(c)->iCreatureType, 12);
    EXPECT_FALSE(gen->Trigger());
}

TEST(Actuator, TraceShowsTheFieldsAndAnUnsetEffect) {
    VRKActuator a;
    a.iDMType = 6;
    a.iEffectWhenOut = kToggle;
    // The trace prints the bits of a word lowest first, so 0x0001 shows as 10000000.00000000.
    a.awDMWords[0] = 0x0001;
    const qdltest::Captured out = qdltest::Capture([&] { EXPECT_TRUE(a.TracePrint()); });
    EXPECT_NE(out.out.find("Effect To Send When On = WARNING! Unset"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("Effect To Send When Out = Toggle"), std::string::npos);
    EXPECT_NE(out.out.find("Actuator Category = Counter"), std::string::npos);
    EXPECT_NE(out.out.find("HEX: 10000000.00000000 00000000.00000000"), std::string::npos);
    EXPECT_EQ(std::string(VRKActuator::GetDMTypeName(40)), "Actuator");
}

}  // namespace
