// Opening dungeon files by game id, the readers other libraries register,
// and the current dungeon with its link to the editor window.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/zfile.h"
#include "dungeon/dm1_dungeon.h"
#include "dungeon/dm2_dungeon.h"
#include "dungeon/dungeon.h"
#include "dungeon/open_dungeon.h"
#include "support/test_support.h"

namespace {

// Little-endian byte builder for dungeon files.
struct Bytes {
    std::vector<unsigned char> b;
    void U8(unsigned v) { b.push_back(static_cast<unsigned char>(v)); }
    void U16(unsigned v) {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    void Checksum() {
        unsigned sum = 0;
        for (unsigned char c : b) sum += c;
        U16(sum & 0xFFFF);
    }
};

// One 3 x 2 map holding a torch (weapon type 2) on tile (1, 0), one
// creature type (7) in its list, one text word. The block order is the one
// both games' dungeon files share; byte 14 of the map header carries the
// graphics set 3 that a Dungeon Master II header holds.
Bytes DungeonBlocks(bool withChecksum) {
    Bytes f;
    // Header: seed, map data size, map count, filler, text size, start, object list size.
    f.U16(0x1234);
    f.U16(7);
    f.U8(1);
    f.U8(0);
    f.U16(1);
    f.U16(0x0000);
    f.U16(1);
    for (int c = 0; c < 16; ++c) f.U16(c == 5 ? 1 : 0);  // one weapon
    // Map header.
    f.U16(0);                             // map data offset
    for (int i = 0; i < 4; ++i) f.U8(0);  // kept bytes
    f.U8(4);                              // X offset
    f.U8(5);                              // Y offset
    f.U16((2 << 6) | (1 << 11) | 2);      // width 3, height 2, level 2
    f.U8(0);                              // wall ornaments
    f.U8(0);                              // floor ornaments
    f.U8(0x10);                           // one creature type, no door ornaments
    f.U8(0);
    f.U8(0x30);  // graphics set 3
    f.U8(0);
    // Column index (3 columns): object-list entries of earlier columns.
    f.U16(0);
    f.U16(0);
    f.U16(1);
    // Object list: weapon 0 at position 0.
    f.U16((5 << 10) | 0);
    // Text data.
    f.U16(0xBEEF);
    // Databases: the one weapon, end of chain, type 2.
    f.U16(0xFFFE);
    f.U16(2);
    // Tiles column by column: x 0 (two walls), x 1 (floor with things, floor), x 2 (floors).
    f.U8(0x00);
    f.U8(0x00);
    f.U8(0x30);
    f.U8(0x20);
    f.U8(0x20);
    f.U8(0x20);
    f.U8(7);  // creature list
    if (withChecksum) f.Checksum();
    return f;
}

void ExpectTorchMap(Dungeon* d) {
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->header.mapCount, 1);
    EXPECT_EQ(d->mapHeaders[0].Width(), 3);
    EXPECT_EQ(d->mapHeaders[0].Height(), 2);
    EXPECT_EQ(d->maps[0].tiles[1][0], 0x30);
    EXPECT_EQ(d->maps[0].creatureTypes[0], 7);
    EXPECT_EQ(d->databases[5].used, 1u);
    EXPECT_EQ(d->maps[0].firstThings[1][0], (5 << 10) | 0);
    EXPECT_EQ(d->GetThingSubtype(d->maps[0].firstThings[1][0]), 2);
}

// A reader class of another library, as it would register itself.
int g_probeReads = 0;
unsigned g_probeSize = 0;
bool g_probeEmbedded = true;
class ProbeDungeon : public Dungeon {
public:
    bool Read(ZFile* stream, bool embedded) override {
        ++g_probeReads;
        g_probeSize = stream ? stream->Size() : 0;
        g_probeEmbedded = embedded;
        kind = 5;
        return false;  // the result is not looked at
    }
};
Dungeon* MakeProbe() { return new ProbeDungeon(); }
Dungeon* MakeNothing() { return nullptr; }

TEST(OpenDungeon, ReadsWithTheReaderOfTheGameId) {
    qdltest::TempDir dir;
    dir.Write("dm1.dat", DungeonBlocks(true).b);
    dir.Write("dm2.dat", DungeonBlocks(true).b);
    for (uint32_t id : {10u, 11u}) {
        Dungeon* d = OpenDungeon("dm1.dat", id);
        ASSERT_NE(dynamic_cast<DM1Dungeon*>(d), nullptr) << id;
        EXPECT_EQ(d->kind, 1);
        ExpectTorchMap(d);
        delete d;
    }
    Dungeon* d = OpenDungeon("dm2.dat", 13);
    ASSERT_NE(dynamic_cast<DM2Dungeon*>(d), nullptr);
    EXPECT_EQ(d->kind, 3);
    ExpectTorchMap(d);
    EXPECT_EQ(d->dm2MapHeaders[0].GraphicsSet(), 3);
    delete d;
    EXPECT_EQ(CurrentDungeon(), nullptr);  // opening never touches the current dungeon
}

TEST(OpenDungeon, GameIdsWithoutReaderGiveNothingSilently) {
    qdltest::TempDir dir;
    dir.Write("dm1.dat", DungeonBlocks(true).b);
    for (uint32_t id : {0u, 12u, 21u, 32u, 33u, 90u, 92u, 100u, 0xFFFFFFFFu, 20u, 31u, 34u, 91u}) {
        qdltest::Captured cap = qdltest::Capture([&] { EXPECT_EQ(OpenDungeon("dm1.dat", id), nullptr) << id; });
        EXPECT_EQ(cap.err, "") << id;
        EXPECT_EQ(cap.out, "") << id;
    }
}

TEST(OpenDungeon, AFileThatCannotBeReadGivesNothingWithTheOpenReport) {
    qdltest::TempDir dir;
    dir.Write("folder/inside.txt", "x");
    for (uint32_t id : {10u, 11u, 13u, 12u, 20u}) {
        qdltest::Captured cap = qdltest::Capture([&] { EXPECT_EQ(OpenDungeon("missing.dat", id), nullptr) << id; });
        EXPECT_NE(cap.err.find("Can't open file missing.dat"), std::string::npos) << cap.err;
    }
    qdltest::Captured cap = qdltest::Capture([] { EXPECT_EQ(OpenDungeon("folder", 10), nullptr); });
    EXPECT_NE(cap.err.find("Can't open file"), std::string::npos);
    qdltest::Capture([] { EXPECT_EQ(OpenDungeon(nullptr, 10), nullptr); });
}

TEST(OpenDungeon, ATruncatedFileStillGivesItsPartlyFilledDungeon) {
    qdltest::TempDir dir;
    Bytes f = DungeonBlocks(true);
    f.b.resize(44 + 16);  // header and map header only
    dir.Write("short.dat", f.b);
    Dungeon* d = nullptr;
    qdltest::Capture([&] { d = OpenDungeon("short.dat", 10); });
    ASSERT_NE(dynamic_cast<DM1Dungeon*>(d), nullptr);
    EXPECT_EQ(d->header.mapCount, 1);
    EXPECT_EQ(d->mapHeaders[0].Width(), 3);
    delete d;
}

TEST(OpenDungeon, RegisteredReadersOfOtherGames) {
    qdltest::TempDir dir;
    dir.Write("level.bin", std::string("0123456789"));
    // Only the ids whose readers live in another library take a registration.
    for (uint32_t id : {10u, 11u, 12u, 13u, 21u, 100u}) EXPECT_FALSE(RegisterDungeonReader(id, MakeProbe)) << id;
    for (uint32_t id : {20u, 31u, 34u, 91u}) {
        ASSERT_TRUE(RegisterDungeonReader(id, MakeProbe)) << id;
        g_probeReads = 0;
        g_probeEmbedded = true;
        Dungeon* d = OpenDungeon("level.bin", id);
        ASSERT_NE(dynamic_cast<ProbeDungeon*>(d), nullptr) << id;
        EXPECT_EQ(g_probeReads, 1);
        EXPECT_EQ(g_probeSize, 10u);
        EXPECT_FALSE(g_probeEmbedded);
        delete d;
        // A reader that cannot make its object gives nothing.
        ASSERT_TRUE(RegisterDungeonReader(id, MakeNothing));
        EXPECT_EQ(OpenDungeon("level.bin", id), nullptr);
        // Removing the registration brings back "no reader".
        ASSERT_TRUE(RegisterDungeonReader(id, nullptr));
        EXPECT_EQ(OpenDungeon("level.bin", id), nullptr);
    }
    // The built-in readers stay in place.
    dir.Write("dm1.dat", DungeonBlocks(true).b);
    Dungeon* d = OpenDungeon("dm1.dat", 10);
    EXPECT_NE(dynamic_cast<DM1Dungeon*>(d), nullptr);
    delete d;
}

// Records what the editor window was told.
std::vector<Dungeon*> g_window;
void RecordWindow(Dungeon* d) { g_window.push_back(d); }

class CurrentDungeonTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_window.clear();
        SetDungeonWindowHook(RecordWindow);
    }
    void TearDown() override {
        CloseDungeon();
        SetDungeonWindowHook(nullptr);
    }
    qdltest::TempDir dir_;
};

