// Registration of this library's dungeon readers with OpenDungeon.
#include "formats/dungeon_readers.h"

#include <new>

#include "dungeon/open_dungeon.h"
#include "formats/bloodwych_dungeon.h"
#include "formats/rtc_dungeon.h"

namespace {

Dungeon* MakeBloodwych() { return new (std::nothrow) BloodwychDungeon(); }
Dungeon* MakeRtc() { return new (std::nothrow) RtcDungeon(); }

}  // namespace

bool Formats_RegisterDungeonReaders() {
    bool all = RegisterDungeonReader(20, MakeBloodwych);
    all = RegisterDungeonReader(91, MakeRtc) && all;
    return all;
}
