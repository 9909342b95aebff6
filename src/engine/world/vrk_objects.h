// The engine's object classes, declared up front so that the base object,
// the engine core and the lists can reach creatures, doors, parties,
// teleporters, items and message events. Each carries its kinds and the
// fields the engine core reads; the classes' own behaviour (their update
// cycles and reactions) is built on these declarations.
#pragma once
#include <cstdint>

#include "engine/world/vrk_object.h"

class VRKObjectList;
struct VRKItemDef;
class VRKBuffDamage;

// Message actions and sender kinds.
enum VRKMessageAction { kVRKActionNone = 0, kVRKActionSet = 1, kVRKActionClear = 2, kVRKActionToggle = 3 };
enum VRKSenderKind {
    kVRKSenderNone = 0,
    kVRKSenderParty = 1,
    kVRKSenderCreature = 2,
    kVRKSenderItem = 3,
    kVRKSenderActuator = 4,
};

class VRKEntity : public VRKObject {
public:
    VRKEntity();
    float fHealth = 1.0f;
    float fMaxHealth = 1.0f;
    float fStamina = 0.0f, fMaxStamina = 0.0f;
    float fMana = 0.0f, fMaxMana = 0.0f;
};

class VRKCreature : public VRKEntity {
public:
    VRKCreature();
    // Sound 1553..1555 at its tile, volume 75, for a creature type below 100.
    bool PlayHurtSound();
    int32_t iCreatureType = 0;
    int32_t iBehaviour = 0;
};

class VRKChampion : public VRKEntity {
public:
    VRKChampion();
    bool IsAlive() const { return bKilled == 0 && bDead == 0; }
    // The voice's get-hit sound (volume 150) when its definition row names a
    // voice, then always 1553..1555 (volume 75), at its tile.
    bool PlayHurtSound();
    uint8_t bKilled = 0;
    uint8_t bDead = 0;
    int32_t iDefIndex = -1;  // champion definition row, -1 none
};

constexpr int kVRKChampionSlots = 9;  // slots 0..7 and the overflow slot 8

class VRKPlayer : public VRKEntity {
public:
    VRKPlayer();
    ~VRKPlayer() override;
    // Champion of slot 0..8, null outside or when empty.
    VRKChampion* GetChampion(int slot) const;
    VRKChampion* GetLeader() const { return GetChampion(iLeaderIndex); }
    int GetLeaderIndex() const { return iLeaderIndex; }
    // After a hit: a leader that is no longer alive hands leadership to the
    // first living champion after it (slots wrapping, empty ones skipped).
    bool NotifyHit();
    // From a random slot of 0..7 on, the first valid champion with health
    // above 0; when none is, the champion of the last slot tried (may be null).
    VRKChampion* GetRandomLivingChampion() const;
    // A valid champion of slots 0..8 is alive.
    bool IsAnyChampionAlive() const;
    // Every valid living champion loses the damage's amount; one that falls
    // below 0 is left at 0 and dead. False for an invalid damage object.
    bool ApplyDamage(const VRKBuffDamage* damage);

    int32_t iPlayerNumber = 0;
    int32_t iPlayerSlot = 0;
    uint8_t bPartyEmpty = 1;
    uint8_t bAllDead = 0;
    int32_t iLeaderIndex = 0;
    VRKChampion* axChampions[kVRKChampionSlots] = {};
    uint8_t bHoldVertical = 1;
    VRKObjectList* xSpellLights = nullptr;  // owned
};

// Door motions and commands.
enum VRKDoorMotion { kVRKDoorStill = 0, kVRKDoorOpening = 1, kVRKDoorClosing = 2 };
enum VRKDoorCommand { kVRKDoorNone = 0, kVRKDoorOpen = 1, kVRKDoorClose = 2, kVRKDoorToggle = 5 };

class VRKDoor : public VRKObject {
public:
    VRKDoor();
    bool TracePrint() override;
    bool UpdateCycle(bool full) override;
    bool ProcessImmediate(VRKMessageEvent* message) override;

    bool SetCommand(int command);
    void SetOpen(bool open);
    void SetState(int state);
    bool IsPassable() const { return bDestroyed != 0 || fOpenness >= 0.6f; }
    bool IsDestroyed() const { return bDestroyed != 0; }

