// Plain sockets of the network tests on the loopback address.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace netfix {

inline sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Connects to the port, retrying while nothing listens yet; -1 after 5 s.
inline int ConnectTo(int port) {
    for (int i = 0; i < 500; ++i) {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = Loopback(port);
        if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0) return s;
        close(s);
        usleep(10000);
    }
    return -1;
}

// A listening socket of the test on the loopback port; -1 when the bind fails.
inline int ListenOn(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in a = Loopback(port);
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || listen(s, 4) != 0) {
        close(s);
        return -1;
    }
    return s;
}

// Receives until want bytes came or the peer closed; each chunk's total
// goes to onChunk when given.
template <class OnChunk>
std::string RecvUpTo(int peer, size_t want, OnChunk onChunk) {
    std::string got;
    char buf[512];
    while (got.size() < want) {
        const ssize_t n = recv(peer, buf, sizeof(buf), 0);
        if (n <= 0) break;
        got.append(buf, size_t(n));
        onChunk(got.size());
    }
    return got;
}
inline std::string RecvUpTo(int peer, size_t want) {
    return RecvUpTo(peer, want, [](size_t) {});
}

}  // namespace netfix
