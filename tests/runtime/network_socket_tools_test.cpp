// The socket test's client and the address announcer against peers of the
// test on the loopback address, port 17485 (the suite holds the network
// ports' CTest resource lock).
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "engine/runtime/network_socket_test.h"
#include "engine/runtime/network_transport.h"
#include "loopback_sockets.h"
#include "support/test_support.h"

namespace {

using netfix::ConnectTo;
using netfix::ListenOn;

// The peer counts the bytes as they come in, which lets the test tell the two sends apart: 19
// bytes of text, then 19 more for the one refilled character, 38 in all.
TEST(SocketTestClient, SendsTheTextThenEachRefilledCharacterPaddedAndPrintsTheReplies) {
    const int listener = ListenOn(17485);
    ASSERT_GE(listener, 0);
    std::atomic<size_t> progress{0};
    std::string received;
    int rc = -1;
    Network_SetSocketTestRunning(true);
    qdltest::Captured out = qdltest::Capture([&] {
        std::thread peer([&] {
            const int s = accept(listener, nullptr, nullptr);
            // One connection is enough, and closing the listener, even when accept failed, leaves
            // the port with no server for the next test.
            close(listener);
            if (s < 0) return;
            // The count is atomic because the test polls it while this thread still receives; the
            // text is read only after the join.
            received = netfix::RecvUpTo(s, 38, [&](size_t n) { progress = n; });
            // With MSG_NOSIGNAL a connection already closed gives an error here, not a SIGPIPE
            // that would end the test program.
            send(s, "ok!", 3, MSG_NOSIGNAL);
            char buf[64];
            while (recv(s, buf, sizeof(buf), 0) > 0) {}  // until the client shut its side
            close(s);
        });
        std::thread client([&] { rc = Network_SocketTestClient(); });
        // EXPECT and not ASSERT: a fatal failure would return from the lambda with both threads
        // still joinable, and destroying them then calls std::terminate.
        EXPECT_TRUE(qdltest::WaitFor([&] { return progress.load() >= 19; }));
        // Nothing more goes out until the slot is refilled.
        qdltest::WaitFor([] { return false; }, 50);
        EXPECT_EQ(progress.load(), 19u);
        Network_SocketTestPutChar('x');
        EXPECT_TRUE(qdltest::WaitFor([&] { return progress.load() >= 38; }));
        Network_SetSocketTestRunning(false);
        client.join();
        peer.join();
    });
    Network_SetSocketTestRunning(true);
    EXPECT_EQ(rc, 0) << out.out;
    // The second block is the character and 18 zero bytes, 1 + 18 = 19; std::string compares by
    // length, so the zeros count too.
    EXPECT_EQ(received, std::string(kSocketTestText) + std::string("x") + std::string(18, '\0'));
    EXPECT_TRUE(qdltest::InOrder(out.out, {"Bytes Sent: 19\n", "Bytes received: 3\n", "Connection closed\n"}))
        << out.out;
}

TEST(SocketTestClient, NoServerIsSaid) {
    int rc = 0;
    qdltest::Captured out = qdltest::Capture([&] { rc = Network_SocketTestClient(); });
    EXPECT_EQ(rc, 1);
    EXPECT_NE(out.out.find("Unable to connect to server!\n"), std::string::npos) << out.out;
}

// Reads everything the announcer sends until it closes.
std::string ReadAll(int s) {
    std::string got;
    char buf[128];
    // A stream may hand over a line in pieces, so they are joined until recv gives 0 at the close
    // or -1 on an error.
    for (ssize_t n; (n = recv(s, buf, sizeof(buf), 0)) > 0;) got.append(buf, size_t(n));
    close(s);
    return got;
}

TEST(AddressAnnouncer, TellsEachPeerItsAddressAndNotesTheConnection) {
    qdltest::TempDir dir;
    const std::string trace = dir.Path() + "/trace.txt";
    int rc = -1;
    std::string first, second;
    qdltest::Captured out = qdltest::Capture([&] {
        std::thread announcer([&] { rc = Network_AnnounceAddressesTo(true, 2, 0, trace.c_str()); });
        // The first peer is read to its close before the second connects, which fixes the order of
        // the lines checked below.
        first = ReadAll(ConnectTo(17485));
        second = ReadAll(ConnectTo(17485));
        announcer.join();
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(first, "IP is 127.0.0.1\r\n");
    EXPECT_EQ(second, "IP is 127.0.0.1\r\n");
    EXPECT_EQ(dir.Read("trace.txt"), "Connection from 127.0.0.1\r\nConnection from 127.0.0.1\r\n");
    EXPECT_TRUE(qdltest::InOrder(out.out, {"WSA STARTUP ...\n", "CREATING SOCKET ...\n", "BIND ...\n", "BIND OK : 0\n",
                                           "CLIENT = ", "SEND : (IP is 127.0.0.1\r\n)\n", "CLIENT = "}))
        << out.out;
    // Asked not to run, it opens nothing.
    out = qdltest::Capture([&] { EXPECT_EQ(Network_AnnounceAddresses(false), 0); });
    EXPECT_EQ(out.out, "");
}

}  // namespace
