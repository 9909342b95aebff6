// The socket test's client and the address announcer: stand-alone pieces
// of the network transport that nothing in the engine starts. Both print
// without a tag (the client to standard output, the announcer through the
// log) and work on the fixed port 17485.
#pragma once

// The test text the client sends first (19 characters).
constexpr const char* kSocketTestText = "attaeeteeteteeaztrt";

// Connects to the local machine on 17485 (every address of the lookup in
// turn), sends the test text, then every 10 ms sends the refilled
// character slot padded with zero bytes to the text's length, while the
// client switch is on; then shuts its sending side and prints every reply
// until the peer closes. 0 after an orderly end, 1 after a failure.
int Network_SocketTestClient();
// Stores a character in the client's slot and marks it for sending.
void Network_SocketTestPutChar(char c);
// The client's run switch (starts on).
void Network_SetSocketTestRunning(bool on);

// The address announcer: with run set, listens on 17485 (any address) and
// 100 times accepts a peer, sends it "IP is %s\r\n" with its dotted
// address, appends "Connection from %s\r\n" to the trace file, closes the
// connection and waits a second. Nothing when run is false. 0 after the
// last peer, 1 when the socket could not be set up.
int Network_AnnounceAddresses(bool run);
// The same with the number of peers, the pause after each and the trace
// file given.
int Network_AnnounceAddressesTo(bool run, int peers, int pauseMs, const char* tracePath);
// The announcer's trace file: "announce.txt" in the working folder.
constexpr const char* kAnnounceTracePath = "announce.txt";
