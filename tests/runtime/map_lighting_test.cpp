// Map lighting on engines built here: maps of given sizes with tile grids,
// parties, doors, teleporters, decorations and lights placed by hand, one
// pass run by hand. Covers the party's gaussian, the switches, each kind of
// light and its conditions, maps apart, the corner averages, the grid's
// edges, maps without a grid, the double buffer and the world mutex.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "engine/runtime/vrk_map_lighting.h"
#include "engine/world/vrk_client_interface.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_object_manager.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_rand.h"
#include "engine/world/vrk_view_switches.h"
#include "engine/world/vrk_world.h"
#include "support/test_support.h"

namespace {

constexpr float kTol = 1e-4f;

struct Rgb {
    float r, g, b;
};

// An engine whose maps have the given sizes (border included), ambient 0.5,
// each with a tile grid; the lighting switches at their start values.
class LitWorld {
public:
    explicit LitWorld(std::vector<int> sizes) {
        VRK_FreeLightGrids();  // fresh, zeroed grids
        VRK_CreateLightGrids();
        auto* world = new VRKWorld();
        world->Init(int(sizes.size()));
        for (int m = 0; m < int(sizes.size()); ++m) {
            auto* map = new VRKMap();
            map->AllocPlanes(sizes[size_t(m)], sizes[size_t(m)]);
            map->iNumber = m;
            map->xEngine = &engine;
            map->SetValid(true);
            world->SetMap(map, m);
            engine.GetObjectManager()->CreateTileGrid(m, map->GetWidth(), map->GetHeight());
        }
        engine.SetWorld(world);
        VRKViewSettings& s = VRK_View();
        s.bLightCalculation = 1;
        s.bTorchLight = 1;
        s.bVertexLighting = 1;
        s.bPermanentLight = 0;
        VRKClientInterface::GetInstance()->SetEngine(nullptr);
    }
    ~LitWorld() {
        for (int slot = 0; slot < kVRKPlayerSlots; ++slot) engine.SetPlayer(slot, nullptr);
        VRKViewSettings& s = VRK_View();
        s.bTorchLight = 1;
        s.bPermanentLight = 0;
        s.bLightCalculation = 1;
        s.bVertexLighting = 1;
    }

    template <class T>
    T* Place(T* o, int map, float x, float y) {
        o->iMap = map;
        o->SetPosition({x, y, 0.5f});
        engine.AddObject(o, map, o->GetTileX(), o->GetTileY());
        return o;
    }
    // A party without champions (so with no torch) in the next player slot.
    VRKPlayer* Party(int map, float x, float y) {
        VRKPlayer* p = Place(new VRKPlayer(), map, x, y);
        engine.SetPlayer(players_++, p);
        return p;
    }
    VRKDoor* Door(int map, float x, float y, int type, float openness) {
        VRKDoor* d = Place(new VRKDoor(), map, x, y);
        d->iDoorType = type;
        d->fOpenness = openness;
        return d;
    }
    VRKTeleporter* Teleporter(int map, float x, float y, bool active, bool visible) {
        VRKTeleporter* t = Place(new VRKTeleporter(), map, x, y);
        t->bActive = active;
        t->bVisible = visible;
        return t;
    }
    VRKDecoration* Decoration(int map, float x, float y, int number, bool shown, int objectType = 4) {
        auto* d = new VRKDecoration();
        d->iObjectType = objectType;
        d->iGraphicsNumber = number;
        d->bShown = shown;
        return Place(d, map, x, y);
    }
    VRKLight* Light(int map, float x, float y, Rgb c) {
        VRKLight* l = Place(new VRKLight(), map, x, y);
        l->f3DiffuseColor = {c.r, c.g, c.b};
        return l;
    }

