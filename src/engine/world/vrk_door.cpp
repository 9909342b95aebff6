// VRKDoor: the door of a door square. It opens and closes over many ticks
// with the door definition's sounds, pushes back from a party standing
// under it (hurting it) and obeys SET / CLEAR / TOGGLE messages.
#include <cstdio>

#include "core/zmem.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_audio_seam.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_object_list.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_rand.h"
#include "engine/world/vrk_usable.h"

namespace {

// Openness moves in float steps of 0.025: forty of them add up to a hair
// below 1.0. Ends within this of 0 or 1 count as reached.
constexpr float kEndTolerance = 1e-4f;

constexpr int kFlickeringDoorType = 3;
constexpr float kCrushDamage = 35.0f;

}  // namespace

VRKDoor::VRKDoor() {
    iObjectType = kVRKTypeDoor;
    iClassType = kVRKClassDoor;
}

bool VRKDoor::TracePrint() {
    char text[32];
    std::snprintf(text, sizeof text, "%s", "Doors");
    return true;
}

// Other values leave the current command as it is, and the result is true all the same.
bool VRKDoor::SetCommand(int command) {
    if (command == kVRKDoorOpen || command == kVRKDoorClose || command == kVRKDoorToggle) iDoorCommand = command;
    return true;
}

void VRKDoor::SetOpen(bool open) {
    fOpenness = open ? 1.0f : 0.0f;
    iDoorMotion = kVRKDoorStill;
}

void VRKDoor::SetState(int state) {
    iDoorMotion = state;
    fOpenness = state == 3 ? 0.0f : 1.0f;
}

// Only records the command; the door itself moves in UpdateCycle. False is returned for a
// destroyed door alone, so an unusable message or an unknown action still gives true.
bool VRKDoor::ProcessImmediate(VRKMessageEvent* message) {
    if (bDestroyed) return false;
    if (!Usable(message)) return true;
    switch (message->iAction) {
        case kVRKActionSet:
            iDoorCommand = kVRKDoorOpen;
            break;
        case kVRKActionClear:
            iDoorCommand = kVRKDoorClose;
            break;
        case kVRKActionToggle:
            iDoorCommand = kVRKDoorToggle;
            break;
        default:
            break;
    }
    return true;
}

bool VRKDoor::UpdateCycle(bool) {
    // These numbers stay in use when the door type has no registered definition.
    int moveSound = 998, closeSound = 996, openUpSound = 997;
    // A row that was never registered is no definition.
    const VRKDoorDef* def = VRK_DefinitionsOf(this).GetDoorDef(0, iDoorType);
    if (def != nullptr && (def->szSetName != nullptr || def->szLabel != nullptr || def->szKey != nullptr)) {
        moveSound = def->iStepSound;
        closeSound = def->iCloseSound;
        openUpSound = def->iOpenUpSound;
    }
    // The type test comes first, so the timer counts down for this door type alone. Each flag
    // flips on its own draw, so the two can change together, singly or not at all.
    if (iDoorType == kFlickeringDoorType && --iFlickerTimer < 1) {
        if (VRK_RandBelow(2) == 1) bFlickerA ^= 1;
        if (VRK_RandBelow(2) == 1) bFlickerB ^= 1;
        iFlickerTimer = 4 + VRK_RandBelow(4);
    }
    VRKEngine* engine = Usable(xEngine) ? xEngine : nullptr;
    // At time factor 1 a full run takes 40 updates, at factor 2 it takes 20. Without a usable
    // engine the door runs at factor 1.
    const float g = 0.025f * (engine != nullptr ? engine->fTimeFactor : 1.0f);
    const int x = static_cast<int>(f3Position.x), y = static_cast<int>(f3Position.y);

    switch (iDoorCommand) {
        case kVRKDoorOpen:
            fOpenness += g;
            ++iStepCount;
            iDoorMotion = kVRKDoorOpening;
            if (fOpenness >= 1.0f - kEndTolerance) {
                fOpenness = 1.0f;
                iDoorMotion = kVRKDoorStill;
                iDoorCommand = kVRKDoorNone;
                AudioSystem_PlaySoundAt(openUpSound, iMap, x, y, 180, 0);
            }
            break;
        case kVRKDoorClose:
            iDoorMotion = kVRKDoorClosing;
            if (fOpenness > 0.0f) {
                fOpenness -= g;
                ++iStepCount;
                if (fOpenness <= kEndTolerance) {
                    fOpenness = 0.0f;
                    iDoorMotion = kVRKDoorStill;
                    iDoorCommand = kVRKDoorNone;
                    AudioSystem_PlaySoundAt(closeSound, iMap, x, y, 150, 0);
                }
            } else {
                // A door that is already shut drops the command here without playing the closing
                // sound again.
                fOpenness = 0.0f;
                iDoorMotion = kVRKDoorStill;
                iDoorCommand = kVRKDoorNone;
            }
            break;
        case kVRKDoorToggle:
            // The toggle has overwritten the command that was running, so iDoorMotion is what
            // still tells the direction to reverse. This update only picks the new command; the
            // door starts to move with the next one.
            if (iDoorMotion == kVRKDoorClosing) {
                iDoorCommand = kVRKDoorOpen;
                iDoorMotion = kVRKDoorOpening;
            } else if (iDoorMotion == kVRKDoorOpening) {
                iDoorCommand = kVRKDoorClose;
                iDoorMotion = kVRKDoorClosing;
            } else if (fOpenness >= 1.0f) {
                iDoorCommand = kVRKDoorClose;
                iDoorMotion = kVRKDoorClosing;
            } else if (fOpenness > 0.0f) {
                iDoorCommand = kVRKDoorOpen;
                iDoorMotion = kVRKDoorClosing;
            } else {
                iDoorCommand = kVRKDoorOpen;
                iDoorMotion = kVRKDoorOpening;
            }
            break;
        default:
            break;
    }

    // The step count carries over between runs. Opened by SET from a count of 0, a run of 40 steps
    // sounds at 12, 24 and 36 and ends at 40, so the next run first sounds after 8 steps. The
    // check for a party below happens on these same steps.
    if (iDoorCommand == kVRKDoorNone || iStepCount % 12 != 0) return true;
    AudioSystem_PlaySoundAt(moveSound, iMap, x, y, 180, 0);
    // Without an engine the list stays null and the loop never runs, which is why its body can use
    // engine unchecked.
    VRKObjectList* list = engine != nullptr ? engine->GetTileList(iMap, x, y) : nullptr;
    for (int i = 0; list != nullptr && i < list->GetSlotCount(); ++i) {
        VRKObject* o = list->GetObjectAt(i);
        if (!Usable(o)) continue;
        o->TracePrint();
        // Only a closing door comes down on a party.
        if (!o->IsPlayer() || iDoorCommand != kVRKDoorClose) continue;
        auto* party = dynamic_cast<VRKPlayer*>(o);
        if (party == nullptr) continue;
        const VRKPlayerStep* step = engine->GetPlayerStep(party->iPlayerNumber);
        // A party with no living champion, or one in the middle of a step, is not hit.
        if (!party->IsAnyChampionAlive() || (step != nullptr && step->bStepping)) continue;
        // Gives back twelve steps of closing, 0.3 at factor 1, and restarts the count, so a party
        // that stays is hit once every twelve steps. Closing from 1.0 with the count at 0, the
        // door sinks to 0.7 and goes back to 1.0 each time.
        fOpenness += 12.0f * g;
        iStepCount = 0;
        VRKBuffDamage damage;
        damage.fAmount = kCrushDamage;
        party->ApplyDamage(&damage);
    }
    return true;
}
