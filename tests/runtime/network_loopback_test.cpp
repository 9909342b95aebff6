// The network transport on the loopback address, on the fixed ports 17485
// and 17486 (the suite holds a CTest resource lock for them): the main
// server's echo, log lines and one peer per run, player and spell messages
// from a peer, and the client thread's greeting to a server of the test.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "engine/runtime/network_transport.h"
#include "loopback_sockets.h"
#include "network_fixture.h"
#include "support/test_support.h"

namespace {

using netfix::ConnectTo;
using netfix::ListenOn;

// Reads from the peer until want.size() bytes came or it closed; then
// clears the keep-sending switch and reads on until the sender has shut
// its side, and closes.
std::string ReadThenEndSender(int peer, size_t want) {
    std::string got = netfix::RecvUpTo(peer, want);
    char buf[512];
    Network_SetKeepSending(false);
    while (recv(peer, buf, sizeof(buf), 0) > 0) {}
    close(peer);
    return got;
}

// Sends the text and reads back as many bytes.
std::string SendAndEcho(int s, const std::string& text) {
    send(s, text.data(), text.size(), MSG_NOSIGNAL);
    std::string back;
    char buf[600];
    while (back.size() < text.size()) {
        const ssize_t n = recv(s, buf, sizeof(buf), 0);
        if (n <= 0) break;
        back.append(buf, size_t(n));
    }
    return back;
}

TEST(NetworkLoopback, PortsOutsideTheRangeAreReplaced) {
    const int cases[][3] = {
        {17484, 17485, 17486}, {17496, 17485, 17486}, {17485, 17485, 17485}, {17495, 17495, 17495}, {0, 17485, 17486}};
    for (auto& c : cases) {
        EXPECT_EQ(Network_ServerPort(c[0]), c[1]) << c[0];
        EXPECT_EQ(Network_ClientPort(c[0]), c[2]) << c[0];
    }
}

TEST(NetworkLoopback, ServerEchoesParsesAndServesOnePeerPerRun) {
    netfix::NetWorld w;
    VRKPlayer* p1 = w.players[1];
    bool echoed = false, moved = false, kept = false, shot = false, stopped = false, second = false;
    auto out = qdltest::Capture([&] {
        // Port 17484 is out of the range: the server thread takes 17485.
        std::thread server([] { Network_ServeRuns(17484, 2); });
        int s = ConnectTo(17485);
        if (s >= 0) {
            echoed = SendAndEcho(s, "[ZMhello world]") == "[ZMhello world]";
            SendAndEcho(s, "[P1X05Y06D1M00]");
            moved = qdltest::WaitFor([&] {
                std::lock_guard<std::recursive_mutex> hold(w.engine.WorldMutex());
                return p1->GetTileX() == 5 && p1->GetTileY() == 6;
            });
            SendAndEcho(s, "[P1X05Y06D1M77]");
            SendAndEcho(s, "[P2X01Y01D1M00]");
            const char* spell = "[MFX3.500000Y2.000000DX1.000000DY0.000000S0.500000M00T     SZO]";
            SendAndEcho(s, spell);
            shot = qdltest::WaitFor([&] {
                std::lock_guard<std::recursive_mutex> hold(w.engine.WorldMutex());
                return w.Count(kVRKClassSpellMissile) == 1 && w.Count(kVRKClassLight) == 1;
            });
            close(s);
        }
        // The run ended with the close; the thread starts the next one.
        s = ConnectTo(17485);
        if (s >= 0) {
            w.engine.bRunning = 1;
            SendAndEcho(s, "[ZX]");
            stopped = qdltest::WaitFor([&] { return !w.engine.IsRunning(); });
            second = true;
            close(s);
        }
        server.join();
    });
    EXPECT_TRUE(echoed);
    EXPECT_TRUE(moved);
    EXPECT_TRUE(shot);
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(second);
    {
        std::lock_guard<std::recursive_mutex> hold(w.engine.WorldMutex());
        kept = p1->GetTileX() == 5 && p1->GetTileY() == 6 && p1->iMap == 0;
        EXPECT_FLOAT_EQ(p1->GetHeadRotation().z, 90.0f);
        EXPECT_EQ(w.TileListsHolding(p1), 1);
    }
    EXPECT_TRUE(kept);
    EXPECT_EQ(Network_OutgoingLength(), 0);  // the spell is not sent back
    const std::string& log = out.out;
    size_t at = 0;
    for (const char* line :
         {"Network[SockHost]/Server listening to port 17485.\n", "Network[SockHost]/Accepted connection.\n",
          "Network[SockHost]/Bytes received: 15\n", "Network[SockHost]/Message received: ([ZMhello world]) \n",
          "Network[SockHost]/STRING: hello\n", "Network[SockHost]/No message.\n",
          "Network_RunLoopServer> Exiting -- Connection aborted ?\n", "Network_RunLoopServer> Restarting connection\n",
          "Network[SockHost]/Accepted connection.\n", "Network[SockHost]/Message received: ([ZX]) \n"}) {
        at = qdltest::FindFrom(log, line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n--- log:\n" << log;
    }
    EXPECT_TRUE(Network_State().bNetworkActive);
}

TEST(NetworkLoopback, ClientThreadGreetsTheHost) {
    qdltest::TempDir dir;
    std::ofstream("ip.txt") << "127.0.0.1\n";
    VRKNetworkState& state = Network_State();
    state.bClient = 1;
    std::string got;
    auto out = qdltest::Capture([&] {
        const int listener = ListenOn(17486);
        ASSERT_GE(listener, 0);
        // 17496 is out of the range: the client thread takes 17486.
        std::thread client([] { Network_RunClient(17496); });
        const int peer = accept(listener, nullptr, nullptr);
        // The sender ends its loop, shuts its side and waits for our close.
        got = ReadThenEndSender(peer, std::string("conntest").size() + 27);
        close(listener);
        client.join();
    });
    Network_SetKeepSending(true);
    state.bClient = 0;
    EXPECT_EQ(got.substr(0, 35), "conntestMsg 0 >> Hello I'm client 1") << got;
    for (const char* line : {"Network[RunLoopClient]/TARGET = 127.0.0.1 to be used for Host @ port 17486\n",
                             "Network[SockSenderConnect]/connected to host 127.0.0.1 @ port 17486;\n",
                             "Network[MSWinSockSender]/Message sent (RES = 27): (Msg 0 >> Hello I'm client 1)\n",
                             "Network[SockSender]/Quit send loop\n", "Network[SockSender]/Connection closed\n"})
        EXPECT_NE(out.out.find(line), std::string::npos) << line << "\n--- log:\n" << out.out;
}

unsigned char g_key = 0;
void RecordKey(unsigned char key, int, int) { g_key = key; }

TEST(NetworkLoopback, KeyListenerHandsTheFirstByteOn) {
    g_key = 0;
    Network_SetKeyHandler(RecordKey);
    int rc = -1;
    std::string back;
    auto out = qdltest::Capture([&] {
        std::thread listener([&] { rc = ClientListener(); });
        const int s = ConnectTo(17485);
        if (s >= 0) {
            back = SendAndEcho(s, "wxyz");
            close(s);
        }
        listener.join();
    });
    Network_SetKeyHandler(nullptr);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(back, "wxyz");
    EXPECT_EQ(g_key, 'w');
    EXPECT_NE(out.out.find("Network[ClientListener]/Connection closing...\n"), std::string::npos) << out.out;
}

TEST(NetworkLoopback, FlushLoopSendsTheQueuedMessages) {
    Network_ClearOutgoing();
    std::string got;
    int rc = -1;
    auto out = qdltest::Capture([&] {
        const int listener = ListenOn(17486);
        ASSERT_GE(listener, 0);
        std::thread client([&] { rc = SockClient(17486, "127.0.0.1"); });
        const int peer = accept(listener, nullptr, nullptr);
        Network_QueueText("one");
        Network_AppendOutgoing("[C007K05Y12]");
        got = ReadThenEndSender(peer, std::string("[ZMone][C007K05Y12]").size());
        close(listener);
        client.join();
    });
    Network_SetKeepSending(true);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(got, "[ZMone][C007K05Y12]");
    EXPECT_EQ(Network_OutgoingLength(), 0);
    EXPECT_TRUE(Network_OutgoingSent());
    EXPECT_NE(out.out.find("Network[SockClient]/Connection closed\n"), std::string::npos) << out.out;
}

}  // namespace
