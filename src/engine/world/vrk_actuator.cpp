// Actuators: the engine's wall and floor sensors. An actuator turns the
// messages that reach it into new messages for its target: a plain relay
// of SET, the effect relay (TOGGLE or CLEAR), a counter and a four-bit
// trigger. The subclasses generate creatures, shoot spells, work as locks
// and ladders, or do nothing (champion cells).
#include <cstdint>
#include <cstdio>

#include "core/log.h"
#include "core/zmem.h"
#include "dungeon/dm_names.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_usable.h"

namespace {

// Keeps only the low 32 bits of the address, so on a 64-bit build the number serves to match trace
// lines and can't be turned back into a pointer.
unsigned Hex32(const void* p) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)); }

// The iDMType value for which ProcessImmediate counts SET and CLEAR messages instead of relaying
// SET.
constexpr int kDMTypeCounter = 6;


// Trace names of the effects -1..3.
const char* TraceEffectName(int effect) {
    static const char* const kNames[5] = {"WARNING! Unset", "None", "Set/Open", "Clear/Close", "Toggle"};
    // The names start at effect -1, hence the shift by one: effect 2 reads kNames[3],
    // "Clear/Close". Anything out of range shares the text of -1.
    return effect >= -1 && effect <= 3 ? kNames[effect + 1] : kNames[0];
}

}  // namespace

// Bits from..to of a word as '0'/'1' characters, lowest bit first; out
// holds at least 17 characters.
char* Actuator_FormatBitRange(uint16_t word, int from, int to, char* out) {
    int n = 0;
    // The lowest bit is written first, so word 0x0005 with bits 0..3 gives "1010", the reverse of
    // the usual binary notation. Bit numbers outside 0..15 end the loop, which leaves a shorter or
    // empty string.
    for (int b = from; b <= to && b >= 0 && b < 16; ++b) out[n++] = (word >> b) & 1 ? '1' : '0';
    out[n] = '\0';
    return out;
}

// All 16 bits, lowest first, with a '.' after the eighth; out holds 18.
char* Actuator_FormatBits16(uint16_t word, char* out) {
    Actuator_FormatBitRange(word, 0, 7, out);
    // Overwrites the terminator the first call left at out[8]; the second call then writes from
    // out[9] and ends the string at out[17].
    out[8] = '.';
    Actuator_FormatBitRange(word, 8, 15, out + 9);
    return out;
}

const char* VRK_SenderKindName(int kind) {
    static const char* const kNames[6] = {"None", "Party", "Creature", "Item", "Actuator", "Champion Prison"};
    return kind >= 0 && kind <= 5 ? kNames[kind] : kNames[0];
}

VRKActuator::VRKActuator() {
    iObjectType = kVRKTypeActuator;
    iClassType = kVRKClassActuator;
}

const char* VRKActuator::GetEffectName(int action) { return VRKMessageEvent::GetActionName(action); }

const char* VRKActuator::GetDMTypeName(int type) { return type >= 0 && type < 19 ? kDMWallActuatorNames[type] : "Actuator"; }

// Splits bits 3..5 of the word into the two effects, where -1 means that side has none. For
// example 0x0018 gives code 3: SET when on and CLEAR when out. Code 4 gives -1 when on and SET
// when out.
int VRKActuator::DecodeEffect(uint16_t effectWord) {
    if (!Usable(this)) return 0;
    static const int kOn[8] = {kVRKActionSet,  kVRKActionClear, kVRKActionToggle, kVRKActionSet, -1, -1, -1,
                               kVRKActionClear};
    static const int kOut[8] = {-1,           -1, -1, kVRKActionClear, kVRKActionSet, kVRKActionClear, kVRKActionToggle,
                                kVRKActionSet};
    const int code = (effectWord >> 3) & 7;
    iEffectWhenOn = kOn[code];
    iEffectWhenOut = kOut[code];
    return 1;
}

// Addresses a message to the stored target tile and map. With asActuator the sender kind is
// stamped afterwards, which is what a receiving actuator tests against bByActuator; otherwise the
// kind stays as CreateMessageEvent left it.
void VRKActuator::Send(int action, int value, int delay, bool asActuator) {
    if (!Usable(xEngine)) return;
    VRKMessageEvent* m = xEngine->CreateMessageEvent(this, action, iTargetX, iTargetY, iTargetMap, value, delay);
    if (m != nullptr && asActuator) m->iSenderKind = kVRKSenderActuator;
}

