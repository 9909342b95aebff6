// Throwing, spells, runes, creation and damage: the engine operations that
// put something new into the world (a flying missile carrying a thrown
// item, a spell missile with its light, potions and spell lights from the
// party's runes, plain objects, random items, creatures and parties) and
// the two fixed damages.
#include <locale.h>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/log.h"
#include "core/zmem.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_audio_seam.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_hands.h"
#include "engine/world/vrk_network_queue.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_rand.h"
#include "engine/world/vrk_usable.h"

namespace {
// Used by HeadingOffsets to turn degrees into radians.
constexpr double kPi = 3.141592653589793;
constexpr int kThrowSound = 1505;

bool ValidText(const char* text) { return Usable(text) && text[0] != '\0'; }

// The spell message in the C locale, whatever the process's locale is.
void FormatSpellMessage(char* out, size_t size, float x, float y, float dx, float dy, float speed, int map,
                        const char* key) {
    // printf writes the decimal mark of the active locale, and a comma would change the message's
    // form. uselocale switches the calling thread alone, so other threads keep their formatting.
    // If the locale can't be made, the text is written in the one already active.
    locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    locale_t before = c != static_cast<locale_t>(nullptr) ? uselocale(c) : static_cast<locale_t>(nullptr);
    // The key takes exactly eight characters: longer ones are cut and shorter ones get leading
    // spaces, so "SZO" is written as five spaces and SZO.
    std::snprintf(out, size, "[MFX%fY%fDX%fDY%fS%fM%02dT%8.8s]", double(x), double(y), double(dx), double(dy),
                  double(speed), map, key != nullptr ? key : "");
    if (c != static_cast<locale_t>(nullptr)) {
        // The thread must be back on its former locale before the temporary one is freed, as a
        // locale still in use must not be released.
        uselocale(before);
        freelocale(c);
    }
}

// One row gives the light colours shared by up to three spell keys; unused key places are null and
// are skipped in the search.
struct SpellColours {
    const char* keys[3];
    VRKVector3 base, diffuse;
};
constexpr VRKVector3 kFireBase = {0.1f, 0.075f, 0.025f};
constexpr VRKVector3 kFireDiffuse = {1.1f, 1.0f, 0.5f};
const SpellColours kSpellColours[] = {
    {{"SFIRBALL", nullptr, nullptr}, kFireBase, kFireDiffuse},
    {{"SVENBOLT", "SVENCLD", "SVENBLOB"}, {0.0f, 0.075f, 0.025f}, {0.01f, 0.1f, 0.02f}},
    {{"SZOSPELL", "SDISPELL", "SFUSE"}, {0.0f, 0.075f, 0.025f}, {0.1f, 0.9f, 1.1f}},
    {{"SLGHTNNG", nullptr, nullptr}, {0.0f, 0.075f, 0.025f}, {0.5f, 0.9f, 1.1f}},
};

// The whole-numbered heading offsets of an object: (trunc sin h, trunc cos h).
void HeadingOffsets(const VRKObject* object, double shift, int* dx, int* dy, double* angle) {
    // The heading is in degrees. Since the offsets are truncated, 90 gives (1, 0) and 180 gives
    // (0, -1), while a diagonal such as 45 gives (0, 0), its 0.707 being cut to 0.
    const double a = double(object->GetHeadRotation().z) / 360.0 * 2.0 * kPi;
    *dx = int(std::sin(a));
    *dy = int(std::cos(a));
    // The shift goes into the reported angle only, never into the offsets; callers that don't want
    // the angle pass null.
    if (angle != nullptr) *angle = a + shift;
}
}  // namespace

