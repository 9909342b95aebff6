/*
 * Brings up an engine's world from a dungeon file. The data set number picks both the path and the
 * reader class, and a failed read ends the start before a party or a world exists. After a good
 * read the party is made, its start position worked out and checked, and one map built per dungeon
 * map; then the party enters the tile list of its square and the camera is set from it.
 * VRKEngine_StartService runs these steps in order under the world mutex, while the other
 * functions here take no lock themselves.
 */
#include "engine/runtime/vrk_engine_service.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "dungeon/dm1_dungeon.h"
#include "dungeon/dm2_dungeon.h"
#include "dungeon/game_registry.h"
#include "engine/runtime/vrk_camera.h"
#include "engine/runtime/vrk_run_loops.h"
#include "engine/runtime/vrk_runtime_state.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_hands.h"
#include "engine/world/vrk_movement.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_object_manager.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_rand.h"
#include "engine/world/vrk_usable.h"
#include "engine/world/vrk_world.h"
#include "formats/bloodwych_dungeon.h"
#include "formats/eob_dungeon.h"
#include "formats/lol_dungeon.h"

namespace {

constexpr const char* kBloodwychDungeon = "vrkdata/bloodwych/dungeon/Bloodwych_Main.dat";
constexpr const char* kBloodwychCreatures = "vrkdata/bloodwych/dungeon/MOD0.CR";
constexpr const char* kBloodwychItems = "vrkdata/bloodwych/dungeon/MOD0.OB";
constexpr const char* kBeholderDungeon = "vrkdata/waterdeep/gamedata/level1.maz";
constexpr int kKindReturnToChaos = 9;

// Data sets 0, 1 and -1 all fall to the default DM1 reader. The result is null when memory runs
// out, which VRK_ReadDataSetDungeon tests for.
Dungeon* NewReader(int dataSet) {
    switch (dataSet) {
        case 2:
            return new (std::nothrow) DM2Dungeon();
        case 3:
            return new (std::nothrow) EobDungeon();
        case 4:
            return new (std::nothrow) LolDungeon();
        case 5:
            return new (std::nothrow) BloodwychDungeon();
        default:
            return new (std::nothrow) DM1Dungeon();
    }
}

// Reads one of the Bloodwych side files into the dungeon.
void LoadBloodwychFile(BloodwychDungeon* bw, const char* label, const char* path, bool creatures) {
    // The label is itself the format string, so it must hold exactly one %s for the path.
    LogColor(0, 15, 0, label, path);
    ZFile file;
    file.Open(path, true);
    if (creatures)
        bw->LoadCreatures(&file);
    else
        bw->LoadItems(&file);
}

// The engine map size of dungeon map m, border included: the planes the
// map builder makes.
void EngineMapSize(const Dungeon& d, int m, int* w, int* h) {
    *w = d.mapHeaders[m].Width() + 2;
    *h = d.mapHeaders[m].Height() + 2;
    // For this kind the sizes in maps[m] replace the header's, provided each size plus one lies in
    // 1..256. The field is one less than the cell count, so a width of 31 means 32 cells and, with
    // a border cell on both sides, an engine width of 34.
    if (d.kind == kKindReturnToChaos && d.maps[m].width + 1 >= 1 && d.maps[m].width + 1 <= 256 &&
        d.maps[m].height + 1 >= 1 && d.maps[m].height + 1 <= 256) {
        *w = d.maps[m].width + 3;
        *h = d.maps[m].height + 3;
    }
}

// Offers every champion in slots 0..7 five items of object type 22: four fixed ids and one drawn
// at random from kLast. An item the champion does not take still belongs to this function and is
// deleted.
void GiveStartItems(VRKEngine* engine, VRKPlayer* party) {
    static const int kLast[] = {51, 61, 50, 48};
    for (int slot = 0; slot < 8; ++slot) {
        VRKChampion* c = party->GetChampion(slot);
        if (c == nullptr) continue;
        const int ids[5] = {1, 2, 10, 16, kLast[VRK_Rand() % 4]};
        for (int id : ids) {
            VRKObject* item = VRKEngine_CreateItem(engine, 22, id);
            if (item != nullptr && !c->AddItem(item)) delete item;
        }
    }
}

}  // namespace

VRKRunParameters& VRK_RunParameters() { return VRK_Runtime().xRunParameters; }

// Never returns null: without an ini path the default case gives an empty string, so the caller
// can test path[0] directly.
const char* VRK_DataSetDungeonPath(int dataSet, const char* iniDungeon) {
    switch (dataSet) {
        case 0:
            return GameDataPath(10, 3, 0);
        case 1:
            return GameDataPath(10, 3, 3);
        case 2:
            return GameDataPath(13, 3, 4);
        case 3:
            return kBeholderDungeon;
        case 4:
            return GameDataPath(34, 3, 19);
        case 5:
            return kBloodwychDungeon;
        default:
            return iniDungeon != nullptr ? iniDungeon : "";
    }
}

