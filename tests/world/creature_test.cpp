// Creatures worked by hand on the two-map world: their turns (steps inside
// and out of their tile, blocks, missiles, teleporters), their blows on a
// party next to them, their death, their hit points and spell keys.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/pointer_list.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_network_queue.h"
#include "engine/world/vrk_rand.h"
#include "engine_fixture.h"
#include "recording_shooter.h"
#include "world_fixtures.h"

using vrkfix::RecordingShooter;

namespace {

using vrkfix::SoundCall;

// Puts itself in as the network queue while it lives and hands the earlier queue back when it
// goes, so texts sent by the code under test end up in a list. texts is declared before previous
// because members are built in that order: the list exists by the time the queue is installed.
struct RecordingQueue : VRKNetworkQueue {
    RecordingQueue() : previous(VRK_SetNetworkQueue(this)) {}
    ~RecordingQueue() override { VRK_SetNetworkQueue(previous); }
    bool Queue(const char* text) override {
        texts.push_back(text);
        return true;
    }
    std::vector<std::string> texts;
    VRKNetworkQueue* previous;
};

// A creature with its own update that the live set still follows.
template <class T>
struct Tracked : T {
    explicit Tracked(vrkfix::ProbeSet* s) : set(s) { set->alive.insert(this); }
    ~Tracked() override { set->alive.erase(this); }
    vrkfix::ProbeSet* set;
};

// Engine cells of map 0: floor from (2, 2) to (7, 5); walls round it; an
// open pit at (4, 3), a door square at (6, 4), a closed trick wall at (3, 5).
struct LiveSet {
    vrkfix::ProbeSet probes;  // outlives the engine, which deletes the objects
};

// LiveSet has to stay the first base. Bases are built in order and destroyed in reverse, so the
// probe set is still there when the engine deletes its objects and their destructors erase
// themselves from it.
struct CreatureWorld : LiveSet, vrkfix::TwoMapWorld {
    vrkfix::RecordingAudio audio;
    RecordingQueue queue;
    std::vector<VRKChampion*> champions;  // the parties do not own them

    // The definition tables are global and some tests write rows into them, so they are cleared on
    // the way in and on the way out. The fixed seed makes the draws repeatable in tests that set
    // no seed of their own.
    CreatureWorld() {
        worldtest::ResetAllDefinitions();
        VRK_SeedRand(43);
    }
    ~CreatureWorld() {
        for (VRKChampion* c : champions) delete c;
        worldtest::ResetAllDefinitions();
    }

    // Map and position are set first, because the tile handed to AddObject is worked out from the
    // position. The engine owns o afterwards and deletes it.
    template <class T>
    T* Place(T* o, int map, float x, float y) {
        o->iMap = map;
        o->SetPosition({x, y, 0.5f});
        engine.AddObject(o, map, o->GetTileX(), o->GetTileY());
        return o;
    }
    VRKCreature* Creature(int x, int y, int cell = 0) {
        auto* c = Place(new Tracked<VRKCreature>(&probes), 0, float(x), float(y));
        c->bInitialised = 1;
        c->iCellIndex = cell;
        return c;
    }
    // A party with champions of the given health in slots 0.., in an engine
    // player slot of its own.
    VRKPlayer* Party(int x, int y, std::vector<float> health) {
        auto* p = Place(new vrkfix::Probe<VRKPlayer>(&probes, kVRKClassPlayer), 0, float(x), float(y));
        // The number of parties made so far is the next slot: the first party goes to slot 0, the
        // second to slot 1. The push_back has to come after this line.
        engine.SetPlayer(int(parties.size()), p);
        parties.push_back(p);
        for (size_t i = 0; i < health.size(); ++i) {
            auto* c = new VRKChampion();
            c->fHealth = c->fMaxHealth = health[i];
            p->axChampions[i] = c;
            champions.push_back(c);
        }
        return p;
    }
    // Seeds the random source so that the next draw mod 4 is direction d.
    static void NextDirection(int d) {
        // Tries seeds 1, 2, 3 and so on until the first draw fits.
        for (uint64_t seed = 1;; ++seed) {
            VRK_SeedRand(seed);
            if (VRK_Rand() % 4 == d) {
                // Seeding again takes back the trial draw, so that the creature gets the same
                // number as its first.
                VRK_SeedRand(seed);
                return;
            }
        }
    }
    // One update that is a turn.
    static void Turn(VRKCreature* c, int direction) {
        // With the timer at 0 the next update takes the turn instead of waiting. The seed is set
        // last, right before the update, because the creature has to get the wanted direction as
        // its first draw.
        c->iTurnTimer = 0;
        NextDirection(direction);
        c->UpdateCycle(true);
    }
    std::vector<VRKPlayer*> parties;
};

// A timer of 10 goes down to 0 in ten updates and the eleventh is the turn, hence timer + 1.
TEST(Creature, FreshCreatureWaitsTenToNineteenUpdatesForItsFirstTurn) {
    CreatureWorld w;
    std::set<int> firstTurns;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        VRK_SeedRand(seed);
        VRKCreature* c = w.Creature(3, 3);
        const int timer = c->iTurnTimer;
        ASSERT_GE(timer, 10);
        ASSERT_LE(timer, 19);
        // A turn is the update after which the timer did not just count down.
        int updates = 0, before = 0;
        do {
            before = c->iTurnTimer;
            c->UpdateCycle(true);
            ++updates;
        } while (before - 1 >= 0 && c->iTurnTimer == before - 1 && updates < 40);
        firstTurns.insert(updates);
        EXPECT_EQ(updates, timer + 1) << "seed " << seed;
        c->MarkForDestruction();
        w.engine.SweepMap(0);
    }
    // The bounds alone would also hold for a constant; several different waits over 40 seeds show
    // that the timer is drawn.
    EXPECT_GT(firstTurns.size(), 3u);
}

