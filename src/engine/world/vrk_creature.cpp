// VRKEntity and VRKCreature: the living objects and the monsters that walk
// the engine's maps, strike parties next to them and die into explosions.
#include <atomic>
#include <cstdio>
#include <cstring>

#include "core/log.h"
#include "core/pointer_list.h"
#include "core/zmem.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_audio_seam.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_geometry.h"
#include "engine/world/vrk_network_queue.h"
#include "engine/world/vrk_object_list.h"
#include "engine/world/vrk_object_manager.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_rand.h"
#include "engine/world/vrk_usable.h"

namespace {
// Indexed by direction: 0 is y-1, 1 is x+1, 2 is y+1 and 3 is x-1. The opposite of d is therefore
// (d + 2) % 4, which the wall test in UpdateCycle relies on.
constexpr int kStepX[4] = {0, 1, 0, -1};
constexpr int kStepY[4] = {-1, 0, 1, 0};

// Next cell and "leaves the tile", by direction (rows) and cell (columns).
constexpr int kNextCell[4][4] = {{1, 0, 3, 2}, {3, 2, 1, 0}, {1, 0, 3, 2}, {3, 2, 1, 0}};
// Read together, the tables place cell 0 north-east, 1 south-east, 2 south-west and 3 north-west.
// Going north from cell 1 leads to cell 0 of the same tile; from cell 0 it leaves the tile and
// arrives in cell 1 of the next. A change to one table needs the matching change in the other.
constexpr bool kLeaves[4][4] = {
    {true, false, false, true}, {true, true, false, false}, {false, true, true, false}, {false, false, true, true}};

// A turn length divided by the engine's time factor, truncated.
int Scaled(const VRKEngine* engine, int ticks) {
    const float factor = Usable(engine) ? engine->fTimeFactor : 1.0f;
    // Written as a negation so that zero, negative and NaN factors all fall back to the unscaled
    // length. Otherwise 50 ticks at factor 2 become 25.
    if (!(factor > 0.0f)) return ticks;
    return static_cast<int>(static_cast<float>(ticks) / factor);
}

// Spell keys by creature type.
void SpellKeysOf(int type, const char* const** keys, int* count) {
    // Static storage keeps the arrays alive after the return, as the caller receives pointers into
    // them. The counts below must match the array lengths. Keys have at most eight characters,
    // which is what the buffer in CastRandomSpell holds.
    static const char* const k1[] = {"SPOISBLB"};
    static const char* const k3[] = {"SZO", "SLGHTNNG"};
    static const char* const k14[] = {"SZO", "SFIRBALL", "SPOISBLT"};
    static const char* const k19[] = {"SZO", "SFIRBALL", "SPOISCLD", "SLGHTNNG"};
    static const char* const k22[] = {"SFIRBALL"};
    static const char* const k23[] = {"SFIRBALL", "SPOISCLD", "SPOISBLT", "SLGHTNNG"};
    *keys = nullptr;
    *count = 0;
    switch (type) {
        case 1:
            *keys = k1, *count = 1;
            break;
        case 3:
            *keys = k3, *count = 2;
            break;
        case 14:
            *keys = k14, *count = 3;
            break;
        case 19:
            *keys = k19, *count = 4;
            break;
        case 22:
        case 24:
            *keys = k22, *count = 1;
            break;
        case 23:
            *keys = k23, *count = 4;
            break;
        default:
            break;
    }
}
}  // namespace

// ------------------------------------------------------------------ entity
VRKEntity::VRKEntity() = default;

bool VRKEntity::CastSpell(int dx, int dy, const char* spell) {
    // A spell costs one whole point, so 0.5 mana is refused and nothing is deducted.
    if (fMana < 1.0f) return false;
    fMana -= 1.0f;
    if (Usable(xEngine))
        xEngine->ShootSpell(true, spell, float(GetTileX()), float(GetTileY()), iMap, float(dx), float(dy), 1.0f, 100);
    return true;
}

