// Registration of this library's dungeon readers with OpenDungeon.
#include "formats/dungeon_readers.h"

#include <new>

#include "dungeon/open_dungeon.h"
#include "formats/bloodwych_dungeon.h"
#include "formats/eob_dungeon.h"
#include "formats/lol_dungeon.h"
#include "formats/rtc_dungeon.h"

namespace {

// Lets OpenDungeon create this library's dungeon types by game id: each factory returns a new
// object, or null when memory runs out.
Dungeon* MakeBloodwych() { return new (std::nothrow) BloodwychDungeon(); }
Dungeon* MakeRtc() { return new (std::nothrow) RtcDungeon(); }
Dungeon* MakeEob() { return new (std::nothrow) EobDungeon(); }
Dungeon* MakeLol() { return new (std::nothrow) LolDungeon(); }

}  // namespace

bool Formats_RegisterDungeonReaders() {
    bool all = RegisterDungeonReader(20, MakeBloodwych);
    // The call stands before && all, so a refused reader does not keep the later ones from
    // registering.
    all = RegisterDungeonReader(31, MakeEob) && all;
    all = RegisterDungeonReader(34, MakeLol) && all;
    all = RegisterDungeonReader(91, MakeRtc) && all;
    return all;
}
