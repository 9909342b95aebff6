/*
 * Moves the party through the dungeon. The UI commands turn the heading into a tile offset, and
 * MovePlayer merely records it in the player's VRKPlayerStep; UpdatePlayerStep then advances it
 * call by call, tests the destination half-way, walks back if it is blocked, and on arrival serves
 * stairs, floor actuators and teleporters, with pits tested after that. Turns work alike: Turn
 * queues an angle and VRK_UpdatePlayerTurn uses it up. Level changes go through hooks held by the
 * engine, which tell the outside about the camera and the screen map.
 */
#include "engine/world/vrk_movement.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/log.h"
#include "core/zmem.h"
#include "dungeon/dungeon.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_audio_seam.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_hands.h"
#include "engine/world/vrk_inventory.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_object_list.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_rand.h"
#include "engine/world/vrk_usable.h"


namespace {

constexpr int kSoundBump = 1528;
constexpr int kSoundTeleport = 1502;
constexpr float kDoorPassable = 0.75f;

void SetCamera(const VRKPlayer* p) {
    const VRKMovementHooks& hooks = VRK_Engine().xMovementHooks;
    if (hooks.setCamera != nullptr) hooks.setCamera(p->f3EyePosition, p->f3HeadRotation);
}
void SetScreenMap(int map) {
    const VRKMovementHooks& hooks = VRK_Engine().xMovementHooks;
    if (hooks.setScreenMap != nullptr) hooks.setScreenMap(map);
}

// At least 1 even without a dungeon, so the last index in ClampMap is never negative.
int MapCount(const VRKEngine* e) {
    const Dungeon* d = e->GetDungeon();
    return d != nullptr && d->MapCount() > 0 ? d->MapCount() : 1;
}
int ClampMap(const VRKEngine* e, int map) {
    const int last = MapCount(e) - 1;
    return map < 0 ? 0 : (map > last ? last : map);
}
// Down a pit or stairs: +1, up -1; reversed for data set 5.
int NextMap(const VRKEngine* e, int map, bool down) {
    const bool reversed = e->GetDataSet() == 5;
    // The clamp keeps the ends in place: with four maps, going down from map 3 gives 4, cut back
    // to 3.
    return ClampMap(e, map + ((down != reversed) ? 1 : -1));
}

// A null map counts as outside. CheckDestination relies on this when it uses the map after its
// outside test.
bool InsideMap(const VRKMap* m, int x, int y) {
    return m != nullptr && x >= 0 && y >= 0 && x <= m->GetWidth() - 1 && y <= m->GetHeight() - 1;
}

// dy is looked at first, and y grows southwards: (0, -1) is 0 north, (1, 0) is 1 east, (0, 1) is 2
// south. Whatever is left, (0, 0) included, gives 3.
int DirectionFromOffset(int dx, int dy) {
    if (dy < 0) return 0;
    if (dx > 0) return 1;
    if (dy > 0) return 2;
    return 3;
}

// Two sounds, one drawn from 1530 to 1533 and one from 1540 to 1543, each with its own delay.
void PlayFootsteps(const VRKPlayer* p, int delayA, int delayB) {
    AudioSystem_PlaySoundAt(1530 + VRK_Rand() % 4, p->iMap, p->GetTileX(), p->GetTileY(), 100, delayA);
    AudioSystem_PlaySoundAt(1540 + VRK_Rand() % 4, p->iMap, p->GetTileX(), p->GetTileY(), 100, delayB);
}

// Floor actuators of a tile: step-off (on = false) to every one; step-on to
// the active ones, which are triggered first.
void SignalFloorActuators(VRKEngine* e, int map, int x, int y, bool on) {
    VRKObjectList* list = e->GetTileList(map, x, y);
    for (int i = 0; list != nullptr && i < list->GetSlotCount(); ++i) {
        auto* a = dynamic_cast<VRKActuator*>(list->GetObjectAt(i));
        if (!Usable(a) || a->iObjectType != kVRKTypeFloorActuator) continue;
        if (on) {
            if (!a->bActive) continue;
            a->Trigger();
        }
        const int action = VRKActuator::EffectToAction(on ? a->iEffectWhenOn : a->iEffectWhenOut);
        // The sender kind has to be set here: with data set 5 a message changes walls and floors
        // when it comes from an actuator.
        if (VRKMessageEvent* m =
                e->CreateMessageEvent(a, action, a->iTargetX, a->iTargetY, a->iTargetMap, a->iTargetSide, a->iDelay))
            m->iSenderKind = kVRKSenderActuator;
        // Switched off after its message has been created, so the last use still takes effect.
        if (on && a->bOperateOnce) a->bActive = 0;
    }
}

// Two ways in: the party has just arrived on the tile, or the teleporter was activated later than
// the party's own activation time. The second catches a party already standing there when it comes
// on.
bool TeleporterTakes(const VRKTeleporter* t, const VRKPlayer* p, bool freshTile) {
    if (!t->bActive || !(t->bScopeParty || t->bScopeAnything)) return false;
    return (freshTile && p->bJustChangedTile) || p->iActivationTime < t->iActivationTime;
}

// Tries the teleporters of a tile; true when one moved the party.
bool TryTeleporters(VRKEngine* e, VRKPlayer* p, int x, int y, bool freshTile) {
    VRKObjectList* list = e->GetTileList(p->iMap, x, y);
    for (int i = 0; list != nullptr && i < list->GetSlotCount(); ++i) {
        auto* t = dynamic_cast<VRKTeleporter*>(list->GetObjectAt(i));
        if (!Usable(t) || !VRKObject::IsOnMap(t) || !TeleporterTakes(t, p, freshTile)) continue;
        // Returns at once, because the party has left the tile this list belongs to. A teleporter
        // that refuses lets the next one try.
        if (e->TeleportPlayer(p, t)) return true;
    }
    return false;
}
}  // namespace

