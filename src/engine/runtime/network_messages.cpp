/*
 * Turns bracketed text messages into engine actions and holds the text waiting to go out. An
 * incoming chunk is sorted by its first letters, parsed into a NetworkMessage and applied to the
 * current engine. A message that breaks off keeps its kind but is not marked whole, and the player
 * and spell handlers refuse it. Outgoing text collects in one buffer inside Network_State(), where
 * a lock guards text and length and a sent flag tells whether there is something new to take.
 */
#include "engine/runtime/network_messages.h"

#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/log.h"
#include "core/zmem.h"
#include "engine/runtime/network_transport.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_network_queue.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_usable.h"
#include "engine/world/vrk_world.h"

namespace {

// ---- the outgoing buffer
VRKNetworkState::Outgoing& Outgoing() { return Network_State().xOutgoing; }

// ---- parsing helpers: the chunk is copied (bounded) and read with a cursor
struct Cursor {
    // Must point into a NUL-terminated text: the readers find the end by the terminator, not by a
    // length.
    const char* p;
    bool Take(char c) {
        if (*p != c) return false;
        ++p;
        return true;
    }
    bool Text(const char* s) {
        const size_t n = std::strlen(s);
        if (std::strncmp(p, s, n) != 0) return false;
        p += n;
        return true;
    }
    // At most width decimal digits with an optional sign, as "%Nd" reads them
    // (leading blanks skipped).
    bool Int(int width, int* out) {
        while (*p == ' ' || *p == '\t') ++p;
        const char* q = p;
        bool negative = false;
        int used = 0;
        // The sign uses up one place of the width: with width 2, "-12" reads as -1 and leaves the
        // 2 for the next step, which then fails on it.
        if ((*q == '-' || *q == '+') && used < width) {
            negative = *q == '-';
            ++q;
            ++used;
        }
        int value = 0, digits = 0;
        while (used < width && std::isdigit(static_cast<unsigned char>(*q))) {
            value = value * 10 + (*q - '0');
            ++q;
            ++used;
            ++digits;
        }
        // A lone sign or no digit at all fails and leaves the target untouched.
        if (digits == 0) return false;
        *out = negative ? -value : value;
        p = q;
        return true;
    }
    bool Float(float* out) {
        char* end = nullptr;
        // strtof stops at the first character that cannot continue the number, so the letter after
        // it acts as the separator. It also accepts "nan" and "inf", which ApplySpell has to sort
        // out.
        const float v = std::strtof(p, &end);
        if (end == p) return false;
        *out = v;
        p = end;
        return true;
    }
};

void ParseText(const char* s, NetworkMessage* m) {
    // "[ZM%s]" read back: the text after the three characters up to the
    // first white space (a leading blank gives an empty text).
    m->kind = kNetMsgText;
    int n = 0;
    // "[ZMopen door]" stores "open".
    for (const char* p = s + 3; *p != '\0' && !std::isspace(static_cast<unsigned char>(*p)) && n < kNetworkChunkSize;
         ++p)
        m->szText[n++] = *p;
    m->szText[n] = '\0';
    m->bWhole = true;
}

// "[P1X05Y12D2M03]" gives player 1, tile 5/12, direction 2, map 3. Fields read before a mismatch
// stay filled in, so bWhole has to be checked before they are used.
void ParsePlayer(const char* s, NetworkMessage* m) {
    m->kind = kNetMsgPlayer;
    Cursor c{s};
    if (!c.Text("[P") || !c.Int(1, &m->iPlayer)) return;
    if (!c.Take('X') || !c.Int(2, &m->iX)) return;
    if (!c.Take('Y') || !c.Int(2, &m->iY)) return;
    if (!c.Take('D') || !c.Int(1, &m->iDirection)) return;
    if (!c.Take('M') || !c.Int(2, &m->iMap)) return;
    m->bWhole = c.Take(']');
}

void ParseSpell(const char* s, NetworkMessage* m) {
    m->kind = kNetMsgSpell;
    Cursor c{s};
    if (!c.Text("[MFX") || !c.Float(&m->fX)) return;
    if (!c.Take('Y') || !c.Float(&m->fY)) return;
    if (!c.Text("DX") || !c.Float(&m->fDirX)) return;
    if (!c.Text("DY") || !c.Float(&m->fDirY)) return;
    if (!c.Take('S') || !c.Float(&m->fSpeed)) return;
    if (!c.Take('M') || !c.Int(2, &m->iMap)) return;
    if (!c.Take('T')) return;
    // The key up to the closing bracket: at most 8 characters, the padding
    // blanks of "%8.8s" dropped, letters only.
    int n = 0, taken = 0;
    for (; *c.p != '\0' && *c.p != ']'; ++c.p) {
        // Blanks count towards the 8 as well: "      FB" is a full key and gives "FB", while a
        // ninth character before the bracket leaves the message not whole.
        if (++taken > 8) return;
        if (*c.p == ' ') continue;
        if (!std::isalpha(static_cast<unsigned char>(*c.p))) return;
        m->szSpell[n++] = *c.p;
    }
    m->szSpell[n] = '\0';
    m->bWhole = n > 0 && c.Take(']');
}

// "[C012X05Y07]" is serial 12 at 5/7; a K in place of the X marks the creature as killed, with the
// same fields behind it.
void ParseCreature(const char* s, NetworkMessage* m) {
    m->kind = kNetMsgCreature;
    Cursor c{s};
    if (!c.Text("[C") || !c.Int(3, &m->iSerial)) return;
    m->bKilled = *c.p == 'K';
    if (!(m->bKilled ? c.Take('K') : c.Take('X')) || !c.Int(2, &m->iX)) return;
    if (!c.Take('Y') || !c.Int(2, &m->iY)) return;
    m->bWhole = c.Take(']');
}

// The map number is checked before it is used for a lookup. Only negative tile numbers are refused
// here; the upper edge rests on GetTileList returning null.
bool InWorld(VRKEngine* engine, int map, int x, int y) {
    VRKWorld* world = engine->GetWorld();
    if (!Usable(world) || map < 0 || map >= world->GetMapCount()) return false;
    if (!Usable(engine->GetMap(map))) return false;
    return x >= 0 && y >= 0 && engine->GetTileList(map, x, y) != nullptr;
}

bool ApplyPlayer(const NetworkMessage& m, VRKEngine* engine) {
    if (!m.bWhole || (m.iPlayer != 0 && m.iPlayer != 1)) return false;
    VRKPlayer* player = engine->GetPlayer(m.iPlayer);
    if (!Usable(player) || !InWorld(engine, m.iMap, m.iX, m.iY)) return false;
    // The message carries no height, so the player's present z is kept.
    const VRKVector3 at = player->GetPosition();
    player->iMap = m.iMap;
    player->SetPosition({float(m.iX), float(m.iY), at.z});
    engine->Relocate(player, m.iMap, m.iX, m.iY);
    // Another direction still moves the player, just without a turn.
    if (m.iDirection >= 0 && m.iDirection <= 3) {
        const float heading = float(m.iDirection) * 90.0f;
        // RotateHead gets the difference from the present heading: direction 2 is 180 degrees, so
        // a head at 90 is turned by 90.
        player->RotateHead({0.0f, 0.0f, heading - player->GetHeadRotation().z});
    }
    return true;
}

bool ApplySpell(const NetworkMessage& m, VRKEngine* engine) {
    if (!m.bWhole) return false;
    const float values[] = {m.fX, m.fY, m.fDirX, m.fDirY, m.fSpeed};
    // This has to come first, because a NaN makes every range comparison below false and would
    // slip through them.
    for (float v : values)
        if (!std::isfinite(v)) return false;
    // Far positions are refused before they become tile numbers.
    if (m.fX < 0 || m.fY < 0 || m.fX >= 65536.0f || m.fY >= 65536.0f) return false;
    // The cast cuts the fraction off, so x 5.9 is checked as tile 5. Converting a float beyond the
    // int range is undefined, hence the limit above.
    if (!InWorld(engine, m.iMap, int(m.fX), int(m.fY))) return false;
    if (std::fabs(m.fDirX) > 1.0f || std::fabs(m.fDirY) > 1.0f) return false;
    if (m.fSpeed < 0.0f || m.fSpeed > 1.0f) return false;
    return engine->ShootSpell(false, m.szSpell, m.fX, m.fY, m.iMap, m.fDirX, m.fDirY, m.fSpeed, 100);
}

}  // namespace