int VRKEntity::GetLookDirection() const {
    // The angle is not wrapped, so it should already lie in 0 to 360. Direction 0 covers both ends
    // of that range, below 45 and above 315; exactly 315 still counts as 3.
    const float h = f3HeadRotation.z;
    if (h >= 45.0f && h < 135.0f) return 1;
    if (h >= 135.0f && h < 225.0f) return 2;
    if (h >= 225.0f && h <= 315.0f) return 3;
    return 0;
}

// ---------------------------------------------------------------- creature

VRKCreature::VRKCreature() {
    iObjectType = kVRKTypeCreature;
    iClassType = kVRKClassCreature;
    // A random start of 10 to 19 updates spreads out the first turns of creatures made together.
    iTurnTimer = 10 + VRK_Rand() % 10;
    iSerial = VRK_Engine().iCreatureSerial++;
    fHealth = fMaxHealth = 9.0f;
    iDirection = 0;
    iMap = 0;
    // Owned by the creature and freed in its destructor.
    xSpellList = new PointerList();
    bMarkedForDestruction = 0;
}

VRKCreature::~VRKCreature() { delete xSpellList; }

int VRKCreature::NextCell(int direction, int cell) {
    // Bad input keeps the cell here, while LeavesTile answers true for it.
    if (direction < 0 || direction > 3 || cell < 0 || cell > 3) return cell;
    return kNextCell[direction][cell];
}

bool VRKCreature::LeavesTile(int direction, int cell) {
    if (direction < 0 || direction > 3 || cell < 0 || cell > 3) return true;
    return kLeaves[direction][cell];
}

// Reads no definition row. InitFromDefinition looks the row up by this type, so the type has to be
// set before it.
bool VRKCreature::SetType(int type) {
    iCreatureType = type;
    bSpellCaster = 1;
    fHealth = fMaxHealth;
    return true;
}

// Rolls the maximum from the row and refills health. Base 20, random part 5 and level 2 give 40 to
// 45. Without a row the old maximum stays. A caster class only sets the flag; no row clears it.
void VRKCreature::TakeRowHitPoints(int level) {
    if (const VRKCreatureDef* def = VRK_DefinitionsOf(this).GetCreatureDef(iCreatureType, 0)) {
        // A negative random part counts as 0, so the divisor r + 1 below is at least 1.
        const int r = def->iHitPointsRandom < 0 ? 0 : def->iHitPointsRandom;
        int hp = VRK_Rand() % (r + 1) + level * def->iHitPointsBase;
        // At least one point is needed, because UpdateCycle kills a creature whose health is not
        // above zero.
        if (hp < 1) hp = 1;
        fMaxHealth = float(hp);
        if (std::strcmp(def->szClass, "spellcaster") == 0 || std::strcmp(def->szClass, "wizard") == 0) bSpellCaster = 1;
    }
    fHealth = fMaxHealth;
}

bool VRKCreature::InitFromDefinition(int level) {
    // Rows that are not loaded yet count as found: all their numbers are 0,
    // so a creature initialised before the tables load gets 1 hit point.
    TakeRowHitPoints(level);
    LogColor(0, 12, 0, "Initialize>> Type: %d // Max HP is %f\n", iCreatureType, double(fMaxHealth));
    const char* const* keys = nullptr;
    int count = 0;
    SpellKeysOf(iCreatureType, &keys, &count);
    for (int i = 0; i < count; ++i) xSpellList->AddString(keys[i]);
    bInitialised = 1;
    return true;
}

