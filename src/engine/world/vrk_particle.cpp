// VRKParticle: a tiny coloured object with a 200..349-update lifetime, run
// through the shared object physics while its free movement is unlocked.
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_rand.h"

VRKParticle::VRKParticle() {
    iObjectType = kVRKTypeParticle;
    iClassType = kVRKClassParticule;
    bUseGravity = 0;
    bUseAutoTimer = 1;
    iAutoDestructionTimer = 200 + VRK_Rand() % 150;
}

bool VRKParticle::UpdateCycle(bool full) {
    TickAutoDestruction();
    Move(full);
    return true;
}

bool VRKParticle::Move(bool) {
    if (bLockFreeMove == 0)
        UpdateMove();
    else if (f3Position.z < 0.0f)
        f3Position.z = 0.0f;
    return true;
}
