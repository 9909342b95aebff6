// VRKExplosion: the flash a spell or a dying creature leaves. It shrinks by
// 0.005 an update until its size is gone, flickering at random meanwhile;
// it can also throw out a burst of particles.
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_rand.h"

VRKExplosion::VRKExplosion() {
    iObjectType = kVRKTypeExplosion;
    iClassType = kVRKClassExplosion;
    iAutoDestructionTimer = 200;  // bUseAutoTimer stays 0: the size ends it
}

bool VRKExplosion::UpdateCycle(bool) {
    if (!(fSize > 0.0f)) {
        MarkForDestruction();
        return true;
    }
    fSize -= 0.005f;
    if (--iFlickerTimer > 0) return true;
    if (VRK_Rand() % 2 == 0) bFlickerA = !bFlickerA;
    if (VRK_Rand() % 2 == 0) bFlickerB = !bFlickerB;
    iFlickerTimer = 6 + VRK_Rand() % 6;
    return true;
}

bool VRKExplosion::EmitParticles() {
    static const VRKVector3 kBands[3] = {{0.9f, 0.1f, 0.0f}, {0.7f, 0.6f, 0.0f}, {0.9f, 0.9f, 0.1f}};
    auto unit = [] { return float(VRK_Rand() % 2000 - 1000) / 1000.0f; };
    for (int i = 0; i < 256; ++i) {
        auto* p = new VRKParticle();
        const VRKVector3& band = kBands[i < 64 ? 0 : i < 128 ? 1 : 2];
        p->f3Color.x = band.x + float(VRK_Rand() % 100) / 1000.0f;
        p->f3Color.y = band.y + float(VRK_Rand() % 100) / 1000.0f;
        p->f3Color.z = band.z + float(VRK_Rand() % 100) / 1000.0f;
        p->iMap = iMap;
        p->SetPosition({f3Position.x, f3Position.y, 0.5f});
        p->SetFlyingOver(0);
        p->bFallingOver = 1;
        p->bUseGravity = 1;
        const float u1 = unit(), u2 = unit(), u3 = unit(), u4 = unit();
        p->f3Direction = {u1 / 10.0f, -(u2 / 10.0f), u3 / 10.0f};
        const float s = u4 / 15.0f;
        p->f3Speed = {s, s, 3.0f * s};
        if (xEngine != nullptr)
            xEngine->AddObject(p, iMap, p->GetTileX(), p->GetTileY());
        else
            delete p;  // nowhere to live without an engine
    }
    return true;
}
