// The engine's object classes, declared up front so that the base object,
// the engine core and the lists can reach creatures, doors, parties,
// teleporters, items and message events. Each carries its kinds and the
// fields the engine core reads; the classes' own behaviour (their update
// cycles and reactions) is built on these declarations.
#pragma once
#include <cstdint>

#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_object.h"

class VRKObjectList;
class VRKBuffDamage;
class VRKPlayer;
struct VRKItemDef;

// Message actions and sender kinds.
enum VRKMessageAction { kVRKActionNone = 0, kVRKActionSet = 1, kVRKActionClear = 2, kVRKActionToggle = 3 };
enum VRKSenderKind {
    kVRKSenderNone = 0,
    kVRKSenderParty = 1,
    kVRKSenderCreature = 2,
    kVRKSenderItem = 3,
    kVRKSenderActuator = 4,
};

// The living objects: health, stamina and mana, a spell shot paid with
// mana, and the quadrant they look to.
class VRKEntity : public VRKObject {
public:
    VRKEntity();
    // False (nothing spent) below 1 mana; else 1 mana and, with an engine,
    // a broadcast shot from the object's tile along (dx, dy).
    bool CastSpell(int dx, int dy, const char* spell);
    // 1 for 45 <= h < 135, 2 for 135 <= h < 225, 3 for 225 <= h <= 315,
    // else 0 (h the heading in degrees).
    int GetLookDirection() const;
    float fHealth = 1.0f;
    float fMaxHealth = 1.0f;
    float fStamina = 0.0f, fMaxStamina = 0.0f;
    float fMana = 0.0f, fMaxMana = 0.0f;
};

class PointerList;

// A monster: each turn it strikes a party on a neighbouring tile or takes
// one random step (between the four cells of its tile or into the next
// tile); it dies into an explosion once its health is gone.
class VRKCreature : public VRKEntity {
public:
    VRKCreature();
    ~VRKCreature() override;
    bool UpdateCycle(bool active) override;
    bool SetType(int type);
    bool InitFromDefinition(int level);
    // Hit points (the row's random part plus level x its base, at least 1)
    // and the spell-caster flag from the creature's definition row; the
    // health is full afterwards.
    void TakeRowHitPoints(int level);
    bool MeleeAttack(VRKPlayer* party);
    bool Die();
    // Sound 1553..1555 at its tile, volume 75, for a creature type below 100.
    bool PlayHurtSound();
    bool AttackTurn();
    bool CastRandomSpell();
    bool AreaAttack();
    bool DropItem(float x, float y, float z, int map, int objectType, int subType, int side);

    // Next cell and whether the step leaves the tile, by direction and cell
    // (0 north-east, 1 south-east, 2 south-west, 3 north-west).
    static int NextCell(int direction, int cell);
    static bool LeavesTile(int direction, int cell);

    uint8_t bInitialised = 0;
    int32_t iSerial = 0;
    int32_t iDefSet = 0;
    int32_t iTurnTimer = 0;
    int32_t iCreatureType = 0;
    int32_t iCellMode = 2;
    int32_t iCellIndex = 0;
    int32_t iBehaviour = 4;
    uint8_t bSpellCaster = 0;
    int32_t iReserved1 = 0;
    PointerList* xSpellList = nullptr;  // owned; spell keys
    int32_t iLastSpellDirection = -1;
    uint8_t bAttacking = 0;
    int32_t iAttackCooldown = 0;
    int32_t iReserved2 = 4;
    int32_t iSpeed = 100;
    // Set by the map builder: the creature takes its row's hit points again
    // when the creature tables load after the build (VRK_RetakeCreatureRows).
    uint8_t bBuiltFromDungeon = 0;
    int32_t iHitPointsLevel = 1;
};

// The creatures of the dungeon, built before the creature tables were read,
// take their rows' hit points now; those already hurt keep theirs. The
// number of creatures changed.
int VRK_RetakeCreatureRows(VRKEngine* engine);

class VRKInventorySet;

// Inventory numbers of VRKChampion::GetInventoryItem.
enum VRKInventoryNumber {
    kVRKInvBackpack = 0,
    kVRKInvScabbard = 1,
    kVRKInvPouch = 2,
    kVRKInvHead = 3,
    kVRKInvBack = 4,
    kVRKInvTorso = 5,
    kVRKInvLegs = 6,
    kVRKInvFoot = 7,
    kVRKInvHandLeft = 8,
    kVRKInvHandRight = 9,
};

