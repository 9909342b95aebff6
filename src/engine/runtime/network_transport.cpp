/*
 * Carries the engine's messages over TCP: server runs that accept one peer, echo what it sends and
 * pass it to Network_HandleMessage, and senders that connect out and send the outgoing buffer's
 * text. The thread starters pair these up by port number, and the loops around them restart a run
 * or connection after it fails. Sockets, ports, roles and switches that threads share live in
 * VRKNetworkState, one component of the current engine. A sender's own connection lives in its
 * xNetInfo, where a socket of -1 means closed. The key listener and the socket test share a
 * simpler accept-and-echo pair at the end.
 */
#include "engine/runtime/network_transport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "core/log.h"
#include "core/sys_services.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "engine/runtime/network_messages.h"

namespace {
// The network verbose switch: off, and nothing sets it.
const bool kNetworkVerbose = false;

// The port number itself travels as the thread's pointer argument, so there is no memory to keep
// alive or free. ParamPort is the inverse and must be the only reader of the value.
void* PortParam(int port) { return reinterpret_cast<void*>(static_cast<intptr_t>(port)); }
int ParamPort(void* p) { return static_cast<int>(reinterpret_cast<intptr_t>(p)); }

// Declared early because NetSender::Quit uses it before its definition; both unnamed namespaces in
// a source file are the same one.
int DrainConnection(xNetInfo* info, const char* tag);

void StartThread(SysThreadProc proc, int port, const char* name) {
    // The returned object is deleted at once, so nothing is kept here to wait on the thread or
    // stop it by.
    delete StartNamedThread(proc, PortParam(port), name);
}

// The server's passive IPv4 stream hints.
void ListenHints(addrinfo* hints) {
    // getaddrinfo requires the hint fields that are not set to be zero, so the structure is
    // cleared first.
    Net_ZeroFill(hints, sizeof(*hints));
    hints->ai_family = AF_INET;
    hints->ai_socktype = SOCK_STREAM;
    hints->ai_protocol = IPPROTO_TCP;
    // With a null node name, this flag makes the lookup return the wildcard address, so that the
    // server listens on all local IPv4 interfaces.
    hints->ai_flags = AI_PASSIVE;
}
}  // namespace

VRKNetworkState::VRKNetworkState(VRKEngine&) {}

VRKNetworkState::~VRKNetworkState() {
    // The engine's objects, deleted after this, must not reach the queue.
    VRKNetworkQueue* mine = &xOutgoingQueue;
    // Clears the engine's pointer only while it still points to this queue. A different queue
    // installed in the meantime stays in place.
    Engine().xNetworkQueue.compare_exchange_strong(mine, nullptr);
}

// The state belongs to the engine that is current at the time of the call, so code must have a
// current engine before it reads a switch or counter here.
VRKNetworkState& Network_State() { return VRK_Engine().Component<VRKNetworkState>(); }

void xNetInfo_Init(xNetInfo* info) {
    if (info == nullptr) return;
    // -1 marks "no socket" because 0 is a valid descriptor. The function closes and frees nothing,
    // so a socket or address list still held by the record must be released before it is called
    // again.
    info->iListenSocket = -1;
    info->iConnectSocket = -1;
    info->xResult = nullptr;
    info->xPtr = nullptr;
    // DrainConnection passes this as the receive size for recvbuf, so it must not exceed that
    // array.
    info->recvbuflen = 512;
    Net_ZeroFill(info->recvbuf, sizeof(info->recvbuf));
}

// ------------------------------------------------------------ file channel
NetFileChannel::~NetFileChannel() {
    if (xStream != nullptr) std::fclose(xStream);
}

bool NetFileChannel::Open(int number, int mode) {
    char name[32];
    std::snprintf(name, sizeof(name), "stream%03d.txt", number);
    const char* how = mode == 1 ? "wb+" : mode == 0 ? "rb+" : nullptr;
    // An unknown mode is refused before the open stream is touched. With a valid mode the old
    // stream is closed first, so a failed open leaves the channel without a stream. Number 7 gives
    // "stream007.txt"; mode 1 creates or empties it, mode 0 needs it to exist.
    if (how == nullptr) return false;
    if (xStream != nullptr) std::fclose(xStream);
    xStream = std::fopen(name, how);
    return xStream != nullptr;
}