// Bits 0-4 hold x, bits 5-9 y, bits 10-11 the quarter turn and bits 12-15 the map. The + 1 skips
// the border cell of the engine's maps. The word 0x1865 gives x 6, y 4, map 1 and heading 180.
VRKStartPosition VRK_StartFromWord(uint16_t w) {
    VRKStartPosition s;
    s.iX = (w & 31) + 1;
    s.iY = ((w >> 5) & 31) + 1;
    s.iMap = w >> 12;
    s.fHeading = float((w >> 10) & 3) * 90.0f;
    return s;
}

// Later sources win: the word, then the fixed table, then the arguments. Data set 1 with startX 7
// and the other two at -1 gives (7, 19) on map 4. The heading comes from the word in every case.
VRKStartPosition VRK_ResolveStart(uint16_t word, int dataSet, int startX, int startY, int startMap) {
    VRKStartPosition s = VRK_StartFromWord(word);
    struct Fixed {
        int set, x, y, map;
    };
    // Data sets 2 and 5 have no row here and keep the position of the header word.
    static const Fixed kFixed[] = {{0, 9, 5, 0}, {-1, 9, 5, 0}, {1, 23, 19, 4}, {3, 11, 16, 0}, {4, 14, 18, 0}};
    for (const Fixed& f : kFixed)
        if (f.set == dataSet) {
            s.iX = f.x;
            s.iY = f.y;
            s.iMap = f.map;
        }
    if (startX != -1) s.iX = startX;
    if (startY != -1) s.iY = startY;
    if (startMap != -1) s.iMap = startMap;
    return s;
}

// The size used is the one the map builder's planes get, border included, so a map 32 cells wide
// measures 34 and accepts x from 1 to 32. On a miss all four values are replaced, the heading too,
// so position and heading stay from one source.
VRKStartPosition VRK_CheckStart(const VRKStartPosition& start, const Dungeon& dungeon) {
    const int m = start.iMap;
    if (m >= 0 && m < dungeon.MapCount() && m < kMaxMaps) {
        int w = 0, h = 0;
        EngineMapSize(dungeon, m, &w, &h);
        // The engine's cells 1 .. size - 2 hold the dungeon's; the rest is border.
        if (start.iX >= 1 && start.iY >= 1 && start.iX <= w - 2 && start.iY <= h - 2) return start;
    }
    VRKStartPosition fromWord = VRK_StartFromWord(dungeon.header.startPosition);
    LogWarning("The start (%d, %d) on map %d lies outside the dungeon's maps; the dungeon's own start (%d, %d) on map "
               "%d is used.",
               start.iX, start.iY, start.iMap, fromWord.iX, fromWord.iY, fromWord.iMap);
    return fromWord;
}

Dungeon* VRK_ReadDataSetDungeon(int dataSet, const char* iniDungeon) {
    const char* path = VRK_DataSetDungeonPath(dataSet, iniDungeon);
    LogColor(0, 15, 0, "Dungeon to load : %s\n", path);
    Dungeon* dungeon = NewReader(dataSet);
    if (dungeon == nullptr) return nullptr;
    // Stays null on success; otherwise it holds the first reason met. The tests below depend on
    // their order, since each one needs the step before it to have worked.
    const char* why = nullptr;
    {
        // The inner block ends the stream's life before the failure branch deletes the dungeon or
        // the side files are opened.
        ZFile stream;
        if (path[0] == '\0')
            why = "no file is named (the ini file's \"dungeon\" key)";
        else if (!stream.Open(path, true))
            why = "the file cannot be opened";
        else if (!dungeon->Read(&stream, false))
            why = "its reader refuses it";
        else if (dungeon->MapCount() < 1)
            why = "it holds no map";
    }
    if (why != nullptr) {
        LogError("The dungeon %s%scannot be read: %s.", path, path[0] != '\0' ? " " : "", why);
        delete dungeon;
        return nullptr;
    }
    if (dataSet == 5) {
        // The cast holds because NewReader makes a BloodwychDungeon for data set 5.
        auto* bw = static_cast<BloodwychDungeon*>(dungeon);
        LoadBloodwychFile(bw, "BW Creatures to load : %s\n", kBloodwychCreatures, true);
        LoadBloodwychFile(bw, "BW Objects to load : %s\n", kBloodwychItems, false);
    }
    return dungeon;
}

// This is a complete read, side files and log lines included, so it costs as much as the real
// load.
bool VRK_CanReadDataSetDungeon(int dataSet, const char* iniDungeon) {
    Dungeon* dungeon = VRK_ReadDataSetDungeon(dataSet, iniDungeon);
    delete dungeon;
    return dungeon != nullptr;
}