    std::string Pass() {
        return qdltest::Capture([&] { VRK_LightPass(&engine); }).out;
    }
    static Rgb Cell(int map, int x, int y) {
        MapLightsGrid* g = VRK_GetLightGrid(map);
        return {g->GetCell(x, y, 0), g->GetCell(x, y, 1), g->GetCell(x, y, 2)};
    }
    // The renderer's arrays as a frame sees them: it asks for the copy first.
    Rgb Renderer(int x, int y) {
        VRK_UpdateRendererLights(&engine);
        return {VRK_Lighting().xCellLight[x][y][0], VRK_Lighting().xCellLight[x][y][1],
                VRK_Lighting().xCellLight[x][y][2]};
    }
    Rgb Corner(int x, int y) {
        VRK_UpdateRendererLights(&engine);
        return {VRK_Lighting().xCornerLight[x][y][0], VRK_Lighting().xCornerLight[x][y][1],
                VRK_Lighting().xCornerLight[x][y][2]};
    }

    VRKEngine engine;

private:
    int players_ = 0;
};

#define EXPECT_RGB(actual, er, eg, eb)            \
    do {                                          \
        const Rgb a_ = (actual);                  \
        EXPECT_NEAR(a_.r, (er), kTol) << #actual; \
        EXPECT_NEAR(a_.g, (eg), kTol) << #actual; \
        EXPECT_NEAR(a_.b, (eb), kTol) << #actual; \
    } while (0)

TEST(MapLighting, APartyLightsItsMapWithAGaussianOf1Point5) {
    LitWorld w({10});
    w.Party(0, 5, 5);
    w.Pass();
    // Its colour: the start light 0.1 plus the ambient 0.5.
    EXPECT_RGB(LitWorld::Cell(0, 5, 5), 0.6f, 0.6f, 0.6f);
    EXPECT_RGB(LitWorld::Cell(0, 6, 5), 0.4804f, 0.4804f, 0.4804f);
    EXPECT_RGB(LitWorld::Cell(0, 5, 3), 0.2467f, 0.2467f, 0.2467f);
    EXPECT_RGB(LitWorld::Cell(0, 6, 6), 0.6f * std::exp(-2.0f / 4.5f), 0.6f * std::exp(-2.0f / 4.5f),
               0.6f * std::exp(-2.0f / 4.5f));
    // The renderer's array holds the local party's map, [column][row].
    EXPECT_RGB(w.Renderer(6, 5), 0.4804f, 0.4804f, 0.4804f);
    EXPECT_RGB(w.Renderer(5, 3), 0.2467f, 0.2467f, 0.2467f);
}

// The pass lights the grids only; the renderer's arrays take the local
// party's grid when a frame asks, and only when a pass has lit it since.
TEST(MapLighting, TheRendererCopiesTheGridOnlyWhenItAsksAfterANewPass) {
    LitWorld w({10});
    w.Party(0, 5, 5);
    constexpr float kMark = -7.0f;
    VRK_Lighting().xCellLight[5][5][0] = kMark;
    VRK_Lighting().xCornerLight[5][5][0] = kMark;
    w.Pass();
    w.Pass();
    EXPECT_EQ(VRK_Lighting().xCellLight[5][5][0], kMark);  // a pure server copies nothing
    EXPECT_EQ(VRK_Lighting().xCornerLight[5][5][0], kMark);
    EXPECT_TRUE(VRK_UpdateRendererLights(&w.engine));
    EXPECT_NEAR(VRK_Lighting().xCellLight[5][5][0], 0.6f, kTol);
    EXPECT_NE(VRK_Lighting().xCornerLight[5][5][0], kMark);
    VRK_Lighting().xCellLight[5][5][0] = kMark;
    EXPECT_FALSE(VRK_UpdateRendererLights(&w.engine));  // nothing new
    EXPECT_EQ(VRK_Lighting().xCellLight[5][5][0], kMark);
    w.Pass();
    EXPECT_TRUE(VRK_UpdateRendererLights(&w.engine));
    EXPECT_NEAR(VRK_Lighting().xCellLight[5][5][0], 0.6f, kTol);
    // The corners come again when the vertex switch turns back on.
    VRK_View().bVertexLighting = 0;
    EXPECT_TRUE(VRK_UpdateRendererLights(&w.engine));
    VRK_Lighting().xCornerLight[5][5][0] = kMark;
    VRK_View().bVertexLighting = 1;
    EXPECT_TRUE(VRK_UpdateRendererLights(&w.engine));
    EXPECT_NE(VRK_Lighting().xCornerLight[5][5][0], kMark);
}

TEST(MapLighting, TorchLightAndSpellLightsAddToThePartysColour) {
    LitWorld w({10});
    VRKPlayer* p = w.Party(0, 5, 5);
    p->f3TorchLight = {0.5f, 0.4f, 0.1f};
    auto spell = std::make_unique<VRKSpellLight>();
    spell->fIntensity = 1.0f;
    spell->f3Color = {0.0f, 0.0f, 0.3f};
    p->AddSpellLight(spell.get());
    w.Pass();
    EXPECT_RGB(LitWorld::Cell(0, 5, 5), 1.1f, 1.0f, 1.0f);
    EXPECT_RGB(w.Renderer(5, 5), 1.0f, 1.0f, 1.0f);  // clamped for the renderer
}

TEST(MapLighting, SwitchesTorchOffFullBrightAndNoPass) {
    LitWorld w({10});
    w.Party(0, 5, 5);
    VRK_View().bTorchLight = 0;
    w.Pass();
    EXPECT_RGB(LitWorld::Cell(0, 5, 5), 0, 0, 0);
    EXPECT_RGB(LitWorld::Cell(0, 0, 0), 0, 0, 0);
    VRK_View().bPermanentLight = 1;
    w.Pass();
    EXPECT_RGB(LitWorld::Cell(0, 5, 5), 1, 1, 1);
    EXPECT_RGB(LitWorld::Cell(0, 10, 10), 1, 1, 1);  // the region is the map's size plus 1
    EXPECT_RGB(LitWorld::Cell(0, 11, 10), 0, 0, 0);
    // With the pass switched off nothing changes.
    VRK_View().bPermanentLight = 0;
    VRK_View().bLightCalculation = 0;
    w.Pass();
    EXPECT_RGB(LitWorld::Cell(0, 5, 5), 1, 1, 1);
}

// The switch operations flip what the lighting pass reads: the engine's own
// switches, whichever thread the pass runs on.
TEST(MapLighting, TheSwitchOperationsReachThePass) {
    LitWorld w({10});
    w.Party(0, 5, 5);
    auto flip = [&](uint8_t (*op)(VRKEngine*)) { qdltest::Capture([&] { op(&w.engine); }); };
    flip(VRK_SwitchTorchLight);  // off
    w.Pass();
    EXPECT_RGB(LitWorld::Cell(0, 5, 5), 0, 0, 0);
    flip(VRK_SwitchPermanentLight);  // on
    w.Pass();
    EXPECT_RGB(LitWorld::Cell(0, 5, 5), 1, 1, 1);
    flip(VRK_SwitchPermanentLight);  // off
    flip(VRK_SwitchLightCalculation);  // off: the pass changes nothing
    w.Pass();
    EXPECT_RGB(LitWorld::Cell(0, 5, 5), 1, 1, 1);
    flip(VRK_SwitchLightCalculation);  // on
    flip(VRK_SwitchTorchLight);        // on
    w.Pass();
    EXPECT_NEAR(LitWorld::Cell(0, 5, 5).r, 0.6f, kTol);
    // Vertex lighting off: the renderer's corners are not filled.
    constexpr float kMark = -7.0f;
    flip(VRK_SwitchVertexLighting);
    w.Pass();
    VRK_Lighting().xCornerLight[5][5][0] = kMark;
    VRK_UpdateRendererLights(&w.engine);
    EXPECT_EQ(VRK_Lighting().xCornerLight[5][5][0], kMark);
    flip(VRK_SwitchVertexLighting);
    w.Pass();
    VRK_UpdateRendererLights(&w.engine);
    EXPECT_NE(VRK_Lighting().xCornerLight[5][5][0], kMark);
}

TEST(MapLighting, DoorsTeleportersDecorationsAndLightsAddTheirTerms) {
    LitWorld w({20});
    w.Party(0, 10, 10);
    VRK_View().bTorchLight = 0;  // only the other lights
    w.Door(0, 2, 2, 3, 0.5f);             // a half-open flickering door
    w.Door(0, 2, 8, 1, 0.0f);             // another kind: nothing
    w.Teleporter(0, 16, 16, true, true);
    w.Teleporter(0, 16, 8, true, false);  // not visible: nothing
    w.Teleporter(0, 8, 16, false, true);  // not active: nothing
    w.Decoration(0, 16, 2, 46, true);     // a lit torch holder
    w.Decoration(0, 12, 16, 46, false);   // unlit: nothing
    w.Decoration(0, 2, 12, 43, true);
    w.Decoration(0, 12, 9, 46, true, 5);  // a floor element: nothing
    w.Light(0, 9, 9, {0.2f, 0.3f, 0.4f});
    w.Pass();
    const float door1 = 0.475f * std::exp(-1.0f / 0.18f), half1 = std::exp(-1.0f / 0.5f);
    const float unit1 = std::exp(-0.5f), unit3 = std::exp(-4.5f);
    EXPECT_RGB(LitWorld::Cell(0, 2, 2), 0.475f, 0.475f, 0.0f);
    EXPECT_RGB(LitWorld::Cell(0, 3, 2), door1, door1, 0.0f);
    EXPECT_RGB(LitWorld::Cell(0, 2, 8), 0, 0, 0);
    EXPECT_RGB(LitWorld::Cell(0, 16, 16), 0.1f, 0.4f, 0.75f);
    EXPECT_RGB(LitWorld::Cell(0, 16, 15), 0.1f * half1, 0.4f * half1, 0.75f * half1);
    EXPECT_RGB(LitWorld::Cell(0, 16, 8), 0, 0, 0);
    EXPECT_RGB(LitWorld::Cell(0, 8, 16), 0, 0, 0);
    EXPECT_RGB(LitWorld::Cell(0, 16, 2), 2.0f, 1.6f, 0.2f);
    EXPECT_RGB(LitWorld::Cell(0, 16, 1), 2.0f * half1, 1.6f * half1, 0.2f * half1);
    EXPECT_RGB(LitWorld::Cell(0, 12, 16), 0, 0, 0);
    EXPECT_RGB(LitWorld::Cell(0, 2, 12), 0.01f, 0.01f, 0.05f);
    EXPECT_RGB(LitWorld::Cell(0, 9, 9), 0.2f, 0.3f, 0.4f);
    EXPECT_RGB(LitWorld::Cell(0, 8, 9), 0.2f * unit1, 0.3f * unit1, 0.4f * unit1);
    EXPECT_RGB(LitWorld::Cell(0, 12, 9), 0.2f * unit3, 0.3f * unit3, 0.4f * unit3);
    // Spots of sigma 0.5 end past 3 squares: the torch holder lights 3
    // squares down, not 4.
    EXPECT_GT(LitWorld::Cell(0, 16, 5).r, 1e-8f);
    EXPECT_FLOAT_EQ(LitWorld::Cell(0, 16, 6).r, 0.2f * std::exp(-(49.0f + 9.0f) / 2.0f));  // the light's alone
}

TEST(MapLighting, PartiesAndLightsOnAnotherMapLightOnlyTheirOwn) {
    LitWorld w({10, 10});
    w.Party(0, 5, 5);
    w.Party(1, 5, 5);
    w.Light(1, 6, 5, {1, 1, 1});
    w.Door(1, 4, 5, 3, 0.0f);
    w.Pass();
    EXPECT_RGB(LitWorld::Cell(0, 5, 5), 0.6f, 0.6f, 0.6f);
    EXPECT_RGB(LitWorld::Cell(0, 6, 5), 0.4804f, 0.4804f, 0.4804f);
    EXPECT_GT(LitWorld::Cell(1, 6, 5).r, 1.4f);
    // The renderer's arrays show the local party's map (player 0's, map 0),
    // not the map lit last.
    EXPECT_RGB(w.Renderer(6, 5), 0.4804f, 0.4804f, 0.4804f);
    // The client interface's party decides when it belongs to this engine.
    VRKClientInterface* ui = VRKClientInterface::GetInstance();
    ui->SetEngine(&w.engine);
    ui->SetPlayer(w.engine.GetPlayer(1));
    w.Pass();
    EXPECT_GT(w.Renderer(6, 5).r, 0.99f);
    ui->SetEngine(nullptr);
    ui->SetPlayer(nullptr);
}

TEST(MapLighting, CornersAverageFourCellsAndDivideBy4AtTheEdges) {
    LitWorld w({10});
    w.Party(0, 5, 5);
    VRK_View().bTorchLight = 0;
    VRK_View().bPermanentLight = 1;
    w.Pass();
    EXPECT_RGB(w.Corner(0, 0), 0.25f, 0.25f, 0.25f);  // one cell / 4
    EXPECT_RGB(w.Corner(5, 0), 0.5f, 0.5f, 0.5f);
    EXPECT_RGB(w.Corner(5, 5), 1, 1, 1);
    EXPECT_RGB(w.Corner(11, 11), 0.25f, 0.25f, 0.25f);  // past the region's corner
    float rgb[3];
    VRK_SampleVertexLight(rgb, kVRKLightGridSize, kVRKLightGridSize);
    EXPECT_EQ(rgb[0], VRK_Lighting().xCellLight[258][258][0] / 4.0f);
    // Without vertex lighting the corners are left as they were.
    VRK_View().bPermanentLight = 0;
    VRK_View().bVertexLighting = 0;
    w.Pass();
    EXPECT_RGB(w.Renderer(5, 5), 0, 0, 0);
    EXPECT_RGB(w.Corner(5, 5), 1, 1, 1);
}

TEST(MapLighting, AMapAsLargeAsTheGridStaysInsideIt) {
    LitWorld w({kVRKLightGridSize});
    w.Party(0, 258, 258);
    w.Light(0, 258, 0, {1, 0, 0});
    w.Teleporter(0, 0, 258, true, true);
    VRK_View().bPermanentLight = 1;
    w.Pass();
    EXPECT_GT(LitWorld::Cell(0, 258, 258).r, 1.5f);
    EXPECT_GT(LitWorld::Cell(0, 258, 0).r, 1.9f);
    EXPECT_RGB(w.Corner(kVRKLightGridSize, kVRKLightGridSize), 0.25f, 0.25f, 0.25f);
    EXPECT_RGB(w.Corner(0, 0), 0.25f, 0.25f, 0.25f);
}

TEST(MapLighting, AMapWithoutAGridSaysSoOnceAndCounts) {
    LitWorld w(std::vector<int>(21, 6));
    w.Party(20, 2, 2);
    const int before = VRK_GetMissingGridCount(20);
    const std::string first = w.Pass(), second = w.Pass();
    EXPECT_EQ(VRK_GetMissingGridCount(20), before + 2);
    if (before == 0) {
        EXPECT_NE(first.find("NO LIGTH GRID, CANNOT UPDATE\n"), std::string::npos) << first;
    }
    EXPECT_EQ(second.find("NO LIGTH GRID"), std::string::npos) << second;
    EXPECT_EQ(VRK_GetLightGrid(20), nullptr);
    EXPECT_EQ(VRK_GetLightGrid(-1), nullptr);
    EXPECT_NE(VRK_GetLightGrid(15), nullptr);
}

TEST(MapLighting, GridReadsOutsideGiveZeroAndTheBuffersSwap) {
    MapLightsGrid g;
    EXPECT_EQ(g.GetCell(0, 0, 0), 0.0f);  // not created
    ASSERT_TRUE(g.Create(4, 3));
    g.SetCell(1, 2, 1, 0.7f);
    EXPECT_EQ(g.GetCell(1, 2, 1), 0.0f);  // written to the back
    g.Swap();
    EXPECT_EQ(g.GetCell(1, 2, 1), 0.7f);
    g.AddCell(1, 2, 1, -5.0f);  // the back is the old front: 0, kept at 0
    g.AddCell(3, 0, 2, 0.25f);
    g.Swap();
    EXPECT_EQ(g.GetCell(1, 2, 1), 0.0f);
    EXPECT_EQ(g.GetCell(3, 0, 2), 0.25f);
    for (auto [x, y, c] :
         std::vector<std::tuple<int, int, int>>{{-1, 0, 0}, {4, 0, 0}, {0, 3, 0}, {0, 0, 3}, {0, 0, -1}}) {
        EXPECT_EQ(g.GetCell(x, y, c), 0.0f) << x << "," << y << "," << c;
        g.SetCell(x, y, c, 1.0f);  // ignored
        g.AddCell(x, y, c, 1.0f);
    }
    EXPECT_EQ(g.GetCorner(4, 3, 2), 0.0f);
    EXPECT_EQ(g.GetCorner(5, 3, 0), 0.0f);
    g.Release();
    EXPECT_FALSE(g.IsValid());
    EXPECT_EQ(g.GetCell(3, 0, 2), 0.0f);

    EXPECT_EQ(VRK_TileHighlight(3, 4), 0);
    EXPECT_EQ(VRK_TileHighlight(32, 0), 0);
    EXPECT_EQ(VRK_TileHighlight(-1, 0), 0);
    EXPECT_EQ(VRK_TileHighlight(0, 1000), 0);
}

TEST(MapLighting, GaussiansAndTheLampFlicker) {
    EXPECT_FLOAT_EQ(VRK_Gaussian(0, 1.5f), 1.0f);
    EXPECT_FLOAT_EQ(VRK_Gaussian(1, 1.5f), std::exp(-1.0f / 4.5f));
    EXPECT_FLOAT_EQ(VRK_Gaussian(3, 0.5f), std::exp(-18.0f));
    EXPECT_EQ(VRK_Gaussian(3.01f, 0.5f), 0.0f);
    EXPECT_GT(VRK_Gaussian(3.01f, 0.6f), 0.0f);
    EXPECT_FLOAT_EQ(VRK_GaussianUnit(2), std::exp(-2.0f));
    EXPECT_FLOAT_EQ(VRK_Gaussian2D(1, 1), std::exp(-1.0f) / std::sqrt(6.283138f));
    // The flicker restarts at 0.75 and climbs by less than 0.0625 before
    // its next restart.
    VRK_SeedRand(7);
    VRK_LampFlicker();
    int restarts = 0;
    for (int i = 0; i < 200; ++i) {
        const float v = VRK_LampFlicker();
        restarts += v == 0.75f ? 1 : 0;
        EXPECT_GE(v, 0.75f);
        EXPECT_LT(v, 0.75f + 0.0625f);
    }
    EXPECT_GT(restarts, 10);
}

TEST(MapLighting, ThePassHoldsTheWorldMutex) {
    LitWorld w({10});
    w.Party(0, 5, 5);
    std::atomic<bool> done{false};
    std::unique_lock<std::recursive_mutex> hold(w.engine.WorldMutex());
    const int count = VRK_GetLightPassCount();
    std::thread pass([&] {
        VRK_LightPass(&w.engine);
        done = true;
    });
    EXPECT_FALSE(qdltest::WaitFor([&] { return done.load(); }, 100));
    hold.unlock();
    pass.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(VRK_GetLightPassCount(), count + 1);
    EXPECT_RGB(LitWorld::Cell(0, 5, 5), 0.6f, 0.6f, 0.6f);
}

}  // namespace
