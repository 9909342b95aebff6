// Opening a dungeon file by game id, and the current dungeon.
#include "dungeon/open_dungeon.h"

#include <atomic>
#include <mutex>
#include <new>

#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "dungeon/dm1_dungeon.h"
#include "dungeon/dm2_dungeon.h"
#include "dungeon/dungeon.h"
#include "dungeon/game_ids.h"

namespace {

// Maps a game id to a factory, lets the object it makes read the file, and keeps one process-wide
// current dungeon. OpenDungeon and OpenWholeDungeon hand their result to the caller, while
// NewDungeon and the two Load functions store theirs in g_current and then tell the window hook. A
// mutex guards the factory table; the current pointer and the hook are atomics, which protect the
// pointer values but not the life of the dungeon behind them.
Dungeon* MakeDM1() { return new (std::nothrow) DM1Dungeon(); }
Dungeon* MakeDM2() { return new (std::nothrow) DM2Dungeon(); }

// Game ids whose reader another library provides, with the installed factory.
struct ReaderSlot {
    uint32_t gameId;
    DungeonFactory factory;
};
std::mutex g_readerLock;
ReaderSlot g_registered[] = {{kGameBloodwych, nullptr},
                             {kGameEyeOfTheBeholder, nullptr},
                             {kGameLandsOfLore, nullptr},
                             {kGameReturnToChaos, nullptr}};

// Built-in ids are answered without the lock. A null result means either an unknown id or a slot
// with nothing installed. The lock ends with the return, so the factory runs outside it and may
// itself register a reader.
DungeonFactory ReaderOf(uint32_t gameId) {
    switch (gameId) {
        case kGameDungeonMaster:
        case kGameChaosStrikesBack:
            return MakeDM1;
        case kGameDungeonMaster2:
            return MakeDM2;
        default:
            break;
    }
    std::lock_guard<std::mutex> lock(g_readerLock);
    for (const ReaderSlot& slot : g_registered)
        if (slot.gameId == gameId) return slot.factory;
    return nullptr;
}

std::atomic<Dungeon*> g_current{nullptr};
std::atomic<DungeonWindowHook> g_windowHook{nullptr};

void TellWindow(Dungeon* dungeon) {
    // Loaded once into a local, so a hook removed by another thread between the test and the call
    // cannot lead to a call through null.
    DungeonWindowHook hook = g_windowHook.load();
    if (hook != nullptr) hook(dungeon);
}

// Reads path into dungeon (a saved game's dungeon after its 42-byte header)
// and makes it current; the result of the open and the read is not needed:
// a file that cannot be read leaves the empty dungeon current.
Dungeon* LoadAsCurrent(Dungeon* dungeon, const char* path, bool savedGame) {
    if (dungeon == nullptr) return nullptr;
    ZFile* stream = new (std::nothrow) ZFile();
    if (stream != nullptr) {
        stream->Open(path, true);
        if (savedGame) {
            // The embedded read starts at the stream's position, so the skip has to come first.
            stream->Skip(42);
            dungeon->Read(stream, true);
        } else {
            dungeon->Read(stream, false);
        }
        delete stream;
    }
    // Stored before the hook runs, so a hook that asks CurrentDungeon gets the new object.
    g_current.store(dungeon);
    TellWindow(dungeon);
    return dungeon;
}

}  // namespace

bool RegisterDungeonReader(uint32_t gameId, DungeonFactory factory) {
    std::lock_guard<std::mutex> lock(g_readerLock);
    for (ReaderSlot& slot : g_registered) {
        if (slot.gameId == gameId) {
            slot.factory = factory;
            return true;
        }
    }
    return false;
}

Dungeon* OpenDungeon(const char* path, uint32_t gameId, bool* complete) {
    if (complete) *complete = false;
    ZFile* stream = new (std::nothrow) ZFile();
    if (stream == nullptr) return nullptr;
    if (!stream->Open(path, true)) {
        delete stream;
        return nullptr;
    }
    Dungeon* dungeon = nullptr;
    if (DungeonFactory factory = ReaderOf(gameId)) dungeon = factory();
    if (dungeon != nullptr) {
        const bool read = dungeon->Read(stream, false);
        if (complete) *complete = read;
    }
    delete stream;
    return dungeon;
}

Dungeon* OpenWholeDungeon(const char* path, uint32_t gameId) {
    bool complete = false;
    Dungeon* d = OpenDungeon(path, gameId, &complete);
    if (d && !complete) {
        LogWarning("%s could not be read whole; nothing is made from it.", path);
        delete d;
        d = nullptr;
    }
    return d;
}

void SetDungeonWindowHook(DungeonWindowHook hook) { g_windowHook.store(hook); }

Dungeon* CurrentDungeon() { return g_current.load(); }

Dungeon* NewDungeon() {
    Dungeon* dungeon = MakeDM1();
    if (dungeon == nullptr) return nullptr;
    g_current.store(dungeon);
    TellWindow(dungeon);
    return dungeon;
}

Dungeon* LoadDungeonDM1(const char* path) { return LoadAsCurrent(MakeDM1(), path, false); }

Dungeon* LoadDungeonDM2(const char* path, bool savedGame) { return LoadAsCurrent(MakeDM2(), path, savedGame); }

// CloseDungeon deletes whatever is current, so the caller must not delete a dungeon passed here
// while it is current.
bool SetCurrentDungeon(Dungeon* dungeon) {
    if (!ZIsValidPointer(dungeon)) return false;
    g_current.store(dungeon);
    return true;
}

bool CloseDungeon() {
    // The window is told null while the object still exists. The exchange then empties g_current
    // in one step, so two concurrent calls cannot delete the same dungeon; with none open,
    // deleting null does nothing.
    TellWindow(nullptr);
    Dungeon* dungeon = g_current.exchange(nullptr);
    delete dungeon;
    return true;
}