    float fOpenness = 0.0f;
    int32_t iDoorMotion = kVRKDoorStill;
    int32_t iDoorCommand = kVRKDoorNone;
    int32_t iReserved = 0;
    int32_t iStepCount = 0;
    int32_t iFlickerTimer = 0;
    int32_t iDoorType = 0;
    int32_t iDoorSource = 0;
    int32_t iOrnament = -1;
    uint8_t bFlickerA = 0, bFlickerB = 0;
    uint8_t bButton = 0;
    uint8_t bDestroyed = 0;
    float fDoorParam = 10.0f;
    uint8_t bKeyLock = 0;
    int32_t iReserved2 = -1;
    int32_t iKeyItem = -1;
};

class VRKTeleporter : public VRKObject {
public:
    VRKTeleporter();
    bool TracePrint() override;
    bool UpdateCycle(bool full) override;
    bool ProcessImmediate(VRKMessageEvent* message) override;

    int32_t iReserved[2] = {0, 0};
    uint8_t bActive = 0;
    uint8_t bAudible = 0;
    uint8_t bVisible = 0;
    uint8_t bScopeItems = 0, bScopeCreatures = 0, bScopeParty = 0, bScopeAnything = 0;
    uint8_t bAbsoluteRotation = 0;
    int32_t iRotation = 0;
    int32_t iSparkleTimer = 0;
    uint8_t bSparkleA = 0, bSparkleB = 0;
    int32_t iTargetX = 0, iTargetY = 0, iTargetMap = 0;
};

// Items: what lies on the floor, is carried or thrown. A thrown item flies,
// ricochets off walls, falls, bounces and rests, then tells its tile.
class VRKItem : public VRKObject {
public:
    VRKItem();
    bool TracePrint() override;
    bool UpdateCycle(bool full) override;
    // UpdateMove unless free movement is locked; a locked item below the
    // floor is only lifted to z 0.
    bool Move(bool full);
    using VRKObject::Move;

    // Containers (an inventory, a chest, a missile carrying it): an item in
    // one is in no tile list and in that one container only. Entering
    // fails while it is in another; leaving fails unless it is in that one
    // and puts a registered item back on the tile list of its position.
    bool EnterContainer(const void* container);
    bool LeaveContainer(const void* container);
    const void* GetContainer() const { return xContainer; }

    float fItemFactor = 1.0f;
    uint8_t bItemFlagA = 0, bItemFlagB = 0;

private:
    const void* xContainer = nullptr;  // not owned; compared, never read
};

// The item definition row of an item object: category 5..10 for object
// types 17..22, 0 for any other type, row iDMNativeSubType; null for an
// invalid object or a row outside the table.
VRKItemDef* GetObjectItemDef(const VRKObject* object);

// A flying spell or a thrown item. On a hit it explodes into light (and,
// for a pure spell, an explosion); a thrown item that rests turns back into
// the item it carries.
class VRKMissile : public VRKItem {
public:
    VRKMissile();
    ~VRKMissile() override;
    bool UpdateCycle(bool full) override;
    // A ZMEM copy of the name replaces the old one; false for an invalid name.
    bool SetSpellName(const char* name);
    const char* GetSpellName() const { return szSpellName; }
    // The thrown item, held by the missile until it rests or explodes.
    bool SetCarriedItem(VRKItem* item);

    float fPower = 5.0f;
    int32_t iExplosionKind = 0;
    VRKItem* xCarriedItem = nullptr;

private:
    char* szSpellName = nullptr;  // owned (ZMEM)
    // The carried item leaves the missile; true when there was one.
    VRKItem* ReleaseCarriedItem();
    bool TurnBackIntoItem();
    bool Explode();
};

class VRKActuator : public VRKObject {
public:
    VRKActuator();
    bool TracePrint() override;
    bool UpdateCycle(bool) override { return true; }
    bool ProcessImmediate(VRKMessageEvent* message) override;
    bool Trigger() override { return true; }

    bool IsLadder() const { return bLadder != 0; }
    bool IsLock() const { return bLock != 0; }
    // 1, 2 and 3 map to themselves, anything else to 0 (no action).
    static int EffectToAction(int effect) { return effect >= 1 && effect <= 3 ? effect : 0; }
    // iEffectWhenOn / iEffectWhenOut from bits 3 to 5 of a sensor's effect word.
    int DecodeEffect(uint16_t effectWord);
    // "NONE", "SET/OPEN", "CLEAR/CLOSE", "TOGGLE"; "NONE" outside 0..3.
    static const char* GetEffectName(int action);
    // The DM sensor type's name; "Actuator" outside 0..18.
    static const char* GetDMTypeName(int type);
    // The raw words split into their sensor fields (the third part of the trace).
    void TraceRawWords() const;