bool NetFileChannel::Write(const void* data, int length) {
    if (xStream == nullptr || data == nullptr || length < 0) return false;
    // The data is written as one item of the given length, so 1 means that all of it was taken. A
    // length of 0 makes fwrite return 0 and is therefore accepted separately.
    return std::fwrite(data, size_t(length), 1, xStream) == 1 || length == 0;
}

// The streams are opened for both reading and writing, and C requires a flush or a reposition
// between a write and a following read.
bool NetFileChannel::Flush() { return xStream != nullptr && std::fflush(xStream) == 0; }

int NetFileChannel::Read(void* data, int length) {
    // The end-of-file mark is set only by a read that runs into the end. That read returns its
    // short count, possibly 0, and the next one returns -1.
    if (xStream == nullptr || data == nullptr || length < 0 || std::feof(xStream)) return -1;
    return int(std::fread(data, 1, size_t(length), xStream));
}

// ------------------------------------------------------------------ sender
NetSender::NetSender() {
    xInfo = static_cast<xNetInfo*>(ZRequestMem(1, sizeof(xNetInfo)));
    // The record comes as plain memory with no constructor run, so its sockets must be set to -1
    // before the destructor may look at them. A failed request leaves xInfo null, which the
    // callers check.
    xNetInfo_Init(xInfo);
}

NetSender::~NetSender() {
    if (xInfo != nullptr) {
        // Functions that close the socket earlier set it back to -1, which keeps it from being
        // closed twice here. A descriptor closed twice could by then belong to another connection.
        if (xInfo->iConnectSocket >= 0) Net_CloseSocket(xInfo->iConnectSocket);
        ZReleaseMem(xInfo);
    }
}

int NetSender::Quit() {
    LogColor(0, 10, 6, "Network[SockSender]/Quit send loop\n");
    if (xInfo == nullptr) return 1;
    // Leaves iConnectSocket at -1 on both outcomes, so the destructor afterwards only releases the
    // memory.
    return DrainConnection(xInfo, "SockSender");
}

// ---------------------------------------------------------------- wrappers
int Net_Startup(NetStartupData* data) {
    // 0x0202 stands for version 2.2, the one that the log lines name. The function does nothing
    // else and returns 0.
    if (data != nullptr) data->wVersion = data->wHighVersion = 0x0202;
    return 0;
}
int Net_Cleanup() { return 0; }
// errno is kept per thread, and a later library call may replace it.
int Net_LastError() { return errno; }
int Net_GetAddrInfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result) {
    // The result is an error code of getaddrinfo's own, not errno, which is why callers print the
    // returned value instead of Net_LastError().
    return getaddrinfo(node, service, hints, result);
}
int Net_FreeAddrInfo(addrinfo* list) {
    if (list != nullptr) freeaddrinfo(list);
    return 0;
}
int Net_Socket(int family, int type, int protocol) { return socket(family, type, protocol); }
int Net_Bind(int s, const void* address, unsigned length) {
    return bind(s, static_cast<const sockaddr*>(address), socklen_t(length));
}
int Net_Listen(int s, int backlog) { return listen(s, backlog); }
// Drops the peer's address; code that needs it has to call accept itself.
int Net_Accept(int s) { return accept(s, nullptr, nullptr); }
// 0 means that the peer has shut its sending side, a negative value a failure. The receive loops
// in this file tell an orderly end from an error by this.
long Net_Recv(int s, void* buffer, int size, int flags) { return long(recv(s, buffer, size_t(size), flags)); }
long Net_Send(int s, const void* data, int length, int flags) {
    // Without MSG_NOSIGNAL, sending to a peer that has gone would raise SIGPIPE, which ends the
    // process by default. With it the call returns -1 and the loops can reconnect.
    return long(send(s, data, size_t(length), flags | MSG_NOSIGNAL));
}
// The check lets error paths pass a socket that was never opened or is already marked -1.
int Net_CloseSocket(int s) { return s >= 0 ? close(s) : -1; }
int Net_Shutdown(int s, int how) { return shutdown(s, how); }
int Net_ZeroFill(void* pointer, unsigned size) {
    if (pointer != nullptr) std::memset(pointer, 0, size);
    return 0;
}