// ------------------------------------------------------------- throwing
bool VRKEngine::ThrowObject(VRKObject* item, float x, float y, int dx, int dy, float speed, int map) {
    // The missile is made before it is known whether the item can fly. It joins the engine only
    // once it has accepted the item, so the other branch can simply delete it.
    auto* missile = new VRKMissile();
    auto* carried = dynamic_cast<VRKItem*>(item);
    if (Usable(carried) && missile->SetCarriedItem(carried)) {
        missile->bActiveUpdate = 1;
        missile->bOriginatedOnTile = 1;
        missile->SetSpellName("SUNKNOWN");
        // The position must be set before AddObject, because the tile handed over there is read
        // back from the missile.
        missile->SetPosition({x, y, 0.6f});
        missile->SetFlyingOver(1);
        missile->iMap = map;
        AddObject(missile, map, missile->GetTileX(), missile->GetTileY());
        // The y part is negated, as in LaunchSpell: a throw with dy = 1 is stored as direction (0,
        // -1, 0).
        missile->f3Direction = {float(dx), float(-dy), 0.0f};
        missile->f3Speed = {speed, speed, speed};
        LogPrefixedNull("VRKEngine::ThrowObject", 0, 7, 0, "Create missile %08x using object %08x @ %d,%d\n",
                        static_cast<unsigned>(reinterpret_cast<uintptr_t>(missile)),
                        static_cast<unsigned>(reinterpret_cast<uintptr_t>(item)), missile->GetTileX(),
                        missile->GetTileY());
    } else {
        // Nothing that can fly: no missile (the item stays where it is).
        delete missile;
    }
    int sound = kThrowSound;
    // An item definition replaces the default throw sound with its own.
    if (const VRKItemDef* def = VRK_GetItemInfoFromObject(item)) sound = def->xSounds[kItemSoundThrow].iSoundId;
    // Without a usable item there is no map or tile to read, so the sound is placed at the throw's
    // own coordinates. On both paths the result is that of the sound call and doesn't tell whether
    // a missile was made.
    if (!Usable(item)) return AudioSystem_PlaySoundAt(sound, map, int(x), int(y), 100, 0);
    return AudioSystem_PlaySoundAt(sound, item->iMap, item->GetTileX(), item->GetTileY(), 100, 0);
}

// --------------------------------------------------------------- spells
bool VRKEngine::LaunchSpell(bool broadcast, const char* key, float x, float y, int map, float dx, float dy, float speed,
                            int) {
    // A null or empty key doesn't stop the launch: the missile and its light are still made, but
    // without a name, a definition or a shooting sound.
    const bool valid = ValidText(key);
    auto* missile = new VRKMissile();
    if (valid) missile->SetSpellName(key);
    missile->SetPosition({x, y, 0.65f});
    missile->iMap = map;
    missile->bFlyingOver = 1;
    AddObject(missile, map, missile->GetTileX(), missile->GetTileY());
    const VRKSpellDef* def = valid ? Definitions().FindSpellDef(key) : nullptr;

    auto* light = new VRKLight();
    light->iMap = map;
    // The light is given no position here; the link to the missile is what ties it to the flight.
    light->LinkUpper(missile);
    // The fire colours are the default. A key without a row in kSpellColours, such as SPOISBLT,
    // keeps them.
    light->f3BaseDiffuseColor = kFireBase;
    light->f3AmbientColor = {0.0f, 0.0f, 0.0f};
    light->f3DiffuseColor = kFireDiffuse;
    if (valid) {
        light->SetName(key);
        bool found = false;
        for (const SpellColours& row : kSpellColours) {
            for (const char* k : row.keys)
                if (k != nullptr && std::strcmp(k, key) == 0) found = true;
            // The flag is set by the inner loop over the row's keys; the first row with an exact,
            // case-sensitive match supplies both colours and ends the search.
            if (!found) continue;
            light->f3BaseDiffuseColor = row.base;
            light->f3DiffuseColor = row.diffuse;
            break;
        }
    }
    AddObject(light, map, light->GetTileX(), light->GetTileY());

    missile->f3Direction = {dx, -dy, 0.0f};
    missile->f3Speed = {speed, speed, speed};

    char message[160];
    // The message carries dy as it was passed in, not the negated value stored in the missile.
    FormatSpellMessage(message, sizeof message, x, y, dx, dy, speed, map, valid ? key : "");
    if (bNetworkActive && broadcast) Network_QueueMessage(message);

    // A valid key without a definition plays sound 0.
    if (valid) AudioSystem_PlaySoundAt(def != nullptr ? def->xShootSound.iSoundId : 0, map, int(x), int(y), 100, 0);
    return true;
}

