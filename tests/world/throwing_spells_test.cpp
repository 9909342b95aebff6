// Throwing, spells and runes: the rune list turned into a spell, a potion
// or a party light; the mana the runes cost; the spell shot with its light,
// network text and sound; thrown items flying as missiles; the creation
// operations and the two fixed damages.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/world/resource_registry.h"
#include "engine/world/vrk_hands.h"
#include "engine/world/vrk_network_queue.h"
#include "recording_shooter.h"
#include "trigger_fixture.h"

using namespace vrkfix;

namespace {

// Installs itself as the network queue for its lifetime and puts the former one back when it goes.
// Such objects must therefore end in the reverse order of their creation.
class RecordingQueue : public VRKNetworkQueue {
public:
    RecordingQueue() : previous_(VRK_SetNetworkQueue(this)) {}
    ~RecordingQueue() override { VRK_SetNetworkQueue(previous_); }
    bool Queue(const char* text) override {
        // Copies the characters, so the record does not depend on how long the caller's buffer
        // lives.
        texts.emplace_back(text);
        return true;
    }
    std::vector<std::string> texts;

private:
    VRKNetworkQueue* previous_;
};

// Returns the objects of a class in slot order, without the empty slots. A class with no list
// yields an empty vector, so callers check the size before they index.
std::vector<VRKObject*> ClassObjects(VRKEngine& e, int classType) {
    std::vector<VRKObject*> out;
    const VRKObjectList* list = e.GetObjectManager()->GetClassList(classType);
    // Runs to the slot count, not the use count: slots can be empty, and stopping at the number of
    // used ones could miss objects behind a gap.
    for (int i = 0; list != nullptr && i < list->GetSlotCount(); ++i)
        if (VRKObject* o = list->GetObjectAt(i)) out.push_back(o);
    return out;
}

void ExpectVector(const VRKVector3& v, float x, float y, float z, const std::string& what) {
    EXPECT_NEAR(v.x, x, 1e-4) << what;
    EXPECT_NEAR(v.y, y, 1e-4) << what;
    EXPECT_NEAR(v.z, z, 1e-4) << what;
}

// A party world whose hand is emptied again after each test.
struct SpellWorld : PartyWorld {
    // One champion is enough: in slot 0 it is the leader whose mana pays for runes, and as the
    // sole champion it must take a random hit.
    SpellWorld() : PartyWorld({100.0f}) { VRK_ClearHandIcon(); }
    VRKChampion* Leader() { return party->axChampions[0]; }
    // Writes the rune list directly, past AddSpellRune, so no mana is spent and combinations can
    // be set up freely. The entries are the stored values, not the symbols 0 to 5; -1 marks an
    // empty slot.
    void SetRunes(int e0, int e1, int e2, int e3) {
        const int e[4] = {e0, e1, e2, e3};
        party->iRuneCount = 0;
        for (int i = 0; i < 4; ++i) {
            party->aiSpellRunes[i] = e[i];
            // The count ends one past the last used slot: {2, 11, -1, -1} gives 2, four times -1
            // gives 0.
            if (e[i] != -1) party->iRuneCount = i + 1;
        }
    }
    void ExpectListEmpty(const std::string& what) {
        for (int i = 0; i < 4; ++i) EXPECT_EQ(party->aiSpellRunes[i], -1) << what;
        EXPECT_EQ(party->iRuneCount, 0) << what;
    }
};

}  // namespace