// Hands back the former hooks so that a caller can put them in again later.
VRKMovementHooks VRK_SetMovementHooks(const VRKMovementHooks& hooks) {
    VRKEngine& e = VRK_Engine();
    const VRKMovementHooks before = e.xMovementHooks;
    e.xMovementHooks = hooks;
    return before;
}

VRKMovementHooks VRK_GetMovementHooks() { return VRK_Engine().xMovementHooks; }

void VRK_SetStatusLine(const char* text) {
    VRK_PostStatusMessage(text);
}

float VRK_StepIncrement(const VRKEngine* e) {
    // A period of zero or less counts as 20, which also avoids a division by zero. The step grows
    // with the period: at 50 the scale is 5, so fMoveStep 0.5 with time factor 1 gives 0.5 / 5 * 3
    // = 0.3 tile per call.
    const float tickScale = 250.0f / float(e->iTickPeriod > 0 ? e->iTickPeriod : 20);
    return e->fMoveStep / tickScale * e->fTimeFactor * 3.0f;
}

float VRK_TurnIncrement(const VRKEngine* e) {
    const float tickScale = 250.0f / float(e->iTickPeriod > 0 ? e->iTickPeriod : 20);
    // In degrees per call: period 50, fTurnStep 1.5 and time factor 1 give 1.5 / 5 * 30 * 3 = 27.
    return e->fTurnStep / tickScale * 30.0f * e->fTimeFactor * 3.0f;
}

// ------------------------------------------------------------------- steps
bool VRKEngine::MovePlayer(int dx, int dy, int, VRKPlayer* p) {
    if (!Usable(p)) return false;
    RefreshInterfaceZones(p, true);
    VRKPlayerStep* s = GetPlayerStep(p->iPlayerNumber);
    // One step at a time: a request during a step or its bounce is dropped, not queued. A zero
    // offset is dropped too, which is what a heading between the four directions produces.
    if (s == nullptr || s->bStepping || s->bBouncing || (dx == 0 && dy == 0)) return false;
    // Charged when the step starts, so a step that bounces costs the same stamina.
    for (int slot = 0; slot < kVRKChampionSlots; ++slot)
        if (VRKChampion* c = p->GetChampion(slot)) c->fStamina -= 0.1f;
    // Adding 0.5 before the floor rounds to the nearest tile, below zero as well: 3.6 gives 4 and
    // -0.3 gives 0.
    s->iFromX = int(std::floor(p->f3Position.x + 0.5f));
    s->iFromY = int(std::floor(p->f3Position.y + 0.5f));
    s->iToX = s->iFromX + dx;
    s->iToY = s->iFromY + dy;
    s->iStepX = dx;
    s->iStepY = dy;
    s->bStepping = 1;
    s->bBouncing = 0;
    s->fProgress = s->fHalfway = s->fChecked = 0.0f;
    s->bStepEnded = 0;
    for (int i = 0; i < 5; ++i) {
        const VRKChampion* c = p->GetChampion(i);
        if (c == nullptr || !c->IsAlive()) continue;
        // The offsets spread the champions' footsteps out: for i = 2 the first sound comes after
        // 60 to 109 and the second after 340 to 438.
        const int a = VRK_Rand() % 50 + 30 * i;
        const int b = 45 * i + VRK_Rand() % 50 + VRK_Rand() % 50 + 250;
        PlayFootsteps(p, a, b);
    }
    return true;
}

