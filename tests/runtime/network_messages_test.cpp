// The network messages: the parser table on a test-built engine with two
// parties, the spell message, and the bounded outgoing buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/world/vrk_network_queue.h"
#include "network_fixture.h"
#include "support/test_support.h"

namespace {

// One text and what the parser must make of it. The kind and the whole flag are separate: a text
// can be recognized by its opening and still not match to its end.
struct ParseCase {
    const char* text;
    int kind;
    bool whole;
};

TEST(NetworkParser, KindsAndWholeMatches) {
    // The kind survives a bad field or a missing closing bracket; only the whole flag drops. A
    // trailing newline after the bracket does no harm. The spell name takes one to eight
    // characters: five spaces and SZO make eight and match, while the nine letters ABCDEFGHI and
    // an empty name do not.
    const ParseCase cases[] = {
        {"[ZMhello world]", kNetMsgText, true},
        {"[ZX]", kNetMsgRunStop, true},
        {"[ZS]", kNetMsgRunStart, true},
        {"[ZU]", kNetMsgReserved, true},
        {"[ZQ]", kNetMsgNone, false},
        {"[P1X05Y06D1M00]", kNetMsgPlayer, true},
        {"[P1X999Y06D1M00]", kNetMsgPlayer, false},
        {"[P1X05Y06D1M00", kNetMsgPlayer, false},
        {"[C007K05Y12]", kNetMsgCreature, true},
        {"[C007X05Y12]\n", kNetMsgCreature, true},
        {"[MFX1.5Y2.5DX1.0DY0.0S0.5M00T     SZO]", kNetMsgSpell, true},
        {"[MFX1.5Y2.5DX1.0DY0.0S0.5M00TABCDEFGHI]", kNetMsgSpell, false},
        {"[MFX1.5Y2.5DX1.0DY0.0S0.5M00T]", kNetMsgSpell, false},
        {"hello", kNetMsgNone, false},
        {"", kNetMsgNone, false},
        {"[", kNetMsgNone, false},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        NetworkMessage m;
        // The return value tells only that a kind was found, so a caller must still look at bWhole
        // before using the fields.
        EXPECT_EQ(Network_ParseMessage(c.text, std::strlen(c.text), &m), c.kind != kNetMsgNone);
        EXPECT_EQ(m.kind, c.kind);
        EXPECT_EQ(m.bWhole, c.whole);
    }
}

TEST(NetworkParser, TextEndsAtTheFirstWhiteSpace) {
    // The closing bracket is not cut off the text: "[ZMhello]" yields "hello]", and a leading
    // space yields an empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"[ZMhello world]", "hello"}, {"[ZMhello]", "hello]"}, {"[ZM hello]", ""}};
    for (auto [text, want] : cases) {
        NetworkMessage m;
        Network_ParseMessage(text, std::strlen(text), &m);
        EXPECT_STREQ(m.szText, want) << text;
        // A text message is applied with a null engine, since what is expected of it is a log
        // line, here under the name SockHost.
        auto out = qdltest::Capture([&] { Network_ApplyMessage(m, nullptr, "SockHost"); });
        EXPECT_NE(out.out.find(std::string("Network[SockHost]/STRING: ") + want + "\n"), std::string::npos) << out.out;
    }
}

TEST(NetworkParser, FieldsOfTheReadMessages) {
    NetworkMessage m;
    const char* creature = "[C007K05Y12]";
    Network_ParseMessage(creature, std::strlen(creature), &m);
    EXPECT_TRUE(m.bKilled);
    EXPECT_EQ(m.iSerial, 7);
    EXPECT_EQ(m.iX, 5);
    EXPECT_EQ(m.iY, 12);
    // What the Part's reading gives for a row of three digits: (99, 0).
    const char* wide = "[P1X999Y06D1M00]";
    // The column takes two digits, so 999 gives 99 and the third 9 stands where the Y should. The
    // same m held row 12 from the creature message, so the 0 expected below also shows that a
    // parse leaves no old value behind.
    Network_ParseMessage(wide, std::strlen(wide), &m);
    EXPECT_EQ(m.iPlayer, 1);
    EXPECT_EQ(m.iX, 99);
    EXPECT_EQ(m.iY, 0);
    // The spell message as the engine writes it.
    char spell[128];
    // The format pads the name on the left to eight characters, so SZO goes out as five spaces and
    // SZO; the parser must give it back without the padding.
    std::snprintf(spell, sizeof(spell), "[MFX%fY%fDX%fDY%fS%fM%02dT%8.8s]", 3.5f, 2.25f, 1.0f, 0.0f, 0.5f, 1, "SZO");
    ASSERT_TRUE(Network_ParseMessage(spell, std::strlen(spell), &m));
    EXPECT_TRUE(m.bWhole);
    EXPECT_STREQ(m.szSpell, "SZO");
    EXPECT_FLOAT_EQ(m.fX, 3.5f);
    EXPECT_FLOAT_EQ(m.fY, 2.25f);
    EXPECT_FLOAT_EQ(m.fDirX, 1.0f);
    EXPECT_FLOAT_EQ(m.fSpeed, 0.5f);
    EXPECT_EQ(m.iMap, 1);
}

TEST(NetworkParser, OnlyTheFirst512CharactersAreRead) {
    // 600 bytes without a zero: a text message whose text runs on; the
    // parse takes 512 of them and nothing past.
    std::string chunk = "[ZM" + std::string(597, 'a');
    // The 600 characters are the three of "[ZM" and 597 letters. Of the 512 that are read, 509
    // remain as text.
    NetworkMessage m;
    ASSERT_TRUE(Network_ParseMessage(chunk.data(), chunk.size(), &m));
    EXPECT_EQ(std::strlen(m.szText), size_t(512 - 3));
    // Exactly 512 bytes with no zero in a buffer of that size.
    char raw[512];
    // With no zero in the array, the length passed is the only bound. "[P" is enough to make it a
    // player message, but no field follows, hence true with bWhole false.
    std::memset(raw, 'P', sizeof(raw));
    raw[0] = '[';
    EXPECT_TRUE(Network_ParseMessage(raw, sizeof(raw), &m));
    EXPECT_FALSE(m.bWhole);
    // A second message in the same chunk is not read.
    const char* two = "[ZMfirst][ZMsecond]";
    // One call handles one message; with no white space between them, the second becomes part of
    // the first one's text.
    Network_ParseMessage(two, std::strlen(two), &m);
    EXPECT_STREQ(m.szText, "first][ZMsecond]");
}

// The flag is also the expected return value. The tile, map and heading are those after the call,
// so a refused message lists the starting values: tile (3, 2) on map 0, heading 0.
struct PlayerCase {
    const char* text;
    bool moves;
    int x, y, map;
    float heading;
};

TEST(NetworkParser, PlayerMessagesMoveOrLeavePlayer1) {
    const PlayerCase cases[] = {
        {"[P1X05Y06D1M00]", true, 5, 6, 0, 90.0f},
        {"[P1X04Y03D7M01]", true, 4, 3, 1, 0.0f},  // heading kept, map set
        {"[P1X999Y06D1M00]", false, 3, 2, 0, 0.0f},
        {"[P1X05Y06D1M77]", false, 3, 2, 0, 0.0f},  // no map 77
        {"[P1X40Y06D1M00]", false, 3, 2, 0, 0.0f},  // column outside map 0
        {"[P2X05Y06D1M00]", false, 3, 2, 0, 0.0f},
        {"[P1X05Y06D1M0", false, 3, 2, 0, 0.0f},
        {"junk", false, 3, 2, 0, 0.0f},
    };
    for (const PlayerCase& c : cases) {
        SCOPED_TRACE(c.text);
        // A new world for each case puts player 1 back on its starting tile, which the refused
        // cases rely on.
        netfix::NetWorld w;
        VRKPlayer* p = w.players[1];
        const float z = p->GetPosition().z;
        EXPECT_EQ(Network_HandleMessage(c.text, std::strlen(c.text), "SockHost"), c.moves);
        EXPECT_EQ(p->GetTileX(), c.x);
        EXPECT_EQ(p->GetTileY(), c.y);
        EXPECT_EQ(p->iMap, c.map);
        EXPECT_FLOAT_EQ(p->GetHeadRotation().z, c.heading);
        // The message carries no height, so the move must keep the one the player had.
        EXPECT_FLOAT_EQ(p->GetPosition().z, z);
        // Listed where it stands, in one tile list only.
        EXPECT_NE(w.engine.FindPlayerAt(c.map, c.x, c.y), nullptr);
        // The count covers map 0 only. For the case that goes to map 1 it must be 0, which shows
        // the player left its old list, and the added 1 makes up the sum.
        EXPECT_EQ(w.TileListsHolding(p) + (c.map == 0 ? 0 : 1), 1);
        EXPECT_EQ(vrkfix::CheckLists(w.engine, {w.players[0], w.players[1]}), "");
        // Player 0 never moves.
        EXPECT_EQ(w.players[0]->GetTileX(), 2);
    }
}

struct SpellCase {
    const char* text;
    bool shoots;
};

TEST(NetworkParser, SpellMessagesShootOnlyWithSoundValues) {
    // Direction parts of 1.0 and -1.0 and a speed of 1.0 are accepted; 1.5, 2.0 and -0.1 are
    // refused. These texts mostly have the right shape, so it is the values that decide.
    const SpellCase cases[] = {
        {"[MFX3.500000Y2.000000DX1.000000DY0.000000S0.500000M00T     SZO]", true},
        {"[MFX3.5Y2.0DX0.0DY-1.0S1.0M01TFULYAR]", true},
        {"[MFXnanY2.0DX1.0DY0.0S0.5M00TSZO]", false},
        {"[MFX3.5Y2.0DXinfDY0.0S0.5M00TSZO]", false},
        {"[MFX3.5Y2.0DX1.5DY0.0S0.5M00TSZO]", false},
        {"[MFX3.5Y2.0DX1.0DY0.0S2.0M00TSZO]", false},
        {"[MFX3.5Y2.0DX1.0DY0.0S-0.1M00TSZO]", false},
        {"[MFX30.0Y2.0DX1.0DY0.0S0.5M00TSZO]", false},           // off map 0
        {"[MFX18888888888.5Y2.0DX1.0DY0.0S0.5M00TSZO]", false},  // past any tile number
        {"[MFX3.5Y2.0DX1.0DY0.0S0.5M09TSZO]", false},            // no map 9
        {"[MFX3.5Y2.0DX1.0DY0.0S0.5M00TSZ9]", false},            // not a letter
        {"[MFX3.5Y2.0DX1.0DY0.0S0.5M00TSZO", false},             // no closing bracket
    };
    for (const SpellCase& c : cases) {
        SCOPED_TRACE(c.text);
        netfix::NetWorld w;
        // The outgoing buffer is shared by the whole process; emptied here, its length below
        // speaks for this message alone.
        Network_ClearOutgoing();
        EXPECT_EQ(Network_HandleMessage(c.text, std::strlen(c.text), "SockHost"), c.shoots);
        // An assert, because the first shot is read further down and must exist.
        ASSERT_EQ(w.shooter.shots.size(), c.shoots ? 1u : 0u);
        // The shooter adds one missile and one light per shot, so zero of both shows that a
        // refused message left nothing in the world.
        EXPECT_EQ(w.Count(kVRKClassSpellMissile), c.shoots ? 1 : 0);
        EXPECT_EQ(w.Count(kVRKClassLight), c.shoots ? 1 : 0);
        EXPECT_EQ(Network_OutgoingLength(), 0);  // nothing is sent back
        if (c.shoots) {
            EXPECT_FALSE(w.shooter.shots[0].broadcast);
            // The message has no field for power; the handler supplies 100.
            EXPECT_EQ(w.shooter.shots[0].power, 100);
        }
    }
    // Each world of the loop cleared the current engine when it ended, so a new one must be set up
    // before the next message.
    netfix::NetWorld w;
    const char* szo = "[MFX3.500000Y2.000000DX1.000000DY0.000000S0.500000M00T     SZO]";
    Network_HandleMessage(szo, std::strlen(szo), "SockHost");
    ASSERT_EQ(w.shooter.shots.size(), 1u);
    EXPECT_EQ(w.shooter.shots[0].spell, "SZO");
    EXPECT_FLOAT_EQ(w.shooter.shots[0].x, 3.5f);
    EXPECT_FLOAT_EQ(w.shooter.shots[0].speed, 0.5f);
}

int g_starts = 0;
// Sets the running flag itself, so that the engine counts as started once the hook has run.
bool CountingStart(VRKEngine* e) {
    ++g_starts;
    e->bRunning = 1;
    return true;
}

TEST(NetworkParser, RunStopAndStart) {
    netfix::NetWorld w;
    g_starts = 0;
    w.engine.bRunning = 1;
    Network_SetRunHooks(CountingStart, nullptr);
    EXPECT_FALSE(Network_HandleMessage("[ZS]", 4, "SockHost"));  // already running: no second set
    EXPECT_EQ(g_starts, 0);
    EXPECT_TRUE(Network_HandleMessage("[ZX]", 4, "SockHost"));
    EXPECT_FALSE(w.engine.IsRunning());
    EXPECT_TRUE(Network_HandleMessage("[ZS]", 4, "SockHost"));
    EXPECT_EQ(g_starts, 1);
    EXPECT_TRUE(w.engine.IsRunning());
    // This parses as a whole message of the reserved kind, yet nothing acts on it, so the handler
    // reports false.
    EXPECT_FALSE(Network_HandleMessage("[ZU]", 4, "SockHost"));
    // The hooks are global and would otherwise stay set for later tests.
    Network_SetRunHooks(nullptr, nullptr);
    EXPECT_FALSE(Network_HandleMessage("[ZS]", 4, "SockHost"));
}

TEST(NetworkOutgoing, CreatureKilledTextsFillTheBufferThenAreRefused) {
    Network_InstallOutgoingQueue();
    Network_ClearOutgoing();
    char text[32];
    std::snprintf(text, sizeof(text), "[C%03dK%02dY%02d]", 7, 5, 12);
    ASSERT_EQ(std::strlen(text), 12u);
    // 85 messages of 12 characters make 1020, the most that fit whole into 1023.
    for (int i = 0; i < 85; ++i) ASSERT_TRUE(Network_QueueMessage(text)) << i;
    EXPECT_EQ(Network_OutgoingLength(), 85 * 12);
    EXPECT_FALSE(Network_OutgoingSent());
    EXPECT_FALSE(Network_QueueMessage(text));  // 86 x 12 = 1032 > 1023
    // A refused message leaves the length as it was; no part of it is appended.
    EXPECT_EQ(Network_OutgoingLength(), 85 * 12);
    EXPECT_FALSE(Network_QueueMessage("[ZU]"));  // 1020 + 4 passes 1023
    EXPECT_TRUE(Network_QueueMessage("[ZU"));    // 1023 fits exactly
    EXPECT_EQ(Network_OutgoingLength(), 1023);
    EXPECT_FALSE(Network_QueueMessage("]"));
    char out[kNetworkOutgoingSize];
    int length = 0;
    // Taking hands out the whole content, oldest message first, and empties the buffer, so a
    // second take finds nothing to send.
    ASSERT_TRUE(Network_TakeOutgoing(out, &length));
    EXPECT_EQ(length, 1023);
    EXPECT_EQ(std::strncmp(out, text, 12), 0);
    EXPECT_FALSE(Network_TakeOutgoing(out, &length));  // sent flag set
    EXPECT_EQ(Network_OutgoingLength(), 0);
    VRK_SetNetworkQueue(nullptr);
}

TEST(NetworkOutgoing, QueueTextIsBounded) {
    Network_ClearOutgoing();
    EXPECT_EQ(Network_QueueText(nullptr), 0);
    EXPECT_EQ(Network_QueueText("hi"), 1);
    char out[kNetworkOutgoingSize];
    Network_CopyOutgoing(out);
    // The text is wrapped as a text message. That nothing precedes it shows the null call before
    // added nothing.
    EXPECT_STREQ(out, "[ZMhi]");
    Network_ClearOutgoing();
    const std::string big(5000, 'x');
    // Unlike Network_QueueMessage, which refuses what does not fit, this shortens a long text and
    // still reports 1. Only a buffer with no room left gives 0.
    EXPECT_EQ(Network_QueueText(big.c_str()), 1);  // cut to the buffer's 1023 characters
    EXPECT_EQ(Network_OutgoingLength(), 1023);
    EXPECT_EQ(Network_QueueText("more"), 0);
    Network_ClearOutgoing();
}

}  // namespace