void Network_SetKeepSending(bool on) { Network_State().bKeepSending = on ? 1 : 0; }

int Network_ServerPort(int port) {
    // Any port outside the range becomes the first one, so a server given port 80 listens on
    // kNetworkFirstPort. Network_ClientPort falls back to the port after it instead.
    return port >= kNetworkFirstPort && port <= kNetworkLastPort ? port : kNetworkFirstPort;
}
int Network_ClientPort(int port) {
    return port >= kNetworkFirstPort && port <= kNetworkLastPort ? port : kNetworkFirstPort + 1;
}

// ------------------------------------------------------------- main server
int Network_RunServer(int port, const char* instance) {
    const char* n = instance != nullptr ? instance : "";
    VRKNetworkState& state = Network_State();
    NetStartupData wsa{};
    LogColor(0, 10, 6, "Network[%s]/Starting WinSock MAIN SERVER...\n", n);
    LogColor(0, 10, 6, "Network[%s]/WSAStartup(MAKEWORD(2,2), &wsaData);\n", n);
    if (int r = Net_Startup(&wsa); r != 0) {
        LogColor(0, 12, 0, "Network[%s]/WSAStartup failed with error: %d\n", n, r);
        return 1;
    }
    char service[16];
    std::snprintf(service, sizeof(service), "%d", port);
    addrinfo hints;
    ListenHints(&hints);
    addrinfo* result = nullptr;
    LogColor(0, 10, 6, "Network[%s]/getaddrinfo(NULL, %s, &hints, &result);\n", n, service);
    if (int r = Net_GetAddrInfo(nullptr, service, &hints, &result); r != 0) {
        LogColor(0, 12, 0, "Network[%s]/getaddrinfo failed with error: %d\n", n, r);
        Net_Cleanup();
        return 1;
    }
    LogColor(0, 10, 6, "Network[%s]/Server listening to port %d.\n", n, port);
    const int listener = Net_Socket(result->ai_family, result->ai_socktype, result->ai_protocol);
    if (listener < 0) {
        LogColor(0, 12, 0, "Network[%s]/Socket failed with error: %ld\n", n, long(Net_LastError()));
        Net_FreeAddrInfo(result);
        Net_Cleanup();
        return 1;
    }
    const int on = 1;
    // Lets the next run bind the same port while the last run's connection still waits in
    // TIME_WAIT; without it that bind could fail for a while.
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    if (Net_Bind(listener, result->ai_addr, unsigned(result->ai_addrlen)) != 0) {
        LogColor(0, 12, 0, "Network[%s]/Bind failed with error: %d\n", n, Net_LastError());
        Net_FreeAddrInfo(result);
        Net_CloseSocket(listener);
        Net_Cleanup();
        return 1;
    }
    Net_FreeAddrInfo(result);
    if (Net_Listen(listener, SOMAXCONN) != 0) {
        LogColor(0, 12, 0, "Network[%s]/Listen failed with error: %d\n", n, Net_LastError());
        Net_CloseSocket(listener);
        Net_Cleanup();
        return 1;
    }
    ++state.iConnections;
    // Blocks until a peer connects; the caller's thread has no other way out of this wait than a
    // connection or an error.
    const int peer = Net_Accept(listener);
    if (peer < 0) {
        LogColor(0, 12, 0, "Network[%s]/Accept failed with error: %d\n", n, Net_LastError());
        Net_CloseSocket(listener);
        Net_Cleanup();
        return 1;
    }
    LogColor(0, 10, 6, "Network[%s]/Accepted connection.\n", n);
    Net_CloseSocket(listener);  // one peer per run

    char chunk[kNetworkChunkSize];
    for (;;) {
        const long got = Net_Recv(peer, chunk, kNetworkChunkSize, 0);
        LogColor(0, 10, 2, "Network[%s]/Bytes received: %ld\n", n, got < 0 ? -1L : got);
        if (got > 0) {
            // The bytes are echoed before they are handled, so the peer gets them back even when
            // they form no message. The senders here discard these echoes in DrainConnection.
            if (Net_Send(peer, chunk, int(got), 0) < 0) {
                LogColor(0, 12, 0, "Network[%s]/send failed with error: %d\n", n, Net_LastError());
                Net_CloseSocket(peer);
                Net_Cleanup();
                return 1;
            }
            // One receive brings at most 512 bytes into this zero-filled buffer of 1024, so the
            // text always ends in a zero for the log line.
            char text[kNetworkOutgoingSize] = {};
            std::memcpy(text, chunk, size_t(got));
            LogColor(0, 10, 2, "Network[%s]/Message received: (%s) \n", n, text);
            Network_HandleMessage(text, size_t(got), n);
        } else if (got == 0) {
            LogColor(0, 10, 6, "Network[%s]/No message.\n", n);
            break;
        } else {
            LogColor(0, 12, 0, "Network[%s]/recv failed with error: %d\n", n, Net_LastError());
            Net_CloseSocket(peer);
            Net_Cleanup();
            --state.iConnections;
            return 1;
        }
    }
    int rc = 0;
    if (Net_Shutdown(peer, SHUT_WR) != 0) {
        LogColor(0, 12, 0, "Network[%s]/shutdown failed with error: %d\n", n, Net_LastError());
        // A failed shutdown gives 1 although the messages were handled, and Network_ServeRuns then
        // waits a second before the next run.
        rc = 1;
    }
    Net_CloseSocket(peer);
    Net_Cleanup();
    return rc;
}