namespace {
// The nine rounds of a bump: footsteps and / or the get-hit voice of the
// living champion of slot i.
void BumpRounds(const VRKPlayer* p, bool footsteps, bool voices) {
    for (int i = 0; i < 9; ++i) {
        // These footsteps do not depend on who is alive; the voices below do.
        if (footsteps) {
            const int a = VRK_Rand() % 50 + 15 * i;
            const int b = 30 * i + VRK_Rand() % 50 + VRK_Rand() % 50 + 200;
            PlayFootsteps(p, a, b);
        }
        const VRKChampion* c = p->GetChampion(i);
        if (!voices || c == nullptr || !c->IsAlive()) continue;
        VRKDefinitions& d = VRK_DefinitionsOf(p);
        const VRKChampionDef* row = d.GetChampionDef(c->GetDefIndex());
        const VRKVoiceDef* voice =
            row != nullptr && row->szVoiceName != nullptr ? d.FindVoiceDef(row->szVoiceName) : nullptr;
        // A champion without a definition, a voice or any get-hit sound stays silent. Otherwise
        // one of iCount consecutive sounds is drawn, starting from iFirstSound.
        if (voice != nullptr && voice->xGetHit.iCount > 0)
            AudioSystem_PlaySoundAt(voice->xGetHit.iFirstSound + VRK_Rand() % voice->xGetHit.iCount, p->iMap,
                                    p->GetTileX(), p->GetTileY(), 150, 0);
    }
}
}  // namespace

namespace {
// The bump with its footsteps (and voices when asked), 1528 and the damage.
bool Bump(VRKPlayer* p, bool voices) {
    if (!Usable(p)) return false;
    BumpRounds(p, true, voices);
    AudioSystem_PlaySoundAt(kSoundBump, p->iMap, p->GetTileX(), p->GetTileY(), 150, 0);
    p->ApplyBumpDamage();
    return true;
}
}  // namespace

bool VRKEngine::BumpIntoWall(VRKPlayer* p) { return Bump(p, true); }
bool VRKEngine::BumpFootstepsOnly(VRKPlayer* p) { return Bump(p, false); }

bool VRKEngine::BumpVoicesAndHurt(VRKPlayer* p) {
    if (!Usable(p)) return false;
    BumpRounds(p, false, true);
    // Owned here and deleted right after the call, so ApplyDamage must be done with it when it
    // returns.
    auto* damage = new VRKBuffDamage();
    damage->fAmount = 35.0f;
    p->ApplyDamage(damage);
    delete damage;
    return true;
}