TEST_F(CurrentDungeonTest, NewDungeonReplacesWithoutDeleting) {
    Dungeon* first = NewDungeon();
    ASSERT_NE(dynamic_cast<DM1Dungeon*>(first), nullptr);
    EXPECT_EQ(first->header.mapCount, 0);
    Dungeon* second = NewDungeon();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(CurrentDungeon(), second);
    EXPECT_EQ(g_window, (std::vector<Dungeon*>{first, second}));
    // The first one is still a whole object: it was not deleted.
    EXPECT_EQ(first->kind, 1);
    delete first;
}

TEST_F(CurrentDungeonTest, SetCurrentDungeonChecksThePointerAndLeavesTheWindowAlone) {
    Dungeon* made = NewDungeon();
    g_window.clear();
    EXPECT_FALSE(SetCurrentDungeon(nullptr));
    qdltest::Capture([] { EXPECT_FALSE(SetCurrentDungeon(reinterpret_cast<Dungeon*>(0x10))); });
    EXPECT_EQ(CurrentDungeon(), made);
    DM2Dungeon* other = new DM2Dungeon();
    EXPECT_TRUE(SetCurrentDungeon(other));
    EXPECT_EQ(CurrentDungeon(), other);
    EXPECT_TRUE(g_window.empty());
    delete made;  // replaced, not owned any more
}