// Initialisation and death are handled even for an inactive creature, while its turn timer stands
// still. A timer of n lets n active updates pass and the turn comes on the next one. A turn is
// either a strike at a neighbouring party or a try at one step in a random direction.
bool VRKCreature::UpdateCycle(bool active) {
    if (bMarkedForDestruction) return false;
    if (!bInitialised) InitFromDefinition(1);
    if (!(fHealth > 0.0f)) {
        Die();
        return true;
    }
    VRKEngine* engine = xEngine;
    if (!Usable(engine)) return false;
    if (!active) return true;
    if (--iTurnTimer >= 0) return true;

    // A turn.
    const int d = VRK_Rand() % 4;
    int dx = kStepX[d], dy = kStepY[d];
    iDirection = d;
    bAttacking = 0;
    const int x = GetTileX(), y = GetTileY();
    int tx = x + dx, ty = y + dy;

    // iAttackCooldown counts turns, not updates, as it drops only at the end of a turn without a
    // strike. After a strike sets it to 1, the next turn goes to moving and the one after may
    // strike again.
    if (iAttackCooldown < 1 && engine->IsPlayerOnMap(iMap)) {
        static const int kProbe[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};  // east, south, west, north
        VRKObject* party = nullptr;
        // The first party found is taken, so with parties to the east and the south the eastern
        // one is struck.
        for (const auto& p : kProbe)
            if ((party = engine->FindPlayerAt(iMap, x + p[0], y + p[1])) != nullptr) break;
        if (party != nullptr && iBehaviour == 4) {
            MeleeAttack(static_cast<VRKPlayer*>(party));
            iAttackCooldown = 1;
            iTurnTimer = Scaled(engine, 50 + VRK_Rand() % 51);
            return true;
        }
    }

    int next = iCellIndex;
    bool leaves = true;
    // In mode 2 a step may stay inside the tile. The target then becomes the creature's own tile
    // and the offset zero, so only the cell changes. For other modes a step goes to the
    // neighbouring tile.
    if (iCellMode == 2) {
        next = NextCell(d, iCellIndex);
        leaves = LeavesTile(d, iCellIndex);
        if (!leaves) {
            tx = x;
            ty = y;
            dx = dy = 0;
        }
    }
    bool free = (iCellMode == 2 && !leaves) ? true : engine->IsFreeForCreature(tx, ty, iMap);
    // For a step onto another tile this is the side of the target that faces the creature: moving
    // in direction 1 tests side 3.
    if (engine->IsWallSide(tx, ty, (d + 2) % 4, iMap)) free = false;

    if (free) {
        bool walk = true;
        // Once after a spell, a step in the direction it was cast is given up. The value -1
        // matches no direction, so the next such step is allowed.
        if (iLastSpellDirection == d) {
            walk = false;
            iLastSpellDirection = -1;
        }
        if (engine->HasMissile(int(f3Position.x + float(dx)), int(f3Position.y + float(dy)), iMap)) {
            walk = false;
            LogPrefixedNull("VRKCreature::UpdateCycle", 0, 7, 0,
                            "Check that there is a missile : creature won't walk there!\n");
        }
        if (engine->HasTeleporter(tx, ty, iMap)) {
            auto* t = static_cast<VRKTeleporter*>(engine->FindTeleporterAt(iMap, tx, ty));
            if (Usable(t) && t->bScopeCreatures) {
                // The creature is sent on from beside the teleporter instead of stepping onto it.
                // walk must be cleared, or the step would be added at the destination.
                TeleportTo(t->iTargetMap, float(t->iTargetX), float(t->iTargetY));
                f3Position.z = f3EyePosition.z = 0.5f;
                walk = false;
            }
        }
        if (walk && iCellMode == 2) iCellIndex = next;
        if (walk) {
            // Queued before Move, so the message carries the position the creature is leaving.
            if (engine->bCreatureNetReport) {
                const VRKPlayer* local = engine->GetPlayer(0);
                if (Usable(local) && local->iMap == iMap) {
                    char text[40];
                    std::snprintf(text, sizeof(text), "[C%03dX%02dY%02d]\n", iSerial, int(f3Position.x),
                                  int(f3Position.y));
                    Network_QueueMessage(text);
                }
            }
            if (iSpeed != 0) {
                Move({float(dx), float(dy), 0.0f});
                FaceAlong({float(dx), float(dy), 0.0f});
                AudioSystem_PlaySoundAt(VRK_DefinitionsOf(this).GetCreatureMoveSound(iCreatureType, iDefSet), iMap,
                                        GetTileX(), GetTileY(), 100, 0);
            }
        }
        // Set only when the way was free. A blocked creature keeps a timer below zero and so tries
        // a new random direction on the next active update. A speed of 30 gives 30 to 60 ticks
        // before scaling.
        iTurnTimer =
            iSpeed != 0 ? Scaled(engine, iSpeed + VRK_Rand() % (iSpeed + 1)) : Scaled(engine, 50 + VRK_Rand() % 51);
    }

    PassTeleporters();
    --iAttackCooldown;
    return true;
}