// The tests of the half-way point; each that holds bounces the step and
// bumps. A destination outside the map is tested no further.
void VRKEngine::CheckDestination(VRKPlayer* p, VRKPlayerStep* s) {
    const VRKMap* m = GetMap(p->iMap);
    const int x = s->iToX, y = s->iToY;
    const bool outside = !InsideMap(m, x, y);
    // Swaps the two flags but leaves fProgress alone, so UpdatePlayerStep walks back exactly the
    // distance already covered.
    auto bounce = [&] {
        s->bBouncing = 1;
        s->bStepping = 0;
        BumpIntoWall(p);
    };
    if (outside) {
        bounce();
        return;
    }
    // From here the tests do not exclude one another: a creature on a closed trick wall bumps the
    // party twice, with sounds and damage each time.
    if (HasCreature(x, y, p->iMap)) bounce();
    const int type = m->GetSquareType(x, y);
    if (type == kVRKSquareWall) bounce();
    if (iDataSet == 5) {
        const int d = DirectionFromOffset(s->iStepX, s->iStepY);
        // A wall side counts from both tiles. Going east from (3, 5) to (4, 5), d is 1: side 3 of
        // the destination and side 1 of the start are tested.
        if (IsWallSide(x, y, (d + 2) % 4, p->iMap) || IsWallSide(s->iFromX, s->iFromY, d, p->iMap)) bounce();
    }
    // Blocks when bits 0x04 and 0x01 are both clear. Bit 0x04 is the one a message event sets,
    // clears or toggles on a trick wall.
    if (type == kVRKSquareTrickWall && (m->GetTileByte(x, y) & 0x05) == 0) bounce();
    if (type == kVRKSquareDoor) {
        const VRKObjectList* list = GetTileList(p->iMap, x, y);
        for (int i = 0; list != nullptr && i < list->GetSlotCount(); ++i) {
            const auto* door = dynamic_cast<const VRKDoor*>(list->GetObjectAt(i));
            if (!Usable(door) || door->IsDestroyed()) continue;
            // The first door that is not destroyed decides and ends the search. An openness of
            // exactly 0.75 lets the party through.
            if (door->fOpenness < kDoorPassable) bounce();
            break;
        }
    }
}

bool VRKEngine::UpdatePlayerStep(VRKPlayer* p) {
    if (!Usable(p)) return false;
    VRKPlayerStep* s = GetPlayerStep(p->iPlayerNumber);
    if (s == nullptr || GetMap(p->iMap) == nullptr) return false;
    // Taken before the move: past the half-way point the rounded position is already the
    // destination, while the step-off signal must go to the tile being left.
    const int startX = p->GetTileX(), startY = p->GetTileY();
    const float inc = VRK_StepIncrement(this);
    if (s->bStepping && s->fProgress < 1.0f) {
        // The last piece is cut so that progress ends at 1: at 0.9 with an increment of 0.3 just
        // 0.1 is moved.
        const float amount = s->fProgress + inc > 1.0f ? 1.0f - s->fProgress : inc;
        p->Move({float(s->iStepX) * amount, float(s->iStepY) * amount, 0.0f});
        s->fProgress += amount;
        if (s->fChecked == 0.0f && s->fHalfway == 0.0f && s->fProgress >= 0.5f) s->fHalfway = 1.0f;
    } else if (s->bBouncing && s->fProgress > 0.0f) {
        // The way back uses the same offset with its sign reversed, and is cut so that progress
        // ends at 0.
        const float amount = s->fProgress - inc < 0.0f ? s->fProgress : inc;
        p->Move({-float(s->iStepX) * amount, -float(s->iStepY) * amount, 0.0f});
        s->fProgress -= amount;
    }
    // fChecked makes this run once per step. It stays set during the bounce and is cleared when
    // the step ends.
    if (s->fHalfway != 0.0f && s->fChecked == 0.0f) {
        const bool outside = !InsideMap(GetMap(p->iMap), s->iToX, s->iToY);
        // No-clip skips the tests inside the map, but the map's edge still stops the party as long
        // as collisions are on.
        if (bCollisions && (!bNoClip || outside)) CheckDestination(p, s);
        if (bCollisions && !p->bPartyEmpty) SignalFloorActuators(this, p->iMap, startX, startY, false);
        s->fChecked = 1.0f;
    }
    // A completed step and a completed bounce end alike, so a party that was thrown back is also
    // served on the tile it returns to.
    if ((s->bStepping && s->fProgress >= 1.0f) || (s->bBouncing && s->fProgress <= 0.0f)) {
        s->iStepX = s->iStepY = 0;
        s->bStepping = s->bBouncing = 0;
        s->fProgress = s->fHalfway = s->fChecked = 0.0f;
        s->bStepEnded = 1;
    }
    // The flag may also be left over from a teleport in the previous call, in which case no step
    // was running.
    if (s->bStepEnded) p->SnapToTileCentre();
    // The party's square is its rounded position: after a bounce the square
    // it is back on, after the service start its own.
    int cx = p->GetTileX(), cy = p->GetTileY();
    if (s->bStepEnded) {
        s->iToX = cx;
        s->iToY = cy;
        uint8_t tile = 0;
        GetTileByteAt(&tile, cx, cy, p->iMap);
        // The square type sits in the top three bits: 0x68 >> 5 is 3, stairs.
        const int type = tile >> 5;
        RefreshInterfaceZones(p, false);
        s->bStepEnded = 0;
        if (type == kVRKSquareStairs) {
            // Stairs replace the rest of the arrival: neither floor actuators nor teleporters are
            // tried for this step.
            TakeStairs(p, tile);
            cx = p->GetTileX();
            cy = p->GetTileY();
        } else {
            if (!p->bPartyEmpty) SignalFloorActuators(this, p->iMap, cx, cy, true);
            if (bTeleporters && type == kVRKSquareTeleporter && TryTeleporters(this, p, cx, cy, true)) {
                // Raised again so that the next call serves the tile the teleporter led to, and so
                // that the standing test below is passed over in this one.
                s->bStepEnded = 1;
                cx = p->GetTileX();
                cy = p->GetTileY();
            }
        }
    }
    // Tested on every call and not just on arrival, so a pit that opens under a standing party
    // takes it.
    if (!bNoClip && IsOpenPit(cx, cy, p->iMap)) {
        FallIntoPit(p);
        cx = p->GetTileX();
        cy = p->GetTileY();
    }
    // For a party that stays on the tile: with freshTile false, just a teleporter activated later
    // than the party's own time takes it.
    if (bTeleporters && !s->bStepEnded && IsSquareType(cx, cy, p->iMap, kVRKSquareTeleporter) &&
        TryTeleporters(this, p, cx, cy, false))
        s->bStepEnded = 1;
    return true;
}