// ------------------------------------------------------------------ sender
namespace {
// Connects info to host:port trying every address of the lookup in order,
// then sends the first text (length bytes). tag names the log lines, short
// the "[%s]" of the error-stream lines. 0 connected, 1 failed.
int ConnectSocket(xNetInfo* info, int port, const char* host, const char* tag, const char* shortTag, const char* first,
                  int length) {
    xNetInfo_Init(info);
    if (int r = Net_Startup(&info->wsaData); r != 0) {
        LogColor(0, 12, 0, "Network[%s]/WSAStartup failed with error: %d\n", tag, r);
        return 1;
    }
    Net_ZeroFill(&info->hints, sizeof(info->hints));
    info->hints.ai_family = AF_UNSPEC;
    info->hints.ai_socktype = SOCK_STREAM;
    info->hints.ai_protocol = IPPROTO_TCP;
    char service[16];
    std::snprintf(service, sizeof(service), "%d", port);
    const char* node = host != nullptr ? host : "";
    LogColor(0, 10, 6, "Network[%s]/getaddrinfo(%s, %s, &xNetInfo->hints, &xNetInfo->result);\n", tag, node, service);
    if (int r = Net_GetAddrInfo(node, service, &info->hints, &info->xResult); r != 0) {
        LogColor(0, 12, 0, "Network[%s]/getaddrinfo failed with error: %d\n", tag, r);
        // After a failed lookup the pointer holds nothing that may be freed, so it is reset.
        info->xResult = nullptr;
        Net_Cleanup();
        return 1;
    }
    // A reference to the record's field: each change to s below is at once visible to NetSender's
    // destructor and to the loops that send.
    int& s = info->iConnectSocket;
    // The lookup may give IPv6 and IPv4 addresses, while the server here listens on IPv4 only. For
    // a local host, ::1 can be refused first and the next pass then reach 127.0.0.1.
    for (info->xPtr = info->xResult; info->xPtr != nullptr; info->xPtr = info->xPtr->ai_next) {
        s = Net_Socket(info->xPtr->ai_family, info->xPtr->ai_socktype, info->xPtr->ai_protocol);
        if (s < 0) {
            LogColor(0, 12, 0, "Network[%s]/socket failed with error: %ld\n", tag, long(Net_LastError()));
            Net_FreeAddrInfo(info->xResult);
            info->xResult = info->xPtr = nullptr;
            Net_Cleanup();
            return 1;
        }
        if (connect(s, info->xPtr->ai_addr, info->xPtr->ai_addrlen) == 0) break;
        Net_CloseSocket(s);
        s = -1;
    }
    Net_FreeAddrInfo(info->xResult);
    // The list is gone, so both pointers into it are cleared along with it.
    info->xResult = info->xPtr = nullptr;
    if (s >= 0) {
        // The connection counts as made only when the first text goes out too. SockSender and
        // SockClient pass length 0, which puts no bytes on the stream.
        if (Net_Send(s, first, length, 0) >= 0) {
            LogColor(0, 10, 6, "Network[%s]/connected to host %s @ port %s;\n", tag, node, service);
            return 0;
        }
        LogError("[%s]send failed with error: %d\n", shortTag, Net_LastError());
        Net_CloseSocket(s);
        s = -1;
    } else if (kNetworkVerbose) {
        LogError("[%s]Unable to connect to server %s!\n", shortTag, node);
    }
    Net_Cleanup();
    return 1;
}

// Shuts the sending side, then receives until the peer closes. 0, or 1
// when the shutdown failed.
int DrainConnection(xNetInfo* info, const char* tag) {
    int& s = info->iConnectSocket;
    // Shutting only the sending side lets the peer see the end of the data while its last echoes
    // can still arrive.
    if (Net_Shutdown(s, SHUT_WR) != 0) {
        LogError("[%s]shutdown failed with error: %d\n", tag, Net_LastError());
        Net_CloseSocket(s);
        s = -1;
        Net_Cleanup();
        return 1;
    }
    for (;;) {
        // Echoed bytes are read and thrown away. Closing with unread data could make TCP reset the
        // connection. The loop lasts until the peer closes or the receive fails, and both of these
        // return 0.
        const long got = Net_Recv(s, info->recvbuf, info->recvbuflen, 0);
        if (got > 0) continue;
        if (got == 0)
            LogColor(0, 10, 6, "Network[%s]/Connection closed\n", tag);
        else
            LogColor(0, 12, 0, "Network[%s]/recv failed with error: %d\n", tag, Net_LastError());
        break;
    }
    Net_CloseSocket(s);
    s = -1;
    Net_Cleanup();
    return 0;
}

// The numbered greeting "Msg %d >> Hello I'm client 1", put into the
// outgoing buffer in place of its content and sent, once a second while the
// keep-sending switch is on. 0 when the switch ended it, 1 after a failed
// send (the socket closed).
int GreetingLoop(xNetInfo* info, const char* tag) {
    char text[kNetworkOutgoingSize];
    for (int counter = 0;; ++counter) {
        char greeting[64];
        std::snprintf(greeting, sizeof(greeting), "Msg %d >> Hello I'm client 1", counter);
        Network_ReplaceOutgoing(greeting);
        const int length = Network_CopyOutgoing(text);
        const long res = Net_Send(info->iConnectSocket, text, length, 0);
        if (res < 0) {
            LogError("Network[%s]/Send failed with error: %d\n", tag, Net_LastError());
            Net_CloseSocket(info->iConnectSocket);
            // Marks the socket as closed so that the sender's destructor leaves it alone.
            info->iConnectSocket = -1;
            Net_Cleanup();
            return 1;
        }
        LogColor(0, 10, 2, "Network[%s]/Message sent (RES = %ld): (%s)\n", tag, res, text);
        SysSleep(1000);
        // The switch is read only after a send and the wait, so at least one greeting is attempted
        // even when it is off from the start.
        if (!Network_State().bKeepSending) return 0;
    }
}
}  // namespace