TEST(Spells, ValidationTurnsTheRunesIntoASpellAPotionALightOrNothing) {
    enum Kind { kCast, kPotion, kLight, kNone };
    // The defaults let a cast row stop after its key and a kNone row after its kind.
    // Initialisation goes by position, so light rows must fill key, potion and sound with nullptr,
    // 0, 0 before the colour.
    const struct Case {
        int e[4];
        Kind kind;
        const char* key = nullptr;  // cast
        int potion = 0, sound = 0;
        float r = 0, g = 0, b = 0, hold = 0, intensity = 0, release = 0;  // light
    } cases[] = {
        {{2, 11, -1, -1}, kCast, "SZO"},
        {{0, 10, 12, -1}, kCast, "SPOISBLT"},
        {{1, 8, 12, -1}, kCast, "SPOISCLD"},
        {{0, 10, 13, -1}, kCast, "SANTIMAT"},
        {{5, 9, 15, -1}, kCast, "SFIRBALL"},
        {{0, 8, 14, 22}, kCast, "SLGHTNNG"},
        {{0, 11, 14, 22}, kNone},
        {{0, 7, -1, -1}, kPotion, nullptr, 14, 1515},
        {{3, 6, -1, -1}, kPotion, nullptr, 11, 1516},
        {{0, 11, 16, 22}, kPotion, nullptr, 13, 1516},
        {{0, 9, 16, 18}, kPotion, nullptr, 7, 1515},
        {{0, 8, 16, 19}, kPotion, nullptr, 6, 1516},
        {{0, 6, 16, 20}, kPotion, nullptr, 8, 1515},
        {{0, 6, 16, 21}, kPotion, nullptr, 9, 1516},
        {{0, 7, 16, -1}, kPotion, nullptr, 10, 1515},
        {{0, 6, 16, -1}, kPotion, nullptr, 12, 1516},
        {{0, 11, 12, -1}, kPotion, nullptr, 3, 1515},
        // Rows that stop the torch and the rows after them from matching.
        {{0, 9, 16, 21}, kNone},
        {{0, 6, 15, 23}, kNone},
        {{0, 8, 17, 18}, kNone},
        {{0, 8, 17, 22}, kNone},
        {{0, 11, 15, 21}, kNone},
        {{3, 10, 15, 23}, kLight, nullptr, 0, 0, -1, -1, -1, 40.0f, 0.26f, 10.0f},
        {{2, 8, 15, 22}, kLight, nullptr, 0, 0, 1, 1, 1, 270.0f, 0.38f, 60.0f},
        {{0, 9, 12, -1}, kLight, nullptr, 0, 0, 1, 1, 0.75f, 50.0f, 0.2f, 10.0f},
        {{4, 9, 14, 20}, kLight, nullptr, 0, 0, 1, 1, 0.75f, 240.0f, 0.42f, 40.0f},
        // Near misses: an entry too many or too few.
        {{0, 11, 12, 18}, kNone},
        {{0, 10, -1, -1}, kNone},
        {{0, 8, 14, -1}, kNone},
        {{-1, -1, -1, -1}, kNone},
    };
    for (const Case& c : cases) {
        SpellWorld w;
        RecordingShooter shooter;
        // The recorder takes the place of the engine's own shooter, so a cast leaves an entry in
        // shots instead of a missile in the world.
        w.engine.SetSpellShooter(&shooter);
        const std::string what = std::to_string(c.e[0]) + " " + std::to_string(c.e[1]) + " " + std::to_string(c.e[2]) +
                                 " " + std::to_string(c.e[3]);
        w.party->f3HeadRotation.z = 180.0f;  // south
        w.SetRunes(c.e[0], c.e[1], c.e[2], c.e[3]);
        w.engine.VRK_Action_ValidateCurrentSpell(w.party);
        // The runes are used up whatever the outcome, also when they match nothing.
        w.ExpectListEmpty(what);

        // Stops the test here on a wrong count, because shots[0] is read next.
        ASSERT_EQ(shooter.shots.size(), c.kind == kCast ? 1u : 0u) << what;
        if (c.kind == kCast) {
            const RecordingShooter::Shot& s = shooter.shots[0];
            EXPECT_EQ(s.spell, c.key) << what;
            EXPECT_TRUE(s.broadcast);
            // The shot starts at the party's square, (2, 2) in the fixture, and the heading of 180
            // degrees becomes direction (0, -1).
            EXPECT_FLOAT_EQ(s.x, 2.0f);
            EXPECT_FLOAT_EQ(s.y, 2.0f);
            EXPECT_FLOAT_EQ(s.dx, 0.0f);
            EXPECT_FLOAT_EQ(s.dy, -1.0f);
            EXPECT_FLOAT_EQ(s.speed, 0.1f);
        }
        VRKObject* hand = w.engine.GetHandObject();
        if (c.kind == kPotion) {
            ASSERT_NE(hand, nullptr) << what;
            EXPECT_EQ(hand->iObjectType, kVRKTypePotion) << what;
            EXPECT_EQ(hand->iDMNativeSubType, c.potion) << what;
            // A brewed potion is held twice, as the engine's hand object and as the party's hand
            // item, and both must point to the same object. A random hand item, tested further
            // down, leaves the party's pointer null.
            EXPECT_EQ(w.party->xHandItem, hand);
            EXPECT_EQ(w.audio.calls, (std::vector<SoundCall>{{c.sound, 0, 2, 2, 100, 0}})) << what;
        } else {
            EXPECT_EQ(hand, nullptr) << what;
            EXPECT_TRUE(w.audio.calls.empty()) << what;
        }
        const VRKObjectList* lights = w.party->xSpellLights;
        // Checked in each row, so a spell or a potion that also lit a party light would fail. It
        // guards the access to slot 0 as well.
        ASSERT_EQ(lights->GetUseCount(), c.kind == kLight ? 1 : 0) << what;
        if (c.kind == kLight) {
            auto* l = static_cast<VRKSpellLight*>(lights->GetObjectAt(0));
            // Colours can be negative: the row {3, 10, 15, 23} expects -1 in each channel.
            ExpectVector(l->f3Color, c.r, c.g, c.b, what);
            EXPECT_NEAR(l->fHoldTime, c.hold, 1e-4) << what;
            EXPECT_NEAR(l->fPeakIntensity, c.intensity, 1e-4) << what;
            EXPECT_NEAR(l->fReleaseTime, c.release, 1e-4) << what;
            // The attack time is the same 0.1 for the four lights, so it has no column in the
            // table.
            EXPECT_FLOAT_EQ(l->fAttackTime, 0.1f) << what;
        }
        // The shooter is declared after the world and is destroyed before it, so the engine has to
        // let go of the pointer first.
        w.engine.SetSpellShooter(nullptr);
    }
}