bool VRKEngine::CastSpellFromObject(VRKObject* object, const char* key) {
    if (!Usable(object) || !ValidText(key)) return false;
    int dx = 0, dy = 0;
    HeadingOffsets(object, 0.0, &dx, &dy, nullptr);
    // The start point is cut to whole numbers, so the spell leaves from the object's tile
    // coordinates and not from where it stands within the tile: 5.7 becomes 5.
    const float x = float(int(object->f3Position.x));
    const float y = float(int(object->f3Position.y));
    return ShootSpell(true, key, x, y, object->iMap, float(dx), float(dy), 0.1f, 1);
}

bool VRKEngine::CastRandomSpell(VRKObject* object) {
    // The number of keys must match the bound of the random draw below, which is used directly as
    // the index.
    static const char* const kSpells[6] = {"SFIRBALL", "SLGHTNNG", "SPOISBLT", "SPOISCLD", "SPOISBLB", "SZO"};
    return CastSpellFromObject(object, kSpells[VRK_RandBelow(6)]);
}

// ---------------------------------------------------------------- runes
namespace {
constexpr int kRuneSlots = 4;
// The count serves as an index into aiSpellRunes, so a value outside 0 to 4 has to be refused
// before the array is touched. Four is valid here but means that no slot is free.
bool RuneCountValid(const VRKPlayer* party) { return party->iRuneCount >= 0 && party->iRuneCount <= kRuneSlots; }
}  // namespace

// Appends one of six symbols to the party's spell, paid for by the leader. It returns 0 with runes
// and mana unchanged when the party, leader or symbol won't do, the four slots are full or the
// mana is short.
int VRKEngine::AddSpellRune(VRKPlayer* party, int symbol) {
    if (!Usable(party) || symbol < 0 || symbol > 5 || !RuneCountValid(party)) return 0;
    VRKChampion* leader = party->GetLeader();
    if (!Usable(leader) || party->iRuneCount >= kRuneSlots) return 0;
    const int n = party->iRuneCount;
    // Each further rune costs one more than the last: 1, 2, 3 and 4 mana, so 10 for a full spell.
    const float cost = float(n + 1);
    if (!leader->HasMana(cost)) return 0;
    leader->UseMana(cost);
    // The slot is coded into the value: slot 0 holds 0 to 5, slot 1 holds 6 to 11, slot 2 holds 12
    // to 17 and slot 3 holds 18 to 23. Symbol 3 in the third slot is thus 3 + 12 = 15. The rows of
    // kSpellTable are written in these values.
    party->aiSpellRunes[n] = symbol + 6 * n;
    party->iRuneCount = n + 1;
    return 1;
}

// Returns the number of runes left, not whether one was removed. The mana spent on the rune is not
// given back, and a count out of range is returned as it is.
int VRKEngine::RemoveLastSpellRune(VRKPlayer* party) {
    if (!Usable(party)) return 0;
    if (!RuneCountValid(party)) return party->iRuneCount;
    const int n = party->iRuneCount;
    if (n > 0 && party->aiSpellRunes[n - 1] != -1) {
        party->aiSpellRunes[n - 1] = -1;
        party->iRuneCount = n - 1;
    }
    return party->iRuneCount;
}