int SockSenderConnect(NetSender* sender, int port, const char* host) {
    if (sender == nullptr || sender->xInfo == nullptr) return -1;
    LogColor(0, 10, 6, "Network[SockSenderConnect]/Starting WinSock SENDER ...\n");
    // The 8 is the length of "conntest" without its zero. The results are -1 without a usable
    // sender, 0 when connected and 1 after a failure.
    return ConnectSocket(sender->xInfo, port, host, "SockSenderConnect", "SockSender", "conntest", 8);
}

int SockSender(int port, const char* host) {
    NetSender sender;
    if (sender.xInfo == nullptr) return -1;
    LogColor(0, 10, 6, "Network[SockSender]/Starting WinSock SENDER ...\n");
    if (ConnectSocket(sender.xInfo, port, host, "SockSender", "SockSender", "", 0) != 0) return 1;
    if (GreetingLoop(sender.xInfo, "SockSender") != 0) return 1;
    return DrainConnection(sender.xInfo, "SockSender");
}

int SockClient(int port, const char* host) {
    NetSender sender;
    if (sender.xInfo == nullptr) return -1;
    LogColor(0, 10, 6, "Network[SockClient]/Starting WinSock CLIENT ...\n");
    if (ConnectSocket(sender.xInfo, port, host, "SockClient", "SockClient", "", 0) != 0) return 1;
    char text[kNetworkOutgoingSize];
    while (Network_State().bKeepSending) {
        int length = 0;
        // Taking the text copies it, empties the buffer and sets the sent flag in one call, so the
        // same text is not sent again on the next pass. When nothing new is queued, the loop only
        // sleeps 10 ms.
        if (Network_TakeOutgoing(text, &length)) {
            const long res = Net_Send(sender.xInfo->iConnectSocket, text, length, 0);
            if (res < 0) {
                LogError("[SockClient]send failed with error: %d\n", Net_LastError());
                // The socket is still open here; the destructor of sender closes it.
                return 1;
            }
            LogColor(0, 10, 2, "Network[SockClient]/Message sent (%ld): (%s)\n", res, text);
        }
        SysSleep(10);
    }
    return DrainConnection(sender.xInfo, "SockClient");
}