// The caller owns the result, which is null when memory runs out. Map 0 and the zero position are
// only starting values; the item is in no tile list until someone adds it.
VRKObject* VRKEngine_CreateItem(VRKEngine* engine, int objectType, int itemId) {
    auto* item = new (std::nothrow) VRKItem();
    if (item == nullptr) return nullptr;
    item->xEngine = engine;
    item->iObjectType = objectType;
    item->iDMNativeSubType = itemId;
    item->iDMSidePosition = 0;
    item->f3Position = {0.0f, 0.0f, 0.0f};
    item->iMap = 0;
    item->f3Direction = {0.0f, 0.0f, 1.0f};
    item->f3Speed = {0.0f, 0.0f, 1.0f};
    item->f3Acceleration = {0.0f, 0.0f, 0.0f};
    item->bFlyingOver = item->bFallingOver = item->bJustHitSomething = 0;
    item->bLockFreeMove = item->bActiveUpdate = 0;
    return item;
}

bool VRKEngine_StartService(VRKEngine* engine, int startX, int startY, int startMap, int dataSet,
                            const char* iniDungeon) {
    if (!Usable(engine)) return false;
    std::lock_guard<std::recursive_mutex> hold(engine->WorldMutex());
    // 1. Run parameters.
    engine->iTickPeriod = 20;
    // Taken from the engine passed in, whereas VRK_RunParameters() goes through VRK_Runtime().
    VRKRunParameters& run = VRK_RuntimeOf(*engine).xRunParameters;
    // With the period of 20 the scale is 250 / 20 = 12.5.
    run.fTickScale = 250.0f / float(engine->iTickPeriod);
    run.iStatsPeriod = engine->iTickPeriod;
    run.fTurnStep = 3.0f * run.fMoveStep;
    // The steps and turns of the players pass run at these rates.
    engine->fMoveStep = run.fMoveStep;
    engine->fTurnStep = run.fTurnStep;
    LogColor(0, 10, 0, "Game Engine Service starting ...\n");
    VRK_SetStatusMessage("come join my merry band");
    VRK_SetStatusSink(&VRK_SetStatusMessage);  // the hands' actions write the message line
    engine->GetObjectManager();
    // 2. Players.
    engine->ClearPlayers();
    // 3-5. The dungeon. One that cannot be read starts nothing: an empty
    // world would run for nothing.
    engine->SetDataSet(dataSet);
    Dungeon* dungeon = VRK_ReadDataSetDungeon(dataSet, iniDungeon);
    // A failed read returns after the run parameters, the status sink, the player list and the
    // data set have already changed.
    if (dungeon == nullptr) {
        LogColor(1, 12, 0, "Game Engine Service not started.\n");
        return false;
    }
    // The engine and its maps read the dungeon while the engine lives.
    VRK_RuntimeOf(*engine).axDungeons.emplace_back(dungeon);
    engine->SetDungeon(dungeon);
    // 6. The party.
    VRKPlayer* party = VRKPlayer_CreateRandomParty(dataSet == 5 ? 3 : 0);
    // The items are handed out before the party becomes player 0.
    if (party != nullptr) GiveStartItems(engine, party);
    engine->SetPlayer(0, party);
    // 7. Start position.
    const VRKStartPosition start = VRK_CheckStart(
        VRK_ResolveStart(dungeon->header.startPosition, dataSet, startX, startY, startMap), *dungeon);
    if (party != nullptr) {
        party->iMap = start.iMap;
        party->SetPosition({float(start.iX), float(start.iY), 0.7f});
        party->bAutoWalk = 0;
    }
    // 8. The world.
    auto* world = new (std::nothrow) VRKWorld();
    if (world != nullptr) {
        engine->SetWorld(world);
        const int count = dungeon->header.mapCount;
        world->Init(count);
        // Map numbers from kMaxMaps up are left out even when the header counts more.
        for (int m = 0; m < count && m < kMaxMaps; ++m) {
            auto* map = new (std::nothrow) VRKMap();
            if (map == nullptr) break;
            int w = 0, h = 0;
            EngineMapSize(*dungeon, m, &w, &h);
            // The tile grid of map m is made before the builder runs for that map, with the border
            // counted in its size.
            engine->GetObjectManager()->CreateTileGrid(m, w, h);
            map->BuildFromDungeon(engine, dungeon, m, dataSet);
            // The world keeps the map only when SetMap answers true; otherwise it is deleted here.
            if (!world->SetMap(map, m)) delete map;
        }
        // Runs once, after the loop has set the maps.
        world->BuildAltitudeIndex();
    }
    // The local party stands in the tile list of its square, like every
    // object of the world: creatures, doors, missiles and teleporters find
    // it there, and its moves carry the entry along.
    if (Usable(party)) engine->AddObject(party, party->iMap, party->GetTileX(), party->GetTileY());
    // 9. The camera on the local party.
    if (Usable(party)) {
        // The heading of the start is applied only here, as the third angle. The camera call below
        // reads the eye position and head rotation, so it has to follow both setters.
        party->RotateHead({0.0f, 0.0f, start.fHeading});
        party->SetPosition({float(start.iX), float(start.iY), 0.7f});
        VRK_SetCameraVectors(party->GetEyePosition(), party->GetHeadRotation());
    }
    // 10. Statistics.
    engine->GetObjectManager()->TraceLists();
    VRKEngine_StartFPSStatsCounter(engine);
    LogColor(0, 10, 0, "Game Engine Service started.\n");
    return true;
}
