// The engine opens no network socket: while the pure server runs, nothing
// listens on the host's port 17485 (run under xvfb-run; the suite holds the
// resource lock of the network tests' ports).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/test_support.h"

namespace {

bool Connects(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    close(s);
    return ok;
}

TEST(EngineNetworkDisplay, PureServerListensOnNoPort) {
    qdltest::TempDir dir;
    dir.CopyRuntime();
    std::atomic<bool> done{false};
    qdltest::RunResult r;
    std::thread run([&] {
        r = qdltest::RunQuandrel({"-m", "vrkg", "-ps", "-noaudio"}, "", dir.Path(), true, 6);
        done = true;
    });
    int tries = 0, accepted = 0;
    while (!done) {
        accepted += Connects(17485);
        ++tries;
        usleep(100000);
    }
    run.join();
    EXPECT_GT(tries, 0);
    EXPECT_EQ(accepted, 0) << r.out;
    EXPECT_EQ(r.out.find("Network["), std::string::npos) << r.out;
}

}  // namespace