    VRKObject* xLinkedDecoration = nullptr;
    int32_t iReserved1 = 0;
    int32_t iBuildState = -1;
    int32_t iDMType = 0;
    int32_t iValue = 0;
    int32_t iEffect = 0;
    int32_t iOrnament = -1;
    uint16_t awDMWords[4] = {0, 0, 0, 0};
    int32_t iTargetX = 0, iTargetY = 0;
    int32_t iTargetMap = 0;
    int32_t iTargetSide = 0;
    int32_t iReserved2 = 0;
    uint8_t bBitField = 0;
    int32_t iTargetBits = 0;
    int32_t iCurrentBits = 0;
    uint8_t bCounter = 0;
    int32_t iCounterValue = 0;
    uint8_t bActive = 0;
    uint8_t bOperateOnce = 0;
    uint8_t bAudible = 1;
    uint8_t bRotate = 0;
    uint8_t bUseSkill = 0;
    int32_t iDMEffect = 0;
    int32_t iEffectWhenOn = -1;
    int32_t iEffectWhenOut = -1;
    int32_t iDelay = 0;
    uint8_t bReserved = 0;
    uint8_t bByAny = 0, bByActuator = 0, bByCreature = 0, bByParty = 0, bByItem = 0,
            bByPartyFacing = 0, bByPartyMoves = 0;
    uint8_t bLadder = 0;
    uint8_t bLock = 0;

protected:
    // Sends an action to the target through the engine with the given value
    // and delay; the message's sender kind becomes Actuator when asked.
    void Send(int action, int value, int delay, bool asActuator);
    void Send(int action) { Send(action, iTargetSide, iDelay, true); }
};

class VRKCreatureGenerator : public VRKActuator {
public:
    VRKCreatureGenerator() = default;
    VRKCreatureGenerator(int a, int b, int c) : aiGeneratorParams{a, b, c} {}
    bool ProcessImmediate(VRKMessageEvent* message) override;
    bool Trigger() override { return false; }
    int32_t iCreatureType = 0;
    int32_t aiGeneratorParams[3] = {1, 1, 1};
};

class VRKLadderActuator : public VRKActuator {
public:
    VRKLadderActuator() { bLadder = 1; }
};

class VRKLockActuator : public VRKActuator {
public:
    VRKLockActuator() { bLock = 1; }
    bool ProcessImmediate(VRKMessageEvent* message) override;
    uint8_t bReservedLock = 0;
};

class VRKCellActuator : public VRKActuator {
public:
    bool ProcessImmediate(VRKMessageEvent*) override { return true; }
};

class VRKActuatorSpellShooter : public VRKActuator {
public:
    VRKActuatorSpellShooter() = default;
    // Copies at most 8 characters of the name; the power is not kept.
    VRKActuatorSpellShooter(const char* spell, int direction, int power);
    bool ProcessImmediate(VRKMessageEvent* message) override;
    bool Trigger() override { return false; }
    bool SetSpellName(const char* name);
    int32_t iShootDirection = 0;
    char szSpellName[9] = {};
};

// Names of the message sender kinds, "None" .. "Champion Prison".
const char* VRK_SenderKindName(int kind);

// Lights, explosions, particles and spell effects.
// A coloured point light that fades by its decay and may ride on the object
// it is linked below.
class VRKLight : public VRKObject {
public:
    VRKLight();
    ~VRKLight() override;
    bool UpdateCycle(bool full) override;
    bool SetName(const char* text);
    const char* GetName() const { return szLightName; }
    VRKVector3 UpdateColors();
    bool TraceColors() const;

    VRKVector3 f3BaseDiffuseColor = {1, 1, 1};
    VRKVector3 f3DiffuseColor = {1, 1, 1};
    VRKVector3 f3BaseAmbientColor = {0, 0, 0};
    VRKVector3 f3AmbientColor = {0.1f, 0.1f, 0.1f};
    float fBasePower = 1.0f;
    float fPower = 1.0f;
    float fDecay = 0.0f;
    uint8_t bDieWhenDark = 1;

private:
    char* szLightName = nullptr;  // owned (ZStrDup)
};