namespace {
constexpr int kEmpty = -1;  // the entry is empty
constexpr int kAny = -2;    // the entry is not looked at

enum SpellEffect { kCast, kPotion, kNothing, kDarkness, kLight, kTorch };

// e1 to e3 are compared with the party's second, third and fourth rune. The first rune is never
// matched; it sets the strength of the light effects. The key matters only to kCast, and the
// potion and sound only to kPotion.
struct SpellRow {
    int e1, e2, e3;
    SpellEffect effect;
    const char* key;  // cast
    int potion, sound;
};

// First matching row acts.
const SpellRow kSpellTable[] = {
    {11, kEmpty, kAny, kCast, "SZO", 0, 0},
    {10, 12, kEmpty, kCast, "SPOISBLT", 0, 0},
    {8, 12, kEmpty, kCast, "SPOISCLD", 0, 0},
    {10, 13, kEmpty, kCast, "SANTIMAT", 0, 0},
    {9, 15, kEmpty, kCast, "SFIRBALL", 0, 0},
    {8, 14, 22, kCast, "SLGHTNNG", 0, 0},
    {11, 14, 22, kNothing, nullptr, 0, 0},
    {7, kEmpty, kAny, kPotion, nullptr, 14, 1515},
    {6, kEmpty, kAny, kPotion, nullptr, 11, 1516},
    {11, 16, 22, kPotion, nullptr, 13, 1516},
    {9, 16, 18, kPotion, nullptr, 7, 1515},
    {8, 16, 19, kPotion, nullptr, 6, 1516},
    {6, 16, 20, kPotion, nullptr, 8, 1515},
    {6, 16, 21, kPotion, nullptr, 9, 1516},
    {7, 16, kEmpty, kPotion, nullptr, 10, 1515},
    {6, 16, kEmpty, kPotion, nullptr, 12, 1516},
    {11, 12, kEmpty, kPotion, nullptr, 3, 1515},
    {9, 16, 21, kNothing, nullptr, 0, 0},
    {6, 15, kAny, kNothing, nullptr, 0, 0},
    {10, 15, 23, kDarkness, nullptr, 0, 0},
    {8, 17, 18, kNothing, nullptr, 0, 0},
    {8, 17, 19, kNothing, nullptr, 0, 0},
    {8, 17, 22, kNothing, nullptr, 0, 0},
    {11, 15, 21, kNothing, nullptr, 0, 0},
    {8, 15, 22, kLight, nullptr, 0, 0},
    {9, kAny, kAny, kTorch, nullptr, 0, 0},
};

// An empty slot holds -1, the same value as kEmpty, so one comparison covers both a given rune and
// a missing one.
bool Matches(int want, int have) { return want == kAny || want == have; }

// A spell light on the party, its hold and release in seconds.
void AddPartyLight(VRKEngine* engine, VRKPlayer* party, VRKVector3 colour, float hold, float intensity, float release) {
    auto* light = new VRKSpellLight();
    // Registered (so the sweep deletes it once its release is over) but on
    // no tile: the party carries it.
    light->iMap = party->iMap;
    light->SetPosition(party->f3Position);
    engine->AddObject(light, party->iMap, party->GetTileX(), party->GetTileY());
    engine->SetHeld(light, true);
    // If the party doesn't take the light, it has to go through DestroyObject, since the engine
    // already knows it.
    if (!party->AddSpellLight(light)) {
        engine->DestroyObject(light);
        return;
    }
    light->fHoldTime = hold;
    light->fPeakIntensity = intensity;
    light->SetColor(colour);
    light->fReleaseTime = release;
}
}  // namespace

// Turns the party's runes into an effect and returns 1 if something came of it. The runes are used
// up in every case, even when no row matches, the row does nothing or the cast fails. Only an
// unusable party leaves early.
uint8_t VRKEngine::VRK_Action_ValidateCurrentSpell(VRKPlayer* party) {
    if (!Usable(party)) return 0;
    int* e = party->aiSpellRunes;
    LogPrefixedNull("VRKEngine::VRK_Action_ValidateCurrentSpell", 0, 7, 0, "SPELL %d %d %d %d\n", e[0], e[1], e[2],
                    e[3]);
    const int p = e[0];
    const SpellRow* row = nullptr;
    // Order matters because later rows are broader. Runes 9, 15 and an empty last slot give
    // SFIRBALL, but 9, 15, 20 fall through to the torch row, which takes anything starting with 9.
    // The kNothing row for 9, 16, 21 keeps that combination from becoming a torch. No row accepts
    // an empty second slot, so a single rune never matches.
    for (const SpellRow& r : kSpellTable)
        if (Matches(r.e1, e[1]) && Matches(r.e2, e[2]) && Matches(r.e3, e[3])) {
            row = &r;
            break;
        }
    uint8_t acted = 0;
    if (row != nullptr) {
        const float pf = float(p);
        switch (row->effect) {
            case kCast:
                acted = CastSpellFromObject(party, row->key) ? 1 : 0;
                break;
            case kPotion:
                // The potion goes into the engine's hand, and whatever was held there is freed.
                CreateHandObject(kVRKTypePotion, row->potion);
                AudioSystem_PlaySoundAt(row->sound, party->iMap, party->GetTileX(), party->GetTileY(), 100, 0);
                acted = 1;
                break;
            case kDarkness:
                // The negative colour is what sets this apart from the other lights. With a first
                // rune of 0 it holds 10 seconds at intensity 0.2, with 5 it holds 60 seconds at
                // 0.3.
                AddPartyLight(this, party, {-1.0f, -1.0f, -1.0f}, 10.0f * (pf + 1.0f), 0.2f + 0.02f * pf, 10.0f);
                acted = 1;
                break;
            case kLight:
                // From first rune 0 to 5 the hold grows from 90 to 540 seconds, the intensity from
                // 0.3 to 0.5 and the release from 20 to 120 seconds.
                AddPartyLight(this, party, {1.0f, 1.0f, 1.0f}, 90.0f * (pf + 1.0f), 0.3f + 0.04f * pf,
                              20.0f * (pf + 1.0f));
                acted = 1;
                break;
            case kTorch:
                // Rune 0 needs its own values, since the formula below would give it a hold and
                // release of 0 seconds. Rune 1 gives 60 seconds at 0.18, rune 5 gives 300 seconds
                // at 0.5.
                if (p == 0)
                    AddPartyLight(this, party, {1.0f, 1.0f, 0.75f}, 50.0f, 0.2f, 10.0f);
                else
                    AddPartyLight(this, party, {1.0f, 1.0f, 0.75f}, 60.0f * pf, 0.1f + 0.08f * pf, 10.0f * pf);
                acted = 1;
                break;
            case kNothing:
                break;
        }
    }
    for (int i = 0; i < kRuneSlots; ++i) e[i] = -1;
    party->iRuneCount = 0;
    return acted;
}