int MSWinSockSender(int port, const char* host) {
    NetSender sender;
    const char* tag = "MSWinSockSender";
    LogColor(0, 10, 6, "Network[%s]/Starting WinSock SENDER ... (%p)\n", tag, static_cast<void*>(&sender));
    if (sender.xInfo == nullptr) return -1;
    SockSenderConnect(&sender, port, host);  // a failed connect shows in the first send
    // After a failed connect the socket is -1, so the first greeting fails and 1 is returned.
    // Network_RunClient takes that as the sign to connect again.
    if (GreetingLoop(sender.xInfo, tag) != 0) return 1;
    sender.Quit();
    // The outcome of Quit is not passed on: once the switch has ended the greetings, 0 tells
    // Network_RunClient to stop.
    return 0;
}

// ----------------------------------------------------------------- threads
void Network_ServeRuns(int port, int runs) {
    port = Network_ServerPort(port);
    Network_State().bNetworkActive = 1;
    // A negative count repeats without end, as in Network_RunLoopServer; 0 runs nothing. Each pass
    // serves one peer from accept to close.
    for (int run = 0; runs < 0 || run < runs; ++run) {
        const int rc = Network_RunServer(port, "SockHost");
        LogColor(0, 12, 0, "Network_RunLoopServer> Exiting -- Connection aborted ?\n");
        LogColor(0, 15, 0, "Network_RunLoopServer> Restarting connection\n");
        // A failed run (a taken port) waits before the next try.
        if (rc != 0) SysSleep(1000);
    }
}

void Network_RunLoopServer(void* port) { Network_ServeRuns(ParamPort(port), -1); }

void Network_RunClient(int port) {
    port = Network_ClientPort(port);
    // Zero-filled, so a missing ip.txt or one with fewer than three lines leaves the remaining
    // targets as empty strings.
    char lines[3][21] = {};
    ZFile ip;
    if (ip.Open("ip.txt", false))
        for (auto& line : lines)
            if (!ip.ReadLine(line, int(sizeof(line)))) break;
    VRKNetworkState& state = Network_State();
    const char* target = "Unknown host";
    if (state.bHost) {
        // Two consecutive ports share an index, counted from the first port. First port + 1 gives
        // 1 / 2 = 0 and picks the second line; first port + 3 gives 3 / 2 = 1 and picks the third.
        const int index = (port - kNetworkFirstPort) / 2;
        target = index == 1 ? lines[2] : lines[1];
        LogColor(0, 10, 6, "Network[RunLoopClient]/TARGET = %s to be used for Client @ port %d\n", target, port);
    } else if (state.bClient) {
        target = lines[0];
        LogColor(0, 10, 6, "Network[RunLoopClient]/TARGET = %s to be used for Host @ port %d\n", target, port);
    }
    int rc;
    // 1 means a failed connect or send and leads to another try after a second. 0 (switched off)
    // and -1 (no memory for the sender) end the loop.
    do {
        state.bNetworkActive = 1;
        rc = MSWinSockSender(port, target);
        SysSleep(1000);
    } while (rc > 0);
}