// Two turns north show both kinds of step: cell 1 to cell 0 keeps the tile (3, 3), cell 0 to cell
// 1 crosses to (3, 2). Both make the move sound.
TEST(Creature, CellStepsStayInTheTileUntilTheCellTableSaysLeave) {
    CreatureWorld w;
    VRKCreature* c = w.Creature(3, 3, 1);  // south-east cell
    CreatureWorld::Turn(c, 0);             // north from cell 1: stays, cell 0
    EXPECT_EQ(c->GetTileX(), 3);
    EXPECT_EQ(c->GetTileY(), 3);
    EXPECT_EQ(c->iCellIndex, 0);
    EXPECT_EQ(c->iDirection, 0);
    ASSERT_EQ(w.audio.calls.size(), 1u);  // the move sound, at its own tile
    EXPECT_EQ(w.audio.calls[0].volume, 100);
    EXPECT_EQ(w.audio.calls[0].x, 3);
    EXPECT_GE(c->iTurnTimer, 100);
    EXPECT_LE(c->iTurnTimer, 200);

    CreatureWorld::Turn(c, 0);  // north from cell 0: the tile above, cell 1
    EXPECT_EQ(c->GetTileX(), 3);
    EXPECT_EQ(c->GetTileY(), 2);
    EXPECT_EQ(c->iCellIndex, 1);
    ASSERT_EQ(w.audio.calls.size(), 2u);
    EXPECT_EQ(w.audio.calls[1].y, 2);
    EXPECT_EQ(vrkfix::CheckLists(w.engine, w.probes.alive), "");
}