// ------------------------------------------------------------ outgoing buffer
bool Network_AppendOutgoing(const char* text) {
    if (!Usable(text)) return false;
    VRKNetworkState::Outgoing& b = Outgoing();
    const size_t n = std::strlen(text);
    std::lock_guard<std::mutex> hold(b.lock);
    // All or nothing: a text that does not fit leaves the buffer as it was, so no message is cut
    // in half. The one byte held back is for the terminator.
    if (size_t(b.length) + n > size_t(kNetworkOutgoingSize - 1)) return false;
    std::memcpy(b.text + b.length, text, n);
    b.length += int(n);
    b.text[b.length] = '\0';
    // Marks the buffer as new, so the next Network_TakeOutgoing delivers it.
    b.sent = 0;
    return true;
}

void Network_ReplaceOutgoing(const char* text) {
    VRKNetworkState::Outgoing& b = Outgoing();
    std::lock_guard<std::mutex> hold(b.lock);
    // The copying functions hand out the whole array, so the rest of a longer earlier text must
    // not remain behind the new one.
    std::memset(b.text, 0, sizeof(b.text));
    if (Usable(text)) std::snprintf(b.text, sizeof(b.text), "%s", text);
    // Measured afterwards because snprintf cuts a text that is too long, and an unusable one
    // leaves the buffer empty.
    b.length = int(std::strlen(b.text));
}