void Network_RunLoopClient(void* port) { Network_RunClient(ParamPort(port)); }

bool Network_StartTwoPlayerThreads() {
    VRKNetworkState& state = Network_State();
    // The host serves the first port and the client connects to it; the host's own client uses the
    // port after it. A pure server starts no client thread unless bClient is set too.
    if (state.bPureServer || state.bHost) {
        state.iServerPort = kNetworkFirstPort;
        StartThread(Network_RunLoopServer, kNetworkFirstPort, "Network_RunLoopServer");
        SysSleep(2000);
    }
    SysSleep(500);
    if (state.bClient) {
        state.iClientPort = kNetworkFirstPort;
        StartThread(Network_RunLoopClient, kNetworkFirstPort, "Network_RunLoopClient");
    } else if (state.bHost && !state.bPureServer) {
        state.iClientPort = kNetworkFirstPort + 1;
        StartThread(Network_RunLoopClient, kNetworkFirstPort + 1, "Network_RunLoopClient");
        SysSleep(2000);
    }
    return true;
}

bool Network_StartMultiPlayerThreads() {
    VRKNetworkState& state = Network_State();
    const int client = state.iClientNumber;
    if (state.bHost) {
        state.iServerPort = kNetworkFirstPort;
        for (int i = 0; i < 4; ++i) {
            StartThread(Network_RunLoopServer, kNetworkFirstPort + 2 * i, "Network_RunLoopServer");
            SysSleep(2000);
        }
    } else if (state.bClient && client >= 0) {
        // Client n mirrors the host's pair of ports. With n = 2 it serves first port + 5, where
        // the host's third client connects, and connects to first port + 4, the host's third
        // server. A negative number starts no thread.
        state.iServerPort = kNetworkFirstPort + 1 + 2 * client;
        StartThread(Network_RunLoopServer, kNetworkFirstPort + 1 + 2 * client, "Network_RunLoopServer");
    }
    SysSleep(2000);
    if (state.bClient && client >= 0) {
        state.iClientPort = kNetworkFirstPort + 2 * client;
        StartThread(Network_RunLoopClient, kNetworkFirstPort + 2 * client, "Network_RunLoopClient");
    } else if (state.bHost) {
        for (int i = 0; i < 4; ++i) {
            StartThread(Network_RunLoopClient, kNetworkFirstPort + 1 + 2 * i, "Network_RunLoopClient");
            SysSleep(2000);
        }
    }
    return true;
}

int Network_RunClientListenerServer(int port) {
    port = Network_ServerPort(port);
    Network_State().bNetworkActive = 1;
    // Serves a single peer and returns, unlike Network_ServeRuns, which uses the same port check.
    return Network_RunServer(port, "ClientListener");
}

// These three pass the port on unchecked and leave bNetworkActive alone; they differ only in the
// name shown in the log.
int Network_RunSockHost(int port) { return Network_RunServer(port, "SockHost"); }
int Network_RunListener(int port) { return Network_RunServer(port, "Listener"); }
int Network_RunClientListener(int port) { return Network_RunServer(port, "ClientListener"); }

// ------------------------------------------------------------ key listener
void Network_SetKeyHandler(NetworkKeyHandler handler) { Network_State().xKeyHandler = handler; }