// The damage object lives only for this call; it is applied and then freed here. The result is
// that of the sound, not of the damage.
bool VRKCreature::MeleeAttack(VRKPlayer* party) {
    if (!Usable(party)) return false;
    auto* damage = new VRKBuffDamage();
    damage->SetSource(this);
    damage->fAmount = 10.0f;
    LogColorNull(0, 10, 8, "Creature sends %f damage @(%02d,%02d,%02d)\n", double(damage->fAmount), iMap, GetTileX(),
                 GetTileY());
    damage->ApplyToPlayer(party);
    delete damage;
    return AudioSystem_PlaySoundAt(1550, iMap, GetTileX(), GetTileY(), 255, 0);
}

bool VRKCreature::Die() {
    LogColorNull(0, 12, 0, "Creature (%08x) type %d just died!\n",
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)), iCreatureType);
    // Makes a second call harmless: the explosion, the sounds and the message below come once per
    // creature.
    if (bMarkedForDestruction) return false;
    AudioSystem_PlaySoundAt(401, iMap, GetTileX(), GetTileY(), 200, 250);
    // Only marks the creature. The object is still needed below for its position and serial
    // number.
    MarkForDestruction();
    auto* explosion = new VRKExplosion();
    explosion->SetPosition(f3Position);
    explosion->iMap = iMap;
    if (Usable(xEngine)) {
        xEngine->AddObject(explosion, iMap, explosion->GetTileX(), explosion->GetTileY());
    } else {
        delete explosion;  // nothing would ever sweep it
    }
    char text[40];
    // The K stands where a step report has X, which tells the two apart. Unlike step reports, this
    // is queued whatever bCreatureNetReport says.
    std::snprintf(text, sizeof(text), "[C%03dK%02dY%02d]", iSerial, int(f3Position.x), int(f3Position.y));
    Network_QueueMessage(text);
    AudioSystem_PlaySoundAt(403, iMap, GetTileX(), GetTileY(), 100, 0);
    return true;
}

bool VRKCreature::PlayHurtSound() {
    if (iCreatureType < 100) AudioSystem_PlaySoundAt(1553 + VRK_Rand() % 3, iMap, GetTileX(), GetTileY(), 75, 0);
    return true;
}

// Returns true even when the spell or the blow comes to nothing. The cooldown of 3 holds back the
// strike in UpdateCycle for three turns.
bool VRKCreature::AttackTurn() {
    bAttacking = 1;
    iAttackCooldown = 3;
    iTurnTimer = Scaled(xEngine, 50 + VRK_Rand() % 51);
    const VRKCreatureDef* def = VRK_DefinitionsOf(this).GetCreatureDef(iCreatureType, iDefSet);
    AudioSystem_PlaySoundAt(def != nullptr ? def->iAttackSound : 14, iMap, GetTileX(), GetTileY(), 100, 50);
    if (bSpellCaster)
        CastRandomSpell();
    else
        AreaAttack();
    return true;
}

