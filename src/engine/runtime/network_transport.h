// The engine's network transport over BSD sockets (TCP): the main server
// that accepts one peer per run, echoes every chunk and hands it to the
// message parser; the client send loop with its connect and quit; the
// server and client threads and the starters that launch them.
//
// Nothing in the engine's launch starts the network: the starters have no
// caller, so no socket is opened in any run mode. Tests call the starters
// and the loops directly.
//
// The start-up of the socket layer always succeeds (there is none on this
// system) and keeps its log lines; error numbers come from errno, or from
// getaddrinfo for an address lookup. Sends use MSG_NOSIGNAL, listeners
// SO_REUSEADDR.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>

#include <netdb.h>

#include <mutex>

#include "engine/runtime/network_messages.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_network_queue.h"

constexpr int kNetworkFirstPort = 17485;
constexpr int kNetworkLastPort = 17495;

// The engine's network fields that the transport writes and reads: host,
// client and pure-server flags (set by the launch), the client number, the
// network-active flag, the listen and connect ports, and the global
// connection counter. Each engine owns one (its network component), with
// the rest of what the network keeps: the send switch, the key handler, the
// run hooks of the message parser, the outgoing buffer and the queue the
// world sends through, and the socket test's slot. Network_State() is the
// current engine's.
using NetworkKeyHandler = void (*)(unsigned char key, int x, int y);
class VRKNetworkState : public VRKEngineComponent {
public:
    static constexpr int kKind = kVRKComponentNetwork;
    explicit VRKNetworkState(VRKEngine& engine);
    ~VRKNetworkState() override;

    std::atomic<uint8_t> bPureServer{0};
    std::atomic<uint8_t> bHost{0};
    std::atomic<uint8_t> bClient{0};
    std::atomic<int32_t> iClientNumber{-1};
    std::atomic<uint8_t> bNetworkActive{0};
    std::atomic<int32_t> iClientPort{0};
    std::atomic<int32_t> iServerPort{0};
    std::atomic<int32_t> iConnections{0};

    std::atomic<uint8_t> bKeepSending{1};
    std::atomic<NetworkKeyHandler> xKeyHandler{nullptr};
    std::atomic<NetworkRunHook> xRunStart{nullptr};
    std::atomic<NetworkRunHook> xRunStop{nullptr};

    // The outgoing buffer.
    struct Outgoing {
        std::mutex lock;
        char text[kNetworkOutgoingSize] = {};
        int length = 0;
        std::atomic<uint8_t> sent{1};
        std::atomic<char> putChar{0};
    } xOutgoing;
    // The world's texts go to the outgoing buffer.
    class OutgoingQueue : public VRKNetworkQueue {
    public:
        bool Queue(const char* text) override;
    } xOutgoingQueue;

    // The socket test's client: its run switch and the slot it sends.
    std::atomic<uint8_t> bClientRunning{1};
    std::atomic<char> cSlot{0};
    std::atomic<uint8_t> bSlotSent{1};
};
VRKNetworkState& Network_State();

// The data of the socket layer's start-up (version asked and granted).
struct NetStartupData {
    uint16_t wVersion;
    uint16_t wHighVersion;
};

// One per sender; allocated zeroed through ZRequestMem.
struct xNetInfo {
    NetStartupData wsaData;
    int iListenSocket;
    int iConnectSocket;
    addrinfo* xResult;
    addrinfo hints;
    addrinfo* xPtr;
    char recvbuf[512];
    int recvbuflen;
};
// Both sockets -1, no result list, length 512, a zeroed buffer.
void xNetInfo_Init(xNetInfo* info);

// The file channel of the socket test: "stream%03d.txt", mode 1 "wb+",
// mode 0 "rb+".
class NetFileChannel {
public:
    virtual ~NetFileChannel();
    bool Open(int number, int mode);
    bool Write(const void* data, int length);
    bool Flush();
    // -1 when no stream is open or its end was reached.
    int Read(void* data, int length);

protected:
    FILE* xStream = nullptr;
};

class NetSender : public NetFileChannel {
public:
    NetSender();
    ~NetSender() override;
    // Ends the connection: shutdown of the sending side, then receive until
    // the peer closes. 0, or 1 when the shutdown failed.
    int Quit();
    xNetInfo* xInfo = nullptr;
};

// ---- thin socket wrappers (each returns the socket function's result)
int Net_Startup(NetStartupData* data);  // always 0
int Net_Cleanup();                      // 0
int Net_LastError();                    // errno
int Net_GetAddrInfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result);
int Net_FreeAddrInfo(addrinfo* list);  // 0
int Net_Socket(int family, int type, int protocol);
int Net_Bind(int socket, const void* address, unsigned length);
int Net_Listen(int socket, int backlog);
int Net_Accept(int socket);
long Net_Recv(int socket, void* buffer, int size, int flags);
long Net_Send(int socket, const void* data, int length, int flags);
int Net_CloseSocket(int socket);
int Net_Shutdown(int socket, int how);
int Net_ZeroFill(void* pointer, unsigned size);  // 0

// ---- servers and senders
// The main server: one accepted peer, receive, echo and parse until the
// peer closes. 0 after an orderly end, 1 after any failure.
int Network_RunServer(int port, const char* instance);
// The client send loop: connect with "conntest", then the numbered greeting
// every second while the keep-sending switch is on. 0 after a normal end,
// 1 after a failed send, -1 without a sender.
int MSWinSockSender(int port, const char* host);
// 0 connected, 1 failed, -1 no xNetInfo.
int SockSenderConnect(NetSender* sender, int port, const char* host);

// The two self-contained connect-and-send loops (nothing calls them):
// SockSender sends the numbered greeting every second, SockClient flushes
// the outgoing message buffer every 10 ms; both until the keep-sending
// switch is cleared, then they shut down and drain the connection.
int SockSender(int port, const char* host);
int SockClient(int port, const char* host);

// The key listener (nothing calls it): accepts one peer on 17485 and hands
// the first byte of every chunk, with the mouse position (0, 0), to the key
// handler, then echoes the chunk. 0 after the peer closed, 1 on failure.
void Network_SetKeyHandler(NetworkKeyHandler handler);
int ClientListener();

// The socket test's echo server on 17485 (nothing calls it; standard output).
int Network_SocketTestEchoServer();

// The keep-sending switch of the send loops (starts on; the engine never
// clears it, tests do to end a sender).
void Network_SetKeepSending(bool on);

// The port of the server thread (17485..17495, else 17485) and of the client
// thread (17485..17495, else 17486).
int Network_ServerPort(int port);
int Network_ClientPort(int port);

// ---- threads and starters (the port is passed as the pointer's value)
void Network_RunLoopServer(void* port);
void Network_RunLoopClient(void* port);
// The server thread's loop for a given number of runs (-1: for ever): the
// network-active flag set, then the main server "SockHost" again after each
// end; a failed run is retried after 1 s.
void Network_ServeRuns(int port, int runs);
// The client thread's body: reads ip.txt, picks the target and runs the
// sender until it ends without a failure (a failure is retried after 1 s).
void Network_RunClient(int port);
bool Network_StartTwoPlayerThreads();
bool Network_StartMultiPlayerThreads();
int Network_RunClientListenerServer(int port);
int Network_RunSockHost(int port);
int Network_RunListener(int port);
int Network_RunClientListener(int port);