bool VRKEngine::FallIntoPit(VRKPlayer* p) {
    const VRKMap* from = GetMap(p->iMap);
    const int map = NextMap(this, p->iMap, true);
    const VRKMap* to = GetMap(map);
    // Checked before anything changes, so a missing map leaves the party in place.
    if (from == nullptr || to == nullptr) return false;
    // Levels may have different origins; the offset difference keeps the party at the same place
    // in the world. From x offset 5 to offset 2, tile 4 becomes 4 + 3 = 7, and both add up to 9.
    const float dx = float(from->iXOffset - to->iXOffset), dy = float(from->iYOffset - to->iYOffset);
    SetObjectMap(p, map);
    p->Move({dx, dy, 0.0f});
    SetCamera(p);
    SetScreenMap(map);
    p->PlayScreams();
    return true;
}

int VRKEngine::GetStairsExit(int map, int x, int y) const {
    const VRKMap* m = GetMap(map);
    if (m == nullptr) return 0;
    // The result is the direction leading away from the opening: with walls north, east and south
    // the tile is open to the west and the answer is 1, east. Any other pattern gives 0, as does a
    // missing map.
    const bool n = m->GetSquareType(x, y - 1) == kVRKSquareWall, e = m->GetSquareType(x + 1, y) == kVRKSquareWall,
               s = m->GetSquareType(x, y + 1) == kVRKSquareWall, w = m->GetSquareType(x - 1, y) == kVRKSquareWall;
    if (n && e && s) return 1;
    if (e && s && w) return 2;
    if (s && w && n) return 3;
    return 0;
}