constexpr int kVRKSkillCount = 16;

// One member of a party: regenerating health, stamina and mana, attributes
// and skills from a champion definition row, a voice, a class title and an
// inventory set.
class VRKChampion : public VRKEntity {
public:
    VRKChampion();                       // random
    explicit VRKChampion(int defIndex);  // from a champion definition row
    ~VRKChampion() override;
    bool UpdateCycle(bool full) override;

    bool IsAlive() const { return bKilled == 0 && bDead == 0; }
    uint8_t SetLeaderFlag(uint8_t on) { return bLeader = on; }
    int GetDefIndex() const { return iDefIndex; }
    bool SetGender(char gender) {
        cGender = gender;
        return true;
    }
    bool PlayDeathSound();
    // The gender's cry on engine channel 28 at volume 200: 1012 for 'M',
    // 1002 for anything else.
    bool PlayGenderSound();
    // The voice's get-hit sound (volume 150) when its definition row names a
    // voice, then always 1553..1555 (volume 75), at its tile.
    bool PlayHurtSound();
    bool HasMana(float cost) const { return fMana >= cost; }
    bool UseMana(float cost);
    bool SetStatusFlag() {
        bStatusFlag = 1;
        return true;
    }
    bool ClearStatusFlag() {
        bStatusFlag = 0;
        return true;
    }
    bool Die();
    bool Revive();
    // Into the inventory its slot word names (the backpack without one).
    bool AddItem(VRKObject* item);
    static float ComputeSkillLevel(float a, float b, float c, float d);
    // "<level title> <class>" for "fighter", "ninja", "priest" or "wizard"
    // at level 1..15, cut to size; out unchanged otherwise.
    bool GetClassTitle(char* out, int size, const char* classWord) const;
    VRKObject* GetRightHandItem() const { return GetInventoryItem(kVRKInvHandRight, 0, 0); }
    // Null for an unknown inventory number or a slot outside the grid.
    VRKObject* GetInventoryItem(int number, int x, int y) const;
    VRKObject* TakeRightHandItem();
    VRKInventorySet* GetInventorySet() const { return xInventory; }

    int32_t iRegenPhase = 0;
    int32_t iNextRegenPhase = 0;
    int32_t iRegenCountdown = 0;
    char szName[32] = {};
    uint8_t bCandidate = 0;
    uint8_t bKilled = 0;
    uint8_t bDead = 0;
    uint8_t bStatusFlag = 0;
    char cGender = 'M';
    uint8_t bLeader = 0;
    float fLoad = 0.0f, fMaxLoad = 50.0f;
    float fLuck = 0.0f, fMaxLuck = 0.0f;
    float fStrength = 50.0f, fMaxStrength = 50.0f;
    float fDexterity = 50.0f, fMaxDexterity = 50.0f;
    float fWisdom = 50.0f, fMaxWisdom = 50.0f;
    float fVitality = 50.0f, fMaxVitality = 50.0f;
    float fAntiMagic = 50.0f, fMaxAntiMagic = 50.0f;
    float fAntiFire = 50.0f, fMaxAntiFire = 50.0f;
    float afReserved[6] = {50.0f, 50.0f, 50.0f, 50.0f, 50.0f, 50.0f};
    float afSkills[kVRKSkillCount] = {};
    int32_t iDefIndex = -1;  // champion definition row, -1 none
    float fActionCooldown = 0.0f;
    VRKInventorySet* xInventory = nullptr;  // owned
    int32_t iState = 2;                     // 2 normal, 4 tired, 5 wounded

private:
    void RollVitals();
};

constexpr int kVRKChampionSlots = 9;  // slots 0..7 and the overflow slot 8

// A party: up to eight champions and an overflow slot, a leader, the item
// on the mouse pointer, the light of its torches and light spells.
class VRKPlayer : public VRKEntity {
public:
    VRKPlayer();
    ~VRKPlayer() override;
    bool UpdateCycle(bool full) override;