// Works in a fixed order: sender filter, active test, bit field, counter or SET relay, effect
// relay, bit trigger, disarm. False means the message was unusable or its sender kind refused; an
// inactive actuator still returns true but changes and sends nothing. One message can cause
// several sends.
bool VRKActuator::ProcessImmediate(VRKMessageEvent* message) {
    if (!Usable(message)) return false;
    bool accepted = false;
    switch (message->iSenderKind) {
        case kVRKSenderParty:
            accepted = bByAny || bByParty;
            break;
        case kVRKSenderCreature:
            accepted = bByAny || bByCreature;
            break;
        case kVRKSenderItem:
            accepted = bByAny || bByItem;
            break;
        case kVRKSenderActuator:
            accepted = bByAny || bByActuator;
            break;
        default:
            break;
    }
    // Logged before the refusal below, so refused messages show up in the trace too.
    LogPrefixedNull("VRKActuator::ProcessImmediate", 0, 0, 0,
                    "ACTUATOR (ProcessImmediate) : Check invokator %d (%s) against actuator operated by (%s) => ? %d\n",
                    message->iSenderKind, VRK_SenderKindName(message->iSenderKind), GetDMTypeName(iDMType),
                    accepted ? 1 : 0);
    if (!accepted) return false;
    if (!bActive) return true;

    const int action = message->iAction;
    // Kept so that the trigger further down can tell a change into the target pattern from a
    // pattern that already matched.
    const int oldBits = iCurrentBits;
    // Values outside 0..30 name no bit.
    const int bit = message->iValue >= 0 && message->iValue < 31 ? 1 << message->iValue : 0;
    if (action == kVRKActionSet || action == kVRKActionToggle)
        iCurrentBits ^= bit;
    else if (action == kVRKActionClear)
        iCurrentBits &= ~bit;

    // A counter's SET only counts up and never reaches the plain relay in the last branch. CLEAR
    // counts down: from 2 the first one gives 1 and sends nothing, the second gives 0 and sends
    // iEffectWhenOn.
    if (iDMType == kDMTypeCounter && action == kVRKActionSet) {
        ++iCounterValue;
    } else if (iDMType == kDMTypeCounter && action == kVRKActionClear) {
        if (iCounterValue > 0) --iCounterValue;
        if (iCounterValue == 0) Send(iEffectWhenOn);
    } else if (action == kVRKActionSet) {
        Send(kVRKActionSet);
    }

    // Independent of the chain above and of the incoming action: a SET on a non-counter with
    // iEffect 2 sends SET first, then TOGGLE.
    if (iEffect == 2)
        Send(kVRKActionToggle);
    else if (iEffect == 1)
        Send(kVRKActionClear);

    // Fires only on the message that completes the pattern. With target bits 5 and current bits 4,
    // a TOGGLE of value 0 gives 5 and fires; a message that leaves the bits at 5 sends nothing
    // here.
    if (bBitField && iCurrentBits != oldBits && iCurrentBits == iTargetBits) {
        int fire = EffectToAction(iEffectWhenOut);
        if (iEffect == 3) fire = kVRKActionSet;
        Send(fire);
    }
    // Disarming comes last so that the message that uses the actuator up still takes full effect.
    // Refused messages return earlier and don't use it up.
    if (bOperateOnce) bActive = 0;
    return true;
}

void VRKActuator::TraceRawWords() const {
    struct Field {
        int word, from, to, colour;
        bool end;
    };
    // Each row is a word index, its first and last bit, and a colour. The rows of a word cover its
    // 16 bits without gaps, and end marks the last one, which is followed by a '.'.
    static const Field kFields[] = {
        {0, 0, 6, 10, false}, {0, 7, 15, 13, true},  {1, 0, 1, 11, false},  {1, 2, 2, 15, false}, {1, 3, 5, 10, false},
        {1, 6, 6, 14, false}, {1, 7, 10, 12, false}, {1, 11, 11, 7, false}, {1, 12, 15, 6, true}, {2, 0, 3, 7, false},
        {2, 4, 5, 11, false}, {2, 6, 10, 14, false}, {2, 11, 15, 10, true}, {3, 0, 15, 7, true}};
    char bits[20];
    for (const Field& f : kFields) {
        LogColor(0, f.colour, 0, "%s%s", Actuator_FormatBitRange(awDMWords[f.word], f.from, f.to, bits),
                 f.end ? "." : "");
    }
    LogColor(0, 15, 0, "\n");
}