TEST(Creature, RandomWalkFollowsTheCellTablesAndIsFixedBySeed) {
    auto walk = [](uint64_t seed) {
        CreatureWorld w;
        // The world's constructor seeds the source too, so the wanted seed is set after it, and
        // before the creature is made, because its first timer is also drawn.
        VRK_SeedRand(seed);
        VRKCreature* c = w.Creature(4, 4);
        std::vector<std::tuple<int, int, int>> path = {{4, 4, 0}};
        // A step is followed by a wait of 100 to 200 updates, so 4000 updates hold roughly 20 to
        // 40 steps, which the size check below counts on.
        for (int update = 0; update < 4000; ++update) {
            const int x = c->GetTileX(), y = c->GetTileY(), cell = c->iCellIndex;
            c->UpdateCycle(true);
            const int nx = c->GetTileX(), ny = c->GetTileY();
            if (nx == x && ny == y && c->iCellIndex == cell) continue;
            const int d = c->iDirection;
            static const int kDx[4] = {0, 1, 0, -1}, kDy[4] = {-1, 0, 1, 0};
            // cell is the cell before the step and d the direction just taken; the two together
            // decide the new cell and whether the tile changes.
            EXPECT_EQ(c->iCellIndex, VRKCreature::NextCell(d, cell));
            if (VRKCreature::LeavesTile(d, cell)) {
                EXPECT_EQ(nx, x + kDx[d]);
                EXPECT_EQ(ny, y + kDy[d]);
            } else {
                EXPECT_EQ(nx, x);
                EXPECT_EQ(ny, y);
            }
            EXPECT_FALSE(w.engine.IsSolid(nx, ny, 0));
            EXPECT_FALSE(w.engine.IsOpenPit(nx, ny, 0));
            path.emplace_back(nx, ny, c->iCellIndex);
        }
        EXPECT_EQ(vrkfix::CheckLists(w.engine, w.probes.alive), "");
        return path;
    };
    const auto a = walk(7);
    EXPECT_GT(a.size(), 20u);
    std::set<std::pair<int, int>> squares;
    for (const auto& [x, y, cell] : a) squares.insert({x, y});
    EXPECT_GT(squares.size(), 2u) << "the walk leaves its first square";
    EXPECT_EQ(walk(7), a);
    EXPECT_NE(walk(8), a);
}

// The party to the east comes before the one to the north by the search order, not by the draw, so
// all four directions are tried. The champion hit may be either living one, so the test adds up
// the losses and expects 10 in all.
TEST(Creature, StrikesTheFirstPartyEastSouthWestNorthAndOneLivingChampionLosesTen) {
    CreatureWorld w;
    VRKCreature* c = w.Creature(5, 3);
    VRKPlayer* east = w.Party(6, 3, {30, 0, 30});  // slot 1 dead already
    VRKPlayer* north = w.Party(5, 2, {30});
    for (int d = 0; d < 4; ++d) {  // whatever the draw, the eastern party is struck
        // Health is put back before another round, with slot 1 kept at 0, or the losses would pile
        // up.
        for (VRKChampion* ch : w.champions) ch->fHealth = ch == east->axChampions[1] ? 0.0f : 30.0f;
        w.audio.calls.clear();
        c->iAttackCooldown = 0;
        CreatureWorld::Turn(c, d);
        float lost = 0;
        for (int i = 0; i < 3; ++i) lost += (i == 1 ? 0.0f : 30.0f) - east->axChampions[i]->fHealth;
        EXPECT_FLOAT_EQ(lost, 10.0f) << "direction " << d;
        EXPECT_FLOAT_EQ(east->axChampions[1]->fHealth, 0.0f);
        EXPECT_FLOAT_EQ(north->axChampions[0]->fHealth, 30.0f);
        EXPECT_EQ(c->GetTileX(), 5);  // a blow is the whole turn
        EXPECT_EQ(c->GetTileY(), 3);
        EXPECT_EQ(c->iAttackCooldown, 1);
        EXPECT_GE(c->iTurnTimer, 50);
        EXPECT_LE(c->iTurnTimer, 100);
        ASSERT_FALSE(w.audio.calls.empty());
        EXPECT_EQ(w.audio.calls.back(), (SoundCall{1550, 0, 5, 3, 255, 0}));
    }
}

// The creature is boxed in at the corner of the floor, so a turn without a blow cannot become a
// step. Over three turns the champion's health goes from 40 to 30, stays at 30, then drops to 20.
TEST(Creature, BlowsComeAtMostEverySecondTurnAndOnlyWhenStriking) {
    CreatureWorld w;
    VRKCreature* c = w.Creature(2, 2);
    c->iCellMode = 1;  // whole-tile steps
    w.Creature(2, 3);  // south blocked by a creature, east by the party, north and west by walls
    VRKPlayer* target = w.Party(3, 2, {40});
    CreatureWorld::Turn(c, 0);
    EXPECT_FLOAT_EQ(target->axChampions[0]->fHealth, 30.0f);
    EXPECT_EQ(c->iAttackCooldown, 1);
    CreatureWorld::Turn(c, 0);  // cooldown 1: no blow, and it cannot move either
    EXPECT_FLOAT_EQ(target->axChampions[0]->fHealth, 30.0f);
    EXPECT_EQ(c->iAttackCooldown, 0);
    CreatureWorld::Turn(c, 0);
    EXPECT_FLOAT_EQ(target->axChampions[0]->fHealth, 20.0f);

    c->iBehaviour = 0;  // not striking: the party is left alone
    // The last blow set the cooldown again; with it cleared, iBehaviour is what holds the blow
    // back.
    c->iAttackCooldown = 0;
    CreatureWorld::Turn(c, 0);
    EXPECT_FLOAT_EQ(target->axChampions[0]->fHealth, 20.0f);
}