bool VRKEngine::TakeStairs(VRKPlayer* p, uint8_t tile) {
    if (!Usable(p)) return false;
    // Read before the move, because it depends on the walls around the stairs on the old level.
    const int exit = GetStairsExit(p->iMap, p->GetTileX(), p->GetTileY());
    // With bit 0x04 clear the stairs lead down.
    const int map = NextMap(this, p->iMap, (tile & 0x04) == 0);
    const VRKMap* from = GetMap(p->iMap);
    const VRKMap* to = GetMap(map);
    if (from == nullptr || to == nullptr) return false;
    float dx = float(from->iXOffset - to->iXOffset), dy = float(from->iYOffset - to->iYOffset);
    if (iDataSet == 5) {
        static const int kDx[4] = {0, 2, 0, -2}, kDy[4] = {-2, 0, 2, 0};
        // Here the party comes out two tiles further on in the exit direction: exit 1 adds 2 to x,
        // exit 0 takes 2 from y.
        dx += float(kDx[exit]);
        dy += float(kDy[exit]);
    }
    p->MoveToMap(map, {dx, dy, 0.0f});
    // Facing on the new level: the first open neighbour, north, east, south,
    // west; a neighbour outside the map counts as a wall.
    const Dungeon* d = GetDungeon();
    int facing = -1;
    if (d != nullptr && map < d->MapCount()) {
        const MapHeader& h = d->mapHeaders[map];
        // The dungeon is read with coordinates one lower than the engine's: for the party on (5,
        // 3) the neighbours of (4, 2) are tested.
        const int x = p->GetTileX() - 1, y = p->GetTileY() - 1;
        static const int kNx[4] = {0, 1, 0, -1}, kNy[4] = {-1, 0, 1, 0};
        for (int k = 0; k < 4 && facing < 0; ++k) {
            const int nx = x + kNx[k], ny = y + kNy[k];
            if (nx < 0 || ny < 0 || nx >= h.Width() || ny >= h.Height()) continue;
            if ((const_cast<Dungeon*>(d)->GetTile(nx, ny, map) >> 5) != kVRKSquareWall) facing = k;
        }
    }
    if (facing >= 0) p->f3HeadRotation.z = float(facing * 90);
    // The angle is facing times 90, so facing 2 looks along 180 degrees. With no open neighbour
    // found, facing falls back to 0.
    p->SetFacing(facing >= 0 ? facing : 0);
    p->iFacing = facing >= 0 ? facing : 0;
    SetCamera(p);
    return true;
}

bool VRKEngine::TeleportPlayer(VRKPlayer* p, const VRKTeleporter* t, bool command) {
    if (!Usable(p) || !Usable(t)) return false;
    // The map number is clamped, while the coordinates are not: they are tested against the
    // clamped map before the party is touched.
    const int map = ClampMap(this, t->iTargetMap);
    // A target outside the target map leaves the party where it was.
    if (!InsideMap(GetMap(map), t->iTargetX, t->iTargetY)) return false;
    p->SetPosition({float(t->iTargetX), float(t->iTargetY), p->f3Position.z});
    SetObjectMap(p, map);
    static const float kTurn[4] = {0.0f, 90.0f, 180.0f, -90.0f};
    // A turn relative to the present heading, in quarters; the mask keeps the index within the
    // table, and 3 means a quarter to the left.
    p->RotateHead({0.0f, 0.0f, kTurn[t->iRotation & 3]});
    // Cleared so that a teleporter on the target tile does not take the party as freshly arrived.
    if (!command) p->bJustChangedTile = 0;
    SetCamera(p);
    SetScreenMap(map);
    // A teleport by command is heard even if the teleporter is silent. The position is already the
    // new one, so the sound comes from the destination.
    if (command || t->bAudible) AudioSystem_PlaySoundAt(kSoundTeleport, p->iMap, p->GetTileX(), p->GetTileY(), 255, 0);
    return true;
}

// ------------------------------------------------------------------- turns
bool VRK_UpdatePlayerTurn(VRKEngine* e, VRKPlayer* p) {
    if (!Usable(e) || !Usable(p)) return false;
    float* pending = e->GetPendingTurn(p->iPlayerNumber);
    if (pending == nullptr || *pending == 0.0f) return false;
    const float speed = VRK_TurnIncrement(e);
    // The last slice is whatever remains: 90 degrees at 27 per call go as 27, 27, 27 and 9.
    // copysign keeps the direction of a left turn.
    const float step = std::fabs(*pending) < speed ? *pending : std::copysign(speed, *pending);
    p->RotateHead({0.0f, 0.0f, step});
    *pending -= step;
    if (std::fabs(*pending) < 1e-3f) {
        *pending = 0.0f;
        // Snapping to a multiple of 90 removes the rounding error of the slices, which
        // VRK_HeadingStep would not tolerate. The wrap then turns -90 into 270 and 360 into 0.
        float h = std::round(p->f3HeadRotation.z / 90.0f) * 90.0f;
        if (h >= 360.0f) h -= 360.0f;
        if (h < 0.0f) h += 360.0f;
        p->f3HeadRotation.z = h;
        e->RefreshInterfaceZones(p, false);
    }
    return true;
}