// The short flash of a spell or a dying creature: it shrinks and flickers.
class VRKExplosion : public VRKObject {
public:
    VRKExplosion();
    bool UpdateCycle(bool full) override;
    // A burst of 256 particles around the explosion.
    bool EmitParticles();
    float fSize = 1.0f;
    int32_t iFlickerTimer = 0;
    uint8_t bFlickerA = 0, bFlickerB = 0;
};

// A tiny coloured object living 200..349 updates.
class VRKParticle : public VRKObject {
public:
    VRKParticle();
    bool UpdateCycle(bool full) override;
    bool Move(bool full);
    using VRKObject::Move;
    VRKVector3 f3Color = {1, 1, 1};
};

class VRKSpellEffect : public VRKObject {
public:
    VRKSpellEffect() { iClassType = kVRKClassSpellEffect; }
};

// The light of a light spell: attack, hold and release, stepped by its party.
class VRKSpellLight : public VRKSpellEffect {
public:
    VRKSpellLight() { iClassType = kVRKClassSpellLight; }
    bool StepEnvelope();
    bool SetColor(const VRKVector3& color) {
        f3Color = color;
        return true;
    }
    bool GetColor(VRKVector3* out) const;

    float fPeakIntensity = 1.0f;
    VRKVector3 f3Color = {1, 1, 1};
    float fIntensity = 0.0f;
    float fAttackTime = 0.1f, fHoldTime = 50.0f, fReleaseTime = 10.0f;
    float fAttackProgress = -1.0f, fHoldProgress = -1.0f, fReleaseProgress = -1.0f;
    float fPhaseElapsed = 0.0f;  // milliseconds in the current phase
    int32_t iEnvelopePhase = 1;  // 1 attack, 2 hold, 3 release
};

// Buffs: an effect without behaviour and a one-shot damage.
class VRKBuffEffect : public VRKObject {
public:
    VRKBuffEffect() { iClassType = kVRKClassBuffEffect; }
};
class VRKBuffDamage : public VRKObject {
public:
    VRKBuffDamage() { iClassType = kVRKClassBuffDamage; }
    bool UpdateCycle(bool) override { return true; }
    bool SetSource(VRKObject* source);
    // Each applies the amount once; a second application is refused.
    bool ApplyToCreature(VRKCreature* creature);
    bool ApplyToChampion(VRKChampion* champion);
    bool ApplyToDoor(VRKDoor*) { return false; }
    bool ApplyToPlayer(VRKPlayer* party);  // one random living champion
    bool ApplyToParty(VRKPlayer* party);   // every champion of the 9 slots
    VRKObject* xSource = nullptr;  // not owned
    float fAmount = 0.0f;
    uint8_t bApplied = 0;

private:
    bool Applied();
};

class VRKStubClassC {
public:
    virtual ~VRKStubClassC() = default;
};

class VRKDecoration : public VRKObject {
public:
    VRKDecoration();
    bool TracePrint() override;
    bool SetDefinition(const void* row) {
        xDecorationDef = row;
        return true;
    }
    int32_t iGraphicsNumber = 0;
    const void* xDecorationDef = nullptr;
    int32_t iReserved = 0;
    float fHeightFactor = 0.0f;
    uint8_t bShown = 1;
    uint8_t bShelf = 0;
};

class VRKMessageEvent : public VRKObject {
public:
    VRKMessageEvent();
    bool UpdateCycle(bool full) override;
    bool SetName(const char* text);
    bool SetSender(VRKObject* sender);
    bool SetAction(int action) { iAction = action; return true; }
    bool SetValue(int value) { iValue = value; return true; }
    bool SetTarget(int map, float x, float y);
    bool SetTargetTile(int map, int x, int y) { return SetTarget(map, float(x), float(y)); }
    bool SetDelay(int delay) { iDelayCycles = delay * 10; return true; }
    // "NONE", "SET/OPEN", "CLEAR/CLOSE", "TOGGLE"; "NONE" outside 0..3.
    static const char* GetActionName(int action);

    char szName[32];
    VRKObject* xSender = nullptr;
    int32_t iSenderKind = 0;
    int32_t iAction = 0;
    int32_t iValue = 0;
    float fTargetX = 0.0f, fTargetY = 0.0f;
    int32_t iReserved = 0;
    int32_t iTargetMap = 0;
    int32_t iDelayCycles = 0;
    uint8_t bDisabled = 0;
};