// A turn with no way out does not set a new wait. The timer stays below zero, so the following
// update is a turn again. Walls close north and west, creatures east and south, so the drawn
// direction does not matter.
TEST(Creature, BlockedCreatureTriesAgainAtTheNextUpdateSilently) {
    CreatureWorld w;
    VRKCreature* c = w.Creature(2, 2);
    c->iCellMode = 1;
    w.Creature(3, 2);
    w.Creature(2, 3);
    c->iTurnTimer = 0;
    for (int i = 0; i < 12; ++i) {
        c->UpdateCycle(true);
        EXPECT_LT(c->iTurnTimer, 0) << "update " << i;
        EXPECT_EQ(c->GetTileX(), 2);
        EXPECT_EQ(c->GetTileY(), 2);
    }
    EXPECT_TRUE(w.audio.calls.empty());
}

// The step is called off, so position and sounds stay as they were, yet the timer starts again at
// 100 or more. A tile blocked by a creature leaves the timer below zero instead.
TEST(Creature, MissileOnTheFreeTileStopsTheStepButResetsTheTimer) {
    CreatureWorld w;
    VRKCreature* c = w.Creature(4, 4);
    c->iCellMode = 1;
    auto* missile = w.Place(new vrkfix::Probe<VRKMissile>(&w.probes, kVRKClassSpellMissile), 0, 5.0f, 4.0f);
    (void)missile;
    CreatureWorld::Turn(c, 1);  // east, onto the missile's tile
    EXPECT_EQ(c->GetTileX(), 4);
    EXPECT_TRUE(w.audio.calls.empty());
    EXPECT_GE(c->iTurnTimer, 100);
}

TEST(Creature, TeleporterThatTakesCreaturesCarriesItToTheTargetMapSilently) {
    CreatureWorld w;
    VRKCreature* c = w.Creature(4, 4);
    c->iCellMode = 1;
    auto* t = w.Place(new vrkfix::Probe<VRKTeleporter>(&w.probes, kVRKClassTeleporter), 0, 5.0f, 4.0f);
    t->bScopeCreatures = 1;
    t->iTargetMap = 1;
    t->iTargetX = 3;
    t->iTargetY = 4;
    c->f3Position.z = 0.2f;
    CreatureWorld::Turn(c, 1);
    EXPECT_EQ(c->iMap, 1);
    EXPECT_EQ(c->GetTileX(), 3);
    EXPECT_EQ(c->GetTileY(), 4);
    EXPECT_FLOAT_EQ(c->f3Position.z, 0.5f);
    EXPECT_EQ(w.engine.FindCreatureAt(1, 3, 4), c);
    EXPECT_EQ(w.engine.FindCreatureAt(0, 4, 4), nullptr);
    // The move sound has volume 100; other sounds may be played here, so the test looks for that
    // volume instead of an empty list.
    for (const SoundCall& s : w.audio.calls) EXPECT_NE(s.volume, 100) << "no move sound";
    EXPECT_EQ(vrkfix::CheckLists(w.engine, w.probes.alive), "");

    // A teleporter for items only is walked over.
    VRKCreature* d = w.Creature(4, 3);
    d->iCellMode = 1;
    auto* t2 = w.Place(new vrkfix::Probe<VRKTeleporter>(&w.probes, kVRKClassTeleporter), 0, 5.0f, 3.0f);
    t2->bScopeItems = 1;
    // d was put by hand on the pit square (4, 3) and steps east to (5, 3), where the teleporter
    // takes items; it stays there on map 0.
    CreatureWorld::Turn(d, 1);
    EXPECT_EQ(d->iMap, 0);
    EXPECT_EQ(d->GetTileX(), 5);
}