TEST(Spells, PartyLightEndsAndIsDeletedByTheSweep) {
    SpellWorld w;
    w.SetRunes(0, 9, -1, -1);  // torch: 0.1 s attack, 50 s hold, 10 s release
    w.engine.VRK_Action_ValidateCurrentSpell(w.party);
    ASSERT_EQ(w.party->xSpellLights->GetUseCount(), 1);
    // Well over 60 s of 20 ms party updates; the tick's sweep deletes it.
    for (int i = 0; i < 3100; ++i) w.party->UpdateCycle(true);
    // 3100 updates of 20 ms make 62 s, more than the 0.1 + 50 + 10 = 60.1 s the light lasts.
    w.Ticks(1);
    // The light must leave the party's list as well as the engine's class list; otherwise the
    // party would keep a pointer to a deleted object.
    EXPECT_EQ(w.party->xSpellLights->GetUseCount(), 0);
    EXPECT_EQ(w.Count(kVRKClassSpellLight), 0);
}

TEST(Spells, RunesCostOneToFourManaAndAreRefusedFreeWhenFullOrUnpaid) {
    SpellWorld w;
    // The price of a rune goes by its slot, not its symbol: 1 + 2 + 3 + 4 = 10, so 10.5 pays for
    // four runes and leaves 0.5.
    w.Leader()->fMana = 10.5f;
    for (int symbol : {2, 3, 4, 5}) EXPECT_NE(w.engine.AddSpellRune(w.party, symbol), 0);
    EXPECT_FLOAT_EQ(w.Leader()->fMana, 0.5f);
    // An entry is slot * 6 + symbol: symbols 2, 3, 4, 5 become 0 + 2, 6 + 3, 12 + 4 and 18 + 5. So
    // 0 to 5 belong to the first slot, 6 to 11 to the second, and so on, which is also how to read
    // the rune table in the test above.
    EXPECT_EQ(std::vector<int>(w.party->aiSpellRunes, w.party->aiSpellRunes + 4), (std::vector<int>{2, 9, 16, 23}));
    // Mana is plentiful now, so the refusal below can only come from the full list.
    w.Leader()->fMana = 50.0f;
    EXPECT_EQ(w.engine.AddSpellRune(w.party, 0), 0);  // a fifth
    EXPECT_FLOAT_EQ(w.Leader()->fMana, 50.0f);
    EXPECT_EQ(w.party->iRuneCount, 4);

    // Returns the number of runes left, here 3, and sets the freed slot back to -1.
    EXPECT_EQ(w.engine.RemoveLastSpellRune(w.party), 3);
    EXPECT_EQ(w.party->aiSpellRunes[3], -1);
    // Half a point short of the price: the rune is refused whole and the 3.5 stays untouched.
    w.Leader()->fMana = 3.5f;  // the fourth costs 4
    EXPECT_EQ(w.engine.AddSpellRune(w.party, 1), 0);
    EXPECT_FLOAT_EQ(w.Leader()->fMana, 3.5f);
    EXPECT_EQ(w.party->iRuneCount, 3);
    EXPECT_EQ(w.engine.AddSpellRune(w.party, 6), 0);  // no such symbol
    EXPECT_FLOAT_EQ(w.Leader()->fMana, 3.5f);

    for (int i = 0; i < 3; ++i) w.engine.RemoveLastSpellRune(w.party);
    EXPECT_EQ(w.engine.RemoveLastSpellRune(w.party), 0);  // an empty list stays so
    w.ExpectListEmpty("after removing all");

    // No leader: nothing is added.
    w.party->axChampions[0] = nullptr;
    // The fixture's vector still owns the champion, so emptying the slot leaks nothing. Without a
    // leader there is no mana to charge.
    EXPECT_EQ(w.engine.AddSpellRune(w.party, 0), 0);
    EXPECT_EQ(w.party->iRuneCount, 0);
}