TEST_F(CurrentDungeonTest, CloseClearsTheWindowAndTheCurrentDungeon) {
    NewDungeon();
    g_window.clear();
    EXPECT_TRUE(CloseDungeon());
    EXPECT_EQ(CurrentDungeon(), nullptr);
    EXPECT_EQ(g_window, (std::vector<Dungeon*>{nullptr}));
    // Closing with nothing current is harmless.
    EXPECT_TRUE(CloseDungeon());
    EXPECT_EQ(CurrentDungeon(), nullptr);
}

TEST_F(CurrentDungeonTest, NoHookMeansNoWindowToTell) {
    SetDungeonWindowHook(nullptr);
    Dungeon* d = NewDungeon();
    EXPECT_EQ(CurrentDungeon(), d);
    EXPECT_TRUE(g_window.empty());
}

TEST_F(CurrentDungeonTest, LoadFunctionsReadAndPublish) {
    dir_.Write("dm1.dat", DungeonBlocks(true).b);
    Dungeon* d1 = LoadDungeonDM1("dm1.dat");
    ASSERT_NE(dynamic_cast<DM1Dungeon*>(d1), nullptr);
    ExpectTorchMap(d1);
    EXPECT_EQ(CurrentDungeon(), d1);

    dir_.Write("dm2.dat", DungeonBlocks(true).b);
    Dungeon* d2 = LoadDungeonDM2("dm2.dat", false);
    ASSERT_NE(dynamic_cast<DM2Dungeon*>(d2), nullptr);
    ExpectTorchMap(d2);
    EXPECT_EQ(CurrentDungeon(), d2);
    EXPECT_EQ(g_window, (std::vector<Dungeon*>{d1, d2}));
    delete d1;
}

TEST_F(CurrentDungeonTest, SavedGameDungeonFollowsItsHeader) {
    Bytes save;
    for (int i = 0; i < 42; ++i) save.U8(0xA5);  // saved-game header
    Bytes blocks = DungeonBlocks(false);         // embedded: no checksum
    save.b.insert(save.b.end(), blocks.b.begin(), blocks.b.end());
    dir_.Write("game.sav", save.b);
    Dungeon* d = LoadDungeonDM2("game.sav", true);
    ASSERT_NE(dynamic_cast<DM2Dungeon*>(d), nullptr);
    ExpectTorchMap(d);
    EXPECT_EQ(d->header.randomSeed, 0x1234);
}

TEST_F(CurrentDungeonTest, AMissingFileLeavesAnEmptyCurrentDungeon) {
    Dungeon* d = nullptr;
    qdltest::Captured cap = qdltest::Capture([&] { d = LoadDungeonDM1("nowhere.dat"); });
    EXPECT_NE(cap.err.find("Can't open file nowhere.dat"), std::string::npos);
    ASSERT_NE(dynamic_cast<DM1Dungeon*>(d), nullptr);
    EXPECT_EQ(d->header.mapCount, 0);
    EXPECT_EQ(CurrentDungeon(), d);
    EXPECT_EQ(g_window, (std::vector<Dungeon*>{d}));
}

}  // namespace