TEST(Creature, KilledCreatureDiesAtItsNextUpdateIntoOneExplosion) {
    CreatureWorld w;
    w.Party(2, 2, {50});  // the local party on map 0: the tick works this map
    VRKCreature* c = w.Creature(5, 3);
    c->iSerial = 7;
    // An x of 5.6 tells two roundings apart. The tile is the nearest one, (6, 3), used for the
    // sound and the explosion's list; the queued text cuts 5.6 to 5 and says K05.
    c->SetPosition({5.6f, 3.2f, 0.5f});
    c->fHealth = 0.0f;
    EXPECT_TRUE(c->UpdateCycle(true));
    EXPECT_TRUE(c->bMarkedForDestruction);
    ASSERT_EQ(w.audio.calls.size(), 2u);
    EXPECT_EQ(w.audio.calls[0], (SoundCall{401, 0, 6, 3, 200, 250}));
    EXPECT_EQ(w.audio.calls[1].sound, 403);
    EXPECT_EQ(w.audio.calls[1].volume, 100);
    ASSERT_EQ(w.queue.texts.size(), 1u);
    EXPECT_EQ(w.queue.texts[0], "[C007K05Y03]");
    VRKObjectList* explosions = w.engine.GetObjectManager()->GetClassList(kVRKClassExplosion);
    ASSERT_EQ(explosions->GetUseCount(), 1);
    VRKObject* e = nullptr;
    // A slot may hold null, so the search runs over the slot count and stops at the first object;
    // the use count of 1 above means there is one.
    for (int i = 0; i < explosions->GetSlotCount() && e == nullptr; ++i) e = explosions->GetObjectAt(i);
    EXPECT_FLOAT_EQ(e->f3Position.x, 5.6f);
    EXPECT_TRUE(w.engine.GetTileList(0, 6, 3)->Contains(e));

    EXPECT_FALSE(c->Die());  // marked already: nothing more
    EXPECT_EQ(w.audio.calls.size(), 2u);
    EXPECT_FALSE(c->UpdateCycle(true));
    w.engine.Tick();
    // c has been deleted by now; its pointer serves only as a key for the lookup.
    EXPECT_EQ(w.probes.alive.count(c), 0u) << "the sweep deleted it";
}

TEST(Creature, NetReportQueuesEveryStepOfACreatureOnTheLocalPartysMap) {
    CreatureWorld w;
    w.Party(7, 5, {50});
    VRKCreature* c = w.Creature(4, 4);
    c->iCellMode = 1;
    c->iSerial = 12;
    w.engine.bCreatureNetReport = 1;
    CreatureWorld::Turn(c, 1);
    // Lowered before the asserts, because a failing ASSERT returns from the test at once.
    w.engine.bCreatureNetReport = 0;
    ASSERT_EQ(w.queue.texts.size(), 1u);
    // The text names (4, 4), the square the creature starts from, although the turn is drawn to
    // the east. Unlike the death text it ends with a newline.
    EXPECT_EQ(w.queue.texts[0], "[C012X04Y04]\n");
}

TEST(Creature, HitPointsComeFromTheDefinitionRowAndTheLevel) {
    CreatureWorld w;
    // The maximum is base times level plus a draw from 0 to random, and at least 1. Base 4, random
    // 3, level 2 gives 8 to 11, so the draw is not multiplied by the level. A random of -3 adds
    // nothing to 5; base -4 at level 3 would be -12 and becomes 1.
    struct Case {
        int base, random, level, low, high;
    } cases[] = {{4, 3, 2, 8, 11}, {0, 0, 1, 1, 1}, {5, -3, 1, 5, 5}, {-4, 0, 3, 1, 1}};
    for (const Case& k : cases) {
        VRKCreatureDef* def = GetCreatureDef(6, 0);
        def->iHitPointsBase = k.base;
        def->iHitPointsRandom = k.random;
        std::set<int> seen;
        for (uint64_t seed = 1; seed <= 60; ++seed) {
            VRK_SeedRand(seed);
            VRKCreature c;
            c.SetType(6);
            c.InitFromDefinition(k.level);
            EXPECT_FLOAT_EQ(c.fHealth, c.fMaxHealth);
            seen.insert(int(c.fMaxHealth));
        }
        EXPECT_EQ(*seen.begin(), k.low) << k.base << "/" << k.random;
        EXPECT_EQ(*seen.rbegin(), k.high) << k.base << "/" << k.random;
    }
    // A row never loaded (the tables not read yet) gives 1 hit point.
    VRKCreature early;
    early.SetType(40);
    early.InitFromDefinition(1);
    EXPECT_FLOAT_EQ(early.fMaxHealth, 1.0f);
}