TEST(Spells, ShotQueuesItsTextFliesWithItsLightAndPlaysItsSound) {
    SpellWorld w;
    // Declared after the world, so the former queue is back before the engine is torn down.
    RecordingQueue queue;
    // The fixture empties the definition tables, so the spell needs a row of its own before a
    // shoot sound can be set on it.
    RegisterSpellDef(3, "master", "zo", "zo", "SZO", 1);
    FindSpellDef("SZO")->xShootSound.iSoundId = 777;
    w.engine.bNetworkActive = 1;
    w.party->iMap = 0;
    w.party->SetPosition({2.0f, 3.0f, 0.5f});
    w.party->f3HeadRotation.z = 90.0f;  // east
    EXPECT_TRUE(w.engine.CastSpellFromObject(w.party, "SZO"));
    // The text is compared whole, so a change of field order, decimals or padding shows up. The
    // key is padded on the left to eight characters, which puts five blanks before SZO.
    EXPECT_EQ(queue.texts,
              (std::vector<std::string>{"[MFX2.000000Y3.000000DX1.000000DY0.000000S0.100000M00T     SZO]"}));
    // The sound is the one set in the definition, played at the square the shot starts from.
    EXPECT_EQ(w.audio.calls, (std::vector<SoundCall>{{777, 0, 2, 3, 100, 0}}));

    const auto missiles = ClassObjects(w.engine, kVRKClassSpellMissile);
    ASSERT_EQ(missiles.size(), 1u);
    auto* m = static_cast<VRKMissile*>(missiles[0]);
    EXPECT_STREQ(m->GetSpellName(), "SZO");
    // A spell missile has nothing inside, whereas a missile for a thrown item carries that item.
    EXPECT_EQ(m->xCarriedItem, nullptr);
    EXPECT_EQ(m->GetTileX(), 2);
    EXPECT_EQ(m->GetTileY(), 3);
    // Spell missiles start at height 0.65, thrown items at 0.6.
    EXPECT_FLOAT_EQ(m->f3Position.z, 0.65f);
    ExpectVector(m->f3Direction, 1, 0, 0, "direction");
    // The speed is the same on the three axes; the direction vector alone decides which way the
    // missile goes.
    ExpectVector(m->f3Speed, 0.1f, 0.1f, 0.1f, "speed");
    EXPECT_TRUE(w.engine.GetTileList(0, 2, 3)->Contains(m));
    // Missile and light are linked both ways, the light as the missile's lower object and the
    // missile as the light's upper one. The cast gives null for any other kind of object, which
    // the next check catches.
    auto* light = dynamic_cast<VRKLight*>(m->xLinkedObjectLower);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->xLinkedObjectUpper, m);
    EXPECT_STREQ(light->GetName(), "SZO");
    ExpectVector(light->f3BaseDiffuseColor, 0.1f, 0.075f, 0.025f, "base");  // "SZO" is not "SZOSPELL"
    ExpectVector(light->f3DiffuseColor, 1.1f, 1.0f, 0.5f, "diffuse");
    ExpectVector(light->f3AmbientColor, 0, 0, 0, "ambient");
    EXPECT_TRUE(w.engine.IsRegistered(light));

    // A replay from another peer (broadcast 0) or a game without network
    // queues nothing.
    w.engine.LaunchSpell(false, "SZO", 2, 3, 0, 1, 0, 0.1f, 1);
    w.engine.bNetworkActive = 0;
    w.engine.CastSpellFromObject(w.party, "SZO");
    // One count covers both calls above: the replay with broadcast off and the cast with the
    // network off. The 1 is the text from the first cast.
    EXPECT_EQ(queue.texts.size(), 1u);
}

