// The engine's object classes, declared up front so that the base object,
// the engine core and the lists can reach creatures, doors, parties,
// teleporters, items and message events. Each carries its kinds and the
// fields the engine core reads; the classes' own behaviour (their update
// cycles and reactions) is built on these declarations.
#pragma once
#include <cstdint>

#include "engine/world/vrk_object.h"

class VRKObjectList;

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
    int32_t iCreatureType = 0;
    int32_t iBehaviour = 0;
};

class VRKChampion : public VRKEntity {
public:
    VRKChampion();
    bool IsAlive() const { return bKilled == 0 && bDead == 0; }
    uint8_t bKilled = 0;
    uint8_t bDead = 0;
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

    int32_t iPlayerNumber = 0;
    int32_t iPlayerSlot = 0;
    uint8_t bPartyEmpty = 1;
    uint8_t bAllDead = 0;
    int32_t iLeaderIndex = 0;
    VRKChampion* axChampions[kVRKChampionSlots] = {};
    uint8_t bHoldVertical = 1;
    VRKObjectList* xSpellLights = nullptr;  // owned
};

class VRKDoor : public VRKObject {
public:
    VRKDoor();
    float fOpenness = 0.0f;
    int32_t iDoorType = 0;
    int32_t iOrnament = -1;
};

class VRKTeleporter : public VRKObject {
public:
    VRKTeleporter();
    uint8_t bActive = 0;
    uint8_t bAudible = 0;
    uint8_t bVisible = 0;
    uint8_t bScopeItems = 0, bScopeCreatures = 0, bScopeParty = 0, bScopeAnything = 0;
    uint8_t bAbsoluteRotation = 0;
    int32_t iRotation = 0;
    int32_t iTargetX = 0, iTargetY = 0, iTargetMap = 0;
};

class VRKItem : public VRKObject {
public:
    VRKItem();
};

class VRKMissile : public VRKItem {
public:
    VRKMissile();
    float fPower = 5.0f;
    VRKItem* xCarriedItem = nullptr;
};

class VRKActuator : public VRKObject {
public:
    VRKActuator();
};

class VRKCreatureGenerator : public VRKActuator {};
class VRKLockActuator : public VRKActuator {};
class VRKActuatorSpellShooter : public VRKActuator {};
class VRKCellActuator : public VRKActuator {};
class VRKLadderActuator : public VRKActuator {};

// Lights, explosions, particles and spell effects.
class VRKLight : public VRKObject {
public:
    VRKLight() { iObjectType = kVRKTypeLight; iClassType = kVRKClassLight; }
};
class VRKExplosion : public VRKObject {
public:
    VRKExplosion() { iObjectType = kVRKTypeExplosion; iClassType = kVRKClassExplosion; }
};
class VRKParticle : public VRKObject {
public:
    VRKParticle() { iObjectType = kVRKTypeParticle; iClassType = kVRKClassParticule; }
};
class VRKSpellEffect : public VRKObject {
public:
    VRKSpellEffect() { iClassType = kVRKClassSpellEffect; }
};
class VRKSpellLight : public VRKSpellEffect {
public:
    VRKSpellLight() { iClassType = kVRKClassSpellLight; }
};

// Buffs: an effect without behaviour and a one-shot damage.
class VRKBuffEffect : public VRKObject {
public:
    VRKBuffEffect() { iClassType = kVRKClassBuffEffect; }
};
class VRKBuffDamage : public VRKObject {
public:
    VRKBuffDamage() { iClassType = kVRKClassBuffDamage; }
    VRKObject* xSource = nullptr;
    float fAmount = 0.0f;
    uint8_t bApplied = 0;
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
    float fHeightFactor = 0.0f;
    uint8_t bShown = 1;
    uint8_t bShelf = 0;
};

class VRKMessageEvent : public VRKObject {
public:
    VRKMessageEvent();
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