TEST(Creature, SpellKeysByTypeAppendedOnEveryInitialisation) {
    CreatureWorld w;
    auto keys = [](const VRKCreature& c) {
        std::vector<std::string> k;
        for (int i = 0; i < c.xSpellList->Count(); ++i) k.push_back(static_cast<const char*>(c.xSpellList->Get(i)));
        return k;
    };
    VRKCreature c;
    c.SetType(23);
    c.InitFromDefinition(1);
    const std::vector<std::string> four = {"SFIRBALL", "SPOISCLD", "SPOISBLT", "SLGHTNNG"};
    EXPECT_EQ(keys(c), four);
    c.InitFromDefinition(1);
    std::vector<std::string> eight = four;
    eight.insert(eight.end(), four.begin(), four.end());
    EXPECT_EQ(keys(c), eight);
    c.InitFromDefinition(1);  // the list holds ten at most
    EXPECT_EQ(c.xSpellList->Count(), 10);

    struct Case {
        int type;
        std::vector<std::string> keys;
    } cases[] = {{1, {"SPOISBLB"}},
                 {3, {"SZO", "SLGHTNNG"}},
                 {14, {"SZO", "SFIRBALL", "SPOISBLT"}},
                 {19, {"SZO", "SFIRBALL", "SPOISCLD", "SLGHTNNG"}},
                 {22, {"SFIRBALL"}},
                 {24, {"SFIRBALL"}},
                 {2, {}},
                 {0, {}}};
    for (const Case& k : cases) {
        VRKCreature d;
        d.SetType(k.type);
        d.InitFromDefinition(1);
        EXPECT_EQ(keys(d), k.keys) << "type " << k.type;
    }
}

TEST(Creature, LookDirectionAndManaPaidSpells) {
    // The quarters begin at 45, 135 and 225, and these bounds belong to the quarter they open, but
    // 315 still counts as 3 and 316 is back at 0. A heading of -90 is not wrapped to 270 and gives
    // 0.
    struct Case {
        float heading;
        int look;
    } cases[] = {{0, 0}, {44.9f, 0}, {45, 1}, {134, 1}, {135, 2}, {225, 3}, {315, 3}, {316, 0}, {-90, 0}};
    for (const Case& k : cases) {
        VRKCreature c;
        c.f3HeadRotation.z = k.heading;
        EXPECT_EQ(c.GetLookDirection(), k.look) << k.heading;
    }
    VRKCreature c;
    // A cast costs 1 mana. With 0.5 it is refused and nothing is taken; 2 becomes 1.
    c.fMana = 0.5f;
    EXPECT_FALSE(c.CastSpell(1, 0, "SFIRBALL"));
    EXPECT_FLOAT_EQ(c.fMana, 0.5f);
    c.fMana = 2.0f;
    EXPECT_TRUE(c.CastSpell(1, 0, "SFIRBALL"));  // no engine: paid, not shot
    EXPECT_FLOAT_EQ(c.fMana, 1.0f);
}