TEST(Spells, LightColoursFollowTheKeyAndAnUnknownKeyFliesSilently) {
    // The last row has no colours of its own: an unknown key gets the same ones as SFIRBALL. The
    // three keys between them drop the red from the base colour.
    const struct {
        const char* key;
        VRKVector3 base, diffuse;
    } cases[] = {
        {"SFIRBALL", {0.1f, 0.075f, 0.025f}, {1.1f, 1.0f, 0.5f}},
        {"SVENCLD", {0, 0.075f, 0.025f}, {0.01f, 0.1f, 0.02f}},
        {"SFUSE", {0, 0.075f, 0.025f}, {0.1f, 0.9f, 1.1f}},
        {"SLGHTNNG", {0, 0.075f, 0.025f}, {0.5f, 0.9f, 1.1f}},
        {"SNOSUCH", {0.1f, 0.075f, 0.025f}, {1.1f, 1.0f, 0.5f}},
    };
    for (const auto& c : cases) {
        SpellWorld w;
        EXPECT_TRUE(w.engine.ShootSpell(true, c.key, 4, 3, 0, 0, 1, 0.2f, 100));  // no shooter: the engine's own
        const auto missiles = ClassObjects(w.engine, kVRKClassSpellMissile);
        ASSERT_EQ(missiles.size(), 1u) << c.key;
        // The y axis is turned round between the call and the missile: dy counts north as
        // positive, while y on the map falls towards the north, so dy 1 becomes -1.
        ExpectVector(missiles[0]->f3Direction, 0, -1, 0, c.key);  // dy 1 is north
        auto* light = static_cast<VRKLight*>(missiles[0]->xLinkedObjectLower);
        ASSERT_NE(light, nullptr) << c.key;
        ExpectVector(light->f3BaseDiffuseColor, c.base.x, c.base.y, c.base.z, c.key);
        ExpectVector(light->f3DiffuseColor, c.diffuse.x, c.diffuse.y, c.diffuse.z, c.key);
        // No definition: the shoot sound is slot 0, which holds no sample.
        EXPECT_EQ(w.audio.Sounds(), std::vector<int>{0}) << c.key;
    }
    // A missile with no key still flies, its light unnamed and silent.
    SpellWorld w;
    EXPECT_TRUE(w.engine.LaunchSpell(true, "", 4, 3, 0, 1, 0, 0.2f, 100));
    ASSERT_EQ(ClassObjects(w.engine, kVRKClassSpellMissile).size(), 1u);
    EXPECT_STREQ(static_cast<VRKLight*>(ClassObjects(w.engine, kVRKClassLight)[0])->GetName(), "Undefined");
    EXPECT_TRUE(w.audio.calls.empty());
}