// The caller's array must hold the full buffer size, whatever the length. Text and sent flag stay
// unchanged.
int Network_CopyOutgoing(char* out) {
    VRKNetworkState::Outgoing& b = Outgoing();
    std::lock_guard<std::mutex> hold(b.lock);
    std::memcpy(out, b.text, sizeof(b.text));
    return b.length;
}

// Copying, emptying and setting the flag happen under one lock, so a text appended meanwhile lands
// either in this batch or in the next. On false, neither out nor length is written.
bool Network_TakeOutgoing(char* out, int* length) {
    VRKNetworkState::Outgoing& b = Outgoing();
    std::lock_guard<std::mutex> hold(b.lock);
    if (b.sent) return false;
    b.sent = 1;
    std::memcpy(out, b.text, sizeof(b.text));
    if (length != nullptr) *length = b.length;
    std::memset(b.text, 0, sizeof(b.text));
    b.length = 0;
    return true;
}

int Network_OutgoingLength() {
    VRKNetworkState::Outgoing& b = Outgoing();
    std::lock_guard<std::mutex> hold(b.lock);
    return b.length;
}

bool Network_OutgoingSent() { return Outgoing().sent != 0; }

void Network_ClearOutgoing() {
    VRKNetworkState::Outgoing& b = Outgoing();
    std::lock_guard<std::mutex> hold(b.lock);
    std::memset(b.text, 0, sizeof(b.text));
    b.length = 0;
    // With the flag set, Network_TakeOutgoing returns false until something new arrives.
    b.sent = 1;
}

bool VRKNetworkState::OutgoingQueue::Queue(const char* text) { return Network_AppendOutgoing(text); }

void Network_InstallOutgoingQueue() { VRK_SetNetworkQueue(&Network_State().xOutgoingQueue); }

int Network_QueueText(const char* text) {
    if (!Usable(text)) return 0;
    char work[kNetworkOutgoingSize];
    std::snprintf(work, sizeof(work), "[ZM%s]", text);
    return Network_AppendOutgoing(work) ? 1 : 0;
}