// -------------------------------------------------------------- creation
void VRK_SetUpPlainObject(VRKObject* o, float x, float y, float z, int map, int type, int subType, int side) {
    o->iObjectType = type;
    o->iDMNativeSubType = subType;
    o->iDMSidePosition = side;
    o->bLockFreeMove = 1;
    o->bActiveUpdate = 0;
    o->bFlyingOver = 0;
    o->SetPosition({x, y, z});
    o->iMap = map;
    o->f3Direction = {0.0f, 0.0f, 1.0f};
    o->f3Speed = {0.0f, 0.0f, 1.0f};
    o->f3Acceleration = {0.0f, 0.0f, 0.0f};
    // Must come after the defaults above, as it overrides three of them: an object created above
    // the floor is unlocked and updated, while one at height 0 stays locked and inactive.
    if (z > 0.0f) {
        o->bFlyingOver = 1;
        o->bFallingOver = 0;
        o->bJustHitSomething = 1;
        o->bLockFreeMove = 0;
        o->bActiveUpdate = 1;
    }
}

// The object is only built, not added to the engine, so the caller must place it with AddObject or
// take it into the hand.
VRKObject* VRKEngine::CreateObject(float x, float y, float z, int map, int type, int subType, int side) {
    // An item type becomes a VRKItem: whatever holds items (an inventory, a
    // missile) treats every object of these types as one.
    VRKObject* o = type >= kVRKTypeItem && type <= kVRKTypeMiscellaneous ? new VRKItem() : new VRKObject();
    VRK_SetUpPlainObject(o, x, y, z, map, type, subType, side);
    return o;
}

VRKObject* VRKEngine::CreateAndAddObject(float x, float y, float z, int map, int type, int subType, int side) {
    VRKObject* o = CreateObject(x, y, z, map, type, subType, side);
    AddObject(o, map, int(x), int(y));
    return o;
}

namespace {
// The hand's old object goes for good; the new one takes its place.
void ReplaceHandObject(VRKEngine* engine, VRKObject* object) {
    // The old object is freed before the new one is taken, while GetHandObject still returns it.
    if (VRKObject* old = engine->GetHandObject()) VRK_FreeHandObject(engine, old);
    VRK_TakeIntoHand(engine, object);
}
}  // namespace

// Position and map are zero because the object goes straight to the hand and is put on no tile.
void VRKEngine::CreateHandObject(int type, int subType) {
    ReplaceHandObject(this, CreateObject(0.0f, 0.0f, 0.0f, 0, type, subType, 0));
}

void VRKEngine::CreateEmptyHandItem() {
    ReplaceHandObject(this, new VRKItem());
    LogColor(0, 15, 0, "HAND: Item created\n");
}