TEST(Spells, CastAlongTheHeadingTruncatesEachAxis) {
    // Both components are cut to whole numbers, so a heading between the axes loses its direction:
    // 45 degrees gives 0.707 twice and ends as (0, 0), and 100 degrees gives about 0.985 and
    // -0.174, also (0, 0).
    const struct {
        float heading, dx, dy;
    } cases[] = {{0, 0, 1}, {90, 1, 0}, {180, 0, -1}, {270, -1, 0}, {45, 0, 0}, {100, 0, 0}};
    for (const auto& c : cases) {
        SpellWorld w;
        RecordingShooter shooter;
        w.engine.SetSpellShooter(&shooter);
        // The fractions show that the start is cut down to the square: 3.7 and 2.2 become 3 and 2.
        w.party->SetPosition({3.7f, 2.2f, 0.5f});
        w.party->f3HeadRotation.z = c.heading;
        EXPECT_TRUE(w.engine.CastSpellFromObject(w.party, "SFIRBALL"));
        ASSERT_EQ(shooter.shots.size(), 1u);
        EXPECT_FLOAT_EQ(shooter.shots[0].dx, c.dx) << c.heading;
        EXPECT_FLOAT_EQ(shooter.shots[0].dy, c.dy) << c.heading;
        EXPECT_FLOAT_EQ(shooter.shots[0].x, 3.0f);
        EXPECT_FLOAT_EQ(shooter.shots[0].y, 2.0f);
        EXPECT_EQ(shooter.shots[0].power, 1);
        EXPECT_FALSE(w.engine.CastSpellFromObject(nullptr, "SFIRBALL"));
        EXPECT_FALSE(w.engine.CastSpellFromObject(w.party, ""));
        // The refused calls must not reach the shooter, so the count stays at the one good cast.
        EXPECT_EQ(shooter.shots.size(), 1u);
        w.engine.SetSpellShooter(nullptr);
    }
    // The random spell is one of the six.
    SpellWorld w;
    RecordingShooter shooter;
    w.engine.SetSpellShooter(&shooter);
    // The fixture's seed makes the 60 draws repeatable. The set drops repeats, and comparing it
    // whole checks two things: the six keys all come up, and no other key does.
    for (int i = 0; i < 60; ++i) w.engine.CastRandomSpell(w.party);
    std::set<std::string> keys;
    for (const RecordingShooter::Shot& s : shooter.shots) keys.insert(s.spell);
    EXPECT_EQ(keys, (std::set<std::string>{"SFIRBALL", "SLGHTNNG", "SPOISBLT", "SPOISCLD", "SPOISBLB", "SZO"}));
    w.engine.SetSpellShooter(nullptr);
}

TEST(Throwing, ThrownItemFliesNorthForDyOneInAMissileThatCarriesIt) {
    SpellWorld w;
    auto* item = Place(w.engine, new VRKItem(), 0, 3, 4);
    item->iObjectType = kVRKTypeWeapon;
    item->iDMNativeSubType = 300;  // beyond the item table: no definition
    // The item lies at (3, 4) but is thrown from (3, 3). The two squares differ on purpose: the
    // missile starts at the square passed in, while the sound below comes from where the item lay.
    EXPECT_TRUE(w.engine.ThrowObject(item, 3.0f, 3.0f, 0, 1, 0.1f, 0));
    const auto missiles = ClassObjects(w.engine, kVRKClassSpellMissile);
    ASSERT_EQ(missiles.size(), 1u);
    auto* m = static_cast<VRKMissile*>(missiles[0]);
    EXPECT_EQ(m->xCarriedItem, item);
    EXPECT_EQ(item->GetContainer(), m);
    // Once the missile contains it, the item must be gone from its tile, or it would be found in
    // two places at once.
    EXPECT_FALSE(w.engine.GetTileList(0, 3, 4)->Contains(item));  // carried, off its tile
    // A missile for a thrown item has no spell key, so it bears this stand-by name instead.
    EXPECT_STREQ(m->GetSpellName(), "SUNKNOWN");
    ExpectVector(m->f3Position, 3, 3, 0.6f, "position");
    ExpectVector(m->f3Direction, 0, -1, 0, "direction");
    ExpectVector(m->f3Speed, 0.1f, 0.1f, 0.1f, "speed");
    EXPECT_EQ(m->bFlyingOver, 1);
    EXPECT_EQ(m->bActiveUpdate, 1);
    // No definition: 1505 from the item's square.
    EXPECT_EQ(w.audio.calls, (std::vector<SoundCall>{{1505, 0, 3, 4, 100, 0}}));
    // It flies north until it lands.
    const float y0 = m->f3Position.y;
    w.Ticks(3);
    // North is towards smaller y, so flying on means that y falls.
    EXPECT_LT(m->f3Position.y, y0);

    // With a definition: the item's own throw sound.
    RegisterItemDef(5, 4, "master", "dagger", "dagger", "dagger", 1);
    // The lookup takes a category and a subtype: a weapon with subtype 4 finds row (5, 4), and its
    // throw sound replaces the 1505 heard without a definition.
    GetItemDef(5, 4)->xSounds[kItemSoundThrow].iSoundId = 1600;
    auto* dagger = Place(w.engine, new VRKItem(), 0, 5, 2);
    dagger->iObjectType = kVRKTypeWeapon;
    dagger->iDMNativeSubType = 4;
    // The check below compares the complete list of sounds, so the first throw's sound has to go.
    w.audio.calls.clear();
    w.engine.ThrowObject(dagger, 5.0f, 2.0f, 1, 0, 0.1f, 0);
    EXPECT_EQ(w.audio.calls, (std::vector<SoundCall>{{1600, 0, 5, 2, 100, 0}}));
}