// Picks one key at random from the list filled by InitFromDefinition; types without keys have an
// empty list and cast nothing. Unlike VRKEntity::CastSpell it does not touch fMana.
bool VRKCreature::CastRandomSpell() {
    if (!Usable(xEngine) || xSpellList == nullptr || xSpellList->IsEmpty()) return false;
    const auto* entry = static_cast<const char*>(xSpellList->Get(VRK_RandBelow(xSpellList->Count())));
    char key[9];
    std::snprintf(key, sizeof(key), "%s", entry != nullptr ? entry : "NONE");
    if (entry == nullptr) return false;
    if (xEngine->bCreatureNetReport) {
        LogColor(0, 0, 15, "Creature %08x cast spell %s\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)),
                 key);
        LogColorNull(0, 7, 0, "Creature type : %d // Spell list is %08x and size is %d\n", iCreatureType,
                     static_cast<unsigned>(reinterpret_cast<uintptr_t>(xSpellList)), xSpellList->Count());
    }
    // Remembered for UpdateCycle, which then gives up one step in this direction.
    iLastSpellDirection = GetFacingDirection();
    int dx = 0, dy = 0;
    GetFacingOffset(&dx, &dy);
    xEngine->ShootSpell(true, key, float(GetTileX()), float(GetTileY()), iMap, float(dx), float(dy), 0.075f, 100);
    const VRKSpellDef* spell = VRK_DefinitionsOf(this).FindSpellDef(key);
    return AudioSystem_PlaySoundAt(spell != nullptr ? spell->xShootSound.iSoundId : 404, iMap, GetTileX(), GetTileY(),
                                   100, 0);
}

// Strikes the parties on all four neighbouring tiles, where MeleeAttack takes a single one. Each
// gets its own damage object of 10 points, freed before the next direction.
bool VRKCreature::AreaAttack() {
    if (!Usable(xEngine)) return false;
    for (int d = 0; d < 4; ++d) {
        int dx = 0, dy = 0;
        Geometry_OffsetFromDirection(d, &dx, &dy);
        VRKObject* party = xEngine->FindPlayerAt(iMap, GetTileX() + dx, GetTileY() + dy);
        if (party == nullptr) continue;
        auto* damage = new VRKBuffDamage();
        damage->SetSource(this);
        damage->fAmount = 10.0f;
        damage->ApplyToParty(static_cast<VRKPlayer*>(party));
        LogColor(0, 10, 8, "Creature sends %f damage @(%02d,%02d,%02d)\n", double(damage->fAmount), iMap,
                 GetTileX() + dx, GetTileY() + dy);
        delete damage;
    }
    return true;
}

bool VRKCreature::DropItem(float x, float y, float z, int map, int objectType, int subType, int side) {
    if (!Usable(xEngine)) return false;
    auto* item = new VRKItem();
    VRK_SetUpPlainObject(item, x, y, z, map, objectType, subType, side);
    // Once accepted, the item is left to the engine; if refused, nothing else holds it, so it is
    // freed here. The tile is the position with its fraction cut off.
    if (!xEngine->AddObject(item, map, int(x), int(y))) {
        delete item;
        return false;
    }
    return true;
}

// Rolls hit points again from the rows for creatures that were built before those rows were
// available. The result counts the creatures rolled again, even where the new number equals the
// old.
int VRK_RetakeCreatureRows(VRKEngine* engine) {
    if (!Usable(engine) || engine->GetObjectManager() == nullptr) return 0;
    VRKObjectList* list = engine->GetObjectManager()->GetClassList(kVRKClassCreature);
    int changed = 0;
    for (int i = 0; list != nullptr && i < list->GetSlotCount(); ++i) {
        auto* c = dynamic_cast<VRKCreature*>(list->GetObjectAt(i));
        // Equal health and maximum mean unhurt, so a wounded creature is not healed by the refill.
        // Empty slots and other classes come out of the cast as null.
        if (c == nullptr || !c->bBuiltFromDungeon || c->bMarkedForDestruction || c->fHealth != c->fMaxHealth) continue;
        c->TakeRowHitPoints(c->iHitPointsLevel);
        ++changed;
    }
    return changed;
}