    bool AddChampion(VRKChampion* champion);
    bool SetChampion(int slot, VRKChampion* champion);  // above 7: slot 8
    // Champion of a slot (above 7: slot 8), null when empty or negative.
    VRKChampion* GetChampion(int slot) const;
    int GetChampionSlot(const VRKChampion* champion) const;
    VRKChampion* GetRandomChampion() const;
    // From a random slot of 0..7 on, the first valid champion with health
    // above 0; when none is, the champion of the last slot tried (may be null).
    VRKChampion* GetRandomLivingChampion() const;
    VRKChampion* GetLeader() const { return GetChampion(iLeaderIndex); }
    int GetLeaderIndex() const { return iLeaderIndex; }
    bool SetLeader(int slot);
    VRKChampion* GetCurrentChampion();
    // A valid champion of slots 0..8 is alive.
    bool IsAnyChampionAlive() const;
    bool RemoveCandidates();
    bool ConfirmCandidates();
    bool SetHandItem(VRKObject* item) {
        xHandItem = item;
        return true;
    }
    bool PlayScreams();
    bool ApplyBumpDamage();
    // Every valid living champion loses the damage's amount; one that falls
    // below 0 is left at 0 and dies. False for an invalid damage object.
    bool ApplyDamage(const VRKBuffDamage* damage);
    // After a hit: a leader that is no longer alive hands leadership to the
    // first living champion after it (slots wrapping, empty ones skipped).
    bool NotifyHit();
    bool SetFacing(int direction);
    bool BeginStep(int dx, int dy, int flag);
    bool UpdateTurnAndStep();
    bool AddSpellLight(VRKObject* light);
    bool GetLightColor(VRKVector3* out) const;

    int32_t iPlayerNumber = 0;
    int32_t iPlayerSlot = 0;
    uint8_t bPartyEmpty = 1;
    uint8_t bAllDead = 0;
    VRKPlayerStep xStep = {};
    int32_t iLeaderIndex = 0;
    int32_t iCurrentChampion = 0;
    int32_t iCandidateSlot = -1;
    VRKChampion* axChampions[kVRKChampionSlots] = {};
    uint8_t bReserved1 = 0;
    uint8_t bAutoWalk = 0;
    uint8_t abReserved2[2] = {0, 0};
    uint8_t bHoldVertical = 1;
    int32_t aiSpellRunes[4] = {-1, -1, -1, -1};
    int32_t iReserved3 = 0;
    int32_t iRuneCount = 0;
    VRKVector3 f3TorchLight = {0, 0, 0};
    VRKObjectList* xSpellLights = nullptr;  // owned
    VRKObject* xHandItem = nullptr;         // not owned
};

// A new party; count random champions (at most 9) in slots 0.. on.
VRKPlayer* VRKPlayer_CreateRandomParty(int count);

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

// The set-up of a plain object put into the world (a dropped item, a made
// object): kinds, side, position and map, lying still; from above the floor
// (z above 0) it falls.
void VRK_SetUpPlainObject(VRKObject* o, float x, float y, float z, int map, int type, int subType, int side);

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
    // The carried item leaves the missile; null when there was none.
    VRKItem* ReleaseCarriedItem();

    float fPower = 5.0f;
    int32_t iExplosionKind = 0;
    VRKItem* xCarriedItem = nullptr;

private:
    char* szSpellName = nullptr;  // owned (ZMEM)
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
    uint8_t bByAny = 0, bByActuator = 0, bByCreature = 0, bByParty = 0, bByItem = 0, bByPartyFacing = 0,
            bByPartyMoves = 0;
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
    VRKObject* xSource = nullptr;          // not owned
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
    bool SetAction(int action) {
        iAction = action;
        return true;
    }
    bool SetValue(int value) {
        iValue = value;
        return true;
    }
    bool SetTarget(int map, float x, float y);
    bool SetTargetTile(int map, int x, int y) { return SetTarget(map, float(x), float(y)); }
    bool SetDelay(int delay) {
        iDelayCycles = delay * 10;
        return true;
    }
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

// References between objects. VRKEngine::DestroyObject calls these before
// it deletes an object, so no object keeps a pointer to a deleted one.
// Clears what the holder keeps of gone: a message from it is dropped (no
// sender, marked), a damage record loses its source, a missile its carried
// item, an actuator its decoration, a party its hand item, the champion
// slot, the spell light and the inventory slots of its champions that held
// it. gone is still whole when this runs (its container is read).
void VRK_ForgetObject(VRKObject* holder, const VRKObject* gone);
// What a dying object holds is let go: a missile's carried item goes back
// to the tile list of its position.
void VRK_ReleaseHeld(VRKObject* dying);
