// The engine's network messages: the outgoing message buffer that the
// engine queues its bracketed texts in and the send loops read, and the
// parser of the texts a peer sends.
//
// Formats (printf notation): spell missile "[MFX%fY%fDX%fDY%fS%fM%02dT%8.8s]",
// creature moved "[C%03dX%02dY%02d]\n", creature killed "[C%03dK%02dY%02d]",
// player "[P%1dX%02dY%02dD%01dM%02d]", text "[ZM%s]", run start "[ZS",
// run stop "[ZX", reserved "[ZU".
//
// The parser is split in two: Network_ParseMessage reads the start of a
// received chunk (its first 512 characters, nothing past them) into a
// NetworkMessage record without touching the engine; Network_ApplyMessage
// acts on a record while holding the world mutex. Only the chunk's start is
// read: a second message in the same chunk is ignored.
#pragma once
#include <cstddef>
#include <cstdint>

class VRKEngine;

constexpr int kNetworkChunkSize = 512;      // what one receive and one parse take
constexpr int kNetworkOutgoingSize = 1024;  // the outgoing buffer: 1023 characters and a zero

// ---- the outgoing message buffer (locked; every call may come from any thread)

// Appends the text; false for a bad pointer or when the buffer would pass
// 1023 characters (nothing appended then). Clears the sent flag.
bool Network_AppendOutgoing(const char* text);
// Replaces the buffer's content by the text (at most 1023 characters).
void Network_ReplaceOutgoing(const char* text);
// Copies the buffer's text into out (kNetworkOutgoingSize bytes); returns its length.
int Network_CopyOutgoing(char* out);
// The flush step of a send loop: when the sent flag is clear, sets it, copies
// the text into out (kNetworkOutgoingSize bytes), empties the buffer and
// returns true.
bool Network_TakeOutgoing(char* out, int* length);
int Network_OutgoingLength();
bool Network_OutgoingSent();
// Empties the buffer and sets the sent flag.
void Network_ClearOutgoing();

// Installs the outgoing buffer as the engine's network queue, so that the
// texts of creatures and spells (Network_QueueMessage) go into it.
void Network_InstallOutgoingQueue();

// "[ZM%s]" with the text, bounded to the buffer's size, queued; 0 for a bad
// pointer or when the buffer refuses it, else 1.
int Network_QueueText(const char* text);
// Stores one character in the key sender's slot, clears the sent flag and
// prints "Putchar %c\n".
void Network_PutChar(char c);
// The key sender's slot (0 when none was stored).
char Network_GetPutChar();

// ---- received messages

enum NetworkMessageKind {
    kNetMsgNone = 0,  // not a message: ignored
    kNetMsgRunStop,   // "[ZX"
    kNetMsgRunStart,  // "[ZS"
    kNetMsgReserved,  // "[ZU": accepted and ignored
    kNetMsgText,      // "[ZM..."
    kNetMsgPlayer,    // "[P..."
    kNetMsgSpell,     // "[M..."
    kNetMsgCreature,  // "[C..."
};

struct NetworkMessage {
    int kind = kNetMsgNone;
    // The whole format matched (every field and the closing bracket); a
    // message that did not is read but not acted on.
    bool bWhole = false;
    // text: the text after "[ZM" up to the first white space
    char szText[kNetworkChunkSize + 1] = {};
    // player (fields left at -1 / 0 where the text stops matching)
    int iPlayer = -1, iX = 0, iY = 0, iDirection = 0, iMap = 0;
    // spell missile
    float fX = 0, fY = 0, fDirX = 0, fDirY = 0, fSpeed = 0;
    char szSpell[9] = {};
    // creature
    int iSerial = -1;
    bool bKilled = false;
};

// Reads the start of the chunk (at most length and at most 512 characters;
// a zero ends it earlier). True when it names a kind of message.
bool Network_ParseMessage(const char* chunk, size_t length, NetworkMessage* out);

// Acts on a parsed message under the engine's world mutex, logging with the
// instance name. A player message acts only when it matched whole, names
// player 0 or 1 with a valid party and its map, column and row lie in the
// world; a spell message only with finite values, a position on a map of
// the world, directions in -1..1, a speed in 0..1 and a key of 1 to 8
// letters. Returns true when the message acted (a text counts when logged).
bool Network_ApplyMessage(const NetworkMessage& message, VRKEngine* engine, const char* instance);

// Parse then apply on the current engine (VRK_CurrentEngine; none: the
// message is only logged).
bool Network_HandleMessage(const char* chunk, size_t length, const char* instance);

// The run start and stop that "[ZS" and "[ZX" call (the runtime's run loops
// install theirs). Without a start hook "[ZS" does nothing; without a stop
// hook "[ZX" clears the engine's running flag. A run start while the engine
// runs starts nothing.
using NetworkRunHook = bool (*)(VRKEngine* engine);
void Network_SetRunHooks(NetworkRunHook start, NetworkRunHook stop);