TEST(Creation, PlainObjectsMoveOnlyFromAboveTheFloorAndItemTypesAreItems) {
    SpellWorld w;
    // Height 0 is the resting case: the object comes out locked and without updates.
    VRKObject* still = w.engine.CreateObject(3, 3, 0, 0, kVRKTypeMiscellaneous, 5, 2);
    ASSERT_NE(dynamic_cast<VRKItem*>(still), nullptr);
    EXPECT_EQ(still->iDMNativeSubType, 5);
    EXPECT_EQ(still->iDMSidePosition, 2);
    EXPECT_EQ(still->bLockFreeMove, 1);
    EXPECT_EQ(still->bActiveUpdate, 0);
    ExpectVector(still->f3Direction, 0, 0, 1, "direction");
    // CreateObject only makes the object and leaves it out of the engine's lists, so the test owns
    // it and deletes it. CreateAndAddObject below also registers it, and no delete follows there.
    EXPECT_FALSE(w.engine.IsRegistered(still));
    delete still;
    // Height 0.5 is above the floor, which turns the flags round: unlocked, flying and updated.
    // The wall element type also shows that not each type yields a VRKItem.
    VRKObject* falling = w.engine.CreateAndAddObject(4.6f, 3.2f, 0.5f, 0, kVRKTypeWallElement, 0, 0);
    EXPECT_EQ(dynamic_cast<VRKItem*>(falling), nullptr);
    EXPECT_EQ(falling->bFlyingOver, 1);
    EXPECT_EQ(falling->bJustHitSomething, 1);
    EXPECT_EQ(falling->bLockFreeMove, 0);
    EXPECT_EQ(falling->bActiveUpdate, 1);
    EXPECT_TRUE(w.engine.GetTileList(0, 4, 3)->Contains(falling));  // whole squares, truncated
}

