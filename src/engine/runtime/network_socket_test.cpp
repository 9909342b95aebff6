/*
 * Runs a small TCP client against the local machine and, separately, a listener that tells each
 * peer its own address. The client shares a one-character slot, its sent flag and a run switch
 * with its callers through Network_State(): Network_SocketTestPutChar fills the slot, and the
 * client's loop polls the flag and sends. Switching the run flag off ends that loop; the client
 * then shuts its sending side and reads replies until the peer closes. The announcer uses none of
 * this state and serves its peers one after another on the calling thread.
 */
#include "engine/runtime/network_socket_test.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "core/log.h"
#include "core/zfile.h"
#include "engine/runtime/network_transport.h"
#include "platform/clock.h"

namespace {
// Must equal the length of kSocketTestText without its zero, since Net_Send reads this many bytes
// from it. The terminator is not sent.
constexpr int kTextLength = 19;
constexpr int kPollMs = 10;

// Connects to the local machine on 17485, trying every address; the socket,
// or -1.
int ConnectLocal() {
    addrinfo hints;
    Net_ZeroFill(&hints, sizeof(hints));
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* result = nullptr;
    if (int r = Net_GetAddrInfo("localhost", "17485", &hints, &result); r != 0) {
        std::printf("getaddrinfo failed with error: %d\n", r);
        return -1;
    }
    // Stays -1 when the lookup list is empty, so the check after the loop covers that case too.
    int s = -1;
    for (addrinfo* p = result; p != nullptr; p = p->ai_next) {
        s = Net_Socket(p->ai_family, p->ai_socktype, p->ai_protocol);
        if (s < 0) {
            std::printf("socket failed with error: %ld\n", long(Net_LastError()));
            break;
        }
        if (connect(s, p->ai_addr, p->ai_addrlen) == 0) break;
        Net_CloseSocket(s);
        s = -1;
    }
    Net_FreeAddrInfo(result);
    if (s < 0) std::printf("Unable to connect to server!\n");
    return s;
}
}  // namespace

void Network_SocketTestPutChar(char c) {
    // The character goes in before the flag is cleared, so a loop that sees the cleared flag finds
    // the new one. There is a single slot: 'x' and then 'y' within one 10 ms wait sends only 'y'.
    Network_State().cSlot = c;
    Network_State().bSlotSent = 0;
}

void Network_SetSocketTestRunning(bool on) { Network_State().bClientRunning = on ? 1 : 0; }

int Network_SocketTestClient() {
    NetStartupData wsa{};
    if (int r = Net_Startup(&wsa); r != 0) {
        std::printf("WSAStartup failed with error: %d\n", r);
        return 1;
    }
    const int s = ConnectLocal();
    if (s < 0) {
        std::fflush(stdout);
        Net_Cleanup();
        return 1;
    }
    auto fail = [&](const char* what) {
        // The error is printed before the socket is closed because closing may overwrite errno.
        std::printf("%s failed with error: %d\n", what, Net_LastError());
        std::fflush(stdout);
        Net_CloseSocket(s);
        Net_Cleanup();
        return 1;
    };
    const long first = Net_Send(s, kSocketTestText, kTextLength, 0);
    if (first < 0) return fail("send");
    std::printf("Bytes Sent: %ld\n", first);
    std::fflush(stdout);
    while (Network_State().bClientRunning) {
        PlatformSleepMs(kPollMs);
        if (Network_State().bSlotSent) continue;
        // The flag is set before the slot is read. In the other order, a character stored between
        // the two steps would be marked as sent without being sent; this way the worst case is
        // sending it twice.
        Network_State().bSlotSent = 1;
        char padded[kTextLength] = {};
        padded[0] = Network_State().cSlot;
        if (Net_Send(s, padded, kTextLength, 0) < 0) return fail("send");
    }
    // The half-close makes an echoing peer's receive return 0, upon which it closes and ends the
    // reply loop below. Echoes that arrived while the loop above ran are read only now.
    if (Net_Shutdown(s, SHUT_WR) != 0) return fail("shutdown");
    char reply[512];
    for (;;) {
        const long got = Net_Recv(s, reply, int(sizeof(reply)), 0);
        if (got > 0) {
            std::printf("Bytes received: %ld\n", got);
        } else if (got == 0) {
            std::printf("Connection closed\n");
            break;
        } else {
            std::printf("recv failed with error: %d\n", Net_LastError());
            break;
        }
    }
    std::fflush(stdout);
    Net_CloseSocket(s);
    Net_Cleanup();
    return 0;
}

int Network_AnnounceAddresses(bool run) { return Network_AnnounceAddressesTo(run, 100, 1000, kAnnounceTracePath); }

int Network_AnnounceAddressesTo(bool run, int peers, int pauseMs, const char* tracePath) {
    if (!run) return 0;
    NetStartupData wsa{};
    LogPrint("WSA STARTUP ...\n");
    Net_Startup(&wsa);
    LogPrint("CREATING SOCKET ...\n");
    const int listener = Net_Socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listener < 0) {
        LogError("socket failed with error: %d", Net_LastError());
        Net_Cleanup();
        return 1;
    }
    const int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    // Port and address must be in network byte order: 17485 is 0x444D, which a little-endian
    // machine would otherwise present as 0x4D44, port 19780.
    any.sin_port = htons(uint16_t(kNetworkFirstPort));
    LogPrint("BIND ...\n");
    const int bound = Net_Bind(listener, &any, sizeof(any));
    LogPrint("BIND OK : %d\n", bound);
    // Listening is tried only after a successful bind, as the test stops at its first true half.
    if (bound != 0 || Net_Listen(listener, SOMAXCONN) != 0) {
        LogError("bind or listen failed with error: %d", Net_LastError());
        Net_CloseSocket(listener);
        Net_Cleanup();
        return 1;
    }
    for (int i = 0; i < peers; ++i) {
        sockaddr_in from{};
        // accept overwrites the length with the size it filled in, so it is set again for each
        // peer.
        socklen_t length = sizeof(from);
        const int peer = accept(listener, reinterpret_cast<sockaddr*>(&from), &length);
        if (peer < 0) {
            LogError("accept failed with error: %d", Net_LastError());
            continue;
        }
        LogPrint("CLIENT = %p\n", reinterpret_cast<void*>(intptr_t(peer)));
        char address[INET_ADDRSTRLEN] = "?";
        inet_ntop(AF_INET, &from.sin_addr, address, sizeof(address));
        char text[64];
        std::snprintf(text, sizeof(text), "IP is %s\r\n", address);
        Net_Send(peer, text, int(std::strlen(text)), 0);
        LogPrint("SEND : (%s)\n", text);
        ZFile trace;
        // Seeking to the end puts the new line behind those of earlier peers. When the file cannot
        // be opened, the seek is skipped.
        if (trace.Open(tracePath, false)) trace.Seek(trace.Size());
        ZFilePrintfRaw(&trace, "Connection from %s\r\n", address);
        trace.Finish();
        if (!trace.Save(tracePath)) LogError("The connection could not be noted in %s", tracePath);
        Net_CloseSocket(peer);
        if (pauseMs > 0) PlatformSleepMs(pauseMs);
    }
    Net_CloseSocket(listener);
    Net_Cleanup();
    return 0;
}