// ---------------------------------------------------------------- commands
void VRK_HeadingStep(float degrees, int* dx, int* dy) {
    // The narrowing to float rounds a value next to 1 up to 1 before int cuts off the fraction.
    // Heading 90 gives (1, 0) and heading 0 gives (0, -1), while 45 gives (0, 0), because 0.707 is
    // cut to 0.
    const double r = double(degrees) * 3.14159265358979323846 / 180.0;
    *dx = int(float(std::sin(r)));
    *dy = -int(float(std::cos(r)));
}

namespace {
bool MoveAlong(VRKEngine* e, VRKPlayer* p, float turn, int sense) {
    if (!Usable(e) || !Usable(p)) return false;
    int dx = 0, dy = 0;
    // Strafing looks up the heading a quarter further: facing 90, a strafe left uses 0 and goes
    // north. Backward keeps the heading and flips the sign through sense.
    VRK_HeadingStep(p->f3HeadRotation.z + turn, &dx, &dy);
    return e->MovePlayer(sense * dx, sense * dy, 0, p);
}

bool Turn(VRKEngine* e, VRKPlayer* p, float by) {
    if (!Usable(e) || !Usable(p)) return false;
    // The turning speed is tied to the walking speed and set anew with each request, even one that
    // is refused below.
    e->fTurnStep = e->fMoveStep * 3.0f;
    float* pending = e->GetPendingTurn(p->iPlayerNumber);
    // A turn still running refuses the next one, so quarter turns do not pile up.
    if (pending == nullptr || *pending != 0.0f) return false;
    *pending += by;
    e->RefreshInterfaceZones(p, true);
    return true;
}
}  // namespace

bool VRK_UI_MoveForward(VRKEngine* e, VRKPlayer* p) { return MoveAlong(e, p, 0.0f, 1); }
bool VRK_UI_MoveBackward(VRKEngine* e, VRKPlayer* p) { return MoveAlong(e, p, 0.0f, -1); }
bool VRK_UI_StrafeLeft(VRKEngine* e, VRKPlayer* p) { return MoveAlong(e, p, -90.0f, 1); }
bool VRK_UI_StrafeRight(VRKEngine* e, VRKPlayer* p) { return MoveAlong(e, p, 90.0f, 1); }
bool VRK_UI_TurnLeft(VRKEngine* e, VRKPlayer* p) { return Turn(e, p, -90.0f); }
bool VRK_UI_TurnRight(VRKEngine* e, VRKPlayer* p) { return Turn(e, p, 90.0f); }

bool VRK_UI_Jump(VRKEngine* e) {
    LogColor(0, 15, 0, "JUMP!\n");
    if (!Usable(e)) return false;
    VRKPlayer* p = e->GetPlayer(0);
    // A vertical speed other than zero refuses the jump, so it cannot be repeated in mid-air.
    if (!Usable(p) || p->f3Speed.z != 0.0f) return false;
    p->bHoldVertical = 0;
    p->f3Speed.z = 0.02f;
    p->f3Acceleration.z = -0.0015f;
    return true;
}

// ---------------------------------------------------------------- debugging
bool VRK_UI_TryTeleport(VRKPlayer* p, VRKMap* map) {
    if (!Usable(p) || !Usable(map) || !Usable(p->xEngine)) return false;
    VRKEngine* e = p->xEngine;
    const VRKPlayerStep* s = e->GetPlayerStep(p->iPlayerNumber);
    // Refused during a step or bounce, when the position lies between two tiles.
    if (s == nullptr || s->bStepping || s->bBouncing) return false;
    const int x = p->GetTileX(), y = p->GetTileY();
    if (map->GetSquareType(x, y) != kVRKSquareTeleporter) return false;
    VRKObjectList* list = e->GetTileList(map->iNumber, x, y);
    VRKTeleporter* found = nullptr;
    for (int i = 0; list != nullptr && i < list->GetSlotCount() && found == nullptr; ++i) {
        VRKObject* o = list->GetObjectAt(i);
        if (Usable(o) && o->IsTeleporter()) found = dynamic_cast<VRKTeleporter*>(o);
    }
    LogColor(0, 11, 0, "UI:TRY TELEPORT %8x (LC = %d) [T = %08x]\n", unsigned(uintptr_t(list)),
             list != nullptr ? list->GetUseCount() : 0, unsigned(uintptr_t(found)));
    // Goes straight to TeleportPlayer as a command, so whether the teleporter is active and whom
    // it takes are not asked.
    return found != nullptr && e->TeleportPlayer(p, found, true);
}