uint8_t VRKEngine::CreateRandomHandItem(VRKPlayer* party) {
    // Checked before the hand is emptied, so a bad party doesn't cost the held object.
    if (!Usable(party)) return 0;
    if (VRKObject* old = GetHandObject()) VRK_FreeHandObject(this, old);
    auto* item = new VRKItem();
    item->SetPosition({float(int(party->f3Position.x)), float(int(party->f3Position.y)), 0.0f});
    item->iMap = party->iMap;
    item->xEngine = this;
    static const struct {
        // The range is the number of sub-types to draw from, counted from 0; types 19 and 21 have
        // a range of 1 and so always get sub-type 0. The category appears only in the log line.
        int category, type, range;
    } kKinds[6] = {{5, 17, 40}, {6, 18, 70}, {7, 19, 1}, {8, 20, 20}, {9, 21, 1}, {10, 22, 50}};
    const auto& kind = kKinds[VRK_RandBelow(6)];
    const int sub = VRK_RandBelow(kind.range);
    item->iObjectType = kind.type;
    item->iDMNativeSubType = sub;
    LogColor(0, 7, 0, "New item cat %d and # %d\n", kind.category, sub);
    VRK_TakeIntoHand(this, item);
    party->SetHandItem(nullptr);
    return 1;
}

bool VRKEngine::CreateRandomCreature(VRKObject* object) {
    if (!Usable(object)) return false;
    auto* creature = new VRKCreature();
    creature->iObjectType = kVRKTypeCreature;
    // The creature is placed on the object's tile at whole coordinates but keeps the object's
    // height.
    const int x = int(object->f3Position.x), y = int(object->f3Position.y);
    creature->iMap = object->iMap;
    creature->SetPosition({float(x), float(y), object->f3Position.z});
    const int type = VRK_RandBelow(26);
    creature->SetType(type);
    LogColor(0, 12, 0, "Create a new creature of type %d !\n", type);
    // A creature the engine refused is still owned here and has to be deleted.
    if (!AddObject(creature, object->iMap, x, y)) {
        delete creature;
        return false;
    }
    return true;
}

bool VRKEngine::AddRandomParty(VRKPlayer* party) {
    const int slot = FindFreePlayerSlot();
    // Both conditions are tested before the new party is made, so a failure leaves nothing to
    // release.
    if (slot < 0 || !Usable(party)) return false;
    VRKPlayer* fresh = VRKPlayer_CreateRandomParty(1);
    fresh->iPlayerNumber = slot;
    SetPlayer(slot, fresh);
    // The transform has to be copied before AddObject below, which is given the tile read from the
    // new party.
    fresh->CopyTransform(party);
    fresh->iDirection = party->iDirection;
    fresh->bAutoWalk = 1;
    LogColor(0, 5, 15, "New player = %x on slot %d\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(fresh)), slot);
    return AddObject(fresh, fresh->iMap, fresh->GetTileX(), fresh->GetTileY());
}

// ---------------------------------------------------------------- damage
bool VRKEngine::PlayerMeleeStrike(VRKPlayer* party) {
    // Strikes the tile in front of the party for a fixed 10 points, with the leader as the source.
    // The sound plays whether or not a creature stands there.
    if (!Usable(party)) return false;
    VRKBuffDamage damage;
    damage.SetSource(party->GetLeader());
    damage.fAmount = 10.0f;
    AudioSystem_PlaySoundAt(kThrowSound, party->iMap, party->GetTileX(), party->GetTileY(), 200, 50);
    const int fx = party->GetFrontTileX(), fy = party->GetFrontTileY();
    // The cast gives null when no creature is found, and that null is passed on to
    // ApplyToCreature, whose result is returned.
    auto* creature = dynamic_cast<VRKCreature*>(FindCreatureAt(party->iMap, fx, fy));
    LogColorNull(0, 7, 0, "Player sends %f damage @(%02d,%02d,%02d)\n", double(damage.fAmount), party->iMap, fx, fy);
    return damage.ApplyToCreature(creature);
}

// Applies a fixed 11 points to a champion picked by the party. Unlike in PlayerMeleeStrike, no
// source is set on the damage.
bool VRKEngine::DamageRandomChampion(VRKPlayer* party) {
    if (!Usable(party)) return false;
    VRKBuffDamage damage;
    damage.fAmount = 11.0f;
    LogColor(0, 12, 8, "Engine sends %f damage to player\n", double(damage.fAmount));
    return damage.ApplyToChampion(party->GetRandomLivingChampion());
}