TEST(Creature, AttackTurnCastsAlongItsFacingOrStrikesEveryNeighbouringParty) {
    CreatureWorld w;
    RecordingShooter shooter;
    w.engine.SetSpellShooter(&shooter);
    VRKCreature* caster = w.Creature(4, 4);
    GetCreatureDef(22, 0)->iAttackSound = 77;
    caster->SetType(22);
    caster->InitFromDefinition(1);
    caster->FaceAlong({1, 0, 0});  // heading 0 faces the row above; this one the next column
    EXPECT_TRUE(caster->AttackTurn());
    EXPECT_EQ(caster->bAttacking, 1);
    EXPECT_EQ(caster->iAttackCooldown, 3);
    ASSERT_EQ(shooter.shots.size(), 1u);
    EXPECT_EQ(shooter.shots[0].spell, "SFIRBALL");
    EXPECT_FLOAT_EQ(shooter.shots[0].x, 4.0f);
    EXPECT_FLOAT_EQ(shooter.shots[0].speed, 0.075f);
    EXPECT_EQ(shooter.shots[0].power, 100);
    int dx = 0, dy = 0;
    caster->GetFacingOffset(&dx, &dy);
    EXPECT_FLOAT_EQ(shooter.shots[0].dx, float(dx));
    EXPECT_EQ(caster->iLastSpellDirection, caster->GetFacingDirection());
    ASSERT_EQ(w.audio.calls.size(), 2u);
    EXPECT_EQ(w.audio.calls[0].sound, 77);
    EXPECT_EQ(w.audio.calls[0].delay, 50);
    EXPECT_EQ(w.audio.calls[1].sound, 404) << "no spell row: the default shot sound";

    // A creature with no spells strikes every party around it, each champion
    // of it (the dead too).
    VRKCreature* brute = w.Creature(6, 3);
    // With the flag off AttackTurn goes to blows. Unlike the blow of an ordinary turn, it takes 10
    // from each champion of a neighbouring party and can go below zero: 0 becomes -10.
    brute->bSpellCaster = 0;
    VRKPlayer* north = w.Party(6, 2, {30, 0});
    VRKPlayer* west = w.Party(5, 3, {30});
    VRKPlayer* far = w.Party(2, 5, {30});
    EXPECT_TRUE(brute->AttackTurn());
    EXPECT_FLOAT_EQ(north->axChampions[0]->fHealth, 20.0f);
    EXPECT_FLOAT_EQ(north->axChampions[1]->fHealth, -10.0f);
    EXPECT_FLOAT_EQ(west->axChampions[0]->fHealth, 20.0f);
    EXPECT_FLOAT_EQ(far->axChampions[0]->fHealth, 30.0f);
    EXPECT_EQ(shooter.shots.size(), 1u);
    // shooter was declared after w and is destroyed first, so the engine must let go of it before
    // the test ends.
    w.engine.SetSpellShooter(nullptr);
}

TEST(Creature, DroppedItemFallsFromAboveTheFloorOrLiesStill) {
    CreatureWorld w;
    VRKCreature* c = w.Creature(4, 4);
    // The height decides: 0.6 makes an item that is active and free to move, 0.0 one that is
    // inactive and locked in place.
    EXPECT_TRUE(c->DropItem(4.2f, 4.0f, 0.6f, 0, kVRKTypeWeapon, 9, 2));
    EXPECT_TRUE(c->DropItem(5.0f, 4.0f, 0.0f, 0, kVRKTypeMiscellaneous, 3, 1));
    VRKObject* falling = nullptr;
    VRKObject* lying = nullptr;
    // The creature is listed on (4, 4) as well, so IsItem picks out the drops, and the type tells
    // the two apart.
    for (VRKObjectList* list : {w.engine.GetTileList(0, 4, 4), w.engine.GetTileList(0, 5, 4)})
        for (int i = 0; i < list->GetSlotCount(); ++i)
            if (VRKObject* o = list->GetObjectAt(i); o != nullptr && o->IsItem())
                (o->iObjectType == kVRKTypeWeapon ? falling : lying) = o;
    ASSERT_NE(falling, nullptr);
    ASSERT_NE(lying, nullptr);
    EXPECT_EQ(falling->iDMNativeSubType, 9);
    EXPECT_EQ(falling->iDMSidePosition, 2);
    EXPECT_EQ(falling->bActiveUpdate, 1);
    EXPECT_EQ(falling->bLockFreeMove, 0);
    EXPECT_FLOAT_EQ(falling->f3Position.z, 0.6f);
    EXPECT_EQ(lying->bActiveUpdate, 0);
    EXPECT_EQ(lying->bLockFreeMove, 1);
    VRKCreature loose;  // no engine: nothing is made
    EXPECT_FALSE(loose.DropItem(4, 4, 0, 0, kVRKTypeWeapon, 1, 0));
}

}  // namespace