TEST(Creation, RandomHandItemCreatureAndPartyAndTheFixedDamages) {
    SpellWorld w;
    RegisterItemDef(8, 3, "master", "flask", "flask", "flask", 1);
    GetItemDef(8, 3)->iIconImageId = 4100;
    GetItemDef(8, 3)->iIconMaskId = 4101;
    // Draw until a potion 3 comes (category 8), the icons follow its row.
    bool potion = false;
    // The loop ends at the first potion 3, with 400 draws as its limit; the ASSERT after it tells
    // a hit from running out of draws.
    for (int i = 0; i < 400 && !potion; ++i) {
        EXPECT_EQ(w.engine.CreateRandomHandItem(w.party), 1);
        const VRKObject* h = w.engine.GetHandObject();
        ASSERT_NE(h, nullptr);
        EXPECT_GE(h->iObjectType, kVRKTypeWeapon);
        EXPECT_LE(h->iObjectType, kVRKTypeMiscellaneous);
        // Unlike a potion made from runes, a random hand item is not entered as the party's own.
        EXPECT_EQ(w.party->xHandItem, nullptr);  // this one is not the party's light
        potion = h->iObjectType == kVRKTypePotion && h->iDMNativeSubType == 3;
    }
    ASSERT_TRUE(potion);
    // The icons come from the definition row of the item drawn, (8, 3), not from a fixed picture.
    EXPECT_EQ(w.engine.iHandIconImage, 4100);
    EXPECT_EQ(w.engine.iHandIconMask, 4101);
    w.engine.CreateEmptyHandItem();  // the old hand object is freed (ASan)
    // An empty hand made this way is still an object, of type kVRKTypeItem, not a null pointer.
    EXPECT_EQ(w.engine.GetHandObject()->iObjectType, kVRKTypeItem);

    w.party->SetPosition({3.6f, 2.3f, 0.5f});
    EXPECT_TRUE(w.engine.CreateRandomCreature(w.party));
    const auto creatures = ClassObjects(w.engine, kVRKClassCreature);
    ASSERT_EQ(creatures.size(), 1u);
    // The creature appears on the party's own square, with 3.6 and 2.3 cut down to (3, 2).
    EXPECT_TRUE(w.engine.GetTileList(0, 3, 2)->Contains(creatures[0]));
    auto* creature = static_cast<VRKCreature*>(creatures[0]);
    EXPECT_LT(creature->iCreatureType, 26);

    // A melee strike hits the creature ahead for 10; a random champion takes 11.
    w.party->SetPosition({3.0f, 3.0f, 0.5f});
    w.party->f3HeadRotation.z = 0.0f;  // north: (3, 2) is ahead
    // The creature's health is set to a known value that outlasts the blow: 30 - 10 = 20.
    creature->fHealth = 30.0f;
    w.audio.calls.clear();
    EXPECT_TRUE(w.engine.PlayerMeleeStrike(w.party));
    EXPECT_FLOAT_EQ(creature->fHealth, 20.0f);
    // Looks at the first sound alone, so further sounds of the strike do not matter here. The
    // strike sounds from the party's square, not the creature's.
    EXPECT_EQ(w.audio.calls.front(), (SoundCall{1505, 0, 3, 3, 200, 50}));
    w.party->f3HeadRotation.z = 180.0f;  // nothing ahead
    EXPECT_FALSE(w.engine.PlayerMeleeStrike(w.party));
    w.Leader()->fHealth = 40.0f;
    // With one champion in the party the random choice has a single outcome, so the result is
    // exact: 40 - 11 = 29.
    EXPECT_TRUE(w.engine.DamageRandomChampion(w.party));
    EXPECT_FLOAT_EQ(w.Leader()->fHealth, 29.0f);

    // A random party in the first free slot walks by itself; with all 16
    // slots taken nothing is added.
    EXPECT_TRUE(w.engine.AddRandomParty(w.party));
    // Slot 0 holds the local party, so 1 is the first free slot, and the new party takes that
    // number.
    VRKPlayer* fresh = w.engine.GetPlayer(1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->iPlayerNumber, 1);
    EXPECT_EQ(fresh->bAutoWalk, 1);
    EXPECT_EQ(fresh->GetTileX(), 3);
    EXPECT_TRUE(w.engine.IsRegistered(fresh));
    std::vector<VRKChampion*> owned = {fresh->axChampions[0]};
    std::vector<std::unique_ptr<VRKPlayer>> fillers;
    // Slots 0 and 1 are taken by now, so filling from 2 up leaves none free.
    for (int slot = 2; slot < kVRKPlayerSlots; ++slot) {
        fillers.push_back(std::make_unique<VRKPlayer>());
        w.engine.SetPlayer(slot, fillers.back().get());
    }
    // Counted after the slots are filled, so the comparison shows the effect of the refused call
    // alone.
    const int parties = w.Count(kVRKClassPlayer);
    EXPECT_FALSE(w.engine.AddRandomParty(w.party));
    EXPECT_EQ(w.Count(kVRKClassPlayer), parties);
    // The fillers belong to this test and are freed at its end, before the engine, so the engine
    // must not keep pointers to them.
    for (int slot = 2; slot < kVRKPlayerSlots; ++slot) w.engine.SetPlayer(slot, nullptr);
    for (VRKChampion* c : owned) delete c;
}