bool VRKActuator::TracePrint() {
    LogColor(0, 0, 7,
             "Actuator %08x @(%d,%d,%d) / DM Type %d : val : %d effect : %d / targets at (%d,%d, M %d . F %d) / "
             "Bitfield : C=%d T=%d \n",
             Hex32(this), iMap, int(f3Position.x), int(f3Position.y), iDMType, iValue, iEffect, iTargetX, iTargetY,
             iTargetMap, iTargetSide, iCurrentBits, iTargetBits);
    // Four separate buffers, because a single log call prints all the words and
    // Actuator_FormatBits16 returns the buffer it was given.
    char w[4][20];
    for (int i = 0; i < 4; ++i) Actuator_FormatBits16(awDMWords[i], w[i]);
    LogColor(0, 0, 7, "HEX: %s %s %s %s\n", w[0], w[1], w[2], w[3]);
    TraceRawWords();
    LogColor(0, 0, 7, "Actuator Category = %s\n", GetDMTypeName(iDMType));
    LogColor(0, 11, 0, "Bit1 = %d\n", 0);
    LogColor(0, 11, 0, "Bit2 = %d\n", 0);
    LogColor(0, 15, 0, "Operate Once = %d\n", bOperateOnce);
    LogColor(0, 0, 7, "Use Skill = %d\n", bUseSkill);
    LogColor(0, 14, 0, "Rotate = %d\n", bRotate);
    LogColor(0, 13, 0, "Counter Value = %d\n", iCounterValue);
    LogColor(0, 10, 0, "Effect To Send When On = %s\n", TraceEffectName(iEffectWhenOn));
    LogColor(0, 10, 0, "Effect To Send When Out = %s\n", TraceEffectName(iEffectWhenOut));
    LogColor(0, 14, 0, "Audible = %d\n", bAudible);
    LogColor(0, 12, 0, "Delay = %d\n", iDelay);
    LogColor(0, 7, 0, "Active = %d (0 = inactive)\n", bActive);
    LogColor(0, 7, 0, "--------------------------\n");
    return true;
}

// ------------------------------------------------------------- subclasses
bool VRKCreatureGenerator::ProcessImmediate(VRKMessageEvent* message) {
    // Safe before the Usable test below, since Hex32 turns the pointer into a number without
    // reading through it.
    LogColor(0, 10, 1, "ACTUATOR EVENT:%08x TO %08x (%s)\n", Hex32(message), Hex32(this),
             VRK_ClassTypeName(iClassType));
    if (!Usable(message) || !Usable(xEngine)) return true;
    // SET and CLEAR both generate a creature; other actions are ignored, still with a true result.
    // This override doesn't call the base method, so the sender filter and bActive play no part.
    if (message->iAction != kVRKActionSet && message->iAction != kVRKActionClear) return true;
    auto* creature = new VRKCreature();
    creature->f3Position = f3Position;
    creature->f3EyePosition = f3Position;
    creature->SetType(iCreatureType);
    creature->iMap = iMap;
    // The creature belongs to this method until AddObject accepts it, so a refusal has to delete
    // it here or it would leak.
    if (!xEngine->AddObject(creature, iMap, int(f3Position.x), int(f3Position.y))) delete creature;
    return true;
}

bool VRKLockActuator::ProcessImmediate(VRKMessageEvent* message) {
    if (!bActive) return true;
    // Passes iFacing as the message value and false for asActuator, so the message isn't stamped
    // as coming from an actuator.
    if (Usable(message)) Send(EffectToAction(iEffectWhenOn), iFacing, 0, false);
    if (bOperateOnce) bActive = 0;
    return true;
}

VRKActuatorSpellShooter::VRKActuatorSpellShooter(const char* spell, int direction, int) {
    SetSpellName(spell);
    iShootDirection = direction;
}

// A null name keeps the current one, and a longer name is cut to fit szSpellName. The result is
// true in either case.
bool VRKActuatorSpellShooter::SetSpellName(const char* name) {
    if (name != nullptr) std::snprintf(szSpellName, sizeof szSpellName, "%s", name);
    return true;
}

// The message is only logged, by address; its action and sender have no influence on the shot.
bool VRKActuatorSpellShooter::ProcessImmediate(VRKMessageEvent* message) {
    LogColor(0, 10, 1, "SPELL SHOOTER EVENT:%08x TO %08x (%s)\n", Hex32(message), Hex32(this),
             VRK_ClassTypeName(iClassType));
    // These starting values equal direction 2, so a direction outside 0..3 shoots that way.
    int dx = 0, dy = 1;
    switch (iShootDirection) {
        case 0:
            dx = 0;
            dy = -1;
            break;
        case 1:
            dx = 1;
            dy = 0;
            break;
        case 2:
            dx = 0;
            dy = 1;
            break;
        case 3:
            dx = -1;
            dy = 0;
            break;
        default:
            break;
    }
    // The start lies 0.6 of a tile from the whole tile coordinate along the heading: at (5,7) with
    // direction 1 the spell starts at (5.6, 7.0) and heads (1,0).
    if (Usable(xEngine))
        xEngine->ShootSpell(true, szSpellName, float(int(f3Position.x)) + float(dx) * 0.6f,
                            float(int(f3Position.y)) + float(dy) * 0.6f, iMap, float(dx), float(dy), 0.1f, 100);
    return true;
}