namespace {
// Listens on 17485 (passive IPv4 TCP) and accepts one peer; the listen
// socket is closed again. -1 after a failure, logged with the prefix
// (messages in the style of tag, or plain for the socket test).
int AcceptOnePeer(const char* prefix, bool toStdout) {
    // Reports the failure where the mode wants it and gives the -1 that AcceptOnePeer returns.
    // Sockets and address lists are released by the caller before it.
    auto fail = [&](const char* what, long error) {
        if (toStdout)
            std::printf("%s failed with error: %ld\n", what, error);
        else
            LogColor(0, 12, 0, "%s%s failed with error: %ld\n", prefix, what, error);
        return -1;
    };
    NetStartupData wsa{};
    Net_Startup(&wsa);
    addrinfo hints;
    ListenHints(&hints);
    addrinfo* result = nullptr;
    if (int r = Net_GetAddrInfo(nullptr, "17485", &hints, &result); r != 0) return fail("getaddrinfo", r);
    const int listener = Net_Socket(result->ai_family, result->ai_socktype, result->ai_protocol);
    if (listener < 0) {
        Net_FreeAddrInfo(result);
        return fail("socket", Net_LastError());
    }
    const int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    if (Net_Bind(listener, result->ai_addr, unsigned(result->ai_addrlen)) != 0) {
        Net_FreeAddrInfo(result);
        Net_CloseSocket(listener);
        return fail("bind", Net_LastError());
    }
    Net_FreeAddrInfo(result);
    if (toStdout)
        std::printf("Server listening to port %d.\n", kNetworkFirstPort);
    else
        std::printf("Client listening to port %d.\n", kNetworkFirstPort);
    if (Net_Listen(listener, SOMAXCONN) != 0) {
        Net_CloseSocket(listener);
        return fail("listen", Net_LastError());
    }
    const int peer = Net_Accept(listener);
    if (peer < 0) {
        Net_CloseSocket(listener);
        return fail("accept", Net_LastError());
    }
    std::printf("Accepted connection.\n");
    std::fflush(stdout);
    // Further peers are refused from here on, and the port is free for the next call.
    Net_CloseSocket(listener);
    return peer;
}
}  // namespace

namespace {
// A line of the key listener (coloured log, with its prefix) or of the
// socket test (standard output, no prefix).
void Say(bool toStdout, int foreground, const char* prefix, const char* text, long value) {
    if (toStdout) {
        // The text is itself the format and may hold one %ld for the value. Texts without one are
        // given 0, which printf ignores.
        std::printf(text, value);
        return;
    }
    char line[160];
    std::snprintf(line, sizeof(line), text, value);
    LogColor(0, foreground, foreground == 12 ? 0 : 6, "%s%s", prefix, line);
}

// Receives up to 512 bytes at a time from the peer and echoes them until it
// closes (then the sending side is shut down): 0, or 1 after a failure.
// The key listener hands the first byte of each chunk to the key handler;
// the socket test prints the byte counts.
int EchoPeer(int peer, bool toStdout, const char* prefix) {
    char chunk[kNetworkChunkSize];
    int rc = 0;
    for (;;) {
        const long got = Net_Recv(peer, chunk, kNetworkChunkSize, 0);
        if (got > 0) {
            if (toStdout)
                std::printf("Bytes received: %ld\n", got);
            else if (NetworkKeyHandler key = Network_State().xKeyHandler.load())
                key(static_cast<unsigned char>(chunk[0]), 0, 0);
            const long sent = Net_Send(peer, chunk, int(got), 0);
            if (sent < 0) {
                Say(toStdout, 12, prefix, "send failed with error: %ld\n", Net_LastError());
                rc = 1;
                break;
            }
            if (toStdout) std::printf("Bytes sent: %ld\n", sent);
        } else if (got == 0) {
            Say(toStdout, 10, prefix, "Connection closing...\n", 0);
            // A failed shutdown changes the result only for the socket test; the key listener
            // still returns 0.
            if (Net_Shutdown(peer, SHUT_WR) != 0 && toStdout) {
                std::printf("shutdown failed with error: %d\n", Net_LastError());
                rc = 1;
            }
            break;
        } else {
            Say(toStdout, 12, prefix, "recv failed with error: %ld\n", Net_LastError());
            rc = 1;
            break;
        }
    }
    std::fflush(stdout);
    // EchoPeer owns the peer socket and closes it on all its ways out, so its callers must not use
    // it afterwards.
    Net_CloseSocket(peer);
    Net_Cleanup();
    return rc;
}
}  // namespace

int ClientListener() {
    const char* prefix = "Network[ClientListener]/";
    const int peer = AcceptOnePeer(prefix, false);
    // Blocks for the whole life of one connection. Without a key handler installed, the bytes are
    // only echoed.
    return peer < 0 ? 1 : EchoPeer(peer, false, prefix);
}

// ------------------------------------------------------------- socket test
int Network_SocketTestEchoServer() {
    // The empty prefix is never printed, as every line that would use it goes to standard output
    // without one.
    const int peer = AcceptOnePeer("", true);
    return peer < 0 ? 1 : EchoPeer(peer, true, "");
}