int VRK_UI_TakeAllOnFloor(VRKEngine* e, VRKPlayer* p) {
    LogColor(0, 15, 2, "VRK_UI_TakeAllOnFloor\n");
    if (!Usable(e) || !Usable(p)) return 0;
    VRKObjectList* list = e->GetTileList(p->iMap, p->GetTileX(), p->GetTileY());
    // Collected first, because AddItem takes objects off the tile list that this loop walks
    // through.
    std::vector<VRKObject*> items;
    for (int i = 0; list != nullptr && i < list->GetSlotCount(); ++i)
        if (VRKObject* o = list->GetObjectAt(i); Usable(o) && o->IsItem()) items.push_back(o);
    VRKChampion* leader = p->GetLeader();
    // Without a usable leader or an inventory set the backpack is null; nothing is taken and the
    // count stays 0.
    VRKInventory* backpack =
        Usable(leader) && leader->GetInventorySet() != nullptr ? leader->GetInventorySet()->GetBackpack() : nullptr;
    int taken = 0;
    // An item the backpack takes is held there and leaves the tile list.
    for (VRKObject* item : items)
        if (backpack != nullptr && backpack->AddItem(item)) {
            ++taken;
            VRK_SetHandIcon(item);  // the icons follow the last item taken that has a definition
        }
    return taken;
}

void VRK_TraceTile(const VRKEngine* e, const char* label, int map, int x, int y) {
    if (!Usable(e)) return;
    VRKEngine* engine = const_cast<VRKEngine*>(e);
    const VRKObjectList* list = engine->GetTileList(map, x, y);
    // Starts at 0 so that the trace has a defined value to print if the lookup writes none.
    uint8_t tile = 0;
    engine->GetTileByteAt(&tile, x, y, map);
    LogColor(0, 15, 0, "%s: map %d (%d, %d) tile %02x objects %d\n", label != nullptr ? label : "", map, x, y,
             unsigned(tile), list != nullptr ? list->GetUseCount() : 0);
}

bool VRKEngine::TraceTilesAhead(VRKPlayer* p) {
    if (!Usable(p)) return false;
    const int map = p->iMap, x = p->GetTileX(), y = p->GetTileY();
    const int fx = p->GetFrontTileX(), fy = p->GetFrontTileY();
    VRK_TraceTile(this, "Current tile", map, x, y);
    VRK_TraceTile(this, "  Ahead tile", map, fx, fy);
    VRKObjectList* list = GetTileList(map, fx, fy);
    // Objects are printed one by one for the tile ahead; for the party's own tile the trace gives
    // just their count.
    for (int i = 0; list != nullptr && i < list->GetSlotCount(); ++i)
        if (VRKObject* o = list->GetObjectAt(i); Usable(o)) o->TracePrint();
    return true;
}


void VRK_StirRandom() {
    // The drawn values are dropped; what counts is that the sequence moves on by one, or by two
    // when either flag is set, which shifts later draws such as the footstep sounds.
    VRK_Rand();
    if (VRK_Engine().bStirTwiceA != 0 || VRK_Engine().bStirTwiceB != 0) VRK_Rand();
}

bool VRK_SelectLeader(VRKPlayer* p, int slot) { return Usable(p) && p->SetLeader(slot); }

bool VRK_GiveLeaderItem(VRKPlayer* p) {
    VRKChampion* leader = Usable(p) ? p->GetLeader() : nullptr;
    return Usable(leader) && leader->AddItem(nullptr);
}