// The character has its own field beside the text. Clearing the flag makes the next
// Network_TakeOutgoing succeed even when the text is empty.
void Network_PutChar(char c) {
    Outgoing().putChar = c;
    Outgoing().sent = 0;
    LogPrint("Putchar %c\n", c);
}

char Network_GetPutChar() { return Outgoing().putChar; }

// ------------------------------------------------------------------- parser
bool Network_ParseMessage(const char* chunk, size_t length, NetworkMessage* out) {
    if (out == nullptr) return false;
    *out = NetworkMessage{};
    if (!Usable(chunk)) return false;
    // The extra zeroed byte keeps the copy terminated even for a full chunk, which the cursor
    // relies on.
    char s[kNetworkChunkSize + 1] = {};
    const size_t n = length < size_t(kNetworkChunkSize) ? length : size_t(kNetworkChunkSize);
    for (size_t i = 0; i < n && chunk[i] != '\0'; ++i) s[i] = chunk[i];
    if (s[0] != '[') return false;
    switch (s[1]) {
        case 'Z':
            if (s[2] == 'X')
                out->kind = kNetMsgRunStop;
            else if (s[2] == 'S')
                out->kind = kNetMsgRunStart;
            else if (s[2] == 'U')
                out->kind = kNetMsgReserved;
            else if (s[2] == 'M')
                ParseText(s, out);
            out->bWhole = out->kind != kNetMsgNone;
            break;
        case 'P':
            ParsePlayer(s, out);
            break;
        case 'M':
            ParseSpell(s, out);
            break;
        case 'C':
            ParseCreature(s, out);
            break;
        default:
            break;
    }
    // True means the kind was recognised, not that the message is complete: "[P1X0" returns true
    // with bWhole false.
    return out->kind != kNetMsgNone;
}

bool Network_ApplyMessage(const NetworkMessage& m, VRKEngine* engine, const char* instance) {
    const char* name = Usable(instance) ? instance : "";
    // Text only goes to the log, so it is handled before an engine is required.
    if (m.kind == kNetMsgText) {
        LogColor(0, 10, 2, "Network[%s]/STRING: %s\n", name, m.szText);
        return true;
    }
    if (!Usable(engine)) return false;
    switch (m.kind) {
        case kNetMsgRunStop: {
            // Loaded once into a local, so the null test and the call use the same pointer even if
            // the hooks are changed in between.
            NetworkRunHook stop = Network_State().xRunStop.load();
            if (stop != nullptr) return stop(engine);
            // Without a hook, stopping just clears the running flag; starting has no such fallback
            // and is refused.
            engine->bRunning = 0;
            return true;
        }
        case kNetMsgRunStart: {
            NetworkRunHook start = Network_State().xRunStart.load();
            if (start == nullptr || engine->IsRunning()) return false;
            return start(engine);
        }
        case kNetMsgPlayer: {
            // Held across both the tile check and the move, so the world cannot change between
            // them for others that take this mutex.
            std::lock_guard<std::recursive_mutex> hold(engine->WorldMutex());
            return ApplyPlayer(m, engine);
        }
        case kNetMsgSpell: {
            std::lock_guard<std::recursive_mutex> hold(engine->WorldMutex());
            return ApplySpell(m, engine);
        }
        default:
            return false;  // creature messages are read, not used; reserved ones ignored
    }
}

// False covers both an unrecognised chunk and a message that was refused.
bool Network_HandleMessage(const char* chunk, size_t length, const char* instance) {
    NetworkMessage m;
    if (!Network_ParseMessage(chunk, length, &m)) return false;
    return Network_ApplyMessage(m, VRK_CurrentEngine(), instance);
}


// A null pointer removes a hook and brings back the behaviour without one.
void Network_SetRunHooks(NetworkRunHook start, NetworkRunHook stop) {
    Network_State().xRunStart = start;
    Network_State().xRunStop = stop;
}
